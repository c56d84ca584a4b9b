// Each diagram's own scale: where the elements of a diagram would cover each other at their
// described size, or stand outside its plane, the places are fitted into the plane from the
// file's boxes and the crowded elements shrink (each by its own link factor, as far as its
// nearest neighbours need). Diagrams where nothing overlaps or falls outside keep the described
// layout exactly.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "graphics/vector3.h"

namespace talmo {

class IUObject;
struct ChildLink;
struct ObjectInstance;

// A rectangle in a diagram's plane units (the plane spans -25 to 25, y up).
struct PlaneBox {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;

    bool overlaps(const PlaneBox& other) const
    {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    bool inside(float half) const { return x0 >= -half && x1 <= half && y0 >= -half && y1 <= half; }
    PlaneBox movedBy(Vector3 offset) const { return {x0 + offset.x, y0 + offset.y, x1 + offset.x, y1 + offset.y}; }
};

class DiagramFit {
public:
    // Where fitted elements go: the plane less a margin for the names' overhang.
    static constexpr float areaHalf = 20.0f;
    static constexpr float planeHalf = 25.0f;
    // Crowded elements shrink a little further than touching, to leave a gap.
    static constexpr float gap = 0.9f;

    // The box the element's name box (a class's or actor's framed name, a use case's disc
    // with its name) covers in the plane, relative to the element's place, at the element's
    // scale relative to the diagram; label: the object name a sequence diagram shows above
    // a participant's class name. The texts' widths are estimated from their characters, so
    // that no drawing context is needed.
    static PlaneBox nameBox(const IUObject& element, float scale, const char* label = nullptr);
    // The name box of an element's appearance on a class, use case or sequence diagram, in the
    // diagram's plane units; none for other appearances. label: as for nameBox.
    static std::optional<PlaneBox> boxOnDiagram(const ObjectInstance& element, const char* label = nullptr);
    // The label a sequence diagram's lifeline gives this appearance of a participant; null
    // when it heads no lifeline.
    static const char* lifelineLabel(const ObjectInstance& element);
    // What a fitted element keeps clear of its neighbours: its name box, and below a class
    // without members its "-No Members-" panel.
    static PlaneBox footprint(const IUObject& element, float scale, const char* label = nullptr);
    // An estimate of a UTF-8 text's width in font units (Liberation Sans Bold's advances).
    static float estimatedTextWidth(const char* text);

    // Notes the box that the element's newest appearance on the diagram had in the file, in
    // plane units at the described mapping (before any fit).
    void noteFileBox(const IUObject* diagram, const IUObject* element, std::uint16_t appearance, PlaneBox box);
    // The noted box of an appearance, moved as its diagram was fitted; none when not noted.
    std::optional<PlaneBox> fileBox(const IUObject* diagram, const IUObject* element, std::uint16_t appearance) const;

    // Fits the diagram's element links (offsets and factors) where its elements cover each
    // other or leave the plane; true when anything changed. The caller lays out the diagram's
    // instances anew from the links.
    bool fit(IUObject& diagram);

    void clear() { m_noted.clear(); }

private:
    struct Noted {
        const IUObject* element;
        std::uint16_t appearance;
        PlaneBox box;
    };

    absl::flat_hash_map<const IUObject*, std::vector<Noted>> m_noted; // per diagram, in attach order
};

} // namespace talmo
