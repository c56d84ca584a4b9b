/*
 * Stands diagrams that no instance shows yet in the lower row and remembers them, so that a
 * closing pass over the whole space can tell apart those sharing a name.
 */
#include "space/sequencediagramrow.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "space/layout.h"
#include "space/space.h"
#include "uml/iuodiagram.h"
#include "uml/umlcodes.h"

namespace talmo {

// The counter lives inside the mutable lambda, so successive calls give 0, -56, -112.
SequenceDiagramRow::SequenceDiagramRow(Space& space)
    : m_space(space), m_nextX([place = std::size_t{0}]() mutable { return layout::leftwardX(place++); })
{
}

SequenceDiagramRow::SequenceDiagramRow(Space& space, std::function<float()> nextX)
    : m_space(space), m_nextX(std::move(nextX))
{
}

bool SequenceDiagramRow::placeIfUnshown(IUObject* diagram, const char* holder)
{
    // Refusing before m_nextX is called keeps a skipped diagram from using up a spot.
    if (!diagram || diagram->instanceCount() > 0)
        return false;
    if (auto* drawn = dynamic_cast<IUODiagram*>(diagram))
        drawn->setHolder(holder);
    m_space.placeTopLevel(diagram, {m_nextX(), layout::lowerRowY, 0.0f}, {layout::diagramTilt, 0.0f, 0.0f});
    m_placed.push_back(diagram);
    return true;
}

void SequenceDiagramRow::nameSharedTitles()
{
    if (m_placed.empty())
        return;
    std::unordered_map<std::string_view, int> diagramsNamed;
    // Unplaced diagrams and those in other rows count too.
    for (const SpaceEntry& entry : m_space.entries())
        if (isDiagramType(entry.object->type()) && entry.object->name())
            ++diagramsNamed[entry.object->name()];
    // A diagram in the space counts itself, hence more than 1.
    for (IUObject* diagram : m_placed)
        if (auto* drawn = dynamic_cast<IUODiagram*>(diagram); drawn && drawn->name())
            drawn->setTitleWithHolder(diagramsNamed[drawn->name()] > 1);
}

} // namespace talmo
