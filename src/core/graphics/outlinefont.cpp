/*
 * Finds font faces through fontconfig, opens them with FreeType and turns glyphs into triangle
 * meshes of extruded letters. open() makes the main face number 0; glyphFor() looks a character up
 * there and then in a fallback face, and its GlyphId carries the face number to the other methods.
 * buildGlyph() flattens and tessellates the outline, and the mesh is then drawn at once or
 * recorded in a display list. Meshes are in em units with the front at z 0 and the back at -depth,
 * while shaping works in font units. close() ends the use of face numbers and shaping fonts given
 * out before.
 */
#include "graphics/outlinefont.h"

#include <GL/glu.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

namespace talmo {

// Owns one FreeType face and the HarfBuzz font made from it; both are freed when close() clears
// m_faces, which has to happen before the library is shut down.
struct OutlineFont::Face {
    FT_Face face = nullptr;
    hb_font_t* shaping = nullptr; // made on the first text that needs shaping
    ~Face()
    {
        if (shaping)
            hb_font_destroy(shaping); // releases its reference to the FreeType face
        if (face)
            FT_Done_Face(face);
    }
};

namespace {

using Point = std::array<double, 3>;

// Glyph outlines as closed polygons in em units, curves flattened to within the deviation.
struct Contours {
    std::vector<std::vector<Point>> polygons;
    double scale = 1.0;

    Point toEm(const FT_Vector* v) const { return {v->x * scale, v->y * scale, 0.0}; }
    std::vector<Point>& current() { return polygons.back(); }
    const Point& last() { return current().back(); }

    // Wang's formula: the number of line segments that keeps a Bezier curve of the given
    // degree within the chord deviation, from the largest second difference of its points.
    static int segmentCount(double secondDifference, int degree)
    {
        // The factor is 0.25 for a quadratic curve and 0.75 for a cubic. A second difference of
        // 100 times the deviation gives 5 segments for the first and 8.66, rounded up to 9, for
        // the second. A straight, evenly spaced curve gives 0, which the clamp raises to 1 so that
        // its end point is still added.
        const double n = std::sqrt(degree * (degree - 1) / 8.0 * secondDifference / OutlineFont::chordDeviation);
        return std::clamp(static_cast<int>(std::ceil(n)), 1, 64);
    }
};

double distance(const Point& p)
{
    return std::hypot(p[0], p[1]);
}

// FreeType calls this first for each contour, so the callbacks below find a current polygon with a
// last point. Returning 0 lets the decomposition go on.
int moveTo(const FT_Vector* to, void* user)
{
    auto* c = static_cast<Contours*>(user);
    c->polygons.emplace_back();
    c->current().push_back(c->toEm(to));
    return 0;
}

int lineTo(const FT_Vector* to, void* user)
{
    auto* c = static_cast<Contours*>(user);
    c->current().push_back(c->toEm(to));
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* c = static_cast<Contours*>(user);
    // The points are copies, because last() refers into the vector that the loop extends and may
    // reallocate.
    const Point p0 = c->last(), p1 = c->toEm(control), p2 = c->toEm(to);
    const int n = Contours::segmentCount(distance({p0[0] - 2 * p1[0] + p2[0], p0[1] - 2 * p1[1] + p2[1], 0}), 2);
    // Starts at 1 since the start point is already in the polygon; at i = n, t is 1 and the end
    // point itself is added.
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        c->current().push_back({u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
                                u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1], 0.0});
    }
    return 0;
}

int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    auto* c = static_cast<Contours*>(user);
    const Point p0 = c->last(), p1 = c->toEm(control1), p2 = c->toEm(control2), p3 = c->toEm(to);
    const double d1 = distance({p0[0] - 2 * p1[0] + p2[0], p0[1] - 2 * p1[1] + p2[1], 0});
    const double d2 = distance({p1[0] - 2 * p2[0] + p3[0], p1[1] - 2 * p2[1] + p3[1], 0});
    const int n = Contours::segmentCount(std::max(d1, d2), 3);
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
        c->current().push_back({a * p0[0] + b * p1[0] + cc * p2[0] + d * p3[0],
                                a * p0[1] + b * p1[1] + cc * p2[1] + d * p3[1], 0.0});
    }
    return 0;
}

