/*
 * Cuts alert text at kAlertTextCharacters characters or kAlertTextLines lines, counting a
 * character at each byte that starts one; the cut text loses trailing blanks and gains an
 * ellipsis, while text within both limits returns unchanged.
 */
#include "share/kit/alert_text.h"

#include "share/kit/text_length.h"

namespace quilt {

namespace {

bool isBlank(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

}  // namespace

std::string readableAlertText(std::string_view text) {
  size_t characters = 0, lines = 1, end = 0;
  for (; end < text.size(); ++end) {
    if (!startsCharacter(text[end])) continue;
    if (characters == kAlertTextCharacters) break;
    if (text[end] == '\n' && ++lines > kAlertTextLines) break;
    ++characters;
  }
  if (end == text.size()) return std::string(text);
  while (end > 0 && isBlank(text[end - 1])) --end;
  return std::string(text.substr(0, end)) + "\u2026";
}

}  // namespace quilt
