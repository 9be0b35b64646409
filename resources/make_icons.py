#!/usr/bin/python3
"""Draws the program's own images: one labelled tile per resource file name that the main
window form uses, plus the splash picture and the logo, and writes resources/qvorna.qrc.

Run with Debian's Python (python3-pil, fonts-dejavu-core) from anywhere:
    /usr/bin/python3 resources/make_icons.py
The images and the .qrc it writes are committed; the build does not run this script.
"""
import hashlib
import pathlib
import re
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
FORMS = [ROOT / "app" / "mainwindow" / "mainwindow.ui", ROOT / "app" / "docks" / "qvornalog.ui"]
ICON_DIR = HERE / "icons"
QRC = HERE / "qvorna.qrc"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_PLAIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

SPLASH = "QVornaSplash1.2.png"
LOGO = "Vornalogo.png"
# Images the program loads by name outside the forms (start-up splash, about dialog, window icon,
# the marker symbols of plots and the properties tree, the study-folder box).
MARKERS = [f"MarkerType{name}.png"
           for name in ("Dot", "Circle", "Triangle", "Asterix", "Star", "Square", "Diamond")]
# The study-folder box's validity indicator and grip.
TOOLBAR = ["OK.greyed.png", "Warning.greyed.png", "ResizeIndicator.png"]
# The pictures beside the time and camera toolbars' spin boxes.
TIME_CAMERA = ["MinTime.png", "MaxTime.png", "TotalInterval.png",
               "CameraTheta_60.png", "CameraPhi_60.png", "CameraZoom_60.png"]
# The EEG view's vertical navigator: its two link switches, unlocked and locked.
LINK_SWITCHES = ["VertAuto%sLock%s_12.xpm" % (state, end)
                 for end in ("Top", "Bottom") for state in ("Un", "")]
EXTRA = [SPLASH, LOGO] + MARKERS + TOOLBAR + TIME_CAMERA + LINK_SWITCHES

# The families whose last name part is the meaningful label ("AnalysisType_ECG" -> "ECG").
PREFIXED = ("AnalysisType_", "DataFormat_", "DataForma_", "method_")

# XPM pixel codes: printable, no quote or backslash.
XPM_CHARS = "".join(chr(c) for c in range(35, 127) if chr(c) not in '"\\')


def resource_names():
    names = set(EXTRA)
    for form in FORMS:
        names |= set(re.findall(r":/Resource/([^<\"]+)", form.read_text(encoding="utf-8")))
    return sorted(names)


def stem_and_size(name):
    """File name without extension; the size suffix (_12, _16, _22, _32, _60) gives the tile's edge, 16 at least."""
    stem = name.rsplit(".", 1)[0]
    if stem.endswith(".small"):
        return stem[: -len(".small")], 16
    m = re.search(r"_(12|16|22|32|60)(_32)?$", stem)
    if m:
        return stem[: m.start()], max(16, int(m.group(1)))  # no tile below 16 pixels
    return stem, 48


def label_for(stem):
    for prefix in PREFIXED:
        if stem.startswith(prefix):
            return stem[len(prefix):].upper()[:6]
    words = re.findall(r"[A-Z][a-z]*|[a-z]+|\d+", stem)
    if not words:
        return stem[:3]
    if len(words) == 1:
        return words[0][:4].capitalize()
    initials = "".join(w if w.isdigit() else w[0].upper() for w in words)
    return initials[:5]


def colour_for(stem):
    """A stable colour per name: the hue comes from a hash, kept mid-dark so white text reads."""
    h = hashlib.sha1(stem.encode()).digest()
    import colorsys

    r, g, b = colorsys.hls_to_rgb(h[0] / 255.0, 0.38 + h[1] / 255.0 * 0.12, 0.55 + h[2] / 255.0 * 0.3)
    return int(r * 255), int(g * 255), int(b * 255)


def fitted_font(draw, text, box_w, box_h, path=FONT):
    size = max(4, box_h)
    while size > 4:
        font = ImageFont.truetype(path, size)
        l, t, r, b = draw.textbbox((0, 0), text, font=font)
        if r - l <= box_w and b - t <= box_h:
            return font
        size -= 1
    return ImageFont.truetype(path, 4)


def centred_text(draw, box, text, font, fill):
    x0, y0, x1, y1 = box
    l, t, r, b = draw.textbbox((0, 0), text, font=font)
    x = x0 + (x1 - x0 - (r - l)) / 2 - l
    y = y0 + (y1 - y0 - (b - t)) / 2 - t
    draw.text((x, y), text, font=font, fill=fill)


