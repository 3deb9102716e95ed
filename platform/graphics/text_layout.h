// Pango set-up shared by fonts and text: one measuring context per thread, the font options that keep
// measured and drawn text identical at every scale, and the process-wide text language.
#pragma once

#include <pango/pangocairo.h>

namespace gfx::text_layout {

// This thread's context for measuring (pango objects must not be shared between threads).
PangoContext* measuringContext();
// Applies the common font options and the current text language; call before laying text out.
void prepareContext(PangoContext* context);
void setLanguage(PangoLanguage* language);  // null: the locale's

}  // namespace gfx::text_layout
