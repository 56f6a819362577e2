#!/usr/bin/env python3
"""Draws the program's icon sheet: framework/gui/icons/icons.svg.

Every icon is drawn here on a 24 x 24 grid from a few primitives (round-capped strokes, arcs,
rings, rounded polygons) and written as one filled SVG path per icon: the sheet reader takes
only each path's "id" and "d", so strokes are written as their outlines. Ink contours run one
way round and the holes of rings the other, so the non-zero fill of a path is the union of its
strokes. Each path starts with two bare moves at the corners of its 24 x 24 cell: anything that
scales an icon to fit a box then scales the cell, so all icons keep one size and their margins.

Run it after changing a drawing:  python3 scripts/draw-icons.py
"""

import math
import os

STROKE = 2.0          # line weight on the 24-unit grid
HALF = STROKE / 2.0
CELL = 24.0
PITCH = 32.0          # spacing of the cells in the sheet (only for viewing the file)
COLUMNS = 8


# ---------------------------------------------------------------------------------------------
# Contours: closed chains of line and arc pieces.

class Line:
    def __init__(self, p, q):
        self.p, self.q = p, q

    def start(self): return self.p
    def end(self): return self.q
    def reversed(self): return Line(self.q, self.p)
    def sample(self): return [self.p, self.q]


class Arc:
    """Arc of a circle from angle a0 to a1 (radians, y down: positive turns clockwise on screen)."""
    def __init__(self, c, r, a0, a1):
        self.c, self.r, self.a0, self.a1 = c, r, a0, a1

    def at(self, a): return (self.c[0] + self.r * math.cos(a), self.c[1] + self.r * math.sin(a))
    def start(self): return self.at(self.a0)
    def end(self): return self.at(self.a1)
    def reversed(self): return Arc(self.c, self.r, self.a1, self.a0)

    def sample(self):
        n = max(2, int(abs(self.a1 - self.a0) / 0.1) + 1)
        return [self.at(self.a0 + (self.a1 - self.a0) * i / n) for i in range(n + 1)]

    def split(self):
        """Pieces of at most 120 degrees (an SVG arc must not start where it ends)."""
        n = max(1, int(math.ceil(abs(self.a1 - self.a0) / math.radians(120))))
        step = (self.a1 - self.a0) / n
        return [Arc(self.c, self.r, self.a0 + i * step, self.a0 + (i + 1) * step) for i in range(n)]


def signed_area(pieces):
    pts = [p for piece in pieces for p in piece.sample()]
    return 0.5 * sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
                     for i in range(len(pts)))


def orient(pieces, ink=True):
    """The contour running the ink way round (or the hole way round)."""
    if (signed_area(pieces) > 0) != ink:
        pieces = [p.reversed() for p in reversed(pieces)]
    return pieces


def fmt(v):
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pt(p, off):
    return fmt(p[0] + off[0]) + " " + fmt(p[1] + off[1])


def emit(pieces, off):
    out = ["M" + pt(pieces[0].start(), off)]
    last = pieces[0].start()

    for piece in pieces:
        if math.dist(last, piece.start()) > 1e-6:
            out.append("L" + pt(piece.start(), off))
        if isinstance(piece, Line):
            out.append("L" + pt(piece.end(), off))
        else:
            for a in piece.split():
                sweep = 1 if a.a1 > a.a0 else 0
                out.append("A%s %s 0 0 %d %s" % (fmt(a.r), fmt(a.r), sweep, pt(a.end(), off)))
        last = piece.end()

    return "".join(out) + "Z"


# ---------------------------------------------------------------------------------------------
# Drawing primitives. An icon is a list of (pieces, ink) contours.

def unit(v):
    l = math.hypot(v[0], v[1])
    return (v[0] / l, v[1] / l)


def add(a, b, s=1.0): return (a[0] + b[0] * s, a[1] + b[1] * s)


