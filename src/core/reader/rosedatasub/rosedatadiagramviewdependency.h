// Reads a dependency drawn on a diagram ("object DependencyView") into a relation from the
// classifier of its supplier view to that of its client view.
#pragma once

#include "reader/rosedatasub/rosedatadiagramview.h"

namespace talmo {

class RoseDataDiagramViewDependency : public RoseDataDiagramView {
public:
    int parse(IDocument& document, const RoseMdlNode& node) override;
};

} // namespace talmo
