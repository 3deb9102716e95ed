// The Share stage on the headless screen: a window with a parent controller standing in for the editor's
// view, the share screen over it, a fake editor as its delegate, and recording stand-ins for the mail
// program, the photo library, the applications that open pictures and the printers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/app_state.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/enum_values.h"
#include "platform/core/device_profile.h"
#include "platform/core/paths.h"
#include "platform/core/random.h"
#include "platform/core/run_loop.h"
#include "platform/host/headless/headless_host.h"
#include "platform/media/mailer.h"
#include "platform/media/open_with.h"
#include "platform/media/photo_album.h"
#include "platform/media/printing.h"
#include "platform/ui/controls/action_sheet.h"
#include "platform/ui/screen.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "share/export_panel.h"
#include "share/share_view_controller.h"
#include "tests/share/share_test_environment.h"
#include "tests/share/share_view_test_support.h"

namespace share_test {

namespace fs = std::filesystem;

// The editor as far as the share screen sees it: pictures of known sizes, and what it was asked.
class FakeEditor : public quilt::ShareViewControllerDelegate {
 public:
  std::vector<std::pair<int, bool>> saveRequests;  // (kind, png)
  std::vector<int> shareRequests;
  std::vector<bool> gallerySaves;
  int goToGallery = 0;
  bool inGallery = false;

  gfx::ImagePtr requestSaveImage(int kind, bool png) override {
    saveRequests.emplace_back(kind, png);
    return solidPhoto(1024, 768);
  }
  gfx::ImagePtr requestShareImage(int code) override {
    shareRequests.push_back(code);
    return code == quilt::kShareInstagram ? solidPhoto(612, 612) : solidPhoto(800, 600);
  }
  bool requestIsInGallery() override { return inGallery; }
  void requestSaveToGallery(bool asNew) override { gallerySaves.push_back(asNew); }
  void requestGoToGallery() override { ++goToGallery; }
};

class RecordingMailer : public media::Mailer {
 public:
  bool canSend = true;
  std::optional<std::string> failure;
  std::vector<media::MailMessage> messages;

  bool canSendMail() override { return canSend; }
  void compose(const media::MailMessage& message, media::MailReply done) override {
    messages.push_back(message);
    core::RunLoop::main().post([done = std::move(done), error = failure] { done(error); });
  }
};

class FakeOpenWith : public media::OpenWithService {
 public:
  std::vector<media::Application> applications;
  std::vector<std::vector<std::string>> askedTypes;
  std::vector<std::pair<std::string, std::string>> opened;  // (application id, path)
  bool starts = true;

  std::vector<media::Application> applicationsForTypes(const std::vector<std::string>& types) override {
    askedTypes.push_back(types);
    return applications;
  }
  bool openFile(const std::string& id, const std::string& path) override {
    opened.emplace_back(id, path);
    return starts;
  }
};

// A print system whose printers write the job's PDF into a folder.
class PdfPrinters : public media::PrintService {
 public:
  explicit PdfPrinters(std::string folder) : folder_(std::move(folder)) {}
  std::vector<std::string> printers;
  media::PaperSize paper;
  std::vector<media::PrintJob> jobs;
  std::optional<media::PrintError> refusal;  // what the print system answers every job, when set

  std::vector<std::string> printerNames() override { return printers; }
  void printImage(const media::PrintJob& job, gfx::ImagePtr image, media::PrintReply done) override {
    jobs.push_back(job);
    auto written = media::writePrintPdf(pdfPath(jobs.size()), image, paper);
    std::optional<media::PrintError> error = refusal;
    if (!written) error = media::PrintError{"pdf", 1, written.error()};
    core::RunLoop::main().post([done = std::move(done), error] { done(error); });
  }
  std::string pdfPath(size_t job) const { return folder_ + "/job" + std::to_string(job) + ".pdf"; }

