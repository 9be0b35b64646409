// The P/Q/S/T-wave detection dialog: its form, its parameter tree and the preview that follows it.
#include "dialogs/qvornapqstwavedetectiondialog.h"

#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/dialoggeometry.h"
#include "document/qvornadoc.h"
#include "matrix/reductions.h"
#include "plot/qvornaaxes.h"
#include "shell/dialogfont.h"
#include "widgets/qvornawavedettrees.h"

#include <QtCore/QMutexLocker>
#include <QtCore/QTimer>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHeaderView>

#include <algorithm>
#include <cmath>
#include <utility>

namespace QVornaDialogs {

namespace {

// The values are the row numbers of the top-level items: buildPropertyTree appends its group
// titles in this order, and valueItem and OnItemChanged address rows by them. A new group has to
// be added at the same position in both places.
enum Group { QGroup, BaselineGroup, PGroup, TGroup, SampleGroup };

// The line starts without points; previewDetection supplies them later by line index. A line
// without a label also passes false for the flag in front of the label.
QVornaPlot::QVornaAxesLine lineOf(const QColor& colour, Qt::PenStyle style, int width,
                                  const QString& label = QString(), bool markers = false,
                                  const QColor& markerColour = Qt::black) {
  return QVornaPlot::QVornaAxesLine(Vector_d(), Vector_d(), colour, style, width, markers, 0, 5,
                                    markerColour, !label.isEmpty(), label, 1);
}

QStandardItem* groupItem(const QString& text) {
  auto* item = new QStandardItem(text);
  // Enabled alone means that a group title can be neither selected nor edited nor checked.
  item->setFlags(Qt::ItemIsEnabled);
  item->setData(0, Qt::UserRole);
  item->setBackground(QColor(210, 210, 210));
  QFont bold = item->font();
  bold.setWeight(QFont::Bold);
  item->setFont(bold);
  item->setForeground(Qt::black);
  item->setSizeHint(QSize(150, 17));
  return item;
}

// Positions in this list and the two below carry meaning: writeValues stores 0 or 1 as the
// position and OnItemChanged turns it back into a pair of flags, so the texts may change but not
// their order.
const QStringList& qReferences() {
  static const QStringList l{QStringLiteral("Q-Min"), QStringLiteral("R")};
  return l;
}
const QStringList& baselineReferences() {
  static const QStringList l{QStringLiteral("P-Q-segment"), QStringLiteral("T-P-segment")};
  return l;
}
const QStringList& offsetTypes() {
  static const QStringList l{QStringLiteral("Tangent x baseline"),
                             QStringLiteral("Signal x baseline")};
  return l;
}

} // namespace

QVornaPQSTWaveDetectionDialog::QVornaPQSTWaveDetectionDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  ui.setupUi(this);
  applyDialogFont(this, children());
  // Stays false until execForAnalysis has loaded its data, so item changes before that do not
  // reach the preview.
  ready = false;
  model = new QStandardItemModel(this);
  delegate = new QVornaWidgets::QVornaPQSTWaveDetDelegate(this, model);
  // The tree is filled before itemChanged is connected, and it needs both the model and the
  // delegate to exist.
  buildPropertyTree();
  connect(ui.cancelButton, &QPushButton::clicked, this, &QVornaPQSTWaveDetectionDialog::OnCancel);
  connect(ui.okButton, &QPushButton::clicked, this, &QVornaPQSTWaveDetectionDialog::OnOK);
  connect(model, &QStandardItemModel::itemChanged, this,
          &QVornaPQSTWaveDetectionDialog::OnItemChanged);
  // Connected after the view's own slot: the closed editor is gone when the rows settle.
  connect(delegate, &QAbstractItemDelegate::closeEditor, this,
          &QVornaPQSTWaveDetectionDialog::settleSampleRows);
  connect(ui.pqstWaveDetPropView, &QTreeView::clicked, ui.pqstWaveDetPropView,
          &QVornaWidgets::QVornaPQSTWaveDetView::OnItemClicked);
  updateTimer = new QTimer(this);
  updateTimer->setSingleShot(true);
  connect(updateTimer, &QTimer::timeout, this, &QVornaPQSTWaveDetectionDialog::updateAxes);
  redrawTimer = new QTimer(this);
  redrawTimer->setSingleShot(true);
  connect(redrawTimer, &QTimer::timeout, this, &QVornaPQSTWaveDetectionDialog::redrawAxes);
  for (QVornaPlot::QVornaFigurePlotArea* area :
       {ui.ecgSampleAxisWidget, ui.ecgDerivateSampleAxisWidget}) {
    // Resizing does not render by itself; resizeEvent starts redrawTimer instead.
    area->reRenderOnResize = false;
    area->setBackgroundColor(Qt::white);
    area->clearAxes();
  }
  ecgAxes = ui.ecgSampleAxisWidget->addAxes();
  diffAxes = ui.ecgDerivateSampleAxisWidget->addAxes();
  ecgAxes->relativePosition = diffAxes->relativePosition = 0;
  ecgAxes->setMargins(40, 50, 30, 10);
  diffAxes->setMargins(40, 5, 30, 50);
  setupAxes();
}

