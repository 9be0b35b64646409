#!/usr/bin/python3
"""Writes the average view's 3D map sub-pages of the study configuration form (qvornaoptions.ui):
colouring, statistics thresholds, head model and positioning, and the enable links of the
statistics and colour-mode buttons.

It reuses the builders of make_qvornaoptions_pages.py and, like that script, replaces only the
blocks between its marker comments in the form:

    <!-- ===== average view sub-page 3: ... ===== -->  ...  (to sub-page 6)
    <!-- ===== connections: average view statistics values and colour modes ===== -->  ...

and leaves everything else of the form as it stands. The .ui it writes is committed and is what
the build compiles; the build does not run this script. Run with Debian's Python from anywhere:
    /usr/bin/python3 app/dialogs/make_qvornaoptions_averagemaps.py
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_qvornaoptions_pages as pages  # noqa: E402
from make_qvornaoptions_pages import (  # noqa: E402
    el,
    item,
    label,
    layout,
    p_bool,
    p_double,
    p_enum,
    p_font,
    p_num,
    p_pixmap,
    p_policy,
    p_set,
    p_size,
    p_string,
    prop,
    widget,
)

F12 = p_font(12)
QRC = pages.QRC
_spacers = [0]


def spacer(horizontal=True, w=40, h=20, size_type=None):
    _spacers[0] += 1
    return pages.spacer("avMapsSpacer_%d" % _spacers[0], horizontal, w, h, size_type)


def expanding(w=40, h=20):
    return spacer(True, w, h, "Expanding")


def vfill():
    return spacer(False, 20, 40, "Expanding")


def iconset(path):
    e = el("iconset", {"resource": QRC}, [el("normaloff", text=":/Resource/" + path)])
    e.text = ":/Resource/" + path
    return e


def p_icon(path):
    return prop("icon", iconset(path))


def tips(text):
    """Tool tip, status tip and what's-this help: the same text."""
    return [p_string("toolTip", text), p_string("statusTip", text), p_string("whatsThis", text)]


def hline(name):
    return pages.stretched_line(name)


def caption(name, text, props=(), capped=True):
    """A caption label in the 12-point font; those of the colouring and statistics pages are at
    most 17 pixels high."""
    extra = [p_size("maximumSize", 16777215, 17)] if capped else []
    return label(name, text, list(props) + extra + [F12])


def right_caption(name, text, enabled=False):
    props = [] if enabled else [pages.disabled()]
    return widget(
        "QLabel",
        name,
        props
        + [p_size("maximumSize", 16777215, 17), F12, p_string("text", text),
           p_set("alignment", "Qt::AlignRight|Qt::AlignTrailing|Qt::AlignVCenter")],
    )


def hbox(name, entries, spacing=None):
    props = [p_num("spacing", spacing)] if spacing is not None else []
    return layout("QHBoxLayout", name, props, [item(e) for e in entries])


def header(box, icon_name, pixmap, title_name, title):
    return hbox(
        box,
        [
            widget(
                "QLabel",
                icon_name,
                [p_size("maximumSize", 32, 32), p_string("text", ""), p_pixmap(pixmap),
                 p_bool("scaledContents", True)],
            ),
            label(title_name, title, [F12]),
            expanding(),
        ],
    )


def sub_page(name, grid, rows):
    """A sub-page: one grid column, a row each, a vertical spacer last."""
    items = [item(r, i, 0) for i, r in enumerate(rows)]
    items.append(item(vfill(), len(rows), 0))
    return widget("QWidget", name, children=[layout("QGridLayout", grid, items=items)])


def mode_button(name, icon, checked, tip):
    return widget(
        "QToolButton",
        name,
        [p_size("maximumSize", 20, 20)]
        + tips(tip)
        + [p_string("text", "..."), p_icon(icon), p_size("iconSize", 16, 16),
           p_bool("checkable", True), p_bool("checked", checked), p_bool("autoRaise", False)],
    )


def combo(name, min_w, max_w, max_h, icon_size, entries, tip):
    items = [
        el("item", children=[p_string("text", text), p_icon(icon)]) for icon, text in entries
    ]
    return widget(
        "QComboBox",
        name,
        [p_size("minimumSize", min_w, 0), p_size("maximumSize", max_w, max_h), F12]
        + tips(tip)
        + [p_size("iconSize", *icon_size)],
        children=items,
    )


