// A generalization: a line with a hollow triangle a quarter of the way from the general
// (`to`) end, pointing at it.
#pragma once

#include "uml/iurelation.h"

namespace talmo {

class URGeneralization : public IURelation {
public:
    URGeneralization();

    void draw() override;
};

} // namespace talmo
