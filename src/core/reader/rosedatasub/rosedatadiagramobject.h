// Reads a use case view ("object UseCaseView"): a classifier placed on the current diagram
// at its location, with its label; made for packages, a category view ("object
// CategoryView"): the package its quidu and label name; made for notes, a note view ("object
// NoteView"): its text, the label, lines kept.
#pragma once

#include "reader/rosedatasub/irosedata.h"

namespace talmo {

class RoseDataDiagramObject : public IRoseData {
public:
    enum Shows { Classifiers, Packages, Notes };
    explicit RoseDataDiagramObject(Shows shows = Classifiers) : m_shows(shows) {}
    int parse(IDocument& document, const RoseMdlNode& node) override;

private:
    Shows m_shows;
};

} // namespace talmo
