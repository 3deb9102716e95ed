// The percent-encodings the web services build their requests with, each as strict as its service
// expects. Every encoder works on the UTF-8 bytes of the text and writes escapes in upper-case hex.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quilt {

// Keeps only letters, digits and "-._~" (RFC 3986's unreserved characters); escapes everything else.
std::string encode_url(std::string_view text);
// The same set: what OAuth 1.0 signatures need.
std::string encodeOAuthString(std::string_view text);
// Escapes what is never legal in a URL (blanks, quotes, "%", "<>\\^`{|}", controls, non-ASCII) and
// ";/?:@&=$+{}<>,"; leaves "!*'()#[]" with the unreserved characters.
std::string encode_string(std::string_view text);
// Replaces each of ; / ? : @ & = + $ , [ ] # ! ' ( ) * space | by its escape and nothing else ("%" stays).
std::string urlencode(std::string_view text);
// As urlencode, but a space becomes "+".
std::string form_data_encode(std::string_view text);
// Keeps ASCII letters, digits, "-" and "_"; escapes every other byte.
std::string encodeAsURIComponent(std::string_view text);
// Replaces every escape by its byte. Nothing when an escape is not "%" and two hex digits or the bytes
// are not UTF-8.
std::optional<std::string> decode_url(std::string_view text);

}  // namespace quilt
