#include "engine/modelfile.h"

#include "platform/filecontents.h"

namespace talmo {

namespace {

// How much of a file's start is looked at before a reader is chosen.
constexpr std::size_t fileStartSize = 64 * 1024;
constexpr std::string_view blanks = " \t\r\n\f\v";
constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";

// NUL bytes, or more than one byte in 16 a control character that text does not hold.
bool looksBinary(std::string_view bytes)
{
    std::size_t controls = 0;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            return true;
        // Ctrl-Z ends old DOS texts; escape starts terminal colours.
        if (byte < 0x20 && blanks.find(c) == std::string_view::npos && byte != 0x1A && byte != 0x1B)
            ++controls;
    }
    return controls * 16 > bytes.size();
}

} // namespace

std::optional<FileStart> readFileStart(const std::string& path)
{
    platform::RegularFile file(path);
    if (!file.isOpen())
        return std::nullopt;
    FileStart start;
    std::string chunk(fileStartSize, '\0');
    const auto readChunk = [&] {
        const long long got = file.read(chunk.data(), chunk.size());
        chunk.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return got > 0;
    };
    readChunk();
    start.head = chunk;
    std::string_view text = start.head;
    if (text.starts_with(utf8Mark))
        text.remove_prefix(utf8Mark.size());
    start.onlyBlanks = text.find_first_not_of(blanks) == std::string_view::npos;
    // A blank start longer than the head: read on while it stays blank.
    while (start.onlyBlanks) {
        chunk.resize(fileStartSize);
        if (!readChunk())
            break;
        start.onlyBlanks = chunk.find_first_not_of(blanks) == std::string::npos;
    }
    return start;
}

std::optional<LoadResult::NoModel> noModelAtStart(const FileStart& start)
{
    if (start.onlyBlanks)
        return LoadResult::Empty;
    std::string_view head = start.head;
    if (head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF"))
        return std::nullopt;
    if (head.starts_with(utf8Mark))
        head.remove_prefix(utf8Mark.size());
    const std::size_t first = head.find_first_not_of(blanks);
    if (first == std::string_view::npos || head[first] == '<' || head.find("(object Petal") != std::string_view::npos)
        return std::nullopt;
    if (looksBinary(head))
        return LoadResult::Binary;
    return std::nullopt;
}

bool isXmi2(std::string_view head)
{
    if (head.starts_with(utf8Mark))
        head.remove_prefix(utf8Mark.size());
    for (std::size_t at = head.find('<'); at != std::string_view::npos; at = head.find('<', at + 1)) {
        const std::string_view rest = head.substr(at + 1);
        if (rest.starts_with("?") || rest.starts_with("!"))
            continue; // the declaration, a comment, a doctype
        return rest.starts_with("xmi:XMI") || rest.starts_with("uml:");
    }
    return false;
}

} // namespace talmo
