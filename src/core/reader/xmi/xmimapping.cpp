#include "reader/xmi/xmimapping.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

#include "graphics/sequencediagramrow.h"
#include "graphics/space.h"
#include "reader/iprogressview.h"
#include "reader/stringlist.h"
#include "uml/iuodiagram.h"
#include "uml/umlcodes.h"
#include "uml/uoactor.h"
#include "uml/uoclass.h"
#include "uml/uodclass.h"
#include "uml/uodsequence.h"
#include "uml/uodusecase.h"
#include "uml/uomember.h"
#include "uml/uopacket.h"
#include "uml/uousecase.h"
#include "uml/urassociation.h"
#include "uml/urgeneralization.h"
#include "platform/asciitext.h"

namespace talmo {

enum class XmiMapping::Rule {
    None,
    Package,
    Class,
    UseCase,
    Actor,
    Attribute,
    Operation,
    Diagram,
    DiagramElement,
    ClassifierRole,
    Association,
    AssociationEnd,
    MultiplicityRange,
    Collaboration,
    Interaction,
    Message,
    Generalization,
    Dependency, // also an abstraction or a usage
    Include,
    Extend,
};

struct XmiMapping::Reference {
    std::string_view id;
    std::string_view name;
    std::string_view ref; // type, extendedElement or base, whichever came last
};

namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);
constexpr float diagramTilt = IUODiagram::tilt;

