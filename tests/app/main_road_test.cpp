// The main road through the whole application, as a person walks it. The first start, from a fresh data
// folder with photos in the Pictures folder: the first-start notices, two themes, photos from the library
// and the pasteboard, the shake screen and the layout picker, the Edit stage (a layout handle, a photo
// moved, turned and given an effect, a balloon with typed text, a sticker, the frame's pattern and colour),
// the Share stage saving to the photo library and the gallery, and the window closed. The second start, a
// process of its own on the same folder: the work resumed, the gallery entry rated and renamed, reopened in
// the editor and exported again. Everything reaches the application through taps, drags, typing and
// shakes; after each step the test looks at what a person would see (a few captures compared with
// tests/fixtures/app, QUILT_UPDATE_FIXTURES=1 writes them anew) and at the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "editor/canvas_view.h"
#include "editor/editor_tool_tags.h"
#include "editor/thumbnail_row_cell.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/enum_names.h"
#include "foundation/ui/kit_buttons.h"
#include "foundation/ui/stage_bar.h"
#include "foundation/ui/tab_bar.h"
#include "foundation/ui/ut_direction_indicator.h"
#include "model/balloon/item_view.h"
#include "model/template/qm_template.h"
#include "platform/core/paths.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_ops.h"
#include "platform/ui/controls/bar_button_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/screen.h"
#include "share/share_targets.h"
#include "shell/album_meta.h"
#include "shell/album_panel_view.h"
#include "shell/album_rate_view.h"
#include "shell/quiltorama_controller.h"
#include "tests/app/app_session.h"
#include "tests/app/road_steps.h"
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

std::string fixturePicture(const std::string& name) {
  return std::string(QUILT_FIXTURE_DIR) + "/app/pictures/" + name;
}

fs::path documents() {
  return core::documentsDirectory();
}
fs::path galleryFolder() {
  return documents() / "local" / "gallery";
}
// The entries of a folder, by name.
std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  return found;
}

// The bytes of every photo copy of the current work.
std::multiset<std::vector<uint8_t>> currentCopies() {
  std::multiset<std::vector<uint8_t>> copies;
  for (const auto& entry : fs::directory_iterator(quilt::currentPhotoFolder()))
    copies.insert(fileBytes(entry.path()));
  return copies;
}

// Set when this process walked the first start: its singletons hold what a new process would not.
bool firstStartRan = false;

class MainRoad : public RoadSteps {};