class Icon:
    def __init__(self):
        self.contours = []

    def _put(self, pieces, ink=True):
        self.contours.append(orient(pieces, ink))
        return self

    def line(self, p0, p1, w=STROKE):
        """A round-capped stroke from p0 to p1."""
        h = w / 2.0
        d = unit((p1[0] - p0[0], p1[1] - p0[1]))
        n = (-d[1], d[0])
        an = math.atan2(n[1], n[0])
        return self._put([Line(add(p0, n, h), add(p1, n, h)),
                          Arc(p1, h, an, an - math.pi),
                          Line(add(p1, n, -h), add(p0, n, -h)),
                          Arc(p0, h, an + math.pi, an)])

    def polyline(self, pts, w=STROKE, closed=False):
        """Round-capped, round-joined strokes through the points."""
        pts = list(pts) + ([pts[0]] if closed else [])
        for a, b in zip(pts, pts[1:]):
            self.line(a, b, w)
        return self

    def arc(self, c, r, deg0, deg1, w=STROKE):
        """A round-capped stroke along a circle, degrees clockwise from the right (deg0 < deg1)."""
        h = w / 2.0
        a0, a1 = math.radians(deg0), math.radians(deg1)
        p0, p1 = Arc(c, r, a0, a0).start(), Arc(c, r, a1, a1).start()
        return self._put([Arc(c, r + h, a0, a1),
                          Arc(p1, h, a1, a1 + math.pi),
                          Arc(c, r - h, a1, a0),
                          Arc(p0, h, a0 + math.pi, a0 + 2 * math.pi)])

    def ring(self, c, r, w=STROKE):
        h = w / 2.0
        self._put([Arc(c, r + h, 0, 2 * math.pi)])
        return self._put([Arc(c, r - h, 0, 2 * math.pi)], ink=False)

    def disc(self, c, r, ink=True):
        return self._put([Arc(c, r, 0, 2 * math.pi)], ink)

    def polygon(self, pts, radius=0.0, ink=True):
        """A filled polygon, its corners rounded with the radius."""
        return self._put(rounded_polygon(pts, radius), ink)

    def outline(self, pts, radius=0.0, w=STROKE):
        """The stroke along a convex polygon with rounded corners (radius of the stroke's middle)."""
        h = w / 2.0
        self._put(rounded_polygon(offset_polygon(pts, h), radius + h))
        return self._put(rounded_polygon(offset_polygon(pts, -h), max(radius - h, 0.0)), ink=False)

    def ellipse(self, c, rx, ry, degrees=0.0, ink=True):
        """A filled ellipse, turned by the angle."""
        a = math.radians(degrees)
        pts = [(c[0] + rx * math.cos(t) * math.cos(a) - ry * math.sin(t) * math.sin(a),
                c[1] + rx * math.cos(t) * math.sin(a) + ry * math.sin(t) * math.cos(a))
               for t in (k * 2 * math.pi / 32 for k in range(32))]
        return self.polygon(pts, 0.0, ink)

    def arrowhead(self, tip, degrees, size=4.5, w=STROKE):
        """A chevron whose point is at tip, pointing in the direction (degrees clockwise from right)."""
        arms = [add(tip, (math.cos(math.radians(degrees + 180 + s)), math.sin(math.radians(degrees + 180 + s))), size)
                for s in (-45, 45)]
        return self.polyline([arms[0], tip, arms[1]], w)

    def rect(self, x, y, w, h, radius=0.0, ink=True):
        return self.polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], radius, ink)

    def rect_outline(self, x, y, w, h, radius=0.0, sw=STROKE):
        return self.outline([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], radius, sw)

    def path_data(self, off):
        frame = "M%s M%s " % (pt((0, 0), off), pt((CELL, CELL), off))
        return frame + " ".join(emit(c, off) for c in self.contours)


def polygon_area(pts):
    return 0.5 * sum(pts[i][0] * pts[(i + 1) % len(pts)][1] - pts[(i + 1) % len(pts)][0] * pts[i][1]
                     for i in range(len(pts)))


def rounded_polygon(pts, radius):
    if polygon_area(pts) < 0:
        pts = list(reversed(pts))
    if radius <= 0:
        return [Line(pts[i], pts[(i + 1) % len(pts)]) for i in range(len(pts))]

    corners = []
    for i, v in enumerate(pts):
        p, n = pts[i - 1], pts[(i + 1) % len(pts)]
        e1, e2 = unit((v[0] - p[0], v[1] - p[1])), unit((n[0] - v[0], n[1] - v[1]))
        cross = e1[0] * e2[1] - e1[1] * e2[0]
        turn = math.acos(max(-1.0, min(1.0, e1[0] * e2[0] + e1[1] * e2[1])))
        # keep the rounding within a third of each edge
        t = min(radius * math.tan(turn / 2.0), math.dist(p, v) / 3.0, math.dist(v, n) / 3.0)
        r = t / math.tan(turn / 2.0) if turn > 1e-6 else 0.0
        t1, t2 = add(v, e1, -t), add(v, e2, t)
        side = 1.0 if cross > 0 else -1.0
        c = add(t1, (-e1[1] * side, e1[0] * side), r)
        a0 = math.atan2(t1[1] - c[1], t1[0] - c[0])
        corners.append((t1, t2, Arc(c, r, a0, a0 + side * turn)))

    pieces = []
    for i, (t1, t2, arc) in enumerate(corners):
        pieces.append(arc)
        pieces.append(Line(t2, corners[(i + 1) % len(corners)][0]))
    return pieces


