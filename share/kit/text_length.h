// The length of a text as the services' limits count it, from its UTF-8 bytes: in UTF-16 code units
// (a character beyond the Basic Multilingual Plane, an emoji, counts twice) or in characters.
#pragma once

#include <cstddef>
#include <string_view>

namespace quilt {

// Whether a byte of UTF-8 text begins a character (it is no continuation byte).
inline bool startsCharacter(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

inline size_t characterCount(std::string_view utf8) {
  size_t count = 0;
  for (const char byte : utf8)
    if (startsCharacter(byte)) ++count;
  return count;
}

inline size_t utf16Length(std::string_view utf8) {
  size_t units = 0;
  for (const char byte : utf8) {
    const auto b = static_cast<unsigned char>(byte);
    if ((b & 0xC0) == 0x80) continue;
    units += b >= 0xF0 ? 2 : 1;  // a four-byte sequence is a surrogate pair
  }
  return units;
}

}  // namespace quilt
