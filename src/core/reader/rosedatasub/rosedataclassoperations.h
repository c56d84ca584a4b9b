// Reads an operation record ("object Operation") into the current classifier.
#pragma once

#include "reader/rosedatasub/irosedata.h"

namespace talmo {

class RoseDataClassOperations : public IRoseData {
public:
    int parse(IDocument& document, const RoseMdlNode& node) override;
};

} // namespace talmo
