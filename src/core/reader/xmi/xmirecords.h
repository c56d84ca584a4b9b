// What the XMI mapping remembers while one file is read: the open elements with what was
// made for them, and the records of associations, classifier roles, collaborations and
// messages that are connected only after the whole file has been read.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace talmo {

class IUML;
class IUObject;
struct XmiAssociation;
struct XmiCollaboration;

// An open element, as its descendants see it.
struct XmiElement {
    IUML* object = nullptr;                     // the object made for it
    XmiAssociation* association = nullptr;     // for an association element
    XmiCollaboration* collaboration = nullptr; // for a collaboration element
};

struct XmiClassifierRole {
    std::string id;
    std::string base; // the classifier the role stands for
    std::string name;
};

struct XmiAssociationEnd {
    std::string participant; // the classifier's id
    std::string id;
    std::string label; // the end's name, or its multiplicity
};

struct XmiAssociation {
    std::string id;
    std::string name;
    XmiAssociationEnd end1;
    XmiAssociationEnd end2;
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
