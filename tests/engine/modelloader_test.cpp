#include "engine/modelloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/modelreport.h"
#include "platform/logdirectory.h"
#include "reader/headlessprogressview.h"
#include "reader/rosemdl.h"
#include "reader/stringlist.h"
#include "reader/xmi/xmireader.h"
#include "space/layout.h"
#include "space/space.h"
#include "support/expectnear.h"
#include "support/tempdir.h"
#include "uml/iuodiagram.h"
#include "uml/umlcodes.h"
#include "uml/uoclass.h"
#include "uml/uofigure.h"
#include "uml/uonote.h"
#include "uml/uodsequence.h"
#include "uml/urassociation.h"

namespace talmo {
namespace {

using test::expectNear;

class ModelLoading : public testing::Test {
protected:
    ModelLoading() { platform::setLogDirectory(logDir.path().string()); }
    ~ModelLoading() override
    {
        space.clear();
        platform::setLogDirectory("");
    }
    LoadResult load(const char* name) { return loadModel(std::string(TALMO_TEST_DATA "/") + name, space, strings); }
    IUObject* object(const char* name, int type) { return space.findObject(name, type); }
    IUObject* byKey(const char* key)
    {
        IUML* found = space.findByKey(key);
        return found ? found->asObject() : nullptr;
    }

    // The diagram's one appearance stands top level at the place, tilted as diagrams are.
    void expectTopLevelDiagramAt(const char* key, Vector3 position)
    {
        IUObject* diagram = byKey(key);
        ASSERT_NE(diagram, nullptr);
        EXPECT_TRUE(space.isPlaced(diagram));
        ASSERT_EQ(diagram->instanceCount(), 1u);
        EXPECT_EQ(diagram->instanceAt(0)->parent, nullptr);
        expectNear(diagram->instanceAt(0)->position, position);
        EXPECT_EQ(diagram->instanceAt(0)->rotation, Vector3(-55, 0, 0));
    }

