#!/usr/bin/python3
"""Writes the ECG and EDA pages of the study configuration form (qvornaoptions.ui) and the form
connections that reach them.

The two pages repeat one pattern many times (the filter groups with their response preview,
configure button and seven summary labels, and the hidden line edits that keep each designed
filter as text), so they are written from the tables below rather than by hand. The script
replaces, in place, only the blocks between its marker comments in the form:

    <!-- ===== stack page 0: ecgOptions ... ===== -->   ...   <!-- ===== end of stack page 0 ... -->
    <!-- ===== stack page 1: edaOptions ... ===== -->   ...   <!-- ===== end of stack page 1 ... -->
    <!-- ===== connections: EDA page ===== -->          ...   <!-- ===== end of connections: ... -->
    (and the two ECG connection blocks)

and leaves everything else of the form as it stands. The .ui it writes is committed and is what
the build compiles; the build does not run this script. Run with Debian's Python from anywhere:
    /usr/bin/python3 app/dialogs/make_qvornaoptions_pages.py
"""
import pathlib
import re
import xml.etree.ElementTree as ET

FORM = pathlib.Path(__file__).resolve().parent / "qvornaoptions.ui"
QRC = "../../resources/qvorna.qrc"
FAMILY = "Lucida Grande"

# ---------------------------------------------------------------------------------------------
# Small builders of designer-file elements.


def el(tag, attrs=None, children=(), text=None):
    e = ET.Element(tag, attrs or {})
    if text is not None:
        e.text = text
    for c in children:
        if c is not None:
            e.append(c)
    return e


def prop(name, value, stdset=None):
    attrs = {"name": name}
    if stdset is not None:
        attrs["stdset"] = stdset
    return el("property", attrs, [value])


def p_bool(name, v):
    return prop(name, el("bool", text="true" if v else "false"))


def p_num(name, v):
    return prop(name, el("number", text=str(v)))


def p_double(name, v):
    return prop(name, el("double", text=repr(float(v))))


def p_string(name, s, notr=False):
    attrs = {"notr": "true"} if notr else {}
    return prop(name, el("string", attrs, text=s if s else None))


def p_enum(name, v):
    return prop(name, el("enum", text=v))


def p_set(name, v):
    return prop(name, el("set", text=v))


def p_size(name, w, h):
    return prop(name, el("size", children=[el("width", text=str(w)), el("height", text=str(h))]))


def p_font(pt, bold=None, weight=None, kerning=None):
    kids = [el("family", text=FAMILY), el("pointsize", text=str(pt))]
    if bold is not None:
        if weight is None:
            weight = 700 if bold else 400
        kids += [el("weight", text=str(weight)), el("bold", text="true" if bold else "false")]
    if kerning is not None:
        kids.append(el("kerning", text="true" if kerning else "false"))
    return prop("font", el("font", children=kids))


def p_policy(h, v, hstretch=0, vstretch=0):
    return prop(
        "sizePolicy",
        el(
            "sizepolicy",
            {"hsizetype": h, "vsizetype": v},
            [el("horstretch", text=str(hstretch)), el("verstretch", text=str(vstretch))],
        ),
    )


def p_pixmap(path):
    return prop("pixmap", el("pixmap", {"resource": QRC}, text=":/Resource/" + path))


def p_margins(left=None, top=None, right=None, bottom=None):
    out = []
    for side, v in (("left", left), ("top", top), ("right", right), ("bottom", bottom)):
        if v is not None:
            out.append(p_num(side + "Margin", v))
    return out


def widget(cls, name, props=(), children=(), attributes=()):
    return el("widget", {"class": cls, "name": name}, list(attributes) + list(props) + list(children))


def tab(cls, name, title, props=(), children=()):
    return widget(cls, name, props, children, [el("attribute", {"name": "title"}, [el("string", text=title)])])


def layout(cls, name, props=(), items=()):
    return el("layout", {"class": cls, "name": name}, list(props) + list(items))


def item(child, row=None, column=None, rowspan=None, colspan=None):
    attrs = {}
    if row is not None:
        attrs["row"] = str(row)
        attrs["column"] = str(column)
    if rowspan is not None:
        attrs["rowspan"] = str(rowspan)
    if colspan is not None:
        attrs["colspan"] = str(colspan)
    return el("item", attrs, [child])


