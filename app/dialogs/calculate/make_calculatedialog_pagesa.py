#!/usr/bin/python3
"""Writes the first eight pages of the calculate form's step stack (data in, baseline, calibrate,
normalize and the four temporal filters), its filter summary page and the form connections that
reach them, into qvornacalculatedialog.ui.

The element builders come from the study form's script (app/dialogs/make_qvornaoptions_pages.py)
so both forms are written alike. The script replaces, in place, only the blocks between its
marker comments in the form:

    <!-- ===== page 00: PageDataIn ===== -->  ...  <!-- ===== end of page 00: PageDataIn ===== -->
    (pages 01 to 07 and 19 likewise, each inside its page widget, and the blocks of these pages'
    connections and tab order)

and leaves everything else of the form as it stands; running it twice changes nothing. The .ui it
writes is committed and is what the build compiles; the build does not run this script. Run with
Debian's Python from anywhere:
    /usr/bin/python3 app/dialogs/calculate/make_calculatedialog_pagesa.py
"""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
from make_qvornaoptions_pages import (  # noqa: E402
    Names,
    connections,
    disabled,
    el,
    hidden_filter_rows,
    item,
    label,
    layout,
    line,
    p_bool,
    p_enum,
    p_font,
    p_margins,
    p_num,
    p_policy,
    p_size,
    p_string,
    prop,
    replace_block,
    spacer,
    widget,
)

FORM = HERE / "qvornacalculatedialog.ui"
# The resource file as seen from this folder (the designer keeps the path with each picture).
QRC = "../../../resources/qvorna.qrc"
MAX = 16777215

# ---------------------------------------------------------------------------------------------
# Builders this form needs beyond the study form's.


def p_pixmap(path):
    return prop("pixmap", el("pixmap", {"resource": QRC}, text=":/Resource/" + path))


def p_dynamic_string(name, text):
    p = p_string(name, text)
    p.set("stdset", "0")
    return p


def form_font():
    return p_font(12)


def h_fill(n, w=40, h=20):
    return spacer(n("horizontalSpacer"), True, w, h)


def v_fill(n, w=20, h=40):
    return spacer(n("verticalSpacer"), False, w, h)


def page_header(n, icon, title):
    """Rows 0 and 1 of a step page: the icon and the title kept to the left, then a rule."""
    icon_label = label(n("label"), "", [p_size("maximumSize", 32, 32), p_pixmap(icon), p_bool("scaledContents", True)])
    title_label = label(n("label"), title, [form_font()])
    head = layout("QHBoxLayout", n("horizontalLayout"), items=[item(icon_label), item(title_label), item(h_fill(n))])
    rule = line(n("line"), [p_policy("Preferred", "Fixed")])
    return [item(head, 0, 0), item(rule, 1, 0)]


def step_page(name, n, icon, title, rows):
    """A step page: header and rule, then `rows` (one grid cell each) from row 2 on."""
    items = page_header(n, icon, title) + [item(r, i + 2, 0) for i, r in enumerate(rows)]
    return widget("QWidget", name, children=[layout("QGridLayout", n("gridLayout"), items=items)])


def check_group(name, title, grid):
    return widget(
        "QGroupBox",
        name,
        [form_font(), p_string("title", title), p_bool("checkable", True), p_bool("checked", False)],
        [grid],
    )


def radio(name, text, checked=None, props=(), exclusive=True, checkable=False):
    out = list(props) + [p_string("text", text)]
    if checkable:
        out.append(p_bool("checkable", True))
    if checked is not None:
        out.append(p_bool("checked", checked))
    if exclusive:
        out.append(p_bool("autoExclusive", True))
    return widget("QRadioButton", name, out)


def between_23_and_30_high():
    return [p_size("minimumSize", 0, 23), p_size("maximumSize", MAX, 30)]


# ---------------------------------------------------------------------------------------------
# Data-in page.

# The results-database modalities: name, check-box text, grid row, first grid column.
MODALITIES = [
    ("Ecg", "ecg", 0, 0),
    ("Eda", "eda", 1, 0),
    ("Pulse", "pulse", 2, 0),
    ("Resp", "resp", 3, 0),
    ("Spectral", "spec.", 0, 2),
    ("Emg", "emg", 1, 2),
    ("Startle", "startle", 2, 2),
    ("Crossspectral", "cross.", 3, 2),
    ("Icg", "icg", 0, 4),
    ("Bp", "bp", 1, 4),
    ("Accel", "accel", 2, 4),
    ("Temp", "temp", 3, 4),
]
# The modalities the user may pick before the dialog enables the others.
MODALITIES_ENABLED = ("Ecg", "Eda", "Startle")


