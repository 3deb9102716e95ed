// The look the settings rows share: their greys and gold, their segmented controls and value labels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/ui/small_controls.h"
#include "platform/ui/controls/label.h"

namespace quilt {

gfx::Color settingsLightGrey();
// The grey of a row's title.
gfx::Color settingsTitleGrey();
// The gold of the version and the upload description.
gfx::Color settingsGold();

// A bar-style segmented control with the titles over the frame, in the tint.
std::shared_ptr<UTSegmentedControl> makeSettingsSegment(const std::vector<std::string>& titles,
                                                        const gfx::Rect& frame, const gfx::Color& tint);
// A right-aligned italic grey label for a value: a size, a count, a storage figure.
std::shared_ptr<ui::Label> makeSettingsValueLabel(const gfx::Rect& frame);

}  // namespace quilt
