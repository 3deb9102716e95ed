/*
 * Posts the collage to an Egloos blog over OAuth 1.0 with HMAC-SHA1 signatures. The login button
 * runs login_'s authorization flow, setToken keeps credentials_ and the account store in step, and
 * getDatabase reloads them when the form opens. Every signed call is built by signedCall, and
 * replies are read with XPath only when they are whole XML documents. The category button and the
 * upload both first read the blog's domain from blog.xml. The category list fills a picker; the
 * upload attaches the photo, looks up the chosen category's number and posts a form whose fields
 * are also signed.
 */
#include "share/services/egloos.h"

#include <ctime>

#include "foundation/localized_text.h"
#include "foundation/service_settings.h"
#include "foundation/ui/control_factories.h"
#include "platform/core/log.h"
#include "platform/graphics/font.h"
#include "share/form/caption_share_view.h"
#include "share/form/default_caption.h"
#include "share/form/login_button.h"
#include "share/form/overlay_work.h"
#include "share/kit/account_store.h"
#include "share/kit/multipart_form.h"
#include "share/kit/oauth_header.h"
#include "share/kit/oauth_signing.h"
#include "share/kit/reply_status.h"
#include "share/kit/url_encoding.h"
#include "share/kit/web_error.h"
#include "share/kit/xml_events.h"
#include "share/kit/xpath_query.h"
#include "share/signin/sign_out.h"

