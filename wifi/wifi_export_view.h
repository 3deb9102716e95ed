// The Wi-Fi export panel: runs the download server while it is open and shows the collage's thumbnail
// and the address to open in a browser. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/notification_center.h"
#include "platform/graphics/image.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/view.h"
#include "wifi/http_server.h"

namespace quilt {

class WIFIExportView;

class WIFIExportViewDelegate {
 public:
  virtual ~WIFIExportViewDelegate() = default;
  virtual void WIFIExportViewDone(WIFIExportView& panel) = 0;
};

class WIFIExportView : public ui::View {
 public:
  // The panel for the exported image (its pixel size and path) and its thumbnails; the server starts on
  // the next pass.
  static std::shared_ptr<WIFIExportView> initWithFrame(const gfx::Rect& frame, gfx::Size imageSize,
                                                       const std::string& imagePath,
                                                       const std::string& thumbPath,
                                                       const std::string& thumb2XPath);
  ~WIFIExportView() override;

  void setDelegate(std::weak_ptr<WIFIExportViewDelegate> delegate) { delegate_ = std::move(delegate); }
  void initServer();
  void buttonClicked();
  void displayInfoUpdate(const core::Notification& notification);
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

  // For tests.
  HTTPServer* httpServer() const { return httpServer_.get(); }
  const std::shared_ptr<ui::Label>& labelIP() const { return labelIP_; }
  const std::shared_ptr<ui::Label>& labelAnnouncement() const { return labelAnnouncement_; }
  const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }

 private:
  WIFIExportView(const gfx::Rect& frame, gfx::Size imageSize, std::string imagePath, std::string thumbPath,
                 std::string thumb2XPath);
  void buildControls();

  std::weak_ptr<WIFIExportViewDelegate> delegate_;
  std::unique_ptr<HTTPServer> httpServer_;
  std::shared_ptr<ui::Label> labelIP_;
  std::shared_ptr<ui::Label> labelAnnouncement_;
  std::shared_ptr<ui::Button> closeButton_;
  gfx::ImagePtr thumbnail_;
  const gfx::Size imageSize_;
  const std::string imagePath_, thumbPath_, thumb2XPath_;
  std::optional<std::string> address_;
  std::optional<std::string> startFailure_;
  core::ObserverToken addressObserver_;
};

}  // namespace quilt
