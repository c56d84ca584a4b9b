// A use case diagram: a plane holding use cases and actors.
#pragma once

#include "uml/iuodiagram.h"
#include "uml/umlcodes.h"

namespace talmo {

class UODUseCase : public IUODiagram {
public:
    UODUseCase() { setType(ObjectType::UseCaseDiagram); }
};

} // namespace talmo
