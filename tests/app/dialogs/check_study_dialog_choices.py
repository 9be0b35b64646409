#!/usr/bin/env python3
"""Every choice the study configuration dialog writes into a setting is read by the program,
or stands in the dialog's table of withdrawn choices (qvornaconfigurestudydialog_unused.cpp).

Run by CTest with the source tree as its argument. It reads:
  - app/study/qvornadeffields.inc: the settings;
  - app/dialogs/qvornaoptions.ui: the pages' controls, their classes and parents;
  - applyControlsTo in app/dialogs/qvornaconfigurestudydialog_apply.cpp, with the filter blocks
    of app/dialogs/studyfilterblocks.h: which control writes which setting;
  - the dialog's constructor: the tabs and pages it takes out (their controls only store values);
  - the connection list and the dialog's slots: which controls act at once when changed;
  - every other source file under app/ (the engines, views, viewer, main window, batch, ...),
    comments left out: who reads a setting, or a control of the dialog.

A setting counts as read when code outside the dialog names it, or builds its key the way the
filter set-up of the engines does. A control counts as in use when such code reads the control
itself (the 3D viewer reads several of the average view's), when a slot it is connected to does
more than enable Apply, or when it is a radio button whose partner's setting is read (the two
are one choice). The study file's readers and the workspace store are not users.
"""

import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

DIALOG_FILES = re.compile(r"^qvornaconfigurestudydialog.*\.(cpp|h)$")
DIALOG_HELPERS = {"studyfilterblocks.h", "studydialogconnections.inc", "studydialoglinks.h"}
TABLE_FILE = "app/dialogs/qvornaconfigurestudydialog_unused.cpp"
# Widgets that show a value but offer no choice.
NOT_CHOICES = {"QLabel", "QWidget", "QFrame", "Line", "QStackedWidget", "QTabWidget",
               "QVornaWidgets::QVornaPixmapLabel"}


def strip_comments(text):
    # String literals are kept (keys are looked up by name); comments are not readers.
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def function_body(text, opening):
    """The text between the braces of the function whose definition starts at opening."""
    start = text.index("{", opening)
    depth = 0
    for k in range(start, len(text)):
        if text[k] == "{":
            depth += 1
        elif text[k] == "}":
            depth -= 1
            if depth == 0:
                return text[start + 1:k]
    raise ValueError("unbalanced braces")


def read_settings(root):
    inc = (root / "app/study/qvornadeffields.inc").read_text()
    fields = re.findall(r'VORNA_DEF_FIELD(?:_EX)?\(\s*[^,]+,\s*"([^"]*)",\s*(\w+)', inc)
    return {member: group for group, member in fields}


def read_form(root):
    """Every widget of the form: name -> (class, parent name, ancestor names, checkable)."""
    tree = ET.parse(root / "app/dialogs/qvornaoptions.ui").getroot()
    widgets = {}

    def walk(element, ancestors):
        for child in element:
            if child.tag == "widget":
                name = child.get("name")
                checkable = any(p.get("name") == "checkable" and p.findtext("bool") == "true"
                                for p in child.findall("property"))
                widgets[name] = (child.get("class"), ancestors[-1] if ancestors else None,
                                 list(ancestors), checkable)
                walk(child, ancestors + [name])
            else:
                walk(child, ancestors)

    walk(tree, [])
    return widgets


def removed_containers(root):
    """Tabs and pages the constructor takes out: their controls are value stores only."""
    text = strip_comments((root / "app/dialogs/qvornaconfigurestudydialog.cpp").read_text())
    names = set(re.findall(r"removeTab\(\s*\w+->indexOf\(\s*(\w+)\s*\)\s*\)", text))
    names |= set(re.findall(r"stackedWidget->removeWidget\(\s*(\w+)\s*\)", text))
    return names


def filter_blocks(root):
    text = (root / "app/dialogs/studyfilterblocks.h").read_text()
    return re.findall(r'\{"(\w+)",\s*"(\w+)",\s*"(\w+)",\s*(true|false)', text)


def read_bindings(root, settings, widgets):
    """(setting, control) pairs that applyControlsTo writes."""
    text = strip_comments((root / "app/dialogs/qvornaconfigurestudydialog_apply.cpp").read_text())
    opening = text.index("void QVornaConfigureStudyDialog::applyControlsTo")
    body = function_body(text, opening)
    blocks = filter_blocks(root)
    bindings = []
    for statement in body.split(";"):
        section = re.search(r'applyStudyFilterBlocks\(\s*\*this,\s*def,\s*"(\w+)"\s*\)', statement)
        if section:
            for sec, kind, group, band in blocks:
                if sec != section.group(1):
                    continue
                bindings.append((f"{sec}_Filter{kind}Status", group))
                edges = ["F1Pass", "F2Pass", "F1Stop", "F2Stop"] if band == "true" else [
                    "FPass", "FStop"]
                for suffix in ["Type", "RPass", "RStop", "Order", "Num", "Den", "Wn", "TypeStr",
                               "ShortTypeStr"] + edges:
                    role = re.sub(r"F[12]", "F", suffix)
                    bindings.append((f"{sec}_Filter{kind}{suffix}", f"{sec}_{kind}{role}"))
                bindings.append((f"{sec}_Filter{kind}AutoOrderStatus", f"{sec}_{kind}AutoOrder"))
            continue
        keys = [k for k in re.findall(r"\bdef\.(\w+)", statement) if k in settings]
        controls = [w for w in re.findall(r"\b(\w+)\b", statement) if w in widgets]
        if keys and controls:
            bindings.extend((key, controls[0]) for key in keys)
    return bindings


