#include "reader/rosedatasub/rosedataclass.h"

#include "reader/idocument.h"
#include "reader/rosemdlnode.h"

namespace talmo {

namespace {

// The list that the logical_models line at index `line` introduces.
const RoseMdlNode* listOfLine(const RoseMdlNode& node, std::size_t line)
{
    for (const RoseMdlNode* child = node.firstChild(); child; child = child->next())
        if (child->precedingItems == line + 1)
            return child;
    return nullptr;
}

// The category record that holds a classifier record, or null for one of the model's root
// categories (the logical view and the use case view, or a category record at the top of the
// model's file), whose classifiers are the model's own. A controlled unit's category stands
// at the top of its own file and is a package.
const RoseMdlNode* packageOf(const RoseMdlNode& node, bool inUnit)
{
    for (const RoseMdlNode* up = node.parent(); up; up = up->parent()) {
        if (!IRoseData::startsWith(up->item(0), "object Class_Category"))
            continue;
        const char* introducing = up->introducingItem();
        const bool atTop = up->parent() && !up->parent()->parent();
        if (IRoseData::startsWith(introducing, "root_category") ||
            IRoseData::startsWith(introducing, "root_usecase_package") || (atTop && !inUnit))
            return nullptr;
        return up;
    }
    return nullptr;
}

} // namespace

void RoseDataClass::readPackage(IDocument& document, Classes& classifier, const RoseMdlNode& node)
{
    const RoseMdlNode* package = packageOf(node, document.readingFile() != 0);
    if (!package)
        return;
    std::string name(quotedValue(package->item(0)).value_or(""));
    DocText key;
    for (std::size_t i = 1; i < package->itemCount() && !key; ++i)
        if (startsWith(package->items()[i], "quid "))
            key = quotedValue(package->items()[i]);
    classifier.setPackage(key ? key : DocText(name), name);
}

int RoseDataClass::parse(IDocument& document, const RoseMdlNode& node)
{
    Classes& classifier = document.newClass();
    const char* header = node.item(0);
    classifier.setName(quotedValue(header));
    if (startsWith(header, "object Class"))
        classifier.setKind(Classes::KindClass);
    else if (startsWith(header, "object UseCase"))
        classifier.setKind(Classes::KindUseCase);
    readPackage(document, classifier, node);

    for (std::size_t i = 1; i < node.itemCount(); ++i) {
        const char* item = node.items()[i];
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
            for (const RoseMdlNode* element = list ? list->firstChild() : nullptr; element; element = element->next())
                if (startsWith(element->item(0), "object Mechanism"))
                    classifier.addMechanism(document.atSignKey(atNumber(element->item(0))));
        }
    }
    return Handled;
}

} // namespace talmo
