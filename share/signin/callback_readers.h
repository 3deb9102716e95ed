// What a web sign-in reads from the browser's return to the callback address, one reader per kind of
// sign-in. A reader is given the callback as the service's redirect would have been (the service's
// callback address, then the query or "#" and the fragment), already known to begin with the callback
// address and to hold no "oauth_problem=", and says what the dialog does with it.
#pragma once

#include <functional>
#include <string>

namespace quilt {

struct CallbackReading {
  enum Kind {
    NoResult,   // nothing to report: the dialog stays open
    Result,     // `value` is the verifier or the token
    Refused,    // the user refused: reported as a cancel
    Malformed,  // `value` says what is wrong (never the callback's content)
  };
  Kind kind = NoResult;
  std::string value;
};

using CallbackReader = std::function<CallbackReading(const std::string& callbackURL)>;

// OAuth 1.0: with "oauth_verifier=", the text from the first "oauth_token=" on is split at "&" and "=";
// the result is the verifier, provided the token is `requestToken` (as sent or percent-encoded).
CallbackReading readOAuthVerifier(const std::string& callbackURL, const std::string& requestToken);

// OAuth 2 implicit grant: with "access_token=", the text from the first "access_token=" on is split at
// "&" and each piece at its first "="; the result is the last access token, still percent-encoded as it
// came ("=" in it included).
CallbackReading readImplicitGrantToken(const std::string& callbackURL);

// The user-agent flow: with "access_token=", the text after its first occurrence up to the next "&" (or
// the end), percent escapes replaced as UTF-8; otherwise "error_reason=" is a refusal.
CallbackReading readUserAgentToken(const std::string& callbackURL);

}  // namespace quilt
