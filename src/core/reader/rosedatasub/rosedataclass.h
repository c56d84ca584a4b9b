// Reads a class, actor or use case record ("object Class", "object UseCase") into a new
// classifier of the document, with the collaborations that own its interaction diagrams.
#pragma once

#include "reader/rosedatasub/irosedata.h"

namespace talmo {

class RoseDataClass : public IRoseData {
public:
    int parse(IDocument& document, const RoseMdlNode& node) override;
};

} // namespace talmo
