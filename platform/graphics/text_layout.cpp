#include "platform/graphics/text_layout.h"

#include <atomic>

#include "platform/core/sanitizers.h"

namespace gfx::text_layout {

namespace {

std::atomic<PangoLanguage*> currentLanguage{nullptr};

// This thread's font map and context, released when the thread ends.
struct ThreadFonts {
  PangoFontMap* map = nullptr;
  PangoContext* context = nullptr;
  ThreadFonts() {
    map = pango_cairo_font_map_new();
    context = pango_font_map_create_context(map);
    // Unhinted metrics and unrounded glyph positions: glyphs advance by their exact widths in points,
    // so a line measures the same at every scale and its spacing stays even when an export scales it up.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
  }
  ~ThreadFonts() {
    g_object_unref(context);
    g_object_unref(map);
  }
  ThreadFonts(const ThreadFonts&) = delete;
  ThreadFonts& operator=(const ThreadFonts&) = delete;
};

}  // namespace

PangoContext* threadContext() {
  thread_local ThreadFonts fonts;
  PangoLanguage* language = currentLanguage.load();
  pango_context_set_language(fonts.context, language ? language : pango_language_get_default());
  return fonts.context;
}

PangoLayout* newLayout() {
  return pango_layout_new(threadContext());
}

void setLanguage(PangoLanguage* language) {
  currentLanguage.store(language);
}

}  // namespace gfx::text_layout

#if defined(QUILT_ADDRESS_SANITIZER)
// Fontconfig and pango keep their font caches (per-thread font maps, matched patterns) until the process
// ends and never free them; the leak checker would report those on every exit of a program that draws
// text. Leaks in our own code still show, as their allocations do not come from fontconfig. Likewise the
// buffers of libdbus, which SDL's X11 window back end connects with (for input methods and the screen
// saver) and which keeps them for the process's life.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
#endif
