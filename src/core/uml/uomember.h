// An attribute (type 7) or operation (type 6) of a class: a small disc with its name on a
// panel beside it.
#pragma once

#include "uml/iuobject.h"

namespace talmo {

class UOMember : public IUObject {
public:
    explicit UOMember(int type);

    void draw() override;
    void handleCommand(ObjectInstance* instance, int command, Scene* space, int source) override;
};

} // namespace talmo
