#!/usr/bin/python3
"""Writes four sub-pages of the study configuration form's average view page (qvornaoptions.ui):
the map cover, the sensors, the lights and material, and the legend, with the one form
connection that reaches them (the sensor-positions check box enabling its model combo box).

Like the other page scripts it reuses the builders of make_qvornaoptions_pages.py and replaces
in place only the blocks between these marker comments of the form, leaving the rest as it
stands:

    average view sub-page 7 ... 10: viewAverageOptionsStackedWidgetPage7 ... Page10;
    connections: average view sensor model.

The .ui it writes is committed and is what the build compiles; the build does not run this
script. Run with Debian's Python from anywhere:
    /usr/bin/python3 app/dialogs/make_qvornaoptions_averagelook.py
"""
import pathlib
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_qvornaoptions_pages as pages  # noqa: E402
from make_qvornaoptions_pages import (  # noqa: E402
    disabled,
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
    p_size,
    p_string,
    prop,
    widget,
)

QRC = pages.QRC
BIG = 16777215

# Spacers carry no meaning; one series of names for these four sub-pages, distinct from every
# other page's.
_spacer_count = [0]


def spacer(horizontal=True, w=40, h=20, size_type="Expanding"):
    _spacer_count[0] += 1
    return pages.spacer("averageLookSpacer_%d" % _spacer_count[0], horizontal, w, h, size_type)


def vfill():
    return spacer(False, 20, 40)


def f12():
    return p_font(12)


def enabled():
    return p_bool("enabled", True)


def p_icon(path):
    normal = el("normaloff", text=":/Resource/" + path)
    normal.tail = ":/Resource/" + path
    return prop("icon", el("iconset", {"resource": QRC}, [normal]))


def max_size(w, h):
    return p_size("maximumSize", w, h)


def min_size(w, h):
    return p_size("minimumSize", w, h)


def hbox(name, entries):
    return layout("QHBoxLayout", name, items=[item(e) for e in entries])


def spin(name, minimum, maximum, step, value, props=(), accelerated=True):
    """A whole-number spin box."""
    out = list(props)
    if accelerated:
        out.append(p_bool("accelerated", True))
    out += [p_num("minimum", minimum), p_num("maximum", maximum), p_num("singleStep", step),
            p_num("value", value)]
    return widget("QSpinBox", name, out)


def double_spin(name, minimum, maximum, step, decimals, value, props=(), accelerated=True):
    return pages.double_spin(name, minimum, maximum, decimals, value, props, step=step, accelerated=accelerated)


def combo(name, entries, props=()):
    """Items with their icons; uic gives them empty texts in setupUi and the texts in retranslateUi."""
    items = [el("item", children=[p_string("text", text), p_icon(icon)]) for icon, text in entries]
    return widget("QComboBox", name, list(props) + [f12()], items)


def picture_label(name, props, icon=None, scaled=False):
    """A label that shows a picture and no text."""
    out = list(props) + [p_string("text", "")]
    if icon:
        out.append(p_pixmap(icon))
    if scaled:
        out.append(p_bool("scaledContents", True))
    return widget("QLabel", name, out)


def header(box, icon_label, icon, title_label, title):
    return hbox(box, [
        picture_label(icon_label, [max_size(32, 32)], icon, scaled=True),
        label(title_label, title, [f12()]),
        spacer(),
    ])


def hline(name):
    return pages.stretched_line(name)


def sub_page(name, grid, head, line_name, rows, spans=None):
    """The sub-page skeleton: header, line, one row per horizontal box, vertical spacer last.
    spans gives each row's column span (all one column unless given)."""
    entries = [head, hline(line_name)] + rows + [vfill()]
    spans = spans or [1] * len(entries)
    return widget("QWidget", name, children=[layout("QGridLayout", grid, items=[
        item(e, r, 0, 1, spans[r]) for r, e in enumerate(entries)])])


def dot_button(name, props=()):
    """A plain tool button that shows "...": the main window gives it its default action."""
    return widget("QToolButton", name, list(props) + [max_size(22, 22), f12(), p_string("text", "...")])


def colour_field(name, icon):
    """A tool button that shows the colour it stands for as its icon."""
    return widget("QToolButton", name, [max_size(22, 22), p_string("text", "..."), p_icon(icon),
                                        p_bool("autoRaise", True)])


def colour_button(name):
    return widget("QToolButton", name, [min_size(1, 1), max_size(20, 20), p_string("text", "..."),
                                        p_icon("colorfield_16.xpm"), p_size("iconSize", 16, 16)])


def font_button(name, text):
    return widget("QPushButton", name, [p_policy("Preferred", "Maximum"), min_size(0, 25), max_size(180, 22),
                                        f12(), p_string("text", text)])


# ---------------------------------------------------------------------------------------------
# Sub-page 7: the cover that hides the neck region of the head model.


