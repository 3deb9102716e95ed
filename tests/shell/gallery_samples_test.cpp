// The sample works in the bundle: listed after the saved works, numbered t1, t2 ..., never removed, and
// opened in the editor like any saved work.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor/work_save.h"
#include "foundation/localized_text.h"
#include "model/page.h"
#include "shell/album_controller.h"
#include "shell/album_images.h"
#include "shell/album_meta.h"
#include "shell/application_startup.h"
#include "tests/shell/gallery_fixture.h"
#include "tests/shell/home_screen_fixture.h"
#include "tray/tray_contents.h"

namespace {

namespace fs = std::filesystem;
using shell_test::GalleryTest;

// Checks only the sample entries, the indices from workCount() up to count(). Each one needs
// complete metadata, a picture whose longer side is exactly 520 pixels, a thumbnail no longer than
// 150 on either side, and a save archive that reads and loads whole.
TEST_F(GalleryTest, EverySampleWorkIsAWholeEntryMarkedAsASample) {
  quilt::registerPageArchiveClasses();  // as the application does at start-up
  const quilt::AlbumList list = quilt::makeAlbumList();
  ASSERT_GE(list.tutorialCount, 3) << "the bundle holds the sample works";
  for (int i = list.workCount(); i < list.count(); ++i) {
    const std::string& folder = list.folders[static_cast<size_t>(i)];
    SCOPED_TRACE(folder);
    const auto meta = quilt::readAlbumMeta(folder);
    ASSERT_TRUE(meta);
    EXPECT_TRUE(meta->tutorial);
    EXPECT_FALSE(meta->title.empty());
    // All five optional fields must be present, not only the title. The photo count is
    // dereferenced further down, so a missing one would have nothing to compare against.
    EXPECT_TRUE(meta->theme && meta->type && meta->pinking && meta->date && meta->photos);
    const auto image = quilt::pngPixelSize(folder + "/image.png");
    ASSERT_TRUE(image);
    // std::max picks the longer side whatever the orientation, so a 520 x 400 landscape picture
    // and a 400 x 520 portrait one both pass.
    EXPECT_EQ(std::max(image->width, image->height), 520);
    const auto thumb = quilt::pngPixelSize(folder + "/thumb.png");
    ASSERT_TRUE(thumb);
    EXPECT_LE(std::max(thumb->width, thumb->height), 150);
    // The archive reads whole: the Share stage, a page whose cells show the tray's photos.
    const auto state = quilt::readSavedStateFile(folder + "/save.dat");
    ASSERT_TRUE(state) << state.error();
    EXPECT_EQ(state->stage, quilt::EditorStage::Share);
    auto tray = std::make_shared<quilt::TrayContents>();
    // No stage is forced here, unlike the editor test below, which passes Edit and expects Edit
    // back.
    const auto loaded = quilt::doLoad(folder + "/save.dat", std::nullopt, *tray);
    ASSERT_FALSE(loaded.failure) << *loaded.failure;
    ASSERT_TRUE(loaded.page);
    // The photo count recorded beside the work must equal the number of images the loaded page
    // actually counts.
    EXPECT_EQ(loaded.page->getEffectiveImageCount(), *meta->photos);
    EXPECT_FALSE(loaded.page->isInGallery()) << "saving a sample makes a new entry";
    EXPECT_FALSE(loaded.page->items().empty());
  }
}

// The two saved works take pages 0 and 1, and the samples follow them. At 320 points a page,
// offset 640 lands on page 2, the first sample, labelled t1. Offset (contentCount - 1) * 320 lands
// on the last sample, labelled t followed by the sample count. The total label counts only the
// saved works, so it reads 2.
TEST_F(GalleryTest, SampleWorksComeLastNumberedFromT1AndCannotBeRemoved) {
  shell_test::makeWorks(2);
  openGallery();
  const int samples = album->tutorialCount();
  ASSERT_GT(samples, 0);
  EXPECT_EQ(album->contentCount(), 2 + samples);
  album->scrollView()->setContentOffset({2 * 320, 0});
  EXPECT_EQ(album->labelCount()->text(), "t1");
  album->scrollView()->setContentOffset({(album->contentCount() - 1) * 320.0, 0});
  EXPECT_EQ(album->labelCount()->text(), "t" + std::to_string(samples));
  EXPECT_EQ(album->labelTotal()->text(), "2");

  // Page 2 is the first sample. Asking to remove it raises the ALBUM_CANT_TUTORIAL alert. After
  // that alert is answered, both the page count and the sample's folder on disk are unchanged.
  auto panel = openPanel(2);
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->bTutorial());
  album->albumPanelViewDidActionClicked(*panel, quilt::AlbumPanelView::kActionRemove);
  host.advance(0.5);
  auto alert = shell_test::visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), quilt::localizedText("ALBUM_CANT_TUTORIAL"));
  shell_test::answerAlert(host, 0);
  EXPECT_EQ(album->contentCount(), 2 + samples);
  EXPECT_TRUE(fs::exists(album->list().folders[2]));
}

