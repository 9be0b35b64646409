#!/usr/bin/python3
"""Draws the program's pictures: one pictogram per resource file name that the forms use, the
start-up splash picture and the logo, and writes resources/qvorna.qrc.

Every picture is drawn once as SVG on a 32-unit grid (resources/icons/svg/<name>.svg); the program
shows those drawings, so they stay sharp at 16, 22 and 32 pixels. The image files the forms name
(resources/icons/<name>.png or .xpm) are the same drawings rasterised at their own size, for the
places that load a fixed-size image. The script also writes app/mainwindow/formpictures.inc, the
main window form's objects and the images they show, so the program can swap in the drawings.

Run with Debian's Python from anywhere (packages python3-pil, python3-fonttools, librsvg2-bin and
fonts-dejavu-core):
    /usr/bin/python3 resources/make_icons.py [--sheet contact.png] [--allow-missing]
The files it writes are committed; the build does not run this script. --sheet also draws every
picture at 16, 22 and 32 pixels with its name into one PNG to look at. --allow-missing leaves out,
with a list, the names no drawing exists for yet instead of stopping.
"""
import math
import pathlib
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
MAIN_FORM = ROOT / "app" / "mainwindow" / "mainwindow.ui"
FORMS = [
    MAIN_FORM,
    ROOT / "app" / "docks" / "qvornalog.ui",
    ROOT / "app" / "docks" / "qvornabatchmanager.ui",
    ROOT / "app" / "dialogs" / "qvornaglobaloptionsdialog.ui",
    ROOT / "app" / "plot" / "qvornafigure.ui",
    ROOT / "app" / "docks" / "qvornachannelgrouper.ui",
]
# The interval and frequency-range docks' forms.
FORMS += [ROOT / "app" / "docks" / f"{name}.ui" for name in ("qvornaintervalmanager", "qvornafrequencymanager")]
# The sensor configuration editors' forms.
FORMS += [
    ROOT / "app" / "docks" / f"{name}.ui"
    for name in ("qvornasensorconfigeditor", "qvornamegsensorconfigeditor")
]
# The statistics results dialog's form (its R palette pictures).
FORMS += [ROOT / "app" / "dialogs" / "qvornastatsdialog.ui"]
ICON_DIR = HERE / "icons"
SVG_DIR = ICON_DIR / "svg"
QRC = HERE / "qvorna.qrc"
FORM_TABLE = ROOT / "app" / "mainwindow" / "formpictures.inc"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_PLAIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
# The analysis parameter dialogs' forms.
FORMS += [
    ROOT / "app" / "dialogs" / f"{name}.ui"
    for name in (
        "qvornaepochsdialog",
        "qvornaocculardialog",
        "qvornaartefactparametersdialog",
        "qvornainterrupticadialog",
        "qvornaimportsignalsdialog",
        "qvornadeletedatadialog",
        "qvornatimingeditordialog",
        "qvornadecompositiondialog",
        "qvornaoptimizationdialog",
        "qvornabatchoptionsdialog",
        "qvornarawtoolsdialog",
        # The import-sessions dialog and the small dialogs.
        "qvornaimportsessionsdialog",
        "qvornaprogressdialog",
        "qvornajobdonedlg",
        "qvornacreatestudyfolderdialog",
        "qvornainstallationerrordialog",
        "qvornadontaskmeagaindialog",
        "qvornamirrorchannelgroupdialog",
    )
]
# The filter dialogs' forms.
FORMS += [
    ROOT / "app" / "dialogs" / f"{name}.ui"
    for name in ("qvornafilterconfig", "qvornafiltdialog", "qvornalowpassfiltdialog")
]
# The ECG wave-detection dialogs' forms.
FORMS += [
    ROOT / "app" / "dialogs" / f"{name}.ui"
    for name in ("qvornarwavedetectiondialog", "qvornapqstwavedetectiondialog")
]
# The scorer dock's form.
FORMS += [ROOT / "app" / "docks" / "qvscore.ui"]
# The EEG view's trial browser; its previous and next buttons show the step arrows.
FORMS += [ROOT / "app" / "widgets" / "qvornatrialselect.ui"]
# The study configuration dialog's form.
FORMS += [ROOT / "app" / "dialogs" / "qvornaoptions.ui"]
# The calculate dialog's form.
FORMS += [ROOT / "app" / "dialogs" / "calculate" / "qvornacalculatedialog.ui"]
# The export list dialog's form.
FORMS += [ROOT / "app" / "dialogs" / "calculate" / "qvornaexportlistdialog.ui"]
# The artefact editing dialog's form: its maps' placeholder and its header picture.
FORMS += [ROOT / "app" / "dialogs" / "qvornaeditaemdialog.ui"]
# The navigator dock's form; its polarity button shows the swapped picture once pressed.
FORMS += [ROOT / "app" / "docks" / "qvornanavigator.ui"]
NAVIGATOR_EXTRA = ["polarityplusminus.xpm"]
# The EEG view's zoom-factor bar: its button and menu show the amplitude factor chosen.
FORMS += [ROOT / "app" / "views" / "qvornaeegviewrawhorztopnavigator.ui"]
ZOOM_FACTORS = {
    "ZoomX%s_20.xpm" % f: "x" + f for f in (".1", ".2", ".5", "1", "2", "3", "4", "5", "8", "10", "15", "20")
}

SPLASH = "QVornaSplash1.2.png"
LOGO = "Vornalogo.png"
# Images the program loads by name outside the forms (start-up splash, about dialog, window icon,
# the marker symbols of plots and the properties tree, the study-folder box).
MARKERS = [
    f"MarkerType{name}.png"
    for name in ("Dot", "Circle", "Triangle", "Asterix", "Star", "Square", "Diamond")
]
# The study-folder box's validity indicator and grip.
TOOLBAR = ["OK.greyed.png", "Warning.greyed.png", "ResizeIndicator.png"]
# The pictures beside the time and camera toolbars' spin boxes.
TIME_CAMERA = [
    "MinTime.png",
    "MaxTime.png",
    "TotalInterval.png",
    "CameraTheta_60.png",
    "CameraPhi_60.png",
    "CameraZoom_60.png",
]
# The EEG view's vertical navigator: its two link switches, unlocked and locked.
LINK_SWITCHES = [
    "VertAuto%sLock%s_12.xpm" % (state, end) for end in ("Top", "Bottom") for state in ("Un", "")
]
# The figure window's toolbar pictures whose names carry no size: drawn 32 wide like the other
# format switches beside them.
FIGURE_TOOLBAR = {"Title", "XLabel", "YLabel", "format15_32template"}
# Fall-backs of the help and exit actions, which the form leaves without a picture.
MENU_EXTRA = ["HelpContents.png", "HelpAbout.png", "Exit.png"]
EXTRA = [SPLASH, LOGO] + MARKERS + TOOLBAR + TIME_CAMERA + LINK_SWITCHES + MENU_EXTRA
EXTRA += NAVIGATOR_EXTRA
# The ECG wave-detection dialogs: their header picture and the branch lines of their trees.
WAVE_DETECTION = [
    "RWaveDetection.png",
    "vline.png",
    "branch-more.png",
    "branch-end.png",
    "branch-closed.png",
    "branch-open.png",
]
EXTRA += WAVE_DETECTION
# The study dialog's and the mapper's button that deletes the cached interpolation coefficients
# (its action is made in code, not in a form).
EXTRA += ["DeleteCoefficients_32.png"]
# The statistics page's lock buttons show the open lock once pressed (set in code).
EXTRA += ["unlockedproportions.xpm"]
# The graphics view's spline edit buttons: wide tiles (96 x 32 units, drawn at 3x) in three states,
# grey at rest, coloured under the mouse and darker while pressed.
SPLINE_BUTTONS = {
    "%s%s.png" % (role, state): (role, state)
    for role in ("Accept", "Reject")
    for state in ("", ".gray", ".down")
}
SPLINE_BUTTON_SIZE = (288, 96)
EXTRA += sorted(SPLINE_BUTTONS)
# The study dialog's filter blocks show these when a designed filter's own response picture
# could not be stored: the magnitude response of the filter kind with a check mark, 4:3 like the
# stored pictures (loaded by name in code).
RESPONSE_OK = {
    "%sResponseOk.jpg" % kind: kind for kind in ("LowPass", "HighPass", "StopBand", "PassBand")
}
EXTRA += sorted(RESPONSE_OK)


def spline_button_svg(name):
    role, state = SPLINE_BUTTONS[name]
    accept = role == "Accept"
    if state == ".gray":
        fill, rim, mark, text = PAPER2, GREY, MGREY, DGREY
    elif state == ".down":
        fill, rim, mark, text = (GREEN, OUT, PAPER, PAPER) if accept else (RED, OUT, PAPER, PAPER)
    else:
        fill, rim, mark, text = ("#e4f6d2", GREEN, GREEN, OUT) if accept else (PRED, RED, RED, OUT)
    p = Pen()
    sign = "M8 17 L13 22 L23 10" if accept else "M9 10 L21 22 M21 10 L9 22"
    body = (
        rect(p, 1.5, 1.5, 93, 29, fill, 6, 1.5, rim)
        + line(p, sign, mark, 3.5)
        + letters(role, 60, 16, 12, text, FONT, 56)
    )
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="96" height="32" viewBox="0 0 96 32">%s'
        "</svg>\n" % body
    )

# XPM pixel codes: printable, no quote or backslash.
XPM_CHARS = "".join(chr(c) for c in range(35, 127) if chr(c) not in '"\\')

# ---------------------------------------------------------------------------------------------
# Palette: a dark outline and a few calm colours, each with a light partner.
OUT = "#2e3436"
PAPER = "#ffffff"
PAPER2 = "#e6e8e3"
LGREY = "#d3d7cf"
GREY = "#babdb6"
MGREY = "#888a85"
DGREY = "#555753"
BLUE = "#3465a4"
LBLUE = "#729fcf"
PBLUE = "#dce8f6"
DBLUE = "#204a87"
GREEN = "#4e9a06"
LGREEN = "#8ae234"
RED = "#cc0000"
LRED = "#ef2929"
PRED = "#f8d0d0"
ORANGE = "#ce5c00"
LORANGE = "#fcaf3e"
YELLOW = "#edd400"
LYELLOW = "#fce94f"
BROWN = "#c17d11"
LBROWN = "#e9b96e"
PURPLE = "#75507b"
LPURPLE = "#ad7fa8"
SKIN = "#f5d4b3"
BRAIN = "#efb7b7"
BRAIN_D = "#b86a6a"


class Pen:
    """The stroke widths of one layer: o is the outline, t a thinner detail line, both in the
    layer's own units so that they come out the same on the final grid whatever the layer's scale.
    """

    def __init__(self, k=1.0, outline=2.0):
        self.k = k
        self.o = outline / k
        self.t = 1.5 / k


def f(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def st(p, width=None, colour=OUT):
    return 'stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (
        colour,
        f(p.o if width is None else width),
    )


def shape(p, d, fill, width=None, colour=OUT, extra=""):
    return '<path d="%s" fill="%s" %s %s/>' % (d, fill, st(p, width, colour), extra)


def fillonly(d, fill, extra=""):
    return '<path d="%s" fill="%s" stroke="none" %s/>' % (d, fill, extra)


def line(p, d, colour=OUT, width=None, extra=""):
    return '<path d="%s" fill="none" %s %s/>' % (
        d,
        st(p, p.t if width is None else width, colour),
        extra,
    )


def bold_line(p, d, colour, width):
    """A coloured stroke with a dark rim: the dark stroke underneath is one outline wider."""
    return line(p, d, OUT, width + p.o) + line(p, d, colour, width)


def circle(p, cx, cy, r, fill, width=None, colour=OUT):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (
        f(cx),
        f(cy),
        f(r),
        fill,
        st(p, width, colour),
    )


def dot(cx, cy, r, fill):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(cx), f(cy), f(r), fill)


def rect(p, x, y, w, h, fill, rx=0, width=None, colour=OUT):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" %s/>' % (
        f(x),
        f(y),
        f(w),
        f(h),
        f(rx),
        fill,
        st(p, width, colour),
    )


def box(x, y, w, h, fill, rx=0):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"/>' % (
        f(x),
        f(y),
        f(w),
        f(h),
        f(rx),
        fill,
    )


def poly(points):
    return "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)


# Gradient names count up within one picture, so every rerun writes the same text.
_GRADIENTS = [0]


def gradient(p, stops, vertical=False):
    """A linear gradient definition and its url; stops are (offset, colour)."""
    _GRADIENTS[0] += 1
    gid = "g%d" % _GRADIENTS[0]
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    body = "".join('<stop offset="%s" stop-color="%s"/>' % (f(o), c) for o, c in stops)
    return (
        '<defs><linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s">%s</linearGradient>'
        "</defs>" % (gid, x2, y2, body),
        "url(#%s)" % gid,
    )


# ---------------------------------------------------------------------------------------------
# Letters as outlines of DejaVu Sans Bold, so no font is needed where the pictures are shown.
_FONT = None


def letters(text, cx, cy, cap, fill, font=FONT, width_limit=None):
    """text centred on (cx, cy), capital letters cap units high; squeezed to width_limit."""
    global _FONT
    if _FONT is None or _FONT[0] != font:
        _FONT = (font, TTFont(font))
    tt = _FONT[1]
    glyphs = tt.getGlyphSet()
    cmap = tt.getBestCmap()
    upm = tt["head"].unitsPerEm
    cap_units = getattr(tt["OS/2"], "sCapHeight", 0) or 0.73 * upm
    s = cap / cap_units
    names = [cmap[ord(ch)] for ch in text]
    advance = sum(glyphs[n].width for n in names)
    sx = s
    if width_limit and advance * s > width_limit:
        sx = width_limit / advance
    x = cx - advance * sx / 2
    out = []
    for n in names:
        pen = SVGPathPen(glyphs)
        glyphs[n].draw(TransformPen(pen, (sx, 0, 0, -s, x, cy + cap / 2)))
        d = pen.getCommands()
        if d:
            out.append(d)
        x += glyphs[n].width * sx
    return '<path d="%s" fill="%s"/>' % (" ".join(out), fill)


# ---------------------------------------------------------------------------------------------
# Things: each draws on the 32-unit grid of its layer.


def page(p, fill=PAPER, x0=7, y0=3, x1=25, y1=29, fold=6):
    return shape(
        p, "M%s %s H%s L%s %s V%s H%s Z" % (x0, y0, x1 - fold, x1, y0 + fold, y1, x0), fill
    ) + shape(p, "M%s %s V%s H%s Z" % (x1 - fold, y0, y0 + fold, x1), PAPER2)


def text_lines(p, x0=10, x1=22, ys=(12, 16, 20, 24), colour=MGREY):
    return "".join(
        line(p, "M%s %s H%s" % (x0, y, x1 - (3 if i % 2 else 0)), colour, 2)
        for i, y in enumerate(ys)
    )


def trace_points(x0, x1, y, amp, kind="eeg", n=None):
    """A few typical traces as point lists between x0 and x1 around y."""
    pts = []
    if kind == "ecg":
        w = x1 - x0
        shape_ = [
            (0, 0),
            (0.22, 0),
            (0.28, -0.25),
            (0.34, 0),
            (0.42, 0.15),
            (0.47, -1),
            (0.52, 0.45),
            (0.57, 0),
            (0.7, 0),
            (0.78, -0.3),
            (0.86, 0),
            (1, 0),
        ]
        return [(x0 + a * w, y + b * amp) for a, b in shape_]
    n = n or 24
    for i in range(n + 1):
        t = i / n
        x = x0 + t * (x1 - x0)
        if kind == "eeg":
            v = 0.55 * math.sin(t * 17.0) + 0.35 * math.sin(t * 41.0 + 1) + 0.25 * math.sin(t * 7)
        elif kind == "erp":
            v = (
                -0.35 * math.exp(-(((t - 0.3) / 0.07) ** 2))
                + 0.9 * math.exp(-(((t - 0.55) / 0.12) ** 2))
                - 0.2 * math.exp(-(((t - 0.85) / 0.1) ** 2))
            )
            v = -v
        elif kind == "sine":
            v = math.sin(t * 2 * math.pi * 1.5)
        elif kind == "slow":
            v = -(0.9 * math.exp(-(((t - 0.45) / 0.22) ** 2)) - 0.1)
        else:
            v = 0
        pts.append((x, y + v * amp))
    return pts


def trace(p, x0, x1, y, amp, colour=BLUE, kind="eeg", width=2, n=None):
    return line(p, poly(trace_points(x0, x1, y, amp, kind, n)), colour, width)


def folder(p):
    return shape(p, "M3 27 V7 H12 L14 9 H29 V27 Z", BROWN) + shape(p, "M3 27 V13 H29 V27 Z", LBROWN)


def folder_open(p, paper=True):
    out = shape(p, "M3 27 V6 H12 L14 8 H27 V14", BROWN)
    if paper:
        out += shape(p, "M7 14 V10 H24 V14", PAPER)
    return out + shape(p, "M3 27 L8 14 H31 L26 27 Z", LBROWN)


def disk(p, colour=BLUE):
    return (
        shape(p, "M4 4 H24 L28 8 V28 H4 Z", colour)
        + shape(p, "M9 4 V12 H22 V4", LGREY)
        + box(17.5, 5.5, 2.5, 5, DGREY)
        + shape(p, "M8 17 H24 V28 H8 Z", PAPER)
        + line(p, "M11 21 H21 M11 24.5 H19", GREY, 1.5)
    )


def pencil(p):
    """A pencil lying from the lower left to the upper right, point at the lower left."""
    return (
        shape(p, "M6 26 L8 20 L22 6 L26 10 L12 24 Z", LORANGE)
        + shape(p, "M6 26 L8 20 L12 24 Z", SKIN)
        + shape(p, "M22 6 L24 4 L28 8 L26 10 Z", PRED)
        + fillonly("M6 26 L6.9 23.3 L8.7 25.1 Z", OUT)
    )


def star(p, cx=16, cy=16, r=13, fill=LYELLOW):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return shape(p, poly(pts) + " Z", fill)


def check(p, colour=GREEN):
    return bold_line(p, "M5 17 L12 24 L27 8", colour, 4.5)


def cross(p, colour=RED):
    return bold_line(p, "M7 7 L25 25 M25 7 L7 25", colour, 4.5)


def plus(p, colour=GREEN):
    return shape(p, "M12 4 H20 V12 H28 V20 H20 V28 H12 V20 H4 V12 H12 Z", colour)


def minus(p, colour=RED):
    return shape(p, "M4 12 H28 V20 H4 Z", colour)


def play(p, colour=GREEN):
    return shape(p, "M8 4 L28 16 L8 28 Z", colour)


def pause(p, colour=BLUE):
    return rect(p, 6, 5, 7, 22, colour, 1) + rect(p, 19, 5, 7, 22, colour, 1)


def stop(p, colour=RED):
    return rect(p, 5, 5, 22, 22, colour, 2)


def eraser(p):
    return (
        shape(p, "M3 21 L16 8 L27 19 L17 29 H11 Z", PAPER)
        + shape(p, "M16 8 L21 3 L31 13 L27 19 Z", LRED)
        + line(p, "M11 29 H29", MGREY, 2)
    )


def clock(p, cx=16, cy=16, r=13):
    return circle(p, cx, cy, r, PAPER) + line(
        p, "M%s %s V%s L%s %s" % (cx, cy - r * 0.65, cy, cx + r * 0.5, cy + r * 0.3), OUT, 2.5
    )


def magnifier(p, sign=None, lens=PBLUE):
    out = bold_line(p, "M19 19 L27 27", DGREY, 4) + circle(p, 13, 13, 10, lens)
    if sign == "+":
        out += line(p, "M8 13 H18 M13 8 V18", OUT, 3)
    elif sign == "-":
        out += line(p, "M8 13 H18", OUT, 3)
    return out


def eye(p):
    return (
        shape(p, "M2 16 C8 7 24 7 30 16 C24 25 8 25 2 16 Z", PAPER)
        + circle(p, 16, 16, 6, LBLUE, p.t)
        + dot(16, 16, 2.8, OUT)
        + dot(14.3, 14.2, 1.1, PAPER)
    )


def wand(p):
    return (
        bold_line(p, "M5 27 L19 13", DGREY, 3.5)
        + bold_line(p, "M19 13 L22 10", PAPER, 3.5)
        + star(p, 24, 7, 6.5)
        + star(p, 10, 8, 3.8, LYELLOW)
        + star(p, 26, 21, 3.8, LYELLOW)
    )


def get_arrow(p, colour=GREEN):
    """Fetching: a bold arrow down into a tray."""
    return shape(p, "M12 3 H20 V13 H26 L16 23 L6 13 H12 Z", colour) + line(
        p, "M4 22 V28 H28 V22", OUT, 2.5
    )


