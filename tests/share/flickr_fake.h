// The photo service played on loopback for the tests: the fake service answering the REST methods and the
// upload from the fixtures in tests/fixtures/share/flickr, with the service's hosts pointed at it while it
// lives. As the service does, it checks the signature of every call it receives: the signature is
// recomputed here from the parameters as they arrived (the query of a REST call, the text parts of an
// upload) and every mismatch is kept for the test to read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/share/fakes/fake_service.h"

namespace share_test {

inline constexpr const char* kTestAPIKey = "7d3a9c41e0b26f58a1c4e97d20b5f3a6";
inline constexpr const char* kTestSecret = "3e9f1b7a6c0d4852";
// The frob and the token of the fixtures.
inline constexpr const char* kFixtureFrob = "72157630000000001-5a1b2c3d4e5f6a7b-100001";
inline constexpr const char* kFixtureToken = "72157630000000002-9f8e7d6c5b4a3210";

// The signature the service expects of these parameters (every one but api_sig).
std::string expectedSignature(const share_fakes::FormFields& fields);
// The parameters of a REST call as the service reads them: its query.
share_fakes::FormFields restParameters(const share_fakes::RecordedRequest& request);
// The text parts of an upload, in order (the photo part left out).
share_fakes::FormFields uploadParameters(const share_fakes::RecordedRequest& request);

class FlickrFake {
 public:
  // Routes every method the program calls to its fixture, and the upload to upload.xml, on a fake of its
  // own or on one that serves other services too.
  FlickrFake();
  explicit FlickrFake(share_fakes::FakeService& shared);
  ~FlickrFake();

 private:
  void route();
  std::unique_ptr<share_fakes::FakeService> owned_;

 public:
  share_fakes::FakeService& service;
  // One line per call whose signature was missing or wrong.
  std::vector<std::string> signatureFaults() const;
  // The calls of a method, in order, as their parameters.
  std::vector<share_fakes::FormFields> callsOf(const std::string& method) const;
  std::vector<share_fakes::RecordedRequest> uploads() const;
};

}  // namespace share_test
