/*
 * Runs the map snapshot screen. viewDidLoad builds the bar, the MapImportView below it and the
 * busy wheel, and makes the controller the map view's delegate. From then on the view's reports
 * enable Done and spin the wheel, and Done or Cancel goes on to the controller's own delegate.
 */
#include "tray/map/map_import_controller.h"

#include "foundation/device_checks.h"
#include "foundation/localized_text.h"
#include "platform/ui/controls/navigation_item.h"

namespace quilt {

MapImportController::MapImportController(MapServices services) : services_(std::move(services)) {}

void MapImportController::viewDidLoad() {
  ViewController::viewDidLoad();
  const double height = view()->bounds().height();
  // The bar actions capture only a weak pointer, so they do not keep the controller alive.
  // shared_from_this needs the controller to be owned by a shared_ptr, as create makes it.
  std::weak_ptr<MapImportController> weak = std::static_pointer_cast<MapImportController>(shared_from_this());

  navigationBar_ = std::make_shared<ui::NavigationBar>(gfx::Rect{0, 0, 320, 44});
  navigationBar_->setTintColor(gfx::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1});
  auto item = std::make_shared<ui::NavigationItem>();
  item->setTitle(localizedText("MAP_IMPORT"));
  item->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, [weak](ui::BarButtonItem&) {
        if (auto controller = weak.lock()) controller->closeClicked();
      }));
  doneItem_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, [weak](ui::BarButtonItem&) {
    if (auto controller = weak.lock()) controller->doneClicked();
  });
  item->setRightBarButtonItem(doneItem_);
  navigationBar_->setItems({item});
  view()->addSubview(navigationBar_);

  mapKitView_ = MapImportView::initWithFrame({0, 44, 320, height - 44}, services_);
  mapKitView_->setDelegate(std::static_pointer_cast<MapImportViewDelegate>(weak.lock()));
  view()->addSubview(mapKitView_);
  // Done starts from the view's present state, because mapImportViewHasMap only reports changes,
  // and the view's first check ran before this delegate was set.
  doneItem_->setEnabled(mapKitView_->hasMap());

  indicator_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  indicator_->setHidesWhenStopped(true);
  const gfx::Size size = indicator_->frame().size;
  indicator_->setFrame({320 - size.width - 6, 86, size.width, size.height});
  view()->addSubview(indicator_);
}

void MapImportController::closeClicked() {
  if (auto d = delegate()) d->mapImportControllerCancel(*this);
}

void MapImportController::doneClicked() {
  if (!mapKitView_->hasMap()) return;
  // Renders only while the view shows a map; on retina screens the scale of 2 gives twice the
  // pixels in each direction.
  gfx::ImagePtr image = mapKitView_->makeMapImageAtScale(isRetina() ? 2.0 : 1.0);
  if (auto d = delegate()) d->mapImportControllerDoneWithImage(*this, std::move(image));
}

void MapImportController::isMapLoadingStart(bool loading) {
  if (loading)
    indicator_->startAnimating();
  else
    indicator_->stopAnimating();
}

void MapImportController::mapImportViewHasMap(bool hasMap) {
  doneItem_->setEnabled(hasMap);
}

}  // namespace quilt
