// A cell of a grid of online photos: loads its thumbnail in the background, fades it in over one second,
// can be picked once it has faded in, fades out again for the next page, and can be cancelled. It
// carries the full-size address of its photo for the grid to report. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/controls/image_view.h"
#include "platform/ui/view.h"
#include "share/kit/thumbnail_loader.h"

namespace quilt {

class AsyncPhotoDelegate {
 public:
  virtual ~AsyncPhotoDelegate() = default;
  virtual void fadeInEnd() = 0;
  virtual void animationEnd() = 0;
};

class AsyncPhotoView : public ui::View {
 public:
  static constexpr double kFadeSeconds = 1.0;

  // The placeholder "noimage75.png" over the bounds, the thumbnail's view on top of it.
  static std::shared_ptr<AsyncPhotoView> create(const gfx::Rect& frame);
  explicit AsyncPhotoView(const gfx::Rect& frame) : ui::View(frame) {}  // use create()

  // Drops any earlier request and its bytes, then loads the address; the thumbnail, decoded no larger than
  // the cell, fades in when it has arrived. What is no thumbnail (a failure, a status outside 2xx, bytes
  // that are no picture, a reply too long for a thumbnail) leaves the placeholder: nothing fades in and
  // the cell cannot be picked.
  void loadImageFromURL(const std::string& url);
  // Stops loading and every animation; a stopped fade still reports its end.
  void didCancelConnection();
  // Stops only the load: a fade under way runs on, and the cell's state stays (a grid turning its page
  // drops the loads it no longer needs).
  void cancelLoading() { loader_.cancel(); }
  // The limiter the cell's loads wait in (a grid may give its cells one of their own).
  void setLoadLimiter(std::shared_ptr<LoadLimiter> limiter) { loader_.setLimiter(std::move(limiter)); }
  // The fade in (named "fade in") and out ("fade out") of the thumbnail, 1 second each.
  void doAnimation();
  void fadeInOutAnimation();
  void animationDidStop(const std::string& name);

  // Ready for the next page: not selectable, not selected, no address, the thumbnail opaque.
  void setDefault();
  bool getEnableState() const { return bEnabledSelect_; }
  // Toggles the selection and shows the overlay while selected.
  void updateState();
  void drawBorderLine();
  // The placeholder's picture.
  gfx::ImagePtr _image() const;

  const std::shared_ptr<ui::ImageView>& _imgView() const { return imgView_; }
  void set_imgView(std::shared_ptr<ui::ImageView> view) { imgView_ = std::move(view); }
  const std::optional<std::string>& _url() const { return url_; }
  void set_url(std::optional<std::string> url) { url_ = std::move(url); }
  bool _bSelected() const { return bSelected_; }
  void set_bSelected(bool selected) { bSelected_ = selected; }
  bool isCanceled() const { return bCanceled_; }
  bool isLoading() const { return loader_.isLoading(); }
  std::shared_ptr<AsyncPhotoDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<AsyncPhotoDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<ui::ImageView>& overlayView() const { return overlayView_; }

 private:
  void build();
  void connectionDidFinishLoading(gfx::ImagePtr picture);
  void connectionDidFail(const ThumbnailFailure& failure);
  void fade(const char* name, double alpha);

  ThumbnailLoader loader_;
  std::shared_ptr<ui::ImageView> imgView_, overlayView_;
  std::optional<std::string> url_;
  bool bSelected_ = false, bEnabledSelect_ = false, bCanceled_ = false;
  std::weak_ptr<AsyncPhotoDelegate> delegate_;
};

}  // namespace quilt
