// The layout picker: every layout of the catalogue for the photos, one picker page each, in a horizontally
// paged strip with a row of dots, a next-layout button that wraps from the last page to the first, and
// three exits (cancel, edit, share) that report the layout shown.
#pragma once

#include <memory>

#include "foundation/ui/small_controls.h"
#include "model/page.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/scroll_view.h"
#include "tray/overlay_buttons.h"
#include "tray/shake_page_view.h"

namespace quilt {

class LayoutView;

class LayoutViewDelegate {
 public:
  virtual ~LayoutViewDelegate() = default;
  // The page of layout `sequence` for the photos; null past the last.
  virtual std::shared_ptr<Page> requestPageBySequence(int sequence) = 0;
  // The user left with kSelectionCancel, kSelectionEdit or kSelectionShare, the page shown (null when the
  // picker has no page).
  virtual void layoutViewEndWithSelectionPage(LayoutView& view, int selection,
                                              std::shared_ptr<Page> page) = 0;
};

class LayoutView : public ui::View, public ui::ScrollViewDelegate {
 public:
  static constexpr int kNextLayoutTag = 4;

  static std::shared_ptr<LayoutView> initWithFrame(const gfx::Rect& frame);
  // Only the view itself; initWithFrame builds the picker in it.
  explicit LayoutView(const gfx::Rect& frame);
  ~LayoutView() override;

  std::shared_ptr<LayoutViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<LayoutViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Fades in, then makes the pages.
  void showWithAnimation();
  void makePages();
  void makePageWithAnimation();

  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
  void changeToPage(int page);
  void changePage();
  void actionClicked();
  void buttonClicked(int tag);

  // For the tray controller and tests.
  int pageCount() const { return static_cast<int>(pageViews_.size()); }
  int currentPage() const { return pageControl_->currentPage(); }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<UTPageControl>& pageControl() const { return pageControl_; }
  const ButtonPtr& actButton() const { return actButton_; }
  const std::array<ButtonPtr, 3>& exitButtons() const { return exits_; }
  const gfx::Rect& rectView() const { return rectView_; }

 private:
  void build();
  std::shared_ptr<LayoutView> self();
  void showButtonWithAnimation(bool moving);
  void hideDidStop(int tag);
  std::shared_ptr<Page> pageShown() const;

  std::weak_ptr<LayoutViewDelegate> delegate_;
  ButtonPtr actButton_;
  std::array<ButtonPtr, 3> exits_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<UTPageControl> pageControl_;
  std::vector<std::shared_ptr<LayoutPageView>> pageViews_;
  bool pageControlIsChangingPage_ = false;
  bool leaving_ = false;
  gfx::Rect rectView_;
  OverlayPlaces places_;
  std::shared_ptr<ui::ActivityIndicatorView> indicator_;
};

}  // namespace quilt
