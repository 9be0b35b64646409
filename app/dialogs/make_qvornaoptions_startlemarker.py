#!/usr/bin/python3
"""Writes the startle, EMG and marker pages of the study configuration form (qvornaoptions.ui),
its hidden startle filter store (the last page of the stack) and the form connections that
reach them.

The four startle filters repeat the filter-group pattern of the ECG and EDA pages, and the pages
are long runs of caption-and-field rows, so they are written from the code below rather than by
hand. Like make_qvornaoptions_pages.py (whose block replacement it uses), the script replaces in
place only the blocks between these marker comments of the form and leaves everything else as it
stands:

    stack page 2: startleOptions, stack page 3: emgOptions, stack page 4: markerOptions,
    stack page 25: startleExtPage;
    connections: marker page: sampling rate and segment radios, startle page: normalisation
    reference, marker page: parametric pretrigger.

The .ui it writes is committed and is what the build compiles; the build does not run this
script. Run with Debian's Python from anywhere:
    /usr/bin/python3 app/dialogs/make_qvornaoptions_startlemarker.py
"""
import pathlib
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_qvornaoptions_pages import FORM, connections, replace_block  # noqa: E402

E = ET.Element
SUB = ET.SubElement


def prop(el, name, kind, value=None, stdset=False):
    p = SUB(el, "property", name=name)
    if stdset:
        p.set("stdset", "0")
    if kind == "string":
        s = SUB(p, "string")
        s.text = value if value else None
        if value == "":
            s.text = None
    elif kind in ("bool",):
        SUB(p, "bool").text = "true" if value else "false"
    elif kind == "number":
        SUB(p, "number").text = str(value)
    elif kind == "double":
        SUB(p, "double").text = value
    elif kind == "enum":
        SUB(p, "enum").text = value
    elif kind == "size":
        s = SUB(p, "size")
        SUB(s, "width").text = str(value[0])
        SUB(s, "height").text = str(value[1])
    elif kind == "font":
        f = SUB(p, "font")
        SUB(f, "family").text = "Lucida Grande"
        SUB(f, "pointsize").text = str(value[0])
        if len(value) > 1 and value[1]:
            SUB(f, "bold").text = "true"
    elif kind == "sizepolicy":
        s = SUB(p, "sizepolicy", hsizetype=value[0], vsizetype=value[1])
        SUB(s, "horstretch").text = str(value[2] if len(value) > 2 else 0)
        SUB(s, "verstretch").text = "0"
    elif kind == "pixmap":
        x = SUB(p, "pixmap", resource="../../resources/qvorna.qrc")
        x.text = value
    else:
        raise ValueError(kind)
    return p


class Names:
    def __init__(self):
        self.count = {}

    def __call__(self, stem):
        n = self.count.get(stem, 0) + 1
        self.count[stem] = n
        return "%s_%d" % (stem, n)


def widget(cls, name, *props, native=False):
    w = E("widget", {"class": cls, "name": name})
    if native:
        w.set("native", "true")
    for p in props:
        prop(w, *p)
    return w


def layout(cls, name, *props):
    l = E("layout", {"class": cls, "name": name})
    for p in props:
        prop(l, *p)
    return l


def spacer(name, horizontal=True, fixed=None, size=None):
    s = E("spacer", name=name)
    prop(s, "orientation", "enum", "Qt::Horizontal" if horizontal else "Qt::Vertical")
    if fixed:
        prop(s, "sizeType", "enum", "QSizePolicy::Fixed")
    if size is None:
        size = (fixed, 20) if fixed else ((40, 20) if horizontal else (20, 40))
    prop(s, "sizeHint", "size", size, stdset=True)
    return s


def add(lay, child, row=None, col=None, rowspan=None, colspan=None):
    it = SUB(lay, "item")
    if row is not None:
        it.set("row", str(row))
        it.set("column", str(col))
    if rowspan:
        it.set("rowspan", str(rowspan))
    if colspan:
        it.set("colspan", str(colspan))
    it.append(child)
    return child


