// Saving the work into the gallery: the entry's four files read back, new entries and overwriting, and
// failures that keep the old entry.
#include <filesystem>

#include "editor/gallery_entry_writer.h"
#include "foundation/app_state.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/file_utilities.h"
#include "platform/core/date_format.h"
#include "platform/core/property_list.h"
#include "platform/graphics/image_codecs.h"
#include "tests/editor/work_test_support.h"

namespace quilt::testing {
namespace {

namespace fs = std::filesystem;

class GalleryEntryTest : public WorkFixture {
 protected:
  void SetUp() override {
    // Removes the whole local folder so each test starts with an empty gallery and no working
    // copy. Otherwise the ".1" suffix check below would see entries left by earlier tests.
    ASSERT_TRUE(removeFileAtPath(documentPath("local")).has_value());
    tray_ = trayWithPhotos(3);
    // Three cells, two of them showing tray photos 0 and 1; the -1 cell holds none, which is why
    // the meta expects a photo count of 2.
    page_ = pageShowing(*tray_, {0, 1, -1});
    page_->setFramePinking(FramePinking::Zipper);
    work_ = GalleryWork{page_, PhotoType::Multi, tray_};
  }
  // Clears the injected write fault even when a test stops at a failed ASSERT before clearing it
  // itself, so later tests write normally.
  void TearDown() override { core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::None); }

  std::string entryFolder() const { return documentPath(*page_->root()); }
  // Reads and parses an entry's meta.plist. A missing or unparsable file records a test failure
  // and yields an empty dictionary, so callers comparing it fail instead of crashing.
  static core::Dictionary metaAt(const std::string& folder) {
    auto bytes = core::readFile(folder + "/meta.plist");
    EXPECT_TRUE(bytes.has_value());
    if (!bytes) return {};
    auto value = core::parsePropertyList(*bytes);
    EXPECT_TRUE(value && value->asDictionary());
    return value && value->asDictionary() ? *value->asDictionary() : core::Dictionary{};
  }
  // Yields nullptr when the file is missing or does not decode; callers ASSERT on the result
  // before reading its size.
  static gfx::ImagePtr imageAt(const std::string& file) {
    auto bytes = core::readFile(file);
    if (!bytes) return nullptr;
    auto image = gfx::decodeImage(bytes->data(), bytes->size());
    return image ? *image : nullptr;
  }

