#!/usr/bin/python3
"""Writes the ERP/ERF page of the study configuration form (qvornaoptions.ui) and the form
connections that reach it.

The filter groups and the hidden line edits that keep each designed filter as text come from
the ECG and EDA pages' script (make_qvornaoptions_pages.py), so all pages repeat one pattern;
the rest of the page is written from the builders below. Like that script, it replaces only the
blocks between its marker comments in the form:

    <!-- ===== stack page 5: erperfOptions ... ===== -->  ...  <!-- ===== end of stack page 5 ... -->
    <!-- ===== connections: ERP/ERF page: event, ... ===== -->  ...  (and the ocular block)

and leaves everything else of the form as it stands. The .ui it writes is committed and is what
the build compiles; the build does not run this script. Run with Debian's Python from anywhere:
    /usr/bin/python3 app/dialogs/make_qvornaoptions_erperf.py
"""
import pathlib
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_qvornaoptions_pages as pages  # noqa: E402

FAMILY = "Lucida Grande"
_count = {"layout": 0, "spacer": 0}


def _next(kind, base):
    _count[kind] += 1
    return "%s_%d" % (base, _count[kind])


def prop(name, value_el, stdset=None):
    p = ET.Element("property", {"name": name})
    if stdset is not None:
        p.set("stdset", stdset)
    p.append(value_el)
    return p


def el(tag, text=None, **attrs):
    e = ET.Element(tag, attrs)
    if text is not None:
        e.text = text
    return e


def sub(parent, tag, text=None):
    e = ET.SubElement(parent, tag)
    if text is not None:
        e.text = str(text)
    return e


def string(text, notr=False):
    e = el("string")
    if text:
        e.text = text
    if notr:
        e.set("notr", "true")
    return e


def P_str(name, text, notr=False):
    return prop(name, string(text, notr))


def P_bool(name, v):
    return prop(name, el("bool", "true" if v else "false"))


def P_num(name, v):
    return prop(name, el("number", str(v)))


def P_double(name, v):
    return prop(name, el("double", repr(float(v))))


def P_enum(name, v):
    return prop(name, el("enum", v))


def P_set(name, v):
    return prop(name, el("set", v))


def _size(w, h):
    s = el("size")
    sub(s, "width", w)
    sub(s, "height", h)
    return s


def P_size(name, w, h, stdset=None):
    return prop(name, _size(w, h), stdset)


def P_rect(x, y, w, h):
    r = el("rect")
    for t, v in (("x", x), ("y", y), ("width", w), ("height", h)):
        sub(r, t, v)
    return prop("geometry", r)


def P_font(size, bold=False, kerning=None, family=FAMILY):
    f = el("font")
    sub(f, "family", family)
    sub(f, "pointsize", size)
    if bold:
        sub(f, "bold", "true")
    if kerning is not None:
        sub(f, "kerning", "true" if kerning else "false")
    return prop("font", f)


def P_policy(h, v, hs=0, vs=0):
    sp = el("sizepolicy", hsizetype=h, vsizetype=v)
    sub(sp, "horstretch", hs)
    sub(sp, "verstretch", vs)
    return prop("sizePolicy", sp)


QRC = "../../resources/qvorna.qrc"


def P_pixmap(path):
    return prop("pixmap", el("pixmap", path, resource=QRC))


def iconset(path):
    i = el("iconset", resource=QRC)
    n = sub(i, "normaloff", path)
    n.tail = path
    return i


def widget(cls, name, *props, layout=None, children=(), attrs=(), items=(), native=False):
    w = el("widget", **{"class": cls, "name": name})
    if native:
        w.set("native", "true")
    for a in attrs:
        w.append(a)
    for p in props:
        w.append(p)
    for it in items:
        i = sub(w, "item")
        i.append(P_str("text", it))
    if layout is not None:
        w.append(layout)
    for c in children:
        w.append(c)
    return w


def attr(name, value_el):
    a = el("attribute", name=name)
    a.append(value_el)
    return a


def tab(name, title, layout, icon=None, props=()):
    attrs = [attr("title", string(title))]
    if icon:
        attrs.insert(0, attr("icon", iconset(icon)))
    return widget("QWidget", name, *props, layout=layout, attrs=attrs)


def spacer(orientation="h", size_type=None, w=None, h=None):
    s = el("spacer", name=_next("spacer", "erperfSpacer"))
    s.append(P_enum("orientation", "Qt::Horizontal" if orientation == "h" else "Qt::Vertical"))
    if size_type:
        s.append(P_enum("sizeType", "QSizePolicy::" + size_type))
    if w is None:
        w, h = (40, 20) if orientation == "h" else (20, 40)
    s.append(P_size("sizeHint", w, h, stdset="0"))
    return s


def hspacer():
    return spacer("h")


def vspacer():
    return spacer("v")


def fixed_indent(width):
    return spacer("h", "Fixed", width, 20)


def layout(cls, entries, spacing=None, hspacing=None, vspacing=None, margins=None, props=()):
    """entries: list of elements (box layouts) or (element, row, col[, rowspan, colspan])."""
    base = {"QGridLayout": "erperfGrid", "QHBoxLayout": "erperfRow", "QVBoxLayout": "erperfColumn"}
    lay = el("layout", **{"class": cls, "name": _next("layout", base[cls])})
    if spacing is not None:
        lay.append(P_num("spacing", spacing))
    if hspacing is not None:
        lay.append(P_num("horizontalSpacing", hspacing))
    if vspacing is not None:
        lay.append(P_num("verticalSpacing", vspacing))
    if margins is not None:
        for side, v in zip(("leftMargin", "topMargin", "rightMargin", "bottomMargin"), margins):
            if v is not None:
                lay.append(P_num(side, v))
    for p in props:
        lay.append(p)
    for e in entries:
        item = sub(lay, "item")
        if isinstance(e, tuple):
            thing, row, col = e[:3]
            item.set("row", str(row))
            item.set("column", str(col))
            if len(e) > 3 and e[3] != 1:
                item.set("rowspan", str(e[3]))
            if len(e) > 4 and e[4] != 1:
                item.set("colspan", str(e[4]))
        else:
            thing = e
        item.append(thing)
    return lay


