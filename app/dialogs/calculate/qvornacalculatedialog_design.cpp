// The factorial design: collected from its controls, checked, locked and cleared.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "data/dataset.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"

#include <QtCore/QTextStream>
#include <QtGui/QAction>

namespace QVornaDialogs {

namespace {

// The tokens of a text separated by blanks or commas: "c1, c2" and "c1 c2" name the same two
// labels, and a label holds neither a blank nor a comma (the files keep labels as a list).
QStringList designWords(const QString& text) {
  QString copy = text;
  copy.replace(QLatin1Char(','), QLatin1Char(' '));
  return copy.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The integers of a group vector as a text stream reads them (0x hexadecimal, 0b binary, a
// leading 0 octal), commas counting as blanks; the first token that is no integer ends the
// vector.
QList<int> designIntegers(const QString& text) {
  QString copy = text;
  copy.replace(QLatin1Char(','), QLatin1Char(' ')); // "1, 1, 2" as the labels read
  QTextStream stream(&copy, QIODevice::ReadOnly);
  QList<int> values;
  for (;;) {
    int value = 0;
    stream >> value;
    if (stream.status() != QTextStream::Ok)
      break;
    values << value;
  }
  return values;
}

QString designNumber(qsizetype n) { return QString::number(n); }

// The factor's own fields and controls, so that the four custom and three between factors are
// handled by one loop each.
struct CustomWithin {
  bool& status;
  QString& name;
  int& nCells;
  QStringList& labels;
  QCheckBox* check;
  QLineEdit* nameEdit;
  QSpinBox* cellsSpin;
  QLineEdit* labelsEdit;
  const char* errorLead;
};

struct Between {
  bool& status;
  QString& name;
  int& nCells;
  QStringList& groupNames;
  QStringList& groupVector;
  QList<int>& groupIndices;
  QCheckBox* check;
  QLineEdit* nameEdit;
  QSpinBox* groupsSpin;
  QLineEdit* groupNamesEdit;
  QLineEdit* groupVectorEdit;
  const char* ordinal;
};

} // namespace

bool QVornaCalculateDialog::collectFactorialDesign(bool validate) {
  FactorialDesign& d = factorialDesign;
  const auto fail = [this](const QString& text, QWidget* parent = nullptr) {
    // The refused run in the log as well, where the user looks for what happened to it.
    if (links.logger)
      links.logger->appendText(text, true);
    QVornaUi::showMessage(parent ? parent : this, QMessageBox::Warning, tr("Factorial design"),
                          text, QMessageBox::Ok);
    return false;
  };

  d.BetweenFactorNames.clear();
  d.BetweenFactorGroupIndices.clear();
  d.WithinFactorCellLabels.clear();
  d.WithinFactorNCells.clear();
  d.NNetWithinFactors = 0;
  d.NNetBetweenFactors = 0;
  d.NNetCustomWithinFactors = 0;
  d.NWithinCells = 1;
  d.NCustomWithinCells = 1;

  d.NSubjects = NSubjectsSpin->value();
  d.AllSensorsAndTimePointsStatus = AllSensorsAndTimePointRadio->isChecked();
  d.SelectedSensorsAndTimePointsStatus = SelectedSensorsAndTimePointsRadio->isChecked();

  // The sensor-group and interval controls are in use (enabled) only with selected sensors and
  // time points: greyed, the counts a design on sensor groups left there are no factors, or a
  // pointwise ANOVA after it would count cells its data do not have.
  const bool selectedFactors = d.SelectedSensorsAndTimePointsStatus;
  const int sensorGroups = SensorGroupsNCellsSpin->value();
  d.NSensorGroups = sensorGroups;
  d.SensorGroupLabels = designWords(SensorGroupsLabelsEdit->text());
  d.SensorGroupsStatus = selectedFactors && sensorGroups > 1;
  if (d.SensorGroupsStatus) {
    d.NWithinCells *= sensorGroups;
    ++d.NNetWithinFactors;
    d.WithinFactorNCells << sensorGroups;
    d.WithinFactorCellLabels << d.SensorGroupLabels;
  }

  const int intervals = IntevalsNCellsSpin->value();
  d.IntervalLabels = designWords(IntevalsLabelsEdit->text());
  d.IntervalsStatus = selectedFactors && intervals > 1;
  if (d.IntervalsStatus) {
    d.NWithinCells *= intervals;
    ++d.NNetWithinFactors;
    d.WithinFactorNCells << intervals;
    d.WithinFactorCellLabels << d.IntervalLabels;
  }
  // The count shown, also over every time point: there the data's points are the cells of the
  // run (read from the data), and a design written with their count would come back as an
  // interval count nobody entered.
  d.NIntervals = intervals;

  if (validate && d.SelectedSensorsAndTimePointsStatus) {
    if (d.NSensorGroups != d.SensorGroupLabels.size())
      return fail(QStringLiteral("Error in sensor group factor definition:\nnumber of cell labels "
                                 "does (") +
                  designNumber(d.SensorGroupLabels.size()) +
                  QStringLiteral(") not match the number of cells (") +
                  designNumber(d.NSensorGroups) + QStringLiteral(")."));
    if (d.NIntervals != d.IntervalLabels.size())
      return fail(QStringLiteral("Error in interval factor definition:\nnumber of cell labels (") +
                  designNumber(d.IntervalLabels.size()) +
                  QStringLiteral(") does not match the number of cells (") +
                  designNumber(d.NIntervals) + QStringLiteral(")."));
  }

  const CustomWithin customs[] = {
      {d.FirstCustomWithinStatus, d.FirstCustomWithinName, d.FirstCustomWithinNCells,
       d.FirstCustomWithinCellLabels, FirstCustomWithinCheck, FirstCustomWithinNameEdit,
       FirstCustomWithinNCellsSpin, FirstCustomWithinLabelsEdit,
       "Error in first custom within factor definition:\nno cell labels or number of cell "
       "labels ("},
      {d.SecondCustomWithinStatus, d.SecondCustomWithinName, d.SecondCustomWithinNCells,
       d.SecondCustomWithinCellLabels, SecondCustomWithinCheck, SecondCustomWithinNameEdit,
       SecondCustomWithinNCellsSpin, SecondCustomWithinLabelsEdit,
       "Error in second custom within factor definition:\nno cell labels or number of cell "
       "labels ("},
      {d.ThirdCustomWithinStatus, d.ThirdCustomWithinName, d.ThirdCustomWithinNCells,
       d.ThirdCustomWithinCellLabels, ThirdCustomWithinCheck, ThirdCustomWithinNameEdit,
       ThirdCustomWithinNCellsSpin, ThirdCustomWithinLabelsEdit,
       "Error in third custom within factor definition:\nno cell labels or number of cell "
       "labels ("},
      {d.FourthCustomWithinStatus, d.FourthCustomWithinName, d.FourthCustomWithinNCells,
       d.FourthCustomWithinCellLabels, FourthCustomWithinCheck, FourthCustomWithinNameEdit,
       FourthCustomWithinNCellsSpin, FourthCustomWithinLabelsEdit,
       "Error in fourth custom within factor definition:\nno cell labels or number of cell "
       "labels  ("}};
  for (const CustomWithin& f : customs) {
    f.status = f.check->isChecked();
    f.name = f.nameEdit->text();
    f.nCells = f.cellsSpin->value();
    f.labels = designWords(f.labelsEdit->text());
    if (!f.status)
      continue;
    d.NWithinCells *= f.nCells;
    d.NCustomWithinCells *= f.nCells;
    ++d.NNetWithinFactors;
    ++d.NNetCustomWithinFactors;
    if (validate && f.nCells != f.labels.size())
      return fail(QLatin1String(f.errorLead) + designNumber(f.labels.size()) +
                  QStringLiteral(") is invalid or does not match the number of cells (") +
                  designNumber(f.nCells) + QStringLiteral(")."));
    d.WithinFactorNCells << f.nCells;
    d.WithinFactorCellLabels << f.labels;
  }

  d.WithinFactorStrides.clear();
  for (qsizetype k = 0; k < d.WithinFactorNCells.size(); ++k) {
    int stride = 1;
    for (qsizetype j = k + 1; j < d.WithinFactorNCells.size(); ++j)
      stride *= d.WithinFactorNCells[j];
    d.WithinFactorStrides << stride;
  }

  const Between betweens[] = {
      {d.FirstBetweenStatus, d.FirstBetweenName, d.FirstBetweenNCells, d.FirstBetweenGroupNames,
       d.FirstBetweenGroupVector, d.FirstBetweenGroupIndices, FirstBetweenCheck,
       FirstBetweenNameEdit, FirstBetweenNGroupsSpin, FirstBetweenGroupNamesEdit,
       FirstBetweenGroupVecEdit, "first"},
      {d.SecondBetweenStatus, d.SecondBetweenName, d.SecondBetweenNCells, d.SecondBetweenGroupNames,
       d.SecondBetweenGroupVector, d.SecondBetweenGroupIndices, SecondBetweenCheck,
       SecondBetweenNameEdit, SecondBetweenNGroupsSpin, SecondBetweenGroupNamesEdit,
       SecondBetweenGroupVecEdit, "second"},
      {d.ThirdBetweenStatus, d.ThirdBetweenName, d.ThirdBetweenNCells, d.ThirdBetweenGroupNames,
       d.ThirdBetweenGroupVector, d.ThirdBetweenGroupIndices, ThirdBetweenCheck,
       ThirdBetweenNameEdit, ThirdBetweenNGroupsSpin, ThirdBetweenGroupNamesEdit,
       ThirdBetweenGroupVecEdit, "third"}};
  for (const Between& f : betweens) {
    f.status = f.check->isChecked();
    f.name = f.nameEdit->text();
    f.nCells = f.groupsSpin->value();
    f.groupNames = designWords(f.groupNamesEdit->text());
    f.groupVector.clear();
    f.groupIndices = designIntegers(f.groupVectorEdit->text());
    for (int index : f.groupIndices)
      f.groupVector << QString::number(index);
    if (!f.status)
      continue;
    ++d.NNetBetweenFactors;
    const QString lead = QStringLiteral("Error in ") + QLatin1String(f.ordinal) +
                         QStringLiteral(" between factor definition:\n");
    if (validate && d.NSubjects != f.groupVector.size())
      return fail(lead + QStringLiteral("size of group vector (") +
                  designNumber(f.groupVector.size()) +
                  QStringLiteral(") does not match the number of subjects (") +
                  designNumber(d.NSubjects) + QStringLiteral(")."));
    if (validate && f.nCells != f.groupNames.size())
      return fail(lead + QStringLiteral("no group labels or number of group labels (") +
                  designNumber(f.groupNames.size()) +
                  QStringLiteral(") is invalid or does not match the number of groups (") +
                  designNumber(f.nCells) + QStringLiteral(")."));
    d.BetweenFactorNames << f.name;
    d.BetweenFactorGroupIndices << f.groupIndices;
  }

  if (validate) {
    if (!links.doc || links.doc->dataSets.isEmpty())
      return fail(QStringLiteral("Error in ANOVA prerequisites:\nno dataset is loaded! Open a "
                                 "DRIMS avg file before running an ANOVA."));
    // The files the run reads: those of the chosen folder, the opened data sets or the batch.
    const qsizetype files = calculationInputFiles().size();
    const bool folder = inputFromFolder();
    const bool opened = erperfDataGroup->isChecked() && DATAIN_openedDataSetsRadio->isChecked();
    const QString where = folder ? QStringLiteral("in folder \"") +
                                       DATAIN_filesInFolderEdit->text().trimmed() +
                                       QStringLiteral("\"")
                          : opened ? QStringLiteral("opened")
                                   : QStringLiteral("in batch");
    if (files == 0)
      return fail(folder ? QStringLiteral("Error in factorial design:\nno data files ") + where +
                               QStringLiteral("!")
                         : QStringLiteral("Error in factorial design:\nno data files in batch!"),
                  links.mainWindow.data());
    if (d.NSubjects == 0)
      return fail(QStringLiteral("Error in factorial design:\nnumber of subjects is zero! "));
    // Subject codes or conditions in every file name that contradict the design: no pairing is
    // right. Before the counts: where the names tell which files are missing, the refusal names
    // the subjects and conditions rather than counting the files.
    const DesignFilePairing pairing = designFilePairing();
    if (pairing.rule == DesignFilePairing::Rule::Refused)
      return fail(QStringLiteral("Error in factorial design:\n") + pairing.note);
    if (files % d.NSubjects != 0)
      return fail(QStringLiteral("Error in factorial design:\nnumber of data files ") + where +
                  QStringLiteral(" (") + designNumber(files) +
                  QStringLiteral(") is not evenly dividable by the number of subjects (") +
                  designNumber(d.NSubjects) + QStringLiteral(") !"));
    if (files != qsizetype(d.NSubjects) * d.NCustomWithinCells)
      return fail(QStringLiteral("Error in factorial design:\nnumber of files ") + where +
                  QStringLiteral(" (") + designNumber(files) +
                  QStringLiteral(") must match the number of within cells (") +
                  designNumber(d.NCustomWithinCells) +
                  QStringLiteral(") times the number of subjects (") + designNumber(d.NSubjects) +
                  QStringLiteral(") !"));
  }

  d.StatisticsBackend =
      rserveBackendRadio->isChecked() ? QStringLiteral("RviaRserve") : QStringLiteral("VORNA");
  if (rPackageBaseRadio->isChecked())
    d.RPackage = QStringLiteral("base(aov)");
  else if (rPackageEzRadio->isChecked())
    d.RPackage = QStringLiteral("ez");

  if (calculationType == 1)
    d.CalculatePermutationsStatus = false;
  else if (calculationType == 2)
    d.CalculatePermutationsStatus = calcPermutationTestCheck->isChecked();

  d.NPermutations = NPermSpin->value();
  d.PermutationStartIndex = PermStartIndexSpin->value();
  d.PermuteOnlyConditionsStatus = permuteOnlyConditionsCheck->isChecked();
  d.SavePermutationCellAverages = savePermutationCellAverages->isChecked();
  d.SavePermutationPFiles = savePermutationPFiles->isChecked();
  return true;
}

void QVornaCalculateDialog::OnLabelsEdited() {
  collectFactorialDesign(false);
  showDesignFiles();
}
void QVornaCalculateDialog::OnNCellsEdited(int) {
  collectFactorialDesign(false);
  showDesignFiles();
}
void QVornaCalculateDialog::OnFactorToggled(bool) {
  collectFactorialDesign(false);
  showDesignFiles();
}

void QVornaCalculateDialog::setFactorialDesignControlsEnabled(bool enable) {
  if (QVornaMainWindow::QVornaMain* main = links.mainWindow)
    for (QAction* action : {main->actionOpenFactorialDesign, main->actionOpenRecentFactorialDesign,
                            main->actionSaveFactorialDesign, main->actionSaveFactorialDesignAs,
                            main->actionClearFactorialDesign})
      if (action)
        action->setEnabled(enable);
  for (QWidget* widget : std::initializer_list<QWidget*>{
           BetweenFactorsGroup, CustomWithinFactorsGroup, StandardWithinFactorsGroup,
           NSubjectsLabel, NSubjectsSpin, CurrentFileEdit})
    widget->setEnabled(enable);
  // The batch must not change while a set design counts its files.
  if (links.batchManager)
    links.batchManager->setControlsEnabled(enable);
}

bool QVornaCalculateDialog::OnSetFactorialDesign() {
  const bool ok = collectFactorialDesign(true);
  // What the run will pair, or why it does not run.
  showDesignFiles();
  setFactorialDesignControlsEnabled(!ok);
  closeButton->setEnabled(ok);
  statisticsBackendGroup->setEnabled(!ok);
  updateRPackageEnabled();
  return ok;
}

void QVornaCalculateDialog::unlockFactorialDesign() {
  setFactorialDesignControlsEnabled(true);
  closeButton->setEnabled(true);
  statisticsBackendGroup->setEnabled(true);
  updateRPackageEnabled();
}

void QVornaCalculateDialog::updateRPackageEnabled() {
  // The program's own engine has no R package to choose; a set design locks both choices.
  rPackageGroup->setEnabled(statisticsBackendGroup->isEnabled() && rserveBackendRadio->isChecked());
}

void QVornaCalculateDialog::OnClearFactorialDesign() {
  setDesignRadioChecked(AllSensorsAndTimePointRadio, false);
  setDesignRadioChecked(SelectedSensorsAndTimePointsRadio, false);
  NSubjectsSpin->setValue(1);
  SensorGroupsNCellsSpin->setValue(0);
  SensorGroupsLabelsEdit->clear();
  IntevalsNCellsSpin->setValue(0);
  IntevalsLabelsEdit->clear();
  for (const auto& [check, name, cells, labels] : withinFactorControls()) {
    check->setChecked(false);
    name->clear();
    cells->setValue(0);
    labels->clear();
  }
  for (const auto& [check, name, groups, groupNames, groupVector] : betweenFactorControls()) {
    check->setChecked(false);
    name->clear();
    groups->setValue(0);
    groupNames->clear();
    groupVector->clear();
  }
  currentDesignFile.clear();
  CurrentFileEdit->clear();
}

void QVornaCalculateDialog::setDesignRadioChecked(QRadioButton* radio, bool checked) {
  // Of two exclusive radio buttons both may be unchecked: a design that takes neither.
  const bool exclusive = radio->autoExclusive();
  radio->setAutoExclusive(false);
  radio->setChecked(checked);
  radio->setAutoExclusive(exclusive);
}

// Switching a factor off switches off the later factors of its kind (their check boxes are only
// enabled while the one before is checked).
void QVornaCalculateDialog::OnFirstCustomWithinCheck(bool checked) {
  if (checked)
    return;
  FourthCustomWithinCheck->setChecked(false);
  ThirdCustomWithinCheck->setChecked(false);
  SecondCustomWithinCheck->setChecked(false);
}
void QVornaCalculateDialog::OnSecondCustomWithinCheck(bool checked) {
  if (checked)
    return;
  FourthCustomWithinCheck->setChecked(false);
  ThirdCustomWithinCheck->setChecked(false);
}
void QVornaCalculateDialog::OnThirdCustomWithinCheck(bool checked) {
  if (!checked)
    FourthCustomWithinCheck->setChecked(false);
}
void QVornaCalculateDialog::OnFourthCustomWithinCheck(bool) {}
void QVornaCalculateDialog::OnFirstBetweenCheck(bool checked) {
  if (checked)
    return;
  ThirdBetweenCheck->setChecked(false);
  SecondBetweenCheck->setChecked(false);
}
void QVornaCalculateDialog::OnSecondBetweenCheck(bool checked) {
  if (!checked)
    ThirdBetweenCheck->setChecked(false);
}
void QVornaCalculateDialog::OnThirdBetweenCheck(bool) {}

} // namespace QVornaDialogs
