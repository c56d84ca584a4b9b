// An association: a dashed line between two bodies with its name in the middle and the
// role names near either end.
#pragma once

#include "uml/iurelation.h"

namespace talmo {

class URAssociation : public IURelation {
public:
    URAssociation();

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
