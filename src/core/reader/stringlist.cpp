#include "reader/stringlist.h"

#include <algorithm>
#include <cstring>

namespace talmo {

namespace {
// A small model keeps small blocks; a large one gets few large blocks.
constexpr std::size_t firstBlockBytes = 16 * 1024;
constexpr std::size_t largestBlockBytes = 4 * 1024 * 1024;
// A text longer than this gets a block of its own, so that it leaves no large gap.
constexpr std::size_t ownBlockBytes = 16 * 1024;
} // namespace

const char* StringList::intern(const char* text)
{
    if (!text)
        return nullptr;
    return intern(std::string_view(text));
}

const char* StringList::intern(std::string_view text)
{
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    if (const auto found = m_index.find(text); found != m_index.end())
        return found->data();

    char* copy = allocate(text.size() + 1);
    if (!text.empty()) // an empty view may have no data at all
        std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    m_entries.push_back(copy);
    m_index.emplace(copy, text.size());
    return copy;
}

char* StringList::allocate(std::size_t bytes)
{
    if (bytes > ownBlockBytes) {
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(bytes));
        return m_blocks.back().get();
    }
    if (bytes > m_freeBytes) {
        m_nextBlockBytes = std::clamp(m_nextBlockBytes * 2, firstBlockBytes, largestBlockBytes);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_nextBlockBytes));
        m_free = m_blocks.back().get();
        m_freeBytes = m_nextBlockBytes;
    }
    char* place = m_free;
    m_free += bytes;
    m_freeBytes -= bytes;
    return place;
}

void StringList::clear()
{
    m_index.clear();
    m_entries.clear();
    m_blocks.clear();
    m_free = nullptr;
    m_freeBytes = 0;
    m_nextBlockBytes = 0;
}

} // namespace talmo
