/*
 * Loads small XMI texts and sample documents through the fixture and checks the resulting space:
 * objects under their XMI ids, child links, instances, relations and the contents of sequence
 * diagrams. Text builders supply a ready association or collaboration in which a test varies just
 * the ends or the messages, and collecting helpers turn the relations and messages found into
 * strings, so that one comparison shows a whole result. A test that loads repeatedly reuses the
 * same ids, so it empties the shared space between loads; otherwise an object of an earlier case
 * could answer for a later one. The count of unresolved relations belongs to the last load, and
 * the log test closes the progress view before it reads the log.
 */
#include "reader/xmi/xmimapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "support/expectnear.h"
#include "uml/uoclass.h"
#include "support/tempdir.h"
#include "uml/iurelation.h"
#include "uml/umlcodes.h"
#include "uml/uodsequence.h"
#include "uml/urassociation.h"
#include "xmifixture.h"

namespace talmo {
namespace {

using test::expectNear;
using XmiMappingTest = test::XmiFixture;

// Names and role texts may be null, and building a std::string from a null pointer is undefined.
// The placeholder lets a missing text fail a comparison with a readable message instead.
std::string text(const char* s)
{
    return s ? s : "(null)";
}

// One document holds the mapped kinds side by side, because the check on the number of entries
// needs everything in one space: it shows that nothing beyond the expected objects was made.
TEST_F(XmiMappingTest, ObjectsGetTheirKindNameKeyAndVisibility)
{
    // The text mixes spellings on purpose: a lower-case element with upper-case attributes (c2),
    // "Public" beside "public", and an escaped ampersand in a name. The type of a2 holds two
    // xmi.idref elements, which must not become further objects, and n1 is an element kind that
    // has no mapping.
    loadModel(R"(
        <UML:Package xmi.id="p1" name="Shop" visibility="public">
          <UML:Namespace.ownedElement>
            <UML:Class xmi.id="c1" name="Customer" visibility="Public">
              <UML:Classifier.feature>
                <UML:Attribute xmi.id="a1" name="id" visibility="private"/>
                <UML:Operation xmi.id="o1" name="pay" visibility="protected"/>
              </UML:Classifier.feature>
            </UML:Class>
            <UML:Actor xmi.id="x1" name="Clerk" visibility="package"/>
            <UML:UseCase xmi.id="u1" name="Buy"/>
          </UML:Namespace.ownedElement>
        </UML:Package>
        <uml:class XMI.ID="c2" NAME="Lower &amp; upper"/>
        <UML:Interface xmi.id="i1" name="Payable"/>
        <UML:DataType xmi.id="t1" name="Money"/>
        <UML:Enumeration xmi.id="e1" name="State"><UML:Enumeration.literal>
          <UML:EnumerationLiteral xmi.id="l1" name="open"/>
        </UML:Enumeration.literal></UML:Enumeration>
        <UML:Component xmi.id="k1" name="Till"><UML:Classifier.feature>
          <UML:Attribute xmi.id="a2" name="float"><UML:StructuralFeature.type>
            <UML:DataType xmi.idref="t1"/><UML:Class xmi.idref="c1"/>
          </UML:StructuralFeature.type></UML:Attribute>
        </UML:Classifier.feature></UML:Component>
        <UML:Classifier xmi.id="n1" name="Not mapped"/>)");

    // Visibility is 1 for public, 2 for protected and 3 for private. It is -1 both where the
    // attribute is absent (u1) and where it says "package" (x1).
    struct Expected {
        const char* key;
        int type;
        const char* name;
        int visibility;
    };
    // These rows must list every object the text makes, since their number is compared with the
    // number of entries in the space. Whoever adds a mapped element above has to add its row here.
    // Interface, data type and enumeration are all expected as classes, and an enumeration literal
    // as an attribute.
    const Expected expected[] = {
        {"p1", ObjectType::Package, "Shop", 1},    {"c1", ObjectType::Class, "Customer", 1},
        {"a1", ObjectType::Attribute, "id", 3},    {"o1", ObjectType::Operation, "pay", 2},
        {"x1", ObjectType::Actor, "Clerk", -1},    {"u1", ObjectType::UseCase, "Buy", -1},
        {"c2", ObjectType::Class, "Lower & upper", -1},
        {"i1", ObjectType::Class, "Payable", -1},    {"t1", ObjectType::Class, "Money", -1},
        {"e1", ObjectType::Class, "State", -1},      {"l1", ObjectType::Attribute, "open", -1},
        {"k1", ObjectType::Component, "Till", -1},  {"a2", ObjectType::Attribute, "float", -1},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.key);
        IUObject* object = byKey(e.key);
        // Stops here when the key is unknown, as the lines below dereference the object.
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->type(), e.type);
        EXPECT_EQ(text(object->name()), e.name);
        EXPECT_EQ(object->visibility(), e.visibility);
    }
    // Elements that only refer to one defined elsewhere make no object.
    EXPECT_EQ(space.entries().size(), std::size(expected));
    // The literal is written inside the enumeration's literal wrapper, not inside a classifier's
    // feature element, and still has to hang below e1 as a member does.
    EXPECT_NE(byKey("e1")->findChildLink(byKey("l1")), nullptr);

    // Members hang below the class two levels up; the package is registered without an instance.
    IUObject* customer = byKey("c1");
    ASSERT_NE(customer->findChildLink(byKey("a1")), nullptr);
    ASSERT_NE(customer->findChildLink(byKey("o1")), nullptr);
    EXPECT_FALSE(space.isPlaced(byKey("p1")));
    EXPECT_EQ(byKey("p1")->instanceCount(), 0u);
}

