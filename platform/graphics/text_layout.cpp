#include "platform/graphics/text_layout.h"

#include <atomic>

namespace gfx::text_layout {

namespace {

std::atomic<PangoLanguage*> currentLanguage{nullptr};

struct MeasuringContext {
  PangoContext* context = nullptr;
  ~MeasuringContext() {
    if (context) g_object_unref(context);
  }
};

}  // namespace

PangoContext* measuringContext() {
  thread_local MeasuringContext holder;
  if (!holder.context) holder.context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  prepareContext(holder.context);
  return holder.context;
}

void prepareContext(PangoContext* context) {
  // Unhinted metrics place glyphs at the same points whatever the device scale, so a text measures and
  // breaks the same on a 1x screen, a 2x screen and in an export.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  PangoLanguage* language = currentLanguage.load();
  pango_context_set_language(context, language ? language : pango_language_get_default());
}

void setLanguage(PangoLanguage* language) {
  currentLanguage.store(language);
}

}  // namespace gfx::text_layout

// GCC says __SANITIZE_ADDRESS__, clang answers __has_feature(address_sanitizer).
#if defined(__SANITIZE_ADDRESS__)
#define QUILT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILT_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(QUILT_ADDRESS_SANITIZER)
// Fontconfig and pango keep their font caches (per-thread font maps, matched patterns) until the process
// ends and never free them; the leak checker would report those on every exit of a program that draws
// text. Leaks in our own code still show, as their allocations do not come from fontconfig.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif
