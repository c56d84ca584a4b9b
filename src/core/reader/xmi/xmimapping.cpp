#include "reader/xmi/xmimapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "platform/asciitext.h"
#include "reader/iprogressview.h"
#include "reader/stringlist.h"
#include "reader/xmi/xmigeometry.h"
#include "reader/xmi/xmimappingparts.h"
#include "reader/xmi/xmitagreader.h"
#include "space/layout.h"
#include "space/sequencediagramrow.h"
#include "space/space.h"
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

namespace talmo {

struct XmiMapping::Reference {
    std::string_view id;
    std::string_view name;
    std::string_view ref; // type, extendedElement or base, whichever came last
};

namespace {

using xmiparts::is;

using layout::diagramTilt;
using xmiparts::enclosing;
using xmiparts::forEachId;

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
        return either("child", "subtype")                               ? &relation.from
               : either("parent", "supertype") || is(name, "general") ? &relation.to
                                                                       : nullptr;
    case XmiRelation::Dependency:
        return is(name, "client") ? &relation.from : is(name, "supplier") ? &relation.to : nullptr;
    case XmiRelation::Include:
        return is(name, "base") ? &relation.from : is(name, "addition") ? &relation.to : nullptr;
    case XmiRelation::Extend:
        return is(name, "extension") ? &relation.from : is(name, "base") ? &relation.to : nullptr;
    }
    return nullptr;
}

} // namespace

XmiMapping::XmiMapping(Space& space, StringList& pool, IProgressView& progress)
    : m_space(space), m_pool(pool), m_progress(progress)
{
}