// XMI 1.0 names the metamodel's elements in full (Foundation.Core.Class) or, in the earliest
// exporters, without any prefix (Class), and writes names as element text: both read as the
// UML: names do. Without prefixes the letter case tells an element (Class, Generalization)
// from a property of one (name, generalization).
TEST_F(XmiMappingTest, Xmi10LongAndUnprefixedNames)
{
    // Each case is a whole document rather than the content of one, because the header differs
    // too: one form states version 1.0 and the other gives no version. They therefore go through
    // load and not through loadModel.
    struct Case {
        const char* form;
        std::string document;
    };
    // Both documents describe the same model under the same ids, so a single set of checks serves
    // them. They differ in how they refer to things: the long form nests an element with
    // xmi.idref, the short one an XMI.reference with a target. In the short form, Order's own
    // generalization property points at c9, which no element defines; read as a relation it would
    // be counted as unresolved.
    const Case cases[] = {
        {"long names", R"(<XMI xmi.version="1.0"><XMI.content>
            <Model_Management.Model xmi.id="m"><Foundation.Core.ModelElement.name>Shop</Foundation.Core.ModelElement.name>
              <Foundation.Core.Namespace.ownedElement>
                <Foundation.Core.Class xmi.id="c1"><Foundation.Core.ModelElement.name>Order &amp; Co</Foundation.Core.ModelElement.name>
                  <Foundation.Core.Classifier.feature>
                    <Foundation.Core.Attribute xmi.id="a1"><Foundation.Core.ModelElement.name> total </Foundation.Core.ModelElement.name></Foundation.Core.Attribute>
                  </Foundation.Core.Classifier.feature>
                </Foundation.Core.Class>
                <Foundation.Core.Class xmi.id="c2"><Foundation.Core.ModelElement.name>Item</Foundation.Core.ModelElement.name></Foundation.Core.Class>
                <Behavioral_Elements.Use_Cases.Actor xmi.id="x1"><Foundation.Core.ModelElement.name>Clerk</Foundation.Core.ModelElement.name></Behavioral_Elements.Use_Cases.Actor>
                <Behavioral_Elements.Use_Cases.UseCase xmi.id="u1"><Foundation.Core.ModelElement.name>Sell</Foundation.Core.ModelElement.name></Behavioral_Elements.Use_Cases.UseCase>
                <Foundation.Core.Association xmi.id="as"><Foundation.Core.Association.connection>
                  <Foundation.Core.AssociationEnd xmi.id="e1"><Foundation.Core.ModelElement.name>order</Foundation.Core.ModelElement.name>
                    <Foundation.Core.AssociationEnd.multiplicity><Foundation.Data_Types.Multiplicity><Foundation.Data_Types.Multiplicity.range>
                      <Foundation.Data_Types.MultiplicityRange><Foundation.Data_Types.MultiplicityRange.lower>1</Foundation.Data_Types.MultiplicityRange.lower></Foundation.Data_Types.MultiplicityRange>
                    </Foundation.Data_Types.Multiplicity.range></Foundation.Data_Types.Multiplicity></Foundation.Core.AssociationEnd.multiplicity>
                    <Foundation.Core.ModelElement.stereotype><Foundation.Extension_Mechanisms.Stereotype xmi.idref="st"/></Foundation.Core.ModelElement.stereotype>
                    <Foundation.Core.AssociationEnd.type><Foundation.Core.Class xmi.idref="c1"/></Foundation.Core.AssociationEnd.type>
                  </Foundation.Core.AssociationEnd>
                  <Foundation.Core.AssociationEnd xmi.id="e2">
                    <Foundation.Core.AssociationEnd.multiplicity><Foundation.Data_Types.Multiplicity><Foundation.Data_Types.Multiplicity.range>
                      <Foundation.Data_Types.MultiplicityRange><Foundation.Data_Types.MultiplicityRange.lower>0</Foundation.Data_Types.MultiplicityRange.lower>
                      <Foundation.Data_Types.MultiplicityRange.upper>-1</Foundation.Data_Types.MultiplicityRange.upper></Foundation.Data_Types.MultiplicityRange>
                    </Foundation.Data_Types.Multiplicity.range></Foundation.Data_Types.Multiplicity></Foundation.Core.AssociationEnd.multiplicity>
                    <Foundation.Core.AssociationEnd.type><Foundation.Core.Class xmi.idref="c2"/></Foundation.Core.AssociationEnd.type>
                  </Foundation.Core.AssociationEnd>
                </Foundation.Core.Association.connection></Foundation.Core.Association>
                <Foundation.Core.Generalization xmi.id="g1">
                  <Foundation.Core.Generalization.child><Foundation.Core.GeneralizableElement xmi.idref="c2"/></Foundation.Core.Generalization.child>
                  <Foundation.Core.Generalization.parent><Foundation.Core.GeneralizableElement xmi.idref="c1"/></Foundation.Core.Generalization.parent>
                </Foundation.Core.Generalization>
              </Foundation.Core.Namespace.ownedElement>
            </Model_Management.Model></XMI.content></XMI>)"},
        {"no prefixes", R"(<XMI><XMI.content>
            <Model XMI.id="m"><name>Shop</name><ownedElement>
              <Class XMI.id="c1"><name>Order &amp; Co</name>
                <generalization><XMI.reference target="c9"/></generalization>
                <feature><Attribute XMI.id="a1"><name> total </name></Attribute></feature>
              </Class>
              <Class XMI.id="c2"><name>Item</name></Class>
              <Actor XMI.id="x1"><name>Clerk</name></Actor>
              <UseCase XMI.id="u1"><name>Sell</name></UseCase>
              <Association XMI.id="as">
                <connection><AssociationEnd XMI.id="e1"><name>order</name><multiplicity>1</multiplicity>
                  <type> <XMI.reference target="c1"/> </type></AssociationEnd></connection>
                <connection><AssociationEnd XMI.id="e2"><multiplicity> 0..* </multiplicity>
                  <type> <XMI.reference target="c2"/> </type></AssociationEnd></connection>
              </Association>
              <Generalization XMI.id="g1"><name></name>
                <subtype> <XMI.reference target="c2"/> </subtype><supertype> <XMI.reference target="c1"/> </supertype>
              </Generalization>
            </ownedElement></Model></XMI.content></XMI>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // The second document repeats the ids of the first. Without emptying the space, the
        // lookups below could be answered by objects of the first form.
        space.clear();
        EXPECT_EQ(load(c.document), 0);
        IUObject* order = byKey("c1");
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->type(), ObjectType::Class);
        // The name comes from element text here, so the entity has to be decoded there just as it
        // is in an attribute.
        EXPECT_STREQ(order->name(), "Order & Co");
        IUObject* total = byKey("a1");
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->type(), ObjectType::Attribute);
        // The source has blanks on both sides of the word, and they are not part of the name.
        EXPECT_STREQ(total->name(), "total");
        EXPECT_NE(order->findChildLink(total), nullptr);
        for (const auto& [key, type, name] : {std::tuple{"x1", ObjectType::Actor, "Clerk"},
                                              std::tuple{"u1", ObjectType::UseCase, "Sell"}}) {
            IUObject* object = byKey(key);
            ASSERT_NE(object, nullptr) << key;
            EXPECT_EQ(object->type(), type);
            EXPECT_STREQ(object->name(), name);
        }
        // The property "generalization" made no relation element of its own.
        EXPECT_EQ(unresolved, 0u);
        // The association joins the classes its ends' types name, labelled by the ends' names,
        // or by the multiplicity of an end without one.
        const auto associations = relationsOf("c1", ObjectType::Association);
        // The size is asserted before the first element is taken, since indexing an empty vector
        // is undefined.
        ASSERT_EQ(associations.size(), 1u);
        // The static cast relies on relationsOf having filtered by the association type; it makes
        // no check of its own.
        auto* relation = static_cast<URAssociation*>(associations[0]);
        EXPECT_EQ(relation->from(), order);
        EXPECT_EQ(relation->to(), byKey("c2"));
        // This end has a name and a multiplicity of 1, and the name wins.
        EXPECT_EQ(text(relation->fromRole()), "order");
        // The second end has no name, so its multiplicity labels it. The long form gives a lower
        // bound of 0 and an upper bound of -1, which reads as "0..*"; the short form writes "0..*"
        // as text with blanks round it.
        EXPECT_EQ(text(relation->toRole()), "0..*");
        // The generalization from its child to its parent.
        const auto generalizations = relationsOf("c2", ObjectType::Generalization);
        ASSERT_EQ(generalizations.size(), 1u);
        // The long form calls the two ends child and parent, the short form subtype and supertype;
        // in both, c2 is where the relation starts.
        EXPECT_EQ(generalizations[0]->from(), byKey("c2"));
        EXPECT_EQ(generalizations[0]->to(), order);
    }
    // A file with prefixes keeps reading only its prefixed elements.
    space.clear();
    // Class without a prefix was an element in the short form above. Beside a UML: element the
    // same spelling has to be passed over, so c2 must not exist.
    loadModel(R"(<UML:Class xmi.id="c1" name="Order"/><Class xmi.id="c2"><name>Stray</name></Class>)");
    EXPECT_NE(byKey("c1"), nullptr);
    EXPECT_EQ(byKey("c2"), nullptr);
}

