#include "uml/objectinstance.h"

#include "uml/iuobject.h"

namespace talmo {

float ObjectInstance::extent() const
{
    return owner->size * scale;
}

void ObjectInstance::geometryMoved(const ObjectInstance* instance)
{
    // A long log is no cheaper to follow than working everything out again.
    constexpr std::size_t longestLog = 4096;
    const ObjectInstance* top = instance->topLevel();
    // Logged last and read by nobody yet: its readers will see where it stands now.
    if (movedTrees.size() > movedTreesRead && movedTrees.back() == top)
        return;
    if (movedTrees.size() >= longestLog)
        geometryChanged();
    else
        movedTrees.push_back(top);
}

ObjectInstance* ObjectInstance::nearestVisible()
{
    ObjectInstance* instance = this;
    while (instance && !instance->visible)
        instance = instance->parent;
    return instance;
}

} // namespace talmo