    test::TempDir logDir;
    Space space;
    StringList strings;
};

TEST_F(ModelLoading, DiagramRowsAndViewPlaces)
{
    const LoadResult result = load("diagram_rows.mdl");
    EXPECT_EQ(result.reader, LoadResult::Rose);
    EXPECT_FALSE(result.fileMissing);
    struct Case {
        const char* name;
        int type;
        Vector3 position;
    };
    const Case cases[] = {
        {"Use cases 1", ObjectType::UseCaseDiagram, {0, 30, 0}},
        {"Use cases 2", ObjectType::UseCaseDiagram, {81, 30, 0}},
        {"Classes 1", ObjectType::ClassDiagram, {0, -35, 0}},
        {"Classes 2", ObjectType::ClassDiagram, {81, -35, 0}},
        {"Classes 3", ObjectType::ClassDiagram, {-162, -35, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        IUObject* diagram = object(k.name, k.type);
        ASSERT_NE(diagram, nullptr);
        ASSERT_EQ(diagram->instanceCount(), 1u);
        EXPECT_EQ(diagram->instanceAt(0)->position, k.position);
        EXPECT_EQ(diagram->instanceAt(0)->rotation, Vector3(-55, 0, 0));
        EXPECT_TRUE(space.isPlaced(diagram));
    }

    // Views within 1280 by 960 keep their proportions on the 40 by 40 plane; a view at
    // x = 2560 scales its diagram by 40 / 2560 in x.
    IUObject* a = object("A", ObjectType::Class);
    ASSERT_NE(a, nullptr);
    IUObject* classes1 = object("Classes 1", ObjectType::ClassDiagram);
    IUObject* classes2 = object("Classes 2", ObjectType::ClassDiagram);
    std::vector<Vector3> offsets1, offsets2;
    for (const ChildLink& link : classes1->children())
        offsets1.push_back(link.offset);
    for (const ChildLink& link : classes2->children())
        offsets2.push_back(link.offset);
    ASSERT_EQ(offsets1.size(), 2u);
    expectNear(offsets1[1], {-20, 20, 0}); // links are kept newest first
    expectNear(offsets1[0], {20, -20, 0});
    ASSERT_EQ(offsets2.size(), 2u);
    expectNear(offsets2[1], {20, 0, 0});
    expectNear(offsets2[0], {-10, 0, 0});

    // A class shown in no diagram is registered without an instance; "U" is not shown.
    EXPECT_EQ(object("U", ObjectType::UseCase)->instanceCount(), 0u);
    EXPECT_EQ(a->instanceCount(), 4u);
}

// A category view shows its package on the diagram, placed as the other views are: one
// package per category, named after its last part, on every diagram that shows it.
TEST_F(ModelLoading, CategoryViewsShowTheirPackages)
{
    ASSERT_FALSE(load("packages_on_a_class_diagram.mdl").failed());
    IUObject* sales = object("Sales", ObjectType::Package);
    ASSERT_NE(sales, nullptr);
    EXPECT_STREQ(sales->key(), "P1");
    EXPECT_EQ(sales->instanceCount(), 2u);
    const struct {
        const char* diagram;
        const char* element;
        int type;
        Vector3 offset; // 40 units across 1280 by 960 of the diagram
    } cases[] = {
        {"Main", "Sales", ObjectType::Package, {11.25f, -0.8333333f, 0}},
        {"Main", "Customer", ObjectType::Class, {-10.625f, -0.8333333f, 0}},
        {"Packages only", "Sales", ObjectType::Package, {-7.5f, 7.5f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.diagram) + " " + c.element);
        IUObject* diagram = object(c.diagram, ObjectType::ClassDiagram);
        ASSERT_NE(diagram, nullptr);
        const ChildLink* link = diagram->findChildLink(object(c.element, c.type));
        ASSERT_NE(link, nullptr);
        expectNear(link->offset, c.offset);
    }
}

// A note view is a note of its own on its diagram, placed as the other views: its text's
// lines kept (the name is the text on one line), an empty note too.
TEST_F(ModelLoading, NoteViewsAreNotesOnTheirDiagrams)
{
    const LoadResult result = load("notes_on_a_class_diagram.mdl");
    ASSERT_FALSE(result.failed());
    EXPECT_EQ(result.unresolvedViews, 0);
    IUObject* main = object("Main", ObjectType::ClassDiagram);
    ASSERT_NE(main, nullptr);
    std::vector<const UONote*> notes;
    for (const ChildLink& link : main->children())
        if (const auto* note = dynamic_cast<const UONote*>(link.child))
            notes.push_back(note);
    ASSERT_EQ(notes.size(), 2u); // newest first
    EXPECT_EQ(notes[1]->type(), ObjectType::Note);
    EXPECT_STREQ(notes[1]->name(), "Created by: someone  Approved by: nobody yet");
    EXPECT_EQ(notes[1]->lines(), (std::vector<std::string>{"Created by: someone", "", "Approved by: nobody yet"}));
    expectNear(main->findChildLink(notes[1])->offset, {0, 0, 0});
    EXPECT_TRUE(notes[0]->lines().empty());
    expectNear(main->findChildLink(notes[0])->offset, {-16.875f, 15.833333f, 0});
}

// State, activity, component, deployment and object diagrams of a Rose model: each of its
// kind, its views' figures of their forms, the lines between views, the rows.
TEST_F(ModelLoading, RoseBehaviourComponentDeploymentAndObjectDiagrams)
{
    const LoadResult result = load("behaviour_diagrams.mdl");
    ASSERT_FALSE(result.failed());
    EXPECT_EQ(result.unresolvedViews, 0);
    EXPECT_EQ(result.unresolvedRelations, 1); // a transition to a view the diagram lacks

    using Form = UOFigure::Form;
    const struct {
        const char* diagram;
        int type;
        const char* key;
        Form form;
        const char* name;
    } figures[] = {
        {"Door states", ObjectType::StateDiagram, "S0", Form::Initial, ""},
        {"Door states", ObjectType::StateDiagram, "S1", Form::State, "Closed"},
        {"Door states", ObjectType::StateDiagram, "S2", Form::State, "Open"},
        {"Door states", ObjectType::StateDiagram, "S3", Form::Final, ""},
        {"Opening", ObjectType::ActivityDiagram, "A1", Form::ActionState, "Knock"},
        {"Opening", ObjectType::ActivityDiagram, "A2", Form::Decision, ""},
        {"Opening", ObjectType::ActivityDiagram, "A3", Form::Bar, ""},
        {"Opening", ObjectType::ActivityDiagram, "A4", Form::ActionState, "Open up"},
        {"Parts", ObjectType::ComponentDiagram, "M1", Form::Component, "lock"},
        {"Parts", ObjectType::ComponentDiagram, "M2", Form::Component, "Hardware"},
        {"Site", ObjectType::DeploymentDiagram, "P1", Form::Node, "Controller"},
        {"Site", ObjectType::DeploymentDiagram, "P2", Form::Node, "Motor"},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.key);
        IUObject* diagram = object(f.diagram, f.type);
        ASSERT_NE(diagram, nullptr);
        ASSERT_GT(diagram->instanceCount(), 0u);
        const auto* figure = dynamic_cast<const UOFigure*>(byKey(f.key));
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->form(), f.form);
        EXPECT_STREQ(figure->shownName(), f.name);
        EXPECT_NE(diagram->findChildLink(figure), nullptr);
    }
    EXPECT_TRUE(dynamic_cast<const UOFigure*>(byKey("A3"))->extent(0).halfHeight > 1.0f); // upright

    // The lines by their ends' names (or keys) and labels; a hidden label shows nothing.
    std::set<std::tuple<int, std::string, std::string, std::string>> lines;
    for (const SpaceEntry& entry : space.entries())
        if (IUObject* end = entry.object->asObject())
            for (IURelation* relation : end->relations())
                if (relation->from() == end && relation->type() != ObjectType::Link)
                    lines.emplace(relation->type(), relation->from()->key() ? relation->from()->key() : "",
                                  relation->to()->key() ? relation->to()->key() : "",
                                  relation->name() ? relation->name() : "");
    const std::set<std::tuple<int, std::string, std::string, std::string>> expected = {
        {ObjectType::Transition, "S1", "S2", "push[ unlocked ]"},
        {ObjectType::Transition, "S0", "S1", ""},
        {ObjectType::Transition, "A1", "A2", ""},
        {ObjectType::Transition, "A2", "A3", "[ heard ]"},
        {ObjectType::Note, "", "A1", ""},
        {ObjectType::Dependency, "M1", "M2", ""},
        {ObjectType::Association, "P1", "P2", ""},
        {ObjectType::Association, "O1", "O2", ""},
    };
    EXPECT_EQ(lines, expected);

    // Each swimlane's band covers the figures that stand in it, and they stand side by side.
    IUObject* opening = object("Opening", ObjectType::ActivityDiagram);
    std::vector<std::pair<const UOFigure*, const ChildLink*>> lanes;
    for (const ChildLink& link : opening->children())
        if (const auto* figure = dynamic_cast<const UOFigure*>(link.child); figure && figure->isBackdrop())
            lanes.emplace(lanes.begin(), figure, &link);
    ASSERT_EQ(lanes.size(), 2u);
    EXPECT_STREQ(lanes[0].first->name(), "Visitor");
    for (const auto& [lane, members] : {std::pair{0, std::vector<const char*>{"A1", "A2"}},
                                       std::pair{1, std::vector<const char*>{"A3", "A4"}}}) {
        const ChildLink& band = *lanes[lane].second;
        const float halfWidth = lanes[lane].first->band().halfWidth * band.factor;
        for (const char* key : members) {
            const float x = opening->findChildLink(byKey(key))->offset.x;
            EXPECT_LT(std::abs(x - band.offset.x), halfWidth) << key;
        }
    }
    EXPECT_LT(lanes[0].second->offset.x, lanes[1].second->offset.x);

    // Objects: "name : Class", an unnamed one ": Class".
    EXPECT_STREQ(byKey("O1")->name(), "front : Door");
    EXPECT_STREQ(byKey("O2")->name(), ": Door");
    // Views of objects the model lacks: each its own box, named by its label.
    EXPECT_STREQ(byKey("O8")->name(), "back");
    EXPECT_STREQ(byKey("O9")->name(), "side");
    EXPECT_FALSE(dynamic_cast<const UOClass*>(byKey("O1"))->mayHaveMembers());

    // The state machine's diagram hangs below its class; the activity diagram stands in the
    // row of use case diagrams, the component and deployment diagrams in the class row.
    IUObject* door = object("Door", ObjectType::Class);
    EXPECT_NE(door->findChildLink(object("Door states", ObjectType::StateDiagram)), nullptr);
    EXPECT_EQ(opening->instanceAt(0)->position.y, layout::useCaseRowY);
    EXPECT_EQ(object("Site", ObjectType::DeploymentDiagram)->instanceAt(0)->position.y, layout::classRowY);
}

TEST_F(ModelLoading, NamesakesInTwoPackagesStayApart)
{
    load("namesakes_in_two_packages.mdl");
    // Both packages have a class "Customer" and a diagram "Main": each diagram shows its own.
    std::vector<IUObject*> customers, mains;
    for (const SpaceEntry& entry : space.entries()) {
        IUObject* o = entry.object->asObject();
        if (o && o->name() && std::strcmp(o->name(), "Customer") == 0)
            customers.push_back(o);
        if (o && o->name() && std::strcmp(o->name(), "Main") == 0)
            mains.push_back(o);
    }
    ASSERT_EQ(customers.size(), 2u);
    ASSERT_EQ(mains.size(), 2u);
    for (IUObject* customer : customers)
        EXPECT_EQ(customer->instanceCount(), 1u) << "each Customer is on its own diagram";
    EXPECT_NE(customers[0]->instanceAt(0)->parent, customers[1]->instanceAt(0)->parent);
    // And each keeps its own member.
    for (IUObject* customer : customers)
        ASSERT_EQ(std::ranges::distance(customer->children()), 1);
    EXPECT_STRNE((*customers[0]->children().begin()).child->name(), (*customers[1]->children().begin()).child->name());
}

TEST_F(ModelLoading, InteractionsHangBelowTheirOwnerWithLifelinesAndMessages)
{
    load("sequence_two_lifelines.mdl");
    auto* sequence = dynamic_cast<UODSequence*>(object("Buying", ObjectType::SequenceDiagram));
    ASSERT_NE(sequence, nullptr);
    IUObject* useCase = object("Buy", ObjectType::UseCase);
    ASSERT_NE(useCase, nullptr);
    EXPECT_NE(useCase->findChildLink(sequence), nullptr);
    ASSERT_EQ(sequence->lifelines().size(), 3u);
    EXPECT_STREQ(sequence->lifelines()[0]->name, "a");
    EXPECT_STREQ(sequence->lifelines()[2]->name, "again a");
    // "open( )" reached b (from each lifeline that shows its sender); the return message
    // "close()" is not shown.
    const auto& b = *sequence->lifelines()[1];
    ASSERT_FALSE(b.messages.empty());
    for (const auto& message : b.messages)
        EXPECT_STREQ(message->text, "open( )");
}

// An interaction diagram whose owner stands on no diagram is not lost: it stands in the row of
// other diagrams below the class row, counted on from it, with its lifelines and their heads.
TEST_F(ModelLoading, InteractionsThatNothingShownHoldsStandInTheOtherRow)
{
    load("interaction_of_a_use_case_on_no_diagram.mdl");
    IUObject* sequence = object("Buying", ObjectType::SequenceDiagram);
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(object("Buy", ObjectType::UseCase)->instanceCount(), 0u);
    ASSERT_EQ(sequence->instanceCount(), 1u);
    ObjectInstance* shown = sequence->instanceAt(0);
    EXPECT_EQ(shown->parent, nullptr);
    // "Main" took the class row's first place; the counter goes on.
    expectNear(shown->position, {81, -100, 0});
    // The lifelines' classes head them inside it.
    for (const char* name : {"Shop", "Kiosk"})
        EXPECT_NE(object(name, ObjectType::Class)->findInstance(shown), nullptr) << name;
    // The tree tells it by the use case that owns it; its name is its own.
    const auto* diagram = dynamic_cast<IUODiagram*>(sequence);
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->listedName(), "Buying (Buy)");
    EXPECT_STREQ(diagram->titleText(), "Buying"); // no other diagram has the name
}

// A model kept in controlled units shows the units' class diagrams in the class row with
// their elements, and their interaction diagrams below their owners or, when a category holds
// them, in the other row; the load says which units it could not read.
TEST_F(ModelLoading, ControlledUnitsShowTheirDiagrams)
{
    const LoadResult result = load("model_with_units.mdl");
    EXPECT_EQ(result.unitsRead, 3);
    EXPECT_EQ(result.missingUnits, std::vector<std::string>{"$CURDIR\\model_with_units\\Missing.cat"});

    struct Case {
        const char* diagram;
        std::vector<const char*> elements;
    };
    const Case cases[] = {{"Main", {"Order"}},
                          {"Shapes overview", {"Circle", "Customer"}},
                          {"Палитра", {"Цвет"}},
                          {"Found here", {"Found"}}};
    for (const Case& c : cases) {
        IUObject* diagram = object(c.diagram, ObjectType::ClassDiagram);
        ASSERT_NE(diagram, nullptr) << c.diagram;
        ASSERT_EQ(diagram->instanceCount(), 1u) << c.diagram;
        ObjectInstance* shown = diagram->instanceAt(0);
        EXPECT_EQ(shown->parent, nullptr) << c.diagram;
        EXPECT_FLOAT_EQ(shown->position.y, -35.0f) << c.diagram;
        for (const char* element : c.elements)
            EXPECT_NE(object(element, ObjectType::Class)->findInstance(shown), nullptr) << c.diagram << " " << element;
    }

    IUObject* circle = object("Circle", ObjectType::Class);
    IUObject* drawing = object("Drawing a circle", ObjectType::SequenceDiagram);
    ASSERT_NE(drawing, nullptr);
    ASSERT_EQ(drawing->instanceCount(), 1u);
    ASSERT_NE(drawing->instanceAt(0)->parent, nullptr);
    EXPECT_EQ(drawing->instanceAt(0)->parent->owner, circle);
    IUObject* held = object("Shapes in sequence", ObjectType::SequenceDiagram);
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->instanceCount(), 1u);
    EXPECT_EQ(held->instanceAt(0)->parent, nullptr);
    EXPECT_FLOAT_EQ(held->instanceAt(0)->position.y, -100.0f);

