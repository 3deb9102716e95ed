/*
 * Builds the Wi-Fi import panel and, one run-loop pass after creation, starts its upload server.
 * initServer registers two notification observers. The resolved-addresses one fills the address
 * line and stops the spinner, and the upload one records each arriving file until availableCount_
 * is reached. The panel passes itself to the server's connections as the ImportUploadTaker, so
 * they can ask hasTakenUpload whether a file was accepted. The delegate reads filepaths and
 * fileNames when the close button reports done, and the destructor stores the save-to-album check
 * before tearing down the observers and then the server.
 */
#include "wifi/wifi_import_view.h"

#include <algorithm>

#include "foundation/app_values.h"
#include "foundation/defaults_access.h"
#include "foundation/localized_text.h"
#include "foundation/text_format.h"
#include "foundation/ui/control_factories.h"
#include "foundation/working_files.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/graphics/font.h"
#include "platform/graphics/text.h"
#include "wifi/import_http_connection.h"
#include "wifi/localhost_addresses.h"
#include "wifi/wifi_panel_parts.h"

namespace {

constexpr double kSaveTitleMargin = 10, kSaveTitleMinimumSize = 10;

}  // namespace

namespace quilt {

std::shared_ptr<WIFIImportView> WIFIImportView::initWithFrameAvailableCount(const gfx::Rect& frame,
                                                                            int availableCount) {
  // The constructor is private, so the panel is made with new inside a shared_ptr rather than
  // through make_shared.
  std::shared_ptr<WIFIImportView> panel(new WIFIImportView(frame, availableCount));
  panel->buildControls();
  // A failure to prepare the download folders is only logged; the panel still opens and the server
  // still starts.
  if (auto prepared = prepareDownloadDirectories(); !prepared)
    core::log("Wi-Fi import: %s", prepared.error().c_str());
  std::weak_ptr<WIFIImportView> weak = panel;
  // A delay of 0 runs initServer after this function has returned; the weak capture means a panel
  // released before then never starts a server.
  core::RunLoop::main().performAfterDelay(0, [weak] {
    if (auto alive = weak.lock()) alive->initServer();
  });
  return panel;
}

WIFIImportView::WIFIImportView(const gfx::Rect& frame, int availableCount)
    : ui::View(frame), availableCount_(availableCount) {}

WIFIImportView::~WIFIImportView() {
  // The check's state is written back so the next panel opens with it; isSaveToAlbum gives false
  // when the check was never built.
  setBoolDefault(kAutoSaveInCameraWithWIFI, isSaveToAlbum());
  // The observers go first, so no notification reaches the panel while its server is being
  // stopped.
  addressObserver_.reset();
  uploadObserver_.reset();
  httpServer_.reset();  // stops it and drops its connections
}

void WIFIImportView::buildControls() {
  setBackgroundColor(gfx::Color::clear());
  const double width = bounds().size.width;

  // The address line at y 302 and the announcement line at 321 sit between the separators that
  // draw puts at 272 and 335.
  labelIP_ = makeAddressLabel(width, 302);
  addSubview(labelIP_);
  labelAnnouncement_ = makeAnnouncementLabel(width, 321);
  addSubview(labelAnnouncement_);
  indicator_ = makeActivityIndicator(labelIP_->frame(), ui::ActivityIndicatorViewStyle::WhiteLarge, 1);
  // The 20-point spinner sits centred on the address line's place and spins until
  // displayInfoUpdate stops it.
  indicator_->setFrame({width / 2 - 10, 302, 20, 20});
  addSubview(indicator_);
  indicator_->startAnimating();

  labelCount_ = makeLabel({0, 90, width, 50}, "0", gfx::Font::named("Helvetica-Bold", 50),
                          gfx::TextAlignment::Center, gfx::Color::white(), gfx::Color::clear());
  // The symbol is added before the count label, so the count draws on top of it.
  auto symbol = imageViewNamed("bg-wifi.png");
  symbol->setCenter({width / 2, 100});
  addSubview(symbol);
  addSubview(labelCount_);

  closeButton_ = makeCloseButton(width, 380, "CANCEL");
  setButtonAction(*closeButton_, this, [this](ui::Control&, const ui::Event*) { buttonClicked(); });
  addSubview(closeButton_);

  // Tag 2 keeps the check apart from the close button, which makeCloseButton tags 1.
  saveCheck_ = buttonWithTagFrame(2, {30, 418, 270, 30});
  setButtonStateImagesNamed(*saveCheck_, std::string("lightOFF.png"), std::string("lightON.png"),
                            std::string("lightON.png"), std::nullopt);
  saveCheck_->setAdjustsImageWhenHighlighted(false);
  // A long translation shrinks, down to a minimum size, to stay on the panel with a margin beside the light.
  const std::string saveTitle = localizedText("WIFI_SAVE");
  const gfx::ImagePtr light = saveCheck_->currentImage();
  // The title gets the button's width less the light and a margin on each side: a 30-point light
  // leaves 270 - 30 - 20 = 220 points; with no image, the whole width less the margins.
  const double titleRoom =
      saveCheck_->bounds().width() - (light ? light->size().width : 0) - 2 * kSaveTitleMargin;
  saveCheck_->setTitle(saveTitle);
  saveCheck_->setFont(gfx::fontFittingWidth(saveTitle, gfx::Font::named("Helvetica-Oblique", 13), titleRoom,
                                            kSaveTitleMinimumSize));
  setButtonTitleColor(*saveCheck_, kPanelNoteGrey);
  saveCheck_->setSelected(boolDefault(kAutoSaveInCameraWithWIFI));
  setButtonAction(*saveCheck_, this, [this](ui::Control& sender, const ui::Event*) {
    checkClicked(static_cast<ui::Button&>(sender));
  });
  addSubview(saveCheck_);
}

bool WIFIImportView::isSaveToAlbum() const {
  return saveCheck_ && saveCheck_->isSelected();
}

// Returns at once on a second call, so only one server and one pair of observers ever exist.
void WIFIImportView::initServer() {
  if (httpServer_) return;
  httpServer_ = std::make_unique<HTTPServer>();
  std::weak_ptr<WIFIImportView> weak = std::static_pointer_cast<WIFIImportView>(shared_from_this());
  // The string the handler receives is ignored; the announcement uses the server's publishedName
  // instead.
  httpServer_->setPublicationHandler([weak](net::BonjourService::State state, const std::string&) {
    if (auto panel = weak.lock())
      showAnnouncement(*panel->labelAnnouncement_, state, panel->httpServer_->publishedName());
  });
  auto& center = core::NotificationCenter::defaultCenter();
  addressObserver_ = center.addObserver(kLocalhostAdressesResolved, [weak](const core::Notification& note) {
    if (auto panel = weak.lock()) panel->displayInfoUpdate(note);
  });
  uploadObserver_ = center.addObserver(kNewFileUploaded, [weak](const core::Notification& note) {
    if (auto panel = weak.lock()) panel->newFileUploaded(note);
  });
  // Called after both observers are registered, so an address notification it leads to finds them
  // in place.
  localhostAddresses::list();
  std::weak_ptr<const ImportUploadTaker> taker = weak.lock();
  // The taker is the panel itself, held weakly, so connections never keep it alive.
  startFailure_ = startPanelServer<ImportHTTPConnection>(*httpServer_, taker);
  // On success the address line stays empty until the address notification arrives; only a failure
  // is shown at once.
  if (startFailure_) showAddress(*labelIP_, address_, httpServer_->port(), startFailure_);
}

void WIFIImportView::displayInfoUpdate(const core::Notification& notification) {
  address_ = addressFromNotification(notification);
  // Port 0 stands in when no server exists yet; showAddress shows a start failure before any
  // address.
  showAddress(*labelIP_, address_, httpServer_ ? httpServer_->port() : 0, startFailure_);
  indicator_->stopAnimating();
}

void WIFIImportView::newFileUploaded(const core::Notification& notification) {
  const auto path = notification.userInfo.find("path");
  // An upload notice without a string "path" is ignored and counts for nothing.
  const std::string* text = path == notification.userInfo.end() ? nullptr : path->second.asString();
  if (!text) return;
  core::log("new file : %s", text->c_str());
  // Once full, a further upload only plays the error sound: with availableCount_ 3, the fourth is
  // not recorded, and hasTakenUpload answers false for it.
  if (static_cast<int>(filepaths_.size()) >= availableCount_) {
    playSoundEffect(SoundEffect::Error);
    return;
  }
  filepaths_.push_back(*text);
  const auto name = notification.userInfo.find("name");
  const std::string* sentName = name == notification.userInfo.end() ? nullptr : name->second.asString();
  // An empty name keeps fileNames_ in step with filepaths_ index by index.
  fileNames_.push_back(sentName ? *sentName : std::string());
  labelCount_->setText(std::to_string(filepaths_.size()));
  // The first accepted file turns the button's CANCEL title into the ready title.
  setButtonTitle(*closeButton_, localizedText("WIFI_READY"), std::string("Helvetica-Bold"), 18);
  // Orange, light enough to read at 4.5:1 on the dark button.
  setButtonTitleColor(*closeButton_, gfx::Color::fromRGB255(255, 152, 38));
  // The completion sound plays only when the count reaches exactly the limit.
  if (static_cast<int>(filepaths_.size()) == availableCount_) playSoundEffect(SoundEffect::JustComplete);
}

bool WIFIImportView::hasTakenUpload(const std::string& path) const {
  return std::find(filepaths_.begin(), filepaths_.end(), path) != filepaths_.end();
}

void WIFIImportView::buttonClicked() {
  if (auto delegate = delegate_.lock()) delegate->WIFIImportViewDone(*this);
}

void WIFIImportView::checkClicked(ui::Button& sender) {
  sender.setSelected(!sender.isSelected());
}

// The dirty rect is ignored and the whole panel is drawn; the texts at y 165, 190 and 216 and the
// address caption at 284 sit above the address line built in buildControls.
void WIFIImportView::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Rect area = bounds();
  const double width = area.size.width;
  drawPanelBackground(context, area);
  drawPanelSeparator(context, 272);
  drawPanelSeparator(context, 335);
  const gfx::Color green = gfx::Color::fromRGB255(154, 204, 153);
  drawPanelText(context, formatText(localizedText("WIFI_MAX"), {std::to_string(availableCount_)}),
                {0, 165, width, 20}, "Helvetica-Oblique", 13, green);
  drawPanelText(context, localizedText("WIFI_TITLE"), {0, 190, width, 20}, "HelveticaNeue-Bold", 16,
                gfx::Color::fromRGB255(204, 204, 204));
  drawPanelDescription(context, localizedText("WIFI_DESC"), 216, width);
  drawPanelText(context, localizedText("WIFI_IP"), {0, 284, width, 20}, "Helvetica-Oblique", 13, green);
}

}  // namespace quilt
