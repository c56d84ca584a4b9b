// What each XMI element means for the 3D model: elements are turned into the UML objects of
// the space in file order, parents before children, and attached to their owners there.
// Associations, generalizations, dependencies and sequence-diagram messages join objects from
// anywhere in the file, so they are collected and connected by the final passes once the file
// is read.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "reader/xmi/xmirecords.h"
#include "reader/xmi/xmitag.h"

namespace talmo {

class IProgressView;
class Space;
class StringList;

class XmiMapping {
public:
    XmiMapping(Space& space, StringList& pool, IProgressView& progress);

    // Maps one element. open holds the elements that enclose it, its parent last; what the
    // element makes is recorded in element for its descendants.
    void map(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element);
    // An element that held only text, at its end tag: a name written as an element
    // (<name>Book</name>, <Foundation.Core.ModelElement.name>) names the element it is in.
    // open still holds the element itself, last.
    void mapText(std::string_view tagName, std::string_view text, std::span<const XmiElement> open);
    // Whether an element of this name may give a name as its text (cheap; for the reader).
    static bool mayHoldName(std::string_view tagName)
    {
        return tagName.ends_with("name") || tagName.ends_with("exporter") || tagName == "XMI.field" ||
               tagName.ends_with("lower") || tagName.ends_with("upper") || tagName.ends_with("multiplicity") ||
               tagName.ends_with("body");
    }
    // An element of a Papyrus .notation file read with an Eclipse UML2 model: its class and
    // use case diagrams, with the shapes at their bounds. modelFileName tells the elements of
    // this model from those of other files.
    void mapNotation(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element,
                     std::string_view modelFileName);
    // An element of an ArgoUML PGML diagram read with the model: class and use case diagrams,
    // with the figures of the model's elements at their bounds.
    void mapPgml(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element);
    // The end of a document read with the model: its last diagram's shapes are placed.
    void endSideDocument() { placeNotationShapes(); }
    // The final passes, in this order: associations, generalizations, relation elements,
    // sequence diagrams; then the sequence diagrams that no shown element holds are placed in
    // their row.
    void finish();
    // Relations that relation elements named but could not be built: a pair with an end
    // that names no object, or an element without one of its ends.
    std::size_t unresolvedRelations() const { return m_unresolvedRelations; }

    // Which package directly holds each class, use case and actor (null: the model itself,
    // or an owner that is no package), and the name of the outermost model element. Diagrams
    // made for a model that has none are drawn up from this.
    // Classes made to head lifelines that name no classifier (XMI 2) are shown on their
    // sequence diagrams only.
    struct Ownership {
        std::unordered_map<const IUObject*, IUObject*> packageOf;
        std::string modelName;
        std::unordered_set<const IUObject*> lifelineClasses;
    };
    const Ownership& ownership() const { return m_ownership; }
    // Whether the file is XMI 2 (its root is xmi:XMI, or names an XMI 2 version).
    bool isXmi2() const { return m_xmi2; }
    // The format as people name it: "XMI 2.1 (Enterprise Architect)", "XMI 1.2 (Umbrello)".
    std::string formatName() const;
    // XMI 2: references into other files (href), which are not read: the types of library
    // and profile elements, elements of other models.
    std::size_t outsideReferences() const { return m_outsideReferences; }

private:
    // Elements named without a prefix ("Class"), as the earliest XMI 1.0 exporters wrote them:
    // told by the first element of the content. Until then, where XMI.content's elements stand.
    bool m_unprefixed = false;
    std::size_t m_contentDepth = 0;
    bool m_xmi2 = false;
    std::size_t m_outsideReferences = 0;
    // XMI 1.0 multiplicities as element text: the end a range's lower bound labelled, and
    // that bound, for the upper bound that may follow.
    XmiAssociationEnd* m_rangeEnd = nullptr;
    std::string m_rangeLower;
    void mapMultiplicityText(std::string_view tagName, std::string_view value, std::span<const XmiElement> open);
    // What the file says of itself: its XMI version, the tool that wrote it, and whether
    // its UML namespace is Eclipse UML2's.
    std::string m_xmiVersion;
    std::string m_exporter;
    bool m_eclipseUml2 = false;
    void noteFormat(const XmiTag& tag, bool root);
    // An Enterprise Architect diagram in an xmi:Extension until its properties make it, or a
    // diagram interchange diagram until its semantic model tells its kind.
    struct ExtensionDiagram {
        std::string id;
        std::string owner;
        std::string name;
    };
    ExtensionDiagram m_extensionDiagram;
    // The shapes of the notation or diagram interchange diagram being read; placed at its
    // end, when the bounds of the shapes that hold others (written after those in a notation)
    // are known. A shape's place is relative to the shape it is drawn in.
    struct NotationShape {
        int parent = -1; // the shape it is drawn in
        std::string subject;
        float x = 0.0f, y = 0.0f, width = -1.0f, height = -1.0f;
        int fields = 0; // diagram interchange: the position's and size's numbers read so far
    };
    IUObject* m_notationDiagram = nullptr;
    // GenMyModel's diagrams, at the start of the file: their widgets are placed once the
    // elements they show are made.
    struct PendingWidget {
        IUObject* diagram;
        std::string subject;
        float x, y, width, height;
    };
    IUObject* m_widgetDiagram = nullptr;
    std::vector<PendingWidget> m_pendingWidgets; // also Enterprise Architect's shapes of stubs
    bool m_finishing = false; // the final passes have begun: nothing waits any longer
    std::deque<XmiUmbrelloSequence> m_umbrelloSequences;

