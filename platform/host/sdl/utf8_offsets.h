// Cursor positions in UTF-8 text: SDL counts characters, the application counts bytes.
// Header-only so that it can be tested without a window.
#pragma once

namespace host {

// The byte offset where the character with the given index starts; the text's length when the index is
// past its end (or negative).
inline int byteOffsetOfCharacter(const char* text, int characters) {
  int offset = 0;
  for (int seen = 0; text[offset] != '\0'; ++offset) {
    const bool startsCharacter = (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
    if (startsCharacter && seen++ == characters) break;
  }
  return offset;
}

}  // namespace host
