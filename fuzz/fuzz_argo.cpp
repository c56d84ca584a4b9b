// Fuzz target: an ArgoUML or Poseidon archive (.zargo) through the archive reader, the XMI
// reader and the PGML diagrams.
#include "fuzzload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    talmo::fuzz::loadInput(data, size, ".zargo");
    return 0;
}