// Collects the triangles of the GLU tessellator; the edge-flag callback makes it emit
// independent triangles only.
struct Tessellation {
    // These point into the contours' polygons or into combined, so neither may be changed or freed
    // before the mesh is written.
    std::vector<const Point*> corners; // three per triangle
    std::deque<Point> combined;        // vertices made at intersections; stable addresses
    bool failed = false;

    static void GLAPIENTRY begin(GLenum, void*) {}
    static void GLAPIENTRY edgeFlag(GLboolean, void*) {}
    static void GLAPIENTRY vertex(void* data, void* self)
    {
        static_cast<Tessellation*>(self)->corners.push_back(static_cast<const Point*>(data));
    }
    static void GLAPIENTRY combine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* self)
    {
        auto* t = static_cast<Tessellation*>(self);
        t->combined.push_back({coords[0], coords[1], coords[2]});
        *out = &t->combined.back();
    }
    static void GLAPIENTRY error(GLenum, void* self) { static_cast<Tessellation*>(self)->failed = true; }
};

using GluCallback = void(GLAPIENTRY*)();

// Removes repeated points and the closing point that repeats the first.
void tidy(std::vector<Point>& polygon)
{
    // The comparison is exact. The points (0,0), (1,0), (1,0), (1,1), (0,0) come down to three,
    // and buildGlyph() can then close the outline by index without a wall of zero length.
    std::vector<Point> kept;
    kept.reserve(polygon.size());
    for (const Point& p : polygon)
        if (kept.empty() || p[0] != kept.back()[0] || p[1] != kept.back()[1])
            kept.push_back(p);
    while (kept.size() > 1 && kept.front()[0] == kept.back()[0] && kept.front()[1] == kept.back()[1])
        kept.pop_back();
    polygon.swap(kept);
}

// Writes the corners of GL_TRIANGLES with the normal each is given, as floats, which is how
// GL keeps them.
class MeshWriter {
public:
    explicit MeshWriter(OutlineFont::Mesh& mesh) : m_mesh(mesh) {}
    void normal(double x, double y, double z)
    {
        m_normal = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    void vertex(double x, double y, double z)
    {
        m_mesh.insert(m_mesh.end(), {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                                     m_normal[0], m_normal[1], m_normal[2]});
    }
    // Gives the triangle the wanted winding whatever order GLU chose. For (0,0), (1,0), (0,1) the
    // area is 1: the front swaps b and c to run clockwise, and the back keeps them, which is
    // clockwise seen from behind.
    void triangle(const Point& a, const Point& b, const Point& c, double z, bool clockwiseFromFront)
    {
        // Signed area in the X-Y plane: positive when counter-clockwise seen from +Z.
        const double area = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
        const bool swap = (area > 0) == clockwiseFromFront;
        const Point& second = swap ? c : b;
        const Point& third = swap ? b : c;
        vertex(a[0], a[1], z);
        vertex(second[0], second[1], z);
        vertex(third[0], third[1], z);
    }

private:
    OutlineFont::Mesh& m_mesh;
    std::array<float, 3> m_normal{};
};

} // namespace

OutlineFont::OutlineFont() = default;

OutlineFont::~OutlineFont()
{
    close();
}

// The faces go before the library, since FT_Done_FreeType frees faces still open and their
// destructors would then free them again. With the handles nulled, a call on a closed font does
// nothing.
void OutlineFont::close()
{
    m_fallbacks.clear();
    m_faceNumbers.clear();
    m_faces.clear();
    m_open = false;
    if (m_library)
        FT_Done_FreeType(m_library);
    m_library = nullptr;
    if (m_config)
        FcConfigDestroy(m_config);
    m_config = nullptr;
}