def cover_page():
    caption_policy = p_policy("Fixed", "Fixed")
    spin_props = [p_policy("Fixed", "Fixed"), max_size(94, 20), f12()]

    def picture(name, icon):
        return picture_label(name, [enabled(), min_size(20, 20), max_size(20, 20), p_font(6)], icon)

    def spin_row(box, caption, text, icon_name, icon, field):
        return hbox(box, [label(caption, text, [enabled(), caption_policy, f12()]), picture(icon_name, icon), field])

    help_text = "set size of neck cover area"
    amount = double_spin("cutrealbotSpin", -3.1, 3.1, 0.001, 3, -0.07, [enabled()] + spin_props)
    angle = spin("cutrealbotXRotSpin", -70, 70, 1, -20,
                 [enabled()] + spin_props + [p_string("toolTip", help_text), p_string("statusTip", help_text),
                                             p_string("whatsThis", help_text)], accelerated=False)
    edge = double_spin("cutrealbotEdgeWidthSpin", 0, 0.09, 0.001, 3, 0.01, [enabled()] + spin_props)
    distance = double_spin("coverByDistanceSpin", 0.001, 0.2, 0.001, 4, 0.02, [disabled()] + spin_props)
    # The icon of the colour field shows the cover colour; the dialog repaints it.
    colour = colour_field("coverColorField", "colorfield_16.xpm")
    colour.insert(0, enabled())
    head = header("hboxLayout92", "label_155", "OptionBrowse3dCover_60.xpm", "lineColorLabel_12", "Cover:")
    rows = [
        spin_row("hboxLayout87", "neckcoveramountLabel", "Neck cover amount:", "neckcoveramountIcon",
                 "cutrealbot_16.xpm", amount),
        spin_row("hboxLayout88", "neckcoverangleLabel", "Neck cover angle:", "neckcoverangleIcon",
                 "cutrealbotrotX_16.xpm", angle),
        hbox("hboxLayout89", [label("coverColorLabel", "Cover color:", [enabled(), f12()]), colour, spacer()]),
        spin_row("hboxLayout90", "cutrealbotEdgeWidthLabel", "Cover edge width:", "cutrealbotEdgeWidthIcon",
                 "cutrealbotEdgeWidth_16.png", edge),
        # Covering by sensor distance is switched on by the main window's action (the button's
        # default action), which enables the caption, picture and spin box.
        hbox("hboxLayout91", [
            dot_button("coverByDistanceButton"),
            label("coverByDistanceLabel", "Cover by sensor distance:", [disabled(), f12()]),
            spacer(),
            picture_label("coverByDistanceIcon", [disabled(), min_size(20, 20), max_size(20, 20), p_font(6)],
                          scaled=True),
            distance,
        ]),
    ]
    return sub_page("viewAverageOptionsStackedWidgetPage7", "gridLayout37", head, "line_46", rows)


# ---------------------------------------------------------------------------------------------
# Sub-page 8: how the sensors are drawn.


def sensors_page():
    def caption_row(box, caption, text, control, gap=None):
        return hbox(box, [label(caption, text, [f12()]), gap or spacer(), control])

    def sensor_spin(name, minimum, maximum, step, decimals, value):
        return double_spin(name, minimum, maximum, step, decimals, value, [f12()])

    models = [("StandardHead_60.png", "Standard head"), ("StandardBrain_60.png", "Standard brain"),
              ("SmoothedBrain_60.png", "Smoothed brain")]
    kinds = [("sensormarker_16.xpm", "Marker"), ("sensortext_16.xpm", "Name"),
             ("sensormarkertext_16.xpm", "Marker + Name")]
    head = header("hboxLayout102", "label_156", "OptionBrowse3dSensors_22.xpm", "lineColorLabel_16", "Sensors:")
    rows = [
        hbox("hboxLayout93", [dot_button("showSensorButton"), label("label_144", "Show sensors", [f12()]), spacer()]),
        caption_row("hboxLayout94", "lineColorLabel_22", "Sensor type:",
                    combo("sensorTypeCombo", kinds, [max_size(BIG, 26)]), spacer(True, 384, 19)),
        caption_row("hboxLayout95", "lineColorLabel_17", "EEG sensor head distance:",
                    sensor_spin("sensorHeadDistanceSpin", -1, 1, 0.01, 2, 0.06)),
        caption_row("hboxLayout96", "lineColorLabel_47", "MEG sensor head distance:",
                    sensor_spin("sensorHeadDistanceSpinMEG", -1, 1, 0.01, 2, 0)),
        caption_row("hboxLayout97", "lineColorLabel_18", "Sensor size:", sensor_spin("sensorSizeSpin", 0, 5, 0.01, 2, 1)),
        # A double spin box without decimals: the height is stored as a real number.
        caption_row("hboxLayout98", "lineColorLabel_35", "MEG sensor height:",
                    sensor_spin("sensorHeightSpin", 0, 100, 1, 0, 1)),
        caption_row("hboxLayout99", "lineColorLabel_19", "Sensor color:",
                    colour_field("sensorColorField", "colorfieldblack_16.xpm")),
        hbox("hboxLayout100", [
            widget("QCheckBox", "sensorRenderModelCheck", [f12(), p_string("text", "Use sensor positions from "),
                                                           p_bool("checked", False)]),
            spacer(),
            combo("sensorRenderModelCombo", models, [disabled(), min_size(83, 0), max_size(BIG, 26)]),
        ]),
        caption_row("hboxLayout101", "groupedSensorScaleLabel", "Grouped sensor scaling: ",
                    sensor_spin("groupedSensorScaleSpin", 0, 3, 0.01, 2, 1)),
    ]
    return sub_page("viewAverageOptionsStackedWidgetPage8", "gridLayout38", head, "line_47", rows)


