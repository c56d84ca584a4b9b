// Reads a class, actor or use case record ("object Class", "object UseCase") into a new
// classifier of the document, with its package and the collaborations that own its
// interaction diagrams.
#pragma once

#include "reader/rosedatasub/irosedata.h"

namespace talmo {

class Classes;

class RoseDataClass : public IRoseData {
public:
    int parse(IDocument& document, const RoseMdlNode& node) override;

private:
    void readPackage(IDocument& document, Classes& classifier, const RoseMdlNode& node);
};

} // namespace talmo
