/*
 * Places diagrams that are not yet shown in a row, then adds the holder to the titles of those
 * whose name is shared, so nameSharedTitles has to run after the last placeIfUnshown.
 */
#include "graphics/sequencediagramrow.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "graphics/space.h"
#include "uml/iuodiagram.h"
#include "uml/umlcodes.h"

namespace talmo {

// std::exchange returns the old x, so the places run 0, -rowSpacing, -2 * rowSpacing and so on.
SequenceDiagramRow::SequenceDiagramRow(Space& space)
    : m_space(space), m_nextX([x = 0.0f]() mutable { return std::exchange(x, x - Space::rowSpacing); })
{
}

SequenceDiagramRow::SequenceDiagramRow(Space& space, std::function<float()> nextX)
    : m_space(space), m_nextX(std::move(nextX))
{
}

bool SequenceDiagramRow::placeIfUnshown(IUObject* diagram, const char* holder)
{
    if (!diagram || diagram->instanceCount() > 0)
        return false;
    if (auto* drawn = dynamic_cast<IUODiagram*>(diagram))
        drawn->setHolder(holder);
    // The next x is taken only here, so a refused diagram leaves no gap.
    m_space.placeTopLevel(diagram, {m_nextX(), rowY, 0.0f}, {IUODiagram::tilt, 0.0f, 0.0f});
    m_placed.push_back(diagram);
    return true;
}

void SequenceDiagramRow::nameSharedTitles()
{
    if (m_placed.empty())
        return;
    std::unordered_map<std::string_view, int> diagramsNamed;
    // Counts the diagrams of the whole space, not only those placed here.
    for (const SpaceEntry& entry : m_space.entries())
        if (isDiagramType(entry.object->type()) && entry.object->name())
            ++diagramsNamed[entry.object->name()];
    for (IUObject* diagram : m_placed)
        if (auto* drawn = dynamic_cast<IUODiagram*>(diagram); drawn && drawn->name())
            drawn->setTitleWithHolder(diagramsNamed[drawn->name()] > 1);
}

} // namespace talmo
