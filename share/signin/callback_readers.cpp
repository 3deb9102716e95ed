/*
 * Turns the address the browser came back to into a CallbackReading, with one reader per kind of
 * sign-in. Each reader first looks for its own marker field and returns an empty reading
 * (NoResult) if it is absent. Otherwise it cuts out the verifier or token, or returns a Malformed
 * reason that names the fault without quoting the callback.
 */
#include "share/signin/callback_readers.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "share/kit/reply_parsing.h"
#include "share/kit/url_encoding.h"

namespace quilt {

namespace {

CallbackReading malformed(std::string reason) {
  return {CallbackReading::Malformed, std::move(reason)};
}

// The value of the last piece named `name` when the text is split at "&" and each piece at its first "=":
// a token may end in "=" (Base64 padding), which a piece of exactly two parts would lose.
std::optional<std::string_view> lastFieldNamed(std::string_view text, std::string_view name) {
  std::optional<std::string_view> value;
  // The bound is <= so that a text ending in "&" still visits its empty last piece. Once the last
  // piece is read, start jumps past size and the loop ends.
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('&', start), text.size());
    const std::string_view piece = text.substr(start, end - start);
    const size_t equals = piece.find('=');
    // Only the first "=" splits a piece, so "access_token=ab==" gives "ab==". A later piece with
    // the same name replaces the value, so the last one wins. A piece without "=" is skipped.
    if (equals != std::string_view::npos && piece.substr(0, equals) == name) value = piece.substr(equals + 1);
    start = end + 1;
  }
  return value;
}

}  // namespace

CallbackReading readOAuthVerifier(const std::string& callbackURL, const std::string& requestToken) {
  // With no verifier anywhere the browser has not come back with an answer, and NoResult keeps the
  // dialog open.
  if (callbackURL.find("oauth_verifier=") == std::string::npos) return {};
  const size_t start = callbackURL.find("oauth_token=");
  if (start == std::string::npos) return malformed("the verifier came without its token");
  // Only the text from the first "oauth_token=" on is parsed, so whatever comes before it plays no
  // part.
  const ReplyFields fields = parseAmpersandQuery(std::string_view(callbackURL).substr(start));
  const auto token = fields.find("oauth_token");
  const auto verifier = fields.find("oauth_verifier");
  if (token == fields.end() || verifier == fields.end())
    return malformed("the token or the verifier is malformed");
  // The browser must come back for the request token the page was opened for.
  if (token->second != requestToken && decode_url(token->second) != requestToken)
    return malformed("the verifier is for another request token");
  return {CallbackReading::Result, verifier->second};
}

CallbackReading readImplicitGrantToken(const std::string& callbackURL) {
  const size_t start = callbackURL.find("access_token=");
  if (start == std::string::npos) return {};
  const auto token = lastFieldNamed(std::string_view(callbackURL).substr(start), "access_token");
  // An empty value, as in "access_token=&x=1", counts as Malformed and not as NoResult.
  if (!token || token->empty()) return malformed("the access token is malformed");
  return {CallbackReading::Result, std::string(*token)};
}

CallbackReading readUserAgentToken(const std::string& callbackURL) {
  static constexpr std::string_view kToken = "access_token=";
  const size_t start = callbackURL.find(kToken);
  if (start == std::string::npos) {
    // "error_reason=" counts only when there is no token at all; it becomes Refused.
    if (callbackURL.find("error_reason=") != std::string::npos) return {CallbackReading::Refused, {}};
    return {};
  }
  const size_t from = start + kToken.size();
  const size_t end = callbackURL.find('&', from);
  // A length of npos takes the rest of the text. For example, "#access_token=a%20b&expires_in=0"
  // gives "a%20b", which decodes to "a b". A decode that fails has no value and is Malformed.
  const auto token =
      decode_url(std::string_view(callbackURL).substr(from, end == std::string::npos ? end : end - from));
  if (!token || token->empty()) return malformed("the access token is malformed");
  return {CallbackReading::Result, *token};
}

}  // namespace quilt
