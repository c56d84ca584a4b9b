/*
 * Works in two stages. While tags are read, an element is turned at once into an object, or noted
 * as an association, relation, property, interaction or occurrence, with a pointer left in its
 * XmiElement so that the tags nested in it can add to it. Ids may be used before the element that
 * bears them is read, so resolveMemberEnds() and buildInteractions() look them up in the collected
 * tables and must run after the last tag has been mapped. Diagrams kept in tool extensions or in a
 * separate notation take their own paths, which build tags of the older form and pass them to the
 * same mapObject().
 */
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/stringlist.h"
#include "reader/xmi/xmimapping.h"
#include "reader/xmi/xmigeometry.h"
#include "reader/xmi/xmimappingparts.h"
#include "space/layout.h"
#include "space/space.h"
#include "uml/iuobject.h"
#include "uml/umlcodes.h"
#include "uml/uoclass.h"
#include "uml/uodsequence.h"

// XMI 2 (UML 2.x as Enterprise Architect, Eclipse UML2 and Papyrus, MagicDraw, Visual
// Paradigm, GenMyModel and Umbrello 2 write it): each element's metaclass, told by its
// xmi:type or by the property it fills, is mapped onto the forms the XMI 1.x mapping makes
// objects and relations of. Association ends and lifelines name properties, which are kept
// until the end; interactions become sequence diagrams of their lifelines and messages, in
// the order of the messages' occurrences.

