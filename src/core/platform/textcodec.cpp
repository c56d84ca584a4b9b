#include "platform/textcodec.h"

#include <cerrno>
#include <iconv.h>

namespace talmo::platform {

bool convertToUtf8(std::string_view input, const char* fromCharset, std::string& out)
{
    out.clear();
    iconv_t converter = iconv_open("UTF-8", fromCharset);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;

    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[4096];
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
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
    iconv_close(converter);
    return ok;
}

} // namespace talmo::platform
