#!/usr/bin/python3
"""Writes the results-storage, channel naming, optional channels and sensor configuration pages
of the study configuration form (qvornaoptions.ui) and the form connections that reach them.

The database settings are a long run of caption-and-field rows and the channel naming tab one
row per peripheral signal, so the pages are written from the tables below rather than by hand.
Like make_qvornaoptions_pages.py (whose builders it uses), the script replaces in place only the
blocks between these marker comments of the form and leaves everything else as it stands:

    stack page 21: sqlOptions, stack page 22: channelnamingOptions,
    stack page 23: optionalchannelsOptions, stack page 24: sensorconfigurationOptions;
    connections: results page: database name radios and storage type.

The .ui it writes is committed and is what the build compiles; the build does not run this
script. Run with Debian's Python from anywhere:
    /usr/bin/python3 app/dialogs/make_qvornaoptions_results.py
"""
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_qvornaoptions_pages as pages  # noqa: E402
from make_qvornaoptions_pages import (  # noqa: E402
    el, item, label, layout, line, p_bool, p_enum, p_font, p_num, p_pixmap, p_policy, p_set, p_size,
    p_string, prop, spacer, tab, widget)

UNBOUNDED = 16777215


def page_head(grid_items, pixmap_label, pixmap, title_label, title, line_name, pixmap_props=()):
    """Section icon and title in row 0, a plain line over both columns in row 1."""
    grid_items += [
        item(label(pixmap_label, "", list(pixmap_props) + [p_pixmap(pixmap)]), 0, 0),
        item(label(title_label, title, [p_policy("Preferred", "Preferred", 1)]), 0, 1),
        item(line(line_name), 1, 0, 1, 2),
    ]


def icon_set(path):
    """A resource icon in the normal mode, off state."""
    off = el("normaloff", text=":/Resource/" + path)
    off.tail = ":/Resource/" + path
    return el("iconset", {"resource": pages.QRC}, [off])


def hfill(n, width=40):
    return spacer(n("horizontalSpacer"), True, width, 20)


def indent(n):
    return spacer(n("horizontalSpacer"), True, 10, 20, "Fixed")


# ---------------------------------------------------------------------------------------------
# Results page: the storage type and, on the stack's "Database" page, the connection settings.

# box, caption name, caption, field name
SERVER_ROWS = [
    ("_96", "label_75", "SQL server adress:", "SQLServerAdressEdit"),
    ("_90", "label_99", "SQL server port:", "SQLServerPortEdit"),
    ("_93", "label_74", "SQL user name:", "SQLUserNameEdit"),
    ("_87", "label_76", "SQL password:", "SQLPasswordEdit"),
]

# box, radio, radio text, checked, field, field enabled
NAME_ROWS = [
    ("_92", "SQLDataBaseNameRadio", "&Database name:   ", True, "SQLDataBaseNameEdit", True),
    ("_89", "SQLiteAbsoluteFilePathRadio", "&Absolute file path: ", False,
     "SQLDatabaseNameEditAbsoluteFilePath", False),
    ("_91", "SQLiteFileInStudyFolderRadio", "&File in study folder:", False,
     "SQLDatabaseNameEditStudyFolder", False),
]


def database_settings(n):
    f12 = p_font(12)
    rows = [layout("QHBoxLayout", "_88", items=[
        item(label("label_100", "SQL driver:", [f12])),
        item(hfill(n)),
        item(widget("QComboBox", "SQLDriverCombo", [f12])),
    ])]
    for box, caption_name, caption, field in SERVER_ROWS:
        props = [p_policy("Fixed", "Fixed"), p_size("maximumSize", 150, UNBOUNDED), f12]
        if field == "SQLPasswordEdit":
            props.append(p_enum("echoMode", "QLineEdit::Password"))
        rows.append(layout("QHBoxLayout", box, items=[
            item(label(caption_name, caption, [f12])), item(hfill(n)), item(widget("QLineEdit", field, props))]))
    # At most 200 pixels wide, not 150: at 12 points 150 pixels cut the caption.
    rows.append(layout("QHBoxLayout", "_95", items=[
        item(label("label_103", "SQL database name:", [p_size("maximumSize", 200, UNBOUNDED), f12])),
        item(hfill(n)),
    ]))
    for box, radio, text, checked, field, enabled in NAME_ROWS:
        field_props = ([] if enabled else [pages.disabled()]) + [
            p_policy("Expanding", "Fixed"), p_size("maximumSize", 1900, UNBOUNDED), f12]
        if field == "SQLDatabaseNameEditStudyFolder":
            field_props.append(p_string("text", "VORNAdb.sqlite"))
        row = layout("QHBoxLayout", box, items=[
            item(indent(n)),
            item(widget("QRadioButton", radio, [f12, p_string("text", text), p_bool("checked", checked)])),
            item(widget("QLineEdit", field, field_props)),
        ])
        rows.append(row)
        if radio == "SQLDataBaseNameRadio":
            # The caption of the two file-based choices sits between the server name and them.
            rows.append(layout("QHBoxLayout", "_94", items=[
                item(indent(n)),
                item(label("label_102", "SQLite file based only:", [pages.disabled(), f12])),
                item(hfill(n)),
            ]))
    rows.append(layout("QHBoxLayout", "_86", items=[
        item(widget("QPushButton", "SQLResetDatabaseButton", [f12, p_string("text", "Reset database")])),
        item(hfill(n)),
        item(widget("QPushButton", "SQLTestConnectionButton", [f12, p_string("text", "Test connection ")])),
    ]))
    return widget("QWidget", "page", children=[
        layout("QGridLayout", "gridLayout_78", items=[item(r, i, 0) for i, r in enumerate(rows)])])


