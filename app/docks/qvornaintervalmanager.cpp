// The interval manager dock: its form, its names and what its intervals do to the data sets.
#include "docks/qvornaintervalmanager.h"

#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "views/qvornaeegview.h"

#include "data/dataset.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>

namespace QVornaDockWidgets {

namespace {
// A data set whose traces lack their computed samples cannot be viewed: the library says so by
// throwing, which must not reach the event loop. Its views stay as they were.
void calcViewMatrices(vornaData::vornaDataSet& set, bool wavelet, int first, int step, int count) {
  // The guard sits around one data set, so a set that fails leaves a warning and the caller's loop
  // goes on to the next. Two handlers are needed because a thrown string literal is no
  // std::exception; other types still pass through.
  try {
    if (wavelet)
      set.calcViewWaveMat(first, step, count);
    else
      set.calcViewMat(first, step, count);
  } catch (const std::exception& e) {
    qWarning("view matrices of a data set: %s", e.what());
  } catch (const char* text) {
    qWarning("view matrices of a data set: %s", text);
  }
}

// With frequency = false the shown numbers count from the navigator's trigger, in points or
// milliseconds. The marker sizes are not set here and stay as Kind has them.
QVornaSpanManager::Kind intervalKind() {
  QVornaSpanManager::Kind k;
  k.frequency = false;
  k.minKey = QStringLiteral("MinTime3d");
  k.maxKey = QStringLiteral("MaxTime3d");
  k.currentKey = QStringLiteral("CurrentViewInterval");
  k.minIndicator = QStringLiteral(":/Resource/indicator_horzbottom_gruen.xpm");
  k.maxIndicator = QStringLiteral(":/Resource/indicator_horztop_gruen.xpm");
  k.currentIndicator = QStringLiteral(":/Resource/indicator_horztop.xpm");
  k.minCaptionPicture = QStringLiteral(":/Resource/labelminint_150.xpm");
  k.maxCaptionPicture = QStringLiteral(":/Resource/labelmaxint_150.xpm");
  k.meanPicture = QStringLiteral(":/Resource/labelmeaninterval_75.xpm");
  k.lineStyle = 5;
  k.countToolTip = QStringLiteral("n intervals");
  k.fileCaption = QStringLiteral("Select intervalfile:");
  k.colourCaption = QStringLiteral("Choose the interval colour");
  k.fileFolder = QStringLiteral("Intervals");
  k.fileError = QStringLiteral("Cannot open intervalfile %1:\n%2.");
  return k;
}
} // namespace

QVornaIntervalManager::QVornaIntervalManager(QWidget* parent, Qt::WindowFlags flags)
    : QVornaSpanManager(intervalKind(), parent, flags) {
  // The order matters: the form's widgets exist once setupUi() has run, and initialise() reaches
  // createMeanLabel() as a virtual call, which finds this class's version here but would not from
  // the base constructor.
  setupUi(this);
  connect(intervalTable, &QTableWidget::cellClicked, this, &QVornaIntervalManager::OnCellClicked);
  Form f;
  f.graphView = intervalGraphView;
  f.table = intervalTable;
  f.countSpin = NIntervalSpin;
  f.countNote = NIntervalSpinNote;
  f.tableNote = intervalTableNote;
  f.fixedRadio = fixedLengthRadio;
  f.customRadio = customLengthRadio;
  f.moreButton = moreButton;
  f.topAnchor = TopeEdge;
  f.axisAnchor = TimeAxis;
  initialise(f);
  expensiveUpdateTimer = new QTimer(this);
  // One start gives one timeout, and starting the timer again while it runs begins the wait anew,
  // so a burst of starts ends in a single refresh.
  expensiveUpdateTimer->setSingleShot(true);
  connect(expensiveUpdateTimer, &QTimer::timeout, this,
          &QVornaIntervalManager::OnExpensiveUpdateTimerTimeout);
}

QVornaIntervalManager::~QVornaIntervalManager() = default;

void QVornaIntervalManager::createMeanLabel() {
  MeanIntervalLabel =
      new QVornaWidgets::QVornaMeanIntervalLabel(this, QStringLiteral("MeanIntervalLabel"));
  // The base handles the label as a plain QLabel through meanLabel, while MeanIntervalLabel keeps
  // the full type; both must point to one widget.
  meanLabel = MeanIntervalLabel;
}

void QVornaIntervalManager::OnCustomLengthRadio(bool checked) {
  customRadio(checked);
  // The file buttons act as the main window's interval-file actions: a button enabled over a
  // disabled action shows its tip and does nothing. The files fill the custom table, so the
  // actions work while it is chosen (and not in mapper mode, which takes the radios).
  if (QVornaMainWindow::QVornaMain* window = links.mainWindow) {
    // isEnabledTo(this) looks at the radio and its parents below the dock, so a dock that is
    // itself disabled does not switch the actions off. A radio that is checked but disabled gives
    // false.
    const bool on = checked && customLengthRadio->isEnabledTo(this);
    for (QAction* action : {window->actionOpenIntervalFile, window->actionSaveIntervalFile,
                            window->actionSetIntervalFile, window->actionClearIntervalFile})
      if (action)
        action->setEnabled(on);
  }
}

void QVornaIntervalManager::OnExpensiveUpdateTimerTimeout() {
  if (links.navigator && links.eegView) {
    repaintNavigator();
    refreshEegView();
  }
}

void QVornaIntervalManager::applyViewMatrices() {
  if (!hasDataSets())
    return;
  const QList<vornaData::vornaDataSet*>& sets = links.doc->dataSets;
  // The main window's count can cap the list: 2 against five stored sets handles the first two.
  // Without a main window the whole list is handled.
  const int count = links.mainWindow ? std::min(links.mainWindow->dataSetCount, int(sets.size()))
                                     : int(sets.size());
  // Decided once from the first data set and applied to the others, so a mixed document follows
  // its first set.
  const bool wavelet = waveletData();
  for (int i = 0; i < count; ++i)
    if (sets[i])
      calcViewMatrices(*sets[i], wavelet, MinTime3d, IntervalLength, NViewIntervals);
}

void QVornaIntervalManager::applyCustomViewMatrices() {
  if (!links.doc)
    return;
  // The custom intervals go to every non-null data set, without the main window's cap that the
  // fixed intervals obey.
  for (vornaData::vornaDataSet* set : links.doc->dataSets)
    if (set)
      set->calcCustomViewMat(DefIntervals);
}

void QVornaIntervalManager::updateViewMatrices(int index) {
  // The block is tested before the index, so even the -1 request does nothing while updates are
  // blocked.
  if (UpdatesBlocked || !hasDataSets())
    return;
  if (index == -1) {
    recalcIntervals();
    return;
  }
  // A negative index other than -1, one past the end (2 with two sets) or an empty slot is
  // ignored.
  if (index < 0 || index >= int(links.doc->dataSets.size()) || !links.doc->dataSets[index])
    return;
  // Wavelet data averages its wavelet matrices, as the recalculation does.
  calcViewMatrices(*links.doc->dataSets[index], waveletData(), MinTime3d, IntervalLength,
                   NViewIntervals);
}

void QVornaIntervalManager::resetAxesRects(int channelLimit) {
  QVornaMainWindow::QVornaEEGView* view = links.eegView;
  if (!view)
    return;
  // Axes beyond the limit keep their rectangles, and a limit above the number of axes is cut to
  // it. The global and group axes do not count towards it.
  const int n = std::min(channelLimit, int(view->channelAxes.size()));
  for (int i = 0; i < n; ++i)
    view->channelAxes[i].refreshIntervalRects();
  if (view->globalPowerAxes)
    view->globalPowerAxes->refreshIntervalRects();
  for (QVornaMainWindow::QVornaEEGViewAxes& axes : view->groupAxes)
    axes.refreshIntervalRects();
}

void QVornaIntervalManager::meanIntervalLabelClicked(QVornaWidgets::QVornaMeanIntervalLabel* label,
                                                     QString key, int mode) {
  Q_UNUSED(label);
  Q_UNUSED(key);
  // Modes 0 to 2 are kept and the others become 3. The status is stored before the document is
  // looked at, so the choice holds even with none open; with one open, its data sets get it at
  // once.
  IntervalMeanStatus = (mode == 0 || mode == 1 || mode == 2) ? mode : 3;
  if (!links.doc)
    return;
  for (vornaData::vornaDataSet* set : links.doc->dataSets)
    if (set)
      set->setIntervalMeanStatus(vornaData::IntervalMeanStatus(IntervalMeanStatus));
}

} // namespace QVornaDockWidgets
