// The work saved a few seconds after a change, at once on request, removed when the user leaves it, and
// failures told once.
#include <filesystem>

#include "editor/tray_archive_cache.h"
#include "editor/work_autosave.h"
#include "platform/core/keyed_archive.h"
#include "platform/core/run_loop.h"
#include "tests/editor/work_test_support.h"

namespace quilt::testing {
namespace {

namespace fs = std::filesystem;

// Fixture giving each test a tray of two photos and a page showing both. The autosave reads the
// work back through source() each time it saves, so a test changes what the next file holds just
// by assigning stage_ or changing tray_ and page_ in place.
class WorkAutoSaveTest : public WorkFixture {
 protected:
  void SetUp() override {
    tray_ = trayWithPhotos(2);
    page_ = pageShowing(*tray_, {0, 1});
  }
  // Clears the write fault injected by the failure test so it cannot leak into the tests that
  // follow.
  void TearDown() override { core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::None); }
  // The lambda builds the Work from the current fields at each call rather than once, which is why
  // later edits to stage_, tray_ or page_ show up in the file. It captures this, so the fixture
  // must outlive the autosave.
  WorkAutoSave::Source source() {
    return [this] { return WorkAutoSave::Work{stage_, PhotoType::Multi, tray_, page_}; };
  }
  // The stage stored in the file, when it reads.
  std::optional<EditorStage> storedStage() const {
    // A missing or unreadable file gives nullopt, so waitFor predicates keep polling instead of
    // failing on a half-written state.
    auto state = readSavedStateFile(path());
    if (!state) return std::nullopt;
    return state->stage;
  }
  // The background write has landed (real time: the worker does not follow the virtual clock).
  bool waitFor(const std::function<bool()>& done) { return core::RunLoop::main().runUntil(done, 10); }

