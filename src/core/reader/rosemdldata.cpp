/*
 * Builds the tree in one pass, appending nodes to a single region and linking them by distances,
 * which stay valid when the region moves. Items of all open nodes share one stack; closing a node
 * copies its tail of that stack into lasting chunks. A node's items can therefore be read only
 * after closeChild, or finish for those still open.
 */
#include "reader/rosemdldata.h"

#include <algorithm>
#include <type_traits>

namespace talmo {

namespace {
constexpr std::size_t chunkItems = 16384;
// The nodes' array is never built or torn down node by node: a node needs no destructor, and
// the array's fresh memory, all zero, is nodes with no items and no relatives.
static_assert(std::is_trivially_destructible_v<RoseMdlNode>);
} // namespace

RoseMdlData::RoseMdlData()
{
    clear();
}

void RoseMdlData::clear()
{
    m_nodes.release();
    m_nodes.growTo(sizeof(RoseMdlNode)); // a tree that stays empty stays small
    m_textBlocks.clear();
    m_textRoom = nullptr;
    m_textRoomLeft = 0;
    // The root takes place 0, which frees 0 to mean "no child yet" in m_lastChildren.
    m_nodeCount = 1;
    m_current = 0;
    m_depth = 0;
    m_lastChildren.assign(1, 0);
    m_openItems.clear();
    m_openItemStart.assign(1, 0);
    m_itemChunks.clear();
    m_itemRoom = nullptr;
    m_itemRoomLeft = 0;
}

char* RoseMdlData::textRoom(std::size_t bytes, std::size_t blockSize)
{
    // What is left of the old block is abandoned. Without useText in between, a second call can
    // return the same room.
    if (bytes > m_textRoomLeft) {
        blockSize = std::max(bytes, blockSize);
        m_textBlocks.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
        m_textRoom = m_textBlocks.back().get();
        m_textRoomLeft = blockSize;
    }
    return m_textRoom;
}

void RoseMdlData::useText(std::size_t bytes)
{
    m_textRoom += bytes;
    m_textRoomLeft -= bytes;
}

void RoseMdlData::openChild()
{
    const std::size_t place = m_nodeCount;
    if ((place + 1) * sizeof(RoseMdlNode) > m_nodes.bytes())
        m_nodes.growTo(2 * m_nodes.bytes());
    // Fetched only after the growth above, which may have moved the nodes.
    RoseMdlNode* const all = nodes();
    RoseMdlNode& child = all[place];
    ++m_nodeCount;
    child.parentDistance = static_cast<std::uint32_t>(place - m_current);
    child.precedingItems = static_cast<std::uint32_t>(m_openItems.size() - m_openItemStart[m_depth]);
    std::size_t& last = m_lastChildren[m_depth];
    // With the previous sibling at place 3 and this node at 7, the distance stored is 4.
    if (last)
        all[last].nextDistance = static_cast<std::uint32_t>(place - last);
    else
        all[m_current].hasChildren = 1; // the first child: it follows at once
    // Written before the push_back below, which may reallocate the vector this reference points
    // into.
    last = place;
    m_current = place;
    ++m_depth;
    if (m_lastChildren.size() == m_depth) {
        m_lastChildren.push_back(0);
        m_openItemStart.push_back(0);
    } else {
        m_lastChildren[m_depth] = 0;
    }
    m_openItemStart[m_depth] = m_openItems.size();
}

void RoseMdlData::closeChild()
{
    if (m_current == 0)
        return;
    RoseMdlNode& node = nodes()[m_current];
    // Must precede the resize, which drops these items from the stack.
    giveItems(node, m_openItemStart[m_depth]);
    m_openItems.resize(m_openItemStart[m_depth]);
    m_current -= node.parentDistance;
    --m_depth;
}

void RoseMdlData::finish()
{
    // A local depth goes up with the node, innermost first, so each node's items are the stack's
    // tail when its turn comes.
    std::size_t depth = m_depth;
    for (RoseMdlNode* node = current(); node; node = node->parent(), --depth) {
        giveItems(*node, m_openItemStart[depth]);
        m_openItems.resize(m_openItemStart[depth]);
    }
}

void RoseMdlData::giveItems(RoseMdlNode& node, std::size_t start)
{
    const std::size_t count = m_openItems.size() - start;
    if (count == 0)
        return;
    const char** room = nullptr;
    // Above 2048 items. Smaller nodes thus waste fewer than 2048 slots when a new chunk is
    // started.
    if (count > chunkItems / 8) {
        // A node of very many items gets an array of its own; the chunk's room stays.
        m_itemChunks.push_back(std::make_unique_for_overwrite<const char*[]>(count));
        room = m_itemChunks.back().get();
    } else {
        if (count > m_itemRoomLeft) {
            m_itemChunks.push_back(std::make_unique_for_overwrite<const char*[]>(chunkItems));
            m_itemRoom = m_itemChunks.back().get();
            m_itemRoomLeft = chunkItems;
        }
        room = m_itemRoom;
        m_itemRoom += count;
        m_itemRoomLeft -= count;
    }
    std::copy(m_openItems.begin() + static_cast<std::ptrdiff_t>(start), m_openItems.end(), room);
    node.itemData = room;
    node.itemTotal = static_cast<std::uint32_t>(count);
}

} // namespace talmo
