/*
 * A panel that shows a picture's thumbnail and serves the picture over Wi-Fi. initWithFrame makes
 * the view, builds its controls and schedules initServer for a later turn of the main run loop.
 * initServer hands the image paths to ExportHTTPConnection, starts the server and listens for the
 * local addresses, which displayInfoUpdate puts in the address label. The close button reports to
 * the delegate, and the destructor drops the observer and the server.
 */
#include "wifi/wifi_export_view.h"

#include <cmath>

#include "foundation/app_values.h"
#include "foundation/localized_text.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/drawing_helpers.h"
#include "foundation/ui/rect_arithmetic.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/graphics/image_codecs.h"
#include "wifi/export_http_connection.h"
#include "wifi/localhost_addresses.h"
#include "wifi/wifi_panel_parts.h"

namespace quilt {

std::shared_ptr<WIFIExportView> WIFIExportView::initWithFrame(const gfx::Rect& frame, gfx::Size imageSize,
                                                              const std::string& imagePath,
                                                              const std::string& thumbPath,
                                                              const std::string& thumb2XPath) {
  std::shared_ptr<WIFIExportView> panel(
      new WIFIExportView(frame, imageSize, imagePath, thumbPath, thumb2XPath));
  panel->buildControls();
  std::weak_ptr<WIFIExportView> weak = panel;
  // The weak pointer lets the panel be dropped before the delayed call runs, in which case the
  // server is never started.
  core::RunLoop::main().performAfterDelay(0, [weak] {
    if (auto alive = weak.lock()) alive->initServer();
  });
  return panel;
}

WIFIExportView::WIFIExportView(const gfx::Rect& frame, gfx::Size imageSize, std::string imagePath,
                               std::string thumbPath, std::string thumb2XPath)
    : ui::View(frame),
      imageSize_(imageSize),
      imagePath_(std::move(imagePath)),
      thumbPath_(std::move(thumbPath)),
      thumb2XPath_(std::move(thumb2XPath)) {
  // A Retina display shows the double-size thumbnail. If the image cannot be loaded, the failure
  // is logged and thumbnail_ stays empty, so draw leaves the box blank.
  const std::string& shown = isRetinaDisplay() ? thumb2XPath_ : thumbPath_;
  if (auto image = gfx::loadImageFile(shown)) {
    thumbnail_ = *image;
  } else {
    core::log("Wi-Fi export: no thumbnail: %s", image.error().c_str());
  }
}

WIFIExportView::~WIFIExportView() {
  addressObserver_.reset();
  httpServer_.reset();  // stops it and drops its connections
}

void WIFIExportView::buildControls() {
  setBackgroundColor(gfx::Color::clear());
  const double width = bounds().size.width;
  labelIP_ = makeAddressLabel(width, 332);
  addSubview(labelIP_);
  labelAnnouncement_ = makeAnnouncementLabel(width, 351);
  addSubview(labelAnnouncement_);
  auto symbol = imageViewNamed("bg_wifi_export.png");
  symbol->setCenter({width / 2, 60});
  addSubview(symbol);
  closeButton_ = makeCloseButton(width, 410, "CLOSE");
  setButtonAction(*closeButton_, this, [this](ui::Control&, const ui::Event*) { buttonClicked(); });
  addSubview(closeButton_);
}

void WIFIExportView::initServer() {
  // A second call leaves the running server alone.
  if (httpServer_) return;
  // These paths are set through static members before the server starts, so every connection it
  // makes reads them.
  ExportHTTPConnection::setThumbPath(thumb2XPath_);
  ExportHTTPConnection::setImagePathSize(imagePath_, imageSize_);
  httpServer_ = std::make_unique<HTTPServer>();
  std::weak_ptr<WIFIExportView> weak = std::static_pointer_cast<WIFIExportView>(shared_from_this());
  httpServer_->setPublicationHandler([weak](net::BonjourService::State state, const std::string&) {
    if (auto panel = weak.lock())
      showAnnouncement(*panel->labelAnnouncement_, state, panel->httpServer_->publishedName());
  });
  // The observer is added before the addresses are asked for, so an answer posted at once is not
  // missed.
  addressObserver_ = core::NotificationCenter::defaultCenter().addObserver(
      kLocalhostAdressesResolved, [weak](const core::Notification& note) {
        if (auto panel = weak.lock()) panel->displayInfoUpdate(note);
      });
  localhostAddresses::list();
  startFailure_ = startPanelServer<ExportHTTPConnection>(*httpServer_);
  // On failure the label shows it now; otherwise the address appears only when the resolved
  // addresses arrive in displayInfoUpdate.
  if (startFailure_) showAddress(*labelIP_, address_, httpServer_->port(), startFailure_);
}

void WIFIExportView::displayInfoUpdate(const core::Notification& notification) {
  address_ = addressFromNotification(notification);
  // When there is no server, the port passed is 0.
  showAddress(*labelIP_, address_, httpServer_ ? httpServer_->port() : 0, startFailure_);
}

void WIFIExportView::buttonClicked() {
  if (auto delegate = delegate_.lock()) delegate->WIFIExportViewDone(*this);
}

void WIFIExportView::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Rect area = bounds();
  const double width = area.size.width;
  drawPanelBackground(context, area);
  context.save();
  context.setFillColor(gfx::Color::fromRGB255(48, 48, 48));
  context.beginPath();
  // The dark box is 120 points square at (100, 90). The thumbnail is fitted into the 100-point
  // square at (110, 100), leaving a 10-point margin.
  addRoundedRectPath(context, {100, 90, 120, 120}, 6);
  context.fillPath();
  context.restore();
  if (thumbnail_) {
    gfx::Rect fitted{0, 0, thumbnail_->size().width, thumbnail_->size().height};
    aspectFitRect(fitted, {0, 0, 100, 100});
    // The fitted rectangle is rounded up to whole points, then moved into the box.
    fitted = {std::ceil(fitted.origin.x) + 110, std::ceil(fitted.origin.y) + 100,
              std::ceil(fitted.size.width), std::ceil(fitted.size.height)};
    context.drawImage(thumbnail_, fitted);
  }
  drawPanelSeparator(context, 302);
  drawPanelSeparator(context, 365);
  drawPanelText(context, localizedText("WIFI_TITLE"), {0, 220, width, 20}, "HelveticaNeue-Bold", 16,
                gfx::Color::fromRGB255(204, 204, 204));
  drawPanelDescription(context, localizedText("WIFI_DESC_EXPORT"), 246, width);
  drawPanelText(context, localizedText("WIFI_IP"), {0, 314, width, 20}, "Helvetica-Oblique", 13,
                gfx::Color::fromRGB255(154, 204, 153));
}

}  // namespace quilt