def spacer(name, horizontal, w, h, size_type=None):
    props = [p_enum("orientation", "Qt::Horizontal" if horizontal else "Qt::Vertical")]
    if size_type:
        props.append(p_enum("sizeType", "QSizePolicy::" + size_type))
    props.append(p_size("sizeHint", w, h))
    props[-1].set("stdset", "0")
    return el("spacer", {"name": name}, props)


def line(name, props=()):
    return widget(
        "Line",
        name,
        list(props) + [p_enum("frameShadow", "QFrame::Plain"), p_enum("orientation", "Qt::Horizontal")],
    )


def stretched_line(name):
    """A horizontal line that spans its row: expanding sideways, fixed in height (a line fixed
    both ways has no width of its own and vanishes)."""
    return line(name, [p_policy("Expanding", "Fixed")])


def label(name, text, props=()):
    return widget("QLabel", name, list(props) + [p_string("text", text)])


def rich_heading(name, text, props=()):
    html = '<html><head/><body><p><span style=" font-weight:600;">%s</span></p></body></html>' % text
    return label(name, html, props)


def disabled():
    return p_bool("enabled", False)


def double_spin(name, minimum, maximum, decimals, value, props=(), step=1, accelerated=False, set_max=True):
    out = list(props)
    if accelerated:
        out.append(p_bool("accelerated", True))
    out.append(p_num("decimals", decimals))
    out.append(p_double("minimum", minimum))
    if set_max:
        out.append(p_double("maximum", maximum))
    if step is not None:
        out.append(p_double("singleStep", step))
    out.append(p_double("value", value))
    return widget("QDoubleSpinBox", name, out)


class Names:
    """Generated names for the layouts and spacers that carry no meaning, one series per page."""

    def __init__(self, prefix):
        self.prefix = prefix
        self.counts = {}

    def __call__(self, kind):
        self.counts[kind] = self.counts.get(kind, 0) + 1
        return "%s_%s%d" % (kind, self.prefix, self.counts[kind])


def hbox(n, widgets, props=(), trailing_spacer=True):
    items = [item(w) for w in widgets]
    if trailing_spacer:
        items.append(item(spacer(n("horizontalSpacer"), True, 40, 20)))
    return layout("QHBoxLayout", n("horizontalLayout"), props, items)


def gap(n):
    return spacer(n("verticalSpacer"), False, 20, 8, "Fixed")


def vfill(n):
    return spacer(n("verticalSpacer"), False, 20, 40)


# ---------------------------------------------------------------------------------------------
# The filter group: a checkable group with a response preview, a configure button and seven
# summary labels; and the hidden line edits that keep the designed filter as text.

SUMMARY_LABELS = [
    # suffix, row, column, colspan, text
    ("Type", 0, 1, 4, "Type:"),
    ("Order", 1, 1, 2, "Order:"),
    ("AutoOrder", 1, 3, None, "Auto order:"),
    ("FPass", 2, 1, 2, "FPass:"),
    ("RPass", 2, 3, None, "APass:"),
    ("FStop", 3, 1, 2, "FStop:"),
    ("RStop", 3, 3, None, "AStop:"),
]


def filter_group(n, group, title, button, prefix, margins, box_props, font_pt=12, group_props=()):
    """`prefix` names the preview and the labels; `group` and `button` are named on their own
    (the stop-band group and button spell "Stopband", its preview and labels "StopBand")."""
    font = [p_font(font_pt)] if font_pt else []
    graph = widget(
        "QVornaWidgets::QVornaPixmapLabel",
        prefix + "ResponseGraph",
        [p_policy("Maximum", "Preferred"), p_size("maximumSize", 100, 51)]
        + font
        + [p_string("text", ""), p_pixmap("AxesPlaceholder.xpm"), p_bool("scaledContents", True)],
    )
    configure = widget(
        "QPushButton",
        button,
        [
            p_policy("Preferred", "Maximum"),
            p_size("minimumSize", 0, 25),
            p_size("maximumSize", 16777215, 22),
        ]
        + font
        + [p_string("text", "configure")],
    )
    box = layout("QVBoxLayout", n("verticalLayout"), box_props, [item(graph), item(configure)])
    items = [item(box, 0, 0, 4, 1)]
    for suffix, row, column, colspan, text in SUMMARY_LABELS:
        props = [disabled()]
        if suffix != "Type":
            props.append(p_size("minimumSize", 76, 0))
        if column == 1:
            props.append(p_size("maximumSize", 16777215, 22))
        items.append(item(label(prefix + suffix, text, props + font), row, column, None, colspan))
    for row in (1, 2, 3):
        items.append(item(spacer(n("horizontalSpacer"), True, 43, 12, "Expanding"), row, 4))
    left, top, right, bottom = margins
    grid = layout("QGridLayout", n("gridLayout"), p_margins(left, top, right, bottom), items)
    return widget(
        "QGroupBox",
        group,
        list(group_props) + font + [p_string("title", title), p_bool("checkable", True), p_bool("checked", False)],
        [grid],
    )


