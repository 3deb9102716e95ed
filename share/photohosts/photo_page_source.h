// Where the online photo grid gets its pages from: a page source answers one page of 20 photos at a time,
// each photo as the address of its thumbnail and of its full-size picture, with the page's number and how
// many pages there are. The grid never knows which service it shows; a service gives a source (the photo
// service's signed pages, a list already fetched, ...). Main thread only: a source may fetch on a worker
// but reports on the main loop.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quilt {

struct OnlinePhoto {
  std::string thumbnailURL;
  std::string originalURL;
  friend bool operator==(const OnlinePhoto&, const OnlinePhoto&) = default;
};

struct PhotoPage {
  int page = 0;                       // 1 for the first page
  int pages = 0;                      // 0 when the source knows of none
  int total = 0;                      // photos in all pages
  std::vector<OnlinePhoto> photos{};  // at most kPhotosPerPage
};

class PhotoPageSource {
 public:
  static constexpr int kPhotosPerPage = 20;

  virtual ~PhotoPageSource() = default;
  // Loads the page (1 for the first) and hands it to `done` on the main loop; nothing when it could not
  // be read. `done` runs at most once, and not at all after cancel().
  virtual void loadPage(int page, std::function<void(std::optional<PhotoPage>)> done) = 0;
  // Drops the page under way, if any.
  virtual void cancel() = 0;
};

}  // namespace quilt
