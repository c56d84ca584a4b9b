// Shared by the fuzz targets: loads one input through the real loading path (a file in a
// private directory, the loader's choice of reader, a fresh space) with messages silenced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace talmo::fuzz {

// Writes the input to a file with the given extension and loads it into a new space.
void loadInput(const std::uint8_t* data, std::size_t size, const std::string& extension);

} // namespace talmo::fuzz
