#!/usr/bin/python3
"""Writes the calculate dialog's form (qvornacalculatedialog.ui): the window, its tab widget with
the four tab pages, and the frame of the value-export tab (the calculation-file row, the summary
labels, the buttons, the calculator list and the step stack with its twenty page widgets).

The pages of the step stack, the contents of the three other tabs and most of the form
connections are written by their own scripts (make_calculatedialog_<part>.py in this folder) into
marker blocks that this script leaves as it finds them:

    <!-- ===== page NN: <objectName> ===== -->  ...  <!-- ===== end of page NN: <objectName> ===== -->
        inside each page widget of calculatorStackWidget (NN = 00 ... 19): the page's layout;
    <!-- ===== tab: factorial design ===== -->, "tab: permutation test", "tab: cluster level"
        inside the tab page widgets factorialDesignTab, permuteTab, clusterLevelTab: their layouts;
    <!-- ===== connections: frame ===== --> (this script), "connections: data and filter pages",
        "connections: later pages", "connections: tabs"
        inside <connections>;
    <!-- ===== tab order: frame ===== --> (this script), "tab order: data and filter pages",
        "tab order: later pages", "tab order: tabs"
        inside <tabstops>, in the order of the one keyboard chain: the frame's controls, the
        step pages, then the tabs (which also hold the chain's end).

A first run writes those blocks empty; every later run keeps what the other scripts put there,
so the scripts can run in any order and running them again changes nothing. The .ui is
committed and is what the build compiles; the build does not run this script. Run with Debian's
Python from anywhere:
    /usr/bin/python3 app/dialogs/calculate/make_calculatedialog_form.py
"""
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
from make_qvornaoptions_pages import (  # noqa: E402
    Names,
    el,
    item,
    label,
    layout,
    line,
    p_bool,
    p_enum,
    p_font,
    p_num,
    p_policy,
    p_size,
    p_string,
    prop,
    spacer,
    tab,
    widget,
)

FORM = HERE / "qvornacalculatedialog.ui"
# The form lies one folder deeper than the study form, so its resource file is one more step up.
QRC = "../../../resources/qvorna.qrc"
RES = ":/Resource/"

# Value-export stack: list row text, icon, page object name. Row r shows page r; PageMisc (the
# filter summary page) is page 19 and has no row.
STEPS = [
    ("data in", "DataIn_60.png", "PageDataIn"),
    ("baseline", "Baseline_60.png", "PageBaseline"),
    ("calibrate", "Multiply_60.png", "PageCalibrate"),
    ("normalize", "Normalize_60.png", "PageNormalize"),
    ("lowpass filter", "FilterLowPass_60.png", "PageLowPass"),
    ("highpass filter", "FilterHighPass_60.png", "PageHighPass"),
    ("stopband filter", "FilterBandStop_60.png", "PageStopBand"),
    ("passband filter", "FilterPassBand_60.png", "PagePassBand"),
    ("spatial filter", "FilterSpatial_60.png", "PageSpatFilt"),
    ("differentiate", "CalcGradient_60.png", "PageGradient"),
    ("sensor groups", "SensorGroups_60.xpm", "PageSensorGroup"),
    ("intervals", "Intervals_60.xpm", "PageIntervals"),
    ("frequencies", "frequencies_gray.png", "PageFrequencies"),
    ("differences", "Difference_60.png", "PageDifferences"),
    ("averages", "Average_60.png", "PageAverages"),
    ("source loc.", "method5_32.xpm", "PageSourceLocalization"),
    ("t-test", "Anova_60.xpm", "PageTTest"),
    ("rereference", "RemoveAsReference.png", "PageRereference"),
    ("data out", "DataOut_60.png", "PageDataOut"),
]
PAGES = [name for _, _, name in STEPS] + ["PageMisc"]

# The other tab pages: object name, caption, marker block.
OTHER_TABS = [
    ("factorialDesignTab", "Factorial design", "tab: factorial design"),
    ("permuteTab", "Permutation", "tab: permutation test"),
    ("clusterLevelTab", "Cluster", "tab: cluster level"),
]

OTHER_CONNECTIONS = ["connections: data and filter pages", "connections: later pages", "connections: tabs"]
OTHER_TAB_ORDER = ["tab order: data and filter pages", "tab order: later pages", "tab order: tabs"]


def page_block(index):
    return "page %02d: %s" % (index, PAGES[index])


def foreign_blocks():
    return [page_block(i) for i in range(len(PAGES))] + [b for _, _, b in OTHER_TABS] + OTHER_CONNECTIONS + OTHER_TAB_ORDER


