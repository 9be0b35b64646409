#!/usr/bin/python3
"""Writes the last four sub-pages of the average view page of the study configuration form
(qvornaoptions.ui): interpolation coefficients, snapshots, printing and plot arrays, with the
form connections whose senders sit on them.

It reuses the builders of make_qvornaoptions_pages.py and, like that script, replaces in place
only the blocks between these marker comments of the form, leaving everything else as it stands:

    average view sub-page 11: ... to average view sub-page 14: ...;
    connections: average view snapshot naming;
    connections: average view plot arrays, background overlap, export.

The .ui it writes is committed and is what the build compiles; the build does not run this
script. Run with Debian's Python from anywhere:
    /usr/bin/python3 app/dialogs/make_qvornaoptions_averageoutput.py
"""
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_qvornaoptions_pages as pages  # noqa: E402
from make_qvornaoptions_pages import el, item, label, layout, p_bool, p_enum, p_num, p_size, p_string, widget  # noqa: E402

QWIDGETSIZE_MAX = 16777215
F12 = pages.p_font(12)


def p_font_family(family, pt):
    return pages.prop("font", el("font", children=[el("family", text=family), el("pointsize", text=str(pt))]))


def p_icon(path):
    path = ":/Resource/" + path
    normal = el("normaloff", text=path)
    normal.tail = path
    return pages.prop("icon", el("iconset", {"resource": pages.QRC}, [normal]))


def p_max_height(h):
    return p_size("maximumSize", QWIDGETSIZE_MAX, h)


class Spacers:
    """Names of the spacers, which carry no meaning: one series for these four sub-pages."""

    def __init__(self):
        self.count = 0

    def __call__(self, horizontal=True):
        self.count += 1
        name = "avOutputSpacer_%d" % self.count
        if horizontal:
            return pages.spacer(name, True, 40, 20)
        return pages.spacer(name, False, 20, 40)


sp = Spacers()


def row(name, children, spacing=None, left=None):
    """A horizontal box of widgets, layouts and spacers in that order."""
    props = ([p_num("spacing", spacing)] if spacing is not None else []) + pages.p_margins(left=left)
    return layout("QHBoxLayout", name, props, [item(c) for c in children])


def caption(name, text, *props):
    return label(name, text, list(props) + [F12])


def indent(name, *props):
    """An empty caption that indents its row."""
    return label(name, "", list(props) + [F12])


def narrow_indent(name):
    return label(name, "", [p_size("minimumSize", 30, 0), pages.p_font(9)])


def spin(name, minimum=None, maximum=None, value=None, enabled=True, accelerated=False):
    props = [] if enabled else [pages.disabled()]
    props.append(F12)
    if accelerated:
        props.append(p_bool("accelerated", True))
    for key, v in (("minimum", minimum), ("maximum", maximum), ("value", value)):
        if v is not None:
            props.append(p_num(key, v))
    return widget("QSpinBox", name, props)


def check(name, text, checked, enabled=True):
    props = [] if enabled else [pages.disabled()]
    return widget("QCheckBox", name, props + [F12, p_string("text", text), p_bool("checked", checked)])


def radio(name, text, checked):
    return widget("QRadioButton", name, [F12, p_string("text", text), p_bool("checked", checked)])


def combo(name, texts, current):
    items = [el("item", children=[p_string("text", t)]) for t in texts]
    return widget("QComboBox", name, [p_size("minimumSize", 60, 0), F12, p_num("currentIndex", current)], items)


def hline(name):
    return pages.stretched_line(name)


def page(index, grid, grid_props, header_box, icon_label, icon, icon_limit, title_label, title, line_name, rows):
    """The sub-page skeleton: header box (icon, title, spacer), line, the rows, a vertical spacer."""
    icon_widget = label(icon_label, "", [p_size(icon_limit, 32, 32), pages.p_pixmap(icon), p_bool("scaledContents", True)])
    header = row(header_box, [icon_widget, caption(title_label, title), sp()])
    entries = [header, hline(line_name)] + rows + [sp(False)]
    items = [item(e, r, 0) for r, e in enumerate(entries)]
    return widget("QWidget", "viewAverageOptionsStackedWidgetPage%d" % index,
                  children=[layout("QGridLayout", grid, list(grid_props), items)])


