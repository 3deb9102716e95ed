// The Share stage keeps the work's caption bar over the bottom of the share screen: every slot of the
// service grid shows above it and takes a tap, on the 480- and the 568-point phone. The screen with every
// service is compared with tests/fixtures/editor/stage_share_all_services_*.
#include <gtest/gtest.h>

#include <map>

#include "share/form/share_view.h"
#include "share/share_targets.h"
#include "tests/editor/editor_screen_fixture.h"
#include "tests/graphics/pixel_compare.h"

namespace editor_test {
namespace {

class ShareGridTaps : public EditorScreen {
 protected:
  // The Share stage of a work, with every service the program offers (so the grid is full).
  void openShareStage() {
    auto services = std::make_shared<quilt::ShareServiceRegistry>();
    for (int code = 0; code < quilt::kShareCodeCount; ++code)
      if (quilt::shareServiceClassName(code))
        services->add(code, [](const gfx::Rect& frame, const std::string&) {
          return std::make_shared<quilt::ShareView>(frame);
        });
    open(quilt::PhotoType::Grid, services);
    loadPhotos(4);
    tapStage(quilt::StageBar::kEditTag);
    tapStage(quilt::StageBar::kShareTag);
    host->advance(2);  // every button has popped in
    ASSERT_EQ(editor->stage(), quilt::EditorStage::Share);
  }

  void everySlotTakesATap() {
    openShareStage();
    EXPECT_TRUE(matchesFixture(
        host->captureScreen(),
        std::string("editor/stage_share_all_services_") + (screenHeight() == 568 ? "568" : "480"), 24, 0.01));
    const auto share = editor->shareScreen();
    const auto& slots = share->serviceSlots();
    ASSERT_EQ(slots.size(), static_cast<size_t>(quilt::kServiceSlotCount));
    // Each slot's button counts its taps instead of starting its service.
    std::map<int, int> taps;
    for (const int code : slots) {
      auto button = share->buttonForCode(code);
      ASSERT_TRUE(button) << code;
      button->removeActions(share.get(), ui::ControlEventAllEvents);
      button->addAction(ui::ControlEventTouchUpInside,
                        [&taps, code](ui::Control&, const ui::Event*) { ++taps[code]; });
    }
    const auto& captionBar =
        editor->bars().tabBars()[static_cast<size_t>(quilt::enumIndex(quilt::EditorStage::Share))];
    const gfx::Rect caption = captionBar->convertRectToView(captionBar->bounds(), nullptr);
    for (const int code : slots) {
      SCOPED_TRACE("slot of code " + std::to_string(code));
      const auto button = share->buttonForCode(code);
      const gfx::Rect frame = button->convertRectToView(button->bounds(), nullptr);
      EXPECT_LE(frame.maxY(), caption.minY()) << "the caption bar covers the slot";
      // The middle and the lowest edge of the slot.
      for (const gfx::Point p : {frame.center(), gfx::Point{frame.midX(), frame.maxY() - 2}}) {
        const std::map<int, int> before = taps;
        host->tap(p);
        host->advance(0.3);
        std::map<int, int> expected = before;
        ++expected[code];
        EXPECT_EQ(taps, expected) << "at " << p.x << ", " << p.y;
        EXPECT_EQ(editor->stage(), quilt::EditorStage::Share);
      }
    }
    // The caption bar still shows the work's caption, above the share screen.
    EXPECT_EQ(captionBar->superview(), editor->view());
    const auto hit = window->hitTest(caption.center(), nullptr);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->isDescendantOfView(captionBar.get()));
  }
};

class TallShareGridTaps : public ShareGridTaps {
 protected:
  double screenHeight() const override { return 568; }
};

TEST_F(ShareGridTaps, EverySlotShowsAboveTheCaptionAndTakesATap) {
  everySlotTakesATap();
}
TEST_F(TallShareGridTaps, EverySlotShowsAboveTheCaptionAndTakesATap) {
  everySlotTakesATap();
}

}  // namespace
}  // namespace editor_test
