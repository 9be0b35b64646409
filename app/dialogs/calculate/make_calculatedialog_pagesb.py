#!/usr/bin/python3
"""Writes the calculate dialog form's step pages 8 to 18 (qvornacalculatedialog.ui): spatial
filter, derivative, sensor groups, intervals, frequencies, differences, averages, source
localization, t-test, re-reference and data out; the form connections that enable and disable
controls on those pages; and their share of the keyboard chain.

It reuses the element builders of the study form's page script (app/dialogs/
make_qvornaoptions_pages.py) and replaces, in place, only the blocks between its marker comments:

    <!-- ===== page 08: PageSpatFilt ===== -->  ...  <!-- ===== end of page 08: PageSpatFilt ===== -->
    ... (one block per page, to page 18: PageDataOut)
    the blocks of this part of the tab order and of the connections  ...  (their end markers)

and leaves everything else of the form as it stands, so running it again changes nothing. The
.ui it writes is committed and is what the build compiles; the build does not run this script.
Run with Debian's Python from anywhere:
    /usr/bin/python3 app/dialogs/calculate/make_calculatedialog_pagesb.py
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
import make_qvornaoptions_pages as pages  # noqa: E402
from make_qvornaoptions_pages import (  # noqa: E402
    connections,
    double_spin,
    el,
    item,
    label,
    layout,
    p_bool,
    p_enum,
    p_font,
    p_margins,
    p_num,
    p_policy,
    p_set,
    p_size,
    p_string,
    prop,
    replace_block,
    widget,
)

FORM = HERE / "qvornacalculatedialog.ui"
# The resource file as seen from this folder (the study form's builders name it from one up).
QRC = "../../../resources/qvorna.qrc"
BIG = 16777215

F9 = p_font(9)
F12 = p_font(12)
F13 = p_font(13)
ROW_FIXED = p_policy("Preferred", "Fixed")


class StepNames(pages.Names):
    """Names for the layouts, spacers, rules and caption labels of one page: the editor's kinds
    with a series per page, so that no two pages of the form, whoever writes them, share one."""


# The generated names of the unnamed widgets that the enable links reach, by role.
UNNAMED = {}


def remember(role, element):
    UNNAMED[role] = element.get("name")
    return element


def p_pixmap(path):
    return prop("pixmap", el("pixmap", {"resource": QRC}, text=":/Resource/" + path))


def p_max_width(w):
    return p_size("maximumSize", w, BIG)


def p_max_height(h):
    return p_size("maximumSize", BIG, h)


def off():
    return p_bool("enabled", False)


def hspacer(n, w=40, h=20, size_type=None):
    return pages.spacer(n("horizontalSpacer"), True, w, h, size_type)


def indent(n, w):
    return hspacer(n, w, 20, "Fixed")


def vfill(n):
    return pages.spacer(n("verticalSpacer"), False, 20, 40)


def rule(n):
    return pages.line(n("line"), [ROW_FIXED])


def hrow(n, widgets, props=()):
    """A horizontal box of the given widgets, layouts and spacers."""
    return layout("QHBoxLayout", n("horizontalLayout"), list(props), [item(w) for w in widgets])


def radio(name, text, checked=False, props=(), font=F12):
    return widget("QRadioButton", name, list(props) + ([font] if font else [])
                  + [p_string("text", text), p_bool("checked", checked)])


def check(name, text, checked=False, props=(), font=F12):
    return widget("QCheckBox", name, list(props) + ([font] if font else [])
                  + [p_string("text", text), p_bool("checked", checked)])


def caption(n, text, props=(), font=F12, name=None):
    return label(name or n("label"), text, list(props) + ([font] if font else []))


def line_edit(name, props=(), font=F12):
    return widget("QLineEdit", name, list(props) + ([font] if font else []))


def combo(name, props=(), items=(), font=F12):
    return widget("QComboBox", name, list(props) + ([font] if font else []) + [p_bool("editable", False)],
                  [el("item", children=[p_string("text", t)]) for t in items])


def group(name, title, props=(), children=(), checkable=True, checked=False, font=F12):
    state = []
    if checkable:
        state.append(p_bool("checkable", True))
        if checked is not None:
            state.append(p_bool("checked", checked))
    return widget("QGroupBox", name, list(props) + ([font] if font else []) + [p_string("title", title)] + state,
                  list(children))


def header(n, icon, title, title_font=F12, spacer=True, props=(), title_name=None, title_props=()):
    """The page's first row: the step's icon, its title and (mostly) a spacer keeping both left."""
    picture = label(n("label"), "", [p_size("maximumSize", 32, 32), p_pixmap(icon), p_bool("scaledContents", True)])
    title_label = label(title_name or n("label"), title, list(title_props) + [title_font])
    return hrow(n, [picture, title_label] + ([hspacer(n)] if spacer else []), props)


def step_page(name, n, head, rows, spacer_row, column_span=None, spacer_column=0):
    """A step page: its grid holds the header, the rule and the given (row, element) cells, and
    the vertical spacer that keeps them at the top (none where a cell takes the room)."""
    items = [item(head, 0, 0, None, column_span), item(rule(n), 1, 0, None, column_span)]
    items += [item(e, row, 0, None, column_span) for row, e in rows]
    if spacer_row is not None:
        items.append(item(vfill(n), spacer_row, spacer_column))
    return widget("QWidget", name, children=[layout("QGridLayout", n("gridLayout"), items=items)])


COMPACT_HEADER = [p_num("spacing", 6)] + p_margins(6, 2, 6, 2)

# ---------------------------------------------------------------------------------------------
# Spatial filter, derivative and sensor groups.


def spatial_filter_page():
    n = StepNames("spatfilt")
    tip = "Spherical FWHM (full width at half maximum)"
    fwhm = label("SpatFiltLabel", "Spherical FWHM [°]:", [
        p_size("maximumSize", BIG, 22), F12,
        p_string("toolTip", tip), p_string("statusTip", tip), p_string("whatsThis", tip),
        p_string("accessibleName", tip), p_string("accessibleDescription", tip), p_bool("wordWrap", False)])
    sigma = double_spin("SpatFiltSigmaSpin", 0.0, 360.0, 1, 0.0, [ROW_FIXED, F12], step=0.1)
    distance = label("minimumSensorDistanceLabel", "    minimum sensor distance:", [off(), F12])
    grid = layout("QGridLayout", n("gridLayout"), [p_num("spacing", 2)] + p_margins(6, 6, 6, 6), [
        item(fwhm, 0, 0), item(sigma, 0, 1), item(distance, 1, 0, 1, 2)])
    box = group("SpatFiltGroup", "&activate spatial filter", children=[grid])
    return step_page("PageSpatFilt", n, header(n, "FilterSpatial_60.png", "spatial filter (ERP/ERF only):"),
                     [(2, box)], 3)


def gradient_page():
    n = StepNames("gradient")
    grid = layout("QGridLayout", n("gridLayout"), items=[
        item(radio("gradientFirstDerivativeRadio", "&first derivative", True, [ROW_FIXED]), 0, 0),
        item(radio("gradientSecondDerivativeRadio", "&second derivative", False, [ROW_FIXED]), 1, 0)])
    box = group("gradientGroup", "d&ifferentiate", children=[grid])
    return step_page("PageGradient", n, header(n, "CalcGradient_60.png", "differentiate"), [(2, box)], 3)


def sensor_group_page():
    n = StepNames("sensorgroup")
    choices = [("sensorgroupAverageRadio", "&average ", True),
               ("sensorgroupGlobalPowerRadio", "&global power", False),
               ("sensorgroupRootMeanSquareRadio", "root &mean square", False)]
    items = []
    for row, (name, text, checked) in enumerate(choices):
        items += [item(radio(name, text, checked, [ROW_FIXED]), row, 0), item(hspacer(n), row, 1)]
    box = group("sensorgroupGroup", "ca&lc group values", children=[layout("QGridLayout", n("gridLayout"), items=items)])
    return step_page("PageSensorGroup", n,
                     header(n, "SensorGroups_60.xpm", "sensor groups (ERP/ERF/wavelet only):"), [(2, box)], 3)


# ---------------------------------------------------------------------------------------------
# Interval and frequency statistics.

# Check boxes (named Radio all the same): name ending, text, on at start.
VALUE_STATISTICS = [
    ("Average", "average", True),
    ("Median", "median", False),
    ("Sum", "sum", True),
    ("Count", "count", True),
    ("Maximum", "maximum", False),
    ("Minimum", "minimum", False),
    ("First", "first value", False),
    ("Std", "std", False),
    ("Rmssd", "rmssd", False),
]


def statistics_group(n, name, title, stem, note=None):
    items = [item(check(stem + ending + "Radio", text, on), row, 0)
             for row, (ending, text, on) in enumerate(VALUE_STATISTICS)]
    if note:
        # Beside the boxes: which of the ticked statistics the export takes (the dialog keeps
        # the text up to date).
        items.append(item(label(note, "", [
            p_policy("Preferred", "Minimum"), p_bool("wordWrap", True),
            p_set("alignment", "Qt::AlignLeading|Qt::AlignLeft|Qt::AlignTop"), F12]),
            len(VALUE_STATISTICS), 0))
    return group(name, title, children=[layout("QGridLayout", n("gridLayout"), items=items)])


def intervals_page():
    n = StepNames("intervals")
    values = statistics_group(n, "intervalGroup", "calc &interval values (otherwise all samples are exported!)",
                              "intervalValue", note="intervalValueNoteLabel")
    tag_row = hrow(n, [indent(n, 24), caption(n, "tag:   "),
                       combo("markerTagEdit", [p_size("minimumSize", 120, 0)]), hspacer(n)])
    source_title = "use interval definitions from"
    source = remember("interval source group", group(n("groupBox"), source_title, [off()], checkable=False, children=[
        layout("QGridLayout", n("gridLayout"), items=[
            item(radio("intervalsDockWidgetRadio", "i&ntervals docking widget (only ERP)"), 0, 0),
            item(pages.spacer(n("verticalSpacer"), False, 20, 8, "Fixed"), 1, 0),
            item(radio("timingFilesRadio", "timin&g files", True), 2, 0),
            item(radio("markerTablesRadio", "ti&ming in database"), 3, 0),
            item(tag_row, 4, 0)])]))
    return step_page("PageIntervals", n, header(n, "Intervals_60.xpm", "intervals:"), [(2, values), (3, source)], 4)


def frequencies_page():
    n = StepNames("frequencies")
    values = statistics_group(n, "frequenciesGroup",
                              "calc frequency values (otherwise all frequencies are &exported!)", "frequenciesValue")
    return step_page("PageFrequencies", n, header(n, "frequencies_gray.png", "frequencies (wavelet only):"),
                     [(2, values)], 3)


# ---------------------------------------------------------------------------------------------
# Differences and averages.


# NESTED_AFTER: a radio button finds the buttons it excludes among all buttons under its parent,
# those of nested boxes included, in the order they were built, and clears the first checked one
# it meets; a checked button of a nested pair refuses that (it is the checked one of its own
# pair), and the old choice would stay on beside the new one. So the boxes holding their own pair
# are built after the choices around them (their grid rows stay where they are).


def differences_page():
    n = StepNames("differences")
    reference_row = hrow(n, [
        radio("calcDifferenceUseReferenceRadio", "use reference file"),
        combo("calcDifferenceReferenceCombo", [p_size("minimumSize", 300, 0)]),
        hspacer(n, 42, 20)])
    reference_group = remember("reference group", group(n("groupBox"), "", checkable=False, children=[
        layout("QGridLayout", n("gridLayout"), p_margins(left=2, top=1), [
            item(hrow(n, [indent(n, 19), radio("calcDifferenceReferenceFromAllRadio",
                                               "subtract reference file from all other files", props=[off()])]), 0, 0),
            item(hrow(n, [indent(n, 19), radio("calcDifferenceAllFromReferenceRadio",
                                               "subtract all other files from reference file", props=[off()])]), 1, 0)])]))
    condition_row = hrow(n, [
        radio("calcDifferenceConditionFromConditionRadio", "subtract condition (.at?)"),
        line_edit("calcDifferenceCondition1Edit", [p_max_width(63)]),
        remember("from label", caption(n, "from (.at?)")),
        line_edit("calcDifferenceCondition2Edit", [p_max_width(63)]),
        remember("for all files label", caption(n, "for all files")),
        hspacer(n, 42, 20)])
    box = group("differencesGroup", "calc differences", children=[layout("QGridLayout", n("gridLayout"), items=[
        item(radio("calcDifferencePairwiseRadio", "pairwise", True, [ROW_FIXED]), 0, 0),
        item(radio("calcDifferenceBlockwiseRadio", "blockwise", False, [ROW_FIXED]), 1, 0),
        item(reference_row, 2, 0),
        item(condition_row, 5, 0),
        # Built after the four modes (see NESTED_AFTER).
        item(reference_group, 3, 0)])])
    head = header(n, "Difference_60.png", "differences (ERP/ERF/wavelet only):", F13, props=COMPACT_HEADER)
    return step_page("PageDifferences", n, head, [(4, box)], 5)


def averages_page():
    n = StepNames("averages")
    wide = p_max_width(8000)
    block_size = caption(n, "block size:   ", [p_size("minimumSize", 0, 0), p_max_width(114)], F13)
    block_grid = layout("QGridLayout", n("gridLayout"), items=[
        item(indent(n, 20), 0, 0),
        item(remember("block size label", block_size), 0, 1),
        item(widget("QSpinBox", "calcAveragesByBlockBlocksizeSpin", [F12, p_num("value", 0)]), 0, 2),
        item(hspacer(n, 300, 20, "MinimumExpanding"), 0, 3),
        item(indent(n, 20), 1, 0),
        item(radio("calcAveragesByBlockAllFileInBlockRadio", "average all files in block", True), 1, 1, 1, 3),
        item(indent(n, 20), 2, 0),
        item(radio("calcAveragesByBlockFilesAtBlockPositionRadio", "average files at identical block positions"),
             2, 1, 1, 3)])
    block_group = remember("block group", group(n("groupBox"), "", checkable=False, children=[block_grid]))
    condition_group = group(n("groupBox"), "", checkable=False, children=[hrow(n, [
        indent(n, 20),
        label("conditionsLabel", "conditions (.at?):", [p_size("minimumSize", 207, 0), p_max_width(114), F13]),
        hspacer(n, 7, 20, "Fixed"),
        line_edit("calcAverageConditionsEdit", [off(), ROW_FIXED, p_max_height(22)], F13),
        hspacer(n, 7, 20, "MinimumExpanding")], [p_num("spacing", 1)])])
    box = group("averagesGroup", "calculate averages", [
        p_bool("enabled", True), p_policy("Preferred", "Preferred", 1), p_max_height(9000)],
        children=[layout("QGridLayout", n("gridLayout"), items=[
            item(radio("calcAveragesByBlock", "by block", True, [wide, ROW_FIXED], F13), 0, 0),
            item(radio("calcAverageByFactorialDesignRadio", "by factorial design", False, [wide, ROW_FIXED], F13), 2, 0),
            item(radio("calcAverageByConditionRadio", "by condition:", False, [wide], F13), 3, 0),
            # Built after the three modes (see NESTED_AFTER).
            item(block_group, 1, 0),
            item(condition_group, 4, 0),
            item(check("averageTrialNumberWeightingCheck", "Trial number weighting", False, [off()]), 5, 0)])])
    head = header(n, "Average_60.png", "Average:", F13, spacer=False, props=COMPACT_HEADER)
    return step_page("PageAverages", n, head, [(2, box)], 3)


# ---------------------------------------------------------------------------------------------
# Source localization, t-test, re-reference.

SOURCE_METHODS = [
    (0, "laplacianRadio", "Laplacia&n"),
    (1, "perrinLaplacianRadio", "Perr&in Laplacian"),
    (2, "corticalMapRadio", "Co&rtical map"),
    (3, "perrinScalpRadio", "P&errin scalp"),
    (4, "mn1Radio", "L&2, Shell 8cm, 4 Shells (MN1)"),
    (6, "mn2Radio", "L2, Shell &6cm, 4 Shells (MN2)"),
    (7, "mn3Radio", "L2, Shell 4cm, &4 Shells (MN3)"),
    (8, "mn4Radio", "L2, S&hell 2cm, 4 Shells (MN4)"),
    (9, "mn1to4Radio", "L2, All shells, 4 Shells (&MN1-4)"),
    (10, "mn5Radio", "L2, Shell &8cm, 1 Shell (MN5)"),
    (11, "mn6Radio", "L2, Shell 6cm, &1 Shell (MN6)"),
]


def source_localization_page():
    n = StepNames("sourceloc")
    items = [item(radio(name, text, name == "laplacianRadio"), row, 0) for row, name, text in SOURCE_METHODS]
    # An empty label beside the shells only takes up room.
    items.append(item(caption(n, ""), 8, 2))
    box = group("sourcelocGroup", "calculate source localization",
                children=[layout("QGridLayout", n("gridLayout"), items=items)])
    head = header(n, "method5_32.xpm", "source localization:", F13, props=COMPACT_HEADER)
    return step_page("PageSourceLocalization", n, head, [(2, box)], 3)


def ttest_page():
    n = StepNames("ttest")
    spin = widget("QSpinBox", "TTEST_NSubjectsSpin_2", [F12, p_bool("accelerated", True), p_num("minimum", 0),
                                                        p_num("maximum", 5000), p_num("value", 1)])
    items = [item(label("TTEST_NSubjectsLabel_2", "Number of subjects:   ", [p_max_height(20), F12]), 0, 0),
             item(spin, 0, 1)]
    kinds = [("TTEST_OneSampleStatus_2", "one sample", True), ("TTEST_TwoSampleStatus_2", "two sample", False),
             ("TTEST_PairedRepeatedStatus_2", "paired / repeated ", False)]
    for row, (name, text, checked) in enumerate(kinds, start=1):
        items += [item(radio(name, text, checked, [p_size("minimumSize", 0, 20)]), row, 0), item(hspacer(n), row, 1)]
    box = group("ttestGroup", "calculate t-test", children=[layout("QGridLayout", n("gridLayout"), items=items)])
    head = header(n, "method5_32.xpm", "t-test:", F13, props=COMPACT_HEADER)
    # The files' list takes the room below the test that a spacer held.
    return step_page("PageTTest", n, head, [(2, box), (3, ttest_files_group(n))], None, column_span=2)


def ttest_files_group(n):
    """Which file goes to which subject and condition (or group) by the page's type and number of
    subjects: read-only, filled by the dialog; the note above the list says by which rule."""
    columns = [el("column", children=[p_string("text", text)]) for text in ("File", "Subject", "Condition")]
    tree = widget("QTreeWidget", "ttestFilesTree", [
        p_size("minimumSize", 0, 80), p_policy("Expanding", "Expanding"), F12,
        p_enum("editTriggers", "QAbstractItemView::NoEditTriggers"),
        p_enum("selectionMode", "QAbstractItemView::NoSelection"),
        p_bool("rootIsDecorated", False),
        p_bool("uniformRowHeights", True),
    ], columns)
    note = label("ttestFilesNoteLabel", "", [
        p_policy("Preferred", "Minimum"), p_bool("wordWrap", True),
        p_set("alignment", "Qt::AlignLeading|Qt::AlignLeft|Qt::AlignTop"), F12])
    grid = layout("QGridLayout", n("gridLayout"), items=[item(note, 0, 0), item(tree, 1, 0)])
    return group("ttestFilesGroup", "Files of the t-test", checkable=False, children=[grid])


def rereference_page():
    n = StepNames("rereference")
    grid = layout("QGridLayout", n("gridLayout"),
                  [p_num("horizontalSpacing", 2), p_num("verticalSpacing", 7)] + p_margins(6, 2, 6, 2), [
                      item(radio("calcRereferenceSensorNamesRadio", "reference sensor name(s):", True), 0, 0),
                      item(line_edit("calcRereferenceSensorNamesEdit"), 0, 1),
                      item(radio("calcRereferenceAverageReferenceRadio", "average reference"), 1, 0)])
    # No check state of its own: a checkable group box starts checked.
    box = group("rereferenceGroup", "rereference", checked=None, children=[grid])
    head = header(n, "RemoveAsReference.png", "rereference (ERP only):", F13, props=COMPACT_HEADER)
    return step_page("PageRereference", n, head, [(2, box)], 3)


# ---------------------------------------------------------------------------------------------
# Data out: three sub-pages, one per kind of result.

EDIT22 = p_max_height(22)


def browse(name, enabled=True):
    return widget("QPushButton", name, ([] if enabled else [off()]) + [p_size("maximumSize", 22, 22), F9,
                                                                       p_string("text", "...")])


def option_row(n, widgets):
    """The controls under a radio button, indented under its text."""
    return hrow(n, [indent(n, 20)] + list(widgets), [p_num("spacing", 1)])


def sub_page(n, name, title, rows):
    items = [item(caption(n, title), 0, 0), item(hspacer(n, 40, 20, "Expanding"), 0, 1)]
    items += [item(e, row, 0, 1, 2) for row, e in rows]
    return widget("QWidget", name, children=[layout("QGridLayout", n("gridLayout"), items=items)])


def selected_values_sub_page(n):
    p = "DATAOUT_SelectedValueExport"
    store_group = group("storeToFactorialDesignAtGroup", "", checkable=False, children=[
        layout("QGridLayout", n("gridLayout"), items=[
            item(radio(p + "SaveToFactorialDesignDefaultLocationRadio", "st&ore at default location in study folder",
                       True), 0, 0),
            item(hrow(n, [radio(p + "StoreAtRadio", "&store at:", False, [p_size("minimumSize", 99, 0)]),
                          line_edit(p + "StoreAtEdit", [off(), EDIT22]), browse(p + "StoreAtBrowseButton", False)],
                      [p_num("spacing", 1)]), 1, 0)])])
    return sub_page(n, "dataoutDbDataPage", "Selected value export:", [
        (1, radio(p + "SaveToTextRadio", "save te&xtfile at:")),
        (2, option_row(n, [line_edit(p + "TextFileEdit", [EDIT22]), browse(p + "TextFileBrowseButton")])),
        (3, option_row(n, [check(p + "OpenFileInEditorCheck", "open file in editor")])),
        (4, rule(n)),
        (5, radio(p + "SaveToFactorialDesignRadio", "save textfile including the factorial design at:", True)),
        (6, store_group),
        (7, widget("QWidget", n("widget"), [off()])),
    ])


def single_datasets_sub_page(n):
    p = "DATAOUT_SingleDatasetsOperations"
    return sub_page(n, "dataoutEvokedDataGeneralPage", "Single datasets operations:", [
        (1, radio(p + "OverwriteFilesRadio", "overwrite files", True)),
        (2, rule(n)),
        (3, radio(p + "SaveRenamedCopiesRadio", "save re&named copies:")),
        (4, option_row(n, [label(p + "FindLabel", "find:", [off(), F12]),
                           line_edit(p + "FindEdit", [off(), p_size("maximumSize", 100, 22)]), hspacer(n)])),
        (5, option_row(n, [label(p + "ReplaceWithLabel", "replace with:", [off(), F12]),
                           line_edit(p + "ReplaceWithEdit", [off(), p_size("maximumSize", 100, 22)]), hspacer(n)])),
        (6, rule(n)),
        (7, radio(p + "SaveToDifferentFolderFormatRadio", "save to a folder &using the format:")),
        # At most 64 pixels wide, not 40, which cut "format:" at 12 points on a 96-dpi screen.
        (8, option_row(n, [label(p + "FormatLabel", "format:", [off(), p_max_width(64), F12]),
                           combo(p + "SaveToDifferentFormatCombo", [off()], ["DRIMS"]), hspacer(n)])),
        (9, option_row(n, [label(p + "FolderLabel", "folder:", [off(), F12]),
                           line_edit(p + "SaveToDifferentFolderEdit", [off(), EDIT22]),
                           browse(p + "SaveToDifferentFolderBrowseButton", False)])),
        (11, rule(n)),
        (12, radio(p + "LoadInWorkspaceRadio", "load in current workspace")),
        (13, vfill(n)),
    ])


def multiple_datasets_sub_page(n):
    p = "DATAOUT_MultipleDatasetsOperations"
    return sub_page(n, "dataoutEvokedDataDiffAndAveragePage",
                    "Multiple dataset operations (average, difference, ANOVA,  ...):", [
                        (1, radio(p + "NameAutoSaveInFirstOpFolderRadio",
                                  "name result files automatically, save in folder of first file")),
                        (2, radio(p + "NameAutoSaveInSTATSSubfolderRadio",
                                  "name result files automatically, save in STATS subfolder study folder", True)),
                        (3, radio(p + "NameAutoSaveToSpecFolderRadio",
                                  "name result files automatically, save to different folder:")),
                        (4, option_row(n, [label(p + "FolderLabel", "folder:", [off(), F12]),
                                           line_edit(p + "NameAutoSaveToSpecFolderEdit", [off(), EDIT22]),
                                           browse(p + "NameAutoSaveToSpecFolderBrowseButton", False)])),
                        (5, radio(p + "PromptForFilenameAndFolderRadio", "prompt for each result file")),
                        (6, radio(p + "LoadInWorkspaceDiffAvgRadio", "load result files in current workspace")),
                        (7, vfill(n)),
                    ])


def data_out_page():
    n = StepNames("dataout")
    stack = widget("QStackedWidget", "dataoutStackedWidget", [p_num("currentIndex", 2)], [
        selected_values_sub_page(n), single_datasets_sub_page(n), multiple_datasets_sub_page(n)])
    head = header(n, "DataOut_60.png", "data out: ", F12, title_name="dataOutLabel",
                  title_props=[p_size("minimumSize", 300, 0)])
    return step_page("PageDataOut", n, head, [(2, stack)], 4)


PAGES = [
    (8, "PageSpatFilt", spatial_filter_page),
    (9, "PageGradient", gradient_page),
    (10, "PageSensorGroup", sensor_group_page),
    (11, "PageIntervals", intervals_page),
    (12, "PageFrequencies", frequencies_page),
    (13, "PageDifferences", differences_page),
    (14, "PageAverages", averages_page),
    (15, "PageSourceLocalization", source_localization_page),
    (16, "PageTTest", ttest_page),
    (17, "PageRereference", rereference_page),
    (18, "PageDataOut", data_out_page),
]

# ---------------------------------------------------------------------------------------------
# Connections: toggled(bool) of each sender to setEnabled(bool) of its receivers, in order. A
# receiver in angle brackets is an unnamed widget, named by the role its page builder remembered.

LINKS = [
    ("intervalGroup", ["<interval source group>"]),
    ("averagesGroup", ["averageTrialNumberWeightingCheck"]),
    ("calcAverageByConditionRadio", ["conditionsLabel", "calcAverageConditionsEdit"]),
    ("calcAveragesByBlock", ["<block size label>", "calcAveragesByBlockBlocksizeSpin",
                             "calcAveragesByBlockAllFileInBlockRadio", "calcAveragesByBlockFilesAtBlockPositionRadio",
                             "<block group>"]),
    ("calcDifferenceUseReferenceRadio", ["calcDifferenceReferenceFromAllRadio", "calcDifferenceAllFromReferenceRadio",
                                         "calcDifferenceReferenceCombo", "<reference group>"]),
    ("calcDifferenceConditionFromConditionRadio", ["calcDifferenceCondition1Edit", "<from label>",
                                                   "calcDifferenceCondition2Edit", "<for all files label>"]),
    ("DATAOUT_SelectedValueExportSaveToTextRadio", ["DATAOUT_SelectedValueExportTextFileEdit",
                                                    "DATAOUT_SelectedValueExportTextFileBrowseButton",
                                                    "DATAOUT_SelectedValueExportOpenFileInEditorCheck"]),
    ("DATAOUT_SelectedValueExportSaveToFactorialDesignRadio", ["storeToFactorialDesignAtGroup"]),
    ("DATAOUT_SelectedValueExportStoreAtRadio", ["DATAOUT_SelectedValueExportStoreAtEdit",
                                                 "DATAOUT_SelectedValueExportStoreAtBrowseButton"]),
    ("DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio", [
        "DATAOUT_SingleDatasetsOperationsFindLabel", "DATAOUT_SingleDatasetsOperationsFindEdit",
        "DATAOUT_SingleDatasetsOperationsReplaceWithLabel", "DATAOUT_SingleDatasetsOperationsReplaceWithEdit"]),
    ("DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio", [
        "DATAOUT_SingleDatasetsOperationsFormatLabel", "DATAOUT_SingleDatasetsOperationsSaveToDifferentFormatCombo",
        "DATAOUT_SingleDatasetsOperationsFolderLabel", "DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderEdit"]),
    ("DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderRadio", [
        "DATAOUT_MultipleDatasetsOperationsFolderLabel",
        "DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderEdit",
        "DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderBrowseButton"]),
]


# The keyboard chain through the first pages, between the pass-band page's configure button and
# the permutation tab; the later pages keep the order in which they are built.
TAB_ORDER = [
    "SpatFiltGroup", "SpatFiltSigmaSpin",
    "gradientGroup", "gradientFirstDerivativeRadio", "gradientSecondDerivativeRadio",
    "sensorgroupGroup", "sensorgroupAverageRadio", "sensorgroupGlobalPowerRadio", "sensorgroupRootMeanSquareRadio",
    "intervalGroup", "intervalValueAverageRadio", "intervalValueMaximumRadio", "intervalValueMinimumRadio",
    "intervalValueFirstRadio", "intervalValueStdRadio", "intervalValueRmssdRadio", "intervalValueSumRadio",
    "intervalValueCountRadio", "intervalValueMedianRadio",
    "intervalsDockWidgetRadio", "timingFilesRadio", "markerTablesRadio", "markerTagEdit",
]

# The frame's marker blocks this script fills (besides the pages' own).
OWN_TAB_ORDER = "tab order: later pages"
OWN_CONNECTIONS = "connections: later pages"


def names_in(elements):
    found = set()
    for e in elements:
        for node in e.iter():
            if node.tag in ("widget", "layout", "spacer") and "name" in node.attrib:
                found.add(node.get("name"))
    return found


def main():
    built = [(index, name, make()) for index, name, make in PAGES]
    known = names_in(e for _, _, e in built)
    named = lambda name: UNNAMED[name[1:-1]] if name.startswith("<") else name
    links = [(named(sender), [named(r) for r in receivers]) for sender, receivers in LINKS]
    for sender, receivers in links:
        missing = [r for r in [sender] + receivers if r not in known]
        if missing:
            raise SystemExit("links name what the pages do not hold: " + ", ".join(missing))
    missing = [name for name in TAB_ORDER if name not in known]
    if missing:
        raise SystemExit("the tab order names what the pages do not hold: " + ", ".join(missing))
    form = FORM.read_text(encoding="utf-8")
    for index, name, page in built:
        # The frame holds the page widget itself; its block takes what the page holds.
        block = "page %02d: %s" % (index, name)
        form = replace_block(form, block + " =====", "end of " + block + " =====", list(page))
    form = replace_block(form, OWN_TAB_ORDER + " =====", "end of " + OWN_TAB_ORDER + " =====",
                         [el("tabstop", text=name) for name in TAB_ORDER])
    form = replace_block(form, OWN_CONNECTIONS + " =====", "end of " + OWN_CONNECTIONS + " =====",
                         connections(links))
    FORM.write_text(form, encoding="utf-8")


if __name__ == "__main__":
    main()
