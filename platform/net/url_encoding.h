// Percent-encoding of text for a URL's query.
#pragma once

#include <string>
#include <string_view>

namespace net {

// The text's UTF-8 bytes with every byte but the unreserved ones (letters, digits, "-", ".", "_", "~")
// written as "%XX", so that "&", "=", "+", "#", "/", "?" and spaces stay inside one query value.
std::string percentEncodeQueryValue(std::string_view text);

}  // namespace net