def dspin(name, minimum, maximum, step, decimals, value, enabled=True, accelerated=True,
          props=(), tip=None, symbols=False):
    out = [] if enabled else [pages.disabled()]
    out += list(props) + [F12]
    if tip:
        out += tips(tip)
    if symbols:
        out.append(p_enum("buttonSymbols", "QAbstractSpinBox::UpDownArrows"))
    if accelerated:
        out.append(p_bool("accelerated", True))
    out += [p_num("decimals", decimals), p_double("minimum", minimum), p_double("maximum", maximum),
            p_double("singleStep", step), p_double("value", value)]
    return widget("QDoubleSpinBox", name, out)


# ---------------------------------------------------------------------------------------------
# Sub-page 3: rendering and colouring.

RENDER_TYPES = [
    ("rendertype1_32.xpm", "    Areas with contour"),
    ("rendertype2_32.xpm", "    Smooth transitions"),
    ("rendertype3_32.xpm", "    Areas without contour"),
    ("rendertype4_32.xpm", "    Coloured wireframe"),
    ("rendertype5_32.xpm", "     Wireframe"),
]
# Item i is map i of the plots' colour-map table, and the index stored.
COLOUR_MAPS = [
    ("colormap%d_32.xpm" % (i + 1), text)
    for i, text in enumerate(
        ["    Jet", "    Galaxy", "    Hot", "    Winter", "    Sahara", "    Gray", "    Bone",
         "     Significance"]
    )
]


def colouring_page():
    mode_row = hbox(
        "hboxLayout68",
        [
            caption("label_141", "Mode:", [p_policy("Maximum", "Preferred")]),
            expanding(3, 20),
            combo("renderTypeCombo", 20, 250, 26, (32, 16), RENDER_TYPES, "select 3d render style"),
        ],
    )
    map_row = hbox(
        "hboxLayout69",
        [
            caption("label_142", "Colormap:", [p_policy("Maximum", "Preferred")]),
            expanding(3, 20),
            # At most 170 wide, not 156: beside its 32-pixel pictures 156 cut "Significance".
            combo("colormapButton", 20, 170, 24, (32, 9), COLOUR_MAPS, "select 3d colormap"),
            caption("label_143", "Flip:"),
            mode_button("flipcolormapButton", "flipcolormap_16.xpm", False, "flip colormap"),
        ],
    )
    ncolor = widget(
        "QSpinBox",
        "ncolorEdit",
        [p_size("maximumSize", 79, 16777215), F12, p_bool("accelerated", True),
         p_num("minimum", 1), p_num("maximum", 250), p_num("singleStep", 1), p_num("value", 20)],
    )
    ncolor_row = hbox(
        "hboxLayout70",
        [
            mode_button("ncolorButton", "ncolor_16.xpm", True, "activate 'colors by amplitude'-mode"),
            expanding(),
            caption("NColorLabel", "Use N colors:"),
            ncolor,
        ],
    )
    amp_row = hbox(
        "hboxLayout71",
        [
            mode_button("colorbyampButton", "ampbycolor_16.xpm", False, "activate 'n colors'-mode"),
            expanding(),
            caption("ColorByAmpLabel", "Use 1 color / amp:"),
            # At most 150 wide, not 79: 79 pixels cut every amplitude from 10 up.
            dspin("colorbyampEdit", 0.0001, 1000000, 0.0001, 4, 0.5, enabled=False,
                  props=[p_size("maximumSize", 150, 20)], tip="enter amplitude per color",
                  symbols=True),
        ],
    )
    return sub_page(
        "viewAverageOptionsStackedWidgetPage3",
        "gridLayout31",
        [
            header("hboxLayout72", "label_151", "OptionBrowse3dColoring_22.xpm", "lineColorLabel_8",
                   "3d coloring:"),
            hline("line_42"),
            mode_row,
            map_row,
            hline("line_35"),
            ncolor_row,
            hline("line_36"),
            amp_row,
        ],
    )


# ---------------------------------------------------------------------------------------------
# Sub-page 4: statistics thresholds.

