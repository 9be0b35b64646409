#pragma once
// The navigator dock: the control panel beside the EEG view and the single store of its display
// window (time range, trigger, cursor, baseline, amplitude limits, frequency rows) and of the
// pens, brushes and fonts the EEG view draws its axes with. It paints a small overview of the
// current data set between the anchor frames of its form and places a draggable marker, a spin
// box, a caption and a guide line for each value along them.

#include "mainwindow/componentlinks.h"

#include "ui_qvornanavigator.h"
#include "widgets/qvornagraphlabel.h"
#include "widgets/standins.h"
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPen>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QSpinBox;

namespace QVornaDockWidgets {

class QVornaNavigator : public QWidget,
                        public Ui::QVornaNavigator,
                        public QVornaWidgets::QVornaGraphLabelParent {
  Q_OBJECT

public:
  explicit QVornaNavigator(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
  ~QVornaNavigator() override;

  // Deletes the pens of the data-set display lists and empties the first five lists; the second
  // pens and colours stay.
  void clearDataSetLists();
  // Back to the display window of a navigator without data (as constructed): time, baseline,
  // trigger and cursor at point 1, no channels, no overview, empty file information. The
  // amplitude ranges go back to those of a first start (no range of the last file stays on show;
  // the views draw through a range with a span until the next opening adjusts it).
  // Signals of its controls are not emitted.
  void resetToEmpty();
  // The amplitude ranges of a first start and the boxes showing them: -10 ... 10, global power
  // 0 ... 30.
  void setStartAmplitudes();

  // The eleven frequency controls that only the wavelet view shows: the range box, the 1/f
  // scaling check, the Hz button and, for the minimum and the maximum frequency, the drag label,
  // spin box, caption and guide line.
  QList<QPointer<QWidget>> frequencyControls;
  // One flag for the vertical arrangement's segment separators (also the trial-series switch).
  bool segmentSeparator = false;
  // The mode the last switch set: none until the first switch.
  int mapperModeSwitched = -1;
  // The index of the data set whose overview the navigator shows.
  int currentDataSetIndex = 0;
  // The two fonts the navigator shares with the EEG view's axes (tick labels and axis labels).
  QFont axisFont;
  QFont axisLabelFont;
  // Switches the controls for mapper mode (true) or back to normal mode (false): the time
  // window, baseline, trigger and interval controls go off in mapper mode, the cursor stays.
  void setMapperMode(bool active);
  // The study dialog's share of the last mode switch, for a dialog built after it (switching
  // the mode does not build the dialog).
  void applyMapperModeTo(QVornaDialogs::QVornaConfigureStudyDialog& study);
  // One entry per displayed data set.
  QList<QPen*> dataSetPens; // owned
  QList<int> dataSetLineWidths;
  QList<int> dataSetLineStyles; // Qt::PenStyle
  QList<QColor> dataSetColors;
  QStringList dataSetColorNames;
  QList<QColor> dataSetDarkColors;
  QList<QPen*> dataSetDarkPens; // owned
  // Pens of the six artefact criteria, index = criterion 0 .. 5 (35 canvas units wide): the
  // EEG view draws a shifted copy of a channel's curve with the pen of each criterion it fails.
  QList<QPen> artefactPens{QPen(QColor(238, 238, 0), 35), QPen(QColor(0, 255, 0), 35),
                           QPen(QColor(200, 0, 200), 35), QPen(QColor(255, 0, 0), 35),
                           QPen(QColor(0, 200, 200), 35), QPen(QColor(0, 0, 255), 35)};

  // The marker sets, one per value key: drag label, spin box, caption and guide line.
#define VORNA_NAV_MARKER(key)                                                                      \
  QVornaWidgets::QVornaGraphLabel* key##Label = nullptr;                                           \
  QSpinBox* key##Spin = nullptr;                                                                   \
  QLabel* key##Caption = nullptr;                                                                  \
  QFrame* key##Line = nullptr;                                                                     \
  bool key##EditArmed = false;
  VORNA_NAV_MARKER(MinTime)
  VORNA_NAV_MARKER(MaxTime)
  VORNA_NAV_MARKER(MinBaseline)
  VORNA_NAV_MARKER(MaxBaseline)
  VORNA_NAV_MARKER(CursorPoint)
  VORNA_NAV_MARKER(TriggerPoint)
  VORNA_NAV_MARKER(MinFreq)
  VORNA_NAV_MARKER(MaxFreq)
#undef VORNA_NAV_MARKER
  QCheckBox* calcBaselineCheck = nullptr; // "baseline": rides with the maximum-baseline label
  QVornaWidgets::QVornaLockLabel* maxBaselineLock = nullptr;
  // One per drag label: MinTime, MaxTime, MinBaseline, MaxBaseline, TriggerPoint, CursorPoint,
  // MinFreq, MaxFreq.
  bool labelDragging[8] = {};

  // Applies or clears the baseline by the check box when the baseline window is valid.
  void OnCalcBaselineStateChanged(int calc);
  // Fits the limits to the loaded data: 0 the curves (also the zoom limits; symmetric while
  // "CenterAmp" is checked), 1 global power, -1 the pair the spin boxes edit, through them.
  void AdjustAmpBoth(int scaleType = -1);
  // Renews the pixel scales, the visible baseline window and the interval manager's visible
  // intervals, then repaints.
  void updateViewScales();
  void updateAxisScales();
  void setTriggerPoint(int point);
  void setNumberOfPoints(int n);
  void setMaxTime(int point);
  // Shows points first ... last (from 1): the boxes, the overview and the EEG view follow.
  void showTimeWindow(int first, int last);
  // Applies (Qt::Checked) or clears the baseline of every data set, then renews global power,
  // the view matrices, the group views and the pictures.
  void applyBaseline(int checkState);
  QList<int> amplitudeAdjustments; // every AdjustAmpBoth call, by scale type
  // The combo on kind `type` and the amplitude boxes on its pair, without the boxes' reactions
  // (they would recentre or rescale the pair).
  void showNavigateType(int type);
  // The amplitude pairs, their centring, the kind the boxes edit and the baseline switch: what a
  // workspace holds of them, put back over the fit to newly shown data.
  struct AmplitudeState {
    float minAmp = 0.0F, maxAmp = 0.0F, minAmpGP = 0.0F, maxAmpGP = 0.0F, minAmpZoom = 0.0F,
          maxAmpZoom = 0.0F;
    bool centred = false;
    int navigateType = 0;
    bool baseline = false;
  };
  AmplitudeState amplitudeState() const;
  // The baseline applied or cleared over the data shown, the scales and the view redrawn.
  void restoreAmplitudeState(const AmplitudeState& state);
  // A workspace's state while the data sets it reads again are on their way: their set-up fits
  // the navigator to the data, and this is put back once the last of them is shown.
  std::optional<AmplitudeState> workspaceAmplitudes;
  // The channel the workspace chose, put back the same way: the set-up refills the channel box.
  std::optional<int> workspaceChannel;
  // Shows channel `index` in the channel box and makes it the view's current sensor; false
  // (nothing changed) when the box has no such channel.
  bool showChannel(int index);

  // Layout and painting.
  void layoutControls();
  void fitAmplitudeBoxes();
  // Sizes the information captions and their fields into shared columns.
  void fitDataInfoColumns();
  void showControlsOnFirstPaint();
  void renderColorImage();
  // The jet colour map of 1000 entries, components 0 ... 1.
  static const std::array<std::array<float, 3>, 1000>& jetColorMap();
  static int colorIndex(double value, double low, double high);
  bool layoutSuspended = true;
  int ActiveNavChannel = 0;
  int navChannelIndex = 0;
  int navigateType = 0; // 0 "ERP/F", 1 "GP", 2 "Zoom"
  int relFirstPoint = 1;
  int relLastPoint = 0;
  int firstFreqPoint = 0;
  int lastFreqPoint = 0;
  float StartF0 = 0.0F;
  float EndF0 = 0.0F;
  float DeltaF0 = 0.0F;
  int freqUnit = 0;
  bool axesArrVertical = false;
  int imageDataSetIndex = 0;
  QImage overviewImage;
  QPixmap overviewPixmap;
  // The curves drawn once and reused while everything that shapes them (geometry, scales, pens
  // and the values themselves) is unchanged: repaints for markers and drags only blit it.
  QImage curveLayer;
  std::vector<double> curveLayerKey;
  QRect plotRect;
  QRect baselineRect;
  float pixelsPerPoint = 0.0F;
  float pixelsPerAmp = 0.0F;
  float pixelsPerGP = 0.0F;
  float pixelsPerZoomAmp = 0.0F;
  int tickLengthX = 0;
  int tickLengthY = 0;
  // Layout record: frame positions in the navigator and the row height.
  int layoutLeft = 0;      // L
  int layoutAxisY = 0;     // Y0
  int layoutWidth = 0;     // W
  int layoutTopToAxis = 0; // TopEdge to XAxis
  int rowHeight = 32;      // R
  int spinWidth = 55, spinHeight = 24, captionWidth = 55, captionHeight = 24;
  int labelWidth = 15, labelHeight = 8, lockWidth = 14, lockHeight = 14, checkBoxWidth = 80;

  // Drag-label callbacks.
  void graphLabelReleased(int pixelOffset, QString labelKey) override;
  void graphLabelMoved(int pixelOffset, QString labelKey) override;
  int graphLabelRange(int* secondBound, bool horizontal) override;
  void graphLabelDragState(QString labelKey, bool dragging) override;
  QWidget* graphLabelParentWidget() override { return this; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Watches the value boxes: a number typed outside a box's range is put back by the box
  // itself at Return or when the box loses the focus; the navigator says so first.
  bool eventFilter(QObject* watched, QEvent* event) override;

public:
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
  // The amplitude limits the 3D viewer's by-amplitude colours were last made with.
  float ampColorRange[2] = {0.0F, 0.0F};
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
  QVornaTickRecord axisTimeTicks;      // the navigator's own plot: the whole data length
  QVornaTickRecord axisAmpTicks;
  QVornaTickRecord axisGPTicks;
  QVornaTickRecord axisZoomTicks;
  QVornaTickRecord viewRootGPTicks;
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
  // The text colours of the axis titles and the tick captions, each with the pen that writes
  // it (the lines' colours are their pens' colours).
  std::unique_ptr<QColor> AxesTickCaptionFontColor;
  std::unique_ptr<QPen> AxesTitleFontPen;
  std::unique_ptr<QPen> AxesTickCaptionFontPen;
  // Each colour setter stores the colour and sets it on the element's brush or pen; the EEG view
  // shows it at its next repaint.
  void setAxesBackgroundColor(const QColor& colour);
  void setAxesBaselineColor(const QColor& colour);
  void setAxesFrameColor(const QColor& colour);
  void setAxesZeroLineColor(const QColor& colour);
  void setAxesTickColor(const QColor& colour);
  void setAxesTriggerColor(const QColor& colour);
  void setAxesCursorColor(const QColor& colour);
  void setAxesGridColor(const QColor& colour);
  void setAxesTitleFontColor(const QColor& colour);
  void setAxesTickCaptionFontColor(const QColor& colour);
  // The line of key ("FrameLineWidth", "ZeroLineWidth", "TickLineWidth", "TriggerLineWidth",
  // "GridLineWidth", "CursorLineWidth"; the style keys end in "Style" instead) gets the width
  // (screen pixels, whatever the zoom) or the pen style; the EEG view is repainted. Any other
  // key changes nothing.
  void setAxesLineWidth(int width, const QString& key);
  void setAxesLineStyle(int style, const QString& key);
  // The pen of a line key without its "Width" or "Style" ending ("Frame", "Zero", ...); null
  // for any other.
  QPen* axesLinePen(const QString& line) const;
  // The data set announced after an analysis: rate, channels, points, window, baseline, trigger,
  // cursor and the frequency rows of wavelet data.
  void setNavigationParameters(float sampRate, int channels, int points, int minTime, int maxTime,
                               int minBaseline, int maxBaseline, int trigger, int cursor,
                               int nFrequ, double startF0, double endF0, double deltaF0);
  void setComboBoxItems(const QStringList& items);
  // The EEG view's tick records from the display window and limits.
  void updateScalesAndOverview();
  // The time strip's ticks: the view's first visible point plus the first trace's points. The
  // EEG view calls it after every change of its window; the time boxes then follow the window.
  void updateTimeAxisTicks();
  // Where the navigator's points lie in the recording: the first sample (from 0) of the EEG
  // view's window into a continuous recording, 0 for trials, averages and the artefact-edit
  // matrix. A time box shows point p as p - TriggerPoint + windowOffset() (times that in ms).
  int windowOffset() const;
  // The time of point p (counted from 1) of the first data set in ms at `rate` Hz, as the time
  // boxes count it: latency from the trigger for epochs and averages, time from the recording's
  // start for a window of a recording. Every time axis of the EEG view is labelled by it.
  double pointTime(double p, double rate) const;
  // The rule pointTime and every time axis of epochs and averages count by: point p (counted
  // from 1) lies p - trigger samples from the trigger point (counted from 1, as the averages'
  // headers store it), in ms at `rate` Hz. Work that runs away from the views (the cluster
  // test's window and report) takes its times from it too.
  static double latencyMs(double p, int trigger, double rate);
  // Its inverse: the point, counted from 1 and not rounded, at `ms` ms from the trigger point.
  static double latencyPoint(double ms, int trigger, double rate);
  // The data length and window offset the time boxes were last ranged for.
  int rangedPoints = -1;
  int rangedOffset = 0;
  // Baseline correction (or its removal) by the check box, global power and the view columns of
  // every data set, so that what the panels draw matches the baseline window.
  void refreshBaseline();
  int NFrequ = 0; // frequency rows of wavelet data, -1 without
  // Value (x) and count (y) ranges of the trial-parameter histograms: the channel panels' and
  // the global panels'.
  double channelMatrixXMin = 0.0, channelMatrixXMax = 1.0;
  double channelMatrixYMin = 0.0, channelMatrixYMax = 1.0;
  double globalMatrixXMin = 0.0, globalMatrixXMax = 1.0;
  double globalMatrixYMin = 0.0, globalMatrixYMax = 1.0;
  // --- end of the EEG view's settings ---------------------------------------------------------

  // Re-lays out the marker controls (not before the first paint); fills the channel, point
  // and sampling-rate fields from the first data set.
  void updateLayout();
  void updateDataInfo();

public Q_SLOTS:
  void OnChannelButtonIndexChanged(int index);
  void OnMaxAmpValueChanged(double d);
  void OnMinAmpValueChanged(double d);
  void OnMinTimeTextChanged(const QString& text);
  void OnMinFreqTextChanged(const QString& text);
  void OnMaxFreqTextChanged(const QString& text);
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

private:
  void createFormatObjects();
  void createMarkerControls();
  // Typed text of a key's spin box to a value (points, or frequency rows); false when it is no
  // integer.
  bool readTypedValue(const QString& key, const QString& text, int* value) const;
  // The value of typed text, when it lies within the data and on the right side of its range's
  // other end (a minimum not after its maximum); otherwise false, said when `tell` (the box then
  // shows the kept value again).
  bool acceptTypedValue(const QString& key, const QString& text, bool tell, int* value);
  void tellRefused(const QString& text);
  void showKeptValue(const QString& key);
  // The time boxes' range and values again after the EEG view moved or resized its window.
  void followViewWindow();
  void commitValue(const QString& key, int value);
  void editingFinished(const QString& key, bool& armed, int dragIndex, bool testGuard);
  void textChanged(const QString& key, const QString& text, bool& armed, int dragIndex,
                   bool testGuard, bool focusCommits);
  // Milliseconds per point while the time boxes show milliseconds, else 1.
  double timeBoxScale() const;
  // What a time box shows for `shifted` points after the trigger: the nearest millisecond (or
  // the points themselves). Typed values go back to the nearest point, so a shown value read
  // back is the point it was shown for.
  int shownTime(int shifted) const;
  // A time box's range (the data's first to last point, shifted by `offset` points) and value.
  void rangeTimeSpin(QSpinBox* spin, int point, int offset);
  // A point as a time spin box shows it.
  int relativeTime(int point) const;
  void setTimeSpin(QSpinBox* spin, int point);
  void refreshView();
  void afterAmplitudeChange(bool legend);
  bool waveletData() const;
  // Smallest and largest finite value of the curves (0) or of global power (1), one unit either
  // side where they are one value; false without any finite value.
  bool scanData(int scaleType, int waveletChannels, float* lo, float* hi) const;
  void showLimits();
  double roundingStep() const;
};

} // namespace QVornaDockWidgets
