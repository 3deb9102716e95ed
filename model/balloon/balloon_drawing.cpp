// Rendering of an item: body, tail, edge and body shadow in one transparency layer, then the text.
#include <algorithm>
#include <cmath>

#include "foundation/enum_names.h"
#include "foundation/geometry_utilities.h"
#include "foundation/localized_text.h"
#include "foundation/polygon_paths.h"
#include "model/balloon/balloon.h"
#include "model/balloon/item_types.h"
#include "platform/graphics/context.h"

namespace quilt {

namespace {

constexpr double kLayerMargin = 8;
constexpr double kInnerShadowRingMargin = 40;
constexpr double kTextHeightLimit = 99999;

// A body colour that hides what lies under it well enough for text to be read against it alone.
bool isOpaqueBody(const std::optional<gfx::Color>& body) {
  return body && body->a >= 0.5;
}

// Relative luminance of an sRGB colour, 0 (black) to 1 (white), as contrast ratios are reckoned.
double relativeLuminance(const gfx::Color& c) {
  auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The empty item's hint: of a dark and a light grey, the one further from the body in contrast; white
// over a see-through body, where the page's picture lies behind it.
gfx::Color emptyHintColor(const std::optional<gfx::Color>& body) {
  if (!isOpaqueBody(body)) return gfx::Color::white();
  const gfx::Color dark{0.35, 0.35, 0.35, 1}, light{0.9, 0.9, 0.9, 1};
  const double b = relativeLuminance(*body);
  const double onDark = (b + 0.05) / (relativeLuminance(dark) + 0.05);
  const double onLight = (relativeLuminance(light) + 0.05) / (b + 0.05);
  return onDark >= onLight ? dark : light;
}

void setDashPattern(gfx::Context& context) {
  context.setLineDash(0, {5, 4});
}

// Shadows are placed in the context's base space, so an export drawn into a scaled context scales them
// itself; on screen they keep their size.
double shadowScale(const gfx::Context& context, bool forExport) {
  return forExport ? std::fabs(context.ctm().a) : 1.0;
}

}  // namespace

double Balloon::outlineLineWidthForRect(const gfx::Rect& rect) const {
  if (!(isSticker() && outlined_)) return 2;
  return std::clamp(4 * rect.width() * rect.height() / area(), 1.0, 6.0);
}

void Balloon::addBodyShadowWithScale(gfx::Context& context, double s) const {
  const bool outlinedSticker = isSticker() && outlined_;
  switch (shadowType_) {
    case ShadowType::Grow:
      if (outlinedSticker) {
        if (edgeColor_) context.setShadow({0, 0}, 6 * s, *edgeColor_);
      } else {
        context.setShadow({0, 0}, 6 * s, gfx::Color::black());
      }
      break;
    case ShadowType::Side:
      if (outlinedSticker) {
        if (edgeColor_) context.setShadow({4 * s, 4 * s}, 6 * s, *edgeColor_);
      } else {
        context.setShadow({4 * s, 4 * s}, 6 * s, gfx::Color::black(0.7));
      }
      break;
    case ShadowType::Copy:
      context.setShadow({3 * s, 3 * s}, 0, gfx::Color::black(0.5));
      break;
    case ShadowType::InnerGrow:
      if (!outlinedSticker) context.setShadow({0, 0}, 6 * s, gfx::Color::black());
      break;
    case ShadowType::InnerSide:
      if (!outlinedSticker) context.setShadow({4 * s, 4 * s}, 6 * s, gfx::Color::black(0.7));
      break;
    case ShadowType::InnerCopy:
      if (!outlinedSticker) context.setShadow({3 * s, 3 * s}, 0, gfx::Color::black(0.5));
      break;
    default:
      break;
  }
}

gfx::TextDrawingMode Balloon::addTextShadowWithScale(gfx::Context& context, double s) const {
  switch (textShadowType_) {
    case TextShadowType::Grow:
      context.setShadow({0, 0}, 2 * s, gfx::Color::black());
      break;
    case TextShadowType::Side:
      context.setShadow({2 * s, 2 * s}, 2 * s, gfx::Color::black());
      break;
    case TextShadowType::Copy:
      context.setShadow({2 * s, 2 * s}, 0, gfx::Color::black());
      break;
    case TextShadowType::Outline:
      return gfx::TextDrawingMode::Stroke;
    default:
      break;
  }
  return gfx::TextDrawingMode::Fill;
}

void Balloon::drawInRectContextWithRotateForExport(const gfx::Rect& rect, gfx::Context& context,
                                                   bool withRotate, bool forExport) const {
  const double s = shadowScale(context, forExport);
  const bool dashed = edgeType_ == BalloonEdgeType::Dash;
  const bool outlinedSticker = isSticker() && outlined_;
  const bool innerShadow = shadowType_ >= ShadowType::InnerGrow && shadowType_ <= ShadowType::InnerCopy;

  context.save();
  context.setShouldAntialias(true);
  context.setAlpha(alpha_);
  // An outer shadow falls from the finished layer as a whole.
  if (shadowType_ >= ShadowType::None && shadowType_ <= ShadowType::Copy) addBodyShadowWithScale(context, s);
  if (canRotate() && withRotate) {
    context.translate(rect.midX(), rect.midY());
    context.rotate(angle_);
    context.translate(-rect.midX(), -rect.midY());
  }

  gfx::Rect layerRect = rect;
  if (tailType_ != BalloonTailType::None)
    layerRect = rectExpandedToPoint(layerRect, {rect.midX() + tailOffset_.x, rect.midY() + tailOffset_.y});
  outsetRect(layerRect, kLayerMargin);
  context.beginTransparencyLayer(layerRect);

  // A missing colour draws nothing for its part.
  const gfx::Color clear = gfx::Color::clear();
  context.setStrokeColor(edgeColor_.value_or(clear));
  context.setFillColor(bodyColor_.value_or(clear));
  context.setLineWidth(outlineLineWidthForRect(rect));

  context.save();
  if (dashed) setDashPattern(context);
  context.beginPath();
  addPathInRect(context, pathRef_, rect);
  if (outlinedSticker)
    context.drawPath(gfx::DrawMode::Stroke);
  else if (edgeVisible_)
    context.drawPath(gfx::DrawMode::FillStroke);
  else
    context.drawPath(gfx::DrawMode::Fill);
  context.restore();

  if (innerShadow && bodyType_ != BalloonBodyType::Text && !outlined_) {
    // Fill the ring around the body, clipped to the body: only the ring's shadow shows, inside.
    context.save();
    context.beginPath();
    addPathInRect(context, pathRef_, rect);
    context.clip();
    gfx::Rect ring = layerRect;
    outsetRect(ring, kInnerShadowRingMargin);
    gfx::Path ringPath;
    ringPath.addRect(ring);
    context.beginPath();
    context.addPath(ringPath);
    addPathInRect(context, pathRef_, rect);
    addBodyShadowWithScale(context, s);
    context.setFillColor(gfx::Color::black());
    context.setLineWidth(2);
    if (dashed) setDashPattern(context);
    context.fillPath(gfx::FillRule::EvenOdd);
    context.restore();
    if (edgeVisible_) {
      context.save();
      context.clearShadow();
      context.setStrokeColor(edgeColor_.value_or(clear));
      context.setLineWidth(1);
      if (dashed) setDashPattern(context);
      context.beginPath();
      addPathInRect(context, pathRef_, rect);
      context.strokePath();
      context.restore();
    }
  }

  if (!tailRef_.isEmpty()) {
    // The tail's fill covers the body's edge where they overlap; its edge is stroked only outside the
    // body, so body and tail read as one outline.
    context.save();
    context.translate(rect.midX(), rect.midY());
    context.fillPath(tailRef_);
    context.restore();
    context.beginPath();
    addPathInRect(context, pathRef_, rect);
    gfx::Path clipBox;
    clipBox.addRect(context.clipBoundingBox());
    context.addPath(clipBox);
    context.clip(gfx::FillRule::EvenOdd);
    context.save();
    if (dashed) setDashPattern(context);
    context.translate(rect.midX(), rect.midY());
    context.beginPath();
    context.addPath(tailRef_);
    context.drawPath(edgeVisible_ ? gfx::DrawMode::FillStroke : gfx::DrawMode::Fill);
    context.restore();
  }

  context.endTransparencyLayer();
  context.restore();
  drawTextInRectContextWithRotateForExport(rect, context, withRotate, forExport);
}

void Balloon::requestDrawInRectContext(const gfx::Rect& rect, gfx::Context& context) {
  drawInRectContextWithRotateForExport(rect, context, false, false);
}

void Balloon::drawTextInRectContextWithRotateForExport(const gfx::Rect& rect, gfx::Context& context,
                                                       bool withRotate, bool forExport) const {
  const bool turned = withRotate && canRotate() && angle_ != 0;
  auto turn = [&] {
    context.translate(rect.midX(), rect.midY());
    context.rotate(angle_);
    context.translate(-rect.midX(), -rect.midY());
  };
  if (text_ && !text_->empty()) {
    if (!font_) return;
    const double s = shadowScale(context, forExport);
    const gfx::Rect frame(textRect_.origin.x + rect.origin.x, textRect_.origin.y + rect.origin.y,
                          textRect_.size.width, kTextHeightLimit);
    context.save();
    gfx::TextPaint paint;
    paint.mode = addTextShadowWithScale(context, s);
    if (turned) turn();
    paint.fill = paint.stroke = textColor_.value_or(gfx::Color::clear());
    gfx::drawText(context, *text_, frame, *font_, gfx::LineBreakMode::WordWrap,
                  static_cast<gfx::TextAlignment>(std::clamp(align_, 0, 2)), paint);
    context.restore();
    return;
  }
  if (forExport || !needEmptyDisplay()) return;
  // The hint stands where the text will: fitted into the same text area, no larger than its usual 16
  // points, centred both ways.
  constexpr double kHintFontSize = 16;
  const std::string hint = localizedText("TEXT_DOUBLE_TAP");
  gfx::Rect area = calcRectForTextWithScale(true);
  area.origin = {area.origin.x + rect.origin.x, area.origin.y + rect.origin.y};
  const gfx::FontPtr bold = gfx::Font::boldSystemFont(kHintFontSize);
  const double size = std::min(kHintFontSize, fitFontSizeToRect(hint, area, bold->name(), kHintFontSize,
                                                                gfx::LineBreakMode::WordWrap));
  const gfx::FontPtr font = bold->withSize(size);
  const double height =
      gfx::textSize(hint, *font, {area.width(), kTextHeightLimit}, gfx::LineBreakMode::WordWrap).height;
  const gfx::Rect frame(area.minX(), area.midY() - height / 2, area.width(), kTextHeightLimit);
  context.save();
  if (turned) turn();
  gfx::TextPaint paint;
  paint.fill = paint.stroke = emptyHintColor(bodyColor_);
  // On a body that lets the page show through, the hint needs its dark halo to read on any picture.
  if (!isOpaqueBody(bodyColor_)) context.setShadow({0, 0}, 2, gfx::Color::black());
  gfx::drawText(context, hint, frame, *font, gfx::LineBreakMode::WordWrap, gfx::TextAlignment::Center, paint);
  context.restore();
}

}  // namespace quilt
