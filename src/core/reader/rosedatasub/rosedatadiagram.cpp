/*
 * Opens a new diagram in the document and fills in its name, kind, owner, origin and other
 * properties from one record. The header decides the kind first, because only state and activity
 * diagrams then climb the parent records to find an owner. The diagram is created before the
 * header is examined, so an unknown header still yields one, of KindOther.
 */
#include "reader/rosedatasub/rosedatadiagram.h"

#include <cstring>

#include "reader/idocument.h"
#include "reader/rosemdlnode.h"
#include "reader/stringlist.h"

namespace talmo {

namespace {

// The integer written after an attribute name of `nameLength` characters and one blank.
long valueAfter(const char* item, std::size_t nameLength)
{
    // The length check keeps the read inside the text: for "origin_x 120" and length 8 the number
    // is read from index 9, giving 120, while a bare "origin_x" gives 0.
    return std::strlen(item) > nameLength ? IRoseData::leadingInteger(item + nameLength + 1) : 0;
}

} // namespace

int RoseDataDiagram::parse(IDocument& document, const RoseMdlNode& node)
{
    Diagram& diagram = document.newDiagram();
    const char* header = node.item(0);
    diagram.setName(quotedValue(header));
    if (startsWith(header, "object Cla"))
        diagram.setKind(Diagram::KindClass);
    else if (startsWith(header, "object UseC"))
        diagram.setKind(Diagram::KindUseCase);
    else if (startsWith(header, "object InteractionDiagram"))
        diagram.setKind(Diagram::KindInteraction);
    else if (startsWith(header, "object State_Diagram"))
        diagram.setKind(Diagram::KindState);
    else if (startsWith(header, "object ActivityDiagram"))
        diagram.setKind(Diagram::KindActivity);
    else if (startsWith(header, "object Module_Diagram"))
        diagram.setKind(Diagram::KindComponent);
    else if (startsWith(header, "object Process_Diagram"))
        diagram.setKind(Diagram::KindDeployment);
    else if (startsWith(header, "object ObjectDiagram"))
        diagram.setKind(Diagram::KindObject);
    else
        diagram.setKind(Diagram::KindOther);

    // A state machine a class or use case holds: the diagram belongs to it.
    if (diagram.kind() == Diagram::KindState || diagram.kind() == Diagram::KindActivity) {
        // The climb ends at the nearest class or use case, even if that one has no quid, and at a
        // Class_Category, beyond which no owner is sought.
        for (const RoseMdlNode* up = node.parent(); up; up = up->parent()) {
            if (startsWith(up->item(0), "object Class_Category"))
                break;
            // The closing blank keeps longer type names that merely begin with "Class" from
            // matching.
            if (!startsWith(up->item(0), "object Class ") && !startsWith(up->item(0), "object UseCase "))
                continue;
            // The blank or tab after "quid" keeps a quidu line from being taken for the owner's
            // quid.
            for (std::size_t i = 1; i < up->itemCount(); ++i)
                if (startsWith(up->items()[i], "quid ") || startsWith(up->items()[i], "quid\t"))
                    if (const DocText quid = quotedValue(up->items()[i]))
                        diagram.setOwnerQuid(document.strings().intern(*quid));
            break;
        }
    }

    long x = 0;
    long y = 0;
    for (std::size_t i = 1; i < node.itemCount(); ++i) {
        const char* item = node.items()[i];
        if (startsWith(item, "quid"))
            diagram.setQuid(quotedValue(item));
        else if (startsWith(item, "title"))
            diagram.setTitle(quotedValue(item));
        else if (startsWith(item, "origin_x"))
            x = valueAfter(item, 8);
        else if (startsWith(item, "origin_y"))
            y = valueAfter(item, 8);
        else if (startsWith(item, "mechanism_ref"))
            diagram.setMechanism(document.atSignKey(atNumber(item)));
    }
    // Set after the loop because the two coordinates come from separate items; a missing one stays
    // 0.
    diagram.setOrigin(static_cast<float>(x), static_cast<float>(y));
    return Handled;
}

} // namespace talmo
