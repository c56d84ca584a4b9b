// An actor: a stick figure with the class's name box above it.
#pragma once

#include "uml/uoclass.h"

namespace talmo {

class UOActor : public UOClass {
public:
    UOActor();

    void draw() override;
    // The figure's disc first, then the name box.
    bool pick(const Vector3& ray) override;
    PickSphere pickSphere(const ObjectInstance& instance) const override;

protected:
    bool isActor() const override { return true; }
};

} // namespace talmo
