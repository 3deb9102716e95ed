// The pop-up menus of the Shake stage: the source menu shows a button for every registered photo source
// and the pasteboard, pastes what another program copied (or says why not), and the paper menu stores the
// paper chosen for each photo type and tells the editor its image.
#include <gtest/gtest.h>

#include "foundation/device_checks.h"
#include "foundation/localized_text.h"
#include "foundation/paper_styles.h"
#include "foundation/ui/image_helpers.h"
#include "tests/tray/tray_test_support.h"

namespace tray_test {
namespace {

using quilt::PaperType;
using quilt::PhotoSourceType;
using quilt::PhotoType;

class MenuTest : public TrayScreen {
 protected:
  void TearDown() override {
    quilt::setCameraAvailabilityCheck(nullptr);
    TrayScreen::TearDown();
  }
  void registerAllSources() {
    for (PhotoSourceType type :
         {PhotoSourceType::Camera, PhotoSourceType::Album, PhotoSourceType::WiFi, PhotoSourceType::MultiShot,
          PhotoSourceType::Map, PhotoSourceType::Flickr, PhotoSourceType::Picasa})
      sources->add(type, [this, type](quilt::BrowseViewController&) { opened.push_back(type); });
  }
  std::shared_ptr<quilt::PhotoPickingView> openSourceMenu() {
    tray->doSelectPhoto();
    host->advance(0.5);
    return tray->photoView();
  }
  quilt::ButtonPtr menuButton(const quilt::PhotoPickingView& menu, int tag) {
    for (const auto& view : menu.parts().list->subviews())
      if (view->tag() == tag) return std::dynamic_pointer_cast<ui::Button>(view);
    return nullptr;
  }
  std::vector<PhotoSourceType> opened;
};

TEST_F(MenuTest, OnlyRegisteredSourcesHaveButtonsAndTheListFollowsThem) {
  auto bare = openSourceMenu();
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->buttonTags(), std::vector<int>{quilt::kPasteButtonTag}) << "no button leads nowhere";
  tray->photoPickingViewRemove();

  registerAllSources();
  quilt::setCameraAvailabilityCheck([] { return true; });
  struct Case {
    PhotoType type;
    std::vector<int> tags;
    double listHeight;
  } const cases[] = {
      {PhotoType::Multi, {1, 2, 3, 4, 5, 6, 7, 8}, 440},
      {PhotoType::Single, {1, 2, 3, 4, 6, 7, 8}, 385},
      {PhotoType::Instant, {1, 2, 3, 4, 6, 7, 8}, 385},
  };
  for (const Case& c : cases) {
    editor->photoType = c.type;
    auto menu = openSourceMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->buttonTags(), c.tags);
    EXPECT_EQ(menu->parts().list->contentSize().height, c.listHeight);
    EXPECT_EQ(menu->frame(), (gfx::Rect{45, 29, 230, 422}));
    tray->photoPickingViewRemove();
  }
  // Without a usable camera there is no multi-shot button either.
  quilt::setCameraAvailabilityCheck([] { return false; });
  editor->photoType = PhotoType::Multi;
  auto menu = openSourceMenu();
  EXPECT_EQ(menu->buttonTags(), (std::vector<int>{1, 2, 3, 4, 6, 7, 8}));
}

TEST_F(MenuTest, ASourceButtonOpensItsSourceAndTheCameraNeedsACamera) {
  registerAllSources();
  quilt::setCameraAvailabilityCheck([] { return true; });
  auto menu = openSourceMenu();
  tap(*menuButton(*menu, 4));
  tap(*menuButton(*menu, 1));
  EXPECT_EQ(opened, (std::vector<PhotoSourceType>{PhotoSourceType::WiFi, PhotoSourceType::Camera}));
  EXPECT_TRUE(tray->photoView()) << "the menu stays open under the source";

  quilt::setCameraAvailabilityCheck([] { return false; });
  opened.clear();
  tap(*menuButton(*menu, 1));
  host->advance(0.5);
  EXPECT_TRUE(opened.empty());
  ASSERT_TRUE(visibleAlert());
  EXPECT_EQ(visibleAlert()->title(), quilt::localizedText("CAMERA"));
  EXPECT_EQ(visibleAlert()->message(), quilt::localizedText("CAMERA_UNAVAILABLE"));
  pressAlertButton(0);
  EXPECT_TRUE(tray->photoView());

  // The lower buttons are reached by scrolling the list.
  host->drag({160, 350}, {160, 150}, 10, 0.3);
  host->advance(1);
  tap(*menuButton(*menu, 7));
  EXPECT_EQ(opened, std::vector<PhotoSourceType>{PhotoSourceType::Flickr});
}

TEST_F(MenuTest, APasteTakesTheJpegLoadsItAndClosesTheMenu) {
  pasteboard->setData(media::PasteboardImageType::PNG, fileBytes(fixturePhoto("alpha_300x300.png")));
  pasteboard->setData(media::PasteboardImageType::JPEG, fileBytes(fixturePhoto("landscape_600x400.jpg")));
  auto menu = openSourceMenu();
  tap(*menuButton(*menu, quilt::kPasteButtonTag));
  host->runPending();
  EXPECT_FALSE(tray->allowShaking()) << "no shake until the pasted photo is in";
  waitForLoading();
  EXPECT_FALSE(tray->photoView());
  EXPECT_FALSE(tray->bgView());
  ASSERT_EQ(contents().getPhotoCount(), 1);
  EXPECT_EQ(contents().photos()[0]->image()->size(), (gfx::Size{512, 340}));
  EXPECT_TRUE(album->saved.empty()) << "a paste is never saved to the album";
  EXPECT_TRUE(tray->allowShaking());
  EXPECT_EQ(editor->photoCounts.back(), 1);
}

