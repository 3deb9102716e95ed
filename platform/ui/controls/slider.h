// Picks a value in a range by dragging a thumb along a track. The part of the track left of the thumb
// shows the minimum track look, the rest the maximum. Value changes are sent while dragging when
// continuous, else once the finger lifts.
#pragma once

#include <map>

#include "platform/graphics/geometry.h"
#include "platform/ui/controls/control.h"

namespace ui {

class Slider : public Control {
 public:
  static constexpr double kHeight = 23;

  explicit Slider(const gfx::Rect& frame = {});

  double value() const { return value_; }
  virtual void setValue(double value, bool animated = false);
  double minimumValue() const { return minimum_; }
  void setMinimumValue(double value);
  double maximumValue() const { return maximum_; }
  void setMaximumValue(double value);
  bool isContinuous() const { return continuous_; }
  void setContinuous(bool on) { continuous_ = on; }

  void setThumbImage(gfx::ImagePtr image, unsigned state = ControlStateNormal);
  // Track images stretch between the caps along the track.
  void setMinimumTrackImage(gfx::ImagePtr image, unsigned state = ControlStateNormal,
                            gfx::EdgeInsets caps = {});
  void setMaximumTrackImage(gfx::ImagePtr image, unsigned state = ControlStateNormal,
                            gfx::EdgeInsets caps = {});
  gfx::ImagePtr thumbImageForState(unsigned state) const;

  gfx::Rect trackRect() const;
  gfx::Rect thumbRect() const;

  bool beginTracking(const Touch& touch, const Event& event) override;
  bool continueTracking(const Touch& touch, const Event& event) override;
  void endTracking(const Touch* touch, const Event* event) override;
  bool dragsWithTheFinger() const override { return true; }
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  struct TrackImage {
    gfx::ImagePtr image;
    gfx::EdgeInsets caps;
  };
  gfx::Size thumbSize() const;
  double valueAt(double x) const;
  template <typename Map>
  static const typename Map::mapped_type* forState(const Map& map, unsigned state);

  double value_ = 0, minimum_ = 0, maximum_ = 1;
  bool continuous_ = true;
  double grabOffset_ = 0;  // where on the thumb the finger holds it
  double valueAtGrab_ = 0;
  std::map<unsigned, gfx::ImagePtr> thumbs_;
  std::map<unsigned, TrackImage> minTracks_, maxTracks_;
};

}  // namespace ui
