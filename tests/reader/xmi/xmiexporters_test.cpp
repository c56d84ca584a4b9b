#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uml/iurelation.h"
#include "uml/umlcodes.h"
#include "uml/uodsequence.h"
#include "uml/urassociation.h"
#include "xmifixture.h"

namespace talmo {
namespace {

using Xmi2MappingTest = test::XmiFixture;

std::string text(const char* s)
{
    return s ? s : "(null)";
}

// An XMI 2 file in the shapes Enterprise Architect and Papyrus write: elements told by
// xmi:type or by the property they fill, members, relations by their ends' properties, an
// interaction and the exporter's own diagrams with their geometry.
class Xmi2Model : public Xmi2MappingTest {
protected:
    void SetUp() override { ASSERT_EQ(loadFixture("xmi2_classes_relations_and_an_interaction.xmi"), 0); }
};

TEST_F(Xmi2Model, ElementsAndMembersByTheirMetaclass)
{
    struct Expected {
        const char* key;
        int type;
        const char* name;
        int visibility;
        const char* holder; // whose member it is
    };
    const Expected expected[] = {
        {"P_LENDING", ObjectType::Package, "Lending", 1, nullptr},
        {"C_LOAN", ObjectType::Class, "Loan", 1, nullptr},
        {"A_DUE", ObjectType::Attribute, "due", 3, "C_LOAN"},
        {"A_FEE", ObjectType::Attribute, "fee", 2, "C_LOAN"},
        {"O_RENEW", ObjectType::Operation, "renew", 1, "C_LOAN"},
        {"I_DATED", ObjectType::Class, "Dated", -1, nullptr},
        {"T_DATE", ObjectType::Class, "Date", -1, nullptr},
        {"E_STATE", ObjectType::Class, "State", -1, nullptr},
        {"EL_OPEN", ObjectType::Attribute, "open", -1, "E_STATE"},
        {"AC_MEMBER", ObjectType::Actor, "Member", -1, nullptr},
        {"UC_BORROW", ObjectType::UseCase, "Borrow", -1, nullptr},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.key);
        IUObject* object = byKey(e.key);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->type(), e.type);
        EXPECT_EQ(text(object->name()), e.name);
        EXPECT_EQ(object->visibility(), e.visibility);
        if (e.holder) {
            EXPECT_NE(byKey(e.holder)->findChildLink(object), nullptr);
        }
    }
    // An association's end the class owns, a parameter, the tool's list of its elements and
    // references to types elsewhere make nothing.
    for (const char* key : {"END_ITEM", "END_LOANS", "PAR_DAYS", "AS_LOAN_ITEM", "L1"})
        EXPECT_EQ(byKey(key), nullptr) << key;
    std::size_t classes = 0;
    for (const SpaceEntry& entry : space.entries())
        classes += entry.object->asObject() && entry.object->type() == ObjectType::Class;
    EXPECT_EQ(classes, 8u); // six and the classes of the lifelines that name none
}

TEST_F(Xmi2Model, RelationsJoinWhatTheirPropertiesName)
{
    struct Expected {
        const char* from;
        const char* to;
        int type;
        const char* name;
    };
    const Expected expected[] = {
        {"C_LOAN", "C_RECORD", ObjectType::Generalization, nullptr}, // held by its specific end
        {"C_LOAN", "I_DATED", ObjectType::Dependency, nullptr},      // interface realization, once
        {"C_ITEM", "T_DATE", ObjectType::Dependency, nullptr},       // usage by attributes
        {"C_RECORD", "C_ITEM", ObjectType::Dependency, "keeps"},     // ends as sub-elements
        {"UC_BORROW", "UC_IDENTIFY", ObjectType::Dependency, nullptr}, // include
        {"UC_IDENTIFY", "UC_BORROW", ObjectType::Dependency, nullptr}, // extend
        {"C_ITEM", "C_LOAN", ObjectType::Association, "lends"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::string(e.from) + " to " + e.to);
        std::vector<IURelation*> found = relationsOf(e.from, e.type);
        std::erase_if(found, [&](const IURelation* r) { return r->from() != byKey(e.from) || r->to() != byKey(e.to); });
        ASSERT_EQ(found.size(), 1u); // once, however many properties name it
        EXPECT_EQ(text(found.front()->name()), text(e.name));
    }
    // The association's roles: the end's name, else its multiplicity.
    const auto* association = dynamic_cast<URAssociation*>(relationsOf("C_ITEM", ObjectType::Association).front());
    ASSERT_NE(association, nullptr);
    EXPECT_EQ(text(association->fromRole()), "item");
    EXPECT_EQ(text(association->toRole()), "0..*");
    EXPECT_EQ(unresolved, 0u);
}