XmiMapping::Rule XmiMapping::ruleOf(std::string_view tagName) const
{
    static constexpr std::pair<std::string_view, Rule> rules[] = {
        {"Package", Rule::Package},
        {"Class", Rule::Class},
        // Classifier kinds that diagrams show as classes, with their members.
        {"Interface", Rule::Class},
        {"DataType", Rule::Class},
        {"Enumeration", Rule::Class},
        {"Component", Rule::Component},
        {"Node", Rule::Node},
        {"StateMachine", Rule::StateMachine},
        {"ActivityGraph", Rule::StateMachine},
        {"CompositeState", Rule::State},
        {"SimpleState", Rule::State},
        {"SubmachineState", Rule::State},
        {"SubactivityState", Rule::State},
        {"ActionState", Rule::State},
        {"CallState", Rule::State},
        {"ObjectFlowState", Rule::State},
        {"SynchState", Rule::State},
        {"Pseudostate", Rule::State},
        {"FinalState", Rule::State},
        {"Transition", Rule::Transition},
        {"Comment", Rule::Comment},
        {"CallEvent", Rule::Event},
        {"SignalEvent", Rule::Event},
        {"TimeEvent", Rule::Event},
        {"ChangeEvent", Rule::Event},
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
    // The element's own name: after "UML:", after an XMI 1.0 package path (two parts under
    // Foundation and Behavioral_Elements, one under Model_Management), or as written in a
    // file without prefixes, where the letter case tells elements (Class) from properties
    // (name, feature, generalization).
    constexpr std::string_view prefix = "UML:";
    bool exactCase = false;
    if (tagName.size() > prefix.size() && is(tagName.substr(0, prefix.size()), prefix)) {
        tagName.remove_prefix(prefix.size());
    } else if (tagName.starts_with("Foundation.") || tagName.starts_with("Behavioral_Elements.") ||
               tagName.starts_with("Model_Management.")) {
        const std::size_t parts = tagName.starts_with("Model_Management.") ? 1 : 2;
        for (std::size_t i = 0; i < parts; ++i) {
            const std::size_t dot = tagName.find('.');
            if (dot == std::string_view::npos)
                return Rule::None;
            tagName.remove_prefix(dot + 1);
        }
    } else if (m_unprefixed && tagName.find_first_of(".:") == std::string_view::npos) {
        exactCase = true;
    } else {
        return Rule::None;
    }
    if (tagName.size() >= longest)
        return Rule::None;
    for (const auto& [name, rule] : byLength[tagName.size()])
        if (exactCase ? tagName == name : is(tagName, name))
            return rule;
    return Rule::None;
}

void XmiMapping::map(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element)
{
    // XMI 2 is told by its root: xmi:XMI, a model element (uml:Model), or an XMI 2 version.
    if (open.empty() && (is(tag.name, "xmi:XMI") || tag.name.starts_with("uml:") || !tag.attribute("xmi:version").empty()))
        m_xmi2 = true;
    if (open.size() <= 2)
        noteFormat(tag, open.empty());
    if (m_xmi2) {
        mapXmi2(tag, open, element);
        return;
    }
    // Umbrello's extension holds its diagrams.
    if ((!open.empty() && open.back().inExtension) ||
        ((is(tag.name, "XMI.extension") || is(tag.name, "XMI.extensions")) &&
         is(tag.attribute("xmi.extender"), "umbrello"))) {
        element.inExtension = true;
        mapUmbrello(tag, open, element);
        return;
    }
    if (mapInterchange(tag, open, element))
        return;
    if (!open.empty())
        mapRelationEnd(tag, open.back(), element);
    // The first element of the content tells a file that names its elements without prefix.
    if (m_contentDepth == 0 && is(tag.name, "XMI.content"))
        m_contentDepth = open.size() + 1;
    else if (m_contentDepth != 0 && open.size() == m_contentDepth && !m_unprefixed && tag.name == "Model")
        m_unprefixed = true;
    if (!open.empty() && (open.back().end || open.back().endType))
        mapEndType(tag, open.back(), element);
    if (!open.empty() && (open.back().transition || open.back().transitionPart))
        mapTransitionPart(tag, open, element);
    const Rule rule = ruleOf(tag.name);
    switch (rule) {
    case Rule::None:
        if (m_ownership.modelName.empty() && is(tag.name, "UML:Model"))
            m_ownership.modelName = tag.attribute("name");
        // Enterprise Architect's kind of a classifier role, in its tagged values.
        if (open.size() >= 2 && open[open.size() - 2].role && is(tag.name, "UML:TaggedValue") &&
            tag.attribute("tag") == "ea_stype")
            open[open.size() - 2].role->eaType = tag.attribute("value");
        else if (tag.name == "EAStub" && tag.attribute("UMLType") == "Package")
            m_eaPackageStubs.try_emplace(std::string(tag.attribute("xmi.id")), tag.attribute("name"));
        // Enterprise Architect writes a comment's text as its documentation.
        else if (open.size() >= 2 && open[open.size() - 2].object &&
                 open[open.size() - 2].object->type() == ObjectType::Note && is(tag.name, "UML:TaggedValue") &&
                 tag.attribute("tag") == "documentation")
            setNoteText(open[open.size() - 2].object->asObject(), tag.attribute("value"));
        else if (tag.name.ends_with("StateMachine.top"))
            element.machineTop = true;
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
        mapClassifierRole(tag, element);
        return;
    case Rule::Association:
        mapAssociation(tag, element);
        return;
    case Rule::AssociationEnd:
        mapAssociationEnd(tag, open, element);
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
    case Rule::StateMachine:
    case Rule::State:
    case Rule::Transition:
    case Rule::Comment:
    case Rule::Component:
    case Rule::Node:
    case Rule::Event:
        mapBehaviour(rule, tag, open, element);
        return;
    }
}

void XmiMapping::mapEndType(const XmiTag& tag, const XmiElement& parent, XmiElement& element)
{
    // The end's type property ("Foundation.Core.AssociationEnd.type", "type"), then in it
    // the classifier by xmi.idref or an XMI.reference's target.
    if (parent.end) {
        if (tag.name == "Foundation.Core.AssociationEnd.type" || (m_unprefixed && tag.name == "type"))
            element.endType = parent.end;
        return;
    }
    std::string_view target = tag.attribute("xmi.idref");
    if (target.empty() && tag.name == "XMI.reference")
        target = tag.attribute("target");
    if (!target.empty() && parent.endType->participant.empty())
        parent.endType->participant = target;
}

void XmiMapping::mapText(std::string_view tagName, std::string_view text, std::span<const XmiElement> open)
{
    if (tagName == "XMI.field") {
        mapInterchangeField(text, open);
        return;
    }
    // A text body: a comment's (XMI 2), or a guard's or effect's inside a transition.
    if (tagName.ends_with("body") && open.size() >= 2) {
        std::string decoded;
        XmiTagReader::appendDecoded(text, decoded);
        const std::string_view body = platform::trimmedBlanks(decoded);
        const XmiElement& holder = open[open.size() - 2];
        if (holder.object && holder.object->type() == ObjectType::Note)
            setNoteText(holder.object->asObject(), body);
        // The innermost part of a transition the body is in: a guard's or an effect's.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (it->transitionPart == 0)
                continue;
            XmiTransition* transition = enclosing(open, &XmiElement::transition);
            if (transition && it->transitionPart != 1) {
                std::string& part = it->transitionPart == 2 ? transition->guard : transition->effect;
                if (part.empty())
                    part = body;
            }
            break;
        }
        return;
    }
    if ((is(tagName, "XMI.exporter") || is(tagName, "xmi:exporter")) && m_exporter.empty()) {
        std::string decoded;
        XmiTagReader::appendDecoded(text, decoded);
        m_exporter = platform::trimmedBlanks(decoded);
        return;
    }
    if (tagName == "Foundation.Data_Types.MultiplicityRange.lower" ||
        tagName == "Foundation.Data_Types.MultiplicityRange.upper" ||
        (m_unprefixed && (tagName == "lower" || tagName == "upper" || tagName == "multiplicity"))) {
        std::string decoded;
        XmiTagReader::appendDecoded(text, decoded);
        mapMultiplicityText(tagName, platform::trimmedBlanks(decoded), open);
        return;
    }
    const bool isName = (m_unprefixed && tagName == "name") || tagName == "Foundation.Core.ModelElement.name" ||
                        is(tagName, "UML:ModelElement.name");
    if (!isName || open.size() < 2)
        return;
    XmiAssociationEnd* end = open[open.size() - 2].end;
    IUML* named = open[open.size() - 2].object;
    const bool unnamed = named && (!named->name() || named->name()[0] == '\0');
    if (!(end && end->label.empty()) && !unnamed)
        return;
    std::string decoded;
    XmiTagReader::appendDecoded(text, decoded);
    const std::string_view name = platform::trimmedBlanks(decoded);
    if (name.empty())
        return;
    // An association end's name labels the end; any other names the element it is in.
    if (end) {
        end->label = name;
        return;
    }
    named->setName(intern(name));
    status(named->name());
}

