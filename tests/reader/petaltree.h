// The petal tree as lines of text, for comparing two trees read in different ways.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "reader/rosemdlnode.h"

namespace talmo::test {

// The tree in document order: each node's depth with its items, then its children.
inline std::vector<std::string> flatten(const RoseMdlNode& root)
{
    std::vector<std::string> lines;
    std::vector<std::pair<const RoseMdlNode*, std::size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        std::string line = std::to_string(depth) + ":";
        for (const char* item : node->items())
            line += std::string(item) + "|";
        lines.push_back(line);
        std::vector<const RoseMdlNode*> children;
        for (const RoseMdlNode* child = node->firstChild(); child; child = child->next())
            children.push_back(child);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.emplace_back(*it, depth + 1);
    }
    return lines;
}

} // namespace talmo::test
