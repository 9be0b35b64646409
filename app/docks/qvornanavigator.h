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
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPen>
#include <QtWidgets/QWidget>

#include <memory>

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
  // Keeps the state and brings the data sets' baseline in line with the check box.
  void OnCalcBaselineStateChanged(int state) {
    baselineState = state;
    refreshBaseline();
  }
  // Fits the limits to the loaded data: 0 the curves (also the zoom limits; symmetric while
  // "CenterAmp" is checked), 1 global power. Every call is also kept in amplitudeAdjustments.
  void AdjustAmpBoth(int scaleType);
  // Renews the interval manager's visible intervals from its defined ones and the view window.
  void updateViewScales();
  void setTriggerPoint(int sample) { triggerPoint = sample; }
  int baselineState = -1; // Qt::CheckState last reported
  QList<int> amplitudeAdjustments;
  int viewScaleUpdates = 0;
  int triggerPoint = 0; // samples

  // --- What the EEG view's panels point into: the display window, the amplitude limits, the
  // tick records and the format objects. The panels keep these addresses, so the members never
  // move and the format objects are changed in place only. ------------------------------------
  // The ticks of one axis: steps of 1, 2 or 5 times a power of ten covering lower ... upper.
  struct QVornaTickRecord {
    double lower = 0.0;
    double upper = 0.0;
    double roughStep = 0.0;
    double step = 0.0;
    double axisStart = 0.0; // largest multiple of step not above lower
    double axisEnd = 0.0;   // smallest multiple of step not below upper
    double span = 0.0;
    int count = 0;
    double firstOffset = 0.0; // lower - axisStart, plus 1 for time records
  };
  // Fills rec for lower ... upper with about `divisor` steps; time records add 1 to the offset.
  // A range that is empty or not finite leaves the record as it was.
  static void fillTickRecord(QVornaTickRecord& rec, double lower, double upper, int divisor,
                             bool time);
  int MinTime = 1; // sample points counted from 1
  int MaxTime = 1;
  int MinBaseline = 1;
  int MaxBaseline = 1;
  int TriggerPoint = 1;
  int timeUnit = 0;           // spin boxes in points (0) or milliseconds (1)
  bool updatingSpins = false; // set while the navigator rewrites its spin boxes
  int CursorPoint = 1;
  int NPoints = 0;
  int nChannels = 0;
  float sampleRate = 0.0F; // Hz
  float MinAmp = 0.0F;
  float MaxAmp = 0.0F;
  float MinFreq = 0.0F;
  float MaxFreq = 60.0F;
  float MinAmpGP = 0.0F;
  float MaxAmpGP = 0.0F;
  float minAmpRootGP = 0.0F; // the group panels' range for the root mean square
  float maxAmpRootGP = 0.0F;
  float MinAmpZoom = 0.0F;
  float MaxAmpZoom = 0.0F;
  bool polarityInverted = false;
  double viewScaleFactor = 2.0; // size factor of the group panels
  int visibleBaselineStart = 0; // points from MinTime
  int visibleBaselineEnd = 0;
  int visibleBaselineLength = 0;
  int tickLabelWidth = 30;
  int tickLabelFontSize = 7;
  int tickCaptionFontSize = 14;
  int tickCaptionFontFactor = 100;
  int titleFontSize = 14;
  int titleFontFactor = 100;
  QVornaTickRecord rawWindowTimeTicks; // the EEG view's time strip
  QVornaTickRecord viewTimeTicks;
  QVornaTickRecord viewAmpTicks;
  QVornaTickRecord viewFreqTicks;
  QVornaTickRecord viewGPTicks;
  QVornaTickRecord viewZoomTicks;
  QList<QBrush> colorTableBrushes; // the artefact raster rows
  QList<QPen> colorTablePens;
  // Format objects (owned, created once).
  std::unique_ptr<QBrush> whiteBrush;
  std::unique_ptr<QColor> AxesBackGroundColor;
  std::unique_ptr<QBrush> AxesBackGroundBrush;
  std::unique_ptr<QColor> AxesBaselineColor;
  std::unique_ptr<QBrush> AxesBaselineBrush;
  std::unique_ptr<QBrush> greyBrush;
  std::unique_ptr<QColor> AxesTitleFontColor;
  std::unique_ptr<QPen> AxesAxesPen;
  std::unique_ptr<QPen> AxesCursorPen;
  std::unique_ptr<QPen> titleDashPen;
  std::unique_ptr<QPen> AxesTriggerPen;
  std::unique_ptr<QPen> AxesTickPen;
  std::unique_ptr<QPen> AxesGridPen;
  std::unique_ptr<QPen> AxesFramePen;
  std::unique_ptr<QPen> blackDotPen;
  std::unique_ptr<QPen> greyDotPen;
  std::unique_ptr<QPen> lightGreyPen;
  std::unique_ptr<QFont> largeLabelFont;
  std::unique_ptr<QFont> AxesTickCaptionFont;
  std::unique_ptr<QFont> AxesTitleFont;
  std::unique_ptr<QFont> tickLabelFont;
  // The data set announced after an analysis: rate, channels, points, window, baseline, trigger,
  // cursor and the frequency rows of wavelet data.
  void setNavigationParameters(float sampRate, int channels, int points, int minTime, int maxTime,
                               int minBaseline, int maxBaseline, int trigger, int cursor,
                               int nFrequ, double startF0, double endF0, double deltaF0);
  void setComboBoxItems(const QStringList& items);
  void createEegFormatObjects(); // once, by the constructor
  // The EEG view's tick records from the display window and limits.
  void updateScalesAndOverview();
  // The time strip's ticks: the view's first visible point plus the first trace's points.
  void updateTimeAxisTicks();
  // Baseline correction (or its removal) by the check box, global power and the view columns of
  // every data set, so that what the panels draw matches the baseline window.
  void refreshBaseline();
  int NFrequ = 0;
  // Value (x) and count (y) ranges of the trial-parameter histograms: the channel panels' and
  // the global panels'.
  double channelMatrixXMin = 0.0, channelMatrixXMax = 1.0;
  double channelMatrixYMin = 0.0, channelMatrixYMax = 1.0;
  double globalMatrixXMin = 0.0, globalMatrixXMax = 1.0;
  double globalMatrixYMin = 0.0, globalMatrixYMax = 1.0;
  // --- end of the EEG view's settings ---------------------------------------------------------

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
  void createWiringStandIns();
  // Re-lays out the dock's controls; fills the channel, point and sampling-rate fields.
  void updateLayout();
  void updateDataInfo();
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
