// The photo service's photo lists on top of the Flickr fake: the account's sets (flickr.photosets.getList),
// their photos page by page (flickr.photosets.getPhotos), the photos in no set (flickr.photos.getNotInSet,
// paged or whole) and every photo's square thumbnail and full-size JPEG on the static host. Photo i of an
// album is (100 + i) x 80 points, so a working copy tells which photo it came from.
#pragma once

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "share/kit/flickr_call.h"
#include "tests/share/flickr_fake.h"
#include "tests/share/photo_grid_driver.h"

namespace share_test {

struct FakeFlickrAlbum {
  std::string id;  // "" for the photos in no set
  std::string title;
  int count = 0;
};

class FlickrAlbumFake {
 public:
  static int fullWidthOf(int photo) { return 100 + photo; }

  explicit FlickrAlbumFake(FlickrFake& fake, std::vector<FakeFlickrAlbum> albums)
      : fake_(fake), albums_(std::move(albums)) {
    using share_fakes::CannedReply;
    std::string list = "<rsp stat=\"ok\"><photosets>";
    for (const auto& album : albums_) {
      if (album.id.empty()) continue;
      const auto cover = photoOf(album, 0);
      list += "<photoset id=\"" + album.id + "\" primary=\"" + cover._id + "\" secret=\"" + cover._secret +
              "\" server=\"" + cover._server + "\" farm=\"" + cover._farm + "\" photos=\"" +
              std::to_string(album.count) + "\" videos=\"0\"><title>" + album.title + "</title></photoset>";
    }
    list += "</photosets></rsp>";
    fake_.service.onFlickrMethod("flickr.photosets.getList", CannedReply::text(200, list, "text/xml"));
    fake_.service.onFlickrMethod(
        "flickr.photosets.getPhotos",
        [this](const share_fakes::RecordedRequest& request) { return pageReply(request, true); });
    fake_.service.onFlickrMethod(
        "flickr.photos.getNotInSet",
        [this](const share_fakes::RecordedRequest& request) { return pageReply(request, false); });
    const std::string thumbnail = jpegOf(75, 75, 40);
    for (const auto& album : albums_)
      for (int i = 0; i < album.count; ++i) {
        const quilt::PhotoSet photo = photoOf(album, i);
        fake_.service.onPath(pathOf(quilt::flickrSquarePhotoURL(photo)),
                             CannedReply::text(200, thumbnail, "image/jpeg"));
        fake_.service.onPath(pathOf(quilt::flickrFullPhotoURL(photo)),
                             CannedReply::text(200, jpegOf(fullWidthOf(i), 80, (i * 9) % 256), "image/jpeg"));
      }
  }

  // Page numbers answered with a refusal.
  std::set<int> failingPages;

  static quilt::PhotoSet photoOf(const FakeFlickrAlbum& album, int i) {
    quilt::PhotoSet photo;
    photo._id = (album.id.empty() ? "9" : album.id) + std::to_string(1000 + i);
    photo._secret = "5ec" + std::to_string(i);
    photo._server = "7702";
    photo._farm = "3";
    return photo;
  }
  // The full-size address of the album's photo.
  std::string fullURL(const std::string& albumId, int i) const {
    for (const auto& album : albums_)
      if (album.id == albumId) return quilt::flickrFullPhotoURL(photoOf(album, i));
    return "";
  }

 private:
  std::string pathOf(const std::string& url) const { return url.substr(fake_.service.baseURL().size()); }

  share_fakes::CannedReply pageReply(const share_fakes::RecordedRequest& request, bool inSet) const {
    const auto fields = restParameters(request);
    const std::string setId = share_fakes::formField(fields, "photoset_id").value_or("");
    const auto perPage = share_fakes::formField(fields, "per_page");
    const int page = std::stoi(share_fakes::formField(fields, "page").value_or("1"));
    const FakeFlickrAlbum* album = nullptr;
    for (const auto& each : albums_)
      if (each.id == (inSet ? setId : "")) album = &each;
    if (!album || failingPages.count(page))
      return share_fakes::CannedReply::text(200,
                                            "<rsp stat=\"fail\"><err code=\"1\" msg=\"not found\"/></rsp>");
    // Without per_page (the count of photos in no set) the service pages by 100.
    const int size = perPage ? std::stoi(*perPage) : 100;
    const int pages = (album->count + size - 1) / size;
    std::string reply = std::string("<rsp stat=\"ok\"><") +
                        (inSet ? "photoset id=\"" + album->id + "\"" : "photos") + " page=\"" +
                        std::to_string(page) + "\" pages=\"" + std::to_string(pages) + "\" perpage=\"" +
                        std::to_string(size) + "\" total=\"" + std::to_string(album->count) + "\">";
    for (int i = (page - 1) * size; i < std::min(album->count, page * size); ++i) {
      const auto photo = photoOf(*album, i);
      reply += "<photo id=\"" + photo._id + "\" secret=\"" + photo._secret + "\" server=\"" + photo._server +
               "\" farm=\"" + photo._farm + "\" title=\"p" + std::to_string(i) + "\" isprimary=\"0\"/>";
    }
    reply += std::string("</") + (inSet ? "photoset" : "photos") + "></rsp>";
    return share_fakes::CannedReply::text(200, reply);
  }

  FlickrFake& fake_;
  const std::vector<FakeFlickrAlbum> albums_;
};

}  // namespace share_test
