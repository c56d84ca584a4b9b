#include "uml/iuml.h"

#include <algorithm>

#include "graphics/spaceindex.h"

namespace talmo {

IUML::~IUML() = default;

bool IUML::pick(const Vector3&)
{
    return false;
}

void IUML::releaseLinks()
{
    m_specializationIds.clear();
    m_generalizationIds.clear();
}

void IUML::setName(const char* name)
{
    const char* previous = m_name;
    m_name = name;
    if (m_index)
        m_index->renamed(this, previous);
}

void IUML::setKey(const char* key)
{
    const char* previous = m_key;
    m_key = key;
    if (m_index)
        m_index->rekeyed(this, previous);
}

void IUML::addSpecializationId(const std::string& id)
{
    m_specializationIds.push_back(id);
    if (m_index)
        m_index->aliasAdded(this, id);
}

bool IUML::hasSpecializationId(const std::string& id) const
{
    return std::find(m_specializationIds.begin(), m_specializationIds.end(), id) != m_specializationIds.end();
}

} // namespace talmo
