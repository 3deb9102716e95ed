// The system pasteboard, as far as the application reads it: an image someone copied in another program.
//
// The real pasteboard is the X11 CLIPBOARD selection, read through its "image/jpeg" and "image/png"
// targets (JPEG first). Reading a selection means a round trip to the program that owns it, so the answer
// comes later, on the main thread: the window never waits for another program. Without an X display (or
// under SDL's offscreen driver) the pasteboard never holds an image. Tests install an in-memory one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace media {

enum class PasteboardImageType { JPEG, PNG };

// The bytes of a copied image, as the owner offered them (not yet decoded).
struct PasteboardImageData {
  PasteboardImageType type = PasteboardImageType::JPEG;
  std::vector<uint8_t> bytes;
};

// What a read answers: the JPEG data when the pasteboard offers JPEG, else the PNG data, else nothing.
using PasteboardImageReply = std::function<void(std::optional<PasteboardImageData>)>;

class Pasteboard {
 public:
  // Larger images are not read (the read answers nothing and logs why).
  static constexpr size_t kMaxImageBytes = size_t{64} << 20;

  virtual ~Pasteboard();

  // Asks for the image; `done` runs on the main thread, never inside this call.
  virtual void readImage(PasteboardImageReply done) = 0;

  // The pasteboard everyone reads: the system's unless one was installed.
  static std::shared_ptr<Pasteboard> general();
  // Installs a pasteboard in place of the system's (null brings the system's back).
  static void setGeneral(std::shared_ptr<Pasteboard> pasteboard);
};

// A pasteboard in memory, for tests: it offers whatever was put on it.
class MemoryPasteboard : public Pasteboard {
 public:
  void setData(PasteboardImageType type, std::vector<uint8_t> bytes);
  void clear();
  void readImage(PasteboardImageReply done) override;
  int readCount() const;

 private:
  mutable std::mutex mutex_;
  std::optional<std::vector<uint8_t>> jpeg_, png_;
  int reads_ = 0;
};

// The X11 CLIPBOARD selection on the display named by $DISPLAY (or `displayName`). Each read opens its own
// connection on a worker thread and gives up after `timeoutSeconds` without an answer from the owner.
class X11Pasteboard : public Pasteboard {
 public:
  explicit X11Pasteboard(std::string displayName = {}, double timeoutSeconds = 3);
  void readImage(PasteboardImageReply done) override;

  // Whether the system pasteboard can be the X11 one here: a display is named and SDL does not draw
  // offscreen.
  static bool displayAvailable();

 private:
  std::string displayName_;
  double timeoutSeconds_;
};

}  // namespace media
