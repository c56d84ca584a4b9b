#include "engine/modelloader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "graphics/space.h"
#include "platform/logdirectory.h"
#include "reader/stringlist.h"
#include "support/expectnear.h"
#include "support/tempdir.h"
#include "uml/uodsequence.h"
#include "uml/umlcodes.h"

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
    EXPECT_FALSE(space.isPlaced(sequence)); // shown only below its owner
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