TEST_F(Xmi2Model, AnInteractionIsASequenceDiagramBelowItsUseCase)
{
    auto* sequence = dynamic_cast<UODSequence*>(byKey("IN_BORROW"));
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(text(sequence->name()), "Borrow flow");
    EXPECT_NE(byKey("UC_BORROW")->findChildLink(sequence), nullptr);
    // The lifeline of a property is headed by the property's class; one that names no
    // classifier by a class of its own, named after it.
    const auto& lifelines = sequence->lifelines();
    ASSERT_EQ(lifelines.size(), 3u);
    EXPECT_EQ(text(lifelines[0]->name), "");
    EXPECT_EQ(text(lifelines[0]->participant()->name()), "member");
    EXPECT_EQ(lifelines[0]->participant()->key(), nullptr);
    EXPECT_EQ(text(lifelines[1]->name), "loan");
    EXPECT_EQ(lifelines[1]->participant(), byKey("C_LOAN"));
    EXPECT_EQ(text(lifelines[2]->name), "desk"); // "object : Class"
    EXPECT_EQ(text(lifelines[2]->participant()->name()), "Clerk");
    // The calls in the order they occur (not as written); the reply is no call.
    std::vector<std::string> received;
    for (const auto& message : lifelines[1]->messages)
        received.push_back(text(message->text));
    EXPECT_EQ(received, (std::vector<std::string>{"open", "renew"}));
}

TEST_F(Xmi2Model, TheExportersDiagramsStandWithTheirGeometry)
{
    IUObject* lending = byKey("DG_LENDING");
    IUObject* desk = byKey("DG_DESK");
    ASSERT_NE(lending, nullptr);
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(lending->type(), ObjectType::ClassDiagram);
    EXPECT_EQ(text(lending->name()), "Lending classes");
    EXPECT_EQ(desk->type(), ObjectType::UseCaseDiagram);
    // Left=100, Top=50 in the file: 0.02 units each from the plane's corner at (-15, 15).
    const ChildLink* loan = lending->findChildLink(byKey("C_LOAN"));
    ASSERT_NE(loan, nullptr);
    EXPECT_NEAR(loan->offset.x, -13.0f, 1e-4f);
    EXPECT_NEAR(loan->offset.y, 14.0f, 1e-4f);
    EXPECT_NE(desk->findChildLink(byKey("UC_BORROW")), nullptr);
    // Kinds not shown yet are not made.
    EXPECT_EQ(byKey("DG_STATES"), nullptr);
}

// Papyrus writes the model as the root, without xmi:XMI; GenMyModel names types by xsi:type.
TEST_F(Xmi2MappingTest, ModelAsTheRootAndTypesByXsiType)
{
    ASSERT_EQ(load(R"(<?xml version="1.0" encoding="UTF-8"?>
<uml:Model xmi:version="20131001" xmlns:xmi="http://www.omg.org/XMI/20131001"
    xmlns:uml="http://www.eclipse.org/uml2/5.0.0/UML" xmi:id="M" name="RootElement">
  <packagedElement xsi:type="uml:Class" xmi:id="C1" name="Student">
    <ownedAttribute xmi:id="A1" name="number"/>
  </packagedElement>
  <packagedElement xmi:type="uml:Class" xmi:id="C2" name="Course">
    <generalization xmi:id="G1"><general xmi:idref="C1"/></generalization>
  </packagedElement>
</uml:Model>)"),
              0);
    ASSERT_NE(byKey("C1"), nullptr);
    EXPECT_EQ(byKey("C1")->type(), ObjectType::Class);
    EXPECT_NE(byKey("C1")->findChildLink(byKey("A1")), nullptr);
    EXPECT_EQ(byKey("M"), nullptr); // the model itself is no package
    ASSERT_EQ(relationsOf("C2", ObjectType::Generalization).size(), 1u);
    EXPECT_EQ(relationsOf("C2", ObjectType::Generalization).front()->to(), byKey("C1"));
}

} // namespace
} // namespace talmo