TEST_F(XmiMappingTest, DiagramKindFollowsDiagramType)
{
    // The type is matched without regard to letter case, as d2 shows. The last two rows have no
    // type and an unknown one; neither falls back to a class diagram, so no object is made for
    // them.
    loadModel(R"(
        <UML:Diagram xmi.id="d1" name="Classes" diagramType="ClassDiagram"/>
        <UML:Diagram xmi.id="d2" name="Uses" diagramType="usecasediagram"/>
        <UML:Diagram xmi.id="d3" name="Calls" diagramType="SequenceDiagram"/>
        <UML:Diagram xmi.id="d4" name="Requirements" diagramType="CustomDiagram"/>
        <UML:Diagram xmi.id="d5" name="Packages" diagramType="PackageDiagram"/>
        <UML:Diagram xmi.id="d6" name="Objects" diagramType="ObjectDiagram"/>
        <UML:Diagram xmi.id="d7" name="Parts" diagramType="CompositeStructureDiagram"/>
        <UML:Diagram xmi.id="d8" name="States" diagramType="StatechartDiagram"/>
        <UML:Diagram xmi.id="d9" name="Flow" diagramType="ActivityDiagram"/>
        <UML:Diagram xmi.id="d10" name="Parts list" diagramType="ComponentDiagram"/>
        <UML:Diagram xmi.id="d11" name="Machines" diagramType="DeploymentDiagram"/>
        <UML:Diagram xmi.id="d12" name="Untyped"/>
        <UML:Diagram xmi.id="d13" name="Unknown" diagramType="MindMap"/>)");
    // Enterprise Architect's package, object, custom and composite structure diagrams are
    // class diagrams of what they show.
    const std::pair<const char*, int> kinds[] = {
        {"d1", ObjectType::ClassDiagram},      {"d2", ObjectType::UseCaseDiagram},
        {"d3", ObjectType::SequenceDiagram},   {"d4", ObjectType::ClassDiagram},
        {"d5", ObjectType::ClassDiagram},      {"d6", ObjectType::ClassDiagram},
        {"d7", ObjectType::ClassDiagram},      {"d8", ObjectType::StateDiagram},
        {"d9", ObjectType::ActivityDiagram},   {"d10", ObjectType::ComponentDiagram},
        {"d11", ObjectType::DeploymentDiagram}};
    // The key is traced because every row runs the same checks and a failure would not otherwise
    // tell which diagram it concerns.
    for (const auto& [key, type] : kinds) {
        SCOPED_TRACE(key);
        ASSERT_NE(byKey(key), nullptr);
        EXPECT_EQ(byKey(key)->type(), type);
        // Without an owner each is placed; a sequence diagram that no collaboration's owner
        // holds in its own row.
        EXPECT_TRUE(space.isPlaced(byKey(key)));
    }
    EXPECT_EQ(byKey("d12"), nullptr);
    EXPECT_EQ(byKey("d13"), nullptr);
    // The instance count is asserted first, as the position is read from the first instance.
    ASSERT_EQ(byKey("d3")->instanceCount(), 1u);
    expectNear(byKey("d3")->instanceAt(0)->position, {0, -100, 0});
    // State and activity diagrams stand in the row of use case diagrams, the others in the
    // class row.
    EXPECT_EQ(byKey("d8")->instanceAt(0)->position.y, byKey("d2")->instanceAt(0)->position.y);
    // Comparing with another diagram's height, not with a number, keeps the check valid if the row
    // itself is moved.
    EXPECT_EQ(byKey("d11")->instanceAt(0)->position.y, byKey("d1")->instanceAt(0)->position.y);
}

