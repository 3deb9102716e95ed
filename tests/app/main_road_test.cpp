// The main road through the whole application, as a person walks it: a fresh start with photos in the
// Pictures folder, the first-start notices, two themes, photos from the library and the pasteboard, the
// shake screen and the layout picker, on to the Edit stage. Everything reaches the application through
// taps, drags and shakes; after each step the test looks at what a person would see (a few captures
// compared with tests/fixtures/app, QUILT_UPDATE_FIXTURES=1 writes them anew) and at the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "editor/canvas_view.h"
#include "editor/stage_bar.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/enum_names.h"
#include "foundation/ui/kit_buttons.h"
#include "platform/ui/controls/bar_button_view.h"
#include "platform/ui/controls/label.h"
#include "tests/app/app_session.h"
#include "tests/graphics/pixel_compare.h"
#include "tray/browse_view.h"
#include "tray/layout_view.h"
#include "tray/shaking_view.h"
#include "tray/working_copies.h"

namespace app_test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The label showing exactly that text, topmost first.
std::shared_ptr<ui::View> labelReading(const std::shared_ptr<ui::View>& root, const std::string& text) {
  auto found = findAll(root, [&](const ui::View& view) {
    auto label = dynamic_cast<const ui::Label*>(&view);
    return label && label->text() == text;
  });
  return found.empty() ? nullptr : found.back();
}

std::string fixturePicture(const std::string& name) {
  return std::string(QUILT_FIXTURE_DIR) + "/app/pictures/" + name;
}

// The bytes of every photo copy of the current work.
std::multiset<std::vector<uint8_t>> currentCopies() {
  std::multiset<std::vector<uint8_t>> copies;
  for (const auto& entry : fs::directory_iterator(quilt::currentPhotoFolder()))
    copies.insert(fileBytes(entry.path()));
  return copies;
}

// The buttons of the editor's stage bar.
constexpr int kHomeButton = 4;

class MainRoad : public testing::Test {
 protected:
  std::shared_ptr<ui::View> stageBarButton(int tag) {
    auto bar = findOf<quilt::StageBar>(app.window());
    return bar ? viewTagged(bar, tag) : nullptr;
  }
  // The theme buttons of the home screen carry the photo type + 1.
  void chooseTheme(quilt::PhotoType type) {
    app.tap(viewTagged(app.window(), static_cast<int>(type) + 1));
    app.settle(3);
  }
  void tapTitled(const std::string& title, double settle = 1) {
    auto button = buttonTitled(app.window(), title);
    ASSERT_TRUE(button) << "no button \"" << title << "\" on screen:\n" << describeTree(app.window());
    app.tap(button);
    app.settle(settle);
  }
  // A button known by the caption under it.
  void tapCaptioned(const std::string& caption, double settle = 1) {
    auto label = labelReading(app.window(), caption);
    ASSERT_TRUE(label && label->superview()) << "no \"" << caption << "\" on screen:\n"
                                             << describeTree(app.window());
    app.tap(label->superview());
    app.settle(settle);
  }
  void tapLabel(const std::string& text, double settle = 1) {
    auto label = labelReading(app.window(), text);
    ASSERT_TRUE(label) << "no \"" << text << "\" on screen:\n" << describeTree(app.window());
    app.tap(label);
    app.settle(settle);
  }
  std::shared_ptr<quilt::BrowseView> tray() { return findOf<quilt::BrowseView>(app.window()); }
  // Waits for the tray to load what was picked, then lets its animations end.
  void waitForTray() {
    auto browse = tray();
    ASSERT_TRUE(browse) << "no tray on screen";
    ASSERT_TRUE(app.waitFor([&] { return !browse->threadRunning(); })) << "the tray never finished loading";
    app.settle(2);
  }
  // The source menu from the tray's add button, then one of its sources.
  void openSource(const std::string& title) {
    app.tap(viewTagged(app.window(), 0x02010100));
    app.settle(1);
    tapTitled(title);
  }
  // In the library picker: the album, then its photos (by their place in the grid), then Done.
  // The picker opens again on the album seen last: its back button leads to the list of albums.
  void pickFromAlbum(const std::string& albumRow, const std::vector<int>& photos) {
    if (!labelReading(app.window(), albumRow)) {
      auto back = findAll(app.window(), [](const ui::View& view) {
        auto button = dynamic_cast<const ui::BarButtonView*>(&view);
        return button && button->currentTitle().empty();
      });
      ASSERT_FALSE(back.empty()) << "no way back to the albums:\n" << describeTree(app.window());
      app.tap(back.front());
      app.settle(1);
    }
    ASSERT_NO_FATAL_FAILURE(tapLabel(albumRow));
    ASSERT_TRUE(app.waitFor([&] { return !findAllOf<quilt::UTTaskButton>(app.window()).empty(); }));
    app.settle(1);
    auto cells = findAllOf<quilt::UTTaskButton>(app.window());
    for (int index : photos) {
      ASSERT_LT(static_cast<size_t>(index), cells.size());
      app.tap(cells[index]);
      app.settle(0.3);
    }
    tapTitled("Done");
    waitForTray();
  }

