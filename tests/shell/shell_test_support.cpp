#include "tests/shell/shell_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/paths.h"
#include "platform/core/property_list.h"
#include "platform/core/run_loop.h"
#include "platform/ui/application.h"
#include "shell/store_links.h"
#include "shell/user_defaults_registry.h"
#include "tests/core/scratch_folder.h"

namespace shell_test {

namespace {

namespace fs = std::filesystem;

int requestedHeight() {
  const char* height = std::getenv("QUILT_TEST_SCREEN_HEIGHT");
  return height && std::string(height) == "568" ? 568 : 480;
}

std::string makeScratch() {
  const std::string root = quilt_test::makeScratchHome("shell-tests");
  if (!std::getenv("QUILT_BUNDLE_DIR")) setenv("QUILT_BUNDLE_DIR", QUILT_BUNDLE_DIR, 1);
  fs::create_directories(root + "/config/quiltorama");
  std::ofstream(root + "/config/quiltorama/device.ini") << "scale=2\nheight=" << requestedHeight() << "\n";
  if (!core::ensureHomeDirectories()) std::abort();
  return root;
}

// Set before main(), so the environment is in place before anything reads it.
const std::string& kScratch = scratchRoot();

}  // namespace

const std::string& scratchRoot() {
  static const std::string root = makeScratch();
  return root;
}

int screenHeight() {
  return requestedHeight();
}

void resetApplicationData() {
  core::UserDefaults& defaults = core::UserDefaults::standard();
  for (const auto& entry : quilt::registeredDefaults()) defaults.remove(entry.key);
  for (const char* key : {"LastUsedVersionKey", quilt::kStoreHostSetting, quilt::kStoreAppPageSetting,
                          quilt::kStoreReviewPageSetting})
    defaults.remove(key);
  (void)defaults.synchronize();
  std::error_code ec;
  fs::remove_all(core::documentsDirectory(), ec);
  fs::remove_all(core::temporaryDirectory(), ec);
  if (!core::ensureHomeDirectories()) std::abort();
}

core::Dictionary settingsOnDisk() {
  core::UserDefaults fresh(core::UserDefaults::standard().filePath());
  core::Dictionary values;
  for (const auto& entry : quilt::registeredDefaults())
    if (auto value = fresh.object(entry.key)) values[entry.key] = *value;
  if (auto version = fresh.object("LastUsedVersionKey")) values["LastUsedVersionKey"] = *version;
  return values;
}

void tapView(host::HeadlessHost& host, const std::shared_ptr<ui::View>& view) {
  ASSERT_TRUE(view);
  const gfx::Rect frame = view->convertRectToView(view->bounds(), nullptr);
  host.tap(frame.center());
}

std::shared_ptr<ui::AlertView> visibleAlert() {
  for (const auto& window : ui::Application::shared()->windows()) {
    std::vector<std::shared_ptr<ui::AlertView>> alerts;
    collectViews(window, alerts);
    for (const auto& alert : alerts)
      if (alert->isVisible()) return alert;
  }
  return nullptr;
}

void answerAlert(host::HeadlessHost& host, int buttonIndex) {
  host.advance(0.5);
  auto alert = visibleAlert();
  ASSERT_TRUE(alert) << "no alert on screen";
  auto button = alert->buttonAtIndex(buttonIndex);
  ASSERT_TRUE(button) << "the alert has no button " << buttonIndex;
  tapView(host, button);
  host.advance(0.5);
}

}  // namespace shell_test
