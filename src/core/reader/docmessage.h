// One message of a collaboration, sent by one object to another.
#pragma once

namespace talmo {

class DocObject;

struct DocMessage {
    enum Synchronization { Simple = 0, Return = 1, Other = 2 };

    int synchronization = Other;
    // The id of the receiving object; in a diagram's copy, after loading, the receiving
    // object's name when that object is known.
    const char* receiver = nullptr;
    const char* sender = nullptr; // name of the sending object
    int ordinal = 0;
    bool creation = false;
    float sequence = 0.0f;
    const char* frequency = nullptr;
    const char* name = nullptr;
    const char* quid = nullptr;
    // The two objects themselves, where the document knows them.
    DocObject* senderObject = nullptr;
    DocObject* receiverObject = nullptr;
};

} // namespace talmo