// Enterprise Architect's package and custom diagrams show what its model holds in no form of
// its own: a package by its element id, a package of another file by its stub, requirements
// as classifier roles of its root class.
TEST_F(XmiMappingTest, EnterpriseArchitectPackagesAndRequirements)
{
    // Subjects name a package by an EAID_ id while the package itself is written with EAPK_, so
    // EAID_AAAA has to find EAPK_AAAA and EAID_BBBB the stub EAPK_BBBB. EAID_NONE matches nothing
    // in either form. The requirement is a role whose base is the root class, and its ea_stype tag
    // is what sets it apart from an ordinary role.
    loadModel(R"(
        <UML:Model name="EA Model" xmi.id="MX"><UML:Namespace.ownedElement>
          <UML:Class name="EARootClass" xmi.id="EAID_11111111_5487_4080_A7F4_41526CB0AA00"/>
          <UML:Package name="Core" xmi.id="EAPK_AAAA"/>
          <UML:Collaboration xmi.id="COLL"><UML:Namespace.ownedElement>
            <UML:ClassifierRole name="Keeps history" xmi.id="EAID_R1" base="EAID_11111111_5487_4080_A7F4_41526CB0AA00">
              <UML:ModelElement.taggedValue>
                <UML:TaggedValue tag="ea_stype" value="Requirement"/>
              </UML:ModelElement.taggedValue>
            </UML:ClassifierRole>
          </UML:Namespace.ownedElement></UML:Collaboration>
        </UML:Namespace.ownedElement></UML:Model>
        <UML:Diagram name="Packages" xmi.id="D1" diagramType="PackageDiagram"><UML:Diagram.element>
          <UML:DiagramElement geometry="Left=10;Top=10;Right=110;Bottom=60;" subject="EAID_AAAA"/>
          <UML:DiagramElement geometry="Left=200;Top=10;Right=300;Bottom=60;" subject="EAID_BBBB"/>
          <UML:DiagramElement geometry="Left=400;Top=10;Right=500;Bottom=60;" subject="EAID_NONE"/>
        </UML:Diagram.element></UML:Diagram>
        <UML:Diagram name="Requirements" xmi.id="D2" diagramType="CustomDiagram"><UML:Diagram.element>
          <UML:DiagramElement geometry="Left=10;Top=10;Right=110;Bottom=60;" subject="EAID_R1"/>
          <UML:DiagramElement geometry="Left=10;Top=100;Right=110;Bottom=160;" subject="EAID_AAAA"/>
        </UML:Diagram.element></UML:Diagram>
        <EAStub xmi.id="EAPK_BBBB" name="Elsewhere" UMLType="Package"/>)");
    // The stub closes the file, after the diagram that shows it.
    IUObject* packages = byKey("D1");
    IUObject* requirements = byKey("D2");
    ASSERT_NE(packages, nullptr);
    ASSERT_NE(requirements, nullptr);
    // Type text and name are joined, so the comparison covers the kind of each child as well as
    // its identity. The element for EAID_NONE leaves no trace: two texts are expected from three
    // diagram elements.
    std::vector<std::string> shown;
    for (const ChildLink& link : packages->children())
        shown.push_back(std::string(objectTypeText(link.child->type())) + " " + link.child->name());
    // Sorted so that the check does not depend on the order of the child links.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"<paketti> Core", "<paketti> Elsewhere"}));

    // The requirement is a class box headed «requirement», not the root class; the package
    // shown twice is one object.
    std::vector<const IUObject*> onCustom;
    for (const ChildLink& link : requirements->children())
        onCustom.push_back(link.child);
    // Both elements must have given a child before the fixed positions below are used. The links
    // come in the reverse of the order in the file: the requirement is written first and stands at
    // 1, the package is written second and stands at 0.
    ASSERT_EQ(onCustom.size(), 2u);
    // The heading is read through UOClass, so this cast also checks that the requirement became a
    // class box; for another kind it gives null and the next line stops the test.
    const auto* requirement = dynamic_cast<const UOClass*>(onCustom[1]);
    ASSERT_NE(requirement, nullptr);
    EXPECT_EQ(std::string(requirement->name()), "Keeps history");
    // The tag's value is "Requirement", but the heading has it in lower case between guillemets,
    // written here as escapes.
    EXPECT_EQ(std::string(requirement->heading()), "\u00abrequirement\u00bb");
    // The diagram element said EAID_AAAA. Comparing pointers shows that the lookup ended at the
    // package already made and not at a copy of it.
    EXPECT_EQ(onCustom[0], byKey("EAPK_AAAA"));
    // Had the role been resolved to its base, the root class would have been shown on the diagram
    // and would have an instance.
    EXPECT_TRUE(byKey("EAID_11111111_5487_4080_A7F4_41526CB0AA00")->instanceCount() == 0);
}

