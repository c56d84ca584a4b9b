// An element of a state, activity, component or deployment diagram, drawn by its form: a state
// or an action state as a rounded slab with its name; an initial state as a filled disc, a
// final one as a ringed disc, a choice or decision as a diamond, a history state as a ring with
// an H; a fork or join as a black bar; a swimlane as a tall translucent band behind the
// others; a component as a box with two tabs on its side; a node as a box in perspective. It
// answers the mouse and the menus as a class does.
#pragma once

#include <algorithm>

#include "uml/uoclass.h"

namespace talmo {

class Graphics;

class UOFigure : public UOClass {
public:
    enum class Form { State, Initial, Final, Choice, History, ActionState, Decision, Bar, Swimlane, Component, Node };

    // Half a figure's width and height in its own units, before the figure's drawing scale.
    struct Extent {
        float halfWidth = 0.0f;
        float halfHeight = 0.0f;
    };
    // Figures are drawn at this many times their units, as a class's name box is.
    static constexpr float drawingScale = 1.5f;

    explicit UOFigure(Form form);

    // The object type of a form: a state (64), an activity (65), a component (66), a node (67).
    static int typeOf(Form form);
    // The form in words, in brackets, for a figure without a name: "(initial state)".
    static const char* formText(Form form);
    Form form() const { return m_form; }

    // A bar drawn upright rather than level.
    void setUpright(bool upright) { m_upright = upright; }
    // A swimlane's band, in the figure's units at its scale (half width and half height about
    // its place).
    void setBand(Extent band) { m_band = band; }
    const Extent& band() const { return m_band; }
    // Whether the figure stands behind the others and keeps no room of its own (a swimlane).
    bool isBackdrop() const { return m_form == Form::Swimlane; }

    // The figure's extent for a name of the given width (in font units), before drawingScale.
    Extent extent(float nameWidth) const;

    // A package shown on a diagram: a folder, a box with a tab on its top left, with the name
    // in it; drawn at the current place in the current colour, at drawingScale. The tab stands
    // this high above the box.
    static constexpr float folderTab = 0.5f;
    static Extent folderExtent(float nameWidth) { return {std::max(0.5f * nameWidth + 1.0f, 2.5f), 1.25f}; }
    static void drawFolder(Graphics& g, const char* name, Color color);

    void draw() override;
    bool pick(const Vector3& ray) override;
    PickSphere pickSphere(const ObjectInstance& instance) const override;

private:
    float nameWidth() const;
    void drawName(float y) const;

    Form m_form;
    bool m_upright = false;
    Extent m_band;
};

} // namespace talmo
