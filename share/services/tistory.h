// Posting to a blog of the hosted blog service that speaks metaWeblog at <blog address>/api, the blog
// named by the API id its owner looks up in the blog's settings. The calls are the self-hosted blog's;
// the service answers with other shapes, read here: the image's address is the first string of the
// reply, a category's name is the member before its "title", and a fault's text is the one that says
// "Error". The post's image is shown 620 points wide. The login (the password enciphered) is kept in the
// account table "tistory" once a post has succeeded.
#pragma once

#include "share/services/wordpress.h"

namespace quilt {

class Tistory : public Wordpress {
 public:
  static constexpr const char* kTable = "tistory";

  explicit Tistory(const gfx::Rect& frame);

  // The blog form with a ninth row: the blog's API id.
  static FormLayout tistoryLayout();

 protected:
  std::string endpoint(const FormValues& values) const override;
  core::Array loginParameters(const FormValues& values) const override;
  std::string imageAddress(const net::HttpResponse& reply) const override;
  core::Dictionary postContent(const FormValues& values, const std::string& imageAddress) const override;
  std::string postFaultText(const net::HttpResponse& reply) const override;
  std::vector<std::string> categoryNames(const net::HttpResponse& reply) const override;
  // A category shows as the service lists it.
  std::string shownCategoryName(const std::string& listed) const override { return listed; }
  std::string categoryFaultText(const net::HttpResponse& reply) const override;
};

}  // namespace quilt
