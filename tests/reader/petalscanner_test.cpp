#include "reader/petalscanner.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "reader/rosemdldata.h"
#include "reader/stringlist.h"
#include "petaltree.h"

namespace talmo {
namespace {

struct Scanned {
    StringList pool;
    RoseMdlData tree;
    PetalScanner::Result result;

    explicit Scanned(std::string_view text) { result = PetalScanner::scan(text, tree, pool); }
    const RoseMdlNode& root() { return *tree.root(); }
};

std::vector<std::string> itemsOf(const RoseMdlNode& node)
{
    return {node.items().begin(), node.items().end()};
}

using Items = std::vector<std::string>;

TEST(PetalScannerTest, HeaderRecordGivesOneChildWithItsLines)
{
    Scanned s("(object Petal\n    version\t47\n    charSet\t0)\n");
    EXPECT_TRUE(s.root().items().empty());
    ASSERT_NE(s.root().firstChild(), nullptr);
    EXPECT_EQ(s.root().firstChild()->next(), nullptr);
    EXPECT_EQ(itemsOf(*s.root().firstChild()), (Items{"object Petal", "version 47", "charSet 0"}));
    EXPECT_EQ(s.result.itemCount, 3u);
}

TEST(PetalScannerTest, BlanksAndTabsCollapse)
{
    struct Case {
        const char* line;
        const char* item;
    };
    const Case cases[] = {
        {"    quid\t\t\"4C035CF90157\"\n", "quid \"4C035CF90157\""},
        {"\t  a \t b\n", "a b"},
        {"name  \n", "name "},                 // one trailing blank stays
        {"last line without end", "last line without end"},
        {"crlf\r\n", "crlf"},                 // CR LF reads as LF
        {"lone\rcr\n", "lone\rcr"},           // a CR elsewhere is kept
        {"\x0B\x7F x\x01\n", "\x0B\x7F x\x01"},   // so are other control characters
    };
    for (const Case& c : cases) {
        Scanned s(c.line);
        EXPECT_EQ(itemsOf(s.root()), (Items{c.item})) << c.line;
    }
}

TEST(PetalScannerTest, EmptyAndBlankLinesAddNothing)
{
    Scanned s("\n   \t \n\r\n\n");
    EXPECT_EQ(s.result.itemCount, 0u);
    EXPECT_TRUE(s.root().items().empty());
    EXPECT_EQ(s.root().firstChild(), nullptr);
}

TEST(PetalScannerTest, ParenthesisedValueBecomesAChildAfterItsAttribute)
{
    Scanned s("(object ClassView\n    location\t(304, 192)\n    quidu\t\"A1\")\n");
    const RoseMdlNode& view = *s.root().firstChild();
    EXPECT_EQ(itemsOf(view), (Items{"object ClassView", "location ", "quidu \"A1\""}));
    ASSERT_NE(view.firstChild(), nullptr);
    EXPECT_EQ(itemsOf(*view.firstChild()), (Items{"304, 192"}));
    EXPECT_STREQ(view.firstChild()->introducingItem(), "location ");
}

TEST(PetalScannerTest, ChildrenStayInFileOrder)
{
    // Grandchildren between the children: each node's list is its own. (An item that a child
    // follows on its line keeps the blank before it, as an attribute's name does.)
    Scanned s("(a\n (b (x) (y))\n (c (z))\n (d))\n");
    const RoseMdlNode& a = *s.root().firstChild();
    const auto children = [](const RoseMdlNode& node) {
        Items order;
        for (const RoseMdlNode* child = node.firstChild(); child; child = child->next()) {
            EXPECT_EQ(child->parent(), &node);
            order.push_back(child->items()[0]);
        }
        return order;
    };
    EXPECT_EQ(children(a), (Items{"b ", "c ", "d"}));
    EXPECT_EQ(children(*a.firstChild()), (Items{"x", "y"}));
    EXPECT_EQ(children(*a.firstChild()->next()), (Items{"z"}));
    EXPECT_EQ(children(*a.firstChild()->next()->next()), Items{});
}

TEST(PetalScannerTest, ParenthesesInsideQuotedTextsStayInTheItem)
{
    Scanned s("(object Message \"getStatus( )\"\n    documentation\t\"see (note) here\"\n"
              "    name\t\"say \\\"hi (there)\\\"\")\n");
    const RoseMdlNode& message = *s.root().firstChild();
    EXPECT_EQ(itemsOf(message), (Items{"object Message \"getStatus( )\"", "documentation \"see (note) here\"",
                                       "name \"say \\\"hi (there)\\\"\""}));
    EXPECT_EQ(message.firstChild(), nullptr);
    EXPECT_EQ(s.tree.current(), s.tree.root());
}

TEST(PetalScannerTest, MultiLineTextLinesAreTakenLiterally)
{
    // An unbalanced parenthesis in a documentation text must not close the record.
    Scanned s("(object Class \"A\"\n    documentation\t\n|1) first (see\n|2) second\n    quid\t\"Q\")\n");
    const RoseMdlNode& record = *s.root().firstChild();
    EXPECT_EQ(itemsOf(record), (Items{"object Class \"A\"", "documentation ", "|1) first (see", "|2) second", "quid \"Q\""}));
    EXPECT_EQ(record.firstChild(), nullptr);
}

TEST(PetalScannerTest, QuoteStateEndsWithTheLine)
{
    Scanned s("(a \"open\n (b))\n");
    const RoseMdlNode& a = *s.root().firstChild();
    ASSERT_NE(a.firstChild(), nullptr);
    EXPECT_EQ(itemsOf(*a.firstChild()), (Items{"b"}));
}

TEST(PetalScannerTest, UnbalancedParenthesesDoNoHarm)
{
    Scanned closing("))(a))\n(b)\n");
    EXPECT_EQ(closing.tree.current(), closing.tree.root());
    ASSERT_NE(closing.root().firstChild(), nullptr);
    EXPECT_EQ(itemsOf(*closing.root().firstChild()->next()), (Items{"b"}));

    Scanned opening("(a\n(b\n(c");
    EXPECT_EQ(opening.tree.depth(), 3u);
    EXPECT_EQ(opening.result.itemCount, 3u);
}

TEST(PetalScannerTest, EveryNodeKeepsItsOwnItemsHoweverMany)
{
    // A node's items come before, between and after its children, and the tree keeps them
    // apart from its children's; the nodes are enough to fill many of the tree's blocks of
    // items, and one node has thousands of items on its own.
    std::string text = "(list\n";
    std::vector<Items> expected;
    for (int k = 0; k < 3000; ++k) {
        const std::string n = std::to_string(k);
        text += "(object Class \"c" + n + "\"\n quid \"" + n + "\"\n location (" + n + ", 1)\n";
        text += " label (object ItemLabel\n  label \"l" + n + "\")\n stereotype \"s" + n + "\")\n";
        expected.push_back({"object Class \"c" + n + "\"", "quid \"" + n + "\"", "location ", "label ",
                            "stereotype \"s" + n + "\""});
    }
    Items many{"object Many"};
    text += "(object Many\n";
    for (int k = 0; k < 5000; ++k) {
        many.push_back("line " + std::to_string(k));
        text += many.back() + (k == 2500 ? " (x)\n" : "\n");
    }
    many[2501] = "line 2500 ";
    text += "))\n";
    Scanned s(text);
    const RoseMdlNode& list = *s.root().firstChild();
    EXPECT_EQ(itemsOf(list), (Items{"list"}));
    const RoseMdlNode* record = list.firstChild();
    for (int k = 0; k < 3000; ++k, record = record->next()) {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(itemsOf(*record), expected[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(record->parent(), &list);
        const std::string n = std::to_string(k);
        ASSERT_NE(record->firstChild(), nullptr);
        EXPECT_EQ(itemsOf(*record->firstChild()), (Items{n + ", 1"}));
        EXPECT_STREQ(record->firstChild()->introducingItem(), "location ");
        EXPECT_EQ(itemsOf(*record->firstChild()->next()), (Items{"object ItemLabel", "label \"l" + n + "\""}));
        EXPECT_STREQ(record->firstChild()->next()->introducingItem(), "label ");
        EXPECT_EQ(record->firstChild()->next()->next(), nullptr);
        EXPECT_EQ(record->firstChild()->next()->firstChild(), nullptr);
    }
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(itemsOf(*record), many);
    EXPECT_EQ(itemsOf(*record->firstChild()), (Items{"x"}));
    EXPECT_STREQ(record->firstChild()->introducingItem(), "line 2500 ");
}

TEST(PetalScannerTest, LongItemsAreKeptWhole)
{
    const std::string name(10 * 1024 * 1024, 'n');
    Scanned s("(object Class \"" + name + "\")\n");
    ASSERT_EQ(s.root().firstChild()->itemCount(), 1u);
    EXPECT_EQ(std::string(s.root().firstChild()->items()[0]), "object Class \"" + name + "\"");
}

TEST(PetalScannerTest, NestingPastTheLimitStopsReading)
{
    const std::string deep(1'000'000, '(');
    Scanned s(deep + "x" + std::string(1'000'000, ')'));
    EXPECT_TRUE(s.result.tooDeep);
    EXPECT_EQ(s.tree.depth(), PetalScanner::maxNesting);
    EXPECT_EQ(s.result.itemCount, 0u);

    const std::string allowed(PetalScanner::maxNesting, '(');
    Scanned fits(allowed + "x" + std::string(PetalScanner::maxNesting, ')'));
    EXPECT_FALSE(fits.result.tooDeep);
    EXPECT_EQ(fits.result.itemCount, 1u);
    EXPECT_EQ(fits.tree.current(), fits.tree.root());
}

TEST(PetalScannerTest, SpecialCharactersCountWhereverTheyStandInALongLine)
{
    // Runs of every length put each special character at every place of the blocks in
    // which the scanner reads ordinary characters.
    for (std::size_t k = 1; k < 50; ++k) {
        const std::string x(k, 'x'), y(k, 'y');
        struct Case {
            std::string line;
            Items items; // of the node the line opens
        };
        const Case cases[] = {
            {"(" + x + " \t  " + y + "\t)", {x + " " + y + " "}},
            {"(" + x + std::string(k, ' ') + "\t " + y + std::string(k, '\t') + ")", {x + " " + y + " "}},
            {"(" + x + "\"" + y + "(" + y + "\\\"" + x + ")\"" + y + ")", {x + "\"" + y + "(" + y + "\\\"" + x + ")\"" + y}},
            {"(" + x + "\r\n" + std::string(k, ' ') + y + "\n|" + x + "(" + y + ")", {x, y, "|" + x + "(" + y + ")"}},
            {"(" + x + "(" + y + ")" + x + ")", {x, x}},
            // Other control characters are kept as they are, neither blanks nor line ends.
            {"(" + x + "\x01\x0B" + y + "\x1F \x0C" + x + ")", {x + "\x01\x0B" + y + "\x1F \x0C" + x}},
        };
        for (const Case& c : cases) {
            for (const bool ownText : {false, true}) {
                StringList pool;
                RoseMdlData tree;
                const std::string text = std::string(k % 17, '\t') + c.line + "\n";
                if (ownText)
                    PetalScanner::scanText(text, tree);
                else
                    PetalScanner::scan(text, tree, pool);
                ASSERT_NE(tree.root()->firstChild(), nullptr) << c.line;
                EXPECT_EQ(itemsOf(*tree.root()->firstChild()), c.items) << c.line << (ownText ? " in its text" : "");
            }
        }
    }
}

TEST(PetalScannerTest, ReportsItsPositionBeforeItemsAFractionOfTheTextApart)
{
    // Items of 10 to 109 characters: each report stands before an item, the first at the
    // start, the others at the first item a step (the fraction of the text) or more after
    // the one before. A text shorter than the fraction is reported before every item.
    std::string text;
    std::vector<std::size_t> itemStarts;
    for (std::size_t k = 0; text.size() < 300'000; ++k) {
        itemStarts.push_back(text.size());
        text += std::string(10 + k % 100, 'x') + "\n";
    }
    const std::size_t step = text.size() / PetalScanner::reportFraction;
    std::vector<std::size_t> expected;
    for (const std::size_t start : itemStarts)
        if (expected.empty() || start >= expected.back() + step)
            expected.push_back(start);
    ASSERT_GT(step, 200u);
    ASSERT_GT(expected.size(), PetalScanner::reportFraction / 2);
    ASSERT_LE(expected.size(), PetalScanner::reportFraction + 1);
    for (const bool ownText : {false, true}) {
        StringList pool;
        RoseMdlData tree;
        std::vector<std::size_t> positions;
        const auto hook = [&](std::size_t p) { positions.push_back(p); };
        if (ownText)
            PetalScanner::scanText(text, tree, hook);
        else
            PetalScanner::scan(text, tree, pool, hook);
        EXPECT_EQ(positions, expected) << (ownText ? "in its text" : "pooled");
    }
    StringList pool;
    RoseMdlData tree;
    std::vector<std::size_t> positions;
    PetalScanner::scan("(a\n  b\n)", tree, pool, [&](std::size_t p) { positions.push_back(p); });
    EXPECT_EQ(positions, (std::vector<std::size_t>{0, 1, 3, 7}));
}

TEST(PetalScannerTest, ScanningIntoTheTreesTextInPiecesGivesTheSameTree)
{
    const char* const inputs[] = {
        "(object Petal\n    version\t47\n    charSet\t0)\n",
        "    quid\t\t\"4C035CF90157\"\n\t  a \t b\nname  \nlast line without end",
        "crlf\r\nlone\rcr\n\r\n",
        "(object ClassView\n    location\t(304, 192)\n    quidu\t\"A1\")\n",
        "(object Message \"getStatus( )\"\n    name\t\"say \\\"hi (there)\\\"\")\n",
        "(object Class \"A\"\n    documentation\t\n|1) first (see\n|2)  second\n    quid\t\"Q\")\n",
        "(a \"open\n (b))\n",
        "))(a))\n(b)\n",
        "x",          // an item that runs to the end of the text
        "\"a\\",     // a backslash that ends the text inside a quoted text
        "\"a\\ b\"", // an escaped blank is not collapsed
        "(a\n(b\n(c",
        "   \t\n",
        "",
    };
    // Long lines after deep indentation, with each special character at every offset of a
    // run, so that the scanner's block-wise reading meets them everywhere.
    std::string longLines;
    for (int k = 0; k < 40; ++k) {
        const std::string run(static_cast<std::size_t>(k), static_cast<char>('a' + k % 26));
        longLines += std::string(24, '\t') + "(object Class \"" + run + "\\\"" + run + "(\" \"" + run + ")\"\n";
        longLines += std::string(20, ' ') + "quid\t \t" + run + "\r\n" + run + "|" + run + "  " + run + ")\n";
        longLines += "|" + run + "(\"" + run + ")\t" + run + "\n";
    }
    // Items that fill a small head of a text of many pages.
    std::string indented;
    for (int k = 0; k < 200; ++k)
        indented += std::string(2000, ' ') + "(object Class \"c" + std::to_string(k) + "\"\n" +
                    std::string(2000, '\t') + "quid \"" + std::to_string(k) + "\")\n";
    std::vector<std::string> texts(std::begin(inputs), std::end(inputs));
    texts.push_back(longLines);
    texts.push_back(indented);
    // The same text whole, and in pieces that end after every line end, or after every
    // third: a piece ends between a CR and its LF nowhere, and an item never runs on.
    const auto inPieces = [](const std::string& text, std::size_t linesEach) {
        std::vector<std::string> pieces(1);
        std::size_t lines = 0;
        for (const char c : text) {
            pieces.back() += c;
            if (c == '\n' && ++lines % linesEach == 0)
                pieces.emplace_back();
        }
        return pieces;
    };
    for (const std::string& input : texts) {
        std::vector<std::size_t> pooledPositions;
        StringList pool;
        RoseMdlData pooled;
        const PetalScanner::Result fromPool =
            PetalScanner::scan(input, pooled, pool, [&](std::size_t p) { pooledPositions.push_back(p); });
        for (const std::size_t linesEach : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
            std::vector<std::size_t> positions;
            RoseMdlData tree;
            PetalScanner::Pieces pieces(tree, input.size(), [&](std::size_t p) { positions.push_back(p); });
            for (const std::string& piece : linesEach ? inPieces(input, linesEach) : std::vector<std::string>{input})
                pieces.read(piece);
            const PetalScanner::Result fromText = pieces.finish();
            const std::string where = input + " in pieces of " + std::to_string(linesEach) + " lines";
            EXPECT_EQ(test::flatten(*tree.root()), test::flatten(*pooled.root())) << where;
            EXPECT_EQ(fromText.itemCount, fromPool.itemCount) << where;
            EXPECT_EQ(fromText.endPosition, fromPool.endPosition) << where;
            EXPECT_EQ(fromText.unfinished, fromPool.unfinished) << where;
            EXPECT_EQ(tree.depth(), pooled.depth()) << where;
            EXPECT_EQ(positions, pooledPositions) << where;
        }
    }
}

TEST(PetalScannerTest, ATextOfManyBlocksKeepsEveryItemWhole)
{
    // 9,000 items of 1,000 characters, read in pieces of 64 lines: the tree keeps its text in
    // blocks of a few megabytes, so the items go into several, and none is cut where one ends.
    std::string text = "(list\n";
    Items expected{"list"};
    for (int k = 0; k < 9000; ++k) {
        expected.push_back("item " + std::to_string(k) + " " + std::string(990, static_cast<char>('a' + k % 26)));
        text += expected.back() + "\n";
    }
    text += ")\n";
    RoseMdlData tree;
    PetalScanner::Pieces pieces(tree, text.size());
    std::size_t start = 0;
    for (std::size_t lines = 0, at = 0; at < text.size(); ++at)
        if (text[at] == '\n' && ++lines % 64 == 0) {
            pieces.read(std::string_view(text).substr(start, at + 1 - start));
            start = at + 1;
        }
    pieces.read(std::string_view(text).substr(start));
    EXPECT_EQ(pieces.finish().itemCount, expected.size());
    ASSERT_NE(tree.root()->firstChild(), nullptr);
    EXPECT_TRUE(itemsOf(*tree.root()->firstChild()) == expected);
}

TEST(PetalScannerTest, ScanningInPiecesStopsAtTheNestingLimit)
{
    const std::string text = std::string(PetalScanner::maxNesting + 5, '(') + "x\n";
    RoseMdlData tree;
    PetalScanner::Pieces pieces(tree, text.size() + 2);
    EXPECT_FALSE(pieces.read(text));
    EXPECT_FALSE(pieces.read("y\n")); // nothing is read after the stop
    const PetalScanner::Result result = pieces.finish();
    EXPECT_TRUE(result.tooDeep);
    EXPECT_FALSE(result.unfinished);
    EXPECT_EQ(tree.depth(), PetalScanner::maxNesting);
    EXPECT_EQ(result.itemCount, 0u);
}

} // namespace
} // namespace talmo
