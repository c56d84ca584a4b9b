// Reads an attribute record ("object ClassAttribute") into the current classifier.
#pragma once

#include "reader/rosedatasub/irosedata.h"

namespace talmo {

class RoseDataClassAttributes : public IRoseData {
public:
    int parse(IDocument& document, const RoseMdlNode& node) override;
};

} // namespace talmo
