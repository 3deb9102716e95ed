/*
 * Builds the panel every share service stands on and gives it its small shared behaviours:
 * background art, bar buttons wired to virtual actions, alerts, enabling and disabling of
 * controls, a frame animation, and a multipart JPEG upload request. The panel builders are meant
 * for a service's createUI, which create() runs after the view is fully constructed. Button
 * actions hold the view only weakly, so a tap after the view is gone does nothing.
 */
#include "share/form/share_view.h"

#include "foundation/device_checks.h"
#include "foundation/localized_text.h"
#include "foundation/network_checks.h"
#include "foundation/service_settings.h"
#include "foundation/ui/alerts.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"
#include "platform/core/log.h"
#include "platform/core/run_loop.h"
#include "platform/graphics/image_codecs.h"
#include "platform/graphics/image_ops.h"
#include "platform/ui/animations.h"
#include "platform/ui/controls/keyboard.h"
#include "platform/ui/controls/text_view.h"
#include "share/kit/multipart_form.h"
#include "share/kit/web_request.h"

namespace quilt {

namespace {

// A button whose art is missing still gets a size that can be tapped.
constexpr gfx::Size kButtonSizeWithoutArt{100, 40};

// Enables or disables the controls of a subtree (text views by their editing).
void setControlsEnabled(ui::View& view, bool enable) {
  // Walks the whole subtree depth first, so controls nested at any level are reached.
  for (const auto& subview : view.subviews()) {
    if (auto* textView = dynamic_cast<ui::TextView*>(subview.get()))
      textView->setEditable(enable);
    else if (auto* control = dynamic_cast<ui::Control*>(subview.get()))
      control->setEnabled(enable);
    // Recursion also runs into matched controls, so anything nested inside a text view or button
    // changes too.
    setControlsEnabled(*subview, enable);
  }
}

}  // namespace

ShareView::ShareView(const gfx::Rect& frame, SkeletonStyle style)
    : ui::View(frame), style_(std::move(style)) {
  // A clear background lets what lies beneath show wherever the art is missing or transparent.
  setBackgroundColor(gfx::Color::clear());
}

ShareView::~ShareView() = default;

// The base gives the keyboard to no one; services override it.
void ShareView::showKeyboard(bool) {}

bool ShareView::checkAndAlertConnectionState() {
  // Checks general reachability only, not the configured host that getInternetConnectionState asks
  // about.
  if (isNetworkAvailable()) return true;
  showAlert(0, "", localizedText("NEED_CONNECTION"), nullptr, std::nullopt);
  return false;
}

bool ShareView::getInternetConnectionState() const {
  // Only Wi-Fi or mobile-network reachability counts; any other status answers false.
  const int status = reachabilityStatusForHost(serviceSetting(kReachabilityHostSetting));
  return status == kReachableViaWiFi || status == kReachableViaWWAN;
}

void ShareView::popupAlertView(const std::string& title, const std::string& message,
                               const std::string& button) {
  // With this view as delegate, the alert's button tap comes back through ui::AlertViewDelegate.
  showAlert(0, title, message, self(), button);
}

void ShareView::warnMissingField(const std::string& messageKey) {
  // No delegate, so dismissing the warning calls nothing back on the view.
  showAlert(0, localizedText("WARNING"), localizedText(messageKey), nullptr, std::nullopt);
}

void ShareView::sleepView(bool enable) {
  setControlsEnabled(*this, enable);
}

void ShareView::doAnimation(const std::shared_ptr<ui::View>& view, const gfx::Rect& from,
                            const gfx::Rect& to) {
  // Jumps to `from` first; only the change to `to` inside the animation block is animated.
  view->setFrame(from);
  ui::beginAnimations();
  ui::setAnimationDuration(0.5);
  ui::setAnimationBeginsFromCurrentState(true);
  view->setFrame(to);
  ui::commitAnimations();
}

// --- the panel ---

void ShareView::draw(gfx::Context& context, const gfx::Rect&) {
  // Without art nothing is drawn and the view stays clear.
  if (!background_) return;
  // The top cap stays unstretched and the rest stretches to the bounds, so the art fits any view
  // height.
  gfx::drawImageWithCapInsets(context, background_, bounds(),
                              gfx::stretchableCapInsets(background_->size(), 0, backgroundTopCap_));
}

void ShareView::addBackground(const std::string& serviceName, double topCap) {
  // For the service "twitter" this loads "bgtwitter.png"; a miss still stores null, so draw skips
  // it.
  background_ = loadImage("bg" + serviceName + ".png");
  backgroundTopCap_ = topCap;
  if (!background_) core::log("share view: no background art for %s", serviceName.c_str());
  setNeedsDisplay();
}

std::shared_ptr<ui::Button> ShareView::makeBarButton(const std::string& imageName, const gfx::Rect& bar,
                                                     bool artBehindTitle) {
  const gfx::ImagePtr art = loadImage(imageName);
  // Without art, a 100 x 40 button centred in a 320 x 65 bar lands at offset (110, 12.5).
  const gfx::Size size = art ? art->size() : kButtonSizeWithoutArt;
  const gfx::Point offset = centeringOffset(bar, gfx::Rect({0, 0}, size));
  auto button =
      buttonWithFrame(gfx::Rect(bar.origin.x + offset.x, bar.origin.y + offset.y, size.width, size.height));
  // Art drawn as the button's image would leave its title no room.
  if (art && artBehindTitle)
    setButtonBackgroundImage(*button, art);
  else if (art)
    setButtonImage(*button, art);
  addSubview(button);
  return button;
}

void ShareView::addCancelButton() {
  // The bar runs the full width at the top, kBarHeight (65) tall.
  closeButton_ = makeBarButton("closeButton.png", gfx::Rect(0, 0, bounds().size.width, kBarHeight));
  // A strong capture would let the button, which the view owns, keep the view alive.
  std::weak_ptr<ShareView> weak = self();
  setButtonAction(*closeButton_, this, [weak](ui::Control&, const ui::Event*) {
    if (auto view = weak.lock()) view->cancelUpload();
  });
}

gfx::Rect ShareView::sendBarFrame() const {
  const gfx::Rect b = bounds();
  // The bar's bottom edge meets the keyboard's top: y is the height less the keyboard height less
  // 65.
  return gfx::Rect(0, b.size.height - ui::Keyboard::kHeight - kBarHeight, b.size.width, kBarHeight);
}

void ShareView::addUploadButton() {
  // Art goes behind the title so "SEND" stays readable over it.
  sendButton_ = makeBarButton("sendButton.png", sendBarFrame(), true);
  sendButton_->setTitle(localizedText("SEND"));
  std::weak_ptr<ShareView> weak = self();
  setButtonAction(*sendButton_, this, [weak](ui::Control&, const ui::Event*) {
    if (auto view = weak.lock()) view->sendUpload();
  });
}

void ShareView::addDeleteCaptionButton(const gfx::Rect& frame) {
  // The frame is used as given, not sized from the art; missing art leaves a plain button.
  clearCaptionButton_ = buttonWithFrame(frame);
  if (auto art = loadImage("contentClearButton.png")) setButtonImage(*clearCaptionButton_, art);
  addSubview(clearCaptionButton_);
  std::weak_ptr<ShareView> weak = self();
  setButtonAction(*clearCaptionButton_, this, [weak](ui::Control&, const ui::Event*) {
    if (auto view = weak.lock()) view->deleteCaption();
  });
}

void ShareView::cancelUpload() {
  // With no live delegate the tap does nothing and the view stays.
  if (auto listener = delegate()) listener->shareViewFinished(self(), false);
}

void ShareView::uploadCompleted() {
  if (auto listener = delegate()) listener->shareViewFinished(self(), true);
}

// --- the request of an upload ---

std::vector<uint8_t> ShareView::photoJPEG() const {
  // Missing photo and failed encoding both give an empty vector, so callers cannot tell them
  // apart.
  if (!photo_) return {};
  auto jpeg = gfx::encodeJPEG(*photo_, jpegQuality_);
  if (!jpeg) {
    core::log("share view: the photo cannot be written as JPEG: %s", jpeg.error().c_str());
    return {};
  }
  return std::move(*jpeg);
}

net::HttpRequest ShareView::photoUploadRequest(const std::string& url,
                                               const std::vector<std::pair<std::string, std::string>>& fields,
                                               const std::string& photoField, const std::string& fileName,
                                               double timeoutSeconds) const {
  MultipartForm form(boundary_);
  for (const auto& [name, value] : fields) form.addField(name, value);
  // The photo part comes after every field and is added even when the JPEG came back empty.
  form.addFile(photoField, photoJPEG(), fileName, "image/jpeg");
  net::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.timeoutSeconds = timeoutSeconds;
  request.body = form.body();
  request.headers.emplace_back("Content-Type", form.contentType());
  // Taken from the finished body, so the length matches the bytes sent.
  request.headers.emplace_back("Content-Length", std::to_string(request.body.size()));
  return request;
}

}  // namespace quilt