TEST_F(MainRoad, FirstStart) {
  firstStartRan = true;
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
  ASSERT_EQ(tray()->contents()->getPhotoCount(), 3);
  const std::string pictures = picturesFolder();
  EXPECT_EQ(currentCopies(), (std::multiset<std::vector<uint8_t>>{fileBytes(pictures + "/Trip/mountains.jpg"),
                                                                  fileBytes(pictures + "/Trip/sunset.jpg"),
                                                                  fileBytes(pictures + "/harbour.jpg")}));

  // A picture another program put on the pasteboard, through the menu's paste entry.
  app.pasteboard().setData(media::PasteboardImageType::JPEG, fileBytes(fixturePicture("meadow.jpg")));
  ASSERT_NO_FATAL_FAILURE(openSource("Paste"));
  ASSERT_NO_FATAL_FAILURE(waitForTray());
  ASSERT_EQ(tray()->contents()->getPhotoCount(), 4);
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
  // The layout: the handle tool shows the handles; the first one dragged reshapes the cells.
  ASSERT_NO_FATAL_FAILURE(tapEditTab(quilt::tooltag::kFrameTab));
  ASSERT_NO_FATAL_FAILURE(tapTool(quilt::tooltag::kHandleTool));
  ASSERT_TRUE(canvas->handlerShown());
  const int vertex = page().tmpl()->handleIndexes().front();
  const gfx::Point handle = page().tmpl()->vertexs()[vertex].position();
  const gfx::Point from = onImageArea(handle);
  app.holdAndDrag(from, {from.x + 20, from.y + 15});
  app.settle(0.5);
  EXPECT_NE(page().tmpl()->vertexs()[vertex].position(), handle);

  // A photo: selected by a tap, moved by a drag, turned and enlarged by two fingers; then an effect.
  ASSERT_NO_FATAL_FAILURE(tapEditTab(quilt::tooltag::kPhotoTab));
  const gfx::Point middle = cellCenter(0);
  app.tapAt(middle);
  app.settle(0.6);
  ASSERT_EQ(canvas->selection(), quilt::CanvasSelection::Cell);
  ASSERT_EQ(canvas->selectIndex(), 0);
  app.holdAndDrag(middle, {middle.x + 12, middle.y + 8});
  app.settle(0.5);
  const gfx::AffineTransform moved = page().sections()[0]->transform();
  EXPECT_NE(moved.tx, 0);
  app.turnWithTwoFingers({middle.x + 12, middle.y + 8}, 60, 75, 0, 0.5);
  app.settle(0.5);
  const gfx::AffineTransform turned = page().sections()[0]->transform();
  EXPECT_NEAR(std::atan2(turned.b, turned.a), 0.5, 0.05) << "the photo turns with the fingers";
  EXPECT_GT(std::hypot(turned.a, turned.b), 1.2) << "and grows with their distance";
  EXPECT_DOUBLE_EQ(scrollZoom(), 1) << "the canvas itself did not zoom";
  ASSERT_NO_FATAL_FAILURE(tapTool(quilt::tooltag::kEffectTool));
  ASSERT_NO_FATAL_FAILURE(tapPalette(quilt::tooltag::kEffectTool, 3));
  EXPECT_NE(page().sections()[0]->effect(), quilt::PhotoEffect::None);

  // A speech balloon, its text typed into the text panel.
  ASSERT_NO_FATAL_FAILURE(tapEditTab(quilt::tooltag::kBalloonTab));
  ASSERT_NO_FATAL_FAILURE(tapTool(quilt::tooltag::kBalloonTypeTool));
  ASSERT_NO_FATAL_FAILURE(tapPalette(quilt::tooltag::kBalloonTypeTool, 2));
  ASSERT_NO_FATAL_FAILURE(tapTool(quilt::tooltag::kFontTool));
  app.host().typeText("Summer trip");
  ASSERT_NO_FATAL_FAILURE(tapTitled("Done"));
  ASSERT_EQ(page().items().size(), 1u);
  EXPECT_TRUE(page().items()[0]->isBalloon());
  EXPECT_EQ(page().items()[0]->text(), std::optional<std::string>("Summer trip"));

  // A sticker from the picker, dragged off the balloon.
  ASSERT_NO_FATAL_FAILURE(tapEditTab(quilt::tooltag::kStickerTab));
  ASSERT_NO_FATAL_FAILURE(tapTool(quilt::tooltag::kStickerTool));
  ASSERT_NO_FATAL_FAILURE(tapThumbnail(2));
  ASSERT_EQ(page().items().size(), 2u);
  const auto sticker = page().items()[1];
  EXPECT_TRUE(sticker->isSticker());
  ASSERT_TRUE(sticker->itemView());
  const gfx::Point grip = AppSession::centerOf(*sticker->itemView());
  app.holdAndDrag(grip, {grip.x + 150, grip.y + 110});
  app.settle(0.5);
  EXPECT_GT(AppSession::centerOf(*sticker->itemView()).y, grip.y + 80);

  // The frame: a pattern from the pattern picker, then a colour from the palette.
  ASSERT_NO_FATAL_FAILURE(tapEditTab(quilt::tooltag::kFrameTab));
  ASSERT_NO_FATAL_FAILURE(tapTool(quilt::tooltag::kPatternTool));
  ASSERT_NO_FATAL_FAILURE(tapThumbnail(1));
  // The page names the chosen pattern at once; its tile is read on a worker and drawn once it is in.
  EXPECT_TRUE(page().patternName());
  EXPECT_TRUE(app.waitFor([&] { return page().patternImage() || page().patternRef(); }, 20));
  const auto frameColor = page().frameColor();
  ASSERT_NO_FATAL_FAILURE(tapTool(quilt::tooltag::kFrameColorTool));
  ASSERT_NO_FATAL_FAILURE(tapPalette(quilt::tooltag::kFrameColorTool, 4));
  EXPECT_NE(page().frameColor(), frameColor);
  // The tool tapped again puts its palette away.
  ASSERT_NO_FATAL_FAILURE(tapTool(quilt::tooltag::kFrameColorTool));
  app.settle(1);
  EXPECT_TRUE(matchesFixture(app.host().captureScreen(), "app/edited"));

  // Share: the collage to the photo library, then to the gallery (not going there yet).
  ASSERT_NO_FATAL_FAILURE(tapTitled("Share", 2));
  ASSERT_TRUE(shareTarget(quilt::kSharePhotoLibrary)) << "no share screen:\n" << describeTree(app.window());
  EXPECT_TRUE(matchesFixture(app.host().captureScreen(), "app/share"));
  app.tap(shareTarget(quilt::kSharePhotoLibrary));
  ASSERT_NO_FATAL_FAILURE(app.answerAlert(1));
  const fs::path album = fs::path(picturesFolder()) / "Quiltorama";
  ASSERT_TRUE(app.waitFor([&] { return filesIn(album).size() == 1; }))
      << "nothing saved to the photo library";
  app.settle(3);
  const auto saved = gfx::loadImageFile(filesIn(album).front().string());
  ASSERT_TRUE(saved && *saved) << "the saved collage does not read";
  EXPECT_GT((*saved)->pixelWidth(), 320);

  app.tap(shareTarget(quilt::kShareGallery));
  ASSERT_NO_FATAL_FAILURE(app.answerAlert(1));  // save it to the gallery
  ASSERT_TRUE(app.waitFor([&] { return app.alert() != nullptr; })) << "the gallery save never ended";
  ASSERT_NO_FATAL_FAILURE(app.answerAlert(0));  // not to the gallery now
  const auto entries = filesIn(galleryFolder());
  ASSERT_EQ(entries.size(), 1u);
  for (const char* name : {"image.png", "thumb.png", "meta.plist", "save.dat"})
    EXPECT_TRUE(fs::is_regular_file(entries.front() / name)) << name;
  EXPECT_EQ(filesIn(entries.front()).size(), 4u + 4u) << "the four photos' copies go with the work";

  // The window closes: the work in progress is kept for the next start.
  app.quit();
  EXPECT_TRUE(fs::is_regular_file(documents() / "save.dat"));
}

