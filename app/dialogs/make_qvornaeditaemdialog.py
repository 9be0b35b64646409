#!/usr/bin/python3
"""Writes the artefact editing dialog's form (qvornaeditaemdialog.ui).

The five criterion rows (sort button, framed map, tab with threshold slider and distribution
label) repeat one pattern, so the form is written from the tables below rather than by hand. The
widgets are written in the order setupUi is to create them: the criterion check boxes' row, the
file and counter rows, the threshold spin boxes' row, the approximation-threshold row, the
criterion rows (flat first, absolute last) and the approximation row, the sort-reset row with the
progress bar, the options row, then the dialog's buttons.

The OK button is not connected to accept() here: the dialog accepts only once its save has
succeeded, so the worker waiting for the weight edit file never reads a partial one.

The .ui it writes is committed and is what the build compiles; the build does not run this
script. Run with Debian's Python from anywhere:
    /usr/bin/python3 app/dialogs/make_qvornaeditaemdialog.py
"""
import pathlib
import sys
import xml.etree.ElementTree as ET

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from make_qvornaoptions_pages import (  # noqa: E402
    QRC,
    el,
    item,
    layout,
    p_bool,
    p_double,
    p_enum,
    p_num,
    p_pixmap,
    p_policy,
    p_size,
    p_string,
    prop,
    tab,
    widget,
)

FORM = HERE / "qvornaeditaemdialog.ui"
FAMILY = "Lucida Grande"
DIALOG = "QVornaEditAEMDialog"
MAX = 16777215
COLORFIELD = "colorfield_16.xpm"

_count = {}


def name(kind):
    _count[kind] = _count.get(kind, 0) + 1
    return "%s_%d" % (kind, _count[kind])


# ---------------------------------------------------------------------------------------------
# Builders.


def font(pt, bold=False, family=FAMILY):
    kids = []
    if family:
        kids.append(el("family", text=family))
    kids.append(el("pointsize", text=str(pt)))
    if bold:
        kids += [el("weight", text="700"), el("bold", text="true")]
    return prop("font", el("font", children=kids))


def hspacer(w, h, policy="Expanding"):
    return el("spacer", {"name": name("horizontalSpacer")}, [
        p_enum("orientation", "Qt::Horizontal"), p_enum("sizeType", "QSizePolicy::" + policy),
        prop("sizeHint", el("size", children=[el("width", text=str(w)), el("height", text=str(h))]), "0")])


def vspacer(w, h, policy="Expanding"):
    return el("spacer", {"name": name("verticalSpacer")}, [
        p_enum("orientation", "Qt::Vertical"), p_enum("sizeType", "QSizePolicy::" + policy),
        prop("sizeHint", el("size", children=[el("width", text=str(w)), el("height", text=str(h))]), "0")])


def margins(left, top, right, bottom):
    return [p_num("leftMargin", left), p_num("topMargin", top), p_num("rightMargin", right),
            p_num("bottomMargin", bottom)]


def hline(line_name):
    return widget("Line", line_name, [font(9), p_enum("frameShadow", "QFrame::Sunken"),
                                      p_enum("orientation", "Qt::Horizontal")])


def label(label_name, text, props=()):
    return widget("QLabel", label_name, list(props) + [p_string("text", text)])


def text_colour(red, green, blue):
    def role(r, g, b):
        colour = el("color", {"alpha": "255"}, [el("red", text=str(r)), el("green", text=str(g)), el("blue", text=str(b))])
        return el("colorrole", {"role": "WindowText"}, [el("brush", {"brushstyle": "SolidPattern"}, [colour])])

    return prop("palette", el("palette", children=[
        el("active", children=[role(red, green, blue)]),
        el("inactive", children=[role(red, green, blue)]),
        el("disabled", children=[role(128, 128, 128)]),
    ]))


def check(check_name, text, checked, props=()):
    return widget("QCheckBox", check_name, list(props) + [font(12), p_string("text", text), p_bool("checked", checked)])


def row(row_name, spacing, items, props=()):
    return layout("QHBoxLayout", row_name, [p_num("spacing", spacing)] + list(props), [item(i) for i in items])


