#!/usr/bin/python3
"""Writes the factorial-design, permutation and cluster-level tabs of the calculate dialog form
(qvornacalculatedialog.ui) and the enabling links the form makes on them.

It replaces, in place, only the blocks between its marker comments in the form:

    <!-- ===== tab: factorial design ===== -->  ...  <!-- ===== end of tab: factorial design ===== -->
    <!-- ===== tab: permutation test ===== -->  ...  <!-- ===== end of tab: permutation test ===== -->
    <!-- ===== tab: cluster level ===== -->     ...  <!-- ===== end of tab: cluster level ===== -->
        inside the tab pages factorialDesignTab, permuteTab and clusterLevelTab: their layouts;
    <!-- ===== tab order: tabs ===== -->        ...  <!-- ===== end of tab order: tabs ===== -->
    <!-- ===== connections: tabs ===== -->      ...  <!-- ===== end of connections: tabs ===== -->

and leaves everything else of the form as it stands, so it can run before or after the scripts of
the other blocks, as often as wanted. The .ui it writes is committed and is what the build
compiles; the build does not run this script. Run with Debian's Python from anywhere:
    /usr/bin/python3 app/dialogs/calculate/make_calculatedialog_tabs.py [form.ui]
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
from make_qvornaoptions_pages import (  # noqa: E402
    Names,
    disabled,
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
    spacer,
    widget,
)

FORM = HERE / "qvornacalculatedialog.ui"
QRC = "../../../resources/qvorna.qrc"
QT_MAX = 16777215
DIALOG = "QVornaCalculateDialog"

# ---------------------------------------------------------------------------------------------
# Builders the study form's script lacks.


def p_icon(path):
    normal = el("normaloff", text=":/Resource/" + path)
    normal.tail = ":/Resource/" + path
    return prop("icon", el("iconset", {"resource": QRC}, [normal]))


def max_height(h):
    return p_size("maximumSize", QT_MAX, h)


def min_height(h):
    return p_size("minimumSize", 0, h)


def min_width(w):
    return p_size("minimumSize", w, 0)


def max_width(w):
    return p_size("maximumSize", w, QT_MAX)


def spin(name, minimum, maximum, value, props=(), accelerated=False):
    out = list(props)
    if accelerated:
        out.append(p_bool("accelerated", True))
    out += [p_num("minimum", minimum), p_num("maximum", maximum), p_num("value", value)]
    return widget("QSpinBox", name, out)


def button(cls, name, text, props=(), checked=None):
    out = list(props) + [p_string("text", text)]
    if checked is not None:
        out.append(p_bool("checked", checked))
    return widget(cls, name, out)


def edit(name, text="", props=()):
    return widget("QLineEdit", name, list(props) + ([p_string("text", text)] if text else []))


def group(name, title, props=(), children=(), checkable=None):
    out = list(props) + [p_string("title", title)]
    if checkable is not None:
        out.append(p_bool("checkable", checkable))
        if checkable:
            out.append(p_bool("checked", False))
    return widget("QGroupBox", name, out, children)


def grid(n, items, spacing=None, hspacing=None, vspacing=None, margins=None):
    props = []
    if spacing is not None:
        props.append(p_num("spacing", spacing))
    if hspacing is not None:
        props.append(p_num("horizontalSpacing", hspacing))
    if vspacing is not None:
        props.append(p_num("verticalSpacing", vspacing))
    props += p_margins(*(margins or ()))
    return layout("QGridLayout", n("gridLayout"), props, items)


def row_box(n, things, props=()):
    """A horizontal box of widgets, layouts and spacers, in that order from left to right."""
    return layout("QHBoxLayout", n("horizontalLayout"), list(props), [item(t) for t in things])


def hfill(n, w=40, h=20):
    return spacer(n("horizontalSpacer"), True, w, h)


def hgap(n, w=6, h=20):
    return spacer(n("horizontalSpacer"), True, w, h, "Fixed")


def vfill(n, w=20, h=40):
    return spacer(n("verticalSpacer"), False, w, h)


# ---------------------------------------------------------------------------------------------
# Factorial design.


def design_tool_button(name, tip, icon, extra=(), accessible=None):
    return widget(
        "QToolButton",
        name,
        [p_size("maximumSize", 22, 22), p_font(9)]
        + [p_string(key, tip) for key in ("toolTip", "statusTip", "whatsThis")]
        + [p_string("accessibleDescription", accessible or tip), p_string("text", "..."), p_icon(icon)]
        + list(extra),
    )


def auto_get_button(name):
    # The names it would show come from outside the form; the icon the form once named holds no
    # picture, so the buttons show only their text.
    return widget("QToolButton", name, [disabled(), max_height(22), p_string("text", "...")])


def standard_within_group(n, f12):
    cell_name = lambda name, text: edit(name, text, [disabled(), max_height(22), p_bool("readOnly", True), f12])
    cells = lambda name: spin(name, 1, 99, 1, [disabled(), max_height(22), f12])
    cell_labels = lambda name: edit(name, "", [disabled(), f12])
    heading = lambda name, text: label(name, text, [disabled(), max_height(20), f12])
    frequency_row = widget("QWidget", "frequencyParentWidget", [], [grid(n, [
        item(cell_name("frequenciesNameEdit", "frequency"), 0, 0),
        item(cells("FrequenciesNCellsSpin"), 0, 1),
        item(cell_labels("FrequenciesLabelsEdit"), 0, 2),
    ], hspacing=9, vspacing=5, margins=(0, 0, 0, 0))])
    return group("StandardWithinFactorsGroup", "Standard within factors", [f12], [grid(n, [
        item(row_box(n, [
            button("QRadioButton", "AllSensorsAndTimePointRadio", "All sensors and timepoints (do &not treat as factors)",
                   [min_height(20), f12], True),
            button("QCheckBox", "checkBox", "save cell-averages ", [f12], False),
        # Across all four columns, not in the first alone: the two texts side by side would
        # otherwise widen the names column so that the tab no longer fits the dialog.
        ]), 0, 0, 1, 4),
        item(button("QRadioButton", "SelectedSensorsAndTimePointsRadio", "&Selected sensors and timepoints:",
                    [min_height(20), f12], False), 1, 0, 1, 3),
        item(heading("SelectedSensorsAndTimePointsNameLabel", "Name"), 2, 0),
        item(heading("SelectedSensorsAndTimePointsNCellsLabel", "# Cells"), 2, 1),
        item(heading("SelectedSensorsAndTimePointsCellNamesLabel", "Cell names"), 2, 2),
        item(cell_name("SensorGroupsNameEdit", "sensorgroup"), 3, 0),
        item(cells("SensorGroupsNCellsSpin"), 3, 1),
        item(cell_labels("SensorGroupsLabelsEdit"), 3, 2),
        item(auto_get_button("autoGetSensorGroupNames"), 3, 3),
        item(cell_name("IntevalsNameEdit", "interval"), 4, 0),
        item(cells("IntevalsNCellsSpin"), 4, 1),
        item(cell_labels("IntevalsLabelsEdit"), 4, 2),
        item(auto_get_button("autoGetIntervalNames"), 4, 3),
        item(frequency_row, 5, 0, 1, 3),
        item(auto_get_button("autoGetFrequencyNames"), 5, 3),
        # What the ANOVA makes of value steps' ticks the design's choice does not go with (the
        # dialog keeps the text up to date; hidden while there is none): the ticks stay the
        # user's.
        item(label("designValueStepsNoteLabel", "", [
            p_policy("Preferred", "Minimum"), p_bool("wordWrap", True),
            p_set("alignment", "Qt::AlignLeading|Qt::AlignLeft|Qt::AlignTop"), f12]), 6, 0, 1, 4),
    ])])


ORDINALS = ("First", "Second", "Third", "Fourth")


def custom_within_group(n, f12):
    def factor(ordinal):
        first = ordinal == "First"
        return [
            button("QCheckBox", ordinal + "CustomWithinCheck", "", ([] if first else [disabled()]) + [p_font(9)], False),
            edit(ordinal + "CustomWithinNameEdit", "", [disabled(), max_height(22), f12]),
            spin(ordinal + "CustomWithinNCellsSpin", 2, 99, 2, [disabled(), max_height(22), f12]),
            edit(ordinal + "CustomWithinLabelsEdit", "", [disabled(), f12]),
        ]

    items = [
        item(label("CustomWithinNameLabel", "Name", [max_height(20), f12]), 0, 1),
        item(label("CustomWithinNCellsLabel", "# Cells", [max_height(20), f12]), 0, 2),
        item(label("CustomWithinCellNamesLabel", "Cell names", [max_height(20), f12]), 0, 3),
    ]
    for r, ordinal in enumerate(ORDINALS[:3], start=1):
        items += [item(w, r, c) for c, w in enumerate(factor(ordinal))]
    fourth = widget("QWidget", "fourthCustomWithinWidget", [], [grid(
        n, [item(w, 0, c) for c, w in enumerate(factor("Fourth"))], hspacing=9, margins=(0, 0, 0, 0))])
    items.append(item(fourth, 4, 0, 1, 4))
    return group("CustomWithinFactorsGroup", "Custom within factors (in hierarchical order)", [f12],
                 [grid(n, items, hspacing=9, vspacing=3, margins=(3, 3, 3, 3))])


def between_group(n, f12):
    sized = [min_height(16), max_height(22), f12]
    items = [
        item(label("BetweenNameLabel", "Name", [max_height(20), f12]), 0, 1),
        item(label("BetweenNGroupsLabel", "# Groups", [max_height(20), f12]), 0, 2),
        item(label("BetweenGroupNamesLabel", "Group names", [max_height(20), f12]), 0, 3),
    ]
    for k, ordinal in enumerate(ORDINALS[:3]):
        r = 1 + 2 * k
        first = ordinal == "First"
        items += [
            item(button("QCheckBox", ordinal + "BetweenCheck", "",
                        ([] if first else [disabled()]) + [min_height(16), p_font(9)], False), r, 0),
            item(edit(ordinal + "BetweenNameEdit", "", [disabled()] + sized), r, 1),
            item(spin(ordinal + "BetweenNGroupsSpin", 2, 99, 2, [disabled()] + sized), r, 2),
            item(edit(ordinal + "BetweenGroupNamesEdit", "", [disabled()] + sized), r, 3),
            item(label("BetweenGroupVectorLabel%d" % (k + 1), "Group vector:",
                       [disabled(), min_height(16), max_height(20), f12]), r + 1, 1),
            item(edit(ordinal + "BetweenGroupVecEdit", "", [disabled()] + sized), r + 1, 2, 1, 2),
        ]
    return group("BetweenFactorsGroup", "Between factors", [f12],
                 [grid(n, items, hspacing=9, vspacing=3, margins=(3, 3, 3, 3))])


def anova_button(name, text):
    return widget(
        "QToolButton",
        name,
        [p_size("minimumSize", 123, 31), p_enum("layoutDirection", "Qt::LeftToRight"), p_font(12)]
        + [p_string(key, "set design") for key in ("toolTip", "statusTip", "whatsThis", "accessibleDescription")]
        + [p_string("text", text), p_icon("SetDesign_60.xpm"), p_size("iconSize", 32, 32),
           p_bool("checkable", False), p_enum("toolButtonStyle", "Qt::ToolButtonTextOnly")],
    )


def design_files_group(n, f12):
    """Which file goes to which subject and cell: read-only, filled by the dialog. It takes the
    room below the factors that a spacer held: the list scrolls, and the note beside it may be
    cut at its foot (its tooltip holds it whole), so neither squeezes the factor rows."""
    columns = [el("column", children=[p_string("text", text)]) for text in ("File", "Subject", "Cell")]
    tree = widget("QTreeWidget", "designFilesTree", [
        min_height(60), p_policy("Expanding", "Ignored", 3), f12,
        p_enum("editTriggers", "QAbstractItemView::NoEditTriggers"),
        p_enum("selectionMode", "QAbstractItemView::NoSelection"),
        p_bool("rootIsDecorated", False),
        p_bool("uniformRowHeights", True),
    ], columns)
    note = label("designFilesNoteLabel", "", [
        p_policy("Preferred", "Ignored", 2), p_bool("wordWrap", True),
        p_set("alignment", "Qt::AlignLeading|Qt::AlignLeft|Qt::AlignTop"), f12])
    box = grid(n, [item(tree, 0, 0), item(note, 0, 1)], hspacing=9, margins=(3, 3, 3, 3))
    box.set("columnstretch", "3,2")
    return group("designFilesGroup", "Files of the design", [f12], [box])


def factorial_design_tab():
    n = Names("fd")
    f12 = p_font(12)
    design_bar = row_box(n, [
        label("DesignStatusLabel", "     Design file:", [f12]),
        hgap(n),
        edit("CurrentFileEdit", "", [p_bool("frame", False), p_bool("readOnly", True), f12]),
        hgap(n),
        design_tool_button("clearDesignButton", "clear design", "ClearDesign_60.xpm"),
        design_tool_button("saveDesignButton", "save design", "SaveDesign_60.xpm",
                           [p_enum("popupMode", "QToolButton::DelayedPopup")]),
        design_tool_button("saveDesignAsButton", "save design as", "SaveDesignAs.png"),
        hgap(n),
        design_tool_button("loadDesignButton", "open design", "OpenDesign_60.xpm", [p_bool("autoRaise", False)]),
        design_tool_button("loadRecentDesignButton", "open recent design", "OpenRecentDesign.png",
                           accessible="open design"),
    ], [p_num("spacing", 1)] + p_margins(right=0))
    controls = widget("QWidget", "factorialControlsFrame", [], [grid(n, [
        item(label("NSubjectsLabel", "Number of subjects:   ", [max_height(20), f12]), 1, 0),
        item(spin("NSubjectsSpin", 0, 5000, 1, [f12], accelerated=True), 1, 1),
        item(design_bar, 1, 2),
        item(hfill(n), 2, 0, 1, 3),
        item(standard_within_group(n, f12), 3, 0, 1, 4),
        item(custom_within_group(n, f12), 4, 0, 1, 4),
        item(between_group(n, f12), 5, 0, 1, 4),
    ], spacing=0, margins=(0, 0, 0, 0))])

    backend = group("statisticsBackendGroup", "Statistics backend", [f12], [grid(n, [
        item(button("QRadioButton", "rserveBackendRadio", "R v&ia Rserve", [min_width(100), f12], True), 0, 0),
        item(button("QRadioButton", "vornaBackendRadio", "VOR&NA", [min_width(74), f12], False), 0, 1),
        item(hfill(n), 0, 2),
    ], hspacing=6, vspacing=0, margins=(None, 0, None, 0))])
    package = group("rPackageGroup", "R package", [f12], [grid(n, [
        item(button("QRadioButton", "rPackageBaseRadio", "&base (aov)", [min_width(90), f12], True), 0, 0),
        item(button("QRadioButton", "rPackageEzRadio", "e&z", [f12], False), 0, 1),
        item(hfill(n), 0, 2),
    ], vspacing=0, margins=(None, 0, None, 0))])
    anova_row = row_box(n, [anova_button("cancelAnovaButton", "Cancel"), hfill(n),
                            anova_button("runAnovaButton", "Run ANOVA")])
    tab = grid(n, [
        item(controls, 0, 0, 1, 2),
        item(design_files_group(n, f12), 1, 0, 1, 2),
        item(backend, 2, 0),
        item(package, 2, 1),
        item(anova_row, 4, 0, 1, 2),
    ])
    # The files list takes the room the factors leave; the backend row keeps its height.
    tab.set("rowstretch", "0,1,0,0,0")
    return tab


# ---------------------------------------------------------------------------------------------
# Permutation test.


def kerned():
    return p_font(12, kerning=True)


def caption(name, text, props=()):
    """A label of the two tabs that sizes like its neighbours: preferred sideways, at most its
    height upwards."""
    return label(name, text, [p_policy("Preferred", "Maximum")] + list(props) + [kerned()])


def permutation_tab():
    n = Names("perm")
    # The count is of runs: the observed data are run 1 (STATS-0001), the permutations the rest.
    runs_tip = p_string("toolTip", "Runs of the series, the observed data included: N runs are the observed "
                        "data and N - 1 permutations, written to stats/STATS-0001 ... STATS-N.")
    count_row = row_box(n, [
        caption("NPermsLabel", "Number of runs:   ", [min_width(195), max_height(20), runs_tip]),
        spin("NPermSpin", 10, 500000, 1000, [p_policy("Maximum", "Maximum"), kerned(), runs_tip], accelerated=True),
        hfill(n, 358),
    ])
    start_row = row_box(n, [
        caption("PermStartIndexLabel", "Permutation start index:", [min_width(195), max_height(20)]),
        spin("PermStartIndexSpin", 0, 5000, 1, [p_policy("Maximum", "Maximum"), kerned()], accelerated=True),
        hfill(n, 358),
    ])
    kind = group("groupBox_perm1", "Permutation type", children=[grid(n, [
        item(button("QRadioButton", "permuteSubjectsAndConditionsCheck", "permute sub&jects and conditions", checked=True), 0, 0),
        item(button("QRadioButton", "permuteOnlyConditionsCheck", "permute o&nly conditions within subjects", checked=False), 1, 0),
    ])])
    extended = group("groupBox_perm2", "Extended options", children=[grid(n, [
        item(button("QCheckBox", "savePermutationPFiles", "save p-value files for permutations", checked=False), 0, 0),
        item(button("QCheckBox", "savePermutationCellAverages", "save cell averages for permutations", checked=False), 1, 0),
    ])])
    box = group("calcPermutationTestCheck", "Calc&ulate permutations", [p_policy("Preferred", "Preferred"), kerned()], [grid(n, [
        item(count_row, 0, 0, 1, 2),
        item(start_row, 1, 0, 1, 2),
        item(kind, 2, 0, 1, 2),
        item(extended, 3, 0, 1, 2),
    ])], checkable=True)
    return grid(n, [
        item(box, 1, 0),
        item(vfill(n, 20, 10), 2, 0),
    ])


# ---------------------------------------------------------------------------------------------
# Cluster level.


def radio_pair(n, first, first_text, second, second_text):
    return [grid(n, [
        item(button("QRadioButton", first, first_text, checked=True), 0, 0),
        item(button("QRadioButton", second, second_text, checked=False), 1, 0),
    ])]


def range_group(n, name, title, container, custom, custom_text, unit, start, start_max, end, end_max, end_value,
                dock, dock_text):
    """A checkable box with a custom range (start and end fields in a container the custom choice
    enables) or the ranges of a dock."""
    fields = widget("QWidget", container, [], [grid(n, [
        item(label(n("label"), "start [%s]:" % unit), 0, 0),
        item(double_spin(start, 0, start_max, 1, 0, step=None), 0, 1),
        item(label(n("label"), "end [%s]:" % unit), 0, 2),
        item(double_spin(end, 0, end_max, 1, end_value, step=None), 0, 3),
        item(hfill(n, 358), 0, 4),
    ])])
    return group(name, title, children=[grid(n, [
        item(button("QRadioButton", custom, custom_text, checked=True), 0, 0),
        item(fields, 0, 1),
        item(button("QRadioButton", dock, dock_text, checked=False), 2, 0, 1, 2),
    ])], checkable=True)


def alpha_row(n, k):
    # At most 48 and 56 pixels wide rather than 40 and 52: at 12 points on a 96-dpi screen the
    # narrower buttons leave "0.05" and "0.001" no room beside the button's frame.
    quick = [("P1", "0.1", 48), ("P05", "0.05", 48), ("P01", "0.01", 48), ("P001", "0.001", 56)]
    level = "sensor" if k == 1 else "cluster"
    return row_box(n, [
        caption("alpha%dLabel" % k, "%s level alpha < " % level, [max_height(20)]),
        double_spin("alpha%dSpin" % k, 0, 1, 4, 0.05, step=0.0001),
    ] + [button("QPushButton", "alpha%d%sButton" % (k, suffix), text, [max_width(width)]) for suffix, text, width in quick]
        + [hfill(n, 358)])


def cluster_level_tab():
    n = Names("clu")
    effect = group("groupBox_clu1", "Effect", children=[row_box(n, [
        label(n("label"), "Select F- or t-value file of interest:"),
        edit("clusterFileEdit"),
        button("QPushButton", "selectClusteFileButton", "select"),
    ])])

    polarity = group("groupBox_clu2", "Select polarity", children=radio_pair(
        n, "positiveStatsRadio", "positiv&e values (F-values, positive t-values)",
        "negativeStatsRadio", "&negative values (negative t-values)"))
    angle = group("roiMaxPolarAngleGroup", "&maximum polar angle", children=[row_box(n, [
        label(n("label"), "maximum angle [°]: "),
        double_spin("roiMaxPolarAngleSpin", 0, 180, 1, 180, step=None),
    ])], checkable=True)
    roi = group("ROIGroup", "Define &region of interest", children=[grid(n, [
        item(group("roiLeftRightGroup", "su&bselect left/right", children=radio_pair(
            n, "roiLeftRadio", "only &left", "roiRightRadio", "only rig&ht"), checkable=True), 0, 0),
        item(group("roiFrontBackGroup", "subselect front/bac&k", children=radio_pair(
            n, "roiFrontRadio", "&only front", "roiBackRadio", "onl&y back"), checkable=True), 0, 1),
        item(angle, 0, 2),
        # Three pixels between the boxes rather than the style's six keep the row, the widest of
        # the tab, within the dialog.
    ], hspacing=3)], checkable=True)
    ioi = range_group(n, "IOIGroup", "Define &interval(s) of interest", "widget_clu1",
                      "ioiCustomRadio", "&use the interval from", "ms", "ioiStartSpin", 2000, "ioiEndSpin", 6000, 180,
                      "ioiUseDockingIntervalsRadio", "use intervals defined on interval docking &widget")
    foi = range_group(n, "FOIGroup", "Define fre&quencies of interest", "widget_clu2",
                      "foiCustomRadio", "use the ran&ge from", "Hz", "foiStartSpin", 180, "foiEndSpin", 1000, 100,
                      "foiUseDockingIntervalsRadio", "use frequency ranges defined on frequencies docking widget")
    options = grid(n, [
        item(polarity, 0, 1, 1, 3),
        item(roi, 2, 1, 1, 3),
        item(ioi, 4, 1, 1, 3),
        item(foi, 5, 1),
    ], margins=(None, 1, None, None))

    properties = group("groupBox_clu3", "Cluster properties", children=[grid(n, [
        item(row_box(n, [
            caption("maxDistNeighboursLabel", "Max. dist. of neighbours [m]:", [max_height(20)]),
            # Range, step and value stay Qt's: 0.0 to 99.99 in steps of 1.0, from 0.0.
            widget("QDoubleSpinBox", "maxDistNeighboursSpin", [p_num("decimals", 4)]),
            hfill(n),
        ]), 0, 0),
        item(row_box(n, [
            caption("minLagLabel", "Min. lag [pts]:", [max_height(20)]),
            spin("minLagSpin", 0, 999, 5),
            caption("minNeighboursLabel", "Min. neighbours:", [max_height(20)]),
            spin("minNeighboursSpin", 0, 500, 5),
            hfill(n, 358),
        ]), 1, 0),
        item(options, 2, 0),
        item(alpha_row(n, 1), 4, 0),
        item(alpha_row(n, 2), 5, 0),
    ], margins=(38, 2, None, None))])

    clustering = group("calcPermutationTestCheck_2", "Clustering",
                       [p_policy("Preferred", "Preferred", 0, 1), kerned(), p_bool("checkable", False)], [grid(n, [
                           item(effect, 3, 0),
                           item(properties, 4, 0),
                           item(row_box(n, [
                               button("QPushButton", "cancelClusterButton", "Cancel", [min_width(123)]),
                               hfill(n),
                               button("QPushButton", "findClustersButton", "Find clusters", [min_width(330)]),
                           ]), 5, 0),
                           item(vfill(n, 638, 553), 6, 0),
                       ])])
    return grid(n, [item(clustering, 0, 1)])


# ---------------------------------------------------------------------------------------------
# The enabling links: toggled(bool) of each sender to setEnabled(bool) of its receivers.

LINKS = [
    ("FirstCustomWithinCheck", ["FirstCustomWithinNameEdit", "FirstCustomWithinNCellsSpin",
                                "FirstCustomWithinLabelsEdit", "SecondCustomWithinCheck"]),
    ("SecondCustomWithinCheck", ["SecondCustomWithinNameEdit", "SecondCustomWithinNCellsSpin",
                                 "SecondCustomWithinLabelsEdit", "ThirdCustomWithinCheck"]),
    ("ThirdCustomWithinCheck", ["ThirdCustomWithinNameEdit", "ThirdCustomWithinNCellsSpin",
                                "ThirdCustomWithinLabelsEdit", "FourthCustomWithinCheck"]),
    ("FourthCustomWithinCheck", ["FourthCustomWithinNameEdit", "FourthCustomWithinNCellsSpin",
                                 "FourthCustomWithinLabelsEdit"]),
    ("FirstBetweenCheck", ["FirstBetweenNameEdit", "FirstBetweenNGroupsSpin", "FirstBetweenGroupNamesEdit",
                           "BetweenGroupVectorLabel1", "FirstBetweenGroupVecEdit", "SecondBetweenCheck"]),
    ("SecondBetweenCheck", ["SecondBetweenNameEdit", "SecondBetweenNGroupsSpin", "SecondBetweenGroupNamesEdit",
                            "BetweenGroupVectorLabel2", "SecondBetweenGroupVecEdit", "ThirdBetweenCheck"]),
    ("ThirdBetweenCheck", ["ThirdBetweenNameEdit", "ThirdBetweenNGroupsSpin", "ThirdBetweenGroupNamesEdit",
                           "BetweenGroupVectorLabel3", "ThirdBetweenGroupVecEdit"]),
    ("SelectedSensorsAndTimePointsRadio", [
        "SelectedSensorsAndTimePointsNameLabel", "SelectedSensorsAndTimePointsNCellsLabel",
        "SelectedSensorsAndTimePointsCellNamesLabel", "SensorGroupsNameEdit", "SensorGroupsNCellsSpin",
        "SensorGroupsLabelsEdit", "autoGetSensorGroupNames", "IntevalsNameEdit", "IntevalsNCellsSpin",
        "IntevalsLabelsEdit", "autoGetIntervalNames"]),
    ("AllSensorsAndTimePointRadio", ["checkBox"]),
    ("rserveBackendRadio", ["rPackageGroup"]),
]
# After the links: the ANOVA row's and the cluster row's cancel close the dialog; then the
# interval group's link.
OTHER = [("cancelAnovaButton", "clicked(bool)", DIALOG, "reject()"),
         ("cancelClusterButton", "clicked(bool)", DIALOG, "reject()"),
         ("ioiCustomRadio", "toggled(bool)", "widget_clu1", "setEnabled(bool)")]


def connections():
    out = [(s, "toggled(bool)", r, "setEnabled(bool)") for s, receivers in LINKS for r in receivers] + OTHER
    return [el("connection", children=[el("sender", text=s), el("signal", text=sig), el("receiver", text=r),
                                       el("slot", text=sl)]) for s, sig, r, sl in out]


# ---------------------------------------------------------------------------------------------
# The tabs' share of the keyboard chain. It comes in from the step pages at the permutations box,
# runs through the factorial design and the cluster level, and ends at the permutation counts.
# Left out, so they take focus in creation order: the fourth custom factor, the frequency row,
# "save cell-averages ", the ANOVA buttons and most of the cluster-level tab's inner controls.

def tab_order():
    chain = ["calcPermutationTestCheck", "CurrentFileEdit", "clearDesignButton", "saveDesignButton",
             "saveDesignAsButton", "loadDesignButton", "loadRecentDesignButton", "NSubjectsSpin",
             "AllSensorsAndTimePointRadio", "SelectedSensorsAndTimePointsRadio"]
    for row in ("SensorGroups", "Intevals"):
        chain += [row + "NameEdit", row + "NCellsSpin", row + "LabelsEdit"]
        chain.append("autoGetSensorGroupNames" if row == "SensorGroups" else "autoGetIntervalNames")
    for ordinal in ORDINALS[:3]:
        chain += [ordinal + s for s in ("CustomWithinCheck", "CustomWithinNameEdit", "CustomWithinNCellsSpin",
                                        "CustomWithinLabelsEdit")]
    for ordinal in ORDINALS[:3]:
        chain += [ordinal + s for s in ("BetweenCheck", "BetweenNameEdit", "BetweenNGroupsSpin",
                                        "BetweenGroupNamesEdit", "BetweenGroupVecEdit")]
    chain += ["rserveBackendRadio", "vornaBackendRadio", "rPackageBaseRadio", "rPackageEzRadio",
              "maxDistNeighboursSpin", "positiveStatsRadio", "negativeStatsRadio", "ROIGroup", "roiLeftRightGroup",
              "roiFrontBackGroup", "roiMaxPolarAngleGroup", "roiLeftRadio", "roiRightRadio", "roiFrontRadio",
              "roiBackRadio", "roiMaxPolarAngleSpin", "IOIGroup"]
    for k in (1, 2):
        chain += ["alpha%dSpin" % k] + ["alpha%d%sButton" % (k, s) for s in ("P1", "P05", "P01", "P001")]
    chain += ["PermStartIndexSpin", "NPermSpin"]
    return [el("tabstop", text=name) for name in chain]


def main():
    path = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else FORM
    form = path.read_text(encoding="utf-8")
    for block, elements in (
        ("tab: factorial design", [factorial_design_tab()]),
        ("tab: permutation test", [permutation_tab()]),
        ("tab: cluster level", [cluster_level_tab()]),
        ("tab order: tabs", tab_order()),
        ("connections: tabs", connections()),
    ):
        form = replace_block(form, block + " =====", "end of " + block + " =====", elements)
    path.write_text(form, encoding="utf-8")


if __name__ == "__main__":
    main()