# ---------------------------------------------------------------------------------------------
# Sub-page 9: the lights and the material of the rendered surface.


def lights_page():
    def caption(name, text):
        return label(name, text, [min_size(43, 0), max_size(BIG, 17), f12()])

    def row(box, caption_name, text, control):
        return hbox(box, [caption(caption_name, text), spacer(True, 20, 20), control])

    def unit_spin(name, value):
        return double_spin(name, 0, 1, 0.01, 3, value, [f12(), p_enum("layoutDirection", "Qt::LeftToRight")])

    # The material's diffuse and ambient parts follow the signal's colour: no setting for them.
    head = header("hboxLayout110", "label_157", "OptionBrowse3dLights_22.xpm", "lineColorLabel_25", "Lights / material:")
    rows = [
        row("hboxLayout103", "axesCursorLabel_8", "Light  ambient:", unit_spin("LightAmbientSpin", 0)),
        row("hboxLayout104", "axesCursorLabel_7", "Light  diffuse:", unit_spin("LightDiffuseSpin", 1)),
        row("hboxLayout105", "axesCursorLabel_6", "Light specular:", unit_spin("LightSpecularSpin", 1)),
        row("hboxLayout106", "axesCursorLabel_3", "Material diffuse:", label("label_145", "(signal)", [f12()])),
        row("hboxLayout107", "axesCursorLabel_5", "Material ambient:", label("label_146", "(signal)", [f12()])),
        row("hboxLayout108", "axesCursorLabel_2", "Material specular:", unit_spin("MaterialSpecularSpin", 0.35)),
        row("hboxLayout109", "axesCursorLabel_9", "Material specular exp.:",
            spin("MaterialSpecularExponentSpin", 0, 128, 1, 50, [f12(), p_enum("layoutDirection", "Qt::LeftToRight")])),
    ]
    return sub_page("viewAverageOptionsStackedWidgetPage9", "gridLayout39", head, "line_48", rows)


# ---------------------------------------------------------------------------------------------
# Sub-page 10: the legend elements and their fonts.


def legend_page():
    # Checkable and empty: its check state is the setting.
    summary = widget("QGroupBox", "useLatencySummaryCaptions", [
        f12(), p_string("title", "S&ummary captions "), p_bool("checkable", True), p_bool("checked", False),
    ], [layout("QGridLayout", "gridLayout41", [
        p_num("leftMargin", 9), p_num("topMargin", 0), p_num("rightMargin", 9), p_num("bottomMargin", 0),
        p_num("horizontalSpacing", 4), p_num("verticalSpacing", 0),
    ])])
    head = header("hboxLayout116", "label_158", "OptionBrowse3dLegend_22.xpm", "lineColorLabel_23", "Legend:")
    rows = [
        hbox("hboxLayout111", [dot_button("showColorbarButton"), label("label_147", "Show colorbar", [f12()]),
                               spacer()]),
        hbox("hboxLayout112", [dot_button("showLatencyButton"), label("label_148", "Show latency", [f12()]),
                               spacer()]),
        hbox("hboxLayout113", [spacer(True, 14, 20, "Fixed"), summary]),
        hbox("hboxLayout114", [font_button("latencyFontButton", "latency font"),
                               colour_button("latencyFontColorButton"), spacer()]),
        hbox("hboxLayout115", [font_button("colorbarCaptionsFontButton", "colorbar captions font"),
                               colour_button("colorbarCaptionsFontColorButton"), spacer()]),
    ]
    # The header, the line and the colour-bar row stay in the first column; the rest span two.
    return sub_page("viewAverageOptionsStackedWidgetPage10", "gridLayout40", head, "line_49", rows,
                    spans=[1, 1, 1, 2, 2, 2, 2, 2])


SENSOR_MODEL_LINKS = [("sensorRenderModelCheck", ["sensorRenderModelCombo"])]


def main():
    form = pages.FORM.read_text()
    for number, build in ((7, cover_page), (8, sensors_page), (9, lights_page), (10, legend_page)):
        name = "viewAverageOptionsStackedWidgetPage%d" % number
        form = pages.replace_block(form, "average view sub-page %d: %s" % (number, name),
                                   "end of average view sub-page %d:" % number, [build()])
    form = pages.replace_block(form, "connections: average view sensor model",
                               "end of connections: average view sensor model",
                               pages.connections(SENSOR_MODEL_LINKS))
    pages.FORM.write_text(form)


if __name__ == "__main__":
    main()