def grid(entries, **kw):
    return layout("QGridLayout", entries, **kw)


def hbox(entries, **kw):
    return layout("QHBoxLayout", entries, **kw)


def label(name, text, *props):
    return widget("QLabel", name, *props, P_str("text", text))


def hline(name):
    return widget(
        "Line", name, P_enum("frameShadow", "QFrame::Plain"), P_enum("orientation", "Qt::Horizontal")
    )


def radio(name, text, checked=False, *props):
    return widget("QRadioButton", name, *props, P_str("text", text), P_bool("checked", checked))


def check(name, text, checked=False, enabled=True):
    ps = [] if enabled else [P_bool("enabled", False)]
    return widget("QCheckBox", name, *ps, P_str("text", text), P_bool("checked", checked))


def spin(name, minimum, maximum, value, accelerated=False, enabled=True, props=()):
    ps = [] if enabled else [P_bool("enabled", False)]
    ps += list(props)
    if accelerated:
        ps.append(P_bool("accelerated", True))
    ps += [P_num("minimum", minimum), P_num("maximum", maximum), P_num("value", value)]
    return widget("QSpinBox", name, *ps)


def dspin(name, decimals, minimum, maximum, step, value, accelerated=False, enabled=True):
    ps = [] if enabled else [P_bool("enabled", False)]
    if accelerated:
        ps.append(P_bool("accelerated", True))
    ps += [
        P_num("decimals", decimals),
        P_double("minimum", minimum),
        P_double("maximum", maximum),
        P_double("singleStep", step),
        P_double("value", value),
    ]
    return widget("QDoubleSpinBox", name, *ps)


def title_icon(name, pixmap):
    return widget(
        "QLabel",
        name,
        P_size("minimumSize", 22, 22),
        P_size("maximumSize", 22, 22),
        P_str("text", ""),
        P_pixmap(pixmap),
        P_bool("scaledContents", True),
    )


def tab_head(icon_name, pixmap, title_name, title, size=13):
    return hbox(
        [
            title_icon(icon_name, pixmap),
            label(title_name, title, P_font(size, bold=True)),
            hspacer(),
        ],
        spacing=6,
    )


def row(*things):
    """A caption-and-field row: the widgets, then an expanding spacer."""
    return hbox(list(things) + [hspacer()])


# ---------------------------------------------------------------------------------------------
# Tab "General"


def general_tab():
    rate = spin(
        "ERPERF_generalSampleRateSpin",
        50,
        30000,
        250,
        accelerated=True,
        props=[P_size("minimumSize", 60, 0)],
    )
    rate_row = hbox(
        [
            label(
                "ERPERF_generalSampleRateLabel",
                "Data samplerate [Hz] (needed for filter configuration)",
            ),
            hspacer(),
            rate,
        ],
        spacing=6,
    )
    stages = [
        "(1) Open file, extract triggers",
        "(2) Tranposing, Filtering and rereferencing",
        "(3) Extracting data epochs ",
        "(4) Ocular correction",
        "(5) Calculation of epoch statistics",
    ]
    combo = widget(
        "QComboBox",
        "ERPERF_continueWithNextFileAfterCombo",
        P_bool("enabled", False),
        P_size("minimumSize", 250, 0),
        P_font(10),
        P_bool("editable", False),
        P_num("currentIndex", 0),
        items=stages,
    )
    flow = widget(
        "QGroupBox",
        "groupBox_17",
        P_size("minimumSize", 0, 100),
        P_str("title", "Flow control"),
        layout=grid(
            [
                (row(check("ERPERF_skipStepIfFileExistsCheck", "Skip step if file exists", True)), 0, 0),
                (
                    row(
                        check(
                            "ERPERF_continueWithNextFileIfErrorCheck",
                            "Continue with next file in batch if error",
                        )
                    ),
                    1,
                    0,
                ),
                (
                    row(
                        check(
                            "ERPERF_continueWithNextFileAfterCheck",
                            "Continue with next file in batch after  ",
                        ),
                        combo,
                    ),
                    2,
                    0,
                ),
            ]
        ),
    )
    return tab(
        "miscTab",
        "General",
        grid(
            [
                (tab_head("ERPERF_generalPageTitleIcon", ":/Resource/Misc_60.xpm",
                          "ERPERF_generalPageTitleLabel", "General"), 0, 0),
                (hline("line_34"), 1, 0),
                (rate_row, 2, 0),
                (flow, 4, 0),
                (vspacer(), 6, 0),
            ],
            vspacing=4,
        ),
        icon=":/Resource/OptionBrowseMisc_22.png",
    )


# ---------------------------------------------------------------------------------------------
# Tab "Filter"

# The four filter groups: group, title, configure button, prefix of preview and labels, grid
# margins (left, top, right, bottom) and the properties of the preview-and-button box.
NAMES = pages.Names("erperf")
FILTER_GROUPS = {
    "low": ("ERPERF_LowPassGroup", "lo&wpass", "ERPERF_LowPassConfigureButton", "ERPERF_LowPass",
            (7, 3, 3, 10), pages.p_margins(bottom=0)),
    "high": ("ERPERF_HighPassGroup", "&highpass ", "ERPERF_HighPassConfigureButton", "ERPERF_HighPass",
             (7, 3, 3, 10), [pages.p_num("spacing", 0)]),
    "stop": ("ERPERF_StopbandGroup", "stopband", "ERPERF_StopbandConfigureButton", "ERPERF_StopBand",
             (7, 3, 3, 3), []),
    "pass": ("ERPERF_PassBandGroup", "passband", "ERPERF_PassBandConfigureButton", "ERPERF_PassBand",
             (7, 3, 3, 10), [pages.p_num("spacing", 0)]),
}


