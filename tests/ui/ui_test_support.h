// Small views and controllers that record what happens to them, and pixel reads of captures, for the UI
// behaviour tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/ui/animations.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace ui_test {

// A visible key window over the whole screen.
inline std::shared_ptr<ui::Window> makeKeyWindow() {
  auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  window->makeKeyAndVisible();
  return window;
}

// Premultiplied ARGB of one stored pixel of a capture.
inline uint32_t pixel(const gfx::ImagePtr& image, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(image->surface()) +
                             static_cast<size_t>(y) * cairo_image_surface_get_stride(image->surface());
  uint32_t v;
  std::memcpy(&v, row + 4 * x, 4);
  return v;
}

// The same at a point in screen points.
inline uint32_t pixel(const gfx::ImagePtr& image, gfx::Point p) {
  return pixel(image, static_cast<int>(p.x * image->scale()), static_cast<int>(p.y * image->scale()));
}

using Log = std::vector<std::string>;

inline std::string pointText(gfx::Point p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f,%.1f", p.x, p.y);
  return text;
}

// Writes "<name> <phase> <finger>@<location in this view> x<tap count>" for each touch it gets.
class RecordingView : public ui::View {
 public:
  RecordingView(const gfx::Rect& frame, std::string name, std::shared_ptr<Log> log)
      : View(frame), name_(std::move(name)), log_(std::move(log)) {}

  void touchesBegan(const ui::TouchSet& touches, const ui::Event&) override { record("began", touches); }
  void touchesMoved(const ui::TouchSet& touches, const ui::Event&) override { record("moved", touches); }
  void touchesEnded(const ui::TouchSet& touches, const ui::Event&) override { record("ended", touches); }
  void touchesCancelled(const ui::TouchSet& touches, const ui::Event&) override {
    record("cancelled", touches);
  }

 private:
  void record(const char* phase, const ui::TouchSet& touches) {
    for (const auto& t : touches) {
      log_->push_back(name_ + " " + phase + " " + std::to_string(t->finger()) + "@" +
                      pointText(t->locationInView(this)) + " x" + std::to_string(t->tapCount()));
    }
  }
  std::string name_;
  std::shared_ptr<Log> log_;
};

// Writes "<name> <step>" for every step of its life.
class RecordingController : public ui::ViewController {
 public:
  RecordingController(std::string name, std::shared_ptr<Log> log, gfx::Color colour = gfx::Color::white())
      : name_(std::move(name)), log_(std::move(log)), colour_(colour) {}

  void viewDidLoad() override {
    view()->setBackgroundColor(colour_);
    log_->push_back(name_ + " didLoad");
  }
  void viewWillAppear(bool animated) override { log_->push_back(name_ + " willAppear" + suffix(animated)); }
  void viewDidAppear(bool animated) override { log_->push_back(name_ + " didAppear" + suffix(animated)); }
  void viewWillDisappear(bool animated) override {
    log_->push_back(name_ + " willDisappear" + suffix(animated));
  }
  void viewDidDisappear(bool animated) override {
    log_->push_back(name_ + " didDisappear" + suffix(animated));
  }

 private:
  static std::string suffix(bool animated) { return animated ? " animated" : ""; }
  std::string name_;
  std::shared_ptr<Log> log_;
  gfx::Color colour_;
};

}  // namespace ui_test
