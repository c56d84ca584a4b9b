// The first pass over a Rose file: turns the petal text into a tree of nodes and items.
// It knows parentheses, quotes, line ends and blanks, nothing of the petal vocabulary.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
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
    // The same tree, with the items written into the tree's own text, each ending with a
    // NUL: no look-up per item. The items stay valid as long as the tree keeps its text.
    static Result scanText(std::string_view text, RoseMdlData& tree, const PositionHook& hook = {});

    // Scans a text that comes in pieces, as a file is read, into tree as scanText does: the
    // whole text need never be in memory at once. Every piece but the last must end with a
    // line end, where no item, quoted text or escape runs on. The expected size (of the
    // whole text) spaces the position reports and sizes the tree's block of text.
    class Pieces {
    public:
        Pieces(RoseMdlData& tree, std::size_t expectedSize, PositionHook hook = {});
        ~Pieces();
        Pieces(const Pieces&) = delete;
        Pieces& operator=(const Pieces&) = delete;

        // Reads the next piece; false once reading has stopped (the nesting is too deep),
        // after which further pieces are not read.
        bool read(std::string_view piece);
        Result finish();

    private:
        struct State;
        RoseMdlData& m_tree;
        std::size_t m_expectedSize;
        std::size_t m_read = 0;
        PositionHook m_hook;
        std::unique_ptr<State> m_state;
    };
};

} // namespace talmo
