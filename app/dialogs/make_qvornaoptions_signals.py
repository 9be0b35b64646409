#!/usr/bin/python3
"""Writes the peripheral signal pages (ICG, respiration, calibrated respiration, pulse, blood
pressure, CO2, acceleration), the spectral and cross-spectral pages and the five header-only
pages (wavelet and the raw, epoch, results and wavelet views) of the study configuration form
(qvornaoptions.ui), and the one form connection that reaches them (the Welch custom overlap).

The peripheral pages are one pattern seven times over and the spectral page carries a filter
group like the ECG page's, so they are written from the tables below with the builders of
make_qvornaoptions_pages.py. Like that script, this one replaces in place only the blocks between
its marker comments in the form:

    stack pages 6 to 17 (icgOptions ... viewepochOptions), stack pages 19 and 20 (viewsqlOptions,
    viewwaveletOptions); connections: spectral page: Welch overlap

and leaves everything else of the form as it stands (the average view page, 18, is not its own).
Before writing, it checks that none of the object names it writes is used elsewhere in the form.
The .ui it writes is committed and is what the build compiles; the build does not run this
script. Run with Debian's Python from anywhere:
    /usr/bin/python3 app/dialogs/make_qvornaoptions_signals.py
"""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_qvornaoptions_pages as pages  # noqa: E402
from make_qvornaoptions_pages import (  # noqa: E402
    Names, double_spin, item, label, layout, line, p_bool, p_enum, p_font, p_num, p_pixmap, p_policy,
    p_size, p_string, spacer, tab, widget)

F12 = p_font(12)
WIDE = 16777215


def hspace(n):
    return spacer(n("horizontalSpacer"), True, 40, 20)


def vfill(n):
    return spacer(n("verticalSpacer"), False, 20, 40)


def box(name, children):
    """A named horizontal box of widgets, layouts and spacers, left to right."""
    return layout("QHBoxLayout", name, items=[item(c) for c in children])


def channel_edit(name, props=()):
    """An empty channel-label field that grows with the page up to 150 pixels."""
    return widget("QLineEdit", name, [p_policy("Expanding", "Fixed", 1), p_size("maximumSize", 150, WIDE)]
                  + list(props))


def rate_spin(name, props=()):
    """A whole-number sampling rate of 0 to 3000 Hz."""
    return double_spin(name, 0, 3000, 0, 0, list(props), accelerated=True)


def page_head(n, icon_name, pixmap, title_name, title, line_name, columns=2, icon_span=1):
    """Row 0: the section icon and the title (stretching); row 1: the line over every column."""
    return [
        item(label(icon_name, "", [p_pixmap(pixmap)]), 0, 0, None, icon_span if icon_span > 1 else None),
        item(label(title_name, title, [p_policy("Preferred", "Preferred", 1)]), 0, icon_span),
        item(line(line_name), 1, 0, 1, columns),
    ]


# ---------------------------------------------------------------------------------------------
# Peripheral signal pages: the label rows and the sampling rate, nothing else.

PERIPHERAL_PAGES = [
    # stack index, key, root widget, grid, icon label, title label, line
    (6, "ICG", "icgOptions", "gridLayout17", "label_23", "label_24", "line_12"),
    (7, "RESP", "respOptions", "gridLayout18", "label_21", "label_22", "line_11"),
    (8, "RESPCALIB", "respcalOptions", "gridLayout19", "label_20", "label_19", "line_10"),
    (9, "PULSE", "pulseOptions", "gridLayout20", "label_17", "label_18", "line_9"),
    (10, "BP", "bpOptions", "gridLayout21", "label_15", "label_16", "line_8"),
    (11, "CO2", "co2Options", "gridLayout22", "label_14", "label_13", "line_7"),
    (12, "ACCEL", "accelOptions", "gridLayout23", "label_2", "label", "line_2"),
]

