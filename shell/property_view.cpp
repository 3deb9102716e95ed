/*
 * Builds the settings screen and moves values between the stored settings and the table's rows.
 * create() runs initializePreferences before anything reads a key. createUI() then wraps a
 * PropertyController's table in a black navigation bar, and loadData() copies each stored value
 * into the row found by its type and sub-type. When Done is tapped, saveData() writes every row
 * back and the owner hears propertyViewDidEnd. The owner can then ask the is…Changed queries,
 * which compare rows with what loadData saw or with the cells' own change flags.
 */
#include "shell/property_view.h"

#include <algorithm>
#include <tuple>

#include "foundation/defaults_access.h"
#include "foundation/defaults_keys.h"
#include "foundation/enum_names.h"
#include "foundation/enum_values.h"
#include "foundation/name_lookup.h"
#include "platform/core/log.h"
#include "platform/ui/controls/navigation_bar.h"
#include "shell/settings_saving.h"
#include "shell/user_defaults_registry.h"

namespace quilt {

namespace {

// The themes of the direct-camera row, by segment.
constexpr std::array<const char*, 3> kDirectCameraThemes = {kThemeMultiPhotoValue, kThemeWidePhotoValue,
                                                            kThemeGridPhotoValue};

int qualityIndex(const char* key) {
  // Anything but the three named sizes counts as Custom.
  const std::optional<std::string> stored = stringDefault(key);
  // A missing key gives nullopt without a lookup, and an unknown name gives nullopt quietly, so
  // both end up as Custom.
  const auto quality = stored ? enumFromNameQuiet<OutputQuality>(*stored) : std::nullopt;
  return enumIndex(quality.value_or(OutputQuality::Custom));
}

// A stored size brought into the range a row can show.
int storedSize(const char* key) {
  const int64_t size = intDefault(key);
  // Read as 64 bits so that large values are clamped, not truncated: a stored 5000000 becomes
  // 1048576 (1 << 20), and -3 becomes 0.
  return static_cast<int>(std::clamp<int64_t>(size, 0, 1 << 20));
}

// When archiving fails, the key keeps its earlier value and only a log line records it; saveData's
// result does not reflect this.
void storeColor(const char* key, const gfx::Color& color) {
  const auto data = archivedColorData(color);
  if (data)
    setObjectDefault(key, core::Value(*data));
  else
    core::log("%s not archived: %s", key, data.error().c_str());
}

}  // namespace

std::shared_ptr<PropertyView> PropertyView::create(const gfx::Rect& frame) {
  initializePreferences();
  auto view = std::make_shared<PropertyView>(frame);
  // Runs after make_shared, not in the constructor, because it hands sharedView() to the table
  // controller as its delegate. It must also come before loadData, which looks up cells through
  // tableController_.
  view->createUI();
  view->loadData();
  return view;
}

PropertyView::PropertyView(const gfx::Rect& frame) : ui::View(frame) {}

void PropertyView::createUI() {
  tableController_ = PropertyController::create();
  // The table controller holds this view weakly, so the view's ownership of tableController_ makes
  // no cycle.
  tableController_->setDelegate(std::static_pointer_cast<PropertyView>(sharedView()));
  tableController_->tableView()->reloadData();
  controller_ = ui::NavigationController::create(tableController_);
  auto bar = controller_->navigationBar();
  bar->setBarStyle(ui::BarStyle::Black);
  bar->setTintColor(gfx::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1});
  bar->setTranslucent(false);
  auto navigationView = controller_->view();
  navigationView->setFrame(bounds());
  addSubview(navigationView);
}

std::shared_ptr<PropertyCell> PropertyView::cell(int type, int subType) const {
  return tableController_->getCellWithTypeSubType(type, subType);
}

