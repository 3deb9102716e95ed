// The shake screen: a full-screen overlay that deals one random page at a time and animates every change,
// with a shake-again button, frame, pattern and photo-order variations of the page shown, and three exits
// (cancel, edit, share) that it reports to its delegate. It never makes pages itself: the delegate deals
// them, and variations are made on a copy of the page shown.
#pragma once

#include <memory>

#include "foundation/enum_names.h"
#include "model/page.h"
#include "platform/ui/controls/activity_indicator_view.h"
#include "tray/overlay_buttons.h"
#include "tray/shake_page_view.h"

namespace quilt {

class ShakingView;

class ShakingViewDelegate {
 public:
  virtual ~ShakingViewDelegate() = default;
  // A newly dealt page for the photos: `repeat` is NO for the screen's first page and YES afterwards.
  virtual std::shared_ptr<Page> requestPageByRandomRepeat(bool repeat) = 0;
  // Puts the photos into the page's cells in a new random order.
  virtual void requestShufflePhoto(Page& page) = 0;
  // The user left with kSelectionCancel, kSelectionEdit or kSelectionShare, the page shown then.
  virtual void shakingViewEndWithSelectionPage(ShakingView& view, int selection,
                                               std::shared_ptr<Page> page) = 0;
};

class ShakingView : public ui::View {
 public:
  static constexpr int kShakeAgainTag = 4;
  static constexpr int kFrameTag = 5;
  static constexpr int kPatternTag = 6;

  // The photo count decides only whether there is a photo-order button (two photos or more).
  static std::shared_ptr<ShakingView> initWithFramePhotoCount(const gfx::Rect& frame, int photoCount);
  // Only the view itself; initWithFramePhotoCount builds the screen in it.
  explicit ShakingView(const gfx::Rect& frame);
  ~ShakingView() override;

  std::shared_ptr<ShakingViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ShakingViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Fades in, then deals the first page.
  void showWithAnimation();
  // Deals a new page; ignored while a page change is animated.
  void reshake();
  // Shows the page with the animation of the level: 0 a newly dealt page, 1 a variation.
  void setPageAnimationLevel(std::shared_ptr<Page> page, int level);

  // The buttons' actions.
  void actionClicked();
  void layoutClicked();
  void borderClicked();
  void patternClicked();
  void buttonClicked(int tag);

  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void singleTab() {}
  void doubleTab() {}

  // For the tray controller and tests.
  const std::shared_ptr<ShakePageView>& pageView() const { return pageView_; }
  // The page the user sees: during a change the one coming in.
  std::shared_ptr<Page> shownPage() const;
  bool isShaking() const { return shaking_; }
  const ButtonPtr& actButton() const { return actButton_; }
  const ButtonPtr& frameButton() const { return frameButton_; }
  const ButtonPtr& patternButton() const { return patternButton_; }
  const ButtonPtr& orderButton() const { return orderButton_; }
  const std::array<ButtonPtr, 3>& exitButtons() const { return exits_; }
  const gfx::Rect& rectView() const { return rectView_; }
  const gfx::Rect& rectIcon() const { return places_.rectIcon; }

 private:
  void build(int photoCount);
  std::shared_ptr<ShakingView> self();
  void setPageWithAnimation(const std::shared_ptr<Page>& page);
  void setPageDidStop1(const std::string& name, const std::shared_ptr<ShakePageView>& view);
  void setPageDidStop2(const std::string& name, const std::shared_ptr<ShakePageView>& view);
  void setPageDidStop3(const std::string& name, const std::shared_ptr<ShakePageView>& view);
  void showButtonWithAnimation(bool moving);
  void showDidStop();
  void hideDidStop(int tag);
  // A variation of the page shown: the copy changed by `vary`, with the sound.
  void showVariation(const std::function<void(Page&)>& vary, SoundEffect sound);
  bool busy() const { return shaking_ || leaving_; }

  std::weak_ptr<ShakingViewDelegate> delegate_;
  ButtonPtr actButton_, frameButton_, patternButton_, orderButton_;
  std::array<ButtonPtr, 3> exits_;
  std::shared_ptr<ShakePageView> pageView_;
  std::shared_ptr<ShakePageView> incomingView_;  // during a change
  OverlayPlaces places_;
  gfx::Rect rectView_;
  bool shaking_ = false;
  bool tapping_ = false;
  bool leaving_ = false;
  int animationLevel_ = 0;
  std::shared_ptr<ui::ActivityIndicatorView> indicator_;
};

}  // namespace quilt
