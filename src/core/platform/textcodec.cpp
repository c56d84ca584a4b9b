/*
 * Converts text to UTF-8 with an iconv descriptor that the constructor opens and the destructor
 * closes. Each conversion resets the descriptor, feeds the input through a fixed buffer and then
 * flushes what iconv holds back. The descriptor carries shift state, so two threads must not share
 * a converter.
 */
#include "platform/textcodec.h"

#include <cerrno>
#include <iconv.h>

namespace talmo::platform {

TextConverter::TextConverter(const char* fromCharset)
{
    const iconv_t converter = iconv_open("UTF-8", fromCharset);
    // iconv_open reports failure as -1, not null; the member then stays null, which convert
    // answers with false.
    if (converter != reinterpret_cast<iconv_t>(-1))
        m_converter = converter;
}

TextConverter::~TextConverter()
{
    if (m_converter)
        iconv_close(static_cast<iconv_t>(m_converter));
}

bool TextConverter::convert(std::string_view input, std::string& out)
{
    out.clear();
    if (!m_converter)
        return false;
    const iconv_t converter = static_cast<iconv_t>(m_converter);
    iconv(converter, nullptr, nullptr, nullptr, nullptr); // back to the initial state

    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[4096];
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only means the buffer is full: in and inLeft have moved on, and the next round
        // continues from there. A sequence cut off at the end of the input fails like an invalid
        // one.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    // Stateful conversions (Windows-1258 combines letters with their marks) hold the last
    // character back until they are told the input has ended.
    if (ok) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        if (iconv(converter, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
            ok = false;
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    }
    return ok;
}

bool convertToUtf8(std::string_view input, const char* fromCharset, std::string& out)
{
    TextConverter converter(fromCharset);
    return converter.convert(input, out);
}

} // namespace talmo::platform
