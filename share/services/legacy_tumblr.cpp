/*
 * The Tumblr posting form: a caption view over user and password fields. The credentials are
 * loaded from the upload-site store and sent as form fields with the photo in one multipart
 * request. An upload counts as successful only when the reply has a success status and its body is
 * a bare number. Only then are the credentials stored.
 */
#include "share/services/legacy_tumblr.h"

#include "foundation/service_endpoints.h"
#include "platform/core/log.h"
#include "platform/graphics/font.h"
#include "share/form/default_caption.h"
#include "share/form/login_fields.h"
#include "share/kit/account_store.h"
#include "share/kit/reply_status.h"
#include "share/kit/web_error.h"
#include "share/kit/web_request.h"
#include "share/services/uploadsite_login.h"

namespace quilt {

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

// Trims spaces, tabs and line breaks at both ends, allows one leading sign, then requires at least
// one character and only digits. " 123\n" passes; "", "-" and "12a" fail.
bool checkIfResonseIsPhotoId(std::string_view reply) {
  size_t begin = 0, end = reply.size();
  while (begin < end && isSpace(reply[begin])) ++begin;
  while (end > begin && isSpace(reply[end - 1])) --end;
  const std::string_view number = reply.substr(begin, end - begin);
  // The digit scan starts after the sign, when there is one.
  size_t digits = number.empty() || (number[0] != '+' && number[0] != '-') ? 0 : 1;
  // Catches an empty reply and a lone sign.
  if (digits == number.size()) return false;
  for (; digits < number.size(); ++digits)
    if (number[digits] < '0' || number[digits] > '9') return false;
  return true;
}

FormLayout Tumblr::tumblrLayout() {
  FormLayout layout;
  layout.background = "Tumblr";
  layout.backgroundTopCap = 295;
  FormField user = loginUserField(gfx::Rect(25, 198, 75, 30), gfx::Rect(103, 207, 197, 30), false);
  user.placeholderKey = "ENTER_USER";
  FormField password = loginPasswordField(gfx::Rect(25, 235, 75, 30), gfx::Rect(103, 243, 197, 30), false);
  // The form itself stores neither value. getDatabase loads them, and upload writes them only
  // after a successful post.
  user.storeKey = password.storeKey = "";  // kept in uploadsite
  layout.fields = {
      {.kind = FormFieldKind::TextView,
       .name = "caption",
       .frame = gfx::Rect(25, 102, 270, 90),
       .initialText = createdWithCaption(),
       .sleeps = false},
      user,
      password,
  };
  return layout;
}

Tumblr::Tumblr(const gfx::Rect& frame) : FormShareView(frame, tumblrLayout()) {
  setNeedInitialKeyboardOpen(true);
}

void Tumblr::createUI() {
  FormShareView::createUI();
  // The width follows the view: bounds 320 wide give 270, the same as the layout's frame.
  if (const auto caption = textView("caption")) {
    caption->setFrame(gfx::Rect(25, 102, bounds().size.width - 50, 90));
    caption->setFont(gfx::Font::boldSystemFont(kLabelFontSize));
    caption->setAlpha(1);
  }
  if (const auto clear = clearCaptionButton()) clear->setFrame(gfx::Rect(275, 165, 30, 30));
}

void Tumblr::getDatabase() {
  const UploadSiteLogin login = loadUploadSiteLogin(AccountStore(databasePath()), kSite);
  // Set from whether a stored row exists, not from whether those credentials still work.
  haveAccessToken_ = login.rowFound;
  textField("user")->setText(login.user);
  textField("password")->setText(login.password);
}

void Tumblr::showKeyboard(bool show) {
  // Showing the keyboard focuses the caption; hiding it is left to the base view.
  if (show)
    textView("caption")->becomeFirstResponder();
  else
    FormShareView::showKeyboard(false);
}

void Tumblr::sendUpload() {
  const FormValues values = currentValues();
  // When this check answers false, nothing is sent.
  if (!uploadSiteLoginReady(*this, values)) return;
  startUpload([view = std::static_pointer_cast<Tumblr>(self()), values] { return view->upload(values); });
}

int Tumblr::upload(const FormValues& values) {
  if (photoJPEG().empty()) {
    postAlert("ERROR", "NO_PHOTO_MSG");
    return 0;
  }
  const net::HttpRequest request = photoUploadRequest(serviceEndpoint(kTumblrWebHostSetting, kWritePath),
                                                      {{"email", values.text("user")},
                                                       {"password", values.text("password")},
                                                       {"caption", values.text("caption")},
                                                       {"type", "photo"},
                                                       {"generator", "quiltorama"},
                                                       {"tags", "quiltorama"}},
                                                      "data", kFileName, kDefaultRequestTimeout);
  const WebResult reply = sendWebRequest(request);
  if (!reply) {
    // Only the not-connected code counts as offline; any other transport error shows the upload
    // failure.
    const bool offline = reply.error().transportCode == net::kHttpErrorNotConnectedToInternet;
    postAlert(offline ? "ERROR" : "ERROR_FAIL",
              offline ? "ERROR_INTERNET_CONNECTION_OFFLINE_MSG" : "ERROR_UPLOAD_FAIL_MSG");
    return 0;
  }
  const std::string text = reply->bodyText();
  // Only the service's answer of success names the new post; an error page of digits does not.
  if (isSuccessStatus(*reply) && checkIfResonseIsPhotoId(text)) {
    // The credentials are stored only after a post the service confirmed.
    storeUploadSiteLogin(AccountStore(databasePath()), kSite, values.text("user"), values.text("password"));
    return kUploadCreated;
  }
  // The whole body must equal kInvalidCredentials exactly to show the login error.
  if (text == kInvalidCredentials) {
    postAlert("ERROR_LOGIN_ERROR_TITLE", "ERROR_LOGIN_ERROR_MSG");
    return 0;
  }
  // Any other reply is only logged; the user sees no alert for it.
  core::log("Error = %s", text.c_str());
  return 0;
}

}  // namespace quilt
