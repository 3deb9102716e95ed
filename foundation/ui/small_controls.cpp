/*
 * Extends four platform controls. Each page-control setter and page change ends in updateDots,
 * which only marks the control for redrawing, so draw reads the current images on the next pass.
 * The segmented control adds its own value-changed listener on its first code-driven selection and
 * uses the flag that listener sets. The slider snaps its value after each tracking call, and the
 * touch view forwards touch-began to a weakly held delegate.
 */
#include "foundation/ui/small_controls.h"

#include <cmath>

#include "foundation/device_checks.h"
#include "foundation/geometry_utilities.h"
#include "foundation/ui/image_helpers.h"

namespace quilt {

// --- page control ---

void UTPageControl::setImageNormal(gfx::ImagePtr image) {
  imageNormal_ = std::move(image);
  updateDots();
}

void UTPageControl::setImageCurrent(gfx::ImagePtr image) {
  imageCurrent_ = std::move(image);
  updateDots();
}

void UTPageControl::setImageToNormalCurrent(gfx::ImagePtr normal, gfx::ImagePtr current) {
  imageNormal_ = std::move(normal);
  imageCurrent_ = std::move(current);
  updateDots();
}

void UTPageControl::setImageNamedToNormalCurrent(const std::string& normalName,
                                                 const std::string& currentName) {
  setImageToNormalCurrent(loadRetinaImage(normalName), loadRetinaImage(currentName));
}

void UTPageControl::setColorToNormalCurrent(const gfx::Color& normal, const gfx::Color& current) {
  const bool retina = isRetina();
  // Both dots are 6 x 6 ellipses at the screen's scale, and they replace any images set before.
  setImageToNormalCurrent(ellipseImage(6, 6, retina, normal), ellipseImage(6, 6, retina, current));
}

void UTPageControl::setCurrentPage(int page) {
  ui::PageControl::setCurrentPage(page);
  updateDots();
}

void UTPageControl::updateDots() {
  setNeedsDisplay();
}

void UTPageControl::draw(gfx::Context& context, const gfx::Rect& rect) {
  // Falls back to the base drawing only when both images are null.
  if (!imageNormal_ && !imageCurrent_) {
    ui::PageControl::draw(context, rect);
    return;
  }
  // Each dot shows its image at the image's own size, centred where the control puts that dot; a dot
  // whose image is missing stays empty.
  for (int page = 0; page < numberOfPages(); ++page) {
    const gfx::ImagePtr& image = page == currentPage() ? imageCurrent_ : imageNormal_;
    if (!image) continue;
    context.drawImage(image, rectCenteredAtPoint(rectForDot(page).center(), image->size()));
  }
}

// --- segmented control ---

UTSegmentedControl::UTSegmentedControl(const std::vector<std::string>& titles, const gfx::Rect& frame)
    : ui::SegmentedControl(titles, frame) {}

void UTSegmentedControl::setSelectedSegmentIndex(int index) {
  if (!listening_) {
    // Notes every value-changed the control sends on the way, whoever causes it.
    listening_ = true;
    // Held weakly so the action stored on the control does not keep the control alive.
    std::weak_ptr<ui::View> weak = sharedView();
    addAction(ui::ControlEventValueChanged, [weak](ui::Control&, const ui::Event*) {
      if (auto self = weak.lock()) static_cast<UTSegmentedControl&>(*self).actionSent_ = true;
    });
  }
  // Cleared before the base call. If the base sends value-changed, the listener sets the flag and
  // the send below is skipped, so the event goes out once.
  actionSent_ = false;
  ui::SegmentedControl::setSelectedSegmentIndex(index);
  if (!actionSent_) sendActionsForControlEvents(ui::ControlEventValueChanged);
  actionSent_ = true;
}

// --- slider ---

void UTSliderWithStep::recalcuateStep() {
  const double s = step(), x = value();
  // Rounds half up to a multiple of the step. With step 5 and value 12, q is 2 and the remainder 2
  // is under 2.5, so the value becomes 10; at 13 the remainder 3 gives 15.
  const double q = std::trunc(x / s);
  setValue(x - q * s < s / 2 ? q * s : (q + 1) * s);
  // Sent on every tracking call, whether or not snapping changed the value.
  sendActionsForControlEvents(ui::ControlEventValueChanged);
}

bool UTSliderWithStep::continueTracking(const ui::Touch& touch, const ui::Event& event) {
  // The base call runs first so the value follows the finger, and then the value is snapped; the
  // base result alone decides whether tracking goes on.
  const bool goOn = ui::Slider::continueTracking(touch, event);
  recalcuateStep();
  return goOn;
}

void UTSliderWithStep::endTracking(const ui::Touch* touch, const ui::Event* event) {
  ui::Slider::endTracking(touch, event);
  recalcuateStep();
}

// --- touch handling view ---

void UTTouchHandlingView::touchesBegan(const ui::TouchSet&, const ui::Event&) {
  // Once the delegate is gone, touches are ignored.
  if (auto listener = delegate_.lock()) listener->touchHandlingViewDidTouched(*this);
}

}  // namespace quilt
