// A hashed index beside a list of records in creation order that answers "the first record
// whose key equals this", as a scan of the list would, in constant time.
#pragma once

#include <functional>
#include <optional>

#include <absl/container/flat_hash_map.h>

namespace talmo {

template <class Key, class Record, class Hash = typename absl::flat_hash_map<Key, Record*>::hasher>
class FirstMatchIndex {
public:
    // Finds, by a scan in creation order, the first record other than `except` whose key
    // equals `key`. Only needed when a record's key changes away from a value it held first.
    using Rescan = std::function<Record*(const Key& key, const Record* except)>;

    explicit FirstMatchIndex(Rescan rescan) : m_rescan(std::move(rescan)) {}

    Record* find(const Key& key) const
    {
        if (m_released)
            return m_rescan(key, nullptr);
        const auto found = m_map.find(key);
        return found == m_map.end() ? nullptr : found->second;
    }

    // Records that `record` (of creation order `order`) now has key `newKey` instead of
    // `oldKey`. Records order themselves by Record::order().
    void update(Record* record, const std::optional<Key>& oldKey, const std::optional<Key>& newKey)
    {
        if (m_released || (oldKey && newKey && *oldKey == *newKey))
            return;
        if (oldKey) {
            const auto found = m_map.find(*oldKey);
            if (found != m_map.end() && found->second == record) {
                Record* next = m_rescan(*oldKey, record);
                if (next)
                    found->second = next;
                else
                    m_map.erase(found);
            }
        }
        if (newKey) {
            auto [place, inserted] = m_map.try_emplace(*newKey, record);
            if (!inserted && place->second->order() > record->order())
                place->second = record;
        }
    }

    void clear()
    {
        m_map.clear();
        m_released = false;
    }
    // Frees the index, for a time when it is no longer looked in: a find from then on scans
    // the records, and gives what the index would have, until clear.
    void release()
    {
        absl::flat_hash_map<Key, Record*, Hash>().swap(m_map);
        m_released = true;
    }

private:
    absl::flat_hash_map<Key, Record*, Hash> m_map;
    Rescan m_rescan;
    bool m_released = false;
};

} // namespace talmo