// No works are made here, so every page is a sample. The total label shows a dash rather than 0,
// and the first page is numbered t1.
TEST_F(GalleryTest, WithOnlySampleWorksTheTotalIsADash) {
  openGallery();
  ASSERT_GT(album->tutorialCount(), 0);
  EXPECT_EQ(album->labelTotal()->text(), "-");
  EXPECT_EQ(album->labelCount()->text(), "t1");
}

// The home screen with the real gallery; the editor is recorded.
class ScreensWithGallery : public shell_test::RecordingScreens {
 public:
  // Builds a real AlbumController where the base class would only record one. It keeps the
  // controller in gallery so the test can tap its pages, while the editor stays recorded.
  std::shared_ptr<ui::ViewController> makeAlbum(
      const std::shared_ptr<quilt::AlbumControllerDelegate>& delegate) override {
    auto album = std::make_shared<quilt::AlbumController>();
    album->setDelegate(delegate);
    gallery = album;
    return album;
  }
  std::shared_ptr<quilt::AlbumController> gallery;
};

class SampleInEditorTest : public shell_test::HomeScreenTest {
 protected:
  void SetUp() override {
    // launch reads screens when it builds the home screen, so the swap has to happen before any
    // test calls launch.
    screens = withGallery;
    HomeScreenTest::SetUp();
  }
  std::shared_ptr<ScreensWithGallery> withGallery = std::make_shared<ScreensWithGallery>();
};

TEST_F(SampleInEditorTest, ASampleOpensInTheEditorLikeASavedWork) {
  // What the start-up routine prepares.
  quilt::registerPageArchiveClasses();
  quilt::createWorkingDirectories();
  launch();
  settle();
  tapButton(quilt::QuiltoramaController::kGalleryTag);
  settle();
  auto album = withGallery->gallery;
  ASSERT_TRUE(album);
  ASSERT_GT(album->tutorialCount(), 0);
  // With no saved works created in this test, the first folder of the list is a sample.
  const std::string sample = album->list().folders[0];
  shell_test::tapView(host, album->pages()[0]);
  host.advance(0.5);
  ASSERT_TRUE(album->backPanel());
  shell_test::tapView(host, album->backPanel()->actionButton(quilt::AlbumPanelView::kActionEdit));
  // The home screen must take the sample's bundle folder as the root to load from. The editor is
  // then pointed at local/current, not at the sample in place.
  ASSERT_EQ(home->loadRoot(), sample);
  host.advance(0.6);
  // The editor is asked for only after the work has been copied, so the test turns the run loop,
  // with runUntil's limit of 20, until one is recorded.
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !screens->editors.empty(); }, 20));
  const auto& opening = screens->editors[0];
  const std::string current = quilt::documentPath("local/current");
  EXPECT_EQ(opening.loadPath, current + "/save.dat");
  EXPECT_EQ(opening.loadStage, static_cast<int>(quilt::EditorStage::Edit));

  // What the editor reads there: the photos with their full-size copies and the page, on the Edit stage.
  auto tray = std::make_shared<quilt::TrayContents>();
  const auto loaded = quilt::doLoad(*opening.loadPath, quilt::EditorStage::Edit, *tray);
  EXPECT_FALSE(loaded.failure) << loaded.failure.value_or("");
  EXPECT_EQ(loaded.stage, quilt::EditorStage::Edit);
  ASSERT_TRUE(loaded.page);
  EXPECT_GT(tray->getPhotoCount(), 0);
  // Every photo in the tray must have its full-size original next to it. A sample opened for
  // editing must therefore bring all its originals into the current folder.
  EXPECT_FALSE(tray->hasPhotoWithoutOriginal());
  EXPECT_TRUE(fs::exists(sample + "/save.dat")) << "the bundle keeps its sample";
}

}  // namespace
