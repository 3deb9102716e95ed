#include "share/photohosts/async_image_view.h"

#include "foundation/ui/control_factories.h"
#include "platform/core/log.h"
#include "platform/ui/screen.h"

namespace quilt {

std::shared_ptr<AsyncImageView> AsyncImageView::create(const gfx::Rect& frame) {
  auto view = std::make_shared<AsyncImageView>(frame);
  view->addSubview(imageViewNamedInFrame("noimage75.png", view->bounds()));
  return view;
}

void AsyncImageView::loadImageFromURL(const std::string& url) {
  const gfx::Rect place = picturePlace();
  loader_.load(
      url, {place.size.width, place.size.height, ui::Screen::main().scale()},
      [this](gfx::ImagePtr picture) { connectionDidFinishLoading(std::move(picture)); },
      [this](const ThumbnailFailure& failure) { connectionDidFail(failure); });
}

gfx::Rect AsyncImageView::picturePlace() const {
  const gfx::Rect b = bounds();
  return gfx::Rect(kInset, kInset, b.size.width - 2 * kInset, b.size.height - 2 * kInset);
}

void AsyncImageView::connectionDidFail(const ThumbnailFailure& failure) {
  // A reply that came (and was no picture) takes the picture of an earlier load with it; the
  // placeholder stays and bComplete unset, so the owner loads again.
  if (failure.kind != ThumbnailFailure::Transport && subviews().size() > 1)
    subviews()[1]->removeFromSuperview();
  logThumbnailFailure(failure);
}

void AsyncImageView::connectionDidFinishLoading(gfx::ImagePtr picture) {
  // The picture of an earlier load goes.
  if (subviews().size() > 1) subviews()[1]->removeFromSuperview();
  auto view = std::make_shared<ui::ImageView>(picturePlace(), picture);
  view->setContentMode(ui::ContentMode::ScaleAspectFit);
  view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
  addSubview(view);
  image_ = std::move(picture);
  setNeedsLayout();
  bComplete_ = true;
}

void AsyncImageView::touchesBegan(const ui::TouchSet&, const ui::Event&) {
  core::log("Touches Began");
}

}  // namespace quilt
