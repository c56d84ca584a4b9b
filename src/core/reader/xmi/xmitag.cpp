/*
 * Finds a tag's attribute values by scanning its list linearly.
 */
#include "reader/xmi/xmitag.h"
#include "platform/asciitext.h"

namespace talmo {

std::string_view XmiTag::attribute(std::string_view attributeName) const
{
    for (const XmiAttribute& attribute : attributes)
        if (platform::equalsIgnoringCase(attribute.name, attributeName))
            return attribute.value;
    // An attribute present but without a value gives the same result.
    return {};
}

} // namespace talmo
