// An association: a dashed line between two bodies with its name in the middle and the
// role names near either end.
#pragma once

#include "uml/diagramfit.h"
#include "uml/iurelation.h"

namespace talmo {

class URAssociation : public IURelation {
public:
    // Where an end's label is drawn: the start of its baseline, and its scale (0: not drawn).
    struct RoleLabel {
        Vector3 at;
        float scale = 0.0f;
    };

    URAssociation();

    // The region round an end that no label may cover: its name box, and below it its member
    // column (or its "-No Members-" panel), in world units from the end's place.
    static PlaneBox endFootprint(const IUObject& end);
    // The label of the end at `end` beside the rod towards `other`: just outside the end's
    // footprint, on the rod's side (above a level rod, right of a steep one), at most
    // `nominal` large, and shrunk so that it ends before the rod's middle, where the
    // association's name stands. textWidth: the text's width in font units; unit: the end's
    // scale, for the gaps.
    static RoleLabel roleLabel(Vector3 end, Vector3 other, const PlaneBox& footprint, float textWidth, float nominal,
                               float unit);

    void draw() override;
    // Role texts of the `from` and `to` ends; not owned.
    void setRoles(const char* fromRole, const char* toRole);
    const char* fromRole() const { return m_fromRole; }
    const char* toRole() const { return m_toRole; }

private:
    const char* m_fromRole = nullptr;
    const char* m_toRole = nullptr;
};

} // namespace talmo
