#include "platform/ui/controls/keyboard_view.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/graphics/path.h"
#include "platform/graphics/text.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/control_art.h"

namespace ui {

namespace {

constexpr double kKeyRadius = 5;
constexpr double kCharacterSize = 22;
constexpr double kWordSize = 15;
constexpr double kPopupCharacterSize = 32;
constexpr double kAlternateSize = 24;
// Dark enough under its glossy top that the white labels read at 4.5:1.
const gfx::Color kFunctionKey = art::shade(art::kInk, 0.2);

bool isFunctionKey(KeyAction action) {
  return action == KeyAction::Shift || action == KeyAction::Backspace || action == KeyAction::Page;
}

// The shift arrow: an outline pointing up, filled while capitals are on, underlined while they are held.
void drawShiftArrow(gfx::Context& context, const gfx::Rect& key, bool on, bool locked,
                    const gfx::Color& ink) {
  const gfx::Point c = key.center();
  gfx::Path arrow;
  arrow.moveTo({c.x, c.y - 10});
  arrow.lineTo({c.x + 9, c.y});
  arrow.lineTo({c.x + 4, c.y});
  arrow.lineTo({c.x + 4, c.y + 7});
  arrow.lineTo({c.x - 4, c.y + 7});
  arrow.lineTo({c.x - 4, c.y});
  arrow.lineTo({c.x - 9, c.y});
  arrow.close();
  context.setFillColor(ink);
  context.setStrokeColor(ink);
  context.setLineWidth(1.5);
  context.setLineJoin(gfx::LineJoin::Round);
  if (on)
    context.fillPath(arrow);
  else
    context.strokePath(arrow);
  if (locked) context.fillRect(gfx::Rect(c.x - 5, c.y + 10, 10, 2));
}

// The backspace mark: a key cap pointing left with a cross in it.
void drawBackspaceMark(gfx::Context& context, const gfx::Rect& key, const gfx::Color& ink) {
  const gfx::Point c = key.center();
  gfx::Path cap;
  cap.moveTo({c.x - 12, c.y});
  cap.lineTo({c.x - 5, c.y - 7});
  cap.lineTo({c.x + 11, c.y - 7});
  cap.lineTo({c.x + 11, c.y + 7});
  cap.lineTo({c.x - 5, c.y + 7});
  cap.close();
  gfx::Path cross;
  cross.moveTo({c.x - 1, c.y - 3.5});
  cross.lineTo({c.x + 6, c.y + 3.5});
  cross.moveTo({c.x + 6, c.y - 3.5});
  cross.lineTo({c.x - 1, c.y + 3.5});
  context.setStrokeColor(ink);
  context.setLineWidth(1.5);
  context.setLineJoin(gfx::LineJoin::Round);
  context.setLineCap(gfx::LineCap::Round);
  context.strokePath(cap);
  context.strokePath(cross);
}

// One line of text centred in the rect.
void drawCentred(gfx::Context& context, const std::string& text, const gfx::Rect& rect, const gfx::Font& font,
                 const gfx::Color& color) {
  const gfx::Size size = gfx::textSize(text, font);
  gfx::drawText(context, text, {rect.midX() - size.width / 2, rect.midY() - size.height / 2}, font,
                gfx::TextPaint{color});
}

}  // namespace

// What stands above a held key: its character enlarged (a finger hides the key itself), or, once the key
// has been held, the row of its accented forms with the one the finger is on picked out.
class KeyboardView::KeyBubble : public View {
 public:
  static constexpr double kCellWidth = 32;

  KeyBubble() : View(gfx::Rect()) {
    setContentMode(ContentMode::Redraw);
    setUserInteractionEnabled(false);
    setBackgroundColor(gfx::Color::clear());
  }
  void show(std::vector<std::string> characters, int chosen) {
    characters_ = std::move(characters);
    chosen_ = chosen;
    setHidden(false);
    setNeedsDisplay();
  }
  const std::vector<std::string>& characters() const { return characters_; }
  int chosen() const { return chosen_; }
  // The cell under x (in the keyboard's coordinates), held to the row's ends.
  int cellAt(double x) const {
    const int last = static_cast<int>(characters_.size()) - 1;
    return std::clamp(static_cast<int>(std::floor((x - frame().minX() - 4) / kCellWidth)), 0,
                      std::max(0, last));
  }
  void choose(int cell) {
    if (cell == chosen_) return;
    chosen_ = cell;
    setNeedsDisplay();
  }
  void draw(gfx::Context& context, const gfx::Rect&) override {
    const gfx::Rect b = bounds().insetBy(1, 1);
    art::fillRoundedRect(context, b, 8, art::kPaper);
    art::strokeRoundedRect(context, b, 8, gfx::Color::black(0.5));
    const bool row = chosen_ >= 0;
    const gfx::FontPtr font = gfx::Font::systemFont(row ? kAlternateSize : kPopupCharacterSize);
    for (size_t i = 0; i < characters_.size(); ++i) {
      const gfx::Rect cell =
          row ? gfx::Rect(4 + static_cast<double>(i) * kCellWidth, 4, kCellWidth, b.height() - 6) : b;
      const bool picked = static_cast<int>(i) == chosen_;
      if (picked) art::fillRoundedRect(context, cell.insetBy(1, 1), 5, art::kInk);
      drawCentred(context, characters_[i], cell, *font, picked ? gfx::Color::white() : art::kInk);
    }
  }

