// A new photo for the selected cell from the Edit stage's photo-source palette, on the headless phone: the
// library button opens the tray's library picker over a fixture Pictures folder, the photo tapped in its
// grid becomes the cell's photo and the tray's working copy in its place; cancelling, an unreadable file
// and a library that may not be read leave the cell as it was. The camera button takes one picture from a
// folder camera. No button of the palette leads nowhere.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>

#include "editor/library_photo_picker.h"
#include "foundation/device_checks.h"
#include "foundation/file_utilities.h"
#include "foundation/localized_text.h"
#include "platform/core/files.h"
#include "platform/core/keyed_archive.h"
#include "platform/graphics/image_codecs.h"
#include "platform/media/camera.h"
#include "platform/media/photo_library.h"
#include "tests/editor/edit_stage_fixture.h"
#include "tests/graphics/codec_test_support.h"
#include "tests/tray/sources/library_picker_screens.h"
#include "tray/camera/multi_image_picker_controller.h"

namespace editor_test {
namespace {

namespace fs = std::filesystem;
using quilt::CanvasSelection;
using quilt::PhotoType;
using quilt::tooltag::kPhotoSourceTool;

// The palette's buttons, in order.
constexpr int kCameraButton = 1, kLibraryButton = 2, kPasteButton = 3;
constexpr int kCell = 1;
const gfx::Color kPickedColour{1, 0, 0, 1};

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> solidJPEG(int width, int height, gfx::Color colour) {
  auto bytes = gfx::encodeJPEG(*ui_test::solidImage(width, height, colour), 0.95);
  return bytes ? *bytes : std::vector<uint8_t>{};
}

// The stored pixels' size of an upright picture (nothing for one that still needs turning).
std::optional<gfx::Size> uprightPixels(const gfx::ImagePtr& image) {
  if (!image || image->orientation() != gfx::Orientation::Up) return std::nullopt;
  return gfx::Size{static_cast<double>(image->pixelWidth()), static_cast<double>(image->pixelHeight())};
}

// Whether the middle of the picture is near the colour (JPEG moves it a little).
testing::AssertionResult hasColour(const gfx::ImagePtr& image, gfx::Color colour) {
  if (!image) return testing::AssertionFailure() << "no picture";
  const uint32_t argb = codec_test::pixelAt(*image, image->pixelWidth() / 2, image->pixelHeight() / 2);
  const double channels[3] = {colour.r, colour.g, colour.b};
  for (int i = 0; i < 3; ++i) {
    const int got = static_cast<int>((argb >> (16 - 8 * i)) & 0xFF);
    if (std::abs(got - static_cast<int>(channels[i] * 255)) > 12)
      return testing::AssertionFailure() << "pixel 0x" << std::hex << argb;
  }
  return testing::AssertionSuccess();
}

class CellPhotoPickerTest : public EditStageScreen {
 protected:
  void SetUp() override {
    EditStageScreen::SetUp();
    if (IsSkipped()) return;
    static int serial = 0;
    scratch = fs::temp_directory_path() /
              ("cell-pickers-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "Pictures" / "Trip");
  }
  void TearDown() override {
    quilt::setCameraAvailabilityCheck(nullptr);
    camera.reset();
    EditStageScreen::TearDown();
    std::error_code ec;
    fs::remove_all(scratch, ec);
  }

  // A Grid work of four photos on the Edit stage, cell 1 selected, the tray reading the fixture library.
  void openWork() {
    openOnEdit(PhotoType::Grid, 4);
    editor->photoBrowser()->setPhotoLibrary(
        std::make_shared<media::PhotoLibrary>((scratch / "Pictures").string(), "Quiltorama"));
    canvas().selectIndex(CanvasSelection::Cell, kCell);
    before = cellState();
  }

  struct CellState {
    gfx::ImagePtr image;
    int imageIndex = -1;
    std::optional<std::string> copy;
    int trayCount = 0;
  };
  CellState cellState() {
    CellState state{cell(kCell).image(), cell(kCell).imageIndex(), std::nullopt,
                    trayContents().getPhotoCount()};
    if (state.imageIndex >= 0 && state.imageIndex < state.trayCount)
      state.copy = trayContents().photos()[static_cast<size_t>(state.imageIndex)]->copyPath();
    return state;
  }
  void expectCellUnchanged() {
    const CellState now = cellState();
    EXPECT_EQ(now.image, before.image);
    EXPECT_EQ(now.imageIndex, before.imageIndex);
    EXPECT_EQ(now.copy, before.copy);
    EXPECT_EQ(now.trayCount, before.trayCount);
    ASSERT_TRUE(before.copy);
    EXPECT_TRUE(fs::exists(*before.copy)) << "the cell's copy stays";
  }
  bool cellChanged() { return cell(kCell).image() != before.image; }
  // The screen is back to normal: no picker up, no busy wheel, touches taken.
  void expectScreenFree() {
    EXPECT_FALSE(editor->presentedViewController());
    EXPECT_TRUE(editor->view()->isUserInteractionEnabled());
    EXPECT_TRUE(window->isUserInteractionEnabled());
    EXPECT_FALSE(editor->canvasPaintor()->indicator()->isAnimating());
  }

  fs::path albumFile(const std::string& name) const { return scratch / "Pictures" / "Trip" / name; }

  // ---- The library picker, as the user drives it ----
  std::shared_ptr<quilt::AssetPhotoPickerController> libraryPicker() {
    return std::dynamic_pointer_cast<quilt::AssetPhotoPickerController>(editor->presentedViewController());
  }
  std::shared_ptr<quilt::AssetAlbumSelectController> albums() {
    return library_test::albumListOf(libraryPicker());
  }
  std::shared_ptr<quilt::AssetPhotoSelectController> grid() {
    return library_test::photoGridOf(libraryPicker());
  }
  // Taps the palette's library button and waits for the album list (or the access guide).
  void openLibrary() {
    usePalette(kPhotoSourceTool, kLibraryButton);
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] {
          auto nav = libraryPicker();
          return nav && (nav->guideView() || (albums() && albums()->listed()));
        },
        20))
        << "the library picker did not open over the editor";
    host->advance(1);
  }
  void openAlbumRow(int row) {
    host->tap(library_test::albumRowRect(*albums(), row).center());
    host->runPending();
    host->advance(1);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return grid() && grid()->reloadCount() > 0; }, 20))
        << "the album's photos were not listed";
    host->advance(0.1);
  }
  void tapThumbnail(int index) {
    auto button = library_test::thumbnailButtonOf(*grid(), index);
    ASSERT_TRUE(button) << "no thumbnail " << index;
    tap(*button);
  }
  void tapBarButton(bool right) {
    auto bar = libraryPicker()->navigationBar();
    auto button = right ? bar->rightView() : bar->leftView();
    ASSERT_TRUE(button);
    tap(*button);
    host->advance(1);
  }
  // Picks photo `index` of the only album.
  void pickFromLibrary(int index) {
    openLibrary();
    openAlbumRow(0);
    tapThumbnail(index);
  }
  // Runs workers' replies and the virtual clock's animations and delays, a little at a time, until
  // `done` (at most 20 seconds of either).
  bool waitFor(const std::function<bool()>& done) {
    for (int step = 0; step < 200; ++step) {
      if (done()) return true;
      core::RunLoop::main().runUntil(done, 0.1);
      host->advance(0.1);
    }
    return done();
  }
  // Lets the hand-over run out: the picker gone, the picture read on its worker, the delay, the import.
  void settle() {
    waitFor([&] {
      return !editor->presentedViewController() && window->isUserInteractionEnabled() &&
             editor->view()->isUserInteractionEnabled() &&
             !editor->canvasPaintor()->indicator()->isAnimating();
    });
    host->advance(0.5);
  }

  fs::path scratch;
  CellState before;
};

