// One relation between two classifiers: an inheritance, a uses relationship, or a
// dependency or association drawn on a diagram. It is drawn from client to supplier.
#pragma once

namespace talmo {

class Classes;

struct DocRelation {
    enum Kind {
        KindInheritance = 15,
        KindOther = 23,
        KindUses = 24,
        KindDependency = 25,
        KindAssociation = 26
    };

    int kind = KindOther;
    // For an inheritance: 1 for the client's first superclass, 2 for the second, ...
    int ordinal = 0;
    const char* clientName = nullptr;
    const char* supplierName = nullptr;
    const char* clientQuid = nullptr;
    const char* supplierQuid = nullptr;
    Classes* client = nullptr;   // null while unresolved
    Classes* supplier = nullptr; // null while unresolved
    const char* label = nullptr;
    // For an association drawn on a diagram: the quids of the roles at the client and the
    // supplier end, whose texts label the ends.
    const char* clientRoleQuid = nullptr;
    const char* supplierRoleQuid = nullptr;
};

} // namespace talmo
