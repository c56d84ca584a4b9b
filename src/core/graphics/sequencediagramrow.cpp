#include "graphics/sequencediagramrow.h"

#include "graphics/space.h"
#include "uml/iuodiagram.h"

namespace talmo {

bool SequenceDiagramRow::placeIfUnshown(IUObject* diagram)
{
    if (!diagram || diagram->instanceCount() > 0)
        return false;
    m_space.placeTopLevel(diagram, {m_nextX, rowY, 0.0f}, {IUODiagram::tilt, 0.0f, 0.0f});
    m_nextX -= Space::rowSpacing;
    return true;
}

} // namespace talmo