# ---------------------------------------------------------------------------------------------
# Builders the study form's script lacks.


def iconset(path):
    return el("iconset", {"resource": QRC}, [el("normaloff", text=RES + path)], text=None)


def p_icon(name, path):
    icon = iconset(path)
    # Designer writes the normal-off file again as the element's own text.
    icon[0].tail = RES + path
    return prop(name, icon)


def p_rect(x, y, w, h):
    return prop("geometry", el("rect", children=[el(k, text=str(v)) for k, v in (("x", x), ("y", y), ("width", w), ("height", h))]))


def block(name, contents=()):
    """A marker block: its begin comment, its contents and its end comment."""
    return [ET.Comment(" ===== %s ===== " % name)] + list(contents) + [ET.Comment(" ===== end of %s ===== " % name)]


def connection(sender, signal, receiver, slot):
    return el("connection", children=[el("sender", text=sender), el("signal", text=signal), el("receiver", text=receiver),
                                      el("slot", text=slot)])


# ---------------------------------------------------------------------------------------------
# The frame.

FRAME_TAB_ORDER = [
    "calculatorList",
    "closeButton",
    "CurrentFileEditCalculations",
    "clearCalculationButton",
    "saveCalculationButton",
    "saveCalculationAsButton",
    "openCalculationButton",
    "openRecentCalculationButton",
]

FRAME_CONNECTIONS = [
    ("calculatorList", "currentRowChanged(int)", "calculatorStackWidget", "setCurrentIndex(int)"),
    ("cancelValueExportButton", "clicked()", "QVornaCalculateDialog", "reject()"),
    ("exportValuesButton", "clicked()", "QVornaCalculateDialog", "accept()"),
    ("closeButton", "clicked()", "QVornaCalculateDialog", "accept()"),
]

# The five tool buttons of the calculation-file row, left to right; the gap goes after the third.
FILE_BUTTONS = [
    ("clearCalculationButton", "ClearCalculation_60.png"),
    ("saveCalculationButton", "SaveCalculation_60.png"),
    ("saveCalculationAsButton", "SaveCalculationAs.png"),
    ("openCalculationButton", "OpenCalculation_60.png"),
    ("openRecentCalculationButton", "OpenRecentCalculation.png"),
]

SUMMARY_LABELS = [
    ("sourceLabel", "source:"),
    ("signalsLabel", "signals:"),
    ("calculationLabel", "parameters:"),
    ("destinationLabel", "destination:"),
]


def rule(name):
    return line(name, [p_policy("Preferred", "Fixed")])


def file_row(n):
    def tool(name, icon):
        return widget("QToolButton", name, [p_policy("Maximum", "Maximum"), p_size("maximumSize", 22, 22),
                                            p_string("text", "..."), p_icon("icon", icon)])

    edit = widget("QLineEdit", "CurrentFileEditCalculations", [
        p_policy("Expanding", "Fixed", 5), p_bool("frame", False), p_bool("readOnly", True)])
    items = [item(edit)] + [item(tool(*b)) for b in FILE_BUTTONS[:3]]
    items.append(item(spacer(n("horizontalSpacer"), True, 10, 1, "Fixed")))
    items += [item(tool(*b)) for b in FILE_BUTTONS[3:]]
    items.append(item(spacer(n("horizontalSpacer"), True, 1, 22)))
    return layout("QHBoxLayout", n("horizontalLayout"), [p_num("spacing", 1)], items)


def calculator_list():
    items = []
    for text, icon, _ in STEPS:
        items.append(el("item", children=[p_string("text", text), p_icon("icon", icon)]))
    return widget("QListWidget", "calculatorList", [
        p_policy("Expanding", "Preferred"), p_size("minimumSize", 168, 0), p_size("maximumSize", 16777215, 1000),
        p_font(12)], items)


def step_stack():
    pages = [widget("QWidget", name, children=block(page_block(i))) for i, name in enumerate(PAGES)]
    return widget("QStackedWidget", "calculatorStackWidget", [p_num("currentIndex", 4)], pages)


