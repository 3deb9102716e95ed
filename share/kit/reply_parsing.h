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
// A name or value of a form-encoded text (application/x-www-form-urlencoded) decoded once: "+" is a blank,
// "%XX" its byte. As sent when its escapes do not decode to UTF-8 text.
std::string decodedFormValue(std::string_view text);
// The pairs of a form-encoded reply (the token replies of OAuth 1.0), split as parseAmpersandQuery splits
// them, then each name and value decoded once.
ReplyFields parseFormEncodedReply(std::string_view text);

}  // namespace quilt
