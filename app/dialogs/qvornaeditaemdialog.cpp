// The artefact editing dialog: construction, the entry of the editing tasks, showing, closing
// and the stored geometry.
#include "dialogs/qvornaeditaemdialog.h"

#include "core/vornafile.h"
#include "dialogs/dialoggeometry.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "shell/dialogfont.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QResizeEvent>

#include <algorithm>
#include <exception>

namespace QVornaDialogs {

QVornaEditAEMDialog::QVornaEditAEMDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  // Its criteria rows are taller than a small screen: they scroll, the buttons stay in view.
  scrollWhereTaller(*widget);
  // Not the form file's height, which is that of a large screen.
  openAtFormsHeight(*this);
  // The form is laid out for narrower fonts than the dialog font of this platform: where a row
  // of check boxes needs more than the form's width, the dialog takes that width so that no
  // text is cut.
  const int needed = layout()->minimumSize().width();
  if (needed > maximumWidth()) {
    setMaximumWidth(needed);
    resize(needed, height());
  }
  absoluteImages.color = 0xFF0000;
  maxStdImages.color = 0x00FF00;
  gradientImages.color = 0x00C8C8;
  minStdImages.color = 0xC800C8;
  flatImages.color = 0xEEEE00;
  // The form checks absolute and maximum std only.
  for (int c = 0; c < criterionCount; ++c) {
    showCriterion(c, c == Absolute || c == MaxStd);
    criterion(c).pen->criterion = c;
    criterion(c).pen->dialog = this;
  }
  calcApproxProgressBar->hide();
  stdExponent = stdExponentSpin->value();
  stdFactor = stdFactorSpin->value();
  connect(selectChannelCombo, &QComboBox::currentIndexChanged, this,
          &QVornaEditAEMDialog::OnSelectChan);
  connect(selectTrialCombo, &QComboBox::currentIndexChanged, this,
          &QVornaEditAEMDialog::OnSelectTrial);
  connect(splineWeightingCheck, &QAbstractButton::toggled, this,
          &QVornaEditAEMDialog::OnSplineWeightingCheck);
  connect(globalElectrodeStatusCheck, &QAbstractButton::toggled, this,
          &QVornaEditAEMDialog::OnGlobalElectrodeStatusCheck);
  // A key or the wheel moves the trial threshold's slider without the drag's sliderMoved: the
  // threshold and the counters follow it all the same. The program's own settings are blocked.
  connect(approxErrorThresholdSlider, &QAbstractSlider::valueChanged, this, [this](int value) {
    if (!approxErrorThresholdSlider->isSliderDown())
      OnApproxErrorThresholdSlider(value);
  });
}

QVornaEditAEMDialog::~QVornaEditAEMDialog() = default;

QString QVornaEditAEMDialog::translated(const char* text) {
  return QCoreApplication::translate("QVornaEditAEMDialog", text);
}

const char* QVornaEditAEMDialog::criterionKey(int c) {
  static const char* const keys[] = {"Absolute", "Maximum Std", "Minimum Std", "Gradient", "Flat"};
  return keys[c];
}

int QVornaEditAEMDialog::criterionBlock(int c) {
  static const int blocks[] = {0, 1, 1, 2, 3};
  return blocks[c];
}

QVornaEditAEMDialog::CriterionParts QVornaEditAEMDialog::criterion(int c) {
  switch (c) {
  case Absolute:
    return {absoluteCheck,
            AbsoluteTabLabel,
            maxAbsoluteThresholdSlider,
            AbsoluteParamWidget,
            dispEditAEMFrameAbsolute,
            sortButtonAbsolute,
            dispEditAEMLabelAbsolute,
            &absoluteState,
            &absoluteImages};
  case MaxStd:
    return {maxStdCheck,
            MaxStdTabLabel,
            maxStdThresholdSlider,
            MaxStdParamWidget,
            dispEditAEMFrameMaxStd,
            sortButtonMaxStd,
            dispEditAEMLabelMaxStd,
            &maxStdState,
            &maxStdImages};
  case MinStd:
    return {minStdCheck,
            MinStdTabLabel,
            minStdThresholdSlider,
            MinStdParamWidget,
            dispEditAEMFrameMinStd,
            sortButtonMinStd,
            dispEditAEMLabelMinStd,
            &minStdState,
            &minStdImages};
  case Gradient:
    return {gradientCheck,
            GradientTabLabel,
            gradientThresholdSlider,
            GradientParamWidget,
            dispEditAEMFrameGradient,
            sortButtonGradient,
            dispEditAEMLabelGradient,
            &gradientState,
            &gradientImages};
  default:
    return {flatCheck,
            FlatTabLabel,
            flatThresholdSlider,
            FlatParamWidget,
            dispEditAEMFrameFlat,
            sortButtonFlat,
            dispEditAEMLabelFlat,
            &flatState,
            &flatImages};
  }
}

void QVornaEditAEMDialog::showCriterion(int c, bool shown) {
  const CriterionParts parts = criterion(c);
  parts.tabs->setVisible(shown);
  parts.frame->setVisible(shown);
  parts.sortButton->setVisible(shown);
  // The gradient slider is named with its row's widgets as well; it lives on the tab.
  if (c == Gradient)
    parts.slider->setVisible(shown);
}

void QVornaEditAEMDialog::pause(int ms) {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, ms);
}

void QVornaEditAEMDialog::advanceProgress() {
  calcApproxProgressBar->setValue(calcApproxProgressBar->value() + 1);
}

