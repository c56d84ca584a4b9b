// A colour animation: the instance runs through a sequence of colours.
#pragma once

#include <vector>

#include "graphics/vector3.h"
#include "manipulator/functions/imfunction.h"

namespace talmo {

class MFColor : public IMFunction {
public:
    MFColor(std::vector<Color> colors, float duration, bool hideWhenDone)
        : IMFunction(Colour, duration, hideWhenDone), keys(std::move(colors)) {}

    void apply(ObjectInstance* instance) const override;

    const std::vector<Color> keys;
    Color color; // the current colour

protected:
    void evaluate() override { color = interpolate(keys); }
};

} // namespace talmo
