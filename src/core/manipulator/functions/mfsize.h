// A size animation: the instance's scale runs through a sequence of values; its children
// are laid out anew for every new scale.
#pragma once

#include <vector>

#include "manipulator/functions/imfunction.h"

namespace talmo {

class MFSize : public IMFunction {
public:
    MFSize(std::vector<float> scales, float duration, bool hideWhenDone)
        : IMFunction(Size, duration, hideWhenDone), keys(std::move(scales)) {}

    void apply(ObjectInstance* instance) const override;

    const std::vector<float> keys;
    float value = 0.0f; // the current scale

protected:
    void evaluate() override { value = interpolate(keys); }
};

} // namespace talmo