def offset_polygon(pts, d):
    """The convex polygon moved outwards by d (inwards for a negative d)."""
    if polygon_area(pts) < 0:
        pts = list(reversed(pts))
    lines = []
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        e = unit((b[0] - a[0], b[1] - a[1]))
        n = (e[1], -e[0])            # outward for this orientation (y down)
        lines.append((add(a, n, d), e))
    out = []
    for i in range(len(lines)):
        (p1, e1), (p2, e2) = lines[i - 1], lines[i]
        den = e1[0] * e2[1] - e1[1] * e2[0]
        s = ((p2[0] - p1[0]) * e2[1] - (p2[1] - p1[1]) * e2[0]) / den
        out.append(add(p1, e1, s))
    return out


def star_points(c, outer, inner, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rot + i * 180.0 / n)
        pts.append((c[0] + r * math.cos(a), c[1] + r * math.sin(a)))
    return pts


# ---------------------------------------------------------------------------------------------
# The icons.

ICONS = {}


def icon(name):
    def register(f):
        i = Icon()
        f(i)
        ICONS[name] = i
        return f
    return register


# -- boxes and marks

BOX = (4.5, 4.5, 15.0, 15.0, 3.0)


@icon("empty")
def _(i): i.rect_outline(*BOX)


@icon("checked")
def _(i):
    i.rect_outline(*BOX)
    i.polyline([(8.3, 12.3), (11, 15), (16, 9)])


@icon("semiChecked")
def _(i):
    i.rect_outline(*BOX)
    i.line((8.5, 12), (15.5, 12))


@icon("close")
def _(i):
    i.line((6.5, 6.5), (17.5, 17.5))
    i.line((17.5, 6.5), (6.5, 17.5))


@icon("x")
def _(i):
    i.ring((12, 12), 8.5)
    i.line((9, 9), (15, 15))
    i.line((15, 9), (9, 15))


@icon("add")
def _(i):
    i.line((12, 5), (12, 19))
    i.line((5, 12), (19, 12))


@icon("delete")
def _(i):
    i.line((4.5, 7), (19.5, 7))
    i.polyline([(9.5, 6.5), (9.5, 4), (14.5, 4), (14.5, 6.5)])
    i.polyline([(6.5, 7.5), (7.5, 20), (16.5, 20), (17.5, 7.5)])
    i.line((10.3, 11), (10.5, 16.5))
    i.line((13.7, 11), (13.5, 16.5))


# -- arrows

def hook_arrow(i, mirror):
    m = (lambda p: (24 - p[0], p[1])) if mirror else (lambda p: p)
    i.polyline([m((9, 4.5)), m((5, 8.5)), m((9, 12.5))])
    i.line(m((5, 8.5)), m((14, 8.5)))
    i.line(m((14, 19.5)), m((9, 19.5)))
    if mirror:
        i.arc((10, 14), 5.5, 90, 270)
    else:
        i.arc((14, 14), 5.5, -90, 90)


@icon("leftComic")
def _(i): hook_arrow(i, False)


@icon("rightComic")
def _(i): hook_arrow(i, True)


@icon("left")
def _(i): i.polyline([(15, 5), (8, 12), (15, 19)])


@icon("right")
def _(i): i.polyline([(9, 5), (16, 12), (9, 19)])


@icon("top")
def _(i):
    i.line((5, 4.5), (19, 4.5))
    i.line((12, 9), (12, 20))
    i.polyline([(7, 14), (12, 9), (17, 14)])


@icon("bottom")
def _(i):
    i.line((5, 19.5), (19, 19.5))
    i.line((12, 4), (12, 15))
    i.polyline([(7, 10), (12, 15), (17, 10)])


@icon("refresh")
def _(i):
    i.arc((12, 12.5), 7, -40, 250)
    end = (12 + 7 * math.cos(math.radians(250)), 12.5 + 7 * math.sin(math.radians(250)))
    i.arrowhead(end, 340)


# -- switches and tools

@icon("power")
def _(i):
    i.arc((12, 13), 7.5, -52, 232)
    i.line((12, 3.5), (12, 11))


@icon("help")
def _(i):
    i.ring((12, 12), 9)
    i.arc((12, 9.8), 3.2, 180, 395)
    a = math.radians(395 - 360)
    i.polyline([(12 + 3.2 * math.cos(a), 9.8 + 3.2 * math.sin(a)), (12, 13), (12, 13.8)])
    i.disc((12, 17), 1.3)


