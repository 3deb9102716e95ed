#include "share/signin/spelled_tokens.h"

#include <algorithm>

#include "share/kit/url_encoding.h"

namespace quilt {

namespace {

// What a form reply writes unescaped: RFC 3986's unreserved characters, "+" for a blank, and escapes.
bool isSpellingCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~' || c == '+' || c == '%';
}

}  // namespace

std::optional<std::string> issuedFromSpelling(std::string_view stored) {
  if (stored.find_first_of("%+") == std::string_view::npos) return std::string(stored);
  // A form reply writes a "+" of the value as "%2B": a spelling holds a raw "+" only for a blank, which no
  // token has, while a value kept as issued (by the release just before the mark) may well hold one. Without
  // an escape beside it to say which, the login is not guessed at.
  if (stored.find('%') == std::string_view::npos) return std::nullopt;
  if (!std::all_of(stored.begin(), stored.end(), isSpellingCharacter)) return std::nullopt;
  // Decoded as a sign-in decodes its reply's pairs: "+" a blank, then every escape its byte.
  std::string blanks(stored);
  std::replace(blanks.begin(), blanks.end(), '+', ' ');
  return decode_url(blanks);
}

}  // namespace quilt