    const std::string report = infoReport("model_with_units.mdl", space, result, 0.0);
    EXPECT_NE(report.find("units: 3 read, 1 missing\n  missing: $CURDIR\\model_with_units\\Missing.cat\n"),
              std::string::npos)
        << report;
}

// The status bar names the first few units that were not found, by file name.
TEST(LoadNote, NamesTheFirstMissingUnits)
{
    struct Case {
        std::vector<std::string> missing;
        std::string note;
    };
    const Case cases[] = {
        {{}, ""},
        {{"$CURDIR\\units\\Shapes.cat"}, "1 unit of the model was not found: Shapes.cat. The rest of the model is shown."},
        {{"$A\\a.cat", "b.cat", "/c/c.sub", "$D\\d.cat", "e.cat"},
         "5 units of the model were not found: a.cat, b.cat, c.sub and 2 more. The rest of the model is shown."},
    };
    for (const Case& c : cases) {
        LoadResult result;
        result.missingUnits = c.missing;
        EXPECT_EQ(loadNote(result), c.note);
    }
}

// A model whose classes stand on no diagram, its unit missing, gets a diagram for the classes
// of each category, and one named after the file for the root category's own.
TEST_F(ModelLoading, ClassesOfAModelWithoutItsUnitsStandOnDiagramsOfTheirCategories)
{
    const LoadResult result = load("classes_in_categories_with_a_missing_unit.mdl");
    EXPECT_EQ(result.unitsRead, 0);
    EXPECT_EQ(result.missingUnits.size(), 1u);
    EXPECT_EQ(result.generatedDiagrams, 2);
    struct Case {
        const char* diagram;
        std::vector<const char*> elements;
    };
    const Case cases[] = {{"classes_in_categories_with_a_missing_unit", {"Ledger"}},
                          {"Billing", {"Invoice", "Payment"}}};
    for (const Case& c : cases) {
        IUObject* diagram = object(c.diagram, ObjectType::ClassDiagram);
        ASSERT_NE(diagram, nullptr) << c.diagram;
        ASSERT_EQ(diagram->instanceCount(), 1u) << c.diagram;
        EXPECT_EQ(diagram->children().size(), c.elements.size()) << c.diagram;
        for (const char* element : c.elements)
            EXPECT_NE(object(element, ObjectType::Class)->findInstance(diagram->instanceAt(0)), nullptr)
                << c.diagram << " " << element;
    }
}

