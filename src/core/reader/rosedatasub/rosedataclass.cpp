#include "reader/rosedatasub/rosedataclass.h"

#include "reader/idocument.h"
#include "reader/rosemdlnode.h"

namespace talmo {

namespace {

// The list that the logical_models line at index `line` introduces.
const RoseMdlNode* listOfLine(const RoseMdlNode& node, std::size_t line)
{
    for (const RoseMdlNode* child = node.firstChild; child; child = child->next)
        if (child->precedingItems == line + 1)
            return child;
    return nullptr;
}

} // namespace

int RoseDataClass::parse(IDocument& document, const RoseMdlNode& node)
{
    Classes& classifier = document.newClass();
    const char* header = node.item(0);
    classifier.setName(quotedValue(header));
    if (startsWith(header, "object Class"))
        classifier.setKind(Classes::KindClass);
    else if (startsWith(header, "object UseCase"))
        classifier.setKind(Classes::KindUseCase);

    for (std::size_t i = 1; i < node.itemCount(); ++i) {
        const char* item = node.items[i];
        if (startsWith(item, "stereotype")) {
            const DocText stereotype = quotedValue(item);
            if (stereotype == "Actor")
                classifier.setActor();
            classifier.setStereotype(stereotype);
        } else if (startsWith(item, "quid ")) {
            classifier.setQuid(quotedValue(item));
        } else if (startsWith(item, "logical_models")) {
            // The collaborations (mechanisms) in the classifier's own logical_models list
            // own its interaction diagrams; other records in that list refer to none.
            const RoseMdlNode* list = listOfLine(node, i);
            for (const RoseMdlNode* element = list ? list->firstChild : nullptr; element; element = element->next)
                if (startsWith(element->item(0), "object Mechanism"))
                    classifier.addMechanism(atNumber(element->item(0)));
        }
    }
    return Handled;
}

} // namespace talmo