void XmiMapping::mapMultiplicityText(std::string_view tagName, std::string_view value, std::span<const XmiElement> open)
{
    // The association end the multiplicity is of: the nearest enclosing end element. Its
    // multiplicity labels it when it has no name, as the attributes' ranges do.
    XmiAssociationEnd* end = nullptr;
    for (auto it = open.rbegin(); it != open.rend() && !end; ++it)
        end = it->end;
    if (!end || value.empty())
        return;
    if (tagName.ends_with("multiplicity")) {
        if (end->label.empty())
            end->label = value;
        return;
    }
    if (tagName.ends_with("lower")) {
        if (!end->label.empty())
            return;
        m_rangeEnd = end;
        m_rangeLower = value == "-1" ? std::string("*") : std::string(value);
        end->label = m_rangeLower;
        return;
    }
    if (end != m_rangeEnd)
        return;
    if (value == "-1")
        end->label = m_rangeLower + "..*";
    else if (value != m_rangeLower)
        end->label = m_rangeLower + ".." + std::string(value);
    m_rangeEnd = nullptr;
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
        // Enterprise Architect's package, object, custom (requirements) and composite
        // structure diagrams are class diagrams of their elements.
        if (is(diagramType, "ClassDiagram") || is(diagramType, "PackageDiagram") || is(diagramType, "ObjectDiagram") ||
            is(diagramType, "CustomDiagram") || is(diagramType, "CompositeStructureDiagram"))
            made = std::make_unique<UODClass>();
        else if (is(diagramType, "UseCaseDiagram"))
            made = std::make_unique<UODUseCase>();
        else if (is(diagramType, "SequenceDiagram"))
            made = std::make_unique<UODSequence>();
        else if (is(diagramType, "StatechartDiagram") || is(diagramType, "StateDiagram"))
            made = std::make_unique<UODClass>(ObjectType::StateDiagram);
        else if (is(diagramType, "ActivityDiagram"))
            made = std::make_unique<UODClass>(ObjectType::ActivityDiagram);
        else if (is(diagramType, "ComponentDiagram"))
            made = std::make_unique<UODClass>(ObjectType::ComponentDiagram);
        else if (is(diagramType, "DeploymentDiagram"))
            made = std::make_unique<UODClass>(ObjectType::DeploymentDiagram);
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
        } else if (is(attribute.name, "xmi.uuid")) {
            if (!attribute.value.empty())
                m_byUuid.try_emplace(std::string(attribute.value), object);
        } else if (is(attribute.name, "name")) {
            object->setName(intern(attribute.value));
            status(attribute.value);
        } else if (is(attribute.name, "visibility")) {
            object->setVisibility(visibilityCode(attribute.value));
        } else if (is(attribute.name, "namespace")) {
            if (type == ObjectType::Package)
                m_ownerIds[object] = intern(attribute.value);
        } else if (is(attribute.name, "owner")) {
            m_ownerIds[object] = intern(attribute.value);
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
        // The package that holds it; a classifier nested in another shares its package.
        IUObject* package = holder(open);
        if (package && package->type() != ObjectType::Package) {
            const auto outer = m_ownership.packageOf.find(package);
            package = outer == m_ownership.packageOf.end() ? nullptr : outer->second;
        }
        m_ownership.packageOf[object] = package;
    }
    if (type == ObjectType::Attribute || type == ObjectType::Operation) {
        m_space.attach(object, holder(open), {}, {});
    } else if (isPlacedDiagramType(type)) {
        // Packages get no instance: a diagram a package owns stands in the diagram rows at full
        // size. Inside the package's cube all its diagrams stood on one spot.
        const char* ownerId = ownerIdOf(object);
        IUObject* owner = ownerId ? objectByKey(ownerId) : nullptr;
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
    const char* ownerId = ownerIdOf(diagram);
    if (!ownerId)
        return;
    const auto found = m_collaborationsByInteraction.find(std::string_view(ownerId));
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

void XmiMapping::mapClassifierRole(const XmiTag& tag, XmiElement& element)
{
    const Reference reference = readReference(tag);
    const std::size_t index = m_roles.size();
    m_roles.push_back({std::string(reference.id), std::string(reference.ref), std::string(reference.name), {}});
    element.role = &m_roles.back();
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

void XmiMapping::mapAssociationEnd(const XmiTag& tag, std::span<const XmiElement> open, XmiElement& element)
{
    const Reference reference = readReference(tag);
    XmiAssociation* association = enclosing(open, &XmiElement::association);
    element.endOf = association;
    // XMI 1.0 names the end's classifier and the end itself in sub-elements: the end takes
    // its place now and is filled as they come.
    if (association && reference.ref.empty() && !tag.name.starts_with("UML:")) {
        XmiAssociationEnd& end = !association->end1.claimed && association->end1.participant.empty()
                                     ? association->end1
                                     : association->end2;
        if (end.claimed || !end.participant.empty())
            return;
        end = {{}, std::string(reference.id), std::string(reference.name), true};
        element.end = &end;
        return;
    }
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
    // An end's multiplicity labels its association; an attribute's labels nothing, nor does a
    // range that gives no bound as an attribute (XMI 1.0 writes them as sub-elements).
    if (text.empty())
        return;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (it->object)
            return;
        if (XmiAssociation* association = it->endOf) {
            (association->end1.label.empty() ? association->end1.label : association->end2.label) = text;
            return;
        }
    }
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
    XmiCollaboration* held = enclosing(open, &XmiElement::collaboration);
    if (!held)
        return;
    XmiCollaboration& collaboration = *held;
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
    if (XmiCollaboration* collaboration = enclosing(open, &XmiElement::collaboration))
        collaboration->messages.push_back(std::move(message));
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
    // Inside an end element, each element that refers to another names an object at that end
    // (by xmi.idref, or as XMI 1.0's XMI.reference by its target).
    if (parent.relationEnd) {
        const std::string_view ids =
            tag.name == "XMI.reference" ? tag.attribute("target") : tag.attribute("xmi.idref");
        forEachId(ids, [&parent](std::string_view id) { parent.relationEnd->emplace_back(id); });
        return;
    }
    if (!parent.relation)
        return;
    // The end's property: "UML:Generalization.child", or without a prefix "subtype".
    const std::size_t dot = tag.name.rfind('.');
    if (dot != std::string_view::npos)
        element.relationEnd = relationEnd(*parent.relation, tag.name.substr(dot + 1));
    else if (m_unprefixed)
        element.relationEnd = relationEnd(*parent.relation, tag.name);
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
            if (!xmigeometry::corner(attribute.value, x, y, width, height))
                x = y = width = height = 0.0f;
        }
    }
    placeOnDiagram(ancestorObject(open, 2), subject, x, y, width, height);
}

