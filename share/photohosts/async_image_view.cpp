#include "share/photohosts/async_image_view.h"

#include "foundation/ui/control_factories.h"
#include "platform/core/log.h"
#include "platform/graphics/image_codecs.h"

namespace quilt {

std::shared_ptr<AsyncImageView> AsyncImageView::create(const gfx::Rect& frame) {
  auto view = std::make_shared<AsyncImageView>(frame);
  view->addSubview(imageViewNamedInFrame("noimage75.png", view->bounds()));
  return view;
}

void AsyncImageView::loadImageFromURL(const std::string& url) {
  loader_.load(
      url, [this](std::vector<uint8_t> data) { connectionDidFinishLoading(std::move(data)); },
      [](const net::HttpError& error) {
        // The error's text names the failure, not the address.
        core::log("Error = %s", error.message.c_str());
      });
}

void AsyncImageView::connectionDidFinishLoading(std::vector<uint8_t> data) {
  // The picture of an earlier load goes.
  if (subviews().size() > 1) subviews()[1]->removeFromSuperview();
  if (data.empty()) return;
  auto picture = gfx::decodeImage(data.data(), data.size());
  if (!picture) {
    core::log("What's the matter");
    return;
  }
  const gfx::Rect b = bounds();
  auto view = std::make_shared<ui::ImageView>(
      gfx::Rect(kInset, kInset, b.size.width - 2 * kInset, b.size.height - 2 * kInset), *picture);
  view->setContentMode(ui::ContentMode::ScaleAspectFit);
  view->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
  addSubview(view);
  image_ = *picture;
  setNeedsLayout();
  bComplete_ = true;
}

void AsyncImageView::touchesBegan(const ui::TouchSet&, const ui::Event&) {
  core::log("Touches Began");
}

}  // namespace quilt
