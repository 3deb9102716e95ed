// Reading an "Authorization: OAuth ..." header back and checking its signature the way an OAuth 1.0
// provider does (RFC 5849), with an HMAC-SHA1 of its own rather than the one the requests are signed with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/share/fakes/form_body.h"

namespace share_fakes {

struct OAuthHeader {
  std::optional<std::string> realm;
  FormFields entries;  // the other entries in the order sent, values percent-decoded

  const std::string* find(std::string_view name) const;
};

// `OAuth name="value", name="value"` (blanks after the commas optional). Nothing unless it starts with
// "OAuth ", every entry is name="value" with a well-encoded value, and no name repeats.
std::optional<OAuthHeader> parseOAuthAuthorization(std::string_view header);

// RFC 5849 3.6: letters, digits and "-._~" as they are, every other byte as "%XX" in upper case.
std::string oauthPercentEncoded(std::string_view text);

// The HMAC-SHA1 signature (Base64) of the request: the method, the base URL (scheme, host, port and
// path) and the parameters (the header's entries but realm and oauth_signature, plus the query's and a
// URL-encoded form body's fields), sorted and joined as RFC 5849 3.4.1 says.
std::string oauthExpectedSignature(std::string_view method, std::string_view baseURL,
                                   const FormFields& parameters, std::string_view consumerSecret,
                                   std::string_view tokenSecret);

// The parameters a provider signs for this header and the request's other fields.
FormFields oauthSignedParameters(const OAuthHeader& header, const FormFields& requestFields);

// True when the header's oauth_signature is the one recomputed for the request.
bool oauthSignatureMatches(const OAuthHeader& header, std::string_view method, std::string_view baseURL,
                           const FormFields& requestFields, std::string_view consumerSecret,
                           std::string_view tokenSecret);

}  // namespace share_fakes