def filter_group(kind):
    group, title, button, prefix, margins, box_props = FILTER_GROUPS[kind]
    return pages.filter_group(NAMES, group, title, button, prefix, margins, box_props)


def placed_box(name, entries):
    inner = grid(entries, hspacing=0, vspacing=2, margins=(7, 11, 0, 0))
    return widget(
        "QGroupBox",
        name,
        P_bool("enabled", False),
        P_rect(10, 10, 481, 361),
        P_str("title", ""),
        P_bool("flat", True),
        P_bool("checkable", False),
        layout=inner,
    )


def spatial_group(name, title, label_name, label_text, spin_name, value, grid_kw):
    help_text = "Spherical FWHM (full width at half maximum)"
    lab = widget(
        "QLabel",
        label_name,
        P_str("toolTip", help_text),
        P_str("statusTip", help_text),
        P_str("whatsThis", help_text),
        P_str("accessibleName", help_text),
        P_str("accessibleDescription", help_text),
        P_str("text", label_text),
        P_bool("wordWrap", False),
    )
    return widget(
        "QGroupBox",
        name,
        P_str("title", title),
        P_bool("checkable", True),
        P_bool("checked", False),
        layout=grid(
            [(lab, 0, 0), (dspin(spin_name, 1, 0, 360, 0.1, value), 0, 1), (hspacer(), 0, 2)],
            **grid_kw
        ),
    )


def filter_tab():
    tab_6 = widget(
        "QWidget",
        "tab_6",
        P_size("minimumSize", 501, 381),
        attrs=[attr("title", string("Lowpass / Highpass"))],
        children=[
            placed_box(
                "groupBox_18",
                [(filter_group("low"), 0, 0), (filter_group("high"), 1, 0), (vspacer(), 2, 0)],
            )
        ],
    )
    tab_7 = widget(
        "QWidget",
        "tab_7",
        P_size("minimumSize", 501, 381),
        attrs=[attr("title", string("Stopband / Passband"))],
        children=[
            placed_box(
                "groupBox_23",
                [(filter_group("stop"), 1, 0), (filter_group("pass"), 2, 0), (vspacer(), 3, 0)],
            )
        ],
    )
    temporal = widget("QTabWidget", "tabWidget_3", P_num("currentIndex", 1), children=[tab_6, tab_7])
    tab_3 = tab("tab_3", "Temporal Filters", grid([(temporal, 0, 0)]))
    spatial_box = widget(
        "QGroupBox",
        "groupBox_19",
        P_str("title", ""),
        P_bool("flat", True),
        layout=grid(
            [
                (
                    spatial_group(
                        "ERPERF_FilterLowPassSpatGroup",
                        "spatial lowpass",
                        "ERPERF_FilterLowPassSpatLabel",
                        "Spherical FWHM [°]:",
                        "ERPERF_FilterLowPassSpatSigmaSpin",
                        30,
                        dict(spacing=2, margins=(6, 2, 2, 2)),
                    ),
                    0,
                    0,
                ),
                (
                    spatial_group(
                        "ERPERF_FilterHighPassSpatGroup",
                        "spatial highpass (subtract lowpass)",
                        "ERPERF_FilterHighPassSpatLabel",
                        "Spherical FWHM [°] of lowpass to substract: ",
                        "ERPERF_FilterHighPassSpatSigmaSpin",
                        60,
                        dict(spacing=2, margins=(2, 2, 2, 2)),
                    ),
                    1,
                    0,
                ),
            ],
            hspacing=3,
            vspacing=15,
            margins=(1, 15, 1, 6),
        ),
    )
    tab_4 = tab("tab_4", "Spatial filters", grid([(spatial_box, 0, 0), (vspacer(), 2, 0)]))
    types = widget(
        "QTabWidget", "FilterTypeTab", P_bool("enabled", False), P_num("currentIndex", 0),
        children=[tab_3, tab_4],
    )
    box12 = widget(
        "QGroupBox",
        "groupBox_12",
        P_str("title", ""),
        P_bool("flat", True),
        layout=grid(
            [
                (
                    check(
                        "ERPERF_FilterKeepIntermediateFilesCheck",
                        "Keep intermediate files (requires more disk space)",
                        enabled=False,
                    ),
                    0,
                    0,
                ),
                (types, 1, 0),
            ],
            hspacing=0,
            vspacing=8,
            margins=(None, 8, None, 9),
        ),
    )
    settings_row = hbox([spacer("h", "Fixed", 20, 328), box12], spacing=0, margins=(None, 0, None, None))
    return tab(
        "filterTab",
        "Filter",
        grid(
            [
                (tab_head("ERPERF_FilterPageIcon", ":/Resource/Filter_60.png",
                          "ERPERF_FilterPageTitle", "Filter"), 0, 0),
                (hline("line_22"), 1, 0),
                (radio("ERPERF_filterPromptForSettingsRadio", "&Prompt for settings", True), 2, 0),
                (radio("ERPERF_filterUseTheSettingsRadio", "&Use the settings:"), 3, 0),
                (settings_row, 4, 0),
                (vspacer(), 5, 0),
            ],
            vspacing=2,
        ),
        icon=":/Resource/Filter_60.png",
    )


# ---------------------------------------------------------------------------------------------
# Tab "Epochs"


