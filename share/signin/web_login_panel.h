// The login panel of the services whose web login does not come back to the application (it ends on the
// service's own page): it slides up over the service view, opens the login page in the user's browser, and
// waits for the user to say that the login is done ("ACCEPT_LOGIN") or to give up ("CANCEL_LOGIN", or the
// close button where the layout has one). The page area, where the page itself once was, tells the user
// where it went. Accepting only reports: the owner checks the login with the service and slides the panel
// out when it wants; cancelling reports and slides out. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/view.h"

namespace quilt {

// Where the panel's parts sit, in the panel's coordinates, for a panel of the given height.
struct WebLoginPanelLayout {
  gfx::Color background;
  gfx::Rect pageArea;
  gfx::Color pageNoteColor;  // the text in the page area
  gfx::Rect acceptButton, cancelButton;
  double buttonFontSize = 14;
  std::optional<gfx::Rect> prompt;              // the "PUSH_AFTER_LOGIN" label, where there is one
  std::optional<gfx::Point> closeButtonOrigin;  // "contentClearButton.png" at its natural size

  // Dark grey; the page over all but the lowest 48 points; 70 x 30 buttons at x 240 and 165, 40 points
  // above the bottom, with the prompt at x 10 and a close button at (285, 45).
  static WebLoginPanelLayout withPromptAndClose(double height);
  // Near white; the page 430 high at the top; 120 x 30 buttons at x 30 and 170, 40 points above the bottom.
  static WebLoginPanelLayout buttonsOnly(double height);
};

class WebLoginPanel : public ui::View {
 public:
  static constexpr double kSlideDuration = 0.5;

  // 320 points wide and `height` high, resting one own height below the top of its superview.
  static std::shared_ptr<WebLoginPanel> create(const WebLoginPanelLayout& layout, double height);
  explicit WebLoginPanel(double height);

  void setOnAccept(std::function<void()> onAccept) { onAccept_ = std::move(onAccept); }
  void setOnCancel(std::function<void()> onCancel) { onCancel_ = std::move(onCancel); }

  // Slides up over the superview's bounds and opens the page in the browser; false (the page area says
  // so) when no browser could be started. The address is never logged: it may carry a one-time token.
  bool open(const std::string& loginPageURL);
  // Slides back down out of sight.
  void slideOut();

  const std::shared_ptr<ui::Button>& acceptButton() const { return accept_; }
  const std::shared_ptr<ui::Button>& cancelButton() const { return cancel_; }
  const std::shared_ptr<ui::Button>& closeButton() const { return close_; }
  const std::shared_ptr<ui::Label>& prompt() const { return prompt_; }
  const std::shared_ptr<ui::Label>& pageNote() const { return pageNote_; }

 private:
  void build(const WebLoginPanelLayout& layout);
  std::shared_ptr<ui::Button> addButton(const gfx::Rect& frame, const std::string& key, double fontSize);
  void cancelled();
  void slideTo(double y);

  std::shared_ptr<ui::Button> accept_, cancel_, close_;
  std::shared_ptr<ui::Label> prompt_, pageNote_;
  std::function<void()> onAccept_, onCancel_;
};

}  // namespace quilt
