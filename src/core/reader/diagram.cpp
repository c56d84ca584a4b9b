/*
 * Stores what a diagram shows and finds its views and lifelines by at-sign number. Each add
 * appends to a vector and notes the position in a hash index, so both must change together. A
 * changed mechanism is reported to the document with the old number.
 */
#include "reader/diagram.h"

#include "reader/idocument.h"
#include "reader/stringlist.h"

namespace talmo {

void Diagram::setName(DocText name)
{
    if (name)
        m_name = m_document->strings().intern(*name);
}

void Diagram::setTitle(DocText title)
{
    if (title)
        m_title = m_document->strings().intern(*title);
}

void Diagram::setQuid(DocText quid)
{
    if (quid)
        m_quid = m_document->strings().intern(*quid);
}

void Diagram::setMechanism(long mechanism)
{
    const long old = m_mechanism;
    m_mechanism = mechanism;
    m_document->diagramMechanismChanged(this, old);
}

void Diagram::addView(const DiagramView& view)
{
    // Must come before push_back, while size() is still the new view's index. try_emplace keeps an
    // existing entry, so if views 0 and 3 share an id, the id still leads to 0.
    m_viewIndex.try_emplace(view.id, m_views.size());
    m_views.push_back(view);
}

void Diagram::addDiagramItem(DocObject* object, DocText name, long id, int kind, DocText objectQuid)
{
    StringList& strings = m_document->strings();
    DiagramItem item;
    item.name = name ? strings.intern(*name) : nullptr;
    item.object = object;
    item.objectQuid = objectQuid ? strings.intern(*objectQuid) : nullptr;
    item.id = id;
    item.kind = kind;
    m_itemIndex.try_emplace(id, m_items.size());
    m_items.push_back(item);
}

DiagramView* Diagram::findViewById(long id)
{
    const auto found = m_viewIndex.find(id);
    // The index holds positions, not pointers, because the vector may move its elements when it
    // grows.
    return found == m_viewIndex.end() ? nullptr : &m_views[found->second];
}

DiagramItem* Diagram::findItemById(long id)
{
    const auto found = m_itemIndex.find(id);
    return found == m_itemIndex.end() ? nullptr : &m_items[found->second];
}

} // namespace talmo
