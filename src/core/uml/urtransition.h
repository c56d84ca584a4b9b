// A transition between two states or activities: a rod with an arrow head where it reaches
// the target (`to`) and its label (event [guard] / action) in the middle.
#pragma once

#include "uml/iurelation.h"

namespace talmo {

class URTransition : public IURelation {
public:
    URTransition();

    void draw() override;
    // Where along the rod (0 at `from`, 1 at `to`) it enters a box about the `to` end, in the
    // same units as `along`; 1 when it never leaves the box on the way.
    static float entryIntoBox(Vector3 along, float halfWidth, float halfHeight);
};

} // namespace talmo
