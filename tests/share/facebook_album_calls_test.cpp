// The readers of the social network's album replies and the album photos' request: which albums are
// listed, which photos kept, and what malformed or hostile replies give (nothing made up, nothing thrown).
#include "share/services/facebook_album_calls.h"

#include <gtest/gtest.h>

#include "foundation/service_endpoints.h"
#include "platform/core/user_defaults.h"

namespace {

using quilt::FacebookAlbum;
using quilt::OnlinePhoto;
using Albums = std::vector<FacebookAlbum>;
using Photos = std::vector<OnlinePhoto>;

TEST(FacebookAlbumReplies, ListsAlbumsWithAnIdAndACountAboveZero) {
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  struct Case {
    const char* name;
    std::string reply;
    Albums albums;
  } const cases[] = {
      {"two albums, one empty",
       R"({"data":[{"id":"501","name":"Harbour","count":25},{"id":"502","name":"Empty","count":0}],
           "paging":{"next":"x"}})",
       {{"501", "Harbour", "25", {}}}},
      {"ids and counts as numbers or text",
       R"({"data":[{"id":12345678901234567890,"name":"Big","count":"3"},{"id":"7","count":1}]})",
       {{"12345678901234567890", "Big", "3", {}}, {"7", "", "1", {}}}},
      {"no id, empty id, no count, negative, text count, count as object",
       R"({"data":[{"name":"a","count":2},{"id":"","count":2},{"id":"3"},{"id":"4","count":-1},
                   {"id":"5","count":"many"},{"id":"6","count":{"n":2}},{"id":"7","count":"2x"}]})",
       {{"7", "", "2x", {}}}},
      {"elements that are no objects", R"({"data":[1,"two",null,[{"id":"9","count":1}]]})", {}},
      {"arrays under any member",
       R"({"albums":[{"id":"1","count":1}],"more":[{"id":"2","count":1}]})",
       {{"1", "", "1", {}}, {"2", "", "1", {}}}},
      {"an error", R"({"error":{"type":"OAuthException","message":"expired"}})", {}},
      {"a top-level array", R"([{"id":"1","count":1}])", {}},
      {"cut short", R"({"data":[{"id":"1","count":1})", {}},
      {"not JSON", "<html>Service Unavailable</html>", {}},
      {"empty", "", {}},
      {"nested too deep", deep, {}},
      {"a NUL inside", std::string(R"({"data":[{"id":"1)") + '\0' + R"(","count":1}]})", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Albums albums = quilt::facebookAlbumEntries(c.reply);
    EXPECT_EQ(albums, c.albums);
  }
}

TEST(FacebookAlbumReplies, KeepsPhotosWithASource) {
  struct Case {
    const char* name;
    std::string reply;
    Photos photos;
  } const cases[] = {
      {"picture and source",
       R"({"data":[{"id":"1","picture":"http://p/1s.jpg","source":"http://p/1.jpg"},
                   {"id":"2","picture":"http://p/2s.jpg","source":"http://p/2.jpg"}]})",
       {{"http://p/1s.jpg", "http://p/1.jpg"}, {"http://p/2s.jpg", "http://p/2.jpg"}}},
      {"no source, empty source, a number as source",
       R"({"data":[{"picture":"http://p/1s.jpg"},{"source":""},{"source":5},{"source":"http://p/4.jpg"}]})",
       {{"", "http://p/4.jpg"}}},
      {"a picture that is no string",
       R"({"data":[{"picture":{"url":"x"},"source":"http://p/1.jpg"}]})",
       {{"", "http://p/1.jpg"}}},
      {"an error", R"({"error":{"message":"x"}})", {}},
      {"not JSON", "Internal Server Error", {}},
      {"escaped text", R"({"data":[{"source":"http:\/\/p\/\u0031.jpg"}]})", {{"", "http://p/1.jpg"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quilt::facebookAlbumPhotos(c.reply), c.photos);
  }
}

TEST(FacebookAlbumRequests, AskForAllPhotosWithTheIdEscapedIntoThePath) {
  core::UserDefaults::standard().set(quilt::kFacebookAPIHostSetting, core::Value("http://127.0.0.1:9"));
  struct Case {
    std::string id;
    std::string url;
  } const cases[] = {
      {"501", "http://127.0.0.1:9/501/photos?access_token=t%7Ck&limit=0"},
      {"../me/feed?x=1#", "http://127.0.0.1:9/..%2Fme%2Ffeed%3Fx%3D1%23/photos?access_token=t%7Ck&limit=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto request = quilt::facebookAlbumPhotosGet(c.id, "t|k");
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.url, c.url);
    EXPECT_EQ(request.timeoutSeconds, 30);
  }
  core::UserDefaults::standard().remove(quilt::kFacebookAPIHostSetting);
}

}  // namespace