TEST_F(XmiMappingTest, DiagramsOfPackagesStandTopLevelOthersBelowTheirOwner)
{
    // Each owner case has its diagram: d1 and d2 belong to packages, d3 to a class, and d4 names
    // an owner that does not exist. d0 has no owner and is there to show c1, because a diagram
    // below a class gets an instance only where the class has one.
    loadModel(R"(
        <UML:Package xmi.id="p1" name="Top" namespace="nowhere"/>
        <UML:Package xmi.id="p2" name="Inner" namespace="p1"/>
        <UML:Class xmi.id="c1" name="Owner"/>
        <UML:Diagram xmi.id="d0" name="Shows the owner" diagramType="ClassDiagram"><UML:Diagram.element>
          <UML:DiagramElement subject="c1" geometry="Left=0;Top=0;Right=100;Bottom=50;"/>
        </UML:Diagram.element></UML:Diagram>
        <UML:Diagram xmi.id="d1" name="Main" diagramType="ClassDiagram" owner="p2"/>
        <UML:Diagram xmi.id="d2" name="Main" diagramType="UseCaseDiagram" owner="p1"/>
        <UML:Diagram xmi.id="d3" name="Detail" diagramType="ClassDiagram" owner="c1"/>
        <UML:Diagram xmi.id="d4" name="Lost" diagramType="ClassDiagram" owner="nowhere"/>)");
    for (const char* key : {"p1", "p2"}) {
        SCOPED_TRACE(key);
        ASSERT_NE(byKey(key), nullptr);
        // Neither the namespace attribute nor the ownership of a diagram links anything below a
        // package, so p1 and p2 end without children and without instances.
        EXPECT_EQ(byKey(key)->instanceCount(), 0u);
        EXPECT_TRUE(byKey(key)->children().empty());
    }
    for (const char* key : {"d0", "d1", "d2", "d4"}) {
        SCOPED_TRACE(key);
        IUObject* diagram = byKey(key);
        EXPECT_TRUE(space.isPlaced(diagram));
        ASSERT_EQ(diagram->instanceCount(), 1u);
        // A null parent marks a top-level instance. A diagram with an unknown owner (d4) is
        // treated the same way as one without an owner (d0).
        EXPECT_EQ(diagram->instanceAt(0)->parent, nullptr);
        EXPECT_EQ(diagram->instanceAt(0)->rotation, Vector3(-55, 0, 0));
    }
    // A diagram owned by a class hangs below the class, wherever the class is shown.
    IUObject* owner = byKey("c1");
    IUObject* detail = byKey("d3");
    ASSERT_NE(owner->findChildLink(detail), nullptr);
    EXPECT_FALSE(space.isPlaced(detail));
    // d0 shows the class once, which gives it one instance; d3 then gets exactly one, whose parent
    // is that instance. The chain is d0, c1, d3.
    ASSERT_EQ(owner->instanceCount(), 1u);
    ASSERT_EQ(detail->instanceCount(), 1u);
    EXPECT_EQ(detail->instanceAt(0)->parent, owner->instanceAt(0));
}

