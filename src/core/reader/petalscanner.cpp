#include "reader/petalscanner.h"

#include <array>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/filecontents.h"
#include "reader/rosemdldata.h"
#include "reader/stringlist.h"

namespace talmo {

namespace {

// The characters that end an item or change the line's state. Any other character, once a
// line has content, is copied into the item as it is.
constexpr auto specialCharacters = [] {
    std::array<bool, 256> special{};
    for (const unsigned char c : {' ', '\t', '\r', '\n', '(', ')', '"', '\\'})
        special[c] = true;
    return special;
}();

#if defined(__SSE2__)
// Which of the sixteen characters at data are special, one bit each. Written out and always
// inlined, so that the calling loops keep the eight patterns in registers.
[[gnu::always_inline]] inline unsigned specialMask(const char* data)
{
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    const auto is = [chunk](char c) { return _mm_cmpeq_epi8(chunk, _mm_set1_epi8(c)); };
    const __m128i blank = _mm_or_si128(is(' '), is('\t'));
    const __m128i lineEnd = _mm_or_si128(is('\r'), is('\n'));
    const __m128i parenthesis = _mm_or_si128(is('('), is(')'));
    const __m128i quoting = _mm_or_si128(is('"'), is('\\'));
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(blank, lineEnd), _mm_or_si128(parenthesis, quoting))));
}
#endif

// The end of the run of ordinary characters that starts at pos.
std::size_t ordinaryRunEnd(std::string_view text, std::size_t pos)
{
#if defined(__SSE2__)
    for (; pos + 16 <= text.size(); pos += 16)
        if (const unsigned mask = specialMask(text.data() + pos))
            return pos + static_cast<std::size_t>(__builtin_ctz(mask));
#endif
    while (pos < text.size() && !specialCharacters[static_cast<unsigned char>(text[pos])])
        ++pos;
    return pos;
}

// The end of the run of blanks (spaces and tabs) that starts at pos: the indentation of a
// line, the padding between a name and its value.
std::size_t blankRunEnd(std::string_view text, std::size_t pos)
{
#if defined(__SSE2__)
    for (; pos + 16 <= text.size(); pos += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
        const unsigned blanks = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\t')))));
        if (blanks != 0xFFFFu)
            return pos + static_cast<std::size_t>(__builtin_ctz(~blanks));
    }
#endif
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    return pos;
}

// Items built in a buffer of their own and interned in a pool.
class PooledItems {
public:
    explicit PooledItems(StringList& pool) : m_pool(pool) {}
    void start(std::size_t) { m_item.clear(); }
    // Appends the run of ordinary characters at pos; gives where it ends.
    std::size_t appendRun(std::string_view text, std::size_t pos)
    {
        const std::size_t end = ordinaryRunEnd(text, pos);
        m_item.append(text.data() + pos, end - pos);
        return end;
    }
    void push(char c) { m_item.push_back(c); }
    bool empty() const { return m_item.empty(); }
    char back() const { return m_item.back(); }
    const char* finish() { return m_pool.intern(m_item); }

private:
    StringList& m_pool;
    std::string m_item; // grows to the longest item; no item is ever cut
};

// Items written back into the text they are read from, each ending with a NUL. An item is
// never longer than the characters read for it, and it ends where a terminator was read
// (or at the end, where the text keeps one spare byte), so writing never overtakes reading.
class InPlaceItems {
public:
    explicit InPlaceItems(char* text) : m_text(text) {}
    void start(std::size_t) { m_start = m_end; }
    // Appends the run of ordinary characters at pos; gives where it ends.
    std::size_t appendRun(std::string_view text, std::size_t pos)
    {
#if defined(__SSE2__)
        // Sixteen characters are looked at and moved at once. The whole block may be
        // written while the writing lags sixteen or more behind the reading: past the run it
        // lands only on characters read already, which later items overwrite.
        while (pos + 16 <= text.size() && pos - m_end >= 16) {
            const unsigned mask = specialMask(text.data() + pos);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(m_text + m_end),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos)));
            const std::size_t length = mask ? static_cast<std::size_t>(__builtin_ctz(mask)) : 16;
            m_end += length;
            pos += length;
            if (mask)
                return pos;
        }