QUICK_P = [
    ("pvalueButtonPM90", "\u00b190", False),
    ("pvalueButtonPM95", "\u00b195", True),
    ("pvalueButtonPM99", "\u00b199", False),
    ("pvalueButtonP90", "+90", False),
    ("pvalueButtonP95", "+95", False),
    ("pvalueButtonP99", "+99", False),
]


def lock_button(name):
    return widget(
        "QToolButton",
        name,
        [pages.disabled(), p_size("maximumSize", 20, 16777215), p_string("text", "..."),
         p_icon("lockedproportions.xpm"), p_size("iconSize", 11, 24), p_bool("checkable", True),
         p_bool("autoRaise", True)],
    )


def check(name, text):
    return widget(
        "QCheckBox",
        name,
        [pages.disabled(), F12, p_enum("layoutDirection", "Qt::LeftToRight"), p_string("text", text),
         p_bool("checked", False)],
    )


def threshold_block(name, cells):
    """Two rows of a mode button, bounds and a lock spanning both; column 1 a spacer."""
    items = [item(w, r, c, rs, None) for w, r, c, rs in cells]
    items.insert(1, item(expanding(), 0, 1))
    items.insert(2, item(expanding(), 1, 1))
    return layout("QGridLayout", name, [p_num("spacing", 2)], items)


def statistics_page():
    quick = [expanding(200, 20)]
    for i, (name, text, checked) in enumerate(QUICK_P):
        if i:
            quick.append(spacer(True, 3, 20, "Fixed"))
        quick.append(widget(
            "QPushButton",
            name,
            [p_size("minimumSize", 30, 0), p_string("text", text), p_bool("checkable", True),
             p_bool("checked", checked)],
        ))
    df1 = hbox(
        "hboxLayout74",
        [
            caption("df1Label", "Df 1:", [pages.disabled()]),
            dspin("df1Spin", 0, 2000, 0.01, 3, 1, enabled=False, tip="enter lower alpha"),
            expanding(),
            widget(
                "QLabel",
                "pcolorCoverRangeLabel",
                [p_size("maximumSize", 66, 17), p_font(9), p_string("text", ""),
                 p_enum("textFormat", "Qt::PlainText"), p_pixmap("PColorDropRange_120.xpm"),
                 p_bool("scaledContents", True)],
            ),
            dspin("pcolorCoverRangeSpin", 0, 1, 0.001, 3, 0.1, enabled=False,
                  tip="enter percentage covered"),
        ],
        spacing=1,
    )
    df2 = hbox(
        "hboxLayout75",
        [
            caption("df2Label", "Df 2:", [pages.disabled()]),
            dspin("df2Spin", 0, 2000, 0.01, 3, 20, enabled=False, tip="enter upper alpha"),
            expanding(),
            caption("tEdgeWidthLabel", "edge width:  ", [pages.disabled()]),
            dspin("tEdgeWidthSpin", 0, 10, 0.001, 3, 0.5, enabled=False, tip="enter lower alpha"),
        ],
        spacing=1,
    )
    p_block = threshold_block("gridLayout33", [
        (mode_button("pvalueButton", "pvalues_16.xpm", False, "activate 'p-value'-mode"), 0, 0, None),
        (check("pvalueUpperCheck", "upper 1:"), 0, 2, None),
        (dspin("pvalueUpperMinSpin", 0, 1, 0.0001, 4, 0.95, False, tip="enter lower alpha"), 0, 3, None),
        (right_caption("upperMaxPLabel", "  upper 2:"), 0, 4, None),
        (dspin("pvalueUpperMaxSpin", 0, 1, 0.0001, 4, 1, False, tip="enter upper alpha"), 0, 5, None),
        (lock_button("lockedPProportionsButton"), 0, 6, 2),
        (check("pvalueLowerCheck", "lower 1:"), 1, 2, None),
        (dspin("pvalueLowerMinSpin", -1, 0, 0.0001, 4, -0.95, False, tip="enter lower alpha"), 1, 3, None),
        (right_caption("lowerMaxPLabel", "  lower 2:"), 1, 4, None),
        (dspin("pvalueLowerMaxSpin", -1, 0, 0.0001, 4, -1, False, tip="enter upper alpha"), 1, 5, None),
    ])
    t_block = threshold_block("gridLayout34", [
        (mode_button("tvalueButton", "tvalues_16.xpm", False, "activate 'p-value'-mode"), 0, 0, None),
        (right_caption("upperMinTLabel", "upper 1:"), 0, 2, None),
        (dspin("upperMinTSpin", 0, 100, 0.01, 3, 1.725, False, tip="enter lower alpha"), 0, 3, None),
        (right_caption("upperMaxTLabel", "upper 2:"), 0, 4, None),
        (dspin("upperMaxTSpin", 0, 100, 0.01, 3, 10, False, tip="enter upper alpha"), 0, 5, None),
        (lock_button("lockedProportionsButton"), 0, 6, 2),
        (right_caption("lowerMinTLabel", "lower 1:"), 1, 2, None),
        (dspin("lowerMinTSpin", -100, 0, 0.01, 3, -1.725, False, tip="enter lower alpha"), 1, 3, None),
        (right_caption("lowerMaxTLabel", "lower 2:"), 1, 4, None),
        (dspin("lowerMaxTSpin", -100, 0, 0.01, 3, -10, False, tip="enter upper alpha"), 1, 5, None),
    ])
    f_row = hbox(
        "hboxLayout76",
        [
            mode_button("fvalueButton", "fvalues_16.xpm", False, "activate 'p-value'-mode"),
            expanding(60, 20),
            right_caption("lowerMinFLabel", "lower:"),
            dspin("lowerFSpin", 0, 2000, 0.01, 3, 1.725, False, tip="enter lower alpha"),
            right_caption("lowerMaxFLabel", "upper:"),
            dspin("upperFSpin", 0, 2000, 0.01, 3, 10, False, tip="enter upper alpha"),
        ],
        spacing=2,
    )
    return sub_page(
        "viewAverageOptionsStackedWidgetPage4",
        "gridLayout32",
        [
            header("hboxLayout77", "label_152", "OptionBrowse3dStats_22.xpm", "lineColorLabel_14",
                   "3d stats:"),
            hline("line_43"),
            hbox("hboxLayout73", quick),
            df1,
            df2,
            hline("line_37"),
            p_block,
            hline("line_38"),
            t_block,
            hline("line_39"),
            f_row,
        ],
    )


