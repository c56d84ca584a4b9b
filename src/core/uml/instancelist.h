// The instances an object owns, oldest first. Nearly every object of a large model appears
// once: that instance is held in place, in the room of one pointer, and only an object with
// more gets an array of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "uml/objectinstance.h"

namespace talmo {

class InstanceList {
public:
    InstanceList() = default;
    InstanceList(const InstanceList&) = delete;
    InstanceList& operator=(const InstanceList&) = delete;
    ~InstanceList() { clear(); }

    // Takes the instance over; gives it back as a plain pointer.
    ObjectInstance* push_back(std::unique_ptr<ObjectInstance> instance)
    {
        ObjectInstance* added = instance.get();
        if (!m_item) {
            m_item = instance.release();
        } else if (std::vector<ObjectInstance*>* items = many()) {
            items->push_back(added);
            instance.release();
        } else {
            auto grown = std::make_unique<std::vector<ObjectInstance*>>();
            grown->reserve(2);
            grown->push_back(m_item);
            grown->push_back(added);
            instance.release();
            m_item = reinterpret_cast<ObjectInstance*>(reinterpret_cast<std::uintptr_t>(grown.release()) | manyBit);
        }
        return added;
    }
    // Deletes every instance.
    void clear()
    {
        if (std::vector<ObjectInstance*>* items = many()) {
            for (ObjectInstance* instance : *items)
                delete instance;
            delete items;
        } else {
            delete m_item;
        }
        m_item = nullptr;
    }

    // The instances as one array, oldest first.
    ObjectInstance* const* data() const
    {
        const std::vector<ObjectInstance*>* items = many();
        return items ? items->data() : &m_item;
    }
    std::size_t size() const
    {
        const std::vector<ObjectInstance*>* items = many();
        return items ? items->size() : m_item ? 1 : 0;
    }
    bool empty() const { return !m_item; }

private:
    // The one instance, or an array with the lowest bit set (instances are aligned, so the
    // bit is free).
    static constexpr std::uintptr_t manyBit = 1;
    std::vector<ObjectInstance*>* many() const
    {
        const auto bits = reinterpret_cast<std::uintptr_t>(m_item);
        return bits & manyBit ? reinterpret_cast<std::vector<ObjectInstance*>*>(bits & ~manyBit) : nullptr;
    }

    ObjectInstance* m_item = nullptr;
};

} // namespace talmo
