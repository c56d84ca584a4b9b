// The petal tree of one Rose file: the nodes and items that the scanner reads, walked
// afterwards by the Rose reader.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/growingregion.h"
#include "reader/rosemdlnode.h"

namespace talmo {

class RoseMdlData {
public:
    RoseMdlData();
    RoseMdlData(const RoseMdlData&) = delete;
    RoseMdlData& operator=(const RoseMdlData&) = delete;

    // Opens a node as the last child of the current one and makes it current.
    void openChild();
    // Appends a pool text to the items of the current node.
    void addItem(const char* text) { m_openItems.push_back(text); }
    // Makes the parent of the current node current; at the root nothing changes.
    void closeChild();
    // Gives the nodes still open (the root, and those of a text that ends inside a record)
    // their items: called once the whole text is read.
    void finish();

    RoseMdlNode* root() { return nodes(); }
    const RoseMdlNode* root() const { return nodes(); }
    RoseMdlNode* current() { return nodes() + m_current; }
    // How deep the current node lies below the root.
    std::size_t depth() const { return m_depth; }
    std::size_t nodeCount() const { return m_nodeCount; }
    // Room for at least bytes of item text in the tree's own blocks, which never move: a new
    // block of blockSize bytes (at least bytes) when the last one has too little left. Only
    // the room written is ever touched, so a block larger than it needs costs no memory.
    char* textRoom(std::size_t bytes, std::size_t blockSize);
    // Takes the first bytes of the room given last as used.
    void useText(std::size_t bytes);
    // Drops every node but a fresh root, and the text.
    void clear();

private:
    std::vector<std::unique_ptr<char[]>> m_textBlocks;
    char* m_textRoom = nullptr;
    std::size_t m_textRoomLeft = 0;
    // The nodes in file order, the root first; none owns another, so dropping a deep tree
    // needs no recursion. The region may move as it grows: while the text is read, nodes
    // are known by their places in it.
    platform::GrowingRegion m_nodes;
    std::size_t m_nodeCount = 0;
    std::size_t m_current = 0;
    std::size_t m_depth = 0;
    // The last child of each node on the path from the root to the current node, by depth
    // (0 for none: the root is no one's child): children are only ever added to the current
    // node, so the nodes need not keep it.
    std::vector<std::size_t> m_lastChildren;
    // The items of the nodes on that path, the root's first: a node's items stay together,
    // since a child's are taken off when it closes, before its parent's next item comes.
    // A node gets its items when it closes, copied into the item chunks.
    std::vector<const char*> m_openItems;
    std::vector<std::size_t> m_openItemStart; // by depth
    // The items of the closed nodes, in chunks that never move; the last one has room left.
    std::vector<std::unique_ptr<const char*[]>> m_itemChunks;
    const char** m_itemRoom = nullptr;
    std::size_t m_itemRoomLeft = 0;

    RoseMdlNode* nodes() const { return static_cast<RoseMdlNode*>(m_nodes.data()); }
    void giveItems(RoseMdlNode& node, std::size_t start);
};

} // namespace talmo
