#include "graphics/sequencediagramrow.h"

#include <utility>

#include "graphics/space.h"
#include "uml/iuodiagram.h"

namespace talmo {

SequenceDiagramRow::SequenceDiagramRow(Space& space)
    : m_space(space), m_nextX([x = 0.0f]() mutable { return std::exchange(x, x - Space::rowSpacing); })
{
}

SequenceDiagramRow::SequenceDiagramRow(Space& space, std::function<float()> nextX)
    : m_space(space), m_nextX(std::move(nextX))
{
}

bool SequenceDiagramRow::placeIfUnshown(IUObject* diagram)
{
    if (!diagram || diagram->instanceCount() > 0)
        return false;
    m_space.placeTopLevel(diagram, {m_nextX(), rowY, 0.0f}, {IUODiagram::tilt, 0.0f, 0.0f});
    return true;
}

} // namespace talmo
