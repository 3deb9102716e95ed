/*
 * Posts the collage to the blog service's API in two requests sent one after the other by upload.
 * The first asks for a token with Basic authorization; the second is a multipart post that carries
 * the form's fields, the token and the JPEG under the same header. Each reply's text is read by
 * posterousReplyValue, which refuses any JSON object with an "error" member. A missing token
 * alerts a login failure and a missing post value an upload failure; both return kUploadFailed,
 * and a post that succeeds returns kUploadCreated.
 */
#include "share/services/posterous.h"

#include <ctime>

#include "foundation/service_endpoints.h"
#include "share/form/default_caption.h"
#include "share/form/login_fields.h"
#include "share/kit/base64.h"
#include "share/kit/json_parser.h"
#include "share/kit/web_error.h"

namespace quilt {

namespace {

// Both requests name their failure in the log only; the reply then reads as refused.
// The text of a reply of a 2xx status: an error page gives no token and no post.
std::string replyText(const WebResult& sent) {
  const std::vector<uint8_t> body = successBodyOrLog(sent, "posterous");
  // The body bytes are copied into a string for the JSON parser.
  return std::string(body.begin(), body.end());
}

}  // namespace

std::optional<std::string> posterousReplyValue(std::string_view reply, std::string_view key) {
  // A value is returned only when the reply parses as an object without an "error" member and the
  // key holds non-empty text: {"api_token":"abc"} gives "abc", while the same object with an
  // "error" member gives nothing.
  const auto value = SBJsonParser().objectWithString(reply);
  const JsonObject* object = value ? value->asObject() : nullptr;
  if (!object || object->find("error")) return std::nullopt;
  const JsonValue* member = object->find(key);
  auto text = member ? member->asText() : std::nullopt;
  if (!text || text->empty()) return std::nullopt;
  return text;
}

std::string posterousAuthorization(const std::string& user, const std::string& password) {
  // User "a" and password "b" become "a:b", which encodes to "Basic YTpi".
  const std::string credentials = user + ":" + password;
  return "Basic " +
         base64EncodingWithLineLength(
             std::span(reinterpret_cast<const uint8_t*>(credentials.data()), credentials.size()), 0);
}

std::string posterousDisplayDate(std::time_t time) {
  std::tm local{};
  localtime_r(&time, &local);
  char date[16], rest[24];
  std::strftime(date, sizeof date, "%Y/%m/%d", &local);
  std::strftime(rest, sizeof rest, ":%M:%S %z", &local);
  // The date is zero-padded but the hour is not: at 9:05:07 in a +0900 zone the time reads
  // "9:05:07 +0900". The buffers hold the 10 date characters and the 12 characters of the minutes,
  // seconds and zone, with room to spare.
  return std::string(date) + " " + std::to_string(local.tm_hour) + rest;
}

FormLayout Posterous::posterousLayout() {
  FormLayout layout;
  layout.background = "Posterous";
  layout.table = kTable;
  layout.editingOffset = -190;
  layout.returnOffset = -200;
  // Each label sits at x 25 with a height of 30; its width defaults to 70.
  const auto caption = [](double y, double width = 70) { return gfx::Rect(25, y, width, 30); };
  // Among the fields written out here, only the title has a check code, so an empty title stops
  // the upload with its alert.
  layout.fields = {
      {.name = "title",
       .labelKey = "FLICKR_TITLE",
       .labelFrame = caption(98),
       .frame = gfx::Rect(95, 105, 205, 23),
       .placeholderKey = "FLICKR_INPUT_TITLE",
       .checkCode = kFormTitleMissing,
       .alertKey = "FLICKR_INPUT_TITLE",
       .sleeps = false},
      {.kind = FormFieldKind::TextView,
       .name = "body",
       .labelKey = "FLICKR_DESCRIPTION",
       .labelFrame = caption(124, 45),
       .frame = gfx::Rect(70, 124, 205, 100),
       .initialText = createdWithCaption()},
      {.name = "tags",
       .labelKey = "FLICKR_TAGS",
       .labelFrame = caption(229, 60),
       .frame = gfx::Rect(85, 237, 197, 30),
       .placeholderKey = "ADD_TAG"},
      {.kind = FormFieldKind::RadioPair,
       .name = "autopost",
       .labelKey = "AUTOPOST",
       .labelFrame = caption(273),
       .frame = gfx::Rect(98, 279, 22, 22),
       .secondFrame = gfx::Rect(190, 279, 22, 22),
       .choiceKeys = {"BLOG_COMMENT_PUBLIC", "BLOG_COMMENT_PRIVATE"},
       .sleeps = false},
      {.kind = FormFieldKind::RadioPair,
       .name = "publish",
       .labelKey = "PUBLISH",
       .labelFrame = caption(327),
       .frame = gfx::Rect(98, 333, 22, 22),
       .secondFrame = gfx::Rect(190, 333, 22, 22),
       .choiceKeys = {"BLOG_PRIVACY_PUBLIC", "BLOG_PRIVACY_PRIVATE"},
       .sleeps = false},
      loginUserField(caption(368, 75), gfx::Rect(103, 376, 197, 30), true),
      loginPasswordField(caption(403, 75), gfx::Rect(103, 411, 197, 30), true),
  };
  return layout;
}

Posterous::Posterous(const gfx::Rect& frame) : FormShareView(frame, posterousLayout()) {}

void Posterous::createUI() {
  FormShareView::createUI();
  // The body's clear button stands below its right edge.
  if (const auto clear = clearCaptionButton()) clear->setFrame(gfx::Rect(275, 200, 30, 30));
}

int Posterous::upload(const FormValues& values) {
  // One header serves both requests: the token request and the post itself are both sent with the
  // user's Basic credentials.
  const std::string authorization = posterousAuthorization(values.text("user"), values.text("password"));
  // A single time names the file and sets the display date, so the two always agree.
  const std::time_t now = std::time(nullptr);

  net::HttpRequest tokenRequest;
  tokenRequest.url = serviceEndpoint(kPosterousAPIHostSetting, "/api/2/auth/token");
  tokenRequest.timeoutSeconds = kRequestTimeout;
  tokenRequest.headers.emplace_back("Authorization", authorization);
  const auto token = posterousReplyValue(replyText(sendWebRequest(tokenRequest)), kPosterousTokenKey);
  // Any reply without a usable token is reported as a login failure, whatever the cause.
  if (!token) {
    postAlert("ERROR_FAIL", "ERROR_LOGIN_ERROR_MSG");
    return kUploadFailed;
  }

  // The first autopost choice sends "1". The first publish choice sends is_private "0"; any other
  // choice makes the post private. The file is named "Quiltorama_" plus the seconds of now.
  net::HttpRequest post = photoUploadRequest(
      serviceEndpoint(kPosterousAPIHostSetting, "/api/2/users/me/sites/primary/posts"),
      {{"post[title]", values.text("title")},
       {"post[body]", values.text("body")},
       {"post[tags]", values.text("tags")},
       {"post[autopost]", values.choice("autopost") == 1 ? "1" : "0"},
       {"post[is_private]", values.choice("publish") == 1 ? "0" : "1"},
       {"post[display_date]", posterousDisplayDate(now)},
       {"post[source]", "Quiltorama!"},
       {"api_token", *token}},
      "media", "Quiltorama_" + std::to_string(static_cast<long long>(now)) + ".jpg", kRequestTimeout);
  post.headers.emplace_back("Authorization", authorization);
  // The post succeeds only when its reply holds a non-empty kPosterousPostKey value and no "error"
  // member.
  if (!posterousReplyValue(replyText(sendWebRequest(post)), kPosterousPostKey)) {
    postAlert("ERROR_FAIL", "ERROR_UPLOAD_FAIL_MSG");
    return kUploadFailed;
  }
  return kUploadCreated;
}

}  // namespace quilt
