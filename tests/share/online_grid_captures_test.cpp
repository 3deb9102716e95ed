// How the online photo grid looks on the scale-2 phone with thumbnails of the sizes the services serve
// (smaller than a cell, a cell's points, between its points and its pixels, its pixels and larger),
// compared with its stored capture (tests/fixtures/share); QUILT_UPDATE_FIXTURES=1 writes it anew.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "share/photohosts/online_photo_grid.h"
#include "share/photohosts/photo_list_pages.h"
#include "tests/net/net_test_support.h"
#include "tests/share/photo_grid_driver.h"
#include "tests/share/share_capture_screen.h"

namespace {

class NoPicking : public quilt::OnlinePhotoGridDelegate {
 public:
  void photoGridDidFinishPickingUrl(quilt::OnlinePhotoGrid&, const std::string&) override {}
  void photoGridDidCancel(quilt::OnlinePhotoGrid&) override {}
  void photoGridDidDone(quilt::OnlinePhotoGrid&) override {}
  void photoGridBackToAlbums(quilt::OnlinePhotoGrid&) override {}
  int numberForPhotoGrid() override { return 0; }
  int maxNumberForPhotoGrid() override { return 0; }
};

class OnlineGridCaptures : public share_test::ShareCaptureScreen {
 protected:
  void TearDown() override {
    if (grid) grid->view()->removeFromSuperview();
    grid.reset();
    ShareCaptureScreen::TearDown();
  }
  net_test::FakeService photos;
  std::shared_ptr<NoPicking> delegate = std::make_shared<NoPicking>();
  std::shared_ptr<quilt::OnlinePhotoGrid> grid;
};

TEST_F(OnlineGridCaptures, ThumbnailsOfEverySizeFillTheirCellsAsAtScaleOne) {
  // The cells take these sizes in turn: 60 x 45 and 75 x 75 (within the cell's points: their own size),
  // 100 x 100 and 130 x 98 (between the cell's points and pixels: the whole cell across), 150 x 150 and
  // 400 x 300 (the cell's pixels or more).
  const struct {
    int width, height;
  } sizes[] = {{60, 45}, {75, 75}, {100, 100}, {130, 98}, {150, 150}, {400, 300}};
  std::vector<quilt::OnlinePhoto> list;
  for (int i = 0; i < quilt::OnlinePhotoGrid::kCells; ++i) {
    const auto& size = sizes[static_cast<size_t>(i) % std::size(sizes)];
    const std::string path = "/thumb/" + std::to_string(i) + ".jpg";
    photos.route(path, 200, share_test::jpegOf(size.width, size.height, 40 + 10 * i), "image/jpeg");
    list.push_back({photos.url(path), photos.url("/full/" + std::to_string(i) + ".jpg")});
  }
  grid = quilt::OnlinePhotoGrid::create(std::make_shared<quilt::PhotoListPages>(list), "Harbour");
  grid->setDelegate(delegate);
  grid->view()->setFrame(window->bounds());
  window->addSubview(grid->view());
  grid->searchPhoto();
  ASSERT_TRUE(share_test::PhotoGridDriver(*host, grid).waitForPage());
  for (size_t i = 0; i < grid->cells().size(); ++i) {
    const auto& size = sizes[i % std::size(sizes)];
    const gfx::ImagePtr shown = grid->cells()[i]->_imgView()->image();
    ASSERT_TRUE(shown) << i;
    const double across = size.width <= 75 && size.height <= 75 ? size.width : 75;
    EXPECT_NEAR(shown->size().width, across, 1e-9) << size.width << " x " << size.height;
  }
  EXPECT_TRUE(matchesScreen("online_grid_thumbnail_sizes"));
}

}  // namespace
