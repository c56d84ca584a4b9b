#include "uml/uopacket.h"

#include "graphics/graphics.h"

namespace talmo {

void UOPacket::drawBody()
{
    m_graphics->drawCube(size);
}

} // namespace talmo
