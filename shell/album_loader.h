// The gallery's loading thread: it takes the first page off the load queue, decodes that work's image.png
// and hands the image to the main thread, waiting until the main thread has set it before it takes the next
// page. With nothing queued it sleeps until the queue is refilled or it is told to stop.
//
// The thread shares only this object's state; destroying the loader stops the thread and joins it (a decode
// in progress finishes first, an image it delivers afterwards is dropped). Every method is for the main
// thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/thread.h"
#include "platform/graphics/image.h"

namespace quilt {

class UTButton;

struct AlbumLoadRequest {
  std::string imagePath;
  std::weak_ptr<UTButton> button;  // the page; the thread never holds it, so it never ends a view's life
};

class AlbumLoader {
 public:
  // Runs on the main thread with each decoded image (null when the file could not be read).
  using Deliver = std::function<void(const gfx::ImagePtr& image, const std::weak_ptr<UTButton>& button)>;

  explicit AlbumLoader(Deliver deliver);
  ~AlbumLoader();
  AlbumLoader(const AlbumLoader&) = delete;
  AlbumLoader& operator=(const AlbumLoader&) = delete;

  void start();  // once; later calls do nothing
  bool isStarted() const { return thread_.joinable(); }
  // Replaces whatever is still queued.
  void replaceQueue(std::vector<AlbumLoadRequest> requests);
  // Tells the thread to end after the pass it is in; nothing it loads from now on is delivered.
  void stop();
  bool isStopped() const;
  // Nothing queued and nothing being decoded or delivered.
  bool isIdle() const;
  size_t queuedCount() const;

 private:
  struct State;
  static void run(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_;
  core::Thread thread_;
};

}  // namespace quilt