def coefficients_page():
    lam = widget("QDoubleSpinBox", "lambdaSpin", [
        p_size("minimumSize", 55, 0), F12, p_bool("accelerated", True), p_num("decimals", 3),
        pages.p_double("minimum", 0.001), pages.p_double("maximum", 4), pages.p_double("singleStep", 0.001),
        pages.p_double("value", 0.02)])
    delete = widget("QToolButton", "deleteCoefficientFilesButton", [
        p_size("maximumSize", 26, 26), p_font_family("Sans Serif", 6), p_string("text", "..."),
        p_icon("OptionBrowseMiscCoefficientsDelete.xpm"), p_size("iconSize", 22, 22)])
    return page(11, "gridLayout42", [], "hboxLayout117", "label_159", "OptionBrowseMiscCoefficients.xpm",
                "minimumSize", "lineColorLabel_20", "Coefficient files:", "line_50", [
                    row("hboxLayout118", [caption("lambdaLabel", " Regularization (lambda):", p_max_height(17)), sp(), lam]),
                    row("hboxLayout119", [indent("label_160"), caption("lineColorLabel_21", "Delete all coefficients files:"),
                                          sp(), sp(), delete], spacing=0),
                ])


THREE_D_FORMATS = ["BMP", "JPG", "MNG", "PNG", "PBM", "PGM", "PPM", "XBM", "XPM", "EPS", "PS", "XFIG"]
CURVE_FORMATS = ["SVG", "BMP", "JPG", "MNG", "PNG", "PBM", "PGM", "PPM", "XBM", "XPM"]


def snapshot_page():
    off = pages.disabled()

    def edit(name, text, stretch):
        # An empty folder gets no text property: retranslation would clear the chosen folder.
        text_props = [p_string("text", text)] if text else []
        return widget("QLineEdit", name, [off, pages.p_policy("Expanding", "Fixed", stretch), p_max_height(20), F12]
                      + text_props)

    browse = widget("QToolButton", "snapShotFolderBrowseButton", [
        off, p_size("maximumSize", 22, 20), pages.p_font(7), p_string("text", "..."), p_icon("OptionBrowseBrowse_22.xpm")])
    # Checkable and unchecked: the group disables what it holds until metafiles are wanted. Which
    # converter program runs is an application setting, so the group offers no field for it.
    metafile = widget("QGroupBox", "inkscapeExportGroup", [
        F12, p_string("title", "Crea&te enhanced metafile (Windows only, requires Inkscape)"), p_bool("flat", False),
        p_bool("checkable", True), p_bool("checked", False)], [
        layout("QGridLayout", "gridLayout44", [], [
            item(check("copyMetafileToClipboardCheck", "Copy metafile to clipboard", False), 0, 0, 1, 2)])])
    return page(12, "gridLayout43", [], "hboxLayout130", "label_161", "snapshot_60.png", "maximumSize",
                "lineColorLabel_38", "Snapshots:", "line_51", [
                    row("hboxLayout120", [indent("label_109"), check("automaticSnapShotNamingCheck", "Automatic numbered file naming", False),
                                          sp(), sp()]),
                    row("hboxLayout121", [indent("label_108"), caption("lineColorLabel_42", "      Snapshot folder: ", off), sp(),
                                          edit("snapShotFolderEdit", "", 1), browse], spacing=0),
                    row("hboxLayout122", [indent("label_110"), caption("lineColorLabel_44", "      Snapshot filename:  ", off), sp(),
                                          edit("snapShotFileNameEdit", "SnapShot", 2)], spacing=0),
                    row("hboxLayout123", [indent("label_111"), caption("lineColorLabel_45", "     Start index:  ", off), sp(),
                                          spin("snapshotAutomaticNamingStartIndex", 1, 10000, 1, enabled=False, accelerated=True), sp()]),
                    row("hboxLayout124", [indent("label_112"), check("automaticSnapShots3dView", "Automatic snapshots from 3d view", False,
                                                                     enabled=False), sp(), sp()], spacing=6, left=14),
                    hline("line_26"),
                    row("hboxLayout125", [indent("label_113"), caption("lineColorLabel_37", "3d image format:"), sp(),
                                          combo("snapshot3dFormatCombo", THREE_D_FORMATS, 1), sp()]),
                    row("hboxLayout126", [indent("label_114"), caption("lineColorLabel_39", "3d image quality:"), sp(),
                                          spin("snapshot3dQualitySpin", 1, 100, 100, accelerated=True), sp()]),
                    hline("line_27"),
                    row("hboxLayout127", [indent("label_115"), caption("lineColorLabel_41", "Curve image format:"), sp(),
                                          combo("snapshotCurveFormatCombo", CURVE_FORMATS, 0), sp()]),
                    row("hboxLayout128", [indent("label_116"), caption("lineColorLabel_43", "Curve image quality:"), sp(),
                                          spin("snapshotCurveQualitySpin", 1, 100, 100, accelerated=True), sp()]),
                    hline("line_28"),
                    row("hboxLayout129", [metafile], spacing=0, left=6),
                ])


def printing_page():
    return page(13, "gridLayout45", [], "hboxLayout131", "label_162", "print_60.png", "maximumSize",
                "lineColorLabel_40", "Printing:", "line_52", [])


