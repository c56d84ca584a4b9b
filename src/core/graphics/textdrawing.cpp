#include "graphics/graphics.h"

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "platform/asciitext.h"
#include "platform/textcodec.h"
#include "platform/utf8.h"

// Text in 3D: the glyph lists of the Windows-1252 characters and of the faces' other glyphs,
// shaped texts, the lists of whole texts and their budget, and measuring.

namespace talmo {

namespace {

// textWidth measures these letters with the glyphs of their base letters.
char32_t measuredAs(char32_t c)
{
    switch (c) {
    case U'Ä':
    case U'Å': return U'A';
    case U'Ö': return U'O';
    case U'ä': return U'a';
    case U'ö': return U'o';
    default: return c;
    }
}

} // namespace

void Graphics::buildFont()
{
    m_unicodeToCode.clear();
    for (int code = 0; code < 256; ++code) {
        char32_t unicode = static_cast<char32_t>(code);
        if (code >= 0x80) {
            const char byte = static_cast<char>(code);
            std::string utf8;
            std::size_t at = 0;
            unicode = platform::convertToUtf8({&byte, 1}, "CP1252", utf8) && !utf8.empty()
                          ? platform::nextCodePoint(utf8, at)
                          : 0;
        }
        m_codeToUnicode[code] = unicode;
        // Code 255 keeps an empty list; its character, ÿ, is built like any other on demand.
        if (code >= 0x80 && unicode != 0 && code != 255)
            m_unicodeToCode.emplace(unicode, static_cast<unsigned char>(code));
    }

    for (const auto& [base, shape] : {std::pair{fontBase, OutlineFont::Shape::Solid},
                                      std::pair{frontFontBase, OutlineFont::Shape::Front}}) {
        for (int code = 0; code < 256; ++code) {
            const char32_t unicode = m_codeToUnicode[code];
            const GLuint list = base + static_cast<GLuint>(code);
            glyphMetrics[code] = {};
            if (!m_font.isOpen() || code == 255 || unicode == 0 || platform::isC0ControlOrDelete(unicode) ||
                !m_font.compileGlyph(unicode, list, glyphMetrics[code], shape)) {
                // No glyph: an empty list that does not move the position.
                glNewList(list, GL_COMPILE);
                glEndList();
            } else {
                m_glyphSources[list] = {m_font.glyphFor(unicode), shape, glyphMetrics[code].cellIncX,
                                        glyphMetrics[code].cellIncY, false, {}};
            }
        }
    }
}

int Graphics::windowsCode(char32_t codePoint) const
{
    if (codePoint < 0x80)
        return static_cast<int>(codePoint);
    const auto found = m_unicodeToCode.find(codePoint);
    return found != m_unicodeToCode.end() ? found->second : -1;
}

Graphics::FaceGlyph* Graphics::characterGlyph(char32_t codePoint)
{
    auto [it, inserted] = m_characterGlyphs.try_emplace(codePoint, nullptr);
    if (inserted) {
        FaceGlyph& glyph = faceGlyph(m_font.glyphFor(codePoint));
        it->second = glyph.available ? &glyph : nullptr;
    }
    return it->second;
}

Graphics::FaceGlyph& Graphics::faceGlyph(GlyphId glyph)
{
    const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(glyph.face)) << 32) | glyph.index;
    auto [it, inserted] = m_faceGlyphs.try_emplace(key);
    if (inserted) {
        it->second.glyph = glyph;
        it->second.available = glyph.valid() && m_font.metrics(glyph, it->second.metrics);
    }
    return it->second;
}

GLuint Graphics::faceGlyphList(FaceGlyph& glyph, OutlineFont::Shape shape)
{
    if (!glyph.available)
        return 0;
    GLuint& list = shape == OutlineFont::Shape::Solid ? glyph.list : glyph.frontList;
    if (list == 0) {
        list = glGenLists(1);
        if (!m_font.compileGlyph(glyph.glyph, list, glyph.metrics, shape)) {
            glDeleteLists(list, 1);
            list = 0;
            glyph.available = false;
        } else {
            m_glyphSources[list] = {glyph.glyph, shape, glyph.metrics.cellIncX, glyph.metrics.cellIncY, false, {}};
        }
    }
    return list;
}

GLuint Graphics::glyphList(char32_t codePoint, OutlineFont::Shape shape)
{
    const GLuint base = shape == OutlineFont::Shape::Solid ? fontBase : frontFontBase;
    if (const int code = windowsCode(codePoint); code >= 0)
        return base + static_cast<GLuint>(code);
    FaceGlyph* glyph = characterGlyph(codePoint);
    const GLuint list = glyph ? faceGlyphList(*glyph, shape) : 0;
    return list != 0 ? list : base + '?';
}

