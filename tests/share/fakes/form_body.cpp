/*
 * Decodes request bodies strictly. Percent-decoding and URL-encoded fields build on a hex-digit
 * helper. The multipart decoder checks the media type, takes the boundary from the Content-Type
 * parameters, then walks the body delimiter by delimiter, reading each part's header lines and its
 * Content-Disposition parameters with the same parameter reader. Every decoder returns nothing on
 * the first malformed piece rather than a partial result, so a caller can tell a badly written
 * body from an empty one.
 */
#include "tests/share/fakes/form_body.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

namespace share_fakes {

namespace {

// Returns -1 for anything that is not a hex digit, which percentDecoded takes as a refused escape.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Trims only blanks and tabs; an input of nothing but those gives the empty view.
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The parameters after the first ";" of a header value: name=value or name="value" (no escapes inside),
// names in lower case.
std::optional<FormFields> headerParameters(std::string_view value) {
  FormFields parameters;
  // Each pass starts just after a ';' and leaves `at` on the next ';' or npos, so a value without
  // ';' yields no parameters. For `multipart/form-data; boundary="a;b"` the quoted branch keeps
  // "a;b" whole, because it looks for ';' only after the closing quote.
  size_t at = value.find(';');
  while (at != std::string_view::npos) {
    ++at;
    const size_t equals = value.find('=', at);
    if (equals == std::string_view::npos) return std::nullopt;
    std::string name(trimmed(value.substr(at, equals - at)));
    if (name.empty()) return std::nullopt;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t end;
    std::string parameter;
    const size_t valueStart = value.find_first_not_of(" \t", equals + 1);
    // A quoted value runs to the next quote, and only blanks may follow it before the next ';', so
    // `name="x" y` is refused.
    if (valueStart != std::string_view::npos && value[valueStart] == '"') {
      const size_t close = value.find('"', valueStart + 1);
      if (close == std::string_view::npos) return std::nullopt;
      parameter = value.substr(valueStart + 1, close - valueStart - 1);
      end = value.find(';', close);
      if (!trimmed(value.substr(close + 1, end == std::string_view::npos ? end : end - close - 1)).empty())
        return std::nullopt;
    } else {
      // An unquoted value runs to the next ';' and is trimmed; `name=` gives the empty value.
      end = value.find(';', equals);
      parameter = trimmed(value.substr(equals + 1, end == std::string_view::npos ? end : end - equals - 1));
    }
    parameters.emplace_back(std::move(name), std::move(parameter));
    at = end;
  }
  return parameters;
}

// A line with no colon, an empty name or a leading blank (a folded continuation) refuses the whole
// head; an empty head gives no headers.
std::optional<net::HttpHeaders> partHeaders(std::string_view head) {
  net::HttpHeaders headers;
  size_t start = 0;
  while (start < head.size()) {
    size_t end = head.find("\r\n", start);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view line = head.substr(start, end - start);
    const size_t colon = line.find(':');
    if (colon == 0 || colon == std::string_view::npos || line[0] == ' ' || line[0] == '\t')
      return std::nullopt;
    headers.emplace_back(std::string(line.substr(0, colon)), std::string(trimmed(line.substr(colon + 1))));
    // Skips the CRLF; after the last line this passes the head's size and ends the loop.
    start = end + 2;
  }
  return headers;
}

}  // namespace

std::optional<std::string> percentDecoded(std::string_view text, bool plusIsBlank) {
  std::string out;
  // Decoding never lengthens the text. For example, "%41" becomes "A", while "a%2" is refused
  // because fewer than two characters follow the '%'.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (c == '+' && plusIsBlank) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<FormFields> decodeFormURLEncoded(std::string_view text) {
  FormFields fields;
  // An empty text is no fields, not one field with an empty name.
  if (text.empty()) return fields;
  size_t start = 0;
  for (;;) {
    // The last field ends at the text's end: "a=1&b" gives (a,1) and (b,""), and "a=1&" ends with
    // an extra ("","") field.
    const size_t end = std::min(text.find('&', start), text.size());
    const std::string_view field = text.substr(start, end - start);
    const size_t equals = field.find('=');
    auto name = percentDecoded(field.substr(0, equals), true);
    auto value = equals == std::string_view::npos ? std::optional<std::string>("")
                                                  : percentDecoded(field.substr(equals + 1), true);
    if (!name || !value) return std::nullopt;
    fields.emplace_back(std::move(*name), std::move(*value));
    if (end == text.size()) return fields;
    start = end + 1;
  }
}

std::optional<std::string> formField(const FormFields& fields, std::string_view name) {
  // The first match wins, so a repeated name reports its first value.
  for (const auto& [n, v] : fields)
    if (n == name) return v;
  return std::nullopt;
}

std::optional<std::string> MultipartPart::header(std::string_view headerName) const {
  return net::findHeader(headers, headerName);
}

std::optional<MultipartBody> decodeMultipart(std::string_view contentType, std::span<const uint8_t> body) {
  MultipartBody decoded;
  // Parameters are cut off before the media-type check; the "multipart/" prefix matches in any
  // case but must be followed by a non-empty subtype.
  const std::string_view mediaType = trimmed(contentType.substr(0, contentType.find(';')));
  constexpr std::string_view kPrefix = "multipart/";
  if (mediaType.size() <= kPrefix.size() ||
      strncasecmp(mediaType.data(), kPrefix.data(), kPrefix.size()) != 0)
    return std::nullopt;
  decoded.subtype = mediaType.substr(kPrefix.size());
  const auto parameters = headerParameters(contentType);
  if (!parameters) return std::nullopt;
  const auto boundary = formField(*parameters, "boundary");
  // The boundary must be 1 to 70 characters long.
  if (!boundary || boundary->empty() || boundary->size() > 70) return std::nullopt;
  decoded.boundary = *boundary;

  const std::string_view text(reinterpret_cast<const char*>(body.data()), body.size());
  // The opening delimiter has no leading CRLF because nothing may precede it. Later delimiters
  // include the CRLF that ends the previous content, so that CRLF never becomes part of the
  // content.
  const std::string first = "--" + decoded.boundary + "\r\n";
  const std::string delimiter = "\r\n--" + decoded.boundary;
  if (text.substr(0, first.size()) != first) return std::nullopt;
  size_t at = first.size();
  for (;;) {
    const size_t headEnd = text.find("\r\n\r\n", at);
    // A part's content ends at the first following delimiter. headEnd counts only when it lies
    // before that delimiter, so a later part's blank line is never taken for this part's.
    const size_t next = text.find(delimiter, at);
    if (next == std::string_view::npos) return std::nullopt;
    // A part without header lines starts with its blank line at once.
    size_t contentStart;
    std::string_view head;
    if (text.substr(at, 2) == "\r\n") {
      contentStart = at + 2;
    } else {
      if (headEnd == std::string_view::npos || headEnd > next) return std::nullopt;
      head = text.substr(at, headEnd - at);
      contentStart = headEnd + 4;
    }
    // Take "--B\r\n\r\n--B--": the part starts at 5 with "\r\n", so contentStart is 7, but the
    // delimiter is found at 5. A part lacking its own blank line is therefore refused.
    if (contentStart > next) return std::nullopt;
    MultipartPart part;
    auto headers = partHeaders(head);
    if (!headers) return std::nullopt;
    part.headers = std::move(*headers);
    if (auto disposition = part.header("Content-Disposition")) {
      auto dispositionParameters = headerParameters(*disposition);
      if (!dispositionParameters) return std::nullopt;
      part.name = formField(*dispositionParameters, "name").value_or("");
      part.fileName = formField(*dispositionParameters, "filename").value_or("");
    }
    // Copies from the byte span itself, so binary content comes through unchanged.
    part.bytes.assign(body.begin() + static_cast<ptrdiff_t>(contentStart),
                      body.begin() + static_cast<ptrdiff_t>(next));
    decoded.parts.push_back(std::move(part));
    at = next + delimiter.size();
    const std::string_view after = text.substr(at);
    // After a delimiter, "--" closes the body and only one final CRLF may follow; otherwise a CRLF
    // must open the next part.
    if (after.substr(0, 2) == "--") {
      const std::string_view tail = after.substr(2);
      if (!tail.empty() && tail != "\r\n") return std::nullopt;
      return decoded;
    }
    if (after.substr(0, 2) != "\r\n") return std::nullopt;
    at += 2;
  }
}

}  // namespace share_fakes
