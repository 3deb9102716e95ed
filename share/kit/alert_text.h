// A server's own words in an alert (a refusal, a fault string, the text of a reply): a readable part of
// them, never a whole page. The alert grows with its text and the window cannot scroll it, so a text of
// more than kAlertTextCharacters characters or kAlertTextLines lines is cut at a character's edge, its
// trailing blanks dropped, and ends with an ellipsis; a shorter one stays exactly as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quilt {

inline constexpr size_t kAlertTextCharacters = 200;
inline constexpr size_t kAlertTextLines = 6;

std::string readableAlertText(std::string_view text);

}  // namespace quilt
