/*
 * The tests read a model file piece by piece and compare the tree with the one scanned from the
 * whole decoded text. Each text is written to a temporary file and read with several piece sizes,
 * so line ends, characters and the switch to another encoding fall at different places. Sizes,
 * character set, item count and reported positions must agree too.
 */
#include "reader/petalfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "petaltree.h"
#include "reader/petalencoding.h"
#include "reader/rosemdldata.h"
#include "support/tempdir.h"

namespace talmo {
namespace {

std::string header(int charSet)
{
    return "\n(object Petal\n    version    \t50\n    charSet    \t" + std::to_string(charSet) + ")\n\n";
}

std::string manyLines(const std::string& line, int count)
{
    std::string text;
    for (int k = 0; k < count; ++k)
        text += line;
    return text;
}

TEST(PetalFileTest, ReadingInPiecesGivesTheTreeOfTheWholeDecodedText)
{
    // Longer than the smallest piece (the header's size) many times over.
    const std::string ascii = manyLines("(object Class \"plain\"\n    quid\t\"Q\")\n", 400);
    // The cases cover what can go wrong where pieces meet: marks at the start, lines longer than a
    // piece, and a first high byte that comes late. The length 21 keeps the NUL inside the name,
    // where the plain literal would end.
    const std::string texts[] = {
        "",
        "x", // no line end at all
        header(204) + "(object Class \"\xCA\xEE\xF0\xE8\xF1\xF2\xF3\xE2\xE0\xF7\")\n", // Windows-1251
        header(204) + "(object Class \"Користувач\")\n",                          // UTF-8 already
        "\xEF\xBB\xBF" + header(0) + "(object Class \"A\")\n",
        header(0) + std::string("(object Class \"a\0b\")\n", 21),
        header(134) + "(object Class \"\xFF\xFF\")\n(object Class \"ok\")\n", // a line GB18030 rejects
        header(163) + "(object Class \"Vi\xEA\xD2t\")\n",                  // Windows-1258 composes
        // Plain ASCII pieces before the first that is not UTF-8: they are kept as read.
        header(204) + ascii + "(object Class \"\xCA\xEE\xF2\")\n" + ascii,
        // UTF-8 before a byte that is not: the whole file is converted, as one text.
        header(204) + "(object Class \"Кот\")\n" + ascii + "(object Class \"\xCA\xEE\xF2\")\n",
        "\xEF\xBB\xBF" + header(0) + ascii + "(object Class \"caf\xE9\")\n",
        header(0) + manyLines("(a\r\n  b\r\n", 3000) + std::string(300, 'z') + "\n)\n",
        header(0) + "(object Class \"" + std::string(10000, 'n') + "\"\n" + ascii,
        header(0) + "(open\n  (deeper\n",
    };
    test::TempDir dir;
    const std::string path = dir.file("model.mdl");
    for (const std::string& raw : texts) {
        test::writeFile(path, raw);
        // The reference result: decoded at once and scanned at once, without the file reader.
        const std::string decoded = PetalEncoding::toUtf8(raw);
        RoseMdlData whole;
        const PetalScanner::Result expected = PetalScanner::scanText(decoded, whole);
        // A size of 1 asks for the smallest pieces there are, 5000 gives boundaries at other
        // places, and the default is the size used when none is given.
        for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{5000}, PetalFile::defaultPieceSize}) {
            const std::string where = raw.substr(0, 120) + " in pieces of " + std::to_string(pieceSize);
            PetalFile file(path, pieceSize);
            ASSERT_TRUE(file.isOpen());
            // This is the size on disk, while textSize below counts decoded bytes. Ten Cyrillic
            // letters in Windows-1251 take 10 bytes here and 20 there.
            EXPECT_EQ(file.size(), raw.size());
            RoseMdlData tree;
            std::vector<std::size_t> positions;
            // The callback collects the positions reported during the scan. They count bytes of
            // the file, so they must not go back or pass its raw size.
            ASSERT_TRUE(file.scan(tree, [&](std::size_t p) { positions.push_back(p); })) << where;
            // The trees are separate objects, so they are flattened and compared by content.
            EXPECT_EQ(test::flatten(*tree.root()), test::flatten(*whole.root())) << where;
            EXPECT_EQ(file.charSet(), PetalEncoding::charSet(raw)) << where;
            EXPECT_EQ(file.textSize(), decoded.size()) << where;
            EXPECT_EQ(file.result().itemCount, expected.itemCount) << where;
            EXPECT_EQ(file.result().unfinished, expected.unfinished) << where;
            EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << where;
            // A scan may report no position, and back() needs a vector that is not empty.
            if (!positions.empty()) {
                EXPECT_LE(positions.back(), raw.size()) << where;
            }
        }
    }
}

TEST(PetalFileTest, AFileThatCannotBeReadGivesNoTree)
{
    test::TempDir dir;
    RoseMdlData tree;
    // A missing file and a directory; a directory exists but must count as not open.
    for (const std::string& path : {dir.file("missing.mdl"), dir.path().string()}) {
        PetalFile file(path);
        EXPECT_FALSE(file.isOpen()) << path;
        EXPECT_FALSE(file.scan(tree)) << path;
    }
    // The same tree was passed to both failed scans, and neither may leave a node under its root.
    EXPECT_EQ(tree.root()->firstChild(), nullptr);
}

} // namespace
} // namespace talmo
