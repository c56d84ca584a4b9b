/*
 * Runs the same three tests on two fixture files, one in XMI 1.x and one in XMI 2, against a table
 * with one row for each file. A test loads the file its row names and compares the space with the
 * row: the diagrams with their vertices, the transitions, then the note, node and component.
 * Elements are found by their keys from the file, but the diagrams of state machines and
 * activities by their names.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "uml/iuodiagram.h"
#include "uml/umlcodes.h"
#include "uml/uofigure.h"
#include "uml/uonote.h"
#include "xmifixture.h"

namespace talmo {
namespace {

using Form = UOFigure::Form;

// The same model of state machines, activities, comments, nodes and components in XMI 1.x and
// in XMI 2, as ArgoUML and Papyrus write them.
struct Model {
    const char* file;
    const char* owner;   // the class whose state machine it is
    const char* machine; // its name
    const char* activity;
    // The name is the one the figure shows, empty for a vertex that shows none, such as an initial
    // or a decision.
    struct Vertex {
        const char* key;
        Form form;
        const char* name;
    };
    // The order matters at both ends: the layout check takes the first vertex as the top one and
    // the last as one in a lower row. Vertices without a transition, such as "Locked" in the first
    // row, are listed too, since all are counted.
    std::vector<Vertex> states;
    std::vector<Vertex> actions;
    // Each transition by its ends' keys, with the label it shows.
    std::set<std::tuple<std::string, std::string, std::string>> transitions;
    const char* comment; // its text on one line
    const char* commented;
    const char* node;
    const char* component;
};

// The transitions of the state machine and of the activity share one set, because the test gathers
// them from the whole space. A label is put together as "trigger [guard] / effect" from the parts
// there are: "push [unlocked] / beep" has all three, "[bulb fitted]" a guard alone.
const Model models[] = {
    {"xmi1_behaviour.xmi",
     "door",
     "Door states",
     "Opening",
     {{"s0", Form::Initial, ""},
      {"s1", Form::State, "Closed"},
      {"s2", Form::State, "Open"},
      {"s3", Form::State, "Locked"},
      {"s4", Form::History, ""},
      {"s5", Form::Final, "Gone"}},
     {{"n0", Form::Initial, ""},
      {"n1", Form::ActionState, "Unlock"},
      {"n2", Form::Decision, ""},
      {"n3", Form::Bar, ""},
      {"n4", Form::ActionState, "Push"},
      {"n5", Form::Final, ""}},
     {{"s0", "s1", ""},
      {"s1", "s2", "push [unlocked] / beep"},
      {"s2", "s1", "slam"},
      {"s1", "s5", "demolish"},
      {"n0", "n1", ""},
      {"n1", "n2", ""},
      {"n2", "n3", ""},
      {"n3", "n4", ""},
      {"n4", "n5", ""}},
     "Doors close by themselves.",
     "door",
     "nd",
     "cp"},
    {"xmi2_behaviour.uml",
     "lamp",
     "Lamp states",
     "Light up",
     {{"s0", Form::Initial, ""},
      {"s1", Form::State, "Off"},
      {"s2", Form::State, "On"},
      {"s3", Form::Choice, ""},
      {"s4", Form::Final, ""}},
     {{"a0", Form::Initial, ""},
      {"a1", Form::ActionState, "Plug in"},
      {"a2", Form::Decision, ""},
      {"a3", Form::Bar, ""},
      {"a4", Form::ActionState, "Press"},
      {"a5", Form::Final, ""}},
     {{"s0", "s1", ""},
      {"s1", "s3", "Switch [power > 0] / glow"},
      {"s3", "s2", ""},
      {"s2", "s4", "unplug"},
      {"a0", "a1", ""},
      {"a1", "a2", ""},
      {"a2", "a3", "[bulb fitted]"},
      {"a3", "a4", ""},
      {"a4", "a5", ""}},
     "Lamps need power. Mind the fuse.",
     "lamp",
     "nd",
     "cp"},
};

// XmiFixture already brings in testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Behaviour : public test::XmiFixture, public testing::WithParamInterface<Model> {};

// A null name reads as empty, so unnamed vertices and transitions compare equal to "" in the
// table; a std::string must not be made from null.
std::string text(const char* s)
{
    return s ? s : "";
}

// The diagram of a state machine or activity, by its name.
IUODiagram* diagramNamed(const Space& space, const char* name)
{
    // The first diagram with the name is returned, so a fixture's state machine and activity need
    // different names. Entries that are no diagrams fail the cast and are passed over.
    for (const SpaceEntry& entry : space.entries())
        if (auto* diagram = dynamic_cast<IUODiagram*>(entry.object.get()); diagram && text(diagram->name()) == name)
            return diagram;
    return nullptr;
}

TEST_P(Behaviour, StateMachinesAndActivitiesAreDiagramsOfTheirVertices)
{
    const Model& model = GetParam();
    ASSERT_EQ(loadFixture(model.file), 0);
    // Both diagrams go through the same checks. The tuples copy the vertex lists, and the list of
    // tuples lives as long as the loop.
    for (const auto& [name, type, vertices] :
         {std::tuple{model.machine, ObjectType::StateDiagram, model.states},
          std::tuple{model.activity, ObjectType::ActivityDiagram, model.actions}}) {
        SCOPED_TRACE(name);
        IUODiagram* diagram = diagramNamed(space, name);
        ASSERT_NE(diagram, nullptr);
        EXPECT_EQ(diagram->type(), type);
        EXPECT_TRUE(diagram->generated);
        ASSERT_GT(diagram->instanceCount(), 0u);
        std::size_t shown = 0;
        // The children also include links, which are no vertices; each other child adds one to the
        // count.
        for (const ChildLink& link : diagram->children())
            shown += link.child->type() != ObjectType::Link;
        EXPECT_EQ(shown, vertices.size()); // the top state of an XMI 1.x machine is not drawn
        for (const Model::Vertex& v : vertices) {
            SCOPED_TRACE(v.key);
            // A key that is not found and an object that is no figure both give null here, so one
            // assertion covers both.
            const auto* figure = dynamic_cast<const UOFigure*>(byKey(v.key));
            ASSERT_NE(figure, nullptr);
            EXPECT_EQ(figure->form(), v.form);
            EXPECT_EQ(figure->type(), UOFigure::typeOf(v.form));
            EXPECT_EQ(std::string(figure->shownName()), v.name);
            // The count alone would not show that these very figures are the ones in this diagram.
            EXPECT_NE(diagram->findChildLink(figure), nullptr);
        }
        // Laid out from the initial vertex along the transitions: each row below the last.
        const ChildLink* first = diagram->findChildLink(byKey(vertices.front().key));
        const ChildLink* last = diagram->findChildLink(byKey(vertices.back().key));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        // The y axis points up, so a lower row has the smaller offset.
        EXPECT_GT(first->offset.y, last->offset.y);
    }
    // The state machine hangs below its class; the activity, which a package holds, stands in
    // the use case row.
    IUObject* owner = byKey(model.owner);
    ASSERT_NE(owner, nullptr);
    EXPECT_NE(owner->findChildLink(diagramNamed(space, model.machine)), nullptr);
    EXPECT_TRUE(space.isPlaced(diagramNamed(space, model.activity)));
}

TEST_P(Behaviour, TransitionsJoinTheirVerticesWithTheirLabels)
{
    const Model& model = GetParam();
    ASSERT_EQ(loadFixture(model.file), 0);
    std::set<std::tuple<std::string, std::string, std::string>> transitions;
    // A relation is listed at both its ends, so it is taken only at the object it starts from.
    // Entries that are no objects have no relations to look through.
    for (const SpaceEntry& entry : space.entries())
        if (IUObject* object = entry.object->asObject())
            for (IURelation* relation : object->relations())
                if (relation->type() == ObjectType::Transition && relation->from() == object)
                    transitions.emplace(text(relation->from()->key()), text(relation->to()->key()),
                                        text(relation->name()));
    // Comparing whole sets makes an unexpected transition fail the test as well as a missing one.
    EXPECT_EQ(transitions, model.transitions);
}

TEST_P(Behaviour, CommentsNodesAndComponents)
{
    const Model& model = GetParam();
    ASSERT_EQ(loadFixture(model.file), 0);
    IUObject* commented = byKey(model.commented);
    ASSERT_NE(commented, nullptr);
    const UONote* note = nullptr;
    // A note's relation runs from the note to the element it comments on, so the note is found at
    // the from end.
    for (IURelation* relation : commented->relations())
        if (relation->type() == ObjectType::Note)
            note = dynamic_cast<const UONote*>(relation->from());
    ASSERT_NE(note, nullptr) << "no note attached";
    EXPECT_EQ(text(note->name()), model.comment);
    // The name joins the comment's lines with a space, while lines() keeps them apart: one for the
    // door's comment, two for the lamp's. The std::string makes this a comparison of text, not of
    // pointers.
    EXPECT_EQ(note->lines().size(), model.comment == std::string("Doors close by themselves.") ? 1u : 2u);
    EXPECT_EQ(byKey(model.node)->type(), ObjectType::Node);
    EXPECT_EQ(byKey(model.component)->type(), ObjectType::Component);
}

INSTANTIATE_TEST_SUITE_P(BothVersions, Behaviour, testing::ValuesIn(models),
                         [](const testing::TestParamInfo<Model>& info) {
                             // GoogleTest needs a different suffix for each parameter, so another
                             // row in the table needs a name of its own here.
                             return std::string(info.index == 0 ? "Xmi1" : "Xmi2");
                         });

} // namespace
} // namespace talmo