TARGET_RATE = "Analysis target sampling rate [Hz]: "
PERIPHERAL_FIELDS = {
    # key: rows of (box, caption label, caption, field, kind)
    "ICG": [
        ("hboxLayout27", "label_48", "Batch mode ICG channel label:", "ICGDzDtChannelLabelEdit", "label"),
        ("hboxLayout28", "label_49", "Batch mode ZO channel label:", "ICGZ0ChannelLabelEdit", "label"),
        ("hboxLayout29", "label_50", "Analysis sampling rate:", "ICGAnalysisSamplingRateSpin", "rate"),
    ],
    "RESP": [
        ("hboxLayout30", "label_51", "Batch mode THORAX channel label:", "RESPThoraxChannelLabelEdit", "label"),
        ("hboxLayout31", "label_52", "Batch mode ABDOMEN channel label:", "RESPAbdomenChannelLabelEdit", "label"),
        # The one rate field that names its arrow buttons (the spin box default all the same).
        ("hboxLayout32", "label_54", TARGET_RATE, "RESPAnalysisSamplingRateSpin", "rate, arrows"),
    ],
    "RESPCALIB": [
        ("hboxLayout33", "label_55", "Batch mode THORAX channel label:", "RESPCALIBThoraxChannelLabelEdit", "label"),
        ("hboxLayout34", "label_56", "Batch mode ABDOMEN channel label:", "RESPCALIBAbdomenChannelLabelEdit", "label"),
        ("hboxLayout35", "label_57", TARGET_RATE, "RESPCALIBAnalysisSamplingRateSpin", "rate"),
    ],
    "PULSE": [
        ("hboxLayout36", "label_58", "Batch mode PULSE channel label:", "PULSEChannelLabelEdit", "label"),
        ("hboxLayout37", "label_59", TARGET_RATE, "PULSEAnalysisSamplingRateSpin", "rate"),
    ],
    "BP": [
        ("hboxLayout38", "label_60", "Batch mode BP channel label:", "BPChannelLabelEdit", "label"),
        ("hboxLayout39", "label_61", TARGET_RATE, "BPAnalysisSamplingRateSpin", "rate"),
    ],
    "CO2": [
        ("hboxLayout40", "label_62", "Batch mode CO2 channel label:", "CO2ChannelLabelEdit", "label"),
        ("hboxLayout41", "label_63", TARGET_RATE, "CO2AnalysisSamplingRateSpin", "rate"),
    ],
    "ACCEL": [
        ("hboxLayout42", "label_64", "Batch mode ACCEL channel label:", "ACCELChannelLabelEdit", "label"),
        ("hboxLayout43", "label_65", TARGET_RATE, "ACCELAnalysisSamplingRateSpin", "rate"),
    ],
}


def peripheral_page(key, root, grid, icon_name, title_name, line_name):
    n = Names(key.lower())
    items = page_head(n, icon_name, "AnalysisType_%s.png" % key, title_name, key, line_name)
    rows = PERIPHERAL_FIELDS[key]
    for row, (box_name, caption_name, caption, field, kind) in enumerate(rows, start=2):
        if kind == "label":
            control = channel_edit(field, [F12])
        else:
            control = rate_spin(field, [F12])
            if kind.endswith("arrows"):
                control.append(p_enum("buttonSymbols", "QAbstractSpinBox::UpDownArrows"))
        items.append(item(box(box_name, [label(caption_name, caption, [F12]), hspace(n), control]), row, 0, 1, 2))
    items.append(item(vfill(n), 2 + len(rows), 0, 1, 2))
    return widget("QWidget", root, children=[layout("QGridLayout", grid, items=items)])


# ---------------------------------------------------------------------------------------------
# Spectral page.


def combo(name, texts, props=()):
    return widget("QComboBox", name, list(props), [pages.el("item", children=[p_string("text", t)]) for t in texts])


def band_spin(name, value):
    return double_spin(name, 0, 10, 3, value, [], step=0.001, accelerated=True)


