/*
 * Keeps per-state looks (title, colours, image, background) in a map keyed by control state, and
 * resolves each attribute separately, falling back from the exact state to selected and then to
 * normal. layoutContent places the image and title side by side in the content rect. draw,
 * titleRect and imageRect all go through layoutContent, so they agree. draw paints, in order, the
 * background image or rounded-rect face, the image with its pressed darkening, the shadowed title
 * and the touch glow, all dimmed when disabled.
 */
#include "platform/ui/controls/button.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ui/controls/control_art.h"

namespace ui {

namespace {
constexpr double kRoundedRadius = 9;
}

Button::Button(ButtonType type, const gfx::Rect& frame)
    : Control(frame),
      type_(type),
      font_(gfx::Font::boldSystemFont(type == ButtonType::RoundedRect ? 15 : 18)) {
  setContentMode(ContentMode::Redraw);
  if (type == ButtonType::RoundedRect) {
    looks_[ControlStateNormal].titleColor = art::kInk;
    looks_[ControlStateHighlighted].titleColor = gfx::Color::white();
  } else {
    looks_[ControlStateNormal].titleColor = gfx::Color::white();
  }
}

// Each attribute is resolved on its own, so a highlighted look that sets only the title colour
// still takes its title from normal. Example: highlighted|selected tries that exact entry, then
// selected, then normal; plain highlighted skips selected. The result is null when no candidate
// has the attribute.
const Button::Look* Button::lookFor(unsigned state, bool (*has)(const Look&)) const {
  auto it = looks_.find(state);
  if (it != looks_.end() && has(it->second)) return &it->second;
  // A selected and highlighted button falls back to selected before normal.
  if (state & ControlStateSelected) {
    it = looks_.find(ControlStateSelected);
    if (it != looks_.end() && has(it->second)) return &it->second;
  }
  it = looks_.find(ControlStateNormal);
  if (it != looks_.end() && has(it->second)) return &it->second;
  return nullptr;
}

void Button::setTitle(const std::string& title, unsigned state) {
  // Indexing the map creates an empty look for a new state; lookFor skips empty attributes, so the
  // fallback still works.
  looks_[state].title = title;
  setNeedsDisplay();
}
void Button::setTitleColor(const gfx::Color& color, unsigned state) {
  looks_[state].titleColor = color;
  setNeedsDisplay();
}
void Button::setTitleShadowColor(const gfx::Color& color, unsigned state) {
  looks_[state].shadowColor = color;
  setNeedsDisplay();
}
void Button::setImage(gfx::ImagePtr image, unsigned state) {
  looks_[state].image = std::move(image);
  setNeedsDisplay();
}
void Button::setBackgroundImage(gfx::ImagePtr image, unsigned state, gfx::EdgeInsets caps) {
  looks_[state].background = std::move(image);
  looks_[state].backgroundCaps = caps;
  setNeedsDisplay();
}

std::string Button::titleForState(unsigned state) const {
  const Look* look = lookFor(state, [](const Look& l) { return l.title.has_value(); });
  return look ? *look->title : std::string();
}
gfx::Color Button::titleColorForState(unsigned state) const {
  const Look* look = lookFor(state, [](const Look& l) { return l.titleColor.has_value(); });
  // White when no state, not even normal, has a title colour.
  return look ? *look->titleColor : gfx::Color::white();
}
std::optional<gfx::Color> Button::titleShadowColorForState(unsigned state) const {
  const Look* look = lookFor(state, [](const Look& l) { return l.shadowColor.has_value(); });
  return look ? look->shadowColor : std::nullopt;
}
gfx::ImagePtr Button::imageForState(unsigned state) const {
  const Look* look = lookFor(state, [](const Look& l) { return l.image != nullptr; });
  return look ? look->image : nullptr;
}
gfx::ImagePtr Button::backgroundImageForState(unsigned state) const {
  const Look* look = lookFor(state, [](const Look& l) { return l.background != nullptr; });
  return look ? look->background : nullptr;
}

void Button::setFont(gfx::FontPtr font) {
  // A null font is ignored, so font_ is never null; layout, sizing and drawing all dereference it.
  if (!font) return;
  font_ = std::move(font);
  setNeedsDisplay();
}
void Button::setTitleShadowOffset(gfx::Size offset) {
  titleShadowOffset_ = offset;
  setNeedsDisplay();
}
void Button::setLineBreakMode(gfx::LineBreakMode mode) {
  lineBreakMode_ = mode;
  setNeedsDisplay();
}
void Button::setContentEdgeInsets(const gfx::EdgeInsets& insets) {
  contentInsets_ = insets;
  setNeedsDisplay();
}
void Button::setTitleEdgeInsets(const gfx::EdgeInsets& insets) {
  titleInsets_ = insets;
  setNeedsDisplay();
}
void Button::setImageEdgeInsets(const gfx::EdgeInsets& insets) {
  imageInsets_ = insets;
  setNeedsDisplay();
}
void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
  hAlign_ = alignment;
  setNeedsDisplay();
}
void Button::setContentVerticalAlignment(ContentVerticalAlignment alignment) {
  vAlign_ = alignment;
  setNeedsDisplay();
}
void Button::setAdjustsImageWhenHighlighted(bool on) {
  adjustsWhenHighlighted_ = on;
  setNeedsDisplay();
}
void Button::setAdjustsImageWhenDisabled(bool on) {
  adjustsWhenDisabled_ = on;
  setNeedsDisplay();
}
void Button::setShowsTouchWhenHighlighted(bool on) {
  showsTouch_ = on;
  setNeedsDisplay();
}