TEST_F(XmiMappingTest, DiagramElementsStandAtTheirGeometry)
{
    // The offset is that of the element's top left corner on the diagram. "1000,500,200,100" is a
    // centre and a size, so the corner is 1000 - 100 = 900 across and 500 - 50 = 450 down. With
    // 0.02 plane units to one file unit and the origin at (-15, 15), that gives x = -15 + 18 = 3
    // and y = 15 - 9 = 6. The Left/Top form states 900 and 450 directly and must land on the same
    // point.
    struct Case {
        const char* geometry;
        Vector3 offset;
    };
    const Case cases[] = {
        {"1000,500,200,100", {3, 6, 0}},
        {" 1000 , 500 , 200 , 100 , 9, x", {3, 6, 0}},
        {"Left=900;Top=450;Right=1100;Bottom=550;", {3, 6, 0}},
        {"top=450; LEFT=900;Bottom=550;Right=1100;imgL=7;", {3, 6, 0}},
        {"Left=0;Top=0;Right=100;Bottom=50;", {-15, 15, 0}},
        // Unreadable geometries put the element at the diagram's corner.
        {"1000,500,200", {-15, 15, 0}},
        {"a,b,c,d", {-15, 15, 0}},
        {"nan,1,1,1", {-15, 15, 0}},
        {"Left=900;Top=450;Right=1100;", {-15, 15, 0}},
        {"", {-15, 15, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geometry);
        space.clear();
        // The geometry is spliced into an attribute value, so a case must not contain a double
        // quote or a bare ampersand or less-than sign.
        loadModel(std::string(R"(<UML:Class xmi.id="c1" name="C"/>
            <UML:Diagram xmi.id="d1" name="D" diagramType="ClassDiagram"><UML:Diagram.element>
              <UML:DiagramElement subject="c1" geometry=")") +
                  c.geometry + R"("/>
            </UML:Diagram.element></UML:Diagram>)");
        IUObject* diagram = byKey("d1");
        IUObject* cls = byKey("c1");
        const ChildLink* link = diagram->findChildLink(cls);
        // Even an unreadable geometry must leave a link: the element is kept at the corner, not
        // dropped.
        ASSERT_NE(link, nullptr);
        expectNear(link->offset, c.offset);
        ASSERT_EQ(cls->instanceCount(), 1u);
        EXPECT_EQ(cls->instanceAt(0)->parent, diagram->instanceAt(0));
    }
}

TEST_F(XmiMappingTest, ElementsWithoutSubjectOrDiagramAreNotPlaced)
{
    // Four elements that place nothing: one without a subject, one whose subject is unknown, one
    // that names the diagram it stands in, which would make the diagram its own child, and one
    // outside any diagram. The last names a class that does exist, so a missing diagram is the
    // only reason for c1 to stay without an instance.
    loadModel(R"(<UML:Class xmi.id="c1" name="C"/>
        <UML:Diagram xmi.id="d1" name="D" diagramType="ClassDiagram"><UML:Diagram.element>
          <UML:DiagramElement geometry="1,1,1,1"/>
          <UML:DiagramElement subject="missing" geometry="1,1,1,1"/>
          <UML:DiagramElement subject="d1" geometry="1,1,1,1"/>
        </UML:Diagram.element></UML:Diagram>
        <UML:DiagramElement subject="c1"/>)");
    EXPECT_EQ(byKey("d1")->children().size(), 0u);
    EXPECT_EQ(byKey("c1")->instanceCount(), 0u);
}

TEST_F(XmiMappingTest, GeneralizationsJoinIdLists)
{
    // A generalization arises when the same id stands in one class's generalization list and
    // another's specialization list. g1 joins sub to base1 and g2 joins sub to base2, while x and
    // g3 have no counterpart. The blank after g3 and the list that is just a blank matter
    // together: if empty pieces counted as ids, loose and other would share one and be joined.
    loadModel(R"(
        <UML:Class xmi.id="sub" name="Sub" generalization="g1 g2"/>
        <UML:Class xmi.id="base1" name="Base1" specialization="g1"/>
        <UML:Class xmi.id="base2" name="Base2" specialization="x  g2 "/>
        <UML:Class xmi.id="loose" name="Loose" generalization="g3 "/>
        <UML:Class xmi.id="other" name="Other" specialization=" "/>)");
    const auto generalizations = relationsOf("sub", ObjectType::Generalization);
    ASSERT_EQ(generalizations.size(), 2u);
    std::vector<IUObject*> superclasses;
    for (IURelation* relation : generalizations) {
        EXPECT_EQ(relation->from(), byKey("sub"));
        superclasses.push_back(relation->to());
    }
    // base2 comes before base1 because the relations of an object are listed newest first and g2
    // is built after g1.
    EXPECT_EQ(superclasses, (std::vector<IUObject*>{byKey("base2"), byKey("base1")}));
    // Blank pieces of the lists are no ids: they join nothing.
    EXPECT_TRUE(relationsOf("loose", ObjectType::Generalization).empty());
    EXPECT_TRUE(relationsOf("other", ObjectType::Generalization).empty());
}

// Every relation of one type in the space, once each.
std::vector<IURelation*> relationsIn(const Space& space, int type)
{
    // A relation can be reached from the objects at both its ends. Inserting into the set succeeds
    // just the first time, so it is collected once, in the order in which it is met.
    std::set<IURelation*> seen;
    std::vector<IURelation*> found;
    for (const SpaceEntry& entry : space.entries())
        if (const IUObject* object = entry.object->asObject())
            for (IURelation* relation : object->relations())
                if (relation->type() == type && seen.insert(relation).second)
                    found.push_back(relation);
    return found;
}

// Those relations as "From -> To", with ": name" when they have a name; sorted.
std::vector<std::string> relationTexts(const Space& space, int type)
{
    std::vector<std::string> texts;
    for (const IURelation* relation : relationsIn(space, type)) {
        // An end without a name appears as "(null)", so the line still shows which end lacks it.
        std::string line = text(relation->from()->name()) + " -> " + text(relation->to()->name());
        if (relation->name())
            line += std::string(": ") + relation->name();
        texts.push_back(line);
    }
    // Sorting makes the expected lists independent of the order in which the relations were built
    // and of where their objects stand in the space.
    std::sort(texts.begin(), texts.end());
    return texts;
}

using Texts = std::vector<std::string>;

// One model written twice: with the ends of its relation elements as attributes (the common
// XMI 1.1 exporter) and as end elements that refer to the objects (ArgoUML's XMI 1.2).
class XmiRelationForms : public test::XmiFixture, public testing::WithParamInterface<const char*> {};

// Runs once for each file and expects the same result from both, so nothing in the body may depend
// on how the ends were written.
TEST_P(XmiRelationForms, RelationElementsJoinTheirEnds)
{
    ASSERT_EQ(loadFixture(GetParam()), XmiReader::Loaded);
    // Children point at their parents; clients, including and extending use cases at what
    // they depend on. A dependency naming two suppliers gives one relation to each.
    EXPECT_EQ(relationTexts(space, ObjectType::Generalization), (Texts{"Book -> Item", "Music -> Item"}));
    // Store gives three relations, one named "reads" and two without a name, so a name must stay
    // with its own relation. The typeid comparison after this asks for exactly the base type; a
    // dynamic_cast would also accept a derived class.
    EXPECT_EQ(relationTexts(space, ObjectType::Dependency),
              (Texts{"Buy -> Pay", "Catalog -> Item", "Gift -> Buy", "Store -> Book", "Store -> Catalog: reads",
                     "Store -> Music"}));
    // Dependencies are plain rods, as Rose dependencies are drawn.
    for (const IURelation* relation : relationsIn(space, ObjectType::Dependency))
        EXPECT_EQ(typeid(*relation), typeid(IURelation));
    // The classifiers' lists of their relations refer to the same elements: nothing more.
    EXPECT_EQ(unresolved, 0u);
}

// A file added here has to hold the same model, as its relations are compared with the same lists.
INSTANTIATE_TEST_SUITE_P(Files, XmiRelationForms,
                         testing::Values("relations_in_attributes.xmi", "relations_in_end_elements.xmi"));

TEST_F(XmiMappingTest, RelationsGivenTwiceAreBuiltOnce)
{
    // Each generalization is in the classes' id lists and an element, one of them in two
    // elements; the dependency element is written three times over under one id.
    ASSERT_EQ(loadFixture("generalization_in_element_and_id_lists.xmi"), XmiReader::Loaded);
    // The helper drops a second meeting with the same relation object but not a second relation
    // between the same objects. A duplicate would therefore show as a repeated line and fail the
    // comparison.
    EXPECT_EQ(relationTexts(space, ObjectType::Generalization), (Texts{"Circle -> Shape", "Square -> Shape"}));
    EXPECT_EQ(relationTexts(space, ObjectType::Dependency), (Texts{"Canvas -> Shape: draws"}));
}

TEST_F(XmiMappingTest, RelationEndsThatNameNothingAreSkippedAndCounted)
{
    // The load still counts as successful: an end that names nothing costs a relation, not the
    // document.
    ASSERT_EQ(loadFixture("relations_with_unknown_ends.xmi"), XmiReader::Loaded);
    EXPECT_EQ(relationTexts(space, ObjectType::Generalization), Texts{});
    EXPECT_EQ(relationTexts(space, ObjectType::Dependency), (Texts{"Order -> Invoice"}));
    // An unknown parent, a missing supplier, one unknown client of two, an end element
    // without a reference, two empty ends; the reference to an element never written is no
    // relation at all.
    EXPECT_EQ(unresolved, 5u);
}

// An association between classes A and B (and C), with the given ends.
std::string association(const std::string& ends)
{
    // The three classes come before the association and are followed by an actor, X, for an end
    // that is not a class. The ends are inserted as raw XML, so the caller decides their number,
    // ids and nesting.
    return R"(<UML:Class xmi.id="A" name="A"/><UML:Class xmi.id="B" name="B"/><UML:Class xmi.id="C" name="C"/>
        <UML:Actor xmi.id="X" name="X"/>
        <UML:Association xmi.id="as1" name="owns"><UML:Association.connection>)" +
           ends + "</UML:Association.connection></UML:Association>";
}

