// One node of the petal tree: the items written between a pair of parentheses, with the
// nested nodes as children in file order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace talmo {

struct RoseMdlNode {
    RoseMdlNode* parent = nullptr;
    RoseMdlNode* firstChild = nullptr;
    RoseMdlNode* next = nullptr; // next sibling
    // The texts in file order, in an array the tree keeps (RoseMdlData). Item 0 is usually
    // the record header ("object Class ..."), the others are attribute lines.
    const char* const* itemData = nullptr;
    std::uint32_t itemTotal = 0;
    // How many items the parent held when this node was opened: the parent's item at
    // precedingItems - 1 is the attribute line that introduces this node.
    std::uint32_t precedingItems = 0;

    std::span<const char* const> items() const { return {itemData, itemTotal}; }
    std::size_t itemCount() const { return itemTotal; }
    // The i-th item, or null past the end.
    const char* item(std::size_t i) const { return i < itemTotal ? itemData[i] : nullptr; }
    // The item that introduces this node in its parent ("location ", "logical_models "),
    // or null when the node follows no item of its parent.
    const char* introducingItem() const
    {
        return parent && precedingItems > 0 ? parent->itemData[precedingItems - 1] : nullptr;
    }
};

} // namespace talmo
