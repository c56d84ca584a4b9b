// The sample models in examples/ load completely and show what they are there to show:
// members of every visibility, relations, use cases with sub-diagrams, sequence diagrams.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/modelloader.h"
#include "platform/logdirectory.h"
#include "reader/stringlist.h"
#include "space/space.h"
#include "support/tempdir.h"
#include "uml/iuobject.h"
#include "uml/iurelation.h"
#include "uml/umlcodes.h"
#include "uml/uodsequence.h"

namespace talmo {
namespace {

// Each model is walked once to fill sets and counters, and the expectations on them follow after
// the walk.
TEST(Examples, LoadWholeWithEveryFeature)
{
    test::TempDir logDir;
    platform::setLogDirectory(logDir.path().string());
    for (const char* name : {"library.mdl", "library.xmi"}) {
        SCOPED_TRACE(name);
        Space space;
        StringList strings;
        const LoadResult result = loadModel(std::string(TALMO_EXAMPLES "/") + name, space, strings);
        EXPECT_EQ(result.code, 0);
        // Counts do not go below zero, so a zero sum means each of the three is zero.
        EXPECT_EQ(result.unresolvedRelations + result.unresolvedViews + result.unresolvedLifelines, 0);

        std::set<int> memberVisibilities, types;
        int subDiagrams = 0, messages = 0;
        for (const SpaceEntry& entry : space.entries()) {
            const int type = entry.object->type();
            types.insert(type);
            // Only members feed this set, so the visibility of a class cannot stand in for a
            // missing one.
            if (type == ObjectType::Operation || type == ObjectType::Attribute)
                memberVisibilities.insert(entry.object->visibility());
            if (const IUObject* object = entry.object->asObject()) {
                if (type == ObjectType::UseCase)
                    subDiagrams += object->subDiagramCount();
                // A relation can be met from both its ends; the set absorbs the repeat, where a
                // counter would count it twice.
                for (const IURelation* relation : object->relations())
                    types.insert(relation->type());
            }
            if (const auto* sequence = dynamic_cast<const UODSequence*>(entry.object.get()))
                for (const auto& lifeline : sequence->lifelines())
                    messages += static_cast<int>(lifeline->messages.size());
        }
        // Equality is strict both ways: a missing visibility fails, and so does a member with a
        // value such as 0.
        EXPECT_EQ(memberVisibilities, (std::set<int>{1, 2, 3}));
        for (const int type : {ObjectType::Class, ObjectType::Actor, ObjectType::UseCase, ObjectType::ClassDiagram,
                               ObjectType::UseCaseDiagram, ObjectType::SequenceDiagram, ObjectType::Association,
                               ObjectType::Generalization})
            EXPECT_TRUE(types.contains(type)) << type;
        // The sum runs over the model's use cases, so one use case with two sub-diagrams is
        // enough.
        EXPECT_GE(subDiagrams, 2);
        EXPECT_GT(messages, 0);
        // Locals die in reverse order, strings before space, so the space is emptied while strings
        // still exists.
        space.clear();
    }
    // Failed EXPECTs do not end the test, so this still runs, before logDir is destroyed.
    platform::setLogDirectory("");
}

} // namespace
} // namespace talmo
