/*
 * Turns the shared integer codes into the Finnish or English texts of the action log. Each of the
 * three functions is a plain switch over one code table, with no shared state and no order of
 * calls. The result points to a string literal: it is never null, stays valid for the whole run
 * and must not be freed or written to.
 */
#include "uml/umlcodes.h"

namespace talmo {

// Unset, Any and Link have no case, as they name no kind of object to show, so they get the
// default text just as an unknown number does.
const char* objectTypeText(int type)
{
    switch (type) {
    case ObjectType::Class: return "<luokka>";
    case ObjectType::Operation: return "<metoodi>";
    case ObjectType::Attribute: return "<atribuutti>";
    case ObjectType::Actor: return "<actor>";
    case ObjectType::UseCase: return "<käyttötapaus>";
    case ObjectType::ClassDiagram: return "<luokkakaavio>";
    case ObjectType::UseCaseDiagram: return "<käyttötapauskaavio>";
    case ObjectType::SequenceDiagram: return "<sekvenssikaavio>";
    case ObjectType::Package: return "<paketti>";
    case ObjectType::Dependency: return "<riippuvuus>";
    case ObjectType::Generalization: return "<periytyvyys>";
    case ObjectType::Association: return "<assosisaatio>";
    case ObjectType::StateDiagram: return "<tilakaavio>";
    case ObjectType::ActivityDiagram: return "<aktiviteettikaavio>";
    case ObjectType::ComponentDiagram: return "<komponenttikaavio>";
    case ObjectType::DeploymentDiagram: return "<sijoittelukaavio>";
    case ObjectType::State: return "<tila>";
    case ObjectType::Activity: return "<aktiviteetti>";
    case ObjectType::Component: return "<komponentti>";
    case ObjectType::Node: return "<solmu>";
    case ObjectType::Note: return "<huomautus>";
    case ObjectType::Transition: return "<siirtymä>";
    default: return "<DEFINE ERROR>";
    }
}

// Diagram (36) has no case: a command that a diagram passed on reads "ei tiedossa", the same as an
// unknown source.
const char* commandSourceText(int source)
{
    switch (source) {
    case CommandSource::ContextMenu: return "contextmenu komento";
    case CommandSource::Tree: return "puun komento";
    case CommandSource::Mouse: return "hiiren komento";
    case CommandSource::Keyboard: return "näppäimistö komento";
    case CommandSource::Toolbar: return "työkalurivi komento";
    default: return "ei tiedossa";
    }
}

// Takes Action codes, not Command codes, and the int parameter lets either through: Action::Blink
// (49) gives "vilkuta", while Command::Blink (29) falls to the default.
const char* actionText(int action)
{
    switch (action) {
    case Action::Close: return "sulje";
    case Action::Minimise: return "minimoi";
    case Action::Maximise: return "maximoi";
    case Action::ZoomIn: return "zoom in";
    case Action::ZoomOut: return "zoom out";
    case Action::LinesOn: return "piirrä viivat";
    case Action::LinesOff: return "piilota viivat";
    case Action::Blink: return "vilkuta";
    case Action::OpenSubDiagrams: return "avaa alikaaviot";
    case Action::OpenSubDiagramsAlreadyOpen: return "avaa alikaaviot (jo valmiiksi auki)";
    case Action::OpenSubDiagramsNone: return "avaa alikaaviot (ei yhtään avattavaa)";
    case Action::ShowInTree: return "näytä puussa";
    case Action::CloseAllSubDiagrams: return "sulje kaikki alikaaviot";
    default: return "tuntematon toiminto";
    }
}

} // namespace talmo