def hbox(name, *children, props=()):
    l = layout("QHBoxLayout", name, *props)
    for c in children:
        add(l, c)
    return l


def setlayout(w, lay):
    w.append(lay)
    return lay


F12 = ("font", "font", (12,))
F9 = ("font", "font", (9,))


def text(t):
    return ("text", "string", t)


def label(name, t, *props):
    return widget("QLabel", name, *props, text(t))


def dspin(name, decimals, maximum, value=None, *extra, minimum=None, single=None, enabled=True,
          front=()):
    props = list(front)
    if not enabled:
        props.insert(0, ("enabled", "bool", False))
    props += list(extra)
    props += [("accelerated", "bool", True), ("decimals", "number", decimals)]
    if minimum is not None:
        props.append(("minimum", "double", minimum))
    props.append(("maximum", "double", maximum))
    if single is not None:
        props.append(("singleStep", "double", single))
    if value is not None:
        props.append(("value", "double", value))
    return widget("QDoubleSpinBox", name, *props)


def combo(name, items, *props):
    w = widget("QComboBox", name, *props)
    for t in items:
        it = SUB(w, "item")
        prop(it, "text", "string", t)
    return w


def hline(name):
    return widget("Line", name, ("frameShadow", "enum", "QFrame::Plain"),
                  ("orientation", "enum", "Qt::Horizontal"))


def page_head(grid, icon_name, icon, title_name, title, line_name, line_row=1, icon_extra=()):
    add(grid, label(icon_name, "", *icon_extra, ("pixmap", "pixmap", icon)), 0, 0)
    add(grid, widget("QLabel", title_name,
                     ("sizePolicy", "sizepolicy", ("Preferred", "Preferred", 1)), text(title)), 0, 1)
    add(grid, hline(line_name), line_row, 0, colspan=2)


def channel_edit(name):
    return widget("QLineEdit", name,
                  ("sizePolicy", "sizepolicy", ("Expanding", "Fixed", 1)),
                  ("maximumSize", "size", (150, 16777215)), F12)


