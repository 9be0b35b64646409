// The navigator dock: construction, the marker sets along its plot and their layout.
#include "docks/qvornanavigator.h"

#include "mainwindow/qvornamain.h"
#include "shell/names.h"
#include "views/qvornaeegview.h"
#include "widgets/qvornagraphlabel.h"

#include <QtGui/QPen>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include <algorithm>
#include <cmath>
#include <utility>

namespace QVornaDockWidgets {

QVornaNavigator::QVornaNavigator(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  setupUi(this);
  // The form sets only a minimum height: its width is what its rows need, so that no dock can
  // squeeze the captions, values and boxes above the plot over each other.
  // The form's font may fall back to a wider one: the box keeps room for its longest entry.
  navigateTypeCombo->setMinimumWidth(navigateTypeCombo->sizeHint().width());
  // The boxes' value slots and every layout pass fit them again.
  fitAmplitudeBoxes();
  fitDataInfoColumns();
  links.mainWindow = qobject_cast<QVornaMainWindow::QVornaMain*>(parent);
  // A channel the user chooses here becomes the view's current sensor, as a press on its panel
  // does (the box's own reaction, wired with the others, shows it in the overview).
  connect(navigatorChannelButton, &QComboBox::activated, this, [this](int index) {
    if (links.eegView)
      links.eegView->setCurrentPanel(index, false);
  });
  createFormatObjects();
  createMarkerControls();
  layoutSuspended = true;
  timeUnit = 0;
  polarityInverted = false;
  updatingSpins = false;
  axesArrVertical = false;
  viewScaleFactor = 2.0;
  for (QWidget* control : std::initializer_list<QWidget*>{
           frequencyRangeCombo, wavelet1ByFScalingCheck, freqHzButton, MinFreqLabel, MinFreqSpin,
           MinFreqCaption, MinFreqLine, MaxFreqLabel, MaxFreqSpin, MaxFreqCaption, MaxFreqLine}) {
    control->hide();
    frequencyControls.append(control);
  }
  // The display window before any data: the temporary values above only sized the spin boxes.
  MinTime = MaxTime = MinBaseline = MaxBaseline = TriggerPoint = CursorPoint = 1;
  relFirstPoint = 1;
  relLastPoint = 0;
  NPoints = nChannels = 0;
  sampleRate = 0.0F;
  MinAmp = MaxAmp = MinAmpGP = MaxAmpGP = minAmpRootGP = maxAmpRootGP = 0.0F;
  MinAmpZoom = MaxAmpZoom = 0.0F;
  MinFreq = 0.0F;
  MaxFreq = 60.0F;
  for (QVornaTickRecord* rec :
       {&axisTimeTicks, &axisAmpTicks, &axisGPTicks, &axisZoomTicks, &viewTimeTicks, &viewAmpTicks,
        &viewFreqTicks, &viewGPTicks, &viewRootGPTicks, &viewZoomTicks, &rawWindowTimeTicks})
    *rec = QVornaTickRecord{};
}

QVornaNavigator::~QVornaNavigator() {
  qDeleteAll(dataSetPens);
  dataSetPens.clear();
  qDeleteAll(dataSetDarkPens);
  dataSetDarkPens.clear();
}

void QVornaNavigator::clearDataSetLists() {
  qDeleteAll(dataSetPens);
  dataSetPens.clear();
  dataSetLineWidths.clear();
  dataSetLineStyles.clear();
  dataSetColors.clear();
  dataSetColorNames.clear();
}

void QVornaNavigator::createMarkerControls() {
  struct Spec {
    const char* key;
    const char* indicator;
    bool vertical;
    const char* tip;
    const char* caption;
  };
  static const Spec specs[] = {
      {"MinTime", ":/Resource/indicator_horztop_gruen.xpm", false, "min. view",
       ":/Resource/labelminview_150.xpm"},
      {"MaxTime", ":/Resource/indicator_horztop_gruen.xpm", false, "max. view",
       ":/Resource/labelmaxview_150.xpm"},
      {"MinBaseline", ":/Resource/indicator_horzbottom_blau.xpm", false, "min. baseline",
       ":/Resource/labelminbl_150.xpm"},
      {"MaxBaseline", ":/Resource/indicator_horzbottom_blau.xpm", false, "max. baseline",
       ":/Resource/labelmaxbl_150.xpm"},
      {"CursorPoint", ":/Resource/indicator_horztop.xpm", false, "cursor point",
       ":/Resource/labelcursor_150.xpm"},
      {"TriggerPoint", ":/Resource/indicator_horzbottom_rot.xpm", false, "trigger point",
       ":/Resource/labeltrigger_150.xpm"},
      {"MinFreq", ":/Resource/indicator_vertleft_lila.xpm", true, "max. view",
       ":/Resource/labelminfreq_150.xpm"},
      {"MaxFreq", ":/Resource/indicator_vertleft_lila.xpm", true, "max. view",
       ":/Resource/labelmaxfreq_150.xpm"},
  };
  QVornaWidgets::QVornaGraphLabel** labels[] = {
      &MinTimeLabel,     &MaxTimeLabel,      &MinBaselineLabel, &MaxBaselineLabel,
      &CursorPointLabel, &TriggerPointLabel, &MinFreqLabel,     &MaxFreqLabel};
  QSpinBox** spins[] = {&MinTimeSpin,     &MaxTimeSpin,      &MinBaselineSpin, &MaxBaselineSpin,
                        &CursorPointSpin, &TriggerPointSpin, &MinFreqSpin,     &MaxFreqSpin};
  QLabel** captions[] = {&MinTimeCaption,     &MaxTimeCaption,     &MinBaselineCaption,
                         &MaxBaselineCaption, &CursorPointCaption, &TriggerPointCaption,
                         &MinFreqCaption,     &MaxFreqCaption};
  QFrame** lines[] = {&MinTimeLine,     &MaxTimeLine,      &MinBaselineLine, &MaxBaselineLine,
                      &CursorPointLine, &TriggerPointLine, &MinFreqLine,     &MaxFreqLine};
  const QFont small(QStringLiteral("Helvetica"), 9, QFont::Normal);
  for (int i = 0; i < 8; ++i) {
    const Spec& s = specs[i];
    const QString key = QLatin1String(s.key);
    const QSize labelSize =
        s.vertical ? QSize(labelHeight, labelWidth) : QSize(labelWidth, labelHeight);
    auto* marker = new QVornaWidgets::QVornaGraphLabel(this, key, !s.vertical, s.vertical);
    marker->resize(labelSize);
    QVornaWidgets::setMarkerPicture(marker, QLatin1String(s.indicator), labelSize);
    marker->setCursor(s.vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    marker->setObjectName(key + QLatin1String("Label"));
    auto* spin = new QSpinBox(this);
    spin->setObjectName(key + QLatin1String("Spin"));
    spin->setRange(1, NPoints);
    spin->setFocusPolicy(Qt::ClickFocus);
    spin->setFont(small);
    spin->setAlignment(Qt::AlignHCenter);
    spin->resize(spinWidth, spinHeight);
    spin->setToolTip(tr(s.tip));
    spin->installEventFilter(this);
    auto* caption = new QLabel(this);
    caption->setObjectName(key + QLatin1String("Caption"));
    caption->resize(captionWidth, captionHeight);
    caption->setScaledContents(true);
    if (key == QLatin1String("TriggerPoint")) {
      caption->setFont(small);
      caption->setText(tr("trigger:"));
    }
    QVornaWidgets::setMarkerPicture(caption, QLatin1String(s.caption),
                                    QSize(captionWidth, captionHeight));
    auto* line = new QFrame(this);
    line->setObjectName(key + QLatin1String("Line"));
    line->setFrameStyle(s.vertical ? QFrame::HLine : QFrame::VLine);
    line->resize(s.vertical ? QSize(32, 1) : QSize(1, 32));
    marker->attachWidget(line);
    *labels[i] = marker;
    *spins[i] = spin;
    *captions[i] = caption;
    *lines[i] = line;
  }
  MaxBaselineSpin->setEnabled(false);
  calcBaselineCheck = new QCheckBox(tr("baseline"), this);
  calcBaselineCheck->setObjectName(QStringLiteral("calcBaselineCheck"));
  calcBaselineCheck->setToolTip(tr("activate baseline"));
  calcBaselineCheck->setFont(small);
  // It stands in the margin beside the plot (layoutControls), not over the curves.
  calcBaselineCheck->resize(std::max(checkBoxWidth, calcBaselineCheck->sizeHint().width()),
                            spinHeight);
  maxBaselineLock = new QVornaWidgets::QVornaLockLabel(this, QStringLiteral("MaxBaselineLock"));
  maxBaselineLock->setObjectName(QStringLiteral("MaxBaselineLock"));
  maxBaselineLock->resize(lockWidth, lockHeight);
  // Depth: captions under lines under labels under spin boxes; the bottom frame at the back.
  for (QWidget* w : std::initializer_list<QWidget*>{
           TriggerPointCaption, CursorPointCaption, MaxBaselineCaption, MinBaselineCaption,
           MaxTimeCaption,      MinTimeCaption,     MinFreqCaption,     MaxFreqCaption,
           TriggerPointLabel,   MaxTimeLine,        MinTimeLine,        TriggerPointLine,
           CursorPointLine,     MinFreqLine,        MaxFreqLine,        CursorPointLabel,
           MinTimeLabel,        MaxTimeLabel,       MinBaselineLabel,   MaxBaselineLabel,
           calcBaselineCheck,   MinFreqLabel,       MaxFreqLabel,       CursorPointSpin,
           TriggerPointSpin,    MinTimeSpin,        MaxTimeSpin,        MinBaselineSpin,
           MaxBaselineSpin,     MinFreqSpin,        MaxFreqSpin,        MaxAmpSpin,
           MinAmpSpin})
    w->raise();
  BottomEdge->lower();
  for (QVornaWidgets::QVornaGraphLabel** w : labels)
    (*w)->hide();
  for (QSpinBox** w : spins)
    (*w)->hide();
  for (QLabel** w : captions)
    (*w)->hide();
  for (QFrame** w : lines)
    (*w)->hide();
  calcBaselineCheck->hide();
  maxBaselineLock->hide();
}

void QVornaNavigator::fitAmplitudeBoxes() {
  // The amplitude boxes show their values whole, "-273.000" included: the form's width, or as
  // wide as the shown text needs beside the frame and the arrows, in the font the box has now
  // (the main window's fonts reach it after construction). Only a longer number widens them,
  // so the plot keeps its room.
  for (QDoubleSpinBox* box : {MaxAmpSpin, MinAmpSpin}) {
    const QFontMetrics metrics(box->font());
    const int text = metrics.horizontalAdvance(box->textFromValue(box->value()));
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.rect = QRect(0, 0, 200, std::min(box->maximumHeight(), 100));
    const QRect field =
        box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box);
    const int width = std::max(76, text + 200 - field.width() + 6);
    if (box->width() != width || box->minimumWidth() != width)
      box->setFixedWidth(width);
  }
}

void QVornaNavigator::fitDataInfoColumns() {
  // Each caption and its field share one column: both as wide as the wider of the caption's
  // text and the field's number (at least five digits), with a gap, so that every number stands
  // under its own caption and no two captions run together, whatever the fonts.
  const std::pair<QLabel*, QLineEdit*> columns[] = {
      {label, nChanEdit}, {label_3, nPointsEdit}, {label_2, SampRateEdit}};
  for (const auto& [caption, field] : columns) {
    const QFontMetrics captionMetrics(caption->font());
    const QFontMetrics fieldMetrics(field->font());
    const QString digits(std::max<qsizetype>(5, field->text().size()), QLatin1Char('0'));
    const QMargins margins = field->textMargins();
    const int text = std::max(fieldMetrics.horizontalAdvance(digits),
                              fieldMetrics.horizontalAdvance(field->text()));
    const int width = std::max(captionMetrics.horizontalAdvance(caption->text()),
                               text + margins.left() + margins.right() + 4) +
                      6;
    field->setAlignment(Qt::AlignCenter);
    if (caption->width() != width || caption->minimumWidth() != width)
      caption->setFixedWidth(width);
    if (field->width() != width || field->minimumWidth() != width)
      field->setFixedWidth(width);
  }
  // The centring box beside the values shows its text whole, in whatever font it has.
  const int centre = std::max(61, CenterAmp->sizeHint().width());
  if (CenterAmp->minimumWidth() != centre)
    CenterAmp->setMinimumWidth(centre);
}

void QVornaNavigator::updateLayout() {
  if (!layoutSuspended)
    layoutControls();
}

void QVornaNavigator::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!layoutSuspended)
    layoutControls();
}

