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
    // Items in registration order: the newest is last.
    using Bucket = std::vector<IUML*>;
    // Looked up by string_view without making a string.
    using Map = absl::flat_hash_map<std::string, Bucket, platform::TextHash, platform::TextEqual>;

    void insert(Map& map, std::string_view text, IUML* item);
    void erase(Map& map, std::string_view text, IUML* item);

    Map m_names;
    Map m_keys;
    Map m_aliases;
    std::uint32_t m_sequence = 0;
};

} // namespace talmo