  AppSession app;
};

TEST_F(MainRoad, FirstStart) {
  prepareFreshRoad();
  app.launch();
  app.settle(3);
  EXPECT_TRUE(matchesFixture(app.host().captureScreen(), "app/home"));

  // The Grid theme: the first-start sheet, then the stage balloon and the source menu the tray offers.
  ASSERT_NO_FATAL_FAILURE(chooseTheme(quilt::PhotoType::Grid));
  ASSERT_NO_FATAL_FAILURE(tapLabel("Touch to start", 3));
  ASSERT_NO_FATAL_FAILURE(tapTitled("Close"));
  // Home, and the Multi theme: this time the sheet is told not to show again.
  app.tap(stageBarButton(kHomeButton));
  app.settle(2);
  ASSERT_TRUE(buttonTitled(app.window(), "Shake") == nullptr) << "still in the editor";
  ASSERT_NO_FATAL_FAILURE(chooseTheme(quilt::PhotoType::Multi));
  ASSERT_NO_FATAL_FAILURE(tapTitled("Don't show this again", 0.3));
  ASSERT_NO_FATAL_FAILURE(tapLabel("Touch to start", 3));
  EXPECT_FALSE(quilt::boolDefault(quilt::kPrefSpotGuideShakeKey));

  // Photos from the library: both of the album "Trip", then one lying in the Pictures folder itself. The
  // tray keeps each one's file as it is.
  ASSERT_NO_FATAL_FAILURE(tapTitled("Albums"));
  ASSERT_NO_FATAL_FAILURE(pickFromAlbum("Trip (2)", {0, 1}));
  ASSERT_NO_FATAL_FAILURE(openSource("Albums"));
  ASSERT_NO_FATAL_FAILURE(pickFromAlbum("Pictures (2)", {0}));
  ASSERT_EQ(tray()->getPhotoCount(), 3);
  const std::string pictures = picturesFolder();
  EXPECT_EQ(currentCopies(), (std::multiset<std::vector<uint8_t>>{fileBytes(pictures + "/Trip/mountains.jpg"),
                                                                  fileBytes(pictures + "/Trip/sunset.jpg"),
                                                                  fileBytes(pictures + "/harbour.jpg")}));

  // A picture another program put on the pasteboard, through the menu's paste entry.
  app.pasteboard().setData(media::PasteboardImageType::JPEG, fileBytes(fixturePicture("meadow.jpg")));
  ASSERT_NO_FATAL_FAILURE(openSource("Paste"));
  ASSERT_NO_FATAL_FAILURE(waitForTray());
  ASSERT_EQ(tray()->getPhotoCount(), 4);
  EXPECT_EQ(currentCopies().size(), 4u);
  EXPECT_TRUE(matchesFixture(app.host().captureScreen(), "app/tray"));

  // A shake deals a page; the shake button deals another, the pattern button varies it.
  app.host().shake();
  app.settle(3);
  auto shaking = findOf<quilt::ShakingView>(app.window());
  ASSERT_TRUE(shaking) << "the shake dealt nothing";
  const auto firstPage = shaking->shownPage();
  app.tap(viewTagged(shaking, quilt::ShakingView::kShakeAgainTag));
  app.settle(3);
  const auto dealt = shaking->shownPage();
  ASSERT_TRUE(firstPage && dealt);
  EXPECT_NE(firstPage, dealt);
  ASSERT_NO_FATAL_FAILURE(tapCaptioned("Pattern", 3));
  ASSERT_TRUE(shaking->shownPage());
  EXPECT_NE(shaking->shownPage(), dealt);
  EXPECT_EQ(shaking->shownPage()->getEffectiveImageCount(), 4);
  EXPECT_TRUE(matchesFixture(app.host().captureScreen(), "app/dealt_page"));
  ASSERT_NO_FATAL_FAILURE(tapCaptioned("Cancel", 2));
  EXPECT_FALSE(findOf<quilt::ShakingView>(app.window()));

  // Edit with several photos asks to choose among every layout: the picker, two pages on, then Edit.
  ASSERT_NO_FATAL_FAILURE(tapTitled("Edit"));
  ASSERT_NO_FATAL_FAILURE(app.answerAlert(1));
  app.settle(3);
  auto layouts = findOf<quilt::LayoutView>(app.window());
  ASSERT_TRUE(layouts) << "no layout picker";
  ASSERT_GT(layouts->pageCount(), 2);
  for (int page = 1; page <= 2; ++page) {
    app.drag({260, 220}, {60, 220});
    app.settle(2);
    EXPECT_EQ(layouts->currentPage(), page);
  }
  ASSERT_NO_FATAL_FAILURE(tapCaptioned("Edit", 3));
  EXPECT_FALSE(findOf<quilt::LayoutView>(app.window()));
  auto canvas = findOf<quilt::CanvasView>(app.window());
  ASSERT_TRUE(canvas) << "not on the Edit stage";
  ASSERT_TRUE(canvas->page());
  EXPECT_EQ(canvas->page()->getEffectiveImageCount(), 4);
}

}  // namespace
}  // namespace app_test
