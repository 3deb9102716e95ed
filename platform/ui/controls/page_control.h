// A row of dots, one per page, the current one lit. A tap on the left or right of the current dot turns
// one page back or forward and sends a value change.
#pragma once

#include "platform/ui/controls/control.h"

namespace ui {

class PageControl : public Control {
 public:
  static constexpr double kDotSize = 7;
  static constexpr double kDotSpacing = 9;

  explicit PageControl(const gfx::Rect& frame = {});

  int numberOfPages() const { return pages_; }
  void setNumberOfPages(int pages);
  int currentPage() const { return current_; }
  virtual void setCurrentPage(int page);
  // With one page (or none) the control hides itself.
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool on);

  gfx::Size sizeForNumberOfPages(int pages) const;
  gfx::Rect rectForDot(int page) const;

  void endTracking(const Touch* touch, const Event* event) override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  void updateHidden();
  int pages_ = 0, current_ = 0;
  bool hidesForSinglePage_ = false;
};

}  // namespace ui
