#include "platform/debugoutput.h"

#include <cstdio>
#include <cstdlib>

namespace talmo::platform {

bool debugOutputEnabled()
{
    // Read once: the environment does not change while the program runs.
    static const bool enabled = std::getenv("TALMO_DEBUG") != nullptr;
    return enabled;
}

void debugOutput(std::string_view text)
{
    if (!debugOutputEnabled())
        return;
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

} // namespace talmo::platform
