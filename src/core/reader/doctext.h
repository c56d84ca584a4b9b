// A text handed to the document model: a view of the file's text, or none at all.
#pragma once

#include <optional>
#include <string_view>

namespace talmo {

using DocText = std::optional<std::string_view>;

} // namespace talmo
