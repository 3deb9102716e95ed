// The work in progress written to its save file and read back: every stage, damaged and hostile files, and
// a saving process killed at random points.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <thread>

#include "editor/work_save.h"
#include "foundation/app_values.h"
#include "foundation/localized_text.h"
#include "model/page_archive_values.h"
#include "platform/core/keyed_archive.h"
#include "platform/core/memory_stats.h"
#include "platform/graphics/image_codecs.h"
#include "tests/editor/work_test_support.h"
#include "tray/sample_work_photos.h"

namespace quilt::testing {
namespace {

namespace fs = std::filesystem;

class WorkSaveTest : public WorkFixture {
 protected:
  // A save file written with the given root values, for files the editor would never write.
  std::string writeRaw(const std::function<void(core::KeyedArchiver&)>& fill) {
    core::KeyedArchiver archiver;
    fill(archiver);
    auto bytes = archiver.archivedData();
    EXPECT_TRUE(bytes.has_value());
    EXPECT_TRUE(core::writeFileAtomically(path("raw.dat"), *bytes).has_value());
    return path("raw.dat");
  }
};

TEST_F(WorkSaveTest, EachStageResumesWithItsTrayAndPage) {
  struct Case {
    EditorStage stage;
    PhotoType photoType;
  };
  for (const Case c : {Case{EditorStage::Shake, PhotoType::Multi}, Case{EditorStage::Edit, PhotoType::Grid},
                       Case{EditorStage::Share, PhotoType::Instant}}) {
    SCOPED_TRACE(enumName(c.stage));
    auto tray = trayWithPhotos(3);
    auto page =
        pageShowing(*tray, {2, -1, 0}, c.photoType == PhotoType::Instant ? PhotoType::Multi : c.photoType);
    ASSERT_TRUE(page);
    page->sections()[0]->loadEffectWithSubEffect(PhotoEffect::Sepia2, 0);
    page->setFramePinking(FramePinking::Wave);
    auto snapshot = snapshotOfWork(c.stage, c.photoType, *tray, page);
    ASSERT_TRUE(snapshot.has_value()) << snapshot.error();
    ASSERT_TRUE(doSave(path(), *snapshot).has_value());

    // Only the stages that show a page store one.
    auto bytes = core::readFile(path());
    ASSERT_TRUE(bytes.has_value());
    auto archive = core::KeyedUnarchiver::open(*bytes);
    ASSERT_TRUE(archive.has_value());
    EXPECT_EQ(archive->decodeString("saveVer"), std::string("1.0.0.0"));
    EXPECT_EQ(archive->decodeString("stageType"), std::string(enumName(c.stage)));
    EXPECT_EQ(archive->decodeString("photoType"), std::string(enumName(c.photoType)));
    EXPECT_EQ(archive->containsValueForKey("page"), c.stage != EditorStage::Shake);

    auto restored = std::make_shared<TrayContents>();
    const LoadedWork work = doLoad(path(), std::nullopt, *restored);
    EXPECT_FALSE(work.failure.has_value());
    EXPECT_EQ(work.stage, c.stage);
    EXPECT_EQ(work.photoType, c.photoType);
    ASSERT_EQ(restored->getPhotoCount(), 3);
    if (c.stage == EditorStage::Shake) {
      EXPECT_FALSE(work.page);
      continue;
    }
    ASSERT_TRUE(work.page);
    EXPECT_EQ(work.page->photoType(), c.photoType);
    EXPECT_EQ(work.page->framePinking(), FramePinking::Wave);
    const auto images = restored->getImages();
    const auto& cells = work.page->sections();
    EXPECT_EQ(cells[0]->image(), images[2]) << "cells show the tray's photos by index";
    EXPECT_EQ(cells[2]->image(), images[0]);
    EXPECT_FALSE(cells[1]->image()) << "a cell without a photo stays empty";
    EXPECT_EQ(cells[0]->effect(), PhotoEffect::Sepia2);
    ASSERT_TRUE(cells[0]->fxImage()) << "the stored effect is rendered again";
  }
}

TEST_F(WorkSaveTest, ARequestedStageOpensInsteadOfTheStoredOne) {
  auto tray = trayWithPhotos(2);
  auto snapshot = snapshotOfWork(EditorStage::Edit, PhotoType::Multi, *tray, pageShowing(*tray, {0, 1}));
  ASSERT_TRUE(snapshot.has_value());
  ASSERT_TRUE(doSave(path(), *snapshot).has_value());
  auto restored = std::make_shared<TrayContents>();
  const LoadedWork work = doLoad(path(), EditorStage::Share, *restored);
  EXPECT_EQ(work.stage, EditorStage::Share);
  EXPECT_TRUE(work.page);

  // A work saved on the Shake stage has no page: asked to open on Share, it opens on Shake and says so.
  snapshot = snapshotOfWork(EditorStage::Shake, PhotoType::Multi, *tray, nullptr);
  ASSERT_TRUE(doSave(path(), *snapshot).has_value());
  const LoadedWork shake = doLoad(path(), EditorStage::Share, *restored);
  EXPECT_EQ(shake.stage, EditorStage::Shake);
  EXPECT_FALSE(shake.page);
  EXPECT_EQ(shake.failure, localizedText("WORK_PAGE_LOAD_FAILED"));
  EXPECT_EQ(restored->getPhotoCount(), 2) << "the photos are back all the same";
}

TEST_F(WorkSaveTest, ASnapshotOfAPageStageWithoutAPageIsRefused) {
  auto tray = trayWithPhotos(1);
  auto snapshot = snapshotOfWork(EditorStage::Edit, PhotoType::Multi, *tray, nullptr);
  ASSERT_TRUE(snapshot.has_value());
  ASSERT_TRUE(core::writeFileAtomically(path(), std::string_view("the work saved before")).has_value());
  const auto before = core::readFile(path());
  EXPECT_FALSE(doSave(path(), *snapshot).has_value());
  EXPECT_EQ(core::readFile(path()), before) << "the file that was there is left whole";
}

TEST_F(WorkSaveTest, DamagedAndHostileFilesAreRefusedAndChangeNothing) {
  auto source = trayWithPhotos(2);
  auto trayArchive = source->archive();
  ASSERT_TRUE(trayArchive.has_value());
  auto goodPage = pageShowing(*source, {0, 1});
  auto valid = [&](core::KeyedArchiver& a, const char* version, const char* stage, const char* type) {
    if (version) a.encodeString("saveVer", version);
    if (stage) a.encodeString("stageType", stage);
    if (type) a.encodeString("photoType", type);
    a.encodeData("browseView", *trayArchive);
  };

  struct Case {
    const char* name;
    std::function<std::string()> makeFile;
  };
  const std::vector<Case> cases = {
      {"missing file", [&] { return path("absent.dat"); }},
      {"empty file",
       [&] {
         EXPECT_TRUE(core::writeFileAtomically(path("empty.dat"), std::string_view()).has_value());
         return path("empty.dat");
       }},
      {"not an archive",
       [&] {
         EXPECT_TRUE(
             core::writeFileAtomically(path("text.dat"), std::string_view("bplist00 garbage")).has_value());
         return path("text.dat");
       }},
      {"cut short",
       [&] {
         auto bytes =
             archiveSavedState(WorkSnapshot{EditorStage::Edit, PhotoType::Multi, *trayArchive, goodPage});
         EXPECT_TRUE(bytes.has_value());
         bytes->resize(bytes->size() / 2);
         EXPECT_TRUE(core::writeFileAtomically(path("cut.dat"), *bytes).has_value());
         return path("cut.dat");
       }},
      {"another version", [&] { return writeRaw([&](auto& a) { valid(a, "2.0.0.0", "Shake", "Multi"); }); }},
      {"no version", [&] { return writeRaw([&](auto& a) { valid(a, nullptr, "Shake", "Multi"); }); }},
      {"version of another type",
       [&] {
         return writeRaw([&](auto& a) {
           a.encodeInt("saveVer", 1);
           valid(a, nullptr, "Shake", "Multi");
         });
       }},
      {"unknown stage", [&] { return writeRaw([&](auto& a) { valid(a, "1.0.0.0", "Print", "Multi"); }); }},
      {"stage stored as a number",
       [&] {
         return writeRaw([&](auto& a) {
           a.encodeInt("stageType", 1);
           valid(a, "1.0.0.0", nullptr, "Multi");
         });
       }},
      {"no photo type", [&] { return writeRaw([&](auto& a) { valid(a, "1.0.0.0", "Shake", nullptr); }); }},
      {"unknown photo type",
       [&] { return writeRaw([&](auto& a) { valid(a, "1.0.0.0", "Shake", "Panorama"); }); }},
      {"Edit without a page",
       [&] { return writeRaw([&](auto& a) { valid(a, "1.0.0.0", "Edit", "Multi"); }); }},
      {"page of another class",
       [&] {
         return writeRaw([&](auto& a) {
           valid(a, "1.0.0.0", "Edit", "Multi");
           a.encodeObject("page", *goodPage->sections()[0]);
         });
       }},
      {"tray archive damaged",
       [&] {
         return writeRaw([&](auto& a) {
           a.encodeString("saveVer", "1.0.0.0");
           a.encodeString("stageType", "Shake");
           a.encodeString("photoType", "Multi");
           a.encodeData("browseView", core::Data{1, 2, 3});
         });
       }},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto tray = trayWithPhotos(1);
    const auto before = tray->photos();
    const LoadedWork work = doLoad(c.makeFile(), std::nullopt, *tray);
    EXPECT_EQ(work.stage, EditorStage::Shake);
    EXPECT_FALSE(work.page);
    EXPECT_FALSE(work.photoType.has_value());
    EXPECT_EQ(work.failure, localizedText("WORK_LOAD_FAILED"));
    EXPECT_EQ(tray->photos(), before) << "the tray is left as it was";
    // A stage asked for cannot be shown without a page either.
    EXPECT_EQ(doLoad(c.makeFile(), EditorStage::Edit, *tray).stage, EditorStage::Shake);
  }
}

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

TEST_F(WorkSaveTest, AFewKilobytesListingThousandsOfPhotosAreRefusedBeforeAnyDecoding) {
  // One 1024-pixel picture, listed again and again: the file (a binary property list that stores the
  // picture once and refers to it from every entry, as tests/fuzz/saved_state_corpus has it) is a few
  // kilobytes; decoding would make a copy of its pixels per entry.
  struct Case {
    const char* name;
    const char* file;
    const char* reason;
  };
  const Case cases[] = {
      {"2,000 photos", "two_thousand_photos_one_picture.bplist", "entries, more than"},
      // Within the count, but just over the pixel budget: twelve photos of the sample works' size (the
      // largest tray the program writes) with one pixel row more each.
      {"a full tray of the largest pictures", "full_tray_of_largest_pictures.bplist",
       "more than a tray holds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = std::string(QUILT_SOURCE_DIR) + "/tests/fuzz/saved_state_corpus/" + c.file;
    EXPECT_LT(fs::file_size(file), 16u * 1024) << "the picture is stored once";
    auto tray1 = trayWithPhotos(1);
    const auto photosBefore = tray1->photos();
    core::restartResidentPeak();
    const auto before = core::readProcessMemory();
    ASSERT_TRUE(before);
    const double start = threadSeconds();
    const LoadedWork work = doLoad(file, std::nullopt, *tray1);
    const double seconds = threadSeconds() - start;
    const auto after = core::readProcessMemory();
    ASSERT_TRUE(after);
    const int64_t grown = static_cast<int64_t>(after->residentPeak) - static_cast<int64_t>(before->resident);
    EXPECT_EQ(work.failure, localizedText("WORK_LOAD_FAILED"));
    EXPECT_EQ(tray1->photos(), photosBefore);
    EXPECT_LT(seconds, 0.1) << "processor time";
    EXPECT_LT(grown, int64_t{64} << 20) << "peak memory grown by " << grown << " bytes";
    auto state = readSavedStateFile(file);
    ASSERT_FALSE(state);
    EXPECT_NE(state.error().find(c.reason), std::string::npos) << state.error();
  }
}

TEST_F(WorkSaveTest, ThePixelBudgetHoldsTheLargestTrayTheProgramWritesAndNoMore) {
  // Twelve photos of a sample work's size, each with a thumbnail at the largest archived edge, as a Multi
  // tray opened from a sample and filled up holds at most; then the same with one pixel row more.
  struct Case {
    int height;
    bool admitted;
  };
  for (const Case c : {Case{quilt::kSamplePhotoHeight, true}, Case{quilt::kSamplePhotoHeight + 1, false}}) {
    SCOPED_TRACE(c.height);
    auto image = syntheticPhoto(quilt::kSamplePhotoWidth, c.height, 0.3);
    auto thumb = syntheticPhoto(PhotoNode::kMaxArchivedThumbEdge, PhotoNode::kMaxArchivedThumbEdge, 0.3);
    TraySnapshot tray{PhotoType::Multi, std::nullopt, WallpaperSubType::IPad, {}};
    for (int i = 0; i < quilt::maxPhotoCountForPhotoType(PhotoType::Multi); ++i)
      tray.photos.push_back(std::make_shared<const PhotoNode>(image, thumb, std::nullopt));
    // Each picture encoded once: the photos share them.
    std::map<gfx::ImagePtr, core::Data> encoded;
    auto archive = archiveTraySnapshot(tray, [&](const gfx::ImagePtr& picture) -> std::optional<core::Data> {
      if (!encoded.contains(picture)) encoded[picture] = *PhotoNode::encodePNGOf(picture);
      return encoded[picture];
    });
    ASSERT_TRUE(archive.has_value());
    auto checked = TrayContents::checkArchive(*archive);
    EXPECT_EQ(checked.has_value(), c.admitted);
    if (!c.admitted) {
      EXPECT_NE(checked.error().find("more than a tray holds"), std::string::npos) << checked.error();
    }
  }
}

TEST_F(WorkSaveTest, CellsNamingPhotosTheTrayLacksAreRefused) {
  // Written as a tray of three, the page's last cell shows photo 2; the file then gets a tray of two.
  auto three = trayWithPhotos(3);
  auto page = pageShowing(*three, {0, 2});
  auto two = trayWithPhotos(2)->archive();
  ASSERT_TRUE(two.has_value());
  ASSERT_TRUE(doSave(path(), WorkSnapshot{EditorStage::Edit, PhotoType::Multi, *two, page}).has_value());

  auto tray = std::make_shared<TrayContents>();
  const LoadedWork work = doLoad(path(), std::nullopt, *tray);
  EXPECT_EQ(work.stage, EditorStage::Shake) << "never the Edit stage without its page";
  EXPECT_FALSE(work.page);
  EXPECT_EQ(work.failure, localizedText("WORK_PAGE_LOAD_FAILED"));
  EXPECT_EQ(tray->getPhotoCount(), 2) << "the photos are kept";
}

// The save file is replaced atomically: a process killed at any point of a save leaves the old file or the
// new one, never a broken one.
TEST_F(WorkSaveTest, AKilledSaveLeavesTheOldOrTheNewFile) {
  const auto waitForTemporary = [this](std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
      for (const auto& entry : fs::directory_iterator(folder_))
        if (entry.path().filename().string().starts_with("save.dat.tmp-")) return;
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
  };
  // Two works told apart by their stage; large photos make each save take long enough to be cut.
  auto tray = trayWithPhotos(6, 900, 700);
  auto oldWork = snapshotOfWork(EditorStage::Shake, PhotoType::Multi, *tray, nullptr);
  auto newWork = snapshotOfWork(EditorStage::Edit, PhotoType::Multi, *tray, pageShowing(*tray, {0, 1, 2}));
  ASSERT_TRUE(oldWork && newWork);

  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(doSave(path(), *newWork).has_value());
  const auto oneSave = std::chrono::steady_clock::now() - started;
  const auto window = std::chrono::duration_cast<std::chrono::microseconds>(oneSave * 2).count() + 1;

  std::mt19937 random(20);
  int cutShort = 0;
  for (int trial = 0; trial < 50; ++trial) {
    SCOPED_TRACE(trial);
    ASSERT_TRUE(doSave(path(), *oldWork).has_value());
    // The child says when its first save is done: a forked copy of a large process first copies every
    // page it writes to, which makes that save far slower than the one timed above, so that kills timed
    // from the fork would seldom land in a write of the file.
    int firstSaved[2];
    ASSERT_EQ(pipe(firstSaved), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child saves the new work, then the old and the new again, until it is killed.
      close(firstSaved[0]);
      for (int i = 0;; ++i) {
        (void)doSave(path(), i % 2 == 0 ? *newWork : *oldWork);
        const char done = 1;
        if (i == 0) (void)!write(firstSaved[1], &done, 1);
      }
    }
    close(firstSaved[1]);
    char done = 0;
    const bool childSaved = read(firstSaved[0], &done, 1) == 1;
    close(firstSaved[0]);
    if (trial % 2 == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % window));
    } else {
      // The file is written in a small part of a save, which random kills seldom hit: every other kill
      // comes as soon as the child is seen writing it.
      waitForTemporary(std::chrono::seconds(30));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(childSaved);

    for (const auto& entry : fs::directory_iterator(folder_))
      cutShort += entry.path().filename().string().starts_with("save.dat.tmp-");
    auto state = readSavedStateFile(path());
    ASSERT_TRUE(state.has_value()) << state.error();
    EXPECT_TRUE(state->stage == EditorStage::Shake || state->stage == EditorStage::Edit);
    EXPECT_EQ(state->page != nullptr, state->stage == EditorStage::Edit);
    core::removeAbandonedTemporaries(path());
  }
  // The kills did land inside saves.
  EXPECT_GT(cutShort, 0);
}

}  // namespace
}  // namespace quilt::testing
