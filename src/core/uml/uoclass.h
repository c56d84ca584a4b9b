// A class on a diagram: a framed name box (with the object name when a sequence diagram
// gives its appearance a label) and its attributes and operations hanging in a column
// beside it, folded in when the camera is far.
#pragma once

#include <algorithm>

#include "uml/iuobject.h"

namespace talmo {

class UOClass : public IUObject {
public:
    // Members fold in when the camera is farther than this many times the scale.
    static constexpr float foldDistance = 150.0f;

    UOClass();

    // How far below the class's place the "-No Members-" panel of a class drawn at this scale
    // stands, in the class's scaled units.
    static float noMembersDrop(float scale) { return std::max(scale * (3.0f + 1.5f), 1.5f); }

    void draw() override;
    // The label box, which always faces +z.
    bool pick(const Vector3& ray) override;
    PickSphere pickSphere(const ObjectInstance& instance) const override;
    // Loads the instance, then folds or unfolds the members by the distance to the camera.
    void updateInstance(ObjectInstance* instance) override;
    // The same, leaving the members for the move to place.
    void updateMovedInstance(ObjectInstance* instance) override;
    void handleCommand(ObjectInstance* instance, int command, Scene* space, int source) override;
    void applyInstance(ObjectInstance* instance) override;
    // Where the eye stands to read the instance: the class and its member column in the
    // middle of the view, the member names at least 12 pixels high, nearer than they fold.
    Vector3 readingEye(const ObjectInstance& instance) const;

    const char* label = nullptr; // of the current instance; not owned

    // A text above the name in the box, as «requirement» (pool text; null for none). An
    // appearance with a label shows the label instead.
    void setHeading(const char* heading) { m_heading = heading; }
    // An object's name is drawn underlined.
    void setUnderlined(bool underlined) { m_underlined = underlined; }
    // A requirement or an object has no members, and shows no "-No Members-" for them.
    bool mayHaveMembers() const { return !m_heading && !m_underlined; }
    const char* heading() const { return m_heading; }
    // The second text of the box for an appearance with this label: the label when it shows
    // one, else the heading; null for a box with the name alone.
    const char* secondText(const char* instanceLabel) const
    {
        return showsLabel(instanceLabel) ? instanceLabel : m_heading;
    }

protected:
    bool labelShown() const { return showsLabel(label); }
    void drawLabelBox();
    bool pickLabelBox(const Vector3& ray);
    PickSphere labelBoxSphere(const ObjectInstance& instance) const;
    // Extra height of the box and of the member column (actors stand taller).
    virtual bool isActor() const { return false; }
    const char* nameText() const { return shownName(); }

private:
    // Calls visit(child, link factor, place) for each child in the column of the unfolded
    // class, for the current instance, until visit gives false.
    template <typename Visit>
    void forEachColumnPlace(const Visit& visit) const;
    // Every visible member of the unfolded instance stands at its place in the column.
    bool membersInColumn(const ObjectInstance* instance) const;
    // updateInstance; placeElements false leaves the element children where they stand.
    void update(ObjectInstance* instance, bool placeElements);

    const char* m_heading = nullptr;
    bool m_underlined = false;
};

} // namespace talmo
