// The pop-up menus of the Shake stage: the source menu shows a button for every registered photo source
// and the pasteboard, pastes what another program copied (or says why not), and the paper menu stores the
// paper chosen for each photo type and tells the editor its image.
#include <gtest/gtest.h>

#include "foundation/localized_text.h"
#include "foundation/paper_styles.h"
#include "foundation/ui/image_helpers.h"
#include "tests/tray/tray_test_support.h"
#include "tray/sources/library_source.h"
#include "tray/wifi_import_source.h"

namespace tray_test {
namespace {

using quilt::PaperType;
using quilt::PhotoType;

using MenuTest = TrayScreen;

// The menu with every source the program offers is tested with the program's registration (the shell's
// source menu tests); here, that the buttons follow the registry.
TEST_F(MenuTest, OnlyRegisteredSourcesHaveButtonsAndTheListFollowsThem) {
  auto bare = openSourceMenu();
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->buttonTags(), std::vector<int>{quilt::kPasteButtonTag}) << "no button leads nowhere";
  EXPECT_EQ(bare->parts().list->contentSize().height, 55);
  tray->photoPickingViewRemove();

  quilt::registerWiFiImportSource(*sources);
  quilt::registerLibrarySource(*sources);
  auto menu = openSourceMenu();
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->buttonTags(), (std::vector<int>{2, quilt::kPasteButtonTag, 4}));
  EXPECT_EQ(menu->parts().list->contentSize().height, 165);
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(sourceMenuButton(*menu, menu->buttonTags()[static_cast<size_t>(row)])->frame().minY(),
              4 + 55 * row)
        << row;
}

TEST_F(MenuTest, APasteTakesTheJpegLoadsItAndClosesTheMenu) {
  pasteboard->setData(media::PasteboardImageType::PNG, fileBytes(fixturePhoto("alpha_300x300.png")));
  pasteboard->setData(media::PasteboardImageType::JPEG, fileBytes(fixturePhoto("landscape_600x400.jpg")));
  auto menu = openSourceMenu();
  tap(*sourceMenuButton(*menu, quilt::kPasteButtonTag));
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
    tap(*sourceMenuButton(*menu, quilt::kPasteButtonTag));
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
