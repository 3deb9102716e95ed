// The share images at the edges the settings give, the square, and the long job that renders them on a
// worker while the overlay shows.
#include <thread>

#include "editor/collage_renderer.h"
#include "editor/overlay_work.h"
#include "foundation/app_state.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/ui/progress_hud.h"
#include "platform/core/run_loop.h"
#include "platform/ui/window.h"
#include "tests/editor/work_test_support.h"

namespace quilt::testing {
namespace {

class CollageRenderTest : public WorkFixture {
 protected:
  void SetUp() override {
    window_ = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
    overlay_ = MBProgressHUD::createWithView(window_);
    window_->addSubview(overlay_);
    tray_ = trayWithPhotos(2);
    source_ = RenderSource{pageShowing(*tray_, {0, 1}), PhotoType::Multi, WallpaperSubType::IPad, {}};
  }
  void TearDown() override {
    setObjectDefault(kSaveQualityKey, std::nullopt);
    setObjectDefault(kUploadQualityKey, std::nullopt);
  }
  static double longerEdge(const gfx::ImagePtr& image) {
    return std::max(image->pixelWidth(), image->pixelHeight());
  }

  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<MBProgressHUD> overlay_;
  std::shared_ptr<TrayContents> tray_;
  RenderSource source_;
};

TEST_F(CollageRenderTest, EachRequestHasTheEdgeItsSettingGives) {
  setObjectDefault(kSaveQualityKey, core::Value("Small"));
  setObjectDefault(kUploadQualityKey, core::Value("Middle"));
  auto saved = renderSaveImage(source_, true, overlay_);
  ASSERT_TRUE(saved);
  EXPECT_EQ(longerEdge(saved), 320);
  auto uploaded = renderShareImage(source_, 3, overlay_);
  ASSERT_TRUE(uploaded);
  EXPECT_EQ(longerEdge(uploaded), 500);

  // The square whatever the settings say.
  auto square = renderShareImage(source_, kShareTargetInstagram, overlay_);
  ASSERT_TRUE(square);
  EXPECT_EQ(square->pixelWidth(), 612);
  EXPECT_EQ(square->pixelHeight(), 612);

  // A wallpaper takes its device's edge, not the quality setting.
  source_.photoType = PhotoType::Wallpaper;
  source_.paperSubType = WallpaperSubType::IPhone4G;
  auto wallpaper = renderSaveImage(source_, false, overlay_);
  ASSERT_TRUE(wallpaper);
  EXPECT_EQ(longerEdge(wallpaper), 960);

  // The canvas page itself is not what was rendered: its caches were only dropped.
  EXPECT_EQ(source_.page->sections()[0]->image(), tray_->getImages()[0]);
  EXPECT_FALSE(renderSaveImage(RenderSource{}, true, overlay_)) << "no page, no image";
}

TEST_F(CollageRenderTest, TheWorkRunsOnAWorkerWhileTheWindowKeepsGoingAndTheOverlayEndsHidden) {
  const auto mainThread = std::this_thread::get_id();
  std::thread::id workThread;
  bool overlayUpDuringWork = false, screenTouchableDuringWork = true;
  bool nested = true;
  const bool ran = runShowingOverlay(overlay_, [&] {
    workThread = std::this_thread::get_id();
    // The main thread answers while the work runs: the window is not frozen.
    core::RunLoop::main().postAndWait([&] {
      overlayUpDuringWork = overlay_->alpha() > 0;
      screenTouchableDuringWork = window_->isUserInteractionEnabled();
      nested = runShowingOverlay(overlay_, [] {});
    });
  });
  ASSERT_TRUE(ran);
  EXPECT_NE(workThread, mainThread);
  EXPECT_TRUE(overlayUpDuringWork);
  EXPECT_FALSE(screenTouchableDuringWork);
  EXPECT_FALSE(nested) << "a second job is refused while one runs";
  EXPECT_TRUE(window_->isUserInteractionEnabled());
  host_.advance(MBProgressHUD::kFadeDuration + 0.1);
  EXPECT_EQ(overlay_->alpha(), 0) << "hidden at once, without the linger";

  // A job that ends at once leaves no overlay behind either.
  ASSERT_TRUE(runShowingOverlay(overlay_, [] {}));
  host_.advance(MBProgressHUD::kFadeDuration + 0.1);
  EXPECT_EQ(overlay_->alpha(), 0);
}

}  // namespace
}  // namespace quilt::testing
