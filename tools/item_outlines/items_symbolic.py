"""Symbolic stickers (types 38-77). Types 38-73 have their own view boxes; 74-77 are 156 x 156."""
import math
from shapes import *
from items_emotional import cloud, drop


def mouse():  # 156.695 x 131.857: a mouse seen from the side
    body = Contour((150, 104))
    body.curve((140, 60), (100, 36), (62, 44))
    body.curve((36, 50), (22, 72), (8, 96))
    body.curve((4, 104), (10, 108), (20, 108))
    body.line((132, 108))
    body.curve((142, 108), (152, 110), (150, 104))
    ear = circle(66, 34, 22)
    tail = stroke(bezier_points((140, 108), (150, 126), (110, 130), (96, 122), 14), 5)
    eye = circle(34, 78, 5, hole=True)
    return [body.oriented(), eye, ear] + tail


def event():  # 156.695 x 156.631: a calendar page
    page = round_rect(4, 18, 148.7, 134, 12)
    header = rect(14, 44, 128.7, 4, hole=True)
    cells = [round_rect(20 + i * 30, 60 + j * 28, 22, 18, 3, hole=True) for i in range(4) for j in range(3)]
    rings = [round_rect(x, 2, 12, 30, 6) for x in (36, 108)]
    return [page, header] + cells + rings


def sakura():  # 156.695 x 151.871: a cherry blossom
    cx, cy = 78.35, 80
    petals = []
    for k in range(5):
        c = Contour((cx, cy))
        c.curve((cx - 34, cy - 26), (cx - 26, cy - 70), (cx - 8, cy - 76))
        c.line((cx, cy - 66))
        c.line((cx + 8, cy - 76))
        c.curve((cx + 26, cy - 70), (cx + 34, cy - 26), (cx, cy))
        petals.append(c.oriented().mapped(rotate_about(cx, cy, k * 72)))
    outline = Contour(petals[0].segs[0][1])
    # join the five petals into one outline: each petal starts and ends at the centre, so chain them
    shape = []
    for p in petals:
        shape.append(p)
    return shape + [circle(cx, cy, 9, hole=True)]


def tulip():  # 156.695 x 130.372
    head = Contour((56, 6))
    head.line((68, 30)).line((78, 4)).line((88, 30)).line((100, 6))
    head.curve((112, 30), (112, 62), (78, 70))
    head.curve((44, 62), (44, 30), (56, 6))
    stem = rect(74, 68, 8, 60)
    leaf_l = Contour((74, 126))
    leaf_l.curve((50, 120), (20, 98), (8, 70)).curve((40, 80), (64, 96), (74, 112))
    leaf_r = leaf_l.mapped(mirror_x(78.35)).reversed()
    return [head.oriented(), stem, leaf_l.oriented(), leaf_r.oriented()]


def clover():  # 156.695 x 156.861
    cx, cy = 78.35, 72
    leaves = [heart(cx, cy - 66, 58, 62).mapped(rotate_about(cx, cy, a)) for a in (45, 135, 225, 315)]
    leaves = [l.mapped(translate(0, 0)) for l in leaves]
    stem = stroke(bezier_points((cx, cy), (cx + 6, cy + 40), (cx + 22, cy + 70), (cx + 40, cy + 80), 16), 8)
    return leaves + stem


def heart_big():  # 177.768 x 157.973
    return [heart(88.884, 4, 170, 150)]


def broken_heart():  # 176.189 x 157.973
    h = heart(88.1, 4, 158, 150)
    crack = [(88.1, 40), (76, 66), (96, 88), (78, 112), (88.1, 154)]
    pts = h.points(24)
    left = [p for p in pts if p[0] <= 88.1]
    right = [p for p in pts if p[0] >= 88.1]
    # left half: outline left of the crack, pushed 6 units to the left; right half likewise to the right
    lh = polygon([(x - 6, y) for x, y in _half(pts, crack, True)])
    rh = polygon([(x + 6, y) for x, y in _half(pts, crack, False)])
    return [lh, rh]