# ---------------------------------------------------------------------------------------------
# Sub-page 5: head model.

HEAD_MODELS = [
    ("StandardHead_60.png", "standard head"),
    ("StandardBrain_60.png", "standard brain"),
    ("SmoothedBrain_60.png", "smoothed brain"),
    ("HeadNeck_60.png", "head with neck"),
    ("BrainC_60.png", "brain with cerebellum"),
    ("BrainCSmooth_60.png", "smoothed brain with cerebellum"),
]


def model_page():
    models = widget(
        "QComboBox",
        "renderModelCombo",
        [p_size("minimumSize", 83, 0), p_size("maximumSize", 16777215, 26), F12],
        children=[el("item", children=[p_string("text", t), p_icon(i)]) for i, t in HEAD_MODELS],
    )
    return sub_page(
        "viewAverageOptionsStackedWidgetPage5",
        "gridLayout35",
        [
            header("hboxLayout79", "label_153", "OptionBrowse3dHeadModel_22.xpm", "lineColorLabel_9",
                   "head model:"),
            hline("line_44"),
            # The spacer asks for 40 pixels, not 282: asking for 282 squeezed the model names.
            hbox("hboxLayout78", [caption("lineColorLabel_24", "Model:", capped=False),
                                  expanding(40, 19), models]),
            hbox("hboxLayout80", [caption("modelyoffsetLabel_2", "Planar projection:", capped=False),
                                  expanding(),
                                  widget("QToolButton", "planarProjectionButton", [p_string("text", "...")])]),
        ],
    )


# ---------------------------------------------------------------------------------------------
# Sub-page 6: placement of model and sensors, camera. No spacers in its rows.

