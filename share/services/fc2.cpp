#include "share/services/fc2.h"

#include <algorithm>
#include <chrono>

#include "foundation/service_endpoints.h"
#include "platform/core/log.h"
#include "share/kit/xmlrpc_call.h"
#include "share/kit/xmlrpc_reply.h"

namespace quilt {

namespace {

// An upload that ends without the overlay's result mark (the alert says it all).
constexpr int kNoResultMark = 0;

// The text from its n-th character on (UTF-8: a character is a lead byte and its continuation bytes).
std::string fromCharacter(const std::string& text, size_t n) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool lead = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (lead && ++characters == n) return text.substr(i);
  }
  return std::string();
}

}  // namespace

FormLayout FC2::fc2Layout() {
  FormLayout layout = blogLayout("Fc2", kTable);
  const auto rowY = [&layout](const char* name) {
    return std::find_if(layout.fields.begin(), layout.fields.end(),
                        [name](const FormField& field) { return field.name == name; })
        ->frame.origin.y;
  };
  // The rows under the tags move up into its place.
  const double tagsY = rowY("tags"), gap = rowY("category") - tagsY;
  std::erase_if(layout.fields,
                [](const FormField& field) { return field.name == "tags" || field.name == "blogurl"; });
  for (FormField& field : layout.fields) {
    if (field.frame.origin.y < tagsY) continue;
    field.labelFrame.origin.y -= gap;
    field.frame.origin.y -= gap;
    field.secondFrame.origin.y -= gap;
  }
  layout.editingOffset = kSlideOffset;
  return layout;
}

FC2::FC2(const gfx::Rect& frame) : Wordpress(frame, fc2Layout()) {}

std::string FC2::imageName(long long secondsSince1970) {
  return "quiltorama_" + std::to_string(secondsSince1970) + ".jpg";
}

// --- the service's values and readings ---

std::string FC2::endpoint(const FormValues&) const {
  return serviceEndpoint(kFC2BlogHostSetting, "/xmlrpc.php");
}

core::Array FC2::loginParameters(const FormValues& values) const {
  return {core::Value(kBlogId), core::Value(values.text("user")), core::Value(values.text("password"))};
}

core::Dictionary FC2::mediaObject(std::vector<uint8_t> jpeg) const {
  const auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  core::Dictionary object = Wordpress::mediaObject(std::move(jpeg));
  object["name"] = core::Value(imageName(now.count()));
  return object;
}

std::string FC2::imageAddress(const net::HttpResponse& reply) const {
  return firstStringElementText(reply.body);
}

core::Dictionary FC2::postContent(const FormValues& values, const std::string& address) const {
  return {{"title", core::Value(values.text("title"))},
          {"description", core::Value("<img src = \"" + address + "\"  width=\"460\"  ><br />" +
                                      values.text("description"))}};
}

std::vector<uint8_t> FC2::limitedJPEG() const {
  double quality = jpegQuality();
  std::vector<uint8_t> jpeg = photoJPEG(quality);
  for (int step = 0; step < kMaxQualitySteps && jpeg.size() >= kImageByteLimit; ++step) {
    quality -= kQualityStep;
    jpeg = photoJPEG(quality);
  }
  return jpeg;
}

// --- the categories ---

std::vector<std::string> FC2::fetchCategories(const FormValues& values) {
  const WebResult reply = call(values, "metaWeblog.getCategories", loginParameters(values));
  if (!reply) {
    core::log("Error = %s", reply.error().detail.c_str());
    return {};
  }
  const XmlRpcReplyKind kind = xmlRpcReplyKind(reply);
  const std::string fault = kind == XmlRpcReplyKind::Fault
                                ? faultTextHoldingError(replyNodes(reply->body, kFaultMemberContentsPath))
                                : std::string();
  if (!fault.empty()) postAlert("ERROR_FAIL", fault);
  if (kind != XmlRpcReplyKind::Result) return {};
  return titleValueCategoryNames(replyNodes(reply->body, kCategoryMembersPath));
}

// --- the post ---