def arrow_right(p, colour=BLUE):
    return shape(p, "M3 12 H15 V5 L29 16 L15 27 V20 H3 Z", colour)


def arrow_left(p, colour=BLUE):
    return shape(p, "M29 12 H17 V5 L3 16 L17 27 V20 H29 Z", colour)


def trial_step(forward, to_end):
    """Scorer navigation: one triangle (one trial) or a triangle against a bar (first, last)."""

    def draw(p, colour=BLUE):
        tip = "M8 5 L24 16 L8 27 Z" if forward else "M24 5 L8 16 L24 27 Z"
        out = shape(p, tip, colour)
        if to_end:
            out += rect(p, 25 if forward else 3, 5, 4, 22, colour)
        return out

    return draw


def curved_arrow(p, left=True, colour=BLUE):
    if left:
        return bold_line(p, "M27 26 C28 14 20 9.5 12 10.5", colour, 5) + shape(
            p, "M14 2 L3 11 L14 19 Z", colour
        )
    return bold_line(p, "M5 26 C4 14 12 9.5 20 10.5", colour, 5) + shape(
        p, "M18 2 L29 11 L18 19 Z", colour
    )


def coefficient_matrix(p):
    """A matrix of coefficients: square brackets around three rows of three values."""
    out = line(p, "M10 4 L5 4 L5 28 L10 28", OUT, 2.6) + line(p, "M22 4 L27 4 L27 28 L22 28", OUT, 2.6)
    for row in range(3):
        for col in range(3):
            out += dot(10 + col * 6, 9 + row * 7, 2.1, BLUE)
    return out


def head_top(p, fill=SKIN, cx=16, cy=17, r=12):
    """A head seen from above, nose up, ears left and right."""
    return (
        shape(
            p,
            "M%s %s L%s %s L%s %s" % (cx - 3, cy - r + 1, cx, cy - r - 4, cx + 3, cy - r + 1),
            fill,
        )
        + '<ellipse cx="%s" cy="%s" rx="2" ry="3.5" fill="%s" %s/>'
        % (f(cx - r), f(cy), fill, st(p))
        + '<ellipse cx="%s" cy="%s" rx="2" ry="3.5" fill="%s" %s/>'
        % (f(cx + r), f(cy), fill, st(p))
        + circle(p, cx, cy, r, fill)
    )


SENSOR_SPOTS = [(16, 10), (10, 14), (22, 14), (16, 17), (9.5, 21), (22.5, 21), (16, 24)]


def sensors_on_head(p, colours=None, r=2.2, squares=False):
    out = head_top(p)
    for i, (x, y) in enumerate(SENSOR_SPOTS):
        c = colours[i] if colours else PAPER
        if c is None:
            continue
        if squares:
            out += rect(p, x - r, y - r, 2 * r, 2 * r, c, 0, p.t)
        else:
            out += circle(p, x, y, r, c, p.t)
    return out


def topo_map(p, strong=True):
    """A head seen from above with a potential map on it: a positive and a negative pole."""
    return (
        head_top(p, PAPER)
        + '<ellipse cx="11.5" cy="14" rx="6" ry="5" fill="%s"/>' % (LRED if strong else PRED)
        + '<ellipse cx="11.5" cy="14" rx="3" ry="2.5" fill="%s"/>' % RED
        + '<ellipse cx="20.5" cy="21" rx="6" ry="5" fill="%s"/>' % (LBLUE if strong else PBLUE)
        + '<ellipse cx="20.5" cy="21" rx="3" ry="2.5" fill="%s"/>' % BLUE
        + circle(p, 16, 17, 12, "none")
    )


def head_profile(p, fill=SKIN, facing="right"):
    d = (
        "M9 29 V24 C6 21.5 4 18 4 13 C4 7 9 3 15.5 3 C22 3 26 7 26.5 12 L29 17.5 "
        "C29.3 18.4 28.6 18.8 27 19 V22.5 C27 24.5 25.5 25.2 22 24.7 V29 Z"
    )
    flip = "" if facing == "right" else ' transform="matrix(-1 0 0 1 32 0)"'
    return (
        "<g%s>" % flip
        + shape(p, d, fill)
        + line(p, "M13 13.5 C11 12.5 10.5 17 13 16.5", OUT, p.t)
        + "</g>"
    )


def brain(p, smooth=False, cerebellum=False):
    out = shape(
        p,
        "M4 16 C2 9 8 4 14 5 C18 2 26 3 28 9 C31 13 29 19 24 20 C22 23 16 23 13 21 "
        "C9 23 4 21 4 16 Z",
        BRAIN,
    )
    if not smooth:
        out += line(
            p,
            "M8 12 C10 10 12 13 14 10 M16 8 C18 11 21 7 24 10 M7 17 C10 15 13 19 16 16 "
            "C18 14 21 17 25 14 M12 6 C12 8 10 8 10 9",
            BRAIN_D,
            1.3,
        )
    if cerebellum:
        # In front of the brain's lower back, striped as the real one is.
        out += shape(
            p,
            "M16 22 C15 28 26 30 29 24 C30.5 20.5 27 18.5 23 19.5 C20 20 16.5 19.5 16 22 Z",
            "#d99a9a",
        )
        if not smooth:
            out += line(
                p, "M18 24 C21 26.5 25 26.5 28 24 M17.5 21.8 C21 23.3 25 23 28.5 21", BRAIN_D, 1.2
            )
    return out


def grid_table(p, x0=3, y0=5, x1=29, y1=27, cols=3, rows=4, head=LBLUE, side=None):
    out = rect(p, x0, y0, x1 - x0, y1 - y0, PAPER)
    rh = (y1 - y0) / rows
    cw = (x1 - x0) / cols
    out += box(x0 + 0.5, y0 + 0.5, x1 - x0 - 1, rh - 0.5, head)
    if side:
        out += box(x0 + 0.5, y0 + rh, cw - 0.5, y1 - y0 - rh - 0.5, side)
    for r in range(1, rows):
        out += line(p, "M%s %s H%s" % (x0, f(y0 + r * rh), x1), OUT, 1.2)
    for c in range(1, cols):
        out += line(p, "M%s %s V%s" % (f(x0 + c * cw), y0, y1), OUT, 1.2)
    return out + rect(p, x0, y0, x1 - x0, y1 - y0, "none")


def design(p):
    """A factorial design: a 2 x 2 table of cells with its factor headers."""
    return grid_table(p, 3, 4, 29, 28, 3, 3, LBLUE, LORANGE)


def calculator(p):
    out = rect(p, 6, 2, 20, 28, MGREY, 2.5) + rect(p, 9, 5, 14, 6, "#d8ecc0", 1, p.t)
    for r in range(3):
        for c in range(3):
            out += box(9 + c * 5, 14 + r * 5, 3.6, 3.4, PAPER if (r, c) != (2, 2) else LORANGE, 0.6)
    return out


def batch_stack(p):
    return (
        page(p, PAPER2, 13, 2, 29, 24, 5)
        + page(p, PAPER2, 9, 5, 25, 27, 5)
        + page(p, PAPER, 5, 8, 21, 30, 5)
        + line(p, "M8 16 H17 M8 20 H17 M8 24 H15", MGREY, 2)
    )


def funnel(p):
    return shape(p, "M3 5 H29 L19 16 V25 L13 29 V16 Z", LBLUE) + line(p, "M7 9 H25", PAPER, 1.5)


def intervals(p):
    return (
        rect(p, 2, 7, 28, 18, PAPER)
        + box(6, 8, 7, 16, LORANGE)
        + box(18, 8, 6, 16, LGREEN)
        + line(p, "M6 8 V24 M13 8 V24 M18 8 V24 M24 8 V24", DGREY, 1)
        + trace(p, 3, 29, 16, 4, BLUE, "eeg", 1.8)
        + rect(p, 2, 7, 28, 18, "none")
    )


def groups_head(p):
    cols = [LRED, LRED, LBLUE, PAPER, LRED, LBLUE, LBLUE]
    return sensors_on_head(p, cols, 2.6)


def sensors_small(p):
    """A sensor configuration as a badge: a head with a few large electrodes."""
    return (
        head_top(p)
        + circle(p, 16, 11.5, 3.2, PAPER, 1.6)
        + circle(p, 10, 20, 3.2, PAPER, 1.6)
        + circle(p, 22, 20, 3.2, PAPER, 1.6)
    )


def groups_small(p):
    """Sensor groups as a badge: a head with a red and a blue group."""
    return head_top(p) + circle(p, 11, 14, 4.2, LRED, 1.6) + circle(p, 21, 21, 4.2, LBLUE, 1.6)


def workspace(p):
    return (
        rect(p, 2, 4, 28, 24, PAPER, 1.5)
        + box(3, 5, 26, 4.5, BLUE, 0.5)
        + box(4, 11, 7, 15, PAPER2)
        + line(p, "M12 10 V27 M12 18.5 H29", OUT, 1.3)
        + trace(p, 13, 28, 14.2, 2.3, BLUE, "eeg", 1.4, 12)
        + trace(p, 13, 28, 23.5, 2.3, RED, "erp", 1.4, 12)
        + line(p, "M5.5 14 H9.5 M5.5 17.5 H9.5 M5.5 21 H9.5", MGREY, 1.5)
        + rect(p, 2, 4, 28, 24, "none", 1.5)
    )


def dataset(p):
    return (
        rect(p, 3, 5, 26, 22, PAPER, 1.5)
        + line(p, "M6 16 H27 M9 8 V25", GREY, 1.2)
        + trace(p, 6, 27, 16, 12, BLUE, "erp", 2.2)
    )


def curves(p):
    return (
        rect(p, 3, 5, 26, 22, PAPER, 1.5)
        + trace(p, 5, 27, 11, 3.5, BLUE, "eeg", 1.8)
        + trace(p, 5, 27, 21, 3.5, RED, "eeg", 1.8, 20)
    )


def log_page(p):
    out = page(p)
    for y in (11, 15.5, 20, 24.5):
        out += dot(11, y, 1.3, BLUE) + line(p, "M14 %s H22" % f(y), MGREY, 1.8)
    return out


def database(p, fill=LBLUE):
    return (
        shape(p, "M5 7 V25 C5 29 27 29 27 25 V7", fill)
        + '<ellipse cx="16" cy="7" rx="11" ry="4" fill="%s" %s/>' % (PBLUE, st(p))
        + line(p, "M5 13 C5 17 27 17 27 13 M5 19 C5 23 27 23 27 19", OUT, p.t)
    )


def gear(p, fill=MGREY, cx=16, cy=16, r=13):
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (0, 1) else r * 0.76
        pts.append((cx + rr * math.cos(a + math.pi / 16), cy + rr * math.sin(a + math.pi / 16)))
    return shape(p, poly(pts) + " Z", fill) + circle(p, cx, cy, r * 0.32, PAPER)


def printer(p):
    return (
        shape(p, "M9 3 H23 V11 H9 Z", PAPER)
        + rect(p, 3, 11, 26, 12, GREY, 2)
        + dot(24.5, 15, 1.5, LGREEN)
        + shape(p, "M8 19 H24 V29 H8 Z", PAPER)
        + line(p, "M11 23 H21 M11 26 H19", MGREY, 1.4)
    )


def camera(p):
    return (
        shape(p, "M3 10 H10 L12 6 H20 L22 10 H29 V27 H3 Z", DGREY)
        + circle(p, 16, 18, 7, PBLUE)
        + circle(p, 16, 18, 3.5, LBLUE, p.t)
        + box(24, 12, 3, 2, LYELLOW)
    )


def tag(p, fill=LYELLOW, dashed=False):
    extra = 'stroke-dasharray="3 2"' if dashed else ""
    return shape(p, "M3 9 H20 L28 16 L20 23 H3 Z", fill, extra=extra) + circle(
        p, 20, 16, 2, PAPER, p.t
    )


def ground(p):
    return (
        line(p, "M16 3 V15", OUT, 3)
        + line(p, "M5 15 H27", OUT, 3)
        + line(p, "M9 21 H23", OUT, 3)
        + line(p, "M13 27 H19", OUT, 3)
    )


def window(p):
    return (
        rect(p, 3, 5, 26, 22, PAPER, 1.5)
        + box(4, 6, 24, 4, BLUE, 0.5)
        + rect(p, 3, 5, 26, 22, "none", 1.5)
    )


def bars(p, error=False):
    out = line(p, "M4 4 V28 H29", OUT, 2)
    for x, h, c in ((7, 10, LBLUE), (13, 17, LORANGE), (19, 7, LGREEN), (25, 13, LPURPLE)):
        if x > 24 and not error:
            continue
        out += rect(p, x - 2.5, 27 - h, 5, h, c, 0, p.t)
        if error:
            out += line(
                p,
                "M%s %s V%s M%s %s H%s M%s %s H%s"
                % (
                    x,
                    27 - h - 4,
                    27 - h + 3,
                    x - 1.5,
                    27 - h - 4,
                    x + 1.5,
                    x - 1.5,
                    27 - h + 3,
                    x + 1.5,
                ),
                OUT,
                1.3,
            )
    return out


def heart(p, fill=RED):
    return shape(
        p,
        "M16 28 C6 20 3 15 3 10.5 C3 6.5 6 4 9.5 4 C12.5 4 14.5 5.5 16 8 "
        "C17.5 5.5 19.5 4 22.5 4 C26 4 29 6.5 29 10.5 C29 15 26 20 16 28 Z",
        fill,
    )


def lungs(p):
    return (
        line(p, "M16 3 V13 M16 12 L12 16 M16 12 L20 16", OUT, 2.4)
        + shape(p, "M13.5 9 C8 6 3 14 3 22 C3 27 6 28 9 27 C12 26 14 24 14 20 Z", LRED)
        + shape(p, "M18.5 9 C24 6 29 14 29 22 C29 27 26 28 23 27 C20 26 18 24 18 20 Z", LRED)
    )


def sphere(p):
    return (
        circle(p, 16, 16, 11, PBLUE)
        + '<ellipse cx="16" cy="16" rx="11" ry="4" fill="none" %s/>' % st(p, p.t, MGREY)
        + '<ellipse cx="16" cy="16" rx="4" ry="11" fill="none" %s/>' % st(p, p.t, MGREY)
    )


# ---------------------------------------------------------------------------------------------
# Composition: layers of things, each moved and scaled onto the 32-unit grid.


def layer(thing, x=0, y=0, k=1.0, outline=2.0, **kw):
    p = Pen(k, outline)
    body = thing(p, **kw)
    if x == 0 and y == 0 and k == 1.0:
        return body
    return '<g transform="translate(%s %s) scale(%s)">%s</g>' % (f(x), f(y), f(k), body)


def badge(thing, corner="br", k=0.56, **kw):
    """A small thing in a corner of the picture, over the main thing."""
    size = 32 * k
    x = 32 - size if corner[1] == "r" else 0
    y = 32 - size if corner[0] == "b" else 0
    return layer(thing, x, y, k, 1.5, **kw)


def main(thing, k=1.0, x=0, y=0, **kw):
    return layer(thing, x, y, k, 2.0, **kw)


def verb_object(verb, obj, saving_as=False):
    """A file or state command: the action large (open, save, clear, set, run ...), the thing it
    works on as a badge in the lower right corner."""
    out = main(verb, 0.86)
    if saving_as:
        out += badge(pencil, "tr", 0.5)
    return out + badge(obj, "br", 0.6)


def snapshot_of(obj):
    return main(camera, 0.9) + badge(obj, "br", 0.56)


def print_of(obj):
    return main(printer, 0.9) + badge(obj, "br", 0.56)


# Modality pictures of the analysis types -----------------------------------------------------


def ecg_heart(p):
    return heart(p) + line(p, poly(trace_points(4, 28, 15, 9, "ecg")), PAPER, 2.2)


def eda_drop(p):
    return (
        shape(
            p, "M13 3 C13 3 4 14 4 20 C4 25 8 28 13 28 C18 28 22 25 22 20 C22 14 13 3 13 3 Z", LBLUE
        )
        + shape(p, "M9 19 C9 22 10 24 13 24.5", "none", 1.5, PAPER)
        + bold_line(p, "M17 29 C21 29 22 16 25 14 C27 13 28 18 30 19", GREEN, 2.5)
    )


def startle_eye(p):
    return (
        eye(p)
        + line(p, "M5 9 L3 5 M10 6 L9 2 M16 5 V1 M22 6 L23 2 M27 9 L29 5", OUT, 2)
        + line(p, "M3 27 L8 27 L10 22 L12 30 L14 25 L16 27 L29 27", RED, 2)
    )


def emg_burst(p):
    pts = [(2, 22)]
    for i in range(1, 27):
        x = 2 + i
        a = 6 * math.exp(-(((i - 13) / 5.0) ** 2)) + 0.5
        pts.append((x, 22 + (a if i % 2 else -a)))
    pts.append((30, 22))
    arm = (
        "M1 27 V17 C4 14 8 13 11 14 C13 9 19 9 21 13 L19 8 C18 5 19 3 22 3 H26 C28 3 29 5 28 7 "
        "L29 19 C29 25 25 28 20 28 Z"
    )
    return shape(p, arm, SKIN) + line(p, poly(pts), RED, 1.6)


def marker_flags(p):
    return (
        trace(p, 2, 30, 24, 3, MGREY, "eeg", 1.6)
        + line(p, "M8 29 V5 M21 29 V5", OUT, 2)
        + shape(p, "M8 5 H16 L14 8.5 L16 12 H8 Z", LRED, p.t)
        + shape(p, "M21 5 H29 L27 8.5 L29 12 H21 Z", LGREEN, p.t)
    )


def erp_average(p):
    out = line(p, "M3 16 H29 M9 4 V28", GREY, 1.3)
    for k, c in ((0.6, LGREY), (1.3, GREY)):
        pts = [
            (x, y + k * 3 * math.sin(x * 1.7 + k * 5))
            for x, y in trace_points(3, 29, 16, 11, "erp")
        ]
        out += line(p, poly(pts), c, 1.2)
    return out + trace(p, 3, 29, 16, 11, BLUE, "erp", 2.6)


def icg_wave(p):
    return heart(p, PRED) + bold_line(
        p,
        "M2 19 C6 19 7 8 10 8 C13 8 13 17 16 17 C18 17 19 14 21 14 " "C24 14 24 19 30 19",
        PURPLE,
        2.5,
    )


def pulse_wave(p):
    return bold_line(
        p,
        "M2 24 L6 24 C8 24 8 8 10 8 C12 8 12 17 14 17 C15 17 15 14 16.5 14 "
        "C18 14 18 24 21 24 L22 24 C24 24 24 8 26 8 C28 8 28 17 30 17",
        LRED,
        2.5,
    )


def bp_gauge(p):
    out = circle(p, 16, 15, 12, PAPER)
    for i in range(7):
        a = math.radians(150 + i * 40)
        out += line(
            p,
            "M%s %s L%s %s"
            % (
                f(16 + 9 * math.cos(a)),
                f(15 + 9 * math.sin(a)),
                f(16 + 11 * math.cos(a)),
                f(15 + 11 * math.sin(a)),
            ),
            OUT,
            1.3,
        )
    out += line(p, "M16 15 L23 9", RED, 2.5) + dot(16, 15, 2.2, OUT)
    out += line(p, "M16 27 V31", OUT, 2.5)
    return out


def co2_cloud(p):
    return (
        shape(
            p, "M6 25 C1 25 1 17 6 17 C5 10 14 8 16 13 C18 7 28 8 27 15 C32 15 32 25 26 25 Z", LGREY
        )
        + letters("CO", 14.2, 19.5, 7.5, DGREY, width_limit=15)
        + letters("2", 24.5, 22, 4.5, DGREY)
    )


def accel_motion(p):
    return (
        line(p, "M2 10 H10 M4 16 H11 M2 22 H10", MGREY, 2)
        + rect(p, 12, 8, 13, 16, LORANGE, 2)
        + shape(p, "M27 11 L31 16 L27 21 Z", OUT, p.t)
        + circle(p, 18.5, 16, 3, PAPER, p.t)
    )


def spectrum(p, second=False):
    out = line(p, "M4 3 V28 H30", OUT, 2)
    pts = [
        (x, 8 + 18 * (1 - math.exp(-(x - 5) / 5.0)) - 9 * math.exp(-(((x - 18) / 2.2) ** 2)))
        for x in [5 + i * 0.5 for i in range(49)]
    ]
    out += shape(p, poly(pts) + " L29 27 H5 Z", LBLUE, p.t)
    if second:
        pts2 = [
            (
                x,
                y
                + 3
                - 6 * math.exp(-(((x - 11) / 2.0) ** 2))
                + 6 * math.exp(-(((x - 18) / 2.2) ** 2)),
            )
            for x, y in pts
        ]
        out += line(p, poly(pts2), RED, 2)
    return out


