// What the compositor drew of one view in the last screen frame: its placement and look, its backing
// image and its subviews as they were then. Transitions added after a change turn from this (what the
// user saw) to the new look. Internal to the UI layer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/image.h"
#include "platform/graphics/path.h"
#include "platform/ui/content_mode.h"

namespace ui {

class View;
struct RunningTransition;

struct DrawnState {
  uint64_t frame = 0;              // the screen frame it was drawn in; 0 for offscreen renders
  gfx::AffineTransform placement;  // bounds coordinates to the superview's
  gfx::Rect bounds;
  double alpha = 1;

  gfx::Color background;
  bool clips = false;
  double cornerRadius = 0;
  double borderWidth = 0;
  gfx::Color borderColor;
  gfx::Color shadowColor;
  gfx::Size shadowOffset;
  double shadowOpacity = 0;
  double shadowRadius = 0;
  std::optional<gfx::Path> shadowPath;
  std::optional<gfx::Path> maskPath;

  gfx::ImagePtr contents;
  ContentMode contentMode = ContentMode::ScaleToFill;
  gfx::ImagePtr backing;
  gfx::Size backingSize;

  std::vector<std::shared_ptr<View>> subviews;
  std::shared_ptr<RunningTransition> transition;
  double transitionProgress = 0;
};

}  // namespace ui
