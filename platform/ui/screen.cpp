/*
 * Keeps one lazily built screen whose configure replaces unsupported values with a log line: for
 * example, scale 3 becomes 2 and height 736 becomes 480.
 */
#include "platform/ui/screen.h"

#include "platform/core/log.h"

namespace ui {

Screen& Screen::main() {
  static Screen screen;
  return screen;
}

void Screen::configure(double scale, double height) {
  if (scale != 1 && scale != 2) {
    core::log("screen scale %g is not 1 or 2: using 2", scale);
    scale = 2;
  }
  if (height != 480 && height != 568) {
    core::log("screen height %g is not 480 or 568: using 480", height);
    height = 480;
  }
  scale_ = scale;
  height_ = height;
}

}  // namespace ui
