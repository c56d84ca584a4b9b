// One lifeline of an interaction diagram: the view of a collaboration object.
#pragma once

namespace talmo {

class DocObject;

struct DiagramItem {
    const char* name = nullptr;       // pool text: quoted name of the lifeline view
    DocObject* object = nullptr;      // the object shown; null when not found
    const char* objectQuid = nullptr; // pool text: id of the object shown, from the view
    bool destroyed = false;           // a destruction marker belongs to the lifeline
    long id = 0;                      // the view's at-sign number
    int kind = 17;                    // 8 drawn as an actor, else 17
};

} // namespace talmo
