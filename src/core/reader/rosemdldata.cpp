#include "reader/rosemdldata.h"

namespace talmo {

RoseMdlData::RoseMdlData()
{
    clear();
}

void RoseMdlData::clear()
{
    m_nodes.clear();
    m_text = std::string();
    m_nodes.emplace_back();
    m_current = &m_nodes.front();
    m_depth = 0;
}

void RoseMdlData::openChild()
{
    RoseMdlNode& child = m_nodes.emplace_back();
    child.parent = m_current;
    child.precedingItems = m_current->items.size();
    if (m_current->lastChild)
        m_current->lastChild->next = &child;
    else
        m_current->firstChild = &child;
    m_current->lastChild = &child;
    m_current = &child;
    ++m_depth;
}

void RoseMdlData::addItem(const char* text)
{
    m_current->items.push_back(text);
}

void RoseMdlData::closeChild()
{
    if (!m_current->parent)
        return;
    m_current = m_current->parent;
    --m_depth;
}

} // namespace talmo
