// Reads a use case view ("object UseCaseView"): a classifier placed on the current diagram
// at its location, with its label; or, made for packages, a category view ("object
// CategoryView"): the package its quidu and label name.
#pragma once

#include "reader/rosedatasub/irosedata.h"

namespace talmo {

class RoseDataDiagramObject : public IRoseData {
public:
    explicit RoseDataDiagramObject(bool packages = false) : m_packages(packages) {}
    int parse(IDocument& document, const RoseMdlNode& node) override;

private:
    bool m_packages;
};

} // namespace talmo
