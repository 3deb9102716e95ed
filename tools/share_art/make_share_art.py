#!/usr/bin/env python3
"""Authoring tool for the share screen's art and the service views' art.

Writes the SVG sources of the device strip's buttons (72 x 84: mail, photo album, gallery, Wi-Fi export,
printing, preview; their names are not in the art: the share screen letters them in the language of the run,
bold 11 points on the baseline at 72) and of the service grid's buttons (147 x 35: a coloured badge with the service's mark and
its name, the hand-overs to other applications and the empty slot) and the service views' art (see
service_art.py) into resources/art/share/. The build
rasterises each into the bundle as name.png and name@2x.png. Run it after changing a recipe and look at the
result (tools/contact_sheet renders a sheet of the family).

Run from anywhere: python3 tools/share_art/make_share_art.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "shell_art"))

import service_art  # noqa: E402
from svg import (CORAL, INK, LEAF, PAPER, SKY, SUN, TEAL, WOOD, document, outline, photo, raised_body,  # noqa: E402
                 rect, shade, text, vertical_gradient, write)

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# ---- The device strip: a paper tile with a pictogram, and room for a label under it ----


def envelope(cx, cy):
    x, y, w, h = cx - 19, cy - 13, 38, 26
    return (rect(x, y, w, h, "#FFFFFF", 3) + outline(x, y, w, h, 3, 0.45) +
            '<path d="M%g %g L%g %g L%g %g" fill="none" stroke="%s" stroke-width="2" stroke-linejoin="round"/>\n' %
            (x + 2, y + 3, cx, cy + 3, x + w - 2, y + 3, CORAL))


def album(cx, cy):
    out = rect(cx - 17, cy - 15, 32, 26, "#FFFFFF", 2, 'transform="rotate(-8 %g %g)"' % (cx, cy))
    out += rect(cx - 15, cy - 12, 34, 28, "#FFFFFF", 2) + outline(cx - 15, cy - 12, 34, 28, 2, 0.4)
    return out + photo(cx - 12, cy - 9, 28, 19)


def gallery(cx, cy):
    out = ""
    colours = [CORAL, SKY, SUN, TEAL]
    for i in range(4):
        x, y = cx - 18 + (i % 2) * 19, cy - 16 + (i // 2) * 17
        out += rect(x, y, 17, 15, "#FFFFFF", 2) + rect(x + 2, y + 2, 13, 11, colours[i], 1) + outline(x, y, 17, 15, 2, 0.35)
    return out


def wifi(cx, cy):
    out = ""
    for r, width in ((18, 3.5), (12, 3.5), (6, 3.5)):
        out += ('<path d="M%g %g A%g %g 0 0 1 %g %g" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round"/>\n'
                % (cx - r * 0.8, cy + 8 - r * 0.6, r, r, cx + r * 0.8, cy + 8 - r * 0.6, TEAL, width))
    return out + '<circle cx="%g" cy="%g" r="3" fill="%s"/>\n' % (cx, cy + 9, TEAL)


def printer(cx, cy):
    out = rect(cx - 11, cy - 17, 22, 12, "#FFFFFF", 1) + outline(cx - 11, cy - 17, 22, 12, 1, 0.4)
    out += rect(cx - 19, cy - 7, 38, 17, shade(INK, 0.45), 4) + outline(cx - 19, cy - 7, 38, 17, 4, 0.4)
    out += '<circle cx="%g" cy="%g" r="1.8" fill="%s"/>\n' % (cx + 13, cy - 2, LEAF)
    out += rect(cx - 11, cy + 3, 22, 14, "#FFFFFF", 1) + outline(cx - 11, cy + 3, 22, 14, 1, 0.4)
    return out + photo(cx - 8, cy + 6, 16, 9)


def preview(cx, cy):
    out = ('<path d="M%g %g Q%g %g %g %g Q%g %g %g %g Z" fill="#FFFFFF" stroke="%s" stroke-opacity="0.45"/>\n' %
           (cx - 20, cy, cx, cy - 18, cx + 20, cy, cx, cy + 18, cx - 20, cy, INK))
    out += '<circle cx="%g" cy="%g" r="8" fill="%s"/>\n' % (cx, cy, SKY)
    return out + '<circle cx="%g" cy="%g" r="3.5" fill="%s"/>\n' % (cx, cy, INK)


DEVICES = [
    ("shareMail", CORAL, envelope),
    ("sharePhoto", SUN, album),
    ("shareGallery", WOOD, gallery),
    ("shareExport", TEAL, wifi),
    ("sharePrint", SKY, printer),
    ("sharePreview", LEAF, preview),
]


def device_button(colour, pictogram):
    defs = vertical_gradient("body", [(0, PAPER), (1, shade(PAPER, -0.08))])
    body = raised_body(2, 2, 68, 78, 12, "body")
    body += rect(8, 8, 56, 48, shade(colour, 0.7), 9) + outline(8, 8, 56, 48, 9, 0.15)
    body += pictogram(36, 32)
    return document(72, 84, body, defs)


# ---- The service grid: a pill with a badge and the service's name ----

# (image name, label, badge colour, mark). The marks are plain letters of our own lettering.
SERVICES = [
    ("shareTwitter", "Twitter", "#55ACEE", "t"),
    ("shareFacebook", "Facebook", "#3B5998", "f"),
    ("shareFlickr", "Flickr", "#FF0084", "••"),
    ("sharePicasa", "Picasa", "#9C5BB5", "P"),
    ("shareBlogger", "Blogger", "#F57D00", "B"),
    ("shareWordpress", "WordPress", "#21759B", "W"),
    ("shareTumblr", "Tumblr", "#35465C", "t"),
    ("shareTistory", "Tistory", "#E5612B", "T"),
    ("shareMe2day", "me2day", "#F6A623", "m"),
    ("shareNaver", "Naver", "#1EC800", "N"),
    ("shareFC2", "FC2", "#C8102E", "FC2"),
    ("shareEgloos", "Egloos", "#6FA23A", "e"),
    ("sharePosterous", "Posterous", "#E9B341", "P"),
    ("shareMyspace", "Myspace", "#313131", "my"),
    ("shareWeibo", "Weibo", "#E6162D", "W"),
    ("shareRenren", "RenRen", "#005EAC", "R"),
    ("shareInstagram", "Instagram", CORAL, None),
    # Its words are lettered by the share screen in the language of the run (bold 12.5 points, ink, from x 37
    # on the baseline at 21.5).
    ("shareOtherApps", None, TEAL, None),
]


def camera_mark(cx, cy):
    return (rect(cx - 8, cy - 7, 16, 14, "none", 4, 'stroke="#FFFFFF" stroke-width="2"') +
            '<circle cx="%g" cy="%g" r="3.5" fill="none" stroke="#FFFFFF" stroke-width="2"/>\n' % (cx, cy) +
            '<circle cx="%g" cy="%g" r="1.2" fill="#FFFFFF"/>\n' % (cx + 4.5, cy - 3.5))


def share_mark(cx, cy):
    return ('<path d="M%g %g V%g H%g V%g" fill="none" stroke="#FFFFFF" stroke-width="2" stroke-linejoin="round"/>\n'
            '<path d="M%g %g V%g M%g %g L%g %g L%g %g" fill="none" stroke="#FFFFFF" stroke-width="2" '
            'stroke-linecap="round" stroke-linejoin="round"/>\n' %
            (cx - 7, cy - 1, cy + 7, cx + 7, cy - 1, cx, cy + 3, cy - 8, cx - 4, cy - 4, cx, cy - 8, cx + 4, cy - 4))


def service_button(name, label, colour, mark):
    defs = vertical_gradient("body", [(0, PAPER), (1, shade(PAPER, -0.1))])
    defs += vertical_gradient("badge", [(0, shade(colour, 0.15)), (1, shade(colour, -0.12))])
    body = raised_body(1, 1, 145, 31, 9, "body")
    body += rect(4, 4, 25, 25, "url(#badge)", 6) + outline(4, 4, 25, 25, 6, 0.25)
    if mark is None:
        body += camera_mark(16.5, 16.5) if name == "shareInstagram" else share_mark(16.5, 16.5)
    else:
        size = 15 if len(mark) == 1 else (11 if len(mark) == 2 else 8.5)
        body += text(16.5, 16.5 + size * 0.36, mark, size, "#FFFFFF", "bold", "middle")
    if label is not None:
        body += text(37, 21.5, label, 12.5, INK, "bold")
    return document(147, 35, body, defs)


def blank_button():
    body = ('<rect x="1.5" y="2.5" width="144" height="29" rx="9" fill="#FFFFFF" fill-opacity="0.06" '
            'stroke="#FFFFFF" stroke-opacity="0.25" stroke-dasharray="4 3"/>\n')
    return document(147, 35, body)


def main():
    folder = os.path.join(ROOT, "resources", "art", "share")
    os.makedirs(folder, exist_ok=True)
    for name, colour, pictogram in DEVICES:
        write(folder, name, device_button(colour, pictogram))
    for name, label, colour, mark in SERVICES:
        write(folder, name, service_button(name, label, colour, mark))
    write(folder, "shareBlank", blank_button())
    service_art.write_all(folder, write)


if __name__ == "__main__":
    main()
