#include "shell/placeholder_root.h"

#include "platform/graphics/font.h"
#include "platform/graphics/text.h"
#include "platform/ui/screen.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace quilt {

namespace {

const gfx::Color kPaperWhite = gfx::Color::fromRGB255(0xFA, 0xF7, 0xF0);
const gfx::Color kInk = gfx::Color::fromRGB255(0x2B, 0x2B, 0x2B);

class PlaceholderView : public ui::View {
 public:
  using View::View;
  void draw(gfx::Context& context, const gfx::Rect&) override {
    const gfx::Rect b = bounds();
    context.setFillColor(kPaperWhite);
    context.fillRect(b);
    auto font = gfx::Font::boldSystemFont(28);
    const gfx::Size size = gfx::textSize("Quiltorama", *font);
    gfx::TextPaint paint;
    paint.fill = kInk;
    gfx::drawText(context, "Quiltorama", gfx::Point{b.midX() - size.width / 2, b.midY() - size.height / 2},
                  *font, paint);
  }
};

class PlaceholderController : public ui::ViewController {
 public:
  void loadView() override {
    auto view = std::make_shared<PlaceholderView>(ui::Screen::main().bounds());
    view->setContentMode(ui::ContentMode::Redraw);
    setView(view);
  }
};

}  // namespace

std::shared_ptr<ui::ViewController> makePlaceholderRootController() {
  return std::make_shared<PlaceholderController>();
}

void PlaceholderApplicationDelegate::applicationDidFinishLaunching(ui::Application&) {
  auto window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
  window->setRootViewController(makePlaceholderRootController());
  window->makeKeyAndVisible();
}

}  // namespace quilt
