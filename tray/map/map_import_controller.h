// The map snapshot screen: a navigation bar with Cancel, the title and Done over the map view; Done renders
// what the map shows into a picture for the delegate (the tray). A busy wheel spins while the map loads.
// Main thread only.
#pragma once

#include <memory>

#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/bar_button_item.h"
#include "platform/ui/controls/navigation_bar.h"
#include "platform/ui/view_controller.h"
#include "tray/map/map_import_view.h"

namespace quilt {

class MapImportController;

class MapImportControllerDelegate {
 public:
  virtual ~MapImportControllerDelegate() = default;
  virtual void mapImportControllerDoneWithImage(MapImportController& controller, gfx::ImagePtr image) = 0;
  virtual void mapImportControllerCancel(MapImportController& controller) = 0;
};

class MapImportController : public ui::ViewController, public MapImportViewDelegate {
 public:
  explicit MapImportController(MapServices services);
  static std::shared_ptr<MapImportController> create(MapServices services) {
    return std::make_shared<MapImportController>(std::move(services));
  }

  std::shared_ptr<MapImportControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<MapImportControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  void viewDidLoad() override;
  void closeClicked();
  void doneClicked();
  void isMapLoadingStart(bool loading) override;
  // Done takes the map only while it shows one: a map without tiles is no picture.
  void mapImportViewHasMap(bool hasMap) override;

  const std::shared_ptr<MapImportView>& mapKitView() const { return mapKitView_; }
  const std::shared_ptr<ui::BarButtonItem>& doneItem() const { return doneItem_; }
  const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }
  const std::shared_ptr<ui::NavigationBar>& navigationBar() const { return navigationBar_; }

 private:
  MapServices services_;
  std::weak_ptr<MapImportControllerDelegate> delegate_;
  std::shared_ptr<ui::NavigationBar> navigationBar_;
  std::shared_ptr<MapImportView> mapKitView_;
  std::shared_ptr<ui::BarButtonItem> doneItem_;
  std::shared_ptr<ui::ActivityIndicatorView> indicator_;
};

}  // namespace quilt
