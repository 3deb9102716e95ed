// Fuzz target for the readers of the microblog services' replies: the Twitter sign-in's name=value pairs,
// the status update's outcome, the image hosts' addresses, Me2Day's elements and the older Tumblr view's
// post number. Any bytes give an answer of the reader's kind, and each answer is one the bytes can hold.
// The corpus in microblog_reply_corpus/ is replayed by ctest in every build.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "share/services/legacy_tumblr.h"
#include "share/services/me2day.h"
#include "share/services/twitter_image_hosts.h"
#include "share/services/twitter_requests.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::span<const uint8_t> bytes(data, size);

  const auto authData = quilt::parsingAccessToken(text);
  for (const auto& [name, value] : authData)
    fuzzCheck(name.size() + value.size() < size, "a pair within the reply");
  if (quilt::signedIn(authData))
    fuzzCheck(text.find("oauth_token") != std::string_view::npos || text.find('%') != std::string_view::npos,
              "signed in only with a token named");

  const int outcome = quilt::twitterStatusOutcome(bytes);
  fuzzCheck(outcome == quilt::kTwitterPosted || outcome == quilt::kTwitterRefused ||
                outcome == quilt::kTwitterDuplicate,
            "one of the three outcomes");
  if (outcome != quilt::kTwitterRefused) fuzzCheck(text.find("id") != std::string_view::npos, "an id node");

  for (const auto& host : quilt::imageHosts())
    if (const auto address = quilt::imageHostAddress(host, bytes))
      fuzzCheck(!address->empty(), "an address has text");

  for (const char* element : {"url", "token", "description", "photoUrl", "code"})
    if (quilt::me2DayReplyValue(bytes, element))
      fuzzCheck(text.find(element) != std::string_view::npos, "its element");

  if (quilt::checkIfResonseIsPhotoId(text))
    fuzzCheck(text.find_first_of("0123456789") != std::string_view::npos, "a number has a digit");
  return 0;
}