  std::shared_ptr<TrayContents> tray_;
  std::shared_ptr<Page> page_;
  EditorStage stage_ = EditorStage::Edit;
};

// The second workChanged comes at kDelay - 1. A further 0.9 brings the time to kDelay - 0.1 with
// no file, and 0.2 more to kDelay + 0.1. So the first change's deadline holds, and later changes
// do not restart it.
TEST_F(WorkAutoSaveTest, AChangeIsSavedWithinTheDelayEvenWhileChangesGoOn) {
  WorkAutoSave autosave(path(), source());
  autosave.workChanged();
  host_.advance(WorkAutoSave::kDelay - 1);
  autosave.workChanged();  // does not push the save out
  EXPECT_TRUE(autosave.savePending());
  host_.advance(0.9);
  // A predicate that is never true only pumps the main loop for 0.05 s of real time, long enough
  // for a save started too early to reach the disk before the absence is checked.
  core::RunLoop::main().runUntil([] { return false; }, 0.05);
  EXPECT_FALSE(fs::exists(path())) << "nothing before the delay";
  host_.advance(0.2);
  EXPECT_FALSE(autosave.savePending());
  ASSERT_TRUE(waitFor([&] { return storedStage() == EditorStage::Edit; }));

  // Without a change, nothing is written again.
  fs::remove(path());
  // Two whole delays pass with no change; the removed file staying absent shows that a timer alone
  // writes nothing.
  host_.advance(WorkAutoSave::kDelay * 2);
  core::RunLoop::main().runUntil([] { return false; }, 0.05);
  EXPECT_FALSE(fs::exists(path()));

  // The next change is saved as the work is then.
  stage_ = EditorStage::Share;
  // The source reads stage_ when the save runs, so the file holds Share even though the autosave
  // was built while stage_ was Edit.
  autosave.workChanged();
  host_.advance(WorkAutoSave::kDelay);
  EXPECT_TRUE(waitFor([&] { return storedStage() == EditorStage::Share; }));
}

// workChanged is never called here. After start(), edits made straight to the page and the tray
// are still found and saved within a delay.
TEST_F(WorkAutoSaveTest, OnceStartedEveryChangeIsFoundAndSavedWithoutBeingTold) {
  WorkAutoSave autosave(path(), source());
  autosave.start();
  host_.advance(WorkAutoSave::kDelay);
  ASSERT_TRUE(waitFor([&] { return storedStage() == EditorStage::Edit; }));

  // Unchanged: not written again.
  fs::remove(path());
  host_.advance(WorkAutoSave::kDelay * 2);
  core::RunLoop::main().runUntil([] { return false; }, 0.05);
  EXPECT_FALSE(fs::exists(path()));

  // A touch on the canvas changed the page.
  page_->setFramePinking(FramePinking::Jigsaw);
  host_.advance(WorkAutoSave::kDelay);
  ASSERT_TRUE(waitFor([&] {
    auto state = readSavedStateFile(path());
    return state && state->page && state->page->framePinking() == FramePinking::Jigsaw;
  }));

  // A photo more in the tray.
  auto photos = tray_->photos();
  photos.push_back(trayWithPhotos(1)->photos()[0]);
  tray_->setPhotos(photos);
  host_.advance(WorkAutoSave::kDelay);
  ASSERT_TRUE(waitFor([&] {
    auto state = readSavedStateFile(path());
    auto restored = std::make_shared<TrayContents>();
    return state && restored->unarchive(state->browseView) && restored->getPhotoCount() == 3;
  }));

  // Leaving the stage saves without waiting for the next look.
  stage_ = EditorStage::Shake;
  // No virtual time is advanced. saveSoon must start the write by itself, and waitFor only lets
  // real time pass.
  autosave.saveSoon();
  EXPECT_TRUE(waitFor([&] { return storedStage() == EditorStage::Shake; }));
}

TEST_F(WorkAutoSaveTest, SaveNowWritesAtOnceAndAnEmptyTrayLeavesNothingToResume) {
  WorkAutoSave autosave(path(), source());
  autosave.workChanged();
  // saveNow is synchronous: the file can be read straight after it returns, and the save that
  // workChanged left pending is taken up by it.
  ASSERT_TRUE(autosave.saveNow().has_value());
  EXPECT_EQ(storedStage(), EditorStage::Edit) << "on disk when saveNow returns";
  EXPECT_FALSE(autosave.savePending()) << "the pending save was this one";

  // With an empty tray, saveNow still succeeds but removes the file rather than writing it.
  tray_->setPhotos({});
  ASSERT_TRUE(autosave.saveNow().has_value());
  EXPECT_FALSE(fs::exists(path()));
}

TEST_F(WorkAutoSaveTest, DiscardRemovesTheFileAndNoPendingSaveBringsItBack) {
  WorkAutoSave autosave(path(), source());
  ASSERT_TRUE(autosave.saveNow().has_value());
  autosave.workChanged();
  // Discarding after workChanged also drops the pending save; the two delays that follow prove it
  // never fires.
  ASSERT_TRUE(autosave.discard().has_value());
  EXPECT_FALSE(fs::exists(path()));
  host_.advance(WorkAutoSave::kDelay * 2);
  core::RunLoop::main().runUntil([] { return false; }, 0.1);
  EXPECT_FALSE(fs::exists(path()));
}

TEST_F(WorkAutoSaveTest, AFailedSaveIsToldOnceAndKeepsTheOldFile) {
  WorkAutoSave autosave(path(), source());
  ASSERT_TRUE(autosave.saveNow().has_value());
  const auto saved = core::readFile(path());
  std::vector<std::string> told;
  autosave.setFailureHandler([&](const std::string& reason) { told.push_back(reason); });

  // The disk fills up.
  core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::Sync);
  stage_ = EditorStage::Share;
  // Two change-and-delay rounds give two failed saves in a row, which the handler must report as a
  // single message.
  for (int i = 0; i < 2; ++i) {
    autosave.workChanged();
    host_.advance(WorkAutoSave::kDelay);
  }
  ASSERT_TRUE(waitFor([&] { return !told.empty(); }));
  core::RunLoop::main().runUntil([] { return false; }, 0.1);
  EXPECT_EQ(told.size(), 1u) << "one message for a run of failures";
  EXPECT_NE(told[0].find("save.dat"), std::string::npos) << told[0];
  EXPECT_FALSE(autosave.saveNow().has_value());
  // The injected fault makes the atomic write fail before the rename, so the file saved before the
  // fault is still there, byte for byte.
  EXPECT_EQ(core::readFile(path()), saved) << "the last good save is whole";

