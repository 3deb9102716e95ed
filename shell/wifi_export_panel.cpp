#include "shell/wifi_export_panel.h"

#include "wifi/wifi_export_view.h"

namespace quilt {

namespace {

// Holds the panel for the share screen and passes the panel's close on to it.
class WiFiExportPanel : public ExportPanel, public WIFIExportViewDelegate {
 public:
  WiFiExportPanel(std::shared_ptr<WIFIExportView> panel, std::function<void(ui::View& panel)> done)
      : panel_(std::move(panel)), done_(std::move(done)) {}

  std::shared_ptr<ui::View> view() const override { return panel_; }
  void WIFIExportViewDone(WIFIExportView& panel) override {
    if (done_) done_(panel);
  }

 private:
  std::shared_ptr<WIFIExportView> panel_;
  std::function<void(ui::View& panel)> done_;
};

}  // namespace

std::shared_ptr<ExportPanel> makeWiFiExportPanel(const gfx::Rect& frame, const ExportFiles& files,
                                                 std::function<void(ui::View& panel)> done) {
  auto view = WIFIExportView::initWithFrame(frame, files.imageSize, files.imagePath, files.thumbPath,
                                            files.thumb2XPath);
  auto panel = std::make_shared<WiFiExportPanel>(view, std::move(done));
  view->setDelegate(std::static_pointer_cast<WIFIExportViewDelegate>(panel));
  return panel;
}

}  // namespace quilt