float Graphics::glyphAdvance(char32_t codePoint)
{
    if (const int code = windowsCode(codePoint); code >= 0)
        return glyphMetrics[code].cellIncX;
    const FaceGlyph* glyph = characterGlyph(codePoint);
    return glyph && glyph->available ? glyph->metrics.cellIncX : glyphMetrics['?'].cellIncX;
}

Graphics::ShapedText& Graphics::shapedText(std::string_view text)
{
    if (auto found = m_shapedTexts.find(text); found != m_shapedTexts.end())
        return found->second;
    // Formatted texts could add new ones without end; a model's names are far fewer.
    if (m_shapedTexts.size() >= maxShapedTexts)
        m_shapedTexts.clear();
    ShapedText shaped;
    shaped.glyphs = m_shaper.layOut(text);
    for (const PlacedGlyph& glyph : shaped.glyphs)
        shaped.width += glyph.character != 0 ? glyphAdvance(measuredAs(glyph.character)) : glyph.xAdvance;
    return m_shapedTexts.emplace(std::string(text), std::move(shaped)).first->second;
}

void Graphics::deleteShapedLists()
{
    for (const auto& [text, lists] : m_shapedLists)
        for (GLuint list : {lists.list, lists.frontList})
            if (list != 0)
                glDeleteLists(list, 1);
    m_shapedLists.clear();
}

GLuint Graphics::shapedTextList(std::string_view key, const ShapedText& text, OutlineFont::Shape shape)
{
    auto found = m_shapedLists.find(key);
    if (found == m_shapedLists.end()) {
        if (m_shapedLists.size() >= maxShapedTexts)
            deleteShapedLists();
        found = m_shapedLists.emplace(std::string(key), ShapedLists{}).first;
    }
    GLuint& list = shape == OutlineFont::Shape::Solid ? found->second.list : found->second.frontList;
    if (list != 0)
        return list;
    // The glyphs' own lists first: no list can be built while another one is.
    m_lists.clear();
    for (const PlacedGlyph& glyph : text.glyphs)
        m_lists.push_back(glyph.character != 0 ? glyphList(glyph.character, shape)
                                               : faceGlyphList(faceGlyph(glyph.glyph), shape));

    list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    // A glyph's list moves the pen by the glyph's own advance; the shaper's offsets and
    // advances are what is left over, gathered into one move before each glyph.
    float x = 0.0f, y = 0.0f;
    for (std::size_t i = 0; i < text.glyphs.size(); ++i) {
        const PlacedGlyph& glyph = text.glyphs[i];
        float ownAdvance = 0.0f;
        if (glyph.character == 0) {
            x += glyph.xOffset;
            y += glyph.yOffset;
            if (m_lists[i] != 0)
                ownAdvance = faceGlyph(glyph.glyph).metrics.cellIncX;
        }
        if (x != 0.0f || y != 0.0f)
            glTranslatef(x, y, 0.0f);
        x = y = 0.0f;
        if (m_lists[i] != 0)
            glCallList(m_lists[i]);
        if (glyph.character == 0) {
            x = glyph.xAdvance - ownAdvance - glyph.xOffset;
            y = glyph.yAdvance - glyph.yOffset;
        }
    }
    glEndList();
    return list;
}

GLuint Graphics::existingTextList(std::string_view text, OutlineFont::Shape shape)
{
    auto& lists = m_textLists[shape == OutlineFont::Shape::Solid ? 0 : 1];
    const auto found = lists.find(text);
    if (found == lists.end())
        return 0;
    found->second.lastFrame = m_frame;
    return found->second.list;
}

GLuint Graphics::textList(std::string_view text, OutlineFont::Shape shape, const std::vector<GLuint>& glyphLists)
{
    auto& lists = m_textLists[shape == OutlineFont::Shape::Solid ? 0 : 1];
    // The glyphs' triangles, built once per glyph the first time a text needs them.
    std::size_t corners = 0;
    for (GLuint glyph : glyphLists) {
        const auto found = m_glyphSources.find(glyph);
        if (found == m_glyphSources.end())
            continue; // an empty list: no triangles, no advance
        GlyphSource& source = found->second;
        if (!source.built) {
            GlyphMetrics metrics;
            if (!m_font.buildGlyph(source.glyph, metrics, source.shape, source.mesh))
                source.mesh.clear();
            source.built = true;
        }
        corners += source.mesh.size() / 6;
    }
    auto fits = [&] {
        return m_textListCorners + corners <= maxTextListCorners &&
               m_textLists[0].size() + m_textLists[1].size() < maxTextLists;
    };
    if (!fits() && !(dropStaleTextLists() && fits()))
        return 0;
    const GLuint list = glGenLists(1);
    if (list == 0)
        return 0;
    // One primitive: each glyph's triangles moved by the pen, which its list would have moved.
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    float x = 0.0f, y = 0.0f;
    for (GLuint glyph : glyphLists) {
        const auto found = m_glyphSources.find(glyph);
        if (found == m_glyphSources.end())
            continue;
        OutlineFont::emitMesh(found->second.mesh, x, y);
        x += found->second.advanceX;
        y += found->second.advanceY;
    }
    glEnd();
    glEndList();
    lists.emplace(std::string(text), TextList{list, corners, m_frame});
    m_textListCorners += corners;
    return list;
}