 private:
  std::string folder_;
};

// The Wi-Fi export panel as the share screen sees it: a plain view, made for the files it records, that the
// test closes as the user would.
class FakeExportPanel : public quilt::ExportPanel {
 public:
  FakeExportPanel(const gfx::Rect& frame, quilt::ExportFiles files, std::function<void(ui::View&)> done)
      : files(std::move(files)), view_(std::make_shared<ui::View>(frame)), done_(std::move(done)) {}
  std::shared_ptr<ui::View> view() const override { return view_; }
  void close() { done_(*view_); }

  const quilt::ExportFiles files;

 private:
  std::shared_ptr<ui::View> view_;
  std::function<void(ui::View&)> done_;
};

// A service view that records how the share screen treats it.
class RecordingServiceView : public quilt::ShareView {
 public:
  RecordingServiceView(const gfx::Rect& frame, std::string databasePath, bool wantsKeyboard)
      : ShareView(frame), databasePath(std::move(databasePath)) {
    setNeedInitialKeyboardOpen(wantsKeyboard);
  }
  std::string databasePath;
  std::vector<bool> keyboardCalls;
  void showKeyboard(bool show) override { keyboardCalls.push_back(show); }
};

// Every service with a recording view, as the application will have once they are all built.
inline std::shared_ptr<quilt::ShareServiceRegistry> everyService(
    std::vector<std::shared_ptr<RecordingServiceView>>* made) {
  auto registry = std::make_shared<quilt::ShareServiceRegistry>();
  for (int code = quilt::kShareTwitter; code <= quilt::kShareRenRen; ++code) {
    if (!quilt::shareServiceClassName(code)) continue;
    registry->add(code, [made](const gfx::Rect& frame, const std::string& path) {
      auto view = std::make_shared<RecordingServiceView>(frame, path, true);
      if (made) made->push_back(view);
      return view;
    });
  }
  return registry;
}

inline quilt::AppState soundRecordingState(std::vector<quilt::SoundEffect>* sounds) {
  quilt::AppState state;
  state.retinaDisplay = true;
  for (const quilt::SoundEffect sound : quilt::allEnumValues<quilt::SoundEffect>())
    state.soundIds[sound] = static_cast<quilt::SoundId>(quilt::enumIndex(sound) + 1);
  state.soundPlayer = [sounds](quilt::SoundId id) {
    sounds->push_back(static_cast<quilt::SoundEffect>(static_cast<int>(id) - 1));
  };
  return state;
}

class ShareScreen : public testing::Test {
 protected:
  virtual double screenHeight() const { return 480; }
  // The services the screen knows (none: the application before any service is built).
  virtual std::shared_ptr<quilt::ShareServiceRegistry> services() { return everyService(&serviceViews); }

  void SetUp() override {
    if (core::deviceProfile().screenHeight != screenHeight())
      GTEST_SKIP() << "needs the " << screenHeight() << "-point device profile";
    host = std::make_unique<host::HeadlessHost>(2, screenHeight());
    appState = std::make_unique<quilt::ScopedAppState>(soundRecordingState(&sounds));
    quilt::setBoolDefault(quilt::kSoundEffectsKey, true);
    core::seedRandom(5);
    scratch = scratchRoot() + "/share-screen";
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    fs::remove_all(core::documentsDirectory() + "/local/gallery");
    setOnline(true);

    window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    parent = std::make_shared<ui::ViewController>();
    window->setRootViewController(parent);
    parent->view()->setBackgroundColor(gfx::Color::fromRGB255(111, 183, 233));

    editor = std::make_shared<FakeEditor>();
    mailer = std::make_shared<RecordingMailer>();
    album = std::make_shared<media::FolderPhotoAlbum>(scratch + "/Pictures/Quiltorama");
    openWith = std::make_shared<FakeOpenWith>();
    printers = std::make_shared<PdfPrinters>(scratch);
    share = quilt::ShareViewController::create();
    share->setParentController(parent);
    share->setDelegate(editor);
    share->setServices(services());
    share->setMailer(mailer);
    share->setPhotoAlbum(album);
    share->setOpenWithService(openWith);
    share->setPrintService(printers);
    share->setExportPanelMaker([this](const gfx::Rect& frame, const quilt::ExportFiles& files, auto done) {
      exportPanels.push_back(std::make_shared<FakeExportPanel>(frame, files, std::move(done)));
      return exportPanels.back();
    });
    share->setGuideMessagePresenter(
        [this](const std::shared_ptr<ui::View>&, const std::string& message) { guides.push_back(message); });
    share->initViewWithFrame(ui::Screen::main().bounds());
    parent->view()->addSubview(share->view());
    host->runPending();
  }

