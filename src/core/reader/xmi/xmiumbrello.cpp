#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

#include "reader/xmi/xmimapping.h"
#include "reader/xmi/xmigeometry.h"
#include "reader/xmi/xmimappingparts.h"
#include "space/space.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"
#include "uml/uodsequence.h"

// ArgoUML keeps its diagrams in PGML files beside the model. Umbrello keeps its diagrams in
// its own extension: <diagram type name xmi.id> with
// <widgets> (a widget per element shown: x, y, width, height and the element's xmi.id) and,
// on sequence diagrams, <messages> of message widgets between object widgets.

namespace talmo {

namespace {

// Umbrello writes its numbers in the writer's locale: "-2641,75" as well as "-2641.75".
float number(std::string_view text)
{
    std::string written(text);
    std::replace(written.begin(), written.end(), ',', '.');
    return xmigeometry::number(written).value_or(0.0f);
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

void XmiMapping::mapPgml(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element)
{
    // <pgml description="...UMLClassDiagram|id" name="..."> holds a <group> per figure:
    // description="...FigClass[x, y, width, height]...", href the element's xmi.id.
    if (open.empty()) {
        if (tag.name != "pgml")
            return;
        const std::string_view description = tag.attribute("description");
        const std::size_t bar = description.find('|');
        const std::string_view kind = description.substr(0, bar);
        const std::string_view type = kind.ends_with("UMLClassDiagram")     ? "ClassDiagram"
                                      : kind.ends_with("UMLUseCaseDiagram") ? "UseCaseDiagram"
                                                                            : "";
        if (type.empty())
            return;
        XmiTag made;
        made.name = "UML:Diagram";
        made.attributes = {{"name", tag.attribute("name")}, {"diagramType", type}};
        // Its id names it unless the model has an element of that id.
        const std::string_view id = bar == std::string_view::npos ? std::string_view() : description.substr(bar + 1);
        if (!id.empty() && !objectByKey(id))
            made.attributes.push_back({"xmi.id", id});
        mapObject(Rule::Diagram, made, open, element);
        return;
    }
    if (open.size() != 1 || !open.back().object || tag.name != "group")
        return;
    const std::string_view description = tag.attribute("description");
    const std::size_t from = description.find('[');
    const std::size_t to = description.find(']', from);
    if (from == std::string_view::npos || to == std::string_view::npos)
        return;
    float bounds[4] = {};
    std::string_view numbers = description.substr(from + 1, to - from - 1);
    for (float& bound : bounds) {
        numbers = platform::trimmedBlanks(numbers);
        const auto [end, error] = std::from_chars(numbers.data(), numbers.data() + numbers.size(), bound);
        if (error != std::errc())
            return;
        numbers.remove_prefix(static_cast<std::size_t>(end - numbers.data()));
        if (!numbers.empty() && numbers.front() == ',')
            numbers.remove_prefix(1);
    }
    // The figure names its element by xmi.id, or in older projects by xmi.uuid.
    std::string_view subject = tag.attribute("href");
    if (!objectByKey(subject))
        if (const auto found = m_byUuid.find(subject); found != m_byUuid.end() && found->second->key())
            subject = found->second->key();
    placeOnDiagram(open.back().object->asObject(), subject, bounds[0], bounds[1], bounds[2], bounds[3]);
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