bool Graphics::dropStaleTextLists()
{
    // At most one look per frame: when every list is in use, the rest of the frame's new
    // texts are drawn from their glyphs.
    if (m_lastDropFrame == m_frame)
        return false;
    m_lastDropFrame = m_frame;
    bool dropped = false;
    for (auto& lists : m_textLists) {
        for (auto it = lists.begin(); it != lists.end();) {
            if (it->second.lastFrame + staleTextFrames < m_frame) {
                glDeleteLists(it->second.list, 1);
                m_textListCorners -= it->second.corners;
                lists.erase(it++);
                dropped = true;
            } else {
                ++it;
            }
        }
    }
    return dropped;
}

void Graphics::deleteTextLists()
{
    for (auto& lists : m_textLists) {
        for (const auto& [text, own] : lists)
            glDeleteLists(own.list, 1);
        lists.clear();
    }
    m_textListCorners = 0;
}

void Graphics::drawText(const char* format, ...)
{
    if (!format)
        return;
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        m_formatted.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(m_formatted.data(), m_formatted.size(), format, arguments);
        m_formatted.resize(static_cast<std::size_t>(length));
    } else {
        m_formatted.clear();
    }
    va_end(arguments);
    drawString(m_formatted);
}

void Graphics::drawString(std::string_view text)
{
    if (!m_font.isOpen())
        return;
    const float pixels = pixelsPerUnit();
    if (pixels < minTextPixels)
        return;
    const OutlineFont::Shape shape = pixels < solidTextPixels ? OutlineFont::Shape::Front : OutlineFont::Shape::Solid;
    text = platform::cutAtCharacter(text, maxTextBytes);
    // A text drawn before has its own list; else one glyph per character, unless a character
    // shows that the text is shaped.
    GLuint shapedList = 0;
    GLuint ownList = textLists ? existingTextList(text, shape) : 0;
    m_lists.clear();
    if (ownList == 0) {
        for (std::size_t at = 0; at < text.size();) {
            const char32_t c = platform::nextCodePoint(text, at);
            if (TextShaper::isShapedCharacter(c)) {
                shapedList = shapedTextList(text, shapedText(text), shape);
                break;
            }
            m_lists.push_back(glyphList(c, shape));
        }
        if (shapedList == 0 && textLists && !m_lists.empty())
            ownList = textList(text, shape, m_lists);
    }

    glPushMatrix();
    glColor4f(color.r, color.g, color.b, alpha);
    glTranslatef(0.0f, 0.0f, 0.125f); // in front of a panel drawn at z = 0
    glPushAttrib(GL_LIST_BIT);
    glDisable(GL_LIGHTING);
    if (shapedList != 0) {
        glCallList(shapedList);
    } else if (ownList != 0) {
        glCallList(ownList);
    } else {
        glListBase(0);
        glCallLists(static_cast<GLsizei>(m_lists.size()), GL_UNSIGNED_INT, m_lists.data());
    }
    glPopAttrib();
    glFrontFace(GL_CW);
    glEnable(GL_LIGHTING);
    glPopMatrix();
}

float Graphics::textWidth(const char* text)
{
    return text ? textWidth(std::string_view(text)) : 0.0f;
}

float Graphics::textWidth(std::string_view text)
{
    if (!m_font.isOpen())
        return 0.0f;
    text = platform::cutAtCharacter(text, maxTextBytes);
    float width = 0.0f;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = platform::nextCodePoint(text, at);
        if (TextShaper::isShapedCharacter(c))
            return shapedText(text).width;
        width += glyphAdvance(measuredAs(c));
    }
    return width;
}

void Graphics::centerText(const char* text)
{
    glTranslatef(-textWidth(text) * 0.5f, 0.0f, 0.0f);
}

} // namespace talmo
