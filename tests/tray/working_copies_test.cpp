// The photos' copies in the current work's folder and the photo archive: names never reach outside the
// folder, a stored path elsewhere is kept but never removed, and damaged or hostile photo archives are
// refused with a message.
#include "tray/working_copies.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "platform/core/keyed_archive.h"
#include "tests/tray/tray_test_support.h"
#include "tray/photo_node.h"
#include "tray/tray_contents.h"

namespace tray_test {
namespace {

class WorkingCopiesTest : public testing::Test {
 protected:
  void SetUp() override { clearCurrentFolder(); }
};

TEST_F(WorkingCopiesTest, OnlyPlainFileNamesResolveIntoTheFolder) {
  const std::string folder = quilt::currentPhotoFolder();
  EXPECT_EQ(quilt::currentPhotoPath("import.img.3"), folder + "/import.img.3");
  for (const std::string& hostile :
       {std::string(""), std::string("."), std::string(".."), std::string("../save.dat"),
        std::string("/etc/passwd"), std::string("a/b.jpg"), std::string("x\0y", 3)}) {
    EXPECT_FALSE(quilt::currentPhotoPath(hostile).has_value()) << hostile;
  }
  // Whole paths of earlier archives: only a file directly inside the folder counts as one of its copies.
  EXPECT_EQ(quilt::fileNameInCurrentFolder(folder + "/photo.jpg"), "photo.jpg");
  EXPECT_EQ(quilt::fileNameInCurrentFolder(folder + "/./photo.jpg"), "photo.jpg");
  EXPECT_FALSE(quilt::fileNameInCurrentFolder(folder + "/../gallery/photo.jpg"));
  EXPECT_FALSE(quilt::fileNameInCurrentFolder(folder + "/sub/photo.jpg"));
  EXPECT_FALSE(quilt::fileNameInCurrentFolder("/home/someone/Pictures/photo.jpg"));
  EXPECT_FALSE(quilt::fileNameInCurrentFolder(folder));
}

// Photos load on several threads at once: copies of files of one name made at the same moment each get a
// name of their own, none written over another.
TEST_F(WorkingCopiesTest, CopiesOfOneNameMadeAtOnceEachGetTheirOwnName) {
  constexpr int kThreads = 8;
  const std::vector<uint8_t> source = fileBytes(fixturePhoto("landscape_600x400.jpg"));
  std::vector<quilt::CopyResult> copies(kThreads);
  {
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back(
          [&, i] { copies[i] = quilt::saveFileWithFile(fixturePhoto("landscape_600x400.jpg")); });
    for (auto& thread : threads) thread.join();
  }
  std::set<std::string> names;
  for (const auto& copy : copies) {
    ASSERT_TRUE(copy.has_value()) << copy.error();
    names.insert(*copy);
    EXPECT_EQ(fileBytes(quilt::currentPhotoFolder() + "/" + *copy), source) << *copy;
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(kThreads));
  EXPECT_EQ(currentFolderFiles().size(), static_cast<size_t>(kThreads));
}

TEST_F(WorkingCopiesTest, CopiesTakeTheNextFreeNameAndRemovalStaysInTheFolder) {
  const std::vector<uint8_t> bytes = {1, 2, 3};
  EXPECT_EQ(quilt::saveFileWithData(bytes), "import.dat");
  EXPECT_EQ(quilt::saveFileWithData(bytes), "import.dat.1");
  EXPECT_EQ(quilt::saveFileWithImage(*solidImage(10, 10)), "import.img");
  EXPECT_EQ(quilt::saveFileWithFile(fixturePhoto("landscape_600x400.jpg")), "landscape_600x400.jpg");
  EXPECT_EQ(quilt::saveFileWithFile(fixturePhoto("landscape_600x400.jpg")), "landscape_600x400.jpg.1");
  EXPECT_FALSE(quilt::saveFileWithFile(fixturePhoto("missing.jpg")).has_value());

  // A file outside the folder and a folder inside it are never removed through a stored name.
  const fs::path outside = fs::path(scratchRoot()) / "keep.jpg";
  std::ofstream(outside) << "keep";
  fs::create_directories(fs::path(quilt::currentPhotoFolder()) / "inner");
  for (const std::string& name :
       {std::string("../../../keep.jpg"), outside.string(), std::string("inner"), std::string("..")})
    EXPECT_TRUE(quilt::removeCurrentPhoto(name).has_value());
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(fs::path(quilt::currentPhotoFolder()) / "inner"));
  EXPECT_TRUE(quilt::removeCurrentPhoto("import.dat").has_value());
  EXPECT_FALSE(fs::exists(fs::path(quilt::currentPhotoFolder()) / "import.dat"));
}

TEST_F(WorkingCopiesTest, APhotoRemovesOnlyItsOwnCopy) {
  const fs::path outside = fs::path(scratchRoot()) / "elsewhere.jpg";
  std::ofstream(outside) << "not ours";
  const std::string inside = *quilt::saveFileWithData(std::vector<uint8_t>{9});

  quilt::PhotoNode foreign(solidImage(4, 4), solidImage(2, 2), outside.string());
  EXPECT_EQ(foreign.filepath(), outside.string()) << "kept as it was stored";
  EXPECT_FALSE(foreign.copyPath());
  EXPECT_FALSE(foreign.hasOriginal());
  foreign.removeCopy();
  EXPECT_TRUE(fs::exists(outside));

  quilt::PhotoNode old(solidImage(4, 4), solidImage(2, 2), quilt::currentPhotoFolder() + "/" + inside);
  EXPECT_EQ(old.filepath(), inside) << "a whole path into the folder is kept as the file name";
  EXPECT_TRUE(old.hasOriginal());
  old.removeCopy();
  EXPECT_FALSE(old.hasOriginal());
}

core::Data archivePhotos(const std::vector<std::shared_ptr<core::Archivable>>& photos) {
  core::KeyedArchiver archiver;
  archiver.encodeString("photoType", "Multi");
  archiver.encodeString("paperType", "Square");
  archiver.encodeObjectArray("photos", photos);
  return *archiver.archivedData();
}

// A photo object written key by key, to make any of them wrong.
class RawPhoto : public core::Archivable {
 public:
  explicit RawPhoto(std::function<void(core::KeyedArchiver&)> write) : write_(std::move(write)) {}
  std::string archiveClassName() const override { return "PhotoNode"; }
  void encode(core::KeyedArchiver& archiver) const override { write_(archiver); }

