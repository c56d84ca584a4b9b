// Fuzz target: an XMI file through the XML reader and its mapping into the space.
#include "fuzzload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    talmo::fuzz::loadInput(data, size, ".xmi");
    return 0;
}