def epoch_tab():
    min50 = [P_size("minimumSize", 50, 0)]
    epochs = widget(
        "QGroupBox",
        "groupBox_15",
        P_str("title", "Epochs"),
        P_bool("checkable", False),
        layout=grid(
            [
                (
                    row(
                        label("ERPERF_PreTrigLabel", "Pretrigger [pts]:    "),
                        spin("ERPERF_PreTrigEdit", 1, 100000, 25, accelerated=True),
                        label("ERPERF_PostTrigLabel", "    Posttrigger [pts]:     "),
                        spin("ERPERF_PostTrigEdit", 1, 100000, 100, accelerated=True),
                    ),
                    0,
                    0,
                ),
                (row(radio("ERPERF_useAllEventsRadio", "&Use all events", True)), 1, 0),
                (
                    row(
                        radio("ERPERF_ignoreRAAACalibrationTrials", "Use all events &but ignore:   "),
                        widget("QLineEdit", "ERPERF_ignoreEventsEdit", P_bool("enabled", False), *min50),
                    ),
                    2,
                    0,
                ),
                (
                    row(
                        radio("ERPERF_useOnlyEventsRadio", "Use o&nly: "),
                        widget("QLineEdit", "ERPERF_useOnlyEventsEdit", P_bool("enabled", False), *min50),
                    ),
                    3,
                    0,
                ),
                (
                    row(
                        check("ERPERF_subdivideEventsCheck", "Subdivide events in N parts:"),
                        spin("ERPERF_NPartsEdit", 1, 99, 1, enabled=False),
                    ),
                    4,
                    0,
                ),
            ],
            vspacing=1,
            margins=(13, 4, 4, 4),
        ),
    )
    baseline = widget(
        "QGroupBox",
        "ERPERF_SubtractBaselineGroup",
        P_str("title", "Subt&ract baseline"),
        P_bool("checkable", True),
        P_bool("checked", True),
        layout=grid(
            [
                (
                    row(
                        label("ERPERF_PreTrigLabel_2", "Start [ms]:    "),
                        spin("ERPERF_BaselineStartEdit", -10000, 100000, -100, accelerated=True),
                        label("ERPERF_PostTrigLabel_2", "    End [ms]:     "),
                        spin("ERPERF_BaselineEndEdit", -10000, 100000, 0, accelerated=True),
                    ),
                    0,
                    0,
                )
            ]
        ),
    )
    settings = widget(
        "QWidget",
        "widget_2",
        P_bool("enabled", False),
        native=True,
        layout=grid([(epochs, 0, 0), (baseline, 1, 0)]),
    )
    radios = grid(
        [
            (radio("ERPERF_epochsPromptForSettingsRadio", "&Prompt for settings", True), 0, 0, 1, 2),
            (hspacer(), 0, 2),
            (radio("ERPERF_epochsUseTheSettingsRadio", "Use the &settings:"), 1, 0),
            (hspacer(), 1, 1, 1, 2),
        ]
    )
    return tab(
        "epochTab",
        "Epochs",
        grid(
            [
                (tab_head("ERPERF_EpochPageTitleIcon", ":/Resource/Epoch_60.xpm",
                          "ERPERF_EpochPageTitleLabel", "Epochs", size=12), 0, 0),
                (hline("line_30"), 1, 0),
                (radios, 2, 0),
                (hbox([fixed_indent(10), settings]), 3, 0),
                (vspacer(), 4, 0),
            ],
            vspacing=3,
        ),
        icon=":/Resource/Epoch_60.xpm",
    )


# ---------------------------------------------------------------------------------------------
# Tab "Occular"


def channel_combo(name, kerning=False, enabled=True):
    ps = [] if enabled else [P_bool("enabled", False)]
    ps.append(P_size("maximumSize", 80, 16777215))
    if kerning:
        ps.append(P_font(12, kerning=True))
    ps.append(P_bool("editable", False))
    return widget("QComboBox", name, *ps)


def side_label(name, text):
    return label(name, text, P_set("alignment", "Qt::AlignLeading|Qt::AlignLeft|Qt::AlignVCenter"))


def above_below(group, title, top, bottom, top_label, bottom_label, checkable, enabled=True):
    ps = [] if enabled else [P_bool("enabled", False)]
    ps.append(P_str("title", title))
    ps.append(P_bool("checkable", checkable))
    if checkable:
        ps.append(P_bool("checked", True))
    return widget(
        "QGroupBox",
        group,
        *ps,
        layout=grid(
            [
                (side_label(top_label, "Above  "), 0, 0),
                (channel_combo(top, kerning=top == "ERPERF_REOGLeftTopEdit"), 0, 1),
                (side_label(bottom_label, "Below  "), 1, 0),
                (channel_combo(bottom), 1, 1),
                (vspacer(), 2, 0, 1, 2),
            ]
        ),
    )


