/*
 * Starts one frame-pattern preparation: loading and resampling the tile run as a job on one named
 * queue shared by every call, and the returned object wraps that job's worker result.
 */
#include "model/frame_pattern_preparation.h"

namespace quilt {

std::shared_ptr<FramePatternPreparation> FramePatternPreparation::start(const std::string& name,
                                                                        double pixelsPerPoint,
                                                                        std::function<void()> ready) {
  // A function-local static, so the queue is looked up on the first call only, and C++ makes that
  // first initialisation thread-safe.
  static core::OperationQueue& queue = core::lifelongQueue("frame patterns");
  // Captures the name and resolution by value, so the job needs nothing from the caller once
  // started; a tile that fails to load gives a null result.
  auto prepare = [name, pixelsPerPoint]() -> std::shared_ptr<const TiledPattern> {
    gfx::ImagePtr tile = loadFramePatternTile(name);
    if (!tile) return nullptr;
    auto pattern = std::make_shared<TiledPattern>(std::move(tile));
    pattern->tileForResolution(pixelsPerPoint);  // kept by the pattern for the drawings to come
    return pattern;
  };
  // The constructor is private, so the object is made with new rather than std::make_shared.
  return std::shared_ptr<FramePatternPreparation>(
      new FramePatternPreparation(name, Result::start(queue, prepare, std::move(ready))));
}

}  // namespace quilt
