// Reads one end of an association ("object Role"): the text that labels that end, its role
// name, else its multiplicity, kept by the role's quid for the association's view.
#pragma once

#include "reader/rosedatasub/irosedata.h"

namespace talmo {

class RoseDataRole : public IRoseData {
public:
    int parse(IDocument& document, const RoseMdlNode& node) override;
};

} // namespace talmo
