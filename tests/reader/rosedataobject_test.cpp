// Collaboration objects with the messages they send, and what a diagram's lifelines make of
// them once the file is read.
#include "reader/rosedatasub/rosedataobject.h"

#include <gtest/gtest.h>

#include "rosefixture.h"

namespace talmo {
namespace {

// Adds nothing to the fixture; the name of its own groups these tests in one suite, and each test
// still gets a new directory, pool and document.
class RoseDataObjectTest : public test::RoseFixture {};

TEST_F(RoseDataObjectTest, ObjectsKeepTheirAttributesAndMessages)
{
    // ASSERT, not EXPECT: a failed load leaves the test here, before the lines below dereference
    // what the look-ups return.
    ASSERT_EQ(loadFixture("sequence_two_lifelines.mdl"), 0);
    ASSERT_EQ(doc.objectCount(), 2u);
    const DocObject& a = *doc.findObjectByQuid("OA");
    EXPECT_STREQ(a.name(), "a");
    EXPECT_EQ(a.classifier, doc.findClassByQuid("S1"));
    EXPECT_TRUE(a.creationObj);
    EXPECT_FALSE(a.multi);
    EXPECT_STREQ(a.persistence(), "Transient");

    // Both messages are reached by index below, so a wrong count has to end the test first.
    ASSERT_EQ(a.messages().size(), 2u);
    const DocMessage& open = a.messages()[0];
    EXPECT_STREQ(open.name, "open( )");
    EXPECT_STREQ(open.quid, "M1");
    EXPECT_STREQ(open.frequency, "Aperiodic");
    EXPECT_EQ(open.synchronization, DocMessage::Simple);
    EXPECT_FLOAT_EQ(open.sequence, 1.5f);
    EXPECT_TRUE(open.creation);
    EXPECT_STREQ(open.sender, "a");
    EXPECT_STREQ(open.receiver, "OB"); // the object's own messages keep the id
    const DocMessage& close = a.messages()[1];
    EXPECT_EQ(close.synchronization, DocMessage::Return);
    EXPECT_EQ(close.ordinal, 1);
    EXPECT_FLOAT_EQ(close.sequence, 2.0f);

    const DocObject& b = *doc.findObjectByQuid("OB");
    EXPECT_TRUE(b.multi);
    // Kiosk comes after b in the file; the object finds it when loading ends.
    EXPECT_EQ(b.classifier, doc.findClassByQuid("K1"));
    ASSERT_EQ(b.messages().size(), 1u);
    EXPECT_EQ(b.messages()[0].synchronization, DocMessage::Other);
}

TEST_F(RoseDataObjectTest, DiagramsCopyTheMessagesOfTheirLifelinesObjects)
{
    ASSERT_EQ(loadFixture("sequence_two_lifelines.mdl"), 0);
    const Diagram& d = *doc.findClassByName("Buy")->subDiagram(0);
    EXPECT_STREQ(d.name(), "Buying");
    struct Case {
        const char* name;
        const char* sender;
        const char* receiver;
    };
    // Lifeline order; the object shown twice gives its messages twice.
    const Case cases[] = {{"open( )", "a", "b"}, {"close()", "a", "b"}, {"lost", "b", "OZ"},
                          {"open( )", "a", "b"}, {"close()", "a", "b"}};
    // One index walks both arrays, so their lengths must agree first: two messages of a, one of b
    // and two of a again make five.
    ASSERT_EQ(d.messages().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const DocMessage& m = d.messages()[i];
        EXPECT_STREQ(m.name, cases[i].name) << i;
        EXPECT_STREQ(m.sender, cases[i].sender) << i;
        EXPECT_STREQ(m.receiver, cases[i].receiver) << i; // an unknown receiver keeps its id
    }
    // The copies carry pointers beside the names. The third message goes to OZ, an id no object in
    // the document has, so its pointer stays null while its text keeps the id.
    EXPECT_EQ(d.messages()[0].receiverObject, doc.findObjectByQuid("OB"));
    EXPECT_EQ(d.messages()[0].senderObject, doc.findObjectByQuid("OA"));
    EXPECT_EQ(d.messages()[2].receiverObject, nullptr);
}

TEST_F(RoseDataObjectTest, ALinkWithoutReceiverKeepsTheOneBeforeItWithinItsObject)
{
    // Only the first link has a quidu, R1. The second link of the same object has none and its
    // message takes R1 over; the link of the second object starts with nothing to take over, so
    // its receiver is null and not R1.
    ASSERT_EQ(loadText(petal("(object Object \"a\"\n  collaborators (list link_list\n"
                             "    (object Link\n      quidu \"R1\"\n      messages (list Messages\n"
                             "        (object Message \"one\")))\n"
                             "    (object Link\n      messages (list Messages\n        (object Message \"two\")))))\n"
                             "(object Object \"b\"\n  collaborators (list link_list\n"
                             "    (object Link\n      messages (list Messages\n        (object Message \"three\")))))\n")),
              0);
    EXPECT_STREQ(doc.objectAt(0)->messages()[1].receiver, "R1");
    EXPECT_EQ(doc.objectAt(1)->messages()[0].receiver, nullptr);
}

} // namespace
} // namespace talmo
