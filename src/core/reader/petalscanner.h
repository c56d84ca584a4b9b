// The first pass over a Rose file: turns the petal text into a tree of nodes and items.
// It knows parentheses, quotes, line ends and blanks, nothing of the petal vocabulary.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace talmo {

class RoseMdlData;
class StringList;

class PetalScanner {
public:
    // Real models nest a few dozen levels; a deeper file is not a model, and reading
    // stops there rather than building a tree of unbounded depth.
    static constexpr std::size_t maxNesting = 10000;

    struct Result {
        std::size_t itemCount = 0;
        bool tooDeep = false;   // reading stopped at a parenthesis past maxNesting
        bool unfinished = false; // the text ended inside an open object or list
        std::size_t endPosition = 0; // where reading ended
    };
    // Called with the read position before the first item, and then before the first item
    // that starts a reportFraction of the text or more after the last call (before every
    // item of a text shorter than reportFraction): often enough for a progress bar, and not
    // once for each of a large file's millions of items.
    using PositionHook = std::function<void(std::size_t)>;
    static constexpr std::size_t reportFraction = 1024;

    // Reads the whole text into tree, interning every item in pool. A CR right before an
    // LF is dropped. Parentheses inside a quoted text, or on a line of a multi-line text
    // (a line whose first non-blank character is a vertical bar), are part of the item.
    static Result scan(std::string_view text, RoseMdlData& tree, StringList& pool,
                       const PositionHook& hook = {});
    // The same tree, with the items written back into text itself, each ending with a NUL:
    // no copy and no look-up per item. The items stay valid while text is neither changed
    // nor freed; what text holds otherwise is overwritten, or given back to the system (zeros).
    static Result scanInPlace(std::string& text, RoseMdlData& tree, const PositionHook& hook = {});
};

} // namespace talmo
