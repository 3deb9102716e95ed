#include "shell/album_bar.h"

#include "foundation/localized_text.h"
#include "platform/ui/controls/bar_button_item.h"
#include "platform/ui/controls/navigation_item.h"

namespace quilt {

std::shared_ptr<ui::NavigationBar> makeAlbumBar(const std::string& title, std::function<void()> close) {
  auto bar = std::make_shared<ui::NavigationBar>(gfx::Rect{0, 0, 320, 44});
  bar->setTintColor(gfx::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1});
  auto item = std::make_shared<ui::NavigationItem>(title);
  item->setLeftBarButtonItem(
      ui::BarButtonItem::withTitle(localizedText("CLOSE"), ui::BarButtonItemStyle::Plain,
                                   [close = std::move(close)](ui::BarButtonItem&) { close(); }));
  bar->setItems({item});
  return bar;
}

}  // namespace quilt
