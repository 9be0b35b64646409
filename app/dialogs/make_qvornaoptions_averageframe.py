#!/usr/bin/python3
"""Writes the frame of the average view page of the study configuration form (qvornaoptions.ui):
its header, the fifteen tool buttons that bring the sub-pages to the front, and the first two
sub-pages (look and geometry of the 2D axes).

The sub-pages are long runs of caption-and-button rows, and the colour, line-width, line-style
and font buttons repeat one pattern each, so they are written from the code below. It reuses the
builders and the block replacement of make_qvornaoptions_pages.py and, like that script, replaces
in place only the blocks between these marker comments and leaves everything else as it stands:

    average view frame: header and stack buttons,
    average view sub-page 1: viewAverageOptionsStackedWidgetPage1,
    average view sub-page 2: viewAverageOptionsStackedWidgetPage2.

No form connection starts on these pages, so the script writes no connection block. The .ui it
writes is committed and is what the build compiles; the build does not run this script. Run with
Debian's Python from anywhere:
    /usr/bin/python3 app/dialogs/make_qvornaoptions_averageframe.py
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_qvornaoptions_pages as pages  # noqa: E402

el, item, label, layout, widget = pages.el, pages.item, pages.label, pages.layout, pages.widget
p_bool, p_enum, p_num, p_size, p_string = pages.p_bool, pages.p_enum, pages.p_num, pages.p_size, pages.p_string
p_font, p_pixmap, p_policy, p_double = pages.p_font, pages.p_pixmap, pages.p_policy, pages.p_double

MAX = 16777215


def p_icon(path):
    icon = el("iconset", {"resource": pages.QRC})
    normal = el("normaloff", text=":/Resource/" + path)
    normal.tail = ":/Resource/" + path
    icon.append(normal)
    return pages.prop("icon", icon)


def line(name):
    return pages.stretched_line(name)


# ---------------------------------------------------------------------------------------------
# Frame: header, stack buttons.

STACK_BUTTONS = [
    # row, column, object, text, icon
    (0, 0, "axes1StackButton", "Axes1", "OptionBrowse2dAxesStyle_22.xpm"),
    (0, 1, "lightsStackButton", "Lights", "OptionBrowse3dLights_22.xpm"),
    (0, 2, "stats3dStackButton", "3d stats", "OptionBrowse3dStats_22.xpm"),
    (0, 3, "snapshotStackButton", "Snaps", "snapshot_60.png"),
    (0, 4, "coverStackButton", "Cover", "OptionBrowse3dCover_60.xpm"),
    (1, 0, "sensorsStackButton", "Sensors", "OptionBrowse3dSensors_22.xpm"),
    (1, 1, "color3dStackButton", "3d color", "OptionBrowse3dColoring_22.xpm"),
    (1, 2, "coefficientsStackButton", "Coeffs", "OptionBrowseMiscCoefficients.xpm"),
    (1, 3, "positionStackButton", "Position", "OptionBrowse3dPositioning_22.png"),
    (1, 4, "plotarraysStackButton", "Plots", "PlotFormatOptions_60.png"),
    (2, 0, "axes2StackButton", "Axes2", "OptionBrowse2dAxesGeometrics_22.xpm"),
    (2, 1, "legendStackButton", "Legend", "OptionBrowse3dLegend_22.xpm"),
    (2, 2, "modelStackButton", "Model", "OptionBrowse3dHeadModel_22.xpm"),
    (2, 3, "printingStackButton", "Printing", "print_60.png"),
    # A disabled placeholder that fills the last cell.
    (2, 4, "printingStackButton_2", "", None),
]


def stack_button(name, text, icon):
    props = []
    if icon is None:
        props.append(p_bool("enabled", False))
    props += [p_policy("Ignored", "Fixed"), p_font(8 if icon is None else 12), p_string("text", text)]
    if icon is not None:
        props.append(p_icon(icon))
    props += [p_bool("checkable", True)]
    if name == "axes1StackButton":
        props.append(p_bool("checked", True))
    props += [
        p_bool("autoExclusive", True),
        p_enum("toolButtonStyle", "Qt::ToolButtonTextUnderIcon"),
        p_bool("autoRaise", True),
        p_enum("arrowType", "Qt::NoArrow"),
    ]
    return widget("QToolButton", name, props)


def frame_items():
    buttons = layout(
        "QGridLayout",
        "gridLayout28",
        [p_num("spacing", 0)] + pages.p_margins(0, 0, 0, 0),
        [item(stack_button(name, text, icon), row, column) for row, column, name, text, icon in STACK_BUTTONS],
    )
    return [
        item(label("label_11", "", [p_pixmap("AnalysisType_VIEWAVG.png")]), 0, 0, 2, 1),
        item(label("label_12", "VIEWAVERAGE", [p_policy("Preferred", "Preferred", 1)]), 0, 1, 2, 1),
        item(line("line_6"), 2, 0, 1, 2),
        item(widget("QWidget", "widget", children=[buttons]), 4, 0, 1, 2),
    ]


# ---------------------------------------------------------------------------------------------
# Buttons of the axes look page.


def colour_button(name, icon_h=16, delayed_popup=False):
    props = [
        p_size("minimumSize", 1, 1),
        p_size("maximumSize", 20, 20),
        p_string("text", "..."),
        p_icon("colorfield_16.xpm"),
        p_size("iconSize", 16, icon_h),
    ]
    if delayed_popup:
        props.append(p_enum("popupMode", "QToolButton::DelayedPopup"))
    return widget("QToolButton", name, props)


def menu_button(name, icon):
    """A line-width or line-style button: pops up its menu at once."""
    return widget(
        "QToolButton",
        name,
        [
            p_size("maximumSize", 20, 20),
            p_string("text", "..."),
            p_icon(icon),
            p_size("iconSize", 16, 13),
            p_enum("popupMode", "QToolButton::InstantPopup"),
        ],
    )


def font_button(name, text):
    return widget(
        "QPushButton",
        name,
        [p_policy("Preferred", "Maximum"), p_size("minimumSize", 0, 25), p_size("maximumSize", MAX, 22), p_font(12), p_string("text", text)],
    )


def caption(name, text, min_width=None):
    props = []
    if min_width is not None:
        props.append(p_size("minimumSize", min_width, 0))
    props += [p_size("maximumSize", MAX, 17), p_font(12)]
    return label(name, text, props)


def header(n, box, icon_label, icon, title_label, title):
    return layout("QHBoxLayout", box, items=[
        item(label(icon_label, "", [p_size("minimumSize", 32, 32), p_size("maximumSize", 32, 32),
                                    p_pixmap(icon), p_bool("scaledContents", True)])),
        item(label(title_label, title, [p_font(12)])),
        item(pages.spacer(n("horizontalSpacer"), True, 40, 20)),
    ])


def row(n, box, first, controls):
    """Caption, expanding spacer, then the controls."""
    return layout("QHBoxLayout", box, items=[item(first), item(pages.spacer(n("horizontalSpacer"), True, 40, 20))]
                  + [item(c) for c in controls])


def sub_page(name, grid, head, line_name, rows, n):
    items = [item(head, 0, 0), item(line(line_name), 1, 0)]
    items += [item(r, i + 2, 0) for i, r in enumerate(rows)]
    items.append(item(pages.vfill(n), len(rows) + 2, 0))
    return widget("QWidget", name, children=[layout("QGridLayout", grid, items=items)])


# Rows of colour, line-width and line-style buttons: box, caption, caption text, prefix, colour
# button's name (the frame, trigger and cursor buttons spell "Liner").
LINE_ROWS = [
    (4, "hboxLayout52", "axesFrameLabel", "Frame:", "axesFrame", "axesFrameLinerColorButton"),
    (5, "hboxLayout53", "axesAxesLabel", "Zeroline:", "axesAxes", "axesAxesLineColorButton"),
    (6, "hboxLayout54", "axesTickLabel", "Tick:", "axesTick", "axesTickColorButton"),
    (8, "hboxLayout56", "axesTriggerLabel", "Trigger:", "axesTrigger", "axesTriggerLinerColorButton"),
    (9, "hboxLayout57", "axesCursorLabel", "Cursor:", "axesCursor", "axesCursorLinerColorButton"),
    (10, "hboxLayout58", "axesGridLabel", "Grid:", "axesGrid", "axesGridLineColorButton"),
]


def axes_look_page():
    n = pages.Names("avaxes1")

    def line_row(box, cap, text, prefix, colour):
        return row(n, box, caption(cap, text, 43), [
            colour_button(colour, 13, delayed_popup=(prefix == "axesFrame")),
            menu_button(prefix + "LineWidthButton", "linewidth1_32.xpm"),
            menu_button(prefix + "LineStyleButton", "linestyle1_32.xpm"),
        ])

    background = layout("QHBoxLayout", "hboxLayout51", items=[
        item(caption("axesBackgroundLabel", "Background:", 43)),
        item(pages.spacer(n("horizontalSpacer"), True, 10, 20, "Maximum")),
        item(colour_button("axesBackGroundColorButton")),
        item(pages.spacer(n("horizontalSpacer"), True, 40, 20)),
        item(caption("label_106", "baseline:", 1)),
        item(colour_button("axesBaselineColorButton")),
    ])
    by_row = {
        2: row(n, "hboxLayout50", caption("axesTitleLabel", "Axis title:", 43),
               [font_button("axesTitleFontComboBox", "axes title"), colour_button("axesTitleFontColorButton")]),
        3: background,
        7: row(n, "hboxLayout55", caption("axesTickCaptionLabel", "Tick caption:", 1),
               [font_button("tickcaptionFontComboBox", "tick caption"), colour_button("axesTickCaptionFontColorButton")]),
    }
    for r, box, cap, text, prefix, colour in LINE_ROWS:
        by_row[r] = line_row(box, cap, text, prefix, colour)
    head = header(n, "hboxLayout59", "label_149", "OptionBrowse2dAxesStyle_22.xpm", "lineColorLabel_7", "Axes 1:")
    return sub_page("viewAverageOptionsStackedWidgetPage1", "gridLayout29", head, "line_40",
                    [by_row[r] for r in range(2, 11)], n)


# ---------------------------------------------------------------------------------------------
# The axes geometry page.

ARROWS = [
    # icon, text in the Y combo, text in the X combo
    ("ArrowNone.xpm", "none", "none"),
    ("ArrowLeft.xpm", "top", "left"),
    ("ArrowRight.xpm", "bottom", "right"),
    ("ArrowBoth.xpm", "both", "both"),
]


def arrow_combo(name, column):
    items = [el("item", children=[p_string("text", entry[column]), p_icon(entry[0])]) for entry in ARROWS]
    return widget("QComboBox", name, [p_size("maximumSize", 93, MAX), p_font(12)], items)


def picture(name, icon, edge=None):
    props = []
    if edge is not None:
        props.append(p_size("maximumSize", edge, edge))
    props += [p_string("text", ""), p_pixmap(icon)]
    if edge is not None:
        props.append(p_bool("scaledContents", True))
    return widget("QLabel", name, props)


def tick_radio(name, text, checked):
    # Not exclusive by themselves: the dialog's slots uncheck the other two of the row.
    return widget("QRadioButton", name, [p_font(12), p_string("text", text), p_bool("checked", checked),
                                         p_bool("autoExclusive", False)])


def int_spin(name):
    return widget("QSpinBox", name, [p_font(12), p_num("minimum", 1), p_num("maximum", 100), p_num("value", 50)])


def axes_geometry_page():
    n = pages.Names("avaxes2")
    scaling = pages.double_spin("groupAxesScalingSpin", 0.2, 6, 2, 2,
                                [p_size("maximumSize", 74, 20), p_font(12)], step=0.01, accelerated=True)
    rows = [
        row(n, "hboxLayout60", caption("label_129", "Axes height:"),
            [picture("label_130", "OptionBrowse2dAxesHeight_22.xpm"), int_spin("axesHeightSpin")]),
        row(n, "hboxLayout61", caption("label_131", "Axes width:"),
            [picture("label_132", "OptionBrowse2dAxesWidth_22.xpm"), int_spin("axesWidthSpin")]),
        row(n, "hboxLayout62", caption("label_133", "Group axes scaling:"),
            [picture("label_134", "GroupAxes_60.xpm", 32), scaling]),
        row(n, "hboxLayout63", caption("label_135", "Y-tick location:"), [
            tick_radio("yTickLocationLeftRadio", "&left", True),
            tick_radio("yTickLocationTriggerRadio", "&trigger", False),
            tick_radio("yTickLocationRightRadio", "&right", False)]),
        row(n, "hboxLayout64", caption("label_136", "X-tick location:"), [
            tick_radio("xTickLocationBottomRadio", "&bottom", True),
            tick_radio("xTickLocationZeroLineRadio", "&zeroline", False),
            tick_radio("xTickLocationTopRadio", "t&op", False)]),
        row(n, "hboxLayout65", caption("label_137", "Y-axis/trigger line arrow:"),
            [picture("label_138", "OptionBrowse2dAxesEndPointsVert_22.xpm", 20), arrow_combo("YAxisLineEndArrowCombo", 1)]),
        row(n, "hboxLayout66", caption("label_139", "X-axis/zeroline line arrow:"),
            [picture("label_140", "OptionBrowse2dAxesEndPointsHorz_22.xpm", 20), arrow_combo("XAxisLineEndArrowCombo", 2)]),
    ]
    head = header(n, "hboxLayout67", "label_150", "OptionBrowse2dAxesGeometrics_22.xpm", "lineColorLabel_11", "Axes 2:")
    return sub_page("viewAverageOptionsStackedWidgetPage2", "gridLayout30", head, "line_41", rows, n)


def main():
    form = pages.FORM.read_text()
    form = pages.replace_block(form, "average view frame: header and stack buttons",
                               "end of average view frame: header and stack buttons", frame_items())
    form = pages.replace_block(form, "average view sub-page 1: viewAverageOptionsStackedWidgetPage1",
                               "end of average view sub-page 1:", [axes_look_page()])
    form = pages.replace_block(form, "average view sub-page 2: viewAverageOptionsStackedWidgetPage2",
                               "end of average view sub-page 2:", [axes_geometry_page()])
    pages.FORM.write_text(form)


if __name__ == "__main__":
    main()
