// Reads a diagram record ("object ClassDiagram", "object UseCaseDiagram",
// "object InteractionDiagram") into a new diagram of the document.
#pragma once

#include "reader/rosedatasub/irosedata.h"

namespace talmo {

class RoseDataDiagram : public IRoseData {
public:
    int parse(IDocument& document, const RoseMdlNode& node) override;
};

} // namespace talmo
