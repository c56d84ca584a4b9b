// Reads a line drawn between two views of a diagram ("object TransView", "object
// SelfTransView", "object AttachView", "object ModVisView", "object ConnectionView"): the
// views it joins by their at-sign numbers, from the client to the supplier, with its label.
#pragma once

#include <string>

#include "reader/diagram.h"
#include "reader/rosedatasub/irosedata.h"

namespace talmo {

class RoseDataDiagramConnector : public IRoseData {
public:
    explicit RoseDataDiagramConnector(Diagram::Connector::Kind kind) : m_kind(kind) {}
    int parse(IDocument& document, const RoseMdlNode& node) override;

private:
    Diagram::Connector::Kind m_kind;
};

} // namespace talmo
