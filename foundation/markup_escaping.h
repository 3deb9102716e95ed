// Escaping text for XML and XHTML content and attribute values.
#pragma once

#include <string>
#include <string_view>

namespace quilt {

// "&" to "&amp;", the double quote to "&quot;", "'" to "&#x27;", ">" to "&gt;", "<" to "&lt;".
std::string escapedString(std::string_view text);

}  // namespace quilt
