// The running animations of the space: per instance a list of move, colour and size
// functions, advanced and applied every frame and discarded when done.
#pragma once

#include <memory>
#include <vector>

#include "graphics/vector3.h"
#include "manipulator/functions/imfunction.h"

namespace talmo {

struct ObjectInstance;

class Manipulator {
public:
    // A move by offsets from the instance's position; marks the instance busy until discarded.
    void addMove(ObjectInstance* instance, bool applyToAll, const Vector3* offsets, int count,
                 float duration, bool hideWhenDone);
    void addColor(ObjectInstance* instance, bool applyToAll, const Color* colors, int count,
                  float duration, bool hideWhenDone);
    void addSize(ObjectInstance* instance, bool applyToAll, const float* sizes, int count,
                 float duration, bool hideWhenDone);

    // Steps and applies the running functions (newest instance and newest function first),
    // and discards the ones that ended in an earlier frame.
    void update(float dt);
    // Drops everything without the discard actions.
    void clear();

    bool empty() const { return m_records.empty(); }
    // The number of functions running on an instance.
    std::size_t functionCount(const ObjectInstance* instance) const;

private:
    struct Entry {
        bool applyToAll;
        std::unique_ptr<IMFunction> function;
    };
    struct Record {
        ObjectInstance* instance;
        std::vector<Entry> entries; // newest last
    };

    void add(ObjectInstance* instance, bool applyToAll, std::unique_ptr<IMFunction> function);
    static void discard(ObjectInstance* instance, const IMFunction& function);

    std::vector<Record> m_records; // newest last
};

} // namespace talmo
