/*
 * Builds and drives one grid cell. create() stacks the placeholder and the thumbnail's view, and
 * keeps an overlay that is not yet shown. A finished load puts the thumbnail's view back on top at
 * alpha 0 and fades it in. Each fade's end goes through animationDidStop, which reports to the
 * delegate; after a fade in it also allows picking, and after a fade out it first clears the
 * picture and the owner's shade. setDefault, updateState and drawBorderLine act only on the
 * selection flags, and didCancelConnection stops the load and the animations of both views.
 */
#include "share/photohosts/async_photo_view.h"

#include "foundation/ui/control_factories.h"
#include "platform/ui/animations.h"
#include "platform/ui/screen.h"

namespace quilt {

std::shared_ptr<AsyncPhotoView> AsyncPhotoView::create(const gfx::Rect& frame) {
  auto view = std::make_shared<AsyncPhotoView>(frame);
  view->build();
  return view;
}

void AsyncPhotoView::build() {
  const gfx::Rect b = bounds();
  addSubview(imageViewNamedInFrame("noimage75.png", b));
  // The thumbnail's view starts empty at the cell's size and becomes subview 1, after the
  // placeholder; connectionDidFinishLoading relies on that when it removes subviews()[1].
  imgView_ = std::make_shared<ui::ImageView>(gfx::Rect(0, 0, b.size.width, b.size.height));
  imgView_->setBackgroundColor(gfx::Color::clear());
  addSubview(imgView_);
  // The overlay is built here, but only updateState adds it, while the cell is selected; it
  // stretches with the cell.
  overlayView_ = imageViewNamedInFrame("Overlay.png", b);
  overlayView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
  overlayView_->setBackgroundColor(gfx::Color::clear());
}

void AsyncPhotoView::loadImageFromURL(const std::string& url) {
  const gfx::Size size = bounds().size;
  loader_.load(
      url, {size.width, size.height, ui::Screen::main().scale()},
      [this](gfx::ImagePtr picture) { connectionDidFinishLoading(std::move(picture)); },
      [this](const ThumbnailFailure& failure) { connectionDidFail(failure); });
}

void AsyncPhotoView::connectionDidFinishLoading(gfx::ImagePtr picture) {
  // Taken out so that the thumbnail's view goes back on top.
  if (subviews().size() > 1) subviews()[1]->removeFromSuperview();
  imgView_->setImage(std::move(picture));
  imgView_->setContentMode(ui::ContentMode::Center);
  // Alpha 0 here and 1 at the end of doAnimation's fade, so the thumbnail appears over
  // kFadeSeconds; only the end of that fade allows picking.
  imgView_->setAlpha(0);
  // Added last, so it lies above every other subview.
  addSubview(imgView_);
  setNeedsLayout();
  doAnimation();
}

void AsyncPhotoView::connectionDidFail(const ThumbnailFailure& failure) {
  // The placeholder stays and nothing fades in, so the cell cannot be picked.
  logThumbnailFailure(failure);
}

void AsyncPhotoView::didCancelConnection() {
  // The flag is only read through isCanceled(); a fade stopped here still calls animationDidStop.
  bCanceled_ = true;
  loader_.cancel();
  removeAllAnimations();
  imgView_->removeAllAnimations();
}

void AsyncPhotoView::fade(const char* name, double alpha) {
  // A weak reference, so a fade that ends after the cell has gone reports to no one; the cell must
  // be owned by a shared pointer, as create() makes it.
  std::weak_ptr<AsyncPhotoView> weak = std::static_pointer_cast<AsyncPhotoView>(sharedView());
  ui::beginAnimations(name);
  ui::setAnimationDuration(kFadeSeconds);
  // Whether the fade ran to its end is not asked: a stopped fade reports as well.
  ui::setAnimationDidStop([weak](const std::string& animation, bool, const ui::AnimationContext&) {
    if (auto view = weak.lock()) view->animationDidStop(animation);
  });
  // Set inside the animation block, this alpha change is what the fade animates.
  imgView_->setAlpha(alpha);
  ui::commitAnimations();
}

void AsyncPhotoView::doAnimation() {
  fade("fade in", 1.0);
}

void AsyncPhotoView::fadeInOutAnimation() {
  fade("fade out", 0.0);
}

void AsyncPhotoView::animationDidStop(const std::string& name) {
  // Matched against the names that fade() was given; any other name is ignored.
  if (name == "fade out") {
    // The fade out empties the thumbnail, so the cell shows the placeholder until the next page's
    // thumbnail arrives.
    imgView_->setImage(nullptr);
    // The owner's shade of a picked photo.
    if (!imgView_->subviews().empty()) imgView_->subviews().front()->removeFromSuperview();
    if (auto listener = delegate()) listener->animationEnd();
  } else if (name == "fade in") {
    if (auto listener = delegate()) listener->fadeInEnd();
    // Picking is allowed only once the fade in has reported its end, a stopped one included.
    bEnabledSelect_ = true;
  }
}

void AsyncPhotoView::setDefault() {
  bEnabledSelect_ = false;
  bSelected_ = false;
  url_.reset();
  // Back to opaque after a fade out left the alpha at 0.
  imgView_->setAlpha(1);
}

void AsyncPhotoView::updateState() {
  // Each call flips the selection, so two calls leave the overlay as it was.
  bSelected_ = !bSelected_;
  if (bSelected_)
    addSubview(overlayView_);
  else
    overlayView_->removeFromSuperview();
}

void AsyncPhotoView::drawBorderLine() {
  // 0.6 only for a selected cell that can be picked; every other case is opaque.
  imgView_->setAlpha(bSelected_ && bEnabledSelect_ ? 0.6 : 1.0);
}

gfx::ImagePtr AsyncPhotoView::_image() const {
  if (subviews().empty()) return nullptr;
  // The first subview is the placeholder from build(); the result is nullptr if that subview is
  // not an image view.
  const auto placeholder = std::dynamic_pointer_cast<ui::ImageView>(subviews().front());
  return placeholder ? placeholder->image() : nullptr;
}

}  // namespace quilt
