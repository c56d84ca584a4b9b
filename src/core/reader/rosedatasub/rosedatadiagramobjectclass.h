// Reads a class view ("object ClassView") the way a use case view is read.
#pragma once

#include "reader/rosedatasub/rosedatadiagramobject.h"

namespace talmo {

class RoseDataDiagramObjectClass : public RoseDataDiagramObject {};

} // namespace talmo