// Each row looked up here must exist, since the returned cell is used without a null check.
void PropertyView::loadData() {
  // Sub-types 0 and 2 of the sizes section are the upload and save rows; saveData walks the same
  // pair.
  auto upload = cell(PropertyCell::kSizes, 0);
  upload->setCustomSize(storedSize(kUploadCustomSizeKey));
  upload->setInitialSegmentIndex(qualityIndex(kUploadQualityKey));
  auto save = cell(PropertyCell::kSizes, 2);
  save->setCustomSize(storedSize(kSaveCustomQualityKey));
  save->setInitialSegmentIndex(qualityIndex(kSaveQualityKey));

  cell(PropertyCell::kCamera, 0)->switchControl()->setOn(boolDefault(kAutoSaveInCameraKey));
  cell(PropertyCell::kCamera, 1)->switchControl()->setOn(boolDefault(kDirectCameraKey));
  // Kept so that isEnableZoomChanged compares against the value shown at load, not against the
  // stored one.
  oldEnableZoom_ = boolDefault(kEnableZoomCanvasKey);
  cell(PropertyCell::kOther, 0)->switchControl()->setOn(oldEnableZoom_);
  cell(PropertyCell::kOther, 1)->switchControl()->setOn(boolDefault(kGuideMessageKey));
  cell(PropertyCell::kOther, 2)->switchControl()->setOn(boolDefault(kSoundEffectsKey));

  // A negative index means the theme is missing or unknown; it then falls back to the first
  // segment, the multi-photo theme.
  const int theme = indexOfNameQuiet(stringDefault(kDirectCameraThemeKey), kDirectCameraThemes);
  cell(PropertyCell::kCamera, 2)->segment()->setSelectedSegmentIndex(theme < 0 ? 0 : theme);

  // Colours fall back to white when no archived colour is stored or it cannot be read back.
  cell(PropertyCell::kBackgroundColor, 0)
      ->setColor(archivedObjectDefault(kBackgroundColorKey).value_or(gfx::Color::white()));
  cell(PropertyCell::kFrameColor, 0)
      ->setColor(archivedObjectDefault(kFrameBorderColorKey).value_or(gfx::Color::white()));
}

bool PropertyView::saveData() {
  for (const auto& [subType, qualityKey, sizeKey] : {std::tuple{0, kUploadQualityKey, kUploadCustomSizeKey},
                                                     std::tuple{2, kSaveQualityKey, kSaveCustomQualityKey}}) {
    auto row = cell(PropertyCell::kSizes, subType);
    const int index = row->segment()->selectedSegmentIndex();
    // A segment index outside kQualityNames, such as -1 when none is selected, leaves the stored
    // quality untouched. The custom size below is still written.
    if (index >= 0 && index < static_cast<int>(kQualityNames.size()))
      setObjectDefault(qualityKey, core::Value(kQualityNames[index]));
    setIntDefault(sizeKey, row->customSize());
  }
  setBoolDefault(kAutoSaveInCameraKey, cell(PropertyCell::kCamera, 0)->switchControl()->isOn());
  setBoolDefault(kDirectCameraKey, cell(PropertyCell::kCamera, 1)->switchControl()->isOn());
  const int theme = cell(PropertyCell::kCamera, 2)->segment()->selectedSegmentIndex();
  // An out-of-range theme segment likewise keeps the stored theme.
  if (theme >= 0 && theme < static_cast<int>(kDirectCameraThemes.size()))
    setObjectDefault(kDirectCameraThemeKey, core::Value(kDirectCameraThemes[theme]));
  storeColor(kBackgroundColorKey, cell(PropertyCell::kBackgroundColor, 0)->selectedColor());
  storeColor(kFrameBorderColorKey, cell(PropertyCell::kFrameColor, 0)->selectedColor());
  setBoolDefault(kEnableZoomCanvasKey, cell(PropertyCell::kOther, 0)->switchControl()->isOn());
  setBoolDefault(kGuideMessageKey, cell(PropertyCell::kOther, 1)->switchControl()->isOn());
  setBoolDefault(kSoundEffectsKey, cell(PropertyCell::kOther, 2)->switchControl()->isOn());
  // The result reports only whether saveSettings wrote the settings.
  return saveSettings();
}

void PropertyView::propertyControllerDoneClicked() {
  // The save result is ignored: the owner is told even when writing failed.
  saveData();
  if (auto delegate = delegate_.lock()) delegate->propertyViewDidEnd(*this);
}

bool PropertyView::isBackgroundColorChanged() const {
  return cell(PropertyCell::kBackgroundColor, 0)->colorChanged();
}

bool PropertyView::isFrameBorderColorChanged() const {
  return cell(PropertyCell::kFrameColor, 0)->colorChanged();
}

bool PropertyView::isEnableZoomChanged() const {
  // Only the difference from load time counts: switching off and on again reports no change.
  return cell(PropertyCell::kOther, 0)->switchControl()->isOn() != oldEnableZoom_;
}

}  // namespace quilt
