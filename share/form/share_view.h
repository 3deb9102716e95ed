// The base of every web service view of the share screen, and the skeleton each service is built on:
// its panel (background, close and send buttons, clear-caption button), the progress overlay while the
// upload runs on a worker thread, the result marks, the alerts, and the hand-back to the share screen.
//
// Threads: the panel, the overlay, alerts and the delegate are touched on the main thread only. An
// upload runs on the overlay's worker; what it shows (the marks, the labels, alerts) is posted to the
// main thread. The worker and the main thread meet on a condition lock made afresh for every upload:
// the worker returns only after the overlay is on screen.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/ui/progress_hud.h"
#include "platform/core/condition_lock.h"
#include "platform/graphics/image.h"
#include "platform/net/http_types.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/view.h"

namespace quilt {

class ShareView;

class ShareViewDelegate {
 public:
  virtual ~ShareViewDelegate() = default;
  // true after a successful upload (once the overlay has gone), false when the user closed the view.
  virtual void shareViewFinished(const std::shared_ptr<ShareView>& view, bool ok) = 0;
};

// Result codes of an upload (selectIndicator).
inline constexpr int kUploadCreated = 201;
inline constexpr int kUploadOK = 200;
inline constexpr int kUploadFailed = 400;
inline constexpr int kUploadLoginFailed = 403;
inline constexpr int kUploadDuplicated = 999;

// How a service's copy of the skeleton differs from the others'.
struct SkeletonStyle {
  int successCode = kUploadCreated;     // 201 or 200
  std::string failureLabel = "FAILED";  // or "ERROR_FAIL"
  bool reportsDuplicate = false;        // 999 shows "Duplicated"
  bool logsResultCode = false;          // "Received Return Value  = %d"
};

class ShareView : public ui::View, public MBProgressHUDDelegate, public ui::AlertViewDelegate {
 public:
  static constexpr double kDefaultJpegQuality = 0.95;
  static constexpr double kBarHeight = 65;
  static constexpr double kProgressSize = 200;

  ShareView(const gfx::Rect& frame, SkeletonStyle style = {});
  ~ShareView() override;

  // Makes a service view as the share screen does: over the frame with the account store at the path,
  // then initProperty, createUI and getDatabase in this order (a constructor cannot make these calls:
  // virtual calls in it do not reach the service). Further arguments go to the service's constructor.
  template <class Service, class... Args>
  static std::shared_ptr<Service> create(const gfx::Rect& frame, const std::string& databasePath,
                                         Args&&... args);

  // The account store the view keeps its login in.
  const std::string& databasePath() const { return databasePath_; }

  std::shared_ptr<ShareViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<ShareViewDelegate>& delegate) { delegate_ = delegate; }
  const gfx::ImagePtr& photo() const { return photo_; }
  void setPhoto(gfx::ImagePtr photo) { photo_ = std::move(photo); }
  const std::string& boundary() const { return boundary_; }
  void setBoundary(std::string boundary) { boundary_ = std::move(boundary); }
  double jpegQuality() const { return jpegQuality_; }
  void setJpegQuality(double quality) { jpegQuality_ = quality; }
  bool needInitialKeyboardOpen() const { return needInitialKeyboardOpen_; }

  // The share screen gives (true, after the slide-in) or takes (false, before the slide-out) the
  // keyboard; services hand it to their first field.
  virtual void showKeyboard(bool show);

  // Whether the network can be reached; otherwise the "NEED_CONNECTION" alert (tag 0, no title).
  bool checkAndAlertConnectionState();

  // --- the skeleton ---

  // The public web host (a setting) is reachable over Wi-Fi or the mobile network.
  bool getInternetConnectionState() const;
  // An alert with this view as delegate and one cancel button.
  void popupAlertView(const std::string& title, const std::string& message, const std::string& button);
  // Enables (true) or disables (false) the controls of the panel (by default all of them: buttons, text
  // fields, text views); a service may name its own list.
  virtual void sleepView(bool enable);
  // Moves a control from one frame to another in 0.5 s, beginning from its current state.
  void doAnimation(const std::shared_ptr<ui::View>& view, const gfx::Rect& from, const gfx::Rect& to);

  // The overlay for the next upload (not yet on screen): "UPLOAD_ING", opacity 0.4, 200 x 200 at the top.
  void initProgress();
  void initProgress(bool hidePrompt);
  std::shared_ptr<MBProgressHUD> progressHUD() const;

  // Runs the upload on the overlay's worker: the panel is disabled, the overlay shows, `upload` sends
  // the requests and answers a result code, the result mark shows for 2 seconds, the overlay hides and
  // the panel comes back (after a success the delegate hears true). `upload` must take only values
  // copied from the panel beforehand, never the views.
  void startUpload(std::function<int()> upload);