def column(column_name, items):
    return layout("QVBoxLayout", column_name, [p_num("spacing", 0)], [item(i) for i in items])


def iconset(path):
    icon = el("iconset", {"resource": QRC}, [el("normaloff", text=":/Resource/" + path)])
    icon[0].tail = ":/Resource/" + path
    return icon


def tool_button(button_name, props):
    return widget("QToolButton", button_name, list(props) + [
        p_bool("checkable", False), p_enum("toolButtonStyle", "Qt::ToolButtonTextUnderIcon"),
        p_bool("autoRaise", False), p_enum("arrowType", "Qt::NoArrow")])


def push_button(button_name, text, props=()):
    return widget("QPushButton", button_name, list(props) + [font(13), p_string("text", text)])


def tips(tip, status=False, whats_this=False):
    out = [p_string("toolTip", tip)]
    if status:
        out.append(p_string("statusTip", tip))
    if whats_this:
        out.append(p_string("whatsThis", tip))
    return out


# ---------------------------------------------------------------------------------------------
# The criterion rows, in the order the form creates them (grid row of _24 = position + 1).

# Key, sort button, frame, map label, map picture, tab widget, tab text, page, slider, pen tab,
# and their tool tips: sort button, map label, slider, pen tab (the flat row's capitals, etc.).
CRITERIA = [
    dict(key="Flat", sort="sortButtonFlat", frame="dispEditAEMFrameFlat", map="dispEditAEMLabelFlat",
         picture="QVornaSplash1.2.png", tabs="FlatParamWidget", title="flat", page="FlatTab",
         slider="flatThresholdSlider", pen="FlatTabLabel", sort_tip="sort channels by flat parameter",
         map_tip="FLAT", slider_tip="flat", pen_tip="FLAT", map_cell=1, slider_span=4, right_spacer=3),
    dict(key="MinStd", sort="sortButtonMinStd", frame="dispEditAEMFrameMinStd", map="dispEditAEMLabelMinStd",
         picture=COLORFIELD, tabs="MinStdParamWidget", title="min. std", page="GradientTab",
         slider="minStdThresholdSlider", pen="MinStdTabLabel", sort_tip="sort channels by min. std. ",
         map_tip="MIN.STD.", slider_tip="min. std.", pen_tip="MIN.STD.", map_cell=0, slider_span=3,
         right_spacer=2),
    dict(key="Gradient", sort="sortButtonGradient", frame="dispEditAEMFrameGradient",
         map="dispEditAEMLabelGradient", picture=COLORFIELD, tabs="GradientParamWidget",
         title="max. abs. gradient", page="GradientTab_4", slider="gradientThresholdSlider",
         pen="GradientTabLabel", sort_tip="sort channels by max. abs. gradient", map_tip="MAX.ABS.GRADIENT",
         slider_tip="max. abs. gradient", pen_tip="MAX.ABS.GRADIENT", map_cell=0, slider_span=3, right_spacer=2),
    dict(key="MaxStd", sort="sortButtonMaxStd", frame="dispEditAEMFrameMaxStd", map="dispEditAEMLabelMaxStd",
         picture=COLORFIELD, tabs="MaxStdParamWidget", title="max. std", page="StdTab",
         slider="maxStdThresholdSlider", pen="MaxStdTabLabel", sort_tip="sort channels by max. std. ",
         map_tip="MAX.STD.", slider_tip="max. std.", pen_tip="MAX.STD.", map_cell=0, slider_span=3,
         right_spacer=2),
    dict(key="Absolute", sort="sortButtonAbsolute", frame="dispEditAEMFrameAbsolute",
         map="dispEditAEMLabelAbsolute", picture=COLORFIELD, tabs="AbsoluteParamWidget",
         title="max. abs. value", page="AbsoluteTab", slider="maxAbsoluteThresholdSlider",
         pen="AbsoluteTabLabel", sort_tip="sort channels by max. abs. value", map_tip="MAX.ABS.VALUE",
         slider_tip="max. abs. value", pen_tip="MAX.ABS.VALUE", map_cell=1, slider_span=3, right_spacer=2),
]


