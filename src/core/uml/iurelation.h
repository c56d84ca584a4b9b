// A line between the bodies of two objects, drawn by whichever end is drawn first when both
// have an appearance on the same diagram instance. Owned jointly by its two ends.
#pragma once

#include "uml/iuml.h"

namespace talmo {

class Graphics;
struct ObjectInstance;

class IURelation : public IUML {
public:
    // The colour of a relation of no kind of its own: the links of parents and children.
    static constexpr Color linkColor{0.95f, 0.95f, 0.95f};

    IURelation();

    // A rod between the two loaded appearances, and the name at the `to` end.
    void draw() override;
    bool pick(const Vector3&) override { return false; }
    void releaseLinks() override {}
    virtual void updateInstance(ObjectInstance*) {}

    IUObject* from() const { return m_from; }
    void setFrom(IUObject* from) { m_from = from; }
    IUObject* to() const { return m_to; }
    void setTo(IUObject* to) { m_to = to; }
    // Registers the relation at both ends; false (and nothing registered) when an end is
    // missing, in which case the caller still owns the relation.
    bool connect();
    // The rod of a link (type 3) between a parent and a child, for the links that have no
    // relation of their own: as draw draws a link relation.
    static void drawLink(Graphics& g, const IUObject& parent, const IUObject& child);

protected:
    // The thickness of the line: the smaller scale of the two loaded appearances.
    float thickness() const;

    IUObject* m_from = nullptr;
    IUObject* m_to = nullptr;
};

} // namespace talmo
