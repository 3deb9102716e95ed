#!/usr/bin/env python3
"""Authoring tool for the item outlines (balloon bodies and stickers).

Builds every outline from the shape recipes in items_*.py, checks it against its view box (and, for balloons,
that the text area lies inside the body), writes the C++ table model/balloon/item_outlines.cpp and, with
--preview FILE.svg, a quick SVG contact sheet while designing. The application's own rendering of the
same outlines is tools/item_sheet (`ninja item_sheet && tools/item_sheet sheet.png 2`).

Run from anywhere: python3 tools/item_outlines/make_item_outlines.py [--preview sheet.svg]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from shapes import to_path_data, transform_shape  # noqa: E402
import items_balloons  # noqa: E402
import items_emotional  # noqa: E402

try:
    import items_symbolic  # noqa: E402
    import items_seasons  # noqa: E402
    EXTRA = [items_symbolic.SYMBOLIC, items_seasons.SEASONS]
except ImportError:
    EXTRA = []

NAMES = ("Text Speech Shout Thought Whisper Exclaim Media Sentence Cartoon Comma Idea Upset Billboard Notice "
         "Question Exclamation AtSign Music Music2 ZZZ Sweat Vertigo Angry Lightning Horn Band Rain Tear Twinkle "
         "3Dots Beard 3Hearts Dizzy DizzyStars DollorGlasses HeartGlasses ConfussGlasses AngryGlasses Mouse Event "
         "Sakura Tulip Clover Heart Break Star Crown Pin Light Close RightHand LeftHand RightFoot LeftFoot Note "
         "Mask Idea Balloon Slide TV Hearts Rips Butterfly Crab Fish Urchin iPhone Shake Quiltorama Pumpkin Apple "
         "Arrow Lock Cloud Fire Bomb Star2 Cup Pumpkin1 Pumpkin2 Pumpkin3 Pumpkin4 RIP WitchCap Bats HorrorHouse "
         "Witch Dracula Reaper Casper SnowMan SnowCloud SnowCrystal Rudolf XPenguin SantaFace Santa XTree XLeaf "
         "XStar XBell XMAS XGift XStaff XCap XCap2").split()
assert len(NAMES) == 106

SYMBOLIC_BOXES = {
    38: (156.695, 131.857), 39: (156.695, 156.631), 40: (156.695, 151.871), 41: (156.695, 130.372),
    42: (156.695, 156.861), 43: (177.768, 157.973), 44: (176.189, 157.973), 45: (156.695, 149.023),
    46: (228.889, 157.973), 47: (104.197, 157.973), 48: (93.545, 157.973), 49: (131.562, 130.372),
    50: (156.695, 157.973), 51: (156.695, 157.973), 52: (109.193, 157.973), 53: (109.193, 157.973),
    54: (125.875, 130.372), 55: (192.115, 157.973), 56: (79.257, 130.372), 57: (91.543, 130.372),
    58: (183.924, 130.372), 59: (153.424, 130.372), 60: (363.761, 157.973), 61: (315.211, 157.973),
    62: (168.79, 157.973), 63: (160.792, 130.372), 64: (186.396, 130.372), 65: (108.013, 130.372),
    66: (100.957, 157.973), 67: (77.591, 157.973), 68: (369.165, 157.973), 69: (176.416, 157.973),
    70: (105.852, 130.372), 71: (86.594, 130.372), 72: (102.884, 130.372), 73: (199.538, 130.372),
}

TEXT_AREAS = {
    1: (18, 23, 121, 71), 2: (18, 23, 121, 71), 3: (20, 23, 119, 71), 4: (18, 23, 121, 71), 5: (30, 35, 102, 47),
    6: (5, 10, 147, 97), 7: (5, 5, 147, 107), 8: (10, 28, 90, 92), 9: (26, 21, 82, 75), 10: (26, 26, 82, 82),
    11: (32, 31, 68, 70), 12: (10, 8, 117, 80), 13: (5, 30, 147, 82),
}


def view_box(t):
    if t <= 7 or t in (12, 13):
        return (157, 117)
    if t == 8:
        return (110, 140)
    if t in (9, 10, 11):
        return (134, 134)
    if t in SYMBOLIC_BOXES:
        return SYMBOLIC_BOXES[t]
    return (156, 156)


FIRST_STICKER = 14
STICKER_MARGIN = 3.0  # view-box units left free round a sticker, so a stroked outline is not cut off


def fit(shape, box, margin):
    """Scales a sticker uniformly about its centre so that it fills its view box less the margin."""
    xs = [p[0] for c in shape for p in c.points()]
    ys = [p[1] for c in shape for p in c.points()]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    k = min((box[0] - 2 * margin) / (x1 - x0), (box[1] - 2 * margin) / (y1 - y0))
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return transform_shape(shape, lambda p: (box[0] / 2 + (p[0] - cx) * k, box[1] / 2 + (p[1] - cy) * k))


def recipes():
    table = dict(items_balloons.BALLOONS)
    table.update(items_emotional.EMOTIONAL)
    for extra in EXTRA:
        table.update(extra)
    return table


def winding(contours_pts, x, y):
    w = 0
    for pts in contours_pts:
        n = len(pts)
        for i in range(n):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
            if y0 <= y < y1 and (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0) > 0:
                w += 1
            elif y1 <= y < y0 and (x1 - x0) * (y - y0) - (x - x0) * (y1 - y0) < 0:
                w -= 1
    return w


def build():
    table = recipes()
    data = {0: "", 13: items_balloons.NOTICE}
    problems = []
    shapes = {}
    for t in range(1, 106):
        if t in data:
            continue
        source = 1 if t == 2 else t
        if source not in table:
            problems.append('%d %s: no recipe' % (t, NAMES[t]))
            continue
        shape = table[source]()
        if t >= FIRST_STICKER:
            shape = fit(shape, view_box(t), STICKER_MARGIN)
        shapes[t] = shape
        data[t] = to_path_data(shape)
        w, h = view_box(t)
        xs = [p[0] for c in shape for p in c.points()]
        ys = [p[1] for c in shape for p in c.points()]
        if min(xs) < -0.01 or min(ys) < -0.01 or max(xs) > w + 0.01 or max(ys) > h + 0.01:
            problems.append('%d %s: bounds %.1f,%.1f..%.1f,%.1f outside %gx%g' %
                            (t, NAMES[t], min(xs), min(ys), max(xs), max(ys), w, h))
        if (max(xs) - min(xs)) < 0.8 * w and (max(ys) - min(ys)) < 0.8 * h:
            problems.append('%d %s: uses only %.0f%% x %.0f%% of its view box' %
                            (t, NAMES[t], 100 * (max(xs) - min(xs)) / w, 100 * (max(ys) - min(ys)) / h))
        if t in TEXT_AREAS:
            x, y, tw, th = TEXT_AREAS[t]
            pts = [c.points() for c in shape]
            for i in range(5):
                for j in range(5):
                    px, py = x + tw * i / 4, y + th * j / 4
                    if winding(pts, px, py) == 0:
                        problems.append('%d %s: text area point %.1f,%.1f outside body' % (t, NAMES[t], px, py))
    return data, problems


def write_cpp(data, path):
    lines = [
        '// Generated by tools/item_outlines/make_item_outlines.py; edit the recipes there, not this file.',
        '// One body outline per item type as SVG path data in the type\'s view box (absolute M, L, H, V, C, z).',
        '#include "model/balloon/item_outlines.h"',
        '',
        'namespace quilt {',
        '',
        'const char* const kItemOutlines[kItemTypeCount] = {',
    ]
    for t in range(106):
        lines.append('    // %d %s' % (t, NAMES[t]))
        s = data.get(t, '')
        chunks = [s[i:i + 100] for i in range(0, len(s), 100)] or ['']
        for k, chunk in enumerate(chunks):
            lines.append('    "%s"%s' % (chunk, ',' if k == len(chunks) - 1 else ''))
    lines += ['};', '', '}  // namespace quilt', '']
    with open(path, 'w') as f:
        f.write('\n'.join(lines))


def write_preview(data, path):
    cell, cols = 130, 10
    rows = (106 + cols - 1) // cols
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" style="background:#FAF7F0">' %
           (cols * cell, rows * cell * 2)]
    out.append('<rect width="100%" height="100%" fill="#FAF7F0"/>')
    for t in range(106):
        w, h = view_box(t)
        s = 100.0 / max(w, h)
        for half, style in ((0, 'fill="#F2665A" stroke="none"'),
                            (1, 'fill="none" stroke="#2B2B2B" stroke-width="%.2f"' % (2.5 / s))):
            x = (t % cols) * cell + 15
            y = (t // cols) * cell * 2 + half * cell + 8
            out.append('<rect x="%d" y="%d" width="%.1f" height="%.1f" fill="none" stroke="#ccc"/>' %
                       (x, y, w * s, h * s))
            if data.get(t):
                out.append('<path transform="translate(%d,%d) scale(%.4f)" d="%s" fill-rule="nonzero" %s/>' %
                           (x, y, s, data[t], style))
            if half == 0:
                out.append('<text x="%d" y="%d" font-size="11" font-family="sans-serif">%d %s</text>' %
                           (x, y + 112, t, NAMES[t]))
    out.append('</svg>')
    with open(path, 'w') as f:
        f.write('\n'.join(out))


def main():
    data, problems = build()
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    if '--preview' in sys.argv:
        write_preview(data, sys.argv[sys.argv.index('--preview') + 1])
    if problems:
        print('\n'.join(problems))
    if '--write' in sys.argv:
        if problems:
            sys.exit('not written: fix the problems above')
        write_cpp(data, os.path.join(root, 'model', 'balloon', 'item_outlines.cpp'))


if __name__ == '__main__':
    main()
