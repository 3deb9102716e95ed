// The panel the library picker shows when the photo library may not be read: why no albums can be
// shown, and the steps that give the application access, ending with its icon and name beside an "on"
// switch. Three wordings for three system generations; the newest is drawn on every system this
// application runs on.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/view.h"

namespace quilt {

class AssetDeniedGuideView : public ui::View {
 public:
  static std::shared_ptr<AssetDeniedGuideView> initWithFrame(const gfx::Rect& frame);
  explicit AssetDeniedGuideView(const gfx::Rect& frame) : ui::View(frame) {}

  const std::string& appName() const { return appName_; }
  void setAppName(std::string name);
  const std::string& iconPath() const { return iconPath_; }
  void setIconPath(std::string path);

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  void drawRectOnIOS6(gfx::Context& context) const;
  void drawRectOnIOS5(gfx::Context& context) const;
  void drawRectOnIOS4(gfx::Context& context) const;

 private:
  std::string appName_;
  std::string iconPath_;
};

}  // namespace quilt
