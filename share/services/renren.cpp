/*
 * Signs the user in through a browser dialog and posts the collage to the social network.
 * loginClicked builds the authorise address and opens the dialog. When the dialog hands back an
 * access token, renrenSessionKey cuts the session key out of it, and setToken keeps the key in
 * memory and under "token" in the table. uploadWork captures that key and the caption, sends the
 * signed multipart call from renrenUploadRequest, and turns the reply into 201 or 400 through
 * renrenPhotoId, which reads either the JSON or the XML form.
 */
#include "share/services/renren.h"

#include "foundation/service_settings.h"
#include "platform/core/log.h"
#include "share/kit/account_store.h"
#include "share/kit/json_parser.h"
#include "share/kit/multipart_form.h"
#include "share/kit/oauth_signing.h"
#include "share/kit/url_encoding.h"
#include "share/kit/web_error.h"
#include "share/kit/web_request.h"
#include "share/kit/xml_events.h"
#include "share/kit/xpath_query.h"
#include "share/signin/sign_out.h"

namespace quilt {

namespace {

// The only key this view stores: getDatabase reads it, setToken writes it and clearLogin names it
// for the sign-out.
constexpr const char* kTokenKey = "token";

// The "pid" of a whole photos_upload_response document, the answer the service writes when the call names
// no format. Its refusal (an error_response, or an error_code anywhere) and any other document give nothing.
// Names are matched whatever namespace the service declares for them.
std::optional<std::string> photoIdOfXmlReply(std::span<const uint8_t> reply) {
  // A cut or empty reply stops here, before any query runs on it.
  if (!isWholeXmlDocument(reply)) return std::nullopt;
  // The error query searches the whole document, so an error_code nested anywhere counts as a
  // refusal, while the pid must be a direct child of the root element.
  const auto errors = queryXMLData(reply, "//*[local-name()='error_code']");
  const auto pids = queryXMLData(reply, "/*[local-name()='photos_upload_response']/*[local-name()='pid']");
  // A query that fails outright counts like one that finds the wrong nodes: no id.
  if (!errors || !errors->empty() || !pids || pids->empty()) return std::nullopt;
  // Only the first pid is taken, and only when it has text.
  auto id = pids->front().nodeContent;
  if (!id || id->empty()) return std::nullopt;
  return id;
}

// The "pid" of a JSON object that names no "error_code".
std::optional<std::string> photoIdOfJsonReply(std::string_view text) {
  const auto value = SBJsonParser().objectWithString(text);
  // A reply that parses to an array or a scalar has no object and gives nothing.
  const JsonObject* object = value ? value->asObject() : nullptr;
  // The service's refusal names its error code; no photo comes with it.
  if (!object || object->find("error_code")) return std::nullopt;
  const JsonValue* pid = object->find("pid");
  auto id = pid ? pid->asText() : std::nullopt;
  if (!id || id->empty()) return std::nullopt;
  return id;
}

std::string redirectAddress() {
  return serviceEndpoint(kRenRenAuthHostSetting, "/oauth/login_success.html");
}

}  // namespace

// The redirect address goes in as given, unescaped; for redirect R the query is ?client_id=<API
// key>&response_type=token&redirect_uri=R&display=touch&scope=photo_upload.
std::string renrenAuthorizeURL(const std::string& redirectURI) {
  return serviceEndpoint(kRenRenAuthHostSetting, "/oauth/authorize") +
         "?client_id=" + serviceSetting(kRenRenAPIKeySetting) +
         "&response_type=token&redirect_uri=" + redirectURI + "&display=touch&scope=photo_upload";
}

std::optional<std::string> renrenSessionKey(const std::string& accessToken) {
  const auto decoded = decode_url(accessToken);
  if (!decoded) return std::nullopt;
  // Traced: "a%7Cb%7Cc" decodes to "a|b|c", bar is 1, end is 3, and substr(2, 1) gives "b"; "a|b"
  // has no second bar and gives "b" to the end; "a||" gives an empty key and so nothing.
  const size_t bar = decoded->find('|');
  std::string key = *decoded;
  if (bar != std::string::npos) {
    const size_t end = decoded->find('|', bar + 1);
    key = decoded->substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
  }
  if (key.empty()) return std::nullopt;
  return key;
}

std::string renrenSignatureText(const std::string& apiKey, const std::string& callId,
                                const std::string& caption, const std::string& sessionKey,
                                const std::string& secretKey) {
  // The names run in sorted order and carry the same values the form fields send (aid 0, method
  // photos.upload, v 1.0), so a changed field needs the same change here or the signature no
  // longer matches.
  return "aid=0api_key=" + apiKey + "call_id=" + callId + "caption=" + caption +
         "method=photos.uploadsession_key=" + sessionKey + "v=1.0" + secretKey;
}

net::HttpRequest renrenUploadRequest(const std::string& sessionKey, const std::string& caption,
                                     const std::string& callId, const std::string& boundary,
                                     std::span<const uint8_t> jpeg) {
  const std::string apiKey = serviceSetting(kRenRenAPIKeySetting);
  // The signature is the hex MD5 of that text; the photo part added below is not part of it.
  const std::string sig = md5HexString(
      renrenSignatureText(apiKey, callId, caption, sessionKey, serviceSetting(kRenRenSecretKeySetting)));
  MultipartForm form(boundary);
  for (const auto& [name, value] :
       std::vector<std::pair<std::string, std::string>>{{"api_key", apiKey},
                                                        {"method", "photos.upload"},
                                                        {"call_id", callId},
                                                        {"v", "1.0"},
                                                        {"sig", sig},
                                                        {"session_key", sessionKey},
                                                        {"aid", "0"},
                                                        {"caption", caption}})
    form.addField(name, value);
  form.addFile("upload", std::vector<uint8_t>(jpeg.begin(), jpeg.end()), "larkstone.jpg", "image/jpeg");
  net::HttpRequest request;
  request.method = "POST";
  request.url = serviceEndpoint(kRenRenAPIHostSetting, "/restserver.do");
  request.timeoutSeconds = RenRen::kRequestTimeout;
  request.headers.emplace_back("Content-Type", form.contentType());
  request.body = form.body();
  request.headers.emplace_back("Content-Length", std::to_string(request.body.size()));
  return request;
}

std::optional<std::string> renrenPhotoId(std::span<const uint8_t> reply) {
  const std::string_view text(reinterpret_cast<const char*>(reply.data()), reply.size());
  // The service answers in XML unless the call asks for JSON: a reply that is no JSON is read as XML.
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Traced: a reply of two spaces and then {"pid":1} has "{" as its first non-blank character and
  // goes to JSON; an empty or all-blank reply has no first character and goes to the XML reader,
  // which rejects it.
  const bool json = first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
  return json ? photoIdOfJsonReply(text) : photoIdOfXmlReply(reply);
}

int renrenUploadResult(std::span<const uint8_t> reply) {
  return renrenPhotoId(reply) ? kUploadCreated : kUploadFailed;
}

RenRen::RenRen(const gfx::Rect& frame) : CaptionShareView(frame, captionLayout("Renren", kTable, 120)) {}

void RenRen::getDatabase() {
  const AccountStore store(databasePath());
  store.checkDB(kTable);
  oauthToken_ = store.getFromDB(kTable, kTokenKey, false);
  setLoginTitle();
}

void RenRen::setToken(const std::optional<std::string>& sessionKey) {
  // Memory and store get the same value, nothing included; the stored-login alert is raised only
  // when a key is being saved.
  oauthToken_ = sessionKey;
  const bool stored = AccountStore(databasePath()).setToDB(kTable, kTokenKey, sessionKey, false);
  if (sessionKey) alertUnlessLoginStored(stored);
  setLoginTitle();
}

void RenRen::clearLogin() {
  signOut(AccountStore(databasePath()),
          ServiceLogin{kTable, {kTokenKey}, "", serviceEndpoint(kRenRenAuthHostSetting, "/")});
  setToken(std::nullopt);
}

void RenRen::loginClicked() {
  // While signed in, the button signs out; otherwise any stale login is cleared before a fresh
  // dialog opens, and the keyboard stays hidden until the dialog disappears.
  if (isLogined()) return clearLogin();
  if (!checkAndAlertConnectionState()) return;
  showKeyboard(false);
  clearLogin();
  dialog_ = std::make_shared<RenRenOAuthDialog>();
  dialog_->setDelegate(std::static_pointer_cast<RenRen>(self()));
  dialog_->setCallbackURL(redirectAddress());
  // The service sends the browser back to the loopback address the dialog listens on.
  dialog_->setURL(renrenAuthorizeURL(dialog_->redirectURI()));
  dialog_->show();
}

void RenRen::RenRenOAuthDialogDidGetAccessToken(const std::shared_ptr<RenRenOAuthDialog>& dialog,
                                                const std::string& token) {
  const auto sessionKey = renrenSessionKey(token);
  if (!sessionKey) {
    core::log("RenRen: the access token holds no session key");  // the dialog stays for a cancel
    return;
  }
  core::log("RenRen: signed in");  // the token itself is a secret
  setToken(sessionKey);
  dialog->dismiss();
}

void RenRen::RenRenOAuthDialogDidDisappeared(const std::shared_ptr<RenRenOAuthDialog>&) {
  // Dropping the view's hold on the dialog lets a later sign-in make a new one; the keyboard comes
  // back because loginClicked hid it.
  dialog_.reset();
  showKeyboard(true);
}

std::function<int()> RenRen::uploadWork(const std::string& caption) {
  // The session key and caption are copied when the work is made, so a later sign-out does not
  // change an upload already built; signed out, the key is empty. The view pointer keeps the view
  // alive for the photo and the boundary.
  return [view = std::static_pointer_cast<RenRen>(self()), sessionKey = oauthToken_.value_or(""), caption] {
    const std::vector<uint8_t> jpeg = view->photoJPEG();
    // An error page is no upload, whatever it mentions.
    const WebResult reply = requireSuccessStatus(
        sendWebRequest(renrenUploadRequest(sessionKey, caption, timestamp(), view->boundary(), jpeg)));
    if (!reply) {
      core::log("error: %s code: %d", reply.error().detail.c_str(), reply.error().transportCode);
      return kUploadFailed;
    }
    return renrenUploadResult(reply->body);
  };
}

}  // namespace quilt
