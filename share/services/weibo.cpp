/*
 * Shares a caption and photo to Weibo, with an OAuth login kept in the view's own table.
 * getDatabase loads the stored credentials; login_ runs the browser sign-in and calls back through
 * signedIn and OAuthDialogDidGetVerifier; setToken stores the credentials and refreshes the login
 * title. uploadWork builds a worker closure that sends a multipart upload signed with the
 * credentials, then weiboUploadResult and the HTTP status decide the upload code.
 */
#include "share/services/weibo.h"

#include "foundation/service_settings.h"
#include "platform/core/log.h"
#include "share/kit/account_store.h"
#include "share/kit/multipart_form.h"
#include "share/kit/oauth_signing.h"
#include "share/kit/reply_status.h"
#include "share/kit/url_encoding.h"
#include "share/kit/web_error.h"
#include "share/kit/xml_events.h"
#include "share/kit/xpath_query.h"
#include "share/signin/sign_out.h"

namespace quilt {

namespace {

std::string uploadEndpoint() {
  return serviceEndpoint(kWeiboAPIHostSetting, "/statuses/upload.xml");
}

}  // namespace

OAuthService weiboService() {
  // Consumer key and secret, request-token and access-token endpoints, and the timeout, as login_
  // and the sign-out use them.
  return {serviceSetting(kWeiboConsumerKeySetting), serviceSetting(kWeiboConsumerSecretSetting),
          serviceEndpoint(kWeiboAPIHostSetting, "/oauth/request_token"),
          serviceEndpoint(kWeiboAPIHostSetting, "/oauth/access_token"), Weibo::kRequestTimeout};
}

Weibo::Weibo(const gfx::Rect& frame)
    : CaptionShareView(frame, captionLayout("Weibo", kTable, 120)),
      login_(weiboService(), {serviceEndpoint(kWeiboAPIHostSetting, "/oauth/authorize"),
                              serviceSetting(kWeiboCallbackURLSetting)}) {}

void Weibo::getDatabase() {
  const AccountStore store(databasePath());
  // checkDB runs on the table before the login is read from it.
  store.checkDB(kTable);
  credentials_ = loadViewOAuthLogin(*this, store, kTable);
  setLoginTitle();
}

void Weibo::setToken(const std::optional<OAuthCredentials>& credentials) {
  credentials_ = credentials;
  // Stored on every call, an empty login as well. The alert only comes for credentials that were
  // set.
  const bool stored = storeOAuthLogin(AccountStore(databasePath()), kTable, credentials, true);
  if (credentials) alertUnlessLoginStored(stored);
  setLoginTitle();
}

void Weibo::clearLogin() {
  // Signs out first, then setToken with nothing stores an empty login and resets the title.
  signOut(AccountStore(databasePath()),
          ServiceLogin{kTable, oauthLoginKeys(true), "", serviceEndpoint(kWeiboAPIHostSetting, "/")});
  setToken(std::nullopt);
}

void Weibo::loginClicked() {
  // Passes the view as a shared pointer so the login flow can call back signedIn on it.
  login_.loginClicked(std::static_pointer_cast<Weibo>(self()));
}

void Weibo::signedIn(const OAuthCredentials& credentials) {
  setToken(credentials);
}

void Weibo::OAuthDialogDidGetVerifier(const std::shared_ptr<OAuthDialog>& dialog,
                                      const std::string& verifier) {
  login_.verifierArrived(std::static_pointer_cast<Weibo>(self()), dialog, verifier);
}

void Weibo::OAuthDialogDidDisappeared(const std::shared_ptr<OAuthDialog>&) {
  // When the dialog closes, the caption takes the keyboard back.
  showKeyboard(true);
}

net::HttpRequest weiboUploadRequest(const OAuthCredentials& credentials, const std::string& status,
                                    const std::string& boundary, std::span<const uint8_t> jpeg,
                                    const std::string& nonce, const std::string& timestamp) {
  const std::string key = serviceSetting(kWeiboConsumerKeySetting);
  const std::string endpoint = uploadEndpoint();
  const OAuthStepEntries entries = oauthCallEntries(key, credentials, nonce, timestamp);
  // The signed text is the OAuth entries followed by source and then status, with the status
  // escaped by encode_url just as in the address.
  const std::string parameters =
      oauthStepParameterText(entries) + "&source=" + key + "&status=" + encode_url(status);
  const std::string signature = oauthStepSignature(
      "POST", endpoint, parameters, serviceSetting(kWeiboConsumerSecretSetting), credentials.secret);
  MultipartForm form(boundary);
  form.addField("source", key);
  form.addField("status", status);
  // The multipart fields repeat source and status, but only the parameter text above is signed.
  form.addFile("pic", std::vector<uint8_t>(jpeg.begin(), jpeg.end()), "larkstone.jpg", "image/jpeg");
  net::HttpRequest request;
  request.method = "POST";
  // The status goes into the address escaped as strictly as it is signed: a "#" (the service's topics are
  // written #topic#) left as it is would end the address there.
  request.url = endpoint + "?source=" + encode_url(key) + "&status=" + encode_url(status);
  request.timeoutSeconds = Weibo::kRequestTimeout;
  // The header is built from the same entries as the signature, so its nonce and timestamp match
  // the signed ones.
  request.headers.emplace_back("Authorization", oauthStepHeader(entries, signature));
  request.headers.emplace_back("Content-Type", form.contentType());
  request.body = form.body();
  // The length is the byte count of the finished multipart body.
  request.headers.emplace_back("Content-Length", std::to_string(request.body.size()));
  return request;
}

int weiboUploadResult(std::span<const uint8_t> reply) {
  // An empty reply, or one the query cannot read, is a failure.
  if (reply.empty()) return kUploadFailed;
  const auto errors = queryXMLData(reply, "//error");
  if (!errors) return kUploadFailed;
  if (!errors->empty()) {
    for (const XmlNode& error : *errors) {
      const std::string text = error.nodeContent.value_or("");
      // Compares the text before the first ':' (the whole text when there is none) with
      // kDuplicateError. Any matching error node makes the upload a duplicate; otherwise any error
      // node means failure.
      if (text.substr(0, text.find(':')) == Weibo::kDuplicateError) return kUploadDuplicated;
    }
    return kUploadFailed;
  }
  // A status the service took comes as a whole document; a lenient reading finds an id in a cut one too.
  if (!isWholeXmlDocument(reply)) return kUploadFailed;
  // The status's own id, which comes first, with its value.
  const auto ids = queryXMLData(reply, "//id");
  // Only a whole document whose first id has text counts as created.
  return ids && !ids->empty() && !ids->front().nodeContent.value_or("").empty() ? kUploadCreated
                                                                                : kUploadFailed;
}

std::function<int()> Weibo::uploadWork(const std::string& caption) {
  return [view = std::static_pointer_cast<Weibo>(self()),
          credentials = credentials_.value_or(OAuthCredentials{}), caption] {
    const std::vector<uint8_t> jpeg = view->photoJPEG();
    const WebResult reply = sendWebRequest(
        weiboUploadRequest(credentials, caption, view->boundary(), jpeg, nonce(), timestamp()));
    // A transport failure is logged with its detail and code, and counts as failed.
    if (!reply) {
      core::log("error: %s code: %d", reply.error().detail.c_str(), reply.error().transportCode);
      return kUploadFailed;
    }
    const int result = weiboUploadResult(reply->body);
    // The service refuses a repeated status with an error status; an error page is never a post.
    return result == kUploadCreated && !isSuccessStatus(*reply) ? kUploadFailed : result;
  };
}

}  // namespace quilt
