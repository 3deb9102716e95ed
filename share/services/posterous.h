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

// The reply keys of the two steps' success: the token's reply names "api_token", the post's "full_url".
inline constexpr const char* kPosterousTokenKey = "api_token";
inline constexpr const char* kPosterousPostKey = "full_url";
// The step's success read from its reply: the text of its key (a string or a number) at the top of a JSON
// object that names no "error". Nothing for any other reply: the service's refusal, an empty or cut one,
// a page that is no JSON, the other step's key, a key without text.
std::optional<std::string> posterousReplyValue(std::string_view reply, std::string_view key);
// "Basic " and the Base64 of "user:password".
std::string posterousAuthorization(const std::string& user, const std::string& password);
// The post's display date: "yyyy/MM/dd H:mm:ss ZZZ" in local time ("2012/03/04 9:05:06 +0900").
std::string posterousDisplayDate(std::time_t time);

}  // namespace quilt