def hidden_filter_rows(n, prefix):
    """Two rows of hidden line edits: numerator, type text, edge frequencies; denominator, short
    type text."""
    edit = lambda suffix: widget("QLineEdit", prefix + suffix, [p_size("maximumSize", 60, 16777215)])
    return [
        hbox(n, [edit("Num"), edit("TypeStr"), edit("Wn")]),
        hbox(n, [edit("Den"), edit("ShortTypeStr")]),
    ]


# ---------------------------------------------------------------------------------------------
# ECG page.


def use_radios(n, prompt, use, prompt_text, use_text, props=()):
    return [
        hbox(n, [widget("QRadioButton", prompt, list(props) + [p_string("text", prompt_text), p_bool("checked", True)])]),
        hbox(n, [widget("QRadioButton", use, list(props) + [p_string("text", use_text), p_bool("checked", False)])]),
    ]


def ecg_page():
    n = Names("ecg")
    f12 = p_font(12)
    fixed = p_policy("Preferred", "Fixed")

    # Filtering tab
    groups = {
        "LowPass": filter_group(
            n, "ECG_LowPassGroup", "l&owpass", "ECG_LowPassConfigureButton", "ECG_LowPass",
            (7, 3, 3, 10), p_margins(bottom=0)),
        "HighPass": filter_group(
            n, "ECG_HighPassGroup", "&highpass ", "ECG_HighPassConfigureButton", "ECG_HighPass",
            (7, 3, 3, 10), [p_num("spacing", 0)]),
        "StopBand": filter_group(
            n, "ECG_StopbandGroup", "stopband", "ECG_StopbandConfigureButton", "ECG_StopBand",
            (7, 3, 3, 3), []),
        "PassBand": filter_group(
            n, "ECG_PassBandGroup", "passband", "ECG_PassBandConfigureButton", "ECG_PassBand",
            (7, 3, 3, 10), [p_num("spacing", 0)]),
    }
    tab8 = tab("QWidget", "tab_8", "Lowpass / Highpass", children=[layout("QGridLayout", "gridLayout_50", items=[
        item(groups["LowPass"], 0, 1), item(groups["HighPass"], 1, 1), item(vfill(n), 2, 1)])])
    tab9 = tab("QWidget", "tab_9", "Band-stop / Band-pass", children=[layout("QGridLayout", "gridLayout_67", items=[
        item(groups["StopBand"], 0, 0), item(groups["PassBand"], 1, 0), item(vfill(n), 2, 0)])])
    tab_widget4 = widget("QTabWidget", "tabWidget_4", [disabled(), p_num("currentIndex", 1)], [tab8, tab9])
    radios = use_radios(n, "ECG_filterPromptForSettingsRadio", "ECG_filterUseTheSettingsRadio",
                        "&Prompt for settings", "&Use the settings:", [fixed, f12])
    filter_tab = tab("QWidget", "ecgFilterTab", "Filtering", children=[layout(
        "QGridLayout", "gridLayout_51", [p_num("verticalSpacing", 4)] + p_margins(top=14), [
            item(label("label_210", "Filtering", [p_font(12, True)]), 1, 0),
            item(line("line_69"), 2, 0),
            item(radios[0], 3, 0),
            item(radios[1], 4, 0),
            item(tab_widget4, 5, 0),
            item(vfill(n), 6, 0),
        ])])

    # R tab
    def field_row(caption_name, caption, field, margins=True, spacing=13):
        props = ([p_num("spacing", spacing)] if spacing is not None else []) + (p_margins(top=3, bottom=5) if margins else [])
        return hbox(n, [label(caption_name, caption), field], props)

    spin18 = [p_size("minimumSize", 0, 18)]
    r_block = widget("QWidget", "widget_9", [disabled(), p_size("minimumSize", 0, 18)], [layout(
        "QGridLayout", "gridLayout_55", [p_num("verticalSpacing", 2)] + p_margins(left=11), [
            item(label("label_84", "<b>Signal</b>"), 0, 0),
            item(line("line_56"), 1, 0),
            item(hbox(n, [widget("QCheckBox", "ECG_invertSignal", [p_string("text", "invert signal for detection")])]), 2, 0),
            item(hbox(n, [widget("QCheckBox", "ECG_differentiateSignal", [p_string("text", "differentiate signal for detection")])],
                      p_margins(top=3, bottom=5)), 3, 0),
            item(gap(n), 4, 0),
            item(label("label_118", "<b>Slope criterion</b>"), 5, 0),
            item(line("line_58"), 6, 0),
            item(field_row("label_123", "Height [% of amplitude range]:   ",
                           double_spin("ECG_slopeCriterionHeight", 0, 100, 2, 40, spin18)), 7, 0),
            item(field_row("label_172", "Width [ms]:    ",
                           double_spin("ECG_slopeCriterionWidth", 0, 99.99, 2, 37.5, spin18, set_max=False)), 8, 0),
            item(gap(n), 9, 0),
            item(rich_heading("label_173", "Refractory period"), 10, 0),
            item(line("line_64"), 11, 0),
            item(field_row("label_200", "Width [ms]:    ",
                           double_spin("ECG_refractoryPeriod", 0, 1000, 2, 350, spin18)), 12, 0),
            item(gap(n), 13, 0),
            item(rich_heading("label_180", "Sample window"), 14, 0),
            item(line("line_59"), 15, 0),
            item(field_row("label_189", "Size [s]:   ",
                           double_spin("ECG_sampleWindowSize", 0, 99.99, 2, 6, spin18, set_max=False)), 16, 0),
            item(field_row("label_181", "Start [s]:   ",
                           double_spin("ECG_sampleWindowStart", 0, 100000, 2, 10, spin18)), 17, 0),
            item(vfill(n), 20, 0),
        ])])
    radios = use_radios(n, "ECG_rPromptForSettingsRadio", "ECG_rUseTheSettingsRadio",
                        "Prompt for settings", "Use the settings:", [fixed])
    r_tab = tab("QWidget", "ecgRTab", "R", children=[layout(
        "QGridLayout", "gridLayout_53", [p_num("verticalSpacing", 4)] + p_margins(top=14), [
            item(label("label_211", "R-wave detection", [p_font(12, True, kerning=True)]), 0, 0),
            item(line("line_70"), 1, 0),
            item(radios[0], 2, 0),
            item(radios[1], 3, 0),
            item(r_block, 5, 0),
            item(vfill(n), 6, 0),
        ])])

    # PQST tab
    def pair(container, grid, first, first_text, second, second_text, first_props=(), second_props=()):
        return widget("QWidget", container, children=[layout("QGridLayout", grid, p_margins(0, 0, 0, 0), [
            item(widget("QRadioButton", first, list(first_props) + [p_string("text", first_text), p_bool("checked", True), p_bool("autoExclusive", True)]), 0, 0),
            item(widget("QRadioButton", second, list(second_props) + [p_string("text", second_text), p_bool("checked", False), p_bool("autoExclusive", True)]), 0, 1),
        ])])

    pqst_block = widget("QWidget", "widget_10", [disabled(), p_size("minimumSize", 0, 38), f12], [layout(
        "QGridLayout", "gridLayout_56", [p_num("verticalSpacing", 3)] + p_margins(left=11), [
            item(rich_heading("label_190", "Q-Wave onset"), 1, 0),
            item(line("line_60"), 2, 0),
            item(hbox(n, [widget("QCheckBox", "ECG_useQFixed", [p_string("text", "use fixed Q-wave onset"), p_bool("checked", False)])]), 3, 0),
            item(hbox(n, [label("label_191", "Fixed Q reference: ", [disabled()]),
                          pair("widget_11", "gridLayout_58", "ECG_qFixedReferenceQMin", "Q-Min", "ECG_qFixedReferenceR", "R",
                               [disabled()], [disabled()])]), 4, 0),
            item(hbox(n, [label("label_192", "Fixed Q offset [ms]: ", [disabled()]),
                          double_spin("ECG_qFixedOffset", -200, 200, 2, -40, [disabled()])]), 5, 0),
            item(gap(n), 6, 0),
            item(rich_heading("label_193", "Baseline"), 7, 0),
            item(line("line_62"), 8, 0),
            item(hbox(n, [label("label_197", "Reference"),
                          pair("widget_12", "gridLayout_59", "ECG_baselineReferencePQ", "P-Q ", "ECG_baselineReferenceTP", "T-P")]), 9, 0),
            item(hbox(n, [label("label_198", "Shift [ms]:   "),
                          double_spin("ECG_baselineReferenceShift", -200, 200, 2, 0, [p_size("minimumSize", 0, 19)])],
                      p_margins(top=4, bottom=5)), 10, 0),
            item(gap(n), 11, 0),
            item(rich_heading("label_196", "P-Wave onset"), 12, 0),
            item(line("line_63"), 13, 0),
            item(hbox(n, [widget("QCheckBox", "ECG_usePFixed", [p_string("text", "use fixed P-wave onset"), p_bool("checked", True)])]), 14, 0),
            item(hbox(n, [label("label_199", "Fixed P offset from P-Max [ms]: "),
                          double_spin("ECG_pFixedOffset", -200, 200, 2, -40)]), 15, 0),
            item(gap(n), 16, 0),
            item(rich_heading("label_208", "T-Wave"), 17, 0),
            item(line("line_68"), 18, 0),
            item(hbox(n, [label("label_209", "Offset type:  "),
                          pair("widget_13", "gridLayout_60", "ECG_tOffsetTypeTangent", "Tangent x Baseline", "ECG_tOffsetTypeSignal", "Signal x Baseline")]), 19, 0),
            item(vfill(n), 20, 0),
        ])])
    radios = use_radios(n, "ECG_pqstPromptForSettingsRadio", "ECG_pqstUseTheSettingsRadio",
                        "Prompt for settings", "Use the settings:", [fixed, f12])
    pqst_tab = tab("QWidget", "ecgPQSTTab", "PQST", children=[layout(
        "QGridLayout", "gridLayout_54", [p_num("verticalSpacing", 4)] + p_margins(top=14), [
            item(label("label_212", "P-, Q-, S- and T-wave detection", [p_font(12, True)]), 1, 0),
            item(line("line_71"), 2, 0),
            item(radios[0], 3, 0),
            item(radios[1], 4, 0),
            item(pqst_block, 5, 0),
            item(vfill(n), 6, 0),
        ])])

    # Hidden filter texts
    rows = []
    for prefix in ("ECG_LowPass", "ECG_HighPass", "ECG_StopBand", "ECG_PassBand"):
        rows += hidden_filter_rows(n, prefix)
    misc_tab = tab("QWidget", "ecgMiscTab", "Seite", children=[layout(
        "QGridLayout", "gridLayout_52", items=[item(r, i, 0) for i, r in enumerate(rows)] + [item(vfill(n), 8, 0)])])

    tabs = widget("QTabWidget", "ECGTabWidget", [f12, p_num("currentIndex", 0)], [filter_tab, r_tab, pqst_tab, misc_tab])
    return widget("QWidget", "ecgOptions", children=[layout(
        "QGridLayout", "gridLayout1", [p_num("verticalSpacing", 5)], [
            item(label("label_36", "", [p_pixmap("AnalysisType_ECG.png")]), 0, 0),
            item(label("label_35", "ECG", [p_policy("Preferred", "Preferred", 1)]), 0, 1),
            item(line("line_18"), 1, 0, 1, 2),
            item(layout("QHBoxLayout", n("horizontalLayout"), items=[
                item(label("label_38", "Batch mode ECG channel label:", [f12])),
                item(spacer(n("horizontalSpacer"), True, 40, 20)),
                item(widget("QLineEdit", "ECGChannelLabelEdit", [
                    p_policy("Expanding", "Fixed", 1), p_size("maximumSize", 150, 16777215), f12])),
            ]), 2, 0, 1, 2),
            item(layout("QHBoxLayout", n("horizontalLayout"), items=[
                item(label("label_39", "Analysis target sampling rate:", [f12])),
                item(spacer(n("horizontalSpacer"), True, 40, 20)),
                item(double_spin("ECGAnalysisSamplingRateSpin", 0, 3000, 0, 0, [f12], accelerated=True)),
            ]), 3, 0, 1, 2),
            item(tabs, 4, 0, 1, 2),
            item(vfill(n), 5, 0, 1, 2),
        ])])