  // From the worker: shows the result of the code (see the result codes above).
  void selectIndicator(int resultCode);
  void completedIndicator();
  void failedIndicator();
  // From the worker: an alert about a failed upload, titled "ERROR_FAIL", saying the device is offline
  // (kHttpErrorNotConnectedToInternet) or that the upload failed.
  void alertUploadFailure(int errorCode);
  // From any thread: an alert with one "OK" button, shown on the main thread after whatever the caller
  // has shown on the overlay before (labels, marks). Title and message go through localizedText, so a
  // text no table holds (a server's fault string) shows as it is, cut to a readable length
  // (share/kit/alert_text.h).
  void postAlert(const std::string& titleKey, const std::string& messageKey);
  // From any thread, after a sign-in (or an upload that keeps the login): where the account store could not
  // keep the login (`stored` false), one alert says so, as postAlert shows it: the sign-in holds only
  // until the program ends.
  void alertUnlessLoginStored(bool stored);

  // Runs the task on a worker while the overlay stands over the panel, labelled with the key's text: the
  // panel sleeps, the overlay is on screen before the task returns, and it hides when the task has ended
  // (at once with hidePrompt, else after a result mark's linger); then the panel wakes. The task must
  // take only values copied from the panel, never the views. See overlay_work.h for a call with a result.
  void runOnOverlay(const std::string& labelKey, bool hidePrompt, std::function<void()> task);

  bool isCompleted() const { return completed_; }

  // MBProgressHUDDelegate
  void hudWasHidden() override;

  // The close button: the delegate hears false.
  virtual void cancelUpload();
  virtual void uploadCompleted();

  // The send button's action and the clear-caption button's; services override them.
  virtual void sendUpload() {}
  virtual void deleteCaption() {}

  void draw(gfx::Context& context, const gfx::Rect& rect) override;

  const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
  const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
  const std::shared_ptr<ui::Button>& clearCaptionButton() const { return clearCaptionButton_; }

 protected:
  // The steps of create(), in this order; services override those they need.
  virtual void initProperty() {}
  virtual void createUI() {}
  virtual void getDatabase() {}

  // --- building the panel ---
  // The bundle image "bg<service>.png", stretched below the top cap (460 unless the service says), under
  // everything.
  static constexpr double kBackgroundTopCap = 460;
  void addBackground(const std::string& serviceName, double topCap = kBackgroundTopCap);
  // "closeButton.png" centred in the 320 x 65 bar at the top; the action is cancelUpload().
  void addCancelButton();
  // "sendButton.png" titled "SEND", centred in a 320 x 65 bar (by default the one just above the
  // keyboard); the action is sendUpload().
  void addUploadButton();
  virtual gfx::Rect sendBarFrame() const;
  // "contentClearButton.png" in the frame; the action is deleteCaption().
  void addDeleteCaptionButton(const gfx::Rect& frame);

  // A warning about a missing field ("WARNING" and the message key, button "OK").
  void warnMissingField(const std::string& messageKey);

  // The photo as JPEG at jpegQuality, or at the quality given (any thread); empty when it cannot be written.
  std::vector<uint8_t> photoJPEG() const { return photoJPEG(jpegQuality_); }
  std::vector<uint8_t> photoJPEG(double quality) const;
  // A multipart POST of the fields in order and then the photo (content type "image/jpeg"), with the
  // view's boundary (a fresh one when a field holds it) and the body's Content-Length.
  net::HttpRequest photoUploadRequest(const std::string& url,
                                      const std::vector<std::pair<std::string, std::string>>& fields,
                                      const std::string& photoField, const std::string& fileName,
                                      double timeoutSeconds) const;

  void setNeedInitialKeyboardOpen(bool open) { needInitialKeyboardOpen_ = open; }
  const SkeletonStyle& style() const { return style_; }
  std::shared_ptr<ShareView> self() { return std::static_pointer_cast<ShareView>(sharedView()); }

 private:
  std::shared_ptr<ui::Button> makeBarButton(const std::string& imageName, const gfx::Rect& bar,
                                            bool artBehindTitle = false);
  // Posts to the main thread: the overlay's custom view becomes the image of that name, in custom mode.
  void showMark(const std::string& imageName);
  void startIndicator(const std::shared_ptr<core::ConditionLock>& lock);

  const SkeletonStyle style_;
  std::string databasePath_;
  std::weak_ptr<ShareViewDelegate> delegate_;
  gfx::ImagePtr photo_;
  std::string boundary_;
  double jpegQuality_ = kDefaultJpegQuality;
  bool needInitialKeyboardOpen_ = false;
  gfx::ImagePtr background_;
  double backgroundTopCap_ = kBackgroundTopCap;
  std::shared_ptr<ui::Button> closeButton_, sendButton_, clearCaptionButton_;

  mutable std::mutex hudMutex_;  // the worker reads the overlay while the main thread may replace it
  std::shared_ptr<MBProgressHUD> hud_;
  std::atomic<bool> completed_{false};
};

template <class Service, class... Args>
std::shared_ptr<Service> ShareView::create(const gfx::Rect& frame, const std::string& databasePath,
                                           Args&&... args) {
  static_assert(std::is_base_of_v<ShareView, Service>, "a service view is a ShareView");
  auto view = std::make_shared<Service>(frame, std::forward<Args>(args)...);
  ShareView& base = *view;
  base.databasePath_ = databasePath;
  base.initProperty();
  base.createUI();
  base.getDatabase();
  return view;
}

}  // namespace quilt
