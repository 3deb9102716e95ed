// Escaping text for XML content and attribute values, and reading such text back.
#pragma once

#include <string>
#include <string_view>

#include "foundation/markup_escaping.h"

namespace quilt {

// Replaces each entity the services send by its character, in one pass, so that text the reply escaped
// twice ("&amp;lt;") comes back escaped once ("&lt;"): "&amp;", "&quot;", "&gt;", "&lt;", "&#x27;" and
// "&#x39;" (a nine) stand for their characters; "&#x92;" and "&#x96;", the typographic quote and dash of
// the old Windows code page, are read as an apostrophe. Anything else stays as it is.
std::string unescapedString(std::string_view text);

}  // namespace quilt