# ---------------------------------------------------------------------------------------------
# EDA page.


def eda_page():
    n = Names("eda")
    f12 = p_font(12)
    f12plain = p_font(12, False, kerning=False)

    def indented(container, inner, indent=True, box_props=()):
        items = ([item(spacer(n("horizontalSpacer"), True, 10, 20, "Fixed"))] if indent else []) + [item(inner)]
        return widget("QWidget", container, children=[layout("QHBoxLayout", n("horizontalLayout"), list(box_props) + p_margins(0, 0, 0, 0), items)])

    def framed_tab(name, title, group, group_title, prompt, use, prompt_text, use_text, container, group_props=(), extra=()):
        rows = [
            item(widget("QRadioButton", prompt, [f12, p_string("text", prompt_text), p_bool("checked", True)])),
            item(widget("QRadioButton", use, [f12, p_string("text", use_text), p_bool("checked", False)])),
            item(container),
        ] + [item(e) for e in extra]
        box = widget("QGroupBox", group, list(group_props) + [f12, p_string("title", group_title)],
                     [layout("QVBoxLayout", n("verticalLayout"), items=rows)])
        return tab("QWidget", name, title, children=[layout("QVBoxLayout", n("verticalLayout"), items=[item(box), item(vfill(n))])])

    low_pass = filter_group(n, "EDA_LowPassGroup", "&lowpass filter / smooth data", "EDA_LowPassConfigureButton",
                            "EDA_LowPass", (7, 3, 3, 10), [], group_props=[disabled()])
    filtering = framed_tab("EDA_FilteringTab", "Filtering", "groupBox_22", "Filtering / Smoothing",
                           "EDA_smoothingPromptForSettingsRadio", "EDA_smoothingUseTheSettingsRadio",
                           "&Prompt for settings", "&Use the settings:", indented("widget_5", low_pass))

    method = layout("QHBoxLayout", n("horizontalLayout"), items=[
        item(label("label_53", "Method:  ", [disabled(), p_size("maximumSize", 60, 16777215), f12plain])),
        item(widget("QComboBox", "EDA_DecompositionMethodCombo", [disabled(), p_size("maximumSize", 180, 16777215), f12plain],
                    [el("item", children=[p_string("text", "Continuous")])])),
        item(spacer(n("horizontalSpacer"), True, 40, 20)),
    ])
    decompose = widget("QGroupBox", "EDA_DecompositionGroup", [disabled(), f12plain, p_string("title", "decompose &EDA"),
                       p_bool("flat", True), p_bool("checkable", True), p_bool("checked", False)], [method])
    decomposition = framed_tab("EDA_DecompositionTab", "Decomposition", "groupBox_20", "EDA decomposition:",
                               "EDA_decompositionPromptForSettingsRadio", "EDA_decompositionUseTheSettingsRadio",
                               "&Prompt for settings", "&Use the settings:", indented("widget_6", decompose))

    def tau(name):
        # 90 pixels, not 50: at 12 points on a 96-dpi screen 50 pixels cut even "0.00".
        return double_spin(name, -100000, 100000, 2, 0, [disabled(), p_size("minimumSize", 90, 0), p_size("maximumSize", 90, 16777215), f12plain], step=None)

    table = widget("QTableWidget", "EDA_optimizationStartValueTableWidget",
                   [p_size("maximumSize", 6000, 16777215), p_font(9), p_bool("cornerButtonEnabled", False)],
                   [el("attribute", {"name": "horizontalHeaderShowSortIndicator", "stdset": "0"}, [el("bool", text="false")]),
                    el("attribute", {"name": "horizontalHeaderStretchLastSection"}, [el("bool", text="true")]),
                    el("attribute", {"name": "verticalHeaderDefaultSectionSize"}, [el("number", text="21")])]
                   + [el("row", children=[p_string("text", str(r))]) for r in range(1, 9)]
                   + [el("column", children=[p_string("text", c)]) for c in ("Tau1", "Tau2")])
    optimize = widget("QGroupBox", "EDA_OptimizationGroup", [disabled(), f12plain, p_string("title", "optimize decomposition"),
                      p_bool("flat", True), p_bool("checkable", True), p_bool("checked", False)], [layout(
        "QGridLayout", n("gridLayout"), [p_enum("sizeConstraint", "QLayout::SetFixedSize")], [
            item(widget("QRadioButton", "EDA_optimizeAutomaticallyRadio", [f12plain, p_string("text", "automatically (minimizing model error)    "), p_bool("checked", True)]), 0, 1),
            item(layout("QHBoxLayout", n("horizontalLayout"), items=[
                item(label("label_178", "Optimization loops:   ", [f12plain])),
                item(widget("QSpinBox", "EDA_optimizationStepsSpin", [f12plain, p_num("minimum", 0), p_num("maximum", 8), p_num("value", 2)])),
                item(spacer(n("horizontalSpacer"), True, 40, 20)),
                item(widget("QPushButton", "EDA_optimizationEditStartValuesButton", [f12plain, p_string("text", "edit start values    "), p_bool("checkable", True), p_bool("checked", False)])),
            ]), 1, 1),
            item(spacer(n("horizontalSpacer"), True, 10, 20, "Fixed"), 2, 0),
            item(table, 2, 1),
            item(line("line_54"), 3, 1),
            item(widget("QRadioButton", "EDA_optimizeManuallyRadio", [f12plain, p_string("text", "manually: set fixed values   "), p_bool("checked", False)]), 4, 1),
            item(layout("QHBoxLayout", n("horizontalLayout"), items=[
                item(label("label_182", "Tau 1:  ", [disabled(), f12plain])), item(tau("EDA_decompositionTau1Spin")),
                item(label("label_183", "Tau 2:  ", [disabled(), f12plain])), item(tau("EDA_decompositionTau2Spin")),
                item(label("label_184", "Dist.  :", [disabled(), f12plain])), item(tau("EDA_decompositionDistSpin")),
                item(spacer(n("horizontalSpacer"), True, 40, 20)),
            ]), 5, 1),
        ])])
    optimization = framed_tab("EDA_OptimizationTab", "Optimization", "EDA_DecompositionOptimizationPageGroup",
                              "EDA decomposition optimization:", "EDA_optimizationPromptForSettingsRadio",
                              "EDA_optimizationUseTheSettingsRadio", "Prompt for settings", "Use the settings:",
                              indented("widget_7", optimize, indent=False), extra=[line("line_55")])

    hidden = tab("QWidget", "edaInvisibleTab", "Seite", children=[layout("QGridLayout", n("gridLayout"), items=[
        item(r, i, 0) for i, r in enumerate(hidden_filter_rows(n, "EDA_LowPass"))] + [item(vfill(n), 2, 0)])])

    tabs = widget("QTabWidget", "EDATabWiget", [f12, p_num("currentIndex", 0)], [filtering, decomposition, optimization, hidden])
    return widget("QWidget", "edaOptions", children=[layout("QGridLayout", "gridLayout_39", items=[
        item(label("label_34", "", [p_size("maximumSize", 50, 16777215), p_pixmap("AnalysisType_EDA.png")]), 0, 0),
        item(label("label_33", "EDA", [p_policy("Preferred", "Preferred", 1)]), 0, 1),
        item(line("line_17"), 1, 0, 1, 2),
        item(hbox(n, [label("label_40", "Batch mode EDA channel label:", [f12]),
                      widget("QLineEdit", "EDAChannelLabelEdit", [p_policy("Expanding", "Fixed", 1), p_size("maximumSize", 150, 16777215), f12])]), 2, 0, 1, 2),
        item(hbox(n, [label("label_41", "Analysis sampling rate [Hz]: ", [f12]),
                      double_spin("EDA_AnalysisSampleRateSpin", 0, 3000, 0, 15, [f12], accelerated=True),
                      label("label_176", " Hz", [f12])]), 3, 0, 1, 2),
        # The calibration fields as wide as their longest value ("-1000000.00000"): no cap.
        item(hbox(n, [widget("QCheckBox", "EDA_CalibrateCheck", [f12, p_string("text", "calibrate signal:  y = "), p_bool("checked", False)]),
                      double_spin("EDA_CalibrateSlopeSpin", -100000, 100000, 5, 0.001, [disabled(), f12]),
                      label("label_170", "* X  + ", [disabled(), f12]),
                      double_spin("EDA_CalibrateInterceptSpin", -1000000, 1000000, 5, 0, [disabled(), f12])]), 4, 0, 1, 2),
        item(tabs, 5, 0, 1, 2),
        item(vfill(n), 6, 0, 1, 2),
    ])])


