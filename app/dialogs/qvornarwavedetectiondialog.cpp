// The R-wave detection dialog: its form, its parameter tree and the preview that follows it.
#include "dialogs/qvornarwavedetectiondialog.h"

#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/dialoggeometry.h"
#include "document/qvornadoc.h"
#include "plot/qvornaaxes.h"
#include "shell/dialogfont.h"
#include "widgets/qvornawavedettrees.h"

#include <QtCore/QMutexLocker>
#include <QtCore/QTimer>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QHeaderView>

#include <utility>

namespace QVornaDialogs {

namespace {

// The values double as row numbers of the top-level tree items, so their order must match the
// `groups` list in buildPropertyTree. valueItem and OnItemChanged rely on it.
enum Group { SignalGroup, SlopeGroup, RefractoryGroup, WindowGroup };

const QColor kGuideRed(255, 0, 0);
const QColor kGreen(0, 150, 0);
const QColor kGrey(150, 150, 150);

// Makes a line with its look but no points; applyPreviewToAxes fills in the data later by line
// number.
QVornaPlot::QVornaAxesLine lineOf(const QColor& colour, Qt::PenStyle style, int width,
                                  bool markers = false) {
  return QVornaPlot::QVornaAxesLine(Vector_d(), Vector_d(), colour, style, width, markers, 1, 2,
                                    colour, false, QString(), 1);
}

// A heading row. Being only enabled, it can be neither selected nor edited, and its 0 under
// Qt::UserRole sets it apart from the value cells, which carry codes 1 to 7.
QStandardItem* groupItem(const QString& text) {
  auto* item = new QStandardItem(text);
  item->setFlags(Qt::ItemIsEnabled);
  item->setData(0, Qt::UserRole);
  item->setBackground(QColor(210, 210, 210));
  QFont bold = item->font();
  bold.setBold(true);
  item->setFont(bold);
  item->setForeground(Qt::black);
  item->setSizeHint(QSize(100, 17));
  return item;
}

} // namespace

QVornaRWaveDetectionDialog::QVornaRWaveDetectionDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  ui.setupUi(this);
  applyDialogFont(this, children());
  // Stays false until execForAnalysis has filled everything, so OnItemChanged ignores changes that
  // do not come from the user.
  ready = false;
  model = new QStandardItemModel(this);
  delegate = new QVornaWidgets::QVornaRWaveDetDelegate(this, model);
  buildPropertyTree();
  // Resizing is handled by resizeEvent and redrawTimer instead, which join a burst of resizes into
  // one redraw.
  ui.ecgSampleAxisWidget->reRenderOnResize = false;
  ui.ecgSampleAxisWidget->clearAxes();
  axes = ui.ecgSampleAxisWidget->addAxes();
  axes->relativePosition = 0;
  axes->setMargins(40, 50, 30, 50);
  ui.ecgSampleAxisWidget->setBackgroundColor(Qt::white);
  connect(ui.cancelButton, &QPushButton::clicked, this, &QVornaRWaveDetectionDialog::OnCancel);
  connect(ui.okButton, &QPushButton::clicked, this, &QVornaRWaveDetectionDialog::OnOK);
  // Connected after buildPropertyTree, so filling the tree does not call the handler.
  connect(model, &QStandardItemModel::itemChanged, this,
          &QVornaRWaveDetectionDialog::OnItemChanged);
  // Connected after the view's own slot: the closed editor is gone when the rows settle.
  connect(delegate, &QAbstractItemDelegate::closeEditor, this,
          &QVornaRWaveDetectionDialog::settleWindowRows);
  connect(ui.rWaveDetPropView, &QTreeView::clicked, ui.rWaveDetPropView,
          &QVornaWidgets::QVornaRWaveDetView::OnItemClicked);
  reset = true;
  // resizeEvent starts this timer without a test, so it must exist before the first resize event.
  // Qt holds that event back until a hidden window is shown.
  redrawTimer = new QTimer(this);
  redrawTimer->setSingleShot(true);
  connect(redrawTimer, &QTimer::timeout, this, &QVornaRWaveDetectionDialog::redrawAxes);
}

QVornaRWaveDetectionDialog::~QVornaRWaveDetectionDialog() = default;

