// Reads a use case view ("object UseCaseView"): a classifier placed on the current diagram
// at its location, with its label.
#pragma once

#include "reader/rosedatasub/irosedata.h"

namespace talmo {

class RoseDataDiagramObject : public IRoseData {
public:
    int parse(IDocument& document, const RoseMdlNode& node) override;
};

} // namespace talmo