def database_options(n):
    cells = []
    for row in range(4):
        for modality, text, r, column in MODALITIES:
            if r != row:
                continue
            check_props = [] if modality in MODALITIES_ENABLED else [disabled()]
            check_props += [p_size("minimumSize", 63, 0), p_string("text", text), p_bool("checked", False)]
            check = widget("QCheckBox", "dataBase%sDataCheck" % modality, check_props)
            button = widget(
                "QPushButton",
                "dataBase%sDataButton" % modality,
                [disabled(), p_size("minimumSize", 37, 0), p_size("maximumSize", 90, MAX), p_string("text", "...")],
            )
            cells += [item(check, row, column), item(button, row, column + 1)]
        cells.append(item(h_fill(n), row, 6))
    in_database = radio("filesInDataBaseRadio", "&all files/sessions in database", False, [form_font()], checkable=True)
    in_batch = radio("filesInBatchRadio", "files in &batch", True, [form_font()], checkable=True)
    cells += [item(in_database, 4, 0, 1, 7), item(in_batch, 5, 0, 1, 7)]
    return widget(
        "QGroupBox",
        "databaseDataGroup_2",
        [p_font(10), p_string("title", "")],
        [layout("QGridLayout", n("gridLayout"), items=cells)],
    )


def evoked_options(n):
    opened = layout("QVBoxLayout", n("verticalLayout"), items=[
        item(radio("DATAIN_openedDataSetsRadio", "ope&ned datasets", False)),
        item(v_fill(n, 20, 18)),
    ])
    data_sets = widget(
        "QListWidget",
        "DATAIN_openedDataSetsList",
        [
            disabled(),
            p_bool("dragEnabled", True),
            p_enum("dragDropMode", "QAbstractItemView::NoDragDrop"),
            p_enum("selectionMode", "QAbstractItemView::ExtendedSelection"),
        ],
        [el("item", children=[p_string("text", "test%d" % i)]) for i in range(1, 6)],
    )
    folder = layout("QGridLayout", n("gridLayout"), items=[
        item(spacer(n("horizontalSpacer"), True, 23, 13, "Fixed"), 0, 0),
        item(widget("QLineEdit", "DATAIN_filesInFolderEdit", [disabled()] + between_23_and_30_high()), 0, 1, 1, 2),
        item(widget("QPushButton", "DATAIN_filesInFolderBrowseButton", [
            disabled(), p_size("minimumSize", 0, 21), p_size("maximumSize", 22, 26), p_string("text", "...")]), 0, 3),
        item(spacer(n("horizontalSpacer"), True, 23, 13, "Fixed"), 1, 0),
        item(widget("QCheckBox", "DATAIN_onlyFilenamesContainingStrLabel", [
            p_string("text", "only filenames containing searchstring:"), p_bool("checked", False)]), 1, 1),
        item(widget("QLineEdit", "DATAIN_onlyFilenamesContainingStrEdit", [disabled()] + between_23_and_30_high()),
             1, 2, 1, 2),
    ])
    cells = [
        item(opened, 0, 0),
        item(data_sets, 0, 1),
        item(radio("DATAIN_datasetsInBatchRadio", "&files in batch", True, checkable=True), 1, 0),
        item(h_fill(n), 1, 1),
        item(radio("DATAIN_filesInFolderRadio", "files &in folder:", False), 2, 0),
        item(h_fill(n), 2, 1),
        item(folder, 3, 0, 1, 2),
    ]
    return widget(
        "QGroupBox",
        "erperfDataGroup_2",
        [form_font(), p_string("title", "")],
        [layout("QGridLayout", n("gridLayout"), items=cells)],
    )


# The two source choices exclude each other by auto-exclusion: both are children of the page.
# Qt takes every auto-exclusive radio button under the page, the option boxes' ones included, as
# one set, and a newly checked source unchecks only the first other checked button of that set in
# the order of the page's children; were that a choice inside an option box ("files in batch"),
# which its own set keeps checked, both sources would stay checked. Raising the option boxes puts
# them, and the choices in them, behind both sources in that order.
OPTION_BOXES = ("databaseDataGroup_2", "erperfDataGroup_2")


