#include "uml/iuml.h"

#include <algorithm>

#include "uml/scene.h"

namespace talmo {

namespace {
const std::vector<std::string> noIds;
}

IUML::~IUML() = default;

bool IUML::pick(const Vector3&)
{
    return false;
}

void IUML::releaseLinks()
{
    m_xmiIds.reset();
}

IUML::XmiIds& IUML::xmiIds()
{
    if (!m_xmiIds)
        m_xmiIds = std::make_unique<XmiIds>();
    return *m_xmiIds;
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
    xmiIds().specialization.push_back(id);
    if (m_index)
        m_index->aliasAdded(this, id);
}

bool IUML::hasSpecializationId(const std::string& id) const
{
    const std::vector<std::string>& ids = specializationIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

const std::vector<std::string>& IUML::specializationIds() const
{
    return m_xmiIds ? m_xmiIds->specialization : noIds;
}

void IUML::addGeneralizationId(const std::string& id)
{
    xmiIds().generalization.push_back(id);
}

const std::vector<std::string>& IUML::generalizationIds() const
{
    return m_xmiIds ? m_xmiIds->generalization : noIds;
}

} // namespace talmo