namespace talmo {
namespace {

// An Eclipse UML2 model read with the Papyrus .notation file beside it: its class and use
// case diagrams, their shapes at their bounds (one inside another where that one stands),
// shapes of other files' elements and diagrams of other kinds left out.
TEST_F(Xmi2MappingTest, PapyrusDiagramsFromTheNotationBesideTheModel)
{
    XmiReader reader(space, pool, *progress);
    ASSERT_EQ(reader.load(std::string(TALMO_TEST_DATA) + "/papyrus/shop.uml"), XmiReader::Loaded);

    IUObject* classes = byKey("_classes");
    IUObject* uses = byKey("_uses");
    ASSERT_NE(classes, nullptr);
    ASSERT_NE(uses, nullptr);
    EXPECT_EQ(classes->type(), ObjectType::ClassDiagram);
    EXPECT_EQ(uses->type(), ObjectType::UseCaseDiagram);
    EXPECT_EQ(byKey("_states"), nullptr);
    EXPECT_EQ(classes->children().size(), 1u);

    struct Expected {
        IUObject* diagram;
        const char* key;
        float x, y; // the corner: -15 + 0.02 x, 15 - 0.02 y
    };
    const Expected expected[] = {
        {classes, "_order", -13.0f, 14.0f},
        {uses, "_people", -8.0f, 11.0f}, // a package at its box's middle: 200, 100, 300 by 200
        {uses, "_clerk", -10.6f, 12.4f}, // at 20, 30 in the package at 200, 100
        {uses, "_sell", -3.0f, 15.0f},   // a y that is no number counts as 0
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.key);
        const ChildLink* link = e.diagram->findChildLink(byKey(e.key));
        ASSERT_NE(link, nullptr);
        EXPECT_NEAR(link->offset.x, e.x, 1e-4f);
        EXPECT_NEAR(link->offset.y, e.y, 1e-4f);
    }
}

} // namespace
} // namespace talmo

namespace talmo {
namespace {

// The format a file is read as, as people name it: the XMI version (the date XMI 2.4 and
// later write, or the namespace's last part) and the tool that wrote it.
TEST_F(Xmi2MappingTest, TheFormatIsNamedByVersionAndTool)
{
    const struct {
        const char* file;
        const char* format;
    } cases[] = {
        {R"(<xmi:XMI xmi:version="2.1" xmlns:xmi="http://schema.omg.org/XMI/2.1">
            <xmi:Documentation exporter="Enterprise Architect" exporterVersion="6.5"/></xmi:XMI>)",
         "XMI 2.1 (Enterprise Architect)"},
        {R"(<xmi:XMI xmlns:xmi="http://www.omg.org/XMI/20131001"><xmi:Documentation>
            <xmi:exporter>MagicDraw UML</xmi:exporter></xmi:Documentation></xmi:XMI>)",
         "XMI 2.5.1 (MagicDraw)"},
        {R"(<uml:Model xmi:version="20131001" xmlns:uml="http://www.eclipse.org/uml2/5.0.0/UML" xmi:id="m"/>)",
         "XMI 2.5.1 (Eclipse UML2)"},
        {R"(<XMI xmi.version="1.2"><XMI.header><XMI.documentation>
            <XMI.exporter>umbrello uml modeller http://uml.sf.net</XMI.exporter></XMI.documentation></XMI.header></XMI>)",
         "XMI 1.2 (Umbrello)"},
        {R"(<XMI xmi.version="1.1"><XMI.content/></XMI>)", "XMI 1.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        XmiReader reader(space, pool, *progress);
        ASSERT_EQ(reader.loadText(c.file), XmiReader::Loaded);
        EXPECT_EQ(reader.formatName(), c.format);
        space.clear();
    }
}

} // namespace
} // namespace talmo

