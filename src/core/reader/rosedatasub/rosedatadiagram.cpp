#include "reader/rosedatasub/rosedatadiagram.h"

#include <cstring>

#include "reader/idocument.h"
#include "reader/rosemdlnode.h"

namespace talmo {

namespace {

// The integer written after an attribute name of `nameLength` characters and one blank.
long valueAfter(const char* item, std::size_t nameLength)
{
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
    else
        diagram.setKind(Diagram::KindOther);

    long x = 0;
    long y = 0;
    for (std::size_t i = 1; i < node.itemCount(); ++i) {
        const char* item = node.items[i];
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
    diagram.setOrigin(static_cast<float>(x), static_cast<float>(y));
    return Handled;
}

} // namespace talmo