TEST_F(XmiMappingTest, AssociationsConnectTheirFirstAndLastEnds)
{
    // The middle end must leave no relation at B. The last end names its class by extendedElement
    // instead of type, and both attributes have to lead to the object.
    loadModel(association(R"(
        <UML:AssociationEnd xmi.id="e1" name="owner" type="A"/>
        <UML:AssociationEnd xmi.id="e2" name="second" type="B"/>
        <UML:AssociationEnd xmi.id="e3" name="third" extendedElement="C"/>)"));
    const auto associations = relationsOf("A", ObjectType::Association);
    ASSERT_EQ(associations.size(), 1u);
    auto* relation = static_cast<URAssociation*>(associations[0]);
    EXPECT_EQ(relation->from(), byKey("A"));
    EXPECT_EQ(relation->to(), byKey("C"));
    EXPECT_EQ(text(relation->name()), "owns");
    EXPECT_EQ(text(relation->fromRole()), "owner");
    EXPECT_EQ(text(relation->toRole()), "third");
    EXPECT_TRUE(relationsOf("B", ObjectType::Association).empty());
}

TEST_F(XmiMappingTest, AssociationEndsCountWithoutIdsButNotAsReferences)
{
    // The first end is only a reference. If it counted, it would be taken as the first end in
    // place of the one at A. The two real ends have no id, which must not exclude them.
    loadModel(association(R"(
        <UML:AssociationEnd xmi.idref="elsewhere"/>
        <UML:AssociationEnd name="left" type="A"/>
        <UML:AssociationEnd name="right" type="X"/>)"));
    const auto associations = relationsOf("A", ObjectType::Association);
    ASSERT_EQ(associations.size(), 1u);
    auto* relation = static_cast<URAssociation*>(associations[0]);
    EXPECT_EQ(relation->to(), byKey("X"));
    // Role texts are shown between classes only.
    EXPECT_EQ(relation->fromRole(), nullptr);
    // Both ends do have names, left and right. They are dropped because X is an actor, so null is
    // expected here and not an empty text.
    EXPECT_EQ(relation->toRole(), nullptr);
}

TEST_F(XmiMappingTest, MultiplicitiesLabelUnnamedEnds)
{
    struct Case {
        const char* range;
        const char* label;
    };
    // An upper bound of -1 means no limit and is written as an asterisk, so 0 and -1 give "0..*"
    // and -1 on both sides gives "*..*". Equal bounds of 1 shrink to a single "1", the same label
    // as a lower bound with no upper one.
    const Case cases[] = {
        {"lower=\"0\" upper=\"-1\"", "0..*"}, {"lower=\"1\" upper=\"1\"", "1"},
        {"lower=\"0\" upper=\"1\"", "0..1"},  {"lower=\"-1\" upper=\"-1\"", "*..*"},
        {"upper=\"5\" lower=\"2\"", "2"},     {"lower=\"1\"", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        space.clear();
        loadModel(association(std::string(R"(
            <UML:AssociationEnd xmi.id="e1" type="A"><UML:AssociationEnd.multiplicity><UML:Multiplicity>
              <UML:Multiplicity.range><UML:MultiplicityRange )") +
                              c.range + R"(/></UML:Multiplicity.range>
            </UML:Multiplicity></UML:AssociationEnd.multiplicity></UML:AssociationEnd>
            <UML:AssociationEnd xmi.id="e2" name="target" type="B"/>)"));
        const auto associations = relationsOf("A", ObjectType::Association);
        ASSERT_EQ(associations.size(), 1u);
        auto* relation = static_cast<URAssociation*>(associations[0]);
        // The end at A has no name and shows its multiplicity, while the end at B keeps its name,
        // so the label must not spill over to the other end.
        EXPECT_EQ(text(relation->fromRole()), c.label);
        EXPECT_EQ(text(relation->toRole()), "target");
    }
}

// A class A that owns a collaboration of two roles (for A and B) with the given messages,
// and the sequence diagram of its interaction showing both roles.
std::string collaboration(const std::string& messages)
{
    // The diagram's owner is the interaction i1, not a class. The reader has to go from there to
    // the collaboration that holds it and on to class A, which owns that. Roles rB and rB2 both
    // stand for B, and the diagram names one participant by its role (rA) and the other by its
    // class (B), so both ways must lead to a lifeline.
    return R"(<UML:Class xmi.id="B" name="B"/>
        <UML:Class xmi.id="A" name="A"><UML:Namespace.ownedElement>
          <UML:Collaboration xmi.id="co1" name="Talk"><UML:Namespace.ownedElement>
            <UML:ClassifierRole xmi.id="rA" name="a" base="A"/>
            <UML:ClassifierRole xmi.id="rB" name="b" base="B"/>
            <UML:ClassifierRole xmi.id="rB2" name="later b" base="B"/>
          </UML:Namespace.ownedElement><UML:Collaboration.interaction>
            <UML:Interaction xmi.id="i1" name="talk"><UML:Interaction.message>)" +
           messages + R"(</UML:Interaction.message></UML:Interaction>
          </UML:Collaboration.interaction></UML:Collaboration>
        </UML:Namespace.ownedElement></UML:Class>
        <UML:Diagram xmi.id="s1" name="Calls" diagramType="SequenceDiagram" owner="i1"><UML:Diagram.element>
          <UML:DiagramElement subject="rA" geometry="500,0,100,40"/>
          <UML:DiagramElement subject="B" geometry="1000,0,100,40"/>
        </UML:Diagram.element></UML:Diagram>)";
}

std::string message(const char* name, const char* sender, const char* receiver)
{
    // The arguments go into the attributes unescaped, so they must be plain text. Sender and
    // receiver may be the id of a role or of a class.
    return std::string("<UML:Message name=\"") + name + "\" sender=\"" + sender + "\" receiver=\"" + receiver + "\"/>";
}

TEST_F(XmiMappingTest, SequenceDiagramsShowTheirCollaboration)
{
    loadModel(collaboration(message("call", "rA", "rB")));
    IUObject* owner = byKey("A");
    auto* diagram = dynamic_cast<UODSequence*>(byKey("s1"));
    ASSERT_NE(diagram, nullptr);
    // Ownership by the interaction ends in a link below class A, the owner of the collaboration.
    ASSERT_NE(owner->findChildLink(diagram), nullptr);

    // The lifelines: the classes the roles stand for, named after their first role, in a
    // row at the height of the title.
    ASSERT_EQ(diagram->lifelines().size(), 2u);
    EXPECT_EQ(diagram->lifelines()[0]->participant(), byKey("A"));
    EXPECT_EQ(text(diagram->lifelines()[0]->name), "a");
    EXPECT_EQ(diagram->lifelines()[1]->participant(), byKey("B"));
    // B has two roles, "b" and "later b"; it gets one lifeline, and the first role names it.
    EXPECT_EQ(text(diagram->lifelines()[1]->name), "b");
    // Across, the geometry counts: a centre at 500 with width 100 has its left edge at 450, and
    // -15 + 450 * 0.02 = -6; for B the edge is at 950, which gives 4. Down, it does not: the box's
    // top at -20 would give 15.4, but the lifelines are set to 15.
    expectNear(diagram->findChildLink(byKey("A"))->offset, {-6, 15, 0});
    expectNear(diagram->findChildLink(byKey("B"))->offset, {4, 15, 0});
}

std::vector<std::string> messagesOf(const UODSequence& diagram)
{
    // The texts are grouped by the receiving lifeline, in the order of the lifelines, and so are
    // not in the order in which the messages were sent. A message without a reply ends in "/-".
    std::vector<std::string> out;
    for (const auto& lifeline : diagram.lifelines())
        for (const auto& received : lifeline->messages)
            if (received->text) // not the call from outside that opens a sender's activation
                out.push_back(text(received->text) + "/" + (received->returnText ? received->returnText : "-"));
    return out;
}

// Exporters nest the parts of an association or an interaction differently: an end's
// multiplicity and an interaction's messages belong to the nearest enclosing association or
// collaboration, whatever lies between.
TEST_F(XmiMappingTest, NestingIsFoundByTheEnclosingElementNotByDepth)
{
    // The range element stands directly in the multiplicity here, without the wrapper used in the
    // multiplicity test. A reader that counted a fixed number of levels up would miss the end it
    // belongs to.
    loadModel(association(R"(
        <UML:AssociationEnd xmi.id="e1" type="A"><UML:AssociationEnd.multiplicity><UML:Multiplicity>
          <UML:MultiplicityRange lower="1" upper="-1"/>
        </UML:Multiplicity></UML:AssociationEnd.multiplicity></UML:AssociationEnd>
        <UML:AssociationEnd xmi.id="e2" name="target" type="B"/>)"));
    const auto associations = relationsOf("A", ObjectType::Association);
    ASSERT_EQ(associations.size(), 1u);
    EXPECT_EQ(text(static_cast<URAssociation*>(associations[0])->fromRole()), "1..*");

    space.clear();
    std::string unwrapped = collaboration(message("call", "rA", "rB"));
    // Both tags must occur in the text: if find returned npos, erase would throw
    // std::out_of_range. Without them the message stands directly in the interaction, one level
    // higher than before.
    for (const std::string wrapper : {"<UML:Interaction.message>", "</UML:Interaction.message>"})
        unwrapped.erase(unwrapped.find(wrapper), wrapper.size());
    loadModel(unwrapped);
    auto* diagram = dynamic_cast<UODSequence*>(byKey("s1"));
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(messagesOf(*diagram), (std::vector<std::string>{"call/-"}));
}

TEST_F(XmiMappingTest, RepliesAreTheNextMessageBack)
{
    struct Case {
        const char* name;
        std::string messages;
        // The order matters, because whole vectors are compared.
        std::vector<std::string> shown; // text/reply, by receiving lifeline (A first)
    };
    // A message is the reply to a call when it is the next one going back between the two objects.
    // With call1, call2 and result, the reply goes to call2 and call1 stays without one. In "both
    // directions", ask (B to A) is answered by call, then answer (A to B) by result; A's lifeline
    // comes first, so "ask/call" leads. In "skipped", role rA stands for A, so a message from rA
    // to A has the same object at both ends, while the last message names the classes directly and
    // is kept.
    const Case cases[] = {
        {"reply follows", message("call", "rA", "rB") + message("result", "rB", "rA"), {"call/result"}},
        {"second call first",
         message("call1", "rA", "rB") + message("call2", "rA", "rB") + message("result", "rB", "rA"),
         {"call1/-", "call2/result"}},
        {"other way round", message("ask", "rB", "rA") + message("answer", "rA", "rB"), {"ask/answer"}},
        {"both directions",
         message("ask", "rB", "rA") + message("call", "rA", "rB") + message("answer", "rA", "rB") +
             message("result", "rB", "rA"),
         {"ask/call", "answer/result"}},
        // Ends that name nothing, or the same object, are skipped.
        {"skipped", message("lost", "rA", "nobody") + message("self", "rA", "A") + message("call", "A", "B"),
         {"call/-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        space.clear();
        loadModel(collaboration(c.messages));
        auto* diagram = dynamic_cast<UODSequence*>(byKey("s1"));
        ASSERT_NE(diagram, nullptr);
        EXPECT_EQ(messagesOf(*diagram), c.shown);
    }
}

TEST_F(XmiMappingTest, TheLoadIsLoggedWithItsStatusTexts)
{
    // Both texts define classes A and B under the same ids. That does not matter here, as the test
    // looks at the log and not at the objects.
    loadModel(association(R"(<UML:AssociationEnd type="A"/><UML:AssociationEnd type="B"/>)") +
              collaboration(message("call", "rA", "rB")));
    // No load may follow in this test, since the fixture's load uses the view released here. The
    // fixture's destructor resets the pointer once more, which does nothing on an empty one.
    progress.reset(); // closes the loading log
    const std::string log = test::readFile(IProgressView::logFilePath());
    // The position is carried from one search to the next, so the texts must appear in this order.
    // A search starts at the last match and not behind it, so "ASSOCIATIONS - owns" may match at
    // the place where "ASSOCIATIONS" was found.
    std::size_t at = 0;
    for (const char* expected : {"Loading a file...", "owns", "Talk", "ASSOCIATIONS", "ASSOCIATIONS - owns",
                                 "GENERALIZATIONS", "Sequence diagrams", "Sequence diagram - Calls",
                                 "Sequence diagram - Calls - call"}) {
        // Once a text is missing, the position is npos and every later search fails too, so the
        // first failure reported is the one that matters.
        at = log.find(expected, at);
        EXPECT_NE(at, std::string::npos) << expected;
    }
}

} // namespace
} // namespace talmo
