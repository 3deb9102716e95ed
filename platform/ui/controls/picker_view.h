// Spinning wheels, one per component, each showing rows of which the one in the middle band is
// selected. A wheel can be flicked and coasts; it always comes to rest with a row centred, and then the
// delegate hears which row was chosen. Tapping a row above or below the band turns it into the band.
// The picker's natural size is the screen's width by 216 points.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/scroll_view.h"

namespace ui {

class PickerView;

class PickerViewDataSource {
 public:
  virtual ~PickerViewDataSource();
  virtual int numberOfComponentsInPickerView(PickerView& picker) = 0;
  virtual int numberOfRowsInComponent(PickerView& picker, int component) = 0;
};

// Every method is optional; rows show their title, or a custom view when one is given.
class PickerViewDelegate {
 public:
  virtual ~PickerViewDelegate();
  // Negative: share the width evenly.
  virtual double widthForComponent(PickerView& picker, int component);
  // Negative: the standard 44 points.
  virtual double rowHeightForComponent(PickerView& picker, int component);
  virtual std::optional<std::string> titleForRow(PickerView& picker, int row, int component);
  // A view for the row; `reusing` is a view that scrolled away and may be filled in again.
  virtual std::shared_ptr<View> viewForRow(PickerView& picker, int row, int component,
                                           const std::shared_ptr<View>& reusing);
  virtual void didSelectRow(PickerView& picker, int row, int component);
};

class PickerView : public View, public ScrollViewDelegate {
 public:
  static constexpr double kHeight = 216;
  static constexpr double kRowHeight = 44;

  explicit PickerView(const gfx::Rect& frame = {});
  ~PickerView() override;

  void setDataSource(std::weak_ptr<PickerViewDataSource> source) { dataSource_ = std::move(source); }
  void setDelegate(std::weak_ptr<PickerViewDelegate> delegate) { delegate_ = std::move(delegate); }
  bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
  void setShowsSelectionIndicator(bool on);

  int numberOfComponents() const { return static_cast<int>(wheels_.size()); }
  int numberOfRowsInComponent(int component) const;
  gfx::Size rowSizeForComponent(int component) const;
  void reloadAllComponents();
  void reloadComponent(int component);
  // The row in the band; -1 for an empty component.
  int selectedRowInComponent(int component) const;
  // Turns the wheel to the row; the delegate is not told (it asked).
  void selectRow(int row, int component, bool animated);
  // The view showing a row, when it is on screen.
  std::shared_ptr<View> viewForRow(int row, int component) const;

  void layoutSubviews() override;

  // ScrollViewDelegate, for the wheels.
  void scrollViewDidScroll(ScrollView& wheel) override;
  void scrollViewWillBeginDragging(ScrollView& wheel) override;
  void scrollViewDidEndDragging(ScrollView& wheel, bool willDecelerate) override;
  void scrollViewDidEndDecelerating(ScrollView& wheel) override;
  void scrollViewDidEndScrollingAnimation(ScrollView& wheel) override;

 private:
  class Wheel;
  class Overlay;
  void build();
  void layoutWheels();
  int componentOf(const ScrollView& wheel) const;
  void settled(ScrollView& wheel);

  std::weak_ptr<PickerViewDataSource> dataSource_;
  std::weak_ptr<PickerViewDelegate> delegate_;
  std::vector<std::shared_ptr<Wheel>> wheels_;
  std::shared_ptr<Overlay> overlay_;
  bool showsSelectionIndicator_ = false;
  bool loaded_ = false;
};

}  // namespace ui
