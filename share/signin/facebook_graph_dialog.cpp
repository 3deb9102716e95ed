/*
 * Builds and draws the social network's sign-in panel on top of WebAuthDialog. The constructor
 * makes the icon, close button, title label, page well and spinner, and hands the last three to
 * the base as panel parts. It also installs the token reader for the fragment and a completion
 * that forwards outcomes. buildPanel sizes the panel from the screen height, wires the close
 * button, adds the views and lays them out. draw then paints the rounded grey panel, the title bar
 * and the page border around those frames, and animateIn and animateOut give the pop-in and the
 * fade.
 */
#include "share/signin/facebook_graph_dialog.h"

#include <cmath>
#include <numbers>

#include "foundation/service_settings.h"
#include "foundation/ui/app_windows.h"
#include "foundation/ui/control_factories.h"
#include "foundation/ui/image_helpers.h"
#include "platform/core/log.h"
#include "platform/graphics/font.h"
#include "platform/graphics/path.h"
#include "platform/ui/animations.h"
#include "platform/ui/screen.h"

namespace quilt {

namespace {

constexpr double kStatusBarHeight = 20;
constexpr double kMargin = 20;      // the panel is this much smaller than the application frame
constexpr double kBorder = 10;      // from the panel's edge to the title bar and the page
constexpr double kInnerInset = 22;  // the page is this much narrower than the panel
constexpr double kCornerRadius = 10;
// The alpha of 0.8 lets whatever is behind the panel show faintly through its grey.
const gfx::Color kPanelGrey{0.3, 0.3, 0.3, 0.8};
// The title bar's blue, deep enough for its white title to read at 4.5:1.
const gfx::Color kTitleBarFill = gfx::Color::fromRGB255(0x5D, 0x73, 0xA3);
const gfx::Color kTitleBarEdge{0.23, 0.35, 0.6, 1.0};
const gfx::Color kPageEdge{0.3, 0.3, 0.3, 1.0};

// The rect inset by half a point, as a path from the middle of its right edge through four corner arcs.
gfx::Path roundedRectPath(const gfx::Rect& rect, double radius) {
  // Insetting by half a point on each side and shrinking by one keeps the outline on half-point
  // coordinates. For a 300 by 200 rect at the origin, the path spans 0.5 to 299.5 across.
  const gfx::Rect r(rect.origin.x + 0.5, rect.origin.y + 0.5, rect.size.width - 1, rect.size.height - 1);
  gfx::Path path;
  // Starting mid-edge lets every corner be one arc between two straight runs, and the fourth arc
  // ends back at the start point.
  path.moveTo({r.maxX(), r.midY()});
  path.addArcToPoint({r.maxX(), r.maxY()}, {r.midX(), r.maxY()}, radius);
  path.addArcToPoint({r.minX(), r.maxY()}, {r.minX(), r.midY()}, radius);
  path.addArcToPoint({r.minX(), r.minY()}, {r.midX(), r.minY()}, radius);
  path.addArcToPoint({r.maxX(), r.minY()}, {r.maxX(), r.midY()}, radius);
  path.close();
  return path;
}

// The four edges of the rect, each a one-point line along it.
void strokeEdges(gfx::Context& context, const gfx::Rect& rect, const gfx::Color& color) {
  context.setStrokeColor(color);
  // The one-point line is centred on each edge, so half of it falls outside the rect.
  context.setLineWidth(1);
  gfx::Path edges;
  edges.moveTo({rect.minX(), rect.minY()});
  edges.lineTo({rect.maxX(), rect.minY()});
  edges.lineTo({rect.maxX(), rect.maxY()});
  edges.lineTo({rect.minX(), rect.maxY()});
  edges.close();
  context.strokePath(edges);
}

}  // namespace

FacebookGraphDialog::FacebookGraphDialog(bool fullPermission) : fullPermission_(fullPermission) {
  // Frames start empty; buildPanel and layoutPanel set the real geometry.
  setFrame(gfx::Rect());
  setBackgroundColor(gfx::Color::clear());
  iconView_ = imageViewNamed("fbicon.png");
  auto close = buttonWithFrame(gfx::Rect());
  // Without the image asset the button keeps its title colours and font but has no art.
  if (auto art = loadImage("contentClearButton.png")) setButtonImage(*close, art);
  close->setTitleColor(gfx::Color::fromRGB255(167, 184, 216), ui::ControlStateNormal);
  close->setTitleColor(gfx::Color::white(), ui::ControlStateHighlighted);
  close->setFont(gfx::Font::boldSystemFont(12));
  close->setShowsTouchWhenHighlighted(true);
  titleLabel_ = makeLabel(gfx::Rect(), kTitle, gfx::Font::boldSystemFont(14), gfx::TextAlignment::Left,
                          gfx::Color::white(), gfx::Color::clear());
  titleLabel_->setNumberOfLines(1);
  // The page itself is in the browser: its place in the panel is a dark well under the spinner.
  auto page = std::make_shared<ui::View>();
  page->setBackgroundColor(kPageEdge);
  auto spinner = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  spinner->setHidesWhenStopped(true);
  setPanelParts(page, close, spinner);
  // The user-agent flow brings the token back in the fragment, so the reader is told to look
  // there.
  setCallbackReader(readUserAgentToken, net::WebAuthSession::ResultIn::Fragment);
  setCompletion([this](const SignInOutcome& outcome) { tellDelegate(outcome); });
  setCallbackURL(serviceEndpoint(kFacebookWebHostSetting, "/connect/login_success.html"));
}

FacebookGraphDialog::~FacebookGraphDialog() {
  core::log("Dialog dealloc");
}

std::string FacebookGraphDialog::title() const {
  return titleLabel_->text();
}

void FacebookGraphDialog::setTitle(const std::string& title) {
  titleLabel_->setText(title);
}

// With a screen height of 480, the application area is 460 high from y = 20. The panel is 440
// high, centred at 20 + 230 = 250, so it spans y = 30 to 470. The ceil matters only for odd sizes.
gfx::Rect FacebookGraphDialog::panelFrame(double screenHeight) {
  const gfx::Rect application(0, kStatusBarHeight, ui::Screen::kWidth, screenHeight - kStatusBarHeight);
  const gfx::Size size{application.size.width - kMargin, application.size.height - kMargin};
  const gfx::Point centre{application.origin.x + std::ceil(application.size.width / 2),
                          application.origin.y + std::ceil(application.size.height / 2)};
  return gfx::Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

std::string FacebookGraphDialog::pageAddress() {
  std::string scope = kPermissions;
  // kPhotoPermission begins with a comma, so the scope becomes "...,read_stream,user_photos".
  if (fullPermission_) scope += kPhotoPermission;
  // Neither the redirect nor the scope is percent-encoded here.
  return serviceEndpoint(kFacebookAPIHostSetting, "/oauth/authorize") +
         "?client_id=" + serviceSetting(kFacebookAppIdSetting) + "&redirect_uri=" + redirectURI() +
         "&type=user_agent&display=touch&scope=" + scope;
}

void FacebookGraphDialog::buildPanel() {
  setFrame(panelFrame(ui::Screen::main().bounds().size.height));
  // The button action holds only a weak pointer, so it does not keep the dialog alive, and a press
  // after the dialog is gone does nothing.
  std::weak_ptr<FacebookGraphDialog> weak = std::static_pointer_cast<FacebookGraphDialog>(sharedView());
  setButtonAction(*cancelBar(), this, [weak](ui::Control&, const ui::Event*) {
    if (auto dialog = weak.lock()) dialog->cancel();
  });
  addSubview(iconView_);
  addSubview(cancelBar());
  addSubview(titleLabel_);
  addSubview(pageArea());
  pageArea()->addSubview(spinner());
  // Runs last because layout reads the bounds set by setFrame above.
  layoutPanel();
}

void FacebookGraphDialog::layoutPanel() {
  const gfx::Size panel = bounds().size;
  const double inner = panel.width - kInnerInset;
  iconView_->sizeToFit();
  titleLabel_->sizeToFit();
  // Each view is sized to its content first, because the frames below are derived from those
  // sizes.
  cancelBar()->sizeToFit();
  const gfx::Size icon = iconView_->frame().size;
  const double textHeight = titleLabel_->frame().size.height;
  // As a worked example, take a 300 by 440 panel, a 60-point icon and 17-point text. titleHeight
  // is then 25, and the title sits at x = 86 with width 278 - 93 = 185. The icon shows at half
  // size, 30 by 30, at y = floor(12.5 - 15) + 11 = 8. The close button is a 25-point square at x =
  // 265, and the page is 278 by 394 at (11, 35).
  const double titleHeight = textHeight + 8;
  titleLabel_->setFrame(
      gfx::Rect(icon.width + 26, kBorder, inner - (textHeight + icon.width + 16), titleHeight));
  iconView_->setFrame(
      gfx::Rect(18, std::floor(titleHeight / 2 - icon.height / 4) + 11, icon.width / 2, icon.height / 2));
  cancelBar()->setFrame(gfx::Rect(panel.width - titleHeight - kBorder, kBorder, titleHeight, titleHeight));
  pageArea()->setFrame(gfx::Rect(11, titleHeight + kBorder, inner, panel.height - titleHeight - 21));
  const gfx::Rect page = pageArea()->bounds();
  spinner()->setCenter({page.midX(), page.midY()});
}

void FacebookGraphDialog::draw(gfx::Context& context, const gfx::Rect&) {
  const gfx::Rect r = bounds();
  // Shifting by -0.5 cancels roundedRectPath's +0.5 inset, so the fill starts at the bounds'
  // origin and stops one point short of the right and bottom edges.
  const gfx::Rect shifted(r.origin.x - 0.5, r.origin.y - 0.5, r.size.width, r.size.height);
  context.setFillColor(kPanelGrey);
  context.fillPath(roundedRectPath(shifted, kCornerRadius));
  // The bar's height is the title label's, which is the text height plus 8 as set in layoutPanel.
  const gfx::Rect titleBar(std::ceil(r.origin.x + kBorder), std::ceil(r.origin.y + kBorder),
                           r.size.width - 2 * kBorder, titleLabel_->frame().size.height);
  context.setFillColor(kTitleBarFill);
  context.fillRect(titleBar);
  strokeEdges(context, titleBar, kTitleBarEdge);
  // The page border starts at the bar's bottom, so the two rectangles share that edge. The extra
  // point of height drops the lower line just below the page area.
  const gfx::Rect pageFrame(titleBar.origin.x, titleBar.maxY(), titleBar.size.width,
                            pageArea()->frame().size.height + 1);
  strokeEdges(context, pageFrame, kPageEdge);
}

void FacebookGraphDialog::animateIn() {
  // The phone's panel turned with the status bar; this screen never turns, so the panel stands upright.
  const auto keepAlive = std::static_pointer_cast<FacebookGraphDialog>(sharedView());
  // This is set before the animation block opens, so the grow starts from almost nothing instead
  // of animating down first.
  setTransform(gfx::AffineTransform::scaling(0.001, 0.001));
  ui::beginAnimations();
  ui::setAnimationDuration(kGrowSeconds);
  // The stages chain through stop handlers: grow to 1.1, then shrink to 0.9, then settle at
  // identity.
  ui::setAnimationDidStop([keepAlive](const std::string&, bool, const ui::AnimationContext&) {
    ui::beginAnimations();
    ui::setAnimationDuration(kShrinkSeconds);
    ui::setAnimationDidStop([keepAlive](const std::string&, bool, const ui::AnimationContext&) {
      ui::beginAnimations();
      ui::setAnimationDuration(kSettleSeconds);
      keepAlive->setTransform(gfx::AffineTransform::identity());
      ui::commitAnimations();
    });
    keepAlive->setTransform(gfx::AffineTransform::scaling(0.9, 0.9));
    ui::commitAnimations();
  });
  setTransform(gfx::AffineTransform::scaling(1.1, 1.1));
  ui::commitAnimations();
}

void FacebookGraphDialog::animateOut(std::function<void()> gone) {
  ui::beginAnimations();
  ui::setAnimationDuration(kFadeSeconds);
  // Only the alpha fades; leaving the window is up to gone, which runs when the fade stops.
  ui::setAnimationDidStop(
      [gone = std::move(gone)](const std::string&, bool, const ui::AnimationContext&) { gone(); });
  setAlpha(0);
  ui::commitAnimations();
}

void FacebookGraphDialog::tellDelegate(const SignInOutcome& outcome) {
  const auto listener = delegate();
  const auto self = std::static_pointer_cast<FacebookGraphDialog>(sharedView());
  // A Result disables interaction even when no delegate is left, so the panel takes no further
  // input after the token is read.
  if (outcome.kind == SignInOutcome::Result) setUserInteractionEnabled(false);
  if (!listener) return;
  switch (outcome.kind) {
    case SignInOutcome::Result:
      return listener->dialogDidSucceedWithData(self, outcome.result);
    case SignInOutcome::Cancelled:
      return listener->dialogDidCancel(self);
    case SignInOutcome::Failed:
      return listener->dialogDidFailWithError(self, outcome.error);
    case SignInOutcome::Disappeared:
      return listener->dialogDidDisappear(self);
  }
}

}  // namespace quilt
