// The photo sources of the source menu, other than the pasteboard, which the tray reads itself.
//
// Each source (camera, library picker, Wi-Fi import, multi-shot camera, map snapshot, online searches) is
// registered by the code that provides it, usually at start-up, with a function that opens it over the
// tray; the program keeps one registry for its whole run and hands it to every tray. The source menu shows a
// source's button only while the source is registered, so no button ever leads nowhere. The camera a work may
// start with (the direct camera) is registered beside them. An opened source hands its photos to the tray
// through BrowseViewController: it queues files, URLs, images or library photos on browseView() and then
// calls startLoading(). Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace quilt {

class BrowseViewController;

// The pick types the source menu sends (2 is the pasteboard's, which is no registered source).
enum class PhotoSourceType : int {
  Camera = 0,
  Album = 1,
  WiFi = 3,
  MultiShot = 4,
  Map = 5,
  Flickr = 6,
  Picasa = 7
};

using PhotoSourceOpener = std::function<void(BrowseViewController& tray)>;

class PhotoSourceRegistry {
 public:
  void add(PhotoSourceType type, PhotoSourceOpener opener);
  void remove(PhotoSourceType type);
  bool has(PhotoSourceType type) const;
  // Opens the source over the tray; false when it is not registered.
  bool open(PhotoSourceType type, BrowseViewController& tray) const;

  // The camera a new work opens by itself when the user asked for that in the settings; no menu shows it.
  void setDirectCamera(PhotoSourceOpener opener) { directCamera_ = std::move(opener); }
  // Opens it over the tray; false when none is registered.
  bool openDirectCamera(BrowseViewController& tray) const;

  // Forgets every source, the direct camera too: whatever a source holds open (a panel, a screen, a
  // server) goes with it, now.
  void clear();

 private:
  std::map<PhotoSourceType, PhotoSourceOpener> openers_;
  PhotoSourceOpener directCamera_;
};

}  // namespace quilt
