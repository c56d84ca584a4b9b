#include "uml/diagramfit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <tuple>

#include "platform/utf8.h"
#include "uml/iuobject.h"
#include "uml/objectinstance.h"
#include "uml/uoclass.h"
#include "uml/uodsequence.h"
#include "uml/uofigure.h"
#include "uml/uonote.h"
#include "uml/umlcodes.h"

namespace talmo {

namespace {

// Average advances of Liberation Sans Bold, in font units: Latin, Greek and Cyrillic letters,
// and the wide characters of the CJK fonts.
constexpr float narrowAdvance = 0.62f;
constexpr float wideAdvance = 1.0f;

bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// The elements that keep room of their own on a diagram: every kind but the members (and the
// backdrops, which stand behind the others).
bool isFitted(const IUObject& element)
{
    const int type = element.type();
    if (type == ObjectType::Package)
        return true;
    if (!isElementType(type) || type == ObjectType::Attribute || type == ObjectType::Operation)
        return false;
    const auto* figure = dynamic_cast<const UOFigure*>(&element);
    return !figure || !figure->isBackdrop();
}

bool isBackdrop(const IUObject& element)
{
    const auto* figure = dynamic_cast<const UOFigure*>(&element);
    return figure && figure->isBackdrop();
}

struct Element {
    ChildLink* link;
    PlaneBox box; // relative to the offset, at the link's factor
    std::optional<PlaneBox> file;
};

bool overlapInFile(const Element& a, const Element& b)
{
    if (a.file && b.file)
        return a.file->overlaps(*b.file);
    // Without the file's boxes, only elements on one spot covered each other there.
    const Vector3 d = a.link->offset - b.link->offset;
    return std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f;
}

// For each element, the largest factor (at most 1) by which its footprint can be scaled about
// its place, with the footprint inside the plane and over no other that it did not cover in
// the file, when the others are scaled no more. Elements far from the rest keep their size;
// those in a crowd shrink. Returns the smallest.
float largestScales(std::vector<Element>& elements, std::vector<float>& scales)
{
    scales.assign(elements.size(), 1.0f);
    float maxRight = 0.0f, maxLeft = 0.0f;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Vector3 o = elements[i].link->offset;
        const PlaneBox& b = elements[i].box;
        float& k = scales[i];
        for (auto [place, low, high] : {std::tuple{o.x, b.x0, b.x1}, std::tuple{o.y, b.y0, b.y1}}) {
            if (high > 0.0f)
                k = std::min(k, (DiagramFit::planeHalf - place) / high);
            if (low < 0.0f)
                k = std::min(k, (DiagramFit::planeHalf + place) / -low);
        }
        k = std::max(k, 0.0f);
        maxRight = std::max(maxRight, b.x1);
        maxLeft = std::max(maxLeft, -b.x0);
    }
    // Pairs by their places from left to right; a pair farther apart than the widest
    // footprints reach at full size cannot cover each other.
    std::vector<std::size_t> order(elements.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return elements[a].link->offset.x < elements[b].link->offset.x;
    });
    const float reach = maxRight + maxLeft;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Element& a = elements[order[i]];
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            const Element& b = elements[order[j]];
            const float dx = b.link->offset.x - a.link->offset.x;
            if (dx >= reach)
                break;
            if (overlapInFile(a, b))
                continue;
            const float dy = b.link->offset.y - a.link->offset.y;
            const float kx = dx / (a.box.x1 - b.box.x0);
            const float ky = dy >= 0.0f ? dy / (a.box.y1 - b.box.y0) : -dy / (b.box.y1 - a.box.y0);
            const float k = std::max(kx, ky);
            scales[order[i]] = std::min(scales[order[i]], k);
            scales[order[j]] = std::min(scales[order[j]], k);
        }
    }
    return scales.empty() ? 1.0f : *std::min_element(scales.begin(), scales.end());
}

} // namespace

float DiagramFit::estimatedTextWidth(const char* text)
{
    if (!text)
        return 0.0f;
    const std::string_view view(text);
    float width = 0.0f;
    for (std::size_t i = 0; i < view.size();)
        width += isWide(platform::nextCodePoint(view, i)) ? wideAdvance : narrowAdvance;
    return width;
}

