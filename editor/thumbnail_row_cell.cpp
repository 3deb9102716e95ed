#include "editor/thumbnail_row_cell.h"

#include "foundation/app_values.h"
#include "foundation/ui/image_helpers.h"
#include "platform/core/run_loop.h"

namespace quilt {

ThumbnailRowCell::ThumbnailRowCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)), queue_("thumbnails") {}

ThumbnailRowCell::~ThumbnailRowCell() {
  queue_.cancelAllOperations();
}

void ThumbnailRowCell::clearThumbnails() {
  queue_.cancelAllOperations();
  for (const auto& button : buttons_) button->removeFromSuperview();
  buttons_.clear();
}

std::shared_ptr<UTButton> ThumbnailRowCell::addThumbnail(int position, int tag, DrawThumbnail draw,
                                                         std::function<void(int tag)> tapped) {
  auto button = std::make_shared<UTButton>(
      gfx::Rect{kInset + position * kThumbnailStep, kInset, kThumbnailSize, kThumbnailSize});
  button->setTag(tag);
  button->addAction(ui::ControlEventTouchUpInside,
                    [tapped = std::move(tapped)](ui::Control& sender, const ui::Event*) {
                      if (tapped) tapped(sender.tag());
                    });
  addSubview(button);
  buttons_.push_back(button);
  std::weak_ptr<UTButton> weak = button;
  queue_.addOperation([weak, draw = std::move(draw)](const core::Operation& operation) {
    if (operation.isCancelled()) return;
    gfx::ImagePtr image = draw(operation);
    if (!image || operation.isCancelled()) return;
    core::RunLoop::main().post([weak, image] {
      if (auto shown = weak.lock()) shown->setImage(image);
    });
  });
  return button;
}

void ThumbnailRowCell::waitUntilThumbnailsDrawn() {
  queue_.waitUntilAllOperationsAreFinished();
}

void ThumbnailRowCell::draw(gfx::Context&, const gfx::Rect&) {}

namespace {

const gfx::Color kSectionHeaderFace{0.2, 0.2, 0.2, 1};

}  // namespace

std::shared_ptr<ui::View> pickerSectionHeader(double width, const std::string& title, double top,
                                              double radius, const gfx::Color& titleColor) {
  auto header = std::make_shared<ui::View>(gfx::Rect{0, 0, width, 30});
  auto button = std::make_shared<ui::Button>(ui::ButtonType::RoundedRect, gfx::Rect{4, top, 312, 28});
  button->setTitle(title);
  button->setTitleColor(titleColor);
  button->setBackgroundImage(roundedRectImage(312, 28, isRetinaDisplay(), kSectionHeaderFace, radius));
  button->setAdjustsImageWhenHighlighted(false);
  header->addSubview(button);
  return header;
}

}  // namespace quilt
