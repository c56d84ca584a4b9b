/*
 * Adds lifelines to the current diagram and marks as destroyed those that a destruction marker
 * names. A marker looks for its lifeline among the items the diagram already has, so the lifeline
 * must be read first. Without a current diagram the record is skipped as handled.
 */
#include "reader/rosedatasub/rosedatadiagraminterobjview.h"

#include <cstring>
#include <string>

#include "reader/idocument.h"
#include "reader/rosemdlnode.h"

namespace talmo {

int RoseDataDiagramInterObjView::parse(IDocument& document, const RoseMdlNode& node)
{
    Diagram* diagram = document.currentDiagram();
    if (!diagram)
        return Handled;
    const char* header = node.item(0);

    if (startsWith(header, "object Destruction_Marker")) {
        long lifeline = 0;
        for (std::size_t i = 1; i < node.itemCount(); ++i) {
            const char* item = node.items()[i];
            if (!startsWith(item, "Parent_View "))
                continue;
            if (std::strchr(item, '@'))
                lifeline = atNumber(item);
            if (DiagramItem* found = diagram->findItemById(lifeline))
                found->destroyed = true;
        }
        return Handled;
    }

    const long id = atNumber(header);
    const DocText quotedName = quotedValue(header);
    const std::string name(quotedName.value_or(""));
    // An item is added at each quidu line with the kind known by then, so an Actor icon changes 17
    // to 8 only for quidu lines after it.
    int kind = 17;
    for (std::size_t i = 1; i < node.itemCount(); ++i) {
        const char* item = node.items()[i];
        if (startsWith(item, "quidu ")) {
            const DocText quid = quotedValue(item);
            // A quidu line without a quoted value still adds an item, with a null object.
            DocObject* object = quid ? document.findObjectByQuid(*quid) : nullptr;
            diagram->addDiagramItem(object, quotedName ? DocText(name) : DocText(), id, kind, quid);
        } else if (startsWith(item, "icon \"Actor\"")) {
            kind = 8;
        }
    }
    return Handled;
}

} // namespace talmo
