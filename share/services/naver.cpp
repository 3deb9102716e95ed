/*
 * Builds the form and the XML-RPC pieces for posting to this blog service, on top of Wordpress's
 * posting flow, which calls the overrides here for the endpoint, the sign-in parameters, the media
 * object and the post content, and for reading the image address, post id, fault text and category
 * names out of replies. The layout starts from the blog form of the table "naver", drops the blog
 * address and turns the password into a visible API key field. The category button runs
 * fetchCategories on an overlay worker and hands the names to getCategories on the main thread if
 * the view still exists.
 */
#include "share/services/naver.h"

#include <algorithm>

#include "foundation/service_endpoints.h"
#include "platform/core/log.h"
#include "share/form/overlay_work.h"
#include "share/kit/xmlrpc_call.h"
#include "share/kit/xmlrpc_reply.h"

namespace quilt {

FormLayout Naver::naverLayout() {
  FormLayout layout = blogLayout("naver", kTable);
  // The blog address field is removed because the blog is named by the user name, which
  // loginParameters sends as the blog id.
  std::erase_if(layout.fields, [](const FormField& field) { return field.name == "blogurl"; });
  constexpr double kStackedRadioGap = 30;  // the private choice stands under the public one
  for (FormField& field : layout.fields) {
    // The publish pair's second button is placed 30 points below the first instead of beside it,
    // so the user and key fields below are pushed down by the same gap to make room.
    if (field.name == "publish") {
      field.secondFrame = field.frame;
      field.secondFrame.origin.y += kStackedRadioGap;
      field.choiceKeys = {"FLICKR_PRIVACY_PUBLIC", "FLICKR_PRIVACY_PRIVATE"};
    } else if (field.name == "user" || field.name == "password") {
      field.labelFrame.origin.y += kStackedRadioGap;
      field.frame.origin.y += kStackedRadioGap;
    }
    // Only the buttons of the top band and the category's sleep while a request runs.
    if (field.name != "category") field.sleeps = false;
    // The user name is stored enciphered, like the key below.
    if (field.name == "user") field.enciphered = true;
    if (field.name == "password") {
      // The key is shown as typed: the service issues it to be copied from its settings page. It is
      // a secret all the same and is stored enciphered.
      field.kind = FormFieldKind::TextField;
      field.labelKey = "API_KEY";
      field.twoLineLabel = false;
      field.placeholderKey = "ENTER_APIKEY";
      field.keyboard = ui::KeyboardType::Default;
      field.alertKey = "ENTER_APIKEY";
    }
  }
  layout.clearButtonSleeps = false;
  layout.editingOffset = kSlideOffset;
  layout.editingSlideSeconds = kSlideSeconds;
  layout.returnOffset = kSlideOffset;
  layout.returnSlideSeconds = kSlideSeconds;
  return layout;
}

Naver::Naver(const gfx::Rect& frame) : Wordpress(frame, naverLayout()) {}

void Naver::sendUpload() {
  // Only the check runs here, with false; unlike serviceButtonTapped, the values it returns are
  // not kept in lastChecked_.
  setReadyForUpload(false);
}

// --- the service's values and readings ---

std::string Naver::endpoint(const FormValues&) const {
  return serviceEndpoint(kNaverAPIHostSetting, "/xmlrpc");
}

core::Array Naver::loginParameters(const FormValues& values) const {
  // The metaWeblog order is blog id, user name, password: the user name fills the first two, and
  // the API key from the "password" field fills the third.
  return {core::Value(values.text("user")), core::Value(values.text("user")),
          core::Value(values.text("password"))};
}

core::Dictionary Naver::mediaObject(std::vector<uint8_t> jpeg) const {
  core::Dictionary object = Wordpress::mediaObject(std::move(jpeg));
  // Every uploaded image is named kImageName ("quiltorama"), whatever name the Wordpress media
  // object carried.
  object["name"] = core::Value(kImageName);
  return object;
}

std::string Naver::imageAddress(const net::HttpResponse& reply) const {
  // The image's address is the text of the first string element in the reply body.
  return firstStringElementText(reply.body);
}

core::Dictionary Naver::postContent(const FormValues& values, const std::string& address) const {
  // The image comes before the user's text: an address "A" and a description "Hi" give `<img src =
  // "A"><br />Hi`. The category goes as the single chosen name, not as a list.
  return {{"title", core::Value(values.text("title"))},
          {"description", core::Value("<img src = \"" + address + "\"><br />" + values.text("description"))},
          {"tags", core::Value(values.text("tags"))},
          {"categories", core::Value(values.text("category"))}};
}

std::string Naver::postId(const net::HttpResponse& reply) const {
  // The post id is read as the first untyped value under the result path.
  return firstUntypedValue(replyNodes(reply.body, kResultValuePath));
}

std::string Naver::postFaultText(const net::HttpResponse& reply) const {
  // The untyped fault string, the service's reason, rather than its code.
  return faultString(replyNodes(reply.body, kFaultMemberValuesPath));
}

std::vector<std::string> Naver::categoryNames(const net::HttpResponse& reply) const {
  return untypedCategoryNames(replyNodes(reply.body, kCategoryMembersPath));
}

// --- the categories ---

ListPickerStyle Naver::categoryPickerStyle() const {
  // The picker has a "CLOSE" button and slides over kSlideSeconds (0.5).
  return {.leftKey = "CLOSE", .slideSeconds = kSlideSeconds};
}

void Naver::serviceButtonTapped(const std::string&) {
  showKeyboard(false);
  fitSizeView(false);
  // A failed check warns but does not stop the request.
  if (const auto values = setReadyForUpload(true)) lastChecked_ = *values;
  const auto view = std::static_pointer_cast<Naver>(self());
  // The worker lambda holds a strong pointer, so the view lives while the fetch runs. The
  // completion holds only a weak one, so a view closed meanwhile gets no names. lastChecked_ is
  // copied at tap time, so the worker never reads the member.
  std::weak_ptr<Naver> weak = view;
  runUnderOverlay<std::vector<std::string>>(
      view, kLoadingLabelKey, [view, values = lastChecked_] { return view->fetchCategories(values); },
      [weak](std::vector<std::string> names) {
        if (auto view = weak.lock()) view->getCategories(std::move(names));
      });
}

std::vector<std::string> Naver::fetchCategories(const FormValues& values) {
  const WebResult reply = call(values, "metaWeblog.getCategories", loginParameters(values));
  // A failed send is logged and gives an empty list.
  if (!reply) {
    core::log("Error = %s", reply.error().detail.c_str());
    return {};
  }
  // A fault or any other non-result reply also gives an empty list, without a log line.
  if (xmlRpcReplyKind(reply) != XmlRpcReplyKind::Result) return {};
  return categoryNames(*reply);
}

}  // namespace quilt
