// The web albums on the loopback fake: the account login (any e-mail and password), one album "Harbour"
// of 45 photos, its photo feed, and every photo's 72-pixel thumbnail and full-size JPEG; photo i is
// (100 + i) x 80, so a working copy tells which photo it came from. The hosts point at the fake while it
// lives.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "foundation/service_endpoints.h"
#include "platform/core/user_defaults.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/share/photo_grid_driver.h"

namespace share_test {

inline constexpr int kAlbumPhotos = 45;

struct WebAlbumFake {
 private:
  std::unique_ptr<share_fakes::FakeService> owned_;

 public:
  share_fakes::FakeService& service;  // its own, or one that serves other services too
  std::set<int> missing;              // photos whose full size answers 404

  WebAlbumFake() : owned_(std::make_unique<share_fakes::FakeService>()), service(*owned_) { route(); }
  explicit WebAlbumFake(share_fakes::FakeService& shared) : service(shared) { route(); }
  WebAlbumFake(const WebAlbumFake&) = delete;
  WebAlbumFake& operator=(const WebAlbumFake&) = delete;
  ~WebAlbumFake() {
    for (const char* key : {quilt::kGoogleAccountHostSetting, quilt::kPicasaHostSetting})
      core::UserDefaults::standard().remove(key);
  }

 private:
  void route() {
    auto& defaults = core::UserDefaults::standard();
    for (const char* key : {quilt::kGoogleAccountHostSetting, quilt::kPicasaHostSetting})
      defaults.set(key, core::Value(service.baseURL()));
    service.onPath("/accounts/ClientLogin",
                   share_fakes::CannedReply::text(200, "SID=s\nLSID=l\nAuth=web-album-token\n"));
    const std::string album =
        "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:media='http://search.yahoo.com/mrss/' "
        "xmlns:gphoto='http://schemas.google.com/photos/2007'><title>me</title>"
        "<entry><title>Harbour</title><gphoto:id>5001</gphoto:id><gphoto:numphotos>45</gphoto:numphotos>"
        "<media:group><media:content url='" +
        service.url("/photos/abc/p0.jpg") + "'/><media:thumbnail url='" +
        service.url("/photos/abc/s72/p0.jpg") + "'/></media:group></entry></feed>";
    service.onPath("/data/feed/api/user/default",
                   share_fakes::CannedReply::text(200, album, "application/atom+xml"));
    std::string photos =
        "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:media='http://search.yahoo.com/mrss/'>";
    const std::string thumbnail = share_test::jpegOf(72, 72, 60);
    for (int i = 0; i < kAlbumPhotos; ++i) {
      const std::string name = "p" + std::to_string(i) + ".jpg";
      photos += "<entry><media:group><media:content url='" + service.url("/photos/abc/" + name) +
                "' type='image/jpeg'/></media:group></entry>";
      service.onPath("/photos/abc/s72/" + name, share_fakes::CannedReply::text(200, thumbnail, "image/jpeg"));
      service.onPath("/photos/abc/" + name, [this, i](const share_fakes::RecordedRequest&) {
        if (missing.count(i)) return share_fakes::CannedReply::text(404, "gone");
        return share_fakes::CannedReply::text(200, share_test::jpegOf(100 + i, 80, i * 5), "image/jpeg");
      });
    }
    photos += "</feed>";
    service.onPath("/data/feed/api/user/default/albumid/5001",
                   share_fakes::CannedReply::text(200, photos, "application/atom+xml"));
  }
};

}  // namespace share_test
