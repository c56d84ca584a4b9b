/*
 * Turns a note's text into lines and shows them on a sheet with a folded corner. wrappedLines()
 * splits a text and oneLine() flattens it; draw(), pick() and pickSphere() each work out the
 * sheet's size anew from m_lines, so none of them holds a stale size. They must keep to the same
 * measures and the same sheetScale, or the mouse would answer beside the sheet.
 */
#include "uml/uonote.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "graphics/camera.h"
#include "graphics/graphics.h"
#include "platform/asciitext.h"
#include "uml/umlcodes.h"

namespace talmo {

namespace {

// The sheet is drawn at this many times the note's units, as a class's name box is.
constexpr float sheetScale = 1.5f;

} // namespace

UONote::UONote()
{
    setType(ObjectType::Note);
}

std::string UONote::oneLine(std::string_view text)
{
    std::string line;
    // Blanks inside the text are not merged, so a carriage return followed by a newline leaves
    // two.
    for (const char c : text)
        line.push_back(c == '\n' || c == '\r' || c == '\t' ? ' ' : c);
    return std::string(platform::trimmedBlanks(line));
}

std::vector<std::string> UONote::wrappedLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t from = 0;
    // The test admits from == size(), so an empty text, or one ending in a newline, gives an empty
    // last line. After it from is size() + 1, which ends the loop.
    while (from <= text.size()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Wrapped at the last blank within the width (counted in bytes: a guide, not a
        // measure), or where the width ends when a word is longer.
        while (line.size() > maxLineCharacters) {
            // Searching back from index maxLineCharacters accepts a blank just after a full line.
            // A blank at index 0 is refused, since cutting there would give an empty line.
            std::size_t cut = line.rfind(' ', maxLineCharacters);
            if (cut == std::string_view::npos || cut == 0)
                cut = maxLineCharacters;
            // Never inside a UTF-8 sequence.
            while (cut > 0 && cut < line.size() && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
                --cut;
            // Continuation bytes right back to the start leave no place to cut; the forced cut
            // keeps the loop moving.
            if (cut == 0)
                cut = maxLineCharacters;
            lines.emplace_back(platform::trimmedBlanks(line.substr(0, cut)));
            line = platform::trimmedBlanks(line.substr(cut));
        }
        lines.emplace_back(line);
        from = end + 1;
    }
    // Blank lines at the end show nothing.
    while (!lines.empty() && platform::trimmedBlanks(lines.back()).empty())
        lines.pop_back();
    return lines;
}

float UONote::widestLine() const
{
    float widest = 0.0f;
    if (graphics())
        for (const std::string& line : m_lines)
            widest = std::max(widest, graphics()->textWidth(line));
    return widest;
}

void UONote::draw()
{
    IUObject::draw();
    if (!graphics())
        return;
    Graphics& g = *graphics();
    const float w = halfWidth(widestLine());
    // A note without lines keeps the height of one.
    const float h = halfHeight(std::max<std::size_t>(m_lines.size(), 1));
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    glScalef(scale * sheetScale, scale * sheetScale, scale * sheetScale);
    // The sheet, pale yellow, and its folded corner at the top right, darker.
    g.drawPanel(w, h, 1.0f, 1.0f, 0.8f, 0.85f);
    const float fold = std::min(1.0f, std::min(w, h));
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glColor4f(0.7f, 0.7f, 0.45f, 1.0f);
    glBegin(GL_TRIANGLES); // clockwise, as the scene's fronts are
    glVertex3f(w - fold, h, 0.07f);
    glVertex3f(w, h - fold, 0.07f);
    glVertex3f(w - fold, h - fold, 0.07f);
    glEnd();
    glPopAttrib();
    g.setColor(0, 0, 0);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        glPushMatrix();
        // Lines run down from the top margin, lineHeight apart. The i + 1 places the first a full
        // line below the margin, less the lift of 0.25.
        glTranslatef(-w + margin, h - margin - lineHeight * static_cast<float>(i + 1) + 0.25f, 0);
        g.drawString(m_lines[i]);
        glPopMatrix();
    }
    glPopMatrix();
}

bool UONote::pick(const Vector3& ray)
{
    if (!camera())
        return false;
    const Vector3 d = camera()->position - position;
    const Vector3 r = rayToWorld(ray);
    if (r.z == 0.0f)
        return false;
    // Follows the ray to the sheet's plane of constant z. q is relative to the note's place, so it
    // can be compared directly with the half sizes.
    const Vector3 q = d + r * (-d.z / r.z);
    const float a = halfWidth(widestLine()) * sheetScale * scale;
    const float b = halfHeight(std::max<std::size_t>(m_lines.size(), 1)) * sheetScale * scale;
    if (!(std::abs(q.x) < a && std::abs(q.y) < b))
        return false;
    drawHitMarker(position + q, false, scale);
    return true;
}

// The radius is half the sheet's diagonal, so the corners lie within reach. It uses the given
// instance's scale, where pick() uses the note's current one.
PickSphere UONote::pickSphere(const ObjectInstance& instance) const
{
    if (!camera())
        return {};
    const float a = halfWidth(widestLine()) * sheetScale * instance.scale;
    const float b = halfHeight(std::max<std::size_t>(m_lines.size(), 1)) * sheetScale * instance.scale;
    return {instance.position, std::sqrt(a * a + b * b)};
}

} // namespace talmo