# ---------------------------------------------------------------------------------------------
# Connections: toggled(bool) of each sender to setEnabled(bool) of its receivers, in order.

ECG_LINKS = [
    ("ECG_rUseTheSettingsRadio", ["widget_9"]),
    ("ECG_pqstUseTheSettingsRadio", ["widget_10"]),
    ("ECG_useQFixed", ["label_191", "label_192", "ECG_qFixedOffset", "ECG_qFixedReferenceQMin", "ECG_qFixedReferenceR"]),
    ("ECG_usePFixed", ["label_199", "ECG_pFixedOffset"]),
]
ECG_FILTER_LINKS = [("ECG_filterUseTheSettingsRadio", ["tabWidget_4"])]
EDA_LINKS = [
    ("EDA_CalibrateCheck", ["EDA_CalibrateSlopeSpin", "label_170", "EDA_CalibrateInterceptSpin"]),
    ("EDA_decompositionUseTheSettingsRadio", ["widget_6", "EDA_DecompositionGroup"]),
    ("EDA_smoothingUseTheSettingsRadio", ["widget_5", "EDA_LowPassGroup"]),
    ("EDA_DecompositionGroup", ["label_53", "EDA_DecompositionMethodCombo"]),
    ("EDA_optimizationUseTheSettingsRadio", ["widget_7", "EDA_OptimizationGroup"]),
    ("EDA_optimizeAutomaticallyRadio", ["label_178", "EDA_optimizationStepsSpin",
                                        "EDA_optimizationEditStartValuesButton", "EDA_optimizationStartValueTableWidget"]),
    ("EDA_optimizeManuallyRadio", ["label_182", "EDA_decompositionTau1Spin", "label_183", "EDA_decompositionTau2Spin",
                                   "label_184", "EDA_decompositionDistSpin"]),
]
# The toggle button shows and hides the start-value table.
EDA_OTHER = [("EDA_optimizationEditStartValuesButton", "toggled(bool)", "EDA_optimizationStartValueTableWidget", "setVisible(bool)")]