 private:
  std::vector<std::string> characters_;
  int chosen_ = -1;  // -1: one enlarged character, nothing to choose
};

KeyboardView::KeyboardView(const gfx::Rect& frame) : View(frame) {
  setContentMode(ContentMode::Redraw);
  relayout();
}

KeyboardView::~KeyboardView() {
  core::RunLoop::main().cancelDelayedCalls(this);
}

void KeyboardView::resetForLanguage(const std::string& language) {
  stopRepeating();
  language_ = language;
  page_ = firstKeyboardPage(language);
  shifted_ = capsLock_ = false;
  pressed_ = -1;
  if (bubble_) bubble_->setHidden(true);
  relayout();
}

void KeyboardView::relayout() {
  layout_ = keyboardLayout(language_, page_, shifted_, bounds().width());
  if (pressed_ >= static_cast<int>(layout_.keys.size())) pressed_ = -1;
  setNeedsDisplay();
}

void KeyboardView::draw(gfx::Context& context, const gfx::Rect&) {
  art::drawBarBackground(context, bounds(), art::kBarBlack.withAlpha(1), false);
  if (!layout_.note.empty()) {
    gfx::drawText(context, layout_.note, layout_.noteFrame, *gfx::Font::systemFont(17),
                  gfx::LineBreakMode::WordWrap, gfx::TextAlignment::Center,
                  gfx::TextPaint{gfx::Color::white()});
  }
  const gfx::FontPtr characterFont = gfx::Font::systemFont(kCharacterSize);
  const gfx::FontPtr wordFont = gfx::Font::systemFont(kWordSize);
  for (size_t i = 0; i < layout_.keys.size(); ++i) {
    const KeySpec& key = layout_.keys[i];
    const bool held = static_cast<int>(i) == pressed_;
    // Capitals on light the shift key up like a character key.
    const bool lit = key.action == KeyAction::Shift && shifted_;
    gfx::Color base = art::kPaper;
    if (isFunctionKey(key.action) && !lit) base = kFunctionKey;
    if (key.action == KeyAction::Return) base = art::kTeal;
    // A held key sinks: a darker face without its highlight.
    art::drawGlossyRoundedRect(context, key.frame, kKeyRadius, held ? art::shade(base, -0.15) : base, held);
    const gfx::Color ink = base == kFunctionKey ? gfx::Color::white() : art::kInk;
    switch (key.action) {
      case KeyAction::Character:
        drawCentred(context, key.label, key.frame, *characterFont, ink);
        break;
      case KeyAction::Shift:
        drawShiftArrow(context, key.frame, shifted_, capsLock_, ink);
        break;
      case KeyAction::Backspace:
        drawBackspaceMark(context, key.frame, ink);
        break;
      case KeyAction::Space:
      case KeyAction::Return:
      case KeyAction::Page:
        drawCentred(context, key.label, key.frame, *wordFont, ink);
        break;
    }
  }
}

void KeyboardView::press(int index) {
  if (index == pressed_) return;
  pressed_ = index;
  if (hold_ != 0) core::RunLoop::main().cancelDelayedCall(hold_);
  hold_ = 0;
  const KeySpec* key = index >= 0 ? &layout_.keys[static_cast<size_t>(index)] : nullptr;
  if (key && key->action == KeyAction::Character) {
    const double width = std::max(key->frame.width() + 16, 44.0);
    const double x = std::clamp(key->frame.midX() - width / 2, 0.0, bounds().width() - width);
    bubble().setFrame(gfx::Rect(x, key->frame.minY() - 56, width, 54));
    bubble().show({key->label}, -1);
    if (!keyAlternates(key->label).empty()) {
      std::weak_ptr<View> weak = sharedView();
      hold_ = core::RunLoop::main().performAfterDelay(
          kAlternatesDelay,
          [weak] {
            if (auto self = std::static_pointer_cast<KeyboardView>(weak.lock())) self->showAlternates();
          },
          this);
    }
  } else {
    bubble().setHidden(true);
  }
  setNeedsDisplay();
}

void KeyboardView::showAlternates() {
  hold_ = 0;
  if (pressed_ < 0) return;
  const KeySpec& key = layout_.keys[static_cast<size_t>(pressed_)];
  std::vector<std::string> characters{key.label};
  for (std::string& alternate : keyAlternates(key.label)) characters.push_back(std::move(alternate));
  // The row starts over the key and runs right; near the right edge it runs left, ending over the key. So
  // the letter itself is always under the finger.
  const double width = static_cast<double>(characters.size()) * KeyBubble::kCellWidth + 8;
  double x = key.frame.midX() - KeyBubble::kCellWidth / 2 - 4;
  if (x + width > bounds().width()) {
    std::reverse(characters.begin(), characters.end());
    x = key.frame.midX() + KeyBubble::kCellWidth / 2 + 4 - width;
  }
  x = std::clamp(x, 0.0, bounds().width() - width);
  bubble().setFrame(gfx::Rect(x, key.frame.minY() - 56, width, 54));
  bubble().show(std::move(characters), 0);
  bubble().choose(bubble().cellAt(key.frame.midX()));
}

bool KeyboardView::isChoosingAlternate() const {
  return bubble_ && !bubble_->isHidden() && bubble_->chosen() >= 0;
}

std::vector<std::string> KeyboardView::shownCharacters() const {
  return !bubble_ || bubble_->isHidden() ? std::vector<std::string>{} : bubble_->characters();
}

KeyboardView::KeyBubble& KeyboardView::bubble() {
  // Made at first use: a subview cannot be added while the keyboard itself is being made.
  if (!bubble_) {
    bubble_ = std::make_shared<KeyBubble>();
    addSubview(bubble_);
  }
  return *bubble_;
}

void KeyboardView::touchesBegan(const TouchSet& touches, const Event&) {
  if (touches.empty()) return;
  stopRepeating();
  press(keyIndexAt(layout_, touches.front()->locationInView(this)));
  if (pressed_ < 0) return;
  const KeySpec& key = layout_.keys[static_cast<size_t>(pressed_)];
  if (key.action == KeyAction::Backspace) {
    // Deleting answers the press at once and goes on while the finger stays.
    perform(key, 1);
    repeatBackspace(kRepeatDelay);
  }
}

void KeyboardView::touchesMoved(const TouchSet& touches, const Event&) {
  if (touches.empty() || pressed_ < 0) return;
  const gfx::Point at = touches.front()->locationInView(this);
  if (isChoosingAlternate()) {
    bubble().choose(bubble().cellAt(at.x));
    return;
  }
  const int index = keyIndexAt(layout_, at);
  if (index == pressed_) return;
  // Backspace deletes only while it is the key the finger went down on.
  stopRepeating();
  press(index);
}

void KeyboardView::touchesEnded(const TouchSet& touches, const Event&) {
  const int index = pressed_;
  const bool repeating = repeat_ != 0;
  std::optional<std::string> alternate;
  if (isChoosingAlternate()) alternate = bubble().characters()[static_cast<size_t>(bubble().chosen())];
  stopRepeating();
  press(-1);
  if (touches.empty() || index < 0) return;
  KeySpec key = layout_.keys[static_cast<size_t>(index)];
  if (alternate) key.label = *alternate;
  // A backspace held from the start has already deleted; one the finger slid onto deletes now.
  if (key.action == KeyAction::Backspace && repeating) return;
  perform(key, touches.front()->tapCount());
}

void KeyboardView::touchesCancelled(const TouchSet&, const Event&) {
  stopRepeating();
  press(-1);
}

void KeyboardView::perform(const KeySpec& key, int tapCount) {
  auto self = sharedView();  // typing may take the keyboard away
  switch (key.action) {
    case KeyAction::Character:
      typeCharacter(key.label);
      if (shifted_ && !capsLock_) {
        shifted_ = false;
        relayout();
      }
      break;
    case KeyAction::Space:
      typeCharacter(" ");
      if (page_ == KeyboardPage::Digits || page_ == KeyboardPage::Symbols) {
        page_ = KeyboardPage::Letters;
        relayout();
      }
      break;
    case KeyAction::Return:
      Application::shared()->handleKey(Key::Return);
      break;
    case KeyAction::Backspace:
      Application::shared()->handleKey(Key::Backspace);
      break;
    case KeyAction::Shift:
      if (tapCount >= 2) {
        shifted_ = capsLock_ = true;
      } else if (capsLock_) {
        shifted_ = capsLock_ = false;
      } else {
        shifted_ = !shifted_;
      }
      relayout();
      break;
    case KeyAction::Page:
      page_ = key.target;
      shifted_ = capsLock_;
      relayout();
      break;
  }
}

void KeyboardView::typeCharacter(const std::string& text) {
  Application::shared()->handleText(text);
}

void KeyboardView::repeatBackspace(double after) {
  std::weak_ptr<View> weak = sharedView();
  repeat_ = core::RunLoop::main().performAfterDelay(
      after,
      [weak] {
        auto self = std::static_pointer_cast<KeyboardView>(weak.lock());
        if (!self) return;
        self->repeat_ = 0;
        Application::shared()->handleKey(Key::Backspace);
        if (self->pressed_ >= 0) self->repeatBackspace(kRepeatInterval);
      },
      this);
}

void KeyboardView::stopRepeating() {
  if (repeat_ != 0) core::RunLoop::main().cancelDelayedCall(repeat_);
  repeat_ = 0;
}

}  // namespace ui
