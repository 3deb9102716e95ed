/*
 * Checks the OAuth 1.0 signature of a recorded request and serves a fake provider's three token
 * steps on a FakeService. The constructor registers handlers for prefix + "/request_token",
 * "/authorize" and "/access_token". Each round's tokens are derived from rounds_, which only the
 * request_token step raises, so the authorise and access steps match only when they follow that
 * round's request_token call. A failed signature or token check only appends the path to refused_
 * and still gets a normal reply; only refuseAccess_ changes a reply, making the access step answer
 * 401.
 */
#include "tests/share/oauth_views_fake.h"

#include "share/kit/reply_parsing.h"
#include "share/kit/url_encoding.h"
#include "tests/share/fakes/oauth_header.h"

namespace share_test {

using share_fakes::CannedReply;
using share_fakes::RecordedRequest;

// Returns false when the Authorization header is absent, does not parse, or names another consumer
// key; only then is the signature itself compared.
bool oauthSignedRequest(const RecordedRequest& request, const std::string& url,
                        const std::string& consumerKey, const std::string& consumerSecret,
                        const std::string& tokenSecret, const share_fakes::FormFields& extra) {
  const auto header = request.header("Authorization");
  if (!header) return false;
  const auto parsed = share_fakes::parseOAuthAuthorization(*header);
  if (!parsed) return false;
  const std::string* key = parsed->find("oauth_consumer_key");
  if (!key || *key != consumerKey) return false;
  // The signature base takes the request's own form fields followed by `extra`, the fields the
  // provider signs beyond the standard ones.
  share_fakes::FormFields fields = request.formFields();
  fields.insert(fields.end(), extra.begin(), extra.end());
  return share_fakes::oauthSignatureMatches(*parsed, request.method, url, fields, consumerSecret,
                                            tokenSecret);
}

FakeOAuthProvider::FakeOAuthProvider(share_fakes::FakeService& fake, std::string prefix,
                                     std::string consumerKey, std::string consumerSecret)
    : fake_(fake),
      prefix_(std::move(prefix)),
      consumerKey_(std::move(consumerKey)),
      consumerSecret_(std::move(consumerSecret)) {
  // The signature is checked with an empty token secret because no token exists yet at this step.
  // rounds_ rises after the check, so the first call replies with req1tok and req1sec, and the
  // second with req2tok and req2sec.
  fake_.onPath(prefix_ + "/request_token", [this](const RecordedRequest& request) {
    if (!oauthSignedRequest(request, fake_.url(prefix_ + "/request_token"), consumerKey_, consumerSecret_,
                            ""))
      refused_.push_back(request.path);
    ++rounds_;
    return CannedReply::text(200, "oauth_token=" + requestToken(rounds_) + "&oauth_token_secret=" +
                                      requestSecret(rounds_) + "&oauth_callback_confirmed=true");
  });
  // Signs the user in at once: back to the callback with the request token and the verifier.
  fake_.onPath(prefix_ + "/authorize", [this](const RecordedRequest& request) {
    const auto query = quilt::parseAmpersandQuery(request.query);
    CannedReply redirect = CannedReply::text(302, "");
    const auto callback = query.find("oauth_callback");
    const auto token = query.find("oauth_token");
    if (callback == query.end() || token == query.end()) return CannedReply::text(400, "no callback");
    redirect.headers.emplace_back("Location", quilt::decode_url(callback->second).value_or("") +
                                                  "?oauth_token=" + token->second +
                                                  "&oauth_verifier=" + verifier(rounds_));
    return redirect;
  });
  fake_.onPath(prefix_ + "/access_token", [this](const RecordedRequest& request) {
    // A missing header is parsed as "", so token and sentVerifier stay null and the request is
    // refused.
    const auto header = share_fakes::parseOAuthAuthorization(request.header("Authorization").value_or(""));
    const std::string* token = header ? header->find("oauth_token") : nullptr;
    const std::string* sentVerifier = header ? header->find("oauth_verifier") : nullptr;
    // The call must be signed with this round's request secret and carry this round's request
    // token and verifier; any mismatch is recorded in refused_.
    if (!oauthSignedRequest(request, fake_.url(prefix_ + "/access_token"), consumerKey_, consumerSecret_,
                            requestSecret(rounds_)) ||
        !token || *token != requestToken(rounds_) || !sentVerifier || *sentVerifier != verifier(rounds_))
      refused_.push_back(request.path);
    // The refusal is checked after the recording, so a refused access step still notes bad
    // signatures.
    if (refuseAccess_) return CannedReply::text(401, "oauth_problem=token_rejected");
    return CannedReply::text(
        200, "oauth_token=" + accessToken(rounds_) + "&oauth_token_secret=" + accessSecret(rounds_));
  });
}

}  // namespace share_test
