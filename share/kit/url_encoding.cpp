/*
 * Two loops do the encoding: escapeExcept keeps the ASCII bytes a predicate accepts and escapes
 * every other byte, while replaceListed escapes only a fixed list and copies everything else,
 * non-ASCII included. The public encoders differ only in the predicate they pass or in whether a
 * space becomes '+'. decode_url turns escapes back into bytes and then rejects a result that is
 * not UTF-8.
 */
#include "share/kit/url_encoding.h"

#include <cctype>

#include "platform/core/property_list.h"

namespace quilt {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void appendEscape(std::string& out, unsigned char byte) {
  out.push_back('%');
  // High nibble first, then low: a space (0x20) becomes "%20" and "/" (0x2F) becomes "%2F".
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 15]);
}

bool isUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

template <typename Keep>
std::string escapeExcept(std::string_view text, Keep keep) {
  std::string out;
  // The reserve allows for about half the bytes growing to three; longer output just grows the
  // string.
  out.reserve(text.size() * 3 / 2);
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes of 0x80 and up are escaped whatever the predicate says, so each byte of a multi-byte
    // character becomes its own escape.
    if (byte < 0x80 && keep(byte))
      out.push_back(c);
    else
      appendEscape(out, byte);
  }
  return out;
}

std::string replaceListed(std::string_view text, bool spaceAsPlus) {
  static constexpr std::string_view kListed = ";/?:@&=+$,[]#!'()* |";
  std::string out;
  out.reserve(text.size() * 3 / 2);
  for (char c : text) {
    if (c == ' ' && spaceAsPlus)
      out.push_back('+');
    else if (kListed.find(c) != std::string_view::npos)
      appendEscape(out, static_cast<unsigned char>(c));
    else
      out.push_back(c);
  }
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string encode_url(std::string_view text) {
  return escapeExcept(text, isUnreserved);
}

std::string encodeOAuthString(std::string_view text) {
  return encode_url(text);
}

std::string encode_string(std::string_view text) {
  return escapeExcept(text, [](unsigned char c) {
    return isUnreserved(c) ||
           std::string_view("!*'()#[]").find(static_cast<char>(c)) != std::string_view::npos;
  });
}

std::string urlencode(std::string_view text) {
  return replaceListed(text, false);
}

std::string form_data_encode(std::string_view text) {
  return replaceListed(text, true);
}

std::string encodeAsURIComponent(std::string_view text) {
  return escapeExcept(text, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

std::optional<std::string> decode_url(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // An escape needs two more characters, so a "%4" at the end or a lone "%" makes the whole
    // decode fail.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  // The check runs on the decoded bytes, so "%C3%A9" passes but a lone "%C3" fails.
  if (!core::isValidUtf8(out)) return std::nullopt;
  return out;
}

}  // namespace quilt
