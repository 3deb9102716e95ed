// Filling a format text that comes from the strings table with values.
//
// A translated text is outside input to the code that formats it: it may hold more, fewer or other
// placeholders than the code expects. So a table text is never handed to printf. Here each placeholder
// "%@", "%d", "%i", "%u" or "%s" (a numbered "%1$@" too) takes the next value in order, already turned
// into text by the caller; "%%" is a percent sign; anything else after a '%' stays as written; a
// placeholder beyond the values given becomes empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quilt {

std::string formatText(std::string_view format, const std::vector<std::string>& values);

}  // namespace quilt
