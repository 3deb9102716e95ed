// The editor screen keeping its work: resumed at the same stage with the same page after termination, a
// damaged file told to the user, the work removed when the user goes home, and the share screen's
// renderings and gallery save through the editor.
#include <algorithm>
#include <filesystem>

#include "editor/collage_renderer.h"
#include "foundation/file_utilities.h"
#include "foundation/localized_text.h"
#include "foundation/working_files.h"
#include "platform/core/files.h"
#include "platform/core/notification_center.h"
#include "tests/editor/editor_screen_fixture.h"

namespace editor_test {
namespace {

namespace fs = std::filesystem;
using quilt::EditorStage;
using quilt::PhotoType;
using quilt::StageBar;

class EditorWorkTest : public EditorScreen {
 protected:
  void SetUp() override {
    EditorScreen::SetUp();
    ASSERT_TRUE(quilt::removeSavedState().has_value());
  }
  // Opens the stored work as the home screen does on a resume (stage -1: as saved).
  void reopen(int stage = -1, const std::function<void()>& beforeOpening = nullptr) {
    waitForLoading();
    home->dismissViewController(false);
    std::weak_ptr<quilt::EditorController> closed = editor;
    editor.reset();
    ASSERT_FALSE(closed.lock()) << "the old editor is gone and saves no more";
    if (beforeOpening) beforeOpening();
    editor = quilt::EditorController::create();
    editor->setDelegate(home);
    editor->setLoadFromFileToStage(quilt::savedStatePath(), stage);
    editor->setPhotoSources(std::make_shared<quilt::PhotoSourceRegistry>());
    editor->setPasteboard(std::make_shared<media::MemoryPasteboard>());
    home->presentViewController(editor, false);
    host->runPending();
    host->advance(0.6);
  }
};

TEST_F(EditorWorkTest, ATerminatedWorkResumesAtItsStageWithItsPage) {
  open(PhotoType::Grid);
  loadPhotos(4);
  tapStage(StageBar::kEditTag);
  ASSERT_EQ(editor->stage(), EditorStage::Edit);
  canvas().page()->setFramePinking(quilt::FramePinking::Cloud);
  core::NotificationCenter::defaultCenter().post("save");
  ASSERT_TRUE(fs::exists(quilt::savedStatePath()));

  reopen();
  EXPECT_EQ(editor->stage(), EditorStage::Edit);
  EXPECT_EQ(editor->photoType(), PhotoType::Grid);
  EXPECT_EQ(trayContents().getPhotoCount(), 4);
  ASSERT_TRUE(canvas().page());
  EXPECT_EQ(canvas().page()->framePinking(), quilt::FramePinking::Cloud);
  EXPECT_EQ(canvas().page()->getEffectiveImageCount(), 4);
  EXPECT_FALSE(visibleAlert());

  // Going home removes it: nothing is offered at the next start.
  editor->returnHome();
  EXPECT_FALSE(fs::exists(quilt::savedStatePath()));
  host->advance(quilt::WorkAutoSave::kDelay * 2);
  EXPECT_FALSE(fs::exists(quilt::savedStatePath()));
}

TEST_F(EditorWorkTest, LeavingEditSavesAndADamagedFileIsToldAndOpensOnShake) {
  open(PhotoType::Grid);
  loadPhotos(2);
  tapStage(StageBar::kEditTag);
  tapStage(StageBar::kShareTag);
  ASSERT_TRUE(core::RunLoop::main().runUntil([] { return fs::exists(quilt::savedStatePath()); }, 10))
      << "saved on leaving the Edit stage";

  reopen(2, [] {
    ASSERT_TRUE(core::writeFileAtomically(quilt::savedStatePath(), std::string_view("bplist00 not a work")));
  });
  EXPECT_EQ(editor->stage(), EditorStage::Shake);
  auto alert = visibleAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), quilt::localizedText("WORK_LOAD_FAILED"));
}

