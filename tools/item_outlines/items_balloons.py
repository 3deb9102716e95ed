"""Balloon bodies (types 1-13) and the empty text box (type 0)."""
import math
from shapes import *


def speech():  # types 1 and 2: a full, slightly square oval
    c = Contour((154.5, 58.5))
    k = 0.66  # squarer than a true ellipse, so the text area sits well inside
    cx, cy, rx, ry = 78.5, 58.5, 76, 56
    c.curve((cx + rx, cy + ry * k), (cx + rx * k, cy + ry), (cx, cy + ry))
    c.curve((cx - rx * k, cy + ry), (cx - rx, cy + ry * k), (cx - rx, cy))
    c.curve((cx - rx, cy - ry * k), (cx - rx * k, cy - ry), (cx, cy - ry))
    c.curve((cx + rx * k, cy - ry), (cx + rx, cy - ry * k), (cx + rx, cy))
    return [c.oriented()]


def thought():
    return [bumpy(79.5, 58.5, 68, 47, 13, 0.2, power=3.2)]


def whisper():
    return [round_rect(3, 4, 151, 109, 36)]


def exclaim():
    jit = [1.0, 1, 0.9, 1, 1.05, 1, 0.92, 1, 1.0, 1, 0.88, 1, 1.04, 1, 0.95, 1]
    return [burst(80, 58.5, 16, 78, 57, 60, 33, rot=-80, jitter=jit)]


def media():
    # a screen-like frame with a small notch at the top edge
    return [rounded_polygon([(3, 8), (70, 8), (78.5, 2), (87, 8), (154, 8), (154, 113), (3, 113)], 6)]


def sentence():
    return [round_rect(2, 2, 153, 113, 4)]


def cartoon():
    return [round_rect(3, 3, 104, 134, 26)]


def comma():
    # a round body that trails off into a comma's tail at the lower left
    cx, cy, r = 68, 62, 62
    start = (cx + r * math.cos(math.radians(142)), cy + r * math.sin(math.radians(142)))
    c = Contour(start)
    c.arc(cx, cy, r, r, 142, 465)
    c.curve((44, 126), (24, 132), (4, 132))
    c.curve((18, 124), (22, 116), start)
    return [c.oriented()]


def idea():
    # a light-bulb outline: a round head on a short neck and base
    c = Contour((67 + 62 * math.cos(math.radians(118)), 62 + 62 * math.sin(math.radians(118))))
    c.arc(67, 62, 62, 62, 118, 422)
    c.line((95, 124)).line((95, 131)).line((39, 131)).line((39, 124))
    return [c.oriented()]


def upset():
    jit = [1, 1, 0.86, 1, 1.06, 1, 0.93, 1, 1, 1, 0.9, 1, 1.04, 1]
    return [burst(67, 67, 14, 66, 66, 54, 54, rot=-90, jitter=jit)]


def billboard():
    board = round_rect(4, 3, 149, 90, 5)
    return [board, rect(30, 93, 9, 22), rect(118, 93, 9, 22)]


NOTICE = "M152.668,114.582H4.168V29.277l148.5-27.945V114.582z"

BALLOONS = {
    1: speech, 3: thought, 4: whisper, 5: exclaim, 6: media, 7: sentence, 8: cartoon,
    9: comma, 10: idea, 11: upset, 12: billboard,
}
