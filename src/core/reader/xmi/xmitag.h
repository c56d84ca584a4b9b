// One tag of an XMI file as the tag reader hands it over: its kind, its name and its
// attributes in the order written. The texts are views that stay valid until the reader
// reads the next tag.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace talmo {

struct XmiAttribute {
    std::string_view name;
    std::string_view value; // without its quote marks, references decoded; empty when not given
};

struct XmiTag {
    enum Kind { Start, Empty, End };

    Kind kind = Start;
    std::string_view name;
    std::vector<XmiAttribute> attributes;
    std::size_t offset = 0; // of the '<' in the text

    // The value of the first attribute with this name (ASCII letters in any case); empty
    // when there is none.
    std::string_view attribute(std::string_view attributeName) const;
};

} // namespace talmo
