// A note's attachment to the element it speaks of: a thin dashed rod between the two.
#pragma once

#include "uml/iurelation.h"

namespace talmo {

class URAttachment : public IURelation {
public:
    URAttachment();

    void draw() override;
};

} // namespace talmo
