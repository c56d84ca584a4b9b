// Reads a superclass or uses record of the current classifier ("object Inheritance_Relationship",
// "object Uses_Relationship") into a relation from that classifier.
#pragma once

#include "reader/rosedatasub/irosedata.h"

namespace talmo {

class RoseDataClassRelations : public IRoseData {
public:
    int parse(IDocument& document, const RoseMdlNode& node) override;
};

} // namespace talmo