# ---------------------------------------------------------------- startle page
def startle_page():
    n = Names()
    page = widget("QWidget", "startleOptions")
    grid = setlayout(page, layout("QGridLayout", "gridLayout2", ("verticalSpacing", "number", 6)))
    page_head(grid, "label_31", ":/Resource/AnalysisType_STARTLE.png", "label_32", "STARTLE",
              "line_16")
    add(grid, hbox(n("startleRowLayout"),
                   label("label_42", "Batch mode STARTLE channel label:   ", F12),
                   channel_edit("STARTLEChannelLabelEdit"),
                   spacer(n("startleRowSpacer"))), 2, 0, colspan=2)
    add(grid, hbox(n("startleRowLayout"),
                   label("label_43", "Analysis sampling rate [Hz]:   ", F12),
                   dspin("STARTLEAnalysisSamplingRateSpin", 0, "3000.000000000000000",
                         "1000.000000000000000", front=[("minimumSize", "size", (60, 0)), F12]),
                   spacer(n("startleRowSpacer"))), 3, 0, colspan=2)

    def group(name, title, checkable=False):
        g = widget("QGroupBox", name, F12, ("title", "string", title))
        if checkable:
            prop(g, "checkable", "bool", True)
        lay = setlayout(g, layout("QGridLayout", n("startleGroupGrid"),
                                  ("leftMargin", "number", 20), ("verticalSpacing", "number", 5)))
        return g, lay

    # Trial definition
    g, lay = group("STARTLETrialDefinitionGroup", "Trial definition")
    add(lay, widget("QRadioButton", "STARTLETrialDefinitionRadioTimingfile", text("&Timing file"),
                    ("checked", "bool", True), ("autoExclusive", "bool", True)), 0, 0)
    add(lay, widget("QRadioButton", "STARTLETrialDefinitionRadioDataBaseTiming",
                    text("Timing &in database"), ("checked", "bool", False),
                    ("autoExclusive", "bool", True)), 1, 0)
    add(lay, hbox(n("startleRowLayout"), spacer(n("startleRowSpacer"), fixed=32),
                  label("label_79", "tag:   "),
                  widget("QLineEdit", "STARTLEmarkerTagEdit", ("maximumSize", "size", (120, 16777215))),
                  spacer(n("startleRowSpacer"))), 2, 0)
    add(grid, g, 4, 0, colspan=2)

    # Preprocessing
    g, lay = group("STARTLEPreprocessingGroup", "Preprocessing")
    rows = [
        ("label_179", "1. filter lowpass (if required) cutoff [Hz]:   ", "STARTLELowpass1CutoffSpin",
         "500.000000000000000", "STARTLELowpass1DetailsButton"),
        ("label_185", "2. filter highpass cutoff [Hz]:   ", "STARTLEHighpassCutoffSpin",
         "28.000000000000000", "STARTLEHighpassDetailsButton"),
        ("label_187", "3. filter stopband center frequency [Hz]:   ", "STARTLEStopbandCenterCombo",
         None, "STARTLEStopbandDetailsButton"),
        ("label_186", "4. rectification   ", None, None, None),
        ("label_188", "5. smoothing (lowpass) cutoff [Hz]:   ", "STARTLELowpass2CutoffSpin",
         "15.900000000000000", "STARTLELowpass2DetailsButton"),
    ]
    for r, (lab, t, ctl, value, button) in enumerate(rows):
        add(lay, label(lab, t), r, 0)
        if ctl is None:
            add(lay, spacer(n("startleRowSpacer")), r, 1, colspan=4)
            continue
        if value is None:
            add(lay, combo(ctl, ["50", "60"]), r, 1)
        else:
            # No fixed minimum width: the row is the page's widest, and a box allowed to shrink
            # to 60 pixels would cut off its larger values in the dialog's first size. The box
            # only shows the edge of the filter its button designs (nothing reads it back), so it
            # takes no typing.
            add(lay, dspin(ctl, 2, "3000.000000000000000", value, ("readOnly", "bool", True),
                           ("buttonSymbols", "enum", "QAbstractSpinBox::NoButtons")), r, 1)
        add(lay, spacer(n("startleRowSpacer"), fixed=4), r, 2)
        add(lay, widget("QPushButton", button, text("configure details")), r, 3)
        add(lay, spacer(n("startleRowSpacer")), r, 4)
    add(grid, g, 5, 0, colspan=2)

    # Trial window
    g, lay = group("STARTLETrialWindowGroup", "Trial window")
    rows = [
        (0, "label_119", "Total window size [ms]:   ", "STARTLETotalWindowSizeSpin", "1000"),
        (1, "label_124", "Startle onset position in total window [ms]: ", "STARTLEOnsetPositionSpin",
         "400"),
        (3, "label_121", "Baseline window size [ms]: ", "STARTLEBaselineWindowSizeSpin", "50"),
        (4, "label_122", "Response window size [ms]:   ", "STARTLEResponseWindowSizeSpin", "150"),
    ]
    for r, lab, t, spin, value in rows:
        add(lay, label(lab, t), r, 0)
        add(lay, dspin(spin, 2, "3000.000000000000000", value + ".000000000000000",
                       front=[("minimumSize", "size", (60, 0))]), r, 1)
        add(lay, spacer(n("startleRowSpacer")), r, 2)
    add(grid, g, 6, 0, colspan=2)

    # Normalization
    g, lay = group("STARTLENormalizationGroup", "&Normalization", checkable=True)
    w8 = widget("QWidget", "widget_8", native=True)
    setlayout(w8, hbox(n("startleRowLayout"), label("label_177", "Type: "),
                       combo("STARTLENormalizationTypeCombo", ["z-value", "T-Score"]),
                       props=[("leftMargin", "number", 0), ("topMargin", "number", 0),
                              ("rightMargin", "number", 0), ("bottomMargin", "number", 0)]))
    add(lay, hbox(n("startleRowLayout"), w8, spacer(n("startleRowSpacer"))), 0, 0)
    add(lay, hbox(n("startleRowLayout"),
                  widget("QRadioButton", "STARTLENormalizationAllTrialsRefRadio",
                         text("use &all trials as reference distribution      "),
                         ("checked", "bool", True)),
                  spacer(n("startleRowSpacer"))), 1, 0)
    add(lay, hbox(n("startleRowLayout"),
                  widget("QRadioButton", "STARTLENormalizationSelectedRefRadio",
                         text("&use these conditions as reference distribution:    "),
                         ("checked", "bool", False)),
                  widget("QLineEdit", "STARTLENormalizationSelectedRefEdit",
                         ("enabled", "bool", False)),
                  spacer(n("startleRowSpacer"))), 2, 0)
    add(grid, g, 7, 0, colspan=2)
    add(grid, spacer(n("startleRowSpacer"), horizontal=False), 8, 0, colspan=2)
    return page


