/*
 * Makes class and use case diagrams out of the classifiers in a space. needed() tells whether the
 * space calls for them. generate() first sorts the classifiers into groups by package and kind,
 * then turns each group into a diagram that it hands to the space, with the elements attached at
 * the places gridOffset() gives. The rows are arranged once, after the last diagram is placed.
 */
#include "engine/diagramgenerator.h"

#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "reader/stringlist.h"
#include "reader/xmi/xmigeometry.h"
#include "space/layout.h"
#include "space/space.h"
#include "uml/iuodiagram.h"
#include "uml/umlcodes.h"
#include "uml/uodclass.h"
#include "uml/uodusecase.h"

namespace talmo {

namespace {

bool isClassifier(int type)
{
    return type == ObjectType::Class || type == ObjectType::UseCase || type == ObjectType::Actor;
}

bool onUseCaseDiagram(int type)
{
    return type == ObjectType::UseCase || type == ObjectType::Actor;
}

// The fewest columns c with c × c >= n.
std::size_t squareColumns(std::size_t n)
{
    // The root is cut to a whole number, and the loops correct it up or down. For n = 5 it starts
    // at 2, and as 4 < 5 it becomes 3.
    auto columns = static_cast<std::size_t>(std::sqrt(static_cast<double>(n)));
    while (columns * columns < n)
        ++columns;
    while (columns > 1 && (columns - 1) * (columns - 1) >= n)
        --columns;
    // For n = 0 one column is given, so that gridOffset() never divides by zero.
    return columns == 0 ? 1 : columns;
}

// The classifiers of one generated diagram, oldest first.
struct Group {
    IUObject* package = nullptr; // null: the model
    bool useCases = false;
    std::vector<IUObject*> elements;
};

} // namespace

bool DiagramGenerator::needed(const Space& space)
{
    bool classifiers = false;
    for (const SpaceEntry& entry : space.entries()) {
        const IUObject* object = entry.object->asObject();
        if (!object)
            continue;
        const int type = object->type();
        classifiers = classifiers || isClassifier(type);
        if (type != ObjectType::ClassDiagram && type != ObjectType::UseCaseDiagram)
            continue;
        // A single child that is not itself a diagram settles the answer; a diagram holding only
        // other diagrams counts as empty.
        for (const ChildLink& link : object->children())
            if (!isDiagramType(link.child->type()))
                return false;
    }
    return classifiers;
}

Vector3 DiagramGenerator::gridOffset(std::size_t i, std::size_t n)
{
    const std::size_t columns = squareColumns(n);
    // Five elements take 3 columns, so a cell is a third of the canvas wide; element 4 stands in
    // column 1, row 1, one cell from each edge.
    const float cell = xmigeometry::canvasSize / static_cast<float>(columns);
    const float x = static_cast<float>(i % columns) * cell;
    const float y = static_cast<float>(i / columns) * cell;
    return xmigeometry::onPlane(x, y);
}

std::size_t DiagramGenerator::generate(const PackageOf& packageOf, const std::string& modelName,
                                       const std::unordered_set<const IUObject*>& shownElsewhere)
{
    // Groups in the order of their first classifier in the model.
    std::vector<Group> groups;
    // Holds indices into groups, as pointers would dangle when the vector grows. The flag in the
    // key gives a package with both classes and actors two groups.
    std::map<std::pair<const IUObject*, bool>, std::size_t> groupOf;
    const auto& entries = m_space.entries();
    // Walked backwards to get the oldest first. The new diagrams are added only after this loop,
    // so the entries do not change under it.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        IUObject* object = it->object->asObject();
        if (!object || !isClassifier(object->type()) || shownElsewhere.contains(object))
            continue;
        const auto held = packageOf.find(object);
        IUObject* package = held == packageOf.end() ? nullptr : held->second;
        const bool useCases = onUseCaseDiagram(object->type());
        // The size before the push is the index the new group will have; for a known key the
        // stored index stays.
        const auto [found, added] = groupOf.try_emplace({package, useCases}, groups.size());
        if (added)
            groups.push_back({package, useCases, {}});
        groups[found->second].elements.push_back(object);
    }

    // Also the title for a package that has no name.
    const char* modelTitle = m_strings.intern(modelName.empty() ? std::string_view("Model") : modelName);
    for (const Group& group : groups) {
        std::unique_ptr<IUODiagram> made;
        if (group.useCases)
            made = std::make_unique<UODUseCase>();
        else
            made = std::make_unique<UODClass>();
        made->setName(group.package && group.package->name() ? group.package->name() : modelTitle);
        made->generated = true;
        // Taken before the move below, which leaves made empty.
        IUObject* diagram = made.get();
        m_space.add(std::move(made));
        for (std::size_t i = 0; i < group.elements.size(); ++i)
            m_space.attach(group.elements[i], diagram, gridOffset(i, group.elements.size()), {});
        m_space.placeTopLevel(diagram, {}, {layout::diagramTilt, 0.0f, 0.0f});
    }
    if (!groups.empty())
        m_space.arrangeDiagrams();
    return groups.size();
}

} // namespace talmo