def source_radio(name, text, checked):
    return radio(name, text, checked, [form_font()])


def data_in_page():
    n = Names("datain")
    database = layout("QVBoxLayout", n("verticalLayout"), items=[
        item(source_radio("databaseDataGroup", "&Database data", False)),
        item(database_options(n)),
    ])
    evoked = layout("QVBoxLayout", n("verticalLayout"), items=[
        item(source_radio("erperfDataGroup", "&Evoked data (ERP/ERF/Wavelet/Source localization)", True)),
        item(evoked_options(n)),
    ])
    page = step_page("PageDataIn", n, "DataIn_60.png", "data in:", [database, evoked, v_fill(n, 1, 1000)])
    for box in OPTION_BOXES:
        page.append(el("zorder", text=box))
    return page


# ---------------------------------------------------------------------------------------------
# Baseline, calibrate and normalize pages.


def two_field_grid(n, first_caption, first, first_spacer, second_caption, second):
    """A grid of two captioned fields in rows 0 and 2 (row 1 stays empty)."""
    return layout("QGridLayout", n("gridLayout"), [p_num("verticalSpacing", 4)], [
        item(label(n("label"), first_caption), 0, 0),
        item(first, 0, 1),
        item(first_spacer, 0, 2),
        item(label(n("label"), second_caption), 2, 0),
        item(second, 2, 1),
        item(h_fill(n), 2, 2),
    ])


def points_spin(name):
    return widget("QSpinBox", name, [
        p_bool("accelerated", True),
        p_num("minimum", 0),
        p_num("maximum", 5000),
        p_num("singleStep", 1),
        p_num("value", 0),
    ])


def baseline_page():
    n = Names("baseline")
    grid = two_field_grid(n, "start [pts]:", points_spin("baselineStartSpin"), h_fill(n, 274, 20),
                          "end [pts]:", points_spin("baselineEndSpin"))
    group = check_group("baselineGroup", "calculate &baseline", grid)
    return step_page("PageBaseline", n, "Baseline_60.png", "baseline", [group, v_fill(n, 1, 479)])


def calibrate_page():
    n = Names("calibrate")
    grid = two_field_grid(n, "slope:", widget("QLineEdit", "calibrateSlopeEdit"), h_fill(n),
                          "intercept:", widget("QLineEdit", "calibrateInterceptEdit"))
    group = check_group("calibrateGroup", "c&alibrate", grid)
    return step_page("PageCalibrate", n, "Multiply_60.png", "calibrate", [group, v_fill(n)])


NORMALIZE_KINDS = [
    ("normalizeZTransformRadio", "&z-transform (M=0, SD=1)"),
    ("normalizeMinus1Plus1Radio", "-&1 <=> +1"),
    ("normalizeZeroOneRadio", "&0 <=> +1"),
]
NORMALIZE_SCOPES = [
    ("normalizeConditionsRadio", "&each conditions"),
    ("normalizeSessionsRadio", "each &session"),
    ("normalizeSubjectsRadio", "eac&h subjects"),
    ("normalizeAllDataRadio", "&all data"),
]
# The untitled box of the normalisation scopes; the normalize group's toggle enables it.
NORMALIZE_SCOPE_BOX = "groupBox_normalize1"


def normalize_page():
    n = Names("normalize")
    kinds = []
    for row, (name, text) in enumerate(NORMALIZE_KINDS):
        kinds += [item(radio(name, text, False, exclusive=False), row, 0), item(h_fill(n), row, 1)]
    group = check_group("normalizeGroup", "&normalize",
                        layout("QGridLayout", n("gridLayout"), [p_num("verticalSpacing", 0)], kinds))
    scopes = [item(radio(name, text, name == "normalizeAllDataRadio", exclusive=False), row, 0)
              for row, (name, text) in enumerate(NORMALIZE_SCOPES)]
    scope_box = widget("QGroupBox", n("groupBox"), [disabled(), p_string("title", "")],
                       [layout("QGridLayout", n("gridLayout"), items=scopes)])
    assert scope_box.get("name") == NORMALIZE_SCOPE_BOX
    return step_page("PageNormalize", n, "Normalize_60.png", "normalize:", [group, scope_box, v_fill(n)])


