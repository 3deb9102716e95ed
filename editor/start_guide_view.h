// The first-start guide sheet: red dots and lines point at the stage buttons, Home, Setting and the two
// buttons of the Shake tab bar, each with a short explanation, around a white panel that asks for a touch.
// A check box under the panel keeps the sheet from showing again. Only a touch on the sheet closes it.
// Main thread only.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/view.h"

namespace quilt {

class StartGuideView : public ui::View {
 public:
  static constexpr int kCheckButtonTag = 1;

  // Over the frame (the editor's bounds).
  static std::shared_ptr<StartGuideView> initWithFrame(const gfx::Rect& frame);
  explicit StartGuideView(const gfx::Rect& frame);  // use initWithFrame

  // Fades in after the delay and stays until touched; `didStop` runs once it has gone.
  void addToSuperviewWithAnimationDelay(const std::shared_ptr<ui::View>& view, bool animated, double delay,
                                        std::function<void()> didStop);
  void disappear();
  void buttonClicked();

  const gfx::Rect& rectRound() const { return rectRound_; }
  const std::shared_ptr<ui::Button>& checkButton() const { return checkButton_; }
  const std::shared_ptr<ui::Label>& label() const { return label_; }

  void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
  void draw(gfx::Context& context, const gfx::Rect& rect) override;

 private:
  gfx::Rect rectRound_;
  std::shared_ptr<ui::Label> label_;
  std::shared_ptr<ui::Button> checkButton_;
  std::function<void()> didStop_;
};

}  // namespace quilt
