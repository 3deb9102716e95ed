// What the editor's guide overlays share: the notification that closes them, their 0.15-second fades,
// their dark rounded balloon and the words in it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/graphics/context.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/view.h"

namespace quilt {

// Posted by the window for every event that carries touches, and by the editor before it shows a hint.
inline constexpr const char* kGuideCloseNotification = "guide";

inline constexpr double kGuideFadeDuration = 0.15;

// Alpha 0, added to the view, then faded in after the delay.
void guideFadeIn(const std::shared_ptr<ui::View>& guide, const std::shared_ptr<ui::View>& superview,
                 double delay);
// Fades the guide out, takes it off its superview and then calls `done`.
void guideFadeOut(const std::shared_ptr<ui::View>& guide, std::function<void()> done);
// Fills the path black at 80 % with a soft white glow around it.
void fillGuideBalloon(gfx::Context& context, const gfx::Path& path);

// The words of a balloon: Helvetica-Bold 16, centred on a clear background, wrapped within `maxWidth` as
// the text layout breaks lines, the label at the origin as wide as its widest line and as tall as all of
// them.
std::shared_ptr<ui::Label> makeGuideLabel(const std::string& text, double maxWidth);

}  // namespace quilt