def _half(outline, crack, left_side):
    """Points of the heart outline on one side of the centre line, closed along the crack."""
    cx = crack[0][0]
    side = [p for p in outline if (p[0] < cx) == left_side]
    side.sort(key=lambda p: math.atan2(p[1] - 80, p[0] - cx))
    # order the outline points from the top notch round to the bottom tip
    if left_side:
        side = sorted(side, key=lambda p: -math.atan2(p[0] - cx, -(p[1] - 80)))
    else:
        side = sorted(side, key=lambda p: math.atan2(p[0] - cx, -(p[1] - 80)))
    crack_pts = crack if left_side else crack
    return [crack_pts[0]] + side + list(reversed(crack_pts))[:-1] if False else side + list(reversed(crack_pts))


def star_big():  # 156.695 x 149.023
    return [star(78.35, 80, 5, 80, 32, round_r=4)]


def crown():  # 228.889 x 157.973
    pts = [(16, 150), (14, 46), (62, 92), (114.4, 24), (166.8, 92), (214.9, 46), (212.9, 150)]
    body = rounded_polygon(pts, 6)
    balls = [circle(14, 34, 12), circle(114.4, 14, 13), circle(214.9, 34, 12)]
    jewels = [circle(x, 124, 8, hole=True) for x in (66, 114.4, 162.8)]
    return [body] + jewels + balls


def pin():  # 104.197 x 157.973: a map pin
    cx, cy, r = 52.1, 52, 48
    c = Contour((52.1, 154))
    c.curve((40, 124), (cx - r, 86), (cx - r, cy))
    c.arc(cx, cy, r, r, 180, 360)
    c.curve((cx + r, 86), (64, 124), (52.1, 154))
    return [c.oriented(), circle(cx, cy, 18, hole=True)]


def light():  # 93.545 x 157.973: a lit candle
    flame = Contour((46.8, 4))
    flame.curve((62, 24), (70, 42), (62, 54)).curve((56, 64), (38, 64), (32, 54)).curve((24, 42), (32, 24), (46.8, 4))
    wick = rect(44.8, 60, 4, 10)
    candle = round_rect(22, 70, 49.5, 76, 4)
    drip = Contour((22, 78))
    plate = round_rect(4, 144, 85.5, 12, 6)
    return [flame.oriented(), wick, candle, plate]


def close_mark():  # 131.562 x 130.372: a bold X
    cx, cy = 65.78, 65.19
    t = 17
    arm = 62
    pts = []
    for k in range(4):
        a = math.radians(45 + 90 * k)
        ux, uy = math.cos(a), math.sin(a)
        vx, vy = -uy, ux
        pts.append((cx + ux * arm - vx * t, cy + uy * arm - vy * t))
        pts.append((cx + ux * arm + vx * t, cy + uy * arm + vy * t))
        b = math.radians(45 + 90 * k + 45)
        pts.append((cx + math.cos(b) * t * 1.414, cy + math.sin(b) * t * 1.414))
    return [rounded_polygon(pts, 6)]


def hand():  # 156.695 x 157.973: an open right hand, palm towards us, as one outline
    c = Contour((44, 152))
    c.curve((38, 136), (34, 124), (32, 112))
    # thumb: out along its lower edge, round the tip, back along its upper edge
    c.line((8, 80))
    c.arc(16, 74, 10, 10, 143, 323)
    c.line((44, 96))
    fingers = ((52, 24, 21), (76, 8, 22), (100, 12, 22), (122, 30, 20))
    valley = 76
    for k, (cx, top, w) in enumerate(fingers):
        r = w / 2
        c.line((cx - r, top + r))
        c.arc(cx, top + r, r, r, 180, 360)
        if k + 1 < len(fingers):
            nx = fingers[k + 1][0] - fingers[k + 1][2] / 2
            c.line((cx + r, valley - 2))
            c.curve((cx + r, valley + 2), (nx, valley + 2), (nx, valley - 2))
    c.line((132, 100))
    c.curve((132, 124), (124, 138), (118, 152))
    c.line((44, 152))
    return [c.oriented()]


def left_hand():
    return mirrored(hand(), 78.35)


