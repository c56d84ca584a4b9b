/*
 * Stores one collaboration object's texts in the document's pool; an absent text leaves the field
 * as it was.
 */
#include "reader/docobject.h"

#include "reader/idocument.h"
#include "reader/stringlist.h"

namespace talmo {

void DocObject::setName(DocText name)
{
    if (name)
        m_name = m_document->strings().intern(*name);
}

void DocObject::setQuid(DocText quid)
{
    if (!quid)
        return;
    // The index needs the old quid to take this object out from under it.
    const char* old = m_quid;
    m_quid = m_document->strings().intern(*quid);
    m_document->objectQuidChanged(this, old);
}

void DocObject::setPersistence(DocText persistence)
{
    if (persistence)
        m_persistence = m_document->strings().intern(*persistence);
}

DocMessage& DocObject::newMessage()
{
    DocMessage& message = m_messages.emplace_back();
    message.senderObject = this;
    return message;
}

} // namespace talmo