// A number without a face, such as the -1 of a failed match, gives null, which callers turn into
// their own empty answer.
OutlineFont::Face* OutlineFont::face(int number) const
{
    return number >= 0 && static_cast<std::size_t>(number) < m_faces.size() ? m_faces[number].get() : nullptr;
}

int OutlineFont::openFace(const std::string& file, int index)
{
    // One font file can hold several faces, so the index is part of the key.
    const std::string key = file + "#" + std::to_string(index);
    if (auto found = m_faceNumbers.find(key); found != m_faceNumbers.end())
        return found->second;
    auto opened = std::make_unique<Face>();
    int number = -1;
    if (FT_New_Face(m_library, file.c_str(), index, &opened->face) == 0 && FT_IS_SCALABLE(opened->face)) {
        number = static_cast<int>(m_faces.size());
        m_faces.push_back(std::move(opened));
    }
    // Failures are remembered as -1 too, so an unusable file is tried once. A face that opened but
    // is not scalable is freed with its owner here.
    m_faceNumbers.emplace(key, number);
    return number;
}

bool OutlineFont::open(const std::string& pattern, FcConfig* config)
{
    close();
    if (FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
        return false;
    }
    // Either way this object holds one reference of its own, which close() gives back; the
    // caller's own reference is not used up.
    if (!config)
        config = FcInitLoadConfigAndFonts();
    else
        FcConfigReference(config);
    m_config = config;
    m_pattern = pattern;

    if (!m_config)
        return false;
    // The main face is the first one opened: number 0.
    m_open = matchFace(std::nullopt) == 0;
    return m_open;
}

