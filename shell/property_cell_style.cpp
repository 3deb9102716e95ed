#include "shell/property_cell_style.h"

#include "platform/graphics/font.h"

namespace quilt {

gfx::Color settingsLightGrey() {
  return gfx::Color{2.0 / 3, 2.0 / 3, 2.0 / 3, 1};
}

// The page is dark grey: the words on it, light grey and gold, are light enough to read at 4.5:1 there.
gfx::Color settingsTitleGrey() {
  return gfx::Color{0.78, 0.78, 0.78, 1};
}

gfx::Color settingsGold() {
  return gfx::Color::fromRGB255(226, 186, 104);
}

std::shared_ptr<UTSegmentedControl> makeSettingsSegment(const std::vector<std::string>& titles,
                                                        const gfx::Rect& frame, const gfx::Color& tint) {
  auto segment = std::make_shared<UTSegmentedControl>(titles, frame);
  segment->setSegmentedControlStyle(ui::SegmentedControlStyle::Bar);
  segment->setTintColor(tint);
  return segment;
}

std::shared_ptr<ui::Label> makeSettingsValueLabel(const gfx::Rect& frame) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setTextAlignment(gfx::TextAlignment::Right);
  label->setFont(gfx::Font::named("Helvetica-Oblique", 14));
  label->setTextColor(gfx::Color{0.74, 0.74, 0.74, 1});
  label->setBackgroundColor(gfx::Color::clear());
  return label;
}

}  // namespace quilt
