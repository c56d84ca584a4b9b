// What the XMI mapping remembers while one file is read: the open elements with what was
// made for them, and the records of associations, relations, classifier roles,
// collaborations and messages that are connected only after the whole file has been read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace talmo {

class IUML;
class IUObject;
struct XmiAssociation;
struct XmiAssociationEnd;
struct XmiClassifierRole;
struct XmiCollaboration;
struct XmiStateMachine;
struct XmiTransition;
struct XmiRelation;
struct XmiProperty;
struct XmiInteraction;

// An open element, as its descendants see it.
struct XmiElement {
    IUML* object = nullptr;                     // the object made for it
    XmiAssociation* association = nullptr;     // for an association element
    XmiAssociation* endOf = nullptr;           // for an association end element: its association
    // XMI 1.0, where an end names its classifier and itself in sub-elements: the end this
    // element fills (the end element), or whose classifier a reference in it names (its
    // type property).
    XmiAssociationEnd* end = nullptr;
    XmiAssociationEnd* endType = nullptr;
    XmiCollaboration* collaboration = nullptr; // for a collaboration element
    XmiRelation* relation = nullptr;           // for a generalization or dependency element
    // For an end element inside a relation element (UML:Dependency.client): the end's ids.
    std::vector<std::string>* relationEnd = nullptr;
    // XMI 2: a property (an attribute or association end), whose type and multiplicity its
    // sub-elements may give; an interaction; whether the element is in an xmi:Extension (a
    // tool's own data, where xmi:type names no element of the model).
    XmiProperty* property = nullptr;
    XmiInteraction* interaction = nullptr;
    bool inExtension = false;
    // In an xmi:Extension: a diagram of Enterprise Architect, made once its properties tell
    // its kind and name.
    bool extensionDiagram = false;
    // A shape of a notation diagram: its index among the diagram's shapes.
    int notationShape = -1;
    // An Umbrello message widget, whose floating text is the message's.
    bool umbrelloMessage = false;
    // Diagram interchange: a UML:Diagram still to learn its kind, and the parts of a graph
    // node (1: its position, 2: its size, 3: its bridge's element).
    bool interchangeDiagram = false;
    unsigned char interchangePart = 0;
    // A classifier role element, whose tagged values may tell its kind.
    XmiClassifierRole* role = nullptr;
    // A state machine or activity, whose states and transitions its descendants are; a
    // transition, and which of its parts an element inside it gives (1: the trigger, 2: the
    // guard, 3: the effect); XMI 1.x: the top state of a state machine, which is not drawn.
    XmiStateMachine* machine = nullptr;
    XmiTransition* transition = nullptr;
    unsigned char transitionPart = 0;
    bool machineTop = false;
};

struct XmiClassifierRole {
    std::string id;
    std::string base; // the classifier the role stands for
    std::string name;
    // Enterprise Architect's element type for a role that stands for no classifier of the
    // model ("Requirement", "Package"), from its ea_stype tagged value.
    std::string eaType;
};

struct XmiAssociationEnd {
    std::string participant; // the classifier's id
    std::string id;
    std::string label; // the end's name, or its multiplicity
    bool claimed = false; // an XMI 1.0 end element took it, its classifier still to come
};

struct XmiAssociation {
    std::string id;
    std::string name;
    XmiAssociationEnd end1;
    XmiAssociationEnd end2;
    // XMI 2: the properties that are its ends, by id, in the order written; and those it
    // owns itself, for an exporter that leaves the ends unnamed.
    std::vector<std::string> memberEnds;
    std::vector<std::string> ownedEnds;
};

// XMI 2: a property, kept for the association ends and lifelines that name it.
struct XmiProperty {
    std::string type; // the classifier's id
    std::string name;
    std::string lower, upper; // its multiplicity's bounds as written
};

// An Umbrello sequence diagram: its object widgets by their own ids (the participant and the
// object's name) and its message widgets, drawn down the diagram by their y.
struct XmiUmbrelloSequence {
    IUObject* diagram = nullptr;
    struct Lifeline {
        std::string localId;
        IUObject* participant = nullptr;
        std::string name;
    };
    struct Message {
        std::string from, to; // the object widgets' own ids
        std::string text;
        float y = 0.0f;
    };
    std::vector<Lifeline> lifelines;
    std::vector<Message> messages;
};

// XMI 2: an interaction, shown as a sequence diagram of its lifelines and messages.
struct XmiInteraction {
    IUObject* diagram = nullptr;
    struct Lifeline {
        std::string id;
        std::string name;
        std::string represents; // a property, whose type heads the lifeline
    };
    struct Message {
        std::string name;
        std::string sendEvent, receiveEvent; // occurrences, by id
        bool reply = false;
    };
    std::vector<Lifeline> lifelines;
    std::vector<Message> messages;
};

// A state machine or activity: its diagram is made at the end, its states (and an
// activity's nodes) laid out in the order their transitions lead through them.
struct XmiStateMachine {
    std::string id;
    std::string name;
    std::string owner; // the classifier or package that holds it, by id
    bool activity = false;
    std::vector<IUObject*> vertices;
};

// A transition (or an activity's edge) between two vertices, with the parts of its label.
struct XmiTransition {
    XmiStateMachine* machine = nullptr;
    std::string source, target; // the vertices' ids
    std::string name;
    std::vector<std::string> events; // the triggers' events, by id
    std::string trigger, guard, effect;
};

// A comment, shown as a note, and the elements it is attached to.
struct XmiComment {
    IUObject* note = nullptr;
    std::vector<std::string> annotated;
};

// A generalization or dependency element. Each end is a list because a dependency may name
// several clients or suppliers; every pair of them is a relation.
struct XmiRelation {
    enum Kind { Generalization, Dependency, Include, Extend };
    Kind kind = Dependency; // which names its ends have
    std::string name;
    std::vector<std::string> from; // the child, client, including or extending element
    std::vector<std::string> to;   // the parent, supplier, included or extended element
};

struct XmiMessage {
    std::string sender; // ids of classifier roles (or of classifiers)
    std::string receiver;
    std::string id;
    std::string name;
    std::string activator;
    bool done = false; // made into a sequence-diagram message, or used as a reply
};

struct XmiCollaboration {
    std::size_t order = 0;       // its place among the collaborations of the file
    IUObject* owner = nullptr;   // the object two levels up; may be null
    IUObject* diagram = nullptr; // the sequence diagram shown for it
    std::vector<std::string> interactionIds;
    std::string id;
    std::string name;
    std::vector<XmiMessage> messages; // in file order
};

} // namespace talmo
