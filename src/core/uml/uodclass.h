// A class diagram: a plane holding classes and actors.
#pragma once

#include "uml/iuodiagram.h"
#include "uml/umlcodes.h"

namespace talmo {

class UODClass : public IUODiagram {
public:
    UODClass() { setType(ObjectType::ClassDiagram); }
};

} // namespace talmo
