#include "platform/graphics/text.h"

#include <algorithm>
#include <cstring>

#include "platform/graphics/text_caret.h"
#include "platform/graphics/text_layout.h"
#include "platform/graphics/text_marks.h"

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

bool isHangul(gunichar c) {
  return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}

// Korean breaks lines between words, at its spaces; the line-breaking rules would also allow a break
// between any two syllables. Each run of non-space text holding Hangul is kept whole (a word wider than
// the line is still split, as every word is).
bool fitsWidth(const char* word, const char* end, const PangoFontDescription* font, double width) {
  PangoLayout* layout = text_layout::newLayout();
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, word, static_cast<int>(end - word));
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  g_object_unref(layout);
  return pango_units_to_double(logical.width) <= width;
}

void keepKoreanWordsWhole(const std::string& text, const PangoFontDescription* font, double width,
                          PangoAttrList* attributes) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* word = nullptr;
  bool hangul = false;
  for (const char* p = begin;; p = g_utf8_next_char(p)) {
    const bool atEnd = p >= end;
    const gunichar c = atEnd ? 0 : g_utf8_get_char(p);
    if (atEnd || g_unichar_isspace(c)) {
      if (word && hangul && fitsWidth(word, p, font, width)) {
        PangoAttribute* keep = pango_attr_allow_breaks_new(FALSE);
        keep->start_index = static_cast<guint>(word - begin);
        keep->end_index = static_cast<guint>(p - begin);
        pango_attr_list_insert(attributes, keep);
      }
      word = nullptr;
      hangul = false;
      if (atEnd) return;
      continue;
    }
    if (!word) word = p;
    hangul = hangul || isHangul(c);
  }
}

struct Box {
  double width = -1;   // no wrapping when negative
  double height = -1;  // no line limit when negative
  LineBreakMode mode = LineBreakMode::WordWrap;
  TextAlignment alignment = TextAlignment::Left;
};

// A layout of the text in this thread's context, set up for the box. The same layout serves measuring
// and drawing, so what is drawn is exactly what was measured.
class Layout {
 public:
  Layout(const std::string& text, const Font& font, const Box& box) : layout_(text_layout::newLayout()) {
    pango_layout_set_font_description(layout_, font.description());
    const std::string valid = validUtf8(text);
    pango_layout_set_text(layout_, valid.data(), static_cast<int>(valid.size()));
    if (box.width >= 0) wrap(box, valid);
  }
  ~Layout() { g_object_unref(layout_); }
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  PangoLayout* get() const { return layout_; }

 private:
  void wrap(const Box& box, const std::string& text) {
    pango_layout_set_width(layout_, pango_units_from_double(std::max(0.0, box.width)));
    // A word split between lines is split as it stands, without a hyphen added to its first part.
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    if (box.mode != LineBreakMode::CharacterWrap)
      keepKoreanWordsWhole(text, pango_layout_get_font_description(layout_), box.width, attributes);
    pango_layout_set_attributes(layout_, attributes);
    pango_attr_list_unref(attributes);
    pango_layout_set_wrap(layout_,
                          box.mode == LineBreakMode::CharacterWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    switch (box.alignment) {
      case TextAlignment::Left:
        pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT);
        break;
      case TextAlignment::Center:
        pango_layout_set_alignment(layout_, PANGO_ALIGN_CENTER);
        break;
      case TextAlignment::Right:
        pango_layout_set_alignment(layout_, PANGO_ALIGN_RIGHT);
        break;
    }
    PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE;
    if (box.mode == LineBreakMode::HeadTruncation) ellipsize = PANGO_ELLIPSIZE_START;
    if (box.mode == LineBreakMode::MiddleTruncation) ellipsize = PANGO_ELLIPSIZE_MIDDLE;
    if (box.mode == LineBreakMode::TailTruncation) ellipsize = PANGO_ELLIPSIZE_END;
    if (ellipsize != PANGO_ELLIPSIZE_NONE && box.height >= 0) {
      pango_layout_set_ellipsize(layout_, ellipsize);
      // The last line that fits is shortened; at least one line always shows.
      pango_layout_set_height(layout_, std::max(1, pango_units_from_double(box.height)));
    }
  }

  PangoLayout* layout_;
};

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
  const Layout layout(text, font, {});
  return fitLines(layout.get(), -1).size;
}

FontPtr fontFittingWidth(const std::string& text, const FontPtr& font, double width, double minimumSize) {
  FontPtr fitted = font;
  const double smallest = std::max(1.0, minimumSize);
  while (textSize(text, *fitted).width > width && fitted->size() - 0.5 >= smallest)
    fitted = fitted->withSize(fitted->size() - 0.5);
  return fitted;
}

Size textSize(const std::string& text, const Font& font, Size constraint, LineBreakMode mode) {
  const Box box{constraint.width, constraint.height, mode, TextAlignment::Left};
  const Layout layout(text, font, box);
  return fitLines(layout.get(), box.height).size;
}

int unknownGlyphCount(const std::string& text, const Font& font) {
  const Layout layout(text, font, {});
  return pango_layout_get_unknown_glyphs_count(layout.get());
}