void QVornaEditAEMDialog::handOutInnerLinks() {
  for (int c = 0; c < criterionCount; ++c)
    criterion(c).pen->mainWindow = innerWidgetLinks[static_cast<std::size_t>(c)].mainWindow;
}

QString QVornaEditAEMDialog::startEditing(const QString& path, bool automatic, bool configOnly) {
  // The pauses of a running opening or recompute let queued calls in; a second file must not
  // replace the data being drawn.
  if (busy)
    return QStringLiteral("<span style=\"color:#ff0000\">## ") +
           translated("The artefact editing dialog is still busy with another file.") +
           QStringLiteral("<br></span>");
  aemFilePath = path;
  if (configOnly && !path.isEmpty()) {
    int channels = 0;
    int trials = 0;
    if (!readAemCounts(path, &channels, &trials))
      return translated("AEM file could not be opened for reading!");
    channelCount = channels;
    trialCount = trials;
    return checkChannelConfiguration();
  }

  calcApproxButton->setChecked(false);
  // Neither the counters nor the curve of the file edited before may show beside this one.
  forgetApproximation();
  selectedTrial = -1;
  selectedChannel = -1;
  setCursor(Qt::WaitCursor);
  pause(20);
  if (links.doc) {
    const QVornaData::QVornaDef& def = links.doc->studyDefinition;
    stdExponent = def.ERPERF_ThresholdAutomaticStdExponent;
    stdExponentSpin->setValue(stdExponent);
    stdFactor = def.ERPERF_ThresholdAutomaticStdFac;
    stdFactorSpin->setValue(stdFactor);
    maxStdCheck->setChecked(def.ERPERF_ThresholdAutomaticMaxStdStatus);
    absoluteCheck->setChecked(def.ERPERF_ThresholdAutomaticAbsoluteStatus);
    gradientCheck->setChecked(def.ERPERF_ThresholdAutomaticGradientStatus);
    minStdCheck->setChecked(def.ERPERF_ThresholdAutomaticMinStdStatus);
    flatCheck->setChecked(def.ERPERF_ThresholdAutomaticFlatStatus);
  }
  QString result;
  openAEMFile(&result, aemFilePath);
  if (!result.isEmpty())
    return result;
  setCursor(Qt::ArrowCursor);
  // Before an approximation no trial is rejected: the counters say so for this file.
  updateBadTrials(false);
  selectionGuard = true;
  selectChannelCombo->clear();
  QStringList names;
  for (int c = 0; c < channelCount; ++c)
    names << (static_cast<std::size_t>(c) < sensorConfig.SensorNames.size()
                  ? sensorConfig.SensorNames[static_cast<std::size_t>(c)].toQString()
                  : QString::number(c + 1));
  selectChannelCombo->addItems(names);
  selectTrialCombo->clear();
  QStringList trials;
  for (int t = 0; t < trialCount; ++t)
    trials << QString::number(t);
  selectTrialCombo->addItems(trials);
  selectionGuard = false;

  if (automatic) {
    calcApproxButton->setChecked(true);
    try {
      result = calcApproximationError();
    } catch (...) {
      // Saving runs all the same; it writes what the approximation left.
    }
    try {
      result = saveWeFile(true);
    } catch (const std::exception& e) {
      result = translated("A C++ exception was thrown in QVornaEditAEMDialog::OnDoSaveButton: ") +
               QString::fromLocal8Bit(e.what());
    } catch (...) {
      result = translated("An unknown error occured in QVornaEditAEMDialog::OnDoSaveButton.");
    }
    return result;
  }

  if (earlierRecord && links.logger) {
    // The dialog opens at the study's thresholds, not at those the earlier record was made with.
    const auto status = earlierRecord->trialStatus;
    const auto kept = std::count(status.begin(), status.end(), int16_t{1});
    links.logger->appendWorkerLine(
        QStringLiteral("<span style=\"color:#610B0B\">## ") +
            translated("an editing record of an earlier run keeps %1 of %2 trials; this editing "
                       "starts at the study's thresholds, and OK asks before it replaces that "
                       "record:")
                .arg(kept)
                .arg(earlierRecord->trialCount)
                .toHtmlEscaped() +
            QStringLiteral("<br>## ") + weFilePath.toHtmlEscaped() + QStringLiteral("</span>"),
        false);
  }
  handOutInnerLinks();
  restoreDialogGeometry(*this, geometryKey());
  show();
  return QString();
}

bool QVornaEditAEMDialog::readAemCounts(const QString& path, int* channels, int* trials) {
  if (path.isEmpty())
    return false;
  vornaIo::vornaFile file{vornaIo::vornaString(path)};
  if (!file.open(std::ios_base::in))
    return false;
  file.swapBytes = 1;
  short n = 0;
  short m = 0;
  file >> n >> m;
  const bool read = !file.fail();
  file.close();
  // A file too short for its header, or negative counts, is not a matrix file.
  if (!read || n < 0 || m < 0)
    return false;
  *channels = n;
  *trials = m;
  return true;
}

int QVornaEditAEMDialog::exec() { return execWithStoredGeometry(*this, geometryKey()); }

void QVornaEditAEMDialog::accept() { QDialog::accept(); }

void QVornaEditAEMDialog::reject() { QDialog::reject(); }

bool QVornaEditAEMDialog::event(QEvent* event) {
  // Shown from the Windows menu as well: the labels' figures need the main window then too.
  if (event->type() == QEvent::Show)
    handOutInnerLinks();
  return QDialog::event(event);
}

void QVornaEditAEMDialog::mousePressEvent(QMouseEvent* event) { event->accept(); }

void QVornaEditAEMDialog::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

} // namespace QVornaDialogs
