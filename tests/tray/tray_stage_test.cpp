// The Shake stage around the tray: the scroll view follows the tray's height (down to a new photo, up before
// it shrinks), a source's photos load with the user interface locked and the shake tip shown afterwards,
// and the first-run intro opens the source menu.
#include <gtest/gtest.h>

#include "tests/tray/tray_test_support.h"
#include "tray/tray_grid.h"
#include "tray/tray_images.h"

namespace tray_test {
namespace {

using quilt::PhotoType;

using StageTest = TrayScreen;

TEST_F(StageTest, TheScrollViewGoesDownToNewPhotosAndUpBeforeTheTrayShrinks) {
  editor->photoType = PhotoType::Grid;
  auto& scroll = *tray->scrollView();
  const double visible = scroll.bounds().height();
  loadSolidPhotos(29);
  const double full = quilt::trayFrameForPhotoCount(29).height();
  ASSERT_GT(full - visible, 200);
  EXPECT_EQ(scroll.contentSize().height, full);
  EXPECT_DOUBLE_EQ(scroll.contentOffset().y, std::floor(full - visible)) << "scrolled down to the last photo";

  // Deleting at the end: first the scroll up (scrolling off meanwhile), then the smaller content.
  const gfx::Rect last = tray->browseView()->convertRectToView(quilt::thumbnailCellFrame(28), nullptr);
  host->tap(last.center());
  host->advance(0.5);
  pressAlertButton(1);
  const double shorter = quilt::trayFrameForPhotoCount(28).height();
  bool scrolledUpFirst = false;
  for (int step = 0; step < 100; ++step) {
    host->advance(0.02);
    if (!scroll.isScrollEnabled() && scroll.contentSize().height == full &&
        scroll.contentOffset().y < full - visible)
      scrolledUpFirst = true;
  }
  EXPECT_TRUE(scrolledUpFirst) << "the content waited for the scroll up, with scrolling off";
  host->advance(1);
  EXPECT_DOUBLE_EQ(scroll.contentOffset().y, std::floor(shorter - visible));
  EXPECT_EQ(scroll.contentSize().height, shorter);
  EXPECT_TRUE(scroll.isScrollEnabled());
}

TEST_F(StageTest, ASourcesPhotosLoadWithTheStageLockedAndTheShakeTipAfterwards) {
  sources->add(quilt::PhotoSourceType::WiFi, [&](quilt::BrowseViewController& opened) {
    opened.browseView()->addFilePickingSaveToAlbum(fixturePhoto("landscape_600x400.jpg"), true);
    opened.browseView()->addFilePickingSaveToAlbum(fixturePhoto("turned_exif6.jpg"), true);
    opened.photoPickingViewRemove();
    opened.startLoading(0.4, true);
  });
  tray->doSelectPhoto();
  host->advance(0.5);
  tray->photoPickingViewPickType(quilt::PhotoSourceType::WiFi);
  EXPECT_FALSE(window->isUserInteractionEnabled()) << "locked while the photos load";
  EXPECT_EQ(tray->indicator()->superview(), tray->view());
  EXPECT_TRUE(tray->indicator()->isAnimating());
  host->advance(0.5);
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !browse().threadRunning(); }, 60));
  host->runPending();
  EXPECT_TRUE(window->isUserInteractionEnabled());
  EXPECT_FALSE(tray->indicator()->superview());
  EXPECT_EQ(contents().getPhotoCount(), 2);
  EXPECT_EQ(album->savedCount(), 2u);
  EXPECT_EQ(editor->photoCounts.back(), 2);

  // The shake tip fades in over the tray after half a second and goes again.
  auto findTip = [&]() -> std::shared_ptr<ui::View> {
    for (const auto& view : tray->view()->subviews())
      if (auto image = std::dynamic_pointer_cast<ui::ImageView>(view);
          image && image->image() && image->image()->size() == quilt::kTrayImages[0].size)
        return view;
    return nullptr;
  };
  auto tip = findTip();
  ASSERT_TRUE(tip);
  EXPECT_EQ(tip->frame().center(), tray->view()->bounds().center());
  host->advance(0.75);
  EXPECT_EQ(tip->presentationAlpha(), 1);
  host->advance(2);
  EXPECT_FALSE(findTip());
}

TEST_F(StageTest, TheIntroOpensTheSourceMenu) {
  tray->animateIntro();
  EXPECT_FALSE(window->isUserInteractionEnabled());
  host->advance(0.05);
  EXPECT_FALSE(tray->photoView());
  host->advance(0.1);
  EXPECT_TRUE(window->isUserInteractionEnabled());
  EXPECT_TRUE(tray->photoView());
}

}  // namespace
}  // namespace tray_test