namespace talmo {

namespace {

using xmiparts::is;

using xmiparts::enclosing;
using xmiparts::forEachId;

// The name after its namespace prefix ("uml:Class" gives "Class").
std::string_view localName(std::string_view name)
{
    // A name without a colon is returned whole, so callers need not know whether a prefix was
    // written.
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The metaclass of an element: its xmi:type (xsi:type in some exporters), the name of an
// element written as its metaclass (uml:Model), or what the property it fills holds.
std::string_view metaclass(const XmiTag& tag)
{
    // A written type goes before the property's usual content: an ownedAttribute with xmi:type
    // "uml:Port" is a Port, not a Property.
    std::string_view type = tag.attribute("xmi:type");
    if (type.empty())
        type = tag.attribute("xsi:type");
    if (!type.empty())
        return localName(type);
    // The length test leaves out a bare "uml:", which would give an empty metaclass.
    if (tag.name.size() > 4 && is(tag.name.substr(0, 4), "uml:"))
        return tag.name.substr(4);
    // Properties whose content is settled by their name. One that can hold many kinds, such as
    // packagedElement, is not listed and without a type gives an empty metaclass.
    static constexpr std::pair<std::string_view, std::string_view> byProperty[] = {
        {"ownedAttribute", "Property"},
        {"ownedEnd", "Property"},
        {"ownedOperation", "Operation"},
        {"ownedLiteral", "EnumerationLiteral"},
        {"generalization", "Generalization"},
        {"interfaceRealization", "InterfaceRealization"},
        {"include", "Include"},
        {"extend", "Extend"},
        {"lifeline", "Lifeline"},
        {"message", "Message"},
    };
    for (const auto& [property, kind] : byProperty)
        if (tag.name == property)
            return kind;
    return {};
}

// Metaclasses that are mapped alike share a kind. Where they differ again, as relations do,
// mapXmi2() goes back to the metaclass's name.
enum class Kind { None, Model, Package, Class, UseCase, Actor, Property, Operation, Literal, Association, Relation,
                  Interaction, Lifeline, Message, Occurrence };

Kind kindOf(std::string_view type)
{
    static constexpr std::pair<std::string_view, Kind> kinds[] = {
        {"Model", Kind::Model},
        {"Package", Kind::Package},
        {"Profile", Kind::Package},
        // Classifier kinds that diagrams show as classes, with their members.
        {"Class", Kind::Class},
        {"Interface", Kind::Class},
        {"DataType", Kind::Class},
        {"Enumeration", Kind::Class},
        {"PrimitiveType", Kind::Class},
        {"Signal", Kind::Class},
        {"AssociationClass", Kind::Class},
        {"UseCase", Kind::UseCase},
        {"Actor", Kind::Actor},
        {"Property", Kind::Property},
        {"Port", Kind::Property},
        {"Operation", Kind::Operation},
        {"Reception", Kind::Operation},
        {"EnumerationLiteral", Kind::Literal},
        {"Association", Kind::Association},
        {"Generalization", Kind::Relation},
        {"Dependency", Kind::Relation},
        {"Usage", Kind::Relation},
        {"Abstraction", Kind::Relation},
        {"Realization", Kind::Relation},
        {"InterfaceRealization", Kind::Relation},
        {"Substitution", Kind::Relation},
        {"Include", Kind::Relation},
        {"Extend", Kind::Relation},
        {"Interaction", Kind::Interaction},
        {"Lifeline", Kind::Lifeline},
        {"Message", Kind::Message},
        {"MessageOccurrenceSpecification", Kind::Occurrence},
        {"OccurrenceSpecification", Kind::Occurrence},
    };
    for (const auto& [name, kind] : kinds)
        if (type == name)
            return kind;
    // This does not mean that the element is dropped: mapXmi2() hands it on to mapXmi2Behaviour().
    return Kind::None;
}

// The ends an XMI 2 relation's properties give; the other end of a generalization,
// interface realization, include or extend is the element that holds it.
std::vector<std::string>* relationEnd(XmiRelation& relation, std::string_view property)
{
    // Gives the list to append an id to, or null when the property names no end of this kind of
    // relation. It serves ends written as attributes (mapXmi2Relation) and as child elements
    // (mapXmi2Reference).
    switch (relation.kind) {
    case XmiRelation::Generalization: return property == "general" ? &relation.to : nullptr;
    case XmiRelation::Dependency:
        return property == "client"                                ? &relation.from
               : property == "supplier" || property == "contract" ? &relation.to
                                                                  : nullptr;
    case XmiRelation::Include: return property == "addition" ? &relation.to : nullptr;
    case XmiRelation::Extend: return property == "extendedCase" ? &relation.to : nullptr;
    }
    return nullptr;
}

// A multiplicity as the diagrams label an association end with it: "1", "0..*", "*".
std::string multiplicity(std::string_view lower, std::string_view upper)
{
    // An unlimited bound is written as -1 by some exporters and as * by others; making them one
    // first lets the comparison below see them as equal.
    const auto bound = [](std::string_view value) { return value == "-1" ? std::string_view("*") : value; };
    lower = bound(lower);
    upper = bound(upper);
    // "1" and "1" give "1", "-1" and "*" give "*", "0" and "-1" give "0..*". With one bound
    // missing the other stands alone, and with both missing the label is empty.
    if (upper.empty() || lower == upper)
        return std::string(lower);
    if (lower.empty())
        return std::string(upper);
    return std::string(lower) + ".." + std::string(upper);
}

// A tag in the form of XMI 1.x: UML:<kind> with xmi.id, name and visibility, and what else
// is added.
struct OldFormTag {
    XmiTag tag;
    OldFormTag(const XmiTag& from, std::string_view name)
    {
        tag.kind = from.kind;
        tag.name = name;
        tag.offset = from.offset;
        // Just these three are carried over, the id under its older name. An empty value is left
        // out, so that the new tag lacks the attribute as the old one did.
        for (const char* attribute : {"xmi:id", "name", "visibility"}) {
            const std::string_view value = from.attribute(attribute);
            if (!value.empty())
                tag.attributes.push_back({attribute == std::string_view("xmi:id") ? "xmi.id" : attribute, value});
        }
    }
    // Returns the tag itself so that calls can be chained; an empty value adds nothing.
    OldFormTag& with(std::string_view attribute, std::string_view value)
    {
        if (!value.empty())
            tag.attributes.push_back({attribute, value});
        return *this;
    }
};

} // namespace

// Maps one opening element. The order matters: extension content is split off first, then the
// parent gets what this element says about it, and after that the element is mapped for itself.
// What is stored in element is what its children will find as their parent.
void XmiMapping::mapXmi2(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element)
{
    // The open elements run from the outermost to the innermost, so the last is the parent; the
    // root has none.
    XmiElement* parent = open.empty() ? nullptr : &open.back();
    if ((parent && parent->inExtension) || is(tag.name, "xmi:Extension")) {
        // The mark passes from parent to child, so everything below an xmi:Extension comes this
        // way, whatever its name.
        element.inExtension = true;
        mapXmi2Extension(tag, open, element);
        return;
    }
    // An element that refers to one in another file (a library's type, a profile) defines
    // nothing here.
    if (!tag.attribute("href").empty())
        ++m_outsideReferences;
    // The element's name is the property of the parent that it fills. This has to precede the test
    // for an id below, because a mere reference has none.
    if (parent)
        mapXmi2Reference(tag, tag.name, *parent);
    if (parent && (parent->transition || parent->transitionPart))
        mapTransitionPart(tag, open, element);
    // Each element's metaclass is looked up once.
    const std::string_view type = metaclass(tag);
    // A model without an id is let through so that its name can still be taken.
    if (tag.attribute("xmi:id").empty() && type != "Model")
        return; // a reference or a value

    const Kind kind = kindOf(type);
    IUObject* owner = holder(open);
    // Operations and literals are mapped just when the element directly around them became a
    // class; otherwise they are left out.
    const bool inClass = parent && parent->object && parent->object->type() == ObjectType::Class;
    switch (kind) {
    case Kind::None:
        mapXmi2Behaviour(type, tag, open, element);
        return;
    case Kind::Model:
        // The outermost model names the model; one inside it is a package.
        if (!owner) {
            // The first name that is not empty stays, should the file hold several outermost
            // models.
            if (m_ownership.modelName.empty())
                m_ownership.modelName = tag.attribute("name");
            return;
        }
        // A nested model goes on as a package.
        [[fallthrough]];
    case Kind::Package:
        mapObject(Rule::Package, OldFormTag(tag, "UML:Package").tag, open, element);
        return;
    case Kind::Class:
        mapObject(Rule::Class, OldFormTag(tag, "UML:Class").tag, open, element);
        return;
    case Kind::UseCase:
        mapObject(Rule::UseCase, OldFormTag(tag, "UML:UseCase").tag, open, element);
        return;
    case Kind::Actor:
        mapObject(Rule::Actor, OldFormTag(tag, "UML:Actor").tag, open, element);
        return;
    case Kind::Property:
        mapXmi2Property(tag, open, element);
        return;
    case Kind::Operation:
        if (inClass)
            mapObject(Rule::Operation, OldFormTag(tag, "UML:Operation").tag, open, element);
        return;
    // An enumeration is mapped as a class, so its literals are listed as attributes of that class.
    case Kind::Literal:
        if (inClass)
            mapObject(Rule::Attribute, OldFormTag(tag, "UML:Attribute").tag, open, element);
        return;
    case Kind::Association: {
        mapAssociation(OldFormTag(tag, "UML:Association").tag, element);
        // Must follow mapAssociation(), which has to have set element.association for the ids to
        // go into it. Ends written as child elements are added by mapXmi2Reference().
        forEachId(tag.attribute("memberEnd"),
                  [&element](std::string_view id) { element.association->memberEnds.emplace_back(id); });
        return;
    }
    case Kind::Relation: {
        // Usages, abstractions, substitutions and all realizations become dependencies here.
        const Rule rule = type == "Generalization" ? Rule::Generalization
                          : type == "Include"      ? Rule::Include
                          : type == "Extend"       ? Rule::Extend
                                                   : Rule::Dependency;
        mapXmi2Relation(rule, tag, open, element);
        return;
    }
    case Kind::Interaction:
        mapXmi2Interaction(tag, open, element);
        return;
    case Kind::Lifeline:
        // The id in represents is kept as text, since the property it names may come later in the
        // file; buildInteractions() looks it up. A lifeline outside an interaction is left out.
        if (XmiInteraction* interaction = enclosing(std::span<const XmiElement>(open), &XmiElement::interaction))
            interaction->lifelines.push_back({std::string(tag.attribute("xmi:id")), std::string(tag.attribute("name")),
                                              std::string(tag.attribute("represents"))});
        return;
    case Kind::Message:
        // The events are ids of occurrences, which may be written after the message, so they too
        // are resolved at the end.
        if (XmiInteraction* interaction = enclosing(std::span<const XmiElement>(open), &XmiElement::interaction)) {
            interaction->messages.push_back({std::string(tag.attribute("name")), std::string(tag.attribute("sendEvent")),
                                             std::string(tag.attribute("receiveEvent")),
                                             tag.attribute("messageSort") == "reply"});
            status(tag.attribute("name"));
        }
        return;
    case Kind::Occurrence:
        // Maps the occurrence's id to the lifeline it covers and to its place in the file. The
        // size before the insertion is that place: 0 for the first, 1 for the second. For a
        // repeated id the first entry stays.
        m_occurrences.try_emplace(std::string(tag.attribute("xmi:id")), std::string(tag.attribute("covered")),
                                  m_occurrences.size());
        return;
    }
}

// Hands the parent what a child element says about it. A parent that is a property takes its type
// and bounds; an association or relation takes ids of its ends. Anything else is ignored.
void XmiMapping::mapXmi2Reference(const XmiTag& tag, std::string_view property, XmiElement& parent)
{
    if (parent.property) {
        XmiProperty& held = *parent.property;
        if (property == "type") {
            // Replaces the type taken from the attribute; a type element without an idref, such as
            // one with an href, leaves that as it was.
            if (const std::string_view ref = tag.attribute("xmi:idref"); !ref.empty())
                held.type = ref;
        } else if (property == "lowerValue" || property == "upperValue") {
            // A literal without a value holds its type's default: 0 for an integer.
            std::string_view value = tag.attribute("value");
            // A lower LiteralInteger without a value, with an upper bound of "*", is thus labelled
            // "0..*"; an empty lower bound would give just "*". Literals of other metaclasses stay
            // empty.
            if (value.empty() && !tag.attribute("xmi:id").empty() && metaclass(tag) == "LiteralInteger")
                value = "0";
            (property == "lowerValue" ? held.lower : held.upper) = value;
        }
        return;
    }
    // The ends are given by reference, so an element without an idref adds none.
    const std::string_view ref = tag.attribute("xmi:idref");
    if (ref.empty())
        return;
    // These add to the ids that the element's own attributes gave, as child elements are read
    // after them.
    if (parent.association && property == "memberEnd")
        parent.association->memberEnds.emplace_back(ref);
    else if (parent.relation)
        if (std::vector<std::string>* end = relationEnd(*parent.relation, property))
            end->emplace_back(ref);
}

void XmiMapping::mapXmi2Property(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element)
{
    // The address of this entry is kept in m_propertyById and in the element, so m_properties must
    // not move its entries when it grows.
    XmiProperty& property = m_properties.emplace_back();
    property.type = tag.attribute("type");
    property.name = tag.attribute("name");
    // The first property with an id keeps it; a later one with the same id is not found by
    // look-ups.
    m_propertyById.try_emplace(std::string(tag.attribute("xmi:id")), &property);
    XmiElement& parent = open.back();
    // resolveMemberEnds() uses the owned ends when fewer than two member ends are named.
    if (parent.association)
        parent.association->ownedEnds.emplace_back(tag.attribute("xmi:id"));
    // A class's property that is an association's end is drawn as the association's role,
    // not as an attribute.
    const bool associationEnd = parent.association || !tag.attribute("association").empty();
    if (!associationEnd && parent.object && parent.object->type() == ObjectType::Class)
        mapObject(Rule::Attribute, OldFormTag(tag, "UML:Attribute").tag, open, element);
    // Set for every property, drawn as an attribute or not, because child elements still bring its
    // type and bounds, and association ends and lifelines look it up.
    element.property = &property;
}

void XmiMapping::mapXmi2Relation(Rule rule, const XmiTag& tag, std::span<XmiElement> open, XmiElement& element)
{
    const std::string_view id = tag.attribute("xmi:id");
    // A relation whose id was seen before is skipped. The element then has no relation, so the
    // references below it add no ends either.
    if (!m_relationIds.emplace(id).second)
        return;
    XmiRelation& relation = m_relations.emplace_back();
    // The rule decides the kind, and the kind decides in relationEnd() which properties count as
    // ends; it must be set before the loop over the attributes.
    relation.kind = rule == Rule::Generalization ? XmiRelation::Generalization
                    : rule == Rule::Include      ? XmiRelation::Include
                    : rule == Rule::Extend       ? XmiRelation::Extend
                                                 : XmiRelation::Dependency;
    relation.name = tag.attribute("name");
    // An interface realization names its interface twice (supplier and contract): once is
    // one relation.
    const bool realization = metaclass(tag) == "InterfaceRealization";
    // One attribute can list several ids: client="a b" puts both a and b into from.
    for (const XmiAttribute& attribute : tag.attributes) {
        if (realization && attribute.name == "supplier" && !tag.attribute("contract").empty())
            continue;
        if (std::vector<std::string>* end = relationEnd(relation, attribute.name))
            forEachId(attribute.value, [end](std::string_view endId) { end->emplace_back(endId); });
    }
    // The element that holds a generalization (an interface realization, an include, an
    // extend) is its specific end.
    const IUObject* owner = holder(open);
    // Dependencies are left out because they name their client themselves, and their holder is
    // often just the package they are written in.
    if (relation.from.empty() && relation.kind != XmiRelation::Dependency && owner && owner->key())
        relation.from.emplace_back(owner->key());
    // An interface realization has the kind Dependency, so the test above passes it by; when it
    // names no client, the classifier that holds it is the client.
    if (relation.from.empty() && realization && owner && owner->key())
        relation.from.emplace_back(owner->key());
    // Lets the child elements that name ends reach the relation through mapXmi2Reference().
    element.relation = &relation;
}

// Makes the sequence diagram at once, still empty, and opens a record for the lifelines and
// messages nested in the interaction. buildInteractions() fills the diagram from that record.
void XmiMapping::mapXmi2Interaction(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element)
{
    IUObject* owner = holder(open);
    OldFormTag diagram(tag, "UML:Diagram");
    diagram.with("diagramType", "SequenceDiagram");
    if (owner && owner->key())
        diagram.with("owner", owner->key());
    mapObject(Rule::Diagram, diagram.tag, open, element);
    // Without an object there is no diagram to fill, so no record is opened.
    if (!element.object)
        return;
    XmiInteraction& interaction = m_interactions.emplace_back();
    interaction.diagram = element.object->asObject();
    // This is the pointer by which lifelines and messages further down find their interaction.
    element.interaction = &interaction;
    // An interaction a class or use case holds hangs below it, as its sub-diagram.
    if (owner && owner->type() != ObjectType::Package)
        m_space.attach(interaction.diagram, owner, {}, {layout::diagramTilt, 0.0f, 0.0f});
}

// Reads the diagrams that three tools keep in extensions. Umbrello's are told by the extender and
// handed over whole; the other two are told by the names of their elements, and what has been read
// of them is held in members between calls.
void XmiMapping::mapXmi2Extension(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element)
{
    // Decided at the extension's own tag and valid for all that is nested in it, until the next
    // extension sets it anew.
    if (is(tag.name, "xmi:Extension"))
        m_umbrelloExtension = is(tag.attribute("extender"), "umbrello");
    if (m_umbrelloExtension) {
        mapUmbrello(tag, open, element);
        return;
    }
    // GenMyModel: <contents xsi:type="...:ClassDiagram"> with <ownedDiagramElements
    // xsi:type="...:ClassWidget" modelElement x y width height>.
    const std::string_view widgetType = localName(tag.attribute("xsi:type"));
    if (tag.name == "contents" && (widgetType == "ClassDiagram" || widgetType == "UseCaseDiagram")) {
        XmiTag made;
        made.name = "UML:Diagram";
        made.attributes = {{"xmi.id", tag.attribute("xmi:id")}, {"name", tag.attribute("name")}, {"diagramType", widgetType}};
        mapObject(Rule::Diagram, made, open, element);
        // Null when no object was made, so that the widgets which follow are ignored and not put
        // on the diagram before.
        m_widgetDiagram = element.object ? element.object->asObject() : nullptr;
        return;
    }
    if (tag.name == "ownedDiagramElements" && m_widgetDiagram) {
        // Widgets of other types are left out.
        static constexpr std::string_view shown[] = {"ClassWidget",    "InterfaceWidget", "EnumerationWidget",
                                                     "DataTypeWidget", "PrimitiveTypeWidget", "ActorWidget",
                                                     "UseCaseWidget",  "PackageWidget",   "ComponentWidget"};
        if (std::find(std::begin(shown), std::end(shown), widgetType) == std::end(shown))
            return;
        // A number that is missing or cannot be read counts as 0.
        const auto number = [&tag](std::string_view name) {
            return xmigeometry::number(tag.attribute(name)).value_or(0.0f);
        };
        // The widget is put aside with the id of its element as text; nothing is placed yet.
        m_pendingWidgets.push_back({m_widgetDiagram, std::string(tag.attribute("modelElement")), number("x"), number("y"),
                                    number("width"), number("height")});
        return;
    }
    // Enterprise Architect's diagrams: <diagram xmi:id>, its <model owner> and
    // <properties name type>, then <elements> of <element geometry subject>.
    if (tag.name == "diagram" && !tag.attribute("xmi:id").empty()) {
        // Marks the element so that its children recognize it, as the object itself is made later,
        // at the properties tag.
        element.extensionDiagram = true;
        // Starts afresh, so that the owner of the diagram before does not carry over.
        m_extensionDiagram = {std::string(tag.attribute("xmi:id")), {}, {}};
        return;
    }
    if (open.empty())
        return;
    XmiElement& parent = open.back();
    // Once the diagram's object exists, further model or properties tags are ignored.
    if (parent.extensionDiagram && !parent.object) {
        if (tag.name == "model") {
            // The owner is the element the diagram hangs below; failing that, the package is
            // taken. It is used when the properties tag makes the diagram, so the model tag has to
            // come before that one.
            m_extensionDiagram.owner = tag.attribute("owner");
            if (m_extensionDiagram.owner.empty())
                m_extensionDiagram.owner = tag.attribute("package");
        } else if (tag.name == "properties") {
            const std::string_view type = tag.attribute("type");
            const std::string_view diagramType = type == "Logical"    ? "ClassDiagram"
                                                 : type == "Use Case" ? "UseCaseDiagram"
                                                                      : "";
            // Diagrams of other types get no object.
            if (diagramType.empty())
                return;
            XmiTag made;
            made.name = "UML:Diagram";
            made.attributes = {{"xmi.id", m_extensionDiagram.id},
                               {"name", tag.attribute("name")},
                               {"diagramType", diagramType}};
            if (!m_extensionDiagram.owner.empty())
                made.attributes.push_back({"owner", m_extensionDiagram.owner});
            // The object belongs to the diagram element, which is this tag's parent. So the parent
            // is passed as the element, and the stack is shortened by one to end at the parent's
            // own parent.
            mapObject(Rule::Diagram, made, open.first(open.size() - 1), parent);
        }
        return;
    }
    // The path is diagram, elements, element: the last open element is the list and the one before
    // it must be the diagram.
    if (tag.name == "element" && open.size() >= 2 && open[open.size() - 2].extensionDiagram)
        mapDiagramElement(tag, open);
}

// Reads a notation file, in which shapes are nested in a diagram. A diagram tag makes the diagram,
// a children tag opens a shape, and the tags directly below that shape give it its subject and
// bounds. Placing waits for placeNotationShapes().
void XmiMapping::mapNotation(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element,
                             std::string_view modelFileName)
{
    if (tag.name == "notation:Diagram") {
        // Places the shapes of the diagram before, while m_notationDiagram still points to it. The
        // last diagram has no successor to do this, so placeNotationShapes() has to be called once
        // more after the last tag.
        placeNotationShapes();
        const std::string_view type = tag.attribute("type");
        const std::string_view diagramType = type == "PapyrusUMLClassDiagram" ? "ClassDiagram"
                                             : type == "UseCase" || type == "PapyrusUMLUseCaseDiagram"
                                                 ? "UseCaseDiagram"
                                                 : "";
        // The call above has set m_notationDiagram to null, so the shapes of a diagram of another
        // type are ignored.
        if (diagramType.empty())
            return;
        XmiTag made;
        made.name = "UML:Diagram";
        made.attributes = {{"xmi.id", tag.attribute("xmi:id")}, {"name", tag.attribute("name")},
                           {"diagramType", diagramType}};
        mapObject(Rule::Diagram, made, open, element);
        m_notationDiagram = element.object ? element.object->asObject() : nullptr;
        return;
    }
    if (!m_notationDiagram || open.empty())
        return;
    const std::string_view type = tag.attribute("xmi:type");
    if (tag.name == "children" && (type == "notation:Shape" || type == "notation:Node")) {
        // The nearest open element that is a shape; elements between the two hold -1 and are
        // stepped over. -1 is left for a shape directly on the diagram.
        int parent = -1;
        for (auto it = open.rbegin(); it != open.rend() && parent < 0; ++it)
            parent = it->notationShape;
        // The index the new shape is about to get. An index, unlike a pointer, stays right as the
        // list grows.
        element.notationShape = static_cast<int>(m_notationShapes.size());
        m_notationShapes.push_back({parent, {}, 0.0f, 0.0f, -1.0f, -1.0f, 0});
        return;
    }
    // Just the direct children of a shape describe it.
    NotationShape* held = notationShape(open.back().notationShape);
    if (!held)
        return;
    NotationShape& shape = *held;
    // The first element tag that yields a subject decides; later ones are ignored.
    if (tag.name == "element" && shape.subject.empty()) {
        // href="model.uml#id": an element of this model; of another file, not read.
        const std::string_view href = tag.attribute("href");
        const std::size_t hash = href.find('#');
        if (hash == std::string_view::npos)
            return;
        const std::string_view file = href.substr(0, hash);
        const std::size_t slash = file.find_last_of('/');
        // Only the file's last part is compared: "../m/model.uml#c1" belongs to a model file
        // called "model.uml". "#c1" without a file means this model too.
        if (!file.empty() && file.substr(slash == std::string_view::npos ? 0 : slash + 1) != modelFileName) {
            ++m_outsideReferences;
            return;
        }
        shape.subject = href.substr(hash + 1);
    } else if (tag.name == "layoutConstraint") {
        // Papyrus leaves out x and y at 0, and a width or height it computes (-1).
        const auto number = [&tag](std::string_view name, float absent) {
            return xmigeometry::number(tag.attribute(name)).value_or(absent);
        };
        shape.x = number("x", 0.0f);
        shape.y = number("y", 0.0f);
        shape.width = number("width", -1.0f);
        shape.height = number("height", -1.0f);
    }
}

void XmiMapping::placeNotationShapes()
{
    // A shape inside another stands where it does in that one (its compartments' own offsets
    // are left out); one without a size has that of a class with a name and no members. A
    // shape comes after the one it is in, so one pass finds where each stands.
    std::vector<std::pair<float, float>> at(m_notationShapes.size());
    for (std::size_t i = 0; i < m_notationShapes.size(); ++i) {
        const NotationShape& shape = m_notationShapes[i];
        // A shape at (40, 30) inside one that stands at (100, 200) gets (140, 230). The outer
        // position is already complete, as a parent has a lower index; the test below makes sure
        // of that.
        at[i] = {shape.x, shape.y};
        if (shape.parent >= 0 && static_cast<std::size_t>(shape.parent) < i) {
            at[i].first += at[static_cast<std::size_t>(shape.parent)].first;
            at[i].second += at[static_cast<std::size_t>(shape.parent)].second;
        }
        // Skipped only now, since shapes inside this one still need its position.
        if (shape.subject.empty())
            continue;
        // Members shown in their class's compartments stand with their class.
        const IUObject* shown = objectByKey(shape.subject);
        if (!shown || shown->type() == ObjectType::Attribute || shown->type() == ObjectType::Operation)
            continue;
        // Both measures must be known; if either is missing, both are replaced by 100 by 60.
        const bool sized = shape.width > 0 && shape.height > 0;
        placeOnDiagram(m_notationDiagram, shape.subject, at[i].first, at[i].second, sized ? shape.width : 100.0f,
                       sized ? shape.height : 60.0f);
    }
    // Empties the list so that the indices of the next diagram start at 0 again.
    m_notationShapes.clear();
    m_notationDiagram = nullptr;
}

// Gives associations the classifiers they connect. An association names properties as its ends,
// and the classifier at an end is the type of that property. All properties and their child
// elements must have been read, since types and bounds can come from either.
void XmiMapping::resolveMemberEnds()
{
    for (XmiAssociation& association : m_associations) {
        // The member ends are the full list. With fewer than two of them, the properties written
        // inside the association are tried.
        const std::vector<std::string>& ends =
            association.memberEnds.size() >= 2 ? association.memberEnds : association.ownedEnds;
        if (ends.size() < 2)
            continue;
        // An association is drawn between two ends, so a third or later one is left out.
        for (std::size_t i = 0; i < 2; ++i) {
            const auto found = m_propertyById.find(std::string_view(ends[i]));
            // An end whose property was not read stays as it was.
            if (found == m_propertyById.end())
                continue;
            const XmiProperty& property = *found->second;
            XmiAssociationEnd& end = i == 0 ? association.end1 : association.end2;
            end.participant = property.type;
            end.id = ends[i];
            // A named role is labelled by its name, an unnamed one by its multiplicity: no name
            // with bounds 0 and -1 gives "0..*".
            end.label = property.name.empty() ? multiplicity(property.lower, property.upper) : property.name;
        }
    }
}

// Fills the sequence diagrams made by mapXmi2Interaction(): first the lifelines, because messages
// refer to their heads, then the messages in order. It needs the properties, the occurrences and
// the objects of the whole model.
void XmiMapping::buildInteractions()
{
    for (XmiInteraction& interaction : m_interactions) {
        // A diagram that is not a sequence diagram cannot take lifelines, so its record is passed
        // over.
        auto* sequence = dynamic_cast<UODSequence*>(interaction.diagram);
        if (!sequence)
            continue;
        status("Sequence diagram - " + std::string(sequence->name() ? sequence->name() : ""));
        // Each lifeline headed by the classifier its property is of; one that names none by
        // a class of its own, named after it.
        Index<std::pair<IUObject*, const char*>> heads;
        const std::size_t n = interaction.lifelines.size();
        for (std::size_t j = 0; j < n; ++j) {
            const XmiInteraction::Lifeline& lifeline = interaction.lifelines[j];
            // "object : Class" names the object and its class; the head shows the class, the
            // object's name below it.
            std::string_view objectName = lifeline.name, className;
            // "o1 : Order" gives the object o1 and the class Order; ": Order" gives an empty
            // object name. Without a colon the whole name is the object's.
            if (const std::size_t colon = objectName.find(':'); colon != std::string_view::npos) {
                className = platform::trimmedBlanks(objectName.substr(colon + 1));
                objectName = platform::trimmedBlanks(objectName.substr(0, colon));
            }
            IUObject* head = nullptr;
            // Goes from the lifeline to the property it represents, and from there to the object
            // of the property's type. If either step fails, the head is made below.
            if (const auto found = m_propertyById.find(std::string_view(lifeline.represents));
                found != m_propertyById.end())
                head = objectByKey(found->second->type);
            if (!head) {
                auto own = std::make_unique<UOClass>();
                // The class in the lifeline's name is preferred, then the object's name. A
                // lifeline with neither is called "Lifeline".
                const std::string_view ownName = !className.empty() ? className : objectName;
                own->setName(intern(ownName.empty() ? std::string_view("Lifeline") : ownName));
                if (className.empty())
                    objectName = {}; // the class is named after the object
                // The pointer is taken before the space receives ownership, after which own is
                // empty.
                head = own.get();
                m_space.add(std::move(own));
                m_ownership.lifelineClasses.insert(head);
            }
            // Spreads the heads evenly from the left edge: four lifelines stand at -12.5, -6.25, 0
            // and 6.25. n is at least 1 inside the loop.
            const float x = static_cast<float>(j) / static_cast<float>(n) * 25.0f - 12.5f;
            m_space.attach(head, sequence, {x, 15.0f, 0.0f}, {});
            const char* name = intern(objectName);
            // The call does not say which lifeline it means, so it has to stay right after the
            // attach of this one.
            sequence->setLastLifelineName(name);
            // The name is kept beside the head because two lifelines can share one class; together
            // they tell a message which is meant.
            heads.try_emplace(lifeline.id, head, name);
        }
        // The messages in the order their sending occurs; those without one last, as written.
        std::vector<std::pair<std::size_t, const XmiInteraction::Message*>> ordered;
        for (const XmiInteraction::Message& message : interaction.messages) {
            const auto send = m_occurrences.find(std::string_view(message.sendEvent));
            // Places run from 0 to below the size, so the size itself sorts after all of them:
            // with six occurrences, a message without a known sending gets 6.
            ordered.emplace_back(send == m_occurrences.end() ? m_occurrences.size() : send->second.second, &message);
        }
        // The sort is stable, so messages with the same number keep the order in which they were
        // written.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Follows an occurrence to the lifeline it covers and on to that lifeline's head. Null
        // when the occurrence is unknown or covers no lifeline of this interaction.
        const auto lifelineOf = [&](const std::string& occurrence) -> const std::pair<IUObject*, const char*>* {
            const auto found = m_occurrences.find(std::string_view(occurrence));
            if (found == m_occurrences.end())
                return nullptr;
            const auto head = heads.find(std::string_view(found->second.first));
            return head == heads.end() ? nullptr : &head->second;
        };
        for (const auto& [order, message] : ordered) {
            // Replies are not added to the diagram.
            if (message->reply)
                continue;
            const auto* sender = lifelineOf(message->sendEvent);
            const auto* receiver = lifelineOf(message->receiveEvent);
            // A message with just one known end is left out, as an arrow needs both.
            if (sender && receiver)
                sequence->addMessage(sender->second, sender->first, receiver->second, receiver->first,
                                     intern(message->name), nullptr, 1, false);
        }
    }
    // Cleared after the loop, since all interactions share the one table of occurrences.
    m_interactions.clear();
    m_occurrences.clear();
}

} // namespace talmo