PlaneBox DiagramFit::nameBox(const IUObject& element, float scale, const char* label)
{
    // As the kinds draw them: a class's framed name is 1.5 times the text with a half-unit
    // margin, standing on the element's place; a labelled one is twice as tall.
    const float s = scale;
    // A second line: the label, or a class's heading.
    const auto* drawnClass = dynamic_cast<const UOClass*>(&element);
    const char* second = drawnClass ? drawnClass->secondText(label) : IUML::showsLabel(label) ? label : nullptr;
    const bool labelled = second != nullptr;
    const float textHalf = std::max(estimatedTextWidth(element.shownName()), labelled ? estimatedTextWidth(second) : 0.0f) *
                               0.5f + 0.5f;
    const float boxHalf = 1.5f * s * textHalf;
    const float boxHeight = (labelled ? 4.5f : 2.25f) * s;
    switch (element.type()) {
    case ObjectType::UseCase: {
        // The disc (an ellipse of 1.125 by 0.675 times its radius) and the name above it.
        const float radius = 0.5f * element.size * s;
        const float half = std::max(1.125f * radius, 2.0f * textHalf * s);
        return {-half, -0.675f * radius, half, 0.5f * element.size * s + 3.0f * s};
    }
    case ObjectType::Note:
        // The sheet, centred on the place, 1.5 times its lines' measures.
        if (const auto* note = dynamic_cast<const UONote*>(&element)) {
            float widest = 0.0f;
            for (const std::string& line : note->lines())
                widest = std::max(widest, estimatedTextWidth(line.c_str()));
            const float half = 1.5f * s * UONote::halfWidth(widest);
            const float height = 1.5f * s * UONote::halfHeight(std::max<std::size_t>(note->lines().size(), 1));
            return {-half, -height, half, height};
        }
        break;
    case ObjectType::State:
    case ObjectType::Activity:
    case ObjectType::Component:
    case ObjectType::Node:
        // The figure, centred on the place.
        if (const auto* figure = dynamic_cast<const UOFigure*>(&element)) {
            const UOFigure::Extent e = figure->extent(estimatedTextWidth(element.shownName()));
            const float half = UOFigure::drawingScale * s * e.halfWidth;
            const float height = UOFigure::drawingScale * s * e.halfHeight;
            return {-half, -height, half, height};
        }
        break;
    case ObjectType::Package: {
        // The folder, centred on the place.
        const UOFigure::Extent e = UOFigure::folderExtent(estimatedTextWidth(element.shownName()));
        const float half = UOFigure::drawingScale * s * e.halfWidth;
        const float height = UOFigure::drawingScale * s * e.halfHeight;
        return {-half, -height, half, height + UOFigure::drawingScale * s * UOFigure::folderTab};
    }
    case ObjectType::Actor: {
        // The stick figure, with the name box on its head.
        const float figure = element.size * s;
        const float half = std::max(boxHalf, 0.4f * figure);
        return {-half, -0.6f * figure, half, figure + boxHeight};
    }
    default:
        break;
    }
    return {-boxHalf, 0.0f, boxHalf, boxHeight};
}

std::optional<PlaneBox> DiagramFit::boxOnDiagram(const ObjectInstance& element, const char* label)
{
    const ObjectInstance* diagram = element.parent;
    if (!diagram || !(isFitted(*element.owner) || isBackdrop(*element.owner)))
        return std::nullopt;
    const int type = diagram->owner->type();
    if (!isPlacedDiagramType(type) && type != ObjectType::SequenceDiagram)
        return std::nullopt;
    const float scale = diagram->scale > 0.0f ? diagram->scale : 1.0f;
    const Vector3 offset = (element.position - diagram->position).unrotatedBy(diagram->rotation) * (1.0f / scale);
    return nameBox(*element.owner, element.scale / scale, label).movedBy(offset);
}

const char* DiagramFit::lifelineLabel(const ObjectInstance& element)
{
    const auto* sequence = element.parent ? dynamic_cast<const UODSequence*>(element.parent->owner) : nullptr;
    if (!sequence)
        return nullptr;
    for (const auto& lifeline : sequence->lifelines())
        if (lifeline->link->child == element.owner && lifeline->link->appearance == element.appearance)
            return lifeline->name;
    return nullptr;
}

PlaneBox DiagramFit::footprint(const IUObject& element, float scale, const char* label)
{
    PlaneBox box = nameBox(element, scale, label);
    const auto links = element.children();
    const auto* drawnClass = dynamic_cast<const UOClass*>(&element);
    if (element.type() == ObjectType::Class && links.begin() == links.end() && (!drawnClass || drawnClass->mayHaveMembers())) {
        // The panel is 3 wide and 0.75 high each way, in the class's scaled units.
        box.y0 = std::min(box.y0, -(UOClass::noMembersDrop(scale) + 0.75f) * scale);
        box.x0 = std::min(box.x0, -3.0f * scale);
        box.x1 = std::max(box.x1, 3.0f * scale);
    }
    return box;
}

