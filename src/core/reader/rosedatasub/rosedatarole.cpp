/*
 * Files one label under the role's quid, taking a real name first and the value of a
 * client_cardinality child only when there is none.
 */
#include "reader/rosedatasub/rosedatarole.h"

#include <string>

#include "reader/idocument.h"
#include "reader/rosemdlnode.h"
#include "reader/stringlist.h"

namespace talmo {

int RoseDataRole::parse(IDocument& document, const RoseMdlNode& node)
{
    StringList& strings = document.strings();
    const char* quid = nullptr;
    for (std::size_t i = 1; i < node.itemCount(); ++i)
        if (startsWith(node.items()[i], "quid ")) {
            const DocText value = quotedValue(node.items()[i]);
            // Interned because the pool outlives the tree that holds the item.
            quid = value ? strings.intern(*value) : nullptr;
        }
    // The quid is the label's only key, so a role without one is passed over and still reported as
    // Handled.
    if (!quid)
        return Handled;

    // Rose names the roles nobody named "$UNNAMED$n".
    DocText name = quotedValue(node.item(0));
    // An empty name counts as none too: "" and "$UNNAMED$3" both lead to the cardinality below.
    if (name && (name->empty() || name->starts_with("$UNNAMED$")))
        name.reset();
    if (name) {
        document.setRoleText(quid, strings.intern(*name));
        return Handled;
    }
    for (const RoseMdlNode* child = node.firstChild(); child; child = child->next()) {
        const char* introducing = child->introducingItem();
        if (introducing && startsWith(introducing, "client_cardinality") &&
            startsWith(child->item(0), "value cardinality")) {
            if (const DocText multiplicity = quotedValue(child->item(0)); multiplicity && !multiplicity->empty())
                document.setRoleText(quid, strings.intern(*multiplicity));
        }
    }
    return Handled;
}

} // namespace talmo