#endif
        while (pos < text.size() && !specialCharacters[static_cast<unsigned char>(text[pos])])
            m_text[m_end++] = text[pos++];
        return pos;
    }
    void push(char c) { m_text[m_end++] = c; }
    // Where the items written so far end.
    std::size_t end() const { return m_end; }
    bool empty() const { return m_end == m_start; }
    char back() const { return m_text[m_end - 1]; }
    const char* finish()
    {
        m_text[m_end++] = '\0';
        return m_text + m_start;
    }

private:
    char* m_text;
    std::size_t m_start = 0;
    std::size_t m_end = 0; // where the next character of an item is written
};

template <class Items>
PetalScanner::Result scanItems(std::string_view text, RoseMdlData& tree, Items& item, const PetalScanner::PositionHook& hook)
{
    PetalScanner::Result result;
    std::size_t pos = 0;
    const std::size_t size = text.size();
    // Line state: a quoted text and a multi-line text line end at the line end.
    bool lineHasContent = false;
    bool inQuote = false;
    bool textLine = false;

    const std::size_t reportStep = size / PetalScanner::reportFraction;
    std::size_t nextReport = 0;
    while (pos < size) {
        if (hook && pos >= nextReport) {
            hook(pos);
            nextReport = pos + reportStep;
        }
        item.start(pos);
        char terminator = '\0';
        while (pos < size) {
            if (lineHasContent) {
                // Most of a file is runs of ordinary characters: copied in one go.
                pos = item.appendRun(text, pos);
                if (pos == size)
                    break;
            }
            const char c = text[pos++];
            if (c == '\r' && pos < size && text[pos] == '\n')
                continue;
            if (c == '\n') {
                terminator = c;
                lineHasContent = inQuote = textLine = false;
                break;
            }
            const bool blank = c == ' ' || c == '\t';
            if (!blank && !lineHasContent) {
                lineHasContent = true;
                textLine = c == '|';
            }
            const bool literal = inQuote || textLine;
            if (!literal && (c == '(' || c == ')')) {
                terminator = c;
                break;
            }
            if (blank) {
                // A run of blanks reads as one blank, and none at the start of an item.
                pos = blankRunEnd(text, pos);
                if (!item.empty() && item.back() != ' ')
                    item.push(' ');
                continue;
            }
            item.push(c);
            if (textLine)
                continue;
            if (c == '"') {
                inQuote = !inQuote;
            } else if (c == '\\' && inQuote && pos < size && text[pos] != '\n' && text[pos] != '\r') {
                // An escaped character (\" or \\) never ends the quoted text.
                item.push(text[pos++]);
            }
        }
        if (!item.empty()) {
            tree.addItem(item.finish());
            ++result.itemCount;
        }
        if (terminator == '(') {
            if (tree.depth() >= PetalScanner::maxNesting) {
                result.tooDeep = true;
                break;
            }
            tree.openChild();
        } else if (terminator == ')') {
            tree.closeChild();
        }
    }
    tree.finish();
    result.endPosition = pos;
    result.unfinished = !result.tooDeep && tree.depth() > 0;
    return result;
}

} // namespace

PetalScanner::Result PetalScanner::scan(std::string_view text, RoseMdlData& tree, StringList& pool,
                                        const PositionHook& hook)
{
    PooledItems items(pool);
    return scanItems(text, tree, items, hook);
}

PetalScanner::Result PetalScanner::scanInPlace(std::string& text, RoseMdlData& tree, const PositionHook& hook)
{
    const std::size_t size = text.size();
    text.push_back('\0'); // the spare byte for the NUL of an item that runs to the end
    InPlaceItems items(text.data());
    const Result result = scanItems(std::string_view(text.data(), size), tree, items, hook);
    // The items fill the head of the text (the spaces, parentheses and quotes between them
    // are left out): the rest of a large file's text goes back to the system.
    platform::releasePages(text.data() + items.end(), text.data() + text.size());
    return result;
}

} // namespace talmo