def foot():  # 109.193 x 157.973: a right footprint
    sole = Contour((54, 40))
    sole.curve((90, 36), (104, 64), (96, 96))
    sole.curve((90, 122), (80, 154), (56, 154))
    sole.curve((30, 154), (28, 126), (30, 108))
    sole.curve((32, 90), (14, 74), (20, 56))
    sole.curve((24, 44), (38, 40), (54, 40))
    toes = [ellipse(20, 30, 13, 16), ellipse(46, 16, 10, 12), ellipse(68, 12, 9, 10), ellipse(86, 16, 8, 9),
            ellipse(100, 28, 7, 8)]
    return [sole.oriented()] + toes


def left_foot():
    return mirrored(foot(), 54.6)


def note_paper():  # 125.875 x 130.372: a memo with a folded corner
    page = polygon([(4, 4), (121.9, 4), (121.9, 92), (84, 126), (4, 126)])
    fold = polygon([(121.9, 96), (88, 126), (88, 96)])
    lines = [rect(18, y, 90, 5, hole=True) for y in (26, 44, 62)] + [rect(18, 80, 56, 5, hole=True)]
    return [page] + lines + [fold.mapped(translate(0, 0))]


def mask():  # 192.115 x 157.973: a masquerade mask
    c = Contour((96, 44))
    c.curve((120, 20), (170, 14), (188, 40))
    c.curve((194, 80), (170, 118), (134, 118))
    c.curve((116, 118), (104, 100), (96, 98))
    c.curve((88, 100), (76, 118), (58, 118))
    c.curve((22, 118), (-2, 80), (4, 40))
    c.curve((22, 14), (72, 20), (96, 44))
    eyes = [ellipse(56, 66, 24, 15, hole=True).mapped(rotate_about(56, 66, 10)),
            ellipse(136, 66, 24, 15, hole=True).mapped(rotate_about(136, 66, -10))]
    stick = stroke(bezier_points((30, 110), (26, 124), (24, 136), (20, 150), 10), 8)
    return [c.oriented()] + eyes + stick


def idea_bulb():  # 79.257 x 130.372
    cx, r = 39.6, 36
    c = Contour((cx - 20, 86))
    c.curve((cx - 24, 72), (cx - r, 64), (cx - r, 40))
    c.arc(cx, 40, r, r, 180, 360)
    c.curve((cx + r, 64), (cx + 24, 72), (cx + 20, 86))
    c.line((cx - 20, 86))
    base = [round_rect(cx - 20, 90, 40, 9, 4), round_rect(cx - 18, 102, 36, 9, 4), round_rect(cx - 11, 114, 22, 12, 6)]
    shine = stroke(arc_points(cx, 40, 24, 24, 200, 250, 5), 6)
    return [c.oriented()] + base + [s.reversed() for s in shine]


def party_balloon():  # 91.543 x 130.372
    b = ellipse(45.8, 44, 40, 42)
    knot = polygon([(45.8, 84), (54, 94), (37.6, 94)])
    string = stroke(bezier_points((45.8, 94), (36, 106), (56, 116), (44, 128), 12), 3, cap='butt')
    return [b, knot] + string


def slide():  # 183.924 x 130.372: a playground slide
    out = []
    out += stroke([(20, 126), (44, 20)], 8) + stroke([(50, 126), (74, 20)], 8)
    for k in range(1, 5):
        t = k / 5
        out.append(rect(24 + 24 * t - 2, 126 - 106 * t - 3, 32, 6))
    out += stroke([(44, 20), (84, 20)], 8)
    chute = bezier_points((84, 20), (120, 20), (120, 110), (176, 112), 30)
    out += stroke(chute, 12)
    return out


def tv():  # 153.424 x 130.372
    body = round_rect(4, 30, 145.4, 88, 12)
    screen = round_rect(16, 40, 100, 68, 10, hole=True)
    knobs = [circle(132, 56, 7, hole=True), circle(132, 80, 7, hole=True)]
    antenna = stroke([(50, 6), (76, 30), (104, 5)], 6)
    legs = [polygon([(24, 118), (36, 118), (30, 128)]), polygon([(118, 118), (130, 118), (124, 128)])]
    return [body, screen] + knobs + antenna + legs


