/*
 * Draws and measures UTF-8 texts with OpenGL display lists. open compiles one list per
 * Windows-1252 code in each of two shapes; glyphs outside that set get lists or triangles on
 * demand. draw looks for a kept list of the whole text first, then splits the text into glyph
 * references, lays it out with the shaper if it contains a shaped character, and otherwise may
 * build a whole-text list. The caches mark entries with m_frame, so what the current frame has
 * used is not given up in it. open, draw and release need a current OpenGL context.
 */
#include "graphics/textdrawing.h"

#include <algorithm>

#include "platform/asciitext.h"
#include "platform/textcodec.h"
#include "platform/utf8.h"

namespace talmo {

namespace {

// width measures these letters with the glyphs of their base letters.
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

std::size_t shapeIndex(OutlineFont::Shape shape)
{
    return shape == OutlineFont::Shape::Solid ? 0 : 1;
}

std::uint64_t glyphKey(GlyphId glyph)
{
    // Face 1 and index 5 give 0x100000005, so glyphs with the same index in different faces stay
    // apart.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(glyph.face)) << 32) | glyph.index;
}

void deleteList(GLuint list)
{
    if (list != 0)
        glDeleteLists(list, 1);
}

} // namespace

TextDrawing::TextDrawing() = default;
TextDrawing::~TextDrawing() = default;

bool TextDrawing::open(const char* pattern, FcConfig* fontConfig)
{
    for (GLuint& base : m_codeBase)
        base = glGenLists(256);
    const bool opened = m_font.open(pattern, fontConfig);
    buildWindowsLists();
    return opened;
}

// The defaulted destructor frees no lists, so this has to run while the context is still current.
// Bases are set to 0 so that a second call does not delete the names again.
void TextDrawing::release()
{
    for (GLuint& base : m_codeBase) {
        if (base != 0)
            glDeleteLists(base, 256);
        base = 0;
    }
    m_faceGlyphs.clear([](FaceGlyphList& glyph) { deleteList(glyph.list); });
    // These lists call the face glyphs' lists deleted just above, so they cannot outlive them.
    deleteShapedLists();
    m_textLists.clear(deleteList);
    m_layouts.clear([](ShapedText&) {});
    // Character entries point into m_faceMetrics, so both maps are emptied together.
    m_faceMetrics.clear();
    m_characterGlyphs.clear();
    for (auto& meshes : m_codeMeshes)
        meshes.fill({});
    m_font.close();
}

void TextDrawing::buildWindowsLists()
{
    m_unicodeToCode.clear();
    for (int code = 0; code < 256; ++code) {
        char32_t unicode = static_cast<char32_t>(code);
        // Bytes below 0x80 are their own code points. The upper half is decoded, 0x80 to U+20AC
        // for instance, and a byte without a character gets 0 and later an empty list.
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

    for (const Shape shape : {Shape::Solid, Shape::Front}) {
        const std::size_t s = shapeIndex(shape);
        for (int code = 0; code < 256; ++code) {
            const char32_t unicode = m_codeToUnicode[code];
            const GLuint list = m_codeBase[s] + static_cast<GLuint>(code);
            // Both shapes share this entry, so the Front pass overwrites what the Solid pass
            // measured.
            m_codeMetrics[code] = {};
            m_codeMeshes[s][code] = {};
            if (!m_font.isOpen() || code == 255 || unicode == 0 || platform::isC0ControlOrDelete(unicode) ||
                !m_font.compileGlyph(unicode, list, m_codeMetrics[code], shape)) {
                // No glyph: an empty list that does not move the position.
                glNewList(list, GL_COMPILE);
                glEndList();
            } else {
                m_codeMeshes[s][code] = {m_font.glyphFor(unicode), shape, m_codeMetrics[code].cellIncX,
                                         m_codeMetrics[code].cellIncY, false, {}};
            }
        }
    }
}

int TextDrawing::windowsCode(char32_t codePoint) const
{
    if (codePoint < 0x80)
        return static_cast<int>(codePoint);
    // U+20AC gives 128, while U+00FF was left out of the map and gives -1, which sends it to the
    // face glyphs.
    const auto found = m_unicodeToCode.find(codePoint);
    return found != m_unicodeToCode.end() ? found->second : -1;
}

TextDrawing::FaceGlyphMetrics& TextDrawing::faceMetrics(GlyphId glyph)
{
    // A failed load is kept too, with available false, so the font is asked once per glyph.
    auto [it, inserted] = m_faceMetrics.try_emplace(glyphKey(glyph));
    if (inserted)
        it->second.available = glyph.valid() && m_font.metrics(glyph, it->second.metrics);
    return it->second;
}

const TextDrawing::CharacterGlyph& TextDrawing::characterGlyph(char32_t codePoint)
{
    // A character no face has keeps its empty entry, which spares the font another search; callers
    // test metrics for null.
    auto [it, inserted] = m_characterGlyphs.try_emplace(codePoint);
    if (inserted) {
        const GlyphId glyph = m_font.glyphFor(codePoint);
        if (glyph.valid())
            it->second = {glyph, &faceMetrics(glyph)};
    }
    return it->second;
}

float TextDrawing::advance(char32_t codePoint)
{
    if (const int code = windowsCode(codePoint); code >= 0)
        return m_codeMetrics[code].cellIncX;
    const CharacterGlyph& character = characterGlyph(codePoint);
    return character.metrics && character.metrics->available ? character.metrics->metrics.cellIncX
                                                              : m_codeMetrics['?'].cellIncX;
}

TextDrawing::GlyphMesh* TextDrawing::codeMesh(int code, Shape shape)
{
    GlyphMesh& mesh = m_codeMeshes[shapeIndex(shape)][code];
    return mesh.glyph.valid() ? &mesh : nullptr;
}

TextDrawing::GlyphRef TextDrawing::faceGlyphRef(GlyphId glyph, Shape shape)
{
    FaceGlyphMetrics& known = faceMetrics(glyph);
    if (!known.available)
        return {};
    // The lowest bit tells the shapes apart. An invalid glyph has returned above, so the face
    // number is not negative and the shift loses no bit.
    const std::uint64_t key = (glyphKey(glyph) << 1) | shapeIndex(shape);
    if (FaceGlyphList* kept = m_faceGlyphs.find(key, m_frame))
        return {kept->list, &kept->mesh};

    GlyphMesh mesh{glyph, shape, 0.0f, 0.0f, true, {}};
    GlyphMetrics metrics;
    if (!m_font.buildGlyph(glyph, metrics, shape, mesh.mesh)) {
        // Remembered until release, so later calls return at once and advance uses the width of
        // '?'.
        known.available = false;
        return {};
    }
    mesh.advanceX = metrics.cellIncX;
    mesh.advanceY = metrics.cellIncY;
    // Six floats make a corner: 12 triangles are 216 floats and cost 37. The extra 1 gives a glyph
    // without triangles a cost too.
    const std::size_t cost = mesh.mesh.size() / 6 + 1;
    // A dropped list may still be called by a shaped text's list, so draw is told to delete those
    // before it uses one.
    const bool room = m_faceGlyphs.makeRoom(cost, m_frame, [this](FaceGlyphList& dropped) {
        deleteList(dropped.list);
        m_shapedListsStale = true;
    });
    const GLuint list = room ? glGenLists(1) : 0;
    if (list == 0) { // drawn from its triangles this time
        // The reference points into m_unkeptGlyphs, so growing it must not move earlier elements;
        // it holds until the next draw clears them.
        m_unkeptGlyphs.push_back(std::move(mesh));
        return {0, &m_unkeptGlyphs.back()};
    }
    // The list draws what the glyph's triangles are and moves the pen by its advance.
    glNewList(list, GL_COMPILE);
    OutlineFont::drawMesh(mesh.mesh, 0.0f, 0.0f);
    glTranslatef(mesh.advanceX, mesh.advanceY, 0.0f);
    glEndList();
    FaceGlyphList& kept = m_faceGlyphs.insert(key, {list, std::move(mesh)}, cost, m_frame);
    return {kept.list, &kept.mesh};
}

TextDrawing::GlyphRef TextDrawing::characterRef(char32_t codePoint, Shape shape)
{
    const GLuint base = m_codeBase[shapeIndex(shape)];
    if (const int code = windowsCode(codePoint); code >= 0)
        return {base + static_cast<GLuint>(code), codeMesh(code, shape)};
    // A face glyph that fails to build gives a reference without a mesh, and the character falls
    // through to '?'.
    if (const CharacterGlyph& character = characterGlyph(codePoint); character.metrics && character.metrics->available)
        if (const GlyphRef ref = faceGlyphRef(character.glyph, shape); ref.mesh)
            return ref;
    return {base + '?', codeMesh('?', shape)};
}

const TextDrawing::ShapedText& TextDrawing::shapedText(std::string_view text)
{
    if (const ShapedText* kept = m_layouts.find(text, m_frame))
        return *kept;
    ShapedText shaped;
    shaped.glyphs = m_shaper.layOut(text);
    // A glyph with a character is measured like plain text; the others take the shaper's advance.
    for (const PlacedGlyph& glyph : shaped.glyphs)
        shaped.width += glyph.character != 0 ? advance(measuredAs(glyph.character)) : glyph.xAdvance;
    if (m_layouts.makeRoom(1, m_frame, [](ShapedText&) {}))
        return m_layouts.insert(std::string(text), std::move(shaped), 1, m_frame);
    // Overwritten by the next layout that finds no room, so callers use the returned reference
    // before asking for another text.
    m_unkeptLayout = std::move(shaped);
    return m_unkeptLayout;
}

void TextDrawing::callGlyph(const GlyphRef& glyph)
{
    if (glyph.list != 0) {
        glCallList(glyph.list);
    } else if (glyph.mesh) {
        OutlineFont::drawMesh(glyph.mesh->mesh, 0.0f, 0.0f);
        glTranslatef(glyph.mesh->advanceX, glyph.mesh->advanceY, 0.0f);
    }
}

void TextDrawing::callShaped(const ShapedText& text, const std::vector<GlyphRef>& glyphs)
{
    // A glyph's list moves the pen by the glyph's own advance; the shaper's offsets and
    // advances are what is left over, gathered into one move before each glyph.
    float x = 0.0f, y = 0.0f;
    for (std::size_t i = 0; i < text.glyphs.size(); ++i) {
        const PlacedGlyph& placed = text.glyphs[i];
        const GlyphRef& glyph = glyphs[i];
        float ownAdvance = 0.0f;
        if (placed.character == 0) {
            x += placed.xOffset;
            y += placed.yOffset;
            if (glyph.mesh)
                ownAdvance = glyph.mesh->advanceX;
        }
        if (x != 0.0f || y != 0.0f)
            glTranslatef(x, y, 0.0f);
        x = y = 0.0f;
        callGlyph(glyph);
        if (placed.character == 0) {
            // With offset 0.1, advance 0.5 and an own advance of 0.6, the pen goes to 0.1, the
            // glyph takes it to 0.7, and the -0.2 left here brings it to 0.5 before the next
            // glyph.
            x = placed.xAdvance - ownAdvance - placed.xOffset;
            y = placed.yAdvance - placed.yOffset;
        }
    }
}

void TextDrawing::deleteShapedLists()
{
    m_shapedLists.clear(deleteList);
}

GLuint TextDrawing::makeTextList(std::string_view text, Shape shape)
{
    // The glyphs' triangles, built once per glyph the first time a text needs them.
    std::size_t corners = 0;
    for (const GlyphRef& glyph : m_glyphs) {
        if (!glyph.mesh)
            continue; // an empty glyph: no triangles, no advance
        GlyphMesh& mesh = *glyph.mesh;
        if (!mesh.built) {
            GlyphMetrics metrics;
            if (!m_font.buildGlyph(mesh.glyph, metrics, mesh.shape, mesh.mesh))
                mesh.mesh.clear();
            // A failed build is kept as an empty mesh and not tried again; the text still moves on
            // by the glyph's advance.
            mesh.built = true;
        }
        corners += mesh.mesh.size() / 6;
    }
    // With no room the caller gets 0 and draws glyph by glyph. A text without triangles costs 0
    // but still needs a free entry.
    if (!m_textLists.makeRoom(corners, m_frame, deleteList))
        return 0;
    const GLuint list = glGenLists(1);
    if (list == 0)
        return 0;
    // One primitive: each glyph's triangles moved by the pen, which its list would have moved.
    glNewList(list, GL_COMPILE);
    glBegin(GL_TRIANGLES);
    // The pen is kept in x and y because glTranslatef is not allowed between glBegin and glEnd.
    float x = 0.0f, y = 0.0f;
    for (const GlyphRef& glyph : m_glyphs) {
        if (!glyph.mesh)
            continue;
        OutlineFont::emitMesh(glyph.mesh->mesh, x, y);
        x += glyph.mesh->advanceX;
        y += glyph.mesh->advanceY;
    }
    glEnd();
    glEndList();
    m_textLists.insert(TextKey{std::string(text), shape}, list, corners, m_frame);
    return list;
}

void TextDrawing::draw(std::string_view text, Shape shape, const Color& color, float alpha)
{
    if (!m_font.isOpen())
        return;
    // Cut before any lookup so that the cache keys match what is drawn; width cuts the same way.
    text = platform::cutAtCharacter(text, maxTextBytes);
    m_unkeptGlyphs.clear();
    m_glyphs.clear();
    // Drawn by one list when one is kept or can be made; else glyph by glyph.
    GLuint list = 0;
    const ShapedText* shaped = nullptr;
    if (wholeTextLists)
        if (const GLuint* kept = m_textLists.find(TextKeyView{text, shape}, m_frame))
            list = *kept;
    if (list == 0) {
        for (std::size_t at = 0; at < text.size();) {
            const char32_t c = platform::nextCodePoint(text, at);
            // One shaped character sends the whole text through the shaper, and the references
            // gathered so far are discarded or left unused.
            if (TextShaper::isShapedCharacter(c)) {
                shaped = &shapedText(text);
                break;
            }
            m_glyphs.push_back(characterRef(c, shape));
        }
        if (shaped) {
            // The shaped text's lists call the face glyphs' lists: they go when one of those does.
            if (m_shapedListsStale) {
                deleteShapedLists();
                m_shapedListsStale = false;
            }
            if (const GLuint* kept = m_shapedLists.find(TextKeyView{text, shape}, m_frame)) {
                list = *kept;
            } else {
                m_glyphs.clear();
                for (const PlacedGlyph& glyph : shaped->glyphs)
                    m_glyphs.push_back(glyph.character != 0 ? characterRef(glyph.character, shape)
                                                            : faceGlyphRef(glyph.glyph, shape));
                // Gathering the references may have dropped face glyph lists again, so this is
                // checked once more before a new list is added.
                if (m_shapedListsStale) {
                    deleteShapedLists();
                    m_shapedListsStale = false;
                }
                // A glyph drawn from its triangles keeps the text from getting a list; the next
                // draw of the text tries again.
                const bool everyListKept = std::ranges::all_of(
                    m_glyphs, [](const GlyphRef& glyph) { return glyph.list != 0 || !glyph.mesh; });
                if (everyListKept && m_shapedLists.makeRoom(1, m_frame, deleteList) &&
                    (list = glGenLists(1)) != 0) {
                    glNewList(list, GL_COMPILE);
                    callShaped(*shaped, m_glyphs);
                    glEndList();
                    m_shapedLists.insert(TextKey{std::string(text), shape}, list, 1, m_frame);
                }
            }
        } else if (wholeTextLists && !m_glyphs.empty()) {
            list = makeTextList(text, shape);
        }
    }

    glPushMatrix();
    glColor4f(color.r, color.g, color.b, alpha);
    glTranslatef(0.0f, 0.0f, 0.125f); // in front of a panel drawn at z = 0
    glDisable(GL_LIGHTING);
    if (list != 0)
        glCallList(list);
    else if (shaped)
        callShaped(*shaped, m_glyphs);
    else
        for (const GlyphRef& glyph : m_glyphs)
            callGlyph(glyph);
    // Only the matrix is restored: the colour stays changed, and lighting and clockwise front
    // faces are set whatever they were before.
    glFrontFace(GL_CW);
    glEnable(GL_LIGHTING);
    glPopMatrix();
}

float TextDrawing::width(std::string_view text)
{
    if (!m_font.isOpen())
        return 0.0f;
    text = platform::cutAtCharacter(text, maxTextBytes);
    float width = 0.0f;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = platform::nextCodePoint(text, at);
        // The shaped width covers the whole text, so the sum so far is dropped. If there is room,
        // the layout stays cached for draw.
        if (TextShaper::isShapedCharacter(c))
            return shapedText(text).width;
        width += advance(measuredAs(c));
    }
    return width;
}

} // namespace talmo