void Button::layoutContent(gfx::Rect& imageOut, gfx::Rect& titleOut) const {
  const gfx::Rect content = contentInsets_.inset(bounds());
  const gfx::ImagePtr image = currentImage();
  const std::string title = currentTitle();
  gfx::Size imageSize = image ? image->size() : gfx::Size{};
  // The image keeps its size unless it does not fit.
  imageSize.width = std::min(imageSize.width, content.width());
  imageSize.height = std::min(imageSize.height, content.height());
  // The title gets whatever width is left beside the image and its own horizontal insets, never
  // below 0.
  const double titleRoom =
      std::max(0.0, content.width() - imageSize.width - titleInsets_.left - titleInsets_.right);
  gfx::Size titleSize = title.empty() ? gfx::Size{} : gfx::textSize(title, *font_);
  // Example: content 100 wide, an image 20 wide and no title insets leave room 80, so a title
  // measuring 95.2 is cut to 80 and shortened by the line break mode.
  titleSize.width = std::min(std::ceil(titleSize.width), titleRoom);
  titleSize.height = std::min(std::ceil(titleSize.height), content.height());

  const double total = imageSize.width + titleSize.width;
  double x = content.minX();
  // With Center, content from 0 to 100, image 20 and title 30: total 50 and x = 50 - 25 = 25, so
  // the image sits at 25 and the title at 45.
  switch (hAlign_) {
    case ContentHorizontalAlignment::Center:
      x = content.midX() - total / 2;
      break;
    case ContentHorizontalAlignment::Right:
      x = content.maxX() - total;
      break;
    case ContentHorizontalAlignment::Left:
    case ContentHorizontalAlignment::Fill:
      break;
  }
  auto placeY = [&](double h) {
    switch (vAlign_) {
      case ContentVerticalAlignment::Top:
        return content.minY();
      case ContentVerticalAlignment::Bottom:
        return content.maxY() - h;
      default:
        return content.midY() - h / 2;
    }
  };
  // Fill stretches the title over its room only when there is no image, and the image over the
  // whole width only when there is no title. Vertical Fill stretches the image, never the title.
  if (hAlign_ == ContentHorizontalAlignment::Fill && !image) titleSize.width = titleRoom;
  if (hAlign_ == ContentHorizontalAlignment::Fill && image && title.empty())
    imageSize.width = content.width();
  if (vAlign_ == ContentVerticalAlignment::Fill && image) imageSize.height = content.height();
  imageOut = gfx::Rect(x, placeY(imageSize.height), imageSize.width, imageSize.height);
  titleOut = gfx::Rect(x + imageSize.width, placeY(titleSize.height), titleSize.width, titleSize.height);
  // Each part is aligned within the content rect less its own insets: a centred part moves by half the
  // difference of its two insets, a part aligned to an edge by that edge's inset. A rect less insets
  // larger than itself still has a centre, so a title can be pushed clear below its button.
  auto shift = [&](const gfx::EdgeInsets& insets) {
    double dx = 0, dy = 0;
    switch (hAlign_) {
      case ContentHorizontalAlignment::Left:
      case ContentHorizontalAlignment::Fill:
        dx = insets.left;
        break;
      case ContentHorizontalAlignment::Right:
        dx = -insets.right;
        break;
      case ContentHorizontalAlignment::Center:
        dx = (insets.left - insets.right) / 2;
        break;
    }
    switch (vAlign_) {
      case ContentVerticalAlignment::Top:
      case ContentVerticalAlignment::Fill:
        dy = insets.top;
        break;
      case ContentVerticalAlignment::Bottom:
        dy = -insets.bottom;
        break;
      case ContentVerticalAlignment::Center:
        dy = (insets.top - insets.bottom) / 2;
        break;
    }
    return std::pair{dx, dy};
  };
  // Example: centred vertically with title insets top 10 and bottom 0, the title moves down 5;
  // right-aligned with a right inset of 4, it moves left 4.
  const auto [imageDx, imageDy] = shift(imageInsets_);
  const auto [titleDx, titleDy] = shift(titleInsets_);
  imageOut = imageOut.offsetBy(imageDx, imageDy);
  titleOut = titleOut.offsetBy(titleDx, titleDy);
  // Origins are rounded to whole points; widths and heights keep their fractions.
  imageOut = gfx::Rect(std::round(imageOut.minX()), std::round(imageOut.minY()), imageOut.width(),
                       imageOut.height());
  titleOut = gfx::Rect(std::round(titleOut.minX()), std::round(titleOut.minY()), titleOut.width(),
                       titleOut.height());
}

