// The records of diagrams: the diagrams themselves, the classifier views on them, the
// lifelines of interaction diagrams and the relations drawn between views.
#include "reader/rosedatasub/rosedatadiagram.h"

#include <gtest/gtest.h>

#include "rosefixture.h"

namespace talmo {
namespace {

// Puts petal texts together from small pieces and checks the diagrams, views, lifelines and drawn
// relations that reading them gives. view, location and itemLabel make up a view record,
// association makes a relation, and classDiagram wraps such items in a diagram. Where classes is
// used it stands before the diagram, so that views can find Customer, Order and Clerk by quid or
// by label, and relations can then find their classifiers through the views. A load returns 0, or
// the code of what it rejected; the tests of rejected items use a new reader for each case, so
// that their counts start from nothing.
const char* const classes = "(object Class_Category \"Logical View\"\n"
                            "  logical_models (list unit_reference_list\n"
                            "    (object Class \"Customer\"\n      quid \"C1\")\n"
                            "    (object Class \"Order\"\n      quid \"C2\")\n"
                            "    (object Class \"Clerk\"\n      quid \"C3\"\n      stereotype \"Actor\")))\n";

// The children go before the attributes, so a view's location and label come ahead of its quidu
// and icon_style. The path "Logical View::X" is the same in each record and names none of the
// classes, which leaves the quidu and the label to find the classifier.
std::string view(const std::string& kind, long id, const std::string& attributes, const std::string& children)
{
    return "      (object " + kind + " \"Class\" \"Logical View::X\" @" + std::to_string(id) + "\n" + children +
           attributes + ")\n";
}

std::string location(int x, int y)
{
    return "        location (" + std::to_string(x) + ", " + std::to_string(y) + ")\n";
}

// The label record has a location of its own, (9, 9), that must not pass for the view's. A view
// made with this label but without location() therefore counts as having no location.
std::string itemLabel(const std::string& label)
{
    return "        label (object ItemLabel\n          Parent_View @1\n          location (9, 9)\n          label \"" +
           label + "\")\n";
}

// Quid, title and origin are the same in each diagram made here; only the name and the items vary.
std::string classDiagram(const std::string& items, const std::string& name = "Main")
{
    return "(object ClassDiagram \"" + name + "\"\n  quid \"D1\"\n  title \"The title\"\n  origin_x 120\n"
           "  origin_y -40\n  items (list diagram_item_list\n" + items + "))\n";
}

class RoseDataDiagramTest : public test::RoseFixture {};

TEST_F(RoseDataDiagramTest, DiagramKindsComeFromTheHeader)
{
    ASSERT_EQ(loadText(petal("(object ClassDiagram \"A\")\n(object UseCaseDiagram \"B\")\n"
                             "(object InteractionDiagram \"C\"\n  mechanism_ref @300)\n")),
              0);
    ASSERT_EQ(doc.diagramCount(), 3u);
    EXPECT_EQ(doc.diagramAt(0)->kind(), Diagram::KindClass);
    EXPECT_EQ(doc.diagramAt(1)->kind(), Diagram::KindUseCase);
    EXPECT_EQ(doc.diagramAt(2)->kind(), Diagram::KindInteraction);
    EXPECT_EQ(doc.diagramAt(2)->mechanism(), 300);
    // Without a mechanism_ref line the number is 0.
    EXPECT_EQ(doc.diagramAt(0)->mechanism(), 0);
    EXPECT_STREQ(doc.diagramAt(2)->name(), "C");
}

TEST_F(RoseDataDiagramTest, ViewsArePlacedWithTheirClassifier)
{
    // The first view has a quidu that matches a class, the second one that matches none, and the
    // third has no quidu line, so the last two depend on their labels.
    const std::string items =
        view("ClassView", 1, "        icon_style \"Icon\"\n        quidu \"C1\"\n", location(304, 192) + itemLabel("Customer")) +
        view("ClassView", 2, "        icon_style \"actor\"\n        quidu \"nowhere\"\n", location(10, 20) + itemLabel("Clerk")) +
        view("UseCaseView", 3, "        icon_style \"Label\"\n", location(-5, 7) + itemLabel("Order"));
    ASSERT_EQ(loadText(petal(classes + classDiagram(items))), 0);
    const Diagram& d = *doc.diagramAt(0);
    EXPECT_STREQ(d.title(), "The title");
    EXPECT_STREQ(d.quid(), "D1");
    // origin_x and origin_y give the first two coordinates, sign included, and the third is 0.
    EXPECT_EQ(d.origin(), Vector3(120, -40, 0));
    ASSERT_EQ(d.viewCount(), 3u);
    struct Case {
        const DiagramView* view;
        const char* classifierName;
        Vector3 location;
        int kind;
        long id;
    };
    // The styles Icon and actor give kinds of their own, and the use case view with the style
    // Label counts as KindOther. A location of (9, 9) here would mean that the label's was taken
    // for the view's.
    const Case cases[] = {
        {d.viewAt(0), "Customer", {304, 192, 0}, DiagramView::KindIcon, 1},
        {d.viewAt(1), "Clerk", {10, 20, 0}, DiagramView::KindActor, 2}, // found by its label
        {d.viewAt(2), "Order", {-5, 7, 0}, DiagramView::KindOther, 3},
    };
    for (const Case& c : cases) {
        // Each view must have found a classifier before its name is read through the pointer.
        ASSERT_NE(c.view->classifier, nullptr) << c.classifierName;
        EXPECT_STREQ(c.view->classifier->name(), c.classifierName);
        EXPECT_STREQ(c.view->label, c.classifierName);
        EXPECT_EQ(c.view->location, c.location) << c.classifierName;
        EXPECT_EQ(c.view->kind, c.kind) << c.classifierName;
        EXPECT_EQ(c.view->id, c.id);
    }
    EXPECT_STREQ(d.viewAt(0)->quidu, "C1");
}

TEST_F(RoseDataDiagramTest, AViewsTextsAreThePoolsWhateverItsLabel)
{
    // Found by its quid, a view keeps a label of its own; a label or quid equal to the
    // classifier's is the pool's one text, as any text read twice is.
    const std::string items = view("ClassView", 1, "        quidu \"C1\"\n", location(1, 1) + itemLabel("Cust")) +
                              view("ClassView", 2, "        quidu \"C2\"\n", location(2, 2) + itemLabel("Order")) +
                              view("ClassView", 3, "        quidu \"C\\\\3\"\n", location(3, 3) + itemLabel("Clerk"));
    ASSERT_EQ(loadText(petal(classes + classDiagram(items))), 0);
    const Diagram& d = *doc.diagramAt(0);
    ASSERT_EQ(d.viewCount(), 3u);
    EXPECT_STREQ(d.viewAt(0)->label, "Cust");
    EXPECT_STREQ(d.viewAt(0)->classifier->name(), "Customer");
    // EXPECT_EQ on two char pointers compares addresses, where EXPECT_STREQ compares characters.
    // It holds only if the label is the pool's own text and not an equal copy.
    EXPECT_EQ(d.viewAt(0)->label, doc.strings().intern("Cust"));
    for (std::size_t i = 0; i < 3; ++i) {
        const DiagramView& v = *d.viewAt(i);
        ASSERT_NE(v.classifier, nullptr) << i;
        EXPECT_EQ(v.quidu, doc.strings().intern(v.quidu)) << i;
        // View 0 is left out because its label, Cust, differs from the name Customer.
        if (i > 0)
            EXPECT_EQ(v.label, v.classifier->name()) << i;
    }
    // An escaped quid names no class here (C\\3 reads as C\3): the view is found by its label.
    EXPECT_STREQ(d.viewAt(2)->quidu, "C\\3");
}

TEST_F(RoseDataDiagramTest, ARejectedViewIsSkippedAndReadingGoesOn)
{
    struct Case {
        std::string badView;
        int code;
    };
    // In order: no location but the one inside the label, no label record, a label record without
    // a label line, and a quidu and label that both match no class.
    const Case cases[] = {
        {view("ClassView", 1, "        quidu \"C1\"\n", itemLabel("Customer")), IRoseData::ViewWithoutLocation},
        {view("ClassView", 1, "        quidu \"C1\"\n", location(1, 2)), IRoseData::ViewWithoutLabel},
        {view("ClassView", 1, "        quidu \"C1\"\n", location(1, 2) + "        label (object ItemLabel\n          nlines 1)\n"),
         IRoseData::ViewWithoutLabel},
        {view("ClassView", 1, "        quidu \"C9\"\n", location(1, 2) + itemLabel("Ghost")),
         IRoseData::ViewClassifierMissing},
    };
    for (const Case& c : cases) {
        StringList strings;
        RoseMdl reader(strings);
        // The good view follows the bad one in the same list and stands again in a second diagram,
        // which shows that neither the rest of the list nor the next record is lost.
        const std::string good = view("ClassView", 2, "        quidu \"C2\"\n", location(5, 6) + itemLabel("Order"));
        // The code of the rejected view is returned although the views after it are read without
        // trouble.
        EXPECT_EQ(loadText(reader, petal(classes + classDiagram(c.badView + good) + classDiagram(good, "Second"))),
                  c.code);
        // The records after the rejected view are still read.
        ASSERT_EQ(reader.diagramCount(), 2u) << c.code;
        // Only the good view is kept; the rejected one leaves no empty place before it.
        ASSERT_EQ(reader.diagramAt(0)->viewCount(), 1u) << c.code;
        EXPECT_STREQ(reader.diagramAt(0)->viewAt(0)->label, "Order");
        EXPECT_EQ(reader.diagramAt(1)->viewCount(), 1u);
    }
}

TEST_F(RoseDataDiagramTest, AMultiLineLabelNamesTheView)
{
    // Here the label's text stands on a line of its own that begins with a bar. Neither the bar
    // nor the line end belongs to the label, which reads as plain "Customer".
    const std::string wrapped = "        label (object ItemLabel\n          nlines 2\n          label \t\n"
                                "|Customer\n          )\n";
    ASSERT_EQ(loadText(petal(classes + classDiagram(view("UseCaseView", 1, "        quidu \"C1\"\n",
                                                         location(1, 1) + wrapped)))),
              0);
    ASSERT_EQ(doc.diagramAt(0)->viewCount(), 1u);
    EXPECT_STREQ(doc.diagramAt(0)->viewAt(0)->label, "Customer");
}

TEST_F(RoseDataDiagramTest, ViewsBeyondTwoHundredFiftyFiveAreKept)
{
    std::string items;
    // Counts and ids up to 600 do not fit in eight bits: 600 would come out as 88.
    for (int id = 1; id <= 600; ++id)
        items += view("ClassView", id, "        quidu \"C1\"\n", location(id, id) + itemLabel("Customer"));
    ASSERT_EQ(loadText(petal(classes + classDiagram(items))), 0);
    const Diagram& d = *doc.diagramAt(0);
    ASSERT_EQ(d.viewCount(), 600u);
    EXPECT_EQ(d.viewAt(599)->id, 600);
    EXPECT_EQ(d.viewAt(599)->location, Vector3(600, 600, 0));
}

// The first and second are the ids of the views that the two roles point to, in the order of the
// role list. With an empty label the SegLabel record is left out altogether, which is not the same
// as a label without text.
std::string association(long first, long second, const std::string& label = "")
{
    std::string text = "      (object AssociationViewNew \"$UNNAMED$1\" @90\n";
    if (!label.empty())
        text += "        label (object SegLabel @91\n          Parent_View @90\n          label \"" + label + "\")\n";
    text += "        roleview_list (list RoleViews\n"
            "          (object RoleView \"a\" @92\n            supplier @" + std::to_string(first) + ")\n"
            "          (object RoleView \"b\" @93\n            supplier @" + std::to_string(second) + ")))\n";
    return text;
}

TEST_F(RoseDataDiagramTest, RelationViewsJoinTheClassifiersOfTheirViews)
{
    // 301 and 45 differ by 256 and so have the same low eight bits. If ids were compared by one
    // byte, an end could be joined to the wrong view.
    const std::string views =
        view("ClassView", 301, "        quidu \"C1\"\n", location(1, 1) + itemLabel("Customer")) +
        view("ClassView", 45, "        quidu \"C2\"\n", location(2, 2) + itemLabel("Order"));
    // The second association has both its roles on view 45, so it joins Order to itself.
    const std::string relations = association(301, 45, "places") + association(45, 45) +
                                  "      (object DependencyView @94\n        client @301\n        supplier @45)\n";
    ASSERT_EQ(loadText(petal(classes + classDiagram(views + relations))), 0);
    ASSERT_EQ(doc.relationCount(), 3u);
    const Classes* customer = doc.findClassByName("Customer");
    const Classes* order = doc.findClassByName("Order");

    const DocRelation& places = *doc.relationAt(0);
    EXPECT_EQ(places.kind, DocRelation::KindAssociation);
    EXPECT_EQ(places.client, order); // the second role's view
    EXPECT_EQ(places.supplier, customer);
    EXPECT_STREQ(places.label, "places");
    // The relation's record holds only view ids; the quid C2 is reached through view 45.
    EXPECT_STREQ(places.clientQuid, "C2");

    EXPECT_EQ(doc.relationAt(1)->client, order);
    EXPECT_EQ(doc.relationAt(1)->supplier, order);
    // Without a SegLabel record the label is null, not an empty text.
    EXPECT_EQ(doc.relationAt(1)->label, nullptr);

    const DocRelation& dependency = *doc.relationAt(2);
    EXPECT_EQ(dependency.kind, DocRelation::KindDependency);
    EXPECT_EQ(dependency.client, order); // the view of the supplier line
    EXPECT_EQ(dependency.supplier, customer);
}

TEST_F(RoseDataDiagramTest, RelationViewsWithoutBothEndsOnTheDiagramAreRejected)
{
    const std::string views = view("ClassView", 1, "        quidu \"C1\"\n", location(1, 1) + itemLabel("Customer"));
    // In order: a dependency without a supplier line, one whose supplier id is on no view, an
    // association whose second role points to 0, and an association without a role list.
    const std::string cases[] = {
        "      (object DependencyView @94\n        client @1)\n",
        "      (object DependencyView @94\n        client @1\n        supplier @257)\n", // 257 is not 1
        association(1, 0),
        "      (object AssociationViewNew \"x\" @95)\n",
    };
    for (const std::string& relation : cases) {
        StringList strings;
        RoseMdl reader(strings);
        EXPECT_EQ(loadText(reader, petal(classes + classDiagram(views + relation))), IRoseData::RelationEndsNotOnDiagram)
            << relation;
        // The client end of the first cases is on the diagram, yet a relation with only one end
        // found is not kept.
        EXPECT_EQ(reader.relationCount(), 0u);
    }
}

TEST_F(RoseDataDiagramTest, LifelinesShowTheirObjects)
{
    // The objects are defined in Mechanism 5, which the diagram names in its mechanism_ref.
    // Lifelines a and b have the same two lines in opposite order, and the quidu of ghost matches
    // no object.
    const std::string model = "(object Mechanism @5\n  logical_models (list unit_reference_list\n"
                              "    (object Object \"a\"\n      quid \"O1\")\n"
                              "    (object Object \"b\"\n      quid \"O2\")))\n"
                              "(object InteractionDiagram \"Scenario\"\n  mechanism_ref @5\n"
                              "  items (list intern_item_list\n"
                              "    (object InterObjView \"a\" @10\n      quidu \"O1\"\n      icon \"Actor\")\n"
                              "    (object InterObjView \"b\" @11\n      icon \"Actor\"\n      quidu \"O2\")\n"
                              "    (object InterObjView \"ghost\" @12\n      quidu \"O9\")\n"
                              "    (object Destruction_Marker \"\" @13\n      Parent_View @11)))\n";
    // A lifeline without an object is no error, unlike a classifier view without a classifier.
    ASSERT_EQ(loadText(petal(model)), 0);
    const Diagram& d = *doc.diagramAt(0);
    // The Destruction_Marker stands in the same list but is not an item of its own; it only marks
    // the lifeline it refers to.
    ASSERT_EQ(d.itemCount(), 3u);
    EXPECT_STREQ(d.itemAt(0)->name, "a");
    EXPECT_EQ(d.itemAt(0)->object, doc.findObjectByQuid("O1"));
    EXPECT_EQ(d.itemAt(0)->kind, 17); // the actor icon line came after quidu
    // The same icon line gives another kind when it comes before quidu, so the order of the two
    // lines matters.
    EXPECT_EQ(d.itemAt(1)->kind, 8);
    EXPECT_EQ(d.itemAt(0)->id, 10);
    EXPECT_FALSE(d.itemAt(0)->destroyed);
    // The marker's Parent_View is 11, the id of lifeline b, so a stays unmarked.
    EXPECT_TRUE(d.itemAt(1)->destroyed);
    EXPECT_EQ(d.itemAt(2)->object, nullptr); // kept, without an object
}

} // namespace
} // namespace talmo
