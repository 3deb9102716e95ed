// The Wi-Fi import panel: runs the upload server while it is open, shows the address to open in a
// browser, counts the photos that arrive against the number the tray can still take, and hands the
// accepted files to its delegate when the user closes it. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/notification_center.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/view.h"
#include "wifi/http_server.h"
#include "wifi/import_http_connection.h"

namespace quilt {

class WIFIImportView;

class WIFIImportViewDelegate {
 public:
  virtual ~WIFIImportViewDelegate() = default;
  virtual void WIFIImportViewDone(WIFIImportView& panel) = 0;
};

// The setting that keeps the save-to-album check between openings.
inline constexpr const char* kAutoSaveInCameraWithWIFI = "AutoSaveInCameraWithWIFI";

class WIFIImportView : public ui::View, public ImportUploadTaker {
 public:
  // The panel with its controls, the upload folder emptied, and the server starting on the next pass.
  static std::shared_ptr<WIFIImportView> initWithFrameAvailableCount(const gfx::Rect& frame,
                                                                     int availableCount);
  ~WIFIImportView() override;

  void setDelegate(std::weak_ptr<WIFIImportViewDelegate> delegate) { delegate_ = std::move(delegate); }
  const std::vector<std::string>& filepaths() const { return filepaths_; }
  void setFilepaths(std::vector<std::string> paths) { filepaths_ = std::move(paths); }
  // The name the sender gave each accepted file, in the order of filepaths ("" when it gave none).
  const std::vector<std::string>& fileNames() const { return fileNames_; }
  bool isSaveToAlbum() const;
  int availableCount() const { return availableCount_; }

  void initServer();
  void buttonClicked();
  void checkClicked(ui::Button& sender);
  void displayInfoUpdate(const core::Notification& notification);
  void newFileUploaded(const core::Notification& notification);
  // Whether the photo reported with the path is among the accepted ones (not when the panel was full).
  bool hasTakenUpload(const std::string& path) const override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

  // For tests: the running server (none before initServer), the labels and the close button.
  HTTPServer* httpServer() const { return httpServer_.get(); }
  const std::shared_ptr<ui::Label>& labelIP() const { return labelIP_; }
  const std::shared_ptr<ui::Label>& labelCount() const { return labelCount_; }
  const std::shared_ptr<ui::Label>& labelAnnouncement() const { return labelAnnouncement_; }
  const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }
  const std::shared_ptr<ui::Button>& saveCheck() const { return saveCheck_; }

 private:
  WIFIImportView(const gfx::Rect& frame, int availableCount);
  void buildControls();

  std::weak_ptr<WIFIImportViewDelegate> delegate_;
  std::unique_ptr<HTTPServer> httpServer_;
  std::shared_ptr<ui::Label> labelIP_;
  std::shared_ptr<ui::Label> labelCount_;
  std::shared_ptr<ui::Label> labelAnnouncement_;
  std::shared_ptr<ui::ActivityIndicatorView> indicator_;
  std::shared_ptr<ui::Button> closeButton_;
  std::shared_ptr<ui::Button> saveCheck_;
  const int availableCount_;
  std::vector<std::string> filepaths_;
  std::vector<std::string> fileNames_;
  std::optional<std::string> address_;
  std::optional<std::string> startFailure_;
  core::ObserverToken addressObserver_;
  core::ObserverToken uploadObserver_;
};

}  // namespace quilt