  core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::None);
  // Once the fault is cleared, the next save succeeds and writes the Share stage that earlier
  // failed to save.
  ASSERT_TRUE(autosave.saveNow().has_value());
  EXPECT_EQ(storedStage(), EditorStage::Share);
}

TEST_F(WorkAutoSaveTest, TheBackgroundSaveHoldsTheWorkAsItWasWhenTaken) {
  page_->setPattern(std::string("PATT/Dots/01.pat"));
  page_->setFramePinking(FramePinking::Zipper);
  page_->sections()[1]->setHFlip(true);
  // The expected bytes are archived from the work as it is before saveSoon. The changes made
  // afterwards on the main thread must not reach the file.
  const auto expected = archiveSavedState(WorkSnapshot{stage_, PhotoType::Multi, *tray_->archive(), page_});
  ASSERT_TRUE(expected.has_value());
  WorkAutoSave autosave(path(), source());
  autosave.saveSoon();
  // Changed on the main thread while the worker archives: the file holds the work as it was handed over.
  page_->setFramePinking(FramePinking::Cloud);
  tray_->setPhotos({});
  ASSERT_TRUE(waitFor([&] { return fs::exists(path()); })) << "renamed into place once whole";
  EXPECT_EQ(core::readFile(path()), *expected);
}

TEST_F(WorkAutoSaveTest, TheTrayArchiveFollowsEveryChangeOfTheTray) {
  TrayArchiveCache cache;
  auto photoCount = [](const core::Data& data) {
    auto tray = std::make_shared<TrayContents>();
    EXPECT_TRUE(tray->unarchive(data).has_value());
    return tray->getPhotoCount();
  };
  auto first = cache.archiveOf(tray_->snapshot());
  ASSERT_TRUE(first.has_value());
  // Archiving an unchanged snapshot again gives equal bytes.
  EXPECT_EQ(cache.archiveOf(tray_->snapshot()), first);
  EXPECT_EQ(photoCount(*first), 2);
  // Each photo encodes two images, its picture and its thumbnail: two photos make 4. With a third
  // photo the count goes to 6, so only the new photo's pair is encoded.
  EXPECT_EQ(cache.encodedImages(), 4) << "two photos, each with its thumbnail";

  // A photo more, a paper, a photo's image replaced: each shows in the next archive.
  auto photos = tray_->photos();
  photos.push_back(trayWithPhotos(1)->photos()[0]);
  tray_->setPhotos(photos);
  auto more = cache.archiveOf(tray_->snapshot());
  ASSERT_TRUE(more.has_value());
  EXPECT_EQ(photoCount(*more), 3);
  EXPECT_EQ(cache.encodedImages(), 6) << "the photos archived before are not encoded again";

  tray_->setPaperType(PaperType::Landscape);
  auto paper = cache.archiveOf(tray_->snapshot());
  ASSERT_TRUE(paper.has_value());
  EXPECT_EQ(core::KeyedUnarchiver::open(*paper)->decodeString("paperType"), std::string("Landscape"));

  // Photo 0 keeps its place but gets a new 30-pixel-wide image; the restored width shows the cache
  // did not reuse the old encoding for that photo.
  tray_->photos()[0]->setImage(syntheticPhoto(30, 20));
  auto replaced = cache.archiveOf(tray_->snapshot());
  ASSERT_TRUE(replaced.has_value());
  auto restored = std::make_shared<TrayContents>();
  ASSERT_TRUE(restored->unarchive(*replaced).has_value());
  EXPECT_EQ(restored->photos()[0]->image()->pixelWidth(), 30);
}

}  // namespace
}  // namespace quilt::testing
