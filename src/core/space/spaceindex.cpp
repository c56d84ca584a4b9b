/*
 * Files registered items under their name, key and aliases in three hash maps, and answers each
 * look-up with the newest match. Adding an item numbers it and hands it this index, through which
 * later changes of its texts are reported. Items sharing a text lie in one bucket sorted by that
 * number, so the newest stands last whatever the order in which they came by the text.
 */
#include "space/spaceindex.h"

#include <algorithm>

#include "uml/iuobject.h"
#include "uml/umlcodes.h"

namespace talmo {

IndexBucket::~IndexBucket()
{
    delete many();
}

void IndexBucket::insert(IUML* item)
{
    // The registration number decides the place, not the time of insertion: if a bucket holds
    // numbers 3 and 9 and item 5 is renamed to its text, the order becomes 3, 5, 9 and 9 stays the
    // newest.
    const auto older = [](const IUML* a, const IUML* b) { return a->m_registrySequence < b->m_registrySequence; };
    if (empty()) {
        m_bits = reinterpret_cast<std::uintptr_t>(item);
        return;
    }
    std::vector<IUML*>* items = many();
    if (!items) {
        IUML* held = one();
        if (held == item)
            return;
        items = new std::vector<IUML*>{held};
        m_bits = reinterpret_cast<std::uintptr_t>(items) | manyBit;
    }
    // Items are nearly always added newest, at the end, which needs no search through a long
    // bucket (a member name shared by every class).
    if (older(items->back(), item)) {
        items->push_back(item);
        return;
    }
    // Numbers are unique, so an item already held stands just before the first newer one.
    const auto at = std::upper_bound(items->begin(), items->end(), item, older);
    if (at == items->begin() || *(at - 1) != item)
        items->insert(at, item);
}

void IndexBucket::erase(const IUML* item)
{
    std::vector<IUML*>* items = many();
    if (!items) {
        if (one() == item)
            m_bits = 0;
        return;
    }
    std::erase(*items, item);
    if (items->size() > 1)
        return;
    // Back to one item in place, or none.
    m_bits = items->empty() ? 0 : reinterpret_cast<std::uintptr_t>(items->front());
    delete items;
}

void SpaceIndex::add(IUML* item)
{
    // The number must be set before the item is filed, because the buckets sort by it.
    item->m_registrySequence = ++m_sequence;
    item->setIndex(this);
    if (item->name())
        insert(m_names, item->name(), item);
    if (item->key())
        insert(m_keys, item->key(), item);
    if (const IUObject* object = item->asObject())
        for (const std::string& alias : object->specializationIds())
            insert(m_aliases, alias, item);
}

void SpaceIndex::clear()
{
    m_names.clear();
    m_keys.clear();
    m_aliases.clear();
    m_sequence = 0;
}

template <typename Map>
void SpaceIndex::insert(Map& map, std::string_view text, IUML* item)
{
    // Searching with the view first means a key, for aliases a copied string, is built only for a
    // new text.
    auto found = map.find(text);
    if (found == map.end())
        found = map.try_emplace(typename Map::key_type(text)).first;
    found->second.insert(item);
}

template <typename Map>
void SpaceIndex::erase(Map& map, std::string_view text, const IUML* item)
{
    const auto found = map.find(text);
    if (found == map.end())
        return;
    found->second.erase(item);
    if (found->second.empty())
        map.erase(found);
}

void SpaceIndex::renamed(IUML* item, const char* previousName)
{
    // The item already carries its new name here, so the old bucket can be found only through the
    // previous text.
    if (previousName)
        erase(m_names, previousName, item);
    if (item->name())
        insert(m_names, item->name(), item);
}

void SpaceIndex::rekeyed(IUML* item, const char* previousKey)
{
    if (previousKey)
        erase(m_keys, previousKey, item);
    if (item->key())
        insert(m_keys, item->key(), item);
}

void SpaceIndex::aliasAdded(IUML* item, const std::string& alias)
{
    insert(m_aliases, alias, item);
}

IUML* SpaceIndex::findByName(std::string_view name, int type) const
{
    const auto found = m_names.find(name);
    if (found == m_names.end())
        return nullptr;
    return found->second.newest([type](const IUML* item) { return type == ObjectType::Any || item->type() == type; });
}

IUML* SpaceIndex::findByKey(std::string_view key) const
{
    const auto found = m_keys.find(key);
    return found == m_keys.end() ? nullptr : found->second.newest([](const IUML*) { return true; });
}

IUML* SpaceIndex::findByAlias(std::string_view alias) const
{
    const auto found = m_aliases.find(alias);
    if (found == m_aliases.end())
        return nullptr;
    // The key is tested at look-up, so an item given its key after its alias is still found.
    return found->second.newest([](const IUML* item) { return item->key() != nullptr; });
}

} // namespace talmo
