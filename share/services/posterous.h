// Posting the collage with a title, a body and tags to the primary site of the user's Posterous account,
// with the autopost and publish choices. Every send asks for an API token with HTTP Basic
// authentication, then sends one multipart post carrying the token and the photo; both replies are read
// as JSON. The login is stored in the table "posterous" after a successful post only.
#pragma once

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "share/form/form_share_view.h"

namespace quilt {

class Posterous : public FormShareView {
 public:
  static constexpr const char* kTable = "posterous";
  static constexpr double kRequestTimeout = 60;

  explicit Posterous(const gfx::Rect& frame);
  static FormLayout posterousLayout();

 protected:
  void createUI() override;
  int upload(const FormValues& values) override;
};

// What a reply of the service says, by the first of its top-level keys that is "error", "full_url" or
// "api_token": the value of "full_url" or "api_token", or nothing for "error", for none of them, for a
// value that is no text, and for a reply that is no JSON object.
std::optional<std::string> posterousReplyValue(std::string_view reply);
// The reply's "api_token" ("" without one).
std::string posterousAPIToken(std::string_view reply);
// "Basic " and the Base64 of "user:password".
std::string posterousAuthorization(const std::string& user, const std::string& password);
// The post's display date: "yyyy/MM/dd H:mm:ss ZZZ" in local time ("2012/03/04 9:05:06 +0900").
std::string posterousDisplayDate(std::time_t time);

}  // namespace quilt