// Asks for the face nearest to the pattern, which need not hold the needed character; glyphFor()
// checks that afterwards. Returns -1 when nothing matches or the file cannot be used.
int OutlineFont::matchFace(std::optional<char32_t> needed)
{
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(m_pattern.c_str()));
    if (!query)
        return -1;
    if (needed) {
        FcCharSet* characters = FcCharSetCreate();
        FcCharSetAddChar(characters, *needed);
        FcPatternAddCharSet(query, FC_CHARSET, characters);
        FcCharSetDestroy(characters);
    }
    FcConfigSubstitute(m_config, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(m_config, query, &result);
    FcPatternDestroy(query);
    if (!match)
        return -1;
    int number = -1;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The file name belongs to the match, so the face is opened before that pattern is
        // destroyed.
        number = openFace(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
    return number;
}

unsigned OutlineFont::glyphIndex(int number, char32_t codePoint) const
{
    const Face* f = face(number);
    return f ? FT_Get_Char_Index(f->face, codePoint) : 0;
}

// Tries the main face, then a fallback. Glyph index 0 means that a face lacks the character, so it
// is answered with an empty GlyphId.
GlyphId OutlineFont::glyphFor(char32_t codePoint)
{
    if (!m_open)
        return {};
    if (const unsigned index = glyphIndex(0, codePoint); index != 0)
        return {0, index};

    int fallback = -1;
    if (auto known = m_fallbacks.find(codePoint); known != m_fallbacks.end()) {
        fallback = known->second;
    } else {
        // The face nearest to the main pattern that has this character.
        fallback = matchFace(codePoint);
        // A failed match is kept as well, which spares a fontconfig search each time a missing
        // character recurs.
        m_fallbacks.emplace(codePoint, fallback);
    }
    const unsigned index = glyphIndex(fallback, codePoint);
    return index != 0 ? GlyphId{fallback, index} : GlyphId{};
}

hb_font_t* OutlineFont::shapingFont(int number)
{
    Face* f = face(number);
    if (!f)
        return nullptr;
    if (!f->shaping) {
        // The HarfBuzz face takes its own reference to the FreeType face, and the font keeps the
        // HarfBuzz face alive after the destroy below.
        hb_face_t* shapingFace = hb_ft_face_create_referenced(f->face);
        f->shaping = hb_font_create(shapingFace);
        hb_face_destroy(shapingFace);
        // Positions in font units, as the outlines are read.
        const int upem = static_cast<int>(f->face->units_per_EM);
        hb_font_set_scale(f->shaping, upem, upem);
    }
    return f->shaping;
}

int OutlineFont::unitsPerEm(int number) const
{
    const Face* f = face(number);
    return f && f->face->units_per_EM > 0 ? f->face->units_per_EM : 1;
}

// Loads the glyph unscaled and converts font units to em units: a width of 500 in a face of 1000
// units gives 0.5. The glyph stays in the face's slot, where buildGlyph() reads its outline. On
// failure the caller's metrics are untouched.
bool OutlineFont::metrics(GlyphId glyph, GlyphMetrics& metrics)
{
    Face* f = face(glyph.face);
    if (!f || FT_Load_Glyph(f->face, glyph.index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0)
        return false;
    const float scale = 1.0f / static_cast<float>(f->face->units_per_EM);
    const FT_Glyph_Metrics& m = f->face->glyph->metrics;
    metrics.blackBoxX = static_cast<float>(m.width) * scale;
    metrics.blackBoxY = static_cast<float>(m.height) * scale;
    metrics.originX = static_cast<float>(m.horiBearingX) * scale;
    metrics.originY = static_cast<float>(m.horiBearingY) * scale;
    metrics.cellIncX = static_cast<float>(f->face->glyph->advance.x) * scale;
    metrics.cellIncY = 0.0f;
    return true;
}

// GL_COMPILE records without drawing. The move to the next glyph is recorded too, so lists called
// one after another set a line of text. A failed glyph leaves an empty list.
bool OutlineFont::compileGlyph(GlyphId glyph, GLuint list, GlyphMetrics& glyphMetrics, Shape shape)
{
    glNewList(list, GL_COMPILE);
    const bool drawn = drawGlyph(glyph, glyphMetrics, shape);
    glEndList();
    return drawn;
}

bool OutlineFont::drawGlyph(GlyphId glyph, GlyphMetrics& glyphMetrics, Shape shape)
{
    Mesh mesh;
    if (!buildGlyph(glyph, glyphMetrics, shape, mesh))
        return false;
    drawMesh(mesh, 0.0f, 0.0f);
    glTranslatef(glyphMetrics.cellIncX, glyphMetrics.cellIncY, 0.0f);
    return true;
}

void OutlineFont::drawMesh(const Mesh& mesh, float dx, float dy)
{
    if (mesh.empty())
        return;
    glBegin(GL_TRIANGLES);
    emitMesh(mesh, dx, dy);
    glEnd();
}

// Has no glBegin of its own, so the caller must have GL_TRIANGLES open. The offset moves
// positions; normals stay as they are.
void OutlineFont::emitMesh(const Mesh& mesh, float dx, float dy)
{
    for (std::size_t i = 0; i + 5 < mesh.size(); i += 6) {
        glNormal3f(mesh[i + 3], mesh[i + 4], mesh[i + 5]);
        glVertex3f(mesh[i] + dx, mesh[i + 1] + dy, mesh[i + 2]);
    }
}

// Returns false when the glyph cannot be loaded or is not an outline. A glyph without contours,
// such as a space, succeeds with an empty mesh, so drawGlyph() still advances by its width.
bool OutlineFont::buildGlyph(GlyphId glyph, GlyphMetrics& glyphMetrics, Shape shape, Mesh& mesh)
{
    if (!metrics(glyph, glyphMetrics)) // loads the glyph, unscaled
        return false;
    const Face* loaded = face(glyph.face);
    FT_GlyphSlot slot = loaded->face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;

    Contours contours;
    contours.scale = 1.0 / loaded->face->units_per_EM;
    FT_Outline_Funcs funcs{};
    funcs.move_to = moveTo;
    funcs.line_to = lineTo;
    funcs.conic_to = conicTo;
    funcs.cubic_to = cubicTo;
    FT_Outline_Decompose(&slot->outline, &funcs, &contours);
    for (auto& polygon : contours.polygons)
        tidy(polygon);
    std::erase_if(contours.polygons, [](const auto& polygon) { return polygon.size() < 3; });
    // TrueType outlines keep the filled area on the right of each contour, PostScript ones on the left.
    const bool fillOnRight = FT_Outline_Get_Orientation(&slot->outline) != FT_ORIENTATION_POSTSCRIPT;

    Tessellation tessellation;
    if (!contours.polygons.empty()) {
        GLUtesselator* tess = gluNewTess();
        // The _DATA callbacks receive the pointer given to gluTessBeginPolygon, which is how the
        // static functions reach this tessellation.
        gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<GluCallback>(&Tessellation::begin));
        gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<GluCallback>(&Tessellation::edgeFlag));
        gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<GluCallback>(&Tessellation::vertex));
        gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<GluCallback>(&Tessellation::combine));
        gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<GluCallback>(&Tessellation::error));
        // A point inside an odd number of contours is filled: the ring of an o lies in one, its
        // hole in two.
        gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
        gluTessNormal(tess, 0, 0, 1);
        gluTessBeginPolygon(tess, &tessellation);
        for (auto& polygon : contours.polygons) {
            gluTessBeginContour(tess);
            // Each point is given both as coordinates and as the data that vertex() gets back, so
            // corners refer to the polygons' own points.
            for (Point& p : polygon)
                gluTessVertex(tess, p.data(), &p);
            gluTessEndContour(tess);
        }
        gluTessEndPolygon(tess);
        gluDeleteTess(tess);
    }
    // An incomplete set of triangles is dropped; the glyph then has an empty mesh and keeps its
    // advance.
    if (tessellation.failed)
        tessellation.corners.clear();

    mesh.clear();
    if (!tessellation.corners.empty()) {
        const auto& corners = tessellation.corners;
        MeshWriter out(mesh);
        out.normal(0.0, 0.0, 1.0);
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
            out.triangle(*corners[i], *corners[i + 1], *corners[i + 2], 0.0, true);
        if (shape == Shape::Front)
            return true;
        out.normal(0.0, 0.0, -1.0);
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
            out.triangle(*corners[i], *corners[i + 1], *corners[i + 2], -depth, false);

        // The side walls join the same list of triangles: one primitive per glyph keeps the
        // replay of a text cheap.
        for (const auto& polygon : contours.polygons) {
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const Point& a = polygon[i];
                // The modulo joins the last point to the first, as tidy() removed the repeated
                // closing point.
                const Point& b = polygon[(i + 1) % polygon.size()];
                // On an upward edge from (0,0) to (0,1) this is (-1,0), away from a fill on the
                // right. With the fill on the left it is reversed, so walls face outwards in both
                // kinds of outline.
                double nx = -(b[1] - a[1]), ny = b[0] - a[0]; // left of the direction of travel
                if (!fillOnRight)
                    nx = -nx, ny = -ny;
                const double length = std::hypot(nx, ny);
                if (length == 0)
                    continue;
                out.normal(nx / length, ny / length, 0.0);
                // Clockwise seen from outside: the right-hand normal of (a, b, b', a') points out
                // when the filled area lies on the right, so the order is then reversed.
                const Point& first = fillOnRight ? a : b;
                const Point& second = fillOnRight ? b : a;
                out.vertex(first[0], first[1], 0.0);
                out.vertex(first[0], first[1], -depth);
                out.vertex(second[0], second[1], -depth);
                out.vertex(first[0], first[1], 0.0);
                out.vertex(second[0], second[1], -depth);
                out.vertex(second[0], second[1], 0.0);
            }
        }
    }
    return true;
}

} // namespace talmo
