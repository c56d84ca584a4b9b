/*
 * Adds an operation to the classifier being read, its member read with the "result" and
 * "opExportControl" keys; an unreadable member still counts as handled.
 */
#include "reader/rosedatasub/rosedataclassoperations.h"

#include "reader/idocument.h"
#include "reader/rosemdlnode.h"

namespace talmo {

int RoseDataClassOperations::parse(IDocument& document, const RoseMdlNode& node)
{
    Member member;
    if (!readMember(node, "result", "opExportControl", member))
        return Handled;
    if (Classes* classifier = document.currentClass())
        classifier->addOperation(member.name, member.type, member.visibility);
    return Handled;
}

} // namespace talmo