bool is(std::string_view name, std::string_view expected)
{
    return platform::equalsIgnoringCase(name, expected);
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && platform::isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && platform::isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A whole piece of text read as a finite number.
std::optional<float> number(std::string_view text)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Calls take for each id of a blank-separated id list. Empty pieces (from a trailing or
// doubled blank) are no ids: they would join every two lists that have one.
template <typename Take>
void forEachId(std::string_view list, Take take)
{
    std::size_t i = 0;
    while (i < list.size()) {
        while (i < list.size() && platform::isBlank(list[i]))
            ++i;
        std::size_t end = i;
        while (end < list.size() && !platform::isBlank(list[end]))
            ++end;
        if (end > i)
            take(list.substr(i, end - i));
        i = end;
    }
}

int visibilityCode(std::string_view value)
{
    if (is(value, "public"))
        return 1;
    if (is(value, "protected"))
        return 2;
    if (is(value, "private"))
        return 3;
    return -1;
}

// The element the given number of generations up (1: the parent); null past the root.
const XmiElement* ancestor(std::span<const XmiElement> open, std::size_t generations)
{
    return generations <= open.size() ? &open[open.size() - generations] : nullptr;
}

IUObject* ancestorObject(std::span<const XmiElement> open, std::size_t generations)
{
    const XmiElement* element = ancestor(open, generations);
    return element && element->object ? element->object->asObject() : nullptr;
}

// The end of a relation element that an attribute or end element of this name gives (the
// part after the last dot of UML:Dependency.client); null for any other name.
std::vector<std::string>* relationEnd(XmiRelation& relation, std::string_view name)
{
    const auto either = [name](std::string_view a, std::string_view b) { return is(name, a) || is(name, b); };
    switch (relation.kind) {
    case XmiRelation::Generalization:
        return either("child", "subtype") ? &relation.from : either("parent", "supertype") ? &relation.to : nullptr;
    case XmiRelation::Dependency:
        return is(name, "client") ? &relation.from : is(name, "supplier") ? &relation.to : nullptr;
    case XmiRelation::Include:
        return is(name, "base") ? &relation.from : is(name, "addition") ? &relation.to : nullptr;
    case XmiRelation::Extend:
        return is(name, "extension") ? &relation.from : is(name, "base") ? &relation.to : nullptr;
    }
    return nullptr;
}

std::string direction(std::string_view sender, std::string_view receiver)
{
    std::string key;
    key.reserve(sender.size() + 1 + receiver.size());
    key.append(sender).push_back('\0');
    key.append(receiver);
    return key;
}

} // namespace

XmiMapping::XmiMapping(Space& space, StringList& pool, IProgressView& progress)
    : m_space(space), m_pool(pool), m_progress(progress)
{
}

XmiMapping::Rule XmiMapping::ruleOf(std::string_view tagName)
{
    static constexpr std::pair<std::string_view, Rule> rules[] = {
        {"Package", Rule::Package},
        {"Class", Rule::Class},
        // Classifier kinds that diagrams show as classes, with their members.
        {"Interface", Rule::Class},
        {"DataType", Rule::Class},
        {"Enumeration", Rule::Class},
        {"Component", Rule::Class},
        {"EnumerationLiteral", Rule::Attribute},
        {"UseCase", Rule::UseCase},
        {"Actor", Rule::Actor},
        {"Attribute", Rule::Attribute},
        {"Operation", Rule::Operation},
        {"Diagram", Rule::Diagram},
        {"DiagramElement", Rule::DiagramElement},
        {"ClassifierRole", Rule::ClassifierRole},
        {"Association", Rule::Association},
        {"AssociationEnd", Rule::AssociationEnd},
        {"MultiplicityRange", Rule::MultiplicityRange},
        {"Collaboration", Rule::Collaboration},
        {"Interaction", Rule::Interaction},
        {"Message", Rule::Message},
        {"Generalization", Rule::Generalization},
        {"Dependency", Rule::Dependency},
        {"Abstraction", Rule::Dependency},
        {"Usage", Rule::Dependency},
        {"Include", Rule::Include},
        {"Extend", Rule::Extend},
    };
    // Every element is looked up: only the names of the tag's length are compared.
    constexpr std::size_t longest = 32;
    static const auto byLength = [] {
        std::array<std::vector<std::pair<std::string_view, Rule>>, longest> table;
        for (const auto& entry : rules)
            table[entry.first.size()].push_back(entry);
        return table;
    }();
    constexpr std::string_view prefix = "UML:";
    if (tagName.size() <= prefix.size() || !is(tagName.substr(0, prefix.size()), prefix))
        return Rule::None;
    tagName.remove_prefix(prefix.size());
    if (tagName.size() >= longest)
        return Rule::None;
    for (const auto& [name, rule] : byLength[tagName.size()])
        if (is(tagName, name))
            return rule;
    return Rule::None;
}

void XmiMapping::map(const XmiTag& tag, std::span<const XmiElement> open, XmiElement& element)
{
    if (!open.empty())
        mapRelationEnd(tag, open.back(), element);
    const Rule rule = ruleOf(tag.name);
    switch (rule) {
    case Rule::None:
        if (m_ownership.modelName.empty() && is(tag.name, "UML:Model"))
            m_ownership.modelName = tag.attribute("name");
        return;
    case Rule::Package:
    case Rule::Class:
    case Rule::UseCase:
    case Rule::Actor:
    case Rule::Attribute:
    case Rule::Operation:
    case Rule::Diagram:
        mapObject(rule, tag, open, element);
        return;
    case Rule::DiagramElement:
        mapDiagramElement(tag, open);
        return;
    case Rule::ClassifierRole:
        mapClassifierRole(tag);
        return;
    case Rule::Association:
        mapAssociation(tag, element);
        return;
    case Rule::AssociationEnd:
        mapAssociationEnd(tag, open);
        return;
    case Rule::MultiplicityRange:
        mapMultiplicity(tag, open);
        return;
    case Rule::Collaboration:
        mapCollaboration(tag, open, element);
        return;
    case Rule::Interaction:
        mapInteraction(tag, open);
        return;
    case Rule::Message:
        mapMessage(tag, open);
        return;
    case Rule::Generalization:
    case Rule::Dependency:
    case Rule::Include:
    case Rule::Extend:
        mapRelation(rule, tag, element);
        return;
    }
}

void XmiMapping::mapObject(Rule rule, const XmiTag& tag, std::span<const XmiElement> open, XmiElement& element)
{
    // A reference to an element defined elsewhere (an attribute's type, say) is no element.
    if (tag.attribute("xmi.id").empty() && !tag.attribute("xmi.idref").empty())
        return;
    std::unique_ptr<IUObject> made;
    switch (rule) {
    case Rule::Package:
        made = std::make_unique<UOPacket>();
        break;
    case Rule::Class:
        made = std::make_unique<UOClass>();
        break;
    case Rule::UseCase:
        made = std::make_unique<UOUseCase>();
        break;
    case Rule::Actor:
        made = std::make_unique<UOActor>();
        break;
    case Rule::Attribute:
        made = std::make_unique<UOMember>(ObjectType::Attribute);
        break;
    case Rule::Operation:
        made = std::make_unique<UOMember>(ObjectType::Operation);
        break;
    case Rule::Diagram: {
        const std::string_view diagramType = tag.attribute("diagramType");
        if (is(diagramType, "ClassDiagram"))
            made = std::make_unique<UODClass>();
        else if (is(diagramType, "UseCaseDiagram"))
            made = std::make_unique<UODUseCase>();
        else if (is(diagramType, "SequenceDiagram"))
            made = std::make_unique<UODSequence>();
        break;
    }
    default:
        break;
    }
    if (!made)
        return;

    IUObject* object = made.get();
    const int type = object->type();
    for (const XmiAttribute& attribute : tag.attributes) {
        if (is(attribute.name, "xmi.id")) {
            object->setKey(intern(attribute.value));
        } else if (is(attribute.name, "name")) {
            object->setName(intern(attribute.value));
            status(attribute.value);
        } else if (is(attribute.name, "visibility")) {
            object->setVisibility(visibilityCode(attribute.value));
        } else if (is(attribute.name, "namespace")) {
            if (type == ObjectType::Package)
                object->setOwnerId(intern(attribute.value));
        } else if (is(attribute.name, "owner")) {
            object->setOwnerId(intern(attribute.value));
        } else if (is(attribute.name, "generalization")) {
            forEachId(attribute.value, [object](std::string_view id) { object->addGeneralizationId(std::string(id)); });
        } else if (is(attribute.name, "specialization")) {
            forEachId(attribute.value, [object](std::string_view id) { object->addSpecializationId(std::string(id)); });
        }
    }
    m_space.add(std::move(made));
    element.object = object;
    m_created.push_back(object);

    if (type == ObjectType::Class || type == ObjectType::UseCase || type == ObjectType::Actor) {
        // The package two levels up holds it; a classifier nested in another shares its package.
        IUObject* holder = ancestorObject(open, 2);
        if (holder && holder->type() != ObjectType::Package) {
            const auto outer = m_ownership.packageOf.find(holder);
            holder = outer == m_ownership.packageOf.end() ? nullptr : outer->second;
        }
        m_ownership.packageOf[object] = holder;
    }
    if (type == ObjectType::Attribute || type == ObjectType::Operation) {
        m_space.attach(object, ancestorObject(open, 2), {}, {});
    } else if (type == ObjectType::ClassDiagram || type == ObjectType::UseCaseDiagram) {
        // Packages get no instance: a diagram a package owns stands in the diagram rows at full
        // size. Inside the package's cube all its diagrams stood on one spot.
        IUObject* owner = object->ownerId() ? objectByKey(object->ownerId()) : nullptr;
        const Vector3 rotation(diagramTilt, 0.0f, 0.0f);
        if (owner && owner != object && owner->type() != ObjectType::Package)
            m_space.attach(object, owner, {}, rotation);
        else
            m_space.placeTopLevel(object, {}, rotation);
    } else if (type == ObjectType::SequenceDiagram) {
        showSequenceDiagram(object);
    }
}

void XmiMapping::showSequenceDiagram(IUObject* diagram)
{
    if (!diagram->ownerId())
        return;
    const auto found = m_collaborationsByInteraction.find(std::string_view(diagram->ownerId()));
    if (found == m_collaborationsByInteraction.end())
        return;
    for (const std::size_t index : found->second) {
        XmiCollaboration& collaboration = m_collaborations[index];
        collaboration.diagram = diagram;
        // Several collaborations of one owner showing the same diagram hang it there once.
        IUObject* owner = collaboration.owner;
        if (owner && owner != diagram && !owner->findChildLink(diagram))
            m_space.attach(diagram, owner, {}, {diagramTilt, 0.0f, 0.0f});
    }
}

XmiMapping::Reference XmiMapping::readReference(const XmiTag& tag)
{
    Reference reference;
    for (const XmiAttribute& attribute : tag.attributes) {
        if (is(attribute.name, "xmi.id")) {
            reference.id = attribute.value;
        } else if (is(attribute.name, "name")) {
            reference.name = attribute.value;
            status(attribute.value);
        } else if (is(attribute.name, "type") || is(attribute.name, "extendedElement") ||
                   is(attribute.name, "base")) {
            reference.ref = attribute.value;
        }
    }
    return reference;
}

void XmiMapping::mapClassifierRole(const XmiTag& tag)
{
    const Reference reference = readReference(tag);
    const std::size_t index = m_roles.size();
    m_roles.push_back({std::string(reference.id), std::string(reference.ref), std::string(reference.name)});
    m_roleById.try_emplace(std::string(reference.id), index);
    m_roleByBase.try_emplace(std::string(reference.ref), index);
}

void XmiMapping::mapAssociation(const XmiTag& tag, XmiElement& element)
{
    const Reference reference = readReference(tag);
    XmiAssociation& association = m_associations.emplace_back();
    association.id = reference.id;
    association.name = reference.name;
    element.association = &association;
}

void XmiMapping::mapAssociationEnd(const XmiTag& tag, std::span<const XmiElement> open)
{
    const Reference reference = readReference(tag);
    const XmiElement* grandparent = ancestor(open, 2);
    XmiAssociation* association = grandparent ? grandparent->association : nullptr;
    // An end that names no classifier (a reference to an end defined elsewhere) has nothing
    // to connect. Ends without an id of their own are common and count.
    if (!association || reference.ref.empty())
        return;
    XmiAssociationEnd& end = association->end1.participant.empty() ? association->end1 : association->end2;
    end = {std::string(reference.ref), std::string(reference.id), std::string(reference.name)};
}

void XmiMapping::mapMultiplicity(const XmiTag& tag, std::span<const XmiElement> open)
{
    std::string text;
    for (const XmiAttribute& attribute : tag.attributes) {
        if (is(attribute.name, "lower")) {
            text = attribute.value == "-1" ? std::string("*") : std::string(attribute.value);
        } else if (is(attribute.name, "upper")) {
            if (attribute.value == "-1")
                text += "..*";
            else if (attribute.value != text)
                text.append("..").append(attribute.value);
        }
    }
    const XmiElement* owner = ancestor(open, 6);
    if (!owner || !owner->association)
        return;
    XmiAssociation& association = *owner->association;
    (association.end1.label.empty() ? association.end1.label : association.end2.label) = text;
}

void XmiMapping::mapCollaboration(const XmiTag& tag, std::span<const XmiElement> open, XmiElement& element)
{
    XmiCollaboration& collaboration = m_collaborations.emplace_back();
    collaboration.order = m_collaborations.size() - 1;
    collaboration.owner = ancestorObject(open, 2);
    for (const XmiAttribute& attribute : tag.attributes) {
        if (is(attribute.name, "xmi.id")) {
            collaboration.id = attribute.value;
        } else if (is(attribute.name, "name")) {
            collaboration.name = attribute.value;
            status(attribute.value);
        }
    }
    element.collaboration = &collaboration;
}

void XmiMapping::mapInteraction(const XmiTag& tag, std::span<const XmiElement> open)
{
    const Reference reference = readReference(tag);
    const XmiElement* grandparent = ancestor(open, 2);
    if (!grandparent || !grandparent->collaboration)
        return;
    XmiCollaboration& collaboration = *grandparent->collaboration;
    collaboration.interactionIds.emplace_back(reference.id);
    if (reference.id.empty())
        return; // an empty id names nothing: it must not match a diagram whose owner is empty
    m_collaborationsByInteraction[std::string(reference.id)].insert(collaboration.order);
}

void XmiMapping::mapMessage(const XmiTag& tag, std::span<const XmiElement> open)
{
    XmiMessage message;
    for (const XmiAttribute& attribute : tag.attributes) {
        if (is(attribute.name, "xmi.id")) {
            message.id = attribute.value;
        } else if (is(attribute.name, "name")) {
            message.name = attribute.value;
            status(attribute.value);
        } else if (is(attribute.name, "activator")) {
            message.activator = attribute.value;
        } else if (is(attribute.name, "sender")) {
            message.sender = attribute.value;
        } else if (is(attribute.name, "receiver")) {
            message.receiver = attribute.value;
        }
    }
    const XmiElement* owner = ancestor(open, 4);
    if (owner && owner->collaboration)
        owner->collaboration->messages.push_back(std::move(message));
}

void XmiMapping::mapRelation(Rule rule, const XmiTag& tag, XmiElement& element)
{
    // A classifier's list of its generalizations refers to them by xmi.idref: no relation of
    // its own.
    const std::string_view id = tag.attribute("xmi.id");
    if (id.empty() && !tag.attribute("xmi.idref").empty())
        return;
    // Some exporters write the same element several times over; it is one relation.
    if (!id.empty() && !m_relationIds.emplace(id).second)
        return;
    XmiRelation& relation = m_relations.emplace_back();
    relation.kind = rule == Rule::Generalization ? XmiRelation::Generalization
                    : rule == Rule::Include      ? XmiRelation::Include
                    : rule == Rule::Extend       ? XmiRelation::Extend
                                                 : XmiRelation::Dependency;
    for (const XmiAttribute& attribute : tag.attributes) {
        if (is(attribute.name, "name")) {
            relation.name = attribute.value;
            status(attribute.value);
        } else if (std::vector<std::string>* end = relationEnd(relation, attribute.name)) {
            forEachId(attribute.value, [end](std::string_view endId) { end->emplace_back(endId); });
        }
    }
    element.relation = &relation;
}

void XmiMapping::mapRelationEnd(const XmiTag& tag, const XmiElement& parent, XmiElement& element)
{
    // Inside an end element, each element that refers to another names an object at that end.
    if (parent.relationEnd) {
        forEachId(tag.attribute("xmi.idref"), [&parent](std::string_view id) { parent.relationEnd->emplace_back(id); });
        return;
    }
    if (!parent.relation)
        return;
    const std::size_t dot = tag.name.rfind('.');
    if (dot != std::string_view::npos)
        element.relationEnd = relationEnd(*parent.relation, tag.name.substr(dot + 1));
}

bool XmiMapping::geometryCorner(std::string_view geometry, float& x, float& y, float& width, float& height)
{
    float centreX = 0.0f, centreY = 0.0f;
    if (geometry.find('=') != std::string_view::npos) {
        // Left=..;Top=..;Right=..;Bottom=..; with the first of each side counting.
        std::optional<float> left, top, right, bottom;
        std::size_t i = 0;
        while (i <= geometry.size()) {
            std::size_t end = geometry.find(';', i);
            if (end == std::string_view::npos)
                end = geometry.size();
            const std::string_view piece = geometry.substr(i, end - i);
            i = end + 1;
            const std::size_t equals = piece.find('=');
            if (equals == std::string_view::npos)
                continue;
            const std::string_view key = trimmed(piece.substr(0, equals));
            const std::string_view value = piece.substr(equals + 1);
            for (auto [side, name] : {std::pair{&left, "Left"}, std::pair{&top, "Top"}, std::pair{&right, "Right"},
                                      std::pair{&bottom, "Bottom"}}) {
                if (is(key, name) && !*side)
                    *side = number(value);
            }
        }
        if (!left || !top || !right || !bottom)
            return false;
        centreX = (*left + *right) / 2.0f;
        centreY = (*top + *bottom) / 2.0f;
        width = *right - *left;
        height = *bottom - *top;
    } else {
        float values[4];
        std::size_t i = 0;
        for (float& value : values) {
            if (i > geometry.size())
                return false;
            std::size_t end = geometry.find(',', i);
            if (end == std::string_view::npos)
                end = geometry.size();
            const std::optional<float> read = number(geometry.substr(i, end - i));
            if (!read)
                return false;
            value = *read;
            i = end + 1;
        }
        centreX = values[0];
        centreY = values[1];
        width = values[2];
        height = values[3];
    }
    x = centreX - width * 0.5f;
    y = centreY - height * 0.5f;
    // Numbers past a float's range (or "nan") place nothing: the element takes the corner.
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height);
}

