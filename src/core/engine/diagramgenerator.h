// Diagrams for a model that holds classes but shows them on no diagram (XMI files without
// diagram elements, Rose models whose diagrams are empty): one class diagram per package that
// directly holds classes and one use case diagram per package of use cases and actors, each
// with its elements in a square grid, standing in the diagram rows.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "graphics/vector3.h"

namespace talmo {

class IUObject;
class Space;
class StringList;

class DiagramGenerator {
public:
    // The package that directly holds a classifier; a classifier not listed, or listed with
    // null, is held by the model itself.
    using PackageOf = std::unordered_map<const IUObject*, IUObject*>;

    DiagramGenerator(Space& space, StringList& strings) : m_space(space), m_strings(strings) {}

    // Whether the space holds classes, use cases or actors and no class or use case diagram
    // that shows an element.
    static bool needed(const Space& space);
    // Makes the diagrams, places them at the top level with their elements and arranges the
    // diagram rows. Diagrams of the model's own classifiers are named after the model
    // (modelName, or "Model" when it is empty); classifiers in shownElsewhere (the classes
    // made to head lifelines) are left off. Gives the number of diagrams made.
    std::size_t generate(const PackageOf& packageOf, const std::string& modelName,
                         const std::unordered_set<const IUObject*>& shownElsewhere = {});

    // Where the i-th of n elements stands on its diagram: row by row in as many columns as
    // make the grid square, the cells spread over the plane as a diagram element's geometry
    // is (0.02 units per geometry unit from the corner at (-15, 15), over 2000 by 2000).
    static Vector3 gridOffset(std::size_t i, std::size_t n);

private:
    Space& m_space;
    StringList& m_strings;
};

} // namespace talmo
