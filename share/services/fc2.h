// Posting to a blog of the hosted blog service at its fixed XML-RPC endpoint (the blog host setting +
// "/xmlrpc.php"), the blog always "0". The image goes first, as JPEG made smaller in steps until the
// service takes it, then the post; the category is then given to the post and the post published with
// the MovableType calls (the category's id looked up by its name in mt.getCategoryList). The form has
// no tags and no blog address; the login (the password enciphered) is kept in the account table "fc2"
// once the post has been published.
#pragma once

#include "share/services/wordpress.h"

namespace quilt {

class FC2 : public Wordpress {
 public:
  static constexpr const char* kTable = "fc2";
  static constexpr const char* kBlogId = "0";
  // The service refuses images of this many bytes or more: the JPEG is written again with a lower
  // quality, a step at a time, and the last try is sent whatever its size.
  static constexpr size_t kImageByteLimit = 500000;
  static constexpr double kQualityStep = 0.05;
  static constexpr int kMaxQualitySteps = 6;
  static constexpr double kSlideOffset = -130;

  explicit FC2(const gfx::Rect& frame);

  // The blog form without the tags and the blog address.
  static FormLayout fc2Layout();
  // The image's name: "quiltorama_<seconds since 1970>.jpg".
  static std::string imageName(long long secondsSince1970);

 protected:
  std::string endpoint(const FormValues& values) const override;
  core::Array loginParameters(const FormValues& values) const override;
  core::Dictionary mediaObject(std::vector<uint8_t> jpeg) const override;
  std::string imageAddress(const net::HttpResponse& reply) const override;
  core::Dictionary postContent(const FormValues& values, const std::string& imageAddress) const override;
  std::vector<std::string> fetchCategories(const FormValues& values) override;
  // A category shows as the service lists it.
  std::string shownCategoryName(const std::string& listed) const override { return listed; }
  int upload(const FormValues& values) override;

 private:
  // The photo as JPEG at jpegQuality, lowered in steps while it is too large for the service.
  std::vector<uint8_t> limitedJPEG() const;
  // The result of a call after the post: its typed value; "" for none or the boolean false.
  static std::string stepResult(const net::HttpResponse& reply);
  // A call after the post (mt.*): its result, or "" after the alert about its failure was posted.
  std::string postStep(const FormValues& values, const std::string& methodName, const core::Array& params);
};

}  // namespace quilt
