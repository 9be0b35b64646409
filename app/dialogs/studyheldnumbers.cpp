// The study configuration's number boxes showing the number the study holds, with words where
// their form does not take it.
#include "dialogs/studyheldnumbers.h"

#include "analysis/studysettingranges.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "shell/settingsvalues.h"
#include "study/qvornadeffieldtable.h"
#include "widgets/qvornaboundspinbox.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>

#include <algorithm>
#include <cmath>
#include <vector>

namespace QVornaDialogs {

namespace {

// The boxes, by object name, and the settings they stand for. The EDA analysis rate has words of
// its own beside its box (studyedarate.h) for every rate that does not work.
struct HeldBinding {
  const char* box;
  const char* group;
  const char* key;
  bool ownWords = false;
};
constexpr HeldBinding kHeldBindings[] = {
    {"ECGAnalysisSamplingRateSpin", "ECG", "ECG_AnalysisSampleRate"},
    {"ECG_refractoryPeriod", "ECG", "ECG_RefractoryPeriod"},
    {"ECG_slopeCriterionWidth", "ECG", "ECG_WWidth"},
    {"ECG_slopeCriterionHeight", "ECG", "ECG_WHeight"},
    {"ECG_sampleWindowSize", "ECG", "ECG_SampleWindowSize"},
    {"ECG_sampleWindowStart", "ECG", "ECG_SampleWindowStart"},
    {"ERPERF_generalSampleRateSpin", "ERPERF", "ERPERF_GeneralSampleRate"},
    {"ERPERF_PreTrigEdit", "ERPERF", "ERPERF_EpochsPreTrig"},
    {"ERPERF_PostTrigEdit", "ERPERF", "ERPERF_EpochsPostTrig"},
    {"ERPERF_NPartsEdit", "ERPERF", "ERPERF_EpochsSubdivideNParts"},
    {"ERPERF_BaselineStartEdit", "ERPERF", "ERPERF_BaselineStart"},
    {"ERPERF_BaselineEndEdit", "ERPERF", "ERPERF_BaselineEnd"},
    {"ERPERF_useOnlyPreTrigEdit", "ERPERF", "ERPERF_ArtefactsUseOnlyPreTrig"},
    {"ERPERF_useOnlyPostTrigEdit", "ERPERF", "ERPERF_ArtefactsUseOnlyPostTrig"},
    {"ERPERF_findBadChanStdFacEdit", "ERPERF", "ERPERF_ArtefactsFindBadChanStdFac"},
    {"ERPERF_findBadTrialsStdFacEdit", "ERPERF", "ERPERF_ArtefactsFindBadTrialsStdFac"},
    {"ERPERF_automaticThresholdStdExponentSpin", "ERPERF", "ERPERF_ThresholdAutomaticStdExponent"},
    {"ERPERF_automaticThresholdStdFacSpin", "ERPERF", "ERPERF_ThresholdAutomaticStdFac"},
    {"EDA_AnalysisSampleRateSpin", "EDA", "EDA_AnalysisSampleRate", true},
    {"EDA_CalibrateSlopeSpin", "EDA", "EDA_CalibrateSlope"},
    {"EDA_CalibrateInterceptSpin", "EDA", "EDA_CalibrateIntercept"},
    {"EDA_optimizationStepsSpin", "EDA", "EDA_OptimizationAutomaticSteps"},
    {"EDA_decompositionDistSpin", "EDA", "EDA_OptimizationManualDist"},
    {"EDA_decompositionTau1Spin", "EDA", "EDA_OptimizationManualTau1"},
    {"EDA_decompositionTau2Spin", "EDA", "EDA_OptimizationManualTau2"},
    {"STARTLEAnalysisSamplingRateSpin", "STARTLE", "STARTLE_AnalysisSamplingRate"},
    {"STARTLETotalWindowSizeSpin", "STARTLE", "STARTLE_TotalWindowSize"},
    {"STARTLEOnsetPositionSpin", "STARTLE", "STARTLE_StartleOnsetPosition"},
    {"STARTLEBaselineWindowSizeSpin", "STARTLE", "STARTLE_BaselineWindowSize"},
    {"STARTLEResponseWindowSizeSpin", "STARTLE", "STARTLE_ResponseWindowSize"},
};

// Most decimals a box takes on to show a stored number: beyond, the number is no decimal a
// user wrote.
constexpr int kMostDecimals = 15;

// A box of either kind, through what both share.
struct Box {
  QSpinBox* whole = nullptr;
  QDoubleSpinBox* decimal = nullptr;

