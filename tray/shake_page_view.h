// A dealt page as the shake screen and the layout picker show it: fitted into the view less a margin,
// on a white card with a soft shadow when it has no pinking edge.
#pragma once

#include <memory>

#include "model/page.h"
#include "platform/ui/view.h"

namespace quilt {

class ShakePageView : public ui::View {
 public:
  explicit ShakePageView(const gfx::Rect& frame);

  const std::shared_ptr<Page>& page() const { return page_; }
  // Redraws at once.
  void setPage(std::shared_ptr<Page> page);
  const gfx::EdgeInsets& pageInset() const { return pageInset_; }

  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  std::shared_ptr<Page> page_;
  gfx::EdgeInsets pageInset_{10, 15, 10, 15};
};

// One page of the layout picker; it draws exactly as the shake screen's page does.
class LayoutPageView : public ShakePageView {
 public:
  using ShakePageView::ShakePageView;
};

}  // namespace quilt
