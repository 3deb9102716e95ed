// What the editor's guide overlays share: the notification that closes them, their 0.15-second fades and
// their dark rounded balloon.
#pragma once

#include <functional>
#include <memory>

#include "platform/graphics/context.h"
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

}  // namespace quilt
