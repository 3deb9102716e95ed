// How the editor screen looks on each stage with its bars and palettes, compared with stored captures
// (tests/fixtures/editor/stage_*): the tray with its photos and the shake button, the Edit stage with each
// tab's tool bar and a palette open, and the Share stage with the work's caption; on the 480- and the
// 568-point phone. QUILT_UPDATE_FIXTURES=1 writes them anew.
#include "tests/editor/editor_screen_fixture.h"
#include "tests/graphics/pixel_compare.h"

namespace editor_test {
namespace {

using namespace quilt::tooltag;
using quilt::PhotoType;
using quilt::StageBar;

class StageCaptures : public EditorScreen {
 protected:
  testing::AssertionResult matches(const std::string& name) {
    host->advance(1);
    return matchesFixture(host->captureScreen(),
                          "editor/stage_" + name + (screenHeight() == 568 ? "_568" : "_480"), 24, 0.01);
  }

  void openWithPhotos(PhotoType type, int photos) {
    open(type);
    loadPhotos(photos);
  }
  void openOnEdit(PhotoType type, int photos) {
    openWithPhotos(type, photos);
    tapStage(StageBar::kEditTag);
    ASSERT_EQ(editor->stage(), quilt::EditorStage::Edit);
  }
  // The tab's tool bar up and the palette of its tool at `position` (1 to n) open.
  void openPalette(int tabTag, int position) {
    const auto& tabs = editor->bars().tabBars()[1]->tabArray();
    for (size_t i = 0; i < tabs->buttons().size(); ++i) {
      if (tabs->buttons()[i]->tag() != tabTag) continue;
      tap(*tabs->buttons()[i]);
      host->advance(0.5);
      auto bar = std::static_pointer_cast<quilt::UTTabBar>(tabs->tools()[i]);
      tap(*bar->tabArray()->buttons().at(static_cast<size_t>(position - 1)));
      host->advance(0.5);
    }
  }

  void shakeStage() {
    openWithPhotos(PhotoType::Grid, 5);
    host->advance(3);  // the shake tip shown after loading has gone
  }
  void frameTools() {
    openOnEdit(PhotoType::Grid, 4);
    openPalette(kFrameTab, 4);  // the border palette
  }
  void photoTools() {
    openOnEdit(PhotoType::Grid, 4);
    canvas().selectIndex(quilt::CanvasSelection::Cell, 0);
    openPalette(kPhotoTab, 6);  // the effects
  }
  void balloonTools() {
    openOnEdit(PhotoType::Grid, 4);
    canvas().balloonNewWithTypeOutlined(quilt::BalloonBodyType::Speech, false);
    openPalette(kBalloonTab, 4);  // the colours
  }
  void stickerTools() {
    openOnEdit(PhotoType::Grid, 4);
    openPalette(kStickerTab, 3);  // the shadows
  }
  void shareStage() {
    openOnEdit(PhotoType::Grid, 4);
    tapStage(StageBar::kShareTag);
  }
};

class TallStageCaptures : public StageCaptures {
 protected:
  double screenHeight() const override { return 568; }
};

TEST_F(StageCaptures, Shake) {
  shakeStage();
  EXPECT_TRUE(matches("shake"));
}
TEST_F(TallStageCaptures, Shake) {
  shakeStage();
  EXPECT_TRUE(matches("shake"));
}

TEST_F(StageCaptures, EditFrameTools) {
  frameTools();
  EXPECT_TRUE(matches("edit_frame"));
}
TEST_F(TallStageCaptures, EditFrameTools) {
  frameTools();
  EXPECT_TRUE(matches("edit_frame"));
}

TEST_F(StageCaptures, EditPhotoTools) {
  photoTools();
  EXPECT_TRUE(matches("edit_photo"));
}
TEST_F(TallStageCaptures, EditPhotoTools) {
  photoTools();
  EXPECT_TRUE(matches("edit_photo"));
}

TEST_F(StageCaptures, EditBalloonTools) {
  balloonTools();
  EXPECT_TRUE(matches("edit_balloon"));
}
TEST_F(TallStageCaptures, EditBalloonTools) {
  balloonTools();
  EXPECT_TRUE(matches("edit_balloon"));
}

TEST_F(StageCaptures, EditStickerTools) {
  stickerTools();
  EXPECT_TRUE(matches("edit_sticker"));
}
TEST_F(TallStageCaptures, EditStickerTools) {
  stickerTools();
  EXPECT_TRUE(matches("edit_sticker"));
}

TEST_F(StageCaptures, Share) {
  shareStage();
  EXPECT_TRUE(matches("share"));
}
TEST_F(TallStageCaptures, Share) {
  shareStage();
  EXPECT_TRUE(matches("share"));
}

}  // namespace
}  // namespace editor_test