  double minimum() const { return whole ? whole->minimum() : decimal->minimum(); }
  double maximum() const { return whole ? whole->maximum() : decimal->maximum(); }
  double value() const { return whole ? whole->value() : decimal->value(); }
  void setRange(double least, double most) const {
    if (whole)
      whole->setRange(int(least), int(most));
    else
      decimal->setRange(least, most);
  }
  QAbstractSpinBox* widget() const {
    return whole ? static_cast<QAbstractSpinBox*>(whole) : decimal;
  }
};

struct HeldBox {
  const HeldBinding* binding = nullptr;
  Box box;
  QLabel* notice = nullptr;
  // The form's own range and decimals.
  double least = 0.0;
  double most = 0.0;
  int decimals = 0;
  // What the fill showed, and whether the user changed the box since.
  double shown = 0.0;
  bool widened = false;
  bool chosen = false;
};

// The boxes' state, kept by the dialog as a child object.
class HeldNumbers : public QObject {
public:
  using QObject::QObject;
  std::vector<HeldBox> boxes;
  bool filling = false;
  // Until the pages were first filled they are all there is: nothing of the study is kept.
  bool filled = false;
};

const QString kStateName = QStringLiteral("StudyHeldNumbersState");

HeldNumbers* stateOf(QVornaConfigureStudyDialog& d) {
  // Named uniquely and made only here: the cast is to the object's own class.
  return static_cast<HeldNumbers*>(d.findChild<QObject*>(kStateName, Qt::FindDirectChildrenOnly));
}

QString heldNumber(double value) { return QString::number(value, 'g', 10); }

// The box layout (at any depth under `layout`) that holds `widget`.
QBoxLayout* heldRowHolding(QLayout* layout, QWidget* widget) {
  if (!layout)
    return nullptr;
  if (auto* box = qobject_cast<QBoxLayout*>(layout); box && box->indexOf(widget) >= 0)
    return box;
  for (int i = 0; i < layout->count(); ++i)
    if (QBoxLayout* inner = heldRowHolding(layout->itemAt(i)->layout(), widget))
      return inner;
  return nullptr;
}

// The column of lines the row stands in, made where the row stood alone (in a grid cell or in
// a row of rows), so that words can go below it.
QVBoxLayout* linesOf(QBoxLayout* row) {
  if (auto* column = qobject_cast<QVBoxLayout*>(row->parent()))
    return column;
  auto* lines = new QVBoxLayout;
  lines->setSpacing(2);
  if (auto* grid = qobject_cast<QGridLayout*>(row->parent())) {
    int at = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(row), &at, &column, &rows, &columns);
    grid->removeItem(row);
    row->setParent(nullptr);
    lines->addLayout(row);
    grid->addLayout(lines, at, column, rows, columns);
  } else if (auto* outer = qobject_cast<QBoxLayout*>(row->parent())) {
    const int index = outer->indexOf(row);
    outer->takeAt(index);
    row->setParent(nullptr);
    lines->addLayout(row);
    outer->insertLayout(index, lines);
  } else {
    delete lines;
    return nullptr;
  }
  return lines;
}

// Below the row of the box, after the words of the row's boxes before it.
void placeBelowRow(QWidget* box, QLabel* notice) {
  QBoxLayout* row = heldRowHolding(box->parentWidget()->layout(), box);
  QVBoxLayout* lines = row ? linesOf(row) : nullptr;
  if (!lines)
    return;
  int at = lines->indexOf(row) + 1;
  while (at < lines->count()) {
    QWidget* next = lines->itemAt(at)->widget();
    if (!next || !next->objectName().endsWith(QLatin1String("HeldNotice")))
      break;
    ++at;
  }
  lines->insertWidget(at, notice);
}

// The form's range and decimals back; a number outside the range becomes its nearest end, said
// as the whole-number box says it.
void restoreForm(HeldBox& h) {
  if (!h.widened)
    return;
  h.widened = false;
  const double typed = h.box.value();
  h.box.setRange(h.least, h.most);
  if (h.box.decimal)
    h.box.decimal->setDecimals(h.decimals);
  if (typed < h.least || typed > h.most) {
    h.notice->setText(
        h.box.whole
            ? QVornaWidgets::QVornaBoundSpinBox::clampedWord(qint64(typed), int(h.least),
                                                             int(h.most), h.box.whole->value())
            : QVornaWidgets::QVornaBoundSpinBox::tr("%1 lies outside %2 ... %3: %4 is used.")
                  .arg(heldNumber(typed), heldNumber(h.least), heldNumber(h.most),
                       heldNumber(h.box.value())));
    h.notice->show();
  }
}

// The fewest decimals (from the form's) that show `value` as it is; -1 when none up to the most.
int decimalsShowing(double value, int formDecimals) {
  for (int decimals = formDecimals; decimals <= kMostDecimals; ++decimals)
    if (QString::number(value, 'f', decimals).toDouble() == value)
      return decimals;
  return -1;
}

// What the study file holds under the key when it is no number (then read as its default); empty
// when it holds a number, nothing, or cannot be read.
QString noNumberInFile(const QString& path, const QVornaData::QVornaDefFieldEntry& entry) {
  if (path.isEmpty() || !QFileInfo::exists(path) ||
      !QVornaShell::checkStoredValueFile(path).isEmpty())
    return {};
  const QSettings file(path, QSettings::IniFormat);
  const QVariant held = file.value(entry.settingsKey);
  if (!held.isValid() || QVornaShell::holdsStoredNumber(held, entry.type == QMetaType::Int))
    return {};
  const QString text = held.toString();
  // An empty key reads as a text of no characters; a list as its items.
  return text.isEmpty() && held.metaType().id() == QMetaType::QStringList
             ? held.toStringList().join(QStringLiteral(", "))
             : QStringLiteral("\"") + text + QLatin1Char('"');
}

} // namespace

