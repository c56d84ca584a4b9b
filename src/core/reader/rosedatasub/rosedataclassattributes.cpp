/*
 * Turns one attribute record into a member of the classifier being read, and reports the record as
 * handled even when nothing could be added.
 */
#include "reader/rosedatasub/rosedataclassattributes.h"

#include "reader/idocument.h"
#include "reader/rosemdlnode.h"

namespace talmo {

int RoseDataClassAttributes::parse(IDocument& document, const RoseMdlNode& node)
{
    Member member;
    if (!readMember(node, "type", "exportControl", member))
        return Handled;
    if (Classes* classifier = document.currentClass())
        classifier->addAttribute(member.name, member.type, member.visibility);
    return Handled;
}

} // namespace talmo
