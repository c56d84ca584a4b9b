// Reads an association drawn on a diagram ("object AssociationViewNew") into a relation
// between the classifiers of its two role views.
#pragma once

#include "reader/rosedatasub/rosedatadiagramview.h"

namespace talmo {

class RoseDataDiagramViewAssociation : public RoseDataDiagramView {
public:
    int parse(IDocument& document, const RoseMdlNode& node) override;
};

} // namespace talmo
