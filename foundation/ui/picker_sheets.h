// Two ways to choose from a picker wheel at the bottom of the screen under a small black bar with a
// title, Done and Cancel:
// - PickerAlertView, a full-size sheet that stays until its delegate takes it away;
// - UTPickerView, a modal panel that enters and leaves like UTModalView and says which way it was closed.
// The delegate of either is also the picker's data source and delegate. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/ui/modal_view.h"
#include "platform/ui/controls/navigation_bar.h"
#include "platform/ui/controls/picker_view.h"

namespace quilt {

class PickerAlertView;

class PickerAlertViewDelegate : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
 public:
  virtual void pickerAlertViewDone(PickerAlertView& sheet) = 0;
  virtual void pickerAlertViewCancel(PickerAlertView& sheet) = 0;
};

class PickerAlertView : public ui::View {
 public:
  static constexpr double kBarHeight = 44;

  // A clear sheet of the frame with the picker on its bottom edge and the bar on the picker's top edge;
  // the Cancel button only when asked.
  static std::shared_ptr<PickerAlertView> createWithFrameDelegateTitleWithCancel(
      const gfx::Rect& frame, const std::shared_ptr<PickerAlertViewDelegate>& delegate,
      const std::string& title, bool withCancel);
  explicit PickerAlertView(const gfx::Rect& frame);  // use the create function

  const std::shared_ptr<ui::PickerView>& picker() const { return picker_; }
  const std::shared_ptr<ui::NavigationBar>& bar() const { return bar_; }
  std::shared_ptr<PickerAlertViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<PickerAlertViewDelegate>& delegate) { delegate_ = delegate; }

  void doneClicked();
  void cancelClicked();

 private:
  std::weak_ptr<PickerAlertViewDelegate> delegate_;
  std::shared_ptr<ui::PickerView> picker_;
  std::shared_ptr<ui::NavigationBar> bar_;
};

class UTPickerView;

// Every call of its own is optional.
class UTPickerViewDelegate : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
 public:
  // The row to preselect in the component; nothing leaves the wheel as it is.
  virtual std::optional<int> pickerViewSelectedRowInComponent(UTPickerView&, int) { return std::nullopt; }
  virtual void pickerViewWillFinishedAsDone(UTPickerView&) {}
  virtual void pickerViewWillCancel(UTPickerView&) {}
  virtual void pickerViewDidFinishedAsDone(UTPickerView&) {}
  virtual void pickerViewDidCancel(UTPickerView&) {}
};

class UTPickerView : public UTModalView {
 public:
  static constexpr double kPickerHeight = 240;

  // Over the key window's bounds, dimmed in black at half alpha.
  UTPickerView();

  std::shared_ptr<UTPickerViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<UTPickerViewDelegate>& delegate) { delegate_ = delegate; }
  // Made anew each time the panel appears.
  const std::shared_ptr<ui::PickerView>& picker() const { return picker_; }
  const std::shared_ptr<ui::NavigationBar>& bar() const { return bar_; }
  const std::string& title() const { return title_; }
  void setTitle(const std::string& title) { title_ = title; }
  // Stored; the bar always offers both Cancel and Done.
  bool hasCancel() const { return hasCancel_; }
  void setHasCancel(bool hasCancel) { hasCancel_ = hasCancel; }

  int selectedRowInComponent(int component) const;
  // Done: closes the panel as done. Cancel closes it with dismiss().
  void doneClicked();

 protected:
  void viewWillAppear() override;
  void viewWillDisappear() override;
  void viewDidDisappear() override;

 private:
  bool done_ = false;
  std::weak_ptr<UTPickerViewDelegate> delegate_;
  std::shared_ptr<ui::PickerView> picker_;
  std::shared_ptr<ui::NavigationBar> bar_;
  std::string title_;
  bool hasCancel_ = false;
};

}  // namespace quilt