namespace talmo {
namespace {

// Umbrello's own diagrams, in its extension: class and use case diagrams with their widgets
// where the file puts them (in the writer's locale's decimal separator too) (in the numbers of Umbrello 1.5 and later and of those before),
// sequence diagrams with their objects' names and messages down the diagram; kinds not
// shown yet are not made.
TEST_F(Xmi2MappingTest, UmbrelloDiagramsFromItsExtension)
{
    ASSERT_EQ(loadFixture("umbrello_diagrams.xmi"), XmiReader::Loaded);
    struct Expected {
        const char* diagram;
        int type;
        const char* key;
        float x, y; // the widget's corner: -15 + 0.02 x, 15 - 0.02 y
    };
    const Expected expected[] = {
        {"dClasses", ObjectType::ClassDiagram, "uBook", -13.0f, 14.2f},
        {"dClasses", ObjectType::ClassDiagram, "uLoan", -6.99f, 14.2f}, // x written "400,5"
        {"dOld", ObjectType::UseCaseDiagram, "uMember", -14.6f, 13.0f},
        {"dOld", ObjectType::UseCaseDiagram, "uBorrow", -11.0f, 13.0f},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::string(e.diagram) + " " + e.key);
        IUObject* diagram = byKey(e.diagram);
        ASSERT_NE(diagram, nullptr);
        EXPECT_EQ(diagram->type(), e.type);
        const ChildLink* link = diagram->findChildLink(byKey(e.key));
        ASSERT_NE(link, nullptr);
        EXPECT_NEAR(link->offset.x, e.x, 1e-4f);
        EXPECT_NEAR(link->offset.y, e.y, 1e-4f);
    }
    EXPECT_EQ(byKey("dClasses")->children().size(), 2u);
    for (const char* notMade : {"dActivity", "dUses"})
        EXPECT_EQ(byKey(notMade), nullptr) << notMade;

    auto* sequence = dynamic_cast<UODSequence*>(byKey("dSequence"));
    ASSERT_NE(sequence, nullptr);
    const auto& lifelines = sequence->lifelines();
    ASSERT_EQ(lifelines.size(), 2u);
    EXPECT_EQ(lifelines[0]->participant(), byKey("uDesk"));
    EXPECT_EQ(text(lifelines[0]->name), "desk");
    EXPECT_EQ(text(lifelines[1]->name), "loan");
    ASSERT_EQ(lifelines[1]->messages.size(), 1u);
    EXPECT_EQ(text(lifelines[1]->messages[0]->text), "open(book)");
    // The desk calls first (the higher message), so the call from outside that starts it
    // comes before the reply it gets.
    ASSERT_EQ(lifelines[0]->messages.size(), 2u);
    EXPECT_EQ(lifelines[0]->messages[0]->text, nullptr);
    EXPECT_EQ(text(lifelines[0]->messages[1]->text), "done()");
}

} // namespace
} // namespace talmo

namespace talmo {
namespace {

// Poseidon's UML 1.4 diagram interchange: a diagram of the kind its semantic model names,
// graph nodes at their positions (a node inside another from where that one stands), each
// showing the element its bridge names; a member's node in its class places nothing.
TEST_F(Xmi2MappingTest, DiagramInterchangeNodesStandWhereTheFilePutsThem)
{
    ASSERT_EQ(loadFixture("poseidon_interchange.xmi"), XmiReader::Loaded);
    IUObject* diagram = byKey("d1");
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->type(), ObjectType::ClassDiagram);
    EXPECT_EQ(text(diagram->name()), "Sales");
    EXPECT_EQ(byKey("d2"), nullptr);
    EXPECT_EQ(diagram->children().size(), 2u);
    const struct {
        const char* key;
        float x, y;
    } expected[] = {
        {"p", -7.0f, 10.0f},    // at 200, 100, 400 by 300: a package stands at its box's middle
        {"c1", -9.99f, 12.2f},  // at 50.5, 40 in the package
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        const ChildLink* link = diagram->findChildLink(byKey(e.key));
        ASSERT_NE(link, nullptr);
        EXPECT_NEAR(link->offset.x, e.x, 1e-4f);
        EXPECT_NEAR(link->offset.y, e.y, 1e-4f);
    }
    EXPECT_EQ(diagram->findChildLink(byKey("a1")), nullptr);
}

} // namespace
} // namespace talmo