def morlet(p):
    pts = []
    for i in range(57):
        x = 2 + i * 0.5
        t = (x - 16) / 4.5
        pts.append((x, 16 - 11 * math.exp(-t * t) * math.cos(4.2 * t)))
    return line(p, "M2 16 H30", GREY, 1.2) + line(p, poly(pts), PURPLE, 2.5)


def raw_traces(p):
    return (
        rect(p, 2, 3, 28, 26, PAPER, 1.5)
        + trace(p, 4, 28, 9, 2.5, BLUE, "eeg", 1.5, 30)
        + trace(p, 4, 28, 16, 2.5, BLUE, "eeg", 1.5, 26)
        + trace(p, 4, 28, 23, 2.5, BLUE, "eeg", 1.5, 22)
    )


def epoch_traces(p):
    return (
        rect(p, 2, 3, 28, 26, PAPER, 1.5)
        + box(11.5, 4, 9, 24, LYELLOW)
        + trace(p, 4, 28, 10, 2.5, BLUE, "eeg", 1.5, 30)
        + trace(p, 4, 28, 21, 2.5, BLUE, "eeg", 1.5, 26)
        + line(p, "M11.5 4 V28 M20.5 4 V28", OUT, 1.5, 'stroke-dasharray="2.5 1.5"')
    )


def average_view(p):
    return (
        rect(p, 2, 3, 28, 26, PAPER, 1.5)
        + line(p, "M4 16 H28 M9 5 V27", GREY, 1)
        + trace(p, 4, 28, 16, 10, RED, "erp", 2)
        + trace(p, 4, 28, 17, 6, BLUE, "erp", 2)
    )


def sql_view(p):
    return main(database, 0.9) + badge(magnifier, "br", 0.55)


def tf_map(p):
    out = rect(p, 2, 3, 28, 26, "#1d3d7a", 1.5)
    blobs = [
        (10, 20, 6, 4, LBLUE),
        (20, 11, 7, 4, LORANGE),
        (20, 11, 3.5, 2, LYELLOW),
        (10, 20, 3, 2, LGREEN),
        (24, 23, 4, 3, LBLUE),
    ]
    for cx, cy, rx, ry, c in blobs:
        out += '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (cx, cy, rx, ry, c)
    return out + rect(p, 2, 3, 28, 26, "none", 1.5)


def waveform_page(p):
    return page(p) + trace(p, 9, 23, 15, 4, BLUE, "eeg", 1.8, 14)


def format_page(letters_text, colour):
    def draw(p):
        out = page(p, PAPER, 5, 1, 27, 26, 6) + trace(p, 8, 24, 11, 4, BLUE, "eeg", 1.8, 14)
        out += rect(p, 1, 17, 30, 14, colour, 2)
        out += letters(letters_text, 16, 24, 8, PAPER, width_limit=26)
        return out

    return draw


# Plot-format toggles: a faint plot with the thing the switch shows drawn strongly -------------


def faint_plot(p, curve=True, frame=True):
    out = ""
    if frame:
        out += rect(p, 3, 4, 26, 24, "none", 1, 1, LGREY)
    if curve:
        out += trace(p, 4, 28, 16, 7, GREY, "erp", 1.5)
    return out


def fmt_show_data(p):
    return faint_plot(p, False) + trace(p, 3, 29, 16, 10, BLUE, "erp", 2.6)


def fmt_legend(p):
    return (
        faint_plot(p)
        + rect(p, 11, 4, 18, 14, PAPER, 1)
        + line(p, "M13 8 H17", RED, 2.2)
        + line(p, "M13 13.5 H17", BLUE, 2.2)
        + line(p, "M19 8 H26 M19 13.5 H25", DGREY, 1.8)
    )


def fmt_global_power(p):
    pts = trace_points(3, 29, 27, 18, "slow")
    return (
        faint_plot(p, frame=False)
        + shape(p, poly(pts) + " L29 27 H3 Z", LORANGE, p.t)
        + line(p, "M3 27 H29", OUT, 2)
    )


def fmt_frame(p):
    return faint_plot(p, frame=False) + rect(p, 3, 4, 26, 24, "none", 2.5)


def fmt_background(p):
    return box(3, 4, 26, 24, "#c8daf0") + faint_plot(p, frame=False)


def fmt_grid(p):
    return line(
        p, "M3 10 H29 M3 16 H29 M3 22 H29 M9 4 V28 M16 4 V28 M23 4 V28", MGREY, 1.3
    ) + faint_plot(p)


def fmt_baseline(p):
    return (
        box(3, 4, 9, 24, LYELLOW)
        + line(p, "M12 4 V28", BROWN, 1.5)
        + faint_plot(p)
        + line(p, "M3 16 H12", OUT, 2.2)
    )


def fmt_xticks(p):
    return (
        faint_plot(p, frame=False)
        + line(p, "M3 25 H29", OUT, 2)
        + line(p, "M5 25 V29 M11.5 25 V29 M18 25 V29 M24.5 25 V29", OUT, 2)
    )


def fmt_yticks(p):
    return (
        faint_plot(p, frame=False)
        + line(p, "M7 3 V29", OUT, 2)
        + line(p, "M3 5 H7 M3 11.5 H7 M3 18 H7 M3 24.5 H7", OUT, 2)
    )


def fmt_xticklabels(p):
    return (
        faint_plot(p, frame=False)
        + line(p, "M3 18 H29", OUT, 2)
        + line(p, "M6 18 V21 M16 18 V21 M26 18 V21", OUT, 1.8)
        + letters("0", 6, 26.5, 6, OUT)
        + letters("1", 16, 26.5, 6, OUT)
        + letters("2", 26, 26.5, 6, OUT)
    )


def fmt_yticklabels(p):
    return (
        faint_plot(p, frame=False)
        + line(p, "M14 3 V29", OUT, 2)
        + line(p, "M14 5 H17 M14 16 H17 M14 27 H17", OUT, 1.8)
        + letters("2", 7.5, 5.5, 6, OUT)
        + letters("1", 7.5, 16, 6, OUT)
        + letters("0", 7.5, 26.5, 6, OUT)
    )


def fmt_plot_background(p):
    # The figure's switch: the whole plot area tinted, not only the panels.
    return box(2, 2, 28, 28, "#c8daf0", 2) + faint_plot(p)


def fmt_title(p):
    return (
        rect(p, 3, 12, 26, 17, "none", 1, 1, LGREY)
        + trace(p, 4, 28, 21, 5, GREY, "erp", 1.5)
        + letters("Title", 16, 6, 7, OUT, width_limit=24)
    )


def fmt_xlabel(p):
    return (
        faint_plot(p, frame=False)
        + line(p, "M3 20 H29", OUT, 2)
        + letters("x", 16, 26, 7, OUT, FONT)
    )


def fmt_ylabel(p):
    return (
        faint_plot(p, frame=False)
        + line(p, "M12 3 V29", OUT, 2)
        + letters("y", 6, 15, 7, OUT, FONT)
    )


def fmt_trigger(p):
    return faint_plot(p) + line(p, "M12 6 V29", RED, 2.2) + shape(p, "M8 3 H16 L12 8 Z", RED, p.t)


def fmt_cursor(p):
    return (
        faint_plot(p)
        + line(p, "M19 3 V29", DBLUE, 2, 'stroke-dasharray="3 2"')
        + circle(p, 19, 11.8, 3, LYELLOW, 1.6)
    )


def fmt_sensor_names(p):
    return (
        faint_plot(p)
        + trace(p, 3, 29, 22, 5, BLUE, "eeg", 1.8)
        + rect(p, 3, 4, 15, 9, LYELLOW, 2, 1.5)
        + letters("Fz", 10.5, 8.5, 5.5, OUT)
    )


def fmt_dataset_names(p):
    return (
        trace(p, 3, 29, 12, 4, RED, "erp", 1.8)
        + trace(p, 3, 29, 24, 4, BLUE, "erp", 1.8)
        + rect(p, 18, 2, 12, 6, PRED, 1.5, 1.3)
        + rect(p, 18, 15, 12, 6, PBLUE, 1.5, 1.3)
        + line(p, "M20.5 5 H27.5 M20.5 18 H27.5", OUT, 1.4)
    )


def fmt_cursor_labels(p):
    return (
        faint_plot(p)
        + line(p, "M12 3 V29", DBLUE, 1.8, 'stroke-dasharray="3 2"')
        + shape(p, "M14 6 H29 V17 H19 L16 20 V17 H14 Z", LYELLOW, 1.6)
        + letters("5.2", 21.5, 11.5, 5, OUT, width_limit=12)
    )


def fmt_step(p):
    return faint_plot(p, False) + bold_line(p, "M3 24 H9 V17 H15 V9 H21 V19 H27 V13 H29", BLUE, 2)


def fmt_groups(p):
    return groups_head(p)


def fmt_intervals(p):
    return intervals(p)


def fmt_clip(p):
    pts = [(x, max(9, min(23, y))) for x, y in trace_points(3, 29, 16, 14, "sine", 40)]
    return (
        faint_plot(p, False)
        + line(p, "M3 9 H29 M3 23 H29", RED, 1.5, 'stroke-dasharray="3 2"')
        + line(p, poly(pts), BLUE, 2.2)
    )


def fmt_group_axes(p):
    out = ""
    for i, (y, c) in enumerate(((3, LRED), (12, LGREEN), (21, LBLUE))):
        out += rect(p, 3, y, 26, 8, PAPER, 1, 1.4) + box(3.7, y + 0.7, 3, 6.6, c)
        out += trace(p, 8, 28, y + 4, 2, DGREY, "eeg", 1.2, 12)
    return out


def fmt_ntrials(p):
    out = ""
    for i, y in enumerate((7, 12, 17)):
        out += trace(p, 2, 22, y, 2.5, [LBLUE, BLUE, DBLUE][i], "eeg", 1.4, 16)
    return (
        out
        + circle(p, 23, 23, 8, LYELLOW, 1.6)
        + line(p, "M20.5 18.5 L19.5 27.5 M25.5 18.5 L24.5 27.5 M18 21 H28 M17.5 25 H27.5", OUT, 1.5)
    )


def fmt_trial_selector(p):
    out = ""
    for i, (y, on) in enumerate(((5, True), (13, False), (21, True))):
        out += rect(p, 2, y, 6, 6, PAPER, 1, 1.3)
        if on:
            out += line(p, "M3 %s L5 %s L9 %s" % (y + 3, y + 5, y - 1), GREEN, 2)
        out += trace(p, 11, 30, y + 3, 2, BLUE if on else GREY, "eeg", 1.4, 12)
    return out


# 3D-view toggles --------------------------------------------------------------------------------


def show_sensors(p):
    return sensors_on_head(p)


def show_meg_sensors(p):
    return (
        shape(p, "M3 27 V17 C3 8 9 3 16 3 C23 3 29 8 29 17 V27 Z", LGREY)
        + "".join(
            rect(p, x - 2, y - 2, 4, 4, PAPER, 0, p.t)
            for x, y in ((16, 8), (9, 12), (23, 12), (7, 20), (25, 20), (12.5, 17), (19.5, 17))
        )
        + shape(p, "M9 29 C9 23 23 23 23 29", SKIN)
    )


def stopwatch(p):
    out = (
        rect(p, 13, 1, 6, 4, MGREY, 1, p.t)
        + line(p, "M24 7 L26 5", OUT, 2.5)
        + circle(p, 16, 18, 12, PAPER)
    )
    for i in range(12):
        a = math.radians(i * 30)
        out += line(
            p,
            "M%s %s L%s %s"
            % (
                f(16 + 9.5 * math.cos(a)),
                f(18 + 9.5 * math.sin(a)),
                f(16 + 11 * math.cos(a)),
                f(18 + 11 * math.sin(a)),
            ),
            OUT,
            1,
        )
    return (
        out + shape(p, "M16 18 L16 8.5 A9.5 9.5 0 0 1 24.2 13.2 Z", LRED, 1) + dot(16, 18, 1.8, OUT)
    )


def colour_bar(p):
    g, url = gradient(
        p,
        [
            (0, "#800000"),
            (0.2, "#ff0000"),
            (0.45, "#ffff00"),
            (0.6, "#00ffff"),
            (0.8, "#0000ff"),
            (1, "#000080"),
        ],
        True,
    )
    return (
        g
        + rect(p, 8, 3, 9, 26, url, 0)
        + line(p, "M17 5 H21 M17 12 H21 M17 19 H21 M17 27 H21", OUT, 1.5)
        + line(p, "M23 5 H27 M23 12 H26 M23 19 H27 M23 27 H26", MGREY, 1.8)
    )


def head_name(p):
    return head_top(p) + rect(p, 6, 12, 20, 9, LYELLOW, 2, 1.5) + line(p, "M9 16.5 H23", OUT, 2)


def hide_remaining(p):
    cols = [LRED, LRED, None, None, LRED, None, None]
    return sensors_on_head(p, cols, 2.6) + "".join(
        circle(p, x, y, 1.6, "none", 1, GREY)
        for i, (x, y) in enumerate(SENSOR_SPOTS)
        if cols[i] is None
    )


def fiducials(p):
    return (
        head_top(p, PAPER)
        + shape(p, "M11 1 H21 L16 9 Z", LRED, 1.5)
        + shape(p, "M0.5 11 V23 L9 17 Z", LRED, 1.5)
        + shape(p, "M31.5 11 V23 L23 17 Z", LRED, 1.5)
    )


def axes3d(p):
    return (
        bold_line(p, "M12 20 L28 26", RED, 2.2)
        + bold_line(p, "M12 20 L27 11", GREEN, 2.2)
        + bold_line(p, "M12 20 V4", BLUE, 2.2)
        + shape(p, "M29 27 L24 27.5 L26 23 Z", RED, 1)
        + shape(p, "M28 10 L26 14.5 L23.5 11 Z", GREEN, 1)
        + shape(p, "M12 2 L9.5 7 H14.5 Z", BLUE, 1)
        + line(p, "M12 20 L4 28", MGREY, 2)
    )


def grid3d(p):
    out = shape(p, "M2 26 L10 14 H30 L22 26 Z", PBLUE)
    for t in (0.25, 0.5, 0.75):
        out += line(p, "M%s %s L%s %s" % (f(2 + 20 * t), 26, f(10 + 20 * t), 14), BLUE, 1.2)
        out += line(p, "M%s %s H%s" % (f(2 + 8 * t), f(26 - 12 * t), f(22 + 8 * t)), BLUE, 1.2)
    return out + shape(p, "M2 26 L10 14 H30 L22 26 Z", "none") + line(p, "M10 14 V3", MGREY, 1.5)


def head_shape_points(p):
    d = (
        "M9 29 V24 C6 21.5 4 18 4 13 C4 7 9 3 15.5 3 C22 3 26 7 26.5 12 L29 17.5 "
        "C29.3 18.4 28.6 18.8 27 19 V22.5 C27 24.5 25.5 25.2 22 24.7 V29"
    )
    return fillonly(d + " Z", PAPER2) + line(p, d, BLUE, 2.6, 'stroke-dasharray="0.1 3.4"')


def dist_cover(p):
    out = head_top(p, LGREY)
    for x, y in SENSOR_SPOTS[:4]:
        out += dot(x, y, 4.3, "#f7a35c")
    for x, y in SENSOR_SPOTS[:4]:
        out += circle(p, x, y, 1.7, PAPER, 1)
    return out + circle(p, 16, 17, 12, "none")


def cover_non_group(p):
    out = head_top(p, LGREY)
    out += shape(p, "M7 12 C9 6 16 5 19 9 C21 13 17 18 12 19 C8 19 6 16 7 12 Z", LRED, 1)
    for x, y in ((10, 14), (16, 10), (13, 16)):
        out += circle(p, x, y, 1.7, PAPER, 1)
    return out


# Colour settings of the maps -----------------------------------------------------------------


def ramp(p, stops, x=3, y=7, w=26, h=18):
    g, url = gradient(p, stops)
    return g + rect(p, x, y, w, h, url, 1.5)


JET = [
    (0, "#000080"),
    (0.125, "#0000ff"),
    (0.375, "#00ffff"),
    (0.625, "#ffff00"),
    (0.875, "#ff0000"),
    (1, "#800000"),
]


def colour_steps(p):
    cols = ["#000080", "#0040ff", "#00c0ff", "#80ff80", "#ffc000", "#ff2000", "#800000"]
    out = ""
    for i, c in enumerate(cols):
        out += box(3 + i * 26 / 7, 7, 26 / 7 + 0.2, 18, c)
    return out + rect(p, 3, 7, 26, 18, "none", 1.5)


def colour_by_amp(p):
    g, url = gradient(p, JET, True)
    return (
        g
        + shape(p, "M3 28 C9 28 10 4 16 4 C22 4 23 28 29 28 Z", url, 1.8)
        + line(p, "M2 28 H30", OUT, 1.8)
    )


def flip_colours(p):
    g, url = gradient(p, JET)
    return (
        g
        + rect(p, 3, 13, 26, 9, url, 1)
        + line(p, "M7 8 H25 M21 4.5 L25 8 L21 11.5", OUT, 2)
        + line(p, "M25 27 H7 M11 23.5 L7 27 L11 30.5", OUT, 2)
    )


def stat_colour(symbol):
    def draw(p):
        g, url = gradient(p, [(0, "#ffffff"), (0.5, "#fcaf3e"), (1, "#cc0000")])
        return g + rect(p, 3, 19, 26, 9, url, 1) + letters(symbol, 16, 10.5, 13, OUT)

    return draw


def cover_range(p):
    """The statistics colour bar with its middle share covered: the range the cover leaves out,
    between two stops, with a double arrow over it (drawn on a 96 x 24 grid)."""
    g, url = gradient(p, palette_stops(7, 9))
    return (
        g
        + rect(p, 2, 4, 92, 16, url, 2)
        + rect(p, 34, 4, 28, 16, LGREY, 0, 1.6)
        + line(p, "M34 1.5 V22.5 M62 1.5 V22.5", OUT, 2.4)
        + line(p, "M39 12 H57", OUT, 2.2)
        + shape(p, "M37 12 L42 8.5 V15.5 Z", OUT, 1)
        + shape(p, "M59 12 L54 8.5 V15.5 Z", OUT, 1)
    )


def proportions_lock(locked):
    """A lock between two hooks that reach to the rows above and below (an 11 x 24 grid): closed
    while the upper and lower limits keep their proportions, open when they are free."""

    def draw(p):
        body = line(p, "M1 1.8 H5.5 V7" if locked else "M1 1.8 H5.5 V4.5", OUT, 1.3)
        body += line(p, "M1 22.2 H5.5 V17.5", OUT, 1.3)
        shackle = "M3.3 12 V9.3 C3.3 6.4 7.7 6.4 7.7 9.3 V12" if locked else (
            "M1.3 9.5 V7.3 C1.3 4.4 5.7 4.4 5.7 7.3 V9")
        body += line(p, shackle, DGREY, 1.5)
        body += rect(p, 1.8, 11.3, 7.4, 6.2, LYELLOW if locked else PAPER2, 1, 1.1)
        return body + dot(5.5, 14.2, 1.0, OUT)

    return draw


def double_arrow(p, x0, y0, x1, y1, colour=BLUE, width=2.6, head=5.5):
    """A bold straight arrow with a head at both ends (horizontal or vertical)."""
    if y0 == y1:
        shaft = "M%s %s H%s" % (f(x0 + head), f(y0), f(x1 - head))
        heads = "M%s %s L%s %s L%s %s Z M%s %s L%s %s L%s %s Z" % (
            f(x0), f(y0), f(x0 + head + 1), f(y0 - head), f(x0 + head + 1), f(y0 + head),
            f(x1), f(y1), f(x1 - head - 1), f(y1 - head), f(x1 - head - 1), f(y1 + head))
    else:
        shaft = "M%s %s V%s" % (f(x0), f(y0 + head), f(y1 - head))
        heads = "M%s %s L%s %s L%s %s Z M%s %s L%s %s L%s %s Z" % (
            f(x0), f(y0), f(x0 - head), f(y0 + head + 1), f(x0 + head), f(y0 + head + 1),
            f(x1), f(y1), f(x1 - head), f(y1 - head - 1), f(x1 + head), f(y1 - head - 1))
    return bold_line(p, shaft, colour, width) + shape(p, heads, colour, 1.2)


# Placement of the head model and its sensors ---------------------------------------------------


def head_shift_sideways(p):
    return layer(head_top, 3, 0, 0.8) + double_arrow(p, 1.5, 25, 30.5, 25)


def head_shift_up(p):
    return layer(head_profile, 0, 3, 0.8) + double_arrow(p, 27, 1.5, 27, 30.5)


def head_nod(p):
    """Rotation about the ear-to-ear axis: the side view with a turning arrow over the crown."""
    return (
        layer(head_profile, 5, 8, 0.75)
        + bold_line(p, "M4 18 C3 8 10 3 18 3.5", BLUE, 2.6)
        + shape(p, "M17 -0.5 L25 4 L17 8.5 Z", BLUE, 1.2)
    )


