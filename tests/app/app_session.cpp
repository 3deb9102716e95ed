#include "tests/app/app_session.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include <cxxabi.h>

#include "platform/core/random.h"
#include "platform/core/run_loop.h"
#include "platform/media/camera.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/screen.h"
#include "shell/app_delegate.h"
#include "shell/program_screens.h"
#include "shell/tray_photo_sources.h"
#include "shell/wifi_export_panel.h"

namespace app_test {

namespace fs = std::filesystem;

namespace {

std::string makeRoadFolder() {
  const char* named = std::getenv("QUILT_APP_ROAD_DIR");
  const std::string root = named && *named ? named : (fs::current_path() / "app-road").string();
  // Set before anything of the application reads its folders or its device profile.
  setenv("XDG_DATA_HOME", (root + "/home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  if (!std::getenv("QUILT_BUNDLE_DIR")) setenv("QUILT_BUNDLE_DIR", QUILT_BUNDLE_DIR, 1);
  return root;
}

constexpr uint64_t kRoadSeed = 20;

// Set before main(), so the environment is in place before anything reads it.
const std::string& kRoot = roadFolder();

std::string className(const ui::View& view) {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(view).name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name ? name : typeid(view).name();
  std::free(name);
  return result;
}

bool shown(const ui::View& view) {
  return !view.isHidden() && view.alpha() > 0.01;
}

void collect(const std::shared_ptr<ui::View>& view, const std::function<bool(const ui::View&)>& match,
             std::vector<std::shared_ptr<ui::View>>& found) {
  if (!shown(*view)) return;
  if (match(*view)) found.push_back(view);
  for (const auto& subview : view->subviews()) collect(subview, match, found);
}

void describe(const std::shared_ptr<ui::View>& view, int depth, std::ostringstream& out) {
  const gfx::Rect frame = view->convertRectToView(view->bounds(), nullptr);
  out << std::string(depth * 2, ' ') << className(*view) << " tag=" << view->tag() << " (" << frame.minX()
      << "," << frame.minY() << " " << frame.width() << "x" << frame.height() << ")";
  if (!shown(*view)) out << " hidden";
  if (auto button = std::dynamic_pointer_cast<ui::Button>(view); button && !button->currentTitle().empty())
    out << " \"" << button->currentTitle() << "\"";
  if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && !label->text().empty())
    out << " \"" << label->text() << "\"";
  out << "\n";
  for (const auto& subview : view->subviews()) describe(subview, depth + 1, out);
}

void copyFile(const std::string& from, const fs::path& to) {
  fs::create_directories(to.parent_path());
  fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

}  // namespace

std::string roadFolder() {
  static const std::string root = makeRoadFolder();
  return root;
}

std::string picturesFolder() {
  return roadFolder() + "/Pictures";
}

void prepareFreshRoad(int scale) {
  const fs::path root = roadFolder();
  fs::remove_all(root);
  fs::create_directories(root / "home");
  fs::create_directories(root / "config" / "quiltorama");
  std::ofstream(root / "config" / "quiltorama" / "device.ini") << "scale=" << scale << "\nheight=480\n";
  std::ofstream(root / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << picturesFolder() << "\"\n";
  const std::string photos = std::string(QUILT_FIXTURE_DIR) + "/app/pictures/";
  copyFile(photos + "harbour.jpg", fs::path(picturesFolder()) / "harbour.jpg");
  copyFile(photos + "meadow.jpg", fs::path(picturesFolder()) / "meadow.jpg");
  copyFile(photos + "mountains.jpg", fs::path(picturesFolder()) / "Trip" / "mountains.jpg");
  copyFile(photos + "sunset.jpg", fs::path(picturesFolder()) / "Trip" / "sunset.jpg");
}

std::vector<std::shared_ptr<ui::View>> findAll(const std::shared_ptr<ui::View>& root,
                                               const std::function<bool(const ui::View&)>& match) {
  std::vector<std::shared_ptr<ui::View>> found;
  if (root) collect(root, match, found);
  return found;
}

std::shared_ptr<ui::Button> buttonTitled(const std::shared_ptr<ui::View>& root, const std::string& title) {
  auto found = findAll(root, [&](const ui::View& view) {
    auto button = dynamic_cast<const ui::Button*>(&view);
    return button && button->currentTitle() == title;
  });
  return found.empty() ? nullptr : std::static_pointer_cast<ui::Button>(found.back());
}

std::shared_ptr<ui::View> viewTagged(const std::shared_ptr<ui::View>& root, int tag) {
  auto found = findAll(root, [tag](const ui::View& view) { return view.tag() == tag; });
  return found.empty() ? nullptr : found.back();
}

std::string describeTree(const std::shared_ptr<ui::View>& root) {
  std::ostringstream out;
  if (root) describe(root, 0, out);
  return out.str();
}

AppSession::AppSession(int scale)
    : host_(std::make_unique<host::HeadlessHost>(scale, 480)),
      pasteboard_(std::make_shared<media::MemoryPasteboard>()),
      // No camera: the menu offers none.
      services_(std::make_unique<quilt::ProgramServices>(nullptr)) {}

AppSession::~AppSession() {
  if (launched_ && !terminated_) quit();
  // Lets the workers the application started hand back their results before the windows go.
  host_->advance(1);
  host_.reset();
  media::Pasteboard::setGeneral(nullptr);
}

void AppSession::launch() {
  // What main() does before the run loop starts, with the machine's services the road cannot use put
  // aside: no camera, the pasteboard of this test, and the posting services only where a road adds them.
  quilt::registerTrayPhotoSources(*services_->photoSources(), services_->camera());
  media::Pasteboard::setGeneral(pasteboard_);
  auto app = ui::Application::shared();
  auto screens = quilt::makeProgramScreens(quilt::makeWiFiExportPanel, *services_);
  app->setDelegate(std::make_shared<quilt::AppDelegate>(std::move(screens), std::move(services_)));
  app->finishLaunching();
  // The start-up seeds the random source from the clock; the road deals the same pages on every run.
  core::seedRandom(kRoadSeed);
  launched_ = true;
  host_->advance(0.05);
}

void AppSession::quit() {
  terminated_ = true;
  ui::Application::shared()->terminate();
  host_->runPending();
  ui::Application::shared()->reset();
}

std::shared_ptr<ui::Window> AppSession::window() const {
  return ui::Application::shared()->keyWindow();
}

gfx::Point AppSession::centerOf(const ui::View& view) {
  return view.convertRectToView(view.bounds(), nullptr).center();
}

void AppSession::tap(const std::shared_ptr<ui::View>& view) {
  ASSERT_TRUE(view) << "nothing to tap";
  const gfx::Point center = centerOf(*view);
  ASSERT_TRUE(ui::Screen::main().bounds().contains(center)) << "the view is off screen";
  host_->tap(center);
}

void AppSession::drag(gfx::Point from, gfx::Point to) {
  host_->drag(from, to);
}

void AppSession::holdAndDrag(gfx::Point from, gfx::Point to) {
  host_->touchDown(from);
  host_->advance(0.3);
  const int steps = 10;
  for (int i = 1; i <= steps; ++i) {
    host_->advance(0.03);
    host_->touchMove(from + (to - from) * (static_cast<double>(i) / steps));
  }
  host_->touchUp(to);
}

void AppSession::turnWithTwoFingers(gfx::Point center, double fromDistance, double toDistance,
                                    double fromAngle, double toAngle) {
  auto finger = [&](int index, double t) {
    const double half = (fromDistance + (toDistance - fromDistance) * t) / 2 * (index == 0 ? -1 : 1);
    const double angle = fromAngle + (toAngle - fromAngle) * t;
    return gfx::Point{center.x + half * std::cos(angle), center.y + half * std::sin(angle)};
  };
  host_->touchDown(finger(0, 0), 0);
  host_->advance(0.3);
  host_->touchDown(finger(1, 0), 1);
  const int steps = 8;
  for (int i = 1; i <= steps; ++i) {
    host_->advance(0.03);
    const double t = static_cast<double>(i) / steps;
    host_->touches({{0, finger(0, t), ui::TouchPhase::Moved}, {1, finger(1, t), ui::TouchPhase::Moved}});
  }
  host_->touches({{0, finger(0, 1), ui::TouchPhase::Ended}, {1, finger(1, 1), ui::TouchPhase::Ended}});
}

bool AppSession::waitFor(const std::function<bool()>& done, double limit) {
  return core::RunLoop::main().runUntil(done, limit);
}

bool AppSession::waitForScreen(const std::function<bool()>& done, double limit) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    core::RunLoop::main().runUntil(done, 0.02);
    host_->advance(0.02);
  }
  return true;
}

std::shared_ptr<ui::AlertView> AppSession::alert() const {
  for (const auto& window : ui::Application::shared()->windows()) {
    auto alerts = findAllOf<ui::AlertView>(window);
    for (const auto& alert : alerts)
      if (alert->isVisible()) return alert;
  }
  return nullptr;
}

void AppSession::answerAlert(int buttonIndex) {
  host_->advance(0.5);
  auto shownAlert = alert();
  ASSERT_TRUE(shownAlert) << "no alert on screen";
  auto button = shownAlert->buttonAtIndex(buttonIndex);
  ASSERT_TRUE(button) << "the alert has no button " << buttonIndex;
  tap(button);
  host_->advance(0.5);
}

}  // namespace app_test