def hearts_row():  # 363.761 x 157.973
    return [heart(62, 22, 114, 108), heart(181.9, 4, 136, 150), heart(301.8, 22, 114, 108)]


def rips():  # 315.211 x 157.973: a torn strip of paper
    top = [(4 + i * 15.3, 18 + (8 if i % 2 else 0)) for i in range(21)]
    bottom = [(311 - i * 15.3, 132 + (8 if i % 2 else 0)) for i in range(21)]
    left = [(4, 18), (12, 48), (2, 76), (14, 104), (4, 132)]
    return [polygon(top + [(311, 26), (303, 60), (313, 92), (305, 124)] + bottom + [(12, 104), (2, 76), (12, 46)])]


def butterfly():  # 168.79 x 157.973
    cx = 84.4
    upper = Contour((cx - 4, 70))
    upper.curve((cx - 30, 20), (cx - 78, -4), (cx - 80, 30)).curve((cx - 82, 60), (cx - 50, 78), (cx - 4, 76))
    lower = Contour((cx - 4, 80))
    lower.curve((cx - 50, 84), (cx - 70, 120), (cx - 56, 140)).curve((cx - 40, 160), (cx - 12, 130), (cx - 4, 90))
    wings = [upper.oriented(), lower.oriented()]
    wings += [w.mapped(mirror_x(cx)).reversed() for w in wings]
    body = ellipse(cx, 86, 7, 46)
    antennae = stroke(bezier_points((cx - 2, 44), (cx - 6, 26), (cx - 18, 14), (cx - 26, 8), 10), 4) + \
        stroke(bezier_points((cx + 2, 44), (cx + 6, 26), (cx + 18, 14), (cx + 26, 8), 10), 4)
    return [w.oriented() for w in wings] + [body] + antennae


def crab():  # 160.792 x 130.372
    cx = 80.4
    body = ellipse(cx, 78, 46, 30)
    eyes = [circle(cx - 14, 42, 7), circle(cx + 14, 42, 7)]
    stalks = [rect(cx - 16, 46, 4, 8), rect(cx + 12, 46, 4, 8)]
    claw_l = Contour((20, 12))
    claw_l.curve((4, 16), (2, 40), (18, 50)).line((26, 40)).curve((18, 34), (18, 24), (30, 22)).line((20, 12))
    arm_l = stroke(bezier_points((22, 46), (26, 60), (34, 66), (40, 70), 8), 8)
    legs = []
    for k, y in enumerate((86, 96, 106)):
        legs += stroke([(cx - 44, y), (cx - 60 - k * 3, y + 8), (cx - 64 - k * 3, y + 18)], 5)
        legs += stroke([(cx + 44, y), (cx + 60 + k * 3, y + 8), (cx + 64 + k * 3, y + 18)], 5)
    claws = [claw_l.oriented(), claw_l.mapped(mirror_x(cx)).reversed().oriented()]
    arms = arm_l + [c.mapped(mirror_x(cx)).reversed() for c in arm_l]
    return [body] + eyes + stalks + claws + arms + legs


def fish():  # 186.396 x 130.372
    body = Contour((6, 65))
    body.curve((30, 20), (100, 10), (140, 60))
    body.line((180, 20))
    body.curve((172, 50), (172, 80), (180, 110))
    body.line((140, 70))
    body.curve((100, 120), (30, 110), (6, 65))
    eye = circle(40, 56, 8, hole=True)
    gill = stroke(arc_points(40, 65, 30, 30, -30, 30, 5), 5)
    return [body.oriented(), eye] + [g.reversed() for g in gill]


def urchin():  # 108.013 x 130.372: a spiky chestnut burr
    return [burst(54, 65.2, 18, 52, 62, 36, 44, rot=-90)]


def phone():  # 100.957 x 157.973
    body = round_rect(6, 4, 89, 150, 16)
    screen = rect(14, 24, 73, 106, hole=True)
    button = circle(50.5, 142, 6, hole=True)
    speaker = round_rect(38, 12, 25, 4, 2, hole=True)
    return [body, screen, button, speaker]


