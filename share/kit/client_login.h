// Google's account login (ClientLogin) for the web albums and the blogs: an e-mail and a password are
// posted once to the account service, and the "Auth=" token of the reply authorises the later Atom
// requests ("Authorization: GoogleLogin auth=TOKEN"). Every view that signs in to Google uses this one
// piece: the request, the nine refusals with their alert texts, the token reader, the token held after a
// successful login only, and the account row written after a success.
//
// The password travels in the form body only (never in a URL or a log line). Usable from any thread.
#pragma once

#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/net/http_types.h"
#include "share/kit/web_error.h"

namespace quilt {

inline constexpr const char* kClientLoginPath = "/accounts/ClientLogin";

// The service a login is for and the identifier the application gives itself for it.
struct ClientLoginService {
  const char* name;    // "service=" of the form
  const char* source;  // followed by kClientLoginSourceNumber in "source="
};
inline constexpr ClientLoginService kWebAlbumLoginService{"lh2", "Larkstone-Quiltorama-1.0"};
inline constexpr ClientLoginService kBlogLoginService{"blogger", "Larkstone-Quiltorama-1.4"};
inline constexpr int kClientLoginSourceNumber = 1;

// A refusal the account service names after "Error=", with what the user is told (a strings key).
struct ClientLoginRefusal {
  const char* code;
  const char* messageKey;
};

// The nine refusals, in the order a reply is searched for them.
std::span<const ClientLoginRefusal> clientLoginRefusals();

// The refusal a reply names: nothing when it holds no "Error=", or holds it with none of the nine codes
// (then it also holds no token). A captcha challenge reads as a wrong user name or password.
const ClientLoginRefusal* clientLoginRefusal(std::string_view reply);

// The token of a reply whose lines (each ended by a line feed, CR LF too) include "SID=", "LSID=" and
// "Auth=": the rest of the first "Auth=" line. Nothing when a line is missing, the token is empty, or the
// reply is no such lines (a web page, a reply cut off within its "Auth=" line).
std::optional<std::string> clientLoginToken(std::string_view reply);

// The form POST to the account host (a setting): "accountType=GOOGLE&Email=..&Passwd=..&service=..&
// source=..", the e-mail and password percent-encoded, with its Content-Type and Content-Length.
net::HttpRequest clientLoginRequest(const ClientLoginService& service, const std::string& email,
                                    const std::string& password);

// "GoogleLogin auth=TOKEN": the Authorization of every request to the albums and the blogs.
std::string googleLoginAuthorization(const std::string& token);

// One view's login to one service, with the token it holds between logins.
class ClientLogin {
 public:
  explicit ClientLogin(ClientLoginService service) : service_(service) {}

  struct Outcome {
    bool signedIn = false;                        // this login's reply gave a token, which is held now
    std::optional<std::string> token;             // that token
    const ClientLoginRefusal* refusal = nullptr;  // the service refused: the caller alerts with it
    std::optional<WebError> failure;              // no reply, or a reply without a token and no refusal
  };

  // Sends the login on the calling worker thread. The held token is given up first: only a 2xx reply
  // with a token signs in. A refusal, an error page, a reply without a token or no reply at all leaves
  // no token, so a failed login never serves with an earlier login's token (another account's, maybe).
  Outcome login(const std::string& email, const std::string& password);

  std::optional<std::string> token() const;
  const ClientLoginService& service() const { return service_; }

 private:
  const ClientLoginService service_;
  mutable std::mutex mutex_;
  std::optional<std::string> token_;
};

// After a successful login with typed credentials: the account table's "id" (the e-mail as typed) and
// "pass" (the password, enciphered). False when one could not be written.
bool storeClientLoginAccount(const std::string& databasePath, const std::string& table,
                             const std::string& email, const std::string& password);

}  // namespace quilt
