// One diagram of a Rose model in the document model: a class, use case, interaction, state,
// activity, component or deployment diagram with the views, lifelines, messages and lines
// between views it shows.
#pragma once

#include <cstddef>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "graphics/vector3.h"
#include "reader/diagramitem.h"
#include "reader/diagramview.h"
#include "reader/docmessage.h"
#include "reader/doctext.h"

namespace talmo {

class DocObject;
class IDocument;

class Diagram {
public:
    enum Kind {
        KindOther = 18,
        KindUseCase = 19,
        KindClass = 20,
        KindInteraction = 21,
        KindState = 22,
        KindActivity = 23,
        KindComponent = 24,
        KindDeployment = 25,
        KindObject = 26 // a collaboration drawn with its objects
    };
    // A line drawn between two views of the diagram: a transition, a note's attachment, a
    // dependency between components or a connection between nodes.
    struct Connector {
        enum Kind { Transition, Attachment, Dependency, Connection };
        Kind kind = Transition;
        long fromId = 0; // the views' at-sign numbers
        long toId = 0;
        const char* label = nullptr; // pool text; null without one
        const char* quid = nullptr;  // pool text: the model element it shows; null without one
    };

    Diagram(IDocument& document, std::size_t order) : m_document(&document), m_order(order) {}
    Diagram(const Diagram&) = delete;
    Diagram& operator=(const Diagram&) = delete;

    void setName(DocText name);
    void setTitle(DocText title);
    void setQuid(DocText quid);
    void setKind(int kind) { m_kind = kind; }
    // The at-sign number of the collaboration this diagram belongs to; 0 for none.
    void setMechanism(long mechanism);
    void setOrigin(float x, float y) { m_origin = {x, y, 0.0f}; }

    void addView(const DiagramView& view);
    // Appends a lifeline, not destroyed.
    void addDiagramItem(DocObject* object, DocText name, long id, int kind, DocText objectQuid = {});
    // The first view or lifeline with that at-sign number, or null. Valid until the next add.
    DiagramView* findViewById(long id);
    DiagramItem* findItemById(long id);
    void addMessageCopy(const DocMessage& message) { m_messages.push_back(message); }
    void addConnector(const Connector& connector) { m_connectors.push_back(connector); }
    // The quid of the classifier whose state machine holds the diagram; null for none.
    void setOwnerQuid(const char* quid) { m_ownerQuid = quid; }

    int kind() const { return m_kind; }
    const char* name() const { return m_name; }
    const char* title() const { return m_title; }
    const char* quid() const { return m_quid; }
    long mechanism() const { return m_mechanism; }
    const Vector3& origin() const { return m_origin; }
    const std::vector<DiagramView>& views() const { return m_views; }
    std::size_t viewCount() const { return m_views.size(); }
    const DiagramView* viewAt(std::size_t i) const { return i < m_views.size() ? &m_views[i] : nullptr; }
    std::vector<DiagramItem>& items() { return m_items; }
    const std::vector<DiagramItem>& items() const { return m_items; }
    std::size_t itemCount() const { return m_items.size(); }
    const DiagramItem* itemAt(std::size_t i) const { return i < m_items.size() ? &m_items[i] : nullptr; }
    // The interaction's messages, in lifeline order, filled when loading ends.
    std::vector<DocMessage>& messages() { return m_messages; }
    const std::vector<DocMessage>& messages() const { return m_messages; }
    std::size_t order() const { return m_order; }
    const std::vector<Connector>& connectors() const { return m_connectors; }
    const char* ownerQuid() const { return m_ownerQuid; }
    // Frees the views and connectors: the builder calls it once it has placed them.
    void releaseViews()
    {
        std::vector<DiagramView>().swap(m_views);
        std::vector<Connector>().swap(m_connectors);
        absl::flat_hash_map<long, std::size_t>().swap(m_viewIndex);
    }

private:
    IDocument* m_document;
    std::size_t m_order;
    long m_mechanism = 0;
    int m_kind = KindOther;
    const char* m_name = nullptr;
    const char* m_title = nullptr;
    const char* m_quid = nullptr;
    const char* m_ownerQuid = nullptr;
    Vector3 m_origin;
    std::vector<DiagramView> m_views;
    std::vector<DiagramItem> m_items;
    std::vector<DocMessage> m_messages;
    std::vector<Connector> m_connectors;
    // At-sign number -> index of the first view or lifeline with it.
    absl::flat_hash_map<long, std::size_t> m_viewIndex;
    absl::flat_hash_map<long, std::size_t> m_itemIndex;
};

} // namespace talmo