QVornaPQSTWaveDetectionDialog::~QVornaPQSTWaveDetectionDialog() = default;

void QVornaPQSTWaveDetectionDialog::buildPropertyTree() {
  QTreeView* view = ui.pqstWaveDetPropView;
  view->setAlternatingRowColors(true);
  view->setRootIsDecorated(true);
  view->setModel(model);
  view->setItemDelegate(delegate);
  view->header()->setStretchLastSection(true);
  view->header()->setDefaultSectionSize(120);
  view->header()->setMaximumHeight(20);
  // Clearing also drops the columns and headers, which is why they are set after it.
  model->clear();
  model->setColumnCount(2);
  model->setHorizontalHeaderLabels({tr("property"), tr("value")});
  enum Kind { Check, List, Number };
  struct Row {
    int group;
    const char* name;
    int code;
    Kind kind;
  };
  const QStringList groups{tr("Q-Wave Onset"), tr("Baseline"), tr("P-wave onset"), tr("T-wave"),
                           tr("Sample signal")};
  // The order within a group fixes the row numbers used in writeValues and OnItemChanged. For
  // example, "Beat-number" is the second SampleGroup entry and therefore valueItem(SampleGroup,
  // 1). Inserting a row in the middle shifts the ones after it.
  const Row rows[] = {{QGroup, "Use fixed Q-wave onset", 1, Check},
                      {QGroup, "Fixed Q reference", 2, List},
                      {QGroup, "Fixed Q offset [ms]", 3, Number},
                      {BaselineGroup, "Reference", 4, List},
                      {BaselineGroup, "Shift [ms]", 5, Number},
                      {PGroup, "Use fixed P-wave onset", 6, Check},
                      {PGroup, "Fixed P offset [ms] from P-Max", 7, Number},
                      {TGroup, "Offset type", 8, List},
                      {SampleGroup, "Window size [s]", 9, Number},
                      {SampleGroup, "Beat-number", 10, Number},
                      {SampleGroup, "Use averaged beats", 11, Check}};
  QList<QStandardItem*> groupItems;
  for (const QString& g : groups) {
    groupItems.append(groupItem(g));
    model->appendRow(groupItems.back());
  }
  for (const Row& r : rows) {
    auto* name = new QStandardItem(tr(r.name));
    name->setEditable(false);
    name->setCheckable(false);
    name->setSizeHint(QSize(150, 17));
    name->setData(0, Qt::UserRole);
    auto* value = new QStandardItem;
    value->setEditable(true);
    value->setSizeHint(QSize(50, 17));
    // Value cells carry their row's code from 1 to 11 in the user role, while names and group
    // titles carry 0.
    value->setData(r.code, Qt::UserRole);
    if (r.kind == Check) {
      value->setCheckable(true);
      value->setCheckState(Qt::Unchecked);
    } else if (r.kind == List) {
      // The next role holds the position in the choice list, apart from the visible text;
      // OnItemChanged reads this number and not the text.
      value->setData(0, Qt::UserRole + 1);
    }
    groupItems[r.group]->appendRow({name, value});
  }
  for (int g = 0; g < groupItems.size(); ++g) {
    view->setFirstColumnSpanned(g, QModelIndex(), true);
    view->expand(model->index(g, 0));
  }
  QVornaWidgets::fitNameColumn(view, 180, 70);
  view->header()->resizeSection(1, 50);
  // Initial state only: writeValues sets these rows again from the parameters at every opening.
  setRowEnabled(QGroup, 1, false);
  setRowEnabled(QGroup, 2, false);
  setRowEnabled(PGroup, 1, true);
  view->setStyleSheet(QVornaWidgets::waveDetTreeStyleSheet());
}

