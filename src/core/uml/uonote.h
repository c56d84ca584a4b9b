// A note on a diagram: a pale sheet with a folded corner and its text, line by line as the
// file writes it, long lines wrapped at a word. Its name (the tree's, the log's; set by who
// makes it) is the text on one line. It answers the mouse and the menus as a class does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "uml/uoclass.h"

namespace talmo {

class UONote : public UOClass {
public:
    // A line longer than this many characters is wrapped at its last blank before them.
    static constexpr std::size_t maxLineCharacters = 40;
    // The sheet's measures in the note's units: a line's height and the margin round the text.
    static constexpr float lineHeight = 1.25f;
    static constexpr float margin = 0.5f;

    UONote();

    // The text the sheet shows.
    void setText(std::string_view text) { m_lines = wrappedLines(text); }
    // The text on one line, its line breaks made blanks: the note's name.
    static std::string oneLine(std::string_view text);
    const std::vector<std::string>& lines() const { return m_lines; }
    // The lines of a text: its own line breaks, each line wrapped at maxLineCharacters.
    static std::vector<std::string> wrappedLines(std::string_view text);
    // Half the sheet's width and height, unscaled, for lines of the given widest width.
    static float halfWidth(float widestLine) { return 0.5f * widestLine + margin; }
    static float halfHeight(std::size_t lines) { return 0.5f * lineHeight * static_cast<float>(lines) + margin; }

    void draw() override;
    // The sheet, which faces +z.
    bool pick(const Vector3& ray) override;
    PickSphere pickSphere(const ObjectInstance& instance) const override;

private:
    float widestLine() const;

    std::vector<std::string> m_lines;
};

} // namespace talmo