BANDS = [
    # box, start caption label, caption, start spin (value), end caption label, end spin (value)
    ("_60", "label_202", "Very low:  from [Hz]   ", "SPECTRAL_VLStartFreq", 0.025, "label_203", "SPECTRAL_VLEndFreq", 0.07),
    ("_64", "label_205", "Low:  from [Hz]   ", "SPECTRAL_LStartFreq", 0.07, "label_206", "SPECTRAL_LEndFreq", 0.14),
    ("_65", "label_207", "High:  from [Hz]   ", "SPECTRAL_HStartFreq", 0.14, "label_213", "SPECTRAL_HEndFreq", 0.5),
]


def high_pass_group(n):
    """The detrending filter: the ECG page's filter group, with a preview that shows its fallback
    text until a filter is designed, a configure button without spacing below it, and summary
    labels of column 1 of a fixed size."""
    group = pages.filter_group(n, "SPECTRAL_HighPassGroup", "detrend data using a highpass filter",
                               "SPECTRAL_HighPassConfigureButton", "SPECTRAL_HighPass", (7, 3, 3, 10),
                               [p_num("spacing", 0)])
    grid = group.find("layout")
    grid.set("name", "_62")
    grid.find("item/layout").set("name", "_63")
    graph = group.find(".//widget[@name='SPECTRAL_HighPassResponseGraph']")
    graph.remove(graph.find("property[@name='pixmap']"))
    graph.append(p_string("fallbackText", "not configured"))
    graph[-1].set("stdset", "0")
    for suffix in ("Type", "Order", "FPass", "FStop"):
        summary = group.find(".//widget[@name='SPECTRAL_HighPass%s']" % suffix)
        summary.insert(1, p_policy("Fixed", "Fixed"))
    return group


