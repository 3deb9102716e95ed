/*
 * Reads an OAuth Authorization header into its entries and recomputes the HMAC-SHA1 signature the
 * way a provider does. The header's entries, minus oauth_signature, join the request's own fields;
 * every name and value is percent-encoded, the pairs are sorted and joined, and the result is
 * signed with the encoded secrets. oauthSignatureMatches ties these steps together and also
 * demands the HMAC-SHA1 signature method.
 */
#include "tests/share/fakes/oauth_header.h"

#include <glib.h>

#include <algorithm>

#include "platform/crypto/digest.h"

namespace share_fakes {

// Returns a pointer into entries, or null when absent; realm lives apart and is never found here.
const std::string* OAuthHeader::find(std::string_view name) const {
  for (const auto& [n, v] : entries)
    if (n == name) return &v;
  return nullptr;
}

std::optional<OAuthHeader> parseOAuthAuthorization(std::string_view header) {
  constexpr std::string_view kScheme = "OAuth ";
  if (header.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  OAuthHeader parsed;
  std::vector<std::string> names;
  // Each pass reads one name="value" entry, then requires the header's end or a comma, so a
  // trailing comma or blanks after the last entry are refused.
  size_t at = kScheme.size();
  for (;;) {
    at = header.find_first_not_of(' ', at);
    if (at == std::string_view::npos) return std::nullopt;
    const size_t equals = header.find('=', at);
    if (equals == std::string_view::npos || equals == at || equals + 1 >= header.size() ||
        header[equals + 1] != '"')
      return std::nullopt;
    const std::string name(header.substr(at, equals - at));
    if (name.find_first_of(" ,\"") != std::string::npos) return std::nullopt;
    const size_t close = header.find('"', equals + 2);
    if (close == std::string_view::npos) return std::nullopt;
    // '+' stays as it is here, since header values use OAuth's encoding rather than a form's.
    auto value = percentDecoded(header.substr(equals + 2, close - equals - 2), false);
    // `names` also records realm, so a second realm is refused as well.
    if (!value || std::find(names.begin(), names.end(), name) != names.end()) return std::nullopt;
    names.push_back(name);
    if (name == "realm")
      parsed.realm = std::move(*value);
    else
      parsed.entries.emplace_back(name, std::move(*value));
    at = close + 1;
    if (at == header.size()) return parsed;
    if (header[at] != ',') return std::nullopt;
    ++at;
  }
}

std::string oauthPercentEncoded(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // g_ascii_isalnum accepts ASCII only, so each byte of a multi-byte character is escaped: UTF-8
    // "é" becomes "%C3%A9", and a blank becomes "%20".
    if (g_ascii_isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

FormFields oauthSignedParameters(const OAuthHeader& header, const FormFields& requestFields) {
  FormFields parameters = requestFields;
  for (const auto& [name, value] : header.entries)
    if (name != "oauth_signature") parameters.emplace_back(name, value);
  return parameters;
}

std::string oauthExpectedSignature(std::string_view method, std::string_view baseURL,
                                   const FormFields& parameters, std::string_view consumerSecret,
                                   std::string_view tokenSecret) {
  std::vector<std::pair<std::string, std::string>> encoded;
  for (const auto& [name, value] : parameters)
    encoded.emplace_back(oauthPercentEncoded(name), oauthPercentEncoded(value));
  // Pairs compare by encoded name, then by encoded value, which orders repeated names as the
  // signature needs.
  std::sort(encoded.begin(), encoded.end());
  std::string joined;
  for (const auto& [name, value] : encoded) {
    if (!joined.empty()) joined += '&';
    joined += name + "=" + value;
  }
  std::string upper(method);
  for (char& c : upper) c = g_ascii_toupper(c);
  const std::string base = upper + "&" + oauthPercentEncoded(baseURL) + "&" + oauthPercentEncoded(joined);
  // With an empty token secret, the key is the encoded consumer secret followed by a lone '&'.
  const std::string key = oauthPercentEncoded(consumerSecret) + "&" + oauthPercentEncoded(tokenSecret);
  const auto digest = crypto::hmacSha1(crypto::bytesOf(key), crypto::bytesOf(base));
  // The 20-byte HMAC-SHA1 digest becomes 28 Base64 characters.
  gchar* text = g_base64_encode(digest.data(), digest.size());
  std::string signature(text);
  g_free(text);
  return signature;
}

bool oauthSignatureMatches(const OAuthHeader& header, std::string_view method, std::string_view baseURL,
                           const FormFields& requestFields, std::string_view consumerSecret,
                           std::string_view tokenSecret) {
  const std::string* sent = header.find("oauth_signature");
  // Short-circuiting makes each find result be checked before it is dereferenced.
  return sent && header.find("oauth_signature_method") &&
         *header.find("oauth_signature_method") == "HMAC-SHA1" &&
         *sent == oauthExpectedSignature(method, baseURL, oauthSignedParameters(header, requestFields),
                                         consumerSecret, tokenSecret);
}

}  // namespace share_fakes
