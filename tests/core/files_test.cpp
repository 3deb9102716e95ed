/*
 * Tests the file and path helpers: type and size queries, directory creation, copying, removal and
 * listing, bounded whole-file reads, atomic and create-only writes, temporary file clean-up and
 * the folders derived from XDG and HOME variables. Each FilesTest gets a fresh folder from
 * mkdtemp; TearDown clears any injected atomic-write fault before removing the folder, so a test
 * that stops early cannot leave a fault active for the next one. slurp and put use plain standard
 * library I/O, so the checks do not depend on the helpers under test. ScopedEnv sets or unsets a
 * variable for one scope.
 */
#include "platform/core/files.h"
#include "platform/core/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/core/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Parent folders are created first, so tests can name nested paths directly.
void put(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

using quilt_test::ScopedEnv;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so afterwards the array holds the new folder's path.
    char pattern[] = "/tmp/files_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::None);
    fs::remove_all(dir_);
  }
  std::string at(const std::string& rel) const { return dir_ + "/" + rel; }
  // Names in the folder that are not in `expected` (left-over temporary files).
  std::vector<std::string> names(const std::string& folder) const {
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
    // a failed listing gives an empty list.
    auto listed = core::listDirectory(folder);
    EXPECT_TRUE(listed.has_value());
    return listed.value_or(std::vector<std::string>{});
  }
  std::string dir_;
};

TEST_F(FilesTest, TypeAndSizeQueries) {
  put(at("a.txt"), "hello");
  fs::create_directory(at("sub"));
  // The dangling link counts as existing, so fileExists does not follow the link, while the other
  // queries report neither a folder nor a regular file.
  fs::create_symlink(at("nowhere"), at("dangling"));
  struct Case {
    std::string path;
    bool exists, directory, regular;
    std::optional<uint64_t> size;
  } cases[] = {
      {at("a.txt"), true, false, true, 5},
      {at("sub"), true, true, false, std::nullopt},
      {at("missing"), false, false, false, std::nullopt},
      {at("dangling"), true, false, false, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::fileExists(c.path), c.exists) << c.path;
    EXPECT_EQ(core::isDirectory(c.path), c.directory) << c.path;
    EXPECT_EQ(core::isRegularFile(c.path), c.regular) << c.path;
    EXPECT_EQ(core::fileSize(c.path), c.size) << c.path;
  }
}

TEST_F(FilesTest, FolderSizeSumsNestedFilesAndIsZeroWhenMissing) {
  put(at("f/one"), "12345");
  put(at("f/deep/two"), "123");
  put(at("f/deep/deeper/three"), "1");
  // 5 + 3 + 1 bytes from three levels of nesting gives 9.
  EXPECT_EQ(core::folderSize(at("f")), 9u);
  EXPECT_EQ(core::folderSize(at("missing")), 0u);
}

TEST_F(FilesTest, CreateDirectoriesMakesParentsAndRefusesAFileInTheWay) {
  EXPECT_TRUE(core::createDirectories(at("x/y/z")).has_value());
  EXPECT_TRUE(core::isDirectory(at("x/y/z")));
  EXPECT_TRUE(core::createDirectories(at("x/y/z")).has_value()) << "an existing folder is fine";

  put(at("file"), "keep");
  auto blocked = core::createDirectories(at("file"));
  ASSERT_FALSE(blocked.has_value());
  // The error text must name the blocked path, and the file in the way must keep its content.
  EXPECT_NE(blocked.error().find(at("file")), std::string::npos) << blocked.error();
  EXPECT_EQ(slurp(at("file")), "keep");
  // A path below a regular file cannot be created either.
  EXPECT_FALSE(core::createDirectories(at("file/below")).has_value());
}

TEST_F(FilesTest, RemoveTreeRemovesEverythingAndAcceptsMissing) {
  put(at("t/a/b/c.txt"), "x");
  EXPECT_TRUE(core::removeTree(at("t")).has_value());
  EXPECT_FALSE(core::fileExists(at("t")));
  // Removing a tree that is already gone still succeeds.
  EXPECT_TRUE(core::removeTree(at("t")).has_value());
}

TEST_F(FilesTest, CopyTreeCopiesFoldersAndReplacesFiles) {
  put(at("src/one.txt"), "one");
  put(at("src/inner/two.txt"), "two");
  put(at("dst/one.txt"), "old");
  ASSERT_TRUE(core::copyTree(at("src"), at("dst")).has_value());
  EXPECT_EQ(slurp(at("dst/one.txt")), "one");
  EXPECT_EQ(slurp(at("dst/inner/two.txt")), "two");

  // copyTree also copies a single file; a missing source fails without creating the destination.
  ASSERT_TRUE(core::copyTree(at("src/one.txt"), at("single.txt")).has_value());
  EXPECT_EQ(slurp(at("single.txt")), "one");
  EXPECT_FALSE(core::copyTree(at("missing"), at("elsewhere")).has_value());
  EXPECT_FALSE(core::fileExists(at("elsewhere")));
}