def shake():  # 77.591 x 157.973: a phone being shaken
    body = round_rect(18, 24, 41.6, 110, 9).mapped(rotate_about(38.8, 79, -12))
    screen = rect(23, 36, 31.6, 80, hole=True).mapped(rotate_about(38.8, 79, -12))
    marks = stroke(arc_points(38.8, 79, 34, 76, 200, 240, 4), 5) + stroke(arc_points(38.8, 79, 34, 76, 20, 60, 4), 5)
    return [body, screen] + marks


def quilt_banner():  # 369.165 x 157.973: a patchwork quilt
    top = [(4 + i * 18.06, 12 + 8 * math.sin(i * 0.9)) for i in range(21)]
    bottom = [(365.2 - i * 18.06, 146 + 8 * math.sin(i * 0.9 + 1)) for i in range(21)]
    quilt = polygon(top + bottom)
    patches = []
    for i in range(8):
        for j in range(3):
            if (i + j) % 2 == 0:
                patches.append(round_rect(26 + i * 40, 36 + j * 34, 30, 26, 4, hole=True))
    return [quilt] + patches


def pumpkin_body(cx, top, w, h):
    """A pumpkin of three lobes with a stem; the body is one outline."""
    c = Contour((cx, top + 0.18 * h))
    y0 = top + 0.18 * h
    b = top + h
    c.curve((cx + 0.12 * w, top + 0.08 * h), (cx + 0.33 * w, top + 0.08 * h), (cx + 0.4 * w, top + 0.18 * h))
    c.curve((cx + 0.52 * w, top + 0.26 * h), (cx + 0.54 * w, b - 0.18 * h), (cx + 0.38 * w, b - 0.05 * h))
    c.curve((cx + 0.3 * w, b + 0.01 * h), (cx + 0.18 * w, b - 0.02 * h), (cx + 0.12 * w, b - 0.04 * h))
    c.curve((cx + 0.05 * w, b), (cx - 0.05 * w, b), (cx - 0.12 * w, b - 0.04 * h))
    c.curve((cx - 0.18 * w, b - 0.02 * h), (cx - 0.3 * w, b + 0.01 * h), (cx - 0.38 * w, b - 0.05 * h))
    c.curve((cx - 0.54 * w, b - 0.18 * h), (cx - 0.52 * w, top + 0.26 * h), (cx - 0.4 * w, top + 0.18 * h))
    c.curve((cx - 0.33 * w, top + 0.08 * h), (cx - 0.12 * w, top + 0.08 * h), (cx, y0))
    stem = Contour((cx - 0.05 * w, top + 0.16 * h))
    stem.curve((cx - 0.05 * w, top + 0.06 * h), (cx - 0.02 * w, top), (cx + 0.1 * w, top))
    stem.line((cx + 0.1 * w, top + 0.05 * h)).curve((cx + 0.04 * w, top + 0.06 * h), (cx + 0.04 * w, top + 0.1 * h),
                                                     (cx + 0.05 * w, top + 0.16 * h))
    return [c.oriented(), stem.oriented()]


def pumpkin():  # 176.416 x 157.973
    body = pumpkin_body(88.2, 2, 168, 154)
    ribs = [stroke(bezier_points((88.2 + dx, 40), (88.2 + dx * 1.6, 70), (88.2 + dx * 1.6, 110), (88.2 + dx, 140), 16),
                   4) for dx in (-30, 30)]
    return body + [r.reversed() for rib in ribs for r in rib]


def apple():  # 105.852 x 130.372
    c = Contour((52.9, 40))
    c.curve((70, 26), (104, 30), (102, 70))
    c.curve((100, 104), (80, 128), (66, 126))
    c.curve((58, 125), (48, 125), (40, 126))
    c.curve((26, 128), (4, 104), (4, 70))
    c.curve((2, 30), (36, 26), (52.9, 40))
    stem = stroke(bezier_points((52, 40), (52, 28), (54, 16), (58, 8), 10), 6)
    leaf = Contour((58, 22))
    leaf.curve((64, 4), (84, 2), (94, 6)).curve((88, 20), (72, 28), (58, 22))
    return [c.oriented(), leaf.oriented()] + stem


