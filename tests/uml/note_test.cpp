// Notes: the lines a note's text is shown in, and the sheet drawn with its folded corner and
// text.
#include "uml/uonote.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/graphics.h"
#include "support/graphicsfixture.h"
#include "uml/umlcodes.h"

namespace talmo {
namespace {

TEST(NoteText, LinesAsWrittenAndLongOnesWrapped)
{
    using Lines = std::vector<std::string>;
    const struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"One line", {"One line"}},
        {"First\nSecond\r\n\nFourth", {"First", "Second", "", "Fourth"}},
        {"Trailing blank lines\n\n \n", {"Trailing blank lines"}},
        {"", {}},
        // At the last blank within 40 characters; a longer word is cut where the width ends.
        {"This diagram presents all Business Actors and all concrete Business Use Cases",
         {"This diagram presents all Business", "Actors and all concrete Business Use", "Cases"}},
        {"Averyveryveryveryveryveryveryverylongwordindeed!", {"Averyveryveryveryveryveryveryverylongwor", "dindeed!"}},
        // Never inside a character: 20 two-byte letters and one more.
        {"ääääääääääääääääääääx", {"ääääääääääääääääääää", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UONote::wrappedLines(c.text), c.lines);
    }
    EXPECT_EQ(UONote::oneLine(" Created by:\n<name>\tDate "), "Created by: <name> Date");
    EXPECT_STREQ(objectTypeText(UONote().type()), "<huomautus>");
}

class NoteDrawing : public test::GraphicsFixture<200> {};

// The sheet lights its box, pale, with the darker fold at its top right and dark text.
TEST_F(NoteDrawing, SheetWithFoldAndText)
{
    UONote note;
    note.setGraphics(graphics);
    note.setText("Created by: someone\nDate: today");
    ObjectInstance* instance = note.createInstance({0, 0, 0}, {}, 0, 1, nullptr);
    note.applyInstance(instance);
    // 200 pixels over 40 units.
    gl->useObjectSpace(20.0f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    note.draw();
    const std::vector<std::uint8_t>& rgba = gl->pixels();
    const auto at = [&](float x, float y) {
        const int px = static_cast<int>((x + 20.0f) / 40.0f * 200.0f);
        const int py = static_cast<int>((y + 20.0f) / 40.0f * 200.0f);
        const std::size_t i = (static_cast<std::size_t>(py) * 200 + static_cast<std::size_t>(px)) * 4;
        return std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    const float halfWidth = 1.5f * UONote::halfWidth(graphics->textWidth("Created by: someone"));
    const float halfHeight = 1.5f * UONote::halfHeight(2);
    // Pale yellow inside the sheet's margin, black outside it.
    const auto inside = at(-halfWidth + 0.3f, -halfHeight + 0.3f);
    EXPECT_GT(inside[0], 150);
    EXPECT_GT(inside[1], 150);
    EXPECT_LT(inside[2], inside[0]);
    EXPECT_EQ(at(halfWidth + 1.0f, 0.0f), (std::array<int, 3>{0, 0, 0}));
    // The fold (the triangle below the corner's diagonal, a unit of the note's each way) is
    // darker than the sheet beside it.
    const auto fold = at(halfWidth - 1.05f, halfHeight - 1.05f);
    EXPECT_LT(fold[0] + fold[1] + fold[2], inside[0] + inside[1] + inside[2]);
    // Some text is dark on the sheet along the first line.
    int dark = 0;
    for (float x = -halfWidth + 1.0f; x < halfWidth - 1.0f; x += 0.2f)
        for (float y = halfHeight - 2.4f; y < halfHeight - 0.8f; y += 0.2f) {
            const auto c = at(x, y);
            dark += c[0] + c[1] + c[2] < 200;
        }
    EXPECT_GT(dark, 5);
}

} // namespace
} // namespace talmo
