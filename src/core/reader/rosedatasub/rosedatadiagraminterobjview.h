// Reads the lifelines of an interaction diagram ("object InterObjView") and their destruction
// markers ("object Destruction_Marker") into the current diagram.
#pragma once

#include "reader/rosedatasub/irosedata.h"

namespace talmo {

class RoseDataDiagramInterObjView : public IRoseData {
public:
    int parse(IDocument& document, const RoseMdlNode& node) override;
};

} // namespace talmo
