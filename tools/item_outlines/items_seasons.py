"""Seasonal stickers (types 78-105): Halloween and Christmas, each in a 156 x 156 view box."""
import math
from shapes import *
from items_emotional import cloud, sparkle
from items_symbolic import pumpkin_body


def _lantern(face):
    return pumpkin_body(78, 2, 150, 150) + face


def tri(a, b, c):
    return polygon([a, b, c], hole=True)


def pumpkin1():  # triangle eyes, toothy grin
    mouth = polygon([(34, 100), (52, 108), (60, 100), (70, 110), (78, 102), (86, 110), (96, 100), (104, 108),
                     (122, 100), (110, 124), (96, 130), (78, 134), (60, 130), (46, 124)], hole=True)
    return _lantern([tri((40, 82), (66, 82), (53, 58)), tri((90, 82), (116, 82), (103, 58)), tri((70, 94), (86, 94), (78, 84)),
                     mouth])


def pumpkin2():  # round eyes, round surprised mouth
    return _lantern([circle(54, 72, 13, hole=True), circle(102, 72, 13, hole=True), ellipse(78, 112, 16, 20, hole=True)])


def pumpkin3():  # angry slanted eyes, zigzag mouth
    mouth = polygon([(36, 104), (50, 98), (60, 110), (70, 98), (78, 110), (86, 98), (96, 110), (106, 98), (120, 104),
                     (110, 122), (46, 122)], hole=True)
    return _lantern([polygon([(36, 64), (68, 78), (40, 86)], hole=True), polygon([(120, 64), (116, 86), (88, 78)], hole=True),
                     mouth])


def pumpkin4():  # happy closed eyes, big smile
    eye_l = stroke(arc_points(54, 80, 14, 12, 200, 340, 10), 6)
    eye_r = stroke(arc_points(102, 80, 14, 12, 200, 340, 10), 6)
    smile = Contour((36, 98))
    smile.curve((60, 110), (96, 110), (120, 98)).curve((114, 126), (96, 136), (78, 136)).curve((60, 136), (42, 126), (36, 98))
    return _lantern([c.reversed() for c in eye_l + eye_r] + [smile.oriented(False)])


def rip():  # a tombstone with a cross
    stone = Contour((24, 140))
    stone.line((24, 60)).curve((24, 20), (52, 6), (78, 6)).curve((104, 6), (132, 20), (132, 60)).line((132, 140))
    cross = polygon([(72, 34), (84, 34), (84, 52), (100, 52), (100, 64), (84, 64), (84, 100), (72, 100), (72, 64),
                     (56, 64), (56, 52), (72, 52)], hole=True)
    ground = Contour((4, 152))
    ground.curve((20, 134), (50, 136), (78, 138)).curve((106, 136), (136, 134), (152, 152))
    return [stone.oriented(), cross, ground.oriented()]


def witch_cap():
    hat = Contour((34, 112))
    hat.curve((50, 90), (56, 60), (66, 36)).curve((76, 14), (100, 2), (126, 10))
    hat.curve((104, 16), (96, 40), (100, 70)).curve((102, 90), (110, 104), (122, 112)).line((34, 112))
    brim = ellipse(78, 120, 74, 18)
    band = rect(44, 98, 68, 10, hole=True)
    return [hat.oriented(), brim, band]


def bat(cx, cy, s):
    c = Contour((cx, cy - 6 * s))
    c.line((cx + 4 * s, cy - 14 * s)).line((cx + 6 * s, cy - 6 * s))
    c.curve((cx + 20 * s, cy - 16 * s), (cx + 36 * s, cy - 18 * s), (cx + 48 * s, cy - 8 * s))
    c.curve((cx + 40 * s, cy - 4 * s), (cx + 38 * s, cy + 2 * s), (cx + 40 * s, cy + 8 * s))
    c.curve((cx + 32 * s, cy + 2 * s), (cx + 24 * s, cy + 4 * s), (cx + 20 * s, cy + 12 * s))
    c.curve((cx + 14 * s, cy + 6 * s), (cx + 8 * s, cy + 8 * s), (cx, cy + 16 * s))
    c.curve((cx - 8 * s, cy + 8 * s), (cx - 14 * s, cy + 6 * s), (cx - 20 * s, cy + 12 * s))
    c.curve((cx - 24 * s, cy + 4 * s), (cx - 32 * s, cy + 2 * s), (cx - 40 * s, cy + 8 * s))
    c.curve((cx - 38 * s, cy + 2 * s), (cx - 40 * s, cy - 4 * s), (cx - 48 * s, cy - 8 * s))
    c.curve((cx - 36 * s, cy - 18 * s), (cx - 20 * s, cy - 16 * s), (cx - 6 * s, cy - 6 * s))
    c.line((cx - 4 * s, cy - 14 * s)).line((cx, cy - 6 * s))
    return c.oriented()


