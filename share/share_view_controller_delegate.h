// What the share screen asks of the editor that owns it.
#pragma once

#include "platform/graphics/image.h"

namespace quilt {

class ShareViewControllerDelegate {
 public:
  virtual ~ShareViewControllerDelegate() = default;
  // The collage at the save edge of the settings (PNG or JPEG rendering); `kind` is 0 for mail and 1
  // elsewhere, and the editor does not look at it.
  virtual gfx::ImagePtr requestSaveImage(int kind, bool png) = 0;
  // The collage at the upload edge for the share target (kShareInstagram gives the 612 x 612 square).
  virtual gfx::ImagePtr requestShareImage(int code) = 0;
  // The work was opened from a gallery entry.
  virtual bool requestIsInGallery() = 0;
  // true saves a new gallery entry, false writes over the work's own entry.
  virtual void requestSaveToGallery(bool asNew) = 0;
  // Leaves the editor for the gallery.
  virtual void requestGoToGallery() = 0;
};

}  // namespace quilt
