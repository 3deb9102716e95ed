// A bundle frame pattern read and made ready for drawing on a worker thread.
//
// The bundle's tiles are large (1408 pixels a side): decoding one and resampling it to the screen's
// resolution takes several frames, so the canvas has it done here while the window goes on. The page holds
// the preparation from the moment the pattern is chosen (it saves the pattern's name from then on) and
// draws with the prepared pattern once it is in.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "model/page_pattern.h"
#include "platform/core/worker_result.h"

namespace quilt {

class FramePatternPreparation {
 public:
  // Reads the bundle pattern `name` on a worker and resamples its tile for drawing at pixelsPerPoint
  // device pixels per page point. `ready` runs on the worker once the result is in. Preparations run one
  // at a time, in order; one that nobody holds any more by the time its turn comes is skipped.
  static std::shared_ptr<FramePatternPreparation> start(const std::string& name, double pixelsPerPoint,
                                                        std::function<void()> ready);

  const std::string& name() const { return name_; }
  // Whether the result is in. Any thread.
  bool isReady() const { return result_->isReady(); }
  // The prepared pattern, waiting for it; null when the tile could not be read. Its resampled tile is
  // for one drawing thread: one page, drawn on the main thread, adopts the object, and every other
  // drawing makes its own pattern from the tile (an immutable image). Any thread.
  std::shared_ptr<const TiledPattern> pattern() const { return result_->wait(); }

 private:
  using Result = core::WorkerResult<std::shared_ptr<const TiledPattern>>;
  FramePatternPreparation(std::string name, std::shared_ptr<Result> result)
      : name_(std::move(name)), result_(std::move(result)) {}

  const std::string name_;
  const std::shared_ptr<Result> result_;
};

}  // namespace quilt
