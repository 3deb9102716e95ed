// What the gallery tells the screen that opened it: it was closed, or a work was chosen to be edited or
// shared. The owner dismisses the gallery in both cases.
#pragma once

#include <string>

namespace ui {
class ViewController;
}

namespace quilt {

class AlbumControllerDelegate {
 public:
  virtual ~AlbumControllerDelegate() = default;
  virtual void albumControllerDidClose(ui::ViewController& controller) = 0;
  // The work's gallery folder; `gotoShare` true for the Share stage, false for the Edit stage.
  virtual void albumControllerDidDoneWithDirectoryGotoShare(ui::ViewController& controller,
                                                            const std::string& directory, bool gotoShare) = 0;
};

}  // namespace quilt
