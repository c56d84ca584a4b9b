/*
 * Decodes, encodes, cuts and scans UTF-8 held in plain byte strings. Decoding and encoding keep to
 * the same limits, so surrogates and values above 0x10FFFF become the replacement character in
 * both directions. The functions share no state; a caller walks a text by handing the same
 * position back to the decoder.
 */
#include "platform/utf8.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talmo::platform {

namespace {
bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}
} // namespace

// The position must be below text.size(), as the lead byte is read unchecked. Every path advances
// it by at least one, so a loop over a damaged text still ends.
char32_t nextCodePoint(std::string_view text, std::size_t& position)
{
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    // The smallest value that needs this many bytes. C0 80 decodes to 0, which is below 0x80, so
    // it is refused as overlong.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++position;
        return replacementCharacter;
    }
    if (position + length > text.size()) {
        ++position;
        return replacementCharacter;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[position + i]);
        if (!isContinuation(byte)) {
            ++position;
            return replacementCharacter;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++position;
        return replacementCharacter;
    }
    position += length;
    return value;
}

std::string_view cutAtCharacter(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // text[end] is the first byte left out. Cutting 61 C3 A9 at 2 finds A9 there, steps back to C3
    // at 1 and keeps only 61.
    std::size_t end = maxBytes;
    // Step back over continuation bytes to the lead byte of the character that is cut.
    while (end > 0 && isContinuation(static_cast<unsigned char>(text[end])))
        --end;
    return text.substr(0, end);
}

void appendUtf8(std::string& out, char32_t c)
{
    // Replaced before the length is chosen, so a value that cannot be encoded comes out as the
    // three bytes EF BF BD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = replacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::size_t asciiPrefixLength(std::string_view text)
{
    // Many bytes at a time: model files are mostly ASCII, and they are tens of megabytes.
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 64 <= text.size(); i += 64) {
        const auto* block = reinterpret_cast<const __m128i*>(text.data() + i);
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
                                         _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
        if (_mm_movemask_epi8(any) != 0)
            break;
    }
#endif
    // The top bit of each of eight bytes. A hit only ends this loop; the byte loop below finds the
    // exact place. With the first non-ASCII byte at 77, the words stop at 72 and the bytes at 77.
    constexpr std::uint64_t highBits = 0x8080808080808080ULL;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        // memcpy because the address need not be aligned for a 64-bit read.
        std::memcpy(&word, text.data() + i, sizeof word);
        if (word & highBits)
            break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    return i;
}

void replaceNulBytes(std::string& text)
{
    std::size_t nul = text.find('\0');
    if (nul == std::string::npos)
        return;
    std::string out;
    // Each NUL grows from one byte to three, so the spare 8 bytes cover four of them before the
    // string has to reallocate.
    out.reserve(text.size() + 8);
    std::size_t start = 0;
    for (; nul != std::string::npos; nul = text.find('\0', start)) {
        out.append(text, start, nul - start);
        appendUtf8(out, replacementCharacter);
        start = nul + 1;
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

} // namespace talmo::platform