void showStudyHeldNumbers(QVornaConfigureStudyDialog& d) {
  auto* state = new HeldNumbers(&d);
  state->setObjectName(kStateName);
  state->boxes.reserve(std::size(kHeldBindings));
  for (const HeldBinding& binding : kHeldBindings) {
    auto* widget = d.findChild<QAbstractSpinBox*>(QLatin1String(binding.box));
    Q_ASSERT_X(widget, "showStudyHeldNumbers", binding.box);
    if (!widget)
      continue;
    HeldBox h;
    h.binding = &binding;
    h.box = {qobject_cast<QSpinBox*>(widget), qobject_cast<QDoubleSpinBox*>(widget)};
    if (!h.box.whole && !h.box.decimal)
      continue;
    h.least = h.box.minimum();
    h.most = h.box.maximum();
    h.decimals = h.box.decimal ? h.box.decimal->decimals() : 0;
    h.notice = new QLabel(widget->parentWidget());
    h.notice->setObjectName(QLatin1String(binding.box) + QStringLiteral("HeldNotice"));
    h.notice->setWordWrap(true);
    // Red, as the study page's other refusals.
    h.notice->setStyleSheet(QStringLiteral("color: #ff0000;"));
    h.notice->hide();
    placeBelowRow(widget, h.notice);
    state->boxes.push_back(h);
  }
  for (std::size_t i = 0; i < state->boxes.size(); ++i) {
    const Box box = state->boxes[i].box;
    // The user's first change: the study's number is no longer what the box stands for. An
    // edit typed in the box ends the wider range when it ends; a change from elsewhere (a step,
    // a program) at once.
    const auto changed = [state, i] {
      HeldBox& h = state->boxes[i];
      if (state->filling || h.chosen || h.box.value() == h.shown)
        return;
      h.chosen = true;
      h.notice->hide();
      if (!h.box.widget()->hasFocus())
        restoreForm(h);
    };
    const auto ended = [state, i] {
      HeldBox& h = state->boxes[i];
      if (h.chosen)
        restoreForm(h);
    };
    // The dialog's own wiring listens to the value; this follows the text, which shows it.
    if (box.whole)
      QObject::connect(box.whole, &QSpinBox::textChanged, state, changed);
    else
      QObject::connect(box.decimal, &QDoubleSpinBox::textChanged, state, changed);
    QObject::connect(box.widget(), &QAbstractSpinBox::editingFinished, state, ended);
  }
}

