/*
 * Builds and moves the panel that stands in for a login page now shown in the user's browser. One
 * layout has a two-line prompt and a close button over dark grey. The other has only accept and
 * cancel buttons over near-white. create() builds the subviews once the panel has a shared owner.
 * open() slides the panel up to its superview's top and opens the page. Accept calls the owner's
 * accept callback, and cancel and close call the cancel callback and slide the panel down.
 */
#include "share/signin/web_login_panel.h"

#include "foundation/localized_text.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"
#include "foundation/ui/text_fitting.h"
#include "platform/graphics/font.h"
#include "platform/net/web_auth_session.h"
#include "platform/ui/animations.h"
#include "share/form/login_button.h"

namespace quilt {

namespace {

constexpr double kWidth = 320;
const gfx::Color kDarkGray{1.0 / 3, 1.0 / 3, 1.0 / 3, 1};
// Light enough to read at 4.5:1 on the dark grey.
const gfx::Color kLightGray = gfx::Color::fromRGB255(0xCC, 0xCC, 0xCC);
// The prompt is set smaller, down to this size, where its two lines would not fit otherwise: a longer
// translation, or a script whose lines are taller.
constexpr double kPromptMinimumFontSize = 9;

}  // namespace

WebLoginPanelLayout WebLoginPanelLayout::withPromptAndClose(double height) {
  WebLoginPanelLayout layout;
  layout.background = kDarkGray;
  // The page area leaves 48 points for the button row at the bottom. For example, height 480 gives
  // a 432-high area with buttons from y 440.
  layout.pageArea = gfx::Rect(0, 0, kWidth, height - 48);
  layout.pageNoteColor = kLightGray;
  layout.acceptButton = gfx::Rect(240, height - 40, 70, 30);
  layout.cancelButton = gfx::Rect(165, height - 40, 70, 30);
  layout.buttonFontSize = 14;
  layout.prompt = gfx::Rect(10, height - 40, 170, 30);
  layout.closeButtonOrigin = gfx::Point{285, 45};
  return layout;
}

WebLoginPanelLayout WebLoginPanelLayout::buttonsOnly(double height) {
  WebLoginPanelLayout layout;
  layout.background = gfx::Color{0.975, 0.975, 0.975, 1};
  // Here the page area is a fixed 430 high, whatever the height.
  layout.pageArea = gfx::Rect(0, 0, kWidth, 430);
  layout.pageNoteColor = kDarkGray;
  layout.acceptButton = gfx::Rect(30, height - 40, 120, 30);
  layout.cancelButton = gfx::Rect(170, height - 40, 120, 30);
  layout.buttonFontSize = 14;
  return layout;
}

// The panel starts its own height down, so it sits below view until open() slides it up.
WebLoginPanel::WebLoginPanel(double height) : ui::View(gfx::Rect(0, height, kWidth, height)) {}

std::shared_ptr<WebLoginPanel> WebLoginPanel::create(const WebLoginPanelLayout& layout, double height) {
  auto panel = std::make_shared<WebLoginPanel>(height);
  panel->build(layout);  // the subviews need the panel's shared owner
  return panel;
}

void WebLoginPanel::build(const WebLoginPanelLayout& layout) {
  setBackgroundColor(layout.background);

  // Where the page was: a note that it is in the browser now.
  pageNote_ = makeLabel(layout.pageArea.insetBy(30, 0), localizedText("LOGIN_PAGE_IN_BROWSER"),
                        gfx::Font::boldSystemFont(14), gfx::TextAlignment::Center, layout.pageNoteColor,
                        std::nullopt);
  addSubview(pageNote_);

  accept_ = addButton(layout.acceptButton, "ACCEPT_LOGIN", layout.buttonFontSize);
  // Accept only calls the owner, and the panel stays where it is until the owner moves it.
  setButtonAction(*accept_, this, [this](ui::Control&, const ui::Event*) {
    if (onAccept_) onAccept_();
  });
  cancel_ = addButton(layout.cancelButton, "CANCEL_LOGIN", layout.buttonFontSize);
  setButtonAction(*cancel_, this, [this](ui::Control&, const ui::Event*) { cancelled(); });

  if (layout.prompt) {
    prompt_ = makeLabel(*layout.prompt, localizedText("PUSH_AFTER_LOGIN"), gfx::Font::boldSystemFont(12),
                        gfx::TextAlignment::Left, kLightGray, std::nullopt);
    prompt_->setNumberOfLines(2);
    // The font shrinks from 12 toward the 9-point floor only when two lines do not hold the text.
    fitLabelFont(*prompt_, kPromptMinimumFontSize);
    addSubview(prompt_);
  }
  if (layout.closeButtonOrigin) {
    // The button has zero size until its image loads, and it keeps zero size if no image is found.
    close_ = buttonWithFrame(gfx::Rect(*layout.closeButtonOrigin, gfx::Size()));
    if (auto art = loadImage("contentClearButton.png")) {
      setButtonImage(*close_, art);
      close_->setFrame(gfx::Rect(*layout.closeButtonOrigin, art->size()));
    }
    setButtonAction(*close_, this, [this](ui::Control&, const ui::Event*) { cancelled(); });
    addSubview(close_);
  }
}

std::shared_ptr<ui::Button> WebLoginPanel::addButton(const gfx::Rect& frame, const std::string& key,
                                                     double fontSize) {
  auto button = makeLoginButton(frame, fontSize);
  button->setTitle(localizedText(key));
  addSubview(button);
  return button;
}

bool WebLoginPanel::open(const std::string& loginPageURL) {
  // The slide begins before the browser opens. If opening fails, the panel stays up and its note
  // changes to say the page could not be opened.
  if (auto parent = superview()) slideTo(parent->bounds().origin.y);
  const bool opened = net::browserOpener()->openURL(loginPageURL);
  if (!opened) pageNote_->setText(localizedText("LOGIN_PAGE_NOT_OPENED"));
  return opened;
}

void WebLoginPanel::slideOut() {
  // The target is just below the superview's bottom edge, for example y 480 for a superview at 0
  // that is 480 high.
  if (auto parent = superview()) slideTo(parent->bounds().origin.y + parent->bounds().size.height);
}

void WebLoginPanel::cancelled() {
  if (onCancel_) onCancel_();
  slideOut();
}

void WebLoginPanel::slideTo(double y) {
  ui::beginAnimations();
  ui::setAnimationDuration(kSlideDuration);
  // Starting from the current state lets a slide-out that interrupts a slide-up begin from where
  // the panel is.
  ui::setAnimationBeginsFromCurrentState(true);
  // Only y changes, and x, the 320 width and the height are kept.
  setFrame(gfx::Rect(frame().origin.x, y, kWidth, frame().size.height));
  ui::commitAnimations();
}

}  // namespace quilt
