// The social network's sign-in panel: a rounded grey panel with a blue title bar ("Connect to Facebook"),
// the service's icon and a close button, that pops in over the key window while the service's
// authorisation page runs in the user's browser (the user-agent flow of OAuth 2). The browser comes back
// to the loopback callback with the token in the fragment; the token up to the next "&", unescaped, goes
// to the delegate, and a return carrying "error_reason=" (the user refused) counts as a cancel.
//
// The panel only reports: its owner fades it out with dismiss(), after which it hears that it
// disappeared. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "share/signin/web_auth_dialog.h"

namespace quilt {

class FacebookGraphDialog;

class FacebookGraphDialogDelegate {
 public:
  virtual ~FacebookGraphDialogDelegate() = default;
  virtual void dialogDidSucceedWithData(const std::shared_ptr<FacebookGraphDialog>& dialog,
                                        const std::string& accessToken) = 0;
  virtual void dialogDidCancel(const std::shared_ptr<FacebookGraphDialog>& dialog) = 0;
  virtual void dialogDidFailWithError(const std::shared_ptr<FacebookGraphDialog>&, const AuthDialogError&) {}
  // Not in the service's own set: the panel has faded out and left the window.
  virtual void dialogDidDisappear(const std::shared_ptr<FacebookGraphDialog>&) {}
};

class FacebookGraphDialog : public WebAuthDialog {
 public:
  static constexpr const char* kTitle = "Connect to Facebook";
  static constexpr const char* kPermissions = "publish_stream,user_about_me,user_groups,read_stream";
  static constexpr const char* kPhotoPermission = ",user_photos";
  static constexpr double kFadeSeconds = 0.3;
  // The pop-in: from almost nothing to 1.1, back to 0.9, then to full size.
  static constexpr double kGrowSeconds = 0.2, kShrinkSeconds = 0.15, kSettleSeconds = 0.15;

  // fullPermission asks for the user's photos too (the photo import does, the posting view does not).
  explicit FacebookGraphDialog(bool fullPermission);
  ~FacebookGraphDialog() override;

  std::shared_ptr<FacebookGraphDialogDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<FacebookGraphDialogDelegate>& delegate) { delegate_ = delegate; }
  bool fullPermission() const { return fullPermission_; }
  std::string title() const;
  void setTitle(const std::string& title);

  // The panel's frame on a screen of that height: the phone's application frame (below the 20-point
  // status bar) less 20 points each way, centred on it.
  static gfx::Rect panelFrame(double screenHeight);

  const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
  const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<ui::Button>& closeButton() const { return cancelBar(); }

  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 protected:
  // The service's authorise address: client id, the loopback redirect (not escaped), the user-agent
  // flow, the touch display and the permissions.
  std::string pageAddress() override;
  void buildPanel() override;
  void animateIn() override;
  void animateOut(std::function<void()> gone) override;

 private:
  void tellDelegate(const SignInOutcome& outcome);
  void layoutPanel();

  const bool fullPermission_;
  std::weak_ptr<FacebookGraphDialogDelegate> delegate_;
  std::shared_ptr<ui::ImageView> iconView_;
  std::shared_ptr<ui::Label> titleLabel_;
};

}  // namespace quilt
