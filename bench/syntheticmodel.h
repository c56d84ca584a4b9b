// A synthetic Rose model for the benchmarks: classes with attributes and operations, some
// inheriting from others, shown on class diagrams in a grid.
#pragma once

#include <string>

namespace talmo::bench {

// Writes the model; false when the file cannot be written.
bool writeSyntheticModel(int classes, int diagrams, const std::string& path);

} // namespace talmo::bench