// ---- The library button ----

struct PickedFile {
  const char* name;
  std::vector<uint8_t> bytes;
  gfx::Size copySize;  // the tray's working copy
  gfx::Size cellSize;  // the cell's picture (the photo type's pick edge)
};

TEST_F(CellPhotoPickerTest, ThePickedLibraryPhotoBecomesTheCellsPhotoAndTheTraysCopy) {
  const std::vector<uint8_t> plain = solidJPEG(64, 48, kPickedColour);
  const std::vector<PickedFile> cases = {
      {"plain.jpg", plain, {64, 48}, {64, 48}},
      // Turned a quarter by its EXIF orientation: upright in the cell and in the copy.
      {"turned.jpg", codec_test::withSegment(plain, codec_test::exifSegment(6)), {48, 64}, {48, 64}},
      // Larger than the Grid's working edge (1440 at this memory level): reduced to it, and to 256 in the
      // cell.
      {"large.jpg", solidJPEG(1600, 800, kPickedColour), {1440, 720}, {256, 128}},
  };
  openWork();
  for (const PickedFile& file : cases) {
    SCOPED_TRACE(file.name);
    fs::remove_all(scratch / "Pictures" / "Trip");
    fs::create_directories(scratch / "Pictures" / "Trip");
    writeFile(albumFile(file.name), file.bytes);
    before = cellState();

    pickFromLibrary(0);
    settle();
    expectScreenFree();
    ASSERT_TRUE(cellChanged());
    EXPECT_EQ(uprightPixels(cell(kCell).image()), file.cellSize);
    EXPECT_TRUE(hasColour(cell(kCell).image(), kPickedColour));
    const CellState now = cellState();
    EXPECT_EQ(now.imageIndex, before.imageIndex) << "the photo takes the old one's place in the tray";
    EXPECT_EQ(now.trayCount, before.trayCount);
    EXPECT_EQ(trayContents().photos()[static_cast<size_t>(now.imageIndex)]->image(), cell(kCell).image());
    ASSERT_TRUE(now.copy);
    EXPECT_NE(now.copy, before.copy);
    EXPECT_FALSE(fs::exists(*before.copy)) << "the replaced photo's copy is removed";
    auto copy = gfx::loadImageFile(*now.copy);
    ASSERT_TRUE(copy && *copy) << "the tray's copy cannot be read";
    EXPECT_EQ(uprightPixels(*copy), file.copySize);
    EXPECT_TRUE(hasColour(*copy, kPickedColour));
    EXPECT_TRUE(fs::exists(albumFile(file.name))) << "the library's file is left alone";
  }
}