    bool m_umbrelloExtension = false; // the xmi:Extension being read is Umbrello's
    std::vector<NotationShape> m_notationShapes;
    void placeNotationShapes();
    // The shape an open element stands for; null when it is none, or one of a diagram whose
    // shapes were placed already (a diagram written inside a shape).
    NotationShape* notationShape(int index)
    {
        return index >= 0 && static_cast<std::size_t>(index) < m_notationShapes.size()
                   ? &m_notationShapes[static_cast<std::size_t>(index)]
                   : nullptr;
    }

    enum class Rule;
    struct Reference;

    // The rule of an element: of its name after "UML:", after an XMI 1.0 package path
    // ("Foundation.Core.Class"), or as written in a file whose content names its elements
    // without a prefix ("Class", in the letter case of the metamodel).
    Rule ruleOf(std::string_view tagName) const;
    void mapObject(Rule rule, const XmiTag& tag, std::span<const XmiElement> open, XmiElement& element);
    void showSequenceDiagram(IUObject* diagram);
    Reference readReference(const XmiTag& tag);
    void mapClassifierRole(const XmiTag& tag, XmiElement& element);
    // Enterprise Architect's elements that diagrams show but the model holds in no form of
    // its own: a package by its element id (EAID_ for its EAPK_), a package of another file
    // (an EAStub), a requirement (a classifier role that stands for no classifier). Made the
    // first time a diagram shows one; null for any other id.
    IUObject* eaElement(std::string_view id);

    // State machines and activities (XMI 1.x and 2 alike): a machine with its owner's id, a
    // vertex (a state, a pseudostate, an activity's node) of the enclosing machine drawn in
    // the given form (a UOFigure::Form), a transition or edge between two vertices, the parts
    // of a transition's label inside it, a comment with the elements it is attached to.
    void mapMachine(bool activity, std::string_view id, std::string_view name, std::string_view owner,
                    XmiElement& element);
    void mapVertex(int form, std::string_view id, std::string_view name, std::span<const XmiElement> open,
                   XmiElement& element);
    void mapTransition(std::string_view name, std::string_view source, std::string_view target,
                       std::span<const XmiElement> open, XmiElement& element);
    void mapTransitionPart(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element);
    void mapComment(std::string_view id, std::string_view text, std::string_view annotated, XmiElement& element);
    // A note's text, which names it too (on one line).
    void setNoteText(IUObject* note, std::string_view text);
    // A component (66) or node (67), drawn as its figure.
    void mapFigure(int type, std::string_view id, std::string_view name, XmiElement& element);
    // The element form of XMI 1.x: the rules of state machines, comments, components and nodes.
    void mapBehaviour(Rule rule, const XmiTag& tag, std::span<XmiElement> open, XmiElement& element);
    // The same for XMI 2, by the element's metaclass; false for a metaclass of none of these.
    bool mapXmi2Behaviour(std::string_view type, const XmiTag& tag, std::span<XmiElement> open, XmiElement& element);
    // The final passes of the above: each machine's diagram with its vertices laid out and its
    // transitions labelled; each comment's rods to what it is attached to.
    void buildStateMachines();
    void connectComments();
    void mapAssociation(const XmiTag& tag, XmiElement& element);
    void mapAssociationEnd(const XmiTag& tag, std::span<const XmiElement> open, XmiElement& element);
    void mapEndType(const XmiTag& tag, const XmiElement& parent, XmiElement& element);
    void mapMultiplicity(const XmiTag& tag, std::span<const XmiElement> open);
    void mapCollaboration(const XmiTag& tag, std::span<const XmiElement> open, XmiElement& element);
    void mapInteraction(const XmiTag& tag, std::span<const XmiElement> open);
    void mapMessage(const XmiTag& tag, std::span<const XmiElement> open);
    void mapRelation(Rule rule, const XmiTag& tag, XmiElement& element);
    void mapRelationEnd(const XmiTag& tag, const XmiElement& parent, XmiElement& element);
    void mapDiagramElement(const XmiTag& tag, std::span<const XmiElement> open);
    // UML 1.4 diagram interchange (Poseidon): UML:Diagram with its semantic model's type,
    // UML:GraphNode with position and size, each naming its element through a bridge.
    // Returns whether the element was one of these.
    bool mapInterchange(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element);
    void mapInterchangeField(std::string_view text, std::span<const XmiElement> open);
    // Shows the object with this id on the diagram, its box's top left corner at x, y in the
    // file's units (a lifeline's head at x in the row of heads).
    void placeOnDiagram(IUObject* diagram, std::string_view subject, float x, float y, float width, float height);
    // The object that holds an element: two levels up in XMI 1.x (Class, Classifier.feature,
    // Attribute), the nearest in XMI 2 (packagedElement, ownedAttribute).
    IUObject* holder(std::span<const XmiElement> open) const;

