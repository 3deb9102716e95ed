// Fuzz target for the readers of a sign-in's return from the service's authorise page: the OAuth 1.0
// verifier, the implicit grant's token and the user-agent flow's token, each read from the address the
// service redirected the browser to. Any bytes give one of the four readings; a result is a piece the
// address holds whole (the user-agent token decoded to UTF-8), and a malformed one names no part of it.
// The bytes are also read as the query of a return to the loopback callback: whatever query the callback
// lets through to the flows whose token comes in the fragment, neither of their readers finds a token in it.
// The corpus in sign_in_redirect_corpus/ is replayed by ctest in every build.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/property_list.h"
#include "platform/net/web_auth_callback.h"
#include "share/kit/url_encoding.h"
#include "share/signin/callback_readers.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

constexpr const char* kRequestToken = "req+tok/1";
constexpr const char* kCallback = "http://graph.example.com/oauth/login_success.html";

bool holds(const std::string& address, const std::string& piece) {
  return address.find(piece) != std::string::npos;
}

// A piece of the address between "=" and the next "&" or the end: no separator inside.
bool onePiece(const std::string& value) {
  return value.find('&') == std::string::npos && value.find('=') == std::string::npos;
}

void checkMalformed(const quilt::CallbackReading& reading) {
  if (reading.kind != quilt::CallbackReading::Malformed) return;
  fuzzCheck(!reading.value.empty(), "a malformed reading says why");
  fuzzCheck(!holds(reading.value, "oauth_") && !holds(reading.value, "access_token="),
            "the reason repeats nothing of the address");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string address(reinterpret_cast<const char*>(data), size);

  const quilt::CallbackReading verifier = quilt::readOAuthVerifier(address, kRequestToken);
  checkMalformed(verifier);
  if (verifier.kind == quilt::CallbackReading::Result) {
    fuzzCheck(onePiece(verifier.value), "the verifier is one piece");
    fuzzCheck(holds(address, "oauth_verifier=" + verifier.value), "the verifier stands in the address");
    fuzzCheck(holds(address, std::string("oauth_token=") + kRequestToken) ||
                  holds(address, "oauth_token=" + quilt::encode_url(kRequestToken)) || holds(address, "%"),
              "only for the request token");
  }
  fuzzCheck(verifier.kind != quilt::CallbackReading::Refused, "OAuth 1.0 has no refusal here");
  if (!holds(address, "oauth_verifier="))
    fuzzCheck(verifier.kind == quilt::CallbackReading::NoResult, "none");

  const quilt::CallbackReading grant = quilt::readImplicitGrantToken(address);
  checkMalformed(grant);
  if (grant.kind == quilt::CallbackReading::Result) {
    fuzzCheck(!grant.value.empty() && grant.value.find('&') == std::string::npos, "the token is one piece");
    fuzzCheck(holds(address, "access_token=" + grant.value), "the token stands in the address as it came");
  }
  if (!holds(address, "access_token=")) fuzzCheck(grant.kind == quilt::CallbackReading::NoResult, "none");

  const quilt::CallbackReading userAgent = quilt::readUserAgentToken(address);
  checkMalformed(userAgent);
  if (userAgent.kind == quilt::CallbackReading::Result) {
    fuzzCheck(!userAgent.value.empty(), "a token is never empty");
    fuzzCheck(core::isValidUtf8(userAgent.value), "the decoded token is UTF-8");
    fuzzCheck(userAgent.value.size() <= size, "no token longer than the address");
  }
  if (userAgent.kind == quilt::CallbackReading::Refused)
    fuzzCheck(!holds(address, "access_token=") && holds(address, "error_reason="),
              "a refusal only when named");

  if (!net::queryCarriesToken(address)) {
    const std::string returned = std::string(kCallback) + "?" + address;
    fuzzCheck(quilt::readImplicitGrantToken(returned).kind != quilt::CallbackReading::Result &&
                  quilt::readUserAgentToken(returned).kind != quilt::CallbackReading::Result,
              "no token from a query the callback lets through");
  }
  return 0;
}
