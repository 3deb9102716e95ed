// A button for a navigation bar or toolbar, described rather than drawn: a title, an image, one of the
// system's standard items (Done, Cancel, flexible space ...) or a custom view. The bar that shows it
// makes the view; changes to the item show at once.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/color.h"
#include "platform/graphics/image.h"

namespace ui {

class View;
class BarButtonItem;

enum class BarButtonItemStyle { Plain, Bordered, Done };
enum class BarButtonSystemItem : int {
  Done,
  Cancel,
  Edit,
  Save,
  Add,
  FlexibleSpace,
  FixedSpace,
  Compose,
  Reply,
  Action,
  Organize,
  Bookmarks,
  Search,
  Refresh,
  Stop,
  Camera,
  Trash,
  Play,
  Pause,
  Rewind,
  FastForward
};

using BarButtonAction = std::function<void(BarButtonItem& item)>;

class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
 public:
  static std::shared_ptr<BarButtonItem> withTitle(const std::string& title, BarButtonItemStyle style,
                                                  BarButtonAction action = nullptr);
  static std::shared_ptr<BarButtonItem> withImage(gfx::ImagePtr image, BarButtonItemStyle style,
                                                  BarButtonAction action = nullptr);
  static std::shared_ptr<BarButtonItem> withSystemItem(BarButtonSystemItem item,
                                                       BarButtonAction action = nullptr);
  static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);

  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  const gfx::ImagePtr& image() const { return image_; }
  void setImage(gfx::ImagePtr image);
  BarButtonItemStyle style() const { return style_; }
  void setStyle(BarButtonItemStyle style);
  std::optional<BarButtonSystemItem> systemItem() const { return systemItem_; }
  const std::shared_ptr<View>& customView() const { return customView_; }
  void setCustomView(std::shared_ptr<View> view);
  // For fixed spaces (and any item): 0 means the natural width.
  double width() const { return width_; }
  void setWidth(double width);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  std::optional<gfx::Color> tintColor() const { return tint_; }
  void setTintColor(std::optional<gfx::Color> tint);
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  void setAction(BarButtonAction action) { action_ = std::move(action); }

  bool isSpace() const {
    return systemItem_ == BarButtonSystemItem::FlexibleSpace ||
           systemItem_ == BarButtonSystemItem::FixedSpace;
  }
  // What the item's button reads: its title, or the standard one of a system item.
  std::string displayTitle() const;
  // The standard pictogram of a system item that has one.
  gfx::ImagePtr displayImage() const;

  // Runs the action (the bar calls this when the item's button is tapped).
  void trigger();

  // Set by the bar that shows the item, to hear of changes.
  void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

 private:
  BarButtonItem() = default;
  void changed();

  std::string title_;
  gfx::ImagePtr image_;
  BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
  std::optional<BarButtonSystemItem> systemItem_;
  std::shared_ptr<View> customView_;
  double width_ = 0;
  bool enabled_ = true;
  std::optional<gfx::Color> tint_;
  int tag_ = 0;
  BarButtonAction action_;
  std::function<void()> changed_;
};

}  // namespace ui
