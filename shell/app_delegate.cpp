/*
 * Runs start-up, opens the window with the home screen's controller and shows any start-up problem
 * once the window is visible. The destructor first drops the window and then the factory, and
 * closes the services. It finalizes the application and synchronizes the settings only if
 * launching got as far as start-up, and a failed save is only logged.
 */
#include "shell/app_delegate.h"

#include "foundation/localized_text.h"
#include "foundation/ui/alerts.h"
#include "platform/core/log.h"
#include "platform/core/notification_center.h"
#include "platform/core/user_defaults.h"
#include "platform/ui/screen.h"
#include "shell/quiltorama_controller.h"
#include "tray/quiltorama_window.h"

namespace quilt {

namespace {

constexpr int kStartupProblemAlert = 10;

}  // namespace

AppDelegate::AppDelegate(std::shared_ptr<HomeScreenFactory> factory,
                         std::unique_ptr<ProgramServices> services)
    : services_(std::move(services)), factory_(std::move(factory)) {}

AppDelegate::~AppDelegate() {
  window_.reset();
  factory_.reset();
  if (services_) services_->close();
  // If the application never launched, there is nothing to finalize or save.
  if (!initialized_) return;
  finalizeApplication();
  const auto saved = core::UserDefaults::standard().synchronize();
  if (!saved) core::log("The settings were not saved at termination: %s", saved.error().c_str());
}

void AppDelegate::applicationDidFinishLaunching(ui::Application&) {
  // Without services the sound service passed in is null.
  const StartupProblems problems = initializeApplication(services_ ? services_->sound() : nullptr);
  // Set straight after start-up, so the destructor knows finalizeApplication is owed.
  initialized_ = true;

  // The shake-aware window: a shake reaches the tray, a touch closes an open guide.
  window_ = QuiltoramaWindow::initWithFrame(ui::Screen::main().bounds());
  window_->setBackgroundColor(gfx::Color::clear());
  window_->setRootViewController(std::make_shared<QuiltoramaController>(factory_));
  window_->makeKeyAndVisible();

  // Start-up only records this problem; the alert is raised here, after the window is made key and
  // visible.
  if (problems.accountStoreMissing)
    showAlert(kStartupProblemAlert, localizedText("WARNING"), localizedText("ACCOUNT_STORE_FAILED"), nullptr,
              std::nullopt);
}

void AppDelegate::applicationWillTerminate(ui::Application&) {
  // Listeners get the save notification before the process ends.
  core::NotificationCenter::defaultCenter().post(kSaveNotification);
}

void AppDelegate::applicationDidReceiveMemoryWarning(ui::Application&) {
  core::log("applicationDidReceiveMemoryWarning");
}

}  // namespace quilt
