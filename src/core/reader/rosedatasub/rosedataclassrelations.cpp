/*
 * Records a relation whose client is the current classifier and whose supplier is given only by
 * quid, with a null supplier pointer.
 */
#include "reader/rosedatasub/rosedataclassrelations.h"

#include <string>

#include "reader/idocument.h"
#include "reader/rosemdlnode.h"

namespace talmo {

int RoseDataClassRelations::parse(IDocument& document, const RoseMdlNode& node)
{
    Classes* client = document.currentClass();
    int kind = DocRelation::KindOther;
    int ordinal = 0;
    if (startsWith(node.item(0), "object Inheritance_Relationship")) {
        // An inheritance needs the classifier for its ordinal and is dropped without one; the
        // other kinds go on with ordinal 0.
        if (!client)
            return Handled;
        ordinal = client->nextGeneralization();
        kind = DocRelation::KindInheritance;
    } else if (startsWith(node.item(0), "object Uses_Relationship")) {
        kind = DocRelation::KindUses;
    }

    std::string supplierQuid;
    bool hasSupplierQuid = false;
    for (std::size_t i = 1; i < node.itemCount(); ++i) {
        if (!startsWith(node.items()[i], "quidu "))
            continue;
        const DocText quid = quotedValue(node.items()[i]);
        // The last quidu line wins, and one without a quoted value clears an earlier quid.
        hasSupplierQuid = quid.has_value();
        supplierQuid = quid.value_or("");
    }
    document.newRelation({}, {}, {}, hasSupplierQuid ? DocText(supplierQuid) : DocText(), client, nullptr, kind,
                         ordinal, {});
    return Handled;
}

} // namespace talmo