void XmiMapping::mapDiagramElement(const XmiTag& tag, std::span<const XmiElement> open)
{
    std::string_view subject;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    for (const XmiAttribute& attribute : tag.attributes) {
        if (is(attribute.name, "name")) {
            status(attribute.value);
        } else if (is(attribute.name, "subject")) {
            subject = attribute.value;
        } else if (is(attribute.name, "geometry")) {
            // Without a readable geometry the element stands at the diagram's top-left corner.
            if (!geometryCorner(attribute.value, x, y, width, height))
                x = y = width = height = 0.0f;
        }
    }
    if (subject.empty())
        return;
    IUObject* shown = participant(subject);
    IUObject* diagram = ancestorObject(open, 2);
    if (!shown || !diagram || shown == diagram)
        return;
    if (diagram->type() == ObjectType::SequenceDiagram) {
        m_space.attach(shown, diagram, {x * 0.02f - 15.0f, 15.0f, 0.0f}, {});
        if (auto* sequence = dynamic_cast<UODSequence*>(diagram))
            sequence->setLastLifelineName(intern(roleName(shown->key())));
    } else {
        const Vector3 corner(x * 0.02f - 15.0f, 15.0f - y * 0.02f, 0.0f);
        m_space.attach(shown, diagram, corner, {});
        // The element's box in the file, for the diagram's fit; the corner is its top left.
        const ChildLink* link = diagram->findChildLink(shown);
        if (link && width > 0.0f && height > 0.0f)
            m_space.diagramFit().noteFileBox(diagram, shown, link->appearance,
                                             {corner.x, corner.y - height * 0.02f, corner.x + width * 0.02f, corner.y});
    }
}

