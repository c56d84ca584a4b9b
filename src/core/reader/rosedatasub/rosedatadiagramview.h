// The shared part of the parsers of relations drawn on a diagram: connects the classifiers
// of the two views that a relation view joins, with the relation's label.
#pragma once

#include <string>

#include "reader/rosedatasub/irosedata.h"

namespace talmo {

class RoseDataDiagramView : public IRoseData {
protected:
    // Adds the relation of kind relationKind from the classifier of the view secondId to
    // that of the view firstId, both on the current diagram; otherwise gives
    // RelationEndsNotOnDiagram.
    int addRelation(IDocument& document, const RoseMdlNode& node);

    int relationKind = 0;
    long firstId = 0;
    long secondId = 0;

private:
    std::string m_label;
};

} // namespace talmo
