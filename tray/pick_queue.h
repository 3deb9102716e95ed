// The tray's pick queue: what the photo sources picked (files, URLs, images, library photos), waiting for
// the picking thread to load it.
//
// The main thread adds entries at any time, also while a run loads; the picking thread takes them oldest
// first. An entry stays counted until it is loaded, or, when it could not be loaded, until the run ends.
// The queue also knows whether a picking thread is working on it, so that only one ever runs and an entry
// added as the thread finishes is never left behind. Safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include <tl/expected.hpp>

#include "platform/core/value.h"
#include "platform/graphics/image.h"

namespace quilt {

// A photo of the photo library as its picker hands it over. The library picker implements it.
class LibraryAsset {
 public:
  virtual ~LibraryAsset() = default;
  // The photo with the adjustments the library keeps for it applied; nothing when it keeps none.
  virtual std::optional<tl::expected<gfx::ImagePtr, std::string>> adjustedImage() const = 0;
  // The photo's file as the library stores it.
  virtual tl::expected<core::Data, std::string> originalBytes() const = 0;
  // The photo at the size of a full screen, upright.
  virtual tl::expected<gfx::ImagePtr, std::string> fullScreenImage() const = 0;
  // For messages: the photo's name in the library.
  virtual std::string displayName() const = 0;
};

struct FilePick {
  std::string path;
  bool saveToAlbum = false;
  std::string name = {};  // the file as the user knows it, when not by its path (a received file)
};
struct URLPick {
  std::string url;
};
struct ImagePick {
  gfx::ImagePtr image;
  bool saveToAlbum = false;
};
struct AssetPick {
  std::shared_ptr<const LibraryAsset> asset;
};
using PickEntry = std::variant<FilePick, URLPick, ImagePick, AssetPick>;

// A short description of an entry for messages and the log: a file's name, a URL without its query.
std::string describePickEntry(const PickEntry& entry);

class PickQueue {
 public:
  struct Taken {
    uint64_t id = 0;
    PickEntry entry;
  };

  void add(PickEntry entry);
  // Entries waiting, being loaded, or not loaded in the run under way.
  size_t count() const;
  // Drops the entries not yet taken.
  void cancel();

  // Main thread: true when no picking thread works on the queue; it then counts as working until
  // takeNext() finds nothing more.
  bool claimWorker();
  bool workerActive() const;

  // Picking thread: the oldest entry not yet taken. When there is none the thread no longer counts as
  // working, in the same step, so an entry added afterwards needs a new thread.
  std::optional<Taken> takeNext();
  // The oldest entry not yet taken, the thread counting as working whether there is one or not: for a
  // thread that still has photos to hand over, and ends its run with takeNext() once it has.
  std::optional<Taken> takeWaiting();
  // Picking thread: a loaded entry leaves the queue; one that failed stays counted until removeFailed().
  void finish(uint64_t id, bool loaded);
  // Main thread, at the end of a run.
  void removeFailed();

 private:
  enum class State { Waiting, Taken, Failed };
  struct Item {
    uint64_t id;
    PickEntry entry;
    State state;
  };
  std::optional<Taken> takeOldestWaiting();  // with the lock held

  mutable std::mutex mutex_;
  std::deque<Item> items_;  // oldest first
  uint64_t nextId_ = 1;
  bool workerActive_ = false;
};

}  // namespace quilt
