/*
 * Fetches the grid's pages of photos. loadPage cancels any earlier request, runs the signed call
 * on a detached worker with its own copies of the keys, token and set id, and posts the reply back
 * to the main thread. A shared flag ties each request to this object: cancel() clears it, so a
 * reply that arrives after a cancel or a newer loadPage is dropped without calling done.
 * toPhotoPage turns a reply into the grid's page.
 */
#include "share/photohosts/flickr_photo_pages.h"

#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/core/thread.h"

namespace quilt {

FlickrPhotoPages::FlickrPhotoPages(FlickrKeys keys, std::string token, std::optional<std::string> setId)
    : calls_(std::move(keys), kBoundary), token_(std::move(token)), setId_(std::move(setId)) {}

PhotoPage FlickrPhotoPages::toPhotoPage(const FlickrPhotoPage& read, const PhotoPage& before, int asked) {
  // Starting from the page before keeps its counters; e.g. a reply for page 2 without counters
  // keeps total 57 and pages 3 from page 1.
  PhotoPage page = before;
  // The page asked for is the one shown, unless the reply says which it is.
  page.page = asked;
  if (read.hasCounters) {
    page.total = read.total;
    page.pages = read.pages;
    page.page = read.page;
  }
  page.photos.clear();
  for (const PhotoSet& photo : read.photos) {
    // At most kPhotosPerPage entries, even if the reply holds more.
    if (page.photos.size() == static_cast<size_t>(kPhotosPerPage)) break;
    page.photos.push_back({flickrSquarePhotoURL(photo), flickrFullPhotoURL(photo)});
  }
  return page;
}

void FlickrPhotoPages::loadPage(int page, std::function<void(std::optional<PhotoPage>)> done) {
  cancel();
  auto pending = std::make_shared<bool>(true);
  pending_ = pending;
  // The worker owns copies of what it sends; the page is put together on the main thread.
  core::detachThread("photo grid page", [calls = calls_, token = token_, setId = setId_, page, pending,
                                         done = std::move(done), this] {
    FlickrResult<FlickrPhotoPage> read = calls.getPhotoPage(token, setId, page);
    // The posted task captures this, but it checks the flag first, and the destructor's cancel()
    // clears that flag.
    core::RunLoop::main().post([read = std::move(read), pending, done, page, this]() mutable {
      // A later loadPage or cancel() has cleared the flag: the reply is dropped and done is never
      // called.
      if (!*pending) return;
      *pending = false;
      if (!read) {
        core::log("photo page %d could not be read", page);
        done(std::nullopt);
        return;
      }
      // Only a page that was read updates last_, so a failed page leaves the counters of the page
      // before.
      last_ = toPhotoPage(*read, last_, page);
      done(last_);
    });
  });
}

void FlickrPhotoPages::cancel() {
  if (pending_) *pending_ = false;
  pending_.reset();
}

}  // namespace quilt
