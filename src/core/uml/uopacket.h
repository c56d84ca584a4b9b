// A package: drawn as a translucent cube of edge 50, with the diagram's title bar.
#pragma once

#include "uml/iuodiagram.h"
#include "uml/umlcodes.h"

namespace talmo {

class UOPacket : public IUODiagram {
public:
    UOPacket() { setType(ObjectType::Package); }

protected:
    void drawBody() override;
    bool plainCloseWhenMaximised() const override { return false; }
};

} // namespace talmo
