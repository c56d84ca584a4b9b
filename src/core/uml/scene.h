// What the UML objects ask of the space they stand in, so that they need not know it: while
// they run a command, animations of their instances, the action log and an object found by
// name; while they make instances, a place to file them; while they are renamed, the index
// that finds them. The space, its quad tree and its index are these.
#pragma once

#include <cstddef>
#include <string>

#include "graphics/vector3.h"

namespace talmo {

class ActionLog;
class IUML;
class SessionRecord;
class IUObject;
struct ObjectInstance;

class Scene {
public:
    virtual void addMove(ObjectInstance* instance, bool applyToAll, const Vector3* offsets, int count, float duration,
                         bool hideWhenDone) = 0;
    virtual void addColor(ObjectInstance* instance, bool applyToAll, const Color* colors, int count, float duration,
                          bool hideWhenDone) = 0;
    virtual void addSize(ObjectInstance* instance, bool applyToAll, const float* sizes, int count, float duration,
                         bool hideWhenDone) = 0;
    // The most recently added object with this name and type (ObjectType::Any: any type).
    virtual IUObject* findObject(const char* name, int type) const = 0;

    // The index of an appearance when the appearances of --dump's objects are counted in its
    // order (each object's newest first); -1 when the scene does not know it.
    virtual long dumpIndex(const ObjectInstance*) const { return -1; }

    ActionLog* log = nullptr; // the view's action log; the objects write through it
    SessionRecord* record = nullptr; // the session's record beside the log; null for none

protected:
    ~Scene() = default;
};

// Where new instances are filed (the quad tree), and the count of what the objects made.
class InstanceFiling {
public:
    virtual void insert(ObjectInstance* instance) = 0;

    // The instances the objects made below the ones filed here, and whether a bound on their
    // nesting or number left some out. Counted until cleared.
    std::size_t instancesMade = 0;
    bool instancesCut = false;
    // The bound on the number of instances in all: IUObject::maxInstances, or more for a
    // model of more objects (a few appearances of each are no explosion).
    std::size_t instanceLimit = 0;

protected:
    ~InstanceFiling() = default;
};

// The index that finds the items by name, key and alias; told by the items' setters.
class NameIndex {
public:
    virtual void renamed(IUML* item, const char* previousName) = 0;
    virtual void rekeyed(IUML* item, const char* previousKey) = 0;
    virtual void aliasAdded(IUML* item, const std::string& alias) = 0;

protected:
    ~NameIndex() = default;
};

} // namespace talmo
