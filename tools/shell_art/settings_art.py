"""The frames laid over the colour buttons of the settings: the button's background colour shows through
the middle; the corners outside the rounded frame take the row's grey, so the colour reads as a rounded
swatch with a gloss."""
from svg import document

ROW_GREY = "#424242"  # the settings rows' background (66, 66, 66)


def swatch_frame(width, height, radius, ring):
    inner = ('M%g %g H%g A%g %g 0 0 1 %g %g V%g A%g %g 0 0 1 %g %g H%g A%g %g 0 0 1 %g %g V%g A%g %g 0 0 1 %g %g Z' %
             (radius, 0, width - radius, radius, radius, width, radius, height - radius, radius, radius, width - radius,
              height, radius, radius, radius, 0, height - radius, radius, radius, radius, radius, 0))
    body = ('<path d="M0 0 H%g V%g H0 Z %s" fill="%s" fill-rule="evenodd"/>\n' % (width, height, inner, ROW_GREY))
    body += ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="none" stroke="#FFFFFF" stroke-width="%g" '
             'stroke-opacity="0.9"/>\n') % (ring / 2, ring / 2, width - ring, height - ring, radius - ring / 2, ring)
    body += ('<rect x="0.5" y="0.5" width="%g" height="%g" rx="%g" fill="none" stroke="#000000" '
             'stroke-opacity="0.45"/>\n') % (width - 1, height - 1, radius - 0.5)
    body += ('<path d="M%g %g H%g A%g %g 0 0 1 %g %g V%g Q%g %g %g %g Z" fill="#FFFFFF" opacity="0.22"/>\n' %
             (ring + 3, ring, width - ring - 3, 3, 3, width - ring, ring + 3, height * 0.42, width / 2,
              height * 0.55, ring, height * 0.42))
    return document(width, height, body)


def write_all(folder, write):
    write(folder, "bordercolorused", swatch_frame(60, 60, 10, 3))
    write(folder, "bordercolorsample", swatch_frame(34, 28, 6, 2))
