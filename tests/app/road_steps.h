// The steps of a person's road through the whole application, shared by the road tests: taps on what is on
// screen found by its title, caption or tag, photos picked from the library, the Edit stage's tabs, tools
// and palettes, the share screen's targets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/canvas_view.h"
#include "editor/editor_tool_tags.h"
#include "editor/thumbnail_row_cell.h"
#include "foundation/localized_text.h"
#include "foundation/ui/kit_buttons.h"
#include "foundation/ui/stage_bar.h"
#include "foundation/ui/tab_bar.h"
#include "foundation/ui/ut_direction_indicator.h"
#include "platform/ui/controls/bar_button_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/controls/system_item_titles.h"
#include "platform/ui/screen.h"
#include "shell/album_panel_view.h"
#include "shell/album_rate_view.h"
#include "tests/app/app_session.h"
#include "tray/browse_view.h"

namespace app_test {

// The label showing exactly that text, topmost first.
inline std::shared_ptr<ui::View> labelReading(const std::shared_ptr<ui::View>& root,
                                              const std::string& text) {
  auto found = findAll(root, [&](const ui::View& view) {
    auto label = dynamic_cast<const ui::Label*>(&view);
    return label && label->text() == text;
  });
  return found.empty() ? nullptr : found.back();
}

// The buttons of the editor's stage bar.
constexpr int kHomeButton = 4;

class RoadSteps : public testing::Test {
 protected:
  explicit RoadSteps(int scale = 2) : app(scale) {}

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
    tapTitled(ui::systemItemTitle(ui::BarButtonSystemItem::Done, quilt::textLanguage()));
    waitForTray();
  }

  // ---- the Edit stage ----
  std::shared_ptr<quilt::CanvasView> canvas() { return findOf<quilt::CanvasView>(app.window()); }
  quilt::Page& page() { return *canvas()->page(); }
  // The window point of a point of the page's image area given in the unit square (cells and handles).
  gfx::Point onImageArea(gfx::Point unit) {
    auto view = canvas();
    const gfx::Rect r = view->calcPageRect();
    const gfx::Rect area = view->page()->calcImageRect(gfx::Rect({0, 0}, r.size));
    return view->convertPointToView({r.origin.x + area.origin.x + unit.x * area.size.width,
                                     r.origin.y + area.origin.y + unit.y * area.size.height},
                                    nullptr);
  }
  // The middle of a cell's outline, in the window.
  gfx::Point cellCenter(int cell) {
    std::vector<gfx::Point> outline;
    page().tmpl()->countAndPointsAtSection(outline, cell);
    gfx::Point sum{0, 0};
    for (const auto& point : outline) sum = {sum.x + point.x, sum.y + point.y};
    return onImageArea({sum.x / outline.size(), sum.y / outline.size()});
  }
  // The bar on screen carrying the tag (a tab's tool bar, a tool's palette).
  std::shared_ptr<quilt::UTTabBar> barTagged(int tag) {
    auto found = findAll(app.window(), [tag](const ui::View& view) {
      return view.tag() == tag && dynamic_cast<const quilt::UTTabBar*>(&view) &&
             ui::Screen::main().bounds().intersects(view.convertRectToView(view.bounds(), nullptr));
    });
    return found.empty() ? nullptr : std::static_pointer_cast<quilt::UTTabBar>(found.back());
  }
  void tapEditTab(int tabTag) {
    auto tab = viewTagged(app.window(), tabTag);
    ASSERT_TRUE(tab) << std::hex << "no tab " << tabTag;
    app.tap(tab);
    app.settle(0.6);
  }
  void tapTool(int toolTag) {
    auto bar = barTagged(quilt::tooltag::tabTagOf(toolTag));
    ASSERT_TRUE(bar) << std::hex << "no tool bar for " << toolTag << ":\n" << describeTree(app.window());
    const auto& tools = bar->tabArray()->tools();
    for (size_t i = 0; i < tools.size(); ++i)
      if (tools[i]->tag() == toolTag) {
        app.tap(bar->tabArray()->buttons()[i]);
        app.settle(0.6);
        return;
      }
    FAIL() << std::hex << "no tool " << toolTag;
  }
  void tapPalette(int toolTag, int position) {
    auto bar = barTagged(toolTag);
    ASSERT_TRUE(bar) << std::hex << "no palette " << toolTag << ":\n" << describeTree(app.window());
    app.tap(bar->tabArray()->buttons().at(static_cast<size_t>(position - 1)));
    app.settle(0.6);
  }

  // The zoom of the canvas's scroll view.
  double scrollZoom() {
    for (auto view = std::static_pointer_cast<ui::View>(canvas()); view; view = view->superview())
      if (auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(view)) return scroll->zoomScale();
    return 0;
  }
  // A thumbnail of the picker on screen (stickers, patterns), by its place in the first row shown.
  void tapThumbnail(size_t place) {
    app.settle(1);
    auto rows = findAllOf<quilt::ThumbnailRowCell>(app.window());
    ASSERT_FALSE(rows.empty()) << "no picker on screen:\n" << describeTree(app.window());
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
      return AppSession::centerOf(*a).y < AppSession::centerOf(*b).y;
    });
    ASSERT_GT(rows.front()->buttons().size(), place);
    app.tap(rows.front()->buttons()[place]);
    app.settle(1);
  }

  // The share screen's button for a target (its tag is the target's code + 1).
  std::shared_ptr<ui::View> shareTarget(int code) {
    auto indicator = findOf<quilt::UTDirectionIndicator>(app.window());
    return indicator && indicator->superview() ? viewTagged(indicator->superview(), code + 1) : nullptr;
  }

  // Turns over the gallery page on screen.
  void openGalleryPanel() {
    auto stars = findAll(app.window(), [](const ui::View& view) {
      return dynamic_cast<const quilt::AlbumRateView*>(&view) && view.superview() &&
             ui::Screen::main().bounds().contains(AppSession::centerOf(*view.superview()));
    });
    ASSERT_FALSE(stars.empty()) << "no gallery page on screen:\n" << describeTree(app.window());
    app.tap(stars.front()->superview());
    app.settle(1);
    ASSERT_TRUE(findOf<quilt::AlbumPanelView>(app.window())) << "the page did not turn over";
  }

  AppSession app;
};

}  // namespace app_test