double QVornaNavigator::timeBoxScale() const {
  return timeUnit == 1 && sampleRate > 0.0F ? 1000.0 / double(sampleRate) : 1.0;
}

int QVornaNavigator::shownTime(int shifted) const {
  return static_cast<int>(std::lround(double(shifted) * timeBoxScale()));
}

void QVornaNavigator::rangeTimeSpin(QSpinBox* spin, int point, int offset) {
  if (!spin)
    return;
  const double x = timeBoxScale();
  spin->setRange(static_cast<int>(std::floor((relFirstPoint + offset) * x)),
                 static_cast<int>(std::ceil((relLastPoint + offset) * x)));
  // At rates above 1000 Hz one point is shorter than a millisecond: step by one.
  spin->setSingleStep(static_cast<int>(std::max(x, 1.0)));
  spin->setValue(shownTime(point - TriggerPoint + offset));
}

int QVornaNavigator::relativeTime(int point) const {
  return shownTime(point - TriggerPoint + windowOffset());
}

int QVornaNavigator::windowOffset() const {
  const QVornaMainWindow::QVornaEEGView* view = links.eegView;
  if (!view || view->showingArtefactMatrix || view->trialModeActive())
    return 0;
  return std::max(0, view->firstVisiblePoint);
}

double QVornaNavigator::pointTime(double p, double rate) const {
  return latencyMs(p + windowOffset(), TriggerPoint, rate);
}

