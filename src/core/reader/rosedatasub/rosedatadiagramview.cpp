/*
 * Connects the classifiers of two views already on the current diagram. A derived parser must set
 * relationKind, firstId and secondId before it calls addRelation, since these members keep their
 * values from one record to the next.
 */
#include "reader/rosedatasub/rosedatadiagramview.h"

#include "reader/idocument.h"
#include "reader/rosemdlnode.h"

namespace talmo {

int RoseDataDiagramView::addRelation(IDocument& document, const RoseMdlNode& node)
{
    // Only the first label child is read, and its last label line wins. An empty text still counts
    // as a label, distinct from none.
    bool hasLabel = false;
    for (const RoseMdlNode* child = node.firstChild(); child; child = child->next()) {
        if (!startsWith(child->item(0), "object ItemLabel") && !startsWith(child->item(0), "object SegLabel"))
            continue;
        for (std::size_t i = 1; i < child->itemCount(); ++i) {
            if (!startsWith(child->items()[i], "label"))
                continue;
            const DocText label = attributeText(*child, i);
            hasLabel = label.has_value();
            m_label.assign(label.value_or(""));
        }
        break;
    }

    Diagram* diagram = document.currentDiagram();
    if (!diagram)
        return RelationEndsNotOnDiagram;
    const DiagramView* client = diagram->findViewById(secondId);
    if (!client)
        return RelationEndsNotOnDiagram;
    const DiagramView* supplier = diagram->findViewById(firstId);
    if (!supplier)
        return RelationEndsNotOnDiagram;
    document.newRelation({}, {}, {}, {}, client->classifier, supplier->classifier, relationKind, 0,
                         hasLabel ? DocText(m_label) : DocText());
    return Handled;
}

} // namespace talmo
