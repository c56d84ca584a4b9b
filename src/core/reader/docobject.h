// One object of a collaboration (mechanism): an instance that lifelines show and that
// sends messages.
#pragma once

#include <cstddef>
#include <vector>

#include "reader/docmessage.h"
#include "reader/doctext.h"

namespace talmo {

class Classes;
class IDocument;

class DocObject {
public:
    DocObject(IDocument& document, std::size_t order) : m_document(&document), m_order(order) {}
    DocObject(const DocObject&) = delete;
    DocObject& operator=(const DocObject&) = delete;

    void setName(DocText name);
    void setQuid(DocText quid);
    void setPersistence(DocText persistence);
    // Appends a message with synchronization Other and nothing else set; valid until the
    // next call.
    DocMessage& newMessage();

    const char* name() const { return m_name; }
    const char* quid() const { return m_quid; }
    const char* persistence() const { return m_persistence; }
    const std::vector<DocMessage>& messages() const { return m_messages; }
    std::vector<DocMessage>& messages() { return m_messages; }
    std::size_t order() const { return m_order; }

    Classes* classifier = nullptr;          // the object's class
    const char* classifierQuid = nullptr;   // the class id, kept while the class is unknown
    bool multi = false;
    bool creationObj = false;

private:
    IDocument* m_document;
    std::size_t m_order;
    const char* m_name = nullptr;
    const char* m_quid = nullptr;
    const char* m_persistence = nullptr;
    std::vector<DocMessage> m_messages;
};

} // namespace talmo
