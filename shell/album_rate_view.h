// Five stars for a rating of 0 to 5. On the panel the stars follow the finger; on the gallery pages they
// only show the rating.
#pragma once

#include "platform/ui/view.h"

namespace quilt {

class AlbumRateView : public ui::View {
 public:
  static constexpr double kStarSize = 14;

  AlbumRateView(const gfx::Rect& frame, int rate, bool edit);

  int rate() const { return rate_; }
  void setRate(int rate);
  bool isEditable() const { return edit_; }
  // The rating a finger at x (view coordinates) gives: one star per 20 points after the first 3.
  static int rateAtX(double x);
  void updateRate(gfx::Point point);

  void draw(gfx::Context& context, const gfx::Rect& rect) override;
  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
  void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

 private:
  int rate_ = 0;
  bool edit_ = false;
};

}  // namespace quilt