TEST_F(FilesTest, ListDirectoryIsSortedAndReportsMissingFolders) {
  for (const char* name : {"b", "a.2", "C", "a.10"}) put(at("l/") + name, "");
  auto listed = core::listDirectory(at("l"));
  ASSERT_TRUE(listed.has_value());
  // Order is by byte value: uppercase "C" comes before lowercase names, and "a.10" before "a.2"
  // because '1' is less than '2'.
  EXPECT_EQ(*listed, (std::vector<std::string>{"C", "a.10", "a.2", "b"}));
  EXPECT_FALSE(core::listDirectory(at("missing")).has_value());
  put(at("plain"), "x");
  EXPECT_FALSE(core::listDirectory(at("plain")).has_value());
}

TEST_F(FilesTest, ReadFileReturnsBytesAndRefusesOversizedOrMissingFiles) {
  put(at("r.bin"), std::string("a\0b", 3));
  auto bytes = core::readFile(at("r.bin"));
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, (std::vector<uint8_t>{'a', 0, 'b'}));
  // The limit is an inclusive maximum: a 3-byte file passes with limit 3 and fails with limit 2.
  EXPECT_TRUE(core::readFile(at("r.bin"), 3).has_value());
  EXPECT_FALSE(core::readFile(at("r.bin"), 2).has_value());
  EXPECT_FALSE(core::readFile(at("missing")).has_value());
  fs::create_directory(at("folder"));
  EXPECT_FALSE(core::readFile(at("folder")).has_value());
}

TEST_F(FilesTest, ReadLargeFileGivesTheSameBytesAsReadFile) {
  // Small, just past the size from which the buffer takes whole large pages, and over a large page.
  for (size_t size : {size_t{3}, core::LargeBlock::kPassingWholePagesFrom + 1, core::kLargePageBytes + 17}) {
    SCOPED_TRACE(size);
    std::string text(size, '\0');
    // i * 31 + 7 varies every byte, so memcmp would catch a chunk read to the wrong offset.
    for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>(i * 31 + 7);
    put(at("big.bin"), text);
    auto block = core::readLargeFile(at("big.bin"));
    ASSERT_TRUE(block.has_value()) << block.error();
    ASSERT_EQ(block->size(), size);
    EXPECT_EQ(std::memcmp(block->data(), text.data(), size), 0);
    // A limit one byte short of the file must refuse the read.
    EXPECT_FALSE(core::readLargeFile(at("big.bin"), size - 1).has_value());
  }
  EXPECT_FALSE(core::readLargeFile(at("missing")).has_value());
}

