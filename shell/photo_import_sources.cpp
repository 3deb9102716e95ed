#include "shell/photo_import_sources.h"

#include "foundation/app_values.h"
#include "foundation/localized_text.h"
#include "foundation/network_checks.h"
#include "foundation/ui/alerts.h"
#include "platform/core/run_loop.h"
#include "share/photohosts/search_flickr_photo.h"
#include "share/photohosts/search_google_photo.h"
#include "tray/browse_view_controller.h"
#include "tray/map/map_source.h"

namespace quilt {

namespace {

constexpr const char* kDatabaseName = "upload.sqlite";

// One import source of the tray: the screen it shows, and the tray's side of the screen's reports.
class PhotoImportSession : public PhotoImportDelegate,
                           public std::enable_shared_from_this<PhotoImportSession> {
 public:
  explicit PhotoImportSession(PhotoImportScreenMaker maker) : maker_(std::move(maker)) {}

  void open(BrowseViewController& tray) {
    if (!isNetworkAvailable()) {
      showAlert(kNoNetworkAlertTag, localizedText("ERROR_INTERNET_CONNECTION_CHECK_TITLE"),
                localizedText("ERROR_INTERNET_CONNECTION_CHECK_MSG"), nullptr, std::nullopt);
      return;
    }
    tray_ = std::static_pointer_cast<BrowseViewController>(tray.shared_from_this());
    present();
  }

  void photoImportGetUrl(PhotoImportScreen&, const std::string& url) override {
    auto tray = tray_.lock();
    if (!tray || !tray->browseView()) return;
    if (tray->browseView()->getTotalCount() < maxPhotoCountForPhotoType(tray->photoType())) {
      tray->browseView()->addURLPicking(url);
      return;
    }
    std::weak_ptr<BrowseViewController> weak = tray;
    core::RunLoop::main().post([weak] {
      if (auto alive = weak.lock()) alive->alertForPicker(BrowseViewController::kTooManyPhotosAlertTag);
    });
  }

  void photoImportDidDone(PhotoImportScreen&, const std::optional<std::vector<std::string>>&) override {
    auto tray = tray_.lock();
    if (!tray) return;
    close(*tray);
    if (!tray->browseView() || tray->browseView()->getPickingCount() == 0) return;
    tray->startLoading(0, true);
  }

  void photoImportDidCancel(PhotoImportScreen&) override {
    auto tray = tray_.lock();
    if (!tray) return;
    close(*tray);
    if (tray->browseView()) tray->browseView()->cancelPicking();
  }

  void photoImportDidReleaseReload(PhotoImportScreen&) override {
    // The screen stays alive until it has disappeared, then says so.
    if (auto parent = parentController()) parent->dismissViewController(true);
  }

  void photoImportDidDisappear(PhotoImportScreen&) override {
    // A fresh screen, without asking for the network again.
    if (auto leaving = std::move(screen_)) core::RunLoop::main().post([leaving] {});
    present();
  }

  int numberForPhotoImport() override {
    auto tray = tray_.lock();
    return tray && tray->browseView() ? tray->browseView()->getPickingCount() : 0;
  }
  int maxNumberForPhotoImport() override { return 0; }

 private:
  std::shared_ptr<ui::ViewController> parentController() const {
    auto tray = tray_.lock();
    return tray ? tray->parentController() : nullptr;
  }

  void present() {
    auto parent = parentController();
    if (!parent) return;
    screen_ = maker_();
    screen_->setDelegate(weak_from_this());
    screen_->setDatabaseName(kDatabaseName);
    screen_->initPage();
    parent->presentViewController(screen_, true);
  }

  void close(BrowseViewController& tray) {
    tray.photoPickingViewRemove();
    if (auto parent = tray.parentController()) parent->dismissViewController(true);
    // Let go once the reports of this turn have returned.
    if (auto leaving = std::move(screen_)) core::RunLoop::main().post([leaving] {});
  }

  const PhotoImportScreenMaker maker_;
  std::weak_ptr<BrowseViewController> tray_;
  std::shared_ptr<PhotoImportScreen> screen_;
};

}  // namespace

void registerPhotoImportSource(PhotoSourceRegistry& registry, PhotoSourceType type,
                               PhotoImportScreenMaker maker) {
  auto session = std::make_shared<PhotoImportSession>(std::move(maker));
  registry.add(type, [session](BrowseViewController& tray) { session->open(tray); });
}

std::shared_ptr<PhotoImportDelegate> openPhotoImport(BrowseViewController& tray,
                                                     PhotoImportScreenMaker maker) {
  auto session = std::make_shared<PhotoImportSession>(std::move(maker));
  session->open(tray);
  return session;
}

void registerPhotoImportSources(PhotoSourceRegistry& registry) {
  registerPhotoImportSource(registry, PhotoSourceType::Flickr, [] { return SearchFlickrPhoto::create(); });
  registerPhotoImportSource(registry, PhotoSourceType::Picasa, [] { return SearchGooglePhoto::create(); });
}

}  // namespace quilt