TEST_F(MainRoad, SecondStart) {
  if (firstStartRan)
    GTEST_SKIP() << "a second start runs in a process of its own (app_road.second_start), after the first";
  const auto entries = filesIn(galleryFolder());
  ASSERT_EQ(entries.size(), 1u) << "the first start (app_road.first_start) has not left its work";
  const std::string work = entries.front().string();
  app.launch();
  app.settle(1);

  // The work left at the last close is offered; resumed, it comes back as it was.
  ASSERT_TRUE(app.alert()) << "no offer to resume:\n" << describeTree(app.window());
  ASSERT_NO_FATAL_FAILURE(app.answerAlert(1));
  ASSERT_TRUE(app.waitForScreen([&] { return canvas() && canvas()->page(); }))
      << "the work did not come back";
  app.settle(2);
  ASSERT_EQ(page().items().size(), 2u);
  EXPECT_EQ(page().items()[0]->text(), std::optional<std::string>("Summer trip"));
  EXPECT_EQ(page().getEffectiveImageCount(), 4);
  EXPECT_NE(page().sections()[0]->effect(), quilt::PhotoEffect::None);

  // Home (asked, as the tray holds photos), and the gallery: the work's page turned over shows its stars
  // and title.
  app.tap(stageBarButton(kHomeButton));
  ASSERT_NO_FATAL_FAILURE(app.answerAlert(1));
  app.settle(2);
  app.tap(viewTagged(app.window(), quilt::QuiltoramaController::kGalleryTag));
  app.settle(2);
  ASSERT_NO_FATAL_FAILURE(openGalleryPanel());
  auto panel = findOf<quilt::AlbumPanelView>(app.window());
  const gfx::Rect stars = panel->rateView()->convertRectToView(panel->rateView()->bounds(), nullptr);
  app.holdAndDrag({stars.minX() + 20, stars.midY()}, {stars.minX() + 84, stars.midY()});
  EXPECT_EQ(panel->rateView()->rate(), 4);
  app.tap(panel->titleField());
  ASSERT_TRUE(panel->titleField()->isEditing());
  for (int i = 0; i < 40; ++i) app.host().pressKey(ui::Key::Backspace);
  app.host().typeText("Seaside days");
  // The first tap away ends the typing, the second saves and closes.
  const gfx::Point away = panel->convertRectToView(panel->bounds(), nullptr).origin + gfx::Point{20, 150};
  app.tapAt(away);
  app.settle(0.5);
  {
    // The top of the panel: the thumbnail, the stars and the title (the facts below it carry the date).
    const gfx::Rect whole = panel->convertRectToView(panel->bounds(), nullptr);
    const gfx::Rect title = panel->titleField()->convertRectToView(panel->titleField()->bounds(), nullptr);
    const double scale = ui::Screen::main().scale();
    const auto top = gfx::croppedImage(*app.host().captureScreen(),
                                       {whole.minX() * scale, whole.minY() * scale, whole.width() * scale,
                                        (title.maxY() + 8 - whole.minY()) * scale});
    ASSERT_TRUE(top);
    EXPECT_TRUE(matchesFixture(top, "app/gallery_panel"));
  }
  app.tapAt(away);
  app.settle(1);
  const auto meta = quilt::readAlbumMeta(work);
  ASSERT_TRUE(meta);
  EXPECT_EQ(meta->rate, 4);
  EXPECT_EQ(meta->title, "Seaside days");

  // Back into the editor from the gallery, and the collage out to the photo library once more.
  ASSERT_NO_FATAL_FAILURE(openGalleryPanel());
  app.tap(findOf<quilt::AlbumPanelView>(app.window())->actionButton(quilt::AlbumPanelView::kActionEdit));
  ASSERT_TRUE(app.waitForScreen([&] { return canvas() && canvas()->page(); })) << "the work did not open";
  app.settle(3);
  EXPECT_EQ(page().items().size(), 2u);
  const fs::path album = fs::path(picturesFolder()) / "Quiltorama";
  ASSERT_EQ(filesIn(album).size(), 1u);
  ASSERT_NO_FATAL_FAILURE(tapTitled("Share", 2));
  app.tap(shareTarget(quilt::kSharePhotoLibrary));
  ASSERT_NO_FATAL_FAILURE(app.answerAlert(1));
  ASSERT_TRUE(app.waitFor([&] { return filesIn(album).size() == 2; }))
      << "nothing saved to the photo library";
  app.settle(3);
  for (const auto& file : filesIn(album)) {
    const auto saved = gfx::loadImageFile(file.string());
    EXPECT_TRUE(saved && *saved) << file;
  }
  app.quit();
}

}  // namespace
}  // namespace app_test
