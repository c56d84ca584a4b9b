#include "reader/rosedatasub/rosedatadiagramviewassociation.h"

#include "reader/docrelation.h"
#include "reader/rosemdlnode.h"

namespace talmo {

namespace {

// The view id the role's supplier line names (the last such line).
long supplierOf(const RoseMdlNode& role)
{
    long id = 0;
    for (std::size_t i = 1; i < role.itemCount(); ++i)
        if (IRoseData::startsWith(role.items[i], "supplier"))
            id = IRoseData::atNumber(role.items[i]);
    return id;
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
    return addRelation(document, node);
}

} // namespace talmo