void XmiMapping::finish()
{
    connectAssociations();
    connectGeneralizations();
    connectRelations();
    // Sequence diagrams that end in their own row are told by the owners of their
    // collaborations, which the messages' pass discards.
    Holders holders;
    for (const XmiCollaboration& collaboration : m_collaborations)
        if (collaboration.diagram && collaboration.owner && collaboration.owner->name())
            holders.try_emplace(collaboration.diagram, collaboration.owner->name());
    buildSequenceDiagrams();
    placeUnshownSequenceDiagrams(holders);
}

void XmiMapping::placeUnshownSequenceDiagrams(const Holders& holders)
{
    // Once everything is attached: what no shown element holds has no instance by now.
    SequenceDiagramRow row(m_space);
    for (IUObject* object : m_created) {
        if (object->type() != ObjectType::SequenceDiagram)
            continue;
        // Else the package or element the diagram names as its owner.
        const auto holder = holders.find(object);
        const IUObject* owner = object->ownerId() ? objectByKey(object->ownerId()) : nullptr;
        row.placeIfUnshown(object, holder != holders.end() ? holder->second : owner ? owner->name() : nullptr);
    }
    row.nameSharedTitles();
}

void XmiMapping::connectAssociations()
{
    status("ASSOCIATIONS");
    for (const XmiAssociation& association : m_associations) {
        IUObject* from = objectByKey(association.end1.participant);
        IUObject* to = objectByKey(association.end2.participant);
        if (!from || !to)
            continue;
        auto relation = std::make_unique<URAssociation>();
        relation->setType(ObjectType::Association); // the relation class leaves it to its creator
        relation->setFrom(from);
        relation->setTo(to);
        if (from->type() == ObjectType::Class && to->type() == ObjectType::Class)
            relation->setRoles(internOrNull(association.end1.label), internOrNull(association.end2.label));
        relation->setName(internOrNull(association.name));
        status("ASSOCIATIONS - " + association.name);
        if (relation->connect())
            relation.release(); // its two ends own it now
    }
    m_associations.clear();
}