def components_tab():
    cap_row = hbox(
        [
            label("ERPERF_CapLabel", "Sensor configuration:"),
            hspacer(),
            widget("QComboBox", "ERPERF_CapCombo", P_size("minimumSize", 135, 0)),
        ],
        margins=(None, None, 15, None),
    )
    horizontal = widget(
        "QGroupBox",
        "ERPERF_HorizontalGroup",
        P_str("title", "&Horizontal"),
        P_bool("checkable", True),
        P_bool("checked", True),
        layout=grid(
            [
                (side_label("ERPERF_LHEOGLabel", "Left:"), 0, 0),
                (channel_combo("ERPERF_LHEOGEdit"), 0, 1),
                (side_label("ERPERF_RHEOGLabel", "Right:"), 0, 2),
                (channel_combo("ERPERF_RHEOGEdit"), 0, 3),
                (hspacer(), 1, 0, 1, 4),
            ]
        ),
    )
    vertical = widget(
        "QGroupBox",
        "ERPERF_VerticalGroup",
        P_str("title", "&Vertical "),
        P_bool("checkable", True),
        P_bool("checked", True),
        layout=grid(
            [
                (
                    label(
                        "label_92",
                        "Note: If both left and right VEOG are activated, the average of both is used.",
                        P_font(11),
                        P_bool("wordWrap", True),
                    ),
                    0,
                    0,
                    1,
                    2,
                ),
                (above_below("ERPERF_LVEOGGroup", "&Left", "ERPERF_LVEOGTopEdit", "ERPERF_LVEOGBottomEdit",
                             "ERPERF_LVEOGTopLabel", "ERPERF_LVEOGBottomLabel", True), 1, 0),
                (above_below("ERPERF_RVEOGGroup", "&Right", "ERPERF_RVEOGTopEdit", "ERPERF_RVEOGBottomEdit",
                             "ERPERF_RVEOGTopLabel", "ERPERF_RVEOGBottomLabel", True), 1, 1),
            ]
        ),
    )
    reference = hbox(
        [
            label("whatever", "Reference:    "),
            radio("ERPERF_REOGRefLabelStandard", "&standard (same as EEG)    ", True),
            radio("ERPERF_REOGRefLabel", "special    "),
            hspacer(),
            channel_combo("ERPERF_REOGRefEdit", enabled=False),
        ]
    )
    radial = widget(
        "QGroupBox",
        "ERPERF_RadialGroup",
        P_str("title", "Radial "),
        P_bool("checkable", True),
        P_bool("checked", True),
        layout=grid(
            [
                (above_below("ERPERF_REOGGroupLeft", "Left", "ERPERF_REOGLeftTopEdit",
                             "ERPERF_REOGLeftBottomEdit", "ERPERF_REOGLeftTopLabel",
                             "ERPERF_REOGLeftBottomLabel", False, enabled=False), 0, 0),
                (above_below("ERPERF_REOGGroupRight", "Right", "ERPERF_REOGRightTopEdit",
                             "ERPERF_REOGRightBottomEdit", "ERPERF_REOGRightTopLabel",
                             "ERPERF_REOGRightBottomLabel", False, enabled=False), 0, 1),
                (reference, 1, 0, 1, 2),
            ]
        ),
    )
    gratton = widget(
        "QGroupBox",
        "ERPERF_useGrattonColes",
        P_bool("enabled", False),
        P_str("title", ""),
        P_bool("checkable", False),
        layout=grid([(cap_row, 1, 0), (horizontal, 2, 0), (vertical, 4, 0), (radial, 5, 0)], vspacing=6),
    )
    return tab(
        "tab",
        "Compontents",
        grid(
            [
                (
                    label(
                        "label_77",
                        "Select EOG components to include in hierarchical multiple linear regression:",
                        P_bool("wordWrap", True),
                    ),
                    0,
                    0,
                ),
                (gratton, 1, 0),
                (vspacer(), 2, 0),
            ],
            vspacing=3,
        ),
    )


def calibration_tab():
    def trials_row(label_name, text, edit):
        return hbox(
            [
                label(label_name, text),
                hspacer(),
                widget("QLineEdit", edit, P_size("minimumSize", 120, 0), P_size("maximumSize", 120, 16777215)),
            ]
        )

    box13 = widget(
        "QGroupBox",
        "groupBox_13",
        P_bool("enabled", False),
        P_str("title", ""),
        layout=grid(
            [
                (trials_row("label_78", "HEOG+VEOG calibration trials in conditions:",
                            "ERPERF_HEOGCalibTrialsCombo"), 0, 0),
                (trials_row("label_171", "REOG-calibration trials in condition:",
                            "ERPERF_REOGCalibTrialsCombo"), 1, 0),
            ],
            margins=(26, None, None, None),
        ),
    )
    return tab(
        "tab_2",
        "Calibration",
        grid(
            [
                (radio("ERPERF_useExpDataCalib", "Use a&ll trials in current data file for calibration", True), 0, 0),
                (radio("ERPERF_useCalibTrials",
                       "Use averaged calibration trials in current data file (&RAAA-procedure):"), 1, 0),
                (box13, 2, 0),
                (radio("ERPERF_useCalibFromDatabase", "U&se coefficients in database"), 3, 0),
                (vspacer(), 4, 0),
            ],
            vspacing=3,
        ),
    )


def reject_group(name, title, first, first_text, second, second_text):
    return widget(
        "QGroupBox",
        name,
        P_str("title", title),
        P_bool("checkable", False),
        layout=grid(
            [
                (radio(first, first_text, True), 0, 0),
                (hspacer(), 0, 1),
                (radio(second, second_text), 1, 0),
                (hspacer(), 1, 1),
            ]
        ),
    )


