// A canvas on the headless screen showing a real page from the template catalogue, with recording fakes
// for its owner and for the editor screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "editor/canvas_view.h"
#include "foundation/app_state.h"
#include "foundation/geometry_utilities.h"
#include "model/balloon/item_view.h"
#include "model/template/template_catalogue.h"
#include "platform/host/headless/headless_host.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "tests/model/drawing/drawing_test_support.h"

namespace quilt::testing {

// The alert on screen, if any (depth-first through every window).
inline std::shared_ptr<ui::AlertView> findAlertIn(const std::shared_ptr<ui::View>& root) {
  if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(root)) return alert;
  for (const auto& subview : root->subviews())
    if (auto alert = findAlertIn(subview)) return alert;
  return nullptr;
}
inline std::shared_ptr<ui::AlertView> alertOnScreen() {
  for (const auto& window : ui::Application::shared()->windows())
    if (auto alert = findAlertIn(window)) return alert;
  return nullptr;
}

// A balloon that does not turn, and the first sticker (stickers turn).
inline constexpr BalloonBodyType kSpeech = BalloonBodyType::Speech;
inline constexpr BalloonBodyType kFirstSticker = BalloonBodyType::Question;

class RecordingCanvasOwner : public CanvasViewDelegate {
 public:
  void notifyPageChanged() override { ++pageChanges; }
  void requestChangeBackgroundColor(const std::optional<gfx::Color>& color) override { background = color; }
  void requestSetCanCancelContentTouch(bool on) override { canCancel.push_back(on); }
  void requestSetScaleForPoint(gfx::Point point) override { scalePoints.push_back(point); }
  void requestScrollForPoint(gfx::Point point) override { scrollPoints.push_back(point); }
  void requestTextEditForBalloon(const std::shared_ptr<Balloon>& balloon) override {
    textEdits.push_back(balloon);
  }

  int pageChanges = 0;
  std::optional<gfx::Color> background;
  std::vector<bool> canCancel;
  std::vector<gfx::Point> scalePoints, scrollPoints;
  std::vector<std::shared_ptr<Balloon>> textEdits;
};

class RecordingEditor : public CanvasViewUIDelegate {
 public:
  struct ToolShow {
    bool show;
    CanvasSelection selection;
  };
  void requestPaletteShow(bool show) override { paletteShows.push_back(show); }
  void requestToolShowForSelection(bool show, CanvasSelection selection) override {
    toolShows.push_back({show, selection});
  }
  std::optional<ImportedPhoto> importImageAtIndex(const gfx::ImagePtr& image, int index) override {
    imports.push_back(index);
    if (refuseImports) return std::nullopt;
    return ImportedPhoto{image, index < 0 ? 99 : index};
  }

  std::vector<bool> paletteShows;
  std::vector<ToolShow> toolShows;
  std::vector<int> imports;
  bool refuseImports = false;
};

// The canvas as the controller sets it up on a 320-point screen: page area 320 x 393 with 125 points of
// room below. The window is the screen; the canvas's origin is the window's.
class CanvasFixture : public ::testing::Test {
 protected:
  static constexpr double kPageAreaHeight = 393;

  explicit CanvasFixture(double scale = 2, bool withGL = true)
      : host_(scale, 480), appState_(AppState{.retinaDisplay = scale > 1}) {
    buildTemplateCatalogue();
    window_ = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window_->makeKeyAndVisible();
    const gfx::Rect frame{0, 0, 320, kPageAreaHeight + 125};
    canvas_ = withGL ? CanvasView::initWithFrame(frame) : CanvasView::initWithFrameWithoutGL(frame);
    canvas_->setPageBoundRect({0, 0, 320, kPageAreaHeight});
    canvas_->setDelegate(owner_);
    canvas_->setUiDelegate(editor_);
    window_->addSubview(canvas_);
  }
  ~CanvasFixture() override { releaseTemplateCatalogue(); }

  // A page of the catalogue's first Multi layout for `photos` photos on square paper, every cell with
  // its own synthetic photo.
  std::shared_ptr<Page> catalogPage(int photos, int layout = 0) {
    auto tmpl =
        makeTemplateForPhotoType(PhotoType::Multi, PaperType::Square, WallpaperSubType::IPad, photos, layout);
    EXPECT_TRUE(tmpl.has_value());
    auto page = pageOf(*tmpl);
    fillWithPhotos(*page, 160, 120);
    return page;
  }

  // Canvas (window) point of a page point.
  gfx::Point onCanvas(gfx::Point pagePoint) const {
    const gfx::Rect r = canvas_->calcPageRect();
    return {pagePoint.x + r.origin.x, pagePoint.y + r.origin.y};
  }
  // Canvas point of a unit-square point of the page's image area (cells and handles live there).
  gfx::Point onImageArea(gfx::Point unit) const {
    const gfx::Rect r = canvas_->calcPageRect();
    const gfx::Rect area = canvas_->page()->calcImageRect(gfx::Rect({0, 0}, r.size));
    return onCanvas({area.origin.x + unit.x * area.size.width, area.origin.y + unit.y * area.size.height});
  }
  // A new item of the type, made through the canvas, placed at `body` (page coordinates).
  std::shared_ptr<Balloon> addItem(BalloonBodyType type, const gfx::Rect& body) {
    canvas_->balloonNewWithTypeOutlined(type, false);
    auto item = canvas_->page()->items().back();
    item->setBodyRect(body);
    return item;
  }

  host::HeadlessHost host_;
  ScopedAppState appState_;
  std::shared_ptr<ui::Window> window_;
  std::shared_ptr<CanvasView> canvas_;
  std::shared_ptr<RecordingCanvasOwner> owner_ = std::make_shared<RecordingCanvasOwner>();
  std::shared_ptr<RecordingEditor> editor_ = std::make_shared<RecordingEditor>();
};

}  // namespace quilt::testing
