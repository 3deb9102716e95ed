/*
 * Replaces the five markup-special characters with their entities in one pass and copies every
 * other byte unchanged.
 */
#include "foundation/markup_escaping.h"

namespace quilt {

std::string escapedString(std::string_view text) {
  std::string out;
  // Reserving the input length covers text that needs no escaping; each entity grows the output
  // beyond that.
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#x27;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '<':
        out += "&lt;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

}  // namespace quilt