// Each end of a Rose association shows its role's name, else its multiplicity, as XMI ends do.
TEST_F(ModelLoading, AssociationEndsShowTheirRoles)
{
    load("association_roles.mdl");
    IUObject* order = object("Order", ObjectType::Class);
    ASSERT_NE(order, nullptr);
    const URAssociation* association = nullptr;
    for (IURelation* relation : order->relations())
        if (relation->type() == ObjectType::Association)
            association = dynamic_cast<const URAssociation*>(relation);
    ASSERT_NE(association, nullptr);
    // The role named nothing shows its multiplicity at its own class's end.
    const bool orderIsFrom = association->from() == order;
    EXPECT_STREQ(orderIsFrom ? association->fromRole() : association->toRole(), "0..*");
    EXPECT_STREQ(orderIsFrom ? association->toRole() : association->fromRole(), "buyer");
}

// Files that hold no model are reported and leave the space empty; a file that is a model
// in any part is read, however little it holds.
TEST_F(ModelLoading, FilesThatHoldNoModelAreReported)
{
    using namespace std::string_literals;
    const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0"s;
    // Bytes with stray tags and no NUL: what an XMI name does not make XML.
    std::string noise;
    for (int i = 0; i < 4096; ++i)
        noise += static_cast<char>(1 + (i * 37 + i / 7) % 255);
    noise += "<a><b/></a>";
    using enum LoadResult::NoModel;
    struct Case {
        const char* name;
        std::string content;
        std::optional<LoadResult::NoModel> noModel; // nothing: a model
    };
    const Case cases[] = {
        {"empty.mdl", "", Empty},
        {"empty.xmi", "", Empty},
        {"blanks.mdl", " \r\n\t\n  \n", Empty},
        {"blanks.xmi", "\xEF\xBB\xBF  \r\n", Empty},
        {"long_blanks.mdl", std::string(200'000, ' '), Empty},
        {"nul_bytes.mdl", std::string(1000, '\0'), Binary},
        {"nul_bytes.xmi", std::string(1000, '\0'), Binary},
        {"picture.mdl", png, Binary},
        {"picture.xml", png, Binary},
        {"noise_with_tags.xmi", noise, Binary},
        {"noise_with_tags.mdl", noise, Binary},
        {"broken_header.mdl", "\n(object Pe\0tal)\n"s, Binary},
        {"prose.mdl", "Minutes of the meeting (draft)\nNo model here.\n", NeitherPetalNorXml},
        {"lisp.mdl", "(defun square (x) \"squares\" (* x x))\n", NeitherPetalNorXml},
        {"design_only.mdl", "(object Design \"Logical View\"\n    is_unit TRUE\n    defaults (object defaults))\n", NotPetal},
        {"prose.xmi", "Minutes of the meeting\n", NeitherPetalNorXml},
        // Models, however little they hold or however broken.
        {"header_only.mdl", "\n(object Petal\n    version    \t47\n    charSet    \t0)\n", {}},
        {"header_and_nul.mdl", "\n(object Petal\n    version 47)\n\0\0(object Class \"A\")\n"s, {}},
        {"header_after_bytes.mdl", "\x01\x02\0\n(object Petal\n    version 47)\n(object Class \"A\")\n"s, {}},
        {"record_without_header.mdl", "(object Class \"A\"\n    quid \"1\")\n", {}},
        {"element_only.xmi", "<XMI/>", {}},
        {"cut_off.xmi", "<XMI><XMI.content><UML:Class name=\"A\"", {}},
        {"utf16.xmi", "\xFF\xFE<\0X\0M\0I\0/\0>\0"s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        space.clear();
        strings.clear();
        const std::string path = logDir.file(c.name);
        std::ofstream(path, std::ios::binary) << c.content;
        // The space is handed over (the hook) only for a file that holds a model.
        bool handedOver = false;
        const LoadResult result = loadModel(path, space, strings, {}, [&] { handedOver = true; });
        EXPECT_EQ(handedOver, !c.noModel.has_value());
        EXPECT_FALSE(result.fileMissing);
        EXPECT_EQ(result.notAModel, c.noModel.has_value());
        EXPECT_EQ(result.failed(), c.noModel.has_value());
        if (c.noModel) {
            EXPECT_EQ(result.noModel, *c.noModel);
            EXPECT_TRUE(space.entries().empty());
            EXPECT_EQ(loadFailureText(path, result).find("talmo: " + path + ": not a Rose or XMI model ("), 0u);
            EXPECT_EQ(loadErrorMessage(path, result).find(path + " is not a Rose or XMI model: "), 0u);
        } else {
            EXPECT_EQ(loadFailureText(path, result), "");
            EXPECT_EQ(loadErrorMessage(path, result), "");
        }
    }
    // The reasons as the command line and the window give them.
    const std::string empty = logDir.file("empty.mdl");
    LoadResult result;
    result.notAModel = true;
    result.noModel = Empty;
    EXPECT_EQ(loadFailureText(empty, result), "talmo: " + empty + ": not a Rose or XMI model (the file is empty)");
    result.noModel = Binary;
    EXPECT_EQ(loadErrorMessage(empty, result), empty + " is not a Rose or XMI model: the file is binary.");
    result.noModel = NotPetal;
    result.firstObjectKind = "Design";
    EXPECT_EQ(loadErrorMessage(empty, result), empty + " is not a Rose or XMI model: its first object is Design, not a Petal.");
}

// Every range and position the loading bars are given, for a load through either reader.
struct BarRecord {
    std::vector<long> fileRanges, spaceRanges, filePositions, spacePositions;
};

class RecordingBars : public HeadlessProgressView {
public:
    explicit RecordingBars(BarRecord& record) : m_record(record) {}
    void SetFileRange(long n) override { m_record.fileRanges.push_back(n); }
    void SetFilePos(long position) override { m_record.filePositions.push_back(position); }
    void SetSpaceRange(long n) override { m_record.spaceRanges.push_back(n); }
    void SetSpacePos(long position) override { m_record.spacePositions.push_back(position); }

private:
    BarRecord& m_record;
};

// Many small classes, padded with blank lines to exactly `size` bytes.
std::string roseModelOfSize(std::size_t size)
{
    std::string text = "\n(object Petal\n    version    \t47\n    charSet    \t0)\n\n"
                       "(object Class_Category \"Logical View\"\n    logical_models \t(list unit_reference_list";
    for (int i = 0; text.size() + 100 < size; ++i)
        text += "\n\t(object Class \"C" + std::to_string(i) + "\"\n\t    quid \"Q" + std::to_string(i) + "\")";
    text += "))\n";
    text.resize(size, '\n');
    return text;
}

std::string xmiModelOfSize(std::size_t size)
{
    std::string text = "<XMI xmi.version=\"1.1\"><XMI.content><UML:Model xmi.id=\"m\" name=\"Model\">"
                       "<UML:Namespace.ownedElement>";
    const std::string end = "</UML:Namespace.ownedElement></UML:Model></XMI.content></XMI>";
    for (int i = 0; text.size() + end.size() + 100 < size; ++i)
        text += "\n<UML:Class xmi.id=\"c" + std::to_string(i) + "\" name=\"C" + std::to_string(i) + "\"/>";
    text.resize(size - end.size(), '\n');
    return text + end;
}

// The bars have 16-bit ranges: a file of any size is scaled into them, never cut to its low
// 16 bits (65,536 bytes would give a range of 0, an endless busy bar), and the file bar
// still ends near its end.
TEST_F(ModelLoading, LoadingBarsScaleAnyFileSizeIntoSixteenBits)
{
    constexpr long barLimit = 65535;
    for (const std::size_t size : {std::size_t{65'535}, std::size_t{65'536}, std::size_t{200'000}}) {
        for (const bool xmi : {false, true}) {
            SCOPED_TRACE(std::to_string(size) + (xmi ? " XMI" : " Rose"));
            const std::string path = logDir.file(xmi ? "sized.xmi" : "sized.mdl");
            std::ofstream(path, std::ios::binary) << (xmi ? xmiModelOfSize(size) : roseModelOfSize(size));
            ASSERT_EQ(test::readFile(path).size(), size);
            space.clear();
            strings.clear();
            BarRecord bars;
            const LoadResult result = loadModel(path, space, strings, [&] { return std::make_unique<RecordingBars>(bars); });
            ASSERT_EQ(result.code, 0);
            ASSERT_NE(space.findObject("C0", ObjectType::Class), nullptr);

            ASSERT_EQ(bars.fileRanges.size(), 1u);
            const long fileRange = bars.fileRanges[0];
            EXPECT_GE(fileRange, 1);
            EXPECT_LE(fileRange, barLimit);
            if (size <= static_cast<std::size_t>(barLimit)) {
                EXPECT_EQ(fileRange, static_cast<long>(size)); // a range that fits is kept as it is
            }
            ASSERT_FALSE(bars.filePositions.empty());
            for (const long position : bars.filePositions) {
                EXPECT_GE(position, 0);
                EXPECT_LE(position, fileRange);
            }
            EXPECT_GE(*std::max_element(bars.filePositions.begin(), bars.filePositions.end()), fileRange * 9 / 10);
            for (const long range : bars.spaceRanges) {
                EXPECT_GE(range, 1);
                EXPECT_LE(range, barLimit);
            }
            for (const long position : bars.spacePositions) {
                EXPECT_GE(position, 0);
                EXPECT_LE(position, barLimit);
            }
        }
    }
}

// A Rose destruction marker reaches the lifeline; an object that names no class keeps its
// lifeline, headed by a class of its own named after the object, and takes part in messages.
TEST_F(ModelLoading, LifelinesKeepTheirDestructionAndObjectsWithoutAClass)
{
    const LoadResult result = load("lifeline_destroyed_and_without_class.mdl");
    EXPECT_EQ(result.unresolvedLifelines, 0);
    auto* sequence = dynamic_cast<UODSequence*>(object("Buying", ObjectType::SequenceDiagram));
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->lifelines().size(), 2u);
    const SequenceLifeline& a = *sequence->lifelines()[0];
    const SequenceLifeline& till = *sequence->lifelines()[1];
    EXPECT_FALSE(a.destroyed);
    EXPECT_TRUE(till.destroyed);
    EXPECT_STREQ(till.name, "till");
    ASSERT_EQ(till.participant()->type(), ObjectType::Class);
    EXPECT_STREQ(till.participant()->name(), "till");
    EXPECT_EQ(till.participant(), object("till", ObjectType::Class));
    ASSERT_EQ(till.messages.size(), 1u);
    EXPECT_STREQ(till.messages[0]->text, "pay( )");
    EXPECT_EQ(till.messages[0]->caller->receiver, &a);
    // It heads its lifeline where the diagram hangs below the use case.
    ASSERT_EQ(sequence->instanceCount(), 1u);
    EXPECT_NE(till.participant()->findInstance(sequence->instanceAt(0)), nullptr);
}

// A class that owns a collaboration it takes part in stands inside its own sub-diagram,
// heading its lifeline, so that its calls start from it; that appearance holds no second
// copy of the sub-diagram.
TEST_F(ModelLoading, AClassHeadsItsLifelineInItsOwnInteraction)
{
    const LoadResult result = load("class_in_its_own_collaboration.mdl");
    EXPECT_EQ(result.unresolvedLifelines, 0);
    IUObject* shop = object("Shop", ObjectType::Class);
    auto* sequence = dynamic_cast<UODSequence*>(object("Selling", ObjectType::SequenceDiagram));
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(sequence, nullptr);
    ASSERT_EQ(sequence->instanceCount(), 1u);
    ObjectInstance* below = sequence->instanceAt(0);
    ASSERT_NE(below->parent, nullptr);
    EXPECT_EQ(below->parent->owner, shop);
    ObjectInstance* head = shop->findInstance(below);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(sequence->findInstance(head), nullptr);
    EXPECT_EQ(shop->instanceCount(), 2u);

    const SequenceLifeline& k = *sequence->lifelines()[1];
    ASSERT_EQ(k.messages.size(), 1u);
    const SequenceMessage* caller = k.messages[0]->caller;
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(caller->receiver->participant(), shop);
    // The head shows the lifeline's object name.
    sequence->updateInstance(below);
    EXPECT_STREQ(head->label, "s");
}

// Real models whose lifelines show objects that name no class: every lifeline is kept.
TEST_F(ModelLoading, CorpusLifelinesOfObjectsWithoutAClass)
{
    struct Case {
        const char* file;
        std::size_t lifelines;
    };
    const Case cases[] = {
        {"Momerhussain_SELabs_ATMseq.mdl", 4},
        {"nivesns_mini-game-bubbles_design.mdl", 18},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.file);
        const std::string path = std::string(TALMO_CORPUS "/mdl/") + k.file;
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "no corpus file " << path;
        space.clear();
        strings.clear();
        const LoadResult result = loadModel(path, space, strings);
        EXPECT_EQ(result.unresolvedLifelines, 0);
        std::size_t lifelines = 0;
        for (const SpaceEntry& entry : space.entries())
            if (const auto* sequence = dynamic_cast<const UODSequence*>(entry.object.get()))
                for (const auto& lifeline : sequence->lifelines()) {
                    ++lifelines;
                    EXPECT_NE(lifeline->participant()->name(), nullptr);
                }
        EXPECT_EQ(lifelines, k.lifelines);
    }
}

// A diagram that shows one class several times: each appearance stands where the diagram
// shows it, also after the diagram rows moved the diagram (they all stood where the diagram
// was first placed, but the last).
TEST_F(ModelLoading, EveryAppearanceOfAnElementStandsOnItsDiagram)
{
    load("class_shown_three_times_on_a_package_diagram.xmi");
    IUObject* summary = byKey("EAID_D_SUMMARY");
    IUObject* root = byKey("EAID_ROOT");
    ASSERT_NE(summary, nullptr);
    ASSERT_EQ(summary->instanceCount(), 1u);
    const ObjectInstance* diagram = summary->instanceAt(0);
    // The second diagram of the row: away from where diagrams are first placed.
    expectNear(diagram->position, {-56, -35, 0});
    ASSERT_EQ(root->instanceCount(), 3u);
    std::vector<Vector3> offsets;
    for (const ObjectInstance* appearance : root->instances()) {
        EXPECT_EQ(appearance->parent, diagram);
        offsets.push_back((appearance->position - diagram->position).unrotatedBy(diagram->rotation));
    }
    // Three places of their own, as the geometries give them, in the diagram's plane.
    std::sort(offsets.begin(), offsets.end(), [](Vector3 a, Vector3 b) { return a.x != b.x ? a.x < b.x : a.y > b.y; });
    expectNear(offsets[0], {-13, 13, 0});
    expectNear(offsets[1], {-13, 7, 0});
    expectNear(offsets[2], {-1, 13, 0});
}

// The common XMI exporter gives every diagram a package as its owner. Those diagrams stand in
// the diagram rows, each on a spot of its own; the packages are registered without an
// instance of their own.
TEST_F(ModelLoading, DiagramsOwnedByPackagesStandInTheRows)
{
    const LoadResult result = load("diagrams_owned_by_packages.xmi");
    ASSERT_EQ(result.reader, LoadResult::Xmi);
    struct Case {
        const char* key;
        Vector3 position;
    };
    const Case cases[] = {
        // Along each row the newest diagram of the file comes first.
        {"EAID_D_BILLING", {0, -35, 0}},
        {"EAID_D_ORDERS", {-56, -35, 0}},
        {"EAID_D_OVERVIEW", {-112, -35, 0}},
        {"EAID_D_SELLING", {0, 30, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        expectTopLevelDiagramAt(k.key, k.position);
        EXPECT_GT(std::ranges::distance(byKey(k.key)->children()), 0);
    }

    IUObject* overview = byKey("EAID_D_OVERVIEW");
    IUObject* customer = byKey("EAID_CUSTOMER");
    IUObject* billing = byKey("EAPK_BILLING");
    ASSERT_EQ(customer->instanceCount(), 1u);
    EXPECT_EQ(customer->instanceAt(0)->parent, overview->instanceAt(0));
    // A diagram owned by a class keeps its place below the class.
    IUObject* details = byKey("EAID_D_CUSTOMER");
    EXPECT_FALSE(space.isPlaced(details));
    ASSERT_EQ(details->instanceCount(), 1u);
    EXPECT_EQ(details->instanceAt(0)->parent, customer->instanceAt(0));
    // A package appears only where a diagram shows it, without its diagram inside.
    EXPECT_EQ(byKey("EAPK_SHOP")->instanceCount(), 0u);
    ASSERT_EQ(billing->instanceCount(), 1u);
    EXPECT_EQ(billing->instanceAt(0)->parent, overview->instanceAt(0));
    EXPECT_EQ(byKey("EAID_D_BILLING")->instanceCount(), 1u);
    // Both packages are still listed, apart from the diagrams.
    const std::string info = infoReport("diagrams_owned_by_packages.xmi", space, result, 0);
    const std::size_t packages = info.find("\npackages:\n");
    ASSERT_NE(packages, std::string::npos) << info;
    for (const char* package : {"<paketti> Shop: 0 elements, 0 instances\n", "<paketti> Billing: 0 elements, 1 instances\n"}) {
        const std::size_t at = info.find(package);
        EXPECT_TRUE(at != std::string::npos && at > packages) << package << info;
    }
    EXPECT_EQ(info.find("<paketti>", info.find("diagrams (placed")), info.find("<paketti>", packages)) << info;
    EXPECT_LT(info.find("<luokkakaavio>"), packages) << info;
}

// Interfaces, data types and enumerations are built as classes, and components as components,
// so that the diagram elements showing them appear with their members; enumeration literals
// are attributes.
TEST_F(ModelLoading, InterfacesDataTypesEnumerationsAndComponentsShowWithTheirMembers)
{
    load("classifier_kinds_on_a_diagram.xmi");
    IUObject* diagram = byKey("EAID_D_KINDS");
    ASSERT_NE(diagram, nullptr);
    ASSERT_EQ(diagram->instanceCount(), 1u);
    struct Case {
        const char* key;
        int memberType;
        std::vector<std::string> members; // in file order
    };
    const Case cases[] = {
        {"EAID_PAYABLE", ObjectType::Operation, {"pay", "refund"}},
        {"EAID_MONEY", ObjectType::Attribute, {"amount", "currency"}},
        {"EAID_STATUS", ObjectType::Attribute, {"open", "paid", "cancelled"}},
        {"EAID_TILL", ObjectType::Operation, {"open"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        IUObject* classifier = byKey(k.key);
        ASSERT_NE(classifier, nullptr);
        // A component is drawn as one, with its members as a class's.
        EXPECT_EQ(classifier->type(), k.key == std::string("EAID_TILL") ? ObjectType::Component : ObjectType::Class);
        ASSERT_EQ(classifier->instanceCount(), 1u);
        EXPECT_EQ(classifier->instanceAt(0)->parent, diagram->instanceAt(0));
        std::vector<std::string> members;
        for (const ChildLink& link : classifier->children()) {
            EXPECT_EQ(link.child->type(), k.memberType);
            EXPECT_EQ(link.child->instanceCount(), 1u);
            members.insert(members.begin(), link.child->name()); // links are kept newest first
        }
        EXPECT_EQ(members, k.members);
    }
}

// A sequence diagram whose owner is a package, or an element on no diagram, stands top level
// in a row of its own below the others; one held by a shown class stays below that class.
TEST_F(ModelLoading, SequenceDiagramsHeldByNothingShownStandInTheirOwnRow)
{
    load("sequence_diagrams_held_by_nothing_shown.xmi");
    struct Case {
        const char* key;
        Vector3 position;
    };
    const Case cases[] = {
        {"EAID_D_RESTOCK", {0, -100, 0}},     // its collaboration's owner is on no diagram
        {"EAID_D_AUDIT", {-56, -100, 0}},     // its collaboration is owned by a package
        {"EAID_D_NAVIGATION", {-112, -100, 0}}, // its owner is a package, no interaction
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        expectTopLevelDiagramAt(k.key, k.position);
    }
    // Told by who holds them: the collaboration's owner, else the package the diagram names.
    const struct {
        const char* key;
        const char* listed;
    } holders[] = {{"EAID_D_RESTOCK", "Restock (Warehouse)"}, {"EAID_D_AUDIT", "Audit (Ordering)"},
                   {"EAID_D_NAVIGATION", "Navigation (Ordering)"}};
    for (const auto& k : holders)
        EXPECT_EQ(dynamic_cast<IUODiagram*>(byKey(k.key))->listedName(), k.listed);
    // The diagram in the row is whole: its lifelines and message.
    auto* restock = dynamic_cast<UODSequence*>(byKey("EAID_D_RESTOCK"));
    ASSERT_NE(restock, nullptr);
    ASSERT_EQ(restock->lifelines().size(), 2u);
    EXPECT_EQ(restock->lifelines()[0]->participant(), byKey("EAID_SHOP"));
    EXPECT_EQ(restock->lifelines()[1]->participant(), byKey("EAID_WAREHOUSE"));
    ASSERT_EQ(restock->lifelines()[1]->messages.size(), 1u);
    EXPECT_STREQ(restock->lifelines()[1]->messages[0]->text, "reorder");
    EXPECT_NE(byKey("EAID_SHOP")->findInstance(restock->instanceAt(0)), nullptr);

    IUObject* checkout = byKey("EAID_D_CHECKOUT");
    EXPECT_FALSE(space.isPlaced(checkout));
    ObjectInstance* shopShown = byKey("EAID_SHOP")->findInstance(byKey("EAID_D_OVERVIEW")->instanceAt(0));
    ASSERT_NE(shopShown, nullptr);
    EXPECT_NE(checkout->findInstance(shopShown), nullptr);
}

// A model file cut short loads what came before the cut and says that it was read in part;
// whole models say nothing.
TEST_F(ModelLoading, CutFilesSayTheyWereReadInPart)
{
    struct Case {
        const char* file;
        int code;
        const char* reason;
        const char* kept;
    };
    const Case cases[] = {
        {"diagram_rows_cut_short.mdl", RoseMdl::Unfinished, "the file ends inside an open object or list", "Classes 1"},
        {"classifier_kinds_cut_short.xmi", XmiReader::Truncated, "the file ends with elements still open", "Money"},
        {"diagram_rows.mdl", 0, nullptr, "Classes 3"},
        {"classifier_kinds_on_a_diagram.xmi", 0, nullptr, "Status"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        space.clear();
        const LoadResult result = load(c.file);
        EXPECT_FALSE(result.failed());
        EXPECT_EQ(result.code, c.code);
        EXPECT_NE(space.find(c.kept, ObjectType::Any), nullptr);
        const std::string expected = c.reason ? std::string("Model read only in part: ") + c.reason + "." : "";
        EXPECT_EQ(readInPartText(result), expected);
        EXPECT_EQ(loadNote(result), expected);
        // --info prints it below the reader's code.
        const std::string printed = "\nresult: " + std::to_string(c.code) + "\n" + (c.reason ? expected + "\n" : "");
        EXPECT_NE(infoReport(c.file, space, result, 0).find(printed + "objects: "), std::string::npos);
    }
}

TEST_F(ModelLoading, MissingFileThenALoadThatWorks)
{
    const LoadResult missing = load("no_such_model.mdl");
    EXPECT_TRUE(missing.fileMissing);
    EXPECT_TRUE(space.entries().empty());
    strings.clear();
    const LoadResult next = load("diagram_rows.mdl");
    EXPECT_FALSE(next.fileMissing);
    EXPECT_FALSE(space.entries().empty());
    // An XMI path goes to the XMI reader.
    space.clear();
    const LoadResult xmi = load("no_such_model.xmi");
    EXPECT_EQ(xmi.reader, LoadResult::Xmi);
    EXPECT_TRUE(xmi.fileMissing);
}

} // namespace
} // namespace talmo
