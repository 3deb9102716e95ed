// The source menu: where the photos come from. It lists the registered photo sources and the pasteboard
// and tells its delegate which one the user chose; a paste hands over the copied image itself.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/media/pasteboard.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/view.h"
#include "tray/menu_frame.h"
#include "tray/photo_sources.h"

namespace quilt {

class PhotoPickingViewDelegate {
 public:
  virtual ~PhotoPickingViewDelegate() = default;
  virtual void photoPickingViewClose() = 0;
  virtual void photoPickingViewPaste(gfx::ImagePtr image) = 0;
  virtual void photoPickingViewPickType(PhotoSourceType type) = 0;
};

// One button of the menu: its tag, bundle image, title key and the source it opens (none for the paste).
struct SourceButton {
  int tag;
  const char* imageName;
  const char* titleKey;
  std::optional<PhotoSourceType> source;
};
inline constexpr int kPasteButtonTag = 3;
inline constexpr int kMultiShotButtonTag = 5;
extern const std::array<SourceButton, 8> kSourceButtons;

class PhotoPickingView : public ui::View, public ui::AlertViewDelegate {
 public:
  static constexpr double kWidth = 230, kHeight = 422;
  static constexpr int kUnavailableAlertTag = 0;

  // Single-photo types (and a device without a usable camera) have no multi-shot button.
  static std::shared_ptr<PhotoPickingView> initWithFrameForSinglePhoto(
      const gfx::Rect& frame, bool forSinglePhoto, std::shared_ptr<const PhotoSourceRegistry> sources,
      std::shared_ptr<media::Pasteboard> pasteboard = media::Pasteboard::general());
  // Only the view itself; initWithFrameForSinglePhoto builds the menu in it.
  PhotoPickingView(const gfx::Rect& frame, bool forSinglePhoto,
                   std::shared_ptr<const PhotoSourceRegistry> sources,
                   std::shared_ptr<media::Pasteboard> pasteboard);

  std::shared_ptr<PhotoPickingViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PhotoPickingViewDelegate> delegate) { delegate_ = std::move(delegate); }

  void closeClicked();
  void buttonClicked(int tag);

  // The tags of the buttons shown, top to bottom.
  std::vector<int> buttonTags() const;
  const MenuFrame& parts() const { return parts_; }

 private:
  void build();
  void pasteImage();
  void pasteArrived(std::optional<media::PasteboardImageData> data);

  std::weak_ptr<PhotoPickingViewDelegate> delegate_;
  bool singlePhoto_;
  std::shared_ptr<const PhotoSourceRegistry> sources_;
  std::shared_ptr<media::Pasteboard> pasteboard_;
  MenuFrame parts_;
  std::vector<ButtonPtr> buttons_;
  bool readingPasteboard_ = false;
};

}  // namespace quilt