// Gives null for a group or row that does not exist. The callers in this dialog use the result
// unchecked, so they may only ask for rows that buildPropertyTree has made.
QStandardItem* QVornaPQSTWaveDetectionDialog::valueItem(int group, int row) const {
  QStandardItem* g = model->item(group);
  return g ? g->child(row, 1) : nullptr;
}

QStandardItem* QVornaPQSTWaveDetectionDialog::nameItem(int group, int row) const {
  QStandardItem* g = model->item(group);
  return g ? g->child(row, 0) : nullptr;
}

void QVornaPQSTWaveDetectionDialog::setRowEnabled(int group, int row, bool enabled) {
  nameItem(group, row)->setEnabled(enabled);
  valueItem(group, row)->setEnabled(enabled);
}

int QVornaPQSTWaveDetectionDialog::exec() { return execWithStoredGeometry(*this, geometryKey()); }

void QVornaPQSTWaveDetectionDialog::setupAxes() {
  for (QVornaPlot::QVornaAxes* a : {ecgAxes, diffAxes}) {
    a->clear();
    a->titleFont = QFont(QStringLiteral("Sans Serif"), 10, QFont::Normal);
    a->labelFont = QFont(QStringLiteral("Sans Serif"), 8, QFont::Normal);
    a->setHideGrid(0);
    a->setHideBackground(0);
    a->setHideFrame(0);
    a->setHideXAxis(1);
    a->setHideYAxis(0);
    a->setHideYTicks(0);
    a->setHideYTickLabels(0);
    a->setHideYLabel(1);
    a->setHideLegend(0);
    a->setLegendLocation(5);
    a->maxMarkerPoints = 30;
    a->zoomMode = 1;
    a->setXLimManual(0);
    a->setYLimManual(0);
  }
  ecgAxes->setTitle(tr("Detection ok?"));
  ecgAxes->setHideTitle(0);
  ecgAxes->setHideXTicks(1);
  ecgAxes->setHideXTickLabels(1);
  ecgAxes->setHideXLabel(1);
  diffAxes->setHideTitle(1);
  diffAxes->setXLabel(tr("time [s]"));
  diffAxes->setHideXLabel(0);
  diffAxes->setHideXTicks(0);
  diffAxes->setHideXTickLabels(0);

  const QColor green(0, 255, 0), blue(0, 0, 255), red(255, 0, 0), magenta(255, 0, 255),
      cyan(0, 255, 255), orange(255, 180, 0);
  ecgAxes->addLine(
      lineOf(QColor(QStringLiteral("midnightblue")), Qt::SolidLine, 0, QString(), true, Qt::black));
  ecgAxes->addLine(lineOf(green, Qt::SolidLine, 2));
  ecgAxes->addLine(lineOf(green, Qt::SolidLine, 2, QStringLiteral("P")));
  ecgAxes->addLine(lineOf(blue, Qt::SolidLine, 2));
  ecgAxes->addLine(lineOf(blue, Qt::SolidLine, 2, QStringLiteral("Q")));
  ecgAxes->addLine(lineOf(red, Qt::DashLine, 2, QStringLiteral("R")));
  ecgAxes->addLine(lineOf(magenta, Qt::SolidLine, 2, QStringLiteral("S")));
  ecgAxes->addLine(lineOf(cyan, Qt::SolidLine, 2, QStringLiteral("T")));
  ecgAxes->addLine(lineOf(cyan, Qt::SolidLine, 2));
  ecgAxes->addLine(lineOf(Qt::black, Qt::SolidLine, 0));
  ecgAxes->addLine(lineOf(orange, Qt::SolidLine, 3));
  ecgAxes->addLine(lineOf(orange, Qt::DotLine, 3, QStringLiteral("Baseline")));
  const QColor firebrick(QStringLiteral("firebrick")), seagreen(QStringLiteral("seagreen"));
  diffAxes->addLine(lineOf(firebrick, Qt::SolidLine, 0, QStringLiteral("ecg'"), true, firebrick));
  diffAxes->addLine(lineOf(seagreen, Qt::SolidLine, 0, QStringLiteral("ecg''"), true, seagreen));
  diffAxes->addLine(lineOf(Qt::black, Qt::SolidLine, 0));
  // Linked in both directions, so that neither plot is the only one to lead the other.
  ecgAxes->addLinkedAxes(diffAxes);
  diffAxes->addLinkedAxes(ecgAxes);
}

