// Base64 (RFC 4648, standard alphabet, "=" padding) in the forms the web services use: one line or
// broken into lines, a lenient decoder, and two writers into a caller's character buffer for the
// signature and authorisation headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quilt {

// With lineLength 0 one line; otherwise "\n" after every group of four characters that brings the line
// to lineLength or beyond (lines are lineLength rounded up to a multiple of 4). Empty data gives "".
std::string base64EncodingWithLineLength(std::span<const uint8_t> data, unsigned lineLength);

// Letters, digits, "+" and "/" give six bits each; every other character is skipped (so line breaks and
// blanks do no harm); the first "=" ends the text. A group cut short by it gives the whole bytes it holds.
std::vector<uint8_t> dataWithBase64EncodedString(std::string_view text);

// The form the XML-RPC writer uses: "\n" after every 90 input bytes, and with lineLength above 0 also
// after every group that brings the line to lineLength.
std::string base64StringFromData(std::span<const uint8_t> data, size_t lineLength);

// Writes the one-line Base64 of the bytes into the buffer when the buffer holds the room reckoned for
// 72-character lines with two-character line ends ((g mod 18) x 4 + (g div 18) x 74 for g groups);
// capacity then becomes the count written. Without that room nothing is written and false comes back.
bool base64EncodeToBuffer(std::span<const uint8_t> bytes, char* buffer, size_t& capacity);

// Writes four characters per three bytes into the buffer (no terminating zero). Answers 0 when every byte
// was written, 1 as soon as fewer than four characters of room are left for the next group.
int base64EncodeBytes(std::span<const uint8_t> bytes, size_t capacity, char* buffer);

}  // namespace quilt