def plot_arrays_page():
    off = pages.disabled()

    def pair(group, title, grid, spacing, first, first_text, first_checked, second, second_text):
        # Both radios have the group as parent, which makes each pair exclusive on its own.
        return widget("QGroupBox", group, [F12, p_string("title", title)], [
            layout("QGridLayout", grid, [p_num("spacing", spacing)] + pages.p_margins(3, 3, 3, 3), [
                item(radio(first, first_text, first_checked), 0, 0),
                item(radio(second, second_text, not first_checked), 0, 1)])])

    return page(14, "gridLayout46", [p_num("verticalSpacing", 5)], "hboxLayout132", "label_163", "PlotFormatOptions_60.png",
                "maximumSize", "lineColorLabel_46", "Plot arrays:", "line_53", [
                    row("hboxLayout133", [check("manualSubPlotArrCheck", "Manual (per dataset):", False), sp()]),
                    # Rows and columns keep the spin box's own range, 0 to 99, and start at 0.
                    row("hboxLayout134", [indent("label_164"), narrow_indent("label_165"), caption("lineColorLabel_3", "Rows:  ", off),
                                          spin("rowsSubPlotSpin", enabled=False), caption("lineColorLabel_4", "   Columns: ", off),
                                          spin("columnsSubPlotSpin", enabled=False), sp()], spacing=0),
                    pair("groupBox_6", "Timing", "gridLayout47", 3, "rowMajorRadioTiming", "Row ma&jor  ", True,
                         "columnMajorRadioTiming", "Co&lumn major  "),
                    pair("groupBox_7", "Datasets", "gridLayout48", 0, "rowMajorRadioDataSets", "Row &major  ", False,
                         "columnMajorRadioDataSets", "Col&umn major  "),
                    row("hboxLayout135", [check("allowBackgroundOverlapCheck", "Allow overlap ", False), sp()]),
                    row("hboxLayout136", [indent("label_166"), narrow_indent("label_167"), caption("lineColorLabel_13", "vertical [%]: ", off),
                                          spin("backgroundOverlapVerticalSpin", 0, 100, 30, enabled=False, accelerated=True), sp()],
                        spacing=0),
                    row("hboxLayout137", [indent("label_168"), narrow_indent("label_169"), caption("lineColorLabel_5", "horiz.    [%]: ", off),
                                          spin("backgroundOverlapHorizontalSpin", 0, 100, 30, enabled=False, accelerated=True), sp()],
                        spacing=0),
                    row("hboxLayout138", [check("useDefaultZoom", "Use default zoom", True)]),
                ])


SNAPSHOT_LINKS = [
    ("automaticSnapShotNamingCheck", ["lineColorLabel_42", "snapShotFolderEdit", "snapShotFolderBrowseButton", "lineColorLabel_44",
                                      "snapShotFileNameEdit", "lineColorLabel_45", "snapshotAutomaticNamingStartIndex",
                                      "automaticSnapShots3dView"]),
]
PLOT_EXPORT_LINKS = [
    ("manualSubPlotArrCheck", ["lineColorLabel_3", "rowsSubPlotSpin", "lineColorLabel_4", "columnsSubPlotSpin"]),
    ("allowBackgroundOverlapCheck", ["lineColorLabel_13", "backgroundOverlapVerticalSpin", "lineColorLabel_5",
                                     "backgroundOverlapHorizontalSpin"]),
    ("inkscapeExportGroup", ["copyMetafileToClipboardCheck"]),
]


def one_line_iconsets(form, begin, end):
    """Writes each icon set of the block on one line, as the designer does (the serialiser
    indents the state element inside it)."""
    start = form.index("<!-- ===== " + begin)
    stop = form.index("<!-- ===== " + end, start)
    block = re.sub(r"(<iconset [^>]*>)\s+(<normaloff>)", r"\1\2", form[start:stop])
    block = re.sub(r"(</normaloff>[^<]*)\s+(</iconset>)", r"\1\2", block)
    return form[:start] + block + form[stop:]


def main():
    form = pages.FORM.read_text()
    builders = {11: coefficients_page, 12: snapshot_page, 13: printing_page, 14: plot_arrays_page}
    for index, build in builders.items():
        begin = "average view sub-page %d: viewAverageOptionsStackedWidgetPage%d" % (index, index)
        form = pages.replace_block(form, begin, "end of " + begin, [build()])
        form = one_line_iconsets(form, begin, "end of " + begin)
    for block, links in (("average view snapshot naming", SNAPSHOT_LINKS),
                         ("average view plot arrays, background overlap, export", PLOT_EXPORT_LINKS)):
        form = pages.replace_block(form, "connections: " + block + " =====", "end of connections: " + block, pages.connections(links))
    pages.FORM.write_text(form)


if __name__ == "__main__":
    main()
