// Each diagram's own scale: diagrams whose elements stand apart inside the plane keep their
// layout; crowded ones shrink their elements together; elements outside the plane are fitted
// into it from the file's boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/expectnear.h"
#include "uml/diagramfit.h"
#include "uml/uoclass.h"
#include "uml/uodclass.h"
#include "uml/uodsequence.h"

namespace talmo {
namespace {

using test::expectNear;

// A diagram with classes named "Customer" at the given places; each file box, where given,
// is a 4 by 2 box round the place.
class DiagramFitting : public testing::Test {
protected:
    ~DiagramFitting() override
    {
        diagram.releaseLinks();
        sequence.releaseLinks();
        for (UOClass& element : elements)
            element.releaseLinks();
    }
    void show(IUObject& on, const std::vector<Vector3>& places, bool fileBoxes)
    {
        elements = std::vector<UOClass>(places.size());
        for (std::size_t i = 0; i < places.size(); ++i) {
            elements[i].setName("Customer");
            on.addChild(&elements[i], places[i], {});
            if (fileBoxes)
                fit.noteFileBox(&on, &elements[i], 0,
                                {places[i].x - 2, places[i].y - 1, places[i].x + 2, places[i].y + 1});
        }
    }
    std::vector<PlaneBox> boxes(IUObject& on) const
    {
        std::vector<PlaneBox> placed;
        for (const ChildLink& link : on.children())
            placed.push_back(DiagramFit::nameBox(*link.child, link.factor).movedBy(link.offset));
        return placed;
    }
    static void expectApartAndInside(const std::vector<PlaneBox>& placed)
    {
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_TRUE(placed[i].inside(DiagramFit::planeHalf));
            for (std::size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(placed[i].overlaps(placed[j])) << i << " and " << j;
        }
    }

    UODClass diagram;
    UODSequence sequence;
    std::vector<UOClass> elements;
    DiagramFit fit;
};

TEST_F(DiagramFitting, ElementsApartInsideThePlaneKeepTheirLayout)
{
    show(diagram, {{-15, 10, 0}, {5, 10, 0}, {-15, -10, 0}}, true);
    EXPECT_FALSE(fit.fit(diagram));
    for (const ChildLink& link : diagram.children())
        EXPECT_EQ(link.factor, 0.5f);
    expectNear((*diagram.children().begin()).offset, {-15, -10, 0});
}

// Sixteen names 1.5 apart in a row (a wide diagram squeezed into the plane): the places
// spread over the element area, and as that is not room enough, the sizes shrink: all alike,
// as each has the same room.
TEST_F(DiagramFitting, CrowdedElementsShrinkAsTheirNeighboursNeed)
{
    std::vector<Vector3> row;
    for (int i = 0; i < 16; ++i)
        row.push_back({-12.0f + 1.5f * static_cast<float>(i), 0, 0});
    show(diagram, row, false);
    EXPECT_TRUE(fit.fit(diagram));
    const float factor = (*diagram.children().begin()).factor;
    EXPECT_LT(factor, 0.5f);
    for (const ChildLink& link : diagram.children())
        EXPECT_NEAR(link.factor, factor, 1e-5f);
    expectApartAndInside(boxes(diagram));
    // The row now reaches across the element area, in its order.
    float left = 100, right = -100;
    for (const ChildLink& link : diagram.children()) {
        left = std::min(left, link.offset.x);
        right = std::max(right, link.offset.x);
    }
    EXPECT_NEAR(left, -DiagramFit::areaHalf, 1e-4f);
    EXPECT_NEAR(right, DiagramFit::areaHalf, 1e-4f);
}

// Places far outside the plane (an XMI geometry far from its origin) are fitted into it with
// their file boxes; two elements whose file boxes cover each other may stay so.
TEST_F(DiagramFitting, ElementsOutsideThePlaneAreFittedIntoIt)
{
    show(diagram, {{300, -100, 0}, {420, -100, 0}, {300, -160, 0}, {301, -100.5f, 0}}, true);
    EXPECT_TRUE(fit.fit(diagram));
    std::vector<PlaneBox> placed = boxes(diagram);
    // The last two covered each other in the file.
    placed.pop_back();
    expectApartAndInside(placed);
    const auto file = fit.fileBox(&diagram, &elements[0], 0);
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(file->inside(DiagramFit::areaHalf + 1e-3f));
}

// Lifeline heads too close for their names spread along their row and shrink; the row stays.
TEST_F(DiagramFitting, LifelineHeadsKeepTheirRow)
{
    show(sequence, {{-12.5f, 15, 0}, {-10, 15, 0}, {-7.5f, 15, 0}, {-5, 15, 0}}, false);
    EXPECT_TRUE(fit.fit(sequence));
    for (const ChildLink& link : sequence.children())
        EXPECT_EQ(link.offset.y, 15.0f);
    expectApartAndInside(boxes(sequence));
}

TEST(DiagramFitText, WidthsByCharacter)
{
    EXPECT_EQ(DiagramFit::estimatedTextWidth(nullptr), 0.0f);
    EXPECT_FLOAT_EQ(DiagramFit::estimatedTextWidth("Loan"), 4 * 0.62f);
    // Chinese characters are as wide as they are tall; one character, three bytes.
    EXPECT_FLOAT_EQ(DiagramFit::estimatedTextWidth("\xE7\xB1\xBB"), 1.0f);
}

} // namespace
} // namespace talmo
