// One classifier (or package, note or other figure) shown on a diagram, with its place on the
// diagram.
#pragma once

#include "graphics/vector3.h"

namespace talmo {

class Classes;

struct DiagramView {
    enum Kind { KindOther = -1, KindActor = 8, KindIcon = 17 };
    // The forms of the figures of state, activity, component and deployment diagrams.
    enum Figure {
        NoFigure = -1,
        FigureState,
        FigureInitial,
        FigureFinal,
        FigureChoice,
        FigureHistory,
        FigureActionState,
        FigureDecision,
        FigureBar,
        FigureSwimlane,
        FigureComponent,
        FigureNode
    };

    int kind = KindOther;            // from the icon style
    Classes* classifier = nullptr;   // the classifier shown
    Vector3 location;                // (x, y, 0) in diagram coordinates: the view's centre
    float width = 0.0f, height = 0.0f; // the view's box in diagram coordinates; 0 when absent
    const char* label = nullptr;     // pool text
    const char* quidu = nullptr;     // pool text: id of the classifier shown; null when absent
    long id = 0;                     // the view's at-sign number; 0 when absent
    bool package = false;            // a package's view: no classifier; quidu and label name it
    bool note = false;               // a note's view: the label is its text
    bool object = false;             // an object's view: the quidu names the object
    // A figure's view (a state, an activity, a component, a node): its form; the label names
    // it and the quidu tells the element it shows.
    Figure figure = NoFigure;
    bool upright = false;            // a fork or join bar standing upright
    long parentId = 0;               // the at-sign number of the swimlane the view stands in
};

} // namespace talmo
