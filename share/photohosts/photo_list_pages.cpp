/*
 * Serves a photo list held in memory as pages: pageAt cuts out one page, and loadPage posts that
 * page to the main loop so it arrives later, the way a fetched page would. A flag shared with the
 * posted task lets cancel stop its report.
 */
#include "share/photohosts/photo_list_pages.h"

#include <algorithm>

#include "platform/core/run_loop.h"

namespace quilt {

PhotoListPages::PhotoListPages(std::vector<OnlinePhoto> photos, LastPage lastPage)
    : photos_(std::move(photos)), lastPage_(lastPage) {}

PhotoPage PhotoListPages::pageAt(int page) const {
  PhotoPage result;
  result.page = page;
  result.total = static_cast<int>(photos_.size());
  // With 40 photos, AfterTheList gives 40 / 20 + 1 = 3 pages, and WithTheLastPhoto gives 2. With 0
  // photos both give 1 page.
  result.pages = lastPage_ == LastPage::AfterTheList
                     ? result.total / kPhotosPerPage + 1
                     : std::max(1, (result.total + kPhotosPerPage - 1) / kPhotosPerPage);
  // A page below 1 or beyond the list keeps its counts but has no photos.
  if (page < 1) return result;
  const size_t start = static_cast<size_t>(page - 1) * kPhotosPerPage;
  if (start >= photos_.size()) return result;
  const size_t end = std::min(photos_.size(), start + kPhotosPerPage);
  result.photos.assign(photos_.begin() + static_cast<std::ptrdiff_t>(start),
                       photos_.begin() + static_cast<std::ptrdiff_t>(end));
  return result;
}

void PhotoListPages::loadPage(int page, std::function<void(std::optional<PhotoPage>)> done) {
  // Cancelling first means only the latest load reports.
  cancel();
  auto pending = std::make_shared<bool>(true);
  pending_ = pending;
  // As a fetched page comes: later, on the main loop.
  core::RunLoop::main().post([pending, result = pageAt(page), done = std::move(done)]() mutable {
    if (*pending) done(std::move(result));
  });
}

void PhotoListPages::cancel() {
  if (pending_) *pending_ = false;
  pending_.reset();
}

}  // namespace quilt