@icon("gear")
def _(i):
    teeth, outer, root = 8, 10.0, 7.3
    pts = []
    for k in range(teeth):
        a = 2 * math.pi * k / teeth
        for da, r in ((-0.22, root), (-0.14, outer), (0.14, outer), (0.22, root)):
            pts.append((12 + r * math.cos(a + da), 12 + r * math.sin(a + da)))
    i.polygon(pts, 0.6)
    i.disc((12, 12), 3.2, ink=False)


@icon("lock")
def _(i):
    i.arc((12, 9), 4.5, 180, 360)
    i.line((7.5, 9), (7.5, 11))
    i.line((16.5, 9), (16.5, 11))
    i.rect(5, 11, 14, 10, 2)
    i.rect(11, 13.5, 2, 4.5, 1, ink=False)


@icon("eye")
def _(i):
    R, half = 11.0, 9.0
    k = math.sqrt(R * R - half * half)
    sa = math.degrees(math.atan2(k, half))
    i.arc((12, 12 + k), R, -180 + sa, -sa)
    i.arc((12, 12 - k), R, sa, 180 - sa)
    i.disc((12, 12), 3.2)


@icon("user")
def _(i):
    i.ring((12, 8), 3.8)
    i.arc((12, 21), 7, 180, 360)
    i.line((5, 21), (19, 21))


@icon("logo")
def _(i):
    i.outline([(12, 2.5), (21.5, 12), (12, 21.5), (2.5, 12)], 2.0)
    i.polygon([(12, 7.5), (16.5, 12), (12, 16.5), (7.5, 12)], 1.0)


@icon("snapshot")
def _(i):
    i.outline([(3.5, 8), (8, 8), (9.5, 5), (14.5, 5), (16, 8), (20.5, 8), (20.5, 19), (3.5, 19)], 1.5)
    i.ring((12, 13.3), 3.2)


@icon("load")
def _(i):
    i.outline([(3.5, 5), (9, 5), (11, 7.5), (20.5, 7.5), (20.5, 19), (3.5, 19)], 1.5)
    i.line((4, 11), (20, 11))


@icon("save")
def _(i):
    # a storage disk: body with a cut corner, shutter and label
    i.outline([(4, 4), (16.5, 4), (20, 7.5), (20, 20), (4, 20)], 1.5)
    i.polyline([(8.5, 4.5), (8.5, 8.5), (14.5, 8.5), (14.5, 4.5)])
    i.polyline([(8, 19.5), (8, 14), (16, 14), (16, 19.5)])


@icon("duplicate")
def _(i):
    i.rect_outline(9, 9, 11, 11, 2)
    i.polyline([(15, 4.5), (6.5, 4.5), (4.5, 6.5), (4.5, 15)])


@icon("subChain")
def _(i):
    i.polyline([(7, 4), (4, 4), (4, 20), (7, 20)])
    i.polyline([(17, 4), (20, 4), (20, 20), (17, 20)])
    i.rect(7.5, 9.5, 4, 5, 1)
    i.rect(12.5, 9.5, 4, 5, 1)


@icon("clear2")
def _(i):
    i.polyline([(7, 4), (4, 4), (4, 9)])
    i.polyline([(7, 20), (4, 20), (4, 15)])
    i.polyline([(17, 4), (20, 4), (20, 9)])
    i.polyline([(17, 20), (20, 20), (20, 15)])
    i.rect(6.5, 9.5, 4, 5, 1)
    i.rect(13.5, 9.5, 4, 5, 1)


# -- sound

@icon("play")
def _(i): i.polygon([(7.5, 4.5), (20, 12), (7.5, 19.5)], 1.5)


@icon("listen")
def _(i):
    i.arc((12, 13), 8, 180, 360)
    i.rect(3, 13, 4.5, 7.5, 1.5)
    i.rect(16.5, 13, 4.5, 7.5, 1.5)


@icon("solo")
def _(i):
    # a capital S: two bowls meeting in the middle
    i.arc((12, 8), 4, 90, 330)
    i.arc((12, 16), 4, -90, 150)


@icon("volume")
def _(i):
    i.polygon([(3, 9), (7, 9), (12, 4.5), (12, 19.5), (7, 15), (3, 15)], 1.0)
    i.arc((12, 12), 4, -50, 50)
    i.arc((12, 12), 8, -50, 50)


@icon("note")
def _(i):
    i.ellipse((7.8, 17.6), 3.7, 2.7, -25)
    i.rect(9.1, 3.5, 2, 14.5)
    i.polyline([(10.1, 4.5), (17, 8.5), (17, 11.5)])


