// Building tab bars over their button groups.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "foundation/ui/tab_bar.h"

namespace quilt {

using TabBarDelegatePtr = std::shared_ptr<UTTabBarDelegate>;

// An empty bar (no group) with the tag.
std::shared_ptr<UTTabBar> makeTabBar(int tag);
// A bar with the frame, tag and delegate over a group of the buttons; `bounce` is the strip's horizontal
// bounce; tools, when given, are matched to the buttons by position.
std::shared_ptr<UTTabBar> makeTabBarWithButtons(const TabBarDelegatePtr& delegate, int tag,
                                                const gfx::Rect& frame, std::vector<ButtonPtr> buttons,
                                                bool tabAsButton, bool toggle, bool bounce,
                                                std::optional<std::vector<Tool>> toolArray);
// The same, laid out so that displayCount buttons fill the width.
std::shared_ptr<UTTabBar> makeStretchTabBar(const TabBarDelegatePtr& delegate, int tag,
                                            const gfx::Rect& frame, std::vector<ButtonPtr> buttons,
                                            int displayCount, bool tabAsButton, bool toggle, bool bounce,
                                            std::optional<std::vector<Tool>> toolArray);
// The same, at least as wide as the buttons with the margins and gaps, laid out by margin and gap.
std::shared_ptr<UTTabBar> makeMarginTabBar(const TabBarDelegatePtr& delegate, int tag, double x, double y,
                                           double width, double height, std::vector<ButtonPtr> buttons,
                                           int margin, int gap, bool alignCenter, bool tabAsButton,
                                           bool toggle, bool bounce,
                                           std::optional<std::vector<Tool>> toolArray);

}  // namespace quilt
