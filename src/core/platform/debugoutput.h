// The debug channel: text for developers, written to stderr only when TALMO_DEBUG is set.
#pragma once

#include <string_view>

namespace talmo::platform {

bool debugOutputEnabled();
void debugOutput(std::string_view text);

} // namespace talmo::platform
