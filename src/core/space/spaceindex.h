// Hashed look-ups of the space's registry by name, key and alias. Each look-up gives the
// most recently registered match, as a walk of the registry from its front would; the
// setters of the items keep it up to date when a name, key or alias changes later.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "platform/texthash.h"
#include "uml/scene.h"

namespace talmo {

class IUML;

// The items registered under one text, in registration order, newest last. Nearly every key
// and most names have one item: it is held in place; more are held in a vector of their own.
class IndexBucket {
public:
    IndexBucket() = default;
    IndexBucket(IndexBucket&& other) noexcept : m_bits(other.m_bits) { other.m_bits = 0; }
    IndexBucket& operator=(IndexBucket&& other) noexcept
    {
        std::swap(m_bits, other.m_bits);
        return *this;
    }
    ~IndexBucket();

    bool empty() const { return m_bits == 0; }
    // In registration order; an item already held is not held twice.
    void insert(IUML* item);
    void erase(const IUML* item);
    // The newest item for which accept says yes; null when none.
    template <typename Accept>
    IUML* newest(const Accept& accept) const
    {
        if (const std::vector<IUML*>* items = many()) {
            for (auto it = items->rbegin(); it != items->rend(); ++it)
                if (accept(*it))
                    return *it;
            return nullptr;
        }
        IUML* item = one();
        return item && accept(item) ? item : nullptr;
    }

private:
    // An item, or a vector with the lowest bit set (items are aligned, so the bit is free).
    static constexpr std::uintptr_t manyBit = 1;
    IUML* one() const { return m_bits & manyBit ? nullptr : reinterpret_cast<IUML*>(m_bits); }
    std::vector<IUML*>* many() const
    {
        return m_bits & manyBit ? reinterpret_cast<std::vector<IUML*>*>(m_bits & ~manyBit) : nullptr;
    }

    std::uintptr_t m_bits = 0;
};

class SpaceIndex final : public NameIndex {
public:
    void add(IUML* item);
    void clear();

    // Called by the items' setters.
    void renamed(IUML* item, const char* previousName) override;
    void rekeyed(IUML* item, const char* previousKey) override;
    void aliasAdded(IUML* item, const std::string& alias) override;

    // The newest item with this name and type (type 2: any type).
    IUML* findByName(std::string_view name, int type) const;
    IUML* findByKey(std::string_view key) const;
    // The newest item that has a key and lists the alias among its specialization ids.
    IUML* findByAlias(std::string_view alias) const;

private:
    // Names and keys are texts the items hold (in the string pool) for as long as they are
    // registered, so the maps view them rather than copy them: a large model has hundreds of
    // thousands. Aliases live in vectors that move them, and are copied.
    using TextMap = absl::flat_hash_map<std::string_view, IndexBucket, platform::TextHash, platform::TextEqual>;
    using AliasMap = absl::flat_hash_map<std::string, IndexBucket, platform::TextHash, platform::TextEqual>;

    template <typename Map>
    void insert(Map& map, std::string_view text, IUML* item);
    template <typename Map>
    void erase(Map& map, std::string_view text, const IUML* item);

    TextMap m_names;
    TextMap m_keys;
    AliasMap m_aliases;
    std::uint32_t m_sequence = 0;
};

} // namespace talmo
