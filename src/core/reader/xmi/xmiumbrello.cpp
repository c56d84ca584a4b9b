#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "reader/xmi/xmimapping.h"
#include "reader/xmi/xmimappingparts.h"
#include "space/space.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"
#include "uml/uodsequence.h"

// Umbrello keeps its diagrams in its own extension: <diagram type name xmi.id> with
// <widgets> (a widget per element shown: x, y, width, height and the element's xmi.id) and,
// on sequence diagrams, <messages> of message widgets between object widgets.

namespace talmo {

namespace {

float number(std::string_view text)
{
    float value = 0.0f;
    if (text.empty() || std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc())
        return 0.0f;
    return value;
}

// The kind of a diagram by Umbrello's number for it: 1 to 3 (class, use case, sequence) in
// Umbrello 1.5 and later, 402, 401 and 403 before. Other kinds are not shown yet.
std::string_view diagramType(std::string_view type)
{
    if (type == "1" || type == "402")
        return "ClassDiagram";
    if (type == "2" || type == "401")
        return "UseCaseDiagram";
    if (type == "3" || type == "403")
        return "SequenceDiagram";
    return {};
}

} // namespace

void XmiMapping::mapUmbrello(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element)
{
    const std::string_view id = !tag.attribute("xmi.id").empty() ? tag.attribute("xmi.id") : tag.attribute("xmi:id");
    if (tag.name == "diagram") {
        const std::string_view type = diagramType(tag.attribute("type"));
        if (type.empty())
            return;
        XmiTag made;
        made.name = "UML:Diagram";
        made.attributes = {{"xmi.id", id}, {"name", tag.attribute("name")}, {"diagramType", type}};
        mapObject(Rule::Diagram, made, open, element);
        element.extensionDiagram = element.object != nullptr;
        if (element.object && type == "SequenceDiagram")
            m_umbrelloSequences.push_back({element.object->asObject(), {}, {}});
        return;
    }
    // <diagram><widgets><classwidget .../>: the diagram is two levels up.
    if (open.size() < 2 || open.back().umbrelloMessage) {
        if (!open.empty() && open.back().umbrelloMessage && tag.name == "floatingtext" &&
            !m_umbrelloSequences.empty() && !m_umbrelloSequences.back().messages.empty())
            m_umbrelloSequences.back().messages.back().text = tag.attribute("text");
        return;
    }
    const XmiElement& diagramElement = open[open.size() - 2];
    if (!diagramElement.extensionDiagram || !diagramElement.object)
        return;
    IUObject* diagram = diagramElement.object->asObject();
    const bool sequence = diagram->type() == ObjectType::SequenceDiagram;
    if (tag.name == "messagewidget" && sequence && !m_umbrelloSequences.empty()) {
        m_umbrelloSequences.back().messages.push_back({std::string(tag.attribute("widgetaid")),
                                                       std::string(tag.attribute("widgetbid")), {},
                                                       number(tag.attribute("y"))});
        element.umbrelloMessage = true;
        return;
    }
    if (!tag.name.ends_with("widget") || tag.name == "assocwidget" || tag.name == "messagewidget")
        return;
    const float x = number(tag.attribute("x")), y = number(tag.attribute("y"));
    if (!sequence) {
        placeOnDiagram(diagram, id, x, y, number(tag.attribute("width")), number(tag.attribute("height")));
        return;
    }
    // A lifeline's head, named after the object.
    IUObject* participant = objectByKey(id);
    if (tag.name != "objectwidget" || !participant || participant == diagram || m_umbrelloSequences.empty())
        return;
    placeOnDiagram(diagram, id, x, y, 0.0f, 0.0f);
    const std::string_view name = tag.attribute("instancename");
    static_cast<UODSequence*>(diagram)->setLastLifelineName(intern(name));
    m_umbrelloSequences.back().lifelines.push_back({std::string(tag.attribute("localid")), participant, std::string(name)});
}

void XmiMapping::buildUmbrelloSequences()
{
    for (XmiUmbrelloSequence& record : m_umbrelloSequences) {
        auto* sequence = dynamic_cast<UODSequence*>(record.diagram);
        if (!sequence)
            continue;
        const auto lifeline = [&record](std::string_view localId) -> const XmiUmbrelloSequence::Lifeline* {
            for (const XmiUmbrelloSequence::Lifeline& candidate : record.lifelines)
                if (candidate.localId == localId && candidate.participant)
                    return &candidate;
            return nullptr;
        };
        std::stable_sort(record.messages.begin(), record.messages.end(),
                         [](const auto& a, const auto& b) { return a.y < b.y; });
        for (const XmiUmbrelloSequence::Message& message : record.messages) {
            const auto* from = lifeline(message.from);
            const auto* to = lifeline(message.to);
            if (from && to)
                sequence->addMessage(intern(from->name), from->participant, intern(to->name), to->participant,
                                     intern(message.text), nullptr, 1, false);
        }
    }
    m_umbrelloSequences.clear();
}

} // namespace talmo