TEST_F(MenuTest, NothingToPasteOrAPictureThatCannotBeReadIsRefusedWithTheAlert) {
  const std::vector<uint8_t> broken = fileBytes(fixturePhoto("truncated.jpg"));
  for (const auto& bytes : {std::optional<std::vector<uint8_t>>{}, std::optional(broken),
                            std::optional(std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a'})}) {
    pasteboard->clear();
    if (bytes) pasteboard->setData(media::PasteboardImageType::JPEG, *bytes);
    auto menu = openSourceMenu();
    tap(*menuButton(*menu, quilt::kPasteButtonTag));
    host->advance(0.5);
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title(), quilt::localizedText("PASTE"));
    EXPECT_EQ(visibleAlert()->message(), quilt::localizedText("PASTE_UNAVAILABLE"));
    pressAlertButton(0);
    EXPECT_TRUE(tray->photoView()) << "the menu stays open";
    EXPECT_EQ(browse().getTotalCount(), 0) << "nothing is queued";
    tray->photoPickingViewRemove();
  }
}

TEST_F(MenuTest, AFullTraySaysSoInsteadOfOpeningTheMenu) {
  editor->photoType = PhotoType::PIP;
  loadSolidPhotos(1);
  browse().addImagePickingSaveToAlbum(solidImage(10, 10), false);  // waiting photos count too
  tray->doSelectPhoto();
  host->advance(0.5);
  EXPECT_FALSE(tray->photoView());
  ASSERT_TRUE(visibleAlert());
  EXPECT_EQ(visibleAlert()->message(), quilt::localizedText("MANY_PHOTO_PIP"));
  pressAlertButton(0);
  browse().cancelPicking();
}

TEST_F(MenuTest, TheMenuGrowsFromItsAnchorAndShrinksBackWhenClosed) {
  auto menu = openSourceMenu();
  tray->photoPickingViewClose();
  host->advance(0.1);
  EXPECT_LT(menu->presentationTransform().a, 0.9);
  EXPECT_LT(tray->bgView()->presentationAlpha(), 1);
  host->advance(0.2);
  EXPECT_FALSE(tray->photoView());
  EXPECT_FALSE(tray->bgView());
  EXPECT_FALSE(menu->superview());

  // A menu just opened starts as a dot at (80, 460), the source button's place.
  tray->doSelectPhoto();
  auto opening = tray->photoView();
  ASSERT_TRUE(opening);
  const gfx::Rect start = opening->presentationFrame();
  EXPECT_NEAR(start.midX(), 80, 0.5);
  EXPECT_NEAR(start.midY(), 460, 0.5);
  EXPECT_NEAR(start.width(), 23, 0.5);
}

TEST_F(MenuTest, ThePaperMenuStoresTheChoiceAndTellsTheEditorItsImage) {
  struct Case {
    PhotoType type;
    int row;
    PaperType paper;
    quilt::WallpaperSubType subType;
  } const cases[] = {
      {PhotoType::Multi, 3, PaperType::Portrait23, quilt::WallpaperSubType::IPad},
      {PhotoType::Wide, 1, PaperType::Vertical, quilt::WallpaperSubType::IPad},
      {PhotoType::Grid, 2, PaperType::Landscape, quilt::WallpaperSubType::IPad},
      {PhotoType::Wallpaper, 2, PaperType::Portrait, quilt::WallpaperSubType::IPhone3G},
      {PhotoType::Instant, 0, PaperType::Square, quilt::WallpaperSubType::IPad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(quilt::enumName(c.type));
    editor->photoType = c.type;
    contents().setPaperType(std::nullopt);
    tray->doSelectPaper();
    host->advance(0.5);
    auto menu = tray->paperView();
    ASSERT_TRUE(menu);
    const auto& list = menu->parts().list->subviews();
    tap(*list.at(static_cast<size_t>(c.row)));
    host->advance(0.5);
    EXPECT_FALSE(tray->paperView());
    EXPECT_EQ(contents().paperType(), c.paper);
    EXPECT_EQ(contents().paperSubType(), c.subType);
    const quilt::PaperChoice choice =
        c.type == PhotoType::Wallpaper ? quilt::PaperChoice(c.subType) : quilt::PaperChoice(c.paper);
    EXPECT_EQ(editor->formatImages.back(), quilt::loadImage(*quilt::paperStyleImageName(c.type, choice)));
  }
  // Closed without a choice on a fresh tray: Square.
  editor->photoType = PhotoType::Multi;
  contents().setPaperType(std::nullopt);
  tray->doSelectPaper();
  host->advance(0.5);
  tap(*tray->paperView()->parts().close);
  host->advance(0.5);
  EXPECT_EQ(contents().paperType(), PaperType::Square);
}

}  // namespace
}  // namespace tray_test
