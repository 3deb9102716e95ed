"""Measures and wraps the art's text with the text library the rasteriser itself lays text out with (pango,
through ctypes), so that a line written into the SVG is as wide as measured here (but for the rasteriser's
placing of glyphs on its pixels, for which svg.py leaves room): Chinese, Japanese and Thai break where the
language allows (Thai between words), and a translation longer than the English never runs past the place
the art gives it."""
import ctypes

_pango = ctypes.CDLL("libpango-1.0.so.0")
_pangocairo = ctypes.CDLL("libpangocairo-1.0.so.0")
_cairo = ctypes.CDLL("libcairo.so.2")
_gobject = ctypes.CDLL("libgobject-2.0.so.0")

_p = ctypes.c_void_p
PANGO_SCALE = 1024
_WRAP_WORD = 0
_CAIRO_HINT_METRICS_OFF = 1


class _Rect(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int)]


class _Line(ctypes.Structure):
    # The leading fields of PangoLayoutLine: where the line starts in the text, in bytes, and its length.
    _fields_ = [("layout", _p), ("start_index", ctypes.c_int), ("length", ctypes.c_int)]


def _declare(library, name, result, *arguments):
    function = getattr(library, name)
    function.restype = result
    function.argtypes = list(arguments)
    return function


_font_map_new = _declare(_pangocairo, "pango_cairo_font_map_new", _p)
_create_context = _declare(_pango, "pango_font_map_create_context", _p, _p)
_set_font_options = _declare(_pangocairo, "pango_cairo_context_set_font_options", None, _p, _p)
_options_create = _declare(_cairo, "cairo_font_options_create", _p)
_options_hint_metrics = _declare(_cairo, "cairo_font_options_set_hint_metrics", None, _p, ctypes.c_int)
_language_from_string = _declare(_pango, "pango_language_from_string", _p, ctypes.c_char_p)
_set_language = _declare(_pango, "pango_context_set_language", None, _p, _p)
_layout_new = _declare(_pango, "pango_layout_new", _p, _p)
_description_from_string = _declare(_pango, "pango_font_description_from_string", _p, ctypes.c_char_p)
_description_absolute_size = _declare(_pango, "pango_font_description_set_absolute_size", None, _p,
                                      ctypes.c_double)
_description_free = _declare(_pango, "pango_font_description_free", None, _p)
_set_font = _declare(_pango, "pango_layout_set_font_description", None, _p, _p)
_set_text = _declare(_pango, "pango_layout_set_text", None, _p, ctypes.c_char_p, ctypes.c_int)
_set_width = _declare(_pango, "pango_layout_set_width", None, _p, ctypes.c_int)
_set_wrap = _declare(_pango, "pango_layout_set_wrap", None, _p, ctypes.c_int)
_extents = _declare(_pango, "pango_layout_get_extents", None, _p, ctypes.POINTER(_Rect), ctypes.POINTER(_Rect))
_line_count = _declare(_pango, "pango_layout_get_line_count", ctypes.c_int, _p)
_line = _declare(_pango, "pango_layout_get_line_readonly", _p, _p, ctypes.c_int)
_unref = _declare(_gobject, "g_object_unref", None, _p)

_font_map = _font_map_new()
_context = _create_context(_font_map)
# Advances as the fonts give them, not rounded to whole points.
_options = _options_create()
_options_hint_metrics(_options, _CAIRO_HINT_METRICS_OFF)
_set_font_options(_context, _options)


def _layout(text, family, size, weight, language, width=None):
    _set_language(_context, _language_from_string(language.encode()))
    layout = _layout_new(_context)
    description = _description_from_string(("%s %s" % (family, "Bold" if weight == "bold" else "")).encode())
    _description_absolute_size(description, size * PANGO_SCALE)
    _set_font(layout, description)
    _description_free(description)
    data = text.encode()
    _set_text(layout, data, len(data))
    if width is not None:
        _set_width(layout, int(width * PANGO_SCALE))
        _set_wrap(layout, _WRAP_WORD)
    return layout, data


def text_width(text, family, size, weight, language):
    """The advance of the text on one line, in the art's points."""
    layout, _ = _layout(text, family, size, weight, language)
    ink, logical = _Rect(), _Rect()
    _extents(layout, ctypes.byref(ink), ctypes.byref(logical))
    _unref(layout)
    return logical.width / PANGO_SCALE


def wrap_lines(text, family, size, weight, language, width):
    """The text broken into lines no wider than `width` where the language allows a break. Korean breaks
    between words only, as its readers expect (the library would break between any two syllables)."""
    if language == "ko":
        lines = []
        for word in text.split(" "):
            candidate = (lines[-1] + " " + word) if lines else word
            if lines and text_width(candidate, family, size, weight, language) <= width:
                lines[-1] = candidate
            else:
                lines.append(word)
        return lines
    layout, data = _layout(text, family, size, weight, language, width)
    lines = []
    for index in range(_line_count(layout)):
        line = ctypes.cast(_line(layout, index), ctypes.POINTER(_Line)).contents
        lines.append(data[line.start_index:line.start_index + line.length].decode().strip())
    _unref(layout)
    return [line for line in lines if line]