def bats():
    return [bat(62, 98, 1.25), bat(120, 34, 0.72), bat(44, 30, 0.5)]


def horror_house():
    house = polygon([(14, 152), (14, 78), (4, 78), (60, 30), (84, 50), (84, 18), (92, 4), (100, 18), (100, 64),
                     (152, 64), (152, 78), (142, 78), (142, 152)])
    windows = [round_rect(30, 92, 18, 22, 9, hole=True), round_rect(66, 92, 18, 22, 9, hole=True),
               rect(110, 90, 18, 18, hole=True), circle(60, 62, 7, hole=True), rect(88, 28, 8, 14, hole=True)]
    door = Contour((96, 152))
    door.line((96, 128)).arc(110, 128, 14, 14, 180, 360).line((124, 152))
    return [house] + windows + [door.oriented(False)]


def witch():  # a witch flying on her broom
    broom = stroke([(6, 120), (112, 96)], 6)
    bristles = polygon([(108, 96), (150, 72), (154, 92), (152, 114), (112, 106)])
    cloak = polygon([(38, 114), (64, 60), (94, 104), (120, 110), (70, 116)])
    head = circle(66, 52, 13)
    hat = polygon([(46, 46), (86, 46), (70, 34), (88, 4), (60, 32)])
    hat_brim = ellipse(66, 44, 26, 5)
    return broom + [bristles, cloak, head, hat_brim, hat]


def dracula():
    collar_l = polygon([(8, 150), (22, 62), (60, 120)])
    collar_r = polygon([(148, 150), (96, 120), (134, 62)])
    head = Contour((78, 30))
    head.line((92, 12)).curve((116, 14), (128, 40), (126, 70)).curve((124, 110), (100, 140), (78, 144))
    head.curve((56, 140), (32, 110), (30, 70)).curve((28, 40), (40, 14), (64, 12)).line((78, 30))
    eyes = [polygon([(48, 70), (70, 76), (52, 82)], hole=True), polygon([(108, 70), (104, 82), (86, 76)], hole=True)]
    mouth = polygon([(58, 106), (98, 106), (92, 114), (88, 122), (84, 114), (72, 114), (68, 122), (64, 114)], hole=True)
    return [collar_l, collar_r, head.oriented()] + eyes + [mouth]


def reaper():
    cloak = Contour((78, 8))
    cloak.curve((110, 8), (124, 40), (120, 80)).curve((118, 110), (126, 134), (134, 152))
    cloak.line((28, 152)).curve((36, 134), (40, 110), (38, 80)).curve((34, 40), (48, 8), (78, 8))
    face = ellipse(80, 52, 18, 24, hole=True)
    staff = stroke([(136, 152), (140, 18)], 7)
    blade = Contour((140, 14))
    blade.curve((110, 0), (60, 10), (36, 34)).curve((70, 22), (110, 22), (140, 30)).line((140, 14))
    return [cloak.oriented(), face] + staff + [blade.oriented()]


def casper():
    ghost = Contour((20, 150))
    ghost.line((20, 70)).curve((20, 30), (46, 6), (78, 6)).curve((110, 6), (136, 30), (136, 70)).line((136, 150))
    for k in range(4):
        x0 = 136 - k * 29
        ghost.curve((x0 - 8, 138), (x0 - 20, 138), (x0 - 29, 150) if k < 3 else (20, 150))
    eyes = [ellipse(60, 62, 8, 12, hole=True), ellipse(96, 62, 8, 12, hole=True)]
    mouth = ellipse(78, 96, 12, 9, hole=True)
    arms = [polygon([(20, 84), (4, 100), (20, 104)]), polygon([(136, 84), (136, 104), (152, 100)])]
    return [ghost.oriented()] + eyes + [mouth] + arms