def criterion_items(c, grid_row):
    whats_this = c["key"] == "Absolute"
    sort = tool_button(c["sort"], [p_size("minimumSize", 0, 125), p_size("maximumSize", 15, MAX), font(9)]
                       + tips(c["sort_tip"], status=True, whats_this=whats_this) + [p_string("text", "")])
    picture = widget("QLabel", c["map"], [
        p_size("minimumSize", 0, 95), p_size("maximumSize", 500, 95), font(9),
        p_string("toolTip", "gray-scaled %s parameter map: channels (vertical) by trials (horizontal)" % c["map_tip"]),
        p_string("text", ""), p_pixmap(c["picture"]), p_bool("scaledContents", True)])
    left = 24 if c["key"] == "Absolute" else 21
    frame = widget("QVornaWidgets::QVornaEditAEMFrame", c["frame"], [
        p_size("maximumSize", 523, 125), font(9), p_enum("frameShape", "QFrame::StyledPanel"),
        p_enum("frameShadow", "QFrame::Raised")],
        [layout("QGridLayout", name("frameLayout"), [p_num("spacing", 0)] + margins(left, 26, 0, 0),
                [item(picture, 0, c["map_cell"])])])
    slider = widget("QSlider", c["slider"], [
        font(9), p_string("toolTip", 'sets the "%s" CHANNEL threshold' % c["slider_tip"]),
        p_enum("orientation", "Qt::Horizontal")])
    pen_font = 10 if c["key"] == "Gradient" else 9
    pen = widget("QVornaWidgets::QVornaEditAEMPenTab", c["pen"], [
        p_size("minimumSize", 0, 95), p_size("maximumSize", MAX, 95), font(pen_font),
        p_string("toolTip", "overall %s channel status" % c["pen_tip"]), p_string("text", ""),
        p_pixmap(COLORFIELD), p_bool("scaledContents", True)])
    page_grid = layout("QGridLayout", name("pageLayout"), [p_num("spacing", 0)] + margins(0, 3, 0, 0), [
        item(slider, 0, 0, 1, c["slider_span"]),
        item(hspacer(5, 40, "Fixed"), 1, 0),
        item(pen, 1, 1),
        item(hspacer(5, 40, "Fixed"), 1, c["right_spacer"]),
    ])
    tabs = widget("QTabWidget", c["tabs"], [
        p_size("minimumSize", 100, 125), p_size("maximumSize", MAX, 125), font(9),
        p_enum("tabPosition", "QTabWidget::East"), p_enum("tabShape", "QTabWidget::Rounded"),
        p_num("currentIndex", 0)], [tab("QWidget", c["page"], c["title"], children=[page_grid])])
    return [item(sort, grid_row, 0), item(frame, grid_row, 1), item(tabs, grid_row, 2)]


def approximation_items():
    sort = tool_button("sortButtonApproxError", [
        p_bool("enabled", False), p_size("maximumSize", 15, 80), font(9)]
        + tips("sort trials by approximation error", status=True, whats_this=True) + [p_string("text", "")])
    slider = widget("QSlider", "approxErrorThresholdSlider", [
        font(9), p_string("toolTip", "sets the TRIAL threshold (approximation error)"),
        p_enum("orientation", "Qt::Vertical")])
    curve = widget("QVornaWidgets::QVornaEditAEMApproxTab", "ApproxErrorTabLabel", [
        p_size("maximumSize", MAX, 80), p_string("text", ""), p_pixmap(COLORFIELD), p_bool("scaledContents", True)])
    grid = layout("QGridLayout", name("pageLayout"), [p_num("spacing", 0)] + margins(0, 0, 0, 0), [
        item(slider, 0, 0, 3, 1),
        item(vspacer(200, 5, "Fixed"), 0, 2),
        item(hspacer(1, 20), 1, 1),
        item(curve, 1, 2),
        item(vspacer(200, 5, "Fixed"), 2, 2),
    ])
    page = tab("QWidget", "ApproxErrorTab", "Approximation error", [font(8, family=None)], [grid])
    tabs = widget("QTabWidget", "ApproxErrorTabWidget", [
        p_bool("enabled", False), p_size("minimumSize", 0, 80), p_size("maximumSize", MAX, 80), font(9),
        p_enum("tabPosition", "QTabWidget::South"), p_enum("tabShape", "QTabWidget::Rounded"),
        p_num("currentIndex", 0)], [page])
    return [
        item(column("_35", [sort]), 6, 0),
        item(tabs, 6, 1),
        item(column("_37", [vspacer(20, 1)]), 6, 2),
        item(vspacer(1, 1000), 7, 1),
    ]


