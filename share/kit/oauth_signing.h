// OAuth 1.0 signing with HMAC-SHA1: nonces, timestamps, signature base strings and signatures.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quilt {

// A new UUID (36 characters), through urlencode (which leaves it as it is).
std::string nonce();
// Seconds since 1970, in decimal.
std::string timestamp();

// HMAC-SHA1 of the text keyed with the secret (both as UTF-8), in Base64: 28 characters ending in "=".
std::string signText(const std::string& text, const std::string& secret);

// The services' POST signature: the base "POST&" + urlencode(url) + "&" + the parameter string as given
// (already encoded by the caller), the key consumerSecret + "&" + tokenSecret as given, signed and passed
// through urlencode.
std::string signatureWithString(const std::string& parameterString, const std::string& url,
                                const std::string& consumerSecret, const std::string& tokenSecret);

// The signature base string of RFC 5849 (3.4.1): the method in upper case, the encoded base URL and the
// encoded, sorted, "&"-joined parameters (names and values each encoded first).
using OAuthParameters = std::vector<std::pair<std::string, std::string>>;
std::string oauthNormalizedParameters(const OAuthParameters& parameters);
std::string oauthSignatureBaseString(const std::string& method, const std::string& baseURL,
                                     const OAuthParameters& parameters);
// HMAC-SHA1 of the base string keyed with the encoded secrets (RFC 5849 3.4.2), in Base64.
std::string oauthHmacSha1Signature(const std::string& baseString, const std::string& consumerSecret,
                                   const std::string& tokenSecret);

}  // namespace quilt