def snowman():
    head = circle(78, 44, 26)
    body = circle(78, 112, 40)
    hat = [rect(58, 2, 40, 20), rect(50, 20, 56, 6)]
    eyes = [circle(70, 42, 3.5, hole=True), circle(86, 42, 3.5, hole=True)]
    buttons = [circle(78, y, 4, hole=True) for y in (96, 112, 128)]
    arms = stroke([(42, 100), (22, 84), (10, 86)], 5) + stroke([(114, 100), (134, 84), (146, 78)], 5)
    return [body, head] + hat + eyes + buttons + arms


def snowflake(cx, cy, r, w):
    out = []
    for k in range(6):
        rot = rotate_about(cx, cy, k * 60)
        arm = stroke([(cx, cy), (cx, cy - r)], w)
        out += [c.mapped(rot) for c in arm]
        for t, b in ((0.5, 0.32), (0.75, 0.22)):
            y = cy - r * t
            out += [c.mapped(rot) for c in stroke([(cx - r * b, y - r * b), (cx, y), (cx + r * b, y - r * b)], w * 0.8)]
    return out


def snow_cloud():
    flakes = [sparkle(40, 128, 20, 0.3), sparkle(78, 138, 16, 0.3), sparkle(116, 126, 20, 0.3)]
    return [cloud(78, 52, 152, 92)] + flakes


def snow_crystal():
    return snowflake(78, 78, 70, 9)


def rudolf():
    head = Contour((78, 150))
    head.curve((56, 150), (50, 130), (52, 110)).curve((54, 90), (44, 70), (56, 56)).curve((64, 48), (92, 48), (100, 56))
    head.curve((112, 70), (102, 90), (104, 110)).curve((106, 130), (100, 150), (78, 150))
    antlers = stroke(bezier_points((60, 56), (40, 40), (30, 20), (20, 6), 16), 7) + stroke([(38, 30), (14, 34)], 6) + \
        stroke(bezier_points((96, 56), (116, 40), (126, 20), (136, 6), 16), 7) + stroke([(118, 30), (142, 34)], 6)
    ears = [ellipse(42, 74, 14, 7).mapped(rotate_about(42, 74, -20)), ellipse(114, 74, 14, 7).mapped(rotate_about(114, 74, 20))]
    nose = circle(78, 132, 15)
    eyes = [circle(68, 84, 5, hole=True), circle(88, 84, 5, hole=True)]
    return [head.oriented()] + eyes + [nose] + antlers + ears


def xpenguin():
    body = Contour((78, 40))
    body.curve((112, 40), (128, 90), (120, 130)).curve((116, 146), (96, 150), (78, 150))
    body.curve((60, 150), (40, 146), (36, 130)).curve((28, 90), (44, 40), (78, 40))
    belly = ellipse(78, 108, 26, 34, hole=True)
    eyes = [circle(68, 64, 4, hole=True), circle(88, 64, 4, hole=True)]
    beak = polygon([(70, 74), (86, 74), (78, 84)])
    hat = Contour((44, 46))
    hat.curve((54, 20), (90, 4), (120, 14)).curve((136, 20), (140, 34), (142, 42)).line((112, 30)).curve((106, 40), (110, 46), (112, 46))
    hat.line((44, 46))
    pompom = circle(142, 44, 10)
    feet = [ellipse(62, 150, 14, 5), ellipse(94, 150, 14, 5)]
    flippers = [polygon([(38, 86), (18, 118), (36, 112)]), polygon([(118, 86), (120, 112), (138, 118)])]
    return [body.oriented(), belly] + eyes + [beak, hat.oriented(), pompom] + feet + flippers