# ---------------------------------------------------------------- EMG page
def emg_page():
    n = Names()
    page = widget("QWidget", "emgOptions")
    grid = setlayout(page, layout("QGridLayout", "gridLayout4"))
    page_head(grid, "label_29", ":/Resource/AnalysisType_EMG.png", "label_30", "EMG", "line_15")
    add(grid, hbox(n("emgRowLayout"),
                   label("label_44", "Batch mode EMG channel label:", F12),
                   spacer(n("emgRowSpacer")),
                   channel_edit("EMGChannelLabelEdit")), 2, 0, colspan=2)
    add(grid, hbox(n("emgRowLayout"),
                   label("label_45", "Analysis target sampling rate [Hz]: ", F12),
                   spacer(n("emgRowSpacer")),
                   dspin("EMGAnalysisSamplingRateSpin", 0, "3000.000000000000000", None,
                         front=[F12])), 3, 0, colspan=2)
    add(grid, spacer(n("emgRowSpacer"), horizontal=False), 4, 0, colspan=2)
    return page


# ---------------------------------------------------------------- marker page
def marker_page():
    n = Names()
    page = widget("QWidget", "markerOptions")
    grid = setlayout(page, layout("QGridLayout", "gridLayout_32"))
    page_head(grid, "label_27", ":/Resource/AnalysisType_MARKER.png", "label_28", "MARKER",
              "line_14", line_row=2, icon_extra=[("maximumSize", "size", (130, 16777215))])
    max130 = ("maximumSize", "size", (130, 16777215))
    # At least the width the page was drawn with; wider where the program's fonts need it.
    fixed97 = [("minimumSize", "size", (97, 0)), F12]
    add(grid, hbox(n("markerRowLayout"), label("label_105", "analysis mode", max130, F12),
                   spacer(n("markerRowSpacer")),
                   combo("MARKERAnalysisModeCombo", ["standard", "modify"], *fixed97)),
        3, 0, colspan=2)
    add(grid, hbox(n("markerRowLayout"),
                   label("MARKERMarkerTypeLabel", "marker type:      ", max130, F12),
                   spacer(n("markerRowSpacer")),
                   combo("MARKERAnalysisTypeCombo", ["standard", "parametric"], *fixed97)),
        4, 0, colspan=2)
    add(grid, hbox(n("markerRowLayout"),
                   label("MARKERBatchModeMarkerChannelLabelLabel", "MARKER channel label:    ", F12),
                   spacer(n("markerRowSpacer"), fixed=10),
                   widget("QLineEdit", "MARKERChannelLabelEdit", ("minimumSize", "size", (130, 0)),
                          ("maximumSize", "size", (130, 16777215)), F12),
                   spacer(n("markerRowSpacer"))), 5, 0, colspan=2)

    tabs = widget("QTabWidget", "markerTabWidget",
                  ("sizePolicy", "sizepolicy", ("Fixed", "Fixed")), F12,
                  ("currentIndex", "number", 1))
    add(grid, tabs, 6, 0, colspan=2)
    add(grid, spacer(n("markerRowSpacer"), horizontal=False), 7, 0, colspan=2)

    def tab(name, title):
        t = widget("QWidget", name)
        a = SUB(t, "attribute", name="title")
        SUB(a, "string").text = title
        tabs.append(t)
        return t, setlayout(t, layout("QGridLayout", n("markerTabGrid")))

    def group(name, title, *props):
        g = widget("QGroupBox", name, *props, ("title", "string", title))
        return g

    def glayout(g):
        return setlayout(g, layout("QGridLayout", n("markerGroupGrid")))

    # General tab
    t, lay = tab("markerGeneralTab", "General")
    g = group("groupBox", "analysis sampling rate")
    gl = glayout(g)
    add(gl, hbox(n("markerRowLayout"),
                 widget("QRadioButton", "MARKERAnalysisSamplingAdoptFromFileRadio",
                        ("minimumSize", "size", (143, 0)),
                        text("&adopt from data file"), ("checked", "bool", True)),
                 spacer(n("markerRowSpacer"))), 0, 0)
    add(gl, hbox(n("markerRowLayout"),
                 widget("QRadioButton", "MARKERAnalysisSamplingRateSetToRadio",
                        ("minimumSize", "size", (66, 0)), ("maximumSize", "size", (70, 16777215)),
                        text("&set to"), ("checked", "bool", False)),
                 dspin("MARKERAnalysisSamplingRateSpin", 0, "3000.000000000000000", None,
                       enabled=False, front=[("minimumSize", "size", (60, 0))]),
                 label("label_46", "Hz", ("maximumSize", "size", (40, 16777215))),
                 spacer(n("markerRowSpacer"))), 1, 0)
    add(lay, g, 2, 0)
    add(lay, hbox(n("markerRowLayout"),
                  label("label_98", "value precision: ", max130),
                  spacer(n("markerRowSpacer")),
                  dspin("MARKERAnalysisRoundToPrecisionSpin", 10, "100.000000000000000",
                        "0.000001000000000", single="0.000001000000000",
                        front=[("minimumSize", "size", (60, 0))])), 3, 0)
    add(lay, spacer(n("markerRowSpacer"), horizontal=False), 4, 0)

    # Standard tab
    t, lay = tab("markerValuesTab", "Standard")
    g = group("MARKERAnalysisStandardMarkerGroup", "values:")
    gl = glayout(g)
    wide = ("maximumSize", "size", (15000, 16777215))
    narrow = ("maximumSize", "size", (150, 16777215))
    add(gl, hbox(n("markerRowLayout"), label("label_128", "values of interest:"),
                 spacer(n("markerRowSpacer"), fixed=10),
                 widget("QLineEdit", "MARKERAnalysisValuesOfInterestEdit", wide)), 0, 0)
    add(gl, hbox(n("markerRowLayout"), label("label_127", "values to ignore:  "),
                 spacer(n("markerRowSpacer"), fixed=10),
                 widget("QLineEdit", "MARKERAnalysisValuesToIgnoreEdit", wide)), 1, 0)
    add(gl, hbox(n("markerRowLayout"), label("label_125", "min. length [s]:     "),
                 spacer(n("markerRowSpacer")),
                 widget("QLineEdit", "MARKERAnalysisMinLengthEdit", narrow),
                 spacer(n("markerRowSpacer")),
                 label("label_126", "max length [s]:"),
                 spacer(n("markerRowSpacer")),
                 widget("QLineEdit", "MARKERAnalysisMaxLengthEdit", narrow)), 2, 0)
    add(lay, g, 0, 0)

    g = group("MARKERAnalysisParametericMarkerGroup", "parametric marker:", ("enabled", "bool", False))
    gl = glayout(g)
    add(gl, hbox(n("markerRowLayout"),
                 widget("QRadioButton", "MARKERAnalysisAbsoluteSegmentsRadio",
                        text("&absolute segments length [s]:"), ("checked", "bool", True)),
                 spacer(n("markerRowSpacer")),
                 widget("QLineEdit", "MARKERAnalysisAbsoluteLengthEdit", narrow)), 0, 0)
    add(gl, hbox(n("markerRowLayout"),
                 widget("QRadioButton", "MARKERAnalysisRelativeSegmentsRadio",
                        text("&relative segments length: n parts:"), ("checked", "bool", False)),
                 spacer(n("markerRowSpacer")),
                 widget("QLineEdit", "MARKERAnalysisRelativeNPartsEdit", ("enabled", "bool", False),
                        narrow)), 1, 0)
    add(gl, hbox(n("markerRowLayout"),
                 widget("QCheckBox", "MARKERAnalysisParametericAdjustPretriggerCheck",
                        text("adjust segments to include pretrigger/baseline interval of [s]:"),
                        ("checked", "bool", False)),
                 spacer(n("markerRowSpacer")),
                 widget("QLineEdit", "MARKERAnalysisParametericAdjustPretriggerEdit",
                        ("enabled", "bool", False), narrow)), 2, 0)
    add(lay, g, 1, 0)

    g = group("MARKERAnalysisStorageGroup", "storage")
    gl = glayout(g)
    add(gl, widget("QRadioButton", "MARKERAnalysisSaveTimingFilesRadio", text("save timing &files"),
                   ("checked", "bool", True)), 0, 0)
    add(gl, widget("QRadioButton", "MARKERAnalysisSaveInDatabaseRadio", text("&save in database"),
                   ("checked", "bool", False)), 1, 0)
    add(lay, g, 2, 0)

    # The group's checked state is the stored tag-segments state, so it must be checkable.
    g = group("MARKERAnalysisTimingTagGroup", "tag")
    prop(g, "checkable", "bool", True)
    prop(g, "checked", "bool", False)
    gl = glayout(g)
    add(gl, hbox(n("markerRowLayout"), spacer(n("markerRowSpacer"), fixed=10),
                 label("label_47", "name :", ("minimumSize", "size", (50, 0))),
                 widget("QLineEdit", "MARKERAnalysisTimingTag", ("minimumSize", "size", (100, 0)),
                        narrow, text("")),
                 spacer(n("markerRowSpacer"))), 0, 0)
    add(lay, g, 3, 0)
    add(lay, spacer(n("markerRowSpacer"), horizontal=False), 4, 0)

    # Modify tab
    t, lay = tab("modifyMarkerTab", "Modify")
    for r, (box, title, files, ftext, db, dtext, lab, edit) in enumerate([
        ("groupBox_10", "data in", "MARKERAnalysisModifySourceTimingFilesRadio", "timing &files    ",
         "MARKERAnalysisModifySourceDatabaseRadio", "timing &in database           ", "label_104",
         "MARKERAnalysisModifyTimingTagInput"),
        ("groupBox_11", "data out", "MARKERAnalysisModifyTargetTimingFilesRadio", "timi&ng files    ",
         "MARKERAnalysisModifyTargetDatabaseRadio", "timing in &database           ", "label_120",
         "MARKERAnalysisModifyTimingTagOutput"),
    ]):
        g = group(box, title)
        gl = glayout(g)
        add(gl, hbox(n("markerRowLayout"), spacer(n("markerRowSpacer"), fixed=10),
                     widget("QRadioButton", files, ("maximumSize", "size", (120, 16777215)),
                            text(ftext), ("checked", "bool", True)),
                     widget("QRadioButton", db, text(dtext), ("checked", "bool", False)),
                     label(lab, "tag:", ("minimumSize", "size", (45, 0)),
                           ("maximumSize", "size", (45, 16777215))),
                     widget("QLineEdit", edit, ("minimumSize", "size", (100, 0)), narrow, text("")),
                     spacer(n("markerRowSpacer"))), 0, 0)
        add(lay, g, r, 0)

    for r, (box, title, table, addb, remb, columns, rows) in enumerate([
        ("MARKERlineBasedGroup", "&line based modification", "MARKERlineBasedTable",
         "MARKERlineBasedGroupAddButton", "MARKERlineBasedGroupRemoveButton", ["Command"], ["1", "2"]),
        ("MARKERconditionBasedGroup", "&condition based modification", "MARKERconditionBasedTable",
         "MARKERconditionBasedAddButton", "MARKERconditionBasedRemoveButton",
         ["Condition", "Command"], [None, None]),
    ], start=2):
        g = group(box, title)
        prop(g, "checkable", "bool", True)
        prop(g, "checked", "bool", False)
        gl = glayout(g)
        tw = widget("QVornaWidgets::QVornaMarkerModifyTable", table, F9)
        for attr, kind, value in [
            ("horizontalHeaderStretchLastSection", "bool", True),
            ("verticalHeaderVisible", "bool", rows[0] is not None),
            ("verticalHeaderDefaultSectionSize", "number", 21),
        ]:
            a = SUB(tw, "attribute", name=attr)
            SUB(a, kind).text = ("true" if value else "false") if kind == "bool" else str(value)
        for rt in rows:
            row = SUB(tw, "row")
            prop(row, "text", "string", rt if rt is not None else "")
        for ct in columns:
            col = SUB(tw, "column")
            prop(col, "text", "string", ct)
        add(gl, tw, 0, 0)
        small = ("maximumSize", "size", (23, 23))
        add(gl, hbox(n("markerRowLayout"), widget("QPushButton", addb, small, text("+")),
                     widget("QPushButton", remb, small, text("-")),
                     spacer(n("markerRowSpacer"))), 1, 0)
        add(lay, g, r, 0)
    return page