void XmiMapping::connectGeneralizations()
{
    status("GENERALIZATIONS");
    // Newest first, as the space lists its objects.
    for (auto it = m_created.rbegin(); it != m_created.rend(); ++it) {
        IUObject* subclass = *it;
        for (const std::string& id : subclass->generalizationIds()) {
            IUML* found = m_space.findByAlias(id.c_str());
            IUObject* superclass = found ? found->asObject() : nullptr;
            if (superclass)
                connectGeneralization(subclass, superclass);
        }
    }
}

void XmiMapping::connectGeneralization(IUObject* subclass, IUObject* superclass)
{
    // Exporters give a generalization both as an element and in the classifiers' id lists.
    if (!m_generalizationPairs.emplace(subclass, superclass).second)
        return;
    auto relation = std::make_unique<URGeneralization>();
    relation->setFrom(subclass);
    relation->setTo(superclass);
    if (relation->connect())
        relation.release(); // its two ends own it now
}

void XmiMapping::connectRelations()
{
    status("RELATIONS");
    for (const XmiRelation& relation : m_relations) {
        if (relation.from.empty() || relation.to.empty()) {
            ++m_unresolvedRelations;
            continue;
        }
        // Every client with every supplier, but no more pairs than a fixed number per id
        // written, so that a hostile element cannot make the load quadratic in its size.
        std::size_t pairsLeft = 16 * (relation.from.size() + relation.to.size());
        for (const std::string& fromId : relation.from) {
            for (const std::string& toId : relation.to) {
                if (pairsLeft == 0)
                    break;
                --pairsLeft;
                IUObject* from = objectByKey(fromId);
                IUObject* to = objectByKey(toId);
                if (!from || !to) {
                    ++m_unresolvedRelations;
                    continue;
                }
                if (relation.kind == XmiRelation::Generalization) {
                    connectGeneralization(from, to);
                    continue;
                }
                auto dependency = std::make_unique<IURelation>();
                dependency->setType(ObjectType::Dependency);
                dependency->setName(internOrNull(relation.name));
                dependency->setFrom(from);
                dependency->setTo(to);
                if (dependency->connect())
                    dependency.release();
            }
        }
    }
    m_relations.clear();
    m_relationIds.clear();
}

