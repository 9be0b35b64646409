// The frequency-range manager dock: its form, its names and its EEG view rectangles.
#include "docks/qvornafrequencymanager.h"

#include "document/qvornadoc.h"
#include "views/qvornaeegview.h"

#include "data/dataset.h"

namespace QVornaDockWidgets {

namespace {
// The base class acts on these values: frequency = true makes a shown number equal its point, with
// no trigger or time unit. The three keys tell the markers apart in the drag callbacks and begin
// their object names, as MinFreq3d and Spin give MinFreq3dSpin.
QVornaSpanManager::Kind rangeKind() {
  QVornaSpanManager::Kind k;
  k.frequency = true;
  k.minKey = QStringLiteral("MinFreq3d");
  k.maxKey = QStringLiteral("MaxFreq3d");
  k.currentKey = QStringLiteral("CurrentViewRange");
  k.minIndicator = k.maxIndicator = k.currentIndicator =
      QStringLiteral(":/Resource/indicator_vert_gruen.xpm");
  k.minCaptionPicture = QStringLiteral(":/Resource/labelminfreq_150.xpm");
  k.maxCaptionPicture = QStringLiteral(":/Resource/labelmaxfreq_150.xpm");
  k.meanPicture = QStringLiteral(":/Resource/labelmeanRange_75.xpm");
  k.minMarkerSize = k.maxMarkerSize = QSize(8, 15);
  k.lineStyle = 4;
  k.countToolTip = QStringLiteral("n Ranges");
  k.fileCaption = QStringLiteral("Select Rangefile:");
  k.colourCaption = QStringLiteral("Choose the range colour");
  k.fileFolder = QStringLiteral("Ranges");
  k.fileError = QStringLiteral("Cannot open Rangefile %1:\n%2.");
  return k;
}
} // namespace

QVornaFrequencyManager::QVornaFrequencyManager(QWidget* parent, Qt::WindowFlags flags)
    : QVornaSpanManager(rangeKind(), parent, flags) {
  // setupUi() comes first because the form below takes its pointers from the widgets it creates.
  // initialise() belongs in this body: it calls createMeanLabel(), and a virtual call made from
  // the base constructor would not reach this class.
  setupUi(this);
  connect(RangeTable, &QTableWidget::cellClicked, this, &QVornaFrequencyManager::OnCellClicked);
  Form f;
  f.graphView = rangeGraphView;
  f.table = RangeTable;
  f.countSpin = NRangesSpin;
  f.countNote = NRangesSpinNote;
  f.fixedRadio = fixedSizeRadio;
  f.customRadio = customSizeRadio;
  f.moreButton = moreButton;
  f.topAnchor = LeftEdge;
  f.axisAnchor = FrequencyAxis;
  initialise(f);
}

QVornaFrequencyManager::~QVornaFrequencyManager() = default;

void QVornaFrequencyManager::createMeanLabel() {
  MeanRangeLabel = new QVornaWidgets::QVornaMeanRangeLabel(this, QStringLiteral("MeanRangeLabel"));
  meanLabel = MeanRangeLabel;
}

void QVornaFrequencyManager::applyCustomViewMatrices() {
  if (!links.doc)
    return;
  // The ranges are kept as intervals while the data sets take vornaRange; begin and end are
  // carried over unchanged and in the same order.
  std::vector<vornaData::vornaRange> ranges;
  ranges.reserve(DefRanges.size());
  for (const vornaData::vornaInterval& r : DefRanges)
    ranges.push_back({r.begin, r.end});
  for (vornaData::vornaDataSet* set : links.doc->dataSets)
    if (set)
      set->calcCustomRangeWaveMat(ranges);
}

void QVornaFrequencyManager::resetAxesRects(int channelLimit) {
  QVornaMainWindow::QVornaEEGView* view = links.eegView;
  if (!view)
    return;
  // The limit may exceed the axes there are: 64 channels over 32 axes give n = 32. The global and
  // group axes are reset whatever the limit.
  const int n = std::min(channelLimit, int(view->channelAxes.size()));
  for (int i = 0; i < n; ++i)
    view->channelAxes[i].resetFrequencyRangeRects();
  if (view->globalPowerAxes)
    view->globalPowerAxes->resetFrequencyRangeRects();
  for (QVornaMainWindow::QVornaEEGViewAxes& axes : view->groupAxes)
    axes.resetFrequencyRangeRects();
}

void QVornaFrequencyManager::meanRangeLabelClicked(QVornaWidgets::QVornaMeanRangeLabel* label,
                                                   QString key, int mode) {
  Q_UNUSED(label);
  Q_UNUSED(key);
  // Modes 0 and 1 are kept and the rest become 2. The result is stored in the base's meanStatus,
  // and no data set is told.
  RangeMeanStatus = (mode == 0 || mode == 1) ? mode : 2;
}

} // namespace QVornaDockWidgets