def spectral_page():
    n = Names("spectral")
    f12plain = p_font(12, False, kerning=True)

    bands = tab("QWidget", "bandsTab", "Bands", children=[layout("QGridLayout", "gridLayout_62", items=[
        item(box(box_name, [label(start_label, caption), band_spin(start, start_value),
                            label(end_label, "   to [Hz]   "), band_spin(end, end_value), hspace(n)]), row, 0)
        for row, (box_name, start_label, caption, start, start_value, end_label, end, end_value) in enumerate(BANDS)
    ] + [item(vfill(n), 3, 0)])])

    welch = tab("QWidget", "welchTab", "Welch", children=[layout("QGridLayout", "gridLayout_65", items=[
        item(box("_66", [label("label_214", "Welch window size [s]:  "),
                         double_spin("SPECTRAL_WelchWindowSize", 0, 3000, 0, 60, accelerated=True), hspace(n)]), 0, 0),
        item(box("_67", [widget("QRadioButton", "SPECTRAL_WelchWindowDefaultOverlap", [
            p_string("text", "use default window overlap of 50% of the window size"), p_bool("checked", True)]),
            hspace(n)]), 1, 0),
        item(box("_75", [widget("QRadioButton", "SPECTRAL_WelchWindowCustomOverlap", [
            p_string("text", "use custom window overlap [s]:   "), p_bool("checked", False)]),
            double_spin("SPECTRAL_WelchWindowCustomOverlapPercent", 0, 3000, 0, 60, [pages.disabled()], accelerated=True),
            hspace(n)]), 2, 0),
        item(vfill(n), 3, 0),
    ])])

    detrending = tab("QWidget", "detrendingTab", "Detrending", children=[layout("QGridLayout", "gridLayout_57", items=[
        item(high_pass_group(n), 0, 0), item(vfill(n), 1, 0)])])

    narrow = [p_size("maximumSize", 60, WIDE)]
    store = lambda suffix: widget("QLineEdit", "SPECTRAL_HighPass" + suffix, narrow)
    misc = tab("QWidget", "tab_5", "Misc", children=[layout("QGridLayout", "gridLayout_63", items=[
        item(box("horizontalLayout_78", [store("Num"), store("TypeStr"), store("Wn"), hspace(n)]), 0, 0),
        item(box("horizontalLayout_79", [store("Den"), store("ShortTypeStr"), hspace(n)]), 1, 0),
        item(vfill(n), 2, 0),
    ])])

    tabs = widget("QTabWidget", "SPECTRALTabWidget", [F12, p_num("currentIndex", 0)], [bands, welch, detrending, misc])

    intervals = widget("QGroupBox", "groupBox_3", [f12plain, p_string("title", "use interval definitions from")], [
        layout("QGridLayout", "gridLayout_61", items=[
            item(widget("QRadioButton", "SPECTRAL_TimingFiles", [p_string("text", "timing &files"), p_bool("checked", True)]), 0, 0),
            item(widget("QRadioButton", "SPECTRAL_TimingMarkerTables",
                        [p_string("text", "&timing in database"), p_bool("checked", False)]), 1, 0),
            item(box("horizontalLayout_77", [
                hspace(n), label("label_204", "tag:   "),
                widget("QLineEdit", "SPECTRAL_TimingTag", [p_policy("Expanding", "Fixed", 1),
                                                           p_size("maximumSize", 150, WIDE), f12plain]),
                hspace(n)]), 2, 0),
        ])])

    def field_row(box_name, caption_name, caption, field):
        return box(box_name, [label(caption_name, caption, [F12]), hspace(n), field])

    items = page_head(n, "label_4", "AnalysisType_SPECTRAL.png", "label_3", "SPECTRAL", "line", columns=3, icon_span=2)
    items += [
        item(field_row("_59", "label_201", "Source analysis:",
                       combo("SPECTRAL_SourceAnalysis", ["ECG"], [F12, p_num("currentIndex", 0)])), 2, 0, 1, 3),
        item(field_row("hboxLayout44", "label_66", "Source signal label:",
                       combo("SPECTRAL_SourceSignalName", ["ECG_IBI"], [p_policy("Fixed", "Fixed"), F12])), 3, 0, 1, 3),
        item(field_row("_83", "label_215", "Source channel label: ",
                       combo("SPECTRAL_SourceSignalChannelLabel", [], [F12])), 4, 0, 1, 3),
        item(field_row("hboxLayout45", "label_67", "Analysis sampling rate  [Hz]:",
                       rate_spin("SPECTRAL_AnalysisSamplingRate", [F12])), 5, 0, 1, 3),
        item(box("_61", [widget("QCheckBox", "SPECTRAL_SaveImageFiles", [
            F12, p_string("text", "save periodograms  as image files  "), p_bool("checked", False)]), hspace(n)]), 6, 0, 1, 3),
        item(intervals, 7, 0, 1, 3),
        item(tabs, 8, 0, 1, 3),
        item(vfill(n), 9, 0, 1, 3),
    ]
    return widget("QWidget", "spectralOptions", children=[layout("QGridLayout", "gridLayout_66", items=items)])


# ---------------------------------------------------------------------------------------------
# Cross-spectral page and the header-only pages.

CROSS_ROWS = [
    ("hboxLayout46", "label_68", "Source signal 1  label:",
     lambda: channel_edit("CROSSSPECTRALSourceSignal1LabelEdit", [F12])),
    ("hboxLayout47", "label_69", "Analysis sampling rate:", lambda: rate_spin("CROSSSPECTRALSourceSignal1SRSpin", [F12])),
    ("hboxLayout48", "label_70", "Source signal 2 label:",
     lambda: widget("QLineEdit", "CROSSSPECTRALSourceSignal2LabelEdit",
                    [p_policy("Fixed", "Fixed"), p_size("maximumSize", 150, WIDE), F12])),
    ("hboxLayout49", "label_71", "Analysis sampling rate:", lambda: rate_spin("CROSSSPECTRALSourceSignal2SRSpin", [F12])),
]


def crossspectral_page():
    n = Names("crossspectral")
    items = page_head(n, "label_6", "AnalysisType_CROSSSPECTRAL.png", "label_5", "CROSSSPECTRAL", "line_3")
    for row, (box_name, caption_name, caption, field) in enumerate(CROSS_ROWS, start=2):
        items.append(item(box(box_name, [label(caption_name, caption, [F12]), hspace(n), field()]), row, 0, 1, 2))
    items.append(item(vfill(n), 6, 0, 1, 2))
    return widget("QWidget", "crossspectralOptions", children=[layout("QGridLayout", "gridLayout24", items=items)])


