#include "fuzzload.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "engine/modelloader.h"
#include "platform/logdirectory.h"
#include "platform/messagebox.h"
#include "reader/stringlist.h"
#include "space/space.h"

namespace talmo::fuzz {

namespace {

// A directory of this process under /dev/shm (or /tmp), holding the input file and the
// loading log, so that parallel fuzzing jobs do not share files.
const std::string& workDirectory()
{
    static const std::string directory = [] {
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        pattern += "/talmo-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        platform::setLogDirectory(pattern);
        platform::setMessageBoxHandler([](const std::string&, const std::string&, platform::MessageIcon) {});
        return pattern;
    }();
    return directory;
}

} // namespace

void loadInput(const std::uint8_t* data, std::size_t size, const std::string& extension)
{
    const std::string path = workDirectory() + "/input" + extension;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);

    Space space;
    StringList strings;
    loadModel(path, space, strings);
}

} // namespace talmo::fuzz
