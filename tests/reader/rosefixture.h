// A Rose reader over model texts written by the test, with the loading log kept in a
// temporary log directory.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/logdirectory.h"
#include "reader/rosemdl.h"
#include "reader/stringlist.h"
#include "support/tempdir.h"

namespace talmo::test {

class RoseFixture : public testing::Test {
protected:
    RoseFixture() { platform::setLogDirectory(dir.path().string()); }
    ~RoseFixture() override { platform::setLogDirectory(""); }

    // A petal file: the header, then body.
    static std::string petal(const std::string& body, int charSet = 0)
    {
        return "\n(object Petal\n    version    \t47\n    charSet    \t" + std::to_string(charSet) + ")\n\n" + body;
    }
    // Writes text to a file and loads it.
    int loadText(const std::string& text) { return loadText(doc, text); }
    int loadText(RoseMdl& reader, const std::string& text)
    {
        const std::string path = dir.file("model.mdl");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return reader.load(nullptr, path.c_str());
    }
    int loadFixture(const std::string& name)
    {
        return doc.load(name.c_str(), TALMO_TEST_DATA "/");
    }

    TempDir dir;
    StringList pool;
    RoseMdl doc{pool};
};

} // namespace talmo::test