// A sample rate of zero, as when no trace was found, gives 0 instead of a division by zero. 60000
// samples at 1000 Hz give 60 s.
double QVornaPQSTWaveDetectionDialog::sourceDuration() const {
  return fs > 0.0 ? static_cast<double>(ecg.n_elem) / fs : 0.0;
}

// Covers the three seconds and one sample of an averaged beat: at 1000 Hz, 3001 points from 0 to
// 3.001 s.
arma::vec QVornaPQSTWaveDetectionDialog::averagedTimeAxis() const {
  const double count = std::trunc(3.0 * fs + 1.0);
  return arma::linspace(0.0, (3.0 * fs + 1.0) / fs, static_cast<arma::uword>(count));
}

// The window opens half a mean IBI before the R wave, which lies at 1 s in an averaged beat. With
// a mean IBI of 0.8 s that is 0.6 s there, and 9.6 s for an R wave at 10 s in the recording. A
// beat index without an R time gives 0.
double QVornaPQSTWaveDetectionDialog::windowStart() const {
  if (averaged)
    return 1.0 - halfMeanIbi;
  if (beatIndex >= 0 && static_cast<arma::uword>(beatIndex) < rTimes.n_elem)
    return rTimes(static_cast<arma::uword>(beatIndex)) - halfMeanIbi;
  return 0.0;
}

void QVornaPQSTWaveDetectionDialog::writeValues() {
  // Each write below emits itemChanged. With ready off the handler ignores them, so half-written
  // values are not read back into the parameters; the former state is restored at the end.
  const bool wasReady = ready;
  ready = false;
  const auto checkState = [](bool on) { return on ? Qt::Checked : Qt::Unchecked; };
  const auto setList = [](QStandardItem* item, const QStringList& items, int position) {
    item->setText(items.value(position));
    item->setData(position, Qt::UserRole + 1);
  };
  valueItem(QGroup, 0)->setCheckState(checkState(params.useQFixed));
  setList(valueItem(QGroup, 1), qReferences(), params.qFixedReferenceR ? 1 : 0);
  valueItem(QGroup, 2)->setData(params.qFixedOffset, Qt::EditRole);
  setList(valueItem(BaselineGroup, 0), baselineReferences(), params.baselineReferenceTP ? 1 : 0);
  valueItem(BaselineGroup, 1)->setData(params.baselineShift, Qt::EditRole);
  valueItem(PGroup, 0)->setCheckState(checkState(params.usePFixed));
  valueItem(PGroup, 1)->setData(params.pFixedOffset, Qt::EditRole);
  setList(valueItem(TGroup, 0), offsetTypes(), params.tWaveOffsetTypeSignal ? 1 : 0);
  valueItem(SampleGroup, 0)->setData(windowSize, Qt::EditRole);
  // The tree counts beats from 1, beatIndex from 0; OnItemChanged subtracts the 1 again.
  valueItem(SampleGroup, 1)->setData(beatIndex + 1, Qt::EditRole);
  valueItem(SampleGroup, 2)->setCheckState(checkState(averaged));
  setRowEnabled(QGroup, 1, params.useQFixed);
  setRowEnabled(QGroup, 2, params.useQFixed);
  setRowEnabled(PGroup, 1, params.usePFixed);
  ready = wasReady;
}