void XmiMapping::placeOnDiagram(IUObject* diagram, std::string_view subject, float x, float y, float width,
                                float height)
{
    if (subject.empty())
        return;
    // Enterprise Architect's requirements stand for its root class: they are told first.
    IUObject* shown = eaElement(subject);
    if (!shown)
        shown = participant(subject);
    // Its stubs of other files' packages close the file: an element id without an element
    // is looked for again at the end.
    if (!shown && !m_finishing && subject.starts_with("EAID_") && diagram) {
        m_pendingWidgets.push_back({diagram, std::string(subject), x, y, width, height});
        return;
    }
    if (!shown || !diagram || shown == diagram)
        return;
    if (diagram->type() == ObjectType::SequenceDiagram) {
        // A lifeline's head stands in the row of heads, at the element's x.
        m_space.attach(shown, diagram, {xmigeometry::onPlane(x, 0.0f).x, xmigeometry::originY, 0.0f}, {});
        if (auto* sequence = dynamic_cast<UODSequence*>(diagram))
            sequence->setLastLifelineName(intern(roleName(shown->key())));
    } else {
        const Vector3 corner = xmigeometry::onPlane(x, y);
        // Notes, packages and the other diagrams' figures are drawn about their place: they
        // stand at their box's middle.
        const int type = shown->type();
        const bool centred = type == ObjectType::Package || (type >= ObjectType::State && type <= ObjectType::Note);
        const Vector3 place = centred && width > 0.0f && height > 0.0f
                                  ? corner + Vector3(0.5f * width, -0.5f * height, 0.0f) * xmigeometry::scale
                                  : corner;
        m_space.attach(shown, diagram, place, {});
        // The element's box in the file, for the diagram's fit; the corner is its top left.
        const ChildLink* link = diagram->findChildLink(shown);
        if (link && width > 0.0f && height > 0.0f)
            m_space.diagramFit().noteFileBox(diagram, shown, link->appearance,
                                             {corner.x, corner.y - height * xmigeometry::scale,
                                              corner.x + width * xmigeometry::scale, corner.y});
    }
}