HEADER_PAGES = [
    # stack index, root widget, grid, icon label, pixmap, title label, title, line
    (15, "waveletOptions", "gridLayout_71", "label_216", "AnalysisType_WAVE.png", "label_217", "WAVELET", "line_67"),
    (16, "viewrawOptions", "gridLayout25", "label_7", "AnalysisType_VIEWRAW.png", "label_8", "VIEWRAW", "line_4"),
    (17, "viewepochOptions", "gridLayout26", "label_10", "AnalysisType_VIEWEPOCH.png", "label_9", "VIEWEPOCH", "line_5"),
    (19, "viewsqlOptions", "gridLayout_46", "label_117", "AnalysisType_VIEWSQL.png", "label_101", "VIEWRESULTS", "line_57"),
    (20, "viewwaveletOptions", "gridLayout_72", "label_218", "AnalysisType_VIEWWAVE.png", "label_219", "VIEWWAVELET",
     "line_72"),
]


def header_page(root, grid, icon_name, pixmap, title_name, title, line_name):
    n = Names(root.replace("Options", ""))
    items = page_head(n, icon_name, pixmap, title_name, title, line_name) + [item(vfill(n), 2, 0, 1, 2)]
    return widget("QWidget", root, children=[layout("QGridLayout", grid, items=items)])


# ---------------------------------------------------------------------------------------------

WELCH_LINKS = [("SPECTRAL_WelchWindowCustomOverlap", ["SPECTRAL_WelchWindowCustomOverlapPercent"])]
WELCH_BLOCK = "connections: spectral page: Welch overlap"


def page_blocks():
    """(stack index, root widget name, page element) of every page this script writes."""
    out = [(index, root, peripheral_page(key, root, grid, icon, title, line_name))
           for index, key, root, grid, icon, title, line_name in PERIPHERAL_PAGES]
    out += [(13, "spectralOptions", spectral_page()), (14, "crossspectralOptions", crossspectral_page())]
    out += [(index, root, header_page(root, *rest)) for index, root, *rest in HEADER_PAGES]
    return sorted(out, key=lambda block: block[0])


NAME_RE = re.compile(r'<(?:widget|layout|spacer)\b[^>]*\bname="([^"]+)"')


def block_span(form, begin, end):
    m = re.search(r"<!-- ===== %s[^\n]*\n(.*?)^[ \t]*<!-- ===== %s" % (re.escape(begin), re.escape(end)), form, re.M | re.S)
    if not m:
        raise SystemExit("marker not found: " + begin)
    return m.span(1)


def check_names_are_own(form, blocks):
    """Stops when a name this script writes is also used outside its blocks, or twice in them."""
    rest = form
    for begin, end in reversed(sorted(blocks, key=lambda b: block_span(form, b[0], b[1]))):
        start, stop = block_span(rest, begin, end)
        rest = rest[:start] + rest[stop:]
    ours = []
    for begin, end in blocks:
        start, stop = block_span(form, begin, end)
        ours += NAME_RE.findall(form[start:stop])
    twice = sorted({name for name in ours if ours.count(name) > 1})
    clash = sorted(set(ours) & set(NAME_RE.findall(rest)))
    if twice or clash:
        raise SystemExit("object names used twice: " + ", ".join(twice + clash))


def main():
    form = pages.FORM.read_text()
    blocks = []
    for index, root, page in page_blocks():
        begin, end = "stack page %d: %s" % (index, root), "end of stack page %d:" % index
        form = pages.replace_block(form, begin, end, [page])
        blocks.append((begin, end))
    form = pages.replace_block(form, WELCH_BLOCK, "end of " + WELCH_BLOCK, pages.connections(WELCH_LINKS))
    check_names_are_own(form, blocks)
    pages.FORM.write_text(form)


if __name__ == "__main__":
    main()
