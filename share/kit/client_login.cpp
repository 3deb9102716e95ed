#include "share/kit/client_login.h"

#include <array>
#include <map>

#include "foundation/service_endpoints.h"
#include "share/kit/account_store.h"
#include "share/kit/reply_status.h"
#include "share/kit/url_encoding.h"

namespace quilt {

namespace {

constexpr std::array<ClientLoginRefusal, 9> kRefusals = {{
    {"BadAuthentication", "ERROR_LOGIN_ERROR_MSG"},
    {"NotVerified", "ERROR_NOT_VERIFIED"},
    {"TermsNotAgreed", "ERROR_TERMS_NOT_AGREED"},
    {"CaptchaRequired", "ERROR_LOGIN_ERROR_MSG"},
    {"Unknown", "ERROR_UNKNOWN"},
    {"AccountDeleted", "ERROR_ACCOUNT_DELETED"},
    {"AccountDisabled", "ERROR_ACCOUNT_DISABLED"},
    {"ServiceDisabled", "ERROR_SERVICE_DISABLED"},
    {"ServiceUnavailable", "ERROR_SERVICE_UNAVAILABLE"},
}};

constexpr std::string_view kErrorMarker = "Error=";

}  // namespace

std::span<const ClientLoginRefusal> clientLoginRefusals() {
  return kRefusals;
}

const ClientLoginRefusal* clientLoginRefusal(std::string_view reply) {
  if (reply.find(kErrorMarker) == std::string_view::npos) return nullptr;
  for (const ClientLoginRefusal& refusal : kRefusals)
    if (reply.find(refusal.code) != std::string_view::npos) return &refusal;
  return nullptr;
}

std::optional<std::string> clientLoginToken(std::string_view reply) {
  // The service's answer is lines of "Key=value", each ended by a line feed; a line without its end is a
  // reply cut off, whose token may be cut as well.
  std::map<std::string_view, std::string_view> lines;
  while (!reply.empty()) {
    const size_t end = reply.find('\n');
    if (end == std::string_view::npos) break;
    std::string_view line = reply.substr(0, end);
    reply.remove_prefix(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const size_t equals = line.find('=');
    if (equals != std::string_view::npos) lines.try_emplace(line.substr(0, equals), line.substr(equals + 1));
  }
  for (std::string_view key : {"SID", "LSID"})
    if (!lines.contains(key)) return std::nullopt;
  const auto auth = lines.find("Auth");
  // The token is the rest of its line: it goes into a header field, where a line break must never reach.
  if (auth == lines.end() || auth->second.empty() || auth->second.find('\r') != std::string_view::npos)
    return std::nullopt;
  return std::string(auth->second);
}

net::HttpRequest clientLoginRequest(const ClientLoginService& service, const std::string& email,
                                    const std::string& password) {
  const std::string source = std::string(service.source) + std::to_string(kClientLoginSourceNumber);
  const std::string form = "accountType=GOOGLE&Email=" + encode_url(email) +
                           "&Passwd=" + encode_url(password) + "&service=" + service.name +
                           "&source=" + encode_url(source);
  net::HttpRequest request;
  request.method = "POST";
  request.url = serviceEndpoint(kGoogleAccountHostSetting, kClientLoginPath);
  request.timeoutSeconds = 30;
  request.body.assign(form.begin(), form.end());
  request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  request.headers.emplace_back("Content-Length", std::to_string(request.body.size()));
  return request;
}

std::string googleLoginAuthorization(const std::string& token) {
  return "GoogleLogin auth=" + token;
}

ClientLogin::Outcome ClientLogin::login(const std::string& email, const std::string& password) {
  Outcome outcome;
  const WebResult reply = sendWebRequest(clientLoginRequest(service_, email, password));
  std::lock_guard lock(mutex_);
  // Each login stands for the account just typed: whatever an earlier login left is given up first, so a
  // login that fails never lets another account's token serve.
  token_.reset();
  if (!reply) {
    outcome.failure = reply.error();
    return outcome;
  }
  const std::string text = reply->bodyText();
  if ((outcome.refusal = clientLoginRefusal(text))) return outcome;
  // Only the service's answer of success carries a token; an error page that happens to hold the
  // markers does not.
  const bool success = isSuccessStatus(*reply);
  if (auto token = clientLoginToken(text); token && success)
    token_ = std::move(token);
  else
    outcome.failure = WebError::ofReply(success ? WebErrorKind::MalformedReply : WebErrorKind::HttpStatus,
                                        reply->statusCode, "no token in the login's reply");
  outcome.signedIn = token_.has_value();
  outcome.token = token_;
  return outcome;
}

std::optional<std::string> ClientLogin::token() const {
  std::lock_guard lock(mutex_);
  return token_;
}

bool storeClientLoginAccount(const std::string& databasePath, const std::string& table,
                             const std::string& email, const std::string& password) {
  const AccountStore store(databasePath);
  store.checkDB(table);
  const bool idStored = store.setToDB(table, "id", email, false);
  return store.setToDB(table, "pass", password, true) && idStored;
}

}  // namespace quilt