def sort_reset_row():
    reset = tool_button("sortButtonReset", [
        p_size("maximumSize", 15, 19), font(9)] + tips("restore original trial/channel sorting", status=True)
        + [p_string("text", ""), prop("icon", iconset("SortLeftRight_30.png")), p_bool("checked", False)])
    progress = widget("QProgressBar", "calcApproxProgressBar", [
        p_size("minimumSize", 0, 20), p_size("maximumSize", MAX, 20), font(9, bold=True), p_num("value", 24),
        p_bool("textVisible", False)])
    return layout("QHBoxLayout", "_38", [p_num("spacing", 0)] + [p_num("topMargin", 0)],
                  [item(reset), item(hspacer(1, 20)), item(progress)])


# ---------------------------------------------------------------------------------------------
# The rows above the maps.


def criterion_checks_row():
    gap = lambda: hspacer(2, 20, "Fixed")
    return row("_41", 3, [
        hline("line_8"), label("label_4", "Parameters:"), gap(),
        check("absoluteCheck", "max. abs. value   ", True, [p_size("minimumSize", 0, 0)]), gap(),
        check("maxStdCheck", "max. std.   ", True), gap(),
        check("gradientCheck", "max. abs. gradient   ", False), gap(),
        check("minStdCheck", "min. std.   ", False), gap(),
        check("flatCheck", "flat", False),
        label("fileText_4", "", [p_size("maximumSize", MAX, 22), font(9)]),
        hspacer(40, 20),
    ])


def file_row():
    return row("_23", 3, [
        hspacer(9, 15, "Preferred"),
        label("fileLabel", "file:", [p_size("minimumSize", 30, 0), p_size("maximumSize", MAX, 22), font(12)]),
        hline("line_4"),
        hspacer(12, 14, "Fixed"),
        label("fileText", "", [p_size("minimumSize", 100, 0), font(9)]),
        hspacer(40, 20),
    ])


def counter(counter_name, text, colour):
    return label(counter_name, text, [p_size("minimumSize", 1, 0), p_size("maximumSize", MAX, 22),
                                      text_colour(*colour), font(12)])


def caption(caption_name, text):
    return label(caption_name, text, [p_size("maximumSize", MAX, 22), font(12)])


def combo(combo_name):
    return widget("QComboBox", combo_name, [p_bool("enabled", True), p_size("minimumSize", 60, 0),
                                            p_size("maximumSize", 60, MAX), font(12)])


def counters_row():
    return row("_22", 2, [
        hspacer(9, 20, "Preferred"),
        caption("goodTrialsLabel", " good trials:"), counter("goodTrialsText", "    0     ", (2, 159, 0)),
        caption("badTrialsLabel", "bad trials:"), counter("badTrialsText", "   0     ", (191, 14, 17)),
        caption("badChannelsLabel", "bad channels:"), counter("badChannelsText", "     0       ", (0, 2, 151)),
        hspacer(3, 20),
        label("label_3", "select channel:  ", [font(12)]), combo("selectChannelCombo"),
        hspacer(2, 20, "Fixed"),
    ])


def spin(spin_name, decimals, minimum, maximum, step, value, tip):
    # A number the box cannot take is refused beside it, not cut to the keys it would take.
    return widget("QVornaWidgets::QVornaCheckedDoubleSpinBox", spin_name, [
        font(12), p_string("toolTip", tip), p_bool("accelerated", True), p_num("decimals", decimals),
        p_double("minimum", minimum), p_double("maximum", maximum), p_double("singleStep", step),
        p_double("value", value)])