def arrow():  # 86.594 x 130.372: a bold arrow pointing up
    return [rounded_polygon([(43.3, 4), (84, 54), (60, 54), (60, 126), (26.6, 126), (26.6, 54), (2.6, 54)], 5)]


def lock():  # 102.884 x 130.372
    body = round_rect(4, 52, 94.9, 74, 10)
    keyhole = Contour((51.4, 72))
    keyhole.arc(51.4, 80, 8, 8, 270, 270 + 360)
    key = [circle(51.4, 80, 9, hole=True), polygon([(46, 84), (57, 84), (59, 110), (44, 110)], hole=True)]
    shackle = stroke(arc_points(51.4, 44, 30, 34, 180, 360, 5), 12, cap='butt')
    shackle_legs = [rect(15.4, 44, 12, 10), rect(75.4, 44, 12, 10)]
    return [body] + key + shackle + shackle_legs


def big_cloud():  # 199.538 x 130.372
    return [bumpy(99.8, 70, 80, 42, 11, 0.3, rot=-110, power=2.6)]


def fire():
    c = Contour((78, 152))
    c.curve((36, 152), (14, 120), (22, 84))
    c.curve((28, 60), (44, 50), (46, 30))
    c.curve((60, 44), (62, 60), (60, 70))
    c.curve((72, 50), (80, 26), (72, 4))
    c.curve((110, 24), (126, 56), (122, 80))
    c.curve((130, 72), (134, 62), (132, 52))
    c.curve((150, 76), (148, 120), (128, 138))
    c.curve((116, 148), (98, 152), (78, 152))
    inner = Contour((78, 140))
    inner.curve((58, 140), (50, 124), (56, 108)).curve((62, 96), (72, 90), (74, 76)).curve((92, 90), (104, 110), (98, 126))
    inner.curve((94, 136), (88, 140), (78, 140))
    return [c.oriented(), inner.oriented(False)]


def bomb():
    body = circle(66, 96, 56)
    cap = rect(84, 30, 28, 22).mapped(rotate_about(98, 41, 40))
    fuse = stroke(bezier_points((106, 30), (114, 14), (128, 14), (134, 24), 12), 6)
    spark = star(140, 20, 8, 16, 6, rot=-90)
    shine = stroke(arc_points(66, 96, 40, 40, 200, 250, 5), 8)
    return [body, cap] + fuse + [spark] + [s.reversed() for s in shine]


def star2():
    return [star(78, 78, 6, 76, 44, rot=-90, round_r=5), star(78, 78, 6, 34, 20, rot=-90, hole=True)]


def cup():
    body = Contour((20, 60))
    body.line((116, 60)).line((112, 124)).curve((110, 140), (100, 148), (86, 148)).line((50, 148))
    body.curve((36, 148), (26, 140), (24, 124)).line((20, 60))
    handle = stroke(arc_points(116, 94, 24, 22, -80, 80, 6), 10)
    steam = []
    for x in (44, 68, 92):
        steam += stroke(bezier_points((x, 50), (x - 10, 36), (x + 10, 24), (x, 8), 14), 6)
    saucer = round_rect(4, 146, 148, 8, 4)
    return [body.oriented(), saucer] + handle + steam


SYMBOLIC = {
    38: mouse, 39: event, 40: sakura, 41: tulip, 42: clover, 43: heart_big, 44: broken_heart, 45: star_big,
    46: crown, 47: pin, 48: light, 49: close_mark, 50: hand, 51: left_hand, 52: foot, 53: left_foot,
    54: note_paper, 55: mask, 56: idea_bulb, 57: party_balloon, 58: slide, 59: tv, 60: hearts_row, 61: rips,
    62: butterfly, 63: crab, 64: fish, 65: urchin, 66: phone, 67: shake, 68: quilt_banner, 69: pumpkin,
    70: apple, 71: arrow, 72: lock, 73: big_cloud, 74: fire, 75: bomb, 76: star2, 77: cup,
}