  // Held for each test's lifetime; the pixel sizes checked for image.png and thumb.png are taken
  // under this retina state.
  ScopedAppState retina_{AppState{.retinaDisplay = true}};
  std::shared_ptr<TrayContents> tray_;
  std::shared_ptr<Page> page_;
  GalleryWork work_;
  // Taken once and passed to every save, so the folder name and the meta date the test formats
  // itself match what saveToGallery wrote from the same date.
  const core::Date now_ = core::currentDate();
};

TEST_F(GalleryEntryTest, ANewEntryHoldsTheWorkItsPicturesAndItsMeta) {
  // Set to a non-zero value so the check at the end can show that saving a new entry resets it to
  // 0.
  setIntDefault(kAlbumControllerXKey, 960);
  ASSERT_TRUE(saveToGallery(work_, true, now_, nullptr).has_value());

  // The same pattern gives names like "2013-05-01 10:20:30 +0000", the form accepted at the end of
  // the last test.
  const std::string name = core::formatDate(now_, "yyyy-MM-dd HH:mm:ss ZZZ", core::TimeZone::Local);
  ASSERT_EQ(page_->root(), "local/gallery/" + name) << "named by the local date and time";
  const std::string folder = entryFolder();
  ASSERT_TRUE(fs::is_directory(folder));

  auto state = readSavedStateFile(folder + "/save.dat");
  ASSERT_TRUE(state.has_value()) << state.error();
  EXPECT_EQ(state->stage, EditorStage::Share);
  ASSERT_TRUE(state->page);
  EXPECT_EQ(state->page->root(), page_->root());

  auto image = imageAt(folder + "/image.png");
  ASSERT_TRUE(image);
  EXPECT_EQ(std::max(image->pixelWidth(), image->pixelHeight()), 520);
  auto thumb = imageAt(folder + "/thumb.png");
  ASSERT_TRUE(thumb);
  EXPECT_EQ(std::max(thumb->pixelWidth(), thumb->pixelHeight()), 150);

  const core::Dictionary meta = metaAt(folder);
  const core::Dictionary expected{
      {"theme", "MultiPhoto"},
      {"type", "Square"},
      {"pinking", "Zipper"},
      {"photos", 2},
      {"quality", false},  // the tray's photos have no full-size files here
      {"date", core::formatDate(now_, "yyyy.MM.dd", core::TimeZone::Local)},
      {"rate", 0},
      {"title", ""},
      {"tutorial", false},
  };
  EXPECT_EQ(meta, expected);
  EXPECT_EQ(intDefault(kAlbumControllerXKey), 0) << "the gallery opens at its start";
  // The working copy mirrors the entry.
  EXPECT_TRUE(fs::exists(documentPath("local/current/meta.plist")));
}

TEST_F(GalleryEntryTest, TwoNewEntriesInOneSecondGetTwoFoldersAndOverwritingKeepsRateAndTitle) {
  // Both saves use the same now_, so both ask for the same name; the second must get first + ".1"
  // while the first folder stays.
  ASSERT_TRUE(saveToGallery(work_, true, now_, nullptr).has_value());
  const std::string first = entryFolder();
  ASSERT_TRUE(saveToGallery(work_, true, now_, nullptr).has_value());
  EXPECT_EQ(entryFolder(), first + ".1");
  EXPECT_TRUE(fs::is_directory(first));

  // The gallery panel gave the entry a rating and a title (in the working copy the editor opened).
  core::Dictionary meta = metaAt(entryFolder());
  // The rating and title are written only to the working copy's meta, so finding them in the
  // overwritten entry shows the overwrite carries them over from there.
  meta["rate"] = 4;
  meta["title"] = "Beach";
  auto bytes = core::serializePropertyList(core::Value(meta), core::PropertyListFormat::Xml);
  ASSERT_TRUE(bytes.has_value());
  ASSERT_TRUE(core::writeFileAtomically(documentPath("local/current/meta.plist"), *bytes).has_value());

  const std::string second = entryFolder();
  page_->setFramePinking(FramePinking::Cloud);
  // false overwrites the page's current entry instead of making a new one; the pinking change
  // confirms new content was written.
  ASSERT_TRUE(saveToGallery(work_, false, now_, nullptr).has_value());
  EXPECT_EQ(entryFolder(), second) << "over its own entry";
  const core::Dictionary overwritten = metaAt(second);
  EXPECT_EQ(overwritten.at("rate"), core::Value(4));
  EXPECT_EQ(overwritten.at("title"), core::Value("Beach"));
  EXPECT_EQ(overwritten.at("pinking"), core::Value("Cloud"));
}

TEST_F(GalleryEntryTest, AFailedWriteOrCopyKeepsTheOldEntryAndSaysSo) {
  ASSERT_TRUE(saveToGallery(work_, true, now_, nullptr).has_value());
  const std::string folder = entryFolder();
  const auto root = page_->root();
  const auto oldImage = core::readFile(folder + "/image.png");
  const auto oldMeta = core::readFile(folder + "/meta.plist");
  page_->setFramePinking(FramePinking::Cloud);

  // The disk fills up while the files are written.
  core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::Write);
  auto failed = saveToGallery(work_, false, now_, nullptr);
  ASSERT_FALSE(failed.has_value());
  EXPECT_FALSE(failed.error().empty());
  core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::None);
  EXPECT_EQ(core::readFile(folder + "/image.png"), oldImage);
  EXPECT_EQ(core::readFile(folder + "/meta.plist"), oldMeta);

  // A new entry whose folder cannot be made: the page keeps the entry it had.
  ASSERT_TRUE(
      core::writeFileAtomically(documentPath("local/gallery/blocker"), std::string_view("x")).has_value());
  // The real gallery is moved aside and a plain file takes its path, so making a new entry folder
  // inside it must fail. It is restored afterwards so the old entry can be compared.
  const auto galleryMoved = documentPath("local/gallery-saved");
  fs::rename(documentPath("local/gallery"), galleryMoved);
  ASSERT_TRUE(
      core::writeFileAtomically(documentPath("local/gallery"), std::string_view("a file")).has_value());
  EXPECT_FALSE(saveToGallery(work_, true, now_, nullptr).has_value());
  EXPECT_EQ(page_->root(), root);
  fs::remove(documentPath("local/gallery"));
  fs::rename(galleryMoved, documentPath("local/gallery"));
  EXPECT_EQ(core::readFile(folder + "/image.png"), oldImage);
}

TEST_F(GalleryEntryTest, ARootOutsideTheGalleryIsNeverOverwritten) {
  // A work file from elsewhere names a folder outside the gallery as its entry.
  ASSERT_TRUE(core::createDirectories(documentPath("precious")).has_value());
  ASSERT_TRUE(
      core::writeFileAtomically(documentPath("precious/keep.txt"), std::string_view("keep")).has_value());
  // Each root either escapes the gallery, names no entry, nests too deep or points at its parent.
  // galleryFolderOfRoot gives "" for all of them, so saving with overwrite makes a fresh dated
  // entry ("local/gallery/2…") and the precious folder stays untouched.
  for (const char* root : {"precious", "local/gallery/../../precious", "local/gallery/", "local/gallery/a/b",
                           "local/gallery/.."}) {
    SCOPED_TRACE(root);
    page_->setRoot(std::string(root));
    EXPECT_EQ(galleryFolderOfRoot(page_->root()), "");
    ASSERT_TRUE(saveToGallery(work_, false, now_, nullptr).has_value());
    EXPECT_TRUE(page_->root()->starts_with("local/gallery/2")) << "saved as a new entry: " << *page_->root();
    EXPECT_TRUE(fs::exists(documentPath("precious/keep.txt")));
  }
  // A root directly inside the gallery, including a ".1" suffix, gives back its last path
  // component as the entry folder.
  EXPECT_EQ(galleryFolderOfRoot(std::string("local/gallery/2013-05-01 10:20:30 +0000.1")),
            "2013-05-01 10:20:30 +0000.1");
}

}  // namespace
}  // namespace quilt::testing
