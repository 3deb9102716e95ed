// Driving the online photo grid as a person would, for the grid's tests and the imports' end-to-end
// tests: its photos served as JPEGs by the loopback fake, a page waited for (the request and the
// thumbnails in real time, the fades on the virtual clock), taps on cells and on the bar buttons.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/run_loop.h"
#include "platform/graphics/image_codecs.h"
#include "platform/host/headless/headless_host.h"
#include "share/photohosts/online_photo_grid.h"
#include "tests/share/fakes/fake_service.h"
#include "tests/ui/screen_test_helpers.h"

namespace share_test {

// A JPEG of one colour, its red channel telling photos apart.
inline std::string jpegOf(int width, int height, int red) {
  const auto image = ui_test::solidImage(width, height, gfx::Color::fromRGB255(red, 120, 200));
  const auto bytes = gfx::encodeJPEG(*image, 0.95);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Runs the virtual clock and real time side by side until done() holds; false after `seconds` of real time.
inline bool runBothUntil(host::HeadlessHost& host, const std::function<bool()>& done, double seconds = 20) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    host.advance(0.02);
    core::RunLoop::main().runUntil(done, 0.02);
  }
  return true;
}

class PhotoGridDriver {
 public:
  PhotoGridDriver(host::HeadlessHost& host, std::shared_ptr<quilt::OnlinePhotoGrid> grid)
      : host_(host), grid_(std::move(grid)) {}

  // Waits for the page asked for and its thumbnails, then lets them fade in.
  testing::AssertionResult waitForPage() {
    const bool arrived = runBothUntil(host_, [&] {
      if (grid_->loading()) return false;
      for (const auto& cell : grid_->cells())
        if (cell->isLoading()) return false;
      return true;
    });
    if (!arrived) return testing::AssertionFailure() << "the page or its thumbnails did not come";
    host_.advance(quilt::AsyncPhotoView::kFadeSeconds + 0.1);
    return testing::AssertionSuccess();
  }
  // The cells whose photo can be picked.
  int pickableCells() const {
    int count = 0;
    for (const auto& cell : grid_->cells()) count += cell->getEnableState() ? 1 : 0;
    return count;
  }
  void tapCell(int index) {
    const auto& cell = grid_->cells().at(static_cast<size_t>(index));
    host_.tap(cell->convertRectToView(cell->bounds(), nullptr).center());
    host_.runPending();
  }
  void tapItem(const std::shared_ptr<ui::BarButtonItem>& item) {
    const auto view = grid_->toolbar()->viewForItem(*item);
    ASSERT_TRUE(view);
    host_.tap(view->convertRectToView(view->bounds(), nullptr).center());
    host_.runPending();
  }
  void tapMore() { tapItem(grid_->moreItem()); }
  // MORE, the cells' fade-out, then the next page.
  testing::AssertionResult turnPage() {
    tapMore();
    host_.advance(quilt::AsyncPhotoView::kFadeSeconds + 0.1);
    return waitForPage();
  }
  void tapDone() { tapItem(grid_->toolbar()->items().back()); }
  void tapView(const std::shared_ptr<ui::View>& view) {
    ASSERT_TRUE(view);
    host_.tap(view->convertRectToView(view->bounds(), nullptr).center());
    host_.runPending();
  }
  void tapBack() { tapView(grid_->navigationBar()->leftView()); }
  void tapCancel() { tapView(grid_->navigationBar()->rightView()); }

 private:
  host::HeadlessHost& host_;
  std::shared_ptr<quilt::OnlinePhotoGrid> grid_;
};

}  // namespace share_test
