// A row of segments (titles or images), one of them selected. Touching a segment selects it and sends a
// value change; a momentary control only highlights the touched segment for a moment and keeps no
// selection.
#pragma once

#include <string>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/ui/controls/control.h"

namespace ui {

enum class SegmentedControlStyle { Plain, Bordered, Bar };

class SegmentedControl : public Control {
 public:
  static constexpr int kNoSegment = -1;
  static constexpr double kDefaultHeight = 44;
  static constexpr double kBarHeight = 30;

  explicit SegmentedControl(const std::vector<std::string>& titles = {}, const gfx::Rect& frame = {});

  int numberOfSegments() const { return static_cast<int>(segments_.size()); }
  void insertSegmentWithTitle(const std::string& title, int index);
  void insertSegmentWithImage(gfx::ImagePtr image, int index);
  void removeSegment(int index);
  void removeAllSegments();
  void setTitle(const std::string& title, int segment);
  std::string titleForSegment(int segment) const;
  void setImage(gfx::ImagePtr image, int segment);
  gfx::ImagePtr imageForSegment(int segment) const;
  // 0: share the width evenly with the other automatic segments.
  void setWidth(double width, int segment);
  void setEnabledForSegment(bool enabled, int segment);
  bool isEnabledForSegment(int segment) const;

  int selectedSegmentIndex() const { return selected_; }
  // Does not send a value change.
  virtual void setSelectedSegmentIndex(int index);
  bool isMomentary() const { return momentary_; }
  void setMomentary(bool on) { momentary_ = on; }
  SegmentedControlStyle segmentedControlStyle() const { return style_; }
  void setSegmentedControlStyle(SegmentedControlStyle style);
  const gfx::Color& tintColor() const { return tint_; }
  void setTintColor(const gfx::Color& color);

  gfx::Rect rectForSegment(int segment) const;
  int segmentAtPoint(gfx::Point point) const;
  // Where a segment's title goes, and the font it is drawn with: the style's, or a smaller one (down to a
  // minimum size) when the title is wider than its place.
  gfx::Rect titleRectForSegment(int segment) const;
  gfx::FontPtr titleFontForSegment(int segment) const;

  bool beginTracking(const Touch& touch, const Event& event) override;
  void endTracking(const Touch* touch, const Event* event) override;
  void cancelTracking(const Event* event) override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  struct Segment {
    std::string title;
    gfx::ImagePtr image;
    double width = 0;
    bool enabled = true;
  };
  gfx::Color titleColour(bool chosen) const;
  gfx::Color chosenBase() const;

  std::vector<Segment> segments_;
  int selected_ = kNoSegment;
  int pressed_ = kNoSegment;
  bool momentary_ = false;
  SegmentedControlStyle style_ = SegmentedControlStyle::Plain;
  gfx::Color tint_;
};

}  // namespace ui
