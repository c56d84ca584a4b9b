// Reads a collaboration object ("object Object") with the messages it sends over its links.
#pragma once

#include "reader/rosedatasub/irosedata.h"

namespace talmo {

class DocObject;

class RoseDataObject : public IRoseData {
public:
    int parse(IDocument& document, const RoseMdlNode& node) override;

private:
    void readLink(IDocument& document, DocObject& object, const RoseMdlNode& link);
    void readMessage(IDocument& document, DocObject& object, const RoseMdlNode& message);

    // The receiver of the link read last; a link without its own receiver keeps it.
    const char* m_linkReceiver = nullptr;
};

} // namespace talmo
