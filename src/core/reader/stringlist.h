// The string pool of the whole model: every text the readers keep is interned here once,
// so equal texts are one and the same pointer for as long as the pool is not cleared.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_set.h>

#include "platform/texthash.h"

namespace talmo {

class StringList {
public:
    StringList() = default;
    StringList(const StringList&) = delete;
    StringList& operator=(const StringList&) = delete;

    // The pool's copy of text: the entry equal to it byte for byte, or a new one appended.
    // Null gives null. The text ends at its first NUL byte, as a C string does.
    const char* intern(const char* text);
    const char* intern(std::string_view text);
    // Frees every copy; every pointer handed out before becomes invalid.
    void clear();

    std::size_t size() const { return m_entries.size(); }
    // The entries in the order they were first added.
    const char* at(std::size_t i) const { return i < m_entries.size() ? m_entries[i] : nullptr; }

private:
    char* allocate(std::size_t bytes);

    std::vector<const char*> m_entries;
    // Views of the entries' copies. An open-addressing table: one probe of a flat array per
    // look-up, and no node allocated per entry.
    absl::flat_hash_set<std::string_view, platform::TextHash, platform::TextEqual> m_index;
    // The copies live in blocks that never move, each new block twice the last up to a
    // limit; a long text gets a block of its own.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_free = nullptr;
    std::size_t m_freeBytes = 0;
    std::size_t m_nextBlockBytes = 0;
};

} // namespace talmo
