// An icon of a table row that loads its picture from a web address in the background: a placeholder
// until the picture has arrived, then the picture, kept for the row's next showing. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls/image_view.h"
#include "platform/ui/view.h"
#include "share/kit/thumbnail_loader.h"

namespace quilt {

class AsyncImageView : public ui::View {
 public:
  static constexpr double kInset = 2;

  // "noimage75.png" over the bounds until a picture arrives.
  static std::shared_ptr<AsyncImageView> create(const gfx::Rect& frame);
  explicit AsyncImageView(const gfx::Rect& frame) : ui::View(frame) {}  // use create()

  // Loads the address (time-out 60 seconds); a picture that arrives replaces the one shown, decoded no
  // larger than the view. A reply that is not a picture (a page, a status outside 2xx, a reply too long
  // for a thumbnail), or a failure, leaves the placeholder and bComplete unset, so the owner loads again.
  void loadImageFromURL(const std::string& url);

  // Stops the load; the placeholder or the picture shown stays.
  void cancelLoading() { loader_.cancel(); }
  void setLoadLimiter(std::shared_ptr<LoadLimiter> limiter) { loader_.setLimiter(std::move(limiter)); }

  bool bComplete() const { return bComplete_; }
  void setBComplete(bool complete) { bComplete_ = complete; }
  const gfx::ImagePtr& image() const { return image_; }
  void setImage(gfx::ImagePtr image) { image_ = std::move(image); }
  bool isLoading() const { return loader_.isLoading(); }

  // Taken here and not passed on.
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

 private:
  // Inside the bounds by kInset on every side.
  gfx::Rect picturePlace() const;
  void connectionDidFinishLoading(gfx::ImagePtr picture);
  void connectionDidFail(const ThumbnailFailure& failure);

  ThumbnailLoader loader_;
  bool bComplete_ = false;
  gfx::ImagePtr image_;
};

}  // namespace quilt
