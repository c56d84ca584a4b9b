// A package: drawn as a translucent cube of edge 50, with the diagram's title bar; shown on a
// diagram, as a folder with its name, the size of a class's box.
#pragma once

#include "uml/iuodiagram.h"
#include "uml/umlcodes.h"

namespace talmo {

class UOPacket : public IUODiagram {
public:
    UOPacket() { setType(ObjectType::Package); }

    void draw() override;
    bool pick(const Vector3& ray) override;
    PickSphere pickSphere(const ObjectInstance& instance) const override;

protected:
    void drawBody() override;
    bool plainCloseWhenMaximised() const override { return false; }

private:
    // Whether the appearance stands on a diagram, drawn as a folder.
    static bool onDiagram(const ObjectInstance* instance);
    // Half the folder's width and height in world units at scale s, and its middle's lift.
    void folderBox(float s, float& halfWidth, float& halfHeight, float& lift) const;
};

} // namespace talmo
