// The settings screen: the settings table in a navigation controller. It loads every row from the
// settings when made, saves them when the user taps Done and tells its owner, who then asks what changed
// and closes the screen. The language row, the review and further-apps buttons and the removal of every
// saved work act at once.
#pragma once

#include <memory>

#include "platform/ui/navigation_controller.h"
#include "platform/ui/view.h"
#include "shell/property_controller.h"

namespace quilt {

class PropertyView;

class PropertyViewDelegate {
 public:
  virtual ~PropertyViewDelegate() = default;
  virtual void propertyViewDidEnd(PropertyView& view) = 0;
};

class PropertyView : public ui::View, public PropertyControllerDelegate {
 public:
  // Writes any missing setting, builds the screen and loads the settings into it.
  static std::shared_ptr<PropertyView> create(const gfx::Rect& frame);
  explicit PropertyView(const gfx::Rect& frame);  // use create()

  std::shared_ptr<PropertyViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<PropertyViewDelegate>& delegate) { delegate_ = delegate; }

  void loadData();
  // Saves every row; false when the settings could not be written (the user is told).
  bool saveData();
  void propertyControllerDoneClicked() override;

  bool isBackgroundColorChanged() const;
  bool isFrameBorderColorChanged() const;
  // No row offers a higher quality: always false.
  bool isChangedToHighQuality() const { return false; }
  bool isEnableZoomChanged() const;

  const std::shared_ptr<ui::NavigationController>& navigationController() const { return controller_; }
  const std::shared_ptr<PropertyController>& tableController() const { return tableController_; }

 private:
  void createUI();
  std::shared_ptr<PropertyCell> cell(int type, int subType) const;

  std::weak_ptr<PropertyViewDelegate> delegate_;
  std::shared_ptr<ui::NavigationController> controller_;
  std::shared_ptr<PropertyController> tableController_;
  bool oldEnableZoom_ = false;
};

}  // namespace quilt