// The alerts on screen with the tag.
int alertsTagged(const std::shared_ptr<ui::View>& root, int tag) {
  int count = 0;
  std::function<void(const std::shared_ptr<ui::View>&)> search = [&](const std::shared_ptr<ui::View>& view) {
    if (auto alert = std::dynamic_pointer_cast<ui::AlertView>(view); alert && alert->isVisible())
      count += alert->tag() == tag;
    for (const auto& sub : view->subviews()) search(sub);
  };
  search(root);
  return count;
}

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST_F(EditorWorkTest, AFailedSaveOfAnUnchangedWorkIsRetriedAndToldOnce) {
  open(PhotoType::Grid);
  loadPhotos(2);
  tapStage(StageBar::kEditTag);
  quilt::WorkAutoSave& saves = *editor->workSave();
  host->advance(quilt::WorkAutoSave::kDelay);
  ASSERT_TRUE(core::RunLoop::main().runUntil([] { return fs::exists(quilt::savedStatePath()); }, 10));
  const auto kept = core::readFile(quilt::savedStatePath());
  auto wait = [](const std::function<bool()>& done) { return core::RunLoop::main().runUntil(done, 10); };
  constexpr int kTag = quilt::EditorController::kWorkSaveFailedAlert;

  // The disk fills up; the page changes once and then stays as it is.
  struct FaultCleared {
    ~FaultCleared() { core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::None); }
  } clearAtEnd;
  core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::Sync);
  canvas().page()->setFramePinking(quilt::FramePinking::Wave);
  host->advance(quilt::WorkAutoSave::kDelay);
  ASSERT_TRUE(wait([&] { return saves.retryPending(); })) << "the first failure waits for its next try";
  EXPECT_EQ(alertsTagged(window, kTag), 0) << "one failure is not told";

  host->advance(quilt::WorkAutoSave::kDelay);  // the next try, with nothing changed
  ASSERT_TRUE(wait([&] { return alertsTagged(window, kTag) == 1; })) << "the second failure is told";
  EXPECT_EQ(visibleAlert()->message(), quilt::localizedText("WORK_SAVE_FAILED"));
  // The tries after it, each twice as long after the one before (advancing by the back-off itself keeps the
  // virtual clock, and the frames drawn on the way, short). Every try writes the unchanged work again, and
  // its failure is logged by the writer; a try that did not run leaves the next one pending all along.
  constexpr int kTries = 3;
  ::testing::internal::CaptureStderr();
  double backOff = 2 * quilt::WorkAutoSave::kDelay;
  for (int i = 0; i < kTries; ++i, backOff *= 2) {
    host->advance(backOff);
    EXPECT_TRUE(wait([&] { return saves.retryPending(); })) << "try " << i;
  }
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(occurrences(log, "] work save: "), kTries) << log;
  EXPECT_EQ(alertsTagged(window, kTag), 1) << "told once, however often it fails";
  EXPECT_EQ(core::readFile(quilt::savedStatePath()), kept) << "the last save is whole";
  ASSERT_TRUE(saves.retryPending()) << "still trying while the work is open";

  // Space again: the next try writes the page kept since.
  core::setAtomicWriteFaultForTesting(core::AtomicWriteFault::None);
  host->advance(std::min(backOff, quilt::WorkAutoSave::kMaxRetryDelay));
  ASSERT_TRUE(wait([&] {
    auto state = quilt::readSavedStateFile(quilt::savedStatePath());
    return state && state->page && state->page->framePinking() == quilt::FramePinking::Wave;
  }));
  EXPECT_TRUE(wait([&] { return !saves.retryPending(); }));
}

TEST_F(EditorWorkTest, TheShareScreensRequestsRenderAndSaveTheWork) {
  open(PhotoType::Grid);
  loadPhotos(3);
  tapStage(StageBar::kEditTag);
  tapStage(StageBar::kShareTag);
  auto square = editor->requestShareImage(quilt::kShareTargetInstagram);
  ASSERT_TRUE(square);
  EXPECT_EQ(square->pixelWidth(), 612);
  quilt::setObjectDefault(quilt::kSaveQualityKey, core::Value("Middle"));
  auto saved = editor->requestSaveImage(0, true);
  quilt::setObjectDefault(quilt::kSaveQualityKey, std::nullopt);
  ASSERT_TRUE(saved);
  EXPECT_EQ(std::max(saved->pixelWidth(), saved->pixelHeight()), 640);
  EXPECT_EQ(editor->requestBackgroundColor(), canvas().page()->bgColor());

  EXPECT_FALSE(editor->requestIsInGallery());
  editor->requestSaveToGallery(true);
  EXPECT_TRUE(editor->requestIsInGallery());
  const std::string entry = quilt::documentPath(*canvas().page()->root());
  for (const char* file : {"save.dat", "image.png", "thumb.png", "meta.plist"})
    EXPECT_TRUE(fs::exists(entry + "/" + file)) << file;
  EXPECT_FALSE(visibleAlert());
  host->advance(1);
  EXPECT_EQ(editor->progress()->alpha(), 0) << "the overlay went with the work";
}

}  // namespace
}  // namespace editor_test