TEST_F(CellPhotoPickerTest, TheNextOpeningReturnsToTheAlbumLastShown) {
  writeFile(albumFile("a.jpg"), solidJPEG(40, 30, kPickedColour));
  writeFile(albumFile("b.jpg"), solidJPEG(30, 40, {0, 0, 1, 1}));
  openWork();
  pickFromLibrary(0);
  settle();
  ASSERT_TRUE(cellChanged());
  usePalette(kPhotoSourceTool, kLibraryButton);
  ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return grid() && grid()->reloadCount() > 0; }, 20))
      << "the picker did not open at the album picked from last";
  host->advance(0.5);
  before = cellState();
  tapThumbnail(1);
  settle();
  ASSERT_TRUE(cellChanged());
  EXPECT_TRUE(hasColour(cell(kCell).image(), {0, 0, 1, 1}));
}

// A library photo whose file is read only once the test lets it.
class HeldAsset : public quilt::LibraryPhotoAsset {
 public:
  HeldAsset(media::LibraryPhoto photo, std::shared_future<void> release)
      : LibraryPhotoAsset(std::move(photo)), release_(std::move(release)) {}
  tl::expected<core::Data, std::string> originalBytes() const override {
    // Bounded, so that a picker reading on the main thread fails the test instead of hanging it.
    release_.wait_for(std::chrono::seconds(10));
    return LibraryPhotoAsset::originalBytes();
  }

 private:
  std::shared_future<void> release_;
};

TEST_F(CellPhotoPickerTest, ThePhotoIsReadOffTheMainThreadBehindTheBusyWheel) {
  writeFile(albumFile("slow.jpg"), solidJPEG(40, 30, kPickedColour));
  openWork();
  auto picker = std::make_shared<quilt::LibraryPhotoPicker>(editor->photoBrowser());
  editor->canvasPaintor()->setPhotoPicker(quilt::PhotoSource::Library, picker);
  openLibrary();
  std::promise<void> release;
  auto asset = std::make_shared<HeldAsset>(media::LibraryPhoto{albumFile("slow.jpg").string(), "slow.jpg"},
                                           release.get_future().share());
  picker->assetPhotoPickerContollerDidFinishPickingMediaWithAssets(*libraryPicker(), {asset});

  // The main loop runs on while the file is read: the picker slides away and frames are drawn.
  host->advance(1);
  EXPECT_TRUE(picker->decoding());
  EXPECT_FALSE(editor->presentedViewController());
  EXPECT_FALSE(window->isUserInteractionEnabled()) << "touches wait for the photo";
  const auto wheels = editor->view()->subviews();
  EXPECT_TRUE(std::any_of(wheels.begin(), wheels.end(), [](const auto& view) {
    auto wheel = std::dynamic_pointer_cast<ui::ActivityIndicatorView>(view);
    return wheel && wheel->isAnimating();
  })) << "no busy wheel over the editor";
  EXPECT_FALSE(cellChanged());

  release.set_value();
  settle();
  EXPECT_FALSE(picker->decoding());
  expectScreenFree();
  EXPECT_TRUE(cellChanged());
  EXPECT_TRUE(hasColour(cell(kCell).image(), kPickedColour));
}

