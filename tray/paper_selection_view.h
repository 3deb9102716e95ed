// The paper menu: the paper shapes of the photo type (the device sizes for Wallpaper) as a list of image
// buttons; it tells its delegate the choice.
#pragma once

#include <memory>
#include <span>

#include "foundation/enum_names.h"
#include "platform/ui/view.h"
#include "tray/menu_frame.h"

namespace quilt {

class PaperSelectionViewDelegate {
 public:
  virtual ~PaperSelectionViewDelegate() = default;
  virtual void paperSelectionViewClose() = 0;
  // For Wallpaper the paper is Portrait and the sub-type the device chosen; otherwise the sub-type is the
  // first.
  virtual void paperSelectionViewDoneWithPaperTypeSubType(PaperType paperType, WallpaperSubType subType) = 0;
};

// One button of the paper menu: the value it reports (a paper type, or for Wallpaper a sub-type), its
// bundle image and title key.
struct PaperButton {
  int value;
  const char* imageName;
  const char* titleKey;
};

class PaperSelectionView : public ui::View {
 public:
  static constexpr double kWidth = 230;

  PaperSelectionView(const gfx::Rect& frame, PhotoType photoType);
  static std::shared_ptr<PaperSelectionView> initWithFramePhotoType(const gfx::Rect& frame,
                                                                    PhotoType photoType);

  // The size the menu needs for the photo type's buttons on this device.
  static gfx::Size sizeForPhotoType(PhotoType photoType);
  // The buttons of the photo type, top to bottom.
  static std::span<const PaperButton> buttonsForPhotoType(PhotoType photoType);

  std::shared_ptr<PaperSelectionViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PaperSelectionViewDelegate> delegate) { delegate_ = std::move(delegate); }
  PhotoType photoType() const { return photoType_; }

  void closeClicked();
  void buttonClicked(int value);
  const MenuFrame& parts() const { return parts_; }

 private:
  void build();

  std::weak_ptr<PaperSelectionViewDelegate> delegate_;
  PhotoType photoType_;
  MenuFrame parts_;
};

}  // namespace quilt
