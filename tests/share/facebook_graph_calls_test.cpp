// The social network's reply readers, over well-formed, odd and hostile replies, and the paths and
// encodings of its requests.
#include "share/services/facebook_graph_calls.h"

#include <gtest/gtest.h>

#include "foundation/service_settings.h"
#include "platform/core/user_defaults.h"
#include "tests/share/share_test_environment.h"

namespace {

using quilt::FacebookGroup;
using Ids = std::vector<std::string>;

TEST(FacebookGraphReplies, AnIdOfAnObjectWithoutErrorIsTheServicesYes) {
  const struct {
    const char* reply;
    std::optional<std::string> id;
  } cases[] = {
      {R"({"id":"9001"})", "9001"},
      {R"({"id":9002,"post_id":"111_9002"})", "9002"},
      {R"({"id":"100001","name":"Quilter"})", "100001"},
      {R"({"error":{"type":"OAuthException"}})", std::nullopt},
      {R"({"id":"1","error":null})", std::nullopt},  // an error named at all
      {"{\"err\\u006fr\":1,\"id\":\"1\"}", std::nullopt},
      {R"({"data":{"id":"nested"}})", std::nullopt},
      {R"({"id":""})", std::nullopt},
      {R"({"id":{}})", std::nullopt},
      {R"({"post_id":"1_2"})", std::nullopt},
      {R"([{"id":"1"}])", std::nullopt},
      {"true", std::nullopt},
      {"ok", std::nullopt},
      {"", std::nullopt},
      {R"({"id":"90)", std::nullopt},  // cut short: no JSON
      {"<html><body>id 9001</body></html>", std::nullopt},
  };
  for (const auto& each : cases) EXPECT_EQ(quilt::facebookObjectId(each.reply), each.id) << each.reply;
}

TEST(FacebookGraphReplies, GroupIdsFromEveryArrayMember) {
  const struct {
    const char* reply;
    std::optional<Ids> ids;
  } cases[] = {
      {R"({"data":[{"id":"1"},{"id":2}],"paging":{"next":"x"}})", Ids{"1", "2"}},
      {R"({"a":[{"id":"1"}],"b":"text","c":[{"id":"3"},{"name":"no id"},{"id":""},7,[{"id":"9"}]]})",
       Ids{"1", "3"}},
      {R"({"data":{"id":"1"}})", Ids{}},
      {R"({"paging":{},"count":2})", Ids{}},
      {R"({"data":[{"id":12345678901234567890}]})", Ids{"12345678901234567890"}},
      {R"({"data":[{"id":1.5e400}]})", std::nullopt},  // a number past JSON's range: no JSON
      // No list at all: the service's error, a reply that is no object, cut short or no JSON.
      {R"({"error":{"message":"expired"},"data":[{"id":"1"}]})", std::nullopt},
      {R"([{"id":"1"}])", std::nullopt},
      {R"({"data":[{"id":"1"},{"i)", std::nullopt},
      {"<html>", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& each : cases) EXPECT_EQ(quilt::facebookGroupIds(each.reply), each.ids) << each.reply;
}

TEST(FacebookGraphReplies, AGroupNeedsItsIdAndName) {
  EXPECT_EQ(quilt::facebookGroupEntry(R"({"id":"111","name":"Patchwork","privacy":"OPEN"})"),
            (FacebookGroup{"111", "Patchwork"}));
  EXPECT_EQ(quilt::facebookGroupEntry(R"({"id":111,"name":"Caf\u00e9"})"), (FacebookGroup{"111", "Café"}));
  for (const char* reply : {R"({"id":"1"})", R"({"name":"n"})", R"({"id":{},"name":"n"})", R"([1])",
                            R"({"error":{"message":"x"}})", ""})
    EXPECT_FALSE(quilt::facebookGroupEntry(reply)) << reply;
}

TEST(FacebookGraphRequests, PathsQueriesAndTheBody) {
  core::UserDefaults::standard().set(quilt::kFacebookAPIHostSetting, core::Value("http://127.0.0.1:9"));
  EXPECT_EQ(quilt::facebookGraphGet("/me", "a b|c/d=e&f").url,
            "http://127.0.0.1:9/me?access_token=a+b%7Cc%2Fd%3De%26f");
  EXPECT_EQ(quilt::facebookPhotosPath(std::nullopt), "/me/photos");
  EXPECT_EQ(quilt::facebookPhotosPath("123"), "/123/photos");
  EXPECT_EQ(quilt::facebookPhotosPath(""), "//photos");
  // An id cannot lead the post elsewhere.
  EXPECT_EQ(quilt::facebookPhotosPath("../me/feed?x=1#"), "/..%2Fme%2Ffeed%3Fx%3D1%23/photos");

  // A message holding the boundary does not end the body early.
  const auto post = quilt::facebookPhotoPost("/me/photos", "B", "a\r\n--B\r\nb", {1, 2, 3}, "t");
  const std::string body(post.body.begin(), post.body.end());
  const auto type = std::find_if(post.headers.begin(), post.headers.end(),
                                 [](const auto& header) { return header.first == "Content-Type"; });
  ASSERT_NE(type, post.headers.end());
  const std::string boundary = type->second.substr(type->second.find("boundary=") + 9);
  EXPECT_NE(boundary, "B");
  EXPECT_EQ(body.rfind("--" + boundary + "\r\n", 0), 0u);
  EXPECT_TRUE(body.ends_with("\r\n--" + boundary + "--\r\n"));
  share_test::removeDefaults({quilt::kFacebookAPIHostSetting});
}

}  // namespace
