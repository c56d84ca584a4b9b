#include "reader/rosemdldata.h"

namespace talmo {

namespace {
constexpr std::size_t chunkNodes = 4096;
}

RoseMdlData::RoseMdlData()
{
    clear();
}

void RoseMdlData::clear()
{
    m_chunks.clear();
    std::string().swap(m_text); // assigning an empty string would keep the buffer
    m_chunks.push_back(std::make_unique<RoseMdlNode[]>(1)); // a tree that stays empty stays small
    m_nodeCount = 1;
    m_current = root();
    m_depth = 0;
    m_lastChildren.assign(1, nullptr);
}

void RoseMdlData::openChild()
{
    // The root has a chunk of its own; the other nodes fill chunks of chunkNodes in turn.
    const std::size_t place = (m_nodeCount - 1) % chunkNodes;
    if (place == 0)
        m_chunks.push_back(std::make_unique<RoseMdlNode[]>(chunkNodes));
    RoseMdlNode& child = m_chunks.back()[place];
    ++m_nodeCount;
    child.parent = m_current;
    child.precedingItems = static_cast<std::uint32_t>(m_current->items.size());
    RoseMdlNode*& last = m_lastChildren[m_depth];
    if (last)
        last->next = &child;
    else
        m_current->firstChild = &child;
    last = &child;
    m_current = &child;
    ++m_depth;
    if (m_lastChildren.size() == m_depth)
        m_lastChildren.push_back(nullptr);
    else
        m_lastChildren[m_depth] = nullptr;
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