def santa_face():
    face = circle(78, 82, 40)
    beard = Contour((30, 90))
    beard.curve((40, 110), (60, 110), (78, 104)).curve((96, 110), (116, 110), (126, 90))
    beard.curve((132, 130), (104, 154), (78, 154)).curve((52, 154), (24, 130), (30, 90))
    hat = Contour((34, 56))
    hat.curve((40, 20), (80, 2), (118, 12)).curve((132, 16), (140, 28), (142, 40)).line((122, 40)).line((122, 56)).line((34, 56))
    brim = round_rect(28, 50, 100, 14, 7)
    pompom = circle(140, 40, 12)
    eyes = [circle(64, 78, 5, hole=True), circle(92, 78, 5, hole=True)]
    mouth = ellipse(78, 118, 9, 6, hole=True)
    return [face, beard.oriented(), mouth, hat.oriented(), brim, pompom] + eyes


def santa():
    body = Contour((78, 66))
    body.curve((108, 66), (124, 96), (124, 130)).line((124, 140)).line((32, 140)).line((32, 130)).curve((32, 96), (48, 66), (78, 66))
    belt = rect(32, 112, 92, 10, hole=True)
    head = circle(78, 46, 20)
    hat = polygon([(56, 36), (100, 36), (112, 10), (80, 4)])
    pompom = circle(114, 10, 7)
    beard = Contour((58, 50))
    beard.curve((64, 58), (92, 58), (98, 50)).curve((104, 66), (92, 78), (78, 78)).curve((64, 78), (52, 66), (58, 50))
    boots = [round_rect(38, 140, 30, 14, 6), round_rect(88, 140, 30, 14, 6)]
    return [body.oriented(), belt, head, hat, pompom, beard.oriented()] + boots


def xtree():
    tiers = [polygon([(78, 14), (110, 54), (46, 54)]), polygon([(78, 38), (122, 90), (34, 90)]),
             polygon([(78, 70), (140, 130), (16, 130)])]
    trunk = rect(68, 130, 20, 22)
    top = star(78, 14, 5, 14, 6)
    balls = [circle(x, y, 5, hole=True) for x, y in ((66, 48), (94, 80), (60, 84), (50, 120), (84, 118), (110, 122))]
    return tiers + [trunk, top] + balls


def holly_leaf(cx, cy, angle):
    pts = [(0, -4), (10, -14), (22, -8), (32, -18), (44, -10), (56, -18), (64, 0), (56, 18), (44, 10), (32, 18), (22, 8),
           (10, 14), (0, 4)]
    leaf = polygon([(cx + x, cy + y) for x, y in pts])
    vein = rect(cx + 8, cy - 1.5, 46, 3, hole=True)
    rot = rotate_about(cx, cy, angle)
    return [leaf.mapped(rot), vein.mapped(rot)]


def xleaf():
    return holly_leaf(70, 92, 200) + holly_leaf(86, 92, -20) + holly_leaf(78, 86, -95) + \
        [circle(70, 104, 12), circle(92, 108, 12), circle(80, 124, 12)]


def xstar():
    pts = []
    for i in range(16):
        a = math.radians(-90 + i * 22.5)
        if i % 2:
            r = 18
        elif i in (0, 8):
            r = 76 if i == 8 else 50
        elif i in (4, 12):
            r = 50
        else:
            r = 30
        pts.append((78 + r * math.cos(a), 72 + r * math.sin(a)))
    pts = [(x, min(y, 152)) for x, y in pts]
    return [polygon(pts)]


def bell(cx, top, s, tilt):
    c = Contour((cx, top))
    c.curve((cx + 22 * s, top), (cx + 26 * s, top + 20 * s), (cx + 28 * s, top + 40 * s))
    c.curve((cx + 30 * s, top + 54 * s), (cx + 38 * s, top + 60 * s), (cx + 40 * s, top + 66 * s))
    c.line((cx - 40 * s, top + 66 * s))
    c.curve((cx - 38 * s, top + 60 * s), (cx - 30 * s, top + 54 * s), (cx - 28 * s, top + 40 * s))
    c.curve((cx - 26 * s, top + 20 * s), (cx - 22 * s, top), (cx, top))
    clapper = circle(cx, top + 72 * s, 8 * s)
    rot = rotate_about(cx, top, tilt)
    return [c.oriented().mapped(rot), clapper.mapped(rot)]