PQSTWaveDetectionReply QVornaPQSTWaveDetectionDialog::execForAnalysis() {
  PQSTWaveDetectionReply reply{};
  // The dialog is reused, so the last job's data is dropped first. If no document or data set is
  // found, the preview then gets empty vectors and a zero rate rather than the old beat.
  ecg.reset();
  rTimes.reset();
  ibis.reset();
  averagedBeats.clear();
  fs = 0.0;
  if (links.doc) {
    int index = 0;
    if (links.analysisThread && links.analysisThread->selection.dataSetIndex > 0)
      index = links.analysisThread->selection.dataSetIndex;
    // Held while the traces and averages are copied and released with this block, before the
    // dialog runs. The preview works on the copies, so the document is not locked while the user
    // decides.
    QMutexLocker lock(&links.doc->documentMutex);
    const vornaData::vornaDataSet* ds = links.doc->dataSets.value(index, nullptr);
    if (ds && !ds->dataTraces.empty() && ds->dataTraces.front()) {
      const vornaData::vornaDataTrace& trace = *ds->dataTraces.front();
      ecg = trace.Data;
      fs = trace.SampleRate;
      // The beat-to-beat trace is the one the R-wave list links to.
      int rr = 1;
      // A linked index of 0 or less keeps trace 1 as the beat-to-beat trace; an index beyond the
      // traces leaves the R times and IBIs empty.
      if (!trace.EventLists.empty() && trace.EventLists.front().LinkedTraceIndex > 0)
        rr = trace.EventLists.front().LinkedTraceIndex;
      if (rr < static_cast<int>(ds->dataTraces.size()) &&
          ds->dataTraces[static_cast<std::size_t>(rr)]) {
        rTimes = ds->dataTraces[static_cast<std::size_t>(rr)]->Time;
        ibis = ds->dataTraces[static_cast<std::size_t>(rr)]->Data;
      }
    }
    // An average without columns still takes its place as an empty vector, so that the positions
    // keep matching the beat index.
    for (const arma::mat& average : links.doc->ecgClassAverages)
      averagedBeats.push_back(average.n_cols > 0 ? arma::vec(average.col(0)) : arma::vec());
  }
  averaged = false;
  const double length = static_cast<double>(ecg.n_elem);
  sourceTime = fs > 0.0 && length > 0 ? arma::linspace(0.0, length / fs, ecg.n_elem) : arma::vec();
  // The IBIs are in milliseconds and the window in seconds. A mean of 800 ms gives 0.8 s, half of
  // it 0.4 s, and a window of 1.36 s; without IBIs one second is assumed.
  const double meanIbi = ibis.is_empty() ? 1.0 : vornaMatrix::nanmean_d(ibis) / 1000.0;
  halfMeanIbi = meanIbi / 2.0;
  // Beat 21 when there is one; a shorter recording starts at its last beat with an IBI.
  const int beats = static_cast<int>(std::min(rTimes.n_elem, ibis.n_elem));
  beatIndex = beats >= 21 ? 20 : std::max(0, beats - 2);
  windowSize = 1.7 * meanIbi;
  // Q-min and R, PQ and TP, tangent and signal are pairs of opposite flags: exactly one of each is
  // true, here and in OnItemChanged.
  params = PQSTWaveDetectionReply{};
  params.useQFixed = false;
  params.qFixedReferenceQMin = true;
  params.qFixedReferenceR = false;
  params.qFixedOffset = -20.0;
  params.baselineReferencePQ = true;
  params.baselineReferenceTP = false;
  params.baselineShift = 0.0;
  params.usePFixed = true;
  params.pFixedOffset = -40.0;
  params.tWaveOffsetTypeTangent = true;
  params.tWaveOffsetTypeSignal = false;
  preview = PqstPreview{};

  // The lines have to exist before previewDetection fills them by index, and the tree is written
  // while ready is still false, so the preview is computed once here rather than for every cell.
  setupAxes();
  writeValues();
  previewDetection();
  ecgAxes->invalidate();
  diffAxes->invalidate();

  ready = true;
  // Shown again at an unchanged size the dialog gets no resize: the plots render once shown.
  redrawTimer->start(50);
  if (exec() == QDialog::Accepted) {
    // The edited parameters leave only on acceptance; a cancelled reply keeps its initial values
    // and just has the flag set.
    reply = params;
    reply.cancelled = false;
  } else {
    reply.cancelled = true;
  }
  ready = false;
  return reply;
}