void XmiMapping::buildSequenceDiagrams()
{
    status("Sequence diagrams");
    for (XmiCollaboration& collaboration : m_collaborations) {
        if (!collaboration.diagram)
            continue;
        auto* sequence = dynamic_cast<UODSequence*>(collaboration.diagram);
        const std::string diagramName = collaboration.diagram->name() ? collaboration.diagram->name() : "";
        status("Sequence diagram - " + diagramName);

        // The messages still to come in each direction, so that finding a reply does not
        // scan the rest of the list for every message.
        std::vector<XmiMessage>& messages = collaboration.messages;
        Index<std::deque<std::size_t>> pending;
        for (std::size_t i = 0; i < messages.size(); ++i)
            pending[direction(messages[i].sender, messages[i].receiver)].push_back(i);
        const auto firstAfter = [&](const std::string& key, std::size_t i) {
            const auto found = pending.find(key);
            if (found == pending.end())
                return none;
            std::deque<std::size_t>& queue = found->second;
            while (!queue.empty() && (queue.front() <= i || messages[queue.front()].done))
                queue.pop_front();
            return queue.empty() ? none : queue.front();
        };

        for (std::size_t i = 0; i < messages.size(); ++i) {
            XmiMessage& message = messages[i];
            if (message.done)
                continue;
            status("Sequence diagram - " + diagramName + " - " + message.name);
            message.done = true;
            IUObject* sender = participant(message.sender);
            IUObject* receiver = participant(message.receiver);
            if (!sender || !receiver || sender == receiver)
                continue;
            // The reply is the next message back, unless another call the same way comes first.
            const char* replyText = nullptr;
            const std::size_t reply = firstAfter(direction(message.receiver, message.sender), i);
            if (reply != none && reply < firstAfter(direction(message.sender, message.receiver), i)) {
                messages[reply].done = true;
                replyText = intern(messages[reply].name);
            }
            if (sequence)
                sequence->addMessage(intern(roleName(sender->key())), sender, intern(roleName(receiver->key())),
                                     receiver, intern(message.name), replyText, 1, false);
        }
    }
    m_collaborations.clear();
    m_collaborationsByInteraction.clear();
}

