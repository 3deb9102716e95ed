/*
 * Builds the shared panel bar, slides panels by their own height, and manages one tagged dimming
 * view on the key window. addKeyWindowDimmingView creates that view at alpha 0.
 * slideViewByOwnHeight finds it by tag and fades it along with the slide.
 * removeKeyWindowDimmingView takes away the first match.
 */
#include "foundation/ui/panel_support.h"

#include "platform/ui/animations.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/bar_button_item.h"
#include "platform/ui/controls/navigation_item.h"
#include "platform/ui/window.h"

namespace quilt {

namespace {

std::shared_ptr<ui::View> keyWindowDimmingView() {
  auto window = ui::Application::shared()->keyWindow();
  if (!window) return nullptr;
  // Only direct subviews of the key window are searched, and the first view with the tag wins.
  for (const auto& view : window->subviews())
    if (view->tag() == kDimmingViewTag) return view;
  return nullptr;
}

}  // namespace

std::shared_ptr<ui::NavigationBar> makePanelBar(const std::string& title, std::function<void()> cancel,
                                                std::function<void()> done) {
  auto bar = std::make_shared<ui::NavigationBar>(gfx::Rect{0, 0, 320, 44});
  bar->setBarStyle(ui::BarStyle::Black);
  bar->setTintColor(gfx::Color{1.0 / 3, 1.0 / 3, 1.0 / 3, 1});
  auto item = std::make_shared<ui::NavigationItem>(title);
  item->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Cancel, [cancel = std::move(cancel)](ui::BarButtonItem&) { cancel(); }));
  item->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Done, [done = std::move(done)](ui::BarButtonItem&) { done(); }));
  bar->setItems({item});
  return bar;
}

void slideViewByOwnHeight(const std::shared_ptr<ui::View>& view, bool show, std::function<void()> stopped) {
  const double height = view->frame().size.height;
  auto dimming = keyWindowDimmingView();
  ui::animate(
      kPanelSlideDuration, 0, ui::AnimationOptionCurveEaseIn,
      [&] {
        gfx::Point centre = view->center();
        // Up is negative y. Showing a view 200 high moves its centre from y 500 to y 300; hiding
        // moves it back down by the same amount.
        centre.y += show ? -height : height;
        view->setCenter(centre);
        if (dimming) dimming->setAlpha(show ? 1.0 : 0.0);
      },
      [stopped = std::move(stopped)](bool) {
        // An empty callback is skipped.
        if (stopped) stopped();
      });
}

std::shared_ptr<ui::View> addKeyWindowDimmingView() {
  auto window = ui::Application::shared()->keyWindow();
  if (!window) return nullptr;
  auto dimming = std::make_shared<ui::View>(window->bounds());
  dimming->setBackgroundColor(gfx::Color::black(0.5));
  // It starts invisible. A show slide takes its alpha to 1, which over the 0.5 black background
  // gives a half-dark screen.
  dimming->setAlpha(0);
  dimming->setTag(kDimmingViewTag);
  window->addSubview(dimming);
  return dimming;
}

void removeKeyWindowDimmingView() {
  if (auto dimming = keyWindowDimmingView()) dimming->removeFromSuperview();
}

}  // namespace quilt
