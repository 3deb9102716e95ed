// What the two pop-up menus of the Shake stage share: a stretchable card, an orange title, a vertical list
// of wide image buttons in a scroll view, and a close button along the bottom.
#pragma once

#include <memory>
#include <string>

#include "foundation/ui/control_factories.h"
#include "platform/ui/controls/scroll_view.h"

namespace quilt {

inline constexpr double kMenuButtonPitch = 55;
inline constexpr double kMenuButtonWidth = 187, kMenuButtonHeight = 52;

struct MenuFrame {
  std::shared_ptr<ui::ScrollView> list;
  ButtonPtr close;
};

// Builds the card over the whole menu: background "bgPageStyle.png", the localized title, the close button
// (tag 1, "CLOSE" on "bgClose.png") and the list, `listHeightLess` points shorter than the menu.
MenuFrame buildMenuFrame(ui::View& menu, const std::string& titleKey, double listHeightLess);

// A list button in row `row` (from 0): the image stretched from a left cap of 100, the localized title
// left-aligned `titleLeft` points in.
ButtonPtr addMenuListButton(ui::ScrollView& list, int row, int tag, const std::string& imageName,
                            const std::string& titleKey, int titleLeft);

// The list's content height for `rows` buttons.
inline double menuListContentHeight(int rows) {
  return kMenuButtonPitch * rows;
}

}  // namespace quilt