@icon("jack")
def _(i):
    i.disc((12, 3.8), 1.6)
    i.rect(10.8, 3.8, 2.4, 7)
    i.line((9, 10.2), (15, 10.2))
    i.rect(8, 11.5, 8, 7, 1.5)
    i.line((12, 18), (12, 21.5))


@icon("random")
def _(i):
    i.rect_outline(3.5, 3.5, 17, 17, 3.5)
    for p in ((8, 8), (16, 8), (12, 12), (8, 16), (16, 16)):
        i.disc(p, 1.6)


# -- rating

STAR = star_points((12, 12.6), 9.5, 4.0)


@icon("star")
def _(i): i.polygon(STAR, 1.0)


@icon("starFilter")
def _(i):
    i.polygon(star_points((12, 10.2), 7.5, 3.2), 0.8)
    i.line((5, 20.5), (19, 20.5))


@icon("zero")
def _(i):
    i.rect_outline(7.5, 3.5, 9, 17, 4.5)
    i.line((10, 15), (14, 9))


@icon("start")
def _(i):
    # A setting of its own: the default of a parameter's help row without an icon. Two
    # slider tracks, each with its knob.
    for y, x in ((7.5, 8.5), (16.5, 15.5)):
        i.line((4, y), (x - 2.6, y))
        i.line((x + 2.6, y), (20, y))
        i.ring((x, y), 2.6)


# -- tags and file types

@icon("tag")
def _(i):
    i.outline([(3, 12), (9, 5), (21, 5), (21, 19), (9, 19)], 1.5)
    i.ring((10, 12), 1.8, 1.6)


def page(i):
    i.polyline([(14, 3), (5, 3), (5, 21), (19, 21), (19, 8), (14, 3)])
    i.polyline([(14, 3.5), (14, 8), (18.5, 8)], 1.6)


LETTER = dict(x0=8.2, x1=15.8, y0=10, y1=18.3)


@icon("wav")
def _(i):
    page(i)
    x0, x1, y0, y1 = LETTER["x0"], LETTER["x1"], LETTER["y0"], LETTER["y1"]
    xm = (x0 + x1) / 2
    i.polyline([(x0 - 0.3, y0), (x0 + 1.3, y1), (xm, y0 + 3), (x1 - 1.3, y1), (x1 + 0.3, y0)], 1.8)


@icon("aiff")
def _(i):
    page(i)
    x0, x1, y0, y1 = LETTER["x0"], LETTER["x1"], LETTER["y0"], LETTER["y1"]
    xm = (x0 + x1) / 2
    i.polyline([(x0, y1), (xm, y0), (x1, y1)], 1.8)
    i.line((x0 + 1.6, y1 - 2.8), (x1 - 1.6, y1 - 2.8), 1.8)


@icon("flac")
def _(i):
    page(i)
    x0, x1, y0, y1 = LETTER["x0"] + 0.7, LETTER["x1"], LETTER["y0"], LETTER["y1"]
    i.polyline([(x0, y1), (x0, y0), (x1, y0)], 1.8)
    i.line((x0, (y0 + y1) / 2), (x1 - 1.2, (y0 + y1) / 2), 1.8)


@icon("ogg")
def _(i):
    page(i)
    i.ring((12, 14.15), 3.6, 1.8)


@icon("win")
def _(i):
    page(i)
    x0, x1, y0, y1 = LETTER["x0"], LETTER["x1"], LETTER["y0"], LETTER["y1"]
    xm = (x0 + x1) / 2
    i.polyline([(x0, y1), (x0, y0), (xm, y0 + 4), (x1, y0), (x1, y1)], 1.8)


# ---------------------------------------------------------------------------------------------

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "framework", "gui", "icons", "icons.svg")
    rows = (len(ICONS) + COLUMNS - 1) // COLUMNS
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!-- The program\'s icon sheet, written by scripts/draw-icons.py: edit the drawings there. -->',
             '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (COLUMNS * PITCH, rows * PITCH, COLUMNS * PITCH, rows * PITCH),
             '  <g fill="#000000" fill-rule="nonzero">']
    for k, (name, ic) in enumerate(ICONS.items()):
        off = ((k % COLUMNS) * PITCH + 4, (k // COLUMNS) * PITCH + 4)
        lines.append('    <path id="%s" d="%s"/>' % (name, ic.path_data(off)))
    lines += ['  </g>', '</svg>', '']
    with open(target, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print("%d icons written to %s" % (len(ICONS), os.path.normpath(target)))


if __name__ == "__main__":
    main()
