// The code tables the whole system shares: object types with their display texts, the
// commands user input sends to objects, and the command sources and actions of the action log.
#pragma once

namespace talmo {

namespace ObjectType {
enum : int {
    Unset = -1,
    Any = 2, // matches every type in look-ups
    Link = 3, // from a parent object to an attached child
    Class = 5,
    Operation = 6,
    Attribute = 7,
    Actor = 8,
    UseCase = 9,
    ClassDiagram = 10,
    UseCaseDiagram = 11,
    SequenceDiagram = 12,
    Package = 13,
    Dependency = 14,
    Generalization = 15,
    Association = 16,
    // Kinds of the other diagrams, from 60 so that they never meet the command, source and
    // action codes.
    StateDiagram = 60,
    ActivityDiagram = 61,
    ComponentDiagram = 62,
    DeploymentDiagram = 63,
    State = 64, // also the initial and final states, a choice, a history state
    Activity = 65, // an action state, a decision, a fork or join bar, a swimlane
    Component = 66,
    Node = 67, // a processor or a device
    Note = 68, // also its dashed rod to the element it is attached to
    Transition = 69,
};
} // namespace ObjectType

namespace Command {
enum : int {
    None = 2,
    Show = 27,
    Back = 28,
    Blink = 29,
    Lines = 30,
    // A single left click: only a diagram's minimise, maximise and close boxes answer it,
    // as they answer Show.
    Click = 31,
};
} // namespace Command

namespace CommandSource {
enum : int {
    Diagram = 36, // a diagram passing a command on to another object
    ContextMenu = 37,
    Tree = 38,
    Mouse = 39,
    Keyboard = 40,
    Toolbar = 41,
};
} // namespace CommandSource

namespace Action {
enum : int {
    Close = 42,
    Minimise = 43,
    Maximise = 44,
    ZoomIn = 45,
    ZoomOut = 46,
    LinesOn = 47,
    LinesOff = 48,
    Blink = 49,
    OpenSubDiagrams = 50,
    OpenSubDiagramsAlreadyOpen = 51,
    OpenSubDiagramsNone = 52,
    ShowInTree = 53,
    CloseAllSubDiagrams = 54,
};
} // namespace Action

// The texts written to the action log; codes outside the tables give the tables' fallbacks.
const char* objectTypeText(int type);
const char* commandSourceText(int source);
const char* actionText(int action);

// The elements of diagrams: classifiers and members, and from 64 the other diagrams' elements
// (states, activities, components, nodes, notes).
inline bool isElementType(int type) { return (type >= 5 && type <= 9) || (type >= 64 && type <= 68); }
// The diagrams (packages among them), and from 60 the state, activity, component and
// deployment diagrams.
inline bool isDiagramType(int type) { return (type >= 10 && type <= 13) || (type >= 60 && type <= 63); }
// The diagrams whose elements stand at their places on the plane: all but sequence diagrams
// and packages.
inline bool isPlacedDiagramType(int type)
{
    return type == 10 || type == 11 || (type >= 60 && type <= 63);
}
inline bool isRelationType(int type) { return (type >= 14 && type <= 16) || type == 69; }

} // namespace talmo