namespace quilt {

namespace {

const gfx::Rect kLoginFrame{100, 410, 120, 28};

std::string apiURL(const std::string& path) {
  return serviceEndpoint(kEgloosAPIHostSetting, path);
}

// A path under the blog: the domain comes from the service's reply, escaped so it stays one piece.
std::string blogURL(const std::string& domain, const std::string& file) {
  return apiURL("/" + encode_url(domain) + "/" + file);
}

// The header of a call with the access token (escaped once: the credentials hold it as issued), ending
// in one blank.
std::string callHeader(const std::string& nonce, const std::string& timestamp, const std::string& signature,
                       const std::string& token) {
  return oauthAuthorizationHeader({{"oauth_nonce", nonce},
                                   {"oauth_signature_method", "HMAC-SHA1"},
                                   {"oauth_timestamp", timestamp},
                                   {"oauth_token", encode_url(token)},
                                   {"oauth_consumer_key", serviceSetting(kEgloosConsumerKeySetting)},
                                   {"oauth_signature", signature},
                                   {"oauth_version", "1.0"}},
                                  {.realm = std::nullopt, .endsWithBlank = true});
}

// Every call with the access token is signed here, the post with its form's fields among the OAuth
// entries: the values as they are (the token and its secret as issued), each escaped once by the base
// string and the key, as a provider rebuilds them.
net::HttpRequest signedCall(const std::string& method, const std::string& url,
                            const OAuthCredentials& credentials, const std::string& nonce,
                            const std::string& timestamp, OAuthParameters formFields = {}) {
  // The signature covers the method, the URL, the oauth entries other than the signature, and any
  // form fields, keyed by the consumer secret and the token secret. The same nonce and timestamp
  // then go into the header, so they match what was signed. The request carries no body yet;
  // callers add it.
  net::HttpRequest request;
  request.method = method;
  request.url = url;
  request.timeoutSeconds = Egloos::kRequestTimeout;
  OAuthParameters parameters = std::move(formFields);
  parameters.insert(parameters.end(), {{"oauth_consumer_key", serviceSetting(kEgloosConsumerKeySetting)},
                                       {"oauth_nonce", nonce},
                                       {"oauth_signature_method", "HMAC-SHA1"},
                                       {"oauth_timestamp", timestamp},
                                       {"oauth_token", credentials.token},
                                       {"oauth_version", "1.0"}});
  const std::string signature =
      encode_url(oauthHmacSha1Signature(oauthSignatureBaseString(method, url, parameters),
                                        serviceSetting(kEgloosConsumerSecretSetting), credentials.secret));
  request.headers.emplace_back("Authorization", callHeader(nonce, timestamp, signature, credentials.token));
  return request;
}

// The nodes the XPath selects in a reply of the service, which writes whole documents: none in a reply
// cut short, a page or plain text, where a lenient reading would still find a "post_url" or a "file_url".
std::vector<XmlNode> selectedNodes(std::span<const uint8_t> reply, const std::string& xpath) {
  // A reply that is not a whole document, or that the query cannot read, yields no nodes, so every
  // reader below returns empty text or an empty list.
  if (!isWholeXmlDocument(reply)) return {};
  return queryXMLData(reply, xpath).value_or(std::vector<XmlNode>{});
}

// The texts of the nodes named `name` among those the XPath selects, in document order.
std::vector<std::string> namedTexts(std::span<const uint8_t> reply, const std::string& xpath,
                                    const std::string& name) {
  // A selected node with no content still adds an empty string, so the list has one entry per
  // matching node.
  std::vector<std::string> texts;
  for (const XmlNode& node : selectedNodes(reply, xpath))
    if (node.nodeName == name) texts.push_back(node.nodeContent.value_or(""));
  return texts;
}

std::string firstNamedText(std::span<const uint8_t> reply, const std::string& xpath,
                           const std::string& name) {
  const auto texts = namedTexts(reply, xpath, name);
  // An empty result means either no such node or an empty one; callers treat both as missing.
  return texts.empty() ? std::string() : texts.front();
}

std::vector<uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// The body of a call, or nothing (logged) when it failed before a reply or answered with an error status.
std::vector<uint8_t> replyBody(const net::HttpRequest& request) {
  const WebResult reply = requireSuccessStatus(sendWebRequest(request));
  if (!reply) {
    core::log("Error = %s", reply.error().detail.c_str());
    return {};
  }
  return reply->body;
}

}  // namespace

OAuthService egloosService() {
  return {serviceSetting(kEgloosConsumerKeySetting), serviceSetting(kEgloosConsumerSecretSetting),
          apiURL("/request_token"), apiURL("/access_token"), Egloos::kTokenTimeout};
}

net::HttpRequest egloosBlogInfoRequest(const OAuthCredentials& credentials, const std::string& nonce,
                                       const std::string& timestamp) {
  // A signed GET with no form fields and no body; its reply is where the blog's domain is read
  // from.
  return signedCall("GET", apiURL("/blog.xml"), credentials, nonce, timestamp);
}

// The category list is fetched without an Authorization header; only the blog's domain is needed.
net::HttpRequest egloosCategoryRequest(const std::string& domain) {
  net::HttpRequest request;
  request.url = blogURL(domain, "category.xml");
  request.timeoutSeconds = Egloos::kRequestTimeout;
  return request;
}

net::HttpRequest egloosAttachRequest(const OAuthCredentials& credentials, const std::string& domain,
                                     const std::string& boundary, std::span<const uint8_t> jpeg,
                                     long long seconds, const std::string& nonce,
                                     const std::string& timestamp) {
  // The multipart body is not signed, because signedCall gets no form fields and OAuth 1.0 signs
  // only form-encoded bodies. The file name carries the seconds given: 1234 gives
  // "Quiltorama_1234.jpg".
  net::HttpRequest request = signedCall("POST", blogURL(domain, "attach.xml"), credentials, nonce, timestamp);
  MultipartForm form(boundary);
  form.addFile("file_data", std::vector<uint8_t>(jpeg.begin(), jpeg.end()),
               "Quiltorama_" + std::to_string(seconds) + ".jpg", "image/jpeg");
  request.headers.emplace_back("Content-Type", form.contentType());
  request.body = form.body();
  request.headers.emplace_back("Content-Length", std::to_string(request.body.size()));
  return request;
}

std::string egloosPostContent(const std::string& fileURL, const std::string& description) {
  // The file address and the description go in as given, and each newline becomes a break. For
  // example, "a\nb" becomes <img src="URL"><br />a<br />b.
  std::string content = "<img src=\"" + fileURL + "\"><br />";
  for (char c : description) {
    if (c == '\n')
      content += "<br />";
    else
      content += c;
  }
  return content;
}

net::HttpRequest egloosPostRequest(const OAuthCredentials& credentials, const std::string& domain,
                                   const std::string& fileURL, const EgloosPost& post,
                                   const std::string& nonce, const std::string& timestamp) {
  // The same fields are both signed and sent as the body, so the two must stay identical. A
  // missing category number is sent as "0". isPublic false sends post_hidden "1", and the two
  // allow flags send "1" or "0".
  const OAuthParameters fields = {{"post_title", post.title},
                                  {"post_content", egloosPostContent(fileURL, post.description)},
                                  // The number comes from the service's list; encoded, it stays one value.
                                  {"category_no", post.categoryNumber.empty() ? "0" : post.categoryNumber},
                                  {"comment_enabled", post.allowComments ? "1" : "0"},
                                  {"trackback_enabled", post.allowTrackbacks ? "1" : "0"},
                                  {"post_tags", post.tags},
                                  {"post_hidden", post.isPublic ? "0" : "1"}};
  net::HttpRequest request =
      signedCall("POST", blogURL(domain, "post.xml"), credentials, nonce, timestamp, fields);
  std::string body;
  // Each value is escaped once with the OAuth encoding and joined with "&", with none before the
  // first, giving post_title=A&post_content=... and so on.
  for (const auto& [name, value] : fields)
    body += (body.empty() ? "" : "&") + name + "=" + encodeOAuthString(value);
  request.body = bytesOf(body);
  request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded;charset=UTF-8");
  request.headers.emplace_back("Content-Length", std::to_string(request.body.size()));
  return request;
}

std::string egloosBlogDomain(std::span<const uint8_t> reply) {
  return firstNamedText(reply, "/blog/*", "domain");
}

std::string egloosFileURL(std::span<const uint8_t> reply) {
  return firstNamedText(reply, "/attach/*", "file_url");
}

std::vector<std::string> egloosCategoryNames(std::span<const uint8_t> reply) {
  return namedTexts(reply, "/category/item/*", "category_name");
}

std::string egloosCategoryNumber(std::span<const uint8_t> reply, const std::string& categoryName) {
  // Each item is read on its own, and only its first category_name and first category_no count.
  // The first item whose name equals the chosen one wins, and a matching item with no number is
  // passed over. No match returns "", which the post sends as category "0".
  for (const XmlNode& item : selectedNodes(reply, "/category/item")) {
    std::optional<std::string> name, number;
    for (const XmlNode& child : item.nodeChildArray) {
      if (child.nodeName == "category_name" && !name) name = child.nodeContent.value_or("");
      if (child.nodeName == "category_no" && !number) number = child.nodeContent.value_or("");
    }
    if (name == categoryName && number) return *number;
  }
  return {};
}

bool egloosPostTaken(std::span<const uint8_t> reply) {
  return !firstNamedText(reply, "/post/*", "post_url").empty();
}

std::optional<std::string> egloosPostRefusal(std::span<const uint8_t> reply) {
  // The refusal is the first "domain" node under /error/category. If there is none, or it is
  // empty, nothing is returned and the caller falls back to the generic failure message.
  const auto texts = namedTexts(reply, "/error/category/*", "domain");
  if (texts.empty() || texts.front().empty()) return std::nullopt;
  return texts.front();
}

// --- the view ---

FormLayout Egloos::egloosLayout() {
  FormLayout layout;
  layout.background = "Egloos";
  layout.table = kTable;
  // Each caption is 72 by 30 points at x 25. Each radio pair sets its two 22-point buttons at x 98
  // and x 190, 4 points below the caption's top, with the first and second choice keys.
  const auto caption = [](double y) { return gfx::Rect(25, y, 72, 30); };
  const auto radio = [&](const char* name, const char* labelKey, double y, const char* yes, const char* no) {
    return FormField{.kind = FormFieldKind::RadioPair,
                     .name = name,
                     .labelKey = labelKey,
                     .labelFrame = caption(y),
                     .frame = gfx::Rect(98, y + 4, 22, 22),
                     .secondFrame = gfx::Rect(190, y + 4, 22, 22),
                     .choiceKeys = {yes, no},
                     .sleeps = false};
  };
  // upload reads each of the "publish", "comment" and "trackback" pairs as on only when its choice
  // is 1, and takes the "category" field's text as the name to look up.
  layout.fields = {
      {.name = "title",
       .labelKey = "FLICKR_TITLE",
       .labelFrame = caption(80),
       .frame = gfx::Rect(100, 80, 195, 30),
       .placeholderKey = "FLICKR_INPUT_TITLE",
       .checkCode = kFormTitleMissing,
       .alertKey = "FLICKR_INPUT_TITLE",
       .sleeps = false},
      {.kind = FormFieldKind::TextView,
       .name = "description",
       .labelKey = "FLICKR_DESCRIPTION",
       .labelFrame = caption(115),
       .frame = gfx::Rect(100, 115, 165, 90),
       .initialText = createdWithCaption()},
      {.name = "tags",
       .labelKey = "FLICKR_TAGS",
       .labelFrame = caption(220),
       .frame = gfx::Rect(100, 220, 195, 30),
       .placeholderKey = "ADD_TAG",
       .sleeps = false},
      {.kind = FormFieldKind::LabelButton,
       .name = "category",
       .labelKey = "CATEGORY",
       .labelFrame = caption(264),
       .frame = gfx::Rect(100, 264, 165, 30),
       .secondFrame = gfx::Rect(268, 264, 30, 30)},
      radio("publish", "PUBLISH", 300, "BLOG_PRIVACY_PUBLIC", "BLOG_PRIVACY_PRIVATE"),
      radio("comment", "BLOG_COMMENT_TITLE", 336, "BLOG_COMMENT_PUBLIC", "BLOG_COMMENT_PRIVATE"),
      radio("trackback", "BLOG_TRACKBACK_TITLE", 372, "BLOG_TRACKBACK_PUBLIC", "BLOG_TRACKBACK_PRIVATE"),
  };
  return layout;
}

// login_ gets the service plus the authorize and callback addresses; credentials come later, from
// getDatabase or a finished sign-in.
Egloos::Egloos(const gfx::Rect& frame)
    : FormShareView(frame, egloosLayout()),
      login_(egloosService(), {apiURL("/authorize"), serviceSetting(kEgloosCallbackURLSetting)}) {}

void Egloos::createUI() {
  FormShareView::createUI();
  loginButton_ = makeLoginButton(kLoginFrame);
  const auto weak = std::weak_ptr<Egloos>(std::static_pointer_cast<Egloos>(self()));
  // The action holds the view weakly, so the button never keeps the form alive.
  setButtonAction(*loginButton_, this, [weak](ui::Control&, const ui::Event*) {
    if (auto view = weak.lock()) view->loginClicked();
  });
  addSubview(loginButton_);
}

void Egloos::getDatabase() {
  FormShareView::getDatabase();
  // The stored credentials are loaded after the base form's database work, then the button title
  // is set to match them.
  credentials_ = loadViewOAuthLogin(*this, AccountStore(databasePath()), kTable);
  setLoginTitle();
}

void Egloos::setLoginTitle() {
  loginButton_->setTitle(localizedText(isLogined() ? "LOGOUT" : "LOGIN"));
}

// Both a finished sign-in and clearLogin pass through here. Only a failure to store real
// credentials raises an alert, and the button title follows the new state.
void Egloos::setToken(const std::optional<OAuthCredentials>& credentials) {
  credentials_ = credentials;
  const bool stored = storeOAuthLogin(AccountStore(databasePath()), kTable, credentials, false);
  if (credentials) alertUnlessLoginStored(stored);
  setLoginTitle();
}

void Egloos::clearLogin() {
  // signOut runs first with the table's OAuth keys; then setToken(nullopt) drops the credentials
  // and resets the button title.
  signOut(AccountStore(databasePath()), ServiceLogin{kTable, oauthLoginKeys(false), "", apiURL("/")});
  setToken(std::nullopt);
}

void Egloos::loginClicked() {
  login_.loginClicked(std::static_pointer_cast<Egloos>(self()));
}

void Egloos::signedIn(const OAuthCredentials& credentials) {
  setToken(credentials);
}

void Egloos::OAuthDialogDidGetVerifier(const std::shared_ptr<OAuthDialog>& dialog,
                                       const std::string& verifier) {
  // The dialog's verifier goes to login_ together with the view, which finishes the authorization
  // flow there.
  login_.verifierArrived(std::static_pointer_cast<Egloos>(self()), dialog, verifier);
}

void Egloos::serviceButtonTapped(const std::string& fieldName) {
  // Only the category button fetches anything; other service buttons are ignored.
  if (fieldName != "category") return;
  showKeyboard(false);
  fitSizeView(false);
  // An unreachable network is told, and the requests are still tried.
  if (!getInternetConnectionState())
    popupAlertView(localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE"),
                   localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"), localizedText("OK"));
  const auto weak = std::weak_ptr<Egloos>(std::static_pointer_cast<Egloos>(self()));
  runUnderOverlay<std::vector<std::string>>(
      self(), kLoadingLabelKey,
      [credentials = credentials_.value_or(OAuthCredentials{})] {
        const std::string domain =
            egloosBlogDomain(replyBody(egloosBlogInfoRequest(credentials, nonce(), timestamp())));
        if (domain.empty()) return std::vector<std::string>{};
        return egloosCategoryNames(replyBody(egloosCategoryRequest(domain)));
      },
      [weak](std::vector<std::string> names) {
        const auto view = weak.lock();
        if (!view) return;
        std::vector<PickerRow> rows;
        for (std::string& name : names) rows.push_back({.text = std::move(name)});
        view->openPicker("category", std::move(rows));
      });
}

void Egloos::sendUpload() {
  // The credentials are copied before the base send, and upload reads only that copy, so logging
  // in or out while it runs does not change the token mid-upload.
  uploadCredentials_ = credentials_.value_or(OAuthCredentials{});
  FormShareView::sendUpload();
}

// Each call gets a fresh nonce and timestamp. The domain is read again rather than kept from the
// category list, and the category list is fetched a second time to map the chosen name to its
// number.
int Egloos::upload(const FormValues& values) {
  const OAuthCredentials& credentials = uploadCredentials_;
  const std::string domain =
      egloosBlogDomain(replyBody(egloosBlogInfoRequest(credentials, nonce(), timestamp())));
  std::string fileURL;
  // Without the blog's id there is no blog to attach the photo to.
  if (!domain.empty())
    fileURL = egloosFileURL(
        replyBody(egloosAttachRequest(credentials, domain, boundary(), photoJPEG(),
                                      static_cast<long long>(std::time(nullptr)), nonce(), timestamp())));
  // Without a domain or an attached file address, the upload ends with the generic failure alert
  // and kUploadFailed before any post is tried.
  if (fileURL.empty()) {
    postAlert("ERROR_FAIL", "ERROR_UPLOAD_FAIL_MSG");
    return kUploadFailed;
  }
  const EgloosPost post{.title = values.text("title"),
                        .description = values.text("description"),
                        .tags = values.text("tags"),
                        .categoryNumber = egloosCategoryNumber(replyBody(egloosCategoryRequest(domain)),
                                                               values.text("category")),
                        .isPublic = values.choice("publish") == 1,
                        .allowComments = values.choice("comment") == 1,
                        .allowTrackbacks = values.choice("trackback") == 1};
  const WebResult posted =
      sendWebRequest(egloosPostRequest(credentials, domain, fileURL, post, nonce(), timestamp()));
  if (!posted) core::log("Error = %s", posted.error().detail.c_str());
  const std::vector<uint8_t> reply = posted ? posted->body : std::vector<uint8_t>();
  // Only the service's answer of success is a post; a refusal's reason is read whatever its status.
  if (posted && isSuccessStatus(*posted) && egloosPostTaken(reply)) return kUploadCreated;
  // The service's refusal text, when present, replaces the generic message key in the alert.
  postAlert("ERROR_FAIL", egloosPostRefusal(reply).value_or("ERROR_UPLOAD_FAIL_MSG"));
  return kUploadFailed;
}

}  // namespace quilt
