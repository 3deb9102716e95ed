// The promotion banner the home screen's logo button opens over the menu: a rounded banner that pages
// sideways through the maker's banner and one picture for each of its other applications, each of those
// with a button to its store page. A tap on the dimmed area around it closes it.
#pragma once

#include <memory>

#include "foundation/ui/small_controls.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/scroll_view.h"

namespace quilt {

class LogoView : public ui::View, public ui::ScrollViewDelegate {
 public:
  static constexpr int kPageCount = 6;
  static constexpr double kPageWidth = 296;
  static constexpr double kPageHeight = 186;

  // Over the home screen's bounds; comes in at once with its bounce.
  static std::shared_ptr<LogoView> create(const gfx::Rect& frame);
  explicit LogoView(const gfx::Rect& frame);  // use create()

  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;
  // The store button of a page: tag = the application's index in the promoted apps.
  void storeClicked(int tag);

  const std::shared_ptr<ui::ImageView>& bannerView() const { return bgView_; }
  const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<UTPageControl>& pageControl() const { return pageControl_; }

 private:
  void build();
  void animateIn();
  void close();

  std::shared_ptr<ui::ImageView> bgView_;
  std::shared_ptr<ui::ScrollView> scrollView_;
  std::shared_ptr<UTPageControl> pageControl_;
  bool closing_ = false;
};

}  // namespace quilt