    // XMI 2: the metaclass an element stands for, by its xmi:type, its name, or the
    // property it fills; and the mapping of each kind onto the forms of XMI 1.x.
    void mapXmi2(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element);
    void mapXmi2Reference(const XmiTag& tag, std::string_view property, XmiElement& parent);
    void mapXmi2Extension(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element);
    void mapXmi2Property(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element);
    void mapXmi2Relation(Rule rule, const XmiTag& tag, std::span<XmiElement> open, XmiElement& element);
    void mapXmi2Interaction(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element);
    // Umbrello's own diagrams (in its XMI.extension, or XMI 2's xmi:Extension): class, use
    // case and sequence diagrams with their widgets where the file shows them.
    void mapUmbrello(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element);
    void buildUmbrelloSequences();
    // XMI 2's association ends, from the properties their associations name.
    void resolveMemberEnds();
    void buildInteractions();

    void connectAssociations();
    void connectGeneralizations();
    void connectRelations();
    // Builds a generalization from subclass to superclass unless the pair has one already.
    void connectGeneralization(IUObject* subclass, IUObject* superclass);
    void buildSequenceDiagrams();
    // The name of who holds each sequence diagram (its collaboration's owner).
    using Holders = absl::flat_hash_map<const IUObject*, const char*>;
    void placeUnshownSequenceDiagrams(const Holders& holders);

    // The object with this key; null for an empty key or an item without a body.
    IUObject* objectByKey(std::string_view key) const;
    // The id of the element or package an object's element names as its owner; null for none.
    const char* ownerIdOf(const IUObject* object) const
    {
        const auto found = m_ownerIds.find(object);
        return found == m_ownerIds.end() ? nullptr : found->second;
    }
    // The object a message end or diagram subject names: by its key, else through the
    // classifier role it names.
    IUObject* participant(std::string_view id) const;
    // The first classifier role whose id or base is id: its base when its id matched, else
    // its id; empty when none matches.
    std::string_view roleLookup(std::string_view id) const;
    // The name of that first role; empty when none matches.
    std::string_view roleName(const char* id) const;
    const XmiClassifierRole* firstRole(std::string_view id) const;
    const char* intern(std::string_view text);
    const char* internOrNull(std::string_view text) { return text.empty() ? nullptr : intern(text); }
    void status(std::string_view text);

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    template <typename T>
    using Index = std::unordered_map<std::string, T, Hash, std::equal_to<>>;

    Space& m_space;
    StringList& m_pool;
    IProgressView& m_progress;
    std::vector<IUObject*> m_created; // in creation order
    // The owner ids the elements name ("owner", and a package's "namespace"), kept here
    // rather than in the space's objects: only the mapping reads them.
    absl::flat_hash_map<const IUObject*, const char*> m_ownerIds;
    std::deque<XmiClassifierRole> m_roles;
    Index<std::size_t> m_roleById; // the first role with each id and with each base
    Index<std::size_t> m_roleByBase;
    std::deque<XmiAssociation> m_associations;
    std::deque<XmiCollaboration> m_collaborations;
    Index<std::set<std::size_t>> m_collaborationsByInteraction; // collaborations by their interactions' ids
    Ownership m_ownership;
    std::deque<XmiRelation> m_relations;
    std::unordered_set<std::string, Hash, std::equal_to<>> m_relationIds; // of the relation elements read
    struct PairHash {
        std::size_t operator()(const std::pair<IUObject*, IUObject*>& pair) const
        {
            const std::hash<IUObject*> hash;
            return hash(pair.first) ^ (hash(pair.second) * 31u);
        }
    };
    std::unordered_set<std::pair<IUObject*, IUObject*>, PairHash> m_generalizationPairs; // (subclass, superclass)
    std::size_t m_unresolvedRelations = 0;
    // Objects by their xmi.uuid, by which ArgoUML's diagrams name them.
    Index<IUObject*> m_byUuid;
    // Enterprise Architect's stubs of packages of other files: their names by id; and the
    // elements made for its diagrams, by the id they show.
    Index<std::string> m_eaPackageStubs;
    Index<IUObject*> m_eaElements;
    std::deque<XmiProperty> m_properties;
    Index<XmiProperty*> m_propertyById;
    std::deque<XmiInteraction> m_interactions;
    std::deque<XmiStateMachine> m_machines;
    std::deque<XmiTransition> m_transitions;
    std::deque<XmiComment> m_comments;
    Index<std::string> m_eventNames; // the names of events, by id
    Index<std::string> m_eventCalls; // XMI 2: the signal or operation of an event, by id
    // XMI 2 occurrences of messages: the lifeline each covers, and its place in the file.
    Index<std::pair<std::string, std::size_t>> m_occurrences;
};

} // namespace talmo