TEST_F(FilesTest, ReadLargeFileReadsWhatIsNotARegularFile) {
  // A pipe has no size to go by: the buffer grows while the bytes come.
  int fds[2];
  // The writer runs on its own thread because 200000 bytes exceed what a pipe buffers; writing all
  // of it first would block before the reader starts.
  ASSERT_EQ(::pipe(fds), 0);
  const std::string text(200000, 'p');
  std::thread writer([&] {
    size_t sent = 0;
    while (sent < text.size()) {
      const ssize_t n = ::write(fds[1], text.data() + sent, text.size() - sent);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    ::close(fds[1]);
  });
  // Opening the pipe through /proc lets readLargeFile take a path to something that is not a
  // regular file.
  auto block = core::readLargeFile("/proc/self/fd/" + std::to_string(fds[0]));
  writer.join();
  ::close(fds[0]);
  ASSERT_TRUE(block.has_value()) << block.error();
  ASSERT_EQ(block->size(), text.size());
  EXPECT_EQ(std::memcmp(block->data(), text.data(), text.size()), 0);
}

TEST_F(FilesTest, AtomicWriteCreatesAndReplacesWithoutLeftovers) {
  ASSERT_TRUE(core::writeFileAtomically(at("w.txt"), std::string_view("first")).has_value());
  // A missing parent folder is reported, not created.
  EXPECT_FALSE(core::writeFileAtomically(at("w/missing-parent.txt"), std::string_view("x")).has_value());
  ASSERT_TRUE(core::writeFileAtomically(at("w.txt"), std::string_view("second, longer")).has_value());
  EXPECT_EQ(slurp(at("w.txt")), "second, longer");
  // Only the target remains, so no temporary file from either write was left behind.
  EXPECT_EQ(names(dir_), (std::vector<std::string>{"w.txt"}));
}

TEST_F(FilesTest, NewFileNeverReplacesWhatIsThere) {
  const std::string bytes = "picture";
  const std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  auto first = core::writeNewFile(at("n.img"), span);
  ASSERT_TRUE(first.has_value()) << first.error();
  // Success holds true when the file was created and false when the name was already taken, in
  // which case the old content stays; an error is kept for real failures such as a missing folder.
  EXPECT_TRUE(*first);
  EXPECT_EQ(slurp(at("n.img")), "picture");
  put(at("taken.img"), "old");
  auto taken = core::writeNewFile(at("taken.img"), span);
  ASSERT_TRUE(taken.has_value());
  EXPECT_FALSE(*taken);
  EXPECT_EQ(slurp(at("taken.img")), "old");
  EXPECT_FALSE(core::writeNewFile(at("no/such/folder.img"), span).has_value());
}

TEST_F(FilesTest, FailedAtomicWriteLeavesTheOldFileWhole) {
  // Every failure below also happens to root, so the test holds in any CI account.
  struct Case {
    const char* name;
    core::AtomicWriteFault fault;
  } faults[] = {
      {"write", core::AtomicWriteFault::Write},
      {"sync", core::AtomicWriteFault::Sync},
      {"rename", core::AtomicWriteFault::Rename},
  };
  put(at("keep.dat"), "old content");
  for (const auto& c : faults) {
    // The fault is active only around this one call, so slurp and names below run normal I/O.
    core::setAtomicWriteFaultForTesting(c.fault);
    auto written = core::writeFileAtomically(at("keep.dat"), std::string_view("new content"));
    core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::None);
    EXPECT_FALSE(written.has_value()) << c.name;
    EXPECT_EQ(slurp(at("keep.dat")), "old content") << c.name;
    EXPECT_EQ(names(dir_), (std::vector<std::string>{"keep.dat"}))
        << c.name << ": temporary file left behind";
  }

  // The parent of the target is a regular file.
  put(at("parent"), "not a folder");
  auto underFile = core::writeFileAtomically(at("parent/child.dat"), std::string_view("x"));
  ASSERT_FALSE(underFile.has_value());
  // The error must name the target path, and the file standing in for the parent must stay
  // untouched.
  EXPECT_NE(underFile.error().find("parent/child.dat"), std::string::npos) << underFile.error();
  EXPECT_EQ(slurp(at("parent")), "not a folder");

  // The target is a folder with something in it: rename cannot replace it.
  put(at("busy/inside.txt"), "inside");
  EXPECT_FALSE(core::writeFileAtomically(at("busy"), std::string_view("x")).has_value());
  EXPECT_EQ(slurp(at("busy/inside.txt")), "inside");
  // No temporary file is left from any of the failed writes.
  EXPECT_EQ(names(dir_), (std::vector<std::string>{"busy", "keep.dat", "parent"}));
}

TEST_F(FilesTest, AbandonedTemporaryFilesAreRemovedAndOthersKept) {
  const std::string target = at("prefs.plist");
  put(target, "current");
  // Only names made of the target name, ".tmp-" and exactly sixteen lowercase hex digits count as
  // abandoned; uppercase digits, shorter or longer runs and other prefixes are kept.
  const char* abandoned[] = {"prefs.plist.tmp-0123456789abcdef", "prefs.plist.tmp-fedcba9876543210"};
  for (const char* name : abandoned) put(at(name), "cut short");
  // Not ours to remove: another file's, names that only look alike, a folder, a writer's locked file.
  const std::vector<std::string> kept = {
      "other.plist.tmp-0123456789abcdef", "prefs.plist.tmp-0123456789ABCDEF", "prefs.plist.tmp-0123",
      "prefs.plist.tmp-0123456789abcdef0", "xprefs.plist.tmp-0123456789abcdef"};
  for (const std::string& name : kept) put(at(name), "keep");
  fs::create_directory(at("prefs.plist.tmp-00000000000000ff"));
  put(at("prefs.plist.tmp-1111111111111111"), "being written");
  // flock locks belong to an open file description, so this lock conflicts even with a lock
  // attempt in the same process, making the file look in use by a writer.
  const int writer = ::open(at("prefs.plist.tmp-1111111111111111").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);

  // The return value counts removed files: the two abandoned ones, not the folder or the locked
  // file.
  EXPECT_EQ(core::removeAbandonedTemporaries(target), 2);
  ::close(writer);
  for (const char* name : abandoned) EXPECT_FALSE(fs::exists(at(name))) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(at(name))) << name;
  EXPECT_TRUE(fs::is_directory(at("prefs.plist.tmp-00000000000000ff")));
  EXPECT_TRUE(fs::exists(at("prefs.plist.tmp-1111111111111111")));
  EXPECT_EQ(slurp(target), "current");
  // A target in a missing folder removes nothing and returns 0.
  EXPECT_EQ(core::removeAbandonedTemporaries(at("missing/prefs.plist")), 0);
}

