// One node of the petal tree: the items written between a pair of parentheses, with the
// nested nodes as children in file order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace talmo {

// The nodes of a tree lie in one array in file order (RoseMdlData), so a node finds its
// relatives by distances in that array: its first child, when it has one, follows it at
// once. Distances take half the room of pointers, and a large tree has millions of nodes.
struct RoseMdlNode {
    // The texts in file order, in an array the tree keeps (RoseMdlData). Item 0 is usually
    // the record header ("object Class ..."), the others are attribute lines.
    const char* const* itemData = nullptr;
    std::uint32_t itemTotal = 0;
    // How many items the parent held when this node was opened: the parent's item at
    // precedingItems - 1 is the attribute line that introduces this node.
    std::uint32_t precedingItems : 31 = 0;
    std::uint32_t hasChildren : 1 = 0;
    std::uint32_t parentDistance = 0; // 0 at the root
    std::uint32_t nextDistance = 0; // 0 for the last child

    RoseMdlNode* parent() { return parentDistance ? this - parentDistance : nullptr; }
    const RoseMdlNode* parent() const { return parentDistance ? this - parentDistance : nullptr; }
    RoseMdlNode* firstChild() { return hasChildren ? this + 1 : nullptr; }
    const RoseMdlNode* firstChild() const { return hasChildren ? this + 1 : nullptr; }
    // The next sibling.
    RoseMdlNode* next() { return nextDistance ? this + nextDistance : nullptr; }
    const RoseMdlNode* next() const { return nextDistance ? this + nextDistance : nullptr; }

    std::span<const char* const> items() const { return {itemData, itemTotal}; }
    std::size_t itemCount() const { return itemTotal; }
    // The i-th item, or null past the end.
    const char* item(std::size_t i) const { return i < itemTotal ? itemData[i] : nullptr; }
    // The item that introduces this node in its parent ("location ", "logical_models "),
    // or null when the node follows no item of its parent.
    const char* introducingItem() const
    {
        const RoseMdlNode* up = parent();
        return up && precedingItems > 0 ? up->itemData[precedingItems - 1] : nullptr;
    }
};

} // namespace talmo
