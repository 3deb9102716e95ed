// Reading the services' replies made of name=value pairs ("oauth_token=a&oauth_token_secret=b").
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace quilt {

using ReplyFields = std::map<std::string, std::string>;

// Splits the text at the delimiter and each piece at "="; a piece of exactly two parts adds the second
// under the first (a later name replaces an earlier one); other pieces are skipped. Values stay as sent.
ReplyFields parseAuthResponse(std::string_view text, std::string_view delimiter);
ReplyFields parseQueryString(std::string_view text, std::string_view separator);
ReplyFields parseAmpersandQuery(std::string_view text);

}  // namespace quilt