# ---------------------------------------------------------------- startle extension page
FILTERS = [
    ("STARTLE_LowPassGroup", "lowpass1", "STARTLE_LowPassConfigureButton", "STARTLE_LowPass"),
    ("STARTLE_HighPassGroup", "highpass ", "STARTLE_HighPassConfigureButton", "STARTLE_HighPass"),
    ("STARTLE_StopbandGroup", "&stopband", "STARTLE_StopbandConfigureButton", "STARTLE_StopBand"),
    ("STARTLE_LowPass2Group", "l&owpass2", "STARTLE_LowPass2ConfigureButton", "STARTLE_LowPass2"),
]


def filter_group(n, box, title, button, prefix):
    g = widget("QGroupBox", box, F12, ("title", "string", title), ("checkable", "bool", True),
               ("checked", "bool", False))
    gl = setlayout(g, layout("QGridLayout", n("startleExtGroupGrid")))
    vb = layout("QVBoxLayout", n("startleExtGraphLayout"))
    graph = widget("QVornaWidgets::QVornaPixmapLabel", prefix + "ResponseGraph",
                   ("sizePolicy", "sizepolicy", ("Maximum", "Preferred")),
                   ("maximumSize", "size", (100, 51)), F12, ("scaledContents", "bool", True))
    prop(graph, "fallbackText", "string", "not configured", stdset=True)
    add(vb, graph)
    add(vb, widget("QPushButton", button,
                   ("sizePolicy", "sizepolicy", ("Preferred", "Maximum")),
                   ("minimumSize", "size", (0, 25)), ("maximumSize", "size", (16777215, 22)), F12,
                   text("configure")))
    add(gl, vb, 0, 0, rowspan=4)
    dis = ("enabled", "bool", False)
    minw = ("minimumSize", "size", (76, 0))
    maxh = ("maximumSize", "size", (16777215, 22))
    add(gl, label(prefix + "Type", "Type:", dis, maxh, F12), 0, 1, colspan=4)
    add(gl, label(prefix + "Order", "Order:", dis, minw, maxh, F12), 1, 1, colspan=2)
    add(gl, label(prefix + "AutoOrder", "Auto order:", dis, minw, F12), 1, 3)
    add(gl, label(prefix + "FPass", "FPass:", dis, minw, maxh, F12), 2, 1, colspan=2)
    add(gl, label(prefix + "RPass", "APass:", dis, minw, F12), 2, 3)
    add(gl, label(prefix + "FStop", "FStop:", dis, minw, maxh, F12), 3, 1, colspan=2)
    add(gl, label(prefix + "RStop", "AStop:", dis, minw, F12), 3, 3)
    for r in (1, 2, 3):
        s = spacer(n("startleExtSpacer"), size=(43, 12))
        add(gl, s, r, 4)
    return g