void QVornaPQSTWaveDetectionDialog::previewDetection() {
  // Both stay NaN when the beat has no R time or no IBI, so the detection receives "no value"
  // instead of a plausible number.
  double ibi = std::numeric_limits<double>::quiet_NaN();
  double rTime = std::numeric_limits<double>::quiet_NaN();
  const arma::vec* source = &ecg;
  const arma::vec empty;
  if (averaged) {
    // Averaged beats are limited to index 10. An index without a stored average uses the empty
    // vector, which is declared outside the branch because source still points to it at the call
    // below.
    const int index = std::min(beatIndex, 10);
    ibi = averagedBeatIbi(index);
    rTime = 1.0;
    source = static_cast<std::size_t>(index) < averagedBeats.size()
                 ? &averagedBeats[static_cast<std::size_t>(index)]
                 : &empty;
  } else if (beatIndex >= 0 && static_cast<arma::uword>(beatIndex) < rTimes.n_elem &&
             static_cast<arma::uword>(beatIndex) < ibis.n_elem) {
    ibi = ibis(static_cast<arma::uword>(beatIndex));
    rTime = rTimes(static_cast<arma::uword>(beatIndex));
  }
  const double w0 = windowStart();
  for (QVornaPlot::QVornaAxes* a : {ecgAxes, diffAxes}) {
    // Both plots get the same zoom bounds, the shown window itself: with a start of 9.6 s and a
    // size of 1.36 s, 9.6 to 10.96 s.
    a->setXZoomBoundMin(w0);
    a->setXZoomBoundMax(w0 + windowSize);
  }
  previewPqst(*source, sourceTime, fs, w0, windowSize, ibi, rTime, params, &preview);
  ecgAxes->setLineData(0, preview.time, preview.x);
  const std::array<PreviewLine, 11> marks = pqstMarkLines(preview, params);
  for (int i = 0; i < 11; ++i)
    ecgAxes->setLineData(i + 1, marks[static_cast<std::size_t>(i)].x,
                         marks[static_cast<std::size_t>(i)].y);
  diffAxes->setLineData(0, preview.time, preview.d1);
  diffAxes->setLineData(1, preview.time, preview.d2);
  diffAxes->setLineData(2, preview.time, preview.zeros);
  for (QVornaPlot::QVornaAxes* a : {ecgAxes, diffAxes}) {
    a->setXLimManual(0);
    a->setYLimManual(0);
    a->invalidate();
  }
  ui.ecgSampleAxisWidget->update();
  ui.ecgDerivateSampleAxisWidget->update();
}

void QVornaPQSTWaveDetectionDialog::OnOK() { accept(); }
void QVornaPQSTWaveDetectionDialog::OnCancel() { reject(); }