def run_side_text(root):
    texts = []
    for path in sorted((root / "app").rglob("*")):
        if path.suffix not in (".cpp", ".h", ".inc") or not path.is_file():
            continue
        rel = path.relative_to(root).as_posix()
        if rel.startswith("app/study/"):
            continue  # the definition and its file, which read and write every setting
        if rel.startswith("app/dialogs/") and (DIALOG_FILES.match(path.name)
                                               or path.name in DIALOG_HELPERS):
            continue
        if rel.startswith("app/mainwindow/workspace"):
            continue  # stores and restores the dialog's state: no use of it
        texts.append(strip_comments(path.read_text(errors="replace")))
    return "\n".join(texts)


def live_controls(root):
    """Controls connected to a slot that does more than enable Apply."""
    connections = re.sub(r"\s+", " ", (root / "app/dialogs/studydialogconnections.inc").read_text())
    rows = re.findall(r"VORNA_STUDY_CONNECT\((\w+), \w+, \w+, (\w+)\)", connections)
    sources = "\n".join(strip_comments(p.read_text()) for p in sorted((root / "app/dialogs").glob(
        "qvornaconfigurestudydialog*.cpp")))
    trivial = re.compile(r"^(buttonApply->setEnabled\(true\);|setApplyEnabled\(true\);)*$")
    live = set()
    for control, slot in rows:
        for match in re.finditer(r"::%s\([^)]*\)\s*(const\s*)?\{" % slot, sources):
            body = re.sub(r"\s+", "", function_body(sources, match.start()))
            if not trivial.match(body):
                live.add(control)
    return live


def read_table(root):
    text = strip_comments((root / TABLE_FILE).read_text()) if (root / TABLE_FILE).exists() else ""
    rows = re.findall(r'\{\s*(nullptr|"(\w*)")\s*,\s*"(\w+)"\s*,\s*W::(\w+)\s*,', text)
    return [(key or None, control, how) for _, key, control, how in rows]


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    settings = read_settings(root)
    widgets = read_form(root)
    removed = removed_containers(root)
    bindings = read_bindings(root, settings, widgets)
    run_side = run_side_text(root)
    words = set(re.findall(r"\w+", run_side))
    literals = set(re.findall(r'"(\w+)"', run_side))
    filtering_groups = set(re.findall(r'\.group\s*=\s*QStringLiteral\("(\w+)"\)', run_side))
    controls_read = set(re.findall(r"(?:->|\.)(\w+)\b", run_side))
    live = live_controls(root)
    table = read_table(root)
    problems = []

    def is_read(key):
        if key in words:
            return True
        built = re.match(r"([A-Z]+)_Filter(LowPass2|LowPass|HighPass|StopBand|PassBand)(\w+)$", key)
        return bool(built and "_Filter" in literals and built.group(3) in literals
                    and built.group(1) in filtering_groups)

    def on_page(control):
        ancestors = widgets[control][2]
        return not removed.intersection(ancestors + [control])

    def is_choice(control):
        cls, _, _, checkable = widgets[control]
        if cls in NOT_CHOICES or (cls == "QGroupBox" and not checkable):
            return False
        return on_page(control)

    # The table: each entry names what it says.
    sections = set()
    bound = set(bindings)
    for key, control, how in table:
        if control not in widgets:
            problems.append(f"table entry {control}: the form has no control of that name")
            continue
        if how == "Section":
            sections.add(control)
            if key not in set(settings.values()):
                problems.append(f"table entry {control}: {key} is no settings group")
        elif key is not None and (key, control) not in bound:
            problems.append(f"table entry {key}: Apply does not write it from {control}")
    withdrawn = {(key, control) for key, control, how in table if how != "Section"}

    missing = []
    notes = []
    radio_keys = {}
    for key, control in bindings:
        radio_keys.setdefault(control, []).append(key)
    for key, control in bindings:
        if not is_choice(control):
            continue
        if (key, control) in withdrawn:
            if is_read(key):
                notes.append(f"note: {key} is withdrawn from {control} although code outside the "
                             "dialog names it (the table says why)")
            continue
        if sections.intersection(widgets[control][2]):
            continue
        if is_read(key) or control in controls_read or control in live:
            continue
        cls, parent, _, _ = widgets[control]
        if cls == "QRadioButton":
            partners = [c for c, (k, p, _, _) in widgets.items()
                        if k == "QRadioButton" and p == parent and c != control]
            if any(is_read(k) for c in partners for k in radio_keys.get(c, [])):
                continue
        ancestors = widgets[control][2]
        page = ancestors[ancestors.index("stackedWidget") + 1] if "stackedWidget" in ancestors \
            else "?"
        missing.append(f"{key} ({cls} {control} on {page})")

    for note in notes:
        print(note)
    if missing:
        problems.append("settings the dialog offers that nothing outside it reads, not in the "
                        f"table of {TABLE_FILE} (withdraw each with its reason, or make a run use "
                        "it):\n  " + "\n  ".join(missing))
    for problem in problems:
        print("FAIL: " + problem)
    if not problems:
        print(f"{len(bindings)} settings written by the dialog: each read, in use, or withdrawn "
              f"({len(table)} table entries)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
