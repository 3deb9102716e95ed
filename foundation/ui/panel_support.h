// What the full-height panels (the editor's text panel, the colour picker) and the sheets they open (the
// editor's and the settings') share: the black bar with Cancel, a title and Done, the slide up and down by
// the panel's own height, and the key window's dimming view that fades in and out with a sheet. Main
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/controls/navigation_bar.h"
#include "platform/ui/view.h"

namespace quilt {

inline constexpr double kPanelSlideDuration = 0.3;
inline constexpr int kDimmingViewTag = 9999;
inline constexpr const char* kPanelBackgroundImage = "bgTextview.png";

// A bar (0, 0, 320, 44), black with a dark grey tint, with Cancel on the left and Done on the right.
std::shared_ptr<ui::NavigationBar> makePanelBar(const std::string& title, std::function<void()> cancel,
                                                std::function<void()> done);

// Slides the view up (show) or down by its own height over 0.3 s with the ease-in curve; the key window's
// dimming view, when there is one, goes to alpha 1 (show) or 0 with it. `stopped` runs when the slide ends.
void slideViewByOwnHeight(const std::shared_ptr<ui::View>& view, bool show, std::function<void()> stopped);

// A view over the key window's bounds, black at alpha 0.5, itself at alpha 0, tagged 9999, added to the key
// window; null without a key window.
std::shared_ptr<ui::View> addKeyWindowDimmingView();
// Takes the key window's dimming view away, if there is one.
void removeKeyWindowDimmingView();

}  // namespace quilt
