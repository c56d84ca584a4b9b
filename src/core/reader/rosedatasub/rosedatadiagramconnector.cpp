/*
 * Builds a connector from one record: the ends come from its client and supplier items, the label
 * from its child records and the kind from the constructor. It is added to the current diagram
 * only if both ends have a view number; otherwise the result is RelationEndsNotOnDiagram. The
 * numbers are not looked up among the diagram's views here.
 */
#include "reader/rosedatasub/rosedatadiagramconnector.h"

#include <string_view>

#include "reader/idocument.h"
#include "reader/rosemdlnode.h"
#include "reader/stringlist.h"

namespace talmo {

int RoseDataDiagramConnector::parse(IDocument& document, const RoseMdlNode& node)
{
    StringList& strings = document.strings();
    Diagram::Connector connector;
    connector.kind = m_kind;
    for (std::size_t i = 1; i < node.itemCount(); ++i) {
        const char* item = node.items()[i];
        if (startsWith(item, "client"))
            connector.fromId = atNumber(item);
        else if (startsWith(item, "supplier"))
            connector.toId = atNumber(item);
        else if (startsWith(item, "quidu"))
            if (const DocText quidu = quotedValue(item))
                connector.quid = strings.intern(*quidu);
    }
    if (connector.fromId == 0 || connector.toId == 0)
        return RelationEndsNotOnDiagram;
    // The label: the first of its label children that says something.
    for (const RoseMdlNode* child = node.firstChild(); child && !connector.label; child = child->next()) {
        if (!startsWith(child->item(0), "object SegLabel") && !startsWith(child->item(0), "object ItemLabel"))
            continue;
        // Whether the label is hidden is settled over the whole child first, so the order of its
        // items does not matter.
        bool hidden = false;
        for (std::size_t i = 1; i < child->itemCount(); ++i)
            hidden = hidden || (startsWith(child->items()[i], "hidden") && std::string_view(child->items()[i]).ends_with("TRUE"));
        // Within one child the last non-empty label wins; a child with only empty ones leaves the
        // next child to be tried.
        for (std::size_t i = 1; i < child->itemCount() && !hidden; ++i)
            if (startsWith(child->items()[i], "label"))
                if (const DocText label = attributeText(*child, i); label && !label->empty())
                    connector.label = strings.intern(*label);
    }
    Diagram* diagram = document.currentDiagram();
    if (!diagram)
        return RelationEndsNotOnDiagram;
    diagram->addConnector(connector);
    return Handled;
}

} // namespace talmo