def tile(name):
    stem, edge = stem_and_size(name)
    img = Image.new("RGBA", (edge, edge), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    radius = max(2, edge // 6)
    draw.rounded_rectangle((0, 0, edge - 1, edge - 1), radius=radius, fill=colour_for(stem) + (255,),
                           outline=(40, 40, 40, 255), width=max(1, edge // 24))
    pad = max(1, edge // 10)
    text = label_for(stem)
    font = fitted_font(draw, text, edge - 2 * pad, int(edge * 0.5))
    centred_text(draw, (pad, pad, edge - pad, edge - pad), text, font, (255, 255, 255, 255))
    return img


def splash():
    w, h = 480, 300
    img = Image.new("RGBA", (w, h), (24, 48, 88, 255))
    draw = ImageDraw.Draw(img)
    for i in range(0, w, 6):  # a faint trace across the picture, the program's subject
        y = h * 0.62 + 22 * ((i * 7919) % 13 - 6) / 6.0 * (1 if (i // 60) % 2 else 0.3)
        draw.line((i, h * 0.62, i, y), fill=(90, 150, 210, 255), width=2)
    centred_text(draw, (0, 40, w, 130), "qvorna", ImageFont.truetype(FONT, 64), (255, 255, 255, 255))
    centred_text(draw, (0, 130, w, 160), "psychophysiology and EEG/MEG workbench",
                 ImageFont.truetype(FONT_PLAIN, 16), (210, 225, 240, 255))
    return img


def logo():
    edge = 128
    img = Image.new("RGBA", (edge, edge), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    draw.ellipse((4, 4, edge - 5, edge - 5), fill=(24, 48, 88, 255), outline=(200, 220, 240, 255), width=4)
    centred_text(draw, (0, 0, edge, edge), "qv", ImageFont.truetype(FONT, 60), (255, 255, 255, 255))
    return img


def write_xpm(img, path):
    """Writes an RGBA image as XPM: transparent pixels are None, the rest a palette of at most 64 colours."""
    rgb = img.convert("RGB")
    alpha = img.getchannel("A")
    pal_img = rgb.quantize(colors=min(64, len(XPM_CHARS) - 1), method=Image.Quantize.MEDIANCUT)
    palette = pal_img.getpalette()
    w, h = img.size
    px = pal_img.load()
    al = alpha.load()
    used = sorted({px[x, y] for y in range(h) for x in range(w) if al[x, y] >= 128})
    code = {idx: XPM_CHARS[i + 1] for i, idx in enumerate(used)}
    var = re.sub(r"\W", "_", path.stem) + "_xpm"
    lines = ["/* XPM */", "static const char *%s[] = {" % var, '"%d %d %d 1",' % (w, h, len(used) + 1),
             '"%s c None",' % XPM_CHARS[0]]
    for idx in used:
        r, g, b = palette[idx * 3: idx * 3 + 3]
        lines.append('"%s c #%02X%02X%02X",' % (code[idx], r, g, b))
    for y in range(h):
        row = "".join(code[px[x, y]] if al[x, y] >= 128 else XPM_CHARS[0] for x in range(w))
        lines.append('"%s"%s' % (row, "," if y < h - 1 else ""))
    lines.append("};")
    path.write_text("\n".join(lines) + "\n", encoding="ascii")


def save(img, path):
    if path.suffix == ".xpm":
        write_xpm(img, path)
    else:
        # No timestamps or other chunks, so a rerun gives the same bytes.
        img.save(path, format="PNG", optimize=True)


def main():
    names = resource_names()
    ICON_DIR.mkdir(exist_ok=True)
    wanted = set(names)
    for old in ICON_DIR.iterdir():
        if old.name not in wanted:
            old.unlink()
    for name in names:
        img = splash() if name == SPLASH else logo() if name == LOGO else tile(name)
        save(img, ICON_DIR / name)
    entries = "\n".join('    <file alias="%s">icons/%s</file>' % (n, n) for n in names)
    QRC.write_text('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/Resource">\n%s\n'
                   "  </qresource>\n</RCC>\n" % entries, encoding="utf-8")
    print("%d images, %s" % (len(names), QRC.relative_to(ROOT)), file=sys.stderr)


if __name__ == "__main__":
    main()
