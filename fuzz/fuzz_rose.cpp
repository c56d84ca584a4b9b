// Fuzz target: a petal file through the Rose reader and the building of the space.
#include "fuzzload.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    talmo::fuzz::loadInput(data, size, ".mdl");
    return 0;
}
