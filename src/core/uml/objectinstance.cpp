#include "uml/objectinstance.h"

#include <unordered_map>

#include "uml/iuobject.h"

namespace talmo {

namespace {

// The colours of the tinted instances: the few that a colour animation runs on, or ran on
// and left in another colour than their kind's.
std::unordered_map<const ObjectInstance*, Color>& tints()
{
    static std::unordered_map<const ObjectInstance*, Color> colours;
    return colours;
}

Color untintedColor(const IUObject* owner)
{
    return owner ? owner->defaultColor() : Color();
}

} // namespace

ObjectInstance::~ObjectInstance()
{
    if (tinted)
        tints().erase(this);
}

ObjectInstance::ObjectInstance(const ObjectInstance& other) : ObjectInstanceFields(other)
{
    tinted = false;
    if (other.tinted)
        setColor(other.color());
}

ObjectInstance& ObjectInstance::operator=(const ObjectInstance& other)
{
    if (this == &other)
        return *this;
    const Color color = other.color();
    if (tinted)
        tints().erase(this);
    ObjectInstanceFields::operator=(other);
    tinted = false;
    setColor(color);
    return *this;
}

Color ObjectInstance::color() const
{
    return tinted ? tints().at(this) : untintedColor(owner);
}

void ObjectInstance::setColor(const Color& color)
{
    if (color == untintedColor(owner)) {
        if (tinted)
            tints().erase(this);
        tinted = false;
        return;
    }
    tints()[this] = color;
    tinted = true;
}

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
