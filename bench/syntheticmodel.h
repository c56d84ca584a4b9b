// Synthetic models for the benchmarks: classes with attributes and operations, some
// inheriting from or associated with others, shown on class diagrams in a grid.
#pragma once

#include <string>

namespace talmo::bench {

// Writes a Rose petal model; false when the file cannot be written.
bool writeSyntheticModel(int classes, int diagrams, const std::string& path);

// Writes an XMI 1.1 model in the most common exporter's style: one package per diagram
// holding its classes (three attributes each, with the exporter's tagged values), an
// association from each class to the one before it, and class diagrams whose elements give
// their geometry as "Left=..;Top=..;Right=..;Bottom=..;". False when the file cannot be
// written.
bool writeSyntheticXmi(int classes, int diagrams, const std::string& path);

// Writes the same model as XMI 2.1 in that exporter's later style: packagedElements with
// xmi:type, properties typed by xmi:idref and with multiplicities, associations by their
// member ends, and the class diagrams in the xmi:Extension with their elements' geometry.
bool writeSyntheticXmi2(int classes, int diagrams, const std::string& path);

} // namespace talmo::bench
