// The tray's Wi-Fi source: opens the Wi-Fi import panel over the tray with the number of photos the tray
// can still take, and when the panel closes queues the received photos on the tray and starts loading
// them. Main thread only.
#pragma once

#include <memory>

#include "tray/browse_view_controller.h"
#include "tray/photo_sources.h"
#include "wifi/wifi_import_view.h"

namespace quilt {

class WiFiImportSource : public WIFIImportViewDelegate,
                         public std::enable_shared_from_this<WiFiImportSource> {
 public:
  // Slides the panel in (or tells the user the tray is full).
  void doWIFI(BrowseViewController& tray);
  void WIFIImportViewDone(WIFIImportView& panel) override;

  const std::shared_ptr<WIFIImportView>& panel() const { return panel_; }

 private:
  std::weak_ptr<BrowseViewController> tray_;
  std::shared_ptr<WIFIImportView> panel_;
};

// Registers the Wi-Fi source (one WiFiImportSource for the program) with the registry.
void registerWiFiImportSource(PhotoSourceRegistry& registry);

}  // namespace quilt