def eye_tab():
    regression = widget(
        "QWidget",
        "regressionPage",
        layout=grid(
            [
                (
                    widget(
                        "QTabWidget",
                        "tabWidget",
                        P_bool("enabled", False),
                        P_num("currentIndex", 0),
                        P_bool("usesScrollButtons", False),
                        children=[components_tab(), calibration_tab()],
                    ),
                    1,
                    0,
                )
            ],
            margins=(0, 0, 0, 0),
        ),
    )
    ica_calc = widget(
        "QWidget",
        "icaCalcPage",
        layout=grid(
            [
                (reject_group("ERPERF_eyeCorrICARejectTrialsGroup", "Reject trials before ICA:",
                              "ERPERF_eyeCorrICAAutoRejectTrials",
                              "autoreject tr&ials (based on joint probability as in EEGLAB)",
                              "ERPERF_eyeCorrICARejectTrialsManually",
                              "re&ject manually selected trials "), 0, 0),
                (reject_group("ERPERF_eyeCorrICARejectChannelsGroup", "Reject channels before ICA:",
                              "ERPERF_eyeCorrICAAutoRejectChannels",
                              "auto&reject channels (based on joint probability as in EEGLAB)",
                              "ERPERF_eyeCorrICARejectChannelsManually",
                              "reject manually selected c&hannels "), 1, 0),
                (vspacer(), 2, 0),
            ],
            margins=(18, None, None, None),
        ),
    )
    ica_subtract = widget(
        "QWidget",
        "icaSubtractPage",
        layout=grid(
            [
                (reject_group("ERPERF_eyeCorrICARejectComponentsGroup", "Reject components after ICA:",
                              "ERPERF_eyeCorrICAAutoRejectComponents",
                              "auto&reject components (based on correlation with template)",
                              "ERPERF_eyeCorrICARejectComponentsManually",
                              "re&ject manually selected components "), 0, 0),
                (vspacer(), 1, 0),
            ],
            margins=(18, None, None, None),
        ),
    )
    stack = widget(
        "QStackedWidget",
        "algorithmStackedWidget",
        P_bool("enabled", False),
        P_num("currentIndex", 0),
        children=[regression, ica_calc, ica_subtract],
    )
    algorithm_row = hbox(
        [
            fixed_indent(11),
            label("label_220", "Correction algorithm:", P_bool("enabled", False)),
            widget(
                "QComboBox",
                "ERPERF_eyeCorrAlgorithmCombo",
                P_bool("enabled", False),
                P_size("minimumSize", 220, 0),
                items=[
                    "multiple linear regression",
                    "EEGLAB ICA  (calculate components)",
                    "EEGLAB ICA (remove components)",
                ],
            ),
            hspacer(),
        ]
    )
    w14 = widget(
        "QWidget",
        "widget_14",
        P_bool("enabled", False),
        native=True,
        layout=grid(
            [
                (algorithm_row, 0, 1, 1, 2),
                (stack, 1, 2),
                (spacer("v", "Expanding", 1, 543), 2, 2),
                (spacer("v", "Expanding", 20, 40), 3, 2),
            ],
            hspacing=0,
            margins=(0, 0, 0, 0),
        ),
    )
    w4 = widget(
        "QWidget",
        "widget_4",
        P_bool("enabled", False),
        native=True,
        layout=hbox(
            [
                radio("ERPERF_occularDoCorrection", "&Correct occular artefacts    "),
                radio("ERPERF_occularDoNotCorrect", "&Do not correct occular artefacts   ", True),
                hspacer(),
            ],
            margins=(0, 0, 0, 0),
        ),
    )
    return tab(
        "eyeTab",
        "Occular",
        grid(
            [
                (tab_head("ERPERF_EyePageIcon", ":/Resource/EyeMov_60.png",
                          "ERPERF_EyePageTitle", "Ocular correction"), 0, 0),
                (hline("line_29"), 1, 0),
                (radio("ERPERF_occularPromptForSettingsRadio", "&Prompt for settings", True), 2, 0),
                (radio("ERPERF_occularUseTheSettingsRadio", "&Use the settings:"), 3, 0),
                (hbox([fixed_indent(11), w4]), 4, 0),
                (w14, 5, 0),
            ]
        ),
        icon=":/Resource/EyeMov_60.png",
    )


# ---------------------------------------------------------------------------------------------
# Tab "Artefacts"


def artefacts_tab():
    dis = P_bool("enabled", False)
    window = widget(
        "QGroupBox",
        "groupBox_14",
        P_bool("enabled", False),
        P_str("title", "Epoch window"),
        layout=grid(
            [
                (row(radio("ERPERF_useTotalIntervalArtefactsRadio",
                           "Use total &interval for parameter calculation", True)), 0, 0),
                (
                    row(
                        radio("ERPERF_useOnlyArtefactsRadio", "U&se only: "),
                        label("ERPERF_useOnlyPreTrigLabel", "Pretrigger [pts]:", dis),
                        spin("ERPERF_useOnlyPreTrigEdit", 0, 100000, 25, enabled=False),
                        label("ERPERF_useOnlyPostTrigLabel", "Posttrigger [pts]:", P_bool("enabled", False)),
                        spin("ERPERF_useOnlyPostTrigEdit", 0, 100000, 100, accelerated=True, enabled=False),
                    ),
                    1,
                    0,
                ),
            ],
            vspacing=1,
        ),
    )

    def indented(*things):
        return hbox(list(things) + [hspacer()], margins=(32, None, None, None))

    params = widget(
        "QGroupBox",
        "groupBox_16",
        P_bool("enabled", False),
        P_str("title", "Artefact parameters"),
        layout=grid(
            [
                (row(check("ERPERF_calcWithoutARCheck",
                           "Calculate parameters without average reference.   ", True, enabled=False)), 0, 0),
                (hline("line_65"), 1, 0),
                (row(check("ERPERF_calcWithARCheck", "Calculate parameters with average reference.", True)), 2, 0),
                (
                    indented(
                        check("ERPERF_findBadChanCheck", "Quick find bad channels", True, enabled=False),
                        label("ERPERF_findBadChanStdFacLabel", "Exclusion criterion [SD]:"),
                        dspin("ERPERF_findBadChanStdFacEdit", 1, 0, 10, 0.1, 2.0, accelerated=True),
                    ),
                    3,
                    0,
                ),
                (
                    indented(
                        label("label_174", ""),
                        check("ERPERF_findBadChanParamAbsCheck", "Maximum absolute amplitude", True),
                        check("ERPERF_findBadChanParamStdCheck", "Standard deviation", True),
                        check("ERPERF_findBadChanParamTransCheck", "Gradient", True),
                    ),
                    4,
                    0,
                ),
                (
                    indented(
                        check("ERPERF_findBadTrialsCheck", "Quick find bad trials", True, enabled=False),
                        label("ERPERF_findBadTrialsStdFacLabel", "Exclusion criterion [SD]:"),
                        dspin("ERPERF_findBadTrialsStdFacEdit", 1, 0, 10, 0.1, 2.5, accelerated=True),
                    ),
                    5,
                    0,
                ),
                (
                    indented(
                        label("label_175", ""),
                        check("ERPERF_findBadTrialsParamAbsCheck", "Maximum absolute amplitude", True),
                        check("ERPERF_findBadTrialsParamStdCheck", "Standard deviation", True),
                        check("ERPERF_findBadTrialsParamTransCheck", "Gradient", True),
                    ),
                    6,
                    0,
                ),
            ],
            vspacing=1,
        ),
    )
    note = label(
        "label_80",
        "Artefact detection in VORNA (Qt version) works on a statistical basis, excluding outlier "
        "channels and trials. The outlier exclusion can use different parameters, depending on your "
        "choice here below. Select artefact parameters to calculate and the relevant epoch window and "
        "press OK.",
        P_bool("enabled", False),
        P_size("maximumSize", 16777215, 200),
        P_bool("wordWrap", True),
    )
    return tab(
        "artefactsTab",
        "Artefacts",
        grid(
            [
                (tab_head("ERPERF_ArtefactsPageIcon", ":/Resource/Artefact_60.xpm",
                          "ERPERF_ArtefactParametersTitle", "Artefact parameter calculation"), 0, 0),
                (hline("line_31"), 1, 0),
                (radio("ERPERF_artefactsPromptForSettingsRadio", "&Prompt for settings", True), 2, 0),
                (radio("ERPERF_artefactsUseTheSettingsRadio", "&Use the settings:"), 3, 0),
                (hbox([fixed_indent(30), note]), 4, 0),
                (hline("line_24"), 7, 0),
                (hbox([fixed_indent(11), window]), 8, 0),
                (hbox([fixed_indent(11), params]), 9, 0),
                (vspacer(), 10, 0),
            ],
            vspacing=4,
        ),
        icon=":/Resource/Artefact_60.xpm",
    )


