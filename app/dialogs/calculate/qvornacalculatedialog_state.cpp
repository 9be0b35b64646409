// The calculate dialog's state: the study definition filled into the controls and stored back,
// and how the dialog is shown and closed.
#include "dialogs/calculate/calculatefieldtable.h"
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "data/dataset.h"
#include "dialogs/dialoggeometry.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"
#include "shell/safesave.h"
#include "shell/settingsvalues.h"
#include "shell/userdialogs.h"
#include "study/qvornadeffieldtable.h"
#include "widgets/controlstates.h"
#include "widgets/numberentry.h"
#include "widgets/qvornapixmaplabel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>
#include <QtCore/QSet>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtGui/QCloseEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace QVornaDialogs {

namespace {

const QString kCalcGeometryKey = QStringLiteral("CalculateDialogGeometry");
const QString kCalcActiveTabKey = QStringLiteral("ActiveTab");
const QString kCalcDesignGroup = QStringLiteral("FactorialDesign");

enum class CalcFill { None, Short, Full };

CalcFill calcFillFor(int calculationType) {
  switch (calculationType) {
  case 0:
  case 1:
  case 2:
  case 7:
  case 8:
  // The source localization offers the value-export steps too: its pages show the study's
  // values, not what an earlier entry or the form left there, since its run takes them.
  case 9:
    return CalcFill::Full;
  case 4:
  case 5:
    return CalcFill::Short;
  default:
    return CalcFill::None;
  }
}

const QVornaData::QVornaDefFieldEntry* calcEntry(const char* key) {
  const QVornaData::QVornaDefFieldEntry* entry =
      key ? QVornaData::findFieldEntry(QStringLiteral("CALCULATE"), QLatin1String(key)) : nullptr;
  if (key && !entry)
    qWarning("calculate dialog: no study-definition field %s", key);
  return entry;
}

QVariant calcValue(const QVornaData::QVornaDef& def, const char* key) {
  const QVornaData::QVornaDefFieldEntry* entry = calcEntry(key);
  return entry ? entry->getter(&def) : QVariant();
}

void setCalcValue(QVornaData::QVornaDef& def, const char* key, const QVariant& value) {
  if (const QVornaData::QVornaDefFieldEntry* entry = calcEntry(key))
    entry->setter(&def, value);
}

QString calcNumber(double value) { return QString::number(value, 'g', 6); }

// A summary label carries its value twice: the text it shows and the property read back, so a
// text in another number format never turns into 0 on the way back.
void setCalcLabel(QLabel* label, const QString& text, const char* property, const QVariant& raw,
                  const char* kind) {
  label->setProperty(property, raw);
  label->setProperty("kind", QLatin1String(kind));
  label->setText(text);
}

// The label's text without its prefix, for a label that carries no property.
QString calcLabelValue(const QLabel* label, const char* prefix) {
  QString text = label->text();
  return text.remove(QLatin1String(prefix));
}

int calcTruncated(double value) {
  if (!std::isfinite(value))
    return 0;
  return static_cast<int>(std::trunc(std::clamp(value, double(INT_MIN), double(INT_MAX))));
}

void fillCalcField(QVornaCalculateDialog& dialog, const CalcField& field,
                   const QVornaData::QVornaDef& def) {
  QWidget* widget = field.widget(dialog);
  const QVariant value = calcValue(def, field.key);
  const QString prefix = QLatin1String(field.prefix ? field.prefix : "");
  switch (field.kind) {
  case CalcFieldKind::Check:
    static_cast<QAbstractButton*>(widget)->setChecked(value.toBool());
    break;
  case CalcFieldKind::Group:
    static_cast<QGroupBox*>(widget)->setChecked(value.toBool());
    break;
  case CalcFieldKind::PathEdit:
  case CalcFieldKind::CleanPath:
    static_cast<QLineEdit*>(widget)->setText(invalidToEmpty(value.toString()));
    break;
  case CalcFieldKind::NumberEdit:
    static_cast<QLineEdit*>(widget)->setText(calcNumber(value.toDouble()));
    break;
  case CalcFieldKind::PlainEdit:
    static_cast<QLineEdit*>(widget)->setText(value.toString());
    break;
  case CalcFieldKind::DoubleSpin:
    static_cast<QDoubleSpinBox*>(widget)->setValue(value.toDouble());
    break;
  case CalcFieldKind::MarkerTag: {
    // The tags are read for database data only (evoked data take the dock's intervals). The
    // study's tag shows either way, also where no session or timing file names it yet: the
    // store then keeps it, and the run reports a tag it does not find.
    auto* combo = static_cast<QComboBox*>(widget);
    if (!def.CALCULATE_DataInERPERF) {
      const QStringList tags = dialog.readIntervalTags();
      combo->clear();
      for (const QString& tag : tags)
        combo->addItem(tag);
    }
    const QString tag = invalidToEmpty(value.toString());
    if (!tag.isEmpty() && combo->findText(tag, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
      combo->addItem(tag);
    combo->setCurrentIndex(
        combo->findText(value.toString(), Qt::MatchFixedString | Qt::MatchCaseSensitive));
    break;
  }
  case CalcFieldKind::TextCombo: {
    auto* combo = static_cast<QComboBox*>(widget);
    combo->setCurrentIndex(
        combo->findText(value.toString(), Qt::MatchFixedString | Qt::MatchCaseSensitive));
    break;
  }
  case CalcFieldKind::DataSetList:
    dialog.showOpenedDataSets(false);
    break;
  case CalcFieldKind::NonZeroSpin:
    break; // never filled
  case CalcFieldKind::LabelText:
    setCalcLabel(static_cast<QLabel*>(widget), prefix + value.toString(), "rawKey",
                 value.toString(), "enum");
    break;
  case CalcFieldKind::LabelNumber:
    setCalcLabel(static_cast<QLabel*>(widget),
                 prefix + QVornaWidgets::shownNumber(value.toDouble()), "rawValue",
                 value.toDouble(), "number");
    break;
  case CalcFieldKind::LabelPair: {
    const double lower = value.toDouble();
    const double upper = calcValue(def, field.secondKey).toDouble();
    setCalcLabel(static_cast<QLabel*>(widget),
                 prefix + QVornaWidgets::shownNumber(lower) + QLatin1Char('/') +
                     QVornaWidgets::shownNumber(upper),
                 "rawPair", QVariantList{lower, upper}, "numberPair");
    break;
  }
  case CalcFieldKind::LabelYesNo:
    setCalcLabel(static_cast<QLabel*>(widget),
                 prefix + (value.toBool() ? QStringLiteral("yes") : QStringLiteral("no")),
                 "rawValue", value.toBool(), "bool");
    break;
  case CalcFieldKind::LabelInteger:
    setCalcLabel(static_cast<QLabel*>(widget), prefix + QString::number(value.toInt()), "rawValue",
                 double(value.toInt()), "number");
    break;
  case CalcFieldKind::ResponseImage: {
    // The member keeps the stored path, so that a store before any configuration of the kind
    // writes it back instead of an empty one.
    const QString path = value.toString();
    dialog.*field.image = path;
    auto* label = static_cast<QVornaWidgets::QVornaPixmapLabel*>(widget);
    if (path.isEmpty())
      label->setImagePath(QString());
    else
      label->setPixmap(QPixmap(path));
    break;
  }
  }
}

void storeCalcField(QVornaCalculateDialog& dialog, const CalcField& field,
                    QVornaData::QVornaDef& def) {
  QWidget* widget = field.widget(dialog);
  const auto set = [&def, &field](const QVariant& value) { setCalcValue(def, field.key, value); };
  switch (field.kind) {
  case CalcFieldKind::Check:
    set(static_cast<QAbstractButton*>(widget)->isChecked());
    break;
  case CalcFieldKind::Group:
    set(static_cast<QGroupBox*>(widget)->isChecked());
    break;
  case CalcFieldKind::PathEdit:
  case CalcFieldKind::PlainEdit:
    set(static_cast<QLineEdit*>(widget)->text());
    break;
  case CalcFieldKind::CleanPath:
    set(QDir::cleanPath(static_cast<QLineEdit*>(widget)->text()));
    break;
  case CalcFieldKind::NumberEdit:
    set(static_cast<QLineEdit*>(widget)->text().toDouble());
    break;
  case CalcFieldKind::DoubleSpin:
    set(static_cast<QDoubleSpinBox*>(widget)->value());
    break;
  case CalcFieldKind::TextCombo:
  case CalcFieldKind::MarkerTag:
    set(static_cast<QComboBox*>(widget)->currentText());
    break;
  case CalcFieldKind::DataSetList:
    break; // nothing is stored
  case CalcFieldKind::NonZeroSpin:
    set(static_cast<QSpinBox*>(widget)->value() != 0);
    break;
  case CalcFieldKind::LabelText: {
    const auto* label = static_cast<QLabel*>(widget);
    const QVariant raw = label->property("rawKey");
    set(raw.isValid() ? raw.toString() : calcLabelValue(label, field.prefix));
    break;
  }
  case CalcFieldKind::LabelNumber: {
    const auto* label = static_cast<QLabel*>(widget);
    const QVariant raw = label->property("rawValue");
    set(raw.isValid() ? raw.toDouble() : calcLabelValue(label, field.prefix).toDouble());
    break;
  }
  case CalcFieldKind::LabelPair: {
    const auto* label = static_cast<QLabel*>(widget);
    const QVariant raw = label->property("rawPair");
    double lower = 0.0, upper = 0.0;
    if (raw.isValid() && raw.canConvert<QVariantList>()) {
      const QVariantList pair = raw.toList();
      lower = pair.value(0).toDouble();
      upper = pair.value(1).toDouble();
    } else {
      QString text =
          calcLabelValue(label, field.prefix).replace(QLatin1Char('/'), QLatin1Char(' '));
      QTextStream stream(&text); // reads numbers in the C locale
      stream >> lower >> upper;
    }
    set(lower);
    setCalcValue(def, field.secondKey, upper);
    break;
  }
  case CalcFieldKind::LabelYesNo: {
    const auto* label = static_cast<QLabel*>(widget);
    const QVariant raw = label->property("rawValue");
    set(raw.isValid() ? raw.toBool() : calcLabelValue(label, field.prefix) == QLatin1String("yes"));
    break;
  }
  case CalcFieldKind::LabelInteger: {
    const auto* label = static_cast<QLabel*>(widget);
    const QVariant raw = label->property("rawValue");
    set(raw.isValid() ? calcTruncated(raw.toDouble())
                      : calcLabelValue(label, field.prefix).toInt());
    break;
  }
  case CalcFieldKind::ResponseImage:
    // Still empty: no fill or configuration of the kind has set it; the stored path stays.
    if (!(dialog.*field.image).isEmpty())
      set(dialog.*field.image);
    break;
  }
}

// The fields stored outside the table: the baseline page's tick and window (the user's and the
// run's; the 1/f scaling comes from the navigator) and the differences' reference file.
const char* const kPageKeys[] = {"CALCULATE_CalcBaseline", "CALCULATE_BaselineStartPoint",
                                 "CALCULATE_BaselineEndPoint", "CALCULATE_CalcOneByFScaling",
                                 "CALCULATE_DifferenceReference"};

void storePageFields(const QVornaCalculateDialog& dialog, QVornaData::QVornaDef& def) {
  def.CALCULATE_CalcBaseline = dialog.baselineGroup->isChecked();
  def.CALCULATE_BaselineStartPoint = dialog.baselineStartSpin->value();
  def.CALCULATE_BaselineEndPoint = dialog.baselineEndSpin->value();
  if (const QVornaDockWidgets::QVornaNavigator* nav = dialog.links.navigator)
    def.CALCULATE_CalcOneByFScaling =
        nav->wavelet1ByFScalingCheck && nav->wavelet1ByFScalingCheck->isChecked();
  // The file the combo box shows is the reference a run takes; with no file to show, the one
  // kept stays.
  const QString reference = dialog.calcDifferenceReferenceCombo->currentData().toString();
  if (!reference.isEmpty())
    def.CALCULATE_DifferenceReference = reference;
}

// The block size is a count, which the study definition keeps only as a flag (as other readers
// of the file take it): the count has a key of its own beside the definition.
const QString kBlockSizeKey = QStringLiteral("CalculateDialog/AverageBlockSize");

int storedBlockSize(const QVornaData::QVornaDef& def) {
  if (!def.CALCULATE_AverageBlockSize || def.filePath.isEmpty())
    return 0;
  const QSettings file(def.filePath, QSettings::IniFormat);
  return file.value(kBlockSizeKey, 0).toInt();
}

bool sameCalcValue(const QVornaData::QVornaDef& a, const QVornaData::QVornaDef& b,
                   const char* key) {
  return key == nullptr || calcValue(a, key) == calcValue(b, key);
}

// The buttons one choice is made among: the button group, else the exclusive buttons of one
// parent; a check box is a choice of its own.
const QObject* exclusiveUnit(QWidget* widget) {
  auto* button = qobject_cast<QAbstractButton*>(widget);
  if (button && button->group())
    return button->group();
  if (button && !button->autoExclusive())
    return button;
  return widget->parentWidget();
}

// A key a store may take from the pages: a field of the table, or one the pages keep outside it
// (the baseline page's tick and window, the differences' reference file; the 1/f scaling is the
// navigator's and has no control here).
struct PageKey {
  const char* key;
  const char* secondKey;
  QWidget* control;
  CalcFieldKind kind;
  // What the user sees the value through: the control, or for a filter's coefficients and type
  // names (edits no page shows) the filter page's type line, which its configuration sets with
  // them.
  const QWidget* view;
};

// The filter page's type line of a key of the filter block; null for any other key.
const QWidget* filterTypeLine(QVornaCalculateDialog& dialog, const QByteArray& key) {
  for (const char* kind : {"LowPass", "HighPass", "StopBand", "PassBand"}) {
    const QByteArray prefix = QByteArray("CALCULATE_Filter") + kind;
    if (!key.startsWith(prefix))
      continue;
    const QByteArray type = prefix + "Type";
    for (const CalcField& field : calculateFieldTable())
      if (field.key && type == field.key)
        return field.widget(dialog);
  }
  return nullptr;
}

std::vector<PageKey> pageKeys(QVornaCalculateDialog& dialog) {
  std::vector<PageKey> keys;
  for (const CalcField& field : calculateFieldTable()) {
    if (!field.key)
      continue;
    QWidget* control = field.widget(dialog);
    const QWidget* typeLine =
        dialog.PageMisc->isAncestorOf(control) ? filterTypeLine(dialog, field.key) : nullptr;
    keys.push_back(
        {field.key, field.secondKey, control, field.kind, typeLine ? typeLine : control});
  }
  keys.push_back({"CALCULATE_CalcBaseline", nullptr, dialog.baselineGroup, CalcFieldKind::Group,
                  dialog.baselineGroup});
  keys.push_back({"CALCULATE_BaselineStartPoint", nullptr, dialog.baselineStartSpin,
                  CalcFieldKind::DoubleSpin, dialog.baselineStartSpin});
  keys.push_back({"CALCULATE_BaselineEndPoint", nullptr, dialog.baselineEndSpin,
                  CalcFieldKind::DoubleSpin, dialog.baselineEndSpin});
  keys.push_back({"CALCULATE_CalcOneByFScaling", nullptr, nullptr, CalcFieldKind::Check, nullptr});
  keys.push_back({"CALCULATE_DifferenceReference", nullptr, dialog.calcDifferenceReferenceCombo,
                  CalcFieldKind::TextCombo, dialog.calcDifferenceReferenceCombo});
  return keys;
}

// Whether the control shows the study's value as it is: a path edit shows "INVALID" as no text
// (and a path as its clean form), a number edit the number with six digits, and a combo box
// without a current item shows no value at all.
bool showsAsStored(const PageKey& page, const QVornaData::QVornaDef& shown,
                   const QVornaData::QVornaDef& stored) {
  const QVariant value = calcValue(shown, page.key);
  const QVariant held = calcValue(stored, page.key);
  switch (page.kind) {
  case CalcFieldKind::PathEdit:
    return value.toString() == invalidToEmpty(held.toString());
  case CalcFieldKind::CleanPath:
    return value.toString() == QDir::cleanPath(invalidToEmpty(held.toString()));
  case CalcFieldKind::NumberEdit:
    return value.toDouble() == calcNumber(held.toDouble()).toDouble();
  case CalcFieldKind::TextCombo:
  case CalcFieldKind::MarkerTag:
    return static_cast<const QComboBox*>(page.control)->currentIndex() < 0 || value == held;
  default:
    return value == held && sameCalcValue(shown, stored, page.secondKey);
  }
}

// The keys a store takes from the controls (`shown`); the others keep what the opening loaded.
// A field the user changed is taken, and with it its exclusive neighbours (the buttons of the
// same choice) and the fields inside a group box the user switched: a changed choice is stored
// whole, never as half a pair. A field that changed otherwise (a follow-up of another choice) is
// taken where it is in use: a key no page showed keeps its value. The baseline window is one
// value of two points: either point taken stores both. Before a run, every field in use that
// shows other than the study holds it is taken too (a fallback the page showed, a field the
// fill does not read): the run uses what the page shows.
QSet<QByteArray> keysTakenFromControls(QVornaCalculateDialog& dialog,
                                       const QVornaData::QVornaDef& shown,
                                       const QVornaData::QVornaDef& opened) {
  const QVornaData::QVornaDef& stored = *dialog.openedDefinition;
  const bool run = dialog.runFollowsStore;
  const std::vector<PageKey> keys = pageKeys(dialog);
  const auto touched = [&dialog](const PageKey& page) {
    return dialog.userTouchedKeys.contains(QByteArray(page.key));
  };
  const auto moved = [&](const PageKey& page) {
    return !sameCalcValue(shown, opened, page.key) || !sameCalcValue(shown, opened, page.secondKey);
  };
  const auto inUse = [&dialog](const PageKey& page) {
    return !page.view || dialog.controlInUse(page.view);
  };
  // The step switches the user switched, or that changed where the user sees them.
  QSet<const QWidget*> groups;
  for (const PageKey& page : keys)
    if (page.kind == CalcFieldKind::Group && (touched(page) || (moved(page) && inUse(page))))
      groups.insert(page.control);
  const auto insideChangedGroup = [&groups](const QWidget* widget) {
    for (const QWidget* up = widget ? widget->parentWidget() : nullptr; up; up = up->parentWidget())
      if (groups.contains(up))
        return true;
    return false;
  };
  const auto changed = [&](const PageKey& page) {
    if (touched(page))
      return true;
    if (moved(page) && (inUse(page) || insideChangedGroup(page.view)))
      return true;
    return run && page.control && inUse(page) && !showsAsStored(page, shown, stored);
  };
  QSet<QByteArray> taken;
  QSet<const QObject*> units;
  for (const PageKey& page : keys)
    if (changed(page) && page.kind == CalcFieldKind::Check && page.control)
      units.insert(exclusiveUnit(page.control));
  for (const PageKey& page : keys) {
    const bool choice = page.kind == CalcFieldKind::Check && page.control;
    const bool take = changed(page) || (choice && (units.contains(exclusiveUnit(page.control)) ||
                                                   insideChangedGroup(page.control)));
    if (!take)
      continue;
    taken.insert(QByteArray(page.key));
    if (page.secondKey)
      taken.insert(QByteArray(page.secondKey));
  }
  const QByteArray start("CALCULATE_BaselineStartPoint"), end("CALCULATE_BaselineEndPoint");
  if (taken.contains(start) || taken.contains(end)) {
    taken.insert(start);
    taken.insert(end);
  }
  return taken;
}

// The design in the form its file takes, for comparing two states of it.
QByteArray designFileBytes(const FactorialDesign& design) {
  QTemporaryDir scratch;
  if (!scratch.isValid())
    return {};
  const QString path = scratch.filePath(QStringLiteral("design.ini"));
  if (!design.writeDesignFile(path, nullptr))
    return {};
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool storesDesign(int calculationType) {
  return calculationType == 1 || calculationType == 2 || calculationType == 3 ||
         calculationType == 8;
}

} // namespace

// The workspace keeps only some design keys, and the interval count under its own name.
bool QVornaCalculateDialog::mergeDesignGroups(const QString& studyFile,
                                              const QString& workspaceFile,
                                              const QString& mergedFile) {
  // Either file refused by the check of its binary values is not merged: the caller then reads
  // the study definition alone, which reports it.
  if (!QVornaShell::checkStoredValueFile(studyFile).isEmpty() ||
      !QVornaShell::checkStoredValueFile(workspaceFile).isEmpty())
    return false;
  QSettings merged(mergedFile, QSettings::IniFormat);
  merged.beginGroup(kCalcDesignGroup);
  {
    QSettings study(studyFile, QSettings::IniFormat);
    study.beginGroup(kCalcDesignGroup);
    for (const QString& key : study.childKeys())
      merged.setValue(key, study.value(key));
  }
  {
    QSettings workspace(workspaceFile, QSettings::IniFormat);
    workspace.beginGroup(kCalcDesignGroup);
    for (const QString& key : workspace.childKeys()) {
      if (key == QLatin1String("RecentDesigns"))
        continue; // the dialog's recent list, no design key
      const QString name =
          key == QLatin1String("NANOVAIntervals") ? QStringLiteral("NIntervals") : key;
      merged.setValue(name, workspace.value(key));
    }
  }
  merged.endGroup();
  merged.sync();
  return merged.status() == QSettings::NoError;
}

namespace {

// Whether the file at path is newer than the one at other (or other is none).
bool newerFile(const QString& path, const QString& other) {
  const QFileInfo info(path);
  if (!info.isFile())
    return false;
  const QFileInfo than(other);
  return other.isEmpty() || !than.isFile() || info.lastModified() > than.lastModified();
}

} // namespace

QString QVornaCalculateDialog::studyDesignFile() const {
  const QString definition = links.doc ? links.doc->studyDefinition.filePath : QString();
  const QString studyFolder = links.mainWindow ? links.mainWindow->studyFolder : QString();
  // Written beside the study definition when a run starts; after that run the study definition
  // may hold an older design (the dialog hides after a run without storing).
  const QString runDesign =
      studyFolder.trimmed().isEmpty()
          ? QString()
          : QDir::cleanPath(QDir(studyFolder).filePath(QStringLiteral("RDesign.txt")));
  if (!runDesign.isEmpty() && newerFile(runDesign, definition))
    return runDesign;
  return definition;
}

bool QVornaCalculateDialog::loadStudyDesign() {
  const QString source = studyDesignFile();
  if (source.isEmpty())
    return false;
  loadFactorialDesign(source);
  return true;
}

void QVornaCalculateDialog::takeWorkspaceDesign(const QString& workspaceFile) {
  const QString definition = links.doc ? links.doc->studyDefinition.filePath : QString();
  const QString base = studyDesignFile();
  if (definition.isEmpty() || base.isEmpty() || !QFileInfo(base).isFile())
    return;
  {
    QSettings workspace(workspaceFile, QSettings::IniFormat);
    workspace.beginGroup(kCalcDesignGroup);
    QStringList keys = workspace.childKeys();
    keys.removeAll(QStringLiteral("RecentDesigns"));
    if (keys.isEmpty())
      return;
  }
  QTemporaryDir scratch;
  const QString mergedFile = scratch.filePath(QStringLiteral("design.ini"));
  if (!scratch.isValid() || !mergeDesignGroups(base, workspaceFile, mergedFile))
    return;
  FactorialDesign taken;
  FactorialDesign stored;
  if (!taken.readDesignFile(mergedFile))
    return;
  taken.DesignFile = definition;
  // A study definition whose design cannot be read is replaced by the workspace's.
  if (!stored.readDesignFile(definition))
    stored = FactorialDesign();
  stored.DesignFile = definition;
  if (designFileBytes(taken) == designFileBytes(stored))
    return;
  QString error;
  if (!taken.writeDesignFile(definition, &error)) {
    qCWarning(logCategory).noquote() << error;
    if (links.logger)
      links.logger->appendText(error.toHtmlEscaped(), true);
  }
}

void QVornaCalculateDialog::fillControls() {
  fillingControls = true;
  const CalcFill fill = calcFillFor(calculationType);
  if (fill == CalcFill::None || !links.doc) {
    updateDataOutPage();
    fillingControls = false;
    return;
  }
  suppressSourceMessage = true;
  QVornaData::QVornaDef& def = links.doc->studyDefinition;

  for (const CalcField& field : calculateFieldTable()) {
    if (field.group == CalcFillGroup::B && fill != CalcFill::Full)
      continue;
    fillCalcField(*this, field, def);
  }
  // The block choice has two buttons and the study a flag for each: "all files in block" shows
  // only where the study holds it, else the other one does (a run then stores what it showed).
  if (!def.CALCULATE_AverageBlockwiseAllFilesInBlockStatus)
    calcAveragesByBlockFilesAtBlockPositionRadio->setChecked(true);

  // Evoked data show as the study holds them also with no data set open (after a restart, say):
  // the run refuses them at its start until one is. The source is the one the page shows (a
  // study that holds both or neither shows one of them), and what follows from it follows the
  // page too.

  if (fill == CalcFill::Full) {
    // Items 4 to 8 of the step list: the four filters and the spatial filter.
    const auto setFilterItemFlags = [this](Qt::ItemFlags flags) {
      for (int row = 4; row <= 8; ++row)
        if (QListWidgetItem* item = calculatorList->item(row))
          item->setFlags(flags);
    };
    if (databaseDataGroup->isChecked()) {
      setFilterItemFlags(Qt::NoItemFlags);
      intervalsDockWidgetRadio->setChecked(false);
      if (def.CALCULATE_IntervalsSourceDockWidget)
        timingFilesRadio->setChecked(true);
      DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio->setChecked(false);
      DATAOUT_SelectedValueExportSaveToTextRadio->setChecked(true);
      DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio->setChecked(false);
      DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio->setChecked(false);
      DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->setChecked(false);
    } else if (erperfDataGroup->isChecked()) {
      setFilterItemFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
      intervalsDockWidgetRadio->setChecked(true);
      timingFilesRadio->setChecked(false);
      markerTablesRadio->setChecked(false);
    }

    // The study's design: the one a run last used or the one stored since (a workspace read
    // stores its own), newest first.
    const bool designTypes = calculationType == 1 || calculationType == 2;
    if (designTypes)
      loadStudyDesign();
    // The entry decides about permutations, whatever the last design held.
    if (designTypes)
      calcPermutationTestCheck->setChecked(calculationType == 2);
  }

  // The differences' reference and the block size, which the table does not carry.
  fillDifferenceReferences();
  if (const int kept = calcDifferenceReferenceCombo->findData(def.CALCULATE_DifferenceReference);
      kept >= 0)
    calcDifferenceReferenceCombo->setCurrentIndex(kept);
  calcAveragesByBlockBlocksizeSpin->setValue(storedBlockSize(def));

  QCoreApplication::processEvents();
  suppressSourceMessage = false;
  updateSummaryLabels();
  updateDataOutPage();
  fillingControls = false;
}

void QVornaCalculateDialog::showOpenedDataSets(bool keepSelection) {
  QListWidget* list = DATAIN_openedDataSetsList;
  // Each item carries its data set's file: a selection follows the file, not the row, so a
  // list rebuilt over other data sets selects none of them.
  QStringList selected;
  if (keepSelection)
    for (const QListWidgetItem* item : list->selectedItems())
      selected << item->data(Qt::UserRole).toString();
  list->clear();
  if (!links.doc)
    return;
  // An opening may be adding data sets from the analysis thread meanwhile.
  QMutexLocker lock(&links.doc->documentMutex);
  for (const vornaData::vornaDataSet* dataSet : links.doc->dataSets) {
    const QString path = dataSet ? dataSet->filePath.toQString() : QString();
    auto* item = new QListWidgetItem(dataSet ? dataSet->fileName.toQString() : QString(), list);
    item->setData(Qt::UserRole, path);
    item->setToolTip(QDir::toNativeSeparators(path));
    if (!path.isEmpty() && selected.removeOne(path))
      item->setSelected(true);
  }
}

bool QVornaCalculateDialog::storeControls() {
  if (!links.doc)
    return true;
  QVornaData::QVornaDef& def = links.doc->studyDefinition;

  const std::shared_ptr<QVornaData::QVornaDef> shown = shownSettings();
  const bool opened = openedDefinition && openedShown;
  const QSet<QByteArray> taken =
      opened ? keysTakenFromControls(*this, *shown, *openedShown) : QSet<QByteArray>();
  const auto storeKey = [&](const char* key) {
    if (!key)
      return;
    const bool fromControl = !opened || taken.contains(QByteArray(key));
    setCalcValue(def, key, calcValue(fromControl ? *shown : *openedDefinition, key));
  };
  const auto storeStep = [&storeKey](CalcStoreStep step) {
    for (const CalcField& field : calculateFieldTable())
      if (field.store == step) {
        storeKey(field.key);
        storeKey(field.secondKey);
      }
  };
  storeStep(CalcStoreStep::BeforeQuestion);
  for (const char* key : kPageKeys)
    storeKey(key);

  // The question follows what the controls show: groups ticked there are the ones a run takes
  // (a run that reads no groups needs none).
  const bool groups = runTakesSensorGroups(shown->CALCULATE_CalcGroups);
  QVornaDockWidgets::QVornaChannelGrouper* grouper = links.channelGrouper;
  // Sensor numbers typed into the table are the groups, set or not; a table the set refuses
  // runs nothing, and a run says why it does not start.
  QString shared;
  if (groups && grouper && !grouper->applyTypedTable(storingForRun ? &shared : nullptr)) {
    if (!shared.isEmpty())
      refuseSharedSensor(shared);
    def.CALCULATE_ConfigureError = true;
    return false;
  }
  // Asked once an OK: answered Ok, a later store of the same opening (the OK's, then the one as
  // the dialog closes) and the run that follows go on without asking again. Once a run's store
  // asked, a store no run follows stores what the pages show without asking: the user answered.
  const bool answered = !runFollowsStore && sensorGroupsAskedForRun;
  if (groups && !sensorGroupsAskedAtStore && !answered &&
      (!grouper || grouper->groupSensorIndices.empty())) {
    if (runFollowsStore)
      sensorGroupsAskedForRun = true;
    const QMessageBox::StandardButton answer = QVornaUi::showMessage(
        nullptr, QMessageBox::Question, windowTitle(),
        QStringLiteral("Sensor groups are activated for calculation but sensor groups\nare not "
                       "set for display. Set now and continue?"),
        tr("Cancel runs nothing and keeps what the pages show."),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    if (answer != QMessageBox::Ok) {
      def.CALCULATE_ConfigureError = true;
      if (runFollowsStore && links.logger)
        links.logger->appendText(tr("Nothing was run: the sensor groups were not set. Set them "
                                    "in the sensor groups dock, or untick \"calc group "
                                    "values\"."),
                                 true);
      return false;
    }
    if (grouper)
      grouper->OnSetSensorGroups();
    // Asked once: the job that follows does not ask again.
    sensorGroupsAskedAtStore = true;
  }
  // A store that went through clears an error of this opening; one the file brought stays
  // until a run's store (which starts without it).
  if (!opened || def.CALCULATE_ConfigureError != openedDefinition->CALCULATE_ConfigureError)
    def.CALCULATE_ConfigureError = false;

  storeStep(CalcStoreStep::AfterQuestion);
  if (!def.filePath.isEmpty()) {
    def.saveAll(nullptr, def.filePath);
    // Written only when it changed: an unedited opening leaves the file as it was.
    const int blockSize =
        def.CALCULATE_AverageBlockSize ? calcAveragesByBlockBlocksizeSpin->value() : 0;
    if (blockSize !=
        QSettings(def.filePath, QSettings::IniFormat).value(kBlockSizeKey, 0).toInt()) {
      QVornaShell::SettingsFileSave save(def.filePath);
      save.settings().setValue(kBlockSizeKey, blockSize);
      save.commit();
    }
  }
  if (storesDesign(calculationType)) {
    collectFactorialDesign(false);
    // The design the opening showed is in the study file already (or was never there).
    const bool designChanged = !opened || designFileBytes(factorialDesign) != openedDesign;
    // Without a study the design goes to its own file only where that is a real place: a bare
    // name would land in whatever folder the program was started from.
    if (designChanged &&
        (!def.filePath.isEmpty() || QDir::isAbsolutePath(factorialDesign.DesignFile)))
      storeFactorialDesign(def.filePath);
  }
  return true;
}

std::shared_ptr<QVornaData::QVornaDef> QVornaCalculateDialog::shownSettings() {
  if (!links.doc)
    return std::make_shared<QVornaData::QVornaDef>();
  auto shown = std::make_shared<QVornaData::QVornaDef>(links.doc->studyDefinition);
  for (const CalcField& field : calculateFieldTable())
    if (field.store != CalcStoreStep::None)
      storeCalcField(*this, field, *shown);
  storePageFields(*this, *shown);
  return shown;
}

namespace {

// The page of the dialog a control lies on, where the user can bring it in front: a tab the
// entry shows and, on the value-export tab, a step the list lets the user open. Null elsewhere.
const QWidget* offeredPage(const QVornaCalculateDialog& dialog, const QWidget* control) {
  const QWidget* tab = nullptr;
  for (int i = 0; i < dialog.calculateTabWidget->count() && !tab; ++i)
    if (dialog.calculateTabWidget->widget(i)->isAncestorOf(control))
      tab = dialog.calculateTabWidget->widget(i);
  if (!tab)
    return nullptr;
  for (int row = 0; row < dialog.calculatorStackWidget->count(); ++row) {
    const QWidget* page = dialog.calculatorStackWidget->widget(row);
    if (page->isAncestorOf(control)) {
      const QListWidgetItem* item = dialog.calculatorList->item(row);
      return item && (item->flags() & Qt::ItemIsSelectable) ? page : nullptr;
    }
  }
  return tab;
}

// On a page offered and on the part of it in front (the data-out page shows one of three).
bool onPageInFront(const QVornaCalculateDialog& dialog, const QWidget* control) {
  const QWidget* page = offeredPage(dialog, control);
  return page && control->isVisibleTo(page);
}

} // namespace

bool QVornaCalculateDialog::controlInUse(const QWidget* control) const {
  if (!control || !onPageInFront(*this, control))
    return false;
  if (control->isEnabled())
    return true;
  // A greyed button of a choice the user makes with another of its buttons is the entry's fixed
  // part of that choice (the design-file output of a value export, say), shown and taken with it.
  const auto* button = qobject_cast<const QAbstractButton*>(control);
  if (!button || !button->isCheckable())
    return false;
  QList<QAbstractButton*> choice;
  if (button->group() && button->group()->exclusive())
    choice = button->group()->buttons();
  else if (button->autoExclusive() && button->parentWidget())
    choice = button->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
  for (const QAbstractButton* other : choice)
    if (other != button && other->isEnabled() && onPageInFront(*this, other) &&
        (button->group() || other->autoExclusive()))
      return true;
  return false;
}

void QVornaCalculateDialog::rememberOpeningStart() {
  if (!userEditsWatched) {
    userEditsWatched = true;
    // Signals only a user's click or typing sends (never a fill's setChecked or setText).
    const auto touched = [this](const char* key) {
      return [this, key] { userTouchedKeys.insert(QByteArray(key)); };
    };
    for (const CalcField& field : calculateFieldTable()) {
      if (!field.key)
        continue;
      QWidget* widget = field.widget(*this);
      switch (field.kind) {
      case CalcFieldKind::Check:
        connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked, this,
                touched(field.key));
        break;
      case CalcFieldKind::Group:
        connect(static_cast<QGroupBox*>(widget), &QGroupBox::clicked, this, touched(field.key));
        break;
      case CalcFieldKind::PathEdit:
      case CalcFieldKind::CleanPath:
      case CalcFieldKind::NumberEdit:
      case CalcFieldKind::PlainEdit:
        connect(static_cast<QLineEdit*>(widget), &QLineEdit::textEdited, this, touched(field.key));
        break;
      case CalcFieldKind::TextCombo:
      case CalcFieldKind::MarkerTag:
        connect(static_cast<QComboBox*>(widget), &QComboBox::activated, this, touched(field.key));
        break;
      default:
        break; // spin boxes and summaries: their value tells
      }
    }
    connect(baselineGroup, &QGroupBox::clicked, this, touched("CALCULATE_CalcBaseline"));
    connect(calcDifferenceReferenceCombo, &QComboBox::activated, this,
            touched("CALCULATE_DifferenceReference"));
    // The form's Cancel of the ANOVA hides the dialog (and stores nothing when it shows without
    // blocking): what the user changed goes back as well.
    connect(cancelAnovaButton, &QAbstractButton::clicked, this,
            [this] { restoreOpenedControls(); });
  }
  userTouchedKeys.clear();
  sensorGroupsAskedAtStore = false;
  sensorGroupsAskedForRun = false;
  openedShown.reset();
  openedDesign.clear();
  openedDefinition = links.doc ? std::make_shared<QVornaData::QVornaDef>(links.doc->studyDefinition)
                               : std::shared_ptr<QVornaData::QVornaDef>();
}

void QVornaCalculateDialog::rememberOpeningShown() {
  openedControls = QVornaWidgets::ControlStates::of(this);
  if (!openedDefinition)
    return;
  openedShown = shownSettings();
  if (storesDesign(calculationType)) {
    // Collected from a copy: the opening changes nothing of the design record.
    const FactorialDesign kept = factorialDesign;
    collectFactorialDesign(false);
    openedDesign = designFileBytes(factorialDesign);
    factorialDesign = kept;
  }
}

void QVornaCalculateDialog::restoreOpenedControls() {
  if (openedControls.isEmpty())
    return;
  const bool filling = fillingControls;
  fillingControls = true;
  // A control set may switch others through its slots (a factor's check its followers, a
  // group its design button): the second pass puts back what the first one moved.
  for (int pass = 0; pass < 2; ++pass)
    openedControls.restore();
  fillingControls = filling;
  // Nothing the user did before the Cancel is a choice to keep.
  userTouchedKeys.clear();
  updateSummaryLabels();
}

namespace {

void restoreCalcActiveTab(QTabWidget* tabs) {
  const QString text =
      dialogMemoryStore().value(kCalcActiveTabKey, QStringLiteral("Value export")).toString();
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->tabText(i) == text)
      tabs->setCurrentIndex(i);
}

void saveCalcGeometryAndTab(const QVornaCalculateDialog& dialog) {
  saveDialogGeometry(dialog, kCalcGeometryKey);
  QSettings store = dialogMemoryStore();
  store.setValue(kCalcActiveTabKey,
                 dialog.calculateTabWidget->tabText(dialog.calculateTabWidget->currentIndex()));
  store.sync();
}

} // namespace

namespace {

// The ANOVAs take evoked data and their cells from the design files (the statistics read the
// design's data file, which only the design-file output writes); the preset reaches them however
// the dialog is shown (the ANOVA entries show it without blocking).
void applyAnovaPreset(QVornaCalculateDialog& dialog) {
  if (dialog.calculationType != 1 && dialog.calculationType != 2)
    return;
  // Without a usable data set the source goes back to database data as silently as the fill.
  const bool suppressed = dialog.suppressSourceMessage;
  dialog.suppressSourceMessage = true;
  dialog.erperfDataGroup->setChecked(true);
  dialog.suppressSourceMessage = suppressed;
  if (dialog.erperfDataGroup->isChecked())
    dialog.databaseDataGroup->setChecked(false);
  dialog.DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->setChecked(true);
  dialog.DATAOUT_SelectedValueExportSaveToFactorialDesignDefaultLocationRadio->setChecked(true);
  dialog.updateSummaryLabels();
}

} // namespace

int QVornaCalculateDialog::exec() {
  shownModal = true;
  restoreDialogGeometry(*this, kCalcGeometryKey);
  rememberOpeningStart();
  fillControls();
  applyAnovaPreset(*this);
  showNavigatorBaseline();
  resetStepsNotOffered();
  controlsShown = true;
  restoreCalcActiveTab(calculateTabWidget);
  rememberOpeningShown();
  const int result = QDialog::exec();
  // Accepted, the caller runs what the dialog shows.
  runFollowsStore = result == QDialog::Accepted;
  storeControls();
  runFollowsStore = false;
  saveCalcGeometryAndTab(*this);
  return result;
}

void QVornaCalculateDialog::showNavigatorBaseline() {
  const QVornaData::QVornaDef* def = links.doc ? &links.doc->studyDefinition : nullptr;
  // The tick is the study's, the one the store writes back: the navigator's box switches the
  // view's baseline only. A type that does not offer the step never runs it. The tick set here
  // is no choice of the user's.
  const bool filling = fillingControls;
  fillingControls = true;
  baselineGroup->setChecked(def && def->CALCULATE_CalcBaseline && stepOffered(1));
  fillingControls = filling;
  // The window the study keeps (typed on this page before); a point the study does not hold
  // (0: points count from 1) starts from the navigator's.
  const QVornaDockWidgets::QVornaNavigator* nav = links.navigator;
  const auto showPoint = [&](QSpinBox* spin, int stored, int navigator) {
    if (stored != 0 || nav)
      spin->setValue(stored != 0 ? stored : navigator);
  };
  showPoint(baselineStartSpin, def ? def->CALCULATE_BaselineStartPoint : 0,
            nav ? nav->MinBaseline : 0);
  showPoint(baselineEndSpin, def ? def->CALCULATE_BaselineEndPoint : 0, nav ? nav->MaxBaseline : 0);
  updateSummaryLabels();
}

void QVornaCalculateDialog::showModeless() {
  shownModal = false;
  restoreDialogGeometry(*this, kCalcGeometryKey);
  rememberOpeningStart();
  fillControls();
  applyAnovaPreset(*this);
  showNavigatorBaseline();
  resetStepsNotOffered();
  controlsShown = true;
  restoreCalcActiveTab(calculateTabWidget);
  rememberOpeningShown();
  setModal(false);
  show();
  raise();
}

void QVornaCalculateDialog::closeEvent(QCloseEvent* event) {
  // A modal run stores once exec returns.
  if (!shownModal) {
    storeControls();
    saveCalcGeometryAndTab(*this);
  }
  event->accept();
}

void QVornaCalculateDialog::OnOK() {
  switch (calculationType) {
  case 0:
  case 1:
  case 2:
  case 3:
  case 7:
  case 8:
  case 9: {
    // A run follows the accept: the sensor-group question comes now, while the dialog is on
    // screen, and a Cancel of it keeps the dialog open with what the user set.
    storingForRun = runFollowsStore = true;
    const bool stored = storeControls();
    storingForRun = runFollowsStore = false;
    if (!stored)
      break;
    OnSetCalculation();
    accept();
    break;
  }
  case 4:
  case 5:
    storeControls(); // the dialog stays open for the next average or difference
    break;
  default:
    break;
  }
}

void QVornaCalculateDialog::accept() {
  // Its caller runs what the dialog shows once exec returns: asked after that, the question
  // would come with the dialog gone and its Cancel would lose what the user set.
  if (shownModal && isVisible() && !storeControlsForRun())
    return;
  QDialog::accept();
}

void QVornaCalculateDialog::OnCancel() {
  reject();
  if (shownModal)
    return;
  storeControls();
  saveCalcGeometryAndTab(*this);
}

void QVornaCalculateDialog::OnApply() {}
void QVornaCalculateDialog::OnSetCalculation() {}

} // namespace QVornaDialogs
