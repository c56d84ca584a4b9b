// Hashing of texts for abseil's hash tables. The system's abseil has a string_view type of
// its own; a std::string_view key is hashed through it, with abseil's fast string hash,
// instead of falling back to std::hash.
#pragma once

#include <cstddef>
#include <string_view>

#include <absl/hash/hash.h>
#include <absl/strings/string_view.h>

namespace talmo::platform {

struct TextHash {
    using is_transparent = void; // looks up std::string keys by std::string_view
    std::size_t operator()(std::string_view text) const
    {
        return absl::Hash<absl::string_view>{}(absl::string_view(text.data(), text.size()));
    }
};

struct TextEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};

} // namespace talmo::platform
