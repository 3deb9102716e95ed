#include "platform/graphics/text.h"

#include <algorithm>

#include "platform/graphics/text_layout.h"

namespace gfx {

namespace {

// Text as pango accepts it: invalid UTF-8 sequences become replacement characters.
std::string validUtf8(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string result(valid);
  g_free(valid);
  return result;
}

struct Box {
  double width = -1;   // no wrapping when negative
  double height = -1;  // no line limit when negative
  LineBreakMode mode = LineBreakMode::WordWrap;
  TextAlignment alignment = TextAlignment::Left;
};

void configure(PangoLayout* layout, const std::string& text, const Font& font, const Box& box) {
  pango_layout_set_font_description(layout, font.description());
  const std::string valid = validUtf8(text);
  pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
  if (box.width < 0) return;
  pango_layout_set_width(layout, pango_units_from_double(std::max(0.0, box.width)));
  pango_layout_set_wrap(layout,
                        box.mode == LineBreakMode::CharacterWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
  switch (box.alignment) {
    case TextAlignment::Left:
      pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
      break;
    case TextAlignment::Center:
      pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
      break;
    case TextAlignment::Right:
      pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
      break;
  }
  PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
  if (box.mode == LineBreakMode::HeadTruncation) ellipsize = PANGO_ELLIPSIZE_START;
  if (box.mode == LineBreakMode::MiddleTruncation) ellipsize = PANGO_ELLIPSIZE_MIDDLE;
  if (box.mode == LineBreakMode::TailTruncation) ellipsize = PANGO_ELLIPSIZE_END;
  if (ellipsize != PANGO_ELLIPSIZE_NONE && box.height >= 0) {
    pango_layout_set_ellipsize(layout, ellipsize);
    // The last line that fits is shortened; at least one line always shows.
    pango_layout_set_height(layout, std::max(1, pango_units_from_double(box.height)));
  }
}

// The lines that fit in the box's height (at least one), and the size they take.
struct Fit {
  int lines = 0;
  Size size;
};

Fit fitLines(PangoLayout* layout, double height) {
  Fit fit;
  if (pango_layout_get_character_count(layout) == 0) return fit;
  const int limit = height < 0 ? INT32_MAX : pango_units_from_double(height) + 1;  // a rounding unit of slack
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  int right = 0, bottom = 0;
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    if (fit.lines > 0 && logical.y + logical.height > limit) break;
    ++fit.lines;
    right = std::max(right, logical.width);
    bottom = logical.y + logical.height;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  fit.size = {pango_units_to_double(right), pango_units_to_double(bottom)};
  return fit;
}

Fit measure(const std::string& text, const Font& font, const Box& box) {
  PangoLayout* layout = pango_layout_new(text_layout::measuringContext());
  configure(layout, text, font, box);
  const Fit fit = fitLines(layout, box.height);
  g_object_unref(layout);
  return fit;
}

void setSource(cairo_t* cr, const Color& c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Paints the path built by addPaths (glyph outlines) or shows the glyphs directly when only filling.
template <typename ShowGlyphs, typename AddPaths>
void paintText(cairo_t* cr, const TextPaint& paint, ShowGlyphs show, AddPaths addPaths) {
  if (paint.mode == TextDrawingMode::Fill) {
    setSource(cr, paint.fill);
    show();
    return;
  }
  cairo_new_path(cr);
  addPaths();
  if (paint.mode == TextDrawingMode::FillStroke) {
    setSource(cr, paint.fill);
    cairo_fill_preserve(cr);
  }
  setSource(cr, paint.stroke);
  cairo_set_line_width(cr, paint.strokeWidth);
  cairo_stroke(cr);
}

PangoLayout* drawingLayout(cairo_t* cr, const std::string& text, const Font& font, const Box& box) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  text_layout::prepareContext(pango_layout_get_context(layout));
  pango_layout_context_changed(layout);
  configure(layout, text, font, box);
  return layout;
}

}  // namespace

void setTextLanguage(const std::string& language) {
  const std::string tag = textLanguageTag(language);
  text_layout::setLanguage(tag.empty() ? nullptr : pango_language_from_string(tag.c_str()));
}

std::string textLanguageTag(const std::string& language) {
  if (language == "ja" || language == "ko") return language;
  if (language == "zh-Hans") return "zh-cn";
  if (language == "zh-Hant") return "zh-tw";
  return {};
}

Size textSize(const std::string& text, const Font& font) {
  return measure(text, font, {}).size;
}

Size textSize(const std::string& text, const Font& font, Size constraint, LineBreakMode mode) {
  return measure(text, font, {constraint.width, constraint.height, mode, TextAlignment::Left}).size;
}

Size drawText(Context& context, const std::string& text, Point point, const Font& font,
              const TextPaint& paint) {
  const Fit fit = measure(text, font, {});
  if (fit.lines == 0) return {};
  context.drawWithEffects([&](cairo_t* cr) {
    PangoLayout* layout = drawingLayout(cr, text, font, {});
    cairo_save(cr);
    cairo_move_to(cr, point.x, point.y);
    paintText(
        cr, paint, [&] { pango_cairo_show_layout(cr, layout); },
        [&] { pango_cairo_layout_path(cr, layout); });
    cairo_restore(cr);
    g_object_unref(layout);
  });
  return fit.size;
}

Size drawText(Context& context, const std::string& text, const Rect& rect, const Font& font,
              LineBreakMode mode, TextAlignment alignment, const TextPaint& paint) {
  const Rect area = rect.standardized();
  const Box box{area.width(), area.height(), mode, alignment};
  const Fit fit = measure(text, font, box);
  if (fit.lines == 0) return {};
  context.drawWithEffects([&](cairo_t* cr) {
    PangoLayout* layout = drawingLayout(cr, text, font, box);
    cairo_save(cr);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    for (int line = 0; line < fit.lines; ++line) {
      PangoRectangle logical;
      pango_layout_iter_get_line_extents(iter, nullptr, &logical);
      PangoLayoutLine* layoutLine = pango_layout_iter_get_line_readonly(iter);
      const double x = area.minX() + pango_units_to_double(logical.x);
      const double baseline = area.minY() + pango_units_to_double(pango_layout_iter_get_baseline(iter));
      auto place = [&] { cairo_move_to(cr, x, baseline); };
      paintText(
          cr, paint,
          [&] {
            place();
            pango_cairo_show_layout_line(cr, layoutLine);
          },
          [&] {
            place();
            pango_cairo_layout_line_path(cr, layoutLine);
          });
      if (!pango_layout_iter_next_line(iter)) break;
    }
    pango_layout_iter_free(iter);
    cairo_restore(cr);
    g_object_unref(layout);
  });
  return fit.size;
}

}  // namespace gfx