TEST_F(CellPhotoPickerTest, CancellingThePickerLeavesThePage) {
  writeFile(albumFile("a.jpg"), solidJPEG(40, 30, kPickedColour));
  openWork();
  const core::Data page = core::KeyedArchiver::archiveRootObject(pageRef()).value_or(core::Data{});
  openLibrary();
  tapBarButton(true);  // Cancel on the album list
  settle();
  expectScreenFree();
  expectCellUnchanged();
  EXPECT_EQ(core::KeyedArchiver::archiveRootObject(pageRef()).value_or(core::Data{}), page);
  EXPECT_FALSE(visibleAlert());
}

// Files the library lists as photos (by their names) that are no pictures, or are gone when picked.
TEST_F(CellPhotoPickerTest, AnUnreadablePhotoGivesTheTraysAlertAndLeavesTheCell) {
  const std::vector<uint8_t> jpeg = solidJPEG(64, 48, kPickedColour);
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty.jpg", {}},
      {"text.jpg", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'h', 'o', 't', 'o'}},
      {"truncated.jpg",
       std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 3))},
      {"signature.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}},
      {"gone.jpg", jpeg},
  };
  openWork();
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(scratch / "Pictures" / "Trip");
    fs::create_directories(scratch / "Pictures" / "Trip");
    writeFile(albumFile(name), bytes);
    openLibrary();
    openAlbumRow(0);
    if (std::string(name) == "gone.jpg") fs::remove(albumFile(name));
    tapThumbnail(0);
    settle();
    auto alert = visibleAlert();
    ASSERT_TRUE(alert) << "no alert for a photo that cannot be read";
    EXPECT_EQ(alert->title(), quilt::localizedText("PHOTO_NOT_LOADED_TITLE"));
    // In plain words, by the photo's name: no path, no words of the decoder.
    const auto problem = std::string(name) == "gone.jpg" ? quilt::PhotoLoadProblem::Unreadable
                                                         : quilt::PhotoLoadProblem::NotAPicture;
    EXPECT_EQ(alert->message(), quilt::localizedText("PHOTO_NOT_LOADED") + "\n" +
                                    quilt::describePhotoLoadFailure({name, problem}));
    pressAlertButton(0);
    expectScreenFree();
    expectCellUnchanged();
  }
}

TEST_F(CellPhotoPickerTest, ALibraryThatMayNotBeReadShowsTheAccessGuide) {
  openWork();
  editor->photoBrowser()->setPhotoLibrary(std::make_shared<library_test::RefusingLibrary>());
  openLibrary();
  auto picker = libraryPicker();
  ASSERT_TRUE(picker->guideView()) << "no access guide";
  EXPECT_FALSE(picker->guideView()->isHidden());
  tapBarButton(true);
  settle();
  expectScreenFree();
  expectCellUnchanged();
}

// ---- The camera button ----

class CellCameraTest : public CellPhotoPickerTest {
 protected:
  // A folder camera whose one picture is a photo of the colour.
  void installCamera(gfx::Color colour) {
    fs::create_directories(scratch / "camera");
    writeFile(scratch / "camera" / "shot.jpg", solidJPEG(120, 90, colour));
    camera = media::FolderCamera::open((scratch / "camera").string());
    ASSERT_TRUE(camera);
    quilt::setCameraAvailabilityCheck([this] { return camera != nullptr; });
  }
  std::shared_ptr<quilt::MultiImagePickerController> cameraScreen() {
    return std::dynamic_pointer_cast<quilt::MultiImagePickerController>(editor->presentedViewController());
  }
};