def spins_row():
    icon = label("label_6", "", [p_size("maximumSize", 32, 31), font(9), p_pixmap("EditAEM_60.png"),
                                 p_bool("scaledContents", True)])
    return row("_39", 3, [
        icon, hspacer(2, 20, "Fixed"),
        caption("currentThresholdLabel_3", "Std.Exponent: "),
        spin("stdExponentSpin", 3, 0.001, 1.0, 0.001, 0.25,
             "influences the CHANNEL-IN-TRIAL threshold: lower values results in less conservative "
             "channel-in-trial thresholds, excluding less data."),
        hspacer(16, 22), hline("line_5"), hspacer(16, 22),
        caption("currentThresholdLabel_5", "Std.Factor "),
        spin("stdFactorSpin", 1, 0.1, 10.0, 0.1, 3.0,
             "influences the CHANNEL threshold: higher values result in less conservative channel "
             "tresholds, and increase the channel threshold slider ranges."),
        hspacer(16, 22),
        label("FiltTypeLabel", "", [font(9, bold=True)]),
        hspacer(16, 22), hspacer(2, 20, "Fixed"), hspacer(9000, 20),
    ])


def threshold_row():
    return row("_40", 2, [
        caption("currentThresholdLabel_4", " current approximation error threshold:"),
        label("currentThresholdText", "     0          ", [p_size("minimumSize", 1, 0), p_size("maximumSize", MAX, 22),
                                                           font(12)]),
        hspacer(30, 20),
        widget("QLabel", "label_2", [p_bool("enabled", True), font(12), p_string("text", "select trial:  ")]),
        combo("selectTrialCombo"),
        hspacer(2, 20, "Fixed"),
    ])


def options_row():
    gap = lambda: hspacer(2, 20, "Fixed")
    return row("_42", 3, [
        hline("line_9"), label("label_5", "Options:       "), gap(),
        check("splineWeightingCheck", "spline weighting    ", True), gap(),
        check("highlightsCheck", "highlight bad", True), gap(),
        check("globalElectrodeStatusCheck", "global electrode status", True),
        label("fileText_5", "", [p_size("maximumSize", MAX, 22), font(9)]),
        hspacer(801, 6), hspacer(40, 20),
    ])


def maps_grid():
    items = []
    for i, c in enumerate(CRITERIA):
        items += criterion_items(c, i + 1)
    items += approximation_items()
    items.append(item(sort_reset_row(), 0, 0, 1, 2))
    return layout("QGridLayout", "_24", [p_num("spacing", 0)], items)


def body():
    # Grid rows of gridLayout_2 in the order setupUi creates their widgets.
    grid = layout("QGridLayout", "gridLayout_2", [p_num("spacing", 0)] + margins(0, 0, 0, 0), [
        item(criterion_checks_row(), 2, 0),
        item(hline("line_2"), 5, 0),
        item(hspacer(801, 6), 7, 0),
        item(file_row(), 8, 0),
        item(hline("line_7"), 9, 0),
        item(counters_row(), 10, 0),
        item(spins_row(), 0, 0),
        item(threshold_row(), 11, 0),
        item(maps_grid(), 12, 0),
        item(options_row(), 1, 0),
    ])
    return widget("QWidget", "widget", [p_policy("Preferred", "Preferred", 0, 1)], [grid])


def dialog():
    intro = widget("QLabel", "label", [
        p_policy("Preferred", "Preferred", 1, 0), font(12),
        p_string("text", "Configure maximum acceptable approximation error and press OK. "), p_bool("wordWrap", True)])
    top = layout("QHBoxLayout", "horizontalLayout", items=[item(intro), item(hspacer(40, 20, "Fixed"))])
    buttons = layout("QHBoxLayout", "horizontalLayout1", items=[
        item(push_button("applyStdExponentButton", "Update", [p_bool("enabled", True)])),
        item(hspacer(40, 20)),
        item(push_button("calcApproxButton", "calc Approx.", [
            p_size("maximumSize", MAX, 36), p_bool("checkable", True), p_bool("checked", False)])),
        item(push_button("okButton", "OK", [p_bool("enabled", False), p_size("maximumSize", MAX, 36),
                                            p_bool("checkable", False)])),
        item(push_button("cancelButton", "Cancel", [p_size("maximumSize", MAX, 36), p_bool("checkable", False)])),
    ])
    grid = layout("QGridLayout", "gridLayout", [
        p_enum("sizeConstraint", "QLayout::SetNoConstraint"), p_num("verticalSpacing", 9)], [
        item(top, 0, 0), item(body(), 1, 0), item(vspacer(1, 1), 2, 0), item(buttons, 3, 0)])
    geometry = prop("geometry", el("rect", children=[el(k, text=str(v)) for k, v in (
        ("x", 0), ("y", 0), ("width", 660), ("height", 955))]))
    return widget("QDialog", DIALOG, [
        p_enum("windowModality", "Qt::NonModal"), geometry, p_policy("Maximum", "Maximum"),
        p_size("maximumSize", 660, 955), p_size("baseSize", 0, 400), p_string("windowTitle", "EditAEM manager"),
        prop("windowIcon", iconset("Vornalogo.png"))], [grid])


