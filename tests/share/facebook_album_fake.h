// The social network's photo albums on the loopback fake: the token check ("/me", refused while `expired`),
// the sign-in's authorise page (straight back to the callback with kFacebookAlbumToken), the album list,
// each album's photo list, and every photo's thumbnail and full-size JPEG; photo i of an album is
// (100 + i) x 80, so a working copy tells which photo it came from. The hosts point at the fake while it
// lives.
#pragma once

#include <string>
#include <vector>

#include "foundation/service_endpoints.h"
#include "platform/core/user_defaults.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/photo_grid_driver.h"

namespace share_test {

inline constexpr const char* kFacebookAlbumToken = "EAAB|photo+token";
inline constexpr const char* kFacebookAlbumTokenInFragment = "EAAB%7Cphoto%2Btoken";

struct FacebookAlbumSpec {
  std::string id;
  std::string name;
  int photos = 0;          // photos served in its list
  std::string count = "";  // its "count" member ("" for the number of photos)
  bool failing = false;    // its photo list answers 500
};

struct FacebookAlbumFake {
  share_fakes::FakeService service;
  bool expired = false;

  explicit FacebookAlbumFake(const std::vector<FacebookAlbumSpec>& albums) {
    auto& defaults = core::UserDefaults::standard();
    for (const char* key : {quilt::kFacebookAPIHostSetting, quilt::kFacebookWebHostSetting})
      defaults.set(key, core::Value(service.baseURL()));
    service.onPath("/oauth/authorize", [](const share_fakes::RecordedRequest& request) {
      auto redirect = share_fakes::CannedReply::text(302, "");
      const auto back = share_fakes::formField(request.formFields(), "redirect_uri").value_or("");
      redirect.headers.emplace_back(
          "Location", back + "#access_token=" + kFacebookAlbumTokenInFragment + "&expires_in=0");
      return redirect;
    });
    service.onPath("/me", [this](const share_fakes::RecordedRequest&) {
      if (expired) return json(400, R"({"error":{"type":"OAuthException","message":"Session has expired"}})");
      return json(200, R"({"id":"100001","name":"Quilter"})");
    });
    std::string list = R"({"data":[)";
    const std::string thumbnail = jpegOf(75, 75, 90);
    for (size_t a = 0; a < albums.size(); ++a) {
      const FacebookAlbumSpec& album = albums[a];
      const std::string count = album.count.empty() ? std::to_string(album.photos) : album.count;
      list += (a ? "," : "") + std::string(R"({"id":")") + album.id + R"(","name":")" + album.name +
              R"(","count":)" + count + "}";
      std::string photos = R"({"data":[)";
      for (int i = 0; i < album.photos; ++i) {
        const std::string name = album.id + "/" + std::to_string(i) + ".jpg";
        photos += (i ? "," : "") + std::string(R"({"id":"p)") + std::to_string(i) + R"(","picture":")" +
                  pictureOf(album.id, i) + R"(","source":")" + sourceOf(album.id, i) + R"("})";
        service.onPath("/picture/" + name, share_fakes::CannedReply::text(200, thumbnail, "image/jpeg"));
        service.onPath("/source/" + name,
                       share_fakes::CannedReply::text(200, jpegOf(100 + i, 80, i * 5), "image/jpeg"));
      }
      photos += R"(],"paging":{"next":"later"}})";
      service.onPath("/" + album.id + "/photos",
                     album.failing ? share_fakes::CannedReply::text(500, "<html>oops</html>", "text/html")
                                   : json(200, photos));
    }
    list += "]}";
    service.onPath("/me/albums", json(200, list));
  }
  ~FacebookAlbumFake() {
    for (const char* key : {quilt::kFacebookAPIHostSetting, quilt::kFacebookWebHostSetting})
      core::UserDefaults::standard().remove(key);
  }

  std::string pictureOf(const std::string& album, int i) {
    return service.url("/picture/" + album + "/" + std::to_string(i) + ".jpg");
  }
  std::string sourceOf(const std::string& album, int i) {
    return service.url("/source/" + album + "/" + std::to_string(i) + ".jpg");
  }

 private:
  static share_fakes::CannedReply json(int status, std::string body) {
    return share_fakes::CannedReply::text(status, std::move(body), "application/json");
  }
};

}  // namespace share_test
