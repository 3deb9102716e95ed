// The photo service's pages for the online grid: a set's photos (or, for the pseudo set of photos in no
// set, those photos), 20 a page, fetched with signed calls on a worker. A page whose reply holds no
// counters keeps the counters of the page before (the service writes a set's further pages so), and a call
// that fails or is no reply of the service gives no page. Main thread only; the calls run on a worker.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "share/kit/flickr_call.h"
#include "share/photohosts/photo_page_source.h"

namespace quilt {

class FlickrPhotoPages : public PhotoPageSource {
 public:
  // The boundary named by the page requests.
  static constexpr const char* kBoundary = "Quiltorama Boundary";

  // The set's pages, or without a set id those of the photos in no set.
  FlickrPhotoPages(FlickrKeys keys, std::string token, std::optional<std::string> setId);

  void loadPage(int page, std::function<void(std::optional<PhotoPage>)> done) override;
  void cancel() override;

  ~FlickrPhotoPages() override { cancel(); }

  // The grid's page `asked` from what its reply held; counters it lacks are those of the page before
  // (exposed for the tests).
  static PhotoPage toPhotoPage(const FlickrPhotoPage& read, const PhotoPage& before, int asked);

 private:
  const FlickrCalls calls_;
  const std::string token_;
  const std::optional<std::string> setId_;
  PhotoPage last_;
  std::shared_ptr<bool> pending_;
};

}  // namespace quilt