double QVornaNavigator::latencyMs(double p, int trigger, double rate) {
  return (p - trigger) * 1000.0 / rate;
}

double QVornaNavigator::latencyPoint(double ms, int trigger, double rate) {
  return trigger + ms * rate / 1000.0;
}

void QVornaNavigator::setTimeSpin(QSpinBox* spin, int point) {
  if (spin && (timeUnit == 0 || timeUnit == 1))
    spin->setValue(relativeTime(point));
}

void QVornaNavigator::layoutControls() {
  const QVornaMainWindow::QVornaEEGView* view = links.eegView;
  const int mode = view && view->showingArtefactMatrix ? 1 : 0;
  int analysis = -1;
  if (mode == 0 && links.mainWindow)
    analysis = links.mainWindow->currentAnalysisType();
  const int L = YAxisLeftMiddle->x();
  const int Y0 = XAxis->y();
  const int W = YAxisRightMiddle->x() - L;
  layoutTopToAxis = XAxis->y() - TopEdge->y();
  layoutLeft = L;
  layoutAxisY = Y0;
  layoutWidth = W;
  fitAmplitudeBoxes();
  fitDataInfoColumns();
  spinWidth = captionWidth = 55;
  spinHeight = captionHeight = 24;
  labelWidth = 15;
  labelHeight = 8;
  const int R = std::min(labelHeight + spinHeight, layoutTopToAxis / 3);
  rowHeight = R;
  // Without points there is no scale to place the markers on: they stay where they were.
  if (NPoints > 0) {
    const float p = float(W) / float(NPoints);
    const auto at = [p](int v) { return static_cast<int>(float(v) * p); };
    const auto place = [&](QVornaWidgets::QVornaGraphLabel* marker, QFrame* line, QSpinBox* spin,
                           QLabel* caption, int v, int rowY, int labelY, int lineTop,
                           int lineBottom) {
      spin->move(L - spinWidth - 10, rowY);
      // Clear of the baseline lock, which stands between the max. bl caption and its box.
      caption->move(L - captionWidth - spinWidth - 24, rowY);
      marker->move(L - labelWidth / 2 + at(v), labelY);
      line->setGeometry(L + at(v), lineTop, 1, lineBottom - lineTop + 1);
    };
    place(MinBaselineLabel, MinBaselineLine, MinBaselineSpin, MinBaselineCaption, MinBaseline,
          Y0 - 32, Y0 - 20, Y0 - 12, Y0 - 1);
    place(MaxBaselineLabel, MaxBaselineLine, MaxBaselineSpin, MaxBaselineCaption, MaxBaseline,
          Y0 - 32 - R, Y0 - 20 - R, Y0 - 12 - R, Y0 - 1);
    maxBaselineLock->move(L - spinWidth - 14 - 10, Y0 - labelHeight - spinHeight / 2 - 7 - R);
    // In the margin's first free row below the value rows (the wavelet view's two frequency
    // rows come first), at the captions' left edge: never over the plot.
    const int freeRow = mode == 0 && analysis == int(QVorna::VIEWWAVELET) ? 5 : 3;
    calcBaselineCheck->move(L - captionWidth - spinWidth - 24, Y0 + 8 + freeRow * R);
    place(MinTimeLabel, MinTimeLine, MinTimeSpin, MinTimeCaption, MinTime, Y0 + 8, Y0 + 12, Y0,
          Y0 + 11);
    place(MaxTimeLabel, MaxTimeLine, MaxTimeSpin, MaxTimeCaption, MaxTime + 1, Y0 + 8 + R,
          Y0 + 12 + R, Y0, Y0 + 11 + R);
    place(TriggerPointLabel, TriggerPointLine, TriggerPointSpin, TriggerPointCaption, TriggerPoint,
          Y0 - 32 - 2 * R, Y0 - 20 - 2 * R, Y0 - 12 - 2 * R, Y0 - 1);
    place(CursorPointLabel, CursorPointLine, CursorPointSpin, CursorPointCaption, CursorPoint,
          Y0 + 8 + 2 * R, Y0 + 12 + 2 * R, Y0, Y0 + 11 + 2 * R);
    const bool guard = updatingSpins;
    updatingSpins = true;
    setTimeSpin(MinBaselineSpin, MinBaseline);
    setTimeSpin(MaxBaselineSpin, MaxBaseline);
    setTimeSpin(MinTimeSpin, MinTime);
    setTimeSpin(MaxTimeSpin, MaxTime);
    setTimeSpin(CursorPointSpin, CursorPoint);
    if (timeUnit == 0 || timeUnit == 1)
      TriggerPointSpin->setValue(TriggerPoint);
    updatingSpins = guard;
  }
  const bool waveletView = analysis == int(QVorna::VIEWWAVELET);
  // Shown in the wavelet view before any data too: in their rows, their markers at the plot's
  // edges until there is a frequency scale, not all at the form's top left corner.
  if (mode == 0 && waveletView) {
    const int H = BottomEdge->y() - TopEdge->y();
    const float f = NFrequ > 0 ? -float(H) / float(NFrequ) : 0.0F;
    const int lx = L + 2 * (W / 5);
    const int minY = BottomEdge->y() + static_cast<int>(MinFreq * f);
    const int maxY = TopEdge->y() - static_cast<int>((float(NFrequ) - (MaxFreq + 1.0F)) * f);
    MinFreqSpin->move(L - 65, Y0 + 8 + 3 * R);
    MinFreqCaption->move(L - 134, Y0 + 8 + 3 * R);
    MinFreqLabel->move(lx, minY - 7);
    MinFreqLine->setGeometry(L, minY, lx - L, 1);
    MaxFreqSpin->move(L - 65, Y0 + 8 + 4 * R);
    MaxFreqCaption->move(L - 134, Y0 + 8 + 4 * R);
    MaxFreqLabel->move(lx, maxY - 7);
    MaxFreqLine->setGeometry(L, maxY, lx - L, 1);
  }
  const std::initializer_list<QWidget*> timeControls = {
      MinBaselineLabel,  MinBaselineSpin,    MinBaselineCaption,  MaxBaselineLabel,
      MaxBaselineSpin,   MaxBaselineCaption, maxBaselineLock,     calcBaselineCheck,
      MinTimeLabel,      MinTimeLine,        MaxTimeLabel,        MaxTimeLine,
      TriggerPointLabel, TriggerPointSpin,   TriggerPointCaption, TriggerPointLine,
      CursorPointLabel,  CursorPointSpin,    CursorPointCaption,  CursorPointLine};
  if (mode == 0) {
    // Without points the markers and their boxes have no place of their own yet: shown, they
    // would all stand at the form's top left corner, over its first row.
    const bool placed = NPoints > 0;
    for (QWidget* w : timeControls)
      w->setVisible(placed);
    for (QWidget* w :
         std::initializer_list<QWidget*>{MinTimeSpin, MinTimeCaption, MaxTimeSpin, MaxTimeCaption})
      w->setVisible(placed);
    for (QWidget* w :
         std::initializer_list<QWidget*>{MinFreqLabel, MinFreqSpin, MinFreqCaption, MinFreqLine,
                                         MaxFreqLabel, MaxFreqSpin, MaxFreqCaption, MaxFreqLine})
      w->setVisible(waveletView);
    CenterAmp->show();
    ptsMsecButton->show();
    navigateTypeCombo->show();
  } else {
    // The artefact-edit matrix: only the visible range can be set.
    for (QWidget* w : timeControls)
      w->hide();
    for (QWidget* w :
         std::initializer_list<QWidget*>{MinTimeSpin, MinTimeCaption, MaxTimeSpin, MaxTimeCaption})
      w->show();
    CenterAmp->hide();
    ptsMsecButton->hide();
    navigateTypeCombo->hide();
  }
  updateViewScales();
}