WrappedText wrapText(const std::string& text, const Font& font, double width, LineBreakMode mode) {
  WrappedText wrapped;
  const Layout layout(text, font, {width, -1, mode, TextAlignment::Left});
  PangoLayout* l = layout.get();
  wrapped.size = fitLines(l, -1).size;
  const char* bytes = pango_layout_get_text(l);
  int attributeCount = 0;
  const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(l, &attributeCount);
  for (GSList* item = pango_layout_get_lines_readonly(l); item; item = item->next) {
    const auto* line = static_cast<const PangoLayoutLine*>(item->data);
    if (!wrapped.lines.empty()) {
      // A line that starts where no line may break (only a character may) continues a split word, as
      // does one that starts between two Hangul syllables (Korean breaks only between words).
      const char* start = bytes + line->start_index;
      const glong at = g_utf8_pointer_to_offset(bytes, start);
      if (at < attributeCount && !attributes[at].is_line_break) wrapped.breaksWords = true;
      if (at > 0 && isHangul(g_utf8_get_char(start)) && isHangul(g_utf8_get_char(g_utf8_prev_char(start))))
        wrapped.breaksWords = true;
    }
    wrapped.lines.emplace_back(bytes + line->start_index, static_cast<size_t>(line->length));
  }
  if (pango_layout_get_character_count(l) == 0) wrapped.lines.clear();
  return wrapped;
}

namespace {

// The text a line shows, in visual order: a shortened line with its ellipsis in place of what it leaves out.
std::string shownText(const char* bytes, const PangoLayoutLine* line) {
  std::string shown;
  for (const GSList* r = line->runs; r; r = r->next) {
    const auto* run = static_cast<const PangoGlyphItem*>(r->data);
    if (run->item->analysis.flags & PANGO_ANALYSIS_FLAG_IS_ELLIPSIS)
      shown += "\u2026";
    else
      shown.append(bytes + run->item->offset, static_cast<size_t>(run->item->length));
  }
  return shown;
}

// Notes where the first `lines` lines of the layout, placed with its top left at origin, put their ink; the
// last of them as cut when the layout has further lines, left out.
void noteLines(Context& context, PangoLayout* layout, int lines, Point origin, const Font& font,
               const TextPaint& paint) {
  if (!textMarking()) return;
  const bool bold = pango_font_description_get_weight(font.description()) >= PANGO_WEIGHT_SEMIBOLD;
  const Color& color = paint.mode == TextDrawingMode::Stroke ? paint.stroke : paint.fill;
  const char* bytes = pango_layout_get_text(layout);
  PangoLayoutIter* iter = pango_layout_get_iter(layout);
  for (int line = 0; line < lines; ++line) {
    PangoRectangle ink;
    pango_layout_iter_get_line_extents(iter, &ink, nullptr);
    const PangoLayoutLine* layoutLine = pango_layout_iter_get_line_readonly(iter);
    const Rect box(origin.x + pango_units_to_double(ink.x), origin.y + pango_units_to_double(ink.y),
                   pango_units_to_double(ink.width), pango_units_to_double(ink.height));
    const bool leftOutAfter = line == lines - 1 && lines < pango_layout_get_line_count(layout);
    noteTextLine(context.cairo(), box, font.size(), bold, paint.mode == TextDrawingMode::FillStroke, color,
                 shownText(bytes, layoutLine), leftOutAfter);
    if (!pango_layout_iter_next_line(iter)) break;
  }
  pango_layout_iter_free(iter);
}

}  // namespace

Size drawText(Context& context, const std::string& text, Point point, const Font& font,
              const TextPaint& paint) {
  const Layout layout(text, font, {});
  const Fit fit = fitLines(layout.get(), -1);
  if (fit.lines == 0) return {};
  context.drawWithEffects([&](cairo_t* cr) {
    cairo_save(cr);
    // Each way of painting starts its own path, so each places the text itself.
    auto place = [&] { cairo_move_to(cr, point.x, point.y); };
    paintText(
        cr, paint,
        [&] {
          place();
          pango_cairo_show_layout(cr, layout.get());
        },
        [&] {
          place();
          pango_cairo_layout_path(cr, layout.get());
        });
    cairo_restore(cr);
  });
  noteLines(context, layout.get(), fit.lines, point, font, paint);
  return fit.size;
}

Size drawText(Context& context, const std::string& text, const Rect& rect, const Font& font,
              LineBreakMode mode, TextAlignment alignment, const TextPaint& paint) {
  const Rect area = rect.standardized();
  const Box box{area.width(), area.height(), mode, alignment};
  const Layout layout(text, font, box);
  const Fit fit = fitLines(layout.get(), box.height);
  if (fit.lines == 0) return {};
  context.drawWithEffects([&](cairo_t* cr) {
    cairo_save(cr);
    PangoLayoutIter* iter = pango_layout_get_iter(layout.get());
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
  });
  noteLines(context, layout.get(), fit.lines, area.origin, font, paint);
  return fit.size;
}

Rect caretRectAtEnd(const std::string& text, const Rect& rect, const Font& font, LineBreakMode mode,
                    TextAlignment alignment) {
  const Rect area = rect.standardized();
  const Layout layout(text, font, {area.width(), -1, mode, alignment});
  // The layout's own cursor position knows where wrapping and alignment put the last line.
  const char* laidOut = pango_layout_get_text(layout.get());
  PangoRectangle strong;
  pango_layout_get_cursor_pos(layout.get(), static_cast<int>(std::strlen(laidOut)), &strong, nullptr);
  return {area.minX() + pango_units_to_double(strong.x), area.minY() + pango_units_to_double(strong.y), 0,
          pango_units_to_double(strong.height)};
}

}  // namespace gfx
