// The tray as far as a photo import screen sees it: it takes every address the screen hands it (no
// maximum) and hears how the import ended.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "share/photohosts/photo_import_delegate.h"

namespace share_test {

class RecordingTray : public quilt::PhotoImportDelegate {
 public:
  void photoImportGetUrl(quilt::PhotoImportScreen&, const std::string& url) override { urls.push_back(url); }
  void photoImportDidDone(quilt::PhotoImportScreen&,
                          const std::optional<std::vector<std::string>>& picked) override {
    endings.push_back(picked ? "done " + std::to_string(picked->size()) : "close");
  }
  void photoImportDidCancel(quilt::PhotoImportScreen&) override { endings.push_back("cancel"); }
  void photoImportDidReleaseReload(quilt::PhotoImportScreen&) override { endings.push_back("other account"); }
  void photoImportDidDisappear(quilt::PhotoImportScreen&) override {}
  int numberForPhotoImport() override { return static_cast<int>(urls.size()); }
  int maxNumberForPhotoImport() override { return 0; }
  std::vector<std::string> urls;
  std::vector<std::string> endings;
};

}  // namespace share_test
