#!/usr/bin/env python3
"""Authoring tool for the art of the Edit stage's panels: the text panel and the colour picker.

Writes the SVG sources into resources/art/canvas/; the build rasterises each into the bundle as name.png and
name@2x.png. The three alignment buttons and their selected states are one segmented row drawn by one recipe;
the font button is a lone key of the same row. Run it after changing a recipe and look at the result
(tools/contact_sheet renders a sheet of any folder of PNGs).

Run from anywhere: python3 tools/canvas_art/make_canvas_art.py
"""
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "resources", "art", "canvas")

INK = "#2B2B2B"
PAPER = "#FAF7F0"
TEAL = "#2FA7A0"


def document(width, height, comment, defs, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">\n'
            '  <!-- %s -->\n  <defs>\n%s  </defs>\n%s</svg>\n') % (width, height, width, height, comment, defs,
                                                                 body)


def gradient(gradient_id, stops, vertical=True):
    direction = 'x1="0" y1="0" x2="0" y2="1"' if vertical else 'x1="0" y1="0" x2="1" y2="0"'
    parts = "".join('<stop offset="%g" stop-color="%s"/>' % stop for stop in stops)
    return '    <linearGradient id="%s" %s>%s</linearGradient>\n' % (gradient_id, direction, parts)


def rounded_path(x, y, w, h, left_radius, right_radius):
    """A box whose left corners and right corners may have different radii (a segment of a segmented row)."""
    l, r = left_radius, right_radius
    return ("M%g %g H%g A%g %g 0 0 1 %g %g V%g A%g %g 0 0 1 %g %g H%g A%g %g 0 0 1 %g %g V%g A%g %g 0 0 1 %g %g Z"
            % (x + l, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h, x + l, l, l, x,
               y + h - l, y + l, l, l, x + l, y))


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


# --- the panels' background ---------------------------------------------------------------------------

def panel_background():
    # Tall enough for the 4-inch screen; the colour picker fills its bounds with it as a pattern and the text
    # panel stretches it over its bounds, so it is a smooth shading without fine detail that would shimmer.
    defs = gradient("shade", [(0, "#45403B"), (0.35, "#35312D"), (1, "#211F1D")])
    defs += ('    <radialGradient id="glow" cx="0.5" cy="0" r="0.9">'
             '<stop offset="0" stop-color="#FAF7F0" stop-opacity="0.10"/>'
             '<stop offset="1" stop-color="#FAF7F0" stop-opacity="0"/></radialGradient>\n')
    body = ('  <rect width="320" height="568" fill="url(#shade)"/>\n'
            '  <rect width="320" height="568" fill="url(#glow)"/>\n')
    write("bgTextview", document(320, 568, "The dark warm backdrop of the text panel and the colour picker.",
                                 defs, body))


# --- the colour picker ----------------------------------------------------------------------------------

def picker_knob():
    # Centred on the chosen point of the wheel and on the slider's value: an open ring, so the colour under
    # it stays visible, with a dark edge that reads on white and a light one that reads on black.
    body = ('  <circle cx="12" cy="13.2" r="8" fill="none" stroke="#000000" stroke-opacity="0.35" '
            'stroke-width="4.5"/>\n'
            '  <circle cx="12" cy="12" r="8" fill="none" stroke="#2B2B2B" stroke-opacity="0.6" '
            'stroke-width="5.5"/>\n'
            '  <circle cx="12" cy="12" r="8" fill="none" stroke="#FFFFFF" stroke-width="3.5"/>\n'
            '  <path d="M6.6 9.4 A6.4 6.4 0 0 1 14.5 6.1" fill="none" stroke="#2FA7A0" stroke-opacity="0.5" '
            'stroke-width="1" stroke-linecap="round"/>\n')
    write("colorpicker_pick", document(24, 24, "The knob of the colour wheel and of the brightness slider.",
                                       "", body))


def slot(x, y, w, h, fill):
    """A recessed well for one swatch: its fill exactly over the swatch's rect, a dark rim just outside it."""
    return ('  <rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="#000000" stroke-opacity="0.55"/>\n'
            '  <rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>\n'
            % (x - 0.5, y - 0.5, w + 1, h + 1, x, y, w, h, fill))