POSITION_ROWS = [
    # box, caption, text, picture label, picture, spin, range, step, decimals, initial, accelerated
    ("hboxLayout81", "modelyoffsetLabel", "Model y offset:", "headposyLabel", "headposhorizontal_16.xpm",
     "modelYOffsetSpin", (-0.2, 0.2), 0.001, 3, 0, True),
    ("hboxLayout82", "modelzoffsetLabel", "Model z offset:", "headposzLabel", "headposvertical_16.xpm",
     "modelZOffsetSpin", (-0.2, 0.2), 0.001, 3, 0, True),
    ("hboxLayout83", "modelxrotLabel", "Model x rotation:", "headrotxLabel", "headposrotateX_16.xpm",
     "modelXRotSpin", (-80, 80), 1, 0, 0, False),
    ("hboxLayout84", "modelThetaScalingLabel", "Sensor theta scaling:", "modelThetaScalingIcon",
     "headposphiscaling_16.xpm", "modelThetaScalingSpin", (0, 2), 0.01, 3, 1, True),
    ("_13", "modelThetaScalingLabel_3", "Sensor x stretch:", "modelPhiScalingIcon", "headposxstretch_16.png",
     "modelXStretchSpin", (0.01, 20), 0.01, 3, 1, True),
]


def position_spin(name, bounds, step, decimals, value, accelerated):
    return dspin(name, bounds[0], bounds[1], step, decimals, value, accelerated=accelerated,
                 props=[p_size("maximumSize", 109, 20)])


def position_page():
    rows = [
        header("hboxLayout86", "label_154", "OptionBrowse3dPositioning_22.png", "lineColorLabel_10",
               "Positioning:"),
        hline("line_45"),
    ]
    for box, cap, text, pic, picture, spin, bounds, step, decimals, value, acc in POSITION_ROWS:
        rows.append(hbox(box, [
            caption(cap, text, capped=False),
            widget("QLabel", pic, [p_size("minimumSize", 20, 20), p_size("maximumSize", 20, 20),
                                   p_font(6), p_string("text", ""), p_pixmap(picture)]),
            position_spin(spin, bounds, step, decimals, value, acc),
        ]))
    rows.append(hbox("hboxLayout85", [
        caption("apploToSensorconfigLabel", "Apply transform to sensor configuration:", capped=False),
        widget("QToolButton", "apploToSensorconfigButton",
               [p_string("text", "..."), p_icon("TransformToSensorConfig_60.xpm"), p_size("iconSize", 30, 30)]),
    ]))
    rows.append(spacer(False, 20, 15, "Fixed"))
    rows.append(hline("line_66"))
    rows.append(hbox("_12", [
        caption("modelThetaScalingLabel_2", "Camera field of view  [degrees]", capped=False),
        position_spin("cameraFieldOfViewSpin", (1, 90), 0.01, 2, 4.8, True),
    ]))
    return sub_page("viewAverageOptionsStackedWidgetPage6", "gridLayout36", rows)


# ---------------------------------------------------------------------------------------------
# Enable links: toggled(bool) of each sender to setEnabled(bool) of its receivers, in order.

LINKS = [
    ("pvalueButton", ["pvalueUpperCheck", "pvalueLowerCheck", "lockedPProportionsButton"]),
    ("tvalueButton", ["upperMinTLabel", "lowerMinTLabel", "upperMinTSpin", "lowerMinTSpin",
                      "upperMaxTLabel", "lowerMaxTSpin", "upperMaxTSpin", "lowerMaxTLabel",
                      "lockedProportionsButton"]),
    ("fvalueButton", ["lowerMinFLabel", "lowerFSpin", "lowerMaxFLabel", "upperFSpin"]),
    ("pvalueUpperCheck", ["pvalueUpperMinSpin", "upperMaxPLabel", "pvalueUpperMaxSpin"]),
    ("pvalueLowerCheck", ["pvalueLowerMinSpin", "lowerMaxPLabel", "pvalueLowerMaxSpin"]),
    ("ncolorButton", ["NColorLabel", "ncolorEdit"]),
    ("colorbyampButton", ["ColorByAmpLabel", "colorbyampEdit"]),
]


def main():
    form = pages.FORM.read_text(encoding="utf-8")
    for number, page in ((3, colouring_page), (4, statistics_page), (5, model_page), (6, position_page)):
        form = pages.replace_block(
            form,
            "average view sub-page %d: viewAverageOptionsStackedWidgetPage%d" % (number, number),
            "end of average view sub-page %d:" % number,
            [page()],
        )
    form = pages.replace_block(
        form,
        "connections: average view statistics values and colour modes",
        "end of connections: average view statistics values and colour modes",
        pages.connections(LINKS),
    )
    pages.FORM.write_text(form, encoding="utf-8")


if __name__ == "__main__":
    main()