# ---------------------------------------------------------------------------------------------
# The form's own connections: "calc Approx." switches between thresholding and approximating.

ENABLED_FIRST = ["sortButtonApproxError"]
DISABLED_FIRST = ["sortButtonAbsolute", "sortButtonMaxStd", "sortButtonGradient"]
ENABLED_SECOND = ["okButton"]
DISABLED_SECOND = [
    "sortButtonMinStd", "sortButtonFlat", "AbsoluteParamWidget", "MaxStdParamWidget", "GradientParamWidget",
    "MinStdParamWidget", "FlatParamWidget", "absoluteCheck", "maxStdCheck", "minStdCheck", "gradientCheck",
    "flatCheck", "stdExponentSpin"]
ENABLED_THIRD = ["ApproxErrorTabWidget"]
DISABLED_THIRD = ["highlightsCheck", "applyStdExponentButton", "stdFactorSpin", "currentThresholdLabel_5",
                  "currentThresholdLabel_3", "sortButtonReset"]
ENABLED_FOURTH = ["label_2"]
DISABLED_FOURTH = ["splineWeightingCheck"]


def connection(sender, signal, receiver, slot):
    return el("connection", children=[el("sender", text=sender), el("signal", text=signal),
                                      el("receiver", text=receiver), el("slot", text=slot)])


def connections():
    toggles = []
    for receivers, slot in ((ENABLED_FIRST, "setEnabled(bool)"), (DISABLED_FIRST, "setDisabled(bool)"),
                            (ENABLED_SECOND, "setEnabled(bool)"), (DISABLED_SECOND, "setDisabled(bool)")):
        toggles += [connection("calcApproxButton", "toggled(bool)", r, slot) for r in receivers]
    toggles.append(connection("cancelButton", "clicked()", DIALOG, "reject()"))
    for receivers, slot in ((ENABLED_THIRD, "setEnabled(bool)"), (DISABLED_THIRD, "setDisabled(bool)"),
                            (ENABLED_FOURTH, "setEnabled(bool)"), (DISABLED_FOURTH, "setDisabled(bool)")):
        toggles += [connection("calcApproxButton", "toggled(bool)", r, slot) for r in receivers]
    return el("connections", children=toggles)


CUSTOM_WIDGETS = [
    ("QVornaWidgets::QVornaEditAEMFrame", "QFrame", "widgets/qvornaeditaemframe.h", True),
    ("QVornaWidgets::QVornaEditAEMPenTab", "QLabel", "widgets/qvornaeditaempentab.h", False),
    ("QVornaWidgets::QVornaEditAEMApproxTab", "QLabel", "widgets/qvornaeditaemapproxtab.h", False),
    ("QVornaWidgets::QVornaCheckedDoubleSpinBox", "QDoubleSpinBox",
     "widgets/qvornacheckeddoublespinbox.h", False),
]


def form():
    ui = el("ui", {"version": "4.0"}, [el("class", text=DIALOG), dialog()])
    custom = el("customwidgets")
    for cls, base, header, container in CUSTOM_WIDGETS:
        kids = [el("class", text=cls), el("extends", text=base), el("header", text=header)]
        if container:
            kids.append(el("container", text="1"))
        custom.append(el("customwidget", children=kids))
    ui.append(custom)
    ui.append(el("resources", children=[el("include", {"location": QRC})]))
    ui.append(connections())
    ET.indent(ui, space=" ")
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + ET.tostring(ui, encoding="unicode") + "\n"


def main():
    FORM.write_text(form())


if __name__ == "__main__":
    main()
