#include "space/spaceindex.h"

#include <algorithm>

#include "uml/iuml.h"
#include "uml/umlcodes.h"

namespace talmo {

void SpaceIndex::add(IUML* item)
{
    item->m_registrySequence = ++m_sequence;
    item->setIndex(this);
    if (item->name())
        insert(m_names, item->name(), item);
    if (item->key())
        insert(m_keys, item->key(), item);
    for (const std::string& alias : item->specializationIds())
        insert(m_aliases, alias, item);
}

void SpaceIndex::clear()
{
    m_names.clear();
    m_keys.clear();
    m_aliases.clear();
    m_sequence = 0;
}

void SpaceIndex::insert(Map& map, std::string_view text, IUML* item)
{
    auto found = map.find(text);
    if (found == map.end())
        found = map.emplace(std::string(text), Bucket{}).first;
    Bucket& bucket = found->second;
    // Keep registration order; items are nearly always added newest, at the end, which
    // needs no search through a long bucket (a member name shared by every class).
    if (bucket.empty() || bucket.back()->m_registrySequence < item->m_registrySequence) {
        bucket.push_back(item);
        return;
    }
    const auto at = std::upper_bound(bucket.begin(), bucket.end(), item, [](const IUML* a, const IUML* b) {
        return a->m_registrySequence < b->m_registrySequence;
    });
    if (at == bucket.begin() || *(at - 1) != item)
        bucket.insert(at, item);
}

void SpaceIndex::erase(Map& map, std::string_view text, IUML* item)
{
    const auto found = map.find(text);
    if (found == map.end())
        return;
    std::erase(found->second, item);
    if (found->second.empty())
        map.erase(found);
}

void SpaceIndex::renamed(IUML* item, const char* previousName)
{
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
    for (auto it = found->second.rbegin(); it != found->second.rend(); ++it)
        if (type == ObjectType::Any || (*it)->type() == type)
            return *it;
    return nullptr;
}

IUML* SpaceIndex::findByKey(std::string_view key) const
{
    const auto found = m_keys.find(key);
    return found == m_keys.end() ? nullptr : found->second.back();
}

IUML* SpaceIndex::findByAlias(std::string_view alias) const
{
    const auto found = m_aliases.find(alias);
    if (found == m_aliases.end())
        return nullptr;
    for (auto it = found->second.rbegin(); it != found->second.rend(); ++it)
        if ((*it)->key())
            return *it;
    return nullptr;
}

} // namespace talmo
