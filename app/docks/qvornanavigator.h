#pragma once
// The widget of the navigator dock: time, frequency, amplitude, baseline, cursor and trigger
// controls. For now it is the bare widget that the main window form places in its dock, with the
// frequency controls it shows and hides and the per-data-set display lists; its controls come
// with its own area.

#include "mainwindow/componentlinks.h"

#include "widgets/standins.h"
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPen>
#include <QtWidgets/QWidget>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace QVornaDockWidgets {

class QVornaNavigator : public QWidget {
  Q_OBJECT

public:
  explicit QVornaNavigator(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
  ~QVornaNavigator() override;

  // Deletes the pens of the data-set display lists and empties the first five lists; the second
  // pens and colours stay.
  void clearDataSetLists();

  // The eleven frequency controls that only the wavelet view shows: the range box, the 1/f
  // scaling check, the Hz button and, for the minimum and the maximum frequency, the drag label,
  // spin box, caption and guide line.
  QList<QPointer<QWidget>> frequencyControls;
  // One flag for the vertical arrangement's segment separators (also the trial-series switch).
  bool segmentSeparator = false;
  // The index of the data set whose overview the navigator shows.
  int currentDataSetIndex = 0;
  // The two fonts the navigator shares with the EEG view's axes (tick labels and axis labels).
  QFont axisFont;
  QFont axisLabelFont;
  // Switches the controls for mapper mode (true) or back to normal mode (false): the time
  // window, baseline, trigger and interval controls go off in mapper mode, the cursor stays.
  void setMapperMode(bool active);
  // One entry per displayed data set.
  QList<QPen*> dataSetPens; // owned
  QList<double> dataSetLineWidths;
  QList<int> dataSetPenStyles; // Qt::PenStyle
  QList<QColor> dataSetColors;
  QStringList dataSetNames;
  QList<QPen*> secondDataSetPens; // owned
  QList<QColor> secondDataSetColors;
  // Pens of the six artefact criteria, index = criterion 0 .. 5 (35 canvas units wide): the
  // EEG view draws a shifted copy of a channel's curve with the pen of each criterion it fails.
  QList<QPen> artefactPens{QPen(QColor(238, 238, 0), 35), QPen(QColor(0, 255, 0), 35),
                           QPen(QColor(200, 0, 200), 35), QPen(QColor(255, 0, 0), 35),
                           QPen(QColor(0, 200, 200), 35), QPen(QColor(0, 0, 255), 35)};

  // Display of finished analyses (stand-ins until the navigator's own area): the baseline and
  // centre-amplitude switches, the trigger sample and the frequency band, and the calls that
  // rescale the views.
  QPointer<QCheckBox> baselineCheck;  // "baseline"
  QPointer<QCheckBox> centerAmpCheck; // "CenterAmp"
  QPointer<QSpinBox> triggerSpin;
  QPointer<QComboBox> frequencyBandCombo;
  void OnCalcBaselineStateChanged(int state) { baselineState = state; }
  void AdjustAmpBoth(int scaleType) { amplitudeAdjustments << scaleType; }
  void updateViewScales() { ++viewScaleUpdates; }
  void setTriggerPoint(int sample) { triggerPoint = sample; }
  int baselineState = -1; // Qt::CheckState last reported
  QList<int> amplitudeAdjustments;
  int viewScaleUpdates = 0;
  int triggerPoint = 0; // samples

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
  void createWiringStandIns();
  QComboBox* navigatorChannelButton = nullptr;
  QDoubleSpinBox* MaxAmpSpin = nullptr;
  QDoubleSpinBox* MinAmpSpin = nullptr;
  QSpinBox* minTimeSpin = nullptr;
  QSpinBox* maxTimeSpin = nullptr;
  QSpinBox* minBaselineSpin = nullptr;
  QSpinBox* maxBaselineSpin = nullptr;
  QSpinBox* cursorSpin = nullptr;
  QComboBox* navigateTypeCombo = nullptr;
  QAction* actionAdjustMinAmp = nullptr;
  QAction* actionAdjustMaxAmp = nullptr;
  QAction* actionAdjustAmpBoth = nullptr;
  QToolButton* ptsMsecButton = nullptr;
  QToolButton* freqHzButton = nullptr;
  QComboBox* frequencyRangeCombo = nullptr;
  QCheckBox* wavelet1ByFScalingCheck = nullptr;
  QSpinBox* minFreqSpin = nullptr;
  QSpinBox* maxFreqSpin = nullptr;
  QToolButton* polarityPlusMinusButton = nullptr;
  QToolButton* adjustRoundBottom = nullptr;
  QToolButton* adjustRoundTop = nullptr;
public Q_SLOTS:
  void OnChannelButtonIndexChanged(int index);
  void OnMaxAmpValueChanged(double d);
  void OnMinAmpValueChanged(double d);
  void OnMinTimeTextChanged(const QString& text);
  void OnMaxTimeTextChanged(const QString& text);
  void OnMinBaselineTextChanged(const QString& text);
  void OnMaxBaselineTextChanged(const QString& text);
  void OnCursorEditTextChanged(const QString& text);
  void OnTriggerEditTextChanged(const QString& text);
  void OnNavigateTypeComboActivated(int value);
  void AdjustMinAmp();
  void AdjustMaxAmp();
  void OnPtsMsecButton(bool updateOnly = false);
  void OnFreqHzButton(bool updateOnly = false);
  void OnFrequencyRange(int value);
  void On1ByFScalingCheck(bool checked);
  void OnCursorSpinEditingFinished();
  void OnTriggerSpinEditingFinished();
  void OnMinBaselineSpinEditingFinished();
  void OnMaxBaselineSpinEditingFinished();
  void OnMinTimeSpinEditingFinished();
  void OnMaxTimeSpinEditingFinished();
  void OnMinFreqSpinEditingFinished();
  void OnMaxFreqSpinEditingFinished();
  void OnPolarityPlusMinus();
  void OnAdjustRoundBottom();
  void OnAdjustRoundTOp();
  // --- end of wiring stand-ins ---------------------------------------------------------
};

} // namespace QVornaDockWidgets
