#include <string>
#include <string_view>

#include "reader/xmi/xmimapping.h"
#include "reader/xmi/xmigeometry.h"
#include "reader/xmi/xmimappingparts.h"
#include "uml/iuobject.h"

// UML 1.4 diagram interchange, as Poseidon writes it into its XMI 1.2: a UML:Diagram whose
// semantic model (a UML:SimpleSemanticModelElement) names its kind, holding UML:GraphNodes,
// each with its position (relative to the node it is in) and size as XMI.field numbers, and
// a bridge to the element it shows. Nodes inside a shown element (its compartments, its
// members) name no element or a member, and place nothing.

namespace talmo {

namespace {

using xmiparts::is;

enum Part : unsigned char { Position = 1, Size = 2, BridgedElement = 3 };

} // namespace

bool XmiMapping::mapInterchange(const XmiTag& tag, std::span<XmiElement> open, XmiElement& element)
{
    if (is(tag.name, "UML:Diagram") && tag.attribute("diagramType").empty()) {
        placeNotationShapes(); // the diagram before
        element.interchangeDiagram = true;
        m_extensionDiagram = {std::string(tag.attribute("xmi.id")), {}, std::string(tag.attribute("name"))};
        return true;
    }
    if (open.empty())
        return false;
    XmiElement& parent = open.back();
    if (is(tag.name, "UML:SimpleSemanticModelElement")) {
        // The diagram's own semantic model, two levels down, tells its kind.
        if (open.size() < 2 || !open[open.size() - 2].interchangeDiagram || open[open.size() - 2].object)
            return true;
        const std::string_view typeInfo = tag.attribute("typeInfo");
        const std::string_view type = typeInfo == "ClassDiagram"     ? "ClassDiagram"
                                      : typeInfo == "UseCaseDiagram" ? "UseCaseDiagram"
                                                                     : "";
        if (type.empty())
            return true;
        XmiTag made;
        made.name = "UML:Diagram";
        made.attributes = {{"xmi.id", m_extensionDiagram.id}, {"name", m_extensionDiagram.name}, {"diagramType", type}};
        XmiElement& diagram = open[open.size() - 2];
        mapObject(Rule::Diagram, made, open.first(open.size() - 2), diagram);
        m_notationDiagram = diagram.object ? diagram.object->asObject() : nullptr;
        return true;
    }
    if (!m_notationDiagram)
        return false;
    if (is(tag.name, "UML:GraphNode")) {
        int holder = -1;
        for (auto it = open.rbegin(); it != open.rend() && holder < 0; ++it)
            holder = it->notationShape;
        element.notationShape = static_cast<int>(m_notationShapes.size());
        m_notationShapes.push_back({holder, {}, 0.0f, 0.0f, -1.0f, -1.0f, 0});
        return true;
    }
    if (parent.notationShape >= 0 && is(tag.name, "UML:GraphElement.position")) {
        element.interchangePart = Position;
        return true;
    }
    if (parent.notationShape >= 0 && is(tag.name, "UML:GraphNode.size")) {
        element.interchangePart = Size;
        return true;
    }
    if (is(tag.name, "UML:Uml1SemanticModelBridge.element")) {
        element.interchangePart = BridgedElement;
        return true;
    }
    if (parent.interchangePart == BridgedElement) {
        // The node the bridge belongs to shows the element the bridge refers to.
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (it->notationShape < 0)
                continue;
            NotationShape* shape = notationShape(it->notationShape);
            if (shape && shape->subject.empty())
                shape->subject = tag.attribute("xmi.idref");
            break;
        }
        return true;
    }
    return false;
}

void XmiMapping::mapInterchangeField(std::string_view text, std::span<const XmiElement> open)
{
    // <GraphNode><GraphElement.position><XMI.field>x</XMI.field><XMI.field>y</XMI.field>
    if (open.size() < 3)
        return;
    const unsigned char part = open[open.size() - 2].interchangePart;
    NotationShape* held = notationShape(open[open.size() - 3].notationShape);
    if ((part != Position && part != Size) || !held)
        return;
    NotationShape& shape = *held;
    const float value = xmigeometry::number(text).value_or(0.0f);
    // Two numbers each: the position's in the low bits of fields, the size's above them.
    const int shift = part == Position ? 0 : 2;
    const int read = (shape.fields >> shift) & 3;
    if (read >= 2)
        return;
    shape.fields += 1 << shift;
    if (part == Position)
        (read == 0 ? shape.x : shape.y) = value;
    else
        (read == 0 ? shape.width : shape.height) = value;
}

} // namespace talmo
