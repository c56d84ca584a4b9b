// Reads the view of a figure on a state, activity, component or deployment diagram ("object
// StateView", "object ActivityStateView", "object DecisionView", "object SynchronizationView",
// "object Swimlane", "object ModView", "object SubSysView", "object ProcessorView", "object
// DeviceView"): its form, name, place, size and the element it shows; made for objects, an
// object's view on a collaboration's diagram ("object ObjectView").
#pragma once

#include "reader/rosedatasub/rosedatadiagramobject.h"

namespace talmo {

class RoseDataDiagramFigure : public RoseDataDiagramObject {
public:
    // A state view tells its form by its first quoted text; the others have the one given.
    enum Reads { States, Fixed, Objects };
    RoseDataDiagramFigure(Reads reads, DiagramView::Figure figure) : m_reads(reads), m_figure(figure) {}
    int parse(IDocument& document, const RoseMdlNode& node) override;

    // The form a state view's kind ("Normal", "StartState", "EndState", ...) names.
    static DiagramView::Figure stateForm(std::string_view kind);

private:
    Reads m_reads;
    DiagramView::Figure m_figure;
};

} // namespace talmo
