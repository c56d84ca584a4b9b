// Fuzz target: an XMI 2 file (Enterprise Architect, Eclipse UML2, Umbrello 2) through the XML
// reader and its XMI 2 mapping into the space. The input is read as a model whatever its root
// says; the seeds and the dictionary are XMI 2's.
#include "fuzzload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    talmo::fuzz::loadInput(data, size, ".xmi");
    return 0;
}
