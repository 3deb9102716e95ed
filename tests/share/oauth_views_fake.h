// What the tests of the services that sign in with OAuth 1.0 in the browser share: the token endpoints of
// a provider served by the loopback fake (every signature checked as a provider checks it, fresh tokens
// for every round, an authorise page that signs the user in at once and sends the browser back with the
// verifier), and the check of a signed call with fields the provider signs beyond the standard ones.
#pragma once

#include <string>
#include <vector>

#include "tests/share/fakes/fake_service.h"
#include "tests/share/fakes/form_body.h"

namespace share_test {

class FakeOAuthProvider {
 public:
  // Serves prefix + "/request_token", "/authorize" and "/access_token" on the fake, for the consumer.
  FakeOAuthProvider(share_fakes::FakeService& fake, std::string prefix, std::string consumerKey,
                    std::string consumerSecret);

  // The tokens of a round (1 for the first sign-in, 2 for the next, ...).
  static std::string requestToken(int round) { return "req" + std::to_string(round) + "tok"; }
  static std::string requestSecret(int round) { return "req" + std::to_string(round) + "sec"; }
  static std::string verifier(int round) { return "ver" + std::to_string(round); }
  static std::string accessToken(int round) { return "acc" + std::to_string(round) + "tok"; }
  static std::string accessSecret(int round) { return "acc" + std::to_string(round) + "sec"; }

  int rounds() const { return rounds_; }
  // The token steps whose signature did not hold, by path.
  const std::vector<std::string>& refused() const { return refused_; }
  // Refuses the access token step from now on (a reply without the token).
  void refuseAccess(bool refuse) { refuseAccess_ = refuse; }

 private:
  share_fakes::FakeService& fake_;
  std::string prefix_, consumerKey_, consumerSecret_;
  int rounds_ = 0;
  bool refuseAccess_ = false;
  std::vector<std::string> refused_;
};

// Whether the request's Authorization header is signed for its method and the address (without query),
// by the consumer secret and the token secret, over the header's entries, the query, a URL-encoded body
// and the `extra` fields. Also that the header names the consumer key.
bool oauthSignedRequest(const share_fakes::RecordedRequest& request, const std::string& url,
                        const std::string& consumerKey, const std::string& consumerSecret,
                        const std::string& tokenSecret, const share_fakes::FormFields& extra = {});

}  // namespace share_test