TEST_F(FilesTest, HomeFoldersFollowXdgDataHome) {
  ScopedEnv data("XDG_DATA_HOME", dir_.c_str());
  // Each folder sits under XDG_DATA_HOME plus "/quiltorama".
  EXPECT_EQ(core::applicationHomeDirectory(), dir_ + "/quiltorama");
  EXPECT_EQ(core::documentsDirectory(), dir_ + "/quiltorama/Documents");
  EXPECT_EQ(core::preferencesDirectory(), dir_ + "/quiltorama/Library/Preferences");
  EXPECT_EQ(core::temporaryDirectory(), dir_ + "/quiltorama/tmp");
  ASSERT_TRUE(core::ensureHomeDirectories().has_value());
  for (const auto& d : {core::documentsDirectory(), core::preferencesDirectory(), core::temporaryDirectory()})
    EXPECT_TRUE(core::isDirectory(d)) << d;

  // A relative XDG_DATA_HOME is ignored in favour of HOME/.local/share; the ScopedEnv objects
  // restore in reverse order when the test ends.
  ScopedEnv relative("XDG_DATA_HOME", "relative/path");
  ScopedEnv home("HOME", "/home/someone");
  EXPECT_EQ(core::applicationHomeDirectory(), "/home/someone/.local/share/quiltorama");
}

TEST_F(FilesTest, EnsureHomeDirectoriesReportsAFileInTheWay) {
  ScopedEnv data("XDG_DATA_HOME", dir_.c_str());
  put(at("quiltorama/Library"), "a file where a folder belongs");
  // A file named Library blocks the Preferences folder, so the call reports a failure.
  EXPECT_FALSE(core::ensureHomeDirectories().has_value());
}

TEST_F(FilesTest, BundleDirectoryPrefersTheEnvironment) {
  ScopedEnv bundle("QUILT_BUNDLE_DIR", "/opt/somewhere/bundle");
  EXPECT_EQ(core::bundleDirectory(), "/opt/somewhere/bundle");
  // Passing nullptr unsets the variable, so the lookup falls back to the executable's location.
  ScopedEnv unset("QUILT_BUNDLE_DIR", nullptr);
  const std::string exeDir = fs::read_symlink("/proc/self/exe").parent_path().string();
  const std::string found = core::bundleDirectory();
  // Either a bundle folder next to the executable or share/quiltorama beside its parent folder is
  // accepted.
  EXPECT_TRUE(found == exeDir + "/bundle" ||
              found == fs::path(exeDir).parent_path().string() + "/share/quiltorama")
      << found;
}

// user-dirs.dirs is read from XDG_CONFIG_HOME. $HOME is expanded and leading spaces are allowed. A
// value that is only "$HOME/", unquoted or relative falls back to HOME/Pictures, as does a missing
// file.
TEST_F(FilesTest, PicturesFolderComesFromUserDirs) {
  ScopedEnv home("HOME", "/home/someone");
  ScopedEnv config("XDG_CONFIG_HOME", dir_.c_str());
  struct Case {
    const char* file;  // nullptr: no user-dirs.dirs
    const char* expected;
  } cases[] = {
      {nullptr, "/home/someone/Pictures"},
      {"# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/someone/Bilder"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/data/photos\"\n", "/data/photos"},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/home/someone/Pictures"},
      {"XDG_PICTURES_DIR=unquoted\n", "/home/someone/Pictures"},
      {"XDG_PICTURES_DIR=\"relative\"\n", "/home/someone/Pictures"},
  };
  for (const auto& c : cases) {
    fs::remove(at("user-dirs.dirs"));
    if (c.file) put(at("user-dirs.dirs"), c.file);
    EXPECT_EQ(core::picturesDirectory(), c.expected) << (c.file ? c.file : "(none)");
  }
  // The config folder is XDG_CONFIG_HOME plus "/quiltorama".
  EXPECT_EQ(core::configDirectory(), dir_ + "/quiltorama");
}

}  // namespace