def connections(links, other=()):
    out = []
    for sender, receivers in links:
        out += [(sender, "toggled(bool)", r, "setEnabled(bool)") for r in receivers]
    out += list(other)
    return [el("connection", children=[el("sender", text=s), el("signal", text=sig), el("receiver", text=r), el("slot", text=sl)])
            for s, sig, r, sl in out]


# ---------------------------------------------------------------------------------------------


def serialise(elements, indent):
    out = []
    for e in elements:
        ET.indent(e, space=" ")
        text = ET.tostring(e, encoding="unicode")
        out += [indent + l for l in text.splitlines()]
    return "\n".join(out)


def replace_block(form, begin, end, elements):
    """Replaces what stands between the line holding `begin` and the line holding `end`."""
    pattern = re.compile(r"(^([ \t]*)<!-- ===== %s[^\n]*\n)(.*?)(^[ \t]*<!-- ===== %s)" % (re.escape(begin), re.escape(end)),
                         re.M | re.S)
    m = pattern.search(form)
    if not m:
        raise SystemExit("marker not found: " + begin)
    return form[: m.start(3)] + serialise(elements, m.group(2)) + "\n" + form[m.end(3):]


def main():
    form = FORM.read_text()
    form = replace_block(form, "stack page 0: ecgOptions", "end of stack page 0:", [ecg_page()])
    form = replace_block(form, "stack page 1: edaOptions", "end of stack page 1:", [eda_page()])
    form = replace_block(form, "connections: EDA page", "end of connections: EDA page", connections(EDA_LINKS, EDA_OTHER))
    form = replace_block(form, "connections: ECG page: R, PQST", "end of connections: ECG page: R, PQST", connections(ECG_LINKS))
    form = replace_block(form, "connections: ECG page: filtering", "end of connections: ECG page: filtering",
                         connections(ECG_FILTER_LINKS))
    FORM.write_text(form)


if __name__ == "__main__":
    main()