void QVornaRWaveDetectionDialog::buildPropertyTree() {
  QTreeView* view = ui.rWaveDetPropView;
  view->setAlternatingRowColors(true);
  view->setRootIsDecorated(true);
  view->setModel(model);
  view->setItemDelegate(delegate);
  view->header()->setStretchLastSection(true);
  view->header()->setDefaultSectionSize(120);
  view->header()->setMaximumHeight(20);
  // Also removes the columns and header labels, so those are set after it. The view already has
  // the model by now, as the spanning and expanding at the end require.
  model->clear();
  model->setColumnCount(2);
  model->setHorizontalHeaderLabels({tr("property"), tr("value")});
  struct Row {
    int group;
    const char* name;
    int code;
    bool check;
  };
  const QStringList groups{tr("Signal"), tr("Slope criterion"), tr("Refractory period"),
                           tr("Sample window")};
  // The order within a group sets the child row: "Window size [s]" is row 0 of its group and
  // "Window start [s]" row 1. writeValues and OnItemChanged address the cells by these numbers, so
  // moving a line here means changing both.
  const Row rows[] = {
      {SignalGroup, "Invert", 1, true},           {SignalGroup, "Differentiation", 2, true},
      {SlopeGroup, "Width [s]", 3, false},        {SlopeGroup, "Height", 4, false},
      {RefractoryGroup, "Width [s]", 5, false},   {WindowGroup, "Window size [s]", 6, false},
      {WindowGroup, "Window start [s]", 7, false}};
  QList<QStandardItem*> groupItems;
  for (const QString& g : groups) {
    groupItems.append(groupItem(g));
    model->appendRow(groupItems.back());
  }
  for (const Row& r : rows) {
    auto* name = new QStandardItem(tr(r.name));
    name->setEditable(false);
    name->setSizeHint(QSize(100, 17));
    name->setData(0, Qt::UserRole);
    auto* value = new QStandardItem;
    value->setEditable(true);
    value->setSizeHint(QSize(50, 17));
    value->setData(r.code, Qt::UserRole);
    if (r.check) {
      value->setCheckable(true);
      value->setCheckState(Qt::Unchecked);
    } else {
      // Stored as a number, not as text, the form in which writeValues sets it and OnItemChanged
      // reads it.
      value->setData(0.0, Qt::EditRole);
    }
    groupItems[r.group]->appendRow({name, value});
  }
  for (int g = 0; g < groupItems.size(); ++g) {
    view->setFirstColumnSpanned(g, QModelIndex(), true);
    view->expand(model->index(g, 0));
  }
  QVornaWidgets::fitNameColumn(view, 120, 70);
  view->header()->resizeSection(1, 50);
  view->setStyleSheet(QVornaWidgets::waveDetTreeStyleSheet());
}

// Null for a group or row that does not exist. writeValues uses the result untested and so depends
// on the tree having all seven value rows.
QStandardItem* QVornaRWaveDetectionDialog::valueItem(int group, int row) const {
  QStandardItem* g = model->item(group);
  return g ? g->child(row, 1) : nullptr;
}

int QVornaRWaveDetectionDialog::exec() { return execWithStoredGeometry(*this, geometryKey()); }

// Length of the copied ECG in seconds: 30000 samples at 500 Hz give 60. Without a sampling rate it
// is 0, which avoids the division.
double QVornaRWaveDetectionDialog::duration() const {
  return fs > 0.0 ? static_cast<double>(ecg.n_elem) / fs : 0.0;
}

// Copies the settings into the tree with the handler muted; otherwise each write would start a new
// preview from a half-written tree. The former state of `ready` is put back, not simply true,
// because this also runs before the dialog opens.
void QVornaRWaveDetectionDialog::writeValues() {
  const bool wasReady = ready;
  ready = false;
  valueItem(SignalGroup, 0)->setCheckState(settings.invert ? Qt::Checked : Qt::Unchecked);
  valueItem(SignalGroup, 1)->setCheckState(settings.differentiate ? Qt::Checked : Qt::Unchecked);
  valueItem(SlopeGroup, 0)->setData(settings.slopeWidth, Qt::EditRole);
  valueItem(SlopeGroup, 1)->setData(settings.slopeHeight, Qt::EditRole);
  valueItem(RefractoryGroup, 0)->setData(settings.refractoryPeriod, Qt::EditRole);
  valueItem(WindowGroup, 0)->setData(settings.windowSize, Qt::EditRole);
  valueItem(WindowGroup, 1)->setData(settings.windowStart, Qt::EditRole);
  ready = wasReady;
}

