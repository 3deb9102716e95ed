// What the photo imports of the web albums ask of the photo tray, which sits above them: the tray opens an
// import screen as one of its photo sources and hears from it here. Every photo the user taps is offered
// to the tray at once (the tray takes its address while it has room and downloads it when the screen is
// done); the screen ends through done (with every address offered, or none for a plain close), cancel
// (the tray drops what it was offered) or release-reload (another account: the tray lets the screen go
// and, once it has disappeared, opens a fresh one). Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quilt {

class PhotoImportScreen;

class PhotoImportDelegate {
 public:
  virtual ~PhotoImportDelegate() = default;
  virtual void photoImportGetUrl(PhotoImportScreen& screen, const std::string& url) = 0;
  virtual void photoImportDidDone(PhotoImportScreen& screen,
                                  const std::optional<std::vector<std::string>>& urls) = 0;
  virtual void photoImportDidCancel(PhotoImportScreen& screen) = 0;
  // The screen is closing to start again with another account (the tray dismisses it) ...
  virtual void photoImportDidReleaseReload(PhotoImportScreen& screen) = 0;
  // ... and has disappeared (the tray opens a fresh one).
  virtual void photoImportDidDisappear(PhotoImportScreen& screen) = 0;
  // The tray's count of photos waiting to be downloaded, and the most it shows (0: none).
  virtual int numberForPhotoImport() = 0;
  virtual int maxNumberForPhotoImport() = 0;
};

}  // namespace quilt
