// The records of the logical model: classifiers, their members and their relations.
#include "reader/rosedatasub/rosedataclass.h"

#include <gtest/gtest.h>

#include "rosefixture.h"

namespace talmo {
namespace {

// Feeds small petal texts to the reader and checks the classifiers, members and relations it
// leaves in doc. loadRecords wraps the given records in a logical view, so a test writes only the
// records it is about; the stereotype test calls loadText itself, with a new reader for each case.
// A load has to return 0 before anything is looked up, because the tests then dereference what the
// lookups by position, quid or name give them.
class RoseDataClassTest : public test::RoseFixture {
protected:
    // A model whose logical view holds the given records.
    int loadRecords(const std::string& records)
    {
        // Three records stay open here, the Design, the Class_Category and its list, and the ")))"
        // after the records closes them. The records must therefore be balanced in themselves, or
        // they would end the logical view early or leave it open.
        return loadText(petal("(object Design \"Logical View\"\n"
                              "    root_category\t(object Class_Category \"Logical View\"\n"
                              "\tlogical_models\t(list unit_reference_list\n" +
                              records + ")))\n"));
    }
};

TEST_F(RoseDataClassTest, ClassesAndUseCasesInsidePackagesAreRead)
{
    // Shop stands in the list of the Logical View, so both classifiers lie two packages deep.
    ASSERT_EQ(loadRecords("(object Class_Category \"Shop\"\n"
                          "  logical_models (list unit_reference_list\n"
                          "    (object Class \"Customer\"\n      quid \"C1\"\n      stereotype \"entity\")\n"
                          "    (object UseCase \"Pay\"\n      quid \"U1\")))\n"),
              0);
    // Two, not four: Shop and the Logical View around it are packages and do not count as
    // classifiers.
    ASSERT_EQ(doc.classCount(), 2u);
    const Classes& customer = *doc.classAt(0);
    EXPECT_STREQ(customer.name(), "Customer");
    EXPECT_EQ(customer.kind(), Classes::KindClass);
    EXPECT_STREQ(customer.quid(), "C1");
    EXPECT_STREQ(customer.stereotype(), "entity");
    EXPECT_FALSE(customer.isActor());
    EXPECT_EQ(doc.classAt(1)->kind(), Classes::KindUseCase);
    // The lookup by quid gives the very object that stands at position 1, and it finds a use case
    // just as it finds a class.
    EXPECT_EQ(doc.findClassByQuid("U1"), doc.classAt(1));
}

TEST_F(RoseDataClassTest, OnlyTheExactStereotypeActorMakesAnActor)
{
    struct Case {
        const char* stereotype;
        bool actor;
    };
    // The near misses differ by case, by one more letter and by a word in front, so a comparison
    // that ignored case or accepted a part of the text would fail on one of them.
    const Case cases[] = {{"Actor", true}, {"actor", false}, {"Actors", false}, {"Business Actor", false}};
    for (const Case& c : cases) {
        // With a reader for each case, classAt(0) is the class just loaded and not one left from
        // the case before.
        RoseMdl fresh(pool);
        ASSERT_EQ(loadText(fresh, petal(std::string("(object Class \"X\"\n stereotype \"") + c.stereotype + "\")\n")), 0);
        EXPECT_EQ(fresh.classAt(0)->isActor(), c.actor) << c.stereotype;
        EXPECT_STREQ(fresh.classAt(0)->stereotype(), c.stereotype);
    }
}

TEST_F(RoseDataClassTest, MembersAttachToTheirClassWithTypeAndVisibility)
{
    // Attributes give their visibility in an exportControl line, operations in an opExportControl
    // line. The attribute id has no such line, and Other has no member lists.
    ASSERT_EQ(loadRecords("(object Class \"Account\"\n"
                          "  class_attributes (list class_attribute_list\n"
                          "    (object ClassAttribute \"balance\"\n      type \"Money\"\n      exportControl \"Public\")\n"
                          "    (object ClassAttribute \"owner\"\n      exportControl \"Protected\")\n"
                          "    (object ClassAttribute \"log\"\n      exportControl \"Implementation\")\n"
                          "    (object ClassAttribute \"id\"))\n"
                          "  operations (list Operations\n"
                          "    (object Operation \"deposit\"\n      result \"void\"\n      opExportControl \"Private\")\n"
                          "    (object Operation \"close\"\n      opExportControl \"Protected\")))\n"
                          "(object Class \"Other\")\n"),
              0);
    const Classes& account = *doc.classAt(0);
    // Public reads as 1 and Protected as 2, while Private, Implementation and a missing line all
    // read as 3. A missing type is an empty text and not null, which EXPECT_STREQ would tell
    // apart.
    struct Case {
        const ClassMember* member;
        const char* name;
        const char* type;
        int visibility;
    };
    const Case cases[] = {
        {account.attributeAt(0), "balance", "Money", 1}, {account.attributeAt(1), "owner", "", 2},
        {account.attributeAt(2), "log", "", 3},          {account.attributeAt(3), "id", "", 3},
        {account.operationAt(0), "deposit", "void", 3},  {account.operationAt(1), "close", "", 2},
    };
    for (const Case& c : cases) {
        // Ends the test at a member that was not read, before the lines below dereference it.
        ASSERT_NE(c.member, nullptr) << c.name;
        EXPECT_STREQ(c.member->name, c.name);
        EXPECT_STREQ(c.member->type, c.type) << c.name;
        EXPECT_EQ(c.member->visibility, c.visibility) << c.name;
    }
    // The four attributes stand at 0 to 3, so 4 is the first index past the end, and it gives
    // null.
    EXPECT_EQ(account.attributeAt(4), nullptr);
    // The members of Account must not run on into the record after it.
    EXPECT_TRUE(doc.classAt(1)->attributes().empty());
}

TEST_F(RoseDataClassTest, EscapedQuotesStayInNames)
{
    // In the petal text a quote within a name is written as a backslash and a quote. The reader
    // drops the backslash and keeps the quote as part of the name.
    ASSERT_EQ(loadRecords("(object Class \"Page\"\n"
                          "  operations (list Operations\n"
                          "    (object Operation \"Kich vao \\\"Dang nhap\\\"\")\n"
                          "    (object Operation \"getX( )\")\n"
                          "    (object Operation \"a\\\"b\"\n      result \"c\\\"d\")))\n"),
              0);
    EXPECT_STREQ(doc.classAt(0)->operationAt(0)->name, "Kich vao \"Dang nhap\"");
    // Parentheses between quotes belong to the name, with the blank inside them.
    EXPECT_STREQ(doc.classAt(0)->operationAt(1)->name, "getX( )");
    // A name and a type both read with escapes keep apart.
    EXPECT_STREQ(doc.classAt(0)->operationAt(2)->name, "a\"b");
    EXPECT_STREQ(doc.classAt(0)->operationAt(2)->type, "c\"d");
}

TEST_F(RoseDataClassTest, SuperclassesAndUsesBecomeRelationsFromTheirClass)
{
    // Dog comes before the classes it refers to, so its quidu lines can be resolved only once the
    // later records are known. The second superclass has no supplier line, which leaves its quidu
    // as the only way to find Pet.
    ASSERT_EQ(loadRecords("(object Class \"Dog\"\n  quid \"D\"\n"
                          "  superclasses (list inheritance_relationship_list\n"
                          "    (object Inheritance_Relationship\n      quid \"R1\"\n      supplier \"Logical View::Animal\"\n"
                          "      quidu \"A\")\n"
                          "    (object Inheritance_Relationship\n      quidu \"P\"))\n"
                          "  used_nodes (list uses_relationship_list\n"
                          "    (object Uses_Relationship\n      quidu \"F\")))\n"
                          "(object Class \"Animal\"\n  quid \"A\")\n"
                          "(object Class \"Pet\"\n  quid \"P\")\n"),
              0);
    // Two superclasses and one use: the use counts although its target is not found.
    ASSERT_EQ(doc.relationCount(), 3u);
    const Classes* dog = doc.findClassByQuid("D");
    const DocRelation& animal = *doc.relationAt(0);
    EXPECT_EQ(animal.kind, DocRelation::KindInheritance);
    // Superclasses are numbered from 1 within their class, whereas a use has the ordinal 0.
    EXPECT_EQ(animal.ordinal, 1);
    EXPECT_EQ(animal.client, dog);
    EXPECT_EQ(animal.supplier, doc.findClassByQuid("A")); // defined later in the file
    // The supplier line reads "Logical View::Animal", but the name comes without the package in
    // front.
    EXPECT_STREQ(animal.supplierName, "Animal");
    EXPECT_EQ(doc.relationAt(1)->ordinal, 2);
    EXPECT_EQ(doc.relationAt(1)->supplier, doc.findClassByQuid("P"));
    const DocRelation& uses = *doc.relationAt(2);
    EXPECT_EQ(uses.kind, DocRelation::KindUses);
    EXPECT_EQ(uses.ordinal, 0);
    EXPECT_EQ(uses.supplier, nullptr); // F is no classifier of this file
    // The quid stays as it was read, so an unresolved relation still tells what it pointed to.
    EXPECT_STREQ(uses.supplierQuid, "F");
    // Only the two superclasses count here, not the use.
    EXPECT_EQ(dog->generalizationCount(), 2);
}

TEST_F(RoseDataClassTest, MechanismsComeFromTheClassifiersOwnLogicalModels)
{
    // Order has parentheses in its documentation, another list before its logical_models, and a
    // Mechanism with an empty logical_models of its own. None of these may end the search early or
    // hide the second Mechanism.
    ASSERT_EQ(loadRecords("(object UseCase \"Order\"\n  quid \"U\"\n"
                          "  documentation \"has (parentheses)\"\n"
                          "  visible_modules (list dependency_list\n    (object Dependency_Relationship))\n"
                          "  logical_models (list unit_reference_list\n"
                          "    (object Mechanism @260\n      logical_models (list unit_reference_list))\n"
                          "    (object Class \"Inner\")\n"
                          "    (object Mechanism @4)))\n"
                          "(object UseCase \"Plain\"\n  logical_models (list unit_reference_list\n"
                          "    (object Class \"Nested\"\n      logical_models (list unit_reference_list\n"
                          "        (object Mechanism @9)))))\n"
                          "(object UseCase \"Empty\"\n  logical_models (list unit_reference_list))\n"),
              0);
    // The numbers after the @ come in file order, 260 before 4, and the Class between them is
    // passed over.
    EXPECT_EQ(doc.findClassByName("Order")->mechanisms(), (std::vector<long>{260, 4}));
    // Mechanism 9 lies in the list of Nested, which itself stands in the list of Plain, so it
    // belongs to Nested alone.
    EXPECT_TRUE(doc.findClassByName("Plain")->mechanisms().empty());
    EXPECT_EQ(doc.findClassByName("Nested")->mechanisms(), (std::vector<long>{9}));
    EXPECT_TRUE(doc.findClassByName("Empty")->mechanisms().empty());
}

} // namespace
} // namespace talmo
