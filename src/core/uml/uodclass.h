// A class diagram: a plane holding classes and actors. The state, activity, component and
// deployment diagrams are planes of the same make, each with its own type.
#pragma once

#include "uml/iuodiagram.h"
#include "uml/umlcodes.h"

namespace talmo {

class UODClass : public IUODiagram {
public:
    explicit UODClass(int type = ObjectType::ClassDiagram) { setType(type); }
};

} // namespace talmo