def sensor_spread(p):
    """The sensors' polar angle scaled: sensors on the head pushed outwards from the vertex."""
    out = head_top(p, SKIN, 16, 18, 12)
    for x, y in ((16, 18), (9.5, 13), (22.5, 13), (9.5, 23), (22.5, 23)):
        out += circle(p, x, y, 2.2, PAPER, p.t)
    return out + line(p, "M13 15.5 L11.5 14.5 M19 15.5 L20.5 14.5 M13 20.5 L11.5 21.5 "
                         "M19 20.5 L20.5 21.5", BLUE, 1.8)


def sensor_stretch(p):
    """The sensor positions stretched from side to side."""
    out = '<ellipse cx="16" cy="17" rx="9.5" ry="11" fill="%s" %s/>' % (SKIN, st(p))
    out += shape(p, "M13.5 6.5 L16 2 L18.5 6.5", SKIN)
    for x in (10.5, 16, 21.5):
        out += circle(p, x, 17, 2, PAPER, p.t)
    out += line(p, "M3 17 H0.8 M29 17 H31.2", BLUE, 2.2)
    out += shape(p, "M0.5 17 L4.5 13 V21 Z", BLUE, 1) + shape(p, "M31.5 17 L27.5 13 V21 Z", BLUE, 1)
    return out


# Head orientation of the 3D view -----------------------------------------------------------


def view_front(p):
    return (
        '<ellipse cx="4.5" cy="17" rx="2" ry="4" fill="%s" %s/>' % (SKIN, st(p))
        + '<ellipse cx="27.5" cy="17" rx="2" ry="4" fill="%s" %s/>' % (SKIN, st(p))
        + '<ellipse cx="16" cy="16" rx="11" ry="13" fill="%s" %s/>' % (SKIN, st(p))
        + shape(p, "M5 14 C4 4 12 3 16 3 C20 3 28 4 27 14 C24 8 19 8 16 7 C13 8 8 8 5 14 Z", BROWN)
        + dot(11.5, 15.5, 1.6, OUT)
        + dot(20.5, 15.5, 1.6, OUT)
        + line(p, "M16 16 V21 H17.5", OUT, 1.4)
        + line(p, "M12.5 24.5 C14.5 26 17.5 26 19.5 24.5", OUT, 1.4)
    )


def view_back(p):
    return (
        '<ellipse cx="4.5" cy="17" rx="2" ry="4" fill="%s" %s/>' % (SKIN, st(p))
        + '<ellipse cx="27.5" cy="17" rx="2" ry="4" fill="%s" %s/>' % (SKIN, st(p))
        + '<ellipse cx="16" cy="16" rx="11" ry="13" fill="%s" %s/>' % (BROWN, st(p))
        + line(
            p,
            "M16 4 C14 10 18 14 16 20 M11 8 C9 13 11 17 10 22 M21 8 C23 13 21 17 22 22",
            "#8f5902",
            1.3,
        )
        + shape(p, "M11 27 C13 29.5 19 29.5 21 27 V31 H11 Z", SKIN, 1.5)
    )


def view_side(facing):
    def draw(p):
        return head_profile(p, SKIN, facing) + (
            "<g%s>" % ("" if facing == "right" else ' transform="matrix(-1 0 0 1 32 0)"')
            + shape(
                p,
                "M4.5 15 C3 7 9 2.5 15.5 3 C21 3 25 6 26 10 C20 8 14 8 11 12 C9 10 6 12 "
                "4.5 15 Z",
                BROWN,
                1.5,
            )
            + dot(22.5, 12.5, 1.4, OUT)
            + "</g>"
        )

    return draw


def view_top(p):
    return head_top(p) + shape(
        p,
        "M6 20 C4 11 9 6 16 6 C23 6 28 11 26 20 C24 13 20 11 16 11 " "C12 11 8 13 6 20 Z",
        BROWN,
        1.3,
    )


def view_bottom(p):
    return (
        head_top(p)
        + circle(p, 16, 20, 5.5, "#e0b48f", 1.5)
        + line(p, "M11 11 C14 9 18 9 21 11", OUT, 1.3)
    )


def planar(p):
    return (
        shape(p, "M14 7 L16 2.5 L18 7", PAPER)
        + '<ellipse cx="16" cy="18" rx="14" ry="11" fill="%s" %s/>' % (PAPER, st(p))
        + '<ellipse cx="10.5" cy="15" rx="6" ry="4" fill="%s"/>' % LRED
        + '<ellipse cx="21.5" cy="21.5" rx="6" ry="4" fill="%s"/>' % LBLUE
        + '<ellipse cx="16" cy="18" rx="14" ry="11" fill="none" %s/>' % st(p)
        + line(p, "M2 18 H30 M16 7 V29", MGREY, 1, 'stroke-dasharray="1.5 1.5"')
    )


# Source and map methods ------------------------------------------------------------------------


def scalp_potential(p):
    return topo_map(p)


def laplacian(p):
    out = head_top(p, PAPER)
    for cx, cy, c1, c2 in ((11, 13, PRED, RED), (21, 13, PBLUE, BLUE), (16, 22, PRED, RED)):
        out += circle(p, cx, cy, 3.6, c1, 1, c2) + dot(cx, cy, 1.6, c2)
    return out


def perrin(p):
    out = head_top(p, PAPER)
    out += line(
        p,
        "M6 14 C10 10 14 20 18 14 C21 10 24 16 27 13 M6 20 C10 16 14 26 18 20 "
        "C21 16 24 22 27 19",
        BLUE,
        1.5,
    )
    for x, y in ((10, 13.5), (18, 14), (10, 19.5), (18, 20), (24.5, 15), (24.5, 21)):
        out += rect(p, x - 1.4, y - 1.4, 2.8, 2.8, LORANGE, 0, 1)
    return out


def min_norm(depth_cm):
    def draw(p):
        r = 11.5 * depth_cm / 9.0
        out = head_top(p, PAPER)
        out += circle(p, 16, 17, r, "none", 1.4, ORANGE) if r > 3 else ""
        out += dot(16 - r * 0.7, 17 - r * 0.7, 2.2, RED) if r > 3 else dot(16, 17, 2.6, RED)
        out += dot(16 + r * 0.8, 17 + r * 0.55, 2.2, BLUE) if r > 3 else ""
        out += rect(p, 19, 20, 12, 11, LYELLOW, 2, 1.4) + letters(str(depth_cm), 25, 25.5, 7, OUT)
        return out

    return draw


# Mapper panel layouts --------------------------------------------------------------------------


def map_tile(p, x, y, s, nose="up"):
    cx, cy, r = x + s / 2, y + s / 2, s / 2 - 0.8
    out = circle(p, cx, cy, r, PAPER, 1.1)
    out += dot(cx - r * 0.35, cy - r * 0.25, r * 0.42, LRED) + dot(
        cx + r * 0.35, cy + r * 0.3, r * 0.42, LBLUE
    )
    dx, dy = {"up": (0, -1), "left": (-1, 0), "right": (1, 0), "down": (0, 1)}[nose]
    out += dot(cx + dx * r, cy + dy * r, 1.2, OUT)
    return out


def stacked(thing):
    def draw(p):
        return (
            rect(p, 8, 1, 23, 23, PAPER2, 1.5, 1.3)
            + rect(p, 5, 4, 23, 23, PAPER2, 1.5, 1.3)
            + thing(p)
        )

    return draw


def single_plot(p, x=2, y=7, s=23):
    return rect(p, x, y, s, s, PAPER, 1.5, 1.5) + map_tile(p, x + 1, y + 1, s - 2)


