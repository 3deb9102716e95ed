// Reading request bodies back as the service receives them: URL-encoded forms (and queries), and
// multipart bodies of both kinds the services send (form-data with its named parts, related with each
// part's own header lines), each decoded strictly so that a fault in the writer shows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/net/http_types.h"

namespace share_fakes {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// "%XX" decoded (and "+" as a blank when asked); nothing for a "%" not followed by two hex digits.
std::optional<std::string> percentDecoded(std::string_view text, bool plusIsBlank);
// "a=1&b=2" as its fields in order (a field without "=" has the empty value); nothing when a name or
// value is wrongly encoded.
std::optional<FormFields> decodeFormURLEncoded(std::string_view text);
// The value of the first field of that name.
std::optional<std::string> formField(const FormFields& fields, std::string_view name);

struct MultipartPart {
  net::HttpHeaders headers;
  std::string name;      // of "Content-Disposition: form-data; name=..."; empty without one
  std::string fileName;  // its filename=, when given
  std::vector<uint8_t> bytes;

  std::optional<std::string> header(std::string_view headerName) const;
  std::string text() const { return std::string(bytes.begin(), bytes.end()); }
};

struct MultipartBody {
  std::string subtype;  // "form-data", "related", ...
  std::string boundary;
  std::vector<MultipartPart> parts;
};

// The parts of a body sent with that Content-Type ("multipart/SUBTYPE; boundary=B", other parameters
// allowed). Nothing unless the body is exactly "--B\r\n" part ("\r\n--B\r\n" part)* "\r\n--B--" and an
// optional final "\r\n", each part being header lines, a blank line and the content: no preamble, no
// epilogue, no part without its blank line.
std::optional<MultipartBody> decodeMultipart(std::string_view contentType, std::span<const uint8_t> body);

}  // namespace share_fakes