void widenStudyHeldNumbers(QVornaConfigureStudyDialog& d) {
  HeldNumbers* state = stateOf(d);
  if (!state)
    return;
  state->filling = true;
  for (HeldBox& h : state->boxes) {
    h.widened = true;
    restoreForm(h);
    h.notice->hide();
    h.chosen = false;
    const QVornaData::QVornaDefFieldEntry* entry =
        QVornaData::findFieldEntry(QLatin1String(h.binding->group), QLatin1String(h.binding->key));
    if (!entry)
      continue;
    const double held = entry->getter(&d.workingDefinition).toDouble();
    if (!std::isfinite(held))
      continue;
    if (held < h.least || held > h.most) {
      h.box.setRange(std::min(held, h.least), std::max(held, h.most));
      h.widened = true;
    }
    if (h.box.decimal) {
      const int decimals = decimalsShowing(held, h.decimals);
      if (decimals > h.decimals) {
        h.box.decimal->setDecimals(decimals);
        h.widened = true;
      }
    }
  }
}

void noteStudyHeldNumbers(QVornaConfigureStudyDialog& d) {
  HeldNumbers* state = stateOf(d);
  if (!state)
    return;
  for (HeldBox& h : state->boxes) {
    h.shown = h.box.value();
    const QVornaData::QVornaDefFieldEntry* entry =
        QVornaData::findFieldEntry(QLatin1String(h.binding->group), QLatin1String(h.binding->key));
    if (!entry)
      continue;
    const double held = entry->getter(&d.workingDefinition).toDouble();
    QString words;
    if (const QString text = noNumberInFile(d.workingDefinition.filePath, *entry);
        !text.isEmpty()) {
      words = QVornaConfigureStudyDialog::tr(
                  "The study file holds %1 for %2, not a number: its default %3 is used.")
                  .arg(text, QLatin1String(h.binding->key), heldNumber(held));
    } else if (const QVornaDataProcessing::StudySettingRange* range =
                   QVornaDataProcessing::findStudySettingRange(h.binding->group, h.binding->key);
               range && !h.binding->ownWords) {
      const QString why = QVornaDataProcessing::studySettingRangeRefusal(*range, held);
      if (!why.isEmpty())
        words = QVornaConfigureStudyDialog::tr("The study's setting ") + why +
                QVornaConfigureStudyDialog::tr(
                    " It stays so until you choose a value here; a run refuses it.");
    }
    h.notice->setText(words);
    h.notice->setVisible(!words.isEmpty());
  }
  state->filling = false;
  state->filled = true;
}

void keepStudyHeldNumbers(QVornaConfigureStudyDialog& d, QVornaData::QVornaDef& def) {
  HeldNumbers* state = stateOf(d);
  if (!state || state->filling || !state->filled)
    return;
  for (HeldBox& h : state->boxes) {
    const QVornaData::QVornaDefFieldEntry* entry =
        QVornaData::findFieldEntry(QLatin1String(h.binding->group), QLatin1String(h.binding->key));
    if (!entry)
      continue;
    if (!h.chosen) {
      entry->setter(&def, entry->getter(&d.workingDefinition));
    } else if (h.widened) {
      // Changed, and OK reached before the edit ended (Return in the box): the number chosen is
      // one the form takes.
      restoreForm(h);
      entry->setter(&def, h.box.value());
    }
  }
}

} // namespace QVornaDialogs
