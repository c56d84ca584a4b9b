#include "reader/petalscanner.h"

#include <array>
#include <string>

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

// The end of the run of ordinary characters that starts at pos.
std::size_t ordinaryRunEnd(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && !specialCharacters[static_cast<unsigned char>(text[pos])])
        ++pos;
    return pos;
}

} // namespace

PetalScanner::Result PetalScanner::scan(std::string_view text, RoseMdlData& tree, StringList& pool,
                                        const PositionHook& hook)
{
    Result result;
    std::string item; // grows to the longest item; no item is ever cut
    std::size_t pos = 0;
    const std::size_t size = text.size();
    // Line state: a quoted text and a multi-line text line end at the line end.
    bool lineHasContent = false;
    bool inQuote = false;
    bool textLine = false;

    while (pos < size) {
        if (hook)
            hook(pos);
        item.clear();
        char terminator = '\0';
        while (pos < size) {
            if (lineHasContent) {
                // Most of a file is runs of ordinary characters: copied in one go.
                const std::size_t runEnd = ordinaryRunEnd(text, pos);
                item.append(text.data() + pos, runEnd - pos);
                pos = runEnd;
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
                if (!item.empty() && item.back() != ' ')
                    item += ' ';
                continue;
            }
            item += c;
            if (textLine)
                continue;
            if (c == '"') {
                inQuote = !inQuote;
            } else if (c == '\\' && inQuote && pos < size && text[pos] != '\n' && text[pos] != '\r') {
                // An escaped character (\" or \\) never ends the quoted text.
                item += text[pos++];
            }
        }
        if (!item.empty()) {
            tree.addItem(pool.intern(item));
            ++result.itemCount;
        }
        if (terminator == '(') {
            if (tree.depth() >= maxNesting) {
                result.tooDeep = true;
                break;
            }
            tree.openChild();
        } else if (terminator == ')') {
            tree.closeChild();
        }
    }
    result.endPosition = pos;
    return result;
}

} // namespace talmo
