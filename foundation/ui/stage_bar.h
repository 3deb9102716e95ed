// The 44-point bar at the top of the editor and of the information pages: three overlapping stage tabs
// (Shake, Edit, Share), Home at the left and Setting at the right. It keeps the current stage, asks its
// delegate before a tap changes it and reports the change.
#pragma once

#include <memory>

#include "foundation/ui/tab_array.h"
#include "platform/ui/view.h"

namespace quilt {

class StageBarDelegate {
 public:
  virtual ~StageBarDelegate() = default;
  virtual bool stageBarCanChangeToStage(int stage) = 0;
  virtual void stageBarChangeFromTo(int from, int to) = 0;
  virtual void stageBarHomeClicked() = 0;
  virtual void stageBarSettingClicked() = 0;
};

class StageBar : public ui::View {
 public:
  static constexpr int kShakeTag = 1, kEditTag = 2, kShareTag = 3, kHomeTag = 4, kSettingTag = 5;

  // The bar over the frame, at stage 0 (Shake).
  static std::shared_ptr<StageBar> create(const gfx::Rect& frame);
  explicit StageBar(const gfx::Rect& frame);  // use create()

  std::shared_ptr<StageBarDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<StageBarDelegate>& delegate) { delegate_ = delegate; }
  const std::shared_ptr<UTTabArray>& tabArray() const { return tabArray_; }

  int stage() const { return stage_; }
  // Shows the stage without asking the delegate; -1 shows none.
  void setStage(int stage);
  // A stage change started by the program: reported to the delegate without asking it first.
  void triggerClicked(int stage);

  void stageClicked();
  void homeClicked();
  void settingClicked();

 private:
  void build();

  std::weak_ptr<StageBarDelegate> delegate_;
  std::shared_ptr<UTTabArray> tabArray_;
  int stage_ = -1;
};

}  // namespace quilt
