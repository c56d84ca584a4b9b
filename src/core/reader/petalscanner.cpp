#include "reader/petalscanner.h"

#include <algorithm>
#include <array>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "reader/rosemdldata.h"
#include "reader/stringlist.h"

namespace talmo {

namespace {

// The largest block of the tree's text asked for at once.
constexpr std::size_t textBlockBytes = std::size_t{8} << 20;

// The characters that end an item or change the line's state, with the other control
// characters, which are quicker to find with the blanks and line ends than apart from them
// (the scanner copies those into the item as it copies an ordinary character). Any other
// character, once a line has content, is copied into the item as it is.
constexpr auto specialCharacters = [] {
    std::array<bool, 256> special{};
    for (int c = 0; c <= ' '; ++c)
        special[static_cast<unsigned char>(c)] = true;
    for (const unsigned char c : {'(', ')', '"', '\\'})
        special[c] = true;
    return special;
}();

#if defined(__SSE2__)
// Which of the sixteen characters at data are special, one bit each. Written out and always
// inlined, so that the calling loops keep the patterns in registers.
[[gnu::always_inline]] inline unsigned specialMask(const char* data)
{
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    const __m128i space = _mm_set1_epi8(' ');
    // A blank, a line end or another control character: at most a space, unsigned.
    const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(chunk, space), space);
    // '(' and ')' differ in the lowest bit only.
    const __m128i parenthesis = _mm_cmpeq_epi8(_mm_or_si128(chunk, _mm_set1_epi8(1)), _mm_set1_epi8(')'));
    const __m128i quoting =
        _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\')));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(control, parenthesis), quoting)));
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

// Items written into the tree's own text, each ending with a NUL. An item is never longer
// than the characters read for it, and it ends where a terminator was read (or at the end of
// the text), so a piece of text needs room for its own length and one NUL more.
class CopiedItems {
public:
    void setRoom(char* room) { m_text = room; m_start = m_end = 0; }
    void start(std::size_t) { m_start = m_end; }
    // Appends the run of ordinary characters at pos; gives where it ends.
    std::size_t appendRun(std::string_view text, std::size_t pos)
    {
#if defined(__SSE2__)
        // Sixteen characters are looked at and copied at once. Past the run the block lands
        // on room that the item's next characters, or the next item, overwrite: the room
        // written never runs ahead of the characters read, so it stays inside the piece's room.
        while (pos + 16 <= text.size()) {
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
    char* m_text = nullptr;
    std::size_t m_start = 0;
    std::size_t m_end = 0; // where the next character of an item is written
};

// The scanner's state between pieces of one text: every piece but the last ends at a line
// end, where the line's state starts afresh, so only the tree and the counts run on.
template <class Items>
class ItemScanner {
public:
    ItemScanner(RoseMdlData& tree, Items& items, std::size_t expectedSize, const PetalScanner::PositionHook& hook)
        : m_tree(tree), m_items(items), m_hook(hook), m_reportStep(expectedSize / PetalScanner::reportFraction)
    {
    }

    // Reads the lines of text, which starts where the last piece ended; false once
    // reading has stopped.
    bool read(std::string_view text);
    PetalScanner::Result finish()
    {
        m_tree.finish();
        m_result.unfinished = !m_result.tooDeep && m_tree.depth() > 0;
        return m_result;
    }

private:
    RoseMdlData& m_tree;
    Items& m_items;
    const PetalScanner::PositionHook& m_hook;
    const std::size_t m_reportStep;
    std::size_t m_nextReport = 0;
    std::size_t m_offset = 0; // where the piece read now starts in the whole text
    PetalScanner::Result m_result;
};

template <class Items>
bool ItemScanner<Items>::read(std::string_view text)
{
    if (m_result.tooDeep)
        return false;
    std::size_t pos = 0;
    const std::size_t size = text.size();
    // Line state: a quoted text and a multi-line text line end at the line end.
    bool lineHasContent = false;
    bool inQuote = false;
    bool textLine = false;

    while (pos < size) {
        if (m_hook && m_offset + pos >= m_nextReport) {
            m_hook(m_offset + pos);
            m_nextReport = m_offset + pos + m_reportStep;
        }
        Items& item = m_items;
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
            switch (c) {
            case '\n':
                terminator = c;
                lineHasContent = inQuote = textLine = false;
                break;
            case ' ':
            case '\t':
                // A run of blanks reads as one blank, and none at the start of an item.
                if (pos < size && (text[pos] == ' ' || text[pos] == '\t'))
                    pos = blankRunEnd(text, pos + 1);
                if (!item.empty() && item.back() != ' ')
                    item.push(' ');
                continue;
            case '(':
            case ')':
                // A line's first character is never in a quoted text or a multi-line text.
                if (!lineHasContent) {
                    lineHasContent = true;
                    textLine = false;
                }
                if (!inQuote && !textLine) {
                    terminator = c;
                    break;
                }
                item.push(c);
                continue;
            case '\r':
                if (pos < size && text[pos] == '\n')
                    continue;
                [[fallthrough]];
            default:
                if (!lineHasContent) {
                    lineHasContent = true;
                    textLine = c == '|';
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
                continue;
            }
            break;
        }
        if (!item.empty()) {
            m_tree.addItem(item.finish());
            ++m_result.itemCount;
        }
        if (terminator == '(') {
            if (m_tree.depth() >= PetalScanner::maxNesting) {
                m_result.tooDeep = true;
                break;
            }
            m_tree.openChild();
        } else if (terminator == ')') {
            m_tree.closeChild();
        }
    }
    m_offset += pos;
    m_result.endPosition = m_offset;
    return !m_result.tooDeep;
}

} // namespace

PetalScanner::Result PetalScanner::scan(std::string_view text, RoseMdlData& tree, StringList& pool,
                                        const PositionHook& hook)
{
    PooledItems items(pool);
    ItemScanner<PooledItems> scanner(tree, items, text.size(), hook);
    scanner.read(text);
    return scanner.finish();
}

struct PetalScanner::Pieces::State {
    State(RoseMdlData& tree, std::size_t expectedSize, const PositionHook& hook)
        : scanner(tree, items, expectedSize, hook)
    {
    }
    CopiedItems items;
    ItemScanner<CopiedItems> scanner;
};

PetalScanner::Pieces::Pieces(RoseMdlData& tree, std::size_t expectedSize, PositionHook hook)
    : m_tree(tree), m_expectedSize(expectedSize), m_hook(std::move(hook)),
      m_state(std::make_unique<State>(tree, expectedSize, m_hook))
{
}

PetalScanner::Pieces::~Pieces() = default;

bool PetalScanner::Pieces::read(std::string_view piece)
{
    // Room for the piece and its last NUL; a new block of the tree's text holds what is
    // still expected of the text, up to textBlockBytes: the allocator keeps blocks of that
    // size among its small objects' pages, which the space reuses once the tree is freed,
    // where a block of a whole large file would go back to the system.
    const std::size_t needed = piece.size() + 1;
    const std::size_t expectedLeft = m_expectedSize > m_read ? m_expectedSize - m_read + 1 : 0;
    m_state->items.setRoom(m_tree.textRoom(needed, std::max(needed, std::min(expectedLeft, textBlockBytes))));
    m_read += piece.size();
    const bool goesOn = m_state->scanner.read(piece);
    m_tree.useText(m_state->items.end());
    return goesOn;
}

PetalScanner::Result PetalScanner::Pieces::finish()
{
    return m_state->scanner.finish();
}

PetalScanner::Result PetalScanner::scanText(std::string_view text, RoseMdlData& tree, const PositionHook& hook)
{
    Pieces pieces(tree, text.size(), hook);
    pieces.read(text);
    return pieces.finish();
}

} // namespace talmo
