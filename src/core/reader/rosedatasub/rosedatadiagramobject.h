// Reads a use case view ("object UseCaseView"): a classifier placed on the current diagram
// at its location, with its label; made for packages, a category view ("object
// CategoryView"): the package its quidu and label name; made for notes, a note view ("object
// NoteView"): its text, the label, lines kept.
#pragma once

#include <string>

#include "reader/diagramview.h"
#include "reader/rosedatasub/irosedata.h"

namespace talmo {

class Classes;

class RoseDataDiagramObject : public IRoseData {
public:
    enum Shows { Classifiers, Packages, Notes };
    explicit RoseDataDiagramObject(Shows shows = Classifiers) : m_shows(shows) {}
    int parse(IDocument& document, const RoseMdlNode& node) override;

protected:
    // The view's place: the centre from the child holding one "x, y" item. False without one.
    static bool readLocation(const RoseMdlNode& node, DiagramView& view);
    // A "width 260" or "height 80" line into the view's size; other lines change nothing.
    static void readSize(const char* item, DiagramView& view);
    // The label of the view's "object ItemLabel" child, interned; null without one. A label
    // equal to the name of `named` is that name, which the pool holds already.
    const char* itemLabel(IDocument& document, const RoseMdlNode& node, const Classes* named = nullptr);

private:
    Shows m_shows;
    std::string m_quidu; // the quidu's text, when read with escapes
};

} // namespace talmo
