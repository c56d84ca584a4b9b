#include "space/qtree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "space/space.h"
#include "support/testobjects.h"
#include "uml/umlcodes.h"

namespace talmo {
namespace {

using test::TestObject;

// The cell an instance was filed in, found by walking the tree.
const QTreeNode* cellOf(const QTreeNode& node, const ObjectInstance* instance)
{
    for (const ObjectInstance* filed : node.instances)
        if (filed == instance)
            return &node;
    for (const auto& child : node.children)
        if (child)
            if (const QTreeNode* found = cellOf(*child, instance))
                return found;
    return nullptr;
}

class QTreeTest : public testing::Test {
protected:
    ObjectInstance* instanceAt(Vector3 position, float extent)
    {
        auto& object = objects.emplace_back(std::make_unique<TestObject>());
        object->size = extent;
        return object->createInstance(position, {}, 0, 1, nullptr);
    }
    ~QTreeTest() override
    {
        for (auto& object : objects)
            object->releaseLinks();
    }

    QTree tree;
    std::vector<std::unique_ptr<TestObject>> objects;
};

TEST_F(QTreeTest, FilingDepth)
{
    ObjectInstance* small = instanceAt({10, 0, 10}, 3);
    ObjectInstance* huge = instanceAt({10, 0, 10}, 3000);
    ObjectInstance* medium = instanceAt({-400, 0, 900}, 500);
    for (ObjectInstance* i : {small, huge, medium})
        tree.insert(i);

    // Quadrant 2 of the root, then quadrant 0 all the way down to the smallest cell.
    const QTreeNode* cell = cellOf(tree.root(), small);
    ASSERT_NE(cell, nullptr);
    EXPECT_FLOAT_EQ(cell->size, 78.125f);
    EXPECT_FLOAT_EQ(cell->center.x, 39.0625f);
    EXPECT_FLOAT_EQ(cell->center.z, 39.0625f);
    EXPECT_NE(tree.root().children[2], nullptr);
    EXPECT_EQ(tree.root().children[0], nullptr); // cells only where instances are filed

    EXPECT_EQ(cellOf(tree.root(), huge), &tree.root()); // 5000 * 0.5 < 3000
    // 500 > 1250 * 0.5 is false, 500 > 625 * 0.5 is true: filed in the cell of 625.
    EXPECT_FLOAT_EQ(cellOf(tree.root(), medium)->size, 625.0f);
}

TEST_F(QTreeTest, CentreLinesCountToTheLowerSide)
{
    QTreeNode node;
    node.center = {0, 0, 0};
    node.size = 100;
    EXPECT_EQ(node.quadrantOf({0, 0, 0}), 0);
    EXPECT_EQ(node.quadrantOf({0, 0, 1}), 3);
    EXPECT_EQ(node.quadrantOf({1, 0, 0}), 1);
    EXPECT_EQ(node.quadrantOf({1, 0, 1}), 2);
    EXPECT_EQ(node.childCenter(1), Vector3(25, 0, -25));
    EXPECT_EQ(node.childCenter(3), Vector3(-25, 0, 25));
}

// Filing remembers the last cell of each depth; an instance must still land in the cell the
// walk from the root gives it alone, on the centre lines and edges of the cells before it too.
TEST_F(QTreeTest, AnInstanceLandsWhereTheWalkAloneWouldFileIt)
{
    const float smallest = 78.125f; // 5000 halved six times
    const struct {
        Vector3 at;
        float extent;
    } cases[] = {
        {{10, 0, 10}, 3},
        {{0, 0, 10}, 3}, // on the cell's lower edge, the root's centre line: the cell below
        {{20, 0, 20}, 3},
        {{10, 0, 0}, 3},
        {{smallest, 0, 10}, 3},         // on the cell's upper edge: still in it
        {{smallest + 0.01f, 0, 10}, 3}, // past it: the next cell
        {{-0.01f, 0, -0.01f}, 3},
        {{10, 0, 10}, 500},             // another depth, where the first one was
        {{smallest, 0, smallest}, 3},
        {{2500, 0, -2500}, 3},          // on the root's edges
        {{2499, 0, 2499}, 3},
        {{20, 0, 20}, 3},
        {{10, 0, 10}, 3000},            // the root itself
        {{30, 0, 30}, 3},
    };
    for (const auto& c : cases) {
        ObjectInstance* instance = instanceAt(c.at, c.extent);
        tree.insert(instance);
        QTree alone;
        alone.insert(instance);
        const QTreeNode* expected = cellOf(alone.root(), instance);
        const QTreeNode* filed = cellOf(tree.root(), instance);
        ASSERT_NE(filed, nullptr);
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.z << " extent " << c.extent);
        EXPECT_EQ(filed->center, expected->center);
        EXPECT_EQ(filed->size, expected->size);
    }
}

TEST_F(QTreeTest, ResetPreparesEveryInstance)
{
    ObjectInstance* near = instanceAt({0, 0, 0}, 1);
    ObjectInstance* far = instanceAt({2400, 0, 2400}, 1);
    far->visible = false;
    near->drawnThisFrame = far->drawnThisFrame = 1;
    tree.insert(near);
    tree.insert(far);
    tree.resetFrame();
    for (ObjectInstance* i : {near, far}) {
        EXPECT_EQ(i->drawnThisFrame, 0);
        EXPECT_EQ(static_cast<TestObject*>(i->owner)->updates, 1);
    }
}

TEST_F(QTreeTest, GathersVisibleInstancesNearTheEye)
{
    Space space; // receives the gathered instances
    QTree& spaceTree = space.tree();
    ObjectInstance* near = instanceAt({0, 0, 0}, 1);
    ObjectInstance* hidden = instanceAt({5, 0, 0}, 1);
    hidden->visible = false;
    hidden->distance = -1;
    // In the cell of 156.25 centred at (2421.875, 0, 2421.875): too far from (0, 0, 200).
    ObjectInstance* far = instanceAt({2450, 0, 2450}, 100);
    for (ObjectInstance* i : {near, hidden, far})
        spaceTree.insert(i);
    ASSERT_FLOAT_EQ(cellOf(spaceTree.root(), far)->size, 156.25f);

    spaceTree.collectVisible({0, 0, 200});
    ASSERT_EQ(space.drawList().size(), 0u); // the list is built by viewAndPick; check the distances
    EXPECT_FLOAT_EQ(near->distance, 200);
    EXPECT_EQ(hidden->distance, -1); // skipped without a distance

    // Through the space: only the near, visible one is handed over.
    space.viewAndPick({0, 0, 1}, 2);
    ASSERT_EQ(space.drawList().size(), 1u);
    EXPECT_EQ(space.drawList()[0], near);

    spaceTree.clear();
    space.viewAndPick({0, 0, 1}, 2);
    EXPECT_TRUE(space.drawList().empty());
    EXPECT_EQ(spaceTree.root().children[2], nullptr);
}

// A model wider than the root (a long row of diagrams) grows the root: an instance however far
// away is gathered when the eye comes near it, and the nearer ones still are.
TEST_F(QTreeTest, TheRootGrowsToHoldFarInstances)
{
    Space space;
    QTree& spaceTree = space.tree();
    ObjectInstance* home = instanceAt({-1, 0, -1}, 50);
    ObjectInstance* sameCell = instanceAt({-2, 0, -2}, 50);
    spaceTree.insert(home);
    spaceTree.insert(sameCell);
    for (const Vector3& far : {Vector3(3000, 0, 0), Vector3(-13900, 0, 0), Vector3(0, 0, 9000),
                               Vector3(-2600, 0, -2600)}) {
        SCOPED_TRACE(far.x + far.z);
        ObjectInstance* instance = instanceAt(far, 50);
        spaceTree.insert(instance);
        EXPECT_GE(spaceTree.root().size * 0.5f, std::max(std::abs(far.x), std::abs(far.z)));
        for (ObjectInstance* eyeOn : {instance, home}) {
            instance->distance = home->distance = -1;
            spaceTree.collectVisible(eyeOn->position + Vector3(0, 0, 70));
            EXPECT_FLOAT_EQ(eyeOn->distance, 70);
        }
    }
    // Filed anew, the two that share a cell keep their order.
    const QTreeNode* cell = cellOf(spaceTree.root(), home);
    ASSERT_EQ(cell, cellOf(spaceTree.root(), sameCell));
    EXPECT_EQ(cell->instances, (std::vector<ObjectInstance*>{home, sameCell}));
    EXPECT_FLOAT_EQ(cell->size, 78.125f);

    spaceTree.clear();
    EXPECT_FLOAT_EQ(spaceTree.root().size, QTree::rootSize);
}

// After the root grows, an extent's cell is one level deeper than before, and an instance of
// another extent whose cell has the old depth is filed in a cell of its own size.
TEST_F(QTreeTest, InstancesFiledAfterTheRootGrewLandInCellsOfTheirSize)
{
    ASSERT_EQ(QTree::rootSize, 5000.0f);
    tree.insert(instanceAt({10, 0, 10}, 700)); // the cell of 1250, two levels down
    tree.insert(instanceAt({4000, 0, 0}, 1));  // the root grows to 10000
    ASSERT_EQ(tree.root().size, 10000.0f);
    ObjectInstance* again = instanceAt({20, 0, 20}, 700);
    ObjectInstance* larger = instanceAt({30, 0, 30}, 2000);
    tree.insert(again);
    tree.insert(larger);
    EXPECT_FLOAT_EQ(cellOf(tree.root(), again)->size, 1250.0f);
    EXPECT_FLOAT_EQ(cellOf(tree.root(), larger)->size, 2500.0f);
}

// Every cell with its place, size and instances in order, in the frame's walk order; but
// for one instance left out.
std::vector<std::string> cellsOf(const QTreeNode& node, const ObjectInstance* leftOut = nullptr)
{
    std::vector<std::string> cells;
    for (const auto& child : node.children)
        if (child)
            for (std::string& cell : cellsOf(*child, leftOut))
                cells.push_back(std::move(cell));
    std::ostringstream cell;
    cell << node.center.x << "," << node.center.z << " " << node.size << ":";
    bool any = false;
    for (const ObjectInstance* instance : node.instances)
        if (instance != leftOut) {
            cell << " " << instance->position.x << "/" << instance->position.z << "/" << instance->extent();
            any = true;
        }
    if (any)
        cells.push_back(cell.str());
    return cells;
}

// A root that grows as instances are filed farther and farther out keeps the cells filed so
// far and only files its own instances anew: the tree is the one a root as large from the
// start gives, cell for cell and in every cell's order, and filing it anew changes nothing.
TEST_F(QTreeTest, AGrowingRootKeepsTheCellsAsFilingAnewWould)
{
    // Around the origin, out along a row both ways as a model's diagrams stand, at several
    // depths, some the size of the root at the time, some sharing a cell with earlier ones.
    std::vector<ObjectInstance*> filed;
    const float extents[] = {3, 50, 700, 2600, 9000, 4000};
    for (int k = 0; k < 120; ++k) {
        const float x = (k % 2 ? 1.0f : -1.0f) * static_cast<float>(k) * 210.0f;
        const float z = static_cast<float>((k * 37) % 11) * 90.0f - 450.0f;
        filed.push_back(instanceAt({x, 0, z}, extents[k % 6]));
        filed.push_back(instanceAt({x + 1, 0, z + 1}, extents[(k + 3) % 6]));
    }
    QTree growing;
    for (ObjectInstance* instance : filed)
        growing.insert(instance);
    ASSERT_GT(growing.root().size, QTree::rootSize * 8);

    QTree wide; // made as wide first, by an instance at the farthest place
    ObjectInstance* farthest = instanceAt(filed[filed.size() - 2]->position, 1);
    wide.insert(farthest);
    for (ObjectInstance* instance : filed)
        wide.insert(instance);
    ASSERT_EQ(wide.root().size, growing.root().size);

    const std::vector<std::string> grown = cellsOf(growing.root());
    EXPECT_EQ(grown, cellsOf(wide.root(), farthest));
    growing.refile();
    EXPECT_EQ(grown, cellsOf(growing.root()));
}

// Instances moved after they were filed are gathered where they stand once filed anew.
TEST_F(QTreeTest, RefileFollowsMovedInstances)
{
    Space space;
    QTree& spaceTree = space.tree();
    ObjectInstance* moved = instanceAt({0, 0, 0}, 50);
    spaceTree.insert(moved);
    moved->position = {-1900, 0, 0};
    moved->distance = -1;
    spaceTree.collectVisible({-1900, 0, 70});
    EXPECT_EQ(moved->distance, -1); // still filed at the origin, out of reach
    spaceTree.refile();
    spaceTree.collectVisible({-1900, 0, 70});
    EXPECT_FLOAT_EQ(moved->distance, 70);
}

// The bound on the instances in all grows with the model: a model of many objects that
// each appear a few times is made whole, and the bound still stops an explosion. The limit
// follows the objects the space holds and goes with them.
TEST(InstanceBound, GrowsWithTheObjects)
{
    Space space;
    TestObject* diagram = static_cast<TestObject*>(space.add(std::make_unique<TestObject>(ObjectType::ClassDiagram, "D")));
    TestObject* element = static_cast<TestObject*>(space.add(std::make_unique<TestObject>(ObjectType::Class, "C")));
    space.placeTopLevel(diagram, {0, 0, 0}, {});
    QTree& tree = space.tree();
    EXPECT_EQ(tree.instanceLimit, IUObject::maxInstances); // two objects: the bound on all
    struct Case {
        std::size_t limit, made;
        bool may;
    };
    for (const Case& c : {Case{0, IUObject::maxInstances - 1, true}, Case{0, IUObject::maxInstances, false},
                          Case{IUObject::maxInstances * 2, IUObject::maxInstances, true},
                          Case{IUObject::maxInstances * 2, IUObject::maxInstances * 2, false}}) {
        tree.instanceLimit = c.limit;
        tree.instancesMade = c.made;
        tree.instancesCut = false;
        EXPECT_EQ(IUObject::mayMakeBelow(tree, diagram->instanceAt(0), element), c.may) << c.limit << " " << c.made;
        EXPECT_EQ(tree.instancesCut, !c.may);
    }
    space.clear();
    EXPECT_EQ(space.tree().instanceLimit, 0u);
}

// Whether an object was placed is the space's own record of it, found by the order it was
// added: an object of another space, with the same place in its own, is not placed here.
TEST(SpaceEntries, PlacedIsAskedOfTheSpaceThatHoldsTheObject)
{
    Space one, other;
    TestObject* a = static_cast<TestObject*>(one.add(std::make_unique<TestObject>(ObjectType::ClassDiagram, "A")));
    TestObject* b = static_cast<TestObject*>(one.add(std::make_unique<TestObject>(ObjectType::ClassDiagram, "B")));
    TestObject* c = static_cast<TestObject*>(other.add(std::make_unique<TestObject>(ObjectType::ClassDiagram, "C")));
    one.placeTopLevel(a, {0, 0, 0}, {});
    other.placeTopLevel(c, {0, 0, 0}, {});
    EXPECT_TRUE(one.isPlaced(a));
    EXPECT_FALSE(one.isPlaced(b));
    EXPECT_FALSE(one.isPlaced(c)); // the first added in its space, as A is in this one
    EXPECT_TRUE(other.isPlaced(c));
    EXPECT_FALSE(other.isPlaced(a));
    EXPECT_FALSE(one.isPlaced(nullptr));
}

} // namespace
} // namespace talmo