void DiagramFit::noteFileBox(const IUObject* diagram, const IUObject* element, std::uint16_t appearance, PlaneBox box)
{
    m_noted[diagram].push_back({element, appearance, box});
}

std::optional<PlaneBox> DiagramFit::fileBox(const IUObject* diagram, const IUObject* element,
                                            std::uint16_t appearance) const
{
    const auto found = m_noted.find(diagram);
    if (found == m_noted.end())
        return std::nullopt;
    for (const Noted& noted : found->second)
        if (noted.element == element && noted.appearance == appearance)
            return noted.box;
    return std::nullopt;
}

bool DiagramFit::fit(IUObject& diagram)
{
    const bool sequence = diagram.type() == ObjectType::SequenceDiagram;
    // The lifeline names the participants show, by link.
    absl::flat_hash_map<const ChildLink*, const char*> labels;
    if (auto* interaction = dynamic_cast<UODSequence*>(&diagram))
        for (const auto& lifeline : interaction->lifelines())
            labels[lifeline->link] = lifeline->name;

    // The noted boxes by appearance, for a look-up per link.
    absl::flat_hash_map<std::pair<const IUObject*, std::uint16_t>, Noted*> noted;
    if (const auto found = m_noted.find(&diagram); found != m_noted.end())
        for (Noted& n : found->second)
            noted.try_emplace({n.element, n.appearance}, &n);

    std::vector<Element> elements;
    std::vector<ChildLink*> backdrops; // placed as the others are, never shrunk for them
    for (ChildLink& link : diagram.children()) {
        if (!std::isfinite(link.offset.x) || !std::isfinite(link.offset.y))
            continue;
        if (isBackdrop(*link.child))
            backdrops.push_back(&link);
        if (!isFitted(*link.child))
            continue;
        const auto label = labels.find(&link);
        Element element{&link, footprint(*link.child, link.factor, label == labels.end() ? nullptr : label->second), {}};
        if (const auto n = noted.find({link.child, link.appearance}); n != noted.end())
            element.file = n->second->box;
        elements.push_back(element);
    }
    if (elements.empty())
        return false;
    bool outside = false;
    for (const Element& e : elements)
        outside = outside || !e.box.movedBy(e.link->offset).inside(planeHalf);
    std::vector<float> scales;
    if (!outside && largestScales(elements, scales) >= 1.0f)
        return false;

    // The places: the bounding box of what the file shows, fitted into the element area with
    // its aspect kept (a sequence diagram's heads keep their row).
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Element& e : elements) {
        const Vector3 o = e.link->offset;
        const PlaneBox b = e.file.value_or(PlaneBox{o.x, o.y, o.x, o.y});
        x0 = std::min({x0, b.x0, o.x});
        x1 = std::max({x1, b.x1, o.x});
        y0 = std::min({y0, b.y0, o.y});
        y1 = std::max({y1, b.y1, o.y});
    }
    const float width = x1 - x0, height = sequence ? 0.0f : y1 - y0;
    if (width > 0.0f || height > 0.0f) {
        const float m = std::min(width > 0.0f ? 2.0f * areaHalf / width : std::numeric_limits<float>::max(),
                                 height > 0.0f ? 2.0f * areaHalf / height : std::numeric_limits<float>::max());
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        auto place = [&](float x, float y) {
            return Vector3((x - cx) * m, sequence ? y : (y - cy) * m, 0.0f);
        };
        for (Element& e : elements) {
            const Vector3 o = e.link->offset;
            e.link->offset = place(o.x, o.y) + Vector3(0, 0, o.z);
            if (e.file) {
                const Vector3 low = place(e.file->x0, e.file->y0), high = place(e.file->x1, e.file->y1);
                e.file = PlaneBox{low.x, low.y, high.x, high.y};
                noted[{e.link->child, e.link->appearance}]->box = *e.file;
            }
        }
        for (ChildLink* link : backdrops) {
            link->offset = place(link->offset.x, link->offset.y) + Vector3(0, 0, link->offset.z);
            link->factor *= m;
        }
    }

    // The sizes: each element's shrunk until it covers no other and stays on the plane.
    largestScales(elements, scales);
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (scales[i] < 1.0f)
            elements[i].link->factor *= gap * scales[i];
    return true;
}

} // namespace talmo