IUObject* XmiMapping::objectByKey(std::string_view key) const
{
    if (key.empty())
        return nullptr;
    IUML* found = m_space.findByKey(std::string(key).c_str());
    return found ? found->asObject() : nullptr;
}

IUObject* XmiMapping::participant(std::string_view id) const
{
    if (IUObject* object = objectByKey(id))
        return object;
    return objectByKey(roleLookup(id));
}

const XmiClassifierRole* XmiMapping::firstRole(std::string_view id) const
{
    if (id.empty())
        return nullptr;
    const auto byId = m_roleById.find(id);
    const auto byBase = m_roleByBase.find(id);
    const std::size_t first = std::min(byId == m_roleById.end() ? none : byId->second,
                                       byBase == m_roleByBase.end() ? none : byBase->second);
    return first == none ? nullptr : &m_roles[first];
}

std::string_view XmiMapping::roleLookup(std::string_view id) const
{
    const XmiClassifierRole* role = firstRole(id);
    if (!role)
        return {};
    return role->id == id ? std::string_view(role->base) : std::string_view(role->id);
}

std::string_view XmiMapping::roleName(const char* id) const
{
    const XmiClassifierRole* role = firstRole(id ? std::string_view(id) : std::string_view());
    return role ? std::string_view(role->name) : std::string_view();
}

const char* XmiMapping::intern(std::string_view text)
{
    // An empty view may have no data at all; the pool is handed a real empty text.
    return m_pool.intern(text.empty() ? std::string_view("") : text);
}

void XmiMapping::status(std::string_view text)
{
    m_progress.SetStatusText(text);
}

} // namespace talmo