def xbell():
    bow = [ellipse(60, 22, 18, 10).mapped(rotate_about(60, 22, 20)), ellipse(96, 22, 18, 10).mapped(rotate_about(96, 22, -20)),
           circle(78, 24, 8)]
    return bell(54, 34, 0.92, 14) + bell(102, 34, 0.92, -14) + bow


def letter_strokes(ch, x, y, w, h):
    pts = {
        'X': [[(0, 0), (1, 1)], [(1, 0), (0, 1)]],
        'M': [[(0, 1), (0, 0), (0.5, 0.6), (1, 0), (1, 1)]],
        'A': [[(0, 1), (0.5, 0), (1, 1)], [(0.22, 0.62), (0.78, 0.62)]],
    }
    if ch == 'S':
        c = bezier_points((0.95, 0.12), (0.7, -0.08), (0.02, -0.04), (0.1, 0.28), 10)
        c += bezier_points((0.1, 0.28), (0.2, 0.55), (0.95, 0.42), (0.92, 0.74), 10)[1:]
        c += bezier_points((0.92, 0.74), (0.9, 1.05), (0.2, 1.08), (0.04, 0.86), 10)[1:]
        strokes = [c]
    else:
        strokes = pts[ch]
    return [[(x + px * w, y + py * h) for px, py in s] for s in strokes]


def xmas():
    out = []
    for k, ch in enumerate('XMAS'):
        for s in letter_strokes(ch, 12 + k * 36, 56, 26, 44):
            out += stroke(s, 9)
    ribbon = round_rect(2, 40, 152, 76, 14)
    return [ribbon] + [c.reversed() for c in out]


def xgift():
    box = rect(14, 62, 128, 90)
    lid = rect(6, 44, 144, 20)
    ribbon_v = rect(68, 44, 20, 108, hole=True)
    bow_l = Contour((78, 44))
    bow_l.curve((60, 10), (24, 14), (36, 36)).curve((44, 46), (60, 46), (78, 44))
    bow_r = bow_l.mapped(mirror_x(78)).reversed()
    return [box, lid, ribbon_v, bow_l.oriented(), bow_r.oriented()]


def xstaff():
    pts = arc_points(98, 44, 30, 30, 180, 360, 6) + [(128, 60)]
    pts = list(reversed([(68, 142)] + pts))
    outline = stroke(list(reversed(pts)), 22)
    stripes = []
    for y in (130, 104, 78):
        stripes.append(polygon([(60, y), (76, y - 10), (76, y - 2), (60, y + 8)], hole=True))
    return outline + stripes


def xcap():
    hat = Contour((18, 112))
    hat.curve((26, 60), (60, 20), (104, 18)).curve((130, 18), (146, 40), (142, 70)).line((128, 66))
    hat.curve((126, 50), (120, 44), (110, 46)).curve((116, 66), (124, 90), (132, 112)).line((18, 112))
    brim = round_rect(8, 108, 134, 30, 15)
    pompom = circle(136, 78, 16)
    return [hat.oriented(), brim, pompom]


def xcap2():  # a long elf cap drooping to the side
    hat = Contour((28, 118))
    hat.curve((30, 80), (48, 40), (84, 24)).curve((112, 12), (136, 26), (146, 56)).curve((150, 76), (140, 98), (134, 110))
    hat.curve((128, 80), (116, 60), (104, 58)).curve((112, 80), (118, 100), (120, 118)).line((28, 118))
    brim = polygon([(18, 112), (130, 112), (136, 128), (124, 142), (112, 130), (100, 144), (88, 130), (76, 144), (64, 130),
                    (52, 144), (40, 130), (28, 142), (12, 128)])
    bell_tip = circle(136, 118, 10)
    return [hat.oriented(), brim, bell_tip]


SEASONS = {
    78: pumpkin1, 79: pumpkin2, 80: pumpkin3, 81: pumpkin4, 82: rip, 83: witch_cap, 84: bats, 85: horror_house,
    86: witch, 87: dracula, 88: reaper, 89: casper, 90: snowman, 91: snow_cloud, 92: snow_crystal, 93: rudolf,
    94: xpenguin, 95: santa_face, 96: santa, 97: xtree, 98: xleaf, 99: xstar, 100: xbell, 101: xmas, 102: xgift,
    103: xstaff, 104: xcap, 105: xcap2,
}
