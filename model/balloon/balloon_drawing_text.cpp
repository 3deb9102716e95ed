// Text layout of an item: the text area, the font size search and the vertical centring; and the
// palette icon of an item type.
#include <algorithm>
#include <cmath>

#include "foundation/geometry_utilities.h"
#include "foundation/svg_path.h"
#include "model/balloon/balloon.h"
#include "model/balloon/item_types.h"
#include "platform/graphics/context.h"

namespace quilt {

namespace {

constexpr double kTextHeightLimit = 99999;

double textHeight(const std::string& text, const gfx::Font& font, double width, gfx::LineBreakMode mode) {
  return gfx::textSize(text, font, {width, kTextHeightLimit}, mode).height;
}

}  // namespace

gfx::Rect Balloon::calcRectForTextWithScale(bool scale) const {
  const gfx::Size viewBox = itemViewBox(bodyType_);
  const double sx = bodyRect_.size.width / viewBox.width, sy = bodyRect_.size.height / viewBox.height;
  const gfx::Rect area = itemTextArea(bodyType_);
  gfx::Rect rect(area.origin.x * sx, area.origin.y * sy, area.size.width * sx, area.size.height * sy);
  if (scale) {
    const gfx::Point center = rect.center();
    rect.size.width *= textSizeRatio_;
    rect.size.height *= textSizeRatio_;
    rect.origin = {center.x - rect.size.width / 2, center.y - rect.size.height / 2};
  }
  return rect;
}

double Balloon::fitFontSizeToRect(const std::string& text, const gfx::Rect& rect, const std::string& fontName,
                                  double startSize, gfx::LineBreakMode lineBreakMode) {
  // The text is measured by the same layout that draws it, so a size found here fits at every scale the
  // item is drawn at. In the modes that wrap at words, a size that splits a word between lines does not
  // fit while a smaller one keeps every word whole; only a word too long for the width even at
  // kMinimumFontSize is left to be split.
  const double width = rect.width(), limit = rect.height();
  const bool wholeWords =
      lineBreakMode != gfx::LineBreakMode::CharacterWrap &&
      !gfx::wrapText(text, *gfx::Font::named(fontName, kMinimumFontSize), width, lineBreakMode).breaksWords;
  // Negative when the text fits with room to spare, 0 when it fills the rect exactly, positive when not.
  auto excess = [&](double size) {
    const gfx::WrappedText wrapped =
        gfx::wrapText(text, *gfx::Font::named(fontName, size), width, lineBreakMode);
    if (wholeWords && wrapped.breaksWords) return 1.0;
    return wrapped.size.height - limit;
  };

  // The search starts from the previous size, so small edits converge in a few steps. It grows by a
  // step while the text fits and shrinks while it does not, taking a smaller step at each turn, and
  // stops once a fitting size is found with a step of 0.1 or less. The size stays between
  // kMinimumFontSize and kMaximumFontSize, so the search ends for a text that fits nowhere (a rect
  // without height, a text too long), for a rect taller than any text, and for an archived start size
  // far out of range.
  double step = 10;
  bool growing = true;
  double size =
      std::isfinite(startSize) ? std::clamp(startSize, kMinimumFontSize, kMaximumFontSize) : kMinimumFontSize;
  for (;;) {
    const double over = excess(size);
    if (over < 0) {
      if (step <= 0.1 || size >= kMaximumFontSize) return size;
      if (!growing) {
        step *= 0.6;
        growing = true;
      }
      size = std::min(size + step, kMaximumFontSize);
    } else if (over > 0) {
      if (size <= kMinimumFontSize) return kMinimumFontSize;
      if (growing) {
        step *= 0.6;
        growing = false;
      }
      size = std::max(size - step, kMinimumFontSize);
    } else {
      return size;
    }
  }
}

void Balloon::updateText() {
  stamp_.touch();
  if (!text_ || text_->empty() || bodyRect_.isNull() || bodyRect_.isEmpty()) {
    text_.reset();
    font_.reset();
    return;
  }
  const gfx::Rect fitRect = calcRectForTextWithScale(true);
  fontSize_ = fitFontSizeToRect(*text_, fitRect, fontName_, fontSize_, gfx::LineBreakMode::WordWrap);
  font_ = gfx::Font::named(fontName_, fontSize_);
  // Sized for the reduced area, centred in the whole one.
  textRect_ = calcRectForTextWithScale(false);
  const double height = textHeight(*text_, *font_, textRect_.size.width, gfx::LineBreakMode::WordWrap);
  textRect_.origin.y += (textRect_.size.height - height) / 2;
}

bool Balloon::rescaleBy(double sx, double sy) {
  stamp_.touch();
  if (!(std::isfinite(sx) && std::isfinite(sy) && sx > 0 && sy > 0)) return false;
  const gfx::Rect body(bodyRect_.origin.x * sx, bodyRect_.origin.y * sy, bodyRect_.size.width * sx,
                       bodyRect_.size.height * sy);
  const gfx::Point tail{tailOffset_.x * sx, tailOffset_.y * sy};
  const gfx::Rect text(textRect_.origin.x * sx, textRect_.origin.y * sy, textRect_.size.width * sx,
                       textRect_.size.height * sy);
  // Geometry grown beyond what a number holds could not be saved and read again.
  const double all[] = {body.origin.x, body.origin.y, body.size.width, body.size.height, tail.x,
                        tail.y,        text.origin.x, text.origin.y,   text.size.width,  text.size.height};
  if (!std::all_of(std::begin(all), std::end(all), [](double v) { return std::isfinite(v); })) return false;
  bodyRect_ = body;
  tailOffset_ = tail;
  textRect_ = text;
  fontSize_ = std::clamp(fontSize_ * std::min(sx, sy), kMinimumFontSize, kMaximumFontSize);
  if (font_) font_ = gfx::Font::named(fontName_, fontSize_);
  updateTail();
  moveItemView(true);
  return true;
}

gfx::ImagePtr Balloon::imageOfTypeSizeRetinaOutlined(BalloonBodyType type, gfx::Size size, bool retina,
                                                     bool outlined) {
  if (!isEnumValue(type)) return nullptr;
  const gfx::Size canvas = retina ? gfx::Size{size.width * 2, size.height * 2} : size;
  const double margin = retina ? 16 : 8;
  gfx::ImageContext image(canvas, 1);
  gfx::Context& context = image.context();
  gfx::Path background;
  background.addRoundedRect(gfx::Rect({0, 0}, canvas), 8, 8);
  context.setFillColor(gfx::Color{0.4, 0.4, 0.4, 1});
  context.fillPath(background);
  context.setInterpolationQuality(gfx::InterpolationQuality::High);
  context.setShouldAntialias(true);

  const gfx::Size viewBox = itemViewBox(type);
  gfx::Rect shapeRect({0, 0}, viewBox);
  gfx::Rect bounds({0, 0}, canvas);
  outsetRect(bounds, -margin);
  fitSizeIntoRect(shapeRect, bounds);
  context.beginPath();
  drawSvgPathInContext(context, shapeRect, itemOutline(type), viewBox);
  const gfx::Color white = gfx::Color::fromRGB255(255, 255, 255);
  if (outlined) {
    context.setStrokeColor(white);
    context.setLineWidth(margin / 4);
    context.strokePath();
  } else {
    context.setFillColor(white);
    context.fillPath();
  }
  return image.makeImage();
}

}  // namespace quilt