void XmiMapping::noteFormat(const XmiTag& tag, bool root)
{
    if (root) {
        for (const XmiAttribute& attribute : tag.attributes) {
            if (is(attribute.name, "xmi.version") || is(attribute.name, "xmi:version"))
                m_xmiVersion = attribute.value;
            else if (attribute.name.starts_with("xmlns:") && attribute.value.find("eclipse.org/uml2") != std::string_view::npos)
                m_eclipseUml2 = true;
        }
        // Without a version attribute, the XMI namespace's last part names it (.../XMI/20131001).
        const std::string_view space = tag.attribute("xmlns:xmi");
        if (m_xmiVersion.empty() && space.find("/XMI/") != std::string_view::npos)
            m_xmiVersion = space.substr(space.rfind('/') + 1);
    }
    if (m_exporter.empty() && is(tag.name, "xmi:Documentation"))
        m_exporter = tag.attribute("exporter");
}

std::string XmiMapping::formatName() const
{
    // XMI 2.4 and later write a date as their version.
    static constexpr std::pair<std::string_view, std::string_view> dated[] = {
        {"20100901", "2.4"}, {"20110701", "2.4.1"}, {"20131001", "2.5.1"}, {"20161101", "2.5.1"}};
    std::string version = m_xmiVersion;
    for (const auto& [date, number] : dated)
        if (version == date)
            version = number;
    if (version.empty())
        version = m_xmi2 ? "2" : "1.x";
    // The tools by the names people know them by; another exporter as it names itself.
    static constexpr std::pair<std::string_view, std::string_view> tools[] = {
        {"enterprise architect", "Enterprise Architect"}, {"umbrello", "Umbrello"}, {"magicdraw", "MagicDraw"},
        {"visual paradigm", "Visual Paradigm"}, {"argo", "ArgoUML"}, {"poseidon", "Poseidon"},
        {"netbeans", "NetBeans XMI Writer"}, {"rational rose", "Rational Rose"}, {"unisys", "Unisys Rose XMI"}};
    std::string tool;
    const std::string exporter = platform::asciiLowered(m_exporter);
    for (const auto& [needle, name] : tools)
        if (exporter.find(needle) != std::string::npos) {
            tool = name;
            break;
        }
    if (tool.empty() && !m_exporter.empty())
        tool = m_exporter.substr(0, 40);
    if (tool.empty() && m_eclipseUml2)
        tool = "Eclipse UML2";
    return "XMI " + version + (tool.empty() ? "" : " (" + tool + ")");
}

