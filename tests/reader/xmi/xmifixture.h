// An XMI reader over texts written by the test, loading into a fresh space, with the
// loading log kept in a temporary log directory.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/logdirectory.h"
#include "reader/headlessprogressview.h"
#include "reader/stringlist.h"
#include "reader/xmi/xmireader.h"
#include "space/space.h"
#include "support/tempdir.h"
#include "uml/iuobject.h"
#include "uml/iurelation.h"

namespace talmo::test {

class XmiFixture : public testing::Test {
protected:
    XmiFixture()
    {
        platform::setLogDirectory(dir.path().string());
        progress = std::make_unique<HeadlessProgressView>();
    }
    ~XmiFixture() override
    {
        space.clear();
        progress.reset();
        platform::setLogDirectory("");
    }

    int load(std::string_view text)
    {
        XmiReader reader(space, pool, *progress);
        const int result = reader.loadText(text);
        unresolved = reader.unresolvedRelations();
        return result;
    }
    // A file of tests/data.
    int loadFixture(const std::string& name) { return load(readFile(std::string(TALMO_TEST_DATA) + "/" + name)); }
    // A model: the text inside the content element of an XMI document.
    int loadModel(std::string_view content)
    {
        return load("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XMI xmi.version=\"1.1\"><XMI.content>" +
                    std::string(content) + "</XMI.content></XMI>");
    }

    IUObject* byKey(const char* key) const
    {
        IUML* found = space.findByKey(key);
        return found ? found->asObject() : nullptr;
    }
    // The relations of an object of one type, newest first.
    std::vector<IURelation*> relationsOf(const char* key, int type) const
    {
        std::vector<IURelation*> found;
        if (IUObject* object = byKey(key))
            for (IURelation* relation : object->relations())
                if (relation->type() == type)
                    found.push_back(relation);
        return found;
    }

    TempDir dir;
    StringList pool;
    Space space;
    std::unique_ptr<HeadlessProgressView> progress;
    std::size_t unresolved = 0; // relations the last load could not build
};

} // namespace talmo::test
