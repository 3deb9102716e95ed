#include "share/kit/oauth_signing.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "platform/core/uuid.h"
#include "platform/crypto/digest.h"
#include "share/kit/base64.h"
#include "share/kit/url_encoding.h"

namespace quilt {

std::string nonce() {
  return urlencode(core::makeUuid());
}

std::string timestamp() {
  return std::to_string(static_cast<long>(std::time(nullptr)));
}

std::string signText(const std::string& text, const std::string& secret) {
  const auto digest = crypto::hmacSha1(crypto::bytesOf(secret), crypto::bytesOf(text));
  char buffer[32];
  size_t capacity = sizeof buffer;
  base64EncodeToBuffer(digest, buffer, capacity);
  return std::string(buffer, capacity);
}

std::string signatureWithString(const std::string& parameterString, const std::string& url,
                                const std::string& consumerSecret, const std::string& tokenSecret) {
  const std::string base = "POST&" + urlencode(url) + "&" + parameterString;
  return urlencode(signText(base, consumerSecret + "&" + tokenSecret));
}

std::string oauthNormalizedParameters(const OAuthParameters& parameters) {
  OAuthParameters encoded;
  encoded.reserve(parameters.size());
  for (const auto& [name, value] : parameters)
    encoded.emplace_back(encodeOAuthString(name), encodeOAuthString(value));
  std::sort(encoded.begin(), encoded.end());
  std::string out;
  for (const auto& [name, value] : encoded) {
    if (!out.empty()) out += "&";
    out += name + "=" + value;
  }
  return out;
}

std::string oauthSignatureBaseString(const std::string& method, const std::string& baseURL,
                                     const OAuthParameters& parameters) {
  std::string upper = method;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  return upper + "&" + encodeOAuthString(baseURL) + "&" +
         encodeOAuthString(oauthNormalizedParameters(parameters));
}

std::string oauthHmacSha1Signature(const std::string& baseString, const std::string& consumerSecret,
                                   const std::string& tokenSecret) {
  return signText(baseString, encodeOAuthString(consumerSecret) + "&" + encodeOAuthString(tokenSecret));
}

}  // namespace quilt