IUObject* XmiMapping::holder(std::span<const XmiElement> open) const
{
    if (!m_xmi2)
        return ancestorObject(open, 2);
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (it->object)
            return it->object->asObject();
    return nullptr;
}

void XmiMapping::finish()
{
    placeNotationShapes();
    m_finishing = true;
    for (const PendingWidget& widget : m_pendingWidgets)
        placeOnDiagram(widget.diagram, widget.subject, widget.x, widget.y, widget.width, widget.height);
    m_pendingWidgets.clear();
    resolveMemberEnds();
    connectAssociations();
    connectGeneralizations();
    connectRelations();
    buildStateMachines();
    connectComments();
    // Sequence diagrams that end in their own row are told by the owners of their
    // collaborations, which the messages' pass discards.
    Holders holders;
    for (const XmiCollaboration& collaboration : m_collaborations)
        if (collaboration.diagram && collaboration.owner && collaboration.owner->name())
            holders.try_emplace(collaboration.diagram, collaboration.owner->name());
    buildSequenceDiagrams();
    buildInteractions();
    buildUmbrelloSequences();
    placeUnshownSequenceDiagrams(holders);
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

IUObject* XmiMapping::eaElement(std::string_view id)
{
    if (const auto made = m_eaElements.find(id); made != m_eaElements.end())
        return made->second;
    IUObject* element = nullptr;
    // A package's element id: its package id with the other prefix.
    const std::string package = id.starts_with("EAID_") ? "EAPK_" + std::string(id.substr(5)) : std::string();
    if (!package.empty())
        element = objectByKey(package);
    const XmiClassifierRole* role = element ? nullptr : firstRole(id);
    if (role && role->id != id)
        role = nullptr;
    const auto stub = package.empty() ? m_eaPackageStubs.end() : m_eaPackageStubs.find(package);
    if (!element && (stub != m_eaPackageStubs.end() || (role && role->eaType == "Package"))) {
        auto made = std::make_unique<UOPacket>();
        made->setName(intern(stub != m_eaPackageStubs.end() ? std::string_view(stub->second) : role->name));
        element = m_space.add(std::move(made))->asObject();
    } else if (!element && role && role->eaType == "Requirement") {
        auto made = std::make_unique<UOClass>();
        made->setName(intern(role->name));
        made->setHeading(intern("\u00abrequirement\u00bb"));
        made->setKey(intern(role->id));
        element = m_space.add(std::move(made))->asObject();
    }
    if (element)
        m_eaElements.try_emplace(std::string(id), element);
    return element;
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
