/*
 * Encodes and decodes Base64 with the standard alphabet and "=" padding. Every writer goes through
 * encodeGroup, which turns up to three bytes into four characters. They differ only in where line
 * feeds go and where the characters are written. The decoder reads the text one sextet at a time
 * and emits whole bytes. It keeps no state between calls.
 */
#include "share/kit/base64.h"

#include <array>

namespace quilt {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The four characters of the group of up to three bytes starting at `at`.
std::array<char, 4> encodeGroup(std::span<const uint8_t> bytes, size_t at) {
  // Only the last group can be short. For 4 bytes, the group at 3 has n = 1, so it yields two
  // characters and then "==".
  const size_t n = std::min<size_t>(3, bytes.size() - at);
  const uint32_t b0 = bytes[at];
  const uint32_t b1 = n > 1 ? bytes[at + 1] : 0;
  const uint32_t b2 = n > 2 ? bytes[at + 2] : 0;
  const uint32_t word = (b0 << 16) | (b1 << 8) | b2;
  return {kAlphabet[(word >> 18) & 63], kAlphabet[(word >> 12) & 63],
          n > 1 ? kAlphabet[(word >> 6) & 63] : '=', n > 2 ? kAlphabet[word & 63] : '='};
}

// Returns the 6-bit value of an alphabet character, or -1 for anything else, so that the decoder
// can skip it.
int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Rounds up to whole groups: a length of 4 gives (4 + 2) / 3 = 2 groups, which is 8 characters.
size_t groupCount(size_t length) {
  return (length + 2) / 3;
}

}  // namespace

std::string base64EncodingWithLineLength(std::span<const uint8_t> data, unsigned lineLength) {
  std::string text;
  // Reserves room for the characters plus about one line feed per lineLength input bytes. For 100
  // bytes at 76 this is 34 x 4 + 2 = 138.
  text.reserve(groupCount(data.size()) * 4 + (lineLength ? data.size() / lineLength + 1 : 0));
  size_t onLine = 0;
  for (size_t at = 0; at < data.size(); at += 3) {
    const auto group = encodeGroup(data, at);
    text.append(group.data(), group.size());
    onLine += 4;
    if (lineLength != 0 && onLine >= lineLength) {
      text.push_back('\n');
      onLine = 0;
    }
  }
  return text;
}

std::vector<uint8_t> dataWithBase64EncodedString(std::string_view text) {
  std::vector<uint8_t> bytes;
  bytes.reserve(text.size() * 3 / 4);
  uint32_t word = 0;
  int collected = 0;
  for (char c : text) {
    if (c == '=') break;
    const int value = sextet(c);
    if (value < 0) continue;
    word = (word << 6) | static_cast<uint32_t>(value);
    if (++collected == 4) {
      bytes.push_back(static_cast<uint8_t>(word >> 16));
      bytes.push_back(static_cast<uint8_t>(word >> 8));
      bytes.push_back(static_cast<uint8_t>(word));
      word = 0;
      collected = 0;
    }
  }
  // The rest of a group cut short: one or two sextets make one byte, three make two.
  if (collected == 1 || collected == 2) {
    // Two sextets shifted by 12 fill the top 12 bits of the 24-bit word, and word >> 16 takes the
    // byte they complete. A single sextet gives only its 6 bits as the high part of a byte.
    word <<= 6 * (4 - collected);
    bytes.push_back(static_cast<uint8_t>(word >> 16));
  } else if (collected == 3) {
    word <<= 6;
    bytes.push_back(static_cast<uint8_t>(word >> 16));
    bytes.push_back(static_cast<uint8_t>(word >> 8));
  }
  return bytes;
}

std::string base64StringFromData(std::span<const uint8_t> data, size_t lineLength) {
  std::string text;
  size_t onLine = 0;
  for (size_t at = 0; at < data.size(); at += 3) {
    const auto group = encodeGroup(data, at);
    text.append(group.data(), group.size());
    onLine += 4;
    // (at + 3) % 90 is zero after the groups that end at input bytes 90, 180 and so on, which is
    // every 30 groups or 120 characters.
    if ((at + 3) % 90 == 0) text.push_back('\n');
    if (lineLength > 0 && onLine >= lineLength) {
      onLine = 0;
      text.push_back('\n');
    }
  }
  return text;
}

bool base64EncodeToBuffer(std::span<const uint8_t> bytes, char* buffer, size_t& capacity) {
  const size_t groups = groupCount(bytes.size());
  // For 20 groups: 2 x 4 + 1 x 74 = 82 characters of room are required, although only 80 are
  // written.
  const size_t room = (groups % 18) * 4 + (groups / 18) * 74;
  // A null buffer fails even for empty input, and capacity is then left as it was.
  if (capacity < room || !buffer) return false;
  size_t written = 0;
  for (size_t at = 0; at < bytes.size(); at += 3) {
    const auto group = encodeGroup(bytes, at);
    for (char c : group) buffer[written++] = c;
  }
  capacity = written;
  return true;
}

int base64EncodeBytes(std::span<const uint8_t> bytes, size_t capacity, char* buffer) {
  size_t written = 0;
  for (size_t at = 0; at < bytes.size(); at += 3) {
    // Checked before each group, so written never passes capacity and the unsigned difference
    // cannot wrap. On a return of 1, the groups before it are already in the buffer.
    if (capacity - written < 4) return 1;
    const auto group = encodeGroup(bytes, at);
    for (char c : group) buffer[written++] = c;
  }
  return 0;
}

}  // namespace quilt
