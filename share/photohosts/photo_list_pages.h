// A photo list already at hand (an album's photos fetched whole) served as the grid's pages of 20: page p
// holds the photos from (p - 1) * 20 on. The web albums count count / 20 + 1 pages, so a list whose count
// is a multiple of 20 ends in an empty page; the social network's albums end with the page that holds the
// last photo (one page at least). Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "share/photohosts/photo_page_source.h"

namespace quilt {

class PhotoListPages : public PhotoPageSource {
 public:
  enum class LastPage { AfterTheList, WithTheLastPhoto };

  explicit PhotoListPages(std::vector<OnlinePhoto> photos, LastPage lastPage = LastPage::AfterTheList);
  ~PhotoListPages() override { cancel(); }

  // The page of the list (pages beyond the last are empty), on the next turn of the main loop.
  void loadPage(int page, std::function<void(std::optional<PhotoPage>)> done) override;
  void cancel() override;

  PhotoPage pageAt(int page) const;
  const std::vector<OnlinePhoto>& photos() const { return photos_; }

 private:
  std::vector<OnlinePhoto> photos_;
  LastPage lastPage_;
  std::shared_ptr<bool> pending_;  // the page under way; false once cancelled
};

}  // namespace quilt
