/*
 * The tests build a document in memory through newClass, newDiagram, newObject and newRelation,
 * then check what look-ups and relation resolving give. The fixture holds a string pool and a
 * document that uses it. Records are filled through their setters after they are created, so the
 * look-ups have to follow later changes. Relations may name classes that do not exist yet and are
 * completed by resolveRelations.
 */
#include "reader/idocument.h"

#include <gtest/gtest.h>

#include "reader/stringlist.h"

namespace talmo {
namespace {

// The document model without a file reader behind it.
class Document : public IDocument {
public:
    using IDocument::IDocument;
    // Reads nothing and reports 0; the tests add the records themselves.
    int load(const char*, const char*) override { return 0; }
};

class IDocumentTest : public testing::Test {
protected:
    // The class is created first and named afterwards, so the name and quid reach the look-ups
    // through the setters. Tests keep the returned reference while they add more classes, so
    // records must not move as the document grows.
    Classes& addClass(const char* name, const char* quid)
    {
        Classes& c = doc.newClass();
        c.setName(name);
        c.setQuid(quid);
        return c;
    }

    // Must stand before the document: members are built in this order and destroyed in reverse, so
    // the pool outlives the document that was given it.
    StringList pool;
    Document doc{pool};
};

TEST_F(IDocumentTest, LookUpsGiveTheFirstMatchInCreationOrder)
{
    Classes& first = addClass("Main", "Q1");
    Classes& second = addClass("Main", "Q1");
    EXPECT_EQ(doc.findClassByName("Main"), &first);
    EXPECT_EQ(doc.findClassByQuid("Q1"), &first);
    // Names are compared with their case.
    EXPECT_EQ(doc.findClassByName("main"), nullptr);
    // The cast gives the null a pointer type; a null name finds nothing.
    EXPECT_EQ(doc.findClassByName(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(doc.classAt(1), &second);
    EXPECT_EQ(doc.classAt(2), nullptr);
    EXPECT_EQ(doc.currentClass(), &second);
}

TEST_F(IDocumentTest, ARecordThatChangesItsNameMovesInTheLookUp)
{
    Classes& a = addClass("A", "QA");
    Classes& b = addClass("B", "QB");
    Classes& alsoA = addClass("A", "QC");
    a.setName("Renamed");
    // The first A has left this name, so the look-up falls to the next class that still has it.
    EXPECT_EQ(doc.findClassByName("A"), &alsoA);
    EXPECT_EQ(doc.findClassByName("Renamed"), &a);
    alsoA.setName("B");
    // Creation order decides, not the order of naming: b was created before alsoA, which took the
    // name B later.
    EXPECT_EQ(doc.findClassByName("B"), &b);
    EXPECT_EQ(doc.findClassByName("A"), nullptr);
}

TEST_F(IDocumentTest, WithItsNameIndexReleasedTheDocumentStillFindsTheFirstMatch)
{
    Classes& a = addClass("A", "QA");
    Classes& alsoA = addClass("A", "QB");
    // From here name look-ups must work without the index, and give the same answers after a
    // rename as they would with it.
    doc.releaseClassNameIndex();
    EXPECT_EQ(doc.findClassByName("A"), &a);
    a.setName("Renamed");
    EXPECT_EQ(doc.findClassByName("A"), &alsoA);
    EXPECT_EQ(doc.findClassByName("Renamed"), &a);
    EXPECT_EQ(doc.findClassByName("B"), nullptr);
    EXPECT_EQ(doc.findClassByQuid("QB"), &alsoA);
}

TEST_F(IDocumentTest, SettersInternAndIgnoreNone)
{
    Classes& c = addClass("Customer", "Q1");
    // An absent value leaves the field as it was and does not clear it.
    c.setName(std::nullopt);
    c.setStereotype(std::nullopt);
    EXPECT_STREQ(c.name(), "Customer");
    // Compares pointers: an equal text interned again gives the same stored string.
    EXPECT_EQ(c.name(), pool.intern("Customer"));
    EXPECT_EQ(c.stereotype(), nullptr);
    EXPECT_EQ(c.kind(), Classes::KindUnclassified);
}

TEST_F(IDocumentTest, MembersKeepFileOrderAndAnEmptyType)
{
    Classes& c = addClass("Customer", "Q1");
    c.addAttribute("name", "String", 1);
    // A member without a type gets an empty string, so its type can be read as text without a null
    // check. A stereotype that was never set stays null instead.
    c.addAttribute("id", std::nullopt, 3);
    c.addOperation("pay", std::nullopt, 2);
    ASSERT_NE(c.attributeAt(1), nullptr);
    EXPECT_STREQ(c.attributeAt(0)->name, "name");
    EXPECT_STREQ(c.attributeAt(1)->type, "");
    EXPECT_EQ(c.attributeAt(1)->visibility, 3);
    EXPECT_EQ(c.attributeAt(2), nullptr);
    EXPECT_STREQ(c.operationAt(0)->type, "");
    EXPECT_EQ(c.operationAt(1), nullptr);
}

// 260 is 256 + 4, so a number cut to its low byte would mix up the two sub-diagrams.
TEST_F(IDocumentTest, SubDiagramsAreFoundByTheFullMechanismNumber)
{
    Diagram& main = doc.newDiagram();
    main.setName("Main"); // no mechanism_ref
    Diagram& low = doc.newDiagram();
    low.setName("Four");
    low.setMechanism(4);
    Diagram& high = doc.newDiagram();
    high.setName("TwoSixty");
    high.setMechanism(260);
    Diagram& again = doc.newDiagram();
    // A second diagram with the same number; the look-up must still give the first one, high.
    again.setMechanism(260);

    Classes& c = addClass("UseCase", "Q1");
    c.addMechanism(260);
    c.addMechanism(4);
    c.addMechanism(7);
    EXPECT_EQ(c.subDiagram(0), &high);
    EXPECT_STREQ(c.subDiagramName(0), "TwoSixty");
    EXPECT_STREQ(c.subDiagramName(1), "Four");
    EXPECT_EQ(c.subDiagramName(2), nullptr); // no diagram carries 7
    EXPECT_EQ(c.subDiagramName(3), nullptr); // past the end
    // 0 names no collaboration: a diagram without mechanism_ref is nobody's sub-diagram.
    EXPECT_EQ(doc.findDiagramByMechanism(0), nullptr);
}

TEST_F(IDocumentTest, NewRelationResolvesWhatIsKnownNow)
{
    Classes& sub = addClass("Sub", "QS");
    // The client is given as a pointer alone, and its name and quid are filled in from it. The
    // supplier is given only by a quid that no class has yet, so its pointer and name stay null.
    DocRelation& r = doc.newRelation({}, {}, {}, "QT", &sub, nullptr, DocRelation::KindInheritance, 1, {});
    EXPECT_EQ(r.client, &sub);
    EXPECT_STREQ(r.clientName, "Sub");
    EXPECT_STREQ(r.clientQuid, "QS");
    EXPECT_EQ(r.supplier, nullptr);
    EXPECT_EQ(r.supplierName, nullptr);

    Classes& top = addClass("Top", "QT");
    // Returns 0 when no relation is left with a missing end. The relation is completed in place,
    // so the reference r sees the change.
    EXPECT_EQ(doc.resolveRelations(), 0);
    EXPECT_EQ(r.supplier, &top);
    EXPECT_STREQ(r.supplierName, "Top");
    EXPECT_STREQ(r.supplierQuid, "QT");
}

TEST_F(IDocumentTest, NewRelationFallsBackToTheName)
{
    Classes& a = addClass("A", "QA");
    // No class has the quid "unknown", so the supplier is found by its name A.
    DocRelation& r = doc.newRelation({}, "A", {}, "unknown", nullptr, nullptr, DocRelation::KindUses, 0, "uses");
    EXPECT_EQ(r.supplier, &a);
    EXPECT_STREQ(r.supplierQuid, "unknown"); // a given quid is kept
    EXPECT_STREQ(r.label, "uses");
}

TEST_F(IDocumentTest, OneUnresolvableRelationLeavesTheOthersResolved)
{
    // All three relations come before their classes, so neither end is known until
    // resolveRelations runs.
    DocRelation& first = doc.newRelation({}, {}, "Q1", "Q2", nullptr, nullptr, DocRelation::KindOther, 0, {});
    DocRelation& second = doc.newRelation({}, {}, "Q2", "Q1", nullptr, nullptr, DocRelation::KindOther, 0, {});
    DocRelation& third = doc.newRelation({}, {}, "Q1", "elsewhere", nullptr, nullptr, DocRelation::KindOther, 0, {});
    Classes& one = addClass("One", "Q1");
    Classes& two = addClass("Two", "Q2");
    // The missing supplier of the third relation sets the result but does not stop the work: its
    // own client is still filled in.
    EXPECT_EQ(doc.resolveRelations(), IDocument::relationUnresolved);
    EXPECT_EQ(first.client, &one);
    EXPECT_EQ(first.supplier, &two);
    EXPECT_EQ(second.client, &two);
    EXPECT_EQ(third.client, &one);
    EXPECT_EQ(third.supplier, nullptr);
}

TEST_F(IDocumentTest, AReleasedRelationIsGoneAndTheOthersKeepTheirPlaces)
{
    for (const char* label : {"first", "second", "third"})
        doc.newRelation({}, {}, "Q1", "Q2", nullptr, nullptr, DocRelation::KindOther, 0, label);
    // The slot is emptied and not removed, so the count stays 3 and later indexes hold. A loop
    // over relations must therefore run to relationCount and skip nulls, as a null does not mark
    // the end.
    doc.releaseRelation(1);
    doc.releaseRelation(7); // past the end: nothing
    ASSERT_EQ(doc.relationCount(), 3u);
    EXPECT_STREQ(doc.relationAt(0)->label, "first");
    EXPECT_EQ(doc.relationAt(1), nullptr);
    EXPECT_STREQ(doc.relationAt(2)->label, "third");
    doc.releaseRelation(1); // again: nothing
    EXPECT_EQ(doc.relationAt(1), nullptr);
}

TEST_F(IDocumentTest, ViewsAndLifelinesAreFoundByTheirFirstId)
{
    Diagram& d = doc.newDiagram();
    DiagramView view;
    view.id = 300;
    view.label = "first";
    d.addView(view);
    // The view is changed and added again, so the diagram must hold its own copy for the first
    // label to survive.
    view.label = "second";
    d.addView(view);
    // 300 and 556 share the low byte 44. Looking for 44 must find neither, which shows that the
    // whole id is compared.
    view.id = 300 + 256;
    view.label = "other";
    d.addView(view);
    EXPECT_STREQ(d.findViewById(300)->label, "first");
    EXPECT_STREQ(d.findViewById(556)->label, "other");
    EXPECT_EQ(d.findViewById(44), nullptr);

    d.addDiagramItem(nullptr, "life", 7, 17);
    EXPECT_STREQ(d.findItemById(7)->name, "life");
    EXPECT_FALSE(d.findItemById(7)->destroyed);
    EXPECT_EQ(d.findItemById(8), nullptr);
}

TEST_F(IDocumentTest, ANewMessageIsOfTheOtherSynchronization)
{
    DocObject& o = doc.newObject();
    DocMessage& m = o.newMessage();
    EXPECT_EQ(m.synchronization, DocMessage::Other);
    EXPECT_EQ(m.name, nullptr);
    EXPECT_EQ(m.receiver, nullptr);
    EXPECT_EQ(m.ordinal, 0);
}

TEST_F(IDocumentTest, ClearEmptiesEverything)
{
    addClass("A", "QA");
    doc.newDiagram().setMechanism(3);
    doc.newObject().setQuid("QO");
    // A relation with no ends at all is still stored and counted.
    doc.newRelation({}, {}, {}, {}, nullptr, nullptr, DocRelation::KindOther, 0, {});
    doc.clear();
    // The counts are unsigned, so barring overflow their sum is 0 only when each of them is.
    EXPECT_EQ(doc.classCount() + doc.diagramCount() + doc.objectCount() + doc.relationCount(), 0u);
    // The current records and the look-ups must be emptied as well, or they would point to records
    // that are gone.
    EXPECT_EQ(doc.currentClass(), nullptr);
    EXPECT_EQ(doc.currentDiagram(), nullptr);
    EXPECT_EQ(doc.currentObject(), nullptr);
    EXPECT_EQ(doc.findClassByName("A"), nullptr);
    EXPECT_EQ(doc.findDiagramByMechanism(3), nullptr);
    EXPECT_EQ(doc.findObjectByQuid("QO"), nullptr);
}

} // namespace
} // namespace talmo