def startle_ext_page():
    n = Names()
    page = widget("QWidget", "startleExtPage")
    grid = setlayout(page, layout("QGridLayout", "gridLayout_70"))
    tabs = widget("QTabWidget", "tabWidget_5", ("enabled", "bool", False),
                  ("currentIndex", "number", 1))
    add(grid, tabs, 0, 0)
    for tname, title, members in [("tab_10", "Lowpass / Highpass", FILTERS[:2]),
                                  ("tab_11", "Band-stop / Band-pass", FILTERS[2:])]:
        t = widget("QWidget", tname)
        a = SUB(t, "attribute", name="title")
        SUB(a, "string").text = title
        tl = setlayout(t, layout("QGridLayout", n("startleExtTabGrid")))
        for r, member in enumerate(members):
            add(tl, filter_group(n, *member), r, 0)
        add(tl, spacer(n("startleExtSpacer"), horizontal=False), len(members), 0)
        tabs.append(t)
    row = 1
    narrow = ("maximumSize", "size", (60, 16777215))
    for _, _, _, prefix in FILTERS:
        for suffixes in (("Num", "TypeStr", "Wn"), ("Den", "ShortTypeStr")):
            edits = [widget("QLineEdit", prefix + s, narrow) for s in suffixes]
            add(grid, hbox(n("startleExtRowLayout"), *edits, spacer(n("startleExtSpacer"))), row, 0)
            row += 1
    add(grid, spacer(n("startleExtSpacer"), horizontal=False), 9, 0)
    return page


