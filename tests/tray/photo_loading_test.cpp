// Loading one pick-queue entry, as the picking thread does: what is decoded, what goes to the album, what
// copy is written into the current work's folder and how large the working image and thumbnail are, for
// every kind of entry, photo type and device level; and how each kind fails.
#include "tray/photo_loading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "foundation/ui/image_helpers.h"
#include "platform/net/loopback_http_server.h"
#include "tests/graphics/camera_photo.h"
#include "tests/tray/tray_test_support.h"

namespace tray_test {
namespace {

using quilt::PhotoType;

struct Outcome {
  tl::expected<quilt::LoadedPhoto, quilt::PhotoLoadFailure> photo;
  std::vector<gfx::ImagePtr> album;  // what went to the photo album
};

class PhotoLoadingTest : public testing::Test {
 protected:
  void SetUp() override { clearCurrentFolder(); }

  // Loads on a worker thread (as the tray does; URLs may only be read there) while the main loop runs.
  Outcome load(const quilt::PickEntry& entry, PhotoType type, int level, quilt::PhotoLoading loading = {}) {
    quilt::ScopedAppState state(testAppState(nullptr, level));
    auto album = std::make_shared<std::vector<gfx::ImagePtr>>();
    auto mutex = std::make_shared<std::mutex>();
    loading.photoType = type;
    loading.retina = true;
    loading.saveToAlbum = [album, mutex](gfx::ImagePtr image) {
      std::lock_guard<std::mutex> lock(*mutex);
      album->push_back(std::move(image));
    };
    std::optional<tl::expected<quilt::LoadedPhoto, quilt::PhotoLoadFailure>> result;
    bool done = false;
    std::thread worker([&] {
      result = quilt::loadPickEntry(entry, loading);
      core::RunLoop::main().post([&] { done = true; });
    });
    core::RunLoop::main().runUntil([&] { return done; }, 60);
    worker.join();
    return {std::move(*result), *album};
  }

