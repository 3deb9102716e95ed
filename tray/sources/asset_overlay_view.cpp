#include "tray/sources/asset_overlay_view.h"

#include <string>

#include "foundation/ui/control_factories.h"
#include "platform/graphics/font.h"
#include "platform/ui/controls/image_view.h"

namespace quilt {

std::shared_ptr<AssetOverlayView> AssetOverlayView::initWithFrame(const gfx::Rect& frame) {
  auto view = std::make_shared<AssetOverlayView>(frame);
  view->setUserInteractionEnabled(false);
  auto image = imageViewNamedInFrame("AssetOverlay.png", view->bounds());
  view->addSubview(image);
  view->label_ = makeLabel({47, 51, 22, 15}, "", gfx::Font::boldSystemFont(14), gfx::TextAlignment::Center,
                           gfx::Color::white(), gfx::Color::clear());
  view->label_->setAdjustsFontSizeToFitWidth(true);
  view->label_->setMinimumFontSize(10);
  view->label_->setShadowColor(gfx::Color::black());
  view->label_->setShadowOffset({-1, -1});
  view->addSubview(view->label_);
  return view;
}

void AssetOverlayView::setSelectionIndex(int index) {
  if (index >= 0) label_->setText(std::to_string(index + 1));
}

}  // namespace quilt
