/*
 * Takes the two view ids from the record and hands them to addRelation. The client item goes into
 * firstId, which addRelation treats as the supplier end.
 */
#include "reader/rosedatasub/rosedatadiagramviewdependency.h"

#include "reader/docrelation.h"
#include "reader/rosemdlnode.h"

namespace talmo {

int RoseDataDiagramViewDependency::parse(IDocument& document, const RoseMdlNode& node)
{
    relationKind = DocRelation::KindDependency;
    // Cleared because ids left from the previous record would pass the zero check below.
    firstId = 0;
    secondId = 0;
    for (std::size_t i = 1; i < node.itemCount(); ++i) {
        const char* item = node.items()[i];
        if (startsWith(item, "client"))
            firstId = atNumber(item);
        if (startsWith(item, "supplier"))
            secondId = atNumber(item);
    }
    if (firstId == 0 || secondId == 0)
        return RelationEndsNotOnDiagram;
    return addRelation(document, node);
}

} // namespace talmo