RWaveDetectionReply QVornaRWaveDetectionDialog::execForAnalysis() {
  RWaveDetectionReply reply;
  reply.canceled = false;
  // Drops the previous opening's signal, so that a missing document or data set gives an empty ECG
  // and not an old one.
  ecg.reset();
  fs = 0.0;
  if (links.doc) {
    // The data set the ECG job works on; the thread waits while the dialog runs, but the view
    // may read the document too.
    int index = 0;
    // Without a thread, or with an index of 0 or less, the first data set is used.
    if (links.analysisThread && links.analysisThread->selection.dataSetIndex > 0)
      index = links.analysisThread->selection.dataSetIndex;
    // Held only to the end of this block: the signal is copied, and the lock is gone before the
    // modal loop starts, so others can take the mutex while the dialog is open.
    QMutexLocker lock(&links.doc->documentMutex);
    const vornaData::vornaDataSet* ds = links.doc->dataSets.value(index, nullptr);
    if (ds && !ds->dataTraces.empty() && ds->dataTraces.front()) {
      ecg = ds->dataTraces.front()->Data;
      fs = ds->dataTraces.front()->SampleRate;
    }
  }
  settings.windowStart = 10.0;
  settings.windowSize = 6.0;
  // previewDetection clears `reset`, so later openings keep the two signal options, including
  // those left by a cancelled run.
  if (reset) {
    settings.invert = settings.differentiate = false;
  }
  axes->clear();
  axes->setXLabel(tr("time [s]"));
  axes->titleFont = QFont(QStringLiteral("Sans Serif"), 10, QFont::Normal);
  axes->labelFont = QFont(QStringLiteral("Sans Serif"), 8, QFont::Normal);
  axes->setHideGrid(0);
  axes->setHideBackground(0);
  axes->setHideXAxis(0);
  axes->setHideYAxis(0);
  axes->setHideXTicks(0);
  axes->setHideYTicks(0);
  axes->setHideXTickLabels(0);
  axes->setHideYTickLabels(0);
  axes->setHideXLabel(0);
  axes->setHideTitle(0);
  axes->setHideFrame(0);
  axes->setHideYLabel(1);
  axes->setHideLegend(1);
  axes->setXLimManual(0);
  axes->setYLimManual(0);
  // The order is fixed, as applyPreviewToAxes addresses lines by number: 0 is the signal, 1 the
  // base, 2 the threshold, 3 the slope box and 4 the refractory period. The R-wave markers start
  // at 5.
  axes->addLine(lineOf(QColor(QStringLiteral("midnightblue")), Qt::SolidLine, 0));
  axes->addLine(lineOf(kGuideRed, Qt::DotLine, 0));
  axes->addLine(lineOf(kGuideRed, Qt::DotLine, 0));
  axes->addLine(lineOf(kGuideRed, Qt::SolidLine, 2));
  axes->addLine(lineOf(kGreen, Qt::SolidLine, 3, true));
  // Needs the five lines above, and comes before writeValues because it may still give the
  // settings their starting values.
  previewDetection();
  writeValues();
  axes->invalidate();
  Q_EMIT axes->axesChanged();

  // From here on a changed item counts as the user's edit.
  ready = true;
  // The timer can fire only when exec() runs its event loop, so this redraw happens after the
  // dialog has been opened.
  redrawTimer->start(200);
  if (exec() == QDialog::Accepted) {
    reply.differentiate = settings.differentiate;
    reply.invert = settings.invert;
    reply.slopeWidth = settings.slopeWidth;
    reply.slopeHeight = settings.slopeHeight;
    reply.refractoryPeriod = settings.refractoryPeriod;
    reply.canceled = false;
  } else {
    // A cancelled reply carries -1 for the three numbers, besides the flag. The settings
    // themselves are not rolled back, and the next opening starts from them.
    reply.differentiate = reply.invert = false;
    reply.slopeWidth = reply.slopeHeight = reply.refractoryPeriod = -1.0;
    reply.canceled = true;
  }
  ready = false;
  return reply;
}

void QVornaRWaveDetectionDialog::previewDetection() {
  preview = previewRWaves(ecg, fs, settings);
  // The starting slope height is derived from a preview, so one has to be computed first, with
  // whatever values are set. `reset` is cleared in the same step, so ordinary edits afterwards
  // keep the user's numbers.
  if (reset) {
    settings.refractoryPeriod = 0.35;
    settings.slopeHeight = startingSlopeHeight(preview);
    settings.slopeWidth = 0.0375;
    reset = false;
    // The starting values change the search: run it again with them.
    preview = previewRWaves(ecg, fs, settings);
    // Runs with the handler muted, since this method may itself have been called by OnItemChanged.
    writeValues();
  }
  applyPreviewToAxes();
}