TEST_F(CellCameraTest, TheShutterPutsThePictureInTheCell) {
  installCamera({0, 1, 0, 1});
  openWork();
  usePalette(kPhotoSourceTool, kCameraButton);
  auto screen = cameraScreen();
  ASSERT_TRUE(screen) << "the camera screen did not open";
  ASSERT_TRUE(screen->shutterButton());
  EXPECT_FALSE(screen->multiShotView()) << "one picture: the plain controls";
  tap(*screen->shutterButton());
  screen.reset();
  ASSERT_TRUE(waitFor([&] { return !cameraScreen(); })) << "no picture taken";
  settle();
  expectScreenFree();
  ASSERT_TRUE(cellChanged());
  EXPECT_EQ(uprightPixels(cell(kCell).image()), (gfx::Size{120, 90}));
  EXPECT_TRUE(hasColour(cell(kCell).image(), {0, 1, 0, 1}));
  EXPECT_EQ(cellState().trayCount, before.trayCount);
}

TEST_F(CellCameraTest, CancelLeavesTheCell) {
  installCamera({0, 1, 0, 1});
  openWork();
  usePalette(kPhotoSourceTool, kCameraButton);
  ASSERT_TRUE(cameraScreen());
  tap(*cameraScreen()->cancelButton());
  settle();
  expectScreenFree();
  expectCellUnchanged();
}

TEST_F(CellCameraTest, WithoutACameraTheButtonSaysSo) {
  openWork();
  usePalette(kPhotoSourceTool, kCameraButton);
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), quilt::localizedText("CAMERA"));
  EXPECT_EQ(alert->message(), quilt::localizedText("CAMERA_UNAVAILABLE"));
  pressAlertButton(0);
  expectScreenFree();
  expectCellUnchanged();
}

// The tray cannot store the new photo (its folder has become a file): the user is told as the tray tells of
// the photos it could not take, and the cell keeps its photo, wherever the new one came from.
TEST_F(CellCameraTest, APhotoTheTrayCannotStoreIsToldAndLeavesTheCell) {
  installCamera({0, 1, 0, 1});
  writeFile(albumFile("harbour.jpg"), solidJPEG(64, 48, kPickedColour));
  openWork();
  const fs::path current = quilt::documentPath("local/current");
  const fs::path away = current.string() + ".away";
  struct Source {
    const char* name;
    std::function<void()> pick;
  } const sources[] = {
      {"library", [&] { pickFromLibrary(0); }},
      {"camera",
       [&] {
         usePalette(kPhotoSourceTool, kCameraButton);
         auto screen = cameraScreen();
         ASSERT_TRUE(screen && screen->shutterButton()) << "the camera screen did not open";
         tap(*screen->shutterButton());
       }},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.name);
    fs::rename(current, away);
    writeFile(current, {'x'});
    source.pick();
    settle();
    auto alert = visibleAlert();
    ASSERT_TRUE(alert) << "no word of the photo that was not stored";
    EXPECT_EQ(alert->title(), quilt::localizedText("PHOTO_NOT_LOADED_TITLE"));
    EXPECT_EQ(alert->message().rfind(quilt::localizedText("PHOTO_NOT_LOADED") + "\n", 0), 0u)
        << alert->message();
    pressAlertButton(0);
    fs::remove(current);
    fs::rename(away, current);
    expectScreenFree();
    expectCellUnchanged();
  }
}

// ---- No dead button ----

// With the editor's own pickers, each button of the palette is hidden or answers: a screen opens over
// the editor, an alert says why not, or the cell changes. With and without a camera.
class PaletteSweepTest : public CellCameraTest, public testing::WithParamInterface<bool> {};

TEST_P(PaletteSweepTest, EveryPhotoSourceButtonIsHiddenOrAnswers) {
  if (GetParam()) installCamera({0, 1, 0, 1});
  writeFile(albumFile("a.jpg"), solidJPEG(40, 30, kPickedColour));
  openWork();
  for (int k = kCameraButton; k <= kPasteButton; ++k) {
    SCOPED_TRACE(k);
    canvas().selectIndex(CanvasSelection::Cell, kCell);
    before = cellState();
    usePalette(kPhotoSourceTool, k);
    const auto& buttons = palette(kPhotoSourceTool)->tabArray()->buttons();
    ASSERT_EQ(buttons.size(), 3u);
    if (buttons[static_cast<size_t>(k - 1)]->isHidden()) continue;
    const bool answered = editor->presentedViewController() || visibleAlert() || cellChanged();
    EXPECT_TRUE(answered);
    if (visibleAlert()) pressAlertButton(0);
    if (editor->presentedViewController()) {
      editor->dismissViewController(false);
      host->advance(0.5);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Camera, PaletteSweepTest, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Present" : "Absent"); });

}  // namespace
}  // namespace editor_test
