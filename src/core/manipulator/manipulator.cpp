/*
 * Keeps the running animations grouped by instance and drives them once per frame. The add methods
 * check their input, wrap a copy of the keys in a function object and hand it to add, which files
 * it under the instance's record. update then steps and applies each function until its time is
 * up, calls discard for the closing actions and removes what has become empty. Records hold bare
 * instance pointers, so an instance must outlive its animations.
 */
#include "manipulator/manipulator.h"

#include <algorithm>

#include "manipulator/functions/mfcolor.h"
#include "manipulator/functions/mfmove.h"
#include "manipulator/functions/mfsize.h"
#include "uml/iuobject.h"

namespace talmo {

namespace {

template <typename Value>
std::vector<Value> copyKeys(const Value* keys, int count)
{
    return count > 0 && keys ? std::vector<Value>(keys, keys + count) : std::vector<Value>{};
}

} // namespace

void Manipulator::addMove(ObjectInstance* instance, bool applyToAll, const Vector3* offsets, int count,
                          float duration, bool hideWhenDone)
{
    // Written as a negation so that a NaN duration is refused along with zero and negative ones;
    // interpolate divides by it.
    if (!instance || count < 1 || !(duration > 0.0f))
        return;
    instance->busy = true;
    add(instance, applyToAll, std::make_unique<MFMove>(copyKeys(offsets, count), duration, hideWhenDone));
}

void Manipulator::addColor(ObjectInstance* instance, bool applyToAll, const Color* colors, int count,
                           float duration, bool hideWhenDone)
{
    if (!instance || count < 1 || !(duration > 0.0f))
        return;
    add(instance, applyToAll, std::make_unique<MFColor>(copyKeys(colors, count), duration, hideWhenDone));
}

void Manipulator::addSize(ObjectInstance* instance, bool applyToAll, const float* sizes, int count,
                          float duration, bool hideWhenDone)
{
    if (!instance || count < 1 || !(duration > 0.0f))
        return;
    add(instance, applyToAll, std::make_unique<MFSize>(copyKeys(sizes, count), duration, hideWhenDone));
}

void Manipulator::add(ObjectInstance* instance, bool applyToAll, std::unique_ptr<IMFunction> function)
{
    // One record per instance: further functions join the existing list, so they run side by side
    // rather than in sequence.
    auto record = std::find_if(m_records.begin(), m_records.end(),
                               [&](const Record& r) { return r.instance == instance; });
    if (record == m_records.end()) {
        m_records.push_back({instance, {}});
        record = m_records.end() - 1;
    }
    record->entries.push_back({applyToAll, std::move(function)});
}

void Manipulator::update(float dt)
{
    // By index from the newest: applying a function may start no new one, but indexes stay
    // valid even if it did.
    for (std::size_t r = m_records.size(); r-- > 0;) {
        ObjectInstance* instance = m_records[r].instance;
        for (std::size_t e = m_records[r].entries.size(); e-- > 0;) {
            Entry& entry = m_records[r].entries[e];
            IMFunction& function = *entry.function;
            // Tested before stepping, so the final key is still applied for one frame. With a
            // duration of 1.0 and steps of 0.4, the third update reaches 1.2 and applies the last
            // key; the fourth discards.
            if (!function.running()) {
                discard(instance, function);
                // Only empties the slot; the erase after the loop removes it, so the indexes stay
                // put meanwhile.
                entry.function.reset();
                continue;
            }
            function.step(dt);
            // The function has stepped once by now, so all instances of the owner get the same
            // value for this frame.
            if (entry.applyToAll) {
                for (ObjectInstance* each : instance->owner->instances())
                    function.apply(each);
            } else {
                function.apply(instance);
            }
        }
        std::erase_if(m_records[r].entries, [](const Entry& entry) { return !entry.function; });
    }
    std::erase_if(m_records, [](const Record& record) { return record.entries.empty(); });
}

void Manipulator::discard(ObjectInstance* instance, const IMFunction& function)
{
    // Only the instance the function was added for is released or hidden, even when the function
    // was applied to all.
    if (function.kind == IMFunction::Move)
        instance->busy = false;
    if (function.hideWhenDone)
        IUObject::setInstanceVisible(instance, false);
}

void Manipulator::clear()
{
    m_records.clear();
}

std::size_t Manipulator::functionCount(const ObjectInstance* instance) const
{
    for (const Record& record : m_records)
        if (record.instance == instance)
            return record.entries.size();
    return 0;
}

} // namespace talmo
