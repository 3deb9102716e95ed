/*
 * Exercises the file helpers against real folders under the scratch root. SetUp empties and
 * recreates a folder named after the running test, so files left by an earlier run of the same
 * test cannot change its results. The path, write and read helpers build names inside that folder
 * and move bytes in binary mode. Tests cover building paths, existence and size queries, creating
 * and removing folders, numbered unique names, replacing copies and how they log failure, and the
 * app's working folders, whose reset messages are searched in captured stderr.
 */
#include "foundation/file_utilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/working_files.h"
#include "platform/core/date_format.h"
#include "tests/foundation/test_environment.h"

namespace {

namespace fs = std::filesystem;
using namespace quilt;

class FileUtilities : public testing::Test {
 protected:
  // remove_all must come before create_directories. The folder name depends only on the test name,
  // so a rerun would otherwise see the previous run's files.
  void SetUp() override {
    dir_ = fs::path(quilt_test::scratchRoot()) / "files" /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Joins a name onto the per-test folder. Names with slashes give nested paths, whose folders the
  // tests create themselves before writing.
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  static void write(const std::string& p, const std::string& text) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next line checks or reads it.
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    // Reads the whole file byte for byte. A missing file gives an empty string because the stream
    // fails at once.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  fs::path dir_;
};

TEST_F(FileUtilities, PathsInsideTheApplicationFolders) {
  // The expected values require the test environment to put home under
  // scratchRoot()/home/quiltorama and the bundle under scratchRoot()/bundle.
  const std::string home = quilt_test::scratchRoot() + "/home/quiltorama";
  EXPECT_EQ(documentPath("save.dat"), home + "/Documents/save.dat");
  EXPECT_EQ(documentPath("local/current"), home + "/Documents/local/current");
  // A leading slash is not taken as absolute: "/dn" still lands inside Documents.
  EXPECT_EQ(documentPath("/dn"), home + "/Documents/dn");
  EXPECT_EQ(temporaryPath("images"), home + "/tmp/images");
  EXPECT_EQ(resourcePath("PATT/Wood/02.pat"), quilt_test::scratchRoot() + "/bundle/PATT/Wood/02.pat");
  // The saved state is the same file as documentPath("save.dat").
  EXPECT_EQ(savedStatePath(), home + "/Documents/save.dat");
}

TEST_F(FileUtilities, LastPathComponent) {
  // Trailing slashes are dropped before the last part is taken, so "a//" gives "a". A lone "/" and
  // "" come back as they are.
  const std::pair<const char*, const char*> cases[] = {{"a/b.jpg", "b.jpg"}, {"/x/y/", "y"}, {"name", "name"},
                                                       {"/", "/"},           {"", ""},       {"a//", "a"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(lastPathComponentOf(in), out) << in;
}

TEST_F(FileUtilities, QueriesOnFilesFoldersAndMissingItems) {
  write(path("f.txt"), "12345");
  fs::create_directories(path("sub/inner"));
  write(path("sub/a"), "abc");
  write(path("sub/inner/b"), "defg");
  EXPECT_TRUE(fileExistsAtPath(path("f.txt")));
  EXPECT_FALSE(fileExistsAtPath(path("none")));
  EXPECT_TRUE(isDirectoryAtPath(path("sub")));
  EXPECT_FALSE(isDirectoryAtPath(path("f.txt")));
  EXPECT_FALSE(isDirectoryAtPath(path("none")));
  // A missing item reports size 0 rather than failing. folderSizeAtPath adds files in nested
  // folders as well: 3 bytes in sub/a plus 4 in sub/inner/b gives 7.
  EXPECT_EQ(fileSizeAtPath(path("f.txt")), 5u);
  EXPECT_EQ(fileSizeAtPath(path("none")), 0u);
  EXPECT_EQ(folderSizeAtPath(path("sub")), 7u);
  EXPECT_EQ(folderSizeAtPath(path("none")), 0u);
  const auto created = fileCreationDate(path("f.txt"));
  ASSERT_TRUE(created);
  // The file was written moments ago, so its creation time must lie within 60 seconds of now.
  EXPECT_NEAR(created->secondsSinceReferenceDate, core::currentDate().secondsSinceReferenceDate, 60);
  EXPECT_FALSE(fileCreationDate(path("none")));
}

TEST_F(FileUtilities, CreateDirectoryIfNeeded) {
  EXPECT_TRUE(createDirectoryIfNeeded(path("a/b/c")));
  EXPECT_TRUE(isDirectoryAtPath(path("a/b/c")));
  EXPECT_TRUE(createDirectoryIfNeeded(path("a/b/c")));  // already there
  write(path("file"), "keep");
  EXPECT_FALSE(createDirectoryIfNeeded(path("file")));  // a file in the way is reported ...
  EXPECT_EQ(read(path("file")), "keep");                // ... and left alone
  // A folder cannot be made below a file either.
  EXPECT_FALSE(createDirectoryIfNeeded(path("file/below")));
}

TEST_F(FileUtilities, RecreateAndRemove) {
  fs::create_directories(path("full/deep"));
  write(path("full/deep/x"), "x");
  // recreateDirectory empties a folder including its nested content, and also creates missing
  // parents for a path that does not exist yet.
  EXPECT_TRUE(recreateDirectory(path("full")));
  EXPECT_TRUE(isDirectoryAtPath(path("full")));
  EXPECT_TRUE(fs::is_empty(path("full")));
  EXPECT_TRUE(recreateDirectory(path("new/with/parents")));
  EXPECT_TRUE(isDirectoryAtPath(path("new/with/parents")));
  // removeFileAtPath deletes a folder with everything in it, and reports success when there was
  // nothing to remove.
  EXPECT_TRUE(removeFileAtPath(path("new")));
  EXPECT_FALSE(fileExistsAtPath(path("new")));
  EXPECT_TRUE(removeFileAtPath(path("never-there")));
}

TEST_F(FileUtilities, UniquePathCountsUp) {
  // Suffixes go after the whole name, extension included, counting from 1. The first number
  // without a file is taken, so y.jpg gets .1 even though .2 exists.
  EXPECT_EQ(uniquePathFor(path("x.jpg")), path("x.jpg"));
  write(path("x.jpg"), "");
  EXPECT_EQ(uniquePathFor(path("x.jpg")), path("x.jpg.1"));
  write(path("x.jpg.1"), "");
  write(path("x.jpg.2"), "");
  EXPECT_EQ(uniquePathFor(path("x.jpg")), path("x.jpg.3"));
  write(path("y.jpg"), "");
  write(path("y.jpg.2"), "");
  EXPECT_EQ(uniquePathFor(path("y.jpg")), path("y.jpg.1"));  // the first free one
}

TEST_F(FileUtilities, CopyReplacesTheDestination) {
  write(path("src"), "new content");
  write(path("dst"), "old");
  EXPECT_TRUE(copyFileReplacing(path("src"), path("dst")));
  EXPECT_EQ(read(path("dst")), "new content");
  EXPECT_EQ(read(path("src")), "new content");
  // A destination that does not exist yet is simply created.
  EXPECT_TRUE(copyFileReplacing(path("src"), path("fresh")));
  EXPECT_EQ(read(path("fresh")), "new content");
  // Folders are copied whole, over a folder that has content.
  fs::create_directories(path("tree/in"));
  write(path("tree/in/f"), "leaf");
  fs::create_directories(path("target/old"));
  write(path("target/old/g"), "gone");
  // The old folder's content does not survive: target ends up holding only what tree holds. No
  // name containing ".copying" may remain in the folder afterwards.
  EXPECT_TRUE(copyFileReplacing(path("tree"), path("target")));
  EXPECT_EQ(read(path("target/in/f")), "leaf");
  EXPECT_FALSE(fileExistsAtPath(path("target/old")));
  // Nothing is left beside the destination.
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".copying"), std::string::npos) << e.path();
}

TEST_F(FileUtilities, FailedCopyKeepsTheOldDestinationAndLogs) {
  write(path("dst"), "precious");
  testing::internal::CaptureStderr();
  // The log must contain the failure marker and both full paths, and the destination must keep its
  // old bytes.
  EXPECT_FALSE(copyFileReplacing(path("missing"), path("dst")));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("copy fail: "), std::string::npos) << log;
  EXPECT_NE(log.find("src : " + path("missing")), std::string::npos) << log;
  EXPECT_NE(log.find("dst : " + path("dst")), std::string::npos) << log;
  EXPECT_EQ(read(path("dst")), "precious");
  // A copy that cannot be written beside the destination (its folder is a file) fails too.
  write(path("src"), "data");
  write(path("notafolder"), "");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(copyFileReplacing(path("src"), path("notafolder/dst")));
  // The output is captured only to keep it out of the test log; its text is not checked.
  testing::internal::GetCapturedStderr();
}

TEST_F(FileUtilities, WorkingFolders) {
  // Uses the environment's real document folder rather than the per-test folder, so the state the
  // resets leave behind is checked as well.
  ASSERT_TRUE(createDirectoryIfNeeded(documentPath("local/gallery/work1")));
  ASSERT_TRUE(createDirectoryIfNeeded(documentPath("local/gallery/work2")));
  write(documentPath("local/gallery/stray.txt"), "");
  // Only folders count as collages; the stray file beside work1 and work2 is ignored.
  EXPECT_EQ(galleryCollageCount(), 2);
  // The capture wraps all three resets so that their log lines can be searched together
  // afterwards.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(resetGalleryDirectory());
  EXPECT_TRUE(resetCurrentDirectory());
  write(savedStatePath(), "state");
  EXPECT_TRUE(removeSavedState());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("gallery Directory Reset"), std::string::npos);
  EXPECT_NE(log.find("Current Directory Reset"), std::string::npos);
  EXPECT_NE(log.find("Local Save Reset"), std::string::npos);
  EXPECT_EQ(galleryCollageCount(), 0);
  // After the reset the current folder exists again, and the saved state file is gone.
  EXPECT_TRUE(isDirectoryAtPath(documentPath("local/current")));
  EXPECT_FALSE(fileExistsAtPath(savedStatePath()));
  // With the gallery folder itself gone, the count is 0 rather than an error.
  ASSERT_TRUE(removeFileAtPath(documentPath("local/gallery")));
  EXPECT_EQ(galleryCollageCount(), 0);

  ASSERT_TRUE(createDirectoryIfNeeded(documentPath("dn")));
  write(documentPath("dn/old.jpg"), "x");
  // Empties dn and makes tmp/images.
  EXPECT_TRUE(prepareDownloadDirectories());
  EXPECT_TRUE(fs::is_empty(documentPath("dn")));
  EXPECT_TRUE(isDirectoryAtPath(temporaryPath("images")));
}

}  // namespace