# ---------------------------------------------------------------------------------------------
# Tab "Threshold && Averaging"


def threshold_tab():
    dis = P_bool("enabled", False)

    def indented(*things):
        return hbox([fixed_indent(15)] + list(things) + [hspacer()])

    auto = widget(
        "QWidget",
        "ERPERF_automaticThresholdWidget",
        P_bool("enabled", False),
        native=True,
        layout=grid(
            [
                (
                    indented(
                        label("ERPERF_automaticThresholdStdExponentLabel", "Std. exponent:", dis),
                        dspin("ERPERF_automaticThresholdStdExponentSpin", 3, 0.01, 1, 0.001, 0.25,
                              accelerated=True, enabled=False),
                        label("ERPERF_automaticThresholdSdFacLabel", "Std. fac.:", P_bool("enabled", False)),
                        dspin("ERPERF_automaticThresholdStdFacSpin", 1, 0.2, 10, 0.1, 3.0, enabled=False),
                    ),
                    0,
                    0,
                ),
                (
                    indented(
                        check("ERPERF_automaticThresholdAbsoluteCheck", "Maximal absolute amplitude", True,
                              enabled=False),
                        check("ERPERF_automaticThresholdMaxStdCheck", "Maximal standard deviation", True,
                              enabled=False),
                    ),
                    1,
                    0,
                ),
                (
                    indented(
                        check("ERPERF_automaticThresholdGradientCheck", "Maximal absolute gradient",
                              enabled=False),
                        check("ERPERF_automaticThresholdMinStdCheck", "Minimal standard deviation",
                              enabled=False),
                    ),
                    2,
                    0,
                ),
                (indented(check("ERPERF_automaticThresholdFlatCheck", "Flat indicator", enabled=False)), 3, 0),
                (spacer("v", "Fixed", 20, 30), 4, 0),
            ],
            vspacing=3,
        ),
    )
    choice = widget(
        "QWidget",
        "widget_3",
        native=True,
        layout=grid(
            [
                (radio("ERPERF_stopForThresholdRadio", "&Stop for manual artefact threshold", True), 0, 0),
                (radio("ERPERF_automaticThresholdRadio", "Set threshold automatically &using the settings:"), 1, 0),
            ],
            hspacing=1,
            vspacing=3,
            margins=(0, 0, None, None),
        ),
    )
    return tab(
        "thresholdTab",
        "Threshold && Averaging",
        grid(
            [
                (tab_head("ERPERF_tresholdPageTitleIcon", ":/Resource/EditAEM_60.png",
                          "ERPERF_thresholdPageTitleLabel", "Artefact threshold"), 0, 0),
                (hline("line_32"), 1, 0),
                (choice, 2, 0),
                (auto, 3, 0),
                (tab_head("ERPERF_averagingPageTitleIcon", ":/Resource/OptionBrowse2dLineStyle_22.xpm",
                          "ERPERF_averagingPageTitleLabel", "Averaging"), 4, 0),
                (hline("line_33"), 5, 0),
                (hbox([fixed_indent(15),
                       check("ERPERF_avgSaveAppCheck", "Save approximated trials in APP files", True),
                       hspacer()]), 7, 0),
                (vspacer(), 8, 0),
            ],
            vspacing=3,
        ),
        icon=":/Resource/EditAEM_60.png",
    )


# ---------------------------------------------------------------------------------------------
# Tab "MiscPage": the hidden texts of the four designed filters.


def misc_page():
    entries = []
    for kind in ("LowPass", "HighPass", "StopBand", "PassBand"):
        for box in pages.hidden_filter_rows(NAMES, "ERPERF_" + kind):
            entries.append((box, len(entries), 0))
    entries += [(hspacer(), 8, 0), (hspacer(), 9, 0), (vspacer(), 10, 0)]
    return widget("QWidget", "invisibleTab", layout=grid(entries), attrs=[attr("title", string("MiscPage"))])


