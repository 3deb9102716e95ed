/*
 * Builds bar button items through the platform's three factory calls. Each one passes through one
 * helper that sets its tag, so every item leaves here already tagged, with the action moved into
 * the factory.
 */
#include "foundation/ui/bar_items.h"

#include "foundation/ui/image_helpers.h"

namespace quilt {

namespace {
// Sets the tag on the item and returns the same pointer, so each factory call can be wrapped in a
// single expression.
std::shared_ptr<ui::BarButtonItem> tagged(std::shared_ptr<ui::BarButtonItem> item, int tag) {
  item->setTag(tag);
  return item;
}
}  // namespace

std::shared_ptr<ui::BarButtonItem> systemBarItem(ui::BarButtonSystemItem item, int tag,
                                                 ui::BarButtonAction action) {
  return tagged(ui::BarButtonItem::withSystemItem(item, std::move(action)), tag);
}

std::shared_ptr<ui::BarButtonItem> imageBarItem(const std::string& imageName, int tag,
                                                ui::BarButtonAction action) {
  // Image items use the plain style and title items the bordered one; the image is looked up by
  // name through loadImage.
  return tagged(
      ui::BarButtonItem::withImage(loadImage(imageName), ui::BarButtonItemStyle::Plain, std::move(action)),
      tag);
}

std::shared_ptr<ui::BarButtonItem> titleBarItem(const std::string& title, int tag,
                                                ui::BarButtonAction action) {
  return tagged(ui::BarButtonItem::withTitle(title, ui::BarButtonItemStyle::Bordered, std::move(action)),
                tag);
}

}  // namespace quilt