# ---------------------------------------------------------------------------------------------
# Temporal filter pages and the filter summary page.

# Per page: page name, name stem of labels and graph, group box, group title, title label text,
# page icon, configure button, its font size, the labels of column 3 in rows 1 to 3.
FILTER_PAGES = [
    ("PageLowPass", "LowPass", "CALCULATE_LowPassGroup", "&activate lowpass filter",
     "lowpass filter (ERP/ERF only):", "FilterLowPass_60.png", "CALCULATE_LowPassConfigureButton", 12,
     ("RPass", "RStop", "AutoOrder")),
    ("PageHighPass", "HighPass", "CALCULATE_HighPassGroup", "&activate highpass  filter",
     "highpass filter  (ERP/ERF only):", "FilterHighPass_60.png", "CALCULATE_HighPassConfigureButton", 9,
     ("RPass", "AutoOrder", "RStop")),
    ("PageStopBand", "StopBand", "CALCULATE_StopbandGroup", "&activate stopband filter",
     "stopband filter  (ERP/ERF only):", "FilterBandStop_60.png", "CALCULATE_StopbandConfigureButton", 9,
     ("AutoOrder", "RPass", "RStop")),
    ("PagePassBand", "PassBand", "CALCULATE_PassBandGroup", "&activate passband filter",
     "passband filter  (ERP/ERF only):", "FilterPassBand_60.png", "CALCULATE_PassbandConfigureButton", 9,
     ("AutoOrder", "RPass", "RStop")),
]
FILTER_CAPTIONS = {
    "Type": "Type:",
    "Order": "Order:",
    "FPass": "FPass:",
    "FStop": "FStop:",
    "RPass": "APass:",
    "RStop": "AStop:",
    "AutoOrder": "Auto order:",
}


def filter_page(page, stem, group_name, group_title, title, icon, button_name, button_pt, column3):
    n = Names(stem.lower())
    prefix = "CALCULATE_" + stem
    graph = widget("QVornaWidgets::QVornaPixmapLabel", prefix + "ResponseGraph", [
        p_policy("Maximum", "Preferred"),
        p_size("maximumSize", 100, 51),
        p_dynamic_string("fallbackText", "not configured"),
    ])
    configure = widget("QPushButton", button_name, [
        p_policy("Preferred", "Maximum"),
        p_size("minimumSize", 0, 25),
        p_size("maximumSize", MAX, 22),
        p_font(button_pt),
        p_string("text", "configure"),
    ])
    cells = [item(layout("QVBoxLayout", n("verticalLayout"), items=[item(graph), item(configure)]), 0, 0, 4, 1)]
    for row, suffix in enumerate(("Type", "Order", "FPass", "FStop")):
        summary = label(prefix + suffix, FILTER_CAPTIONS[suffix], [p_size("maximumSize", MAX, 22), form_font()])
        cells.append(item(summary, row, 1, 1, 2))
    for row, suffix in enumerate(column3, start=1):
        # Switched off on their own: the group's toggle never enables them.
        summary = label(prefix + suffix, FILTER_CAPTIONS[suffix], [disabled(), p_size("minimumSize", 76, 0), form_font()])
        cells.append(item(summary, row, 3))
    cells += [item(h_fill(n), row, 6) for row in range(4)]
    grid = layout("QGridLayout", n("gridLayout"), p_margins(6, 6, 6, 6), cells)
    group = check_group(group_name, group_title, grid)
    return step_page(page, n, icon, title, [group, v_fill(n)])


def misc_page():
    n = Names("misc")
    rows = []
    for stem in ("LowPass", "HighPass", "StopBand", "PassBand"):
        rows += hidden_filter_rows(n, "CALCULATE_" + stem)
    items = [item(r, i, 0) for i, r in enumerate(rows)] + [item(v_fill(n, 628, 451), len(rows), 0)]
    return widget("QWidget", "PageMisc", children=[layout("QGridLayout", n("gridLayout"), items=items)])


# ---------------------------------------------------------------------------------------------
# The enable chains the form connects: toggled(bool) of each sender to setEnabled(bool) of each
# of its receivers. The filter pages need none (a checkable group box switches its own children).