void QVornaPQSTWaveDetectionDialog::OnItemChanged(QStandardItem* item) {
  // Group titles have no parent and names are in column 0, so only value cells get past this
  // point.
  if (!ready || !item || !item->parent() || item->column() != 1)
    return;
  const int group = item->parent()->row();
  const int row = item->row();
  const bool checked = item->checkState() == Qt::Checked;
  const int position = item->data(Qt::UserRole + 1).toInt();
  const double value = item->data(Qt::EditRole).toDouble();
  if (group == QGroup && row == 0) {
    params.useQFixed = checked;
    // Enabling or disabling changes the items as well, so this handler is entered again for those
    // rows. It then re-reads their stored values, and the nesting ends there because these rows
    // enable nothing.
    setRowEnabled(QGroup, 1, checked);
    setRowEnabled(QGroup, 2, checked);
  } else if (group == QGroup && row == 1) {
    params.qFixedReferenceQMin = position == 0;
    params.qFixedReferenceR = position == 1;
  } else if (group == QGroup && row == 2) {
    params.qFixedOffset = value;
  } else if (group == BaselineGroup && row == 0) {
    params.baselineReferencePQ = position == 0;
    params.baselineReferenceTP = position == 1;
  } else if (group == BaselineGroup && row == 1) {
    params.baselineShift = value;
  } else if (group == PGroup && row == 0) {
    params.usePFixed = checked;
    setRowEnabled(PGroup, 1, checked);
  } else if (group == PGroup && row == 1) {
    params.pFixedOffset = value;
  } else if (group == TGroup && row == 0) {
    params.tWaveOffsetTypeTangent = position == 0;
    params.tWaveOffsetTypeSignal = position == 1;
  } else if (group == SampleGroup && row == 0) {
    windowSize = value;
    // An averaged beat is 3 s and one sample long; the trace ends at its own length.
    const double end = averaged ? (3.0 * fs + 1.0) / fs : sourceDuration();
    const double start = windowStart();
    // With the end at 10 s and the start at 9.6 s, a typed 1 is cut to 0.4. The nested run caused
    // by the write does the preview, so this one returns. When nothing is left after the start,
    // the size is kept as typed.
    if (start + windowSize > end && end - start > 0.0) {
      if (beingTyped(item)) // moved when the edit ends
        deferredItem = item;
      else
        item->setData(end - start, Qt::EditRole); // runs this handler again
      return;
    }
    ecgAxes->setXLim(start, start + windowSize);
  } else if (group == SampleGroup && row == 1) {
    const int beats = static_cast<int>(std::min(rTimes.n_elem, ibis.n_elem));
    int index = static_cast<int>(value) - 1;
    if (averaged) {
      beatIndex = std::clamp(index, 0, 10);
    } else {
      // The last beat on offer is the one before the final beat with an IBI: for 21 beats a typed
      // 30 becomes index 19. The lower limit is applied second, so that fewer than two beats give
      // 0 and not a negative index.
      index = std::min(index, beats - 2);
      index = std::max(index, 0);
      beatIndex = index;
      const double start = windowStart();
      // Steps to the neighbouring beat until the window fits; the write runs this handler anew.
      // A number still being typed is not rewritten under the keys ("1" of "15" moved to 2 would
      // make "25"): the step waits for the end of the edit.
      if (start + windowSize > sourceDuration() && index > 0) {
        if (beingTyped(item))
          deferredItem = item;
        else
          item->setData(index, Qt::EditRole);
        return;
      }
      if (start < 0.0 && index + 1 <= beats - 2) {
        if (beingTyped(item))
          deferredItem = item;
        else
          item->setData(index + 2, Qt::EditRole);
        return;
      }
    }
    ecgAxes->setXLim(windowStart(), windowStart() + windowSize);
  } else if (group == SampleGroup && row == 2) {
    averaged = checked;
    if (averaged) {
      // The mode and the time axis are switched before the beat number is written, because that
      // write runs this handler again and previews with both.
      sourceTime = averagedTimeAxis();
      valueItem(SampleGroup, 1)->setData(5, Qt::EditRole); // averaged beat 5, previewed there
      const double end = (3.0 * fs + 1.0) / fs;
      // A window too long for the averaged beat is shortened: at 1000 Hz with a start of 0.6 s, a
      // size of 5 becomes 2.401.
      if (windowStart() + windowSize > end)
        valueItem(SampleGroup, 0)->setData(end - windowStart(), Qt::EditRole);
    } else {
      // Returns to the recording's own time axis; beatIndex keeps its value from the averaged mode
      // and now picks a beat of the recording.
      sourceTime = fs > 0.0 && !ecg.is_empty()
                       ? arma::vec(arma::linspace(0.0, ecg.n_elem / fs, ecg.n_elem))
                       : arma::vec();
    }
  } else {
    return;
  }
  previewDetection();
  Q_EMIT ecgAxes->axesChanged();
  Q_EMIT diffAxes->axesChanged();
  update();
}

bool QVornaPQSTWaveDetectionDialog::beingTyped(const QStandardItem* item) const {
  // The view reports an open editor as the widget of its index, so null means that nobody is
  // typing in this cell.
  return item && ui.pqstWaveDetPropView->indexWidget(item->index()) != nullptr;
}

void QVornaPQSTWaveDetectionDialog::settleSampleRows() {
  // The edit has ended: the row whose typed number did not fit is moved now, as when set at
  // once (the other row keeps its value).
  if (QStandardItem* item = std::exchange(deferredItem, nullptr))
    OnItemChanged(item);
}

void QVornaPQSTWaveDetectionDialog::updateAxes() {
  previewDetection();
  ui.ecgSampleAxisWidget->update();
  ui.ecgDerivateSampleAxisWidget->update();
}

void QVornaPQSTWaveDetectionDialog::redrawAxes() {
  Q_EMIT ecgAxes->axesChanged();
  Q_EMIT diffAxes->axesChanged();
}

void QVornaPQSTWaveDetectionDialog::resizeEvent(QResizeEvent* event) {
  // Each start sets the single-shot timer back, so a drag with many resize events redraws the
  // plots once, 50 ms after the last of them.
  redrawTimer->start(50);
  QDialog::resizeEvent(event);
}

} // namespace QVornaDialogs