def results_page():
    n = pages.Names("results")
    storage = widget("QComboBox", "RESULTS_StorageTypeCombo", [p_size("minimumSize", 300, 0)], [
        el("item", children=[p_string("text", text)]) for text in ("MATLAB *.mat files", "Database")])
    stack = widget("QStackedWidget", "RESULTS_StorageStackWidget", [p_num("currentIndex", 2)], [
        widget("QWidget", "page_3"), database_settings(n), widget("QWidget", "page_2")])
    grid = []
    page_head(grid, "label_73", "AnalysisType_SQL.png", "label_72", "RESULTS", "line_21")
    grid += [
        item(layout("QHBoxLayout", "_97", items=[
            item(label("RESULTS_StorageTypeText", "Result storage type:", [p_font(12)])),
            item(hfill(n)),
            item(storage),
        ]), 2, 0, 1, 2),
        item(stack, 4, 0, 1, 2),
        item(pages.vfill(n), 5, 0, 1, 2),
    ]
    return widget("QWidget", "sqlOptions", children=[layout("QGridLayout", "gridLayout49", items=grid)])


# ---------------------------------------------------------------------------------------------
# Channel naming page: one field of channel labels per peripheral signal.

# caption name, caption, field
CHANNEL_ROWS = [
    ("label_81", "ECG", "CHANNELNAMING_EcgLabelEdit"),
    ("label_107", "EDA", "CHANNELNAMING_EdaLabelEdit"),
    ("label_82", "Startle", "CHANNELNAMING_StartleLabelEdit"),
    ("label_83", "EMG", "CHANNELNAMING_EmgLabelEdit"),
    ("label_85", "ICG", "CHANNELNAMING_IcgLabelEdit"),
    ("label_86", "RESPTHO", "CHANNELNAMING_RespThoLabelEdit"),
    ("label_87", "RESPABD", "CHANNELNAMING_RespAbdLabelEdit"),
    ("label_88", "PULSE", "CHANNELNAMING_PulseLabelEdit"),
    ("label_89", "BP", "CHANNELNAMING_BpLabelEdit"),
    ("label_90", "CO2", "CHANNELNAMING_Co2LabelEdit"),
    ("label_91", "ACCEL", "CHANNELNAMING_AccelLabelEdit"),
    ("label_93", "Z0", "CHANNELNAMING_Z0LabelEdit"),
]


def channel_naming_page():
    n = pages.Names("channelnaming")
    f12 = p_font(12)
    cells = []
    for row, (caption_name, caption, field) in enumerate(CHANNEL_ROWS):
        cells += [item(label(caption_name, caption, [f12]), row, 0), item(widget("QLineEdit", field, [f12]), row, 1)]
    cells.append(item(label("label_94", ""), 14, 0))
    naming_tab = tab("QWidget", "ChannelNamingPheripheralTab", "Channel naming: non-CNS channels",
                     children=[layout("QGridLayout", "gridLayout51", items=cells)])
    tabs = widget("QTabWidget", "tabWidget_2", [
        # The tab keeps its rows at their natural height; the page's spacer takes the rest.
        p_policy("Expanding", "Maximum"),
        f12,
        p_string("styleSheet", ""),
        p_num("currentIndex", 0),
        p_bool("usesScrollButtons", True),
        p_bool("documentMode", False),
        p_bool("tabsClosable", False),
        p_bool("movable", False),
    ], [naming_tab])
    grid = []
    page_head(grid, "CHANNELNAMING_IconLabel", "ChannelNaming.png", "CHANNELNAMING_PageTitleLabel",
              "Channel naming", "line_23")
    grid += [item(tabs, 2, 0, 1, 2), item(pages.vfill(n), 3, 0, 1, 2)]
    return widget("QWidget", "channelnamingOptions", children=[layout("QGridLayout", "gridLayout50", items=grid)])


