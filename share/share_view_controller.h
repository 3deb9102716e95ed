// The Share stage of the editor: a strip of device buttons (mail, photo library, gallery, Wi-Fi export,
// printing, preview) above a grid of service buttons. A tap hands the collage, asked of the delegate (the
// editor) at that moment, to one target: a device target runs here; a service slides its view in over
// the editor; the hand-over buttons offer the applications that open pictures.
//
// The editor makes the share screen once (create, setParentController, setDelegate, initViewWithFrame)
// and shows or hides its buttons with the stage changes. Everything runs on the main thread.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/ui/animation_types.h"
#include "platform/ui/controls/action_sheet.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/page_control.h"
#include "platform/ui/controls/scroll_view.h"
#include "platform/ui/view_controller.h"
#include "share/export_panel.h"
#include "share/form/share_view.h"
#include "share/share_targets.h"
#include "share/share_view_controller_delegate.h"

namespace media {
class Mailer;
class PhotoAlbum;
class OpenWithService;
class PrintService;
}  // namespace media

namespace quilt {

// Shows a short message over the view for a while (the editor's guide balloon).
using GuideMessagePresenter =
    std::function<void(const std::shared_ptr<ui::View>& over, const std::string& message)>;

// Alert tags of the share screen.
enum ShareAlertTag : int {
  kShareAlertPhotoLibrary = 0,  // also the hand-over failures
  kShareAlertGallery = 2,
  kShareAlertGoToGallery = 3,
  kShareAlertGalleryFull = 4,
  kShareAlertMailFailed = 5,
  kShareAlertMail = 6,
  kShareAlertWiFiExport = 7,
  kShareAlertPrint = 8,
  kShareAlertPrintFailed = 9,  // no printer, or the job was refused
};

class ShareViewController : public ui::ViewController,
                            public ShareViewDelegate,
                            public ui::AlertViewDelegate,
                            public ui::ActionSheetDelegate,
                            public ui::ScrollViewDelegate {
 public:
  static constexpr double kScreenWidth = 320;
  static constexpr const char* kBoundary = "Larkstone_Boundary";
  static constexpr int kGalleryLimit = 100;
  static constexpr double kDelayedActionSeconds = 0.1;

  static std::shared_ptr<ShareViewController> create();
  ~ShareViewController() override;

  void setParentController(const std::shared_ptr<ui::ViewController>& parent) { parentController_ = parent; }
  std::shared_ptr<ui::ViewController> parentController() const { return parentController_.lock(); }
  void setDelegate(const std::shared_ptr<ShareViewControllerDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<ShareViewControllerDelegate> delegate() const { return delegate_.lock(); }

  // The service views that exist (set before initViewWithFrame; none: no service buttons).
  void setServices(std::shared_ptr<const ShareServiceRegistry> services) { services_ = std::move(services); }
  // How completion messages are shown over the share screen (the editor's guide balloon).
  void setGuideMessagePresenter(GuideMessagePresenter presenter) { guidePresenter_ = std::move(presenter); }
  // The outside services; each defaults to the shared one of the platform.
  void setMailer(std::shared_ptr<media::Mailer> mailer) { mailer_ = std::move(mailer); }
  void setPhotoAlbum(std::shared_ptr<media::PhotoAlbum> album) { album_ = std::move(album); }
  void setOpenWithService(std::shared_ptr<media::OpenWithService> service) { openWith_ = std::move(service); }
  void setPrintService(std::shared_ptr<media::PrintService> service) { printer_ = std::move(service); }
  // What makes the Wi-Fi export panel (the program gives the Wi-Fi library's; none: the export files are
  // written and no panel shows).
  void setExportPanelMaker(ExportPanelMaker maker) { exportPanelMaker_ = std::move(maker); }

  // The height of a bar the parent keeps over the bottom of the screen (the editor's caption bar), set
  // before initViewWithFrame: where the grid's last row would lie under it, the rows close up so that
  // every slot shows above it.
  void setCoveredBottomHeight(double height) { coveredBottom_ = height; }

  // Builds the whole screen once.
  void initViewWithFrame(const gfx::Rect& frame);

  // --- showing and hiding ---
  // The backdrop and every button, popping one by one in a random order; `stop` runs when the last one
  // has appeared (or the backdrop has gone).
  void showButtonsWithDelay(bool show, double delay, ui::AnimationDidStop stop);
  // The pop of the one button of the code (nothing for a code without a button).
  void showButtonIndexDelay(bool show, int code, double delay, ui::AnimationDidStop stop);
  // Fades the whole screen in or out.
  void show2ButtonsWithDelay(bool show, double delay, ui::AnimationDidStop stop);
  // Slides a service view in (to the top of the screen) or out (below it) over 0.3 s.
  void showViewStopSelector(bool show, const std::shared_ptr<ui::View>& view, ui::AnimationDidStop stop);

  // --- the targets ---
  void buttonClicked(int tag);
  void shareDoDevice(int code);
  void shareDoSocial(int code);
  // 0 JPEG, 1 PNG: the export files in Documents/dn, then the Wi-Fi export panel slides up.
  void shareDoWIFI(int format);
  void sendMail(const gfx::ImagePtr& image);
  void shareInstagram();
  void shareOtherApps();
  void shareDoPrint();
  void saveImage();
  void saveToGallery(bool asNew);
  void gotoGallery();
  void previewStart();
  void previewEnd();
  void previewRemove();
  void wifiViewRemove();

  // ShareViewDelegate
  void shareViewFinished(const std::shared_ptr<ShareView>& view, bool ok) override;
  // ui::AlertViewDelegate
  void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;
  // ui::ActionSheetDelegate
  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  // ui::ScrollViewDelegate
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  // The Wi-Fi export panel's close: the panel slides down and its backdrop fades.
  void WIFIExportViewDone(ui::View& panel);

  // --- for the editor and tests ---
  // The button of the code, if it is on screen.
  std::shared_ptr<ui::Button> buttonForCode(int code) const;
  // The codes of the grid's buttons in slot order.
  const std::vector<int>& serviceSlots() const { return serviceSlots_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<ui::ScrollView>& scrollView2() const { return scrollView2_; }
  const std::shared_ptr<ui::PageControl>& pageControl() const { return pageControl_; }
  const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
  bool isPreventingClicks() const { return preventClick_; }
  std::shared_ptr<ui::View> wifiExportView() const { return exportPanel_ ? exportPanel_->view() : nullptr; }
  const std::shared_ptr<ui::View>& wifiBGView() const { return wifiBGView_; }
  const gfx::Rect& viewFrame() const { return viewFrame_; }
  // The files handed to other applications: Documents/ig.igo and Documents/qm.jpg.
  static std::string instagramFilePath();
  static std::string otherAppsFilePath();
  // The mail attachment: tmp/mail/Quiltorama.jpg.
  static std::string mailAttachmentPath();

 private:
  std::shared_ptr<ShareViewController> self();
  std::shared_ptr<ui::Button> makeButton(int code, const gfx::Rect& frame);
  void layoutDeviceStrip();
  void layoutServiceGrid();
  std::shared_ptr<ui::View> parentView() const;
  void setLocked(bool locked);
  // Runs the action 0.1 s later on the main loop, so that the alert is gone before it starts.
  void performLater(std::function<void()> action);
  void showGuideMessage(const std::string& key);
  void appearShareViewDidStop(const std::shared_ptr<ShareView>& view);
  void disappearShareViewDidStop(const std::shared_ptr<ShareView>& view);
  // Writes the JPEG of the collage to the path and offers the applications that open it.
  void handOver(int code, const std::string& path, const std::string& failureTitle,
                const std::string& failureMessageKey);
  void printOn(const std::string& printer);
  // Tells the user that printing did not happen (the message under the print title).
  void showPrintFailure(const char* messageKey);
  void showWiFiExportPanel(const ExportFiles& files);
  std::shared_ptr<media::Mailer> mailer() const;
  std::shared_ptr<media::PhotoAlbum> album() const;
  std::shared_ptr<media::OpenWithService> openWith() const;
  std::shared_ptr<media::PrintService> printer() const;

  std::weak_ptr<ui::ViewController> parentController_;
  std::weak_ptr<ShareViewControllerDelegate> delegate_;
  std::shared_ptr<const ShareServiceRegistry> services_;
  GuideMessagePresenter guidePresenter_;
  std::shared_ptr<media::Mailer> mailer_;
  std::shared_ptr<media::PhotoAlbum> album_;
  std::shared_ptr<media::OpenWithService> openWith_;
  std::shared_ptr<media::PrintService> printer_;
  ExportPanelMaker exportPanelMaker_;

  std::shared_ptr<ui::ScrollView> scrollView_, scrollView2_;
  std::shared_ptr<ui::PageControl> pageControl_;
  std::shared_ptr<ui::View> bgView_;
  std::shared_ptr<ExportPanel> exportPanel_;  // with its backdrop, only while it shows
  std::shared_ptr<ui::View> wifiBGView_;
  std::array<std::shared_ptr<ui::Button>, kShareCodeCount> buttons_{};
  std::vector<int> serviceSlots_;
  gfx::Rect viewFrame_;
  double coveredBottom_ = 0;
  bool preventClick_ = false;

  // What an open choice sheet is for: the applications offered for a hand-over, or the printers.
  struct PendingChoice {
    std::shared_ptr<ui::ActionSheet> sheet;
    std::vector<std::string> ids;                 // application ids or printer names, by button index
    std::string path;                             // the file handed over (empty for printing)
    std::string failureTitle, failureMessageKey;  // told when the application cannot be started
  };
  std::optional<PendingChoice> choice_;
  gfx::ImagePtr printImage_;  // the collage waiting for a printer to be chosen
};

}  // namespace quilt
