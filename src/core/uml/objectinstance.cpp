#include "uml/objectinstance.h"

#include "uml/iuobject.h"

namespace talmo {

float ObjectInstance::extent() const
{
    return owner->size * scale;
}

ObjectInstance* ObjectInstance::nearestVisible()
{
    ObjectInstance* instance = this;
    while (instance && !instance->visible)
        instance = instance->parent;
    return instance;
}

} // namespace talmo
