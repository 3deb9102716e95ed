// Fuzz target for what a sign-in's loopback callback takes from a request: the input is a request head,
// a blank line and a body. Any bytes must be read without harm; a post that is taken must hold only the
// session's state and a printable fragment within the size limit, written back as it came; a query that
// names "access_token" in any letter case is known to carry a token.
// The corpus in sign_in_callback_corpus/ is replayed by ctest in every build.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/web_auth_callback.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr std::string_view kState = "q8Zr-3_kLmN0pQrStUvWxy";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find("\r\n\r\n");
  const std::string_view body = split == std::string_view::npos ? input : input.substr(split + 4);
  if (split != std::string_view::npos) {
    if (const auto head = net::parseRequestHead(input.substr(0, split))) {
      net::isAddressedTo(*head, "127.0.0.1:4711");
      net::comesFromOrigin(*head, "http://127.0.0.1:4711");
      std::string lowered = head->query;
      std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                     [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
      fuzzCheck(net::queryCarriesToken(head->query) == (lowered.find("access_token") != std::string::npos),
                "a token in the query is seen in any letter case");
    }
  }
  if (const auto fragment = net::postedFragment(body, kState)) {
    fuzzCheck(!fragment->empty() && fragment->size() <= net::kMaxPostedFragmentBytes, "fragment size");
    fuzzCheck(std::all_of(fragment->begin(), fragment->end(), [](char c) { return c > 0x20 && c < 0x7f; }),
              "fragment printable");
    fuzzCheck(net::callbackPostBody(kState, *fragment) == body, "the body is the state and the fragment");
  }
  return 0;
}
