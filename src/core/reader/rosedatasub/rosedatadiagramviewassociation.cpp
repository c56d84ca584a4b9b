#include "reader/rosedatasub/rosedatadiagramviewassociation.h"

#include "reader/docrelation.h"
#include "reader/idocument.h"
#include "reader/rosemdlnode.h"
#include "reader/stringlist.h"

namespace talmo {

namespace {

// The view id the role's supplier line names (the last such line).
long supplierOf(const RoseMdlNode& role)
{
    long id = 0;
    for (std::size_t i = 1; i < role.itemCount(); ++i)
        if (IRoseData::startsWith(role.items()[i], "supplier"))
            id = IRoseData::atNumber(role.items()[i]);
    return id;
}

// The quid of the role a role view shows (its quidu line), interned; null without one.
const char* roleQuidOf(IRoseData& parser, IDocument& document, const RoseMdlNode& role)
{
    for (std::size_t i = 1; i < role.itemCount(); ++i)
        if (IRoseData::startsWith(role.items()[i], "quidu "))
            if (const DocText quid = parser.quotedValue(role.items()[i]))
                return document.strings().intern(*quid);
    return nullptr;
}

} // namespace

int RoseDataDiagramViewAssociation::parse(IDocument& document, const RoseMdlNode& node)
{
    relationKind = DocRelation::KindAssociation;
    firstId = 0;
    secondId = 0;
    const RoseMdlNode* roles = findChild(node, "list RoleViews");
    if (!roles)
        return RelationEndsNotOnDiagram;
    const RoseMdlNode* first = findChild(*roles, "object RoleView");
    if (!first)
        return RelationEndsNotOnDiagram;
    firstId = supplierOf(*first);
    const RoseMdlNode* second = findNextSibling(*first, "object RoleView");
    if (!second)
        return RelationEndsNotOnDiagram;
    secondId = supplierOf(*second);
    if (firstId == 0 || secondId == 0)
        return RelationEndsNotOnDiagram;
    const char* supplierRole = roleQuidOf(*this, document, *first);
    const char* clientRole = roleQuidOf(*this, document, *second);
    const int result = addRelation(document, node);
    // The first role view stands at the supplier end, the second at the client end.
    if (result == Handled && document.relationCount() > 0) {
        DocRelation* relation = document.relationAt(document.relationCount() - 1);
        relation->supplierRoleQuid = supplierRole;
        relation->clientRoleQuid = clientRole;
    }
    return result;
}

} // namespace talmo
