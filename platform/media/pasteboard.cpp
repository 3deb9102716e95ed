/*
 * Keeps the process-wide pasteboard and implements the in-memory one. general() builds the system
 * pasteboard under a mutex on first use: X11 when a display can be used, else an empty
 * MemoryPasteboard. Installing null makes the next general() build it again. MemoryPasteboard
 * keeps optional JPEG and PNG bytes under its own mutex and counts its reads.
 */
#include "platform/media/pasteboard.h"

#include <utility>

#include "platform/core/run_loop.h"

namespace media {

namespace {

std::mutex generalMutex;
std::shared_ptr<Pasteboard> installedGeneral;

std::shared_ptr<Pasteboard> makeSystemPasteboard() {
  if (X11Pasteboard::displayAvailable()) return std::make_shared<X11Pasteboard>();
  // Nothing to read from: an empty pasteboard answers "no image" the same way.
  return std::make_shared<MemoryPasteboard>();
}

}  // namespace

Pasteboard::~Pasteboard() = default;

std::shared_ptr<Pasteboard> Pasteboard::general() {
  std::lock_guard<std::mutex> lock(generalMutex);
  if (!installedGeneral) installedGeneral = makeSystemPasteboard();
  return installedGeneral;
}

void Pasteboard::setGeneral(std::shared_ptr<Pasteboard> pasteboard) {
  std::lock_guard<std::mutex> lock(generalMutex);
  installedGeneral = std::move(pasteboard);
}

// Setting one type leaves the other in place; when both are held, readImage answers with JPEG.
void MemoryPasteboard::setData(PasteboardImageType type, std::vector<uint8_t> bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  (type == PasteboardImageType::JPEG ? jpeg_ : png_) = std::move(bytes);
}

void MemoryPasteboard::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Reset rather than emptied: an empty vector given to setData still counts as offered data.
  jpeg_.reset();
  png_.reset();
}

int MemoryPasteboard::readCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reads_;
}

void MemoryPasteboard::readImage(PasteboardImageReply done) {
  std::optional<PasteboardImageData> reply;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted before the check, so a read of an empty pasteboard is counted too.
    ++reads_;
    // The bytes are copied under the lock, so a later setData or clear cannot change a reply that
    // is already posted.
    if (jpeg_)
      reply = PasteboardImageData{PasteboardImageType::JPEG, *jpeg_};
    else if (png_)
      reply = PasteboardImageData{PasteboardImageType::PNG, *png_};
  }
  // Answered on a later turn of the main loop, as the system pasteboard answers.
  core::RunLoop::main().post(
      [done = std::move(done), reply = std::move(reply)]() mutable { done(std::move(reply)); });
}

}  // namespace media
