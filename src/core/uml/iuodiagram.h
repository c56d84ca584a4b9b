// A diagram of the space: a translucent 50 by 50 plane with an upright title bar (name,
// minimise, maximise and close buttons). Sub-diagrams hang below a use case or class and
// move between a large, a small and a maximised place with animations.
#pragma once

#include <string>
#include <utility>

#include "uml/iuobject.h"

namespace talmo {

class IUODiagram : public IUObject {
public:
    // The plane's half-size and the tilt of an opened sub-diagram.
    static constexpr float halfSize = 25.0f;
    static constexpr float tilt = -55.0f;
    // The middle of the title bar from the diagram's position: it stands upright, 4 high, on
    // the plane's top edge.
    static Vector3 titleBarCentre(float scale, const Vector3& rotation)
    {
        return Vector3(0, halfSize * scale, 0).rotatedBy(rotation) + Vector3(0, 2 * scale, 0);
    }

    IUODiagram();

    void draw() override;
    // The title bar (with the button hover zones) first, then the plane.
    bool pick(const Vector3& ray) override;
    PickSphere pickSphere(const ObjectInstance& instance) const override;
    void updateInstance(ObjectInstance* instance) override;
    void handleCommand(ObjectInstance* instance, int command, Scene* space, int source) override;

    // Whether the instance can be closed: only a use case opens its sub-diagrams, so only
    // they close. A diagram below a class or a package stands open from the start and, like
    // a top-level diagram, shows a plain button in place of the close cross.
    static bool closable(const ObjectInstance* instance);
    // Closes a sub-diagram instance: home below its element, hidden on arrival. Closing the
    // large one brings a small sibling to its place, unless all are being closed together.
    void close(ObjectInstance* instance, Scene* space, bool promoteSibling = true);
    // Exchanges a minimised sub-diagram with its large sibling.
    void swapWithLarge(ObjectInstance* instance, Scene* space);
    void maximise(ObjectInstance* instance, Scene* space);
    // Another use case's sub-diagram on the diagram two levels up is open (visible, not moving).
    bool otherSubDiagramOpen(const ObjectInstance* instance) const;
    // ... or maximised.
    bool otherSubDiagramMaximised(const ObjectInstance* instance) const;

    // The title starts at x = -21 at four times the font size; this much of the bar is its,
    // up to half a unit before the minimise box at x = 13.
    static constexpr float titleRoom = 33.5f;
    // Where the title stands in its bar, from the bar's middle in plane units: from -21 for a
    // text that reads left to right, up to the end of the room (before the boxes) for one that
    // reads right to left. width is the title's drawn width.
    static std::pair<float, float> titleSpan(float width, bool rightToLeft)
    {
        constexpr float start = -21.0f;
        return rightToLeft ? std::pair{start + titleRoom - width, start + titleRoom} : std::pair{start, start + width};
    }
    // The scale of the title: 1, or less for a name that would run past its room.
    float titleScale() const;

    // The lowest and highest world points of what the diagram instance shows: its plane, its
    // title bar with a long name, its elements with their labels and members, and for a
    // sequence diagram its lifelines.
    // Without the plane: what stands on it and the name above it.
    static void contentBounds(const ObjectInstance* instance, Vector3& low, Vector3& high, bool withPlane = true);
    // The nearest a view of a whole diagram stands, at scale 1: members unfold within it.
    static constexpr float maximisedDistance = 70.0f;
    // How far the diagrams round a maximised one rise, so that it stands clear of them.
    static constexpr float maximiseLift = 25.0f;
    // Where the eye stands to see the whole diagram instance (upright) centred, once it has
    // moved by shift.
    Vector3 framedEye(const ObjectInstance* instance, Vector3 shift = {}) const;

    // A diagram that stands in the row of diagrams no shown element holds is told by who
    // holds it (its owner's or package's name): the tree lists it as "name (holder)", and its
    // title bar says the same when several diagrams share the name. The log keeps the name.
    void setHolder(const char* holder) { m_holder = holder ? holder : ""; }
    const std::string& holder() const { return m_holder; }
    // The name with the holder in brackets; the name alone without a holder.
    std::string listedName() const;
    void setTitleWithHolder(bool with) { m_titleWithHolder = with; }
    // The text of the title bar.
    const char* titleText() const;

    Vector3 pickPoint; // where the last pick hit the title bar or the plane
    // Made by the loader, not read from the file's diagrams: for a model that shows its classes
    // on no diagram, and for the state machines and activities of a model.
    bool generated = false;

protected:
    // Draws the body in the diagram's frame (the plane; a package draws a cube).
    virtual void drawBody();
    // Whether a maximised sub-diagram shows a plain button in place of the close cross.
    virtual bool plainCloseWhenMaximised() const { return true; }

    // What a kind shows beyond the plane and the elements (lifelines), added to the bounds.
    virtual void addContentBounds(const ObjectInstance*, Vector3&, Vector3&) const {}

    void restore(ObjectInstance* instance, Scene* space);
    // The maximise button: maximises (a small sub-diagram only takes the large place) or
    // restores, and lays the classes out for the new orientation with their members in.
    void toggleMaximised(ObjectInstance* instance, Scene* space);
    // Lifts (or lowers) the diagrams around a maximised (or restored) one.
    void liftAround(ObjectInstance* instance, Scene* space, float dy);

    std::string m_holder;
    std::string m_listed; // listedName(), kept for the title bar
    bool m_titleWithHolder = false;

    // The display flags of the current instance, taken at updateInstance.
    bool m_closeHover = false;
    bool m_minimiseHover = false;
    bool m_minimised = false;
    bool m_maximised = false;
    bool m_maximiseHover = false;
};

// A move animation of one instance by an offset, over a second.
void startMove(Scene* space, ObjectInstance* instance, Vector3 offset, float duration = 1.0f,
               bool hideWhenDone = false);
// A size animation of one instance from its scale to a target, over a second.
void startResize(Scene* space, ObjectInstance* instance, float target, float duration = 1.0f);
// The instance at the top of the tree above an instance (itself when it has no parent).
ObjectInstance* topLevelAncestor(ObjectInstance* instance);

} // namespace talmo
