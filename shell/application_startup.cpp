/*
 * Carries out the start-up and shutdown routines. initializeApplication fills a local AppState
 * (memory level, retina flag, handle images, sound effects, PIP-notice flag) while settings,
 * language, folders, the account store and the launch counters are prepared. It installs the state
 * only once all of that is done; the archive classes, reachability, the rating store's host and
 * the template catalogue follow. File and settings failures are logged, not returned, and only a
 * missing account store is reported back. finalizeApplication releases the handle images and the
 * catalogue.
 */
#include "shell/application_startup.h"

#include <cinttypes>
#include <cstdlib>
#include <ctime>

#include "foundation/app_state.h"
#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/device_checks.h"
#include "foundation/enum_names.h"
#include "foundation/file_utilities.h"
#include "foundation/localized_text.h"
#include "foundation/name_lookup.h"
#include "foundation/network_checks.h"
#include "foundation/reachability.h"
#include "foundation/sound_effects.h"
#include "foundation/ui/image_helpers.h"
#include "foundation/working_files.h"
#include "model/page.h"
#include "model/template/template_catalogue.h"
#include "platform/core/device_profile.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/user_defaults.h"
#include "platform/graphics/text.h"
#include "share/kit/account_store.h"
#include "shell/launch_counters.h"
#include "shell/store_links.h"
#include "shell/user_defaults_registry.h"

namespace quilt {

namespace {

// Logs only failed statuses, prefixed with the step's name.
void logFailure(const char* what, const core::IoStatus& status) {
  if (!status) core::log("%s: %s", what, status.error().c_str());
}

void loadHandleImages(AppState& state) {
  for (size_t index = 0; index < kHandleImageNames.size(); ++index)
    state.handleImages[index] = loadImage(kHandleImageNames[index]);
}

void seedRandomGenerators() {
  // Seeds both the C generator and the platform's generator from the current second.
  const auto now = static_cast<uint64_t>(std::time(nullptr));
  std::srand(static_cast<unsigned>(now));
  core::seedRandom(now);
}

}  // namespace

int memoryLevelFor(uint64_t physicalMemory, int processorCount) {
  // 2 GB gives 3. At 512 MB, one processor gives 2 and two give 3. Exactly 500,000,000 bytes falls
  // through to 1.
  if (physicalMemory > 1'000'000'000ULL) return 3;
  if (physicalMemory > 500'000'000ULL) return processorCount > 1 ? 3 : 2;
  if (physicalMemory > 250'000'000ULL) return 1;
  return 0;
}

int measureDeviceMemoryLevel() {
  const core::DeviceProfile& profile = core::deviceProfile();
  const int level = memoryLevelFor(profile.physicalMemory, profile.cpuCount);
  core::log("ramsize: %" PRIu64 ", core:%d, level: %d", profile.physicalMemory, profile.cpuCount, level);
  return level;
}

int applyLanguageSetting() {
  const std::optional<core::Value> setting = objectDefault(kLanguageSettingKey);
  // With no stored setting the answer is -1 and nothing changes.
  if (!setting) return -1;
  const std::string* name = setting->asString();
  // A stored value that isn't a string is looked up as no name.
  const int index =
      indexOfName(name ? std::optional<std::string_view>(*name) : std::nullopt, kLanguageSettingNames);
  // The codes sit one behind the names: index 1 sets kLanguageCodes[0], while 0 and -1 set
  // nothing.
  if (index >= 1) setLanguageOverride(std::string(kLanguageCodes[index - 1]));
  return index;
}

void createWorkingDirectories() {
  logFailure("prepareDownloadDirectories", prepareDownloadDirectories());
  logFailure("local/current", createDirectoryIfNeeded(documentPath("local/current")));
  logFailure("local/gallery", createDirectoryIfNeeded(documentPath("local/gallery")));
}

StartupProblems initializeApplication(const std::shared_ptr<media::SoundService>& sound) {
  StartupProblems problems;
  logMemoryUsage("app start");
  seedRandomGenerators();

  AppState state;
  state.deviceMemoryLevel = measureDeviceMemoryLevel();
  state.retinaDisplay = isRetina();
  core::log("device ram level: %d, retina: %d", state.deviceMemoryLevel, state.retinaDisplay ? 1 : 0);
  loadHandleImages(state);

  // Preferences come first, because the language lookup and the launch counters below read them.
  initializePreferences();
  applyLanguageSetting();
  // Han characters take the glyph forms of the language the texts are in, chosen or the desktop's.
  gfx::setTextLanguage(textLanguage());
  createWorkingDirectories();
  // Only recorded here; the application delegate shows the alert once its window is up.
  problems.accountStoreMissing = !installAccountStore();
  loadSoundEffects(state, sound);
  state.needsPIPChangeNotice = updateLaunchCounters();
  // Written out now so the counters just advanced are kept; a failure is only logged.
  const auto saved = core::UserDefaults::standard().synchronize();
  if (!saved) core::log("The launch counters were not saved: %s", saved.error().c_str());
  // Installed only after every field is filled, the PIP-notice flag included.
  installAppState(std::move(state));

  registerPageArchiveClasses();
  installReachabilityService();
  setRatingStoreHost(storeHost());
  buildTemplateCatalogue();
  return problems;
}

// The application delegate's destructor calls this only after initializeApplication has run.
void finalizeApplication() {
  releaseHandleImages();
  releaseTemplateCatalogue();
}

}  // namespace quilt
