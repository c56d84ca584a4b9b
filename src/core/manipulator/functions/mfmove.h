// A move animation: the instance glides through offsets from where it stood at the start.
#pragma once

#include <vector>

#include "graphics/vector3.h"
#include "manipulator/functions/imfunction.h"

namespace talmo {

class MFMove : public IMFunction {
public:
    MFMove(std::vector<Vector3> offsets, float duration, bool hideWhenDone)
        : IMFunction(Move, duration, hideWhenDone), keys(std::move(offsets)) {}

    // Moves the instance (and its subtree) by this frame's delta.
    void apply(ObjectInstance* instance) const override;

    const std::vector<Vector3> keys;
    Vector3 delta;   // the movement of this frame
    Vector3 applied; // the total offset so far

protected:
    void evaluate() override;
};

} // namespace talmo