  static gfx::ImagePtr copyOf(const quilt::LoadedPhoto& photo) {
    auto image = gfx::loadImageFile(*quilt::currentPhotoPath(*photo.fileName));
    return image ? *image : nullptr;
  }
};

TEST_F(PhotoLoadingTest, FilesAreCopiedAsTheyAreWithinTheLimitsAndReducedBeyondThem) {
  const std::string small = writeJpeg("small_1000x800.jpg", 1000, 800);
  const std::string large = writeJpeg("large_3000x2000.jpg", 3000, 2000);
  struct Case {
    const char* what;
    std::string path;
    PhotoType type;
    int level;
    bool save;
    std::optional<std::string> copyName;  // the file's own name, or a reduced JPEG copy (import.img)
    gfx::Size copySize;
    int workingEdge;  // the working image's longer edge
    std::vector<gfx::Size> album;
  } const cases[] = {
      {"within the limits", small, PhotoType::Multi, 3, false, "small_1000x800.jpg", {1000, 800}, 512, {}},
      {"beyond the level-0 edge", large, PhotoType::Multi, 0, false, "import.img", {1920, 1280}, 512, {}},
      {"within the level-2 edge",
       large,
       PhotoType::Single,
       2,
       false,
       "large_3000x2000.jpg",
       {3000, 2000},
       1024,
       {}},
      {"the grid's own edge", large, PhotoType::Grid, 0, false, "import.img", {800, 533}, 256, {}},
      {"album copy reduced first",
       large,
       PhotoType::Multi,
       0,
       true,
       "import.img",
       {1920, 1280},
       512,
       {{1920, 1280}}},
      {"album copy within its edge",
       small,
       PhotoType::Grid,
       0,
       true,
       "import.img",
       {800, 640},
       256,
       {{1000, 800}}},
      {"album only, file kept",
       small,
       PhotoType::Multi,
       3,
       true,
       "small_1000x800.jpg",
       {1000, 800},
       512,
       {{1000, 800}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearCurrentFolder();
    const Outcome outcome = load(quilt::FilePick{c.path, c.save}, c.type, c.level);
    ASSERT_TRUE(outcome.photo.has_value()) << quilt::describePhotoLoadFailure(outcome.photo.error());
    const quilt::LoadedPhoto& photo = *outcome.photo;
    ASSERT_TRUE(photo.fileName);
    EXPECT_EQ(*photo.fileName, *c.copyName);
    EXPECT_EQ(currentFolderFiles(), std::vector<std::string>{*c.copyName});
    if (*c.copyName != "import.img") {
      EXPECT_EQ(fileBytes(*quilt::currentPhotoPath(*photo.fileName)), fileBytes(c.path));
    }
    const gfx::ImagePtr copy = copyOf(photo);
    ASSERT_TRUE(copy);
    EXPECT_NEAR(copy->size().width, c.copySize.width, 1);
    EXPECT_NEAR(copy->size().height, c.copySize.height, 1);
    const gfx::Size working = photo.image->size();
    EXPECT_EQ(std::max(working.width, working.height),
              std::min(c.workingEdge, static_cast<int>(c.copySize.width)));
    EXPECT_NEAR(working.width / working.height, c.copySize.width / c.copySize.height, 0.01);
    EXPECT_EQ(photo.thumb->pixelWidth(), 150);
    EXPECT_EQ(photo.thumb->pixelHeight(), 150);
    ASSERT_EQ(outcome.album.size(), c.album.size());
    for (size_t i = 0; i < c.album.size(); ++i) EXPECT_EQ(outcome.album[i]->size(), c.album[i]);
  }
}

// The file written into the scratch folder; its path.
std::string writePhotoFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) throw std::runtime_error("no file to write");
  const fs::path folder = fs::path(scratchRoot()) / "photos";
  fs::create_directories(folder);
  const std::string path = (folder / name).string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A camera photo stored width x height with its orientation in EXIF; its path.
std::string writeCameraJpeg(const std::string& name, int width, int height, gfx::Orientation orientation) {
  return writePhotoFile(name, camera_photo::cameraJpeg(width, height, orientation));
}

// The mean difference of the colour channels of two pictures as shown (huge when their sizes differ).
double meanDifference(const gfx::ImagePtr& a, const gfx::ImagePtr& b) {
  return camera_photo::compareUpright(a, b).mean;
}

// A large camera photo that goes to no album is streamed into its copy, which keeps the photo's
// orientation in its EXIF instead of being turned. Read back by every reader of the copies (whole, as a
// page's cell reloads it, through the filters' path), it shows the same upright picture as the copy of
// the whole decoded picture (made here by also sending the photo to the album, which keeps that path),
// and the working images and thumbnails agree.
TEST_F(PhotoLoadingTest, AStreamedCopyShowsTheSamePictureAsTheWholePictureCopy) {
  struct Case {
    gfx::Orientation orientation;
    int width, height;  // stored
    gfx::Size copy;     // upright, at the level-0 working edge of 1920
  } const cases[] = {
      {gfx::Orientation::Up, 2400, 1800, {1920, 1440}},    {gfx::Orientation::Down, 2400, 1800, {1920, 1440}},
      {gfx::Orientation::Right, 2400, 1800, {1440, 1920}}, {gfx::Orientation::Left, 2400, 1800, {1440, 1920}},
      {gfx::Orientation::Right, 1920, 1080, {1080, 1920}},  // exactly the working edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "orientation " << static_cast<int>(c.orientation) << ", " << c.width);
    clearCurrentFolder();
    const std::string path = writeCameraJpeg("camera.jpg", c.width, c.height, c.orientation);
    const Outcome streamed = load(quilt::FilePick{path, false}, PhotoType::Multi, 0);
    const Outcome whole = load(quilt::FilePick{path, true}, PhotoType::Multi, 0);
    ASSERT_TRUE(streamed.photo.has_value()) << quilt::describePhotoLoadFailure(streamed.photo.error());
    ASSERT_TRUE(whole.photo.has_value()) << quilt::describePhotoLoadFailure(whole.photo.error());
    EXPECT_TRUE(streamed.album.empty());
    const std::string streamedPath = *quilt::currentPhotoPath(*streamed.photo->fileName);
    const std::string wholePath = *quilt::currentPhotoPath(*whole.photo->fileName);
    ASSERT_NE(streamedPath, wholePath);

    auto streamedCopy = gfx::loadImageFile(streamedPath);
    auto wholeCopy = gfx::loadImageFile(wholePath);
    ASSERT_TRUE(streamedCopy.has_value() && wholeCopy.has_value());
    EXPECT_EQ((*streamedCopy)->orientation(), c.orientation) << "the copy is not turned";
    EXPECT_EQ((*wholeCopy)->orientation(), gfx::Orientation::Up);
    EXPECT_EQ((*streamedCopy)->size(), c.copy);
    const double wholeDifference = meanDifference(*streamedCopy, *wholeCopy);
    EXPECT_LT(wholeDifference, 1.5);
    // A page's cell reloads its photo at the size it covers (a filtered cell too, before its filter).
    for (const gfx::Size cell : {gfx::Size{300, 200}, gfx::Size{700, 900}}) {
      const double reloaded =
          meanDifference(quilt::loadResizedImageFile(streamedPath, cell.width, cell.height, 1),
                         quilt::loadResizedImageFile(wholePath, cell.width, cell.height, 1));
      EXPECT_LT(reloaded, 1.5) << cell.width;
    }
    // The working image and the thumbnail are the same picture, upright and as large.
    EXPECT_EQ(streamed.photo->image->orientation(), gfx::Orientation::Up);
    const double working = meanDifference(streamed.photo->image, whole.photo->image);
    EXPECT_LT(working, 1.5);
    const double thumb = meanDifference(streamed.photo->thumb, whole.photo->thumb);
    EXPECT_LT(thumb, 1.5);
  }
}

// A large file that would be streamed but is cut, damaged or claims a picture beyond the limits is
// refused as any file that is no photo, and leaves no copy behind.
TEST_F(PhotoLoadingTest, ADamagedLargePhotoLeavesNoCopyBehind) {
  const std::string good = writeCameraJpeg("good.jpg", 2400, 1800, gfx::Orientation::Right);
  const std::vector<uint8_t> bytes = fileBytes(good);
  std::vector<uint8_t> huge = bytes;
  for (size_t i = 2; i + 9 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      huge[i + 5] = huge[i + 6] = huge[i + 7] = huge[i + 8] = 0xF0;  // 61680 x 61680
      break;
    }
  const std::string paths[] = {
      writePhotoFile("cut.jpg", std::vector<uint8_t>(bytes.begin(), bytes.begin() + bytes.size() * 7 / 10)),
      writePhotoFile("huge.jpg", huge),
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    clearCurrentFolder();
    const Outcome outcome = load(quilt::FilePick{path, false}, PhotoType::Multi, 0);
    ASSERT_FALSE(outcome.photo.has_value());
    EXPECT_EQ(outcome.photo.error(), (quilt::PhotoLoadFailure{fs::path(path).filename().string(),
                                                              quilt::PhotoLoadProblem::NotAPicture}));
    EXPECT_TRUE(currentFolderFiles().empty());
  }
}

// Only a photo that holds a whole decoded picture waits for the batch's budget: with every share taken, a
// large JPEG file still loads, streamed, while a PNG and a progressive JPEG (whose decode keeps every
// coefficient) wait until a share is given back.
TEST_F(PhotoLoadingTest, OnlyPhotosHoldingAWholePictureWaitForTheBudget) {
  quilt::ScopedAppState state(testAppState(nullptr, 0));
  quilt::PhotoLoading loading;
  loading.photoType = PhotoType::Multi;
  loading.fullPictures = std::make_shared<quilt::FullPictureBudget>(1);
  auto share = std::make_optional(loading.fullPictures->take());
  EXPECT_EQ(loading.fullPictures->available(), 0u);
  struct Loading {
    std::atomic<bool> done{false};
    std::optional<tl::expected<quilt::LoadedPhoto, quilt::PhotoLoadFailure>> result;
    std::thread worker;
  };
  auto start = [&](quilt::PickEntry entry, Loading& l) {
    l.worker = std::thread([&l, entry = std::move(entry), &loading] {
      l.result = quilt::loadPickEntry(entry, loading);
      l.done = true;
    });
  };
  auto waitFor = [](const Loading& l, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!l.done && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return l.done.load();
  };
  const std::string camera = writeCameraJpeg("camera.jpg", 2400, 1800, gfx::Orientation::Right);
  const std::string progressive =
      writePhotoFile("progressive.jpg", camera_photo::progressiveCopy(fileBytes(camera)));
  Loading jpeg, png, buffered;
  start(quilt::FilePick{camera, false}, jpeg);
  start(quilt::FilePick{fixturePhoto("alpha_300x300.png"), false}, png);
  start(quilt::FilePick{progressive, false}, buffered);
  EXPECT_TRUE(waitFor(jpeg, 30)) << "the streamed photo needs no share";
  EXPECT_FALSE(waitFor(png, 0.3)) << "the PNG waits for a share";
  EXPECT_FALSE(buffered.done) << "the progressive file waits for a share";
  share.reset();
  EXPECT_TRUE(waitFor(png, 30));
  EXPECT_TRUE(waitFor(buffered, 30));
  jpeg.worker.join();
  png.worker.join();
  buffered.worker.join();
  ASSERT_TRUE(jpeg.result && jpeg.result->has_value());
  ASSERT_TRUE(png.result && png.result->has_value());
  ASSERT_TRUE(buffered.result && buffered.result->has_value());
  EXPECT_EQ(*(*jpeg.result)->fileName, "import.img");
  EXPECT_EQ(*(*png.result)->fileName, "alpha_300x300.png");
  EXPECT_EQ((*buffered.result)->fileName->rfind("import.img", 0), 0u);
  EXPECT_EQ(loading.fullPictures->available(), 1u) << "every share is given back";
}

TEST_F(PhotoLoadingTest, FilesThatAreNoPhotoAreRefusedWithTheReasonAndLeaveNoCopy) {
  const fs::path folder = fs::path(scratchRoot()) / "photos";
  fs::create_directories(folder);
  std::ofstream(folder / "notes.jpg") << "these are words, not a picture";
  std::ofstream(folder / "empty.png");
  // A file larger than the tray reads (sparse: it takes no room).
  std::ofstream(folder / "huge.jpg") << "\xFF\xD8";
  fs::resize_file(folder / "huge.jpg", quilt::kMaxPhotoFileBytes + 1);
  using Problem = quilt::PhotoLoadProblem;
  struct Case {
    std::string path;
    std::string name;  // as the user knows the file
    Problem problem;
  } const cases[] = {
      {fixturePhoto("truncated.jpg"), "truncated.jpg", Problem::NotAPicture},
      {(folder / "notes.jpg").string(), "notes.jpg", Problem::NotAPicture},
      {(folder / "empty.png").string(), "empty.png", Problem::NotAPicture},
      {(folder / "missing.jpg").string(), "missing.jpg", Problem::Unreadable},
      {(folder / "huge.jpg").string(), "huge.jpg", Problem::TooLarge},
      // A received file is named as its sender named it, not by the name it was stored under.
      {(folder / "notes.jpg").string(), "Beach day.jpg", Problem::NotAPicture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string given = c.name == fs::path(c.path).filename().string() ? "" : c.name;
    const Outcome outcome = load(quilt::FilePick{c.path, true, given}, PhotoType::Multi, 3);
    ASSERT_FALSE(outcome.photo.has_value());
    EXPECT_EQ(outcome.photo.error(), (quilt::PhotoLoadFailure{c.name, c.problem}));
    EXPECT_TRUE(outcome.album.empty());
    EXPECT_TRUE(currentFolderFiles().empty());
  }
}

TEST_F(PhotoLoadingTest, PicturesInMemoryAreStoredUprightWithinTheWorkingEdge) {
  struct Case {
    gfx::ImagePtr image;
    int level;
    gfx::Size copySize;
  } const cases[] = {
      {solidImage(300, 200, {0.2, 0.5, 0.8, 1}, gfx::Orientation::Right), 3, {200, 300}},
      {solidImage(4000, 3000), 1, {2400, 1800}},
  };
  for (const Case& c : cases) {
    clearCurrentFolder();
    const Outcome outcome = load(quilt::ImagePick{c.image, true}, PhotoType::Multi, c.level);
    ASSERT_TRUE(outcome.photo.has_value()) << quilt::describePhotoLoadFailure(outcome.photo.error());
    EXPECT_EQ(*outcome.photo->fileName, "import.img");
    const gfx::ImagePtr copy = copyOf(*outcome.photo);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->size(), c.copySize);
    EXPECT_EQ(copy->orientation(), gfx::Orientation::Up);
    EXPECT_EQ(outcome.photo->image->orientation(), gfx::Orientation::Up);
    // The album gets the picture itself, not a reduced one.
    ASSERT_EQ(outcome.album.size(), 1u);
    EXPECT_EQ(outcome.album[0], c.image);
  }
}

// A batch loads one photo per processor whatever the device's edges: the memory is bounded by the budget
// of full pictures instead.
TEST(PhotosLoadingAtOnce, OnePerProcessor) {
  struct Case {
    size_t processors;
    size_t lanes;
  } const cases[] = {{8, 8}, {2, 2}, {1, 1}, {0, 1}};
  for (const Case& c : cases) EXPECT_EQ(quilt::photosLoadingAtOnce(c.processors), c.lanes) << c.processors;
}

// The budget holds as many decoded full-size pictures as fit into the bound: two at the largest working
// edge, more where the device's edges are smaller, never none.
TEST(FullPicturesAtOnce, AsManyAsFitTheBoundOfDecodedPictures) {
  struct Case {
    int level;
    PhotoType type;
    size_t pictures;
  } const cases[] = {
      {3, PhotoType::Multi, 2},  // 3264 pixels: two pictures of 32 MB
      {3, PhotoType::Grid, 2},   // the album's edge counts, as a pick may go to the album too
      {1, PhotoType::Multi, 3},  // 2400 pixels
      {0, PhotoType::Multi, 5},  // 1920 pixels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level);
    quilt::ScopedAppState state(testAppState(nullptr, c.level));
    quilt::PhotoLoading loading;
    loading.photoType = c.type;
    EXPECT_EQ(quilt::fullPicturesAtOnce(loading), c.pictures);
  }
}

TEST_F(PhotoLoadingTest, APngKeepsItsTransparency) {
  const Outcome outcome =
      load(quilt::FilePick{fixturePhoto("alpha_300x300.png"), false}, PhotoType::Multi, 3);
  ASSERT_TRUE(outcome.photo.has_value()) << quilt::describePhotoLoadFailure(outcome.photo.error());
  EXPECT_EQ(*outcome.photo->fileName, "alpha_300x300.png");
  const gfx::ImagePtr working = outcome.photo->image;
  cairo_surface_flush(working->surface());
  uint32_t corner;
  std::memcpy(&corner, cairo_image_surface_get_data(working->surface()), 4);
  EXPECT_EQ(corner >> 24, 0u) << "the corner stays transparent";
  EXPECT_TRUE(pixelNear(working, {150, 150}, 0xF2665A));
}

// A library photo as the picker hands it over.
class FakeAsset : public quilt::LibraryAsset {
 public:
  std::optional<gfx::ImagePtr> adjusted;
  core::Data bytes;
  gfx::ImagePtr screen;
  std::optional<tl::expected<gfx::ImagePtr, std::string>> adjustedImage() const override {
    if (!adjusted) return std::nullopt;
    return *adjusted;
  }
  tl::expected<core::Data, std::string> originalBytes() const override {
    if (bytes.empty()) return tl::unexpected(std::string("the library could not read it"));
    return bytes;
  }
  tl::expected<gfx::ImagePtr, std::string> fullScreenImage() const override { return screen; }
  std::string displayName() const override { return "IMG_0042"; }
};

TEST_F(PhotoLoadingTest, LibraryPhotosAreStoredAsTheLibraryKeepsThemOrAdjustedWithinTheWorkingEdge) {
  auto adjusted = std::make_shared<FakeAsset>();
  adjusted->adjusted = solidImage(4000, 3000);
  Outcome outcome = load(quilt::AssetPick{adjusted}, PhotoType::Multi, 0);
  ASSERT_TRUE(outcome.photo.has_value()) << quilt::describePhotoLoadFailure(outcome.photo.error());
  EXPECT_EQ(copyOf(*outcome.photo)->size(), (gfx::Size{1920, 1440}));

  clearCurrentFolder();
  auto stored = std::make_shared<FakeAsset>();
  stored->bytes = fileBytes(fixturePhoto("landscape_600x400.jpg"));
  stored->screen = solidImage(600, 400);
  outcome = load(quilt::AssetPick{stored}, PhotoType::Multi, 0);
  ASSERT_TRUE(outcome.photo.has_value()) << quilt::describePhotoLoadFailure(outcome.photo.error());
  EXPECT_EQ(*outcome.photo->fileName, "import.img");
  EXPECT_EQ(fileBytes(*quilt::currentPhotoPath("import.img")), stored->bytes);
  EXPECT_EQ(outcome.photo->image->size(), (gfx::Size{512, 340}));
  EXPECT_TRUE(outcome.album.empty());

  clearCurrentFolder();
  auto unreadable = std::make_shared<FakeAsset>();
  outcome = load(quilt::AssetPick{unreadable}, PhotoType::Multi, 0);
  ASSERT_FALSE(outcome.photo.has_value());
  EXPECT_EQ(outcome.photo.error(),
            (quilt::PhotoLoadFailure{"IMG_0042", quilt::PhotoLoadProblem::Unreadable}));
  EXPECT_TRUE(currentFolderFiles().empty());
}

class URLLoadingTest : public PhotoLoadingTest {
 protected:
  void SetUp() override {
    PhotoLoadingTest::SetUp();
    photo_ = fileBytes(writeJpeg("web_800x600.jpg", 800, 600));
    large_ = fileBytes(writeJpeg("web_1600x1200.jpg", 1600, 1200));
    server_ = net::LoopbackHttpServer::start(
        [this](const net::HttpServerRequest& request, net::LoopbackHttpServer::Responder respond) {
          if (request.path == "/photo.jpg") {
            respond({200, {{"Content-Type", "image/jpeg"}}, photo_});
          } else if (request.path == "/large.jpg") {
            respond({200, {{"Content-Type", "image/jpeg"}}, large_});
          } else if (request.path == "/big.jpg") {
            respond({200, {{"Content-Type", "image/jpeg"}}, std::vector<uint8_t>(300'000, 0xFF)});
          } else if (request.path == "/never") {
            held_.push_back(std::move(respond));  // keeps the connection open without a word
          } else {
            respond(net::HttpServerResponse::text(404, "text/plain", "no such photo"));
          }
        });
    ASSERT_TRUE(server_);
  }
  void TearDown() override { server_.reset(); }

  std::vector<uint8_t> photo_, large_;
  std::unique_ptr<net::LoopbackHttpServer> server_;
  std::vector<net::LoopbackHttpServer::Responder> held_;
};

TEST_F(URLLoadingTest, ADownloadedPhotoIsStoredAsItsBytes) {
  const Outcome outcome =
      load(quilt::URLPick{server_->baseURL() + "/photo.jpg?token=secret"}, PhotoType::Multi, 3);
  ASSERT_TRUE(outcome.photo.has_value()) << quilt::describePhotoLoadFailure(outcome.photo.error());
  EXPECT_EQ(*outcome.photo->fileName, "import.dat");
  EXPECT_EQ(fileBytes(*quilt::currentPhotoPath("import.dat")), photo_);
  EXPECT_EQ(outcome.photo->image->size(), (gfx::Size{512, 384}));
}

TEST_F(URLLoadingTest, ALargeDownloadIsReducedToTheWorkingEdge) {
  const Outcome outcome = load(quilt::URLPick{server_->baseURL() + "/large.jpg"}, PhotoType::Grid, 0);
  ASSERT_TRUE(outcome.photo.has_value()) << quilt::describePhotoLoadFailure(outcome.photo.error());
  EXPECT_EQ(*outcome.photo->fileName, "import.img");
  EXPECT_EQ(copyOf(*outcome.photo)->size(), (gfx::Size{800, 600}));
}

TEST_F(URLLoadingTest, FailedDownloadsAreRefusedWithoutLeakingTheQuery) {
  quilt::PhotoLoading limits;
  limits.maxURLBytes = 100'000;
  limits.urlTimeoutSeconds = 1;
  // Each is named by its address without the query, and told as not downloaded.
  const std::string cases[] = {
      server_->baseURL() + "/gone.jpg?token=secret",
      server_->baseURL() + "/big.jpg?token=secret",
      server_->baseURL() + "/never?token=secret",
      "file:///etc/passwd",
  };
  for (const std::string& url : cases) {
    SCOPED_TRACE(url);
    const Outcome outcome = load(quilt::URLPick{url}, PhotoType::Multi, 3, limits);
    ASSERT_FALSE(outcome.photo.has_value());
    EXPECT_EQ(outcome.photo.error(), (quilt::PhotoLoadFailure{url.substr(0, url.find('?')),
                                                              quilt::PhotoLoadProblem::NotDownloaded}));
    EXPECT_EQ(quilt::describePhotoLoadFailure(outcome.photo.error()).find("secret"), std::string::npos);
    EXPECT_TRUE(currentFolderFiles().empty());
  }
}

}  // namespace
}  // namespace tray_test