  void TearDown() override {
    if (!host) return;
    host->advance(3);
    share.reset();
    window.reset();
    parent.reset();
    quilt::setReachabilityService({});
    appState.reset();
    host.reset();
  }

  // Shows the buttons as the editor does when the Share stage opens.
  void showButtons() {
    share->showButtonsWithDelay(true, 0, nullptr);
    host->advance(1.5);
  }
  void tap(const ui::View& view) {
    const gfx::Rect frame = view.convertRectToView(view.bounds(), nullptr);
    host->tap(frame.center());
    host->runPending();
  }
  void tapCode(int code) {
    auto button = share->buttonForCode(code);
    ASSERT_TRUE(button) << "no button for code " << code;
    if (code < quilt::kDeviceTargetCount) {
      // The strip scrolls as far as it must for the button to be in view.
      const auto& strip = share->scrollView();
      const double maxOffset = strip->contentSize().width - strip->bounds().width();
      strip->setContentOffset(
          {std::clamp(button->frame().maxX() - strip->bounds().width(), 0.0, maxOffset), 0});
    }
    tap(*button);
  }
  std::shared_ptr<ui::AlertView> alert() {
    host->advance(0.5);
    return findAlert(window);
  }
  // The alert's title and message ("" for none), then its button at the index is pressed and the clock
  // runs on for `after` seconds.
  std::string answerAlert(int index, double after = 0.5) {
    auto shown = alert();
    if (!shown) return "";
    const std::string text = shown->title() + "|" + shown->message();
    tap(*shown->buttonAtIndex(index));
    host->advance(after);
    return text;
  }
  std::shared_ptr<ui::ActionSheet> actionSheet() {
    host->advance(0.5);
    std::function<std::shared_ptr<ui::ActionSheet>(const std::shared_ptr<ui::View>&)> find =
        [&](const std::shared_ptr<ui::View>& view) -> std::shared_ptr<ui::ActionSheet> {
      if (auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(view)) return sheet;
      for (const auto& sub : view->subviews())
        if (auto sheet = find(sub)) return sheet;
      return nullptr;
    };
    return find(window);
  }
  // Runs the virtual clock and real time until done() holds (workers answer on the main loop).
  bool waitFor(const std::function<bool()>& done, double seconds = 20) {
    for (int i = 0; i < seconds * 20 && !done(); ++i) {
      host->advance(0.05);
      core::RunLoop::main().runUntil(done, 0.05);
    }
    return done();
  }

  std::unique_ptr<host::HeadlessHost> host;
  std::unique_ptr<quilt::ScopedAppState> appState;
  std::vector<quilt::SoundEffect> sounds;
  std::vector<std::string> guides;
  std::vector<std::shared_ptr<RecordingServiceView>> serviceViews;
  std::string scratch;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ViewController> parent;
  std::shared_ptr<FakeEditor> editor;
  std::shared_ptr<RecordingMailer> mailer;
  std::shared_ptr<media::FolderPhotoAlbum> album;
  std::shared_ptr<FakeOpenWith> openWith;
  std::shared_ptr<PdfPrinters> printers;
  std::vector<std::shared_ptr<FakeExportPanel>> exportPanels;  // the Wi-Fi export panels made, in order
  std::shared_ptr<quilt::ShareViewController> share;
};

class TallShareScreen : public ShareScreen {
 protected:
  double screenHeight() const override { return 568; }
};

}  // namespace share_test