std::string FC2::stepResult(const net::HttpResponse& reply) {
  // The MovableType calls answer true; a false is the service saying no.
  const auto result = firstTypedText(replyNodes(reply.body, kResultValuePath));
  if (!result || (result->type == "boolean" && result->text == "0")) return std::string();
  return result->text;
}

std::string FC2::postStep(const FormValues& values, const std::string& methodName,
                          const core::Array& params) {
  const WebResult reply = call(values, methodName, params);
  const XmlRpcReplyKind kind = xmlRpcReplyKind(reply);
  const std::string result = kind == XmlRpcReplyKind::Result ? stepResult(*reply) : std::string();
  if (result.empty()) {
    const std::string fault = kind == XmlRpcReplyKind::Fault ? postFaultText(*reply) : std::string();
    if (!reply) core::log("Error = %s", reply.error().detail.c_str());
    postAlert("ERROR_FAIL", fault.empty() ? "ERROR_UPLOAD_FAIL_MSG" : fault);
  }
  return result;
}

int FC2::upload(const FormValues& values) {
  core::Array mediaParameters = loginParameters(values);
  mediaParameters.emplace_back(mediaObject(limitedJPEG()));
  const WebResult media = call(values, "metaWeblog.newMediaObject", mediaParameters);
  if (!media) core::log("Error = %s", media.error().detail.c_str());
  const XmlRpcReplyKind kind = xmlRpcReplyKind(media);
  // The first string of the result is the image's address; that of a fault, the service's reason.
  const std::string address = kind != XmlRpcReplyKind::Unreadable ? imageAddress(*media) : std::string();
  core::log("media url = %s", address.c_str());
  if (address.empty()) {
    postAlert("ERROR_FAIL", "ERROR_UPLOAD_FAIL_MSG");
    return kUploadFailed;
  }
  // A refused image answers with a fault whose first string is the service's "Error..." text.
  if (address.find("Error") != std::string::npos) {
    postAlert("ERROR_FAIL", fromCharacter(address, 7));
    return kNoResultMark;
  }
  // Any other fault is a refusal too, never an address to show.
  if (kind != XmlRpcReplyKind::Result) {
    postAlert("ERROR_FAIL", "ERROR_UPLOAD_FAIL_MSG");
    return kUploadFailed;
  }

  core::Array postParameters = loginParameters(values);
  postParameters.emplace_back(postContent(values, address));
  postParameters.emplace_back(values.choice("publish") == 1);
  const WebResult post = call(values, "metaWeblog.newPost", postParameters);
  const XmlRpcReplyKind postKind = xmlRpcReplyKind(post);
  const std::string id = postKind == XmlRpcReplyKind::Result ? postId(*post) : std::string();
  if (id.empty()) {
    if (!post) core::log("Error = %s", post.error().detail.c_str());
    // A refused post shows the service's reason: the service answered, so the address is not at fault.
    const std::string fault = postKind == XmlRpcReplyKind::Fault ? postFaultText(*post) : std::string();
    postAlert("ERROR_FAIL", fault.empty() ? "ERROR_UPLOAD_FAIL_MSG" : fault);
    return kUploadFailed;
  }

  // The category's id by its name; none (an empty id) is no failure.
  const WebResult list = call(values, "mt.getCategoryList", loginParameters(values));
  const std::string categoryId =
      xmlRpcReplyKind(list) == XmlRpcReplyKind::Result
          ? categoryIdNamed(replyNodes(list->body, kCategoryMembersPath), values.text("category"))
          : "";
  const core::Array postLogin = {core::Value(id), core::Value(values.text("user")),
                                 core::Value(values.text("password"))};
  core::Array categoryParameters = postLogin;
  categoryParameters.emplace_back(core::Array{core::Value(
      core::Dictionary{{"isPrimary", core::Value(true)}, {"categoryId", core::Value(categoryId)}})});
  if (postStep(values, "mt.setPostCategories", categoryParameters).empty()) return kUploadFailed;
  // Published whatever the publish choice: that travelled with the post.
  const std::string published = postStep(values, "mt.publishPost", postLogin);
  core::log("publishResult === %s", published.c_str());
  return published.empty() ? kUploadFailed : kUploadCreated;
}

}  // namespace quilt
