/*
 * Signs the user in with OAuth 1.0 through login_, lists the user's blogs and posts the collage as
 * a photo to the chosen one. A sign-in stores the credentials with setToken, then signedIn fetches
 * the blog list under an overlay and picks the first blog; the arrow button fetches the list again
 * for the picker. The chosen blog's host name lives in the value label and the table, and
 * uploadWork reads it from the label, together with the credentials and caption, when the work is
 * made. Both calls are signed by the oauthStep helpers, and their JSON replies are judged by
 * "meta"."status".
 */
#include "share/services/tumblr2.h"

#include "foundation/localized_text.h"
#include "foundation/service_settings.h"
#include "platform/core/log.h"
#include "platform/graphics/font.h"
#include "share/form/overlay_work.h"
#include "share/kit/account_store.h"
#include "share/kit/json_parser.h"
#include "share/kit/multipart_form.h"
#include "share/kit/oauth_signing.h"
#include "share/kit/url_encoding.h"
#include "share/kit/web_error.h"
#include "share/signin/sign_out.h"

namespace quilt {

namespace {

// Key of the chosen blog in the table, written by setBlog and read by getDatabase.
constexpr const char* kBlogKey = "blog";

FormLayout tumblrLayout() {
  FormLayout layout = CaptionShareView::captionLayout("Tumblr", Tumblr2::kTable, 90, 200);
  // The blog row holds a caption, the value label that shows the chosen blog, and the arrow button
  // placed at x = 320 - 45 = 275.
  layout.fields.push_back({.kind = FormFieldKind::LabelButton,
                           .name = Tumblr2::kBlogField,
                           .labelKey = "BLOG_TITLE",
                           .labelFrame = gfx::Rect(25, 198, 60, 23),
                           .frame = gfx::Rect(55, 200, 180, 23),
                           .secondFrame = gfx::Rect(320 - 45, 196, 30, 30)});
  return layout;
}

// "meta"."status" of a JSON reply, when it has one.
std::optional<int64_t> metaStatus(const JsonValue& reply) {
  const JsonValue* meta = reply.find("meta");
  const JsonValue* status = meta ? meta->find("status") : nullptr;
  // A reply without "meta" or "status" gives nothing, which matches neither 200 nor 201 in the
  // callers.
  return status ? status->asInteger() : std::nullopt;
}

OAuthStepEntries resourceEntries(const OAuthCredentials& credentials, const std::string& nonce,
                                 const std::string& timestamp) {
  return oauthCallEntries(serviceSetting(kTumblrConsumerKeySetting), credentials, nonce, timestamp);
}

}  // namespace

OAuthService tumblrService() {
  return {serviceSetting(kTumblrConsumerKeySetting), serviceSetting(kTumblrConsumerSecretSetting),
          serviceEndpoint(kTumblrWebHostSetting, "/oauth/request_token"),
          serviceEndpoint(kTumblrWebHostSetting, "/oauth/access_token"), Tumblr2::kRequestTimeout};
}

net::HttpRequest tumblrBlogListRequest(const OAuthCredentials& credentials, const std::string& nonce,
                                       const std::string& timestamp) {
  const OAuthStepEntries entries = resourceEntries(credentials, nonce, timestamp);
  net::HttpRequest request;
  request.method = "GET";
  request.url = serviceEndpoint(kTumblrAPIHostSetting, "/v2/user/info");
  request.timeoutSeconds = Tumblr2::kRequestTimeout;
  // The GET is signed over the OAuth entries alone, as the call carries no other parameters.
  const std::string signature =
      oauthStepSignature("GET", request.url, oauthStepParameterText(entries),
                         serviceSetting(kTumblrConsumerSecretSetting), credentials.secret);
  request.headers.emplace_back("Authorization", oauthStepHeader(entries, signature));
  return request;
}

std::optional<std::vector<std::string>> tumblrBlogList(std::string_view reply) {
  const auto value = SBJsonParser().objectWithString(reply);
  if (!value || metaStatus(*value) != 200) return std::nullopt;
  const JsonValue* response = value->find("response");
  const JsonValue* user = response ? response->find("user") : nullptr;
  const JsonValue* blogs = user ? user->find("blogs") : nullptr;
  // Each of response, user and blogs must be present, and blogs must be an array.
  if (!blogs || !blogs->asArray()) return std::nullopt;
  const std::string domain = serviceSetting(kTumblrBlogDomainSetting);
  std::vector<std::string> names;
  for (const JsonValue& blog : *blogs->asArray()) {
    const JsonValue* name = blog.find("name");
    // Entries without a non-empty string name are skipped; a blog named "cats" becomes "cats."
    // plus the blog domain setting.
    if (name && name->asString() && !name->asString()->empty())
      names.push_back(*name->asString() + "." + domain);
  }
  // An empty list is reported as nothing, so a caller holding a list can take its first element.
  if (names.empty()) return std::nullopt;
  return names;
}

std::optional<std::vector<std::string>> fetchTumblrBlogs(const OAuthCredentials& credentials) {
  const WebResult reply =
      requireSuccessStatus(sendWebRequest(tumblrBlogListRequest(credentials, nonce(), timestamp())));
  // An empty body counts as a failure along with a transport error or a status outside 2xx.
  if (!reply || reply->body.empty()) {
    core::log("the blog list failed: %s", reply ? "empty reply" : reply.error().detail.c_str());
    return std::nullopt;
  }
  return tumblrBlogList(reply->bodyText());
}

net::HttpRequest tumblrPostRequest(const OAuthCredentials& credentials, const std::string& blog,
                                   const std::string& caption, const std::string& boundary,
                                   std::span<const uint8_t> jpeg, const std::string& nonce,
                                   const std::string& timestamp) {
  const OAuthStepEntries entries = resourceEntries(credentials, nonce, timestamp);
  net::HttpRequest request;
  request.method = "POST";
  // The blog's name comes from the service's reply: escaped, it stays one piece of the path.
  request.url = serviceEndpoint(kTumblrAPIHostSetting, "/v2/blog/" + encode_url(blog) + "/post");
  request.timeoutSeconds = Tumblr2::kRequestTimeout;
  // The signed text lists caption, the OAuth entries and type in name order, with the caption
  // escaped. It must carry the same caption and type as the form fields, while the photo part is
  // not signed.
  const std::string parameters =
      "caption=" + encode_url(caption) + "&" + oauthStepParameterText(entries) + "&type=photo";
  const std::string signature = oauthStepSignature(
      "POST", request.url, parameters, serviceSetting(kTumblrConsumerSecretSetting), credentials.secret);
  MultipartForm form(boundary);
  form.addField("type", "photo");
  form.addField("caption", caption);
  form.addFile("data", std::vector<uint8_t>(jpeg.begin(), jpeg.end()), "larkstone.jpg", "image/jpeg");
  request.headers.emplace_back("Authorization", oauthStepHeader(entries, signature));
  request.headers.emplace_back("Content-Type", form.contentType());
  request.body = form.body();
  request.headers.emplace_back("Content-Length", std::to_string(request.body.size()));
  return request;
}

int tumblrPostResult(std::string_view reply) {
  // The service answers a post it took with its JSON whose "meta"."status" is 201; an empty or cut reply,
  // a page that is no JSON or JSON without that status is no post, whatever else it holds.
  const auto value = SBJsonParser().objectWithString(reply);
  return value && value->asObject() && metaStatus(*value) == 201 ? kUploadCreated : kUploadFailed;
}

Tumblr2::Tumblr2(const gfx::Rect& frame)
    : CaptionShareView(frame, tumblrLayout()),
      login_(tumblrService(), {serviceEndpoint(kTumblrWebHostSetting, "/oauth/authorize"),
                               serviceSetting(kTumblrCallbackURLSetting)}) {}

void Tumblr2::createUI() {
  CaptionShareView::createUI();
  if (const auto caption = captionLabel(kBlogField)) caption->setFont(gfx::Font::systemFont(14));
  if (const auto label = valueLabel(kBlogField)) label->setTextAlignment(gfx::TextAlignment::Center);
}

void Tumblr2::getDatabase() {
  const AccountStore store(databasePath());
  store.checkDB(kTable);
  // A blog stored earlier shows in the label, or the label is left empty if none was stored.
  credentials_ = loadViewOAuthLogin(*this, store, kTable);
  if (const auto label = valueLabel(kBlogField))
    label->setText(store.getFromDB(kTable, kBlogKey, false).value_or(""));
  setLoginTitle();
}

void Tumblr2::setToken(const std::optional<OAuthCredentials>& credentials) {
  credentials_ = credentials;
  const bool stored = storeOAuthLogin(AccountStore(databasePath()), kTable, credentials, true);
  if (credentials) alertUnlessLoginStored(stored);
  setLoginTitle();
}

void Tumblr2::setBlog(const std::string& blog) {
  AccountStore(databasePath()).setToDB(kTable, kBlogKey, blog, false);
  if (const auto label = valueLabel(kBlogField)) label->setText(blog);
}

// The value label is where the chosen blog is read from, so uploadWork sends whatever it shows, or
// an empty string when the label is missing.
std::string Tumblr2::blog() const {
  const auto label = valueLabel(kBlogField);
  return label ? label->text() : std::string();
}

void Tumblr2::clearLogin() {
  // The blog stays for the next sign-in.
  signOut(AccountStore(databasePath()),
          ServiceLogin{kTable, oauthLoginKeys(true), "", serviceEndpoint(kTumblrWebHostSetting, "/")});
  setToken(std::nullopt);
}

void Tumblr2::loginClicked() {
  // login_ runs the browser dialog with this view as its target.
  login_.loginClicked(std::static_pointer_cast<Tumblr2>(self()));
}

void Tumblr2::signedIn(const OAuthCredentials& credentials) {
  // The credentials are stored before the blog list is asked for. The reply is handled through a
  // weak pointer, so a view already gone is left alone, and a failed list leaves the blog as it
  // was.
  setToken(credentials);
  // The first blog of the new list becomes the blog.
  const auto weak = std::weak_ptr<Tumblr2>(std::static_pointer_cast<Tumblr2>(self()));
  runUnderOverlay<std::optional<std::vector<std::string>>>(
      self(), kLoadingLabelKey, [credentials] { return fetchTumblrBlogs(credentials); },
      [weak](std::optional<std::vector<std::string>> blogs) {
        // front() is safe here: tumblrBlogList never yields an empty list.
        if (const auto view = weak.lock(); view && blogs) view->setBlog(blogs->front());
      });
}

void Tumblr2::OAuthDialogDidGetVerifier(const std::shared_ptr<OAuthDialog>& dialog,
                                        const std::string& verifier) {
  login_.verifierArrived(std::static_pointer_cast<Tumblr2>(self()), dialog, verifier);
}

void Tumblr2::OAuthDialogDidDisappeared(const std::shared_ptr<OAuthDialog>&) {
  // The keyboard returns once the dialog is gone.
  showKeyboard(true);
}

void Tumblr2::serviceButtonTapped(const std::string& fieldName) {
  // Only the blog row's button leads anywhere.
  if (fieldName == kBlogField) getBlogData();
}

void Tumblr2::getBlogData() {
  showKeyboard(false);
  const auto weak = std::weak_ptr<Tumblr2>(std::static_pointer_cast<Tumblr2>(self()));
  runUnderOverlay<std::optional<std::vector<std::string>>>(
      self(), kLoadingLabelKey,
      [credentials = credentials_.value_or(OAuthCredentials{})] { return fetchTumblrBlogs(credentials); },
      [weak](std::optional<std::vector<std::string>> blogs) {
        const auto view = weak.lock();
        if (!view) return;
        if (!blogs)
          return view->popupAlertView("", localizedText("Get Blog Lists Failed."), localizedText("OK"));
        std::vector<PickerRow> rows;
        for (const std::string& blog : *blogs) rows.push_back({.text = blog});
        // The picker rows follow the reply's order of blogs.
        view->openPicker(kBlogField, std::move(rows),
                         {.titleKey = "CATEGORY", .leftKey = "CLOSE", .slideSeconds = kPickerSlideSeconds});
      });
}

void Tumblr2::listPickerDidChoose(ListPicker& picker, const std::string& text, int index) {
  core::log("return group = %s", text.c_str());
  // The choice is stored and shown before the parent handles the picker.
  setBlog(text);
  CaptionShareView::listPickerDidChoose(picker, text, index);
}

std::function<int()> Tumblr2::uploadWork(const std::string& caption) {
  return [view = std::static_pointer_cast<Tumblr2>(self()),
          credentials = credentials_.value_or(OAuthCredentials{}), blog = blog(), caption] {
    const std::vector<uint8_t> jpeg = view->photoJPEG();
    // A refusal (a signature the service does not take, an error page) is no post, whatever it holds.
    const WebResult reply = requireSuccessStatus(sendWebRequest(
        tumblrPostRequest(credentials, blog, caption, view->boundary(), jpeg, nonce(), timestamp())));
    if (!reply) {
      core::log("error: %s code: %d", reply.error().detail.c_str(), reply.error().transportCode);
      return kUploadFailed;
    }
    // A 2xx reply still needs status 201 in its JSON to count.
    return tumblrPostResult(reply->bodyText());
  };
}

}  // namespace quilt
