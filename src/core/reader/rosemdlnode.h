// One node of the petal tree: the items written between a pair of parentheses, with the
// nested nodes as children in file order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <absl/container/inlined_vector.h>

namespace talmo {

struct RoseMdlNode {
    RoseMdlNode* parent = nullptr;
    RoseMdlNode* firstChild = nullptr;
    RoseMdlNode* next = nullptr; // next sibling
    // Texts in file order. Item 0 is usually the record header ("object Class ..."), the
    // others are attribute lines. Most records of real models have four or fewer (a list
    // has its header alone, a point or a member four): they are kept in the node, with no
    // allocation of their own.
    absl::InlinedVector<const char*, 4> items;
    // How many items the parent held when this node was opened: the parent's item at
    // precedingItems - 1 is the attribute line that introduces this node.
    std::uint32_t precedingItems = 0;

    std::size_t itemCount() const { return items.size(); }
    // The i-th item, or null past the end.
    const char* item(std::size_t i) const { return i < items.size() ? items[i] : nullptr; }
    // The item that introduces this node in its parent ("location ", "logical_models "),
    // or null when the node follows no item of its parent.
    const char* introducingItem() const
    {
        return parent && precedingItems > 0 ? parent->items[precedingItems - 1] : nullptr;
    }
};

} // namespace talmo