# ---------------------------------------------------------------- form connections
MARKER_RADIO_LINKS = [
    ("MARKERAnalysisSamplingRateSetToRadio", ["MARKERAnalysisSamplingRateSpin"]),
    ("MARKERAnalysisAbsoluteSegmentsRadio", ["MARKERAnalysisAbsoluteLengthEdit"]),
    ("MARKERAnalysisRelativeSegmentsRadio", ["MARKERAnalysisRelativeNPartsEdit"]),
]
STARTLE_LINKS = [("STARTLENormalizationSelectedRefRadio", ["STARTLENormalizationSelectedRefEdit"])]
MARKER_PRETRIGGER_LINKS = [
    ("MARKERAnalysisParametericAdjustPretriggerCheck", ["MARKERAnalysisParametericAdjustPretriggerEdit"])
]


def main():
    form = FORM.read_text()
    for index, name, page in ((2, "startleOptions", startle_page), (3, "emgOptions", emg_page),
                              (4, "markerOptions", marker_page), (25, "startleExtPage", startle_ext_page)):
        form = replace_block(form, "stack page %d: %s" % (index, name), "end of stack page %d:" % index, [page()])
    for block, links in (("marker page: sampling rate and segment radios", MARKER_RADIO_LINKS),
                         ("startle page: normalisation reference", STARTLE_LINKS),
                         ("marker page: parametric pretrigger", MARKER_PRETRIGGER_LINKS)):
        form = replace_block(form, "connections: " + block, "end of connections: " + block, connections(links))
    FORM.write_text(form)


if __name__ == "__main__":
    main()
