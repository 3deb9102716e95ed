#include "tray/map/map_source.h"

#include "foundation/localized_text.h"
#include "foundation/network_checks.h"
#include "foundation/ui/alerts.h"
#include "tray/browse_view_controller.h"
#include "tray/map/map_import_controller.h"

namespace quilt {

namespace {

constexpr double kLoadingDelay = 0.4;

// One visit of the map screen; the registered source keeps it while the screen is up.
class MapPickingSession : public MapImportControllerDelegate,
                          public std::enable_shared_from_this<MapPickingSession> {
 public:
  explicit MapPickingSession(std::weak_ptr<BrowseViewController> tray) : tray_(std::move(tray)) {}

  void present(const std::shared_ptr<MapImportController>& controller) {
    auto tray = tray_.lock();
    auto parent = tray ? tray->parentController() : nullptr;
    if (!parent) return;
    controller->setDelegate(weak_from_this());
    parent->presentViewController(controller, true);
  }

  void mapImportControllerDoneWithImage(MapImportController&, gfx::ImagePtr image) override {
    auto tray = tray_.lock();
    if (!tray) return;
    close(*tray);
    if (!image) return;
    tray->browseView()->addImagePickingSaveToAlbum(std::move(image), false);
    tray->startLoading(kLoadingDelay, false);
  }

  void mapImportControllerCancel(MapImportController&) override {
    if (auto tray = tray_.lock()) close(*tray);
  }

 private:
  static void close(BrowseViewController& tray) {
    tray.photoPickingViewClose();
    if (auto parent = tray.parentController()) parent->dismissViewController(true);
  }

  std::weak_ptr<BrowseViewController> tray_;
};

}  // namespace

void registerMapSource(PhotoSourceRegistry& registry, std::function<MapServices()> services) {
  auto current = std::make_shared<std::shared_ptr<MapPickingSession>>();
  // One traffic for every visit: the geocoder's pace and its remembered answers outlive a screen.
  auto traffic = std::make_shared<media::GeocoderTraffic>();
  registry.add(PhotoSourceType::Map, [services, current, traffic](BrowseViewController& tray) {
    if (!isNetworkAvailable()) {
      showAlert(kNoNetworkAlertTag, localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE"),
                localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"), nullptr, std::nullopt);
      return;
    }
    auto session = std::make_shared<MapPickingSession>(
        std::static_pointer_cast<BrowseViewController>(tray.shared_from_this()));
    MapServices chosen = services();
    if (!chosen.geocoderTraffic) chosen.geocoderTraffic = traffic;
    session->present(MapImportController::create(std::move(chosen)));
    *current = session;
  });
}

}  // namespace quilt