namespace talmo {
namespace {

// GenMyModel writes its diagrams first, in an extension of the model, before the elements
// they show: the widgets are placed once those are made; member widgets place nothing.
TEST_F(Xmi2MappingTest, GenMyModelDiagramsBeforeTheirElements)
{
    ASSERT_EQ(load(R"(<?xml version="1.0" encoding="UTF-8"?>
<xmi:XMI xmi:version="2.1" xmlns:xmi="http://schema.omg.org/XMI/2.1" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
    xmlns:uml="http://www.eclipse.org/uml2/5.0.0/UML">
  <uml:Model xmi:id="m" name="OOP">
    <xmi:Extension extender="http://www.eclipse.org/emf/2002/Ecore">
      <eAnnotations xmi:id="a" source="genmymodel">
        <contents xsi:type="com.genmymodel.graphic.uml:ClassDiagram" xmi:id="d" name="class-diagram">
          <plane xmi:id="pl" modelElement="m">
            <ownedDiagramElements xsi:type="com.genmymodel.graphic.uml:ClassWidget" xmi:id="w1" modelElement="c1" x="100" y="50" width="240" height="180">
              <ownedDiagramElements xsi:type="com.genmymodel.graphic.uml:PropertyWidget" xmi:id="w2" modelElement="p1" width="119" height="20"/>
            </ownedDiagramElements>
            <ownedDiagramElements xsi:type="com.genmymodel.graphic.uml:InterfaceWidget" xmi:id="w3" modelElement="i1" x="400" y="bad"/>
          </plane>
        </contents>
      </eAnnotations>
    </xmi:Extension>
    <packagedElement xsi:type="uml:Class" xmi:id="c1" name="Student">
      <ownedAttribute xmi:id="p1" name="id"/>
    </packagedElement>
    <packagedElement xsi:type="uml:Interface" xmi:id="i1" name="Named"/>
  </uml:Model>
</xmi:XMI>)"),
              XmiReader::Loaded);
    IUObject* diagram = byKey("d");
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->type(), ObjectType::ClassDiagram);
    EXPECT_EQ(diagram->children().size(), 2u);
    const ChildLink* student = diagram->findChildLink(byKey("c1"));
    ASSERT_NE(student, nullptr);
    EXPECT_NEAR(student->offset.x, -13.0f, 1e-4f);
    EXPECT_NEAR(student->offset.y, 14.0f, 1e-4f);
    const ChildLink* named = diagram->findChildLink(byKey("i1"));
    ASSERT_NE(named, nullptr);
    EXPECT_NEAR(named->offset.y, 15.0f, 1e-4f); // a y that is no number counts as 0
}

} // namespace
} // namespace talmo

namespace talmo {
namespace {

// Umbrello 2 writes XMI 2.1 and keeps its diagrams, as before, in its own extension.
TEST_F(Xmi2MappingTest, Umbrello2DiagramsInTheXmi2Extension)
{
    ASSERT_EQ(load(R"(<?xml version="1.0" encoding="UTF-8"?>
<xmi:XMI xmi:version="2.1" xmlns:xmi="http://schema.omg.org/XMI/2.1" xmlns:uml="http://schema.omg.org/UML/2.1">
  <xmi:Documentation exporter="umbrello uml modeller 2.37.3" exporterVersion="2.0.4"/>
  <uml:Model xmi:id="m1" name="UML Model">
    <packagedElement xmi:type="uml:Model" xmi:id="Logical_View" name="Logical View">
      <packagedElement xmi:type="uml:Class" xmi:id="uBook" name="Book"/>
      <xmi:Extension extender="umbrello">
        <diagrams resolution="96">
          <diagram xmi.id="dBooks" name="books" type="1">
            <widgets><classwidget xmi.id="uBook" localid="w1" x="250" y="100" width="100" height="50"/></widgets>
          </diagram>
        </diagrams>
      </xmi:Extension>
    </packagedElement>
  </uml:Model>
</xmi:XMI>)"),
              XmiReader::Loaded);
    IUObject* diagram = byKey("dBooks");
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->type(), ObjectType::ClassDiagram);
    const ChildLink* book = diagram->findChildLink(byKey("uBook"));
    ASSERT_NE(book, nullptr);
    EXPECT_NEAR(book->offset.x, -10.0f, 1e-4f);
    EXPECT_NEAR(book->offset.y, 13.0f, 1e-4f);
}

} // namespace
} // namespace talmo
