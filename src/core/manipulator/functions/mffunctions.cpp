// The key interpolation and the effects of the three animation kinds.
#include "manipulator/functions/mfcolor.h"
#include "manipulator/functions/mfmove.h"
#include "manipulator/functions/mfsize.h"
#include "uml/iuobject.h"

namespace talmo {

void MFMove::evaluate()
{
    const Vector3 target = interpolate(keys);
    // Keys are total offsets from the start, while apply adds to the current position, so only the
    // difference is passed on: totals of 4 and then 7 give deltas of 4 and 3.
    delta = target - applied;
    applied = target;
}

void MFMove::apply(ObjectInstance* instance) const
{
    instance->owner->moveInstance(instance->parent, instance->position + delta);
}

void MFColor::apply(ObjectInstance* instance) const
{
    instance->setColor(color);
    instance->owner->updateInstance(instance);
}

void MFSize::apply(ObjectInstance* instance) const
{
    // Unlike a move's delta, this value is absolute and replaces the scale.
    instance->scale = value;
    ObjectInstance::geometryMoved(instance);
    instance->owner->moveInstance(instance->parent, instance->position);
}

} // namespace talmo
