#include "tray/wifi_import_source.h"

#include "foundation/app_values.h"
#include "platform/ui/animations.h"

namespace quilt {

namespace {

constexpr double kSlideDuration = 0.3;
constexpr double kPanelWidth = 320;
constexpr double kPanelHeight = 480;

}  // namespace

void WiFiImportSource::doWIFI(BrowseViewController& tray) {
  const PhotoType photoType = tray.photoType();
  const int maximum = maxPhotoCountForPhotoType(photoType);
  const int total = tray.browseView() ? tray.browseView()->getTotalCount() : 0;
  if (total >= maximum) {
    tray.showTooManyPhotosAlert();
    return;
  }
  auto parent = tray.parentController();
  if (!parent || panel_) return;
  tray.setAllowShaking(false);
  tray_ = std::static_pointer_cast<BrowseViewController>(tray.shared_from_this());
  const double height = parent->view()->bounds().size.height;
  panel_ =
      WIFIImportView::initWithFrameAvailableCount({0, height, kPanelWidth, kPanelHeight}, maximum - total);
  panel_->setDelegate(weak_from_this());
  parent->view()->addSubview(panel_);
  auto panel = panel_;
  ui::animate(kSlideDuration, [panel, height] {
    gfx::Rect frame = panel->frame();
    frame.origin.y = (height - kPanelHeight) / 2;
    panel->setFrame(frame);
  });
}

void WiFiImportSource::WIFIImportViewDone(WIFIImportView& panel) {
  auto tray = tray_.lock();
  std::shared_ptr<WIFIImportView> closing = std::move(panel_);
  if (!tray || !closing || closing.get() != &panel) return;
  const double height = tray->parentController() ? tray->parentController()->view()->bounds().size.height
                                                 : closing->frame().origin.y + kPanelHeight;
  std::weak_ptr<BrowseViewController> weakTray = tray;
  ui::animate(
      kSlideDuration,
      [closing, height] {
        gfx::Rect frame = closing->frame();
        frame.origin.y = height;
        closing->setFrame(frame);
      },
      [closing, weakTray](bool) {
        closing->removeFromSuperview();
        if (auto alive = weakTray.lock()) alive->setAllowShaking(true);
      });
  tray->photoPickingViewRemove();
  if (closing->filepaths().empty()) return;
  const bool save = closing->isSaveToAlbum();
  const auto& paths = closing->filepaths();
  const auto& names = closing->fileNames();
  for (size_t i = 0; i < paths.size(); ++i)
    tray->browseView()->addFilePickingSaveToAlbum(paths[i], save, i < names.size() ? names[i] : "");
  tray->startLoading(0.4, true);
}

void registerWiFiImportSource(PhotoSourceRegistry& registry) {
  auto source = std::make_shared<WiFiImportSource>();
  registry.add(PhotoSourceType::WiFi, [source](BrowseViewController& tray) { source->doWIFI(tray); });
}

}  // namespace quilt