LINKS = [
    ("databaseDataGroup", ["databaseDataGroup_2", "filesInDataBaseRadio", "filesInBatchRadio"]),
    ("erperfDataGroup", ["erperfDataGroup_2"]),
] + [("dataBase%sDataCheck" % m, ["dataBase%sDataButton" % m]) for m, _, _, _ in MODALITIES] + [
    ("DATAIN_openedDataSetsRadio", ["DATAIN_openedDataSetsList"]),
    ("DATAIN_filesInFolderRadio",
     ["DATAIN_filesInFolderEdit", "DATAIN_filesInFolderBrowseButton", "DATAIN_onlyFilenamesContainingStrLabel"]),
    ("DATAIN_onlyFilenamesContainingStrLabel", ["DATAIN_onlyFilenamesContainingStrEdit"]),
    ("normalizeGroup", [NORMALIZE_SCOPE_BOX]),
]

TAB_ORDER = [
    "erperfDataGroup",
    "DATAIN_openedDataSetsRadio",
    "DATAIN_datasetsInBatchRadio",
    "DATAIN_filesInFolderRadio",
    "DATAIN_filesInFolderEdit",
    "DATAIN_filesInFolderBrowseButton",
    "databaseDataGroup",
    "dataBaseAccelDataButton",
    "dataBaseEmgDataButton",
    "dataBaseStartleDataButton",
    "dataBaseEcgDataCheck",
    "dataBaseEcgDataButton",
    "dataBaseSpectralDataButton",
    "dataBaseRespDataCheck",
    "dataBaseAccelDataCheck",
    "dataBaseIcgDataCheck",
    "dataBaseBpDataButton",
    "dataBasePulseDataCheck",
    "dataBasePulseDataButton",
    "dataBaseTempDataCheck",
    "dataBaseTempDataButton",
    "dataBaseEdaDataButton",
    "dataBaseSpectralDataCheck",
    "dataBaseCrossspectralDataCheck",
    "dataBaseEdaDataCheck",
    "dataBaseEmgDataCheck",
    "dataBaseStartleDataCheck",
    "dataBaseRespDataButton",
    "dataBaseBpDataCheck",
    "dataBaseCrossspectralDataButton",
    "dataBaseIcgDataButton",
    "filesInBatchRadio",
    "filesInDataBaseRadio",
    "calibrateGroup",
    "calibrateSlopeEdit",
    "calibrateInterceptEdit",
    "normalizeGroup",
    "normalizeZTransformRadio",
    "normalizeMinus1Plus1Radio",
    "normalizeZeroOneRadio",
    "normalizeConditionsRadio",
    "normalizeSessionsRadio",
    "normalizeSubjectsRadio",
    "normalizeAllDataRadio",
    "CALCULATE_LowPassGroup",
    "CALCULATE_LowPassConfigureButton",
    "CALCULATE_HighPassGroup",
    "CALCULATE_HighPassConfigureButton",
    "CALCULATE_StopbandGroup",
    "CALCULATE_StopbandConfigureButton",
    "CALCULATE_PassBandGroup",
    "CALCULATE_PassbandConfigureButton",
]

# The frame script names these blocks after the pages they hold.
CONNECTIONS_BLOCK = "connections: data and filter pages"
TAB_ORDER_BLOCK = "tab order: data and filter pages"


def pages():
    out = [
        ("00", data_in_page()),
        ("01", baseline_page()),
        ("02", calibrate_page()),
        ("03", normalize_page()),
    ]
    out += [("%02d" % (4 + i), filter_page(*spec)) for i, spec in enumerate(FILTER_PAGES)]
    out.append(("19", misc_page()))
    return out


def replace_marked(form, block, elements):
    return replace_block(form, block + " =====", "end of " + block + " =====", elements)


def main():
    form = FORM.read_text()
    for number, page in pages():
        # The frame writes the page widget itself; its block holds what the page contains.
        form = replace_marked(form, "page %s: %s" % (number, page.get("name")), list(page))
    form = replace_marked(form, CONNECTIONS_BLOCK, connections(LINKS))
    form = replace_marked(form, TAB_ORDER_BLOCK, [el("tabstop", text=name) for name in TAB_ORDER])
    FORM.write_text(form)


if __name__ == "__main__":
    main()