# ---------------------------------------------------------------------------------------------
# Optional channels page: its header only.


def optional_channels_page():
    n = pages.Names("optionalchannels")
    grid = []
    page_head(grid, "label_96", "OptionalChannels.png", "label_95", "Optional channels:", "line_25")
    grid.append(item(pages.vfill(n), 2, 1))
    return widget("QWidget", "optionalchannelsOptions", children=[layout("QGridLayout", "gridLayout52", items=grid)])


# ---------------------------------------------------------------------------------------------
# Sensor configuration page: the ordered list of sensor configuration files.

SENSOR_ADVICE = (
    "Make sure, sensor configurations of your system are listed and listed above sensor configuration of other "
    "system with identical number of channels! Configuration files can be named freely, except that the name "
    "must contain the number of channels right before the file extension.")


def sensor_configuration_page():
    n = pages.Names("sensorconfiguration")
    small = p_size("maximumSize", 23, 23)
    buttons = layout("QHBoxLayout", "horizontalLayout_3", [p_num("spacing", 13)], [
        item(widget("QPushButton", "SENSORCONFIGURATIONS_AddButton", [small, p_string("text", "+")])),
        item(widget("QPushButton", "SENSORCONFIGURATIONS_RemoveButton", [small, p_string("text", "-")])),
        # At least 42 wide: the minimum wins over the 23 of the maximum, so "edit" shows whole.
        item(widget("QPushButton", "SENSORCONFIGURATIONS_editConfigFileButton",
                    [p_size("minimumSize", 42, 0), small, p_string("text", "edit")])),
        item(hfill(n)),
        item(widget("QToolButton", "SENSORCONFIGURATIONS_openSensorConfigFolderButton", [
            small,
            p_string("toolTip", "open configurations folder"),
            p_string("text", ""),
            prop("icon", icon_set("ExploreFolder.png")),
            p_enum("toolButtonStyle", "Qt::ToolButtonIconOnly"),
        ])),
    ])
    names_list = widget("QListWidget", "SENSORCONFIGURATIONS_ConfigurationFileNamesList", [
        p_bool("dragEnabled", True),
        p_enum("dragDropMode", "QAbstractItemView::InternalMove"),
        p_bool("alternatingRowColors", True),
        p_enum("textElideMode", "Qt::ElideNone"),
        p_bool("selectionRectVisible", True),
    ], [el("item", children=[p_string("text", "New Item%d" % i)]) for i in (1, 2, 3)])
    advice = label("label_97", SENSOR_ADVICE, [
        p_font(12), p_set("alignment", "Qt::AlignLeading|Qt::AlignLeft|Qt::AlignTop"), p_bool("wordWrap", True)])
    grid = []
    page_head(grid, "label_195", "EditDefaultVcfg_60.png", "label_194", "Sensor Configurations", "line_61",
              [p_size("maximumSize", 32, 32), p_bool("scaledContents", True)])
    grid += [
        item(pages.gap(n), 2, 0, 1, 2),
        item(advice, 3, 0, 1, 2),
        item(pages.gap(n), 4, 0, 1, 2),
        item(buttons, 5, 0, 1, 2),
        item(names_list, 7, 0, 1, 2),
    ]
    return widget("QWidget", "sensorconfigurationOptions", children=[layout("QGridLayout", "gridLayout_2", items=grid)])


# ---------------------------------------------------------------------------------------------
# Connections: each database-name radio enables its own field; the storage combo turns the stack.

RESULTS_LINKS = [
    ("SQLDataBaseNameRadio", ["SQLDataBaseNameEdit"]),
    ("SQLiteAbsoluteFilePathRadio", ["SQLDatabaseNameEditAbsoluteFilePath"]),
    ("SQLiteFileInStudyFolderRadio", ["SQLDatabaseNameEditStudyFolder"]),
]
RESULTS_OTHER = [("RESULTS_StorageTypeCombo", "currentIndexChanged(int)", "RESULTS_StorageStackWidget",
                  "setCurrentIndex(int)")]


def main():
    form = pages.FORM.read_text()
    for index, name, build in ((21, "sqlOptions", results_page), (22, "channelnamingOptions", channel_naming_page),
                               (23, "optionalchannelsOptions", optional_channels_page),
                               (24, "sensorconfigurationOptions", sensor_configuration_page)):
        form = pages.replace_block(form, "stack page %d: %s" % (index, name), "end of stack page %d:" % index, [build()])
    block = "results page: database name radios and storage type"
    form = pages.replace_block(form, "connections: " + block, "end of connections: " + block,
                               pages.connections(RESULTS_LINKS, RESULTS_OTHER))
    pages.FORM.write_text(form)


if __name__ == "__main__":
    main()
