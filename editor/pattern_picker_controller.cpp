#include "editor/pattern_picker_controller.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>

#include "foundation/app_values.h"
#include "foundation/localized_text.h"
#include "foundation/ui/drawing_helpers.h"
#include "model/page_pattern.h"
#include "platform/core/bundle.h"
#include "platform/core/files.h"
#include "platform/graphics/context.h"
#include "platform/ui/controls/bar_button_item.h"
#include "platform/ui/controls/navigation_item.h"

namespace quilt {

namespace {

constexpr double kThumbnailRadius = 8;
// The grey of the section titles, light enough to read on the headers' dark grey (4.7:1).
const gfx::Color kSectionTitleGrey{0.62, 0.62, 0.62, 1};

std::optional<ui::IndexPath> gRemembered;

// The file's name without a pattern tile extension; nothing when it has none.
std::optional<std::string> patternStem(const std::string& name) {
  for (const std::string extension : PatternPickerController::kPatternExtensions)
    if (name.size() > extension.size() && name.ends_with(extension))
      return name.substr(0, name.size() - extension.size());
  return std::nullopt;
}

bool isPatternFile(const std::string& folder, const std::string& name) {
  if (name.empty() || name.front() == '.') return false;
  const std::optional<std::string> stem = patternStem(name);
  if (!stem || stem->ends_with("@2x")) return false;
  return !core::isDirectory(folder + "/" + name);
}

}  // namespace

PatternPickerController::PatternPickerController(int perLine)
    : ThumbnailPickerController(perLine, gRemembered) {}

std::shared_ptr<PatternPickerController> PatternPickerController::initWithCellPerLine(int perLine) {
  return std::shared_ptr<PatternPickerController>(new PatternPickerController(perLine));
}

std::optional<ui::IndexPath> PatternPickerController::rememberedPosition() {
  return gRemembered;
}

void PatternPickerController::makeList() {
  list_.clear();
  titleList_.clear();
  for (const char* category : kCategories) {
    std::vector<std::string> paths;
    const std::string relative = std::string("PATT/") + category;
    if (auto folder = core::Bundle::main().pathForResource(relative))
      for (const std::string& file : patternFilesInFolder(*folder)) paths.push_back(relative + "/" + file);
    list_.push_back(std::move(paths));
    titleList_.push_back(category);
  }
}

std::vector<std::string> PatternPickerController::patternFilesInFolder(const std::string& folder) {
  std::vector<std::string> files;
  auto names = core::listDirectory(folder);
  if (!names) return files;
  for (const std::string& name : *names)
    if (isPatternFile(folder, name)) files.push_back(name);
  std::sort(files.begin(), files.end(),
            [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
  return files;
}

gfx::ImagePtr PatternPickerController::imageOfPatternSizeRound(const std::string& path, gfx::Size size,
                                                               bool round, double screenScale) {
  // The tile as the page shows it: 128 points, whatever its pixels (see model/page_pattern.h).
  const gfx::ImagePtr tile = loadFramePatternTile(path);
  if (!tile) return nullptr;
  gfx::ImageContext image(size, screenScale);
  gfx::Context& context = image.context();
  if (round) {
    context.beginPath();
    addRoundedRectPath(context, {0, 0, size.width, size.height}, kThumbnailRadius);
    context.clip();
  }
  context.setFillPattern(tile, {0, 0});
  context.fillRect({0, 0, size.width, size.height});
  return image.makeImage();
}

void PatternPickerController::viewDidLoad() {
  ThumbnailPickerController::viewDidLoad();
  setTitle(localizedText("PATTERN_PICKING"));
  std::weak_ptr<PatternPickerController> weak =
      std::static_pointer_cast<PatternPickerController>(shared_from_this());
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, [weak](ui::BarButtonItem&) {
        if (auto self = weak.lock()) self->cancelClicked();
      }));
  makeList();
}

void PatternPickerController::cancelClicked() {
  if (auto delegate = delegate_.lock()) delegate->patternPickerControllerCancel(*this);
}

void PatternPickerController::patternPickerCellDidClickWithIndexPath(ui::IndexPath indexPath) {
  if (indexPath.section < 0 || static_cast<size_t>(indexPath.section) >= list_.size()) return;
  const auto& paths = list_[static_cast<size_t>(indexPath.section)];
  if (indexPath.row < 0 || static_cast<size_t>(indexPath.row) >= paths.size()) return;
  if (auto delegate = delegate_.lock())
    delegate->patternPickerControllerPickWithPath(*this, paths[static_cast<size_t>(indexPath.row)]);
}

int PatternPickerController::rowsInSection(int section) const {
  if (section < 0 || static_cast<size_t>(section) >= list_.size()) return 0;
  return rowsFor(static_cast<int>(list_[static_cast<size_t>(section)].size()));
}

int PatternPickerController::numberOfSectionsInTableView(ui::TableView&) {
  return static_cast<int>(list_.size());
}

int PatternPickerController::numberOfRowsInSection(ui::TableView&, int section) {
  return rowsInSection(section);
}

double PatternPickerController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const bool lastSection = indexPath.section == static_cast<int>(list_.size()) - 1;
  return lastSection && indexPath.row == rowsInSection(indexPath.section) - 1 ? kLastRowHeight : kRowHeight;
}

double PatternPickerController::heightForHeaderInSection(ui::TableView&, int) {
  return 34;
}

std::shared_ptr<ui::View> PatternPickerController::viewForHeaderInSection(ui::TableView& tableView,
                                                                          int section) {
  if (section < 0 || static_cast<size_t>(section) >= titleList_.size()) return nullptr;
  return pickerSectionHeader(tableView.bounds().size.width, titleList_[static_cast<size_t>(section)], 4,
                             kThumbnailRadius, kSectionTitleGrey);
}

std::shared_ptr<ui::TableViewCell> PatternPickerController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  ui::IndexPath indexPath) {
  char identifier[48];
  std::snprintf(identifier, sizeof identifier, "PatternCell_%d_%d", indexPath.section, indexPath.row);
  if (auto cell = tableView.dequeueReusableCell(identifier)) return cell;
  auto cell = std::make_shared<ThumbnailRowCell>(identifier);
  const auto& paths = list_[static_cast<size_t>(indexPath.section)];
  const int first = indexPath.row * perLine();
  const double scale = isRetinaDisplay() ? 2 : 1;
  const int section = indexPath.section;
  std::weak_ptr<PatternPickerController> weak =
      std::static_pointer_cast<PatternPickerController>(shared_from_this());
  for (int k = 0; k < perLine() && first + k < static_cast<int>(paths.size()); ++k) {
    const std::string path = paths[static_cast<size_t>(first + k)];
    auto button = cell->addThumbnail(
        k, first + k,
        [path, scale](const core::Operation&) {
          return imageOfPatternSizeRound(
              path, {ThumbnailRowCell::kThumbnailSize, ThumbnailRowCell::kThumbnailSize}, true, scale);
        },
        [weak, section](int tag) {
          if (auto self = weak.lock()) self->patternPickerCellDidClickWithIndexPath({section, tag});
        });
    button->setExtra(path);
  }
  return cell;
}

}  // namespace quilt
