#include "reader/petalfile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/utf8.h"
#include "reader/petalencoding.h"
#include "reader/rosemdldata.h"

namespace talmo {

namespace {
constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
}

PetalFile::PetalFile(const std::string& path, std::size_t pieceSize)
    : m_path(path), m_file(path), m_pieceSize(std::max(pieceSize, PetalEncoding::headerBytes))
{
}

bool PetalFile::scan(RoseMdlData& tree, const PetalScanner::PositionHook& hook)
{
    if (!m_file.isOpen())
        return false;
    m_textSize = 0;
    // The scanner counts positions in the decoded text; they are reported as positions in
    // the file, within the piece they fall in, and never back (a file read again, whole,
    // reports from where the pieces had got to).
    std::uint64_t rawStart = 0;
    std::size_t decodedStart = 0;
    std::size_t rawLength = 0;
    std::uint64_t furthest = 0;
    const auto report = [&](std::uint64_t position) {
        furthest = std::max(furthest, std::min<std::uint64_t>(position, m_file.size()));
        hook(furthest);
    };
    PetalScanner::PositionHook filePositions;
    PetalScanner::PositionHook wholePositions;
    if (hook) {
        filePositions = [&](std::size_t position) { report(rawStart + std::min(position - decodedStart, rawLength)); };
        wholePositions = [&](std::size_t position) { report(position); };
    }
    PetalScanner::Pieces pieces(tree, m_file.size(), filePositions);

    std::string buffer(m_pieceSize, '\0');
    std::size_t filled = 0;
    std::uint64_t fileRead = 0;
    bool atEnd = false;
    bool first = true;
    // A file is read as UTF-8 until a piece is not valid UTF-8; the rest is converted from
    // the header's character set, as the whole file would be. The pieces read before were
    // then plain ASCII, which every one of those sets reads alike, or else the file is read
    // again, whole.
    bool converting = false;
    bool sawNonAscii = false;
    std::string decoded;
    for (;;) {
        while (!atEnd && filled < buffer.size()) {
            const long long got = m_file.read(buffer.data() + filled, buffer.size() - filled);
            if (got < 0)
                return false;
            atEnd = got == 0;
            filled += static_cast<std::size_t>(got);
            fileRead += static_cast<std::uint64_t>(got);
            if (fileRead > platform::maxModelFileSize)
                return false;
        }
        if (first)
            m_charSet = PetalEncoding::charSet(std::string_view(buffer.data(), filled));
        std::size_t cut = filled;
        if (!atEnd) {
            const void* lineEnd = memrchr(buffer.data(), '\n', filled);
            if (!lineEnd) {
                buffer.resize(buffer.size() * 2);
                continue;
            }
            cut = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - buffer.data()) + 1;
        }
        const std::string_view raw(buffer.data(), cut);
        std::string_view text = raw;
        if (!converting) {
            const bool ascii = platform::asciiPrefixLength(raw) == raw.size();
            if (ascii || PetalEncoding::isValidUtf8(raw)) {
                if (first && raw.starts_with(byteOrderMark))
                    text.remove_prefix(byteOrderMark.size());
                sawNonAscii = sawNonAscii || !ascii;
            } else if (sawNonAscii) {
                return scanWhole(tree, wholePositions);
            } else {
                converting = true;
            }
        }
        if (converting) {
            decoded = PetalEncoding::converted(raw, PetalEncoding::charsetName(m_charSet));
            text = decoded;
        }
        if (text.find('\0') != std::string_view::npos) {
            std::string withoutNul(text);
            platform::replaceNulBytes(withoutNul);
            decoded = std::move(withoutNul);
            text = decoded;
        }
        decodedStart = m_textSize;
        rawLength = cut;
        m_textSize += text.size();
        if (!pieces.read(text))
            break;
        first = false;
        rawStart += cut;
        // The rest of the last line starts the next piece.
        std::memmove(buffer.data(), buffer.data() + cut, filled - cut);
        filled -= cut;
        if (atEnd && filled == 0)
            break;
    }
    m_result = pieces.finish();
    return true;
}

bool PetalFile::scanWhole(RoseMdlData& tree, const PetalScanner::PositionHook& hook)
{
    tree.clear();
    std::string bytes;
    if (!platform::readWholeFile(m_path, bytes))
        return false;
    m_charSet = PetalEncoding::charSet(bytes);
    const std::string text = PetalEncoding::toUtf8(bytes);
    bytes = std::string();
    m_textSize = text.size();
    m_result = PetalScanner::scanText(text, tree, hook);
    return true;
}

} // namespace talmo
