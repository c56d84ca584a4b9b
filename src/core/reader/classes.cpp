/*
 * Fills in a classifier from optional texts and answers lookups on its members and diagrams. Texts
 * go through the document's string pool and are held as bare pointers, so the document must
 * outlive the classifier. Changes of name and quid are also reported to the document, together
 * with the old value.
 */
#include "reader/classes.h"

#include "reader/diagram.h"
#include "reader/idocument.h"
#include "reader/stringlist.h"

namespace talmo {

void Classes::setName(DocText name)
{
    if (!name)
        return;
    const char* old = m_name;
    // The field is set before the document is told, so during the call name() already gives the
    // new text and the old one is known only from the argument.
    m_name = m_document->strings().intern(*name);
    m_document->classNameChanged(this, old);
}

void Classes::setQuid(DocText quid)
{
    if (!quid)
        return;
    const char* old = m_quid;
    m_quid = m_document->strings().intern(*quid);
    m_document->classQuidChanged(this, old);
}

void Classes::setStereotype(DocText stereotype)
{
    if (stereotype)
        m_stereotype = m_document->strings().intern(*stereotype);
}

void Classes::setPackage(DocText key, DocText name)
{
    if (key)
        m_packageKey = m_document->strings().intern(*key);
    if (name)
        m_packageName = m_document->strings().intern(*name);
}

// A missing name stays null, while a missing type becomes an interned empty text, so readers of
// type need no null check.
ClassMember Classes::makeMember(DocText name, DocText type, int visibility) const
{
    StringList& strings = m_document->strings();
    return {name ? strings.intern(*name) : nullptr, strings.intern(type.value_or("")), visibility};
}

void Classes::addAttribute(DocText name, DocText type, int visibility)
{
    m_attributes.push_back(makeMember(name, type, visibility));
}

void Classes::addOperation(DocText name, DocText type, int visibility)
{
    m_operations.push_back(makeMember(name, type, visibility));
}

const ClassMember* Classes::attributeAt(std::size_t j) const
{
    return j < m_attributes.size() ? &m_attributes[j] : nullptr;
}

const ClassMember* Classes::operationAt(std::size_t j) const
{
    return j < m_operations.size() ? &m_operations[j] : nullptr;
}

Diagram* Classes::subDiagram(std::size_t k) const
{
    // Looked up afresh on each call, so a diagram given its mechanism later is still found.
    return k < m_mechanisms.size() ? m_document->findDiagramByMechanism(m_mechanisms[k]) : nullptr;
}

const char* Classes::subDiagramName(std::size_t k) const
{
    const Diagram* diagram = subDiagram(k);
    return diagram ? diagram->name() : nullptr;
}

} // namespace talmo
