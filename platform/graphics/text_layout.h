// Pango set-up shared by fonts and text: each thread's own font map and context, the options that keep
// text laid out the same whatever it is drawn into, and the process-wide text language.
//
// Text is laid out once, in points, without regard to the context it is drawn into: the same layout
// is measured and drawn, so a text breaks into the same lines and its glyphs sit at the same points on a
// 1x screen, a 2x screen and in an export drawn at any scale (cairo scales the glyph outlines).
#pragma once

#include <pango/pangocairo.h>

namespace gfx::text_layout {

// A new layout in this thread's context (the caller unrefs it). Pango and fontconfig objects are never
// shared between threads: each thread has its own font map, context and layouts.
PangoLayout* newLayout();
// This thread's context, with the common options and the current text language applied.
PangoContext* threadContext();
void setLanguage(PangoLanguage* language);  // null: the locale's

}  // namespace gfx::text_layout
