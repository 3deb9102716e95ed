/*
 * Checks and shrinks fonts so that a text wraps inside a box. textFitsBox measures one
 * word-wrapped layout, fontFittingBox steps the size down until that check passes or the floor is
 * reached, and the label helpers either apply the fitted font or resize a label to its wrapped
 * text.
 */
#include "foundation/ui/text_fitting.h"

#include <algorithm>

#include "platform/graphics/text.h"

namespace quilt {

namespace {

constexpr double kSizeStep = 0.5;
constexpr double kNoHeightLimit = 1e6;

}  // namespace

bool textFitsBox(const std::string& text, const gfx::Font& font, gfx::Size box, int maxLines) {
  const gfx::WrappedText wrapped = gfx::wrapText(text, font, box.width, gfx::LineBreakMode::WordWrap);
  // A wrap that had to break inside a word, or that is still wider than the box, fails whatever
  // its height.
  if (wrapped.breaksWords || wrapped.size.width > box.width) return false;
  if (maxLines > 0 && static_cast<int>(wrapped.lines.size()) > maxLines) return false;
  return wrapped.size.height <= box.height;
}

gfx::FontPtr fontFittingBox(const std::string& text, const gfx::FontPtr& font, gfx::Size box, int maxLines,
                            double minimumSize) {
  gfx::FontPtr fitted = font;
  // The floor is the larger of the platform minimum and the caller's. With font 14 and floor 12,
  // the sizes tried are 14, 13.5 and so on down to 12, and 12 is returned whether it fits or not.
  const double smallest = std::max(gfx::Font::kMinimumFontSize, minimumSize);
  while (!textFitsBox(text, *fitted, box, maxLines) && fitted->size() - kSizeStep >= smallest)
    fitted = fitted->withSize(fitted->size() - kSizeStep);
  return fitted;
}

void fitLabelFont(ui::Label& label, double minimumSize) {
  if (label.text().empty()) return;
  label.setFont(
      fontFittingBox(label.text(), label.font(), label.bounds().size, label.numberOfLines(), minimumSize));
}

void wrapLabelToWidth(ui::Label& label, double maxWidth) {
  label.setNumberOfLines(0);
  label.setLineBreakMode(gfx::LineBreakMode::WordWrap);
  label.setFrame({label.frame().origin, label.sizeThatFits({maxWidth, kNoHeightLimit})});
}

}  // namespace quilt
