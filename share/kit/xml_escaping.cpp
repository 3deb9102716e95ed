/*
 * Decodes a fixed set of entities in one left-to-right pass.
 */
#include "share/kit/xml_escaping.h"

#include <array>
#include <utility>

namespace quilt {

std::string unescapedString(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, char>, 8> kEntities = {{
      {"&amp;", '&'},
      {"&quot;", '"'},
      {"&#x27;", '\''},
      {"&#x39;", '9'},
      {"&#x92;", '\''},
      {"&#x96;", '\''},
      {"&gt;", '>'},
      {"&lt;", '<'},
  }};
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '&') {
      bool replaced = false;
      for (const auto& [entity, character] : kEntities) {
        // A matching entity is consumed whole and scanning resumes after it. So "&amp;lt;" yields
        // "&" and then copies "lt;" as it is, while an "&" that matches no entry is copied
        // unchanged.
        if (text.compare(at, entity.size(), entity) == 0) {
          out.push_back(character);
          at += entity.size();
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
    }
    out.push_back(text[at++]);
  }
  return out;
}

}  // namespace quilt