def page():
    tabs = widget(
        "QTabWidget",
        "ERPERFTabWidget",
        P_font(12),
        P_enum("tabPosition", "QTabWidget::North"),
        P_enum("tabShape", "QTabWidget::Rounded"),
        P_num("currentIndex", 1),
        P_bool("usesScrollButtons", True),
        P_bool("documentMode", False),
        P_bool("movable", True),
        children=[general_tab(), filter_tab(), epoch_tab(), eye_tab(), artefacts_tab(), threshold_tab(),
                  misc_page()],
    )
    return widget(
        "QWidget",
        "erperfOptions",
        layout=grid(
            [
                (label("label_26", "", P_pixmap(":/Resource/AnalysisType_ERP.png")), 0, 0),
                (label("label_25", "ERP/ERF", P_policy("Preferred", "Preferred", 1, 0)), 0, 1),
                (hline("line_13"), 1, 0, 1, 2),
                (tabs, 2, 0, 1, 2),
                (vspacer(), 3, 0, 1, 2),
            ]
        ),
    )


# Enabling links (sender toggled(bool) to each receiver's setEnabled(bool)) in the order the form
# makes them; the ocular block comes later among the form's connections.
LINKS = [
    ("ERPERF_useOnlyEventsRadio", ["ERPERF_useOnlyEventsEdit"]),
    ("ERPERF_epochsUseTheSettingsRadio", ["widget_2"]),
    ("ERPERF_automaticThresholdRadio", [
        "ERPERF_automaticThresholdWidget", "ERPERF_automaticThresholdStdExponentSpin",
        "ERPERF_automaticThresholdStdExponentLabel", "ERPERF_automaticThresholdSdFacLabel",
        "ERPERF_automaticThresholdStdFacSpin", "ERPERF_automaticThresholdAbsoluteCheck",
        "ERPERF_automaticThresholdMaxStdCheck", "ERPERF_automaticThresholdGradientCheck",
        "ERPERF_automaticThresholdMinStdCheck", "ERPERF_automaticThresholdFlatCheck"]),
    ("ERPERF_subdivideEventsCheck", ["ERPERF_NPartsEdit"]),
    ("ERPERF_occularUseTheSettingsRadio", ["widget_4", "tabWidget", "ERPERF_useGrattonColes"]),
    ("ERPERF_artefactsUseTheSettingsRadio", ["groupBox_16", "label_80", "groupBox_14"]),
    ("ERPERF_RadialGroup", ["ERPERF_REOGGroupRight", "ERPERF_REOGGroupLeft"]),
    ("ERPERF_useCalibTrials", ["groupBox_13"]),
    ("ERPERF_REOGRefLabel", ["ERPERF_REOGRefEdit"]),
    ("ERPERF_calcWithARCheck", [
        "ERPERF_findBadChanParamAbsCheck", "ERPERF_findBadChanStdFacLabel",
        "ERPERF_findBadChanStdFacEdit", "ERPERF_findBadChanParamStdCheck",
        "ERPERF_findBadChanParamTransCheck", "ERPERF_findBadTrialsParamAbsCheck",
        "ERPERF_findBadTrialsParamStdCheck", "ERPERF_findBadTrialsStdFacLabel",
        "ERPERF_findBadTrialsStdFacEdit", "ERPERF_findBadTrialsParamTransCheck"]),
    ("ERPERF_useOnlyArtefactsRadio", [
        "ERPERF_useOnlyPreTrigLabel", "ERPERF_useOnlyPreTrigEdit", "ERPERF_useOnlyPostTrigLabel",
        "ERPERF_useOnlyPostTrigEdit"]),
]
# The artefact window follows the epoch's trigger counts, one way.
TRIGGER_COPIES = [
    ("ERPERF_PreTrigEdit", "valueChanged(int)", "ERPERF_useOnlyPreTrigEdit", "setValue(int)"),
    ("ERPERF_PostTrigEdit", "valueChanged(int)", "ERPERF_useOnlyPostTrigEdit", "setValue(int)"),
]
LINKS_AFTER_COPIES = [
    ("ERPERF_ignoreRAAACalibrationTrials", ["ERPERF_ignoreEventsEdit"]),
    ("ERPERF_continueWithNextFileAfterCheck", ["ERPERF_continueWithNextFileAfterCombo"]),
    ("ERPERF_filterUseTheSettingsRadio", [
        "groupBox_12", "ERPERF_FilterKeepIntermediateFilesCheck", "FilterTypeTab", "groupBox_18"]),
]
OCULAR_LINKS = [
    ("ERPERF_occularDoCorrection", ["widget_14", "tabWidget", "algorithmStackedWidget"]),
    ("ERPERF_occularUseTheSettingsRadio", ["label_220", "ERPERF_eyeCorrAlgorithmCombo"]),
    ("ERPERF_filterUseTheSettingsRadio", ["groupBox_23"]),
]
OCULAR_OTHER = [
    ("ERPERF_eyeCorrAlgorithmCombo", "currentIndexChanged(int)", "algorithmStackedWidget",
     "setCurrentIndex(int)"),
]


def main():
    form = pages.FORM.read_text()
    form = pages.replace_block(form, "stack page 5: erperfOptions", "end of stack page 5:", [page()])
    form = pages.replace_block(
        form,
        "connections: ERP/ERF page: event",
        "end of connections: ERP/ERF page: event",
        pages.connections(LINKS, TRIGGER_COPIES) + pages.connections(LINKS_AFTER_COPIES),
    )
    form = pages.replace_block(
        form,
        "connections: ERP/ERF page: ocular correction",
        "end of connections: ERP/ERF page: ocular correction",
        pages.connections(OCULAR_LINKS, OCULAR_OTHER),
    )
    pages.FORM.write_text(form)


if __name__ == "__main__":
    main()
