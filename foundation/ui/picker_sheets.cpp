/*
 * Builds the two picker choosers. PickerAlertView is assembled once by its create function: the
 * picker goes at the sheet's bottom and the bar just above it. Its buttons reach doneClicked or
 * cancelClicked through weak pointers, and those report to the delegate. UTPickerView rebuilds its
 * picker and bar in every viewWillAppear to fit its container's bounds, and preselects the rows
 * the delegate names. On leaving it tells the delegate done or cancel according to done_, which
 * doneClicked sets before dismissing.
 */
#include "foundation/ui/picker_sheets.h"

#include "foundation/ui/bar_items.h"

namespace quilt {

namespace {

// A black translucent bar tinted dark grey holding one item.
std::shared_ptr<ui::NavigationBar> makeSheetBar(const gfx::Rect& frame,
                                                std::shared_ptr<ui::NavigationItem> item) {
  auto bar = std::make_shared<ui::NavigationBar>(frame);
  bar->setBarStyle(ui::BarStyle::Black);
  bar->setTranslucent(true);
  bar->setTintColor(gfx::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1});
  bar->setItems({std::move(item)});
  return bar;
}

// Places the picker on the bottom edge of `bounds` at whatever height it took.
void settleAtBottom(ui::PickerView& picker, const gfx::Rect& bounds, double width) {
  const double h = picker.frame().size.height;
  // The picker keeps whatever height it took. For example, bounds 480 high and a picker 216 high
  // give y 264.
  picker.setFrame(gfx::Rect(0, bounds.size.height - h, width, h));
}

}  // namespace

// --- sheet ---

PickerAlertView::PickerAlertView(const gfx::Rect& frame) : ui::View(frame) {
  setBackgroundColor(gfx::Color::clear());
}

std::shared_ptr<PickerAlertView> PickerAlertView::createWithFrameDelegateTitleWithCancel(
    const gfx::Rect& frame, const std::shared_ptr<PickerAlertViewDelegate>& delegate,
    const std::string& title, bool withCancel) {
  auto sheet = std::make_shared<PickerAlertView>(frame);
  sheet->delegate_ = delegate;
  // The 240 y and height are only a starting frame; settleAtBottom moves the picker afterwards.
  sheet->picker_ = std::make_shared<ui::PickerView>(gfx::Rect(0, 240, 320, 240));
  sheet->picker_->setShowsSelectionIndicator(true);
  sheet->picker_->setDelegate(delegate);
  sheet->picker_->setDataSource(delegate);
  sheet->addSubview(sheet->picker_);
  // The picker's width is fixed at 320, while the bar spans the sheet's width.
  settleAtBottom(*sheet->picker_, sheet->bounds(), 320);

  // Captured weakly because the sheet owns the bar and its buttons, so a strong capture would keep
  // the sheet alive through its own children.
  std::weak_ptr<PickerAlertView> weak = sheet;
  auto item = std::make_shared<ui::NavigationItem>(title);
  if (withCancel) {
    item->setLeftBarButtonItem(systemBarItem(ui::BarButtonSystemItem::Cancel, 0, [weak](ui::BarButtonItem&) {
      if (auto s = weak.lock()) s->cancelClicked();
    }));
  }
  item->setRightBarButtonItem(systemBarItem(ui::BarButtonSystemItem::Done, 0, [weak](ui::BarButtonItem&) {
    if (auto s = weak.lock()) s->doneClicked();
  }));
  // The bar sits directly on the picker's top edge; a picker at y 264 puts the bar at y 220.
  const double barY = sheet->picker_->frame().minY() - kBarHeight;
  sheet->bar_ = makeSheetBar(gfx::Rect(0, barY, sheet->bounds().size.width, kBarHeight), std::move(item));
  sheet->addSubview(sheet->bar_);
  return sheet;
}

void PickerAlertView::doneClicked() {
  if (auto listener = delegate()) listener->pickerAlertViewDone(*this);
}

void PickerAlertView::cancelClicked() {
  if (auto listener = delegate()) listener->pickerAlertViewCancel(*this);
}

// --- modal picker panel ---

UTPickerView::UTPickerView() {
  setUnderColor(gfx::Color::black(0.5));
}

int UTPickerView::selectedRowInComponent(int component) const {
  return picker_ ? picker_->selectedRowInComponent(component) : -1;
}

void UTPickerView::doneClicked() {
  // Set before dismiss() so both disappearance steps report done rather than cancel.
  done_ = true;
  dismiss();
}

void UTPickerView::viewWillAppear() {
  UTModalView::viewWillAppear();
  auto container = superview();
  // This runs after enter() has added the panel to its container, so superview() is normally set;
  // the panel's own bounds are the fallback.
  const gfx::Rect b = container ? container->bounds() : bounds();
  // A panel shown again gets a fresh picker and bar.
  if (picker_) picker_->removeFromSuperview();
  if (bar_) bar_->removeFromSuperview();

  // Width and bottom edge follow the container, so the picker fits whatever the panel is shown in.
  picker_ = std::make_shared<ui::PickerView>(
      gfx::Rect(0, b.size.height - kPickerHeight, b.size.width, kPickerHeight));
  settleAtBottom(*picker_, b, b.size.width);
  picker_->setShowsSelectionIndicator(true);
  auto listener = delegate();
  picker_->setDelegate(listener);
  picker_->setDataSource(listener);
  addSubview(picker_);
  picker_->reloadAllComponents();  // asks the data source for the components now
  if (listener) {
    for (int component = 0; component < picker_->numberOfComponents(); ++component) {
      // Rows are selected without animation so the wheel appears already set; components the
      // delegate leaves unanswered keep the picker's default.
      if (auto row = listener->pickerViewSelectedRowInComponent(*this, component))
        picker_->selectRow(*row, component, false);
    }
  }

  // Weak, so the button handlers do not keep alive the panel that owns them.
  std::weak_ptr<UTPickerView> weak = std::static_pointer_cast<UTPickerView>(sharedView());
  auto item = std::make_shared<ui::NavigationItem>(title_);
  item->setLeftBarButtonItem(systemBarItem(ui::BarButtonSystemItem::Cancel, 0, [weak](ui::BarButtonItem&) {
    // Cancel calls dismiss() directly and leaves done_ as it is.
    if (auto panel = weak.lock()) panel->dismiss();
  }));
  item->setRightBarButtonItem(systemBarItem(ui::BarButtonSystemItem::Done, 0, [weak](ui::BarButtonItem&) {
    if (auto panel = weak.lock()) panel->doneClicked();
  }));
  bar_ = makeSheetBar(gfx::Rect(0, picker_->frame().minY() - PickerAlertView::kBarHeight, b.size.width,
                                PickerAlertView::kBarHeight),
                      std::move(item));
  addSubview(bar_);
}

void UTPickerView::viewWillDisappear() {
  UTModalView::viewWillDisappear();
  if (auto listener = delegate()) {
    // Runs before the exit animation; viewDidDisappear reports the matching result when the
    // animation completes.
    if (done_)
      listener->pickerViewWillFinishedAsDone(*this);
    else
      listener->pickerViewWillCancel(*this);
  }
}

void UTPickerView::viewDidDisappear() {
  UTModalView::viewDidDisappear();
  if (auto listener = delegate()) {
    if (done_)
      listener->pickerViewDidFinishedAsDone(*this);
    else
      listener->pickerViewDidCancel(*this);
  }
}

}  // namespace quilt