def all_sides(p, x=2, y=7, s=23):
    out = rect(p, x, y, s, s, PAPER, 1.5, 1.5)
    h = (s - 2) / 2
    for i, nose in enumerate(("up", "left", "right", "down")):
        out += map_tile(p, x + 1 + (i % 2) * h, y + 1 + (i // 2) * h, h, nose)
    return out


def columns_rows(p, x=2, y=7, s=23):
    out = rect(p, x, y, s, s, PAPER, 1.5, 1.5)
    h = (s - 2) / 3
    for i in range(9):
        out += map_tile(p, x + 1 + (i % 3) * h, y + 1 + (i // 3) * h, h)
    return out


def mapper_switch(on):
    def draw(p):
        out = main(topo_map, 0.9)
        return out + (badge(play, "br", 0.5) if on else badge(stop, "br", 0.5))

    return draw


# Colour maps ------------------------------------------------------------------------------------

def _palette_entry(map_index, i):
    """Entry i (0..999) of map map_index of the plots' colour-map table (app/plot/qvornacolormaps.cpp),
    as red, green, blue fractions: the pictures of the maps show the maps the program uses."""
    clamp = lambda v: min(1.0, max(0.0, v))

    def hot(k):
        t = (k + 1) / 1000.0
        return clamp(8 * t / 3), clamp(8 * t / 3 - 1), clamp(4 * t - 3)

    def ramp_of(coefficients):
        t = i / 999.0
        return tuple(clamp(sum(c * t**n for n, c in enumerate(row))) for row in coefficients)

    if map_index == 0:
        t = (i + 1) / 1000.0
        return tuple(clamp(1.5 - abs(4 * t - c)) for c in (3, 2, 1))
    if map_index == 1:
        return ramp_of(GALAXY_RAMP)
    if map_index == 2:
        return hot(i)
    if map_index == 3:
        t = i / 999.0
        return 0.0, t, 1 - t / 2
    if map_index == 4:
        return ramp_of(SAHARA_RAMP)
    if map_index == 5:
        return (i / 999.0,) * 3
    if map_index == 6:
        g, h = i / 999.0, hot(i)
        return (7 * g + h[2]) / 8, (7 * g + h[1]) / 8, (7 * g + h[0]) / 8
    return ramp_of(SIGNIFICANCE_RAMP)


# Sixth-degree ramps in t = i / 999, one row per channel, coefficients c0 .. c6 (as in the table).
GALAXY_RAMP = [
    [0.0869, -2.4472, 15.4203, -25.0807, 22.9087, -12.2481, 1.5354],
    [-0.0137, 2.0132, -35.3935, 203.8369, -433.5121, 386.9796, -123.8731],
    [0.2327, 6.1492, -9.9033, -28.4966, 98.011, -106.9364, 41.0645],
]
SAHARA_RAMP = [
    [0.0615, -1.9804, 12.5299, -16.688, 10.4332, -3.0454, -1.1431],
    [0.0438, -0.5632, 2.0375, 29.1047, -84.9237, 78.035, -23.6502],
    [0.2327, 6.1492, -9.9033, -28.4966, 98.011, -106.9364, 41.0645],
]
SIGNIFICANCE_RAMP = [
    [0.0738, -4.3452, 57.7556, -281.4773, 601.1334, -566.1227, 194.0639],
    [0.9021, 1.8423, -75.2989, 356.2258, -703.6594, 633.4182, -212.5355],
    [1.0606, -4.4949, 65.9712, -332.3481, 668.5742, -592.4566, 193.7965],
]


def palette_stops(map_index, count=17):
    out = []
    for k in range(count):
        t = k / (count - 1)
        r, g, b = _palette_entry(map_index, round(t * 999))
        out.append((t, "#%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))))
    return out


# RcolormapNAME.xpm shows the R palette NAME offers the statistics graphs (its colours from dark
# or first to light or last).
R_PALETTES = {
    "TERRAIN": ["#00a600", "#e6e600", "#ecb176", "#f2f2f2"],
    "GRAY": ["#4d4d4d", "#e6e6e6"],
    "CM": ["#80ffff", "#ffffff", "#ff80ff"],
    "TOPO": ["#4c00ff", "#00e5ff", "#00ff4d", "#ffff00", "#ffe0b3"],
    "HEAT": ["#ff0000", "#ff8000", "#ffff00", "#ffffbf"],
    "RAINBOW": ["#ff0000", "#ffff00", "#00ff00", "#00ffff", "#0000ff", "#ff00ff"],
}
R_COLOUR_MAPS = {
    "Rcolormap%s.xpm" % name: [(k / (len(c) - 1), colour) for k, colour in enumerate(c)]
    for name, c in R_PALETTES.items()
}

# colormapN_32.xpm shows map N - 1 of the table.
COLOUR_MAPS = {"colormap%d_32.xpm" % (m + 1): palette_stops(m) for m in range(8)}


# Rendering styles of the maps ----------------------------------------------------------------


def render_style(kind):
    def draw(p):
        out = ""
        bands = [(13, LRED), (9, LORANGE), (5.5, LYELLOW)]
        if kind == "smooth":
            g = (
                '<defs><radialGradient id="rs" cx="0.5" cy="0.5" r="0.5">'
                '<stop offset="0" stop-color="%s"/><stop offset="0.5" stop-color="%s"/>'
                '<stop offset="1" stop-color="%s"/></radialGradient></defs>'
                % (LYELLOW, LORANGE, LRED)
            )
            return g + circle(p, 16, 16, 13, "url(#rs)")
        if kind in ("contour", "areas"):
            for r, c in bands:
                out += circle(
                    p,
                    16,
                    16,
                    r,
                    c,
                    1.5 if kind == "contour" else 0,
                    OUT if kind == "contour" else c,
                )
            if kind == "areas":
                out += circle(p, 16, 16, 13, "none")
            return out
        # wireframes: a sphere's mesh
        cols = [RED, ORANGE, GREEN, BLUE] if kind == "colourwire" else [OUT] * 4
        out += circle(p, 16, 16, 13, "none", 1.6, cols[0])
        for i, rx in enumerate((9, 4.5)):
            out += '<ellipse cx="16" cy="16" rx="%s" ry="13" fill="none" %s/>' % (
                rx,
                st(p, 1.4, cols[i + 1]),
            )
        for i, (y, rx) in enumerate(((8, 10.5), (16, 13), (24, 10.5))):
            out += line(p, "M%s %s H%s" % (f(16 - rx), y, f(16 + rx)), cols[(i + 2) % 4], 1.4)
        out += line(p, "M16 3 V29", cols[3], 1.4)
        return out

    return draw


# Head models ------------------------------------------------------------------------------------


def head_with_neck(p):
    return head_profile(p) + shape(p, "M9 26 C8 29 8 30 7 31 H24 C23 30 22 29 22 26", SKIN, 1.5)


def headmodel_badge(p):
    return head_profile(p)


# Line styles, widths and marker shapes -----------------------------------------------------------

LINE_DASHES = {
    "linestyle1_32.xpm": None,
    "linestyle2_32.xpm": "0.1 4",
    "linestyle3_32.xpm": "6 3.5",
    "linestyle4_32.xpm": "7 3 0.1 3",
    "linestyle5_32.xpm": "7 3 0.1 3 0.1 3",
}


def line_swatch(p):
    """The light sample card that line styles and widths are shown on."""
    return rect(p, 1, 7, 30, 18, PAPER, 2, 1, GREY)


def line_style(dash):
    def draw(p):
        extra = ' stroke-dasharray="%s"' % dash if dash else ""
        return line_swatch(p) + (
            '<path d="M4 16 H28" fill="none" stroke="%s" stroke-width="3" stroke-linecap="%s"%s/>'
            % (DBLUE, "round" if dash else "butt", extra)
        )

    return draw


def line_width(n):
    def draw(p):
        return line_swatch(
            p
        ) + '<path d="M4 16 H28" stroke="%s" stroke-width="%s" fill="none"/>' % (
            DBLUE,
            n * 0.9 + 0.6,
        )

    return draw


def marker_shape(kind):
    def draw(p):
        if kind == "Dot":
            return dot(16, 16, 6, DBLUE)
        if kind == "Circle":
            return circle(p, 16, 16, 10, "none", 3, DBLUE)
        if kind == "Triangle":
            return shape(p, "M16 4 L28 26 H4 Z", LBLUE, 2.5, DBLUE)
        if kind == "Asterix":
            return line(p, "M16 4 V28 M5.6 10 L26.4 22 M5.6 22 L26.4 10", DBLUE, 3)
        if kind == "Star":
            return star(p, 16, 17, 14, LBLUE)
        if kind == "Square":
            return rect(p, 6, 6, 20, 20, LBLUE, 0, 2.5, DBLUE)
        return shape(p, "M16 3 L29 16 L16 29 L3 16 Z", LBLUE, 2.5, DBLUE)

    return draw


# Event editing of the beat and marker views ----------------------------------------------------


def event_trace(p, marks=(16,), colour=RED):
    out = ""
    pts = []
    for i in range(57):
        x = 2 + i * 0.5
        pts.append((x, 21 - 7 * sum(math.exp(-(((x - m) / 1.2) ** 2)) for m in (6, 16, 26))))
    out += line(p, poly(pts), BLUE, 1.8)
    for m in marks:
        out += line(p, "M%s 3 V29" % f(m), colour, 2) + shape(
            p, "M%s 2 H%s L%s 6 Z" % (f(m - 3), f(m + 3), f(m)), colour, 1
        )
    return out


def insert_event(p):
    return main(event_trace, 1, marks=(16,), colour=GREEN) + badge(plus, "br", 0.45)


def delete_event(p):
    return main(event_trace, 1, marks=(16,), colour=RED) + badge(cross, "br", 0.45)


def exclude_region(p):
    hatch = "".join("M%s 4 L%s 28 " % (f(x), f(x - 8)) for x in range(14, 30, 4))
    return (
        rect(p, 9, 4, 16, 24, PAPER2, 0, 1, MGREY)
        + line(p, hatch, MGREY, 1.2)
        + event_trace(p, ())
        + rect(p, 9, 4, 16, 24, "none", 0, 2, RED)
    )


def connect_events(p):
    return (
        event_trace(p, ())
        + line(p, "M6 13 L16 6 L26 11", ORANGE, 2)
        + circle(p, 6, 13, 2.4, LORANGE, 1.3)
        + circle(p, 16, 6, 2.4, LORANGE, 1.3)
        + circle(p, 26, 11, 2.4, LORANGE, 1.3)
    )


def insert_between(n):
    def draw(p):
        out = ""
        pts = [
            (
                2 + i * 0.5,
                21 - 7 * sum(math.exp(-(((2 + i * 0.5 - m) / 1.2) ** 2)) for m in (5, 27)),
            )
            for i in range(57)
        ]
        out += line(p, poly(pts), BLUE, 1.8)
        out += line(p, "M5 3 V29 M27 3 V29", OUT, 1.8)
        for m in [16] if n == 1 else [12.3, 19.7]:
            out += line(p, "M%s 6 V29" % f(m), GREEN, 2, 'stroke-dasharray="3 1.5"')
            out += shape(p, "M%s 3 H%s L%s 7 Z" % (f(m - 2.6), f(m + 2.6), f(m)), LGREEN, 1)
        return out

    return draw


def event_box(add):
    def draw(p):
        out = event_trace(
            p, ()
        ) + '<rect x="4" y="5" width="20" height="20" fill="%s" ' 'fill-opacity="0.35" %s stroke-dasharray="3 2"/>' % (
            LORANGE,
            st(p, 1.8, ORANGE),
        )
        return out + badge(plus if add else cross, "br", 0.45)

    return draw


def spline_curve(p):
    return line(p, "M4 24 C9 4 14 4 17 15 C20 26 25 26 28 8", BLUE, 2.3) + "".join(
        rect(p, x - 2, y - 2, 4, 4, LORANGE, 0, 1.2)
        for x, y in ((4, 24), (11, 9), (17, 15), (23, 22), (28, 8))
    )


def smooth_curve(p):
    pts = [(x, y + 2.5 * math.sin(x * 3.1)) for x, y in trace_points(3, 29, 20, 12, "slow", 52)]
    return line(p, poly(pts), GREY, 1.3) + trace(p, 3, 29, 20, 12, BLUE, "slow", 2.6)


def set_missing(p):
    return (
        main(event_trace, 1, marks=(), colour=RED)
        + line(p, "M16 8 V29", MGREY, 2, 'stroke-dasharray="2.5 2"')
        + circle(p, 16, 8, 6.5, LYELLOW, 1.5)
        + letters("?", 16, 8, 7, OUT)
    )


def set_active(p):
    return main(event_trace, 1, marks=(16,), colour=GREEN) + badge(refresh_arrows, "br", 0.5)


def refresh_arrows(p):
    return (
        bold_line(p, "M26 14 A10 10 0 0 0 8 10", GREEN, 3.5)
        + shape(p, "M3 5 L9 15 L13 7 Z", GREEN, 1.6)
        + bold_line(p, "M6 18 A10 10 0 0 0 24 22", GREEN, 3.5)
        + shape(p, "M29 27 L23 17 L19 25 Z", GREEN, 1.6)
    )


def continue_to(right):
    def draw(p):
        pts = (
            trace_points(2, 20, 16, 5, "eeg", 16)
            if right
            else trace_points(12, 30, 16, 5, "eeg", 16)
        )
        out = line(p, poly(pts), BLUE, 2)
        out += line(p, "M20 6 V26" if right else "M12 6 V26", OUT, 2, 'stroke-dasharray="2.5 2"')
        out += (
            shape(p, "M21 11 H25 V6 L31 16 L25 26 V21 H21 Z", LGREEN, 1.5)
            if right
            else shape(p, "M11 11 H7 V6 L1 16 L7 26 V21 H11 Z", LGREEN, 1.5)
        )
        return out

    return draw


def show_aem(p):
    return (
        rect(p, 2, 4, 28, 24, PAPER, 1.5, 1.4)
        + line(p, "M4 9 H28 M4 23 H28", MGREY, 1.2, 'stroke-dasharray="2 2"')
        + trace(p, 4, 28, 16, 7, RED, "erp", 3)
    )


def show_trials(p):
    out = rect(p, 2, 4, 28, 24, PAPER, 1.5, 1.4)
    for i, c in enumerate((LBLUE, BLUE, LPURPLE, GREY)):
        pts = [
            (x, y + 2.2 * math.sin(x * 0.9 + i * 2.1)) for x, y in trace_points(4, 28, 16, 7, "erp")
        ]
        out += line(p, poly(pts), c, 1.3)
    return out


# Properties list --------------------------------------------------------------------------------


def alphabetic(p):
    return (
        letters("A", 9, 8.5, 10, BLUE)
        + letters("Z", 9, 24, 10, BLUE)
        + bold_line(p, "M23 4 V24", DGREY, 2.5)
        + shape(p, "M18 22 H28 L23 29 Z", DGREY, 1.5)
    )


def grouped(p):
    out = ""
    for i, (y, c) in enumerate(((4, LRED), (9.5, LRED), (17, LBLUE), (22.5, LBLUE), (28, LBLUE))):
        out += line(p, "M12 %s H29" % f(y), MGREY, 2.5)
    out += rect(p, 2, 2, 6, 10, LRED, 1, 1.5) + rect(p, 2, 15, 6, 15, LBLUE, 1, 1.5)
    return out


def for_all(p):
    return main(
        stacked(
            lambda q: rect(q, 2, 7, 23, 23, PAPER, 1.5, 1.5)
            + trace(q, 4, 23, 18, 5, BLUE, "erp", 2)
        ),
        1,
    ) + badge(check, "br", 0.5)


def for_one(p):
    return main(dataset, 1) + badge(check, "br", 0.5)


# The filter dialogs: a low-pass magnitude response with its tolerance scheme, and the plot
# thumbnail shown before a filter is designed.


def filter_response(p):
    out = rect(p, 2, 3, 28, 26, PAPER, 1.5)
    out += line(p, "M5 25 H28 M5 25 V6", DGREY, 1.2)
    out += line(p, "M6 9 H15 M22 22 H28", GREEN, 1.6)
    out += bold_line(p, "M6 10 C12 10 14 10 16 14 C18 19 20 22 28 23", BLUE, 1.6)
    return out


def response_ok(kind):
    """The kind's magnitude response on a 32 x 24 grid: the pass band high, the stop band low."""
    curves = {
        "LowPass": "M5 6 H12 C14.5 6 15.5 7 16.5 11 C17.5 15.5 18.5 18 27 19",
        "HighPass": "M5 19 C13.5 18 14.5 15.5 15.5 11 C16.5 7 17.5 6 20 6 H27",
        "StopBand": "M5 6 H9.5 C11.5 6 12.5 8 13.5 13 C14.5 18 15 19 16 19 C17 19 17.5 18 "
        "18.5 13 C19.5 8 20.5 6 22.5 6 H27",
        "PassBand": "M5 19 C9.5 19 10.5 16 11.5 11 C12.5 6.5 13 6 14.5 6 H17.5 C19 6 19.5 6.5 "
        "20.5 11 C21.5 16 22.5 19 27 19",
    }

    def draw(p):
        out = box(0, 0, 32, 24, PAPER)
        out += line(p, "M4 22 H28 M4 22 V3", DGREY, 0.5)
        plot = line(p, "M4 6 H28", GREEN, 0.3, 'stroke-dasharray="0.8 0.8"')
        plot += line(p, curves[kind], BLUE, 0.8)
        out += '<g transform="translate(0 1.5)">%s</g>' % plot
        out += circle(p, 27.6, 3.4, 2.4, GREEN, 0.4, DGREY)
        out += line(p, "M26.4 3.5 L27.3 4.5 L28.9 2.5", PAPER, 0.7)
        return out

    return draw


def axes_placeholder(p):
    out = rect(p, 1, 4, 30, 24, PAPER, 0, 1, MGREY)
    out += line(p, "M5 24 H29 M5 24 V7", DGREY, 1)
    out += line(p, "M6 11 C10 11 13 11 16 15 C19 20 22 21 28 21", GREY, 1.4)
    return out


# The ERP/ERF page of the study configuration: general settings, epochs, eye movements,
# artefacts and the artefact threshold.


def settings_sliders(p):
    out = rect(p, 2, 3, 28, 26, PAPER, 1.5)
    for y, knob, colour in ((10, 20, BLUE), (16, 11, GREEN), (22, 24, ORANGE)):
        out += line(p, "M6 %s H26" % y, MGREY, 2)
        out += rect(p, knob - 2.2, y - 3, 4.4, 6, colour, 1, 1.3)
    return out


def epoch_window(p):
    # A cut-out stretch of a recording around its trigger (red), the epoch shaded.
    out = rect(p, 2, 3, 28, 26, PAPER, 1.5)
    out += box(10, 4, 14, 24, PBLUE)
    out += line(p, "M10 4 V28 M24 4 V28", BLUE, 1.2)
    out += trace(p, 4, 28, 16, 4, MGREY, "eeg", 1.3, 26)
    out += trace(p, 10, 24, 16, 8, BLUE, "erp", 2.2)
    return out + line(p, "M14 5 V27", RED, 1.8)


def eye_movement(p):
    out = main(eye, 0.8, 3.2, 0)
    out += line(p, "M5 27 H27", BLUE, 2.4)
    out += shape(p, "M2 27 L7.5 23.5 V30.5 Z", BLUE, 1) + shape(p, "M30 27 L24.5 23.5 V30.5 Z", BLUE, 1)
    return out


def artefact_spike(p):
    out = rect(p, 2, 3, 28, 26, PAPER, 1.5)
    pts = trace_points(4, 28, 20, 2.5, "eeg", 24)
    pts[11] = (pts[11][0], 6)
    pts[12] = (pts[12][0], 27)
    out += line(p, poly(pts), BLUE, 1.6)
    return out + circle(p, 16, 16, 7.5, "none", 2, RED)


def threshold_edit(p):
    out = rect(p, 2, 4, 28, 24, PAPER, 1.5, 1.4)
    out += line(p, "M4 9 H28 M4 23 H28", RED, 1.6, 'stroke-dasharray="3 2"')
    out += trace(p, 4, 28, 16, 5, BLUE, "eeg", 1.8, 22)
    return out + main(pencil, 0.5, 16, 16)


# The calculate dialog's list of calculation steps: where the data come from and go, and what
# each step does to them.


def step_data_in(p):
    return main(dataset, 0.78, 7, 3.5) + shape(p, "M2 12 H9 V7 L17 16 L9 25 V20 H2 Z", GREEN, 1.6)


def step_data_out(p):
    return main(dataset, 0.78, 0, 3.5) + shape(p, "M15 12 H22 V7 L30 16 L22 25 V20 H15 Z", GREEN, 1.6)


def step_baseline(p):
    # The baseline window shaded before the trigger, the trace's level there drawn through.
    out = rect(p, 2, 3, 28, 26, PAPER, 1.5)
    out += box(3, 4, 9, 24, LYELLOW)
    out += line(p, "M12 4 V28", BROWN, 1.4)
    out += trace(p, 4, 28, 16, 10, BLUE, "erp", 2)
    return out + line(p, "M4 16 H28", RED, 1.4, 'stroke-dasharray="2.5 1.5"')


def step_calibrate(p):
    # y = a x + b: a straight line through a plot, with the multiplication sign.
    out = rect(p, 2, 3, 28, 26, PAPER, 1.5)
    out += line(p, "M6 25 H27 M6 25 V6", DGREY, 1.2)
    out += bold_line(p, "M7 22 L26 8", BLUE, 1.6)
    return out + line(p, "M9 8 L15 14 M15 8 L9 14", ORANGE, 2.4)


def step_filter(kind):
    """The kind's magnitude response on the filter pages' list rows."""
    curves = {
        "LowPass": "M6 9 H13 C15.5 9 16.5 10 17.5 14 C18.5 18.5 19.5 22 28 23",
        "HighPass": "M6 23 C14.5 22 15.5 18.5 16.5 14 C17.5 10 18.5 9 21 9 H28",
        "StopBand": "M6 9 H10.5 C12.5 9 13.5 11 14.5 16 C15.5 21 16 23 17 23 C18 23 18.5 21 "
        "19.5 16 C20.5 11 21.5 9 23.5 9 H28",
        "PassBand": "M6 23 C10.5 23 11.5 19 12.5 14 C13.5 9.5 14 9 15.5 9 H18.5 C20 9 20.5 9.5 "
        "21.5 14 C22.5 19 23.5 23 28 23",
    }

    def draw(p):
        out = rect(p, 2, 3, 28, 26, PAPER, 1.5)
        out += line(p, "M5 25 H28 M5 25 V6", DGREY, 1.2)
        return out + bold_line(p, curves[kind], BLUE, 1.6)

    return draw


def step_spatial_filter(p):
    # A smoothing kernel over the sensors of a head.
    out = head_top(p, PAPER)
    out += circle(p, 14, 15, 8, PBLUE, 1.2, BLUE) + circle(p, 14, 15, 4.5, LBLUE, 1.2, BLUE)
    out += dot(14, 15, 1.8, BLUE)
    for x, y in SENSOR_SPOTS:
        out += dot(x, y, 1.1, OUT)
    return out


def step_gradient(p):
    # A curve with its tangent at one point.
    out = rect(p, 2, 3, 28, 26, PAPER, 1.5)
    out += trace(p, 4, 28, 17, 10, BLUE, "slow", 2)
    out += line(p, "M5 26 L21 6", RED, 1.8)
    return out + circle(p, 12.6, 16.5, 2, LRED, 1.2)


def step_difference(p):
    out = rect(p, 2, 3, 28, 26, PAPER, 1.5)
    out += trace(p, 4, 28, 12, 6, BLUE, "erp", 1.8)
    out += trace(p, 4, 28, 20, 3, RED, "erp", 1.8)
    return out + badge(minus, "br", 0.5)


def step_average(p):
    # Thin single traces and their bold mean.
    out = rect(p, 2, 3, 28, 26, PAPER, 1.5)
    for shift, colour in ((-3, GREY), (2.5, MGREY), (5, LGREY)):
        pts = [(x, y + shift * math.sin(x * 0.5)) for x, y in trace_points(4, 28, 16, 9, "erp")]
        out += line(p, poly(pts), colour, 1.2)
    return out + trace(p, 4, 28, 16, 9, BLUE, "erp", 2.4)


def step_frequencies(p):
    # Frequency bands as bars in shades of grey.
    out = line(p, "M4 3 V28 H30", OUT, 2)
    for i, (h, colour) in enumerate(((20, DGREY), (15, MGREY), (10, GREY), (7, MGREY), (4, GREY))):
        out += rect(p, 6.5 + i * 4.6, 26 - h, 3.4, h, colour, 0.5, 1.2)
    return out


# Whole pictures, by resource name ----------------------------------------------------------------


def plain(thing, **kw):
    return lambda: main(thing, **kw)


def with_badge(thing, small, corner="br", k=0.56, mk=1.0, **kw):
    return lambda: main(thing, mk) + badge(small, corner, k, **kw)


def vo(verb, obj, saving_as=False):
    return lambda: verb_object(verb, obj, saving_as)


def new_of(thing, k=0.9):
    return lambda: main(thing, k, 32 * (1 - k), 32 * (1 - k)) + badge(star, "tl", 0.5)


def html_badge(p):
    return rect(p, 1, 6, 30, 20, PAPER, 3) + line(
        p, "M11 10 L5 16 L11 22 M21 10 L27 16 L21 22 M18 9 L14 23", ORANGE, 2.8
    )


def text_badge(p):
    return page(p) + text_lines(p)


def help_book(p):
    return (
        circle(p, 16, 16, 14, BLUE)
        + line(p, "M11 12 C11 6 21 6 21 12 C21 16 16 16 16 20.5", PAPER, 3.6)
        + dot(16, 25.5, 2.3, PAPER)
    )


def about(p):
    return circle(p, 16, 16, 14, BLUE) + line(p, "M16 14 V24", PAPER, 4) + dot(16, 8.5, 2.5, PAPER)


def exit_door(p):
    return (
        shape(p, "M4 3 H20 V29 H4 Z", LBROWN)
        + shape(p, "M4 3 L13 6 V29 L4 29 Z", BROWN)
        + shape(p, "M17 12 H23 V7 L31 16 L23 25 V20 H17 Z", LRED, 1.6)
    )


def ok_mark(p):
    return circle(p, 16, 16, 14, LGREEN) + line(p, "M8 16.5 L14 22.5 L24 10", PAPER, 4)


def warning_sign(p):
    return (
        shape(p, "M16 2 L31 28 H1 Z", LYELLOW)
        + line(p, "M16 10 V19", OUT, 3.6)
        + dot(16, 24, 2.1, OUT)
    )


def resize_grip(p):
    return (
        line(p, "M5 16 H27", MGREY, 2)
        + shape(p, "M2 16 L9 10 V22 Z", DGREY, 1.2)
        + shape(p, "M30 16 L23 10 V22 Z", DGREY, 1.2)
        + line(p, "M16 4 V28", OUT, 2.5)
    )


def time_marker(left):
    def draw(p):
        x = 10 if left else 22
        band = (x, 29 - x) if left else (3, x - 3)
        return (
            box(band[0], 6, band[1], 18, PBLUE)
            + trace(p, 3, 29, 15, 4, MGREY, "eeg", 1.4)
            + line(p, "M3 27 H29", OUT, 2)
            + bold_line(p, "M%s 4 V27" % x, BLUE, 2.5)
            + shape(p, "M%s 27 L%s 31 H%s Z" % (x, x - 3.5, x + 3.5), BLUE, 1.2)
        )

    return draw


def window_size(p):
    return (
        box(7, 6, 18, 18, PBLUE)
        + trace(p, 3, 29, 15, 4, MGREY, "eeg", 1.4)
        + line(p, "M7 4 V27 M25 4 V27", BLUE, 2)
        + bold_line(p, "M10 27 H22", ORANGE, 2)
        + shape(p, "M8 27 L12 24 V30 Z", ORANGE, 1.2)
        + shape(p, "M24 27 L20 24 V30 Z", ORANGE, 1.2)
    )


def show_all(p):
    return (
        trace(p, 4, 28, 14, 6, BLUE, "eeg", 1.6, 30)
        + line(p, "M2 4 V28 M30 4 V28", OUT, 2.2)
        + bold_line(p, "M6 24 H26", GREEN, 2)
        + shape(p, "M4 24 L9 20 V28 Z", GREEN, 1.2)
        + shape(p, "M28 24 L23 20 V28 Z", GREEN, 1.2)
    )


def camera_theta(p):
    return (
        sphere(p)
        + bold_line(p, "M6 9 A12 12 0 0 1 21 5", ORANGE, 2.2)
        + shape(p, "M24 5 L19 1.5 L19 8.5 Z", ORANGE, 1.2)
    )


def camera_phi(p):
    return (
        sphere(p)
        + bold_line(p, "M4 23 C8 30 24 30 28 23", ORANGE, 2.2)
        + shape(p, "M30 20 L24 22 L29 26 Z", ORANGE, 1.2)
    )


def camera_zoom(p):
    return main(sphere, 0.8) + badge(magnifier, "br", 0.6, sign="+")


def link(locked, top):
    def draw(p):
        y0, y1 = (3, 13) if top else (19, 29)
        out = line(
            p,
            "M4 %s H12 M4 %s V%s" % (y0, y0, y1) if top else "M4 %s H12 M4 %s V%s" % (y1, y0, y1),
            MGREY,
            2,
        )
        link_a = '<rect x="-4" y="-8" width="8" height="16" rx="4" fill="none" %s/>'
        if locked:
            out += '<g transform="translate(15 12) rotate(45)">%s</g>' % (link_a % st(p, 3))
            out += '<g transform="translate(22 19) rotate(45)">%s</g>' % (link_a % st(p, 3, BLUE))
        else:
            out += '<g transform="translate(13 10) rotate(45)">%s</g>' % (link_a % st(p, 3))
            out += '<g transform="translate(24 21) rotate(45)">%s</g>' % (link_a % st(p, 3, BLUE))
            out += line(p, "M15 23 L11 27 M22 12 L25 8", RED, 2.2)
        return out

    return draw


def r_logo(p):
    return (
        '<ellipse cx="14" cy="13" rx="13" ry="9" fill="%s" %s/>' % (LGREY, st(p, 1.5))
        + '<ellipse cx="15" cy="14" rx="8" ry="5" fill="%s"/>' % PAPER
        + letters("R", 19, 19, 17, DBLUE)
    )


def copy_pages(p):
    return page(p, PAPER, 3, 2, 19, 22, 5) + page(p, PAPER, 12, 9, 28, 30, 5)


def paste_board(p):
    return (
        rect(p, 4, 5, 20, 25, LBROWN, 2)
        + rect(p, 9, 2, 10, 6, GREY, 1.5, 1.5)
        + page(p, PAPER, 13, 11, 29, 30, 4)
        + line(p, "M16 18 H25 M16 22 H25 M16 26 H23", MGREY, 1.5)
    )


def scissors(p):
    return (
        line(p, "M9 3 L21 20 M23 3 L11 20", DGREY, 2.5)
        + circle(p, 9, 24, 4.5, LRED, 2.2)
        + circle(p, 23, 24, 4.5, LRED, 2.2)
    )


def zoom_selection(p):
    return rect(p, 2, 2, 20, 16, PBLUE, 0, 1.5, BLUE).replace(
        'stroke-linecap="round"', 'stroke-dasharray="3 2"'
    ) + main(magnifier, 0.7, 10, 10, sign="+")


def text_edit(p):
    return main(text_badge, 1) + badge(pencil, "br", 0.6)


def default_cfg(p):
    return main(text_badge, 1) + badge(gear, "tl", 0.45) + badge(pencil, "br", 0.6)


def main_widget(p):
    return (
        rect(p, 2, 4, 28, 24, PAPER, 1.5)
        + box(3, 5, 26, 4, BLUE, 0.5)
        + rect(p, 8, 12, 16, 12, LYELLOW, 0, 2)
        + trace(p, 9, 23, 18, 3, BLUE, "eeg", 1.3, 12)
        + line(p, "M4 12 H6 M4 16 H6 M4 20 H6 M26 12 H28 M26 16 H28", MGREY, 1.5)
    )


def study_folder(p):
    return folder(p) + badge(flask, "br", 0.5)


def flask(p):
    return shape(
        p, "M12 3 H20 M13 3 V12 L5 26 C4 28 5 29 7 29 H25 C27 29 28 28 27 26 L19 12 V3", PAPER
    ) + shape(p, "M8.5 20 H23.5 L27 26 C28 28 27 29 25 29 H7 C5 29 4 28 5 26 Z", LGREEN, 1.2)


def import_sessions(p):
    return main(database, 0.85, 0, 4.8) + badge(get_arrow, "tr", 0.5)


def timing_editor(p):
    return (
        line(p, "M2 22 H30", OUT, 2)
        + line(p, "M7 22 V10 M14 22 V14 M22 22 V8", DGREY, 2)
        + shape(p, "M7 10 H12 L10.5 12 L12 14 H7 Z", LORANGE, 1)
        + shape(p, "M22 8 H27 L25.5 10 L27 12 H22 Z", LGREEN, 1)
        + main(clock, 0.45, 0, 0)
        + badge(pencil, "br", 0.5)
    )


def stats_dialog(p):
    return window(p) + main(bars, 0.68, 5, 8.5)


def db_plot(p):
    return main(database, 0.75) + badge(bars, "br", 0.6, error=False)


def data_format_generic(p):
    return (
        page(p, PAPER2, 10, 2, 28, 24, 5)
        + page(p, PAPER, 4, 7, 22, 30, 5)
        + trace(p, 6, 20, 18, 4, BLUE, "eeg", 1.8, 12)
    )


def method_menu(p):
    return main(ecg_heart, 0.62) + main(brain, 0.62, 12, 12)


def get_significant(p):
    cols = [PAPER, LRED, PAPER, LRED, PAPER, PAPER, PAPER]
    return main(sensors_on_head, 1, colours=cols, r=2.4) + badge(asterisk, "br", 0.45)


def asterisk(p):
    return circle(p, 16, 16, 14, LYELLOW, 2) + line(
        p, "M16 6 V26 M7.3 11 L24.7 21 M7.3 21 L24.7 11", RED, 3.8
    )


def mirror_groups(p):
    out = head_top(p)
    out += circle(p, 10, 14, 2.6, LRED, 1.2) + circle(p, 9.5, 21, 2.6, LRED, 1.2)
    out += circle(p, 22, 14, 2.6, PRED, 1.2, MGREY) + circle(p, 22.5, 21, 2.6, PRED, 1.2, MGREY)
    out += line(p, "M16 7 V29", MGREY, 1.2, 'stroke-dasharray="2 1.5"')
    out += bold_line(p, "M12 30.5 H20", BLUE, 1.5)
    return out


def spherical_angle(p):
    return (
        head_top(p, PAPER)
        + line(p, "M16 17 L8 9 M16 17 L25 12", OUT, 1.5)
        + line(p, "M11.5 12.5 A6.5 6.5 0 0 1 22 14", ORANGE, 2.2)
        + circle(p, 8, 9, 2.3, LYELLOW, 1.2)
        + circle(p, 25, 12, 2.3, LYELLOW, 1.2)
        + dot(16, 17, 1.6, OUT)
    )


def spherical_coords(p):
    """A sphere with the polar angle from the vertical axis to a radius."""
    return (
        sphere(p)
        + line(p, "M16 16 V3", DGREY, 1.6)
        + bold_line(p, "M16 16 L24.5 8.5", ORANGE, 2.4)
        + line(p, "M16 9.5 A6.5 6.5 0 0 1 20.8 11.6", RED, 2)
        + dot(24.5, 8.5, 2.4, LYELLOW)
    )


def angle_unit(text):
    """An angle wedge with its unit written below it."""

    def draw(p):
        return (
            line(p, "M4 15 H20 M4 15 L16 4", OUT, 2)
            + line(p, "M11 15 A7 7 0 0 0 9.3 10.3", ORANGE, 2.2)
            + letters(text, 16, 24.5, 9, BLUE, width_limit=28)
        )

    return draw


def coil(p, cy=16):
    """One pick-up coil seen obliquely, with its field line through it."""
    return (
        '<ellipse cx="16" cy="%s" rx="11" ry="4.5" fill="none" %s/>' % (f(cy), st(p, 2.6, ORANGE))
        + '<ellipse cx="16" cy="%s" rx="11" ry="4.5" fill="none" %s/>' % (f(cy), st(p, 1, OUT))
    )


def magnetometer(p):
    return coil(p, 17) + bold_line(p, "M16 29 V5", BLUE, 2) + shape(p, "M16 2 L12.5 8 H19.5 Z", BLUE, 1)


def gradiometer(p):
    return (
        coil(p, 10)
        + coil(p, 23)
        + bold_line(p, "M16 29 V5", BLUE, 2)
        + shape(p, "M16 2 L12.5 8 H19.5 Z", BLUE, 1)
    )


def to_sensor_config(p):
    return main(arrow_right, 0.55, 0, 0, colour=GREEN) + badge(show_sensors, "br", 0.7)


def browse(p):
    return folder(p) + dot(10, 21, 1.8, OUT) + dot(16, 21, 1.8, OUT) + dot(22, 21, 1.8, OUT)


def explore(p):
    return main(folder_open, 1) + badge(magnifier, "tr", 0.55)


def resume(p):
    return rect(p, 4, 5, 6, 22, BLUE, 1) + shape(p, "M14 5 L30 16 L14 27 Z", GREEN)


def recent_of(obj):
    return lambda: main(folder_open, 0.86) + badge(clock, "tr", 0.45) + badge(obj, "br", 0.6)


def study_browse():
    return (
        main(folder, 1)
        + dot(8, 20.5, 2, OUT)
        + dot(13.5, 20.5, 2, OUT)
        + dot(19, 20.5, 2, OUT)
        + badge(flask, "tr", 0.5)
    )


def new_study():
    return main(folder, 1) + badge(flask, "br", 0.5) + badge(star, "tl", 0.5)


def configure_study():
    return main(folder, 1) + badge(flask, "tl", 0.45) + badge(gear, "br", 0.55)


def open_data_file():
    return main(folder_open, 1, paper=False) + badge(waveform_page, "tr", 0.62)


def globe(p):
    return (
        circle(p, 16, 16, 13, PBLUE)
        + line(p, "M16 3 C9 8 9 24 16 29 M16 3 C23 8 23 24 16 29 M3 16 H29", BLUE, 1.4)
        + line(p, "M5.5 9.5 H26.5 M5.5 22.5 H26.5", BLUE, 1.2)
        + circle(p, 16, 16, 13, "none")
    )


def speech_letter(p):
    return shape(p, "M3 4 H29 V22 H14 L7 29 V22 H3 Z", LYELLOW) + letters("A", 16, 13, 11, OUT)


def two_folders(p):
    return main(folder, 0.78, 7, 0) + main(folder, 0.78, 0, 7)


def programs(p):
    return (
        rect(p, 2, 4, 28, 24, PAPER, 1.5)
        + box(3, 5, 26, 4, BLUE, 0.5)
        + rect(p, 6, 13, 6, 5, LRED, 1, 1.3)
        + rect(p, 13, 13, 6, 5, LGREEN, 1, 1.3)
        + rect(p, 20, 13, 6, 5, LORANGE, 1, 1.3)
        + rect(p, 6, 20, 6, 5, LBLUE, 1, 1.3)
        + rect(p, 13, 20, 6, 5, LPURPLE, 1, 1.3)
    )


def critical(p):
    return circle(p, 16, 16, 14, RED) + line(p, "M10.5 10.5 L21.5 21.5 M21.5 10.5 L10.5 21.5", PAPER, 4)


def key_left(p):
    return (
        rect(p, 2, 3, 28, 26, GREY, 4)
        + rect(p, 5, 5, 22, 19, PAPER, 3, 1.2)
        + shape(p, "M8 14.5 L14 9 V12.5 H23 V16.5 H14 V20 Z", DGREY, 1.2)
    )


def logo_mark(p):
    return (
        circle(p, 16, 16, 14.5, DBLUE)
        + main(head_profile, 0.62, 5.5, 5, fill=PAPER)
        + line(
            p,
            poly(
                [
                    (x, 18.5 + 3.5 * math.sin(x * 1.3) * math.exp(-(((x - 15) / 6) ** 2)))
                    for x in [6 + i * 0.5 for i in range(39)]
                ]
            ),
            LORANGE,
            1.6,
        )
    )


# ---------------------------------------------------------------------------------------------
# ECG wave detection: an ECG beat with its R peak marked, and tree branch lines. The branch images
# are stretched over the tree's branch column, so their lines run through the centre and edges.


def r_wave_detection(p):
    beat = "M2 22 H8 Q9.5 18 11 22 H13 L14.5 24 L16 5 L17.5 27 L19 22 H21 Q24 15 27 22 H30"
    return (
        box(1, 3, 30, 26, PAPER2, 3)
        + line(p, "M16 3 V29", RED, 1.4, 'stroke-dasharray="2 2"')
        + line(p, beat, DBLUE, 2.2)
        + circle(p, 16, 5, 2.4, LRED, 1.2)
    )


def branch_lines(vertical_to, right):
    def draw(p):
        out = line(p, "M16 0 V%s" % f(vertical_to), MGREY, 2)
        if right:
            out += line(p, "M16 16 H32", MGREY, 2)
        return out

    return draw


def branch_box(open_):
    def draw(p):
        out = rect(p, 8, 8, 16, 16, PAPER, 2, 1.5, DGREY) + line(p, "M11.5 16 H20.5", OUT, 2.2)
        if not open_:
            out += line(p, "M16 11.5 V20.5", OUT, 2.2)
        return out

    return draw


# The average view page of the study configuration form: the pictures of its sub-page buttons,
# the axes geometry rows and the axis-end arrows -------------------------------------------------


def avg_axes_frame(p, x0=4, y0=4, x1=28, y1=26):
    """A 2D plot: paper, the axes as an L, a curve."""
    return (
        rect(p, x0, y0, x1 - x0, y1 - y0, PAPER, 1, 1.2, GREY)
        + trace(p, x0 + 3, x1 - 1, (y0 + y1) / 2 + 1, (y1 - y0) * 0.28, RED, "erp", 2)
        + line(p, "M%s %s V%s H%s" % (f(x0 + 2), f(y0 + 1), f(y1 - 2), f(x1 - 1)), OUT, 1.8)
    )


def avg_axes_style(p):
    """Look of the 2D axes: a plot with a dashed grid line and three colour swatches."""
    out = avg_axes_frame(p, 2, 2, 30, 24)
    out += line(p, "M6 9 H29", BLUE, 1.4, 'stroke-dasharray="2.5 2"')
    for i, c in enumerate((LRED, LGREEN, LBLUE)):
        out += rect(p, 13 + i * 6, 24, 5.5, 6, c, 1, 1.3)
    return out


def avg_double_arrow(p, x0, y0, x1, y1, colour=BLUE, head=3.2, width=1.8):
    """A dimension line with an arrow head at both ends."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    out = line(p, "M%s %s L%s %s" % (f(x0 + ux * head), f(y0 + uy * head), f(x1 - ux * head), f(y1 - uy * head)), colour, width)
    for (tx, ty), s in (((x0, y0), 1), ((x1, y1), -1)):
        bx, by = tx + s * ux * head * 1.4, ty + s * uy * head * 1.4
        out += shape(p, poly([(tx, ty), (bx - uy * head, by + ux * head), (bx + uy * head, by - ux * head)]) + " Z", colour, 0.8, colour)
    return out


def avg_axes_geometry(p):
    """Geometry of the 2D axes: a plot with its width and height measured."""
    return (
        avg_axes_frame(p, 9, 2, 30, 22)
        + avg_double_arrow(p, 4, 2, 4, 22)
        + avg_double_arrow(p, 9, 27.5, 30, 27.5)
    )


def avg_axes_height(p):
    return rect(p, 12, 3, 17, 26, PAPER, 1, 1.3, GREY) + line(p, "M14 27 H28", OUT, 1.6) + avg_double_arrow(p, 6, 3, 6, 29, BLUE, 3.5, 2.2)


def avg_axes_width(p):
    return rect(p, 3, 3, 26, 17, PAPER, 1, 1.3, GREY) + line(p, "M5 5 V18", OUT, 1.6) + avg_double_arrow(p, 3, 26, 29, 26, BLUE, 3.5, 2.2)


def avg_arrow_line(start, end):
    """An axis line on the line-style card, with or without an arrow head at either end (the
    same pictures serve the vertical axis: start is its top)."""

    def draw(p):
        out = line_swatch(p) + line(p, "M%s 16 H%s" % (9 if start else 4, 23 if end else 28), OUT, 2.4)
        if start:
            out += shape(p, "M3 16 L10 11.5 V20.5 Z", OUT, 1)
        if end:
            out += shape(p, "M29 16 L22 11.5 V20.5 Z", OUT, 1)
        return out

    return draw


def avg_axes_end_vertical(p):
    return (
        line(p, "M8 27 H29", MGREY, 1.6)
        + trace(p, 10, 29, 19, 6, RED, "erp", 1.8)
        + line(p, "M8 30 V6", OUT, 2.4)
        + shape(p, "M8 2 L3.5 9 H12.5 Z", OUT, 1)
    )


def avg_axes_end_horizontal(p):
    return (
        line(p, "M5 4 V26", MGREY, 1.6)
        + trace(p, 5, 24, 17, 7, RED, "erp", 1.8)
        + line(p, "M2 24 H26", OUT, 2.4)
        + shape(p, "M30 24 L23 19.5 V28.5 Z", OUT, 1)
    )


def avg_lights(p):
    """Lights and material: a lit sphere with the lamp's rays."""
    glow = (
        '<defs><radialGradient id="avl" cx="0.35" cy="0.35" r="0.75">'
        '<stop offset="0" stop-color="#ffffff"/><stop offset="0.45" stop-color="%s"/>'
        '<stop offset="1" stop-color="%s"/></radialGradient></defs>' % (LBLUE, DBLUE)
    )
    rays = ""
    for i in range(8):
        a = 2 * math.pi * i / 8
        rays += "M%s %s L%s %s " % (f(8 + 5.2 * math.cos(a)), f(8 + 5.2 * math.sin(a)), f(8 + 7.5 * math.cos(a)), f(8 + 7.5 * math.sin(a)))
    return glow + circle(p, 19, 19, 11, "url(#avl)") + line(p, rays, ORANGE, 1.8) + circle(p, 8, 8, 3.6, LYELLOW, 1.5)


def avg_stats_letter(p):
    return circle(p, 16, 16, 14, PAPER, 2.2) + letters("p", 16, 14.5, 15, RED)


def avg_cover(p):
    """Cover: the head with its lower part covered by a grey band and its edge."""
    return (
        head_profile(p)
        + '<path d="M2 21 H30 V31 H2 Z" fill="%s" fill-opacity="0.8" stroke="none"/>' % MGREY
        + line(p, "M2 21 H30", OUT, 2)
    )


def avg_colour_ramp(p):
    return ramp(p, JET, 2, 8, 28, 16)


def avg_move_arrows(p):
    """Positioning: arrows to the four sides."""
    return (
        circle(p, 16, 16, 15, PAPER, 1.5)
        + avg_double_arrow(p, 4, 16, 28, 16, DBLUE, 4, 2.4)
        + avg_double_arrow(p, 16, 4, 16, 28, DBLUE, 4, 2.4)
    )


def avg_plot_arrays(p):
    """Plot arrays: four small plots in two rows and two columns."""
    out = ""
    for x, y in ((2, 3), (17, 3), (2, 17), (17, 17)):
        out += rect(p, x, y, 13, 12, PAPER, 1, 1.3)
        out += trace(p, x + 1.5, x + 11.5, y + 6.5, 3.5, RED, "erp", 1.5, 12)
    return out


def avg_legend(p):
    """Legend: a map with its colour scale beside it."""
    g, url = gradient(p, list(reversed([(1 - o, c) for o, c in JET])), True)
    return (
        layer(topo_map, 0, 4, 0.72, 2.0)
        + g
        + rect(p, 24, 3, 5, 26, url, 0, 1.3)
        + line(p, "M21 5 H24 M21 16 H24 M21 27 H24", OUT, 1.4)
    )


def avg_head_model(p):
    """Head model: the head's outline as a mesh."""
    return (
        head_profile(p)
        + line(p, "M6 11 C12 9 20 9 26 11 M5 17 C12 15 20 15 27 17 M9 23 C14 22 19 22 24 23", MGREY, 1.2)
        + line(p, "M12 4 C9 12 9 20 11 28 M19 3.5 C16 12 16 20 17 26", MGREY, 1.2)
    )


def average_view_drawings():
    return {
        "OptionBrowse2dAxesStyle_22.xpm": plain(avg_axes_style),
        "OptionBrowse2dAxesGeometrics_22.xpm": plain(avg_axes_geometry),
        "OptionBrowse2dAxesHeight_22.xpm": plain(avg_axes_height),
        "OptionBrowse2dAxesWidth_22.xpm": plain(avg_axes_width),
        "OptionBrowse2dAxesEndPointsVert_22.xpm": plain(avg_axes_end_vertical),
        "OptionBrowse2dAxesEndPointsHorz_22.xpm": plain(avg_axes_end_horizontal),
        "ArrowNone.xpm": plain(avg_arrow_line(False, False)),
        "ArrowLeft.xpm": plain(avg_arrow_line(True, False)),
        "ArrowRight.xpm": plain(avg_arrow_line(False, True)),
        "ArrowBoth.xpm": plain(avg_arrow_line(True, True)),
        "OptionBrowse3dLights_22.xpm": plain(avg_lights),
        "OptionBrowse3dStats_22.xpm": with_badge(topo_map, avg_stats_letter, "br", 0.5, 0.9),
        "snapshot_60.png": plain(camera),
        "print_60.png": plain(printer),
        "OptionBrowse3dCover_60.xpm": plain(avg_cover),
        "OptionBrowse3dSensors_22.xpm": plain(sensors_on_head, colours=[LRED] * 7),
        "OptionBrowse3dColoring_22.xpm": with_badge(topo_map, avg_colour_ramp, "br", 0.5, 0.9),
        "OptionBrowseMiscCoefficients.xpm": plain(coefficient_matrix),
        "OptionBrowse3dPositioning_22.png": with_badge(head_profile, avg_move_arrows, "br", 0.55, 0.9),
        "PlotFormatOptions_60.png": plain(avg_plot_arrays),
        "OptionBrowse3dLegend_22.xpm": plain(avg_legend),
        "OptionBrowse3dHeadModel_22.xpm": plain(avg_head_model),
    }


def drawings_table():
    return {
        # ECG wave detection
        "RWaveDetection.png": plain(r_wave_detection),
        "vline.png": lambda: branch_lines(32, False)(Pen()),
        "branch-more.png": lambda: branch_lines(32, True)(Pen()),
        "branch-end.png": lambda: branch_lines(16, True)(Pen()),
        "branch-closed.png": plain(branch_box(False)),
        "branch-open.png": plain(branch_box(True)),
        # The scorer's trial navigation
        "BackwardToStart.png": plain(trial_step(False, True)),
        "Backward.png": plain(trial_step(False, False)),
        "Forward.png": plain(trial_step(True, False)),
        "ForwardToEnd.png": plain(trial_step(True, True)),
        # The filter dialogs
        "Filter_60.png": plain(filter_response),
        "AxesPlaceholder.xpm": plain(axes_placeholder),
        **{name: plain(response_ok(kind)) for name, kind in RESPONSE_OK.items()},
        # File and workspace
        "file1_32.xpm": new_of(page),
        "file2_32.xpm": plain(folder_open),
        "file3_32.xpm": plain(disk),
        "file4_32_blue.xpm": with_badge(disk, waveform_page, "br", 0.6, 0.9),
        "file7_32.xpm": lambda: text_edit(Pen()),
        "NewVornaWorkspace.png": new_of(workspace),
        "OpenVorna_60.xpm": vo(folder_open, workspace),
        "SaveVorna_60.xpm": vo(disk, workspace),
        "SaveVornaAs_60.xpm": vo(disk, workspace, True),
        "StudyFolderBrowse.png": study_browse,
        "StudyFolder.png": configure_study,
        "NewStudyFolder.png": new_study,
        "StudyFolderOpenDataFile.png": open_data_file,
        "OpenDataSet_60.xpm": vo(folder_open, dataset),
        "SaveDataSet_60.xpm": vo(disk, dataset),
        "Resume.png": plain(resume),
        "Folder.png": plain(explore),
        "ExploreFolder.png": plain(explore),
        "OptionBrowseBrowse_22.xpm": plain(browse),
        # Edit and navigation
        "edit1_32_32.xpm": plain(arrow_right),
        "edit2_32_32.xpm": plain(arrow_left),
        "edit3_32.xpm": plain(scissors),
        "edit4_32.xpm": plain(copy_pages),
        "edit5_32.xpm": lambda: main(curved_arrow, left=True),
        "edit6_32.xpm": lambda: main(curved_arrow, left=False),
        "edit7_32.xpm": plain(paste_board),
        "ContextZoomChannel_60.xpm": plain(zoom_selection),
        # Statistics, R and the results database
        "Anova_60.xpm": lambda: main(bars, error=True),
        "RunDesign_60.xpm": vo(play, design),
        "MakeStatsDialog.xpm": plain(stats_dialog),
        "Rlogo.png": plain(r_logo),
        "CopyRCode.xpm": lambda: main(copy_pages, 0.9) + badge(r_logo, "br", 0.55),
        "databaseplot.png": plain(db_plot),
        "ImportSessions.png": plain(import_sessions),
        "ImportData.png": lambda: main(waveform_page, 0.9) + badge(get_arrow, "tr", 0.5),
        "TimingEditor.png": plain(timing_editor),
        # Settings and help
        "ShowLogFile_60.png": plain(log_page),
        "Options.png": plain(gear),
        "EditDefaultVcfg_60.png": plain(default_cfg),
        "ShowMainWidget_60.xpm": plain(main_widget),
        "HelpContents.png": plain(help_book),
        "HelpAbout.png": plain(about),
        "Exit.png": plain(exit_door),
        # Modalities (analysis types and their layouts)
        "AnalysisType_ECG.png": plain(ecg_heart),
        "AnalysisType_EDA.png": plain(eda_drop),
        "AnalysisType_STARTLE.png": plain(startle_eye),
        "AnalysisType_EMG.png": plain(emg_burst),
        "AnalysisType_MARKER.png": plain(marker_flags),
        "AnalysisType_ERP.png": plain(erp_average),
        "AnalysisType_ICG.png": plain(icg_wave),
        "AnalysisType_RESP.png": plain(lungs),
        "AnalysisType_RESPCALIB.png": lambda: main(lungs, 0.9) + badge(gauge_badge, "br", 0.5),
        "AnalysisType_PULSE.png": plain(pulse_wave),
        "AnalysisType_BP.png": plain(bp_gauge),
        "AnalysisType_CO2.png": plain(co2_cloud),
        "AnalysisType_ACCEL.png": plain(accel_motion),
        "AnalysisType_SPECTRAL.png": plain(spectrum),
        "AnalysisType_CROSSSPECTRAL.png": lambda: main(spectrum, second=True),
        "AnalysisType_WAVE.png": plain(morlet),
        "AnalysisType_VIEWRAW.png": plain(raw_traces),
        "AnalysisType_VIEWEPOCH.png": plain(epoch_traces),
        "AnalysisType_VIEWAVG.png": plain(average_view),
        "AnalysisType_VIEWSQL.png": lambda: sql_view(Pen()),
        "AnalysisType_VIEWWAVE.png": plain(tf_map),
        "AnalysisType_VIEWWAVE.small.png": plain(tf_map),
        "methodicon_16.xpm": plain(method_menu),
        # Recording formats
        "DataFormat_60.xpm": plain(data_format_generic),
        "DataFormat_EGI.png": plain(format_page("EGI", BLUE)),
        "DataFormat_ACQ.png": plain(format_page("ACQ", GREEN)),
        "DataForma_VIV.png": plain(format_page("VIV", PURPLE)),
        "DataFormat_BDF.png": plain(format_page("BDF", RED)),
        "DataFormat_CNT.png": plain(format_page("CNT", ORANGE)),
        "DataFormat_DRIMS.png": plain(format_page("DRI", BROWN)),
        "DataFormat_TXT.png": plain(format_page("TXT", DGREY)),
        "DataFormat_VPD.png": plain(format_page("VPD", DBLUE)),
        "DataFormat_GTEC.png": plain(format_page("H5", "#4e7a8a")),
        "method_EEG.png": lambda: main(show_sensors, 1) + badge(wave_badge, "br", 0.5),
        "method_MEG.png": plain(show_meg_sensors),
        "method_MRI.png": plain(mri_slice),
        # 2D plot format switches
        "format18_32.xpm": plain(fmt_show_data),
        "format9_32.xpm": plain(fmt_legend),
        "format10_32.xpm": plain(fmt_global_power),
        "format1_32.xpm": plain(fmt_frame),
        "format2_32.xpm": plain(fmt_background),
        "format11_32.xpm": plain(fmt_grid),
        "format17_32.xpm": plain(fmt_baseline),
        "format5_32.xpm": plain(fmt_xticks),
        "format6_32.xpm": plain(fmt_yticks),
        "format7_32.xpm": plain(fmt_xticklabels),
        "format8_32.xpm": plain(fmt_yticklabels),
        # the figure window's format switches
        "format15_32template.xpm": plain(fmt_plot_background),
        "Title.xpm": plain(fmt_title),
        "XLabel.xpm": plain(fmt_xlabel),
        "YLabel.xpm": plain(fmt_ylabel),
        "format3_32.xpm": plain(fmt_trigger),
        "format4_32.xpm": plain(fmt_cursor),
        "format13_32.xpm": plain(fmt_sensor_names),
        "format12_32.xpm": plain(fmt_dataset_names),
        "format16_32.xpm": plain(fmt_cursor_labels),
        "format14_32.xpm": plain(fmt_step),
        "format19_32.xpm": plain(fmt_clip),
        "SensorGroups_60.xpm": plain(fmt_groups),
        "Intervals_60.xpm": plain(fmt_intervals),
        "GroupAxes_60.xpm": plain(fmt_group_axes),
        "ShowNTrials_60.png": plain(fmt_ntrials),
        "ShowTrialSelector_60.png": plain(fmt_trial_selector),
        # 3D view switches
        "ShowSensors_60.png": plain(show_sensors),
        "ShowMEGSensors_60.png": plain(show_meg_sensors),
        "OptionBrowse3dLegendTime_60.xpm": plain(stopwatch),
        "OptionBrowse3dLegendColorBar_60.xpm": plain(colour_bar),
        "ShowSensorNames3d_60.png": plain(head_name),
        "SensorGroupsHideRemaining_60.xpm": plain(hide_remaining),
        "ShowFiducials_60.xpm": plain(fiducials),
        "ShowAxes_60.xpm": plain(axes3d),
        "ShowGrid_60.png": plain(grid3d),
        "ShowHeadShape_60.png": plain(head_shape_points),
        "SensorDistCover_60.png": plain(dist_cover),
        "CoverNonGroupSensors.png": plain(cover_non_group),
        # The average view's cover and sensor pages
        **cover_sensor_drawings(),
        # Map colours
        "ncolor_16.xpm": plain(colour_steps),
        "ampbycolor_16.xpm": plain(colour_by_amp),
        "flipcolormap_16.xpm": plain(flip_colours),
        "pvalues_16.xpm": plain(stat_colour("p")),
        "tvalues_16.xpm": plain(stat_colour("t")),
        "fvalues_16.xpm": plain(stat_colour("F")),
        "PColorDropRange_120.xpm": plain(cover_range),
        "lockedproportions.xpm": lambda: layer(proportions_lock(True), outline=1.2),
        "unlockedproportions.xpm": lambda: layer(proportions_lock(False), outline=1.2),
        # Placement of the model and the sensors
        "headposhorizontal_16.xpm": plain(head_shift_sideways),
        "headposvertical_16.xpm": plain(head_shift_up),
        "headposrotateX_16.xpm": plain(head_nod),
        "headposphiscaling_16.xpm": plain(sensor_spread),
        "headposxstretch_16.png": plain(sensor_stretch),
        # Views of the head
        "view4_32.xpm": plain(view_front),
        "view3_32.xpm": plain(view_back),
        "view1_32.xpm": plain(view_side("left")),
        "view2_32.xpm": plain(view_side("right")),
        "view6_32.xpm": plain(view_top),
        "view5_32.xpm": plain(view_bottom),
        "PlaneProj_60.png": plain(planar),
        # Map methods
        "method1_32.xpm": plain(scalp_potential),
        "method2_32.xpm": plain(laplacian),
        "method3_32.xpm": plain(perrin),
        "method4_32.xpm": plain(min_norm(8)),
        "method5_32.xpm": plain(min_norm(6)),
        "method6_32.xpm": plain(min_norm(4)),
        "method7_32.xpm": plain(min_norm(2)),
        # Mapper layouts and switches
        "graphtype1_32.xpm": plain(single_plot),
        "graphtype2_32.xpm": plain(stacked(single_plot)),
        "graphtype3_32.xpm": plain(all_sides),
        "graphtype4_32.xpm": plain(stacked(all_sides)),
        "graphtype5_32.xpm": plain(columns_rows),
        "graphtype6_32.xpm": plain(stacked(columns_rows)),
        "graphtype10_32.xpm": lambda: mapper_switch(True)(Pen()),
        "graphtype9_32.xpm": lambda: mapper_switch(False)(Pen()),
        # Print and snapshot
        "print3d_60.png": lambda: print_of(topo_map),
        "snapshot3d_60.png": lambda: snapshot_of(topo_map),
        "snapshot3dview_60.xpm": lambda: snapshot_of(head_profile),
        "print3dview_60.xpm": lambda: print_of(head_profile),
        "printcurve_60.png": lambda: print_of(curves),
        "snapshotcurve_60.png": lambda: snapshot_of(curves),
        "printzoomedcurve_60.png": lambda: main(printer, 0.9) + badge(zoomed_curve, "br", 0.6),
        "snapshotzoomedcurve_60.png": lambda: main(camera, 0.9) + badge(zoomed_curve, "br", 0.6),
        # Map rendering styles
        "rendertype1_32.xpm": plain(render_style("contour")),
        "rendertype2_32.xpm": plain(render_style("smooth")),
        "rendertype3_32.xpm": plain(render_style("areas")),
        "rendertype4_32.xpm": plain(render_style("colourwire")),
        "rendertype5_32.xpm": plain(render_style("wire")),
        # Head models
        "StandardHead_60.png": plain(head_profile),
        "StandardBrain_60.png": plain(brain),
        "SmoothedBrain_60.png": lambda: main(brain, smooth=True),
        "HeadNeck_60.png": plain(head_with_neck),
        "BrainC_60.png": lambda: main(brain, cerebellum=True),
        "BrainCSmooth_60.png": lambda: main(brain, smooth=True, cerebellum=True),
        "LoadHeadModel_60.xpm": vo(folder_open, headmodel_badge),
        "SaveHeadModel_60.xpm": vo(disk, headmodel_badge),
        # Selection tools
        "SelectionRubberband_60.xpm": plain(lambda p: rubberband(p)),
        "SelectionHorizontal_60.xpm": plain(lambda p: horizontal_selection(p)),
        "SelectionHand_60.png": plain(lambda p: hand(p)),
        "SelectionArrow_60.png": plain(lambda p: pointer(p)),
        "SelectionText_60.png": plain(lambda p: text_cursor(p)),
        # Axes arrangements
        "AxesArrPlaneProj_60.xpm": plain(lambda p: axes_projected(p)),
        "AxesArrTiled_60.png": plain(lambda p: axes_tiled(p)),
        "AxesArrVertical_60.xpm": plain(lambda p: axes_vertical(p)),
        # Time and camera bars
        "WindowSize.png": plain(show_all),
        "MinTime.png": plain(time_marker(True)),
        "MaxTime.png": plain(time_marker(False)),
        "TotalInterval.png": plain(window_size),
        "CameraTheta_60.png": plain(camera_theta),
        "CameraPhi_60.png": plain(camera_phi),
        "CameraZoom_60.png": lambda: camera_zoom(Pen()),
        # Study folder box, navigator links
        "OK.greyed.png": plain(ok_mark),
        "Warning.greyed.png": plain(warning_sign),
        # The job-done and warning pictures of the small dialogs.
        "OK.png": plain(ok_mark),
        "Warning2.png": plain(warning_sign),
        "ResizeIndicator.png": plain(resize_grip),
        "VertAutoUnLockTop_12.xpm": plain(link(False, True)),
        "VertAutoLockTop_12.xpm": plain(link(True, True)),
        "VertAutoUnLockBottom_12.xpm": plain(link(False, False)),
        "VertAutoLockBottom_12.xpm": plain(link(True, False)),
        # Channel labels and references
        "AddToChannelLabels.png": with_badge(tag, plus, "br", 0.5),
        "RemoveFromChannelLabels.png": with_badge(tag, minus, "br", 0.5),
        "AddToOptionalChannelLabels.png": lambda: main(tag, fill=PAPER, dashed=True)
        + badge(plus, "br", 0.5),
        "RemoveFromOptionalChannelLabels.png": lambda: main(tag, fill=PAPER, dashed=True)
        + badge(minus, "br", 0.5),
        "AddAsReference.png": with_badge(ground, plus, "br", 0.5),
        "RemoveAsReference.png": with_badge(ground, minus, "br", 0.5),
        # Cached interpolation coefficients: the matrix crossed out.
        "DeleteCoefficients_32.png": with_badge(coefficient_matrix, cross, "br", 0.5),
        # Properties list
        "GroupedOrder.png": plain(grouped),
        "AlphabeticOrder.png": plain(alphabetic),
        "RemoveSet.png": vo(eraser, dataset),
        "SetForAll.png": lambda: for_all(Pen()),
        "SetForOne.png": lambda: for_one(Pen()),
        # Event editing
        "Insert.png": lambda: insert_event(Pen()),
        "Delete.png": lambda: delete_event(Pen()),
        "Exclude.png": plain(exclude_region),
        "Connect.png": plain(connect_events),
        "Insert1.png": plain(insert_between(1)),
        "Insert2.png": plain(insert_between(2)),
        "InsertBox.png": lambda: event_box(True)(Pen()),
        "DeleteBox.png": lambda: event_box(False)(Pen()),
        "spline.png": plain(spline_curve),
        "smooth.png": plain(smooth_curve),
        "SetMissing.png": lambda: set_missing(Pen()),
        "SetActiveEvent.png": lambda: set_active(Pen()),
        "ContinueToTheRight.png": plain(continue_to(True)),
        "ContinueToTheLeft.png": plain(continue_to(False)),
        "Normalize_60.png": plain(show_aem),
        "OptionBrowse2dLineStyle_22.xpm": plain(show_trials),
        # The trial browser's previous and next buttons
        "SortRightLeft_30.png": plain(arrow_left),
        "SortLeftRight_30.png": plain(arrow_right),
        # The ERP/ERF page of the study configuration
        "Misc_60.xpm": plain(settings_sliders),
        "OptionBrowseMisc_22.png": plain(settings_sliders),
        "Epoch_60.xpm": plain(epoch_window),
        "EyeMov_60.png": lambda: eye_movement(Pen()),
        "Artefact_60.xpm": plain(artefact_spike),
        "EditAEM_60.png": plain(threshold_edit),
        # Sensor configurations
        "OpenSensorSet_60.xpm": vo(folder_open, sensors_small),
        "SaveSensorSet_60.xpm": vo(disk, sensors_small),
        "SaveSensorSetAs_60.png": vo(disk, sensors_small, True),
        "SaveSensorSetText_60.png": lambda: main(disk, 0.86)
        + badge(text_badge, "br", 0.6)
        + badge(sensors_small, "tr", 0.45),
        "SaveSensorSetHtml_60.png": lambda: main(disk, 0.86)
        + badge(html_badge, "br", 0.6)
        + badge(sensors_small, "tr", 0.45),
        "ClearSensorSet_60.xpm": vo(eraser, sensors_small),
        "SetSensorSet_60.xpm": vo(check, sensors_small),
        "SensorSphericalAngle_60.xpm": plain(spherical_angle),
        "CoordinatesSpherical_60.xpm": plain(spherical_coords),
        "CoordinatesCartesian_60.xpm": plain(axes3d),
        "Radians_60.png": plain(angle_unit("rad")),
        "Degrees_60.png": plain(angle_unit("deg")),
        "MagnetoMeterStatus_60.xpm": plain(magnetometer),
        "GradioMeterStatus_60.xpm": plain(gradiometer),
        "TransformToSensorConfig_60.xpm": lambda: to_sensor_config(Pen()),
        # Sensor groups
        "OpenGroupFile_60.xpm": vo(folder_open, groups_small),
        "SaveGroupFile_60.xpm": vo(disk, groups_small),
        "SaveGroupFileAs.png": vo(disk, groups_small, True),
        "ClearGroupFile_60.xpm": vo(eraser, groups_small),
        "SensorGroupsSet_60.xpm": vo(check, groups_small),
        "CreateGroupFile_60.xpm": vo(wand, groups_small),
        "ChannelGroupsMirror_60.png": plain(mirror_groups),
        "ChannelGroupGetSignifican_60.xpm": lambda: get_significant(Pen()),
        "AutoGetSensorGroups.xpm": vo(get_arrow, groups_small),
        # Intervals
        "OpenIntervalFile_60.xpm": vo(folder_open, intervals),
        "SaveIntervalFile_60.xpm": vo(disk, intervals),
        "ClearIntervalFile_60.xpm": vo(eraser, intervals),
        "SetIntervalFile_60.xpm": vo(check, intervals),
        "CreateIntervalFile_60.xpm": vo(wand, intervals),
        "AutoGetIntervals.xpm": vo(get_arrow, intervals),
        # Batch
        "OpenBatchFile_60.xpm": vo(folder_open, batch_stack),
        "SaveBatchFile_60.xpm": vo(disk, batch_stack),
        "SaveBatchFileAs.png": vo(disk, batch_stack, True),
        "CreateBatchFile.png": vo(magnifier, batch_stack),
        "ShowBatchFile_60.xpm": vo(eye, batch_stack),
        "ClearBatchFile_60.xpm": vo(eraser, batch_stack),
        "SetBatchFile_60.xpm": vo(check, batch_stack),
        "RunBatchProcessing.png": vo(play, batch_stack),
        # Preprocessing
        "RunPreProcessing_60.png": vo(play, funnel),
        "PausePreProcessing_60.png": vo(pause, funnel),
        "StopPreProcessing_60.png": vo(stop, funnel),
        "ClearPreProcessing_60.xpm": vo(eraser, funnel),
        "OpenPreProcessing_60.xpm": vo(folder_open, funnel),
        "SavePreProcessing_60.xpm": vo(disk, funnel),
        "SetPreProcessing_60.xpm": vo(check, funnel),
        # Factorial design and calculation
        "SetDesign_60.xpm": vo(check, design),
        "OpenDesign_60.xpm": vo(folder_open, design),
        "OpenRecentDesign.png": recent_of(design),
        "SaveDesign_60.xpm": vo(disk, design),
        "SaveDesignAs.png": vo(disk, design, True),
        "ClearDesign_60.xpm": vo(eraser, design),
        "ClearCalculation_60.png": vo(eraser, calculator),
        "OpenCalculation_60.png": vo(folder_open, calculator),
        "OpenRecentCalculation.png": recent_of(calculator),
        "SaveCalculation_60.png": vo(disk, calculator),
        "SaveCalculationAs.png": vo(disk, calculator, True),
        "RunCalculation_60.png": vo(play, calculator),
        "SetCalculation_60.png": vo(check, calculator),
        # Log
        "ClearLog_60.xpm": vo(eraser, log_page),
        "SaveLog_60.xpm": vo(disk, log_page),
        # Preferences pages
        "Language.png": with_badge(globe, speech_letter, "br", 0.55),
        "Language_64.png": with_badge(globe, speech_letter, "br", 0.55),
        "OptionBrowseFolders_22.xpm": plain(two_folders),
        "ProgramInterfaces.png": plain(programs),
        "ProgramInterfaces.small.png": plain(programs),
        "AnalysisType_VIEWRAW.small.png": plain(raw_traces),
        "Critical.png": plain(critical),
        "keyboard_key_left.png": plain(key_left),
        # Logo as the log dock's and 3D window's icon
        "qvornalogo.xpm": plain(logo_mark),
        # The calculate dialog's list of calculation steps
        "DataIn_60.png": plain(step_data_in),
        "DataOut_60.png": plain(step_data_out),
        "Baseline_60.png": plain(step_baseline),
        "Multiply_60.png": plain(step_calibrate),
        **{"Filter%s_60.png" % name: plain(step_filter(kind)) for name, kind in (
            ("LowPass", "LowPass"), ("HighPass", "HighPass"), ("BandStop", "StopBand"), ("PassBand", "PassBand"))},
        "FilterSpatial_60.png": plain(step_spatial_filter),
        "CalcGradient_60.png": plain(step_gradient),
        "Difference_60.png": plain(step_difference),
        "Average_60.png": plain(step_average),
        "frequencies_gray.png": plain(step_frequencies),
        # The study configuration form's frame: section list, actions
        "AnalysisType_SQL.png": plain(database),
        "ChannelNaming.png": plain(channel_naming),
        "OptionalChannels.png": plain(optional_channels),
        "OptionBrowseMiscCoefficientsDelete.xpm": with_badge(coefficient_matrix, cross, "br", 0.5),
        "colorfieldblack_16.xpm": plain(colour_field, fill=OUT),
        "colorfield_16.xpm": plain(colour_field, fill=LBLUE),
        "windowsettingsdelete_32.png": with_badge(window, cross, "br", 0.5),
    }


def channel_naming(p):
    """Channel traces with a name tag on the first."""
    return (
        rect(p, 2, 3, 28, 26, PAPER, 1.5)
        + trace(p, 13, 28, 10, 2.5, BLUE, "eeg", 1.5, 16)
        + trace(p, 4, 28, 22, 2.5, BLUE, "eeg", 1.5, 26)
        + layer(tag, 1, 3, 0.45, 1.5)
    )


def optional_channels(p):
    """Two channels present, the third (optional) one dashed."""
    return (
        rect(p, 2, 3, 28, 26, PAPER, 1.5)
        + trace(p, 4, 28, 9, 2.5, BLUE, "eeg", 1.5, 30)
        + trace(p, 4, 28, 16, 2.5, BLUE, "eeg", 1.5, 26)
        + line(p, "M4 23 H28", MGREY, 1.5, 'stroke-dasharray="3 2"')
    )


def colour_field(p, fill=OUT):
    """A colour swatch: the colour a button chooses."""
    return rect(p, 4, 4, 24, 24, fill, 2, 1.5)


def gauge_badge(p):
    return bp_gauge(p)


def wave_badge(p):
    return rect(p, 1, 6, 30, 20, PAPER, 3) + trace(p, 3, 29, 16, 6, BLUE, "eeg", 2.5, 16)


def mri_slice(p):
    return (
        rect(p, 2, 2, 28, 28, "#1e1e1e", 2)
        + '<ellipse cx="16" cy="16" rx="10" ry="12.5" fill="%s"/>' % "#9a9a9a"
        + '<ellipse cx="16" cy="16" rx="8" ry="10.5" fill="%s"/>' % "#d0d0d0"
        + line(p, "M16 6 V26 M11 11 C13 14 11 17 13 20 M21 11 C19 14 21 17 19 20", "#6a6a6a", 1.3)
    )


def zoomed_curve(p):
    return curves(p) + main(magnifier, 0.55, 14, 0, sign="+")


def rubberband(p):
    return rect(p, 3, 3, 22, 18, PBLUE, 0, 2, BLUE).replace(
        'stroke-linecap="round"', 'stroke-dasharray="3 2"'
    ) + main(pointer, 0.6, 15, 13)


def horizontal_selection(p):
    return (
        box(9, 3, 14, 26, PBLUE)
        + trace(p, 2, 30, 16, 5, MGREY, "eeg", 1.4)
        + line(p, "M9 3 V29 M23 3 V29", BLUE, 2, 'stroke-dasharray="3 2"')
        + bold_line(p, "M12 25 H20", ORANGE, 1.8)
        + shape(p, "M10 25 L14 22 V28 Z", ORANGE, 1)
        + shape(p, "M22 25 L18 22 V28 Z", ORANGE, 1)
    )


def hand(p):
    fingers = "M10 17 V7 M14.3 15 V4.5 M18.6 15 V5.5 M22.9 17 V9"
    return (
        line(p, fingers, OUT, 4.2 + p.o)
        + line(p, "M8 22 L4.5 16.5", OUT, 4.2 + p.o)
        + shape(p, "M7.5 14 H25 V21 C25 26 22 30 17 30 H14 C10 30 8 27 7.5 24 Z", SKIN)
        + line(p, fingers, SKIN, 4.2)
        + line(p, "M8 22 L4.5 16.5", SKIN, 4.2)
        + line(p, "M12.2 16 V18.5 M16.5 16 V18.5 M20.8 16 V18.5", OUT, 1)
    )


def pointer(p):
    return shape(p, "M7 2 V25 L12.5 20 L16.5 29 L20.5 27.2 L16.5 18.5 H24 Z", PAPER)


def text_cursor(p):
    return (
        box(3, 11, 26, 10, PBLUE)
        + line(p, "M4 8 H13 M4 24 H28", MGREY, 2)
        + line(p, "M6 16 H13 M20 16 H27", BLUE, 2.5)
        + line(
            p,
            "M13 4 C16 4 16 6 16 8 V24 C16 26 16 28 13 28 M19 4 C16 4 16 6 16 8 M16 24 C16 26 16 28 19 28",
            OUT,
            2,
        )
    )


def axes_projected(p):
    out = head_top(p, PAPER, 16, 17, 12)
    for x, y in ((16, 10), (9, 17), (23, 17), (16, 24)):
        out += rect(p, x - 4, y - 3, 8, 6, PAPER, 0.5, 1.3) + trace(
            p, x - 3.5, x + 3.5, y, 1.6, BLUE, "erp", 1, 8
        )
    return out


def axes_tiled(p):
    out = ""
    for r in range(3):
        for c in range(3):
            x, y = 2 + c * 9.6, 3 + r * 9
            out += rect(p, x, y, 8.4, 7.6, PAPER, 0.5, 1.3) + trace(
                p, x + 0.8, x + 7.6, y + 3.8, 2, BLUE, "erp", 1, 8
            )
    return out


def axes_vertical(p):
    out = ""
    for i in range(4):
        y = 2 + i * 7.2
        out += rect(p, 3, y, 26, 6, PAPER, 0.5, 1.3) + trace(
            p, 4, 28, y + 3, 1.8, BLUE, "eeg", 1.1, 18
        )
    return out


# Pictures that are not square: (width, height) in pixels and of the drawing's grid. The cover
# range stands beside a spin box, 66 x 17 at most; the lock buttons span two rows at 11 x 24.
SHAPED = {
    "PColorDropRange_120.xpm": ((120, 30), (96, 24)),
    "lockedproportions.xpm": ((22, 48), (11, 24)),
    "unlockedproportions.xpm": ((22, 48), (11, 24)),
}
SHAPED.update({name: ((320, 240), (32, 24)) for name in RESPONSE_OK})


def shaped_document(body, pixels, grid):
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s'
        "</svg>\n" % (pixels + grid + (body,))
    )


# The average view's cover and sensor pages: the neck cover of the head model (how much, at
# which angle, how wide its edge) and the three ways of drawing a sensor.
NECK_PROFILE = (
    "M9 29 V24 C6 21.5 4 18 4 13 C4 7 9 3 15.5 3 C22 3 26 7 26.5 12 L29 17.5 "
    "C29.3 18.4 28.6 18.8 27 19 V22.5 C27 24.5 25.5 25.2 22 24.7 V29 Z"
)


def neck_cover(left, right, edge=False, angle=False):
    """A head in profile whose lower part, below the cut from (0, left) to (32, right), is covered
    in grey; edge marks the cover's rim as a band, angle the tilt of the cut."""

    def draw(p):
        below = "M0 %s L32 %s V32 H0 Z" % (f(left), f(right))
        out = shape(p, NECK_PROFILE, SKIN)
        out += '<clipPath id="neck"><path d="%s"/></clipPath>' % NECK_PROFILE
        out += '<g clip-path="url(#neck)">%s' % fillonly(below, MGREY)
        if edge:
            out += line(p, "M0 %s L32 %s" % (f(left), f(right)), LORANGE, 5)
        out += "</g>" + shape(p, NECK_PROFILE, "none")
        cut = "M1 %s L31 %s" % (f(left + (right - left) / 32), f(right - (right - left) / 32))
        out += line(p, cut, RED if not edge else ORANGE, 2)
        if angle:
            # The horizontal it is tilted from, and the arc between the two.
            tilt = math.atan2(right - left, 32)
            r = 12
            out += line(p, "M1 %s H%s" % (f(left), f(1 + r + 3)), OUT, 1.2, 'stroke-dasharray="2 1.5"')
            out += line(p, "M%s %s A%s %s 0 0 1 %s %s" % (
                f(1 + r), f(left), r, r, f(1 + r * math.cos(tilt)), f(left + r * math.sin(tilt))), OUT, 1.6)
        if edge:
            # The width across the rim.
            out += line(p, "M2.5 %s V%s M1 %s H4 M1 %s H4" % (
                f(left - 2.5), f(left + 2.5), f(left - 2.5), f(left + 2.5)), OUT, 1.3)
        return out

    return draw


def sensor_look(marker, name):
    """A head from above with its sensors shown as markers, as names, or both."""

    def draw(p):
        out = head_top(p, PAPER2)
        if marker and name:
            out += circle(p, 9, 17, 3.6, BLUE, 1.5)
            out += letters("Cz", 20.5, 17, 8, OUT)
        elif marker:
            for x, y in ((16, 10.5), (9.5, 20), (22.5, 20)):
                out += circle(p, x, y, 3.4, BLUE, 1.5)
        else:
            out += letters("Cz", 16, 17, 10, OUT)
        return out

    return draw


def cover_sensor_drawings():
    return {
        "cutrealbot_16.xpm": lambda: main(neck_cover(20, 20)),
        "cutrealbotrotX_16.xpm": lambda: main(neck_cover(13, 28, angle=True)),
        "cutrealbotEdgeWidth_16.png": lambda: main(neck_cover(19, 19, edge=True)),
        "sensormarker_16.xpm": lambda: main(sensor_look(True, False)),
        "sensortext_16.xpm": lambda: main(sensor_look(False, True)),
        "sensormarkertext_16.xpm": lambda: main(sensor_look(True, True)),
    }


def svg_document(body, size=32, view=32):
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s'
        "</svg>\n" % (size, size, view, view, body)
    )


def drawing(name):
    if name in R_COLOUR_MAPS:
        return main(lambda p: ramp(p, R_COLOUR_MAPS[name], 3, 9, 26, 14))
    if name.startswith("colormap"):
        return main(lambda p: ramp(p, COLOUR_MAPS[name], 3, 3, 26, 26))
    if name.startswith("linestyle"):
        return main(line_style(LINE_DASHES[name]))
    if name.startswith("linewidth"):
        return main(line_width(int(re.search(r"linewidth(\d)", name).group(1))))
    if name.startswith("MarkerType"):
        return main(marker_shape(name[len("MarkerType") : -4]))
    if name in navigator_drawings():
        return navigator_drawings()[name]()
    if name in ZOOM_FACTORS:
        return main(zoom_factor(ZOOM_FACTORS[name]))
    if name in average_view_drawings():
        return average_view_drawings()[name]()
    return drawings_table()[name]()


# ---------------------------------------------------------------------------------------------
# The navigator dock: amplitude fits (limit lines drawn to the curve), rounding, polarity and the
# data-set removal.


def amp_limits(top, bottom):
    def draw(p):
        body = box(3, 7, 26, 18, PBLUE) + trace(p, 4, 28, 16, 7, BLUE, "eeg", 1.8)
        for y, on, tip in ((6, top, 9.5), (26, bottom, 22.5)):
            colour = RED if on else MGREY
            body += line(p, "M2 %s H30" % y, colour, 2.2 if on else 1.2)
            if on:
                # An arrow from the curve's extreme onto the limit line.
                body += bold_line(p, "M26 16 V%s" % tip, GREEN, 2)
                d = -1 if y < 16 else 1
                body += shape(
                    p, "M22.5 %s L29.5 %s L26 %s Z" % (tip, tip, y - d * 0.5), GREEN, 1
                )
        return body

    return draw


def amp_round(p):
    # A scale with round steps; a dashed limit moves up to the next step.
    body = line(p, "M7 3 V29", OUT, 1.6)
    for y in (4, 10, 16, 22, 28):
        body += line(p, "M3 %s H7" % y, OUT, 1.6)
    body += line(p, "M9 13 H29", MGREY, 1.4, 'stroke-dasharray="2 2"')
    body += bold_line(p, "M9 10 H29", RED, 2)
    body += bold_line(p, "M22 20 V14", GREEN, 2) + shape(p, "M18.5 14 L25.5 14 L22 10.5 Z", GREEN, 1)
    return body + trace(p, 10, 29, 22, 3, BLUE, "eeg", 1.4, 14)


def polarity(plus_first):
    def draw(p):
        upper, lower = (plus, minus) if plus_first else (minus, plus)
        return layer(upper, 8, 0, 0.5, 1.6, colour=GREEN if plus_first else RED) + layer(
            lower, 8, 16, 0.5, 1.6, colour=RED if plus_first else GREEN
        )

    return draw


def zoom_factor(text):
    """A vertical double arrow (amplitude) beside the factor, large enough to read at 16 pixels."""

    def draw(p):
        body = line(p, "M5 7 V25", BLUE, 2.4)
        body += shape(p, "M1.5 9 L5 3 L8.5 9 Z", BLUE, 1) + shape(p, "M1.5 23 L5 29 L8.5 23 Z", BLUE, 1)
        return body + letters(text, 20.5, 16, 15, OUT, FONT, width_limit=21)

    return draw


def navigator_drawings():
    return {
        "adjustboth.xpm": plain(amp_limits(True, True)),
        "adjusttop.xpm": plain(amp_limits(True, False)),
        "adjustbottom.xpm": plain(amp_limits(False, True)),
        "adjustround.xpm": plain(amp_round),
        "polarityplusminus.xpm": plain(polarity(True)),
        "polarityminusplus.xpm": plain(polarity(False)),
        "remove1_16.xpm": with_badge(curves, minus),
    }


# ---------------------------------------------------------------------------------------------
# Splash picture and logo.


def splash_svg():
    w, h = 480, 300
    trace_pts = []
    for i in range(0, w + 1, 3):
        t = i / w
        y = (
            h * 0.66
            + 20 * math.sin(t * 40) * math.exp(-(((t - 0.5) / 0.25) ** 2))
            + 5 * math.sin(t * 97)
        )
        trace_pts.append((i, y))
    body = (
        '<rect width="%d" height="%d" fill="#183058"/>' % (w, h)
        + '<path d="%s" fill="none" stroke="#5a96d2" stroke-width="2.5"/>' % poly(trace_pts)
        + letters("qvorna", 240, 92, 46, "#ffffff", FONT)
        + letters("psychophysiology and EEG/MEG workbench", 240, 152, 11, "#d2e1f0", FONT_PLAIN)
    )
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s</svg>\n'
        % (w, h, w, h, body)
    )


# ---------------------------------------------------------------------------------------------
# Files.


def form_objects(form):
    """(object name, image file) of every action and menu of a form that shows an image."""
    out = []
    for el in ET.parse(form).getroot().iter():
        if el.tag == "action" or (el.tag == "widget" and el.get("class") == "QMenu"):
            for prop in el.findall("property"):
                if prop.get("name") != "icon":
                    continue
                icon = prop.find("iconset")
                normal = icon.find("normaloff") if icon is not None else None
                text = (
                    normal.text if normal is not None else (icon.text if icon is not None else "")
                )
                m = re.match(r":/Resource/(.+)", (text or "").strip())
                if m:
                    out.append((el.get("name"), m.group(1)))
    return out


def resource_names():
    names = set(EXTRA)
    for form in FORMS:
        names |= set(re.findall(r":/Resource/([^<\"\s]+)", form.read_text(encoding="utf-8")))
    # The lower-case logo name is an alias of the logo, added to the resource file on its own.
    names.discard("vornalogo.png")
    return sorted(names)


def stem_and_size(name):
    """File name without extension; the size suffix (_12, _16, _20, _22, _30, _32, _60) gives the
    image's edge, 16 at least."""
    stem = name.rsplit(".", 1)[0]
    if stem.endswith(".small"):
        return stem, 16
    m = re.search(r"_(12|16|20|22|30|32|60)(_32)?$", stem)
    if m:
        return stem, max(16, int(m.group(1)))
    if stem in FIGURE_TOOLBAR:
        return stem, 32
    return stem, 48


def rasterise(svg_path, width, height):
    png = subprocess.run(
        ["rsvg-convert", "-w", str(width), "-h", str(height), str(svg_path)],
        check=True,
        capture_output=True,
    ).stdout
    import io

    return Image.open(io.BytesIO(png)).convert("RGBA")


def write_xpm(img, path):
    """Writes an RGBA image as XPM: transparent pixels are None, the rest a palette of at most 64
    colours, edge pixels blended onto white as they are opaque there."""
    bg = Image.new("RGBA", img.size, (255, 255, 255, 255))
    flat = Image.alpha_composite(bg, img).convert("RGB")
    alpha = img.getchannel("A")
    pal_img = flat.quantize(colors=min(64, len(XPM_CHARS) - 1), method=Image.Quantize.MEDIANCUT)
    palette = pal_img.getpalette()
    w, h = img.size
    px = pal_img.load()
    al = alpha.load()
    used = sorted({px[x, y] for y in range(h) for x in range(w) if al[x, y] >= 128})
    code = {idx: XPM_CHARS[i + 1] for i, idx in enumerate(used)}
    var = re.sub(r"\W", "_", path.stem) + "_xpm"
    lines = [
        "/* XPM */",
        "static const char *%s[] = {" % var,
        '"%d %d %d 1",' % (w, h, len(used) + 1),
        '"%s c None",' % XPM_CHARS[0],
    ]
    for idx in used:
        r, g, b = palette[idx * 3 : idx * 3 + 3]
        lines.append('"%s c #%02X%02X%02X",' % (code[idx], r, g, b))
    for y in range(h):
        row = "".join(code[px[x, y]] if al[x, y] >= 128 else XPM_CHARS[0] for x in range(w))
        lines.append('"%s"%s' % (row, "," if y < h - 1 else ""))
    lines.append("};")
    path.write_text("\n".join(lines) + "\n", encoding="ascii")


def save(img, path):
    if path.suffix == ".xpm":
        write_xpm(img, path)
    elif path.suffix == ".jpg":
        bg = Image.new("RGBA", img.size, (255, 255, 255, 255))
        Image.alpha_composite(bg, img).convert("RGB").save(path, format="JPEG", quality=92)
    else:
        # No timestamps or other chunks, so a rerun gives the same bytes.
        img.save(path, format="PNG", optimize=True)


def contact_sheet(names, out):
    font = ImageFont.truetype(FONT_PLAIN, 10)
    cols = 6
    cell_w, cell_h = 200, 48
    rows = (len(names) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell_w, rows * cell_h), (240, 240, 240, 255))
    draw = ImageDraw.Draw(sheet)
    for i, name in enumerate(names):
        x, y = (i % cols) * cell_w, (i // cols) * cell_h
        svg = SVG_DIR / (stem_and_size(name)[0] + ".svg")
        ox = x + 4
        for s in (16, 22, 32):
            sheet.alpha_composite(rasterise(svg, s, s), (ox, y + 4))
            ox += s + 4
        draw.text((x + 4, y + 37), name[:32], fill=(0, 0, 0, 255), font=font)
    sheet.save(out)


def form_table(objects):
    rows = "\n".join('{"%s", "%s"},' % (obj, image) for obj, image in sorted(objects))
    return (
        "// Generated by resources/make_icons.py from mainwindow.ui: each action and menu of the\n"
        "// main window's form and the resource image it shows. Do not edit.\n" + rows + "\n"
    )


def main_program():
    names = resource_names()
    missing = [
        n
        for n in names
        if n not in (SPLASH, LOGO)
        and n not in drawings_table()
        and n not in navigator_drawings()
        and n not in SPLINE_BUTTONS
        and n not in ZOOM_FACTORS
        and n not in average_view_drawings()
        and not n.startswith(("colormap", "linestyle", "linewidth", "MarkerType"))
        and n not in R_COLOUR_MAPS
    ]
    if missing and "--allow-missing" in sys.argv:
        # While a form is being built in parts: leave out what is not drawn yet, and say so.
        print("not drawn yet: " + ", ".join(missing), file=sys.stderr)
        names = [n for n in names if n not in missing]
    elif missing:
        sys.exit("no drawing for: " + ", ".join(missing))
    ICON_DIR.mkdir(exist_ok=True)
    SVG_DIR.mkdir(exist_ok=True)
    wanted = set(names)
    for old in ICON_DIR.iterdir():
        if old.is_file() and old.name not in wanted:
            old.unlink()
    svgs = set()
    for name in names:
        _GRADIENTS[0] = 0
        stem, edge = stem_and_size(name)
        svg_path = SVG_DIR / (stem + ".svg")
        if name == SPLASH:
            svg_path.write_text(splash_svg(), encoding="utf-8")
            save(rasterise(svg_path, 480, 300), ICON_DIR / name)
        elif name in SPLINE_BUTTONS:
            svg_path.write_text(spline_button_svg(name), encoding="utf-8")
            save(rasterise(svg_path, *SPLINE_BUTTON_SIZE), ICON_DIR / name)
        else:
            body = main(logo_mark) if name == LOGO else drawing(name)
            text = shaped_document(body, *SHAPED[name]) if name in SHAPED else svg_document(body)
            try:
                ET.fromstring(text)
            except ET.ParseError as error:
                sys.exit("%s: %s" % (name, error))
            svg_path.write_text(text, encoding="utf-8")
            if name in SHAPED:
                size = SHAPED[name][0]
            else:
                size = (128, 128) if name == LOGO else (edge, edge)
            save(rasterise(svg_path, *size), ICON_DIR / name)
        svgs.add(svg_path.name)
    for old in SVG_DIR.iterdir():
        if old.name not in svgs:
            old.unlink()
    entries = "\n".join('    <file alias="%s">icons/%s</file>' % (n, n) for n in names)
    # Forms that name the logo in lower case (resource paths are case-sensitive).
    entries += '\n    <file alias="vornalogo.png">icons/%s</file>' % LOGO
    vectors = "\n".join('    <file alias="%s">icons/svg/%s</file>' % (s, s) for s in sorted(svgs))
    vectors += '\n    <file alias="vornalogo.svg">icons/svg/%s.svg</file>' % LOGO[:-4]
    QRC.write_text(
        '<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/Resource">\n%s\n'
        '  </qresource>\n  <qresource prefix="/Vector">\n%s\n  </qresource>\n</RCC>\n'
        % (entries, vectors),
        encoding="utf-8",
    )
    FORM_TABLE.write_text(form_table(form_objects(MAIN_FORM)), encoding="utf-8")
    print("%d images, %s" % (len(names), QRC.relative_to(ROOT)), file=sys.stderr)
    if "--sheet" in sys.argv:
        contact_sheet(names, sys.argv[sys.argv.index("--sheet") + 1])


if __name__ == "__main__":
    main_program()
