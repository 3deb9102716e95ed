// Posting to a blog of the hosted blog service at its fixed metaWeblog endpoint (the API host setting +
// "/xmlrpc"), signed in with the user name and the API key the service issues instead of a password;
// the blog is named by the user name. The service writes its values untyped ("<value>17</value>"), which
// is how the post's id, its faults and the categories are read; the image's address is the first string
// of the reply. Both the user name and the key are kept enciphered in the account table "naver" once a
// post has succeeded.
//
// The category list is fetched on the overlay's worker even when the form's check fails: it then goes
// out with the values of the last check that passed (none at first).
#pragma once

#include "share/services/wordpress.h"

namespace quilt {

class Naver : public Wordpress {
 public:
  static constexpr const char* kTable = "naver";
  static constexpr const char* kImageName = "quiltorama";
  static constexpr double kSlideOffset = -200;
  static constexpr double kSlideSeconds = 0.5;

  explicit Naver(const gfx::Rect& frame);

  // The blog form without the blog address; the key in a plain field; the privacy choices stacked.
  static FormLayout naverLayout();

  // The send button: the check and the upload, the keyboard left as it is.
  void sendUpload() override;

 protected:
  std::string endpoint(const FormValues& values) const override;
  core::Array loginParameters(const FormValues& values) const override;
  core::Dictionary mediaObject(std::vector<uint8_t> jpeg) const override;
  std::string imageAddress(const net::HttpResponse& reply) const override;
  core::Dictionary postContent(const FormValues& values, const std::string& imageAddress) const override;
  std::string postId(const net::HttpResponse& reply) const override;
  std::string postFaultText(const net::HttpResponse& reply) const override;
  std::vector<std::string> categoryNames(const net::HttpResponse& reply) const override;
  // A category shows as the service lists it.
  std::string shownCategoryName(const std::string& listed) const override { return listed; }
  ListPickerStyle categoryPickerStyle() const override;
  std::vector<std::string> fetchCategories(const FormValues& values) override;
  void serviceButtonTapped(const std::string& fieldName) override;

 private:
  // The values of the last check that passed (main thread).
  FormValues lastChecked_;
};

}  // namespace quilt
