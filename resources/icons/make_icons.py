#!/usr/bin/env python3
"""Draws the program's own icons and pictures as PNG files (standard library
only). Run it from anywhere; it writes beside itself:

    python3 resources/icons/make_icons.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # supersampling for smooth edges

# A 5 x 7 pixel font for the few letters and digits the pictures carry.
FONT = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    'W': ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    'P': ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    ' ': ["00000"] * 7,
    '.': ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
}


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.W, self.H = w * SS, h * SS
        self.px = [list(bg) for _ in range(self.W * self.H)]

    def _blend(self, i, color):
        r, g, b, a = color
        dst = self.px[i]
        if a >= 255:
            dst[0], dst[1], dst[2], dst[3] = r, g, b, 255
            return
        fa = a / 255.0
        da = dst[3] / 255.0
        oa = fa + da * (1 - fa)
        if oa <= 0:
            return
        for k, c in enumerate((r, g, b)):
            dst[k] = int((c * fa + dst[k] * da * (1 - fa)) / oa)
        dst[3] = int(oa * 255)

    def fill(self, inside, color, box=None):
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        for Y in range(max(0, int(y0 * SS)), min(self.H, int(math.ceil(y1 * SS)))):
            y = (Y + 0.5) / SS
            for X in range(max(0, int(x0 * SS)), min(self.W, int(math.ceil(x1 * SS)))):
                if inside((X + 0.5) / SS, y):
                    self._blend(Y * self.W + X, color)

    def rect(self, x0, y0, x1, y1, color, radius=0.0):
        def inside(x, y):
            if radius <= 0:
                return x0 <= x < x1 and y0 <= y < y1
            cx = min(max(x, x0 + radius), x1 - radius)
            cy = min(max(y, y0 + radius), y1 - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
        self.fill(inside, color, (x0, y0, x1, y1))

    def circle(self, cx, cy, r, color):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color, (cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r, width, color):
        self.fill(lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color,
                  (cx - r, cy - r, cx + r, cy + r))

    def line(self, x0, y0, x1, y1, width, color):
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1.0
        half = width / 2.0

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            px, py = x0 + t * dx, y0 + t * dy
            return (x - px) ** 2 + (y - py) ** 2 <= half * half
        self.fill(inside, color, (min(x0, x1) - half, min(y0, y1) - half, max(x0, x1) + half, max(y0, y1) + half))

    def polygon(self, points, color):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]

        def inside(x, y):
            n, c = len(points), False
            j = n - 1
            for i in range(n):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        self.fill(inside, color, (min(xs), min(ys), max(xs), max(ys)))

    def text(self, x, y, s, scale, color):
        for ch in s:
            rows = FONT.get(ch.upper(), FONT[' '])
            for ry, row in enumerate(rows):
                for rx, bit in enumerate(row):
                    if bit == '1':
                        self.rect(x + rx * scale, y + ry * scale, x + (rx + 1) * scale, y + (ry + 1) * scale, color)
            x += 6 * scale

    def save(self, name):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                acc = [0, 0, 0, 0]
                for sy in range(SS):
                    for sx in range(SS):
                        p = self.px[(y * SS + sy) * self.W + x * SS + sx]
                        a = p[3]
                        acc[0] += p[0] * a
                        acc[1] += p[1] * a
                        acc[2] += p[2] * a
                        acc[3] += a
                n = SS * SS
                a = acc[3]
                if a:
                    raw += bytes((acc[0] // a, acc[1] // a, acc[2] // a, a // n))
                else:
                    raw += bytes((0, 0, 0, 0))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(png)


BLUE = (30, 90, 170, 255)
DARK = (40, 40, 48, 255)
WHITE = (255, 255, 255, 255)
RED = (200, 40, 40, 255)
GREEN = (30, 140, 60, 255)
AMBER = (235, 170, 20, 255)
GREY = (120, 120, 128, 255)


def program_icon(size=48):
    c = Canvas(size, size)
    s = size / 48.0
    c.rect(2 * s, 2 * s, 46 * s, 46 * s, BLUE, 8 * s)
    # a bar over two uprights (a jump) above a landing line
    c.line(12 * s, 14 * s, 12 * s, 36 * s, 3.5 * s, WHITE)
    c.line(36 * s, 14 * s, 36 * s, 36 * s, 3.5 * s, WHITE)
    c.line(8 * s, 18 * s, 40 * s, 18 * s, 3 * s, AMBER)
    c.line(8 * s, 40 * s, 40 * s, 40 * s, 2.5 * s, WHITE)
    c.circle(24 * s, 28 * s, 4 * s, WHITE)
    return c


def question(size=32):
    c = Canvas(size, size)
    c.circle(16, 16, 15, BLUE)
    c.ring(16, 12, 6, 3, WHITE)
    c.rect(8, 6, 16, 14, BLUE)  # opens the ring on the lower left
    c.rect(8, 12, 13, 18, BLUE)
    c.line(16, 18, 16, 21, 3, WHITE)
    c.circle(16, 25.5, 2, WHITE)
    return c


def warning(size=32):
    c = Canvas(size, size)
    c.polygon([(16, 2), (31, 29), (1, 29)], AMBER)
    c.line(16, 10, 16, 20, 3.5, DARK)
    c.circle(16, 25, 2.2, DARK)
    return c


def information(size=32):
    c = Canvas(size, size)
    c.circle(16, 16, 15, BLUE)
    c.circle(16, 9, 2.5, WHITE)
    c.line(16, 14, 16, 25, 4, WHITE)
    return c


def wait_picture(w=164, h=130):
    c = Canvas(w, h, (245, 246, 250, 255))
    c.rect(1, 1, w - 1, h - 1, (60, 100, 170, 255), 6)
    c.rect(3, 3, w - 3, h - 3, (245, 246, 250, 255), 5)
    # an hourglass
    cx = w / 2
    c.polygon([(cx - 18, 18), (cx + 18, 18), (cx + 3, 48), (cx + 18, 78), (cx - 18, 78), (cx - 3, 48)], BLUE)
    c.polygon([(cx - 12, 22), (cx + 12, 22), (cx, 42)], (250, 220, 120, 255))
    c.polygon([(cx - 13, 74), (cx + 13, 74), (cx, 60)], (250, 220, 120, 255))
    c.line(cx - 22, 17, cx + 22, 17, 3, DARK)
    c.line(cx - 22, 79, cx + 22, 79, 3, DARK)
    c.text(cx - 47, 94, "WAIT...", 2, DARK)
    return c


def splash(w=300, h=275):
    c = Canvas(w, h, (250, 250, 252, 255))
    c.rect(0, 0, w, 150, BLUE)
    # the field: a runway and a sand pit
    c.polygon([(0, 150), (w, 150), (w, 200), (0, 200)], (210, 120, 70, 255))
    c.rect(190, 160, 290, 195, (238, 214, 160, 255), 4)
    c.line(0, 175, 180, 175, 2, WHITE)
    # a jumper's arc
    for i in range(24):
        t = i / 23.0
        x = 60 + 170 * t
        y = 130 - 95 * math.sin(math.pi * t)
        c.circle(x, y, 2.2, (255, 255, 255, 200))
    c.circle(150, 36, 8, AMBER)
    c.text(24, 203, "TARSION", 3, DARK)
    c.line(10, 228, 290, 228, 1.5, GREY)
    return c


def tool(kind, size=64):
    c = Canvas(size, size)
    s = size / 64.0
    if kind == "back":
        c.polygon([(8 * s, 32 * s), (30 * s, 12 * s), (30 * s, 24 * s), (56 * s, 24 * s), (56 * s, 40 * s),
                   (30 * s, 40 * s), (30 * s, 52 * s)], BLUE)
    elif kind == "convert":
        c.polygon([(6 * s, 22 * s), (22 * s, 8 * s), (22 * s, 16 * s), (50 * s, 16 * s), (50 * s, 28 * s),
                   (22 * s, 28 * s), (22 * s, 36 * s)], GREEN)
        c.polygon([(58 * s, 42 * s), (42 * s, 28 * s), (42 * s, 36 * s), (14 * s, 36 * s), (14 * s, 48 * s),
                   (42 * s, 48 * s), (42 * s, 56 * s)], BLUE)
    elif kind == "send":
        c.rect(6 * s, 10 * s, 58 * s, 44 * s, DARK, 4 * s)
        c.rect(10 * s, 14 * s, 54 * s, 40 * s, (40, 160, 90, 255))
        c.text(14 * s, 20 * s, "8.25", 1.8 * s, WHITE)
        c.rect(26 * s, 44 * s, 38 * s, 52 * s, DARK)
        c.rect(16 * s, 52 * s, 48 * s, 56 * s, DARK)
    elif kind == "next":
        c.circle(22 * s, 16 * s, 8 * s, BLUE)
        c.rect(12 * s, 26 * s, 32 * s, 54 * s, BLUE, 6 * s)
        c.polygon([(38 * s, 24 * s), (58 * s, 40 * s), (38 * s, 56 * s)], GREEN)
    return c


def main_tool(kind, size=64):
    """The main window's toolbar: load an event, send a round, check in the
    whole round, add a flight, preferences."""
    c = Canvas(size, size)
    s = size / 64.0
    PAPER = (250, 250, 246, 255)
    if kind in ("load", "send"):
        # a sheet of results above an open tray, with an arrow into it or out of it
        c.rect(14 * s, 6 * s, 50 * s, 40 * s, GREY, 3 * s)
        c.rect(16 * s, 8 * s, 48 * s, 38 * s, PAPER, 2 * s)
        for y in (14, 20, 26, 32):
            c.line(20 * s, y * s, 44 * s, y * s, 2 * s, (150, 160, 175, 255))
        c.polygon([(4 * s, 40 * s), (14 * s, 40 * s), (20 * s, 48 * s), (44 * s, 48 * s), (50 * s, 40 * s),
                   (60 * s, 40 * s), (60 * s, 60 * s), (4 * s, 60 * s)], DARK)
        color = BLUE if kind == "load" else GREEN
        if kind == "load":
            c.rect(27 * s, 14 * s, 37 * s, 34 * s, color)
            c.polygon([(18 * s, 32 * s), (46 * s, 32 * s), (32 * s, 48 * s)], color)
        else:
            c.rect(27 * s, 22 * s, 37 * s, 44 * s, color)
            c.polygon([(18 * s, 24 * s), (46 * s, 24 * s), (32 * s, 6 * s)], color)
    elif kind == "checkin":
        # a clipboard with a tick
        c.rect(10 * s, 8 * s, 54 * s, 60 * s, (150, 100, 50, 255), 4 * s)
        c.rect(14 * s, 14 * s, 50 * s, 56 * s, PAPER, 2 * s)
        c.rect(22 * s, 4 * s, 42 * s, 14 * s, GREY, 3 * s)
        c.line(20 * s, 36 * s, 29 * s, 46 * s, 6 * s, GREEN)
        c.line(29 * s, 46 * s, 45 * s, 24 * s, 6 * s, GREEN)
    elif kind == "flight":
        # a group of athletes and a plus
        c.circle(20 * s, 18 * s, 7 * s, GREY)
        c.rect(10 * s, 27 * s, 30 * s, 50 * s, GREY, 6 * s)
        c.circle(32 * s, 22 * s, 8 * s, BLUE)
        c.rect(21 * s, 32 * s, 43 * s, 58 * s, BLUE, 7 * s)
        c.circle(49 * s, 45 * s, 12 * s, GREEN)
        c.line(49 * s, 38 * s, 49 * s, 52 * s, 4 * s, WHITE)
        c.line(42 * s, 45 * s, 56 * s, 45 * s, 4 * s, WHITE)
    elif kind == "preferences":
        # a gear wheel
        cx, cy = 32 * s, 32 * s
        for i in range(8):
            a = i * math.pi / 4
            c.line(cx + 14 * s * math.cos(a), cy + 14 * s * math.sin(a), cx + 26 * s * math.cos(a),
                   cy + 26 * s * math.sin(a), 9 * s, DARK)
        c.ring(cx, cy, 19 * s, 11 * s, DARK)
        c.ring(cx, cy, 8 * s, 2.5 * s, AMBER)
    return c


def button(kind, size=48):
    c = Canvas(size, size)
    s = size / 48.0
    if kind == "keypad":
        for r in range(3):
            for k in range(3):
                c.rect((8 + k * 12) * s, (8 + r * 12) * s, (17 + k * 12) * s, (17 + r * 12) * s, DARK, 2 * s)
        c.rect(8 * s, 44 * s - 8 * s, 41 * s, 45 * s, DARK, 2 * s)
    elif kind == "foul":
        c.line(10 * s, 10 * s, 38 * s, 38 * s, 7 * s, RED)
        c.line(38 * s, 10 * s, 10 * s, 38 * s, 7 * s, RED)
    elif kind == "make":
        c.ring(24 * s, 24 * s, 16 * s, 6 * s, GREEN)
    elif kind == "pass":
        c.line(10 * s, 24 * s, 38 * s, 24 * s, 7 * s, DARK)
    elif kind == "clear":
        c.polygon([(8 * s, 30 * s), (26 * s, 12 * s), (40 * s, 26 * s), (22 * s, 44 * s)], (230, 120, 150, 255))
        c.polygon([(8 * s, 30 * s), (15 * s, 23 * s), (29 * s, 37 * s), (22 * s, 44 * s)], GREY)
    elif kind == "laser":
        c.rect(6 * s, 18 * s, 24 * s, 32 * s, DARK, 3 * s)
        c.line(24 * s, 25 * s, 44 * s, 25 * s, 3 * s, RED)
        c.circle(44 * s, 25 * s, 3.5 * s, RED)
    elif kind == "wind":
        for y, l in ((14, 34), (24, 40), (34, 28)):
            c.line(6 * s, y * s, l * s, y * s, 4 * s, BLUE)
            c.ring((l - 2) * s, (y - 5) * s, 5 * s, 3 * s, BLUE)
    elif kind == "photo":
        c.rect(6 * s, 14 * s, 42 * s, 40 * s, DARK, 4 * s)
        c.rect(16 * s, 9 * s, 28 * s, 16 * s, DARK, 2 * s)
        c.circle(24 * s, 27 * s, 9 * s, (200, 210, 230, 255))
        c.circle(24 * s, 27 * s, 5 * s, BLUE)
    return c


def status_strip(width=18, count=10):
    """The ten pictures of the athlete list's status column, in one strip:
    up, on deck, in the hole, not checked in, alive, suspended, finished,
    qualified, qualified (5), retired. White is transparent."""
    c = Canvas(width * count, 16, (255, 255, 255, 255))
    for i in range(count):
        x = i * width
        if i == 0:
            c.polygon([(x + 4, 2), (x + 15, 8), (x + 4, 14)], GREEN)
        elif i == 1:
            c.polygon([(x + 4, 3), (x + 13, 8), (x + 4, 13)], AMBER)
        elif i == 2:
            c.polygon([(x + 5, 4), (x + 12, 8), (x + 5, 12)], GREY)
        elif i == 3:
            c.line(x + 4, 3, x + 14, 13, 2.5, RED)
            c.line(x + 14, 3, x + 4, 13, 2.5, RED)
        elif i == 4:
            c.circle(x + 9, 8, 5, GREEN)
        elif i == 5:
            c.rect(x + 4, 3, x + 8, 13, AMBER)
            c.rect(x + 10, 3, x + 14, 13, AMBER)
        elif i == 6:
            c.line(x + 3, 8, x + 7, 12, 2.5, BLUE)
            c.line(x + 7, 12, x + 15, 3, 2.5, BLUE)
        elif i in (7, 8):
            c.text(x + 4, 1, "Q", 2 if i == 7 else 1.6, GREEN if i == 7 else BLUE)
        else:
            c.line(x + 4, 8, x + 14, 8, 3, DARK)
    return c


# Glyphs of the keypad and the small texts, as strokes in a box 4 wide and 7
# high (drawn with round ends, so they stay smooth at any size).
STROKES = {
    '0': [[(1, 0), (3, 0), (4, 1), (4, 6), (3, 7), (1, 7), (0, 6), (0, 1), (1, 0)]],
    '1': [[(0.8, 1.6), (2.4, 0), (2.4, 7)], [(0.8, 7), (4, 7)]],
    '2': [[(0, 1.4), (1, 0), (3, 0), (4, 1), (4, 2.6), (0, 7), (4, 7)]],
    '3': [[(0, 0.9), (1, 0), (3, 0), (4, 1), (4, 2.5), (3, 3.4), (1.6, 3.4)],
          [(3, 3.4), (4, 4.4), (4, 6), (3, 7), (1, 7), (0, 6.1)]],
    '4': [[(3, 7), (3, 0), (0, 4.8), (4, 4.8)]],
    '5': [[(4, 0), (0.5, 0), (0.1, 3.1), (1, 2.7), (3, 2.7), (4, 3.7), (4, 6), (3, 7), (1, 7), (0, 6.1)]],
    '6': [[(3.6, 0.4), (2.6, 0), (1.2, 0), (0, 1.4), (0, 6), (1, 7), (3, 7), (4, 6), (4, 4.1), (3, 3.1),
           (1, 3.1), (0, 4.1)]],
    '7': [[(0, 0), (4, 0), (1.5, 7)]],
    '8': [[(1, 3.4), (0, 2.5), (0, 1), (1, 0), (3, 0), (4, 1), (4, 2.5), (3, 3.4), (1, 3.4), (0, 4.4), (0, 6),
           (1, 7), (3, 7), (4, 6), (4, 4.4), (3, 3.4)]],
    '9': [[(4, 2.9), (3, 3.9), (1, 3.9), (0, 2.9), (0, 1), (1, 0), (3, 0), (4, 1), (4, 5.6), (2.8, 7), (1.2, 7),
           (0.4, 6.6)]],
    "'": [[(2, 0), (1.7, 2.2)]],
    '"': [[(1.2, 0), (0.9, 2.2)], [(2.9, 0), (2.6, 2.2)]],
    '+': [[(0, 3.5), (4, 3.5)], [(2, 1.5), (2, 5.5)]],
    '-': [[(0.4, 3.5), (3.6, 3.5)]],
    'N': [[(0, 7), (0, 0), (4, 7), (4, 0)]],
    'M': [[(0, 7), (0, 0), (2, 4.2), (4, 0), (4, 7)]],
    'W': [[(0, 0), (1, 7), (2, 2.8), (3, 7), (4, 0)]],
    'm': [[(0, 7), (0, 3)], [(0, 3.8), (0.8, 3), (1.4, 3), (2, 3.7), (2, 7)], [(2, 3.7), (2.6, 3), (3.2, 3),
           (4, 3.8), (4, 7)]],
    'f': [[(3.4, 0.3), (2.6, 0), (2, 0.5), (1.8, 1.4), (1.8, 7)], [(0.6, 3), (3.4, 3)]],
    't': [[(1.8, 0.8), (1.8, 6.2), (2.6, 7), (3.6, 6.6)], [(0.6, 3), (3.4, 3)]],
}


def stroke_text(c, x, y, text, height, width, color):
    """Draws text in the stroke glyphs, height the glyphs' height; returns
    where the next character would go. A point is a dot on the base line."""
    k = height / 7.0
    for ch in text:
        if ch == '.':
            c.circle(x + 0.9 * k, y + 7 * k - width / 2, width * 0.75, color)
            x += 2.4 * k
            continue
        for line in STROKES[ch]:
            for (x0, y0), (x1, y1) in zip(line, line[1:]):
                c.line(x + x0 * k, y + y0 * k, x + x1 * k, y + y1 * k, width, color)
        x += 6 * k
    return x


def stroke_width(text, height):
    k = height / 7.0
    w = sum(2.4 * k if ch == '.' else 6 * k for ch in text)
    return w - 2 * k if text and text[-1] != '.' else w


def centred_text(c, text, height, width, color, cy=None):
    x = (c.w - stroke_width(text, height)) / 2.0
    y = ((c.h if cy is None else 2 * cy) - height) / 2.0
    stroke_text(c, x, y, text, height, width, color)


def key(kind, size=40):
    """The keys of the mark and wind keypad: digits, the point, the feet and
    inch marks, the signs, the quarter-inch fractions, No mark, No wind, Back
    and the tall Enter key."""
    if kind == "enter":
        c = Canvas(size, 96)
        # the return arrow, running down the tall key and turning left
        c.line(28, 16, 28, 62, 5, GREEN)
        c.line(28, 62, 14, 62, 5, GREEN)
        c.polygon([(4, 62), (16, 52), (16, 72)], GREEN)
        return c
    c = Canvas(size, size)
    s = size / 40.0
    if kind in "0123456789":
        centred_text(c, kind, 26 * s, 4.2 * s, DARK)
    elif kind == "point":
        c.circle(20 * s, 27 * s, 4.5 * s, DARK)
    elif kind == "feet":
        c.line(21 * s, 8 * s, 19 * s, 22 * s, 5 * s, DARK)
    elif kind == "inch":
        c.line(15 * s, 8 * s, 13 * s, 22 * s, 5 * s, DARK)
        c.line(27 * s, 8 * s, 25 * s, 22 * s, 5 * s, DARK)
    elif kind == "plus":
        centred_text(c, "+", 26 * s, 4.2 * s, BLUE)
    elif kind == "minus":
        centred_text(c, "-", 26 * s, 4.2 * s, BLUE)
    elif kind in ("quarter", "half", "three-quarters"):
        text = {"quarter": ".25", "half": ".50", "three-quarters": ".75"}[kind]
        centred_text(c, text, 15 * s, 3 * s, DARK)
    elif kind == "no-mark":
        centred_text(c, "NM", 17 * s, 3.4 * s, RED)
    elif kind == "no-wind":
        centred_text(c, "NW", 17 * s, 3.4 * s, BLUE)
    elif kind == "back":
        # a key that rubs out to its left
        c.polygon([(4 * s, 20 * s), (14 * s, 9 * s), (36 * s, 9 * s), (36 * s, 31 * s), (14 * s, 31 * s)], GREY)
        c.line(18 * s, 14 * s, 29 * s, 26 * s, 3.5 * s, WHITE)
        c.line(29 * s, 14 * s, 18 * s, 26 * s, 3.5 * s, WHITE)
    return c


def bar_on_uprights(c, s, top, color=AMBER):
    """A crossbar on two uprights (the vertical jumps' bar), its height at top."""
    c.line(8 * s, top - 4 * s, 8 * s, 44 * s, 3 * s, DARK)
    c.line(40 * s, top - 4 * s, 40 * s, 44 * s, 3 * s, DARK)
    c.line(5 * s, top, 43 * s, top, 3.2 * s, color)
    c.line(3 * s, 45 * s, 45 * s, 45 * s, 2 * s, GREY)


def opening_height(c, s):
    """The bar, and an arrow up through it: the height an athlete starts at."""
    bar_on_uprights(c, s, 20 * s)
    c.polygon([(24 * s, 2 * s), (32 * s, 12 * s), (16 * s, 12 * s)], GREEN)
    c.line(24 * s, 10 * s, 24 * s, 38 * s, 4 * s, GREEN)


def takeoff_board(c, s):
    """A runway seen from above with the white take-off board across it."""
    c.polygon([(14 * s, 4 * s), (34 * s, 4 * s), (40 * s, 44 * s), (8 * s, 44 * s)], (200, 110, 70, 255))
    c.polygon([(11 * s, 26 * s), (37 * s, 26 * s), (38 * s, 32 * s), (10 * s, 32 * s)], WHITE)
    c.line(10.5 * s, 32.5 * s, 37.5 * s, 32.5 * s, 1.2 * s, DARK)


def person(c, s, x, color):
    """An athlete: a head over a body, standing at x (48-unit box)."""
    c.circle(x, 11 * s, 6 * s, color)
    c.rect(x - 9 * s, 19 * s, x + 9 * s, 42 * s, color, 6 * s)


def checkin(kind, size=32):
    """The check-in windows' buttons: choose the opening height, choose the
    take-off board."""
    c = Canvas(size, size)
    s = size / 48.0
    if kind == "opening-height":
        opening_height(c, s)
    else:
        takeoff_board(c, s)
    return c


def status(kind, size=48):
    """The athlete status window's large buttons."""
    c = Canvas(size, size)
    s = size / 48.0
    if kind == "check-in":
        person(c, s, 18 * s, BLUE)
        c.line(26 * s, 34 * s, 33 * s, 42 * s, 5 * s, GREEN)
        c.line(33 * s, 42 * s, 45 * s, 26 * s, 5 * s, GREEN)
    elif kind == "no-show":
        person(c, s, 18 * s, GREY)
        c.line(28 * s, 26 * s, 44 * s, 42 * s, 5 * s, RED)
        c.line(44 * s, 26 * s, 28 * s, 42 * s, 5 * s, RED)
    elif kind == "suspend":
        # a stopwatch with the pause sign
        c.circle(24 * s, 27 * s, 18 * s, DARK)
        c.circle(24 * s, 27 * s, 15 * s, WHITE)
        c.rect(20 * s, 3 * s, 28 * s, 9 * s, DARK, 1.5 * s)
        c.rect(17 * s, 19 * s, 22 * s, 35 * s, AMBER, 1.5 * s)
        c.rect(26 * s, 19 * s, 31 * s, 35 * s, AMBER, 1.5 * s)
    elif kind == "set-up":
        # the athlete and the "up" mark of the athlete list
        person(c, s, 17 * s, BLUE)
        c.polygon([(30 * s, 12 * s), (46 * s, 24 * s), (30 * s, 36 * s)], GREEN)
    elif kind == "opening-height":
        opening_height(c, s)
    elif kind == "board":
        takeoff_board(c, s)
    elif kind == "retire":
        # the athlete leaving through a door
        c.rect(26 * s, 4 * s, 44 * s, 44 * s, (150, 100, 50, 255), 2 * s)
        c.rect(29 * s, 7 * s, 41 * s, 44 * s, (60, 40, 25, 255))
        c.circle(15 * s, 12 * s, 5 * s, GREY)
        c.rect(8 * s, 19 * s, 22 * s, 38 * s, GREY, 5 * s)
        c.line(22 * s, 28 * s, 34 * s, 28 * s, 3.5 * s, AMBER)
        c.polygon([(38 * s, 28 * s), (31 * s, 22 * s), (31 * s, 34 * s)], AMBER)
    elif kind == "disqualify":
        # the referee's red card
        c.polygon([(14 * s, 8 * s), (34 * s, 4 * s), (40 * s, 38 * s), (20 * s, 42 * s)], RED)
        c.line(14 * s, 8 * s, 34 * s, 4 * s, 1.5 * s, (140, 20, 20, 255))
    return c


def bar_height(kind, size=32):
    """The bar heights window's buttons: add, modify and delete a height."""
    c = Canvas(size, size)
    s = size / 48.0
    bar_on_uprights(c, s, 30 * s)
    if kind == "add":
        c.circle(34 * s, 14 * s, 12 * s, GREEN)
        c.line(34 * s, 7 * s, 34 * s, 21 * s, 4 * s, WHITE)
        c.line(27 * s, 14 * s, 41 * s, 14 * s, 4 * s, WHITE)
    elif kind == "modify":
        # a pencil over the bar
        c.line(18 * s, 26 * s, 40 * s, 4 * s, 7 * s, AMBER)
        c.polygon([(12 * s, 32 * s), (14 * s, 23 * s), (21 * s, 30 * s)], (240, 210, 170, 255))
        c.circle(13 * s, 31 * s, 1.8 * s, DARK)
        c.line(36 * s, 8 * s, 40 * s, 4 * s, 7 * s, RED)
    elif kind == "delete":
        c.circle(34 * s, 14 * s, 12 * s, RED)
        c.line(27 * s, 14 * s, 41 * s, 14 * s, 4 * s, WHITE)
    return c


def podium(c, s, color=BLUE):
    c.rect(22 * s, 28 * s, 42 * s, 58 * s, color, 2 * s)
    c.rect(4 * s, 38 * s, 22 * s, 58 * s, (90, 140, 200, 255), 2 * s)
    c.rect(42 * s, 44 * s, 60 * s, 58 * s, (120, 160, 210, 255), 2 * s)
    stroke_text(c, 29 * s, 34 * s, "1", 12 * s, 2.5 * s, WHITE)


def screen_tool(kind, size=64):
    """The toolbars of the athlete list (set up the event, add an athlete,
    the standings, check in the flight) and of the standings (back to the
    list, convert the marks, show the standings on the scoreboards)."""
    c = Canvas(size, size)
    s = size / 64.0
    PAPER = (250, 250, 246, 255)
    if kind == "setup-event":
        # the event's settings: a sheet with lines and a wrench across it
        c.rect(8 * s, 6 * s, 44 * s, 58 * s, GREY, 3 * s)
        c.rect(10 * s, 8 * s, 42 * s, 56 * s, PAPER, 2 * s)
        for y in (16, 24, 32, 40):
            c.line(15 * s, y * s, 37 * s, y * s, 2 * s, (150, 160, 175, 255))
        c.line(30 * s, 54 * s, 52 * s, 24 * s, 7 * s, DARK)
        c.ring(54 * s, 20 * s, 8 * s, 4 * s, DARK)
        c.rect(52 * s, 8 * s, 60 * s, 18 * s, (0, 0, 0, 0))
    elif kind == "add-athlete":
        c.circle(26 * s, 16 * s, 10 * s, BLUE)
        c.rect(12 * s, 28 * s, 40 * s, 60 * s, BLUE, 9 * s)
        c.circle(48 * s, 44 * s, 13 * s, GREEN)
        c.line(48 * s, 36 * s, 48 * s, 52 * s, 4.5 * s, WHITE)
        c.line(40 * s, 44 * s, 56 * s, 44 * s, 4.5 * s, WHITE)
    elif kind == "standings":
        podium(c, s)
        c.circle(32 * s, 14 * s, 9 * s, AMBER)
        c.polygon([(26 * s, 20 * s), (38 * s, 20 * s), (36 * s, 27 * s), (28 * s, 27 * s)], AMBER)
    elif kind == "checkin-flight":
        # the clipboard with a tick, over a few athletes
        c.rect(6 * s, 8 * s, 42 * s, 58 * s, (150, 100, 50, 255), 4 * s)
        c.rect(10 * s, 14 * s, 38 * s, 54 * s, PAPER, 2 * s)
        c.rect(16 * s, 4 * s, 32 * s, 13 * s, GREY, 3 * s)
        c.line(14 * s, 34 * s, 21 * s, 42 * s, 5 * s, GREEN)
        c.line(21 * s, 42 * s, 34 * s, 24 * s, 5 * s, GREEN)
        c.circle(52 * s, 30 * s, 6 * s, BLUE)
        c.rect(44 * s, 38 * s, 60 * s, 58 * s, BLUE, 5 * s)
    elif kind == "standings-back":
        podium(c, s, (120, 160, 210, 255))
        c.polygon([(4 * s, 16 * s), (20 * s, 4 * s), (20 * s, 11 * s), (46 * s, 11 * s), (46 * s, 21 * s),
                   (20 * s, 21 * s), (20 * s, 28 * s)], BLUE)
    elif kind == "standings-convert":
        # metres above, feet below, and the arrows between them
        stroke_text(c, 6 * s, 4 * s, "m", 22 * s, 4 * s, GREEN)
        c.line(30 * s, 15 * s, 50 * s, 15 * s, 4 * s, DARK)
        c.polygon([(50 * s, 8 * s), (59 * s, 15 * s), (50 * s, 22 * s)], DARK)
        stroke_text(c, 32 * s, 38 * s, "ft", 22 * s, 4 * s, BLUE)
        c.line(28 * s, 49 * s, 12 * s, 49 * s, 4 * s, DARK)
        c.polygon([(12 * s, 42 * s), (3 * s, 49 * s), (12 * s, 56 * s)], DARK)
    elif kind == "standings-display":
        # a scoreboard showing ranked rows
        c.rect(4 * s, 6 * s, 60 * s, 46 * s, DARK, 4 * s)
        c.rect(8 * s, 10 * s, 56 * s, 42 * s, (20, 60, 40, 255))
        for i, y in enumerate((14, 23, 32)):
            stroke_text(c, 11 * s, y * s, str(i + 1), 7 * s, 1.6 * s, AMBER)
            c.line(20 * s, (y + 3.5) * s, (50 - 6 * i) * s, (y + 3.5) * s, 3 * s, (120, 230, 150, 255))
        c.rect(28 * s, 46 * s, 36 * s, 54 * s, DARK)
        c.rect(18 * s, 54 * s, 46 * s, 58 * s, DARK)
    return c


if __name__ == "__main__":
    FONT['Q'] = ["01110", "10001", "10001", "10001", "10101", "10010", "01101"]
    FONT['8'] = ["01110", "10001", "10001", "01110", "10001", "10001", "01110"]
    FONT['2'] = ["01110", "10001", "00001", "00010", "00100", "01000", "11111"]
    FONT['5'] = ["11111", "10000", "11110", "00001", "00001", "10001", "01110"]
    program_icon().save("tarsion.png")
    question().save("question.png")
    warning().save("warning.png")
    information().save("information.png")
    wait_picture().save("wait.png")
    splash().save("splash.png")
    for kind in ("back", "convert", "send", "next"):
        tool(kind).save("tool-%s.png" % kind)
    for kind, name in (("load", "load-event"), ("send", "send-round"), ("checkin", "checkin-round"),
                       ("flight", "add-flight"), ("preferences", "preferences")):
        main_tool(kind).save("tool-%s.png" % name)
    for kind in ("keypad", "foul", "make", "pass", "clear", "laser", "wind", "photo"):
        button(kind).save("button-%s.png" % kind)
    status_strip().save("status.png")
    for kind in list("0123456789") + ["point", "feet", "inch", "plus", "minus", "quarter", "half",
                                      "three-quarters", "no-mark", "no-wind", "back", "enter"]:
        key(kind).save("key-%s.png" % kind)
    for kind in ("opening-height", "board"):
        checkin(kind).save("checkin-%s.png" % kind)
    for kind in ("check-in", "no-show", "suspend", "set-up", "opening-height", "board", "retire", "disqualify"):
        status(kind).save("status-%s.png" % kind)
    for kind in ("add", "modify", "delete"):
        bar_height(kind).save("bar-%s.png" % kind)
    for kind in ("setup-event", "add-athlete", "standings", "checkin-flight", "standings-back",
                 "standings-convert", "standings-display"):
        screen_tool(kind).save("tool-%s.png" % kind)
