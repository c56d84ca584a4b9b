// File names for the pictures of a model's diagrams: made from the diagram names, safe on the
// common file systems (Linux, Windows, macOS, FAT on a memory stick), and unique in one
// folder also where the file system ignores letter case.
#pragma once

#include <string>
#include <string_view>

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>

namespace talmo {

class PictureNames {
public:
    // The longest stem kept, in bytes: file names may have 255, and a number and ".png" follow.
    static constexpr std::size_t maxStemBytes = 200;

    // The name as a file name without extension: control characters and / \ : * ? " < > |
    // become "_", spaces and dots at either end go, a Windows device name (CON, NUL, COM1, ...)
    // gets "_" after it, over-long names are cut at a character; letters of every script
    // stay as they are (UTF-8). An empty result is "diagram".
    static std::string safeStem(std::string_view name);

    // The next file name for a diagram of this name: "<stem>.png", or "<stem>-2.png",
    // "<stem>-3.png", ... when an earlier one took the name in any letter case.
    std::string take(std::string_view name);

private:
    bool isFree(const std::string& stem) const;

    absl::flat_hash_set<std::string> m_taken; // stems folded to lower case
    absl::flat_hash_map<std::string, int> m_nextNumber; // per folded stem, the number to try next
};

} // namespace talmo