void QVornaNavigator::showControlsOnFirstPaint() {
  if (!layoutSuspended)
    layoutControls();
  // Before any data they have no place yet (layoutControls shows them once they have one).
  for (QWidget* w : std::initializer_list<QWidget*>{
           CursorPointSpin,   CursorPointLabel, TriggerPointSpin,   TriggerPointLabel,
           MaxTimeSpin,       MaxTimeLabel,     MinTimeSpin,        MinTimeLabel,
           MinBaselineSpin,   MinBaselineLabel, MaxBaselineSpin,    MaxBaselineLabel,
           CursorPointLine,   TriggerPointLine, MaxTimeLine,        MinTimeLine,
           calcBaselineCheck, maxBaselineLock,  CursorPointCaption, TriggerPointCaption,
           MaxTimeCaption,    MinTimeCaption,   MinBaselineCaption, MaxBaselineCaption})
    w->setVisible(NPoints > 0);
  for (QWidget* w : std::initializer_list<QWidget*>{
           TriggerPointLabel,   MaxTimeLine,      MinTimeLine,     TriggerPointLine,
           CursorPointLine,     CursorPointLabel, MinTimeLabel,    MaxTimeLabel,
           MinBaselineLabel,    MaxBaselineLabel, maxBaselineLock, calcBaselineCheck,
           CursorPointSpin,     TriggerPointSpin, MinTimeSpin,     MaxTimeSpin,
           MinBaselineSpin,     MaxBaselineSpin,  MinAmpSpin,      CursorPointCaption,
           TriggerPointCaption, MaxTimeCaption,   MinTimeCaption,  MinBaselineCaption,
           MaxBaselineCaption})
    w->raise();
  BottomEdge->lower();
}

} // namespace QVornaDockWidgets
