// A use case: a flat disc showing how many sub-diagrams it has, which open below it on a
// grid (the first large, the others small) and close again.
#pragma once

#include "uml/iuobject.h"

namespace talmo {

class UOUseCase : public IUObject {
public:
    UOUseCase();

    void draw() override;
    // 27 opens the sub-diagrams, 28 closes them all, 30 toggles the lines.
    void handleCommand(ObjectInstance* instance, int command, Scene* space, int source) override;

    // Moves the open sub-diagrams of the other use cases on the same diagram aside (opening)
    // or back (closing).
    void shiftNeighbours(ObjectInstance* instance, bool opening, Scene* space);
    // How many use cases directly below the diagram instance have their sub-diagrams open.
    static int openSiblingCount(const ObjectInstance* diagram);
    // Whether a sub-diagram of any use case on the same diagram instance is moving.
    static bool anySubDiagramBusy(const ObjectInstance* instance);

private:
    void openSubDiagrams(ObjectInstance* instance, Scene* space, int source);
    void closeSubDiagrams(ObjectInstance* instance, Scene* space, int source);
};

} // namespace talmo
