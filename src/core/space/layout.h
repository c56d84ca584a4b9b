// Where the top-level diagrams stand, for every reader: use case diagrams in a row above the
// class diagrams, and below them a row of the sequence diagrams no element holds (in Rose
// models also the diagrams of other kinds), all tilted back alike. A Rose model lays each row
// out from the middle outwards, right and left in turn; XMI models and generated diagrams lay
// theirs out leftwards from the middle.
#pragma once

#include <cstddef>

#include "uml/iuodiagram.h"
#include "uml/umlcodes.h"

namespace talmo::layout {

constexpr float useCaseRowY = 30.0f;
constexpr float classRowY = -35.0f;
constexpr float lowerRowY = -100.0f;
constexpr float diagramTilt = IUODiagram::tilt;

constexpr float middleOutStep = 81.0f;
constexpr float leftwardStep = 56.0f;

// The x of a row's place-th diagram (from 0), from the middle outwards: 0, 81, -162, 243, ...
constexpr float middleOutX(std::size_t place)
{
    const float distance = static_cast<float>(place) * middleOutStep;
    return place % 2 != 0 ? distance : -distance;
}

// Use case, state and activity diagrams stand in the use case row; class, component and
// deployment diagrams in the class row.
constexpr bool inUseCaseRow(int type)
{
    return type == ObjectType::UseCaseDiagram || type == ObjectType::StateDiagram ||
           type == ObjectType::ActivityDiagram;
}

// The x of a row's place-th diagram (from 0), leftwards: 0, -56, -112, ...
constexpr float leftwardX(std::size_t place)
{
    return 0.0f - static_cast<float>(place) * leftwardStep;
}

} // namespace talmo::layout