gfx::Rect Button::titleRect() const {
  // Runs the full layout and keeps one half, so calling both titleRect and imageRect costs two
  // layouts.
  gfx::Rect image, title;
  layoutContent(image, title);
  return title;
}

gfx::Rect Button::imageRect() const {
  gfx::Rect image, title;
  layoutContent(image, title);
  return image;
}

// Width is the image width plus the title width and horizontal title insets; height is the taller
// of the two. A background image for the current state sets a minimum, and the content insets are
// added last. Example: image 20×20, title 40×18, no insets gives 60×20.
gfx::Size Button::sizeThatFits() const {
  const gfx::ImagePtr image = currentImage();
  const std::string title = currentTitle();
  gfx::Size size = image ? image->size() : gfx::Size{};
  if (!title.empty()) {
    const gfx::Size t = gfx::textSize(title, *font_);
    size.width += std::ceil(t.width) + titleInsets_.left + titleInsets_.right;
    size.height = std::max(size.height, std::ceil(t.height) + titleInsets_.top + titleInsets_.bottom);
  }
  if (auto background = backgroundImageForState(state())) {
    size.width = std::max(size.width, background->size().width);
    size.height = std::max(size.height, background->size().height);
  }
  size.width += contentInsets_.left + contentInsets_.right;
  size.height += contentInsets_.top + contentInsets_.bottom;
  return size;
}

void Button::sizeToFit() {
  const gfx::Rect f = frame();
  // Keeps the origin and takes the fitted size.
  setFrame(gfx::Rect(f.origin, sizeThatFits()));
}

void Button::draw(gfx::Context& context, const gfx::Rect&) {
  const unsigned s = state();
  const bool pressed = isHighlighted();
  const bool disabled = !isEnabled();
  const gfx::Rect b = bounds();
  context.save();
  // The disabled alpha covers everything drawn below until the final restore.
  if (disabled) context.setAlpha(art::kDisabledAlpha);

  auto background = backgroundImageForState(s);
  if (background) {
    // Looked up again to take the caps from the same look that supplied the image, which may be a
    // fallback state.
    const Look* look = lookFor(s, [](const Look& l) { return l.background != nullptr; });
    art::drawStretchableImage(context, background, look->backgroundCaps, b);
  } else if (type_ == ButtonType::RoundedRect) {
    // Paper; while pressed, teal as deep as its (white) title needs.
    const gfx::Color face =
        pressed ? art::glossyBaseUnder(titleColorForState(s), art::kTeal, false, art::kReadableTitleContrast)
                : art::kPaper;
    art::drawGlossyRoundedRect(context, b.insetBy(0.5, 0.5), kRoundedRadius, face, false);
  }

  gfx::Rect imageRect, titleRect;
  layoutContent(imageRect, titleRect);
  if (auto image = currentImage()) {
    // A highlighted image set for exactly this state counts as its own highlight and is not
    // darkened; one found by fallback is darkened.
    const bool ownHighlight = (s & ControlStateHighlighted) && looks_.count(s) && looks_.at(s).image;
    context.drawImage(image, imageRect);
    if (pressed && adjustsWhenHighlighted_ && !ownHighlight) {
      // Darken only where the image is: draw it again as a dark mask over itself.
      context.beginTransparencyLayer(imageRect);
      context.drawImage(image, imageRect);
      cairo_t* cr = context.cairo();
      cairo_save(cr);
      // ATOP paints only where the layer already holds the image's pixels, so transparent parts
      // stay clear.
      cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
      cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
      cairo_rectangle(cr, imageRect.minX(), imageRect.minY(), imageRect.width(), imageRect.height());
      cairo_fill(cr);
      cairo_restore(cr);
      context.endTransparencyLayer();
    }
  }
  const std::string title = currentTitle();
  // A title squeezed to no width, for instance by a wide image, is not drawn.
  if (!title.empty() && !titleRect.isEmpty()) {
    const gfx::Color color = titleColorForState(s);
    // The shadow is drawn only when there is both a shadow colour and a nonzero offset, and it is
    // drawn first so the title covers it.
    if (auto shadow = titleShadowColorForState(s); shadow && !(titleShadowOffset_ == gfx::Size{})) {
      gfx::TextPaint paint{*shadow};
      gfx::drawText(context, title, titleRect.offsetBy(titleShadowOffset_.width, titleShadowOffset_.height),
                    *font_, lineBreakMode_, gfx::TextAlignment::Center, paint);
    }
    gfx::TextPaint paint{color};
    gfx::drawText(context, title, titleRect, *font_, lineBreakMode_, gfx::TextAlignment::Center, paint);
  }
  // The touch glow is a white radial gradient of radius 20 at the centre, fading from 0.8 to
  // clear.
  if (pressed && showsTouch_) {
    const gfx::Point c = b.center();
    context.drawRadialGradient(gfx::Gradient{{{0, gfx::Color::white(0.8)}, {1, gfx::Color::white(0)}}}, c, 0,
                               c, 20, false, false);
  }
  context.restore();
}

}  // namespace ui
