#include "reader/xmi/xmitag.h"

namespace talmo {

namespace {

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

std::string_view XmiTag::attribute(std::string_view attributeName) const
{
    for (const XmiAttribute& attribute : attributes)
        if (equalsIgnoringCase(attribute.name, attributeName))
            return attribute.value;
    return {};
}

} // namespace talmo
