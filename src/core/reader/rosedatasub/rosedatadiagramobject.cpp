/*
 * Reads a record into a DiagramView and adds it to the current diagram. A location and an
 * ItemLabel child are checked first, so a record without either is refused before its items are
 * read. Packages and notes are added without any lookup, while a classifier view must resolve to a
 * classifier, by quid and then by label, or the result is ViewClassifierMissing. The figure parser
 * builds on the same helpers for location, size and label.
 */
#include "reader/rosedatasub/rosedatadiagramobject.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <strings.h>

#include "reader/idocument.h"
#include "reader/rosemdlnode.h"
#include "reader/stringlist.h"

namespace talmo {

namespace {

// strncasecmp looks only at the first 4 or 5 characters, so the size check is what rejects a
// longer text such as "Iconic". A missing style gives KindOther.
int iconKind(DocText style)
{
    if (style && style->size() == 4 && strncasecmp(style->data(), "Icon", 4) == 0)
        return DiagramView::KindIcon;
    if (style && style->size() == 5 && strncasecmp(style->data(), "Actor", 5) == 0)
        return DiagramView::KindActor;
    return DiagramView::KindOther;
}

} // namespace

bool RoseDataDiagramObject::readLocation(const RoseMdlNode& node, DiagramView& view)
{
    const RoseMdlNode* location = nullptr;
    for (const RoseMdlNode* child = node.firstChild(); child && !location; child = child->next())
        if (child->itemCount() == 1 && std::strchr(child->items()[0], ','))
            location = child;
    if (!location)
        return false;
    // From "320, 144" the x is read at the start and the y after the comma, giving (320, 144, 0).
    // The second strchr cannot give null, because the search above accepted only an item with a
    // comma.
    const char* pair = location->items()[0];
    view.location = {static_cast<float>(leadingInteger(pair)),
                     static_cast<float>(leadingInteger(std::strchr(pair, ',') + 1)), 0.0f};
    return true;
}

// The blank or tab required after the key keeps longer keys with the same start from matching, and
// a negative number becomes 0.
void RoseDataDiagramObject::readSize(const char* item, DiagramView& view)
{
    // "width 260": the key, blanks, the number.
    for (auto [key, size] : {std::pair{"width", &view.width}, std::pair{"height", &view.height}})
        if (startsWith(item, key) && (item[std::strlen(key)] == ' ' || item[std::strlen(key)] == '\t'))
            *size = static_cast<float>(std::max(0L, leadingInteger(item + std::strlen(key))));
}

const char* RoseDataDiagramObject::itemLabel(IDocument& document, const RoseMdlNode& node, const Classes* named)
{
    const RoseMdlNode* label = findChild(node, "object ItemLabel");
    if (!label)
        return nullptr;
    // The last label line that yields a text wins; one that yields none leaves the earlier text in
    // place.
    const char* text = nullptr;
    for (std::size_t i = 1; i < label->itemCount(); ++i)
        if (startsWith(label->items()[i], "label"))
            if (const DocText value = attributeText(*label, i))
                text = named && named->name() && *value == named->name() ? named->name()
                                                                        : document.strings().intern(*value);
    return text;
}

int RoseDataDiagramObject::parse(IDocument& document, const RoseMdlNode& node)
{
    StringList& strings = document.strings();
    DiagramView view;
    const char* header = node.item(0);
    if (std::strchr(header, '@'))
        view.id = atNumber(header);

    if (!readLocation(node, view))
        return ViewWithoutLocation;
    if (!findChild(node, "object ItemLabel"))
        return ViewWithoutLabel;

    DocText quidu; // the last one read
    for (std::size_t i = 1; i < node.itemCount(); ++i) {
        const char* item = node.items()[i];
        if (startsWith(item, "quidu"))
            if (const DocText text = quotedValue(item, m_quidu))
                quidu = text;
        if (startsWith(item, "icon_st"))
            view.kind = iconKind(quotedValue(item));
        readSize(item, view);
    }
    // A classifier's view names it by its quid, and most often by its name: the texts the
    // pool holds already are taken from the classifier, not looked up in the pool again.
    Classes* const byQuid = m_shows == Classifiers && quidu ? document.findClassByQuid(*quidu) : nullptr;
    view.label = itemLabel(document, node, byQuid);
    // A note may be empty.
    if (!view.label && m_shows == Notes)
        view.label = strings.intern("");
    // Reached when the ItemLabel child exists but holds no readable label.
    if (!view.label)
        return ViewWithoutLabel;
    // A quid that matched no classifier is still kept, interned, as are those of packages and
    // notes.
    view.quidu = byQuid ? byQuid->quid() : quidu ? strings.intern(*quidu) : nullptr;

    if (m_shows != Classifiers) {
        view.package = m_shows == Packages;
        view.note = m_shows == Notes;
        if (Diagram* diagram = document.currentDiagram())
            diagram->addView(view);
        return Handled;
    }
    // The name is tried only when the quid is missing or matched nothing.
    view.classifier = byQuid;
    if (!view.classifier)
        view.classifier = document.findClassByName(view.label);
    if (!view.classifier)
        return ViewClassifierMissing;
    if (Diagram* diagram = document.currentDiagram())
        diagram->addView(view);
    return Handled;
}

} // namespace talmo
