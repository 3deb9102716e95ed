/*
 * Adapts the blog poster to this service by overriding its steps. The form gains an API id row,
 * the endpoint is the blog address plus "/api", the login parameters lead with the API id, and the
 * replies are read in the service's own shapes.
 */
#include "share/services/tistory.h"

#include "share/kit/xmlrpc_reply.h"

namespace quilt {

FormLayout Tistory::tistoryLayout() {
  FormLayout layout = blogLayout("Tistory", kTable);
  // The new row is a login field on a numeric keyboard; its check code and alert key name the
  // missing API id.
  layout.fields.push_back({.name = "blogapiid",
                           .labelKey = "BLOG_API_ID",
                           .labelFrame = gfx::Rect(25, 420, 72, 30),
                           .frame = gfx::Rect(100, 420, 195, 30),
                           .placeholderKey = "TISTORY_INPUT_BLOGAPIID",
                           .keyboard = ui::KeyboardType::NumbersAndPunctuation,
                           .storeKey = "blogapiid",
                           .loginField = true,
                           .checkCode = kFormBlogAPIIdMissing,
                           .alertKey = "ENTER_BLOGAPIID"});
  return layout;
}

Tistory::Tistory(const gfx::Rect& frame) : Wordpress(frame, tistoryLayout()) {}

std::string Tistory::endpoint(const FormValues& values) const {
  // For blog address B the endpoint is B + "/api", with no slash added or removed.
  return values.text("blogurl") + "/api";
}

core::Array Tistory::loginParameters(const FormValues& values) const {
  // The order is API id, user, password.
  return {core::Value(values.text("blogapiid")), core::Value(values.text("user")),
          core::Value(values.text("password"))};
}

std::string Tistory::imageAddress(const net::HttpResponse& reply) const {
  return firstStringElementText(reply.body);
}

core::Dictionary Tistory::postContent(const FormValues& values, const std::string& address) const {
  core::Dictionary content = Wordpress::postContent(values, address);
  // The parent's description is replaced: the image tag comes first, then the user's text.
  content["description"] =
      core::Value("<img src = \"" + address + "\"  width=\"620\"  ><br />" + values.text("description"));
  return content;
}

std::string Tistory::postFaultText(const net::HttpResponse& reply) const {
  // Post faults and category faults are read the same way.
  return faultTextHoldingError(replyNodes(reply.body, kFaultMemberContentsPath));
}

std::vector<std::string> Tistory::categoryNames(const net::HttpResponse& reply) const {
  return memberBeforeTitleCategoryNames(replyNodes(reply.body, kCategoryMembersPath));
}

std::string Tistory::categoryFaultText(const net::HttpResponse& reply) const {
  return faultTextHoldingError(replyNodes(reply.body, kFaultMemberContentsPath));
}

}  // namespace quilt
