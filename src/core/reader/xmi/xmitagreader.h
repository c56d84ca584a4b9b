// The XMI reader's own small XML tokeniser: it walks a text in UTF-8 from tag to tag,
// skipping character data, declarations, comments, CDATA sections and processing
// instructions, and splits each tag into its name and attributes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "reader/xmi/xmitag.h"

namespace talmo {

class XmiTagReader {
public:
    enum Status {
        TagRead,    // tag holds the next tag
        EndOfInput, // no tag is left; the input ended outside any markup
        Unfinished, // the input ended inside a tag or skipped markup; see unfinishedAt
    };

    explicit XmiTagReader(std::string_view text) : m_text(text) {}

    // Reads the next tag. Tags of any length are read whole.
    Status next(XmiTag& tag);
    // Where reading stands: the offset just past the last tag read.
    std::size_t position() const { return m_position; }
    // The offset of the '<' that began the markup the input ended in.
    std::size_t unfinishedAt() const { return m_unfinishedAt; }

    // Appends value to out with its character references and the five predefined entities
    // decoded. A reference that is malformed, unknown or names a character XML does not
    // allow stays as written.
    static void appendDecoded(std::string_view value, std::string& out);

private:
    // Moves past the declaration, comment, CDATA section or processing instruction that
    // starts at m_position; false when the input ends inside it.
    bool skipMarkup();
    // Splits the tag that starts at m_position; false when the input ends inside it.
    bool readTag(XmiTag& tag);

    std::string_view m_text;
    std::size_t m_position = 0;
    std::size_t m_unfinishedAt = 0;
    std::string m_decoded; // the decoded values of the current tag
};

} // namespace talmo