 private:
  std::function<void(core::KeyedArchiver&)> write_;
};

core::Data png(int width, int height) {
  return *gfx::encodePNG(*solidImage(width, height));
}

TEST_F(WorkingCopiesTest, DamagedAndHostilePhotoArchivesAreRefusedWithTheReason) {
  host::HeadlessHost host(2, 480);
  struct Case {
    const char* what;
    std::function<void(core::KeyedArchiver&)> write;
    const char* reason;
  } const cases[] = {
      {"no image", [](auto& a) { a.encodeData("thumb", png(8, 8)); }, "image"},
      {"image not PNG",
       [](auto& a) {
         a.encodeData("image", core::Data{0xFF, 0xD8, 0xFF});
         a.encodeData("thumb", png(8, 8));
       },
       "not PNG data"},
      {"a huge image header",
       [](auto& a) {
         core::Data bomb = png(8, 8);
         bomb[16] = 0x00, bomb[17] = 0x01, bomb[18] = 0x00, bomb[19] = 0x00;  // 65536 wide
         a.encodeData("image", bomb);
         a.encodeData("thumb", png(8, 8));
       },
       "larger than the tray keeps"},
      {"a thumbnail too large",
       [](auto& a) {
         a.encodeData("image", png(8, 8));
         a.encodeData("thumb", png(400, 20));
       },
       "larger than the tray keeps"},
      {"a broken PNG body",
       [](auto& a) {
         core::Data broken = png(8, 8);
         broken.resize(40);
         a.encodeData("image", broken);
         a.encodeData("thumb", png(8, 8));
       },
       "image"},
      {"filepath of the wrong type",
       [](auto& a) {
         a.encodeData("image", png(8, 8));
         a.encodeData("thumb", png(8, 8));
         a.encodeInt("filepath", 7);
       },
       "filepath"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto tray = std::make_shared<quilt::TrayContents>();
    const auto result = tray->unarchive(archivePhotos({std::make_shared<RawPhoto>(c.write)}));
    ASSERT_FALSE(result.has_value());
    EXPECT_NE(result.error().find(c.reason), std::string::npos) << result.error();
    EXPECT_EQ(tray->getPhotoCount(), 0);
  }

  // Too many photos, garbage, and names that are not in their tables.
  auto tray = std::make_shared<quilt::TrayContents>();
  std::vector<std::shared_ptr<core::Archivable>> many;
  for (int i = 0; i < 65; ++i)
    many.push_back(std::make_shared<quilt::PhotoNode>(solidImage(4, 4), solidImage(2, 2), std::nullopt));
  EXPECT_FALSE(tray->unarchive(archivePhotos(many)).has_value());
  EXPECT_FALSE(tray->unarchive(std::vector<uint8_t>{'b', 'p', 'l', 'i', 's', 't'}).has_value());
  core::KeyedArchiver odd;
  odd.encodeString("photoType", "Collage");
  odd.encodeString("paperType", "A4");
  odd.encodeObjectArray("photos", std::vector<std::shared_ptr<core::Archivable>>{});
  ASSERT_TRUE(tray->unarchive(*odd.archivedData()).has_value());
  EXPECT_FALSE(tray->photoType().has_value());
  EXPECT_FALSE(tray->paperType().has_value());
}

}  // namespace
}  // namespace tray_test