def value_export_tab(n):
    splitter = widget("QSplitter", "splitter", [p_policy("Preferred", "Preferred"), p_enum("orientation", "Qt::Horizontal")],
                      [calculator_list(), step_stack()])
    buttons = layout("QHBoxLayout", "calculationLayout", items=[
        item(widget("QPushButton", "cancelValueExportButton", [p_string("text", "Cancel")])),
        item(spacer(n("horizontalSpacer"), True, 40, 20)),
        # The t-tests' run button: hidden until a t-test entry shows it.
        item(widget("QPushButton", "runTTestButton", [p_policy("Minimum", "Fixed", 1), p_string("text", "Run t-Test"),
                                                      p_bool("visible", False)])),
        item(widget("QPushButton", "exportValuesButton", [p_policy("Minimum", "Fixed", 1), p_string("text", "Calculate")])),
    ])
    # In the order setupUi creates them: file row, summary labels, buttons, rule, splitter.
    items = [item(file_row(n), 6, 0)]
    items += [item(label(name, text), 2 + i, 0) for i, (name, text) in enumerate(SUMMARY_LABELS)]
    items += [item(buttons, 7, 0), item(rule(n("line")), 1, 0), item(splitter, 0, 0)]
    grid = layout("QGridLayout", n("gridLayout"), items=items)
    # The room the pages leave goes to them, not between the summary lines: a page whose
    # wrapped text gives its height for its width (the t-test's files) asks for less than the
    # tab holds.
    grid.set("rowstretch", "1,0,0,0,0,0,0,0")
    return tab("QWidget", "valueExportTab", "Calculate", [
        p_enum("focusPolicy", "Qt::TabFocus"), p_enum("contextMenuPolicy", "Qt::DefaultContextMenu")],
        [grid])


def tab_widget(n):
    tabs = [value_export_tab(n)] + [tab("QWidget", name, caption, children=block(b)) for name, caption, b in OTHER_TABS]
    return widget("QTabWidget", "calculateTabWidget", [p_font(12), p_num("currentIndex", 0)], tabs)


def dialog():
    n = Names("frame")
    close_row = layout("QHBoxLayout", n("horizontalLayout"), items=[
        item(spacer(n("horizontalSpacer"), True, 441, 20)),
        item(widget("QPushButton", "closeButton", [p_string("text", "Close")])),
    ])
    # Spacer, close row, then the finished tab widget into row 2 last.
    grid = layout("QGridLayout", n("gridLayout"), items=[
        item(spacer(n("verticalSpacer"), False, 1, 1), 1, 0),
        item(close_row, 3, 0),
        item(tab_widget(n), 2, 0),
    ])
    return widget("QDialog", "QVornaCalculateDialog", [
        p_rect(0, 0, 867, 973), p_string("windowTitle", "Calculate"), p_icon("windowIcon", "Vornalogo.png")], [grid])


def form():
    ui = el("ui", {"version": "4.0"}, [el("class", text="QVornaCalculateDialog"), dialog()])
    ui.append(el("customwidgets", children=[el("customwidget", children=[
        el("class", text="QVornaWidgets::QVornaPixmapLabel"), el("extends", text="QLabel"),
        el("header", text="widgets/qvornapixmaplabel.h")])]))
    ui.append(el("resources", children=[el("include", {"location": QRC})]))
    tabstops = el("tabstops")
    for e in block("tab order: frame", [el("tabstop", text=t) for t in FRAME_TAB_ORDER]):
        tabstops.append(e)
    for b in OTHER_TAB_ORDER:
        for e in block(b):
            tabstops.append(e)
    ui.append(tabstops)
    connections = el("connections")
    for e in block("connections: frame", [connection(*c) for c in FRAME_CONNECTIONS]):
        connections.append(e)
    for b in OTHER_CONNECTIONS:
        for e in block(b):
            connections.append(e)
    ui.append(connections)
    ET.indent(ui, space=" ")
    return '<?xml version="1.0" encoding="UTF-8"?>\n' + ET.tostring(ui, encoding="unicode") + "\n"


# ---------------------------------------------------------------------------------------------
# Keeping the other scripts' blocks.


def block_pattern(name):
    return re.compile(r"(^([ \t]*)<!-- ===== %s ===== -->\n)(.*?)(^[ \t]*<!-- ===== end of %s ===== -->)"
                      % (re.escape(name), re.escape(name)), re.M | re.S)


def carry_blocks(new, old):
    for name in foreign_blocks():
        pattern = block_pattern(name)
        was = pattern.search(old)
        if not was or not was.group(3):
            continue
        now = pattern.search(new)
        if not now:
            raise SystemExit("marker not written: " + name)
        old_indent, new_indent = was.group(2), now.group(2)
        lines = [new_indent + l[len(old_indent):] if l.startswith(old_indent) else l for l in was.group(3).split("\n")]
        new = new[: now.start(3)] + "\n".join(lines) + new[now.end(3):]
    return new


def main():
    text = form()
    if FORM.exists():
        text = carry_blocks(text, FORM.read_text())
    FORM.write_text(text)


if __name__ == "__main__":
    main()
