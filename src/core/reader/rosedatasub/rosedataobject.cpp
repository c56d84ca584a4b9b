/*
 * Turns an object record into a new DocObject with the messages of its links. parse reads the
 * object's own items, then readLink takes each link and readMessage fills one DocMessage for each
 * message record. The receiver passes between them in m_linkReceiver, so a link's items must be
 * read before its messages. The object's name must be set before that too, because each message
 * takes it as its sender.
 */
#include "reader/rosedatasub/rosedataobject.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "reader/idocument.h"
#include "reader/rosemdlnode.h"
#include "reader/stringlist.h"

namespace talmo {

namespace {

// The number at the start of text as atof reads it, in any locale.
float decimalValue(std::string_view text)
{
    // from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0.0;
    // The value stays 0 when no number can be read, and what follows the number is ignored:
    // "1.2.3" gives 1.2.
    std::from_chars(text.data(), text.data() + text.size(), value);
    // A number no float holds (and NaN) counts as none, as an unreadable one does.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return 0.0f;
    return static_cast<float>(value);
}

} // namespace

int RoseDataObject::parse(IDocument& document, const RoseMdlNode& node)
{
    StringList& strings = document.strings();
    DocObject& object = document.newObject();
    object.setName(quotedValue(node.item(0)));
    // Links of one object never take their receiver from another object's links.
    m_linkReceiver = nullptr;

    for (std::size_t i = 1; i < node.itemCount(); ++i) {
        const char* item = node.items()[i];
        // The blank in the key keeps quid and quidu items apart.
        if (startsWith(item, "quid ")) {
            object.setQuid(quotedValue(item));
        } else if (startsWith(item, "quidu ")) {
            const DocText quid = quotedValue(item);
            object.classifier = quid ? document.findClassByQuid(*quid) : nullptr;
            // A quid that matches no classifier is kept as text, with the classifier left null.
            if (!object.classifier && quid)
                object.classifierQuid = strings.intern(*quid);
        } else if (startsWith(item, "multi TRUE")) {
            object.multi = true;
        } else if (startsWith(item, "creationObj TRUE")) {
            object.creationObj = true;
        } else if (startsWith(item, "persistence")) {
            object.setPersistence(quotedValue(item));
        }
    }

    for (const RoseMdlNode* list = node.firstChild(); list; list = list->next()) {
        if (!startsWith(list->item(0), "list link_list"))
            continue;
        for (const RoseMdlNode* link = list->firstChild(); link; link = link->next())
            if (startsWith(link->item(0), "object Link"))
                readLink(document, object, *link);
    }
    return Handled;
}

void RoseDataObject::readLink(IDocument& document, DocObject& object, const RoseMdlNode& link)
{
    // The last readable quidu wins. A link without one keeps the receiver of the link before it in
    // the same object.
    for (std::size_t i = 1; i < link.itemCount(); ++i)
        if (startsWith(link.items()[i], "quidu "))
            if (const DocText receiver = quotedValue(link.items()[i]))
                m_linkReceiver = document.strings().intern(*receiver);
    if (!link.firstChild())
        return;
    // Messages lie two levels down: only the children of the link's first child are looked at,
    // whatever that child's header says.
    for (const RoseMdlNode* message = link.firstChild()->firstChild(); message; message = message->next())
        if (startsWith(message->item(0), "object Message"))
            readMessage(document, object, *message);
}

void RoseDataObject::readMessage(IDocument& document, DocObject& object, const RoseMdlNode& node)
{
    StringList& strings = document.strings();
    // A missing text becomes null instead of an interned empty text.
    auto intern = [&strings](DocText text) { return text ? strings.intern(*text) : nullptr; };

    DocMessage& message = object.newMessage();
    message.name = intern(quotedValue(node.item(0)));
    message.receiver = m_linkReceiver;
    message.sender = object.name();
    for (std::size_t i = 1; i < node.itemCount(); ++i) {
        const char* item = node.items()[i];
        if (startsWith(item, "quid ")) {
            message.quid = intern(quotedValue(item));
        } else if (startsWith(item, "frequency ")) {
            message.frequency = intern(quotedValue(item));
        } else if (startsWith(item, "synchronization ")) {
            const DocText value = quotedValue(item);
            // A missing or unknown value gives Other; without a synchronization item the field is
            // left as newMessage made it.
            message.synchronization = value == "Simple"   ? DocMessage::Simple
                                      : value == "Return" ? DocMessage::Return
                                                          : DocMessage::Other;
        } else if (startsWith(item, "sequence")) {
            const DocText value = quotedValue(item);
            message.sequence = value ? decimalValue(*value) : 0.0f;
        } else if (startsWith(item, "ordinal")) {
            // The size check keeps the read inside the text: "ordinal 3" is read from index 8,
            // giving 3, while for a bare "ordinal" an empty text is read instead.
            message.ordinal = static_cast<int>(leadingInteger(std::string_view(item).size() > 8 ? item + 8 : ""));
        } else if (startsWith(item, "creation F")) {
            message.creation = false;
        } else if (startsWith(item, "creation T")) {
            message.creation = true;
        }
    }
}

} // namespace talmo