def picker_section():
    # Behind the swatch rows: black (2, 2), the current colour (38, 2, 178 wide) and white (217, 2) above,
    # seven recent colours (2 + 36 k, 36) below, each 34 x 32 (the current colour 178 x 32). The picker fills
    # the current and recent swatches over their wells; the black and white buttons are drawn here.
    defs = gradient("plate", [(0, "#5A544E"), (1, "#3E3A36")])
    defs += gradient("well", [(0, "#1A1816"), (1, "#2A2724")])
    body = '  <rect x="0" y="1.5" width="254" height="68.5" rx="5" fill="#000000" opacity="0.35"/>\n'
    body += '  <rect x="0" y="0" width="254" height="68.5" rx="5" fill="url(#plate)"/>\n'
    body += ('  <path d="M5 0.75 H249" stroke="#FAF7F0" stroke-opacity="0.25" stroke-width="1" '
             'stroke-linecap="round"/>\n')
    body += slot(2, 2, 34, 32, "#000000")
    body += slot(38, 2, 178, 32, "url(#well)")
    body += slot(217, 2, 34, 32, "#FFFFFF")
    for k in range(7):
        body += slot(2 + 36 * k, 36, 34, 32, "url(#well)")
    body += ('  <rect x="0.5" y="0.5" width="253" height="67.5" rx="4.5" fill="none" stroke="#000000" '
             'stroke-opacity="0.3"/>\n')
    write("colorpicker_section",
          document(254, 70, "The plate of the colour picker's swatches, with the black and white buttons.",
                   defs, body))


# --- the text panel's buttons ---------------------------------------------------------------------------

# Width, left radius and right radius of each alignment segment; the three stand side by side in one row.
SEGMENTS = {"left": (44, 7, 0), "center": (38, 0, 0), "right": (43, 0, 7)}
# Lengths of the four lines of the alignment glyph, as fractions of its width.
LINES = (1.0, 0.62, 0.86, 0.5)
GLYPH_WIDTH = 18


def key_body(w, left_radius, right_radius, selected):
    """The key of a segmented row: a rounded body 32 high, centred in the 40-point-high button."""
    y, h = 4, 32
    face = "url(#on)" if selected else "url(#off)"
    out = '  <path d="%s" fill="#000000" opacity="0.3" transform="translate(0 1.5)"/>\n' % rounded_path(
        0.5, y, w - 1, h, left_radius, right_radius)
    out += '  <path d="%s" fill="%s"/>\n' % (rounded_path(0.5, y, w - 1, h, left_radius, right_radius), face)
    highlight = "#FFFFFF"
    out += ('  <path d="M%g %g H%g" stroke="%s" stroke-opacity="%g" stroke-width="1"/>\n'
            % (0.5 + left_radius + 1, y + 1, w - 0.5 - right_radius - 1, highlight, 0.35 if selected else 0.8))
    out += '  <path d="%s" fill="none" stroke="#2B2B2B" stroke-opacity="0.3"/>\n' % rounded_path(
        1, y + 0.5, w - 2, h - 1, max(left_radius - 0.5, 0), max(right_radius - 0.5, 0))
    return out


def key_defs():
    return (gradient("off", [(0, "#FFFFFF"), (1, "#E4DDD0")]) +
            gradient("on", [(0, "#4FC2BA"), (1, "#23908A")]))


def alignment_glyph(w, align, colour):
    left = (w - GLYPH_WIDTH) / 2
    out = ""
    for i, fraction in enumerate(LINES):
        length = GLYPH_WIDTH * fraction
        if align == "left":
            x0 = left
        elif align == "center":
            x0 = left + (GLYPH_WIDTH - length) / 2
        else:
            x0 = left + GLYPH_WIDTH - length
        y = 13.5 + 4.5 * i
        out += ('  <path d="M%g %g H%g" stroke="%s" stroke-width="2" stroke-linecap="round"/>\n'
                % (x0 + 1, y, x0 + length - 1, colour))
    return out


def alignment_buttons():
    for align, (w, left_radius, right_radius) in SEGMENTS.items():
        for selected in (False, True):
            name = "align_%s%s" % (align, "_h" if selected else "")
            state = "chosen" if selected else "not chosen"
            body = key_body(w, left_radius, right_radius, selected)
            body += alignment_glyph(w, align, "#FFFFFF" if selected else INK)
            write(name, document(w, 40, "Text alignment %s, %s." % (align, state), key_defs(), body))


def font_button():
    # A lone key (both ends rounded) with a capital A and the lines of a list beside it: the font list.
    w = 42
    body = key_body(w, 7, 7, False)
    # The A as an outline of strokes, so the art does not depend on an installed font.
    body += ('  <path d="M10 28 L15.5 12 L21 28 M12.2 22.5 H18.8" fill="none" stroke="%s" stroke-width="2.4" '
             'stroke-linecap="round" stroke-linejoin="round"/>\n' % INK)
    for i, y in enumerate((15, 20, 25)):
        body += ('  <path d="M25 %g H%g" stroke="%s" stroke-width="2" stroke-linecap="round"/>\n'
                 % (y, 32 - 2 * (i % 2), TEAL))
    write("typeList", document(w, 40, "The font button of the text panel.", key_defs(), body))


def main():
    os.makedirs(OUT, exist_ok=True)
    panel_background()
    picker_knob()
    picker_section()
    alignment_buttons()
    font_button()


if __name__ == "__main__":
    main()
