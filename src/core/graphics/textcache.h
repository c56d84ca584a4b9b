// What drawing texts builds and keeps (layouts, glyph lists, whole-text lists), under one
// policy: each entry has a cost and the frame it was last used in, and the cache holds at
// most so much cost in so many entries. An entry that does not fit makes room by giving up the
// entries not used for staleFrames frames, with at most one look per frame (a frame that uses
// everything does not search again for each text); when there is still no room, the new entry
// is not kept and the caller draws without it.
#pragma once

#include <absl/container/flat_hash_map.h>
#include <absl/container/node_hash_map.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace talmo {

// What a cache may hold: the sum of its entries' costs, and how many entries.
struct TextCacheLimits {
    std::size_t cost;
    std::size_t entries;
};

// StableValues: a value stays where it is until it is given up (else it may move when
// another is kept).
template <typename Key, typename Value, typename Hash = typename absl::flat_hash_map<Key, Value>::hasher,
          typename Equal = typename absl::flat_hash_map<Key, Value>::key_equal, bool StableValues = false>
class TextCache {
public:
    // An entry unused for this many frames (two seconds at full speed) may be given up.
    static constexpr std::uint64_t staleFrames = 80;

    using Limits = TextCacheLimits;
    Limits limits;

    explicit TextCache(Limits limits) : limits(limits) {}

    // The value under the key, marked as used in the frame; null when none is kept.
    template <typename K>
    Value* find(const K& key, std::uint64_t frame)
    {
        const auto found = m_entries.find(key);
        if (found == m_entries.end())
            return nullptr;
        found->second.lastFrame = frame;
        return &found->second.value;
    }

    // Whether an entry of the cost fits, after giving up stale entries if it did not;
    // drop(value) is called for each entry given up.
    template <typename Drop>
    bool makeRoom(std::size_t cost, std::uint64_t frame, Drop&& drop)
    {
        if (fits(cost))
            return true;
        if (m_lastLook == frame)
            return false;
        m_lastLook = frame;
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->second.lastFrame + staleFrames < frame) {
                drop(it->second.value);
                m_cost -= it->second.cost;
                m_entries.erase(it++);
            } else {
                ++it;
            }
        }
        return fits(cost);
    }

    // Keeps the value under a key that has none; makeRoom said there was room.
    Value& insert(Key key, Value value, std::size_t cost, std::uint64_t frame)
    {
        m_cost += cost;
        return m_entries.emplace(std::move(key), Entry{std::move(value), cost, frame}).first->second.value;
    }

    template <typename Drop>
    void clear(Drop&& drop)
    {
        for (auto& [key, entry] : m_entries)
            drop(entry.value);
        m_entries.clear();
        m_cost = 0;
    }

    std::size_t size() const { return m_entries.size(); }
    std::size_t cost() const { return m_cost; }

private:
    struct Entry {
        Value value;
        std::size_t cost = 0;
        std::uint64_t lastFrame = 0;
    };
    bool fits(std::size_t cost) const { return m_cost + cost <= limits.cost && m_entries.size() < limits.entries; }

    std::conditional_t<StableValues, absl::node_hash_map<Key, Entry, Hash, Equal>,
                       absl::flat_hash_map<Key, Entry, Hash, Equal>>
        m_entries;
    std::size_t m_cost = 0;
    std::uint64_t m_lastLook = ~std::uint64_t{0};
};

} // namespace talmo
