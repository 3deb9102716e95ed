// Every web service the share screen and the tray's imports talk to, played by one loopback fake: each
// service's host settings point at it (under a path of the service's own where two would share a path),
// and it answers each call by its path, its XML-RPC method (told apart by the blog's path) or its Flickr
// method. The OAuth token steps, the authorise pages and the xAuth sign-in are the standard provider's
// (tests/share/oauth_provider), reached through the fake, which hands them on unchanged; the calls
// signed with its tokens are checked by it afterwards. Every secret that passed through (the tokens the
// provider and the fake issued, the verifiers, the signatures, the consumer secrets) is gathered, so that
// a test can look for them where they must not be.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/share/fakes/fake_service.h"
#include "tests/share/flickr_fake.h"
#include "tests/share/oauth_provider_client.h"

namespace services_road {

// The blog the fake plays for the blog services: its categories, and the post's address.
inline constexpr const char* kEgloosBlog = "quilts";
inline constexpr const char* kTumblrBlog = "quilts.tumblr.com";

class ServicesFake {
 public:
  ServicesFake();
  ~ServicesFake();
  ServicesFake(const ServicesFake&) = delete;
  ServicesFake& operator=(const ServicesFake&) = delete;

  // Starts the OAuth provider and points every service host at the fake: 0, share_test::kProviderSkipped
  // where the provider's packages are missing, or 1.
  int start();

  share_fakes::FakeService& service() { return fake_; }
  share_test::OAuthProvider& provider() { return provider_; }
  share_test::FlickrFake& flickr() { return *flickr_; }
  // The address of a service's part of the fake ("/twitter" gives "http://127.0.0.1:N/twitter").
  std::string url(const std::string& path) const { return fake_.url(path); }

  // The user names and passwords the road types, by service.
  static constexpr const char* kTwitterUser = "quilt maker";
  static constexpr const char* kTwitterPassword = "tw-P4ss w0rd|quilt";

  // The calls that reached the fake signed with an OAuth access token, each checked by the provider, and
  // the blog's category reads, which must go unsigned: one line per call refused.
  std::vector<std::string> refusedSignedCalls();
  // Every secret the fake and the provider issued or the road's requests carried: tokens, token secrets,
  // verifiers, signatures, session keys and the consumer secrets of the settings.
  std::set<std::string> secretsSeen() const;
  // Adds a secret the test typed (a password).
  void addSecret(const std::string& secret) { secrets_.insert(secret); }

 private:
  void pointHosts();
  void routeProviderSteps();
  void routeTwitter();
  void routeFacebook();
  void routeGoogle();
  void routeBlogs();
  void routeOthers();
  // The request sent on to the provider at its path (the same method, header fields and body), its answer
  // as the fake's; the secrets in the answer are kept.
  share_fakes::CannedReply handOn(const share_fakes::RecordedRequest& request, const std::string& path);
  void keepSecretsOfForm(const std::string& form);

  share_fakes::FakeService fake_;
  share_test::OAuthProvider provider_;
  std::unique_ptr<share_test::FlickrFake> flickr_;
  std::set<std::string> secrets_;
  size_t checkedSignedCalls_ = 0;
};

}  // namespace services_road
