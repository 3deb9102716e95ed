#include "share/kit/reply_parsing.h"

#include <algorithm>

#include "share/kit/url_encoding.h"

namespace quilt {

ReplyFields parseAuthResponse(std::string_view text, std::string_view delimiter) {
  ReplyFields fields;
  if (delimiter.empty()) delimiter = "&";
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(delimiter, start);
    const std::string_view piece =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    const size_t equals = piece.find('=');
    if (equals != std::string_view::npos && piece.find('=', equals + 1) == std::string_view::npos)
      fields[std::string(piece.substr(0, equals))] = std::string(piece.substr(equals + 1));
    if (end == std::string_view::npos) break;
    start = end + delimiter.size();
  }
  return fields;
}

ReplyFields parseQueryString(std::string_view text, std::string_view separator) {
  return parseAuthResponse(text, separator);
}

ReplyFields parseAmpersandQuery(std::string_view text) {
  return parseAuthResponse(text, "&");
}

std::string decodedFormValue(std::string_view text) {
  std::string blanks(text);
  std::replace(blanks.begin(), blanks.end(), '+', ' ');
  return decode_url(blanks).value_or(std::string(text));
}

ReplyFields parseFormEncodedReply(std::string_view text) {
  ReplyFields decoded;
  for (const auto& [name, value] : parseAmpersandQuery(text))
    decoded[decodedFormValue(name)] = decodedFormValue(value);
  return decoded;
}

}  // namespace quilt