void QVornaRWaveDetectionDialog::applyPreviewToAxes() {
  axes->setLineData(0, preview.time, preview.signal);
  const PreviewLine* guides[] = {&preview.base, &preview.threshold, &preview.slopeBox,
                                 &preview.refractory};
  for (int i = 0; i < 4; ++i)
    axes->setLineData(i + 1, guides[i]->x, guides[i]->y);
  axes->setTitle(QString::number(preview.positions.size()) + tr(" R-waves found. Detection ok?"));
  axes->removeLinesFrom(5);
  axes->removeTextsFrom(0);
  int number = 1;
  for (const int p : preview.positions) {
    // Positions are sample numbers counted from the window's start. With the window at 10 s and
    // 500 Hz, position 250 is drawn at 10.5 s.
    const double t = settings.windowStart + p / fs;
    axes->addLine(QVornaPlot::QVornaAxesLine(
        Vector_d{t, t}, Vector_d{preview.minimum, preview.maximum}, kGrey, Qt::SolidLine, 0, false,
        0, 5, kGrey, false, QString(), 1));
    axes->text(t, preview.maximum, QString::number(number++));
  }
}

void QVornaRWaveDetectionDialog::OnOK() { accept(); }
void QVornaRWaveDetectionDialog::OnCancel() { reject(); }

void QVornaRWaveDetectionDialog::OnItemChanged(QStandardItem* item) {
  // Heading rows have no parent item and are left out here, as is every change made while `ready`
  // is false.
  if (!ready || !item || !item->parent())
    return;
  const int group = item->parent()->row();
  const int row = item->row();
  const double value = item->data(Qt::EditRole).toDouble();
  const double total = duration();
  if (group == SignalGroup) {
    const bool checked = item->checkState() == Qt::Checked;
    (row == 0 ? settings.invert : settings.differentiate) = checked;
    // Inverting or differentiating changes the signal that the slope height was fitted to, so the
    // next preview replaces all three detection values, typed ones included, with starting values.
    reset = true;
  } else if (group == SlopeGroup) {
    (row == 0 ? settings.slopeWidth : settings.slopeHeight) = value;
  } else if (group == RefractoryGroup) {
    settings.refractoryPeriod = value;
  } else if (group == WindowGroup && row == 0) {
    settings.windowSize = value;
    // With 60 s of ECG and the window starting at 10 s, a typed size of 55 would end at 65 s, so
    // 50 is written back. The nested call then passes this test, sets the axis limits and renews
    // the preview, which is why the outer call just returns.
    if (settings.windowStart + settings.windowSize > total) {
      // Written back clamped: the write runs this handler again with the value that fits. A
      // number still being typed is not rewritten under the keys; its edit's end clamps it.
      if (beingTyped(item))
        deferredItem = item;
      else
        item->setData(total - settings.windowStart, Qt::EditRole);
      return;
    }
    axes->setXLim(settings.windowStart, settings.windowStart + settings.windowSize);
  } else if (group == WindowGroup && row == 1) {
    settings.windowStart = value;
    // The same check with the size held fixed: in 60 s of ECG a 6 s window asked to start at 58 s
    // is moved to 54 s.
    if (settings.windowStart + settings.windowSize > total) {
      if (beingTyped(item))
        deferredItem = item;
      else
        item->setData(total - settings.windowSize, Qt::EditRole);
      return;
    }
    axes->setXLim(settings.windowStart, settings.windowStart + settings.windowSize);
  } else {
    return;
  }
  // Reached only with a window that passed its check; a deferred or rewritten value returns before
  // this, and the plot keeps its last preview meanwhile.
  previewDetection();
  axes->invalidate();
  Q_EMIT axes->axesChanged();
  update();
}

// While a cell is being edited, the view reports its open editor as the widget of that index;
// otherwise there is none.
bool QVornaRWaveDetectionDialog::beingTyped(const QStandardItem* item) const {
  return item && ui.rWaveDetPropView->indexWidget(item->index()) != nullptr;
}

// Runs whenever an editor closes and does nothing if no row was deferred. The pointer is emptied
// before the handler is called, because the handler may set it again. If the typing went on to a
// number that fits, the row is simply processed once more.
void QVornaRWaveDetectionDialog::settleWindowRows() {
  // The edit has ended: the row whose typed number did not fit is moved now, as when set at
  // once (the other row keeps its value).
  if (QStandardItem* item = std::exchange(deferredItem, nullptr))
    OnItemChanged(item);
}

void QVornaRWaveDetectionDialog::updateAxes() {
  previewDetection();
  ui.ecgSampleAxisWidget->update();
}

void QVornaRWaveDetectionDialog::redrawAxes() { Q_EMIT axes->axesChanged(); }

void QVornaRWaveDetectionDialog::resizeEvent(QResizeEvent* event) {
  // Each resize restarts the wait, so dragging the window's edge leads to one redraw, 50 ms after
  // the last change.
  redrawTimer->start(50);
  QDialog::resizeEvent(event);
}

} // namespace QVornaDialogs
