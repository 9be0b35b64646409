// The EEG view's trial selector: stepping through the trials of epoched data, loading the chosen
// trial into every data set, marking channels bad or good, and the histograms of the trial
// parameters on the selector's parameter page.
#include "views/qvornaeegview.h"

#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesview.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/logcategory.h"
#include "shell/names.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/drimsapproximation.h"
#include "formats/drimsheader.h"
#include "formats/egisheader.h"
#include "formats/egissessionfile.h"
#include "stats/descriptive/histograms.h"
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <optional>

namespace QVornaMainWindow {

namespace {

// Bars of the parameter histograms.
constexpr int kHistogramBins = 50;

// The trial count of a data set's epoch header for the data format; none when the data set has
// no such header (it then does not take part in the maximum).
std::optional<int> headerTrialCount(const vornaData::vornaDataSet& ds, int format) {
  if (format == QVorna::EGI || format == QVorna::BDF) {
    // The trials of every category, numbered in file order.
    if (ds.egisHeader && !ds.egisHeader->categoryTrialCounts.empty())
      return vornaFileTypes::EgisSessionTrialCount(*ds.egisHeader);
  } else if (format == QVorna::DRIMS) {
    // With no header for the format, control falls through to nullopt, so resetTrialSelector
    // passes over this data set instead of counting it as one with zero trials.
    if (ds.drimsAppHeader)
      return ds.drimsAppHeader->NTrials;
  }
  return std::nullopt;
}

// The trace of channel c of the document's first data set, or null.
vornaData::vornaDataTrace* firstTrace(QVornaDoc* doc, qsizetype c) {
  vornaData::vornaDataSet* ds = firstDataSet(doc);
  // The index is checked here for every caller. On null, setTrialArtefactFlags ends its loop and
  // defineChannelExcluded only repaints.
  if (!ds || c < 0 || size_t(c) >= ds->dataTraces.size())
    return nullptr;
  return ds->dataTraces[size_t(c)];
}

} // namespace

// Takes the largest count among the data sets: with 40 and 60 trials the combo offers 1 to 60.
// Only the controls are reset here; no trial is loaded.
void QVornaEEGView::resetTrialSelector() {
  trialCount = 0;
  const int format = mainWindow ? mainWindow->currentDataFormat() : -1;
  if (document)
    for (const vornaData::vornaDataSet* ds : std::as_const(document->dataSets))
      if (ds)
        if (const std::optional<int> n = headerTrialCount(*ds, format))
          trialCount = std::max(trialCount, *n);
  if (!trialSelect)
    return;
  QVornaWidgets::QVornaTrialSelect& t = *trialSelect;
  {
    // Clearing and filling change the combo's current index. Unblocked, a slot connected to that
    // change would run against a half-filled list.
    const QSignalBlocker block(t.ui.currentTrialCombo);
    t.ui.currentTrialCombo->clear();
    for (int i = 1; i <= trialCount; ++i)
      t.ui.currentTrialCombo->addItem(QString::number(i));
    // With no trials the combo is empty and its index stays -1.
    t.ui.currentTrialCombo->setCurrentIndex(0);
  }
  t.ui.previousTrialButton->setEnabled(false);
  t.ui.nextTrialButton->setEnabled(true);
  if (mainWindow)
    mainWindow->setActionCheck(QStringLiteral("ShowTrials"), true, false);
  {
    // Blocked for the same reason. The histograms are not recomputed here and keep their bars
    // until updateTrialSelector runs.
    const QSignalBlocker block(t.ui.parameterCombo);
    t.ui.parameterCombo->setCurrentIndex(0);
  }
  t.ui.previousParameterButton->setEnabled(false);
  t.ui.nextParameterButton->setEnabled(true);
}

// Fills the channel and global panels with histograms of the selected parameter and sets the
// navigator's axis ranges to match. The early returns all come before the first write, so the old
// bars and ranges stay consistent with each other.
void QVornaEEGView::updateTrialSelector() {
  vornaData::vornaDataSet* first = firstDataSet(document);
  if (!first || first->autoEditMats.empty() || !trialSelect)
    return;
  // The properties view's active signal; none selected counts as the first.
  int active = 0;
  const QVornaDockWidgets::QVornaPropertiesView* properties =
      labelBox ? labelBox->links.propertiesView.data() : nullptr;
  if (properties && properties->activeSignalCombo)
    active = std::max(0, properties->activeSignalCombo->currentIndex());
  // The index comes from a combo box, so it may lie beyond the list; value() then gives null and
  // the method returns.
  vornaData::vornaDataSet* ds = document->dataSets.value(active, nullptr);
  if (!ds || ds->autoEditMats.empty())
    return;
  const int p = trialSelect->ui.parameterCombo->currentIndex();
  // A parameter the data set does not hold, or fewer channel rows than panels: nothing changes.
  if (p < 0 || size_t(p) >= ds->autoEditMats.size())
    return;
  // One matrix per parameter, with one row per channel. Rows beyond the number of panels are
  // allowed, but they enter neither the channel bars nor the pooled ones.
  const arma::Mat<double>& m = ds->autoEditMats[size_t(p)];
  if (m.n_elem == 0 || m.n_rows < arma::uword(channelAxes.size()))
    return;
  const double lo = m.min();
  // Four times the median of the column medians, so that a few extreme values do not stretch the
  // axis. Column medians of 2, 3 and 10 give 3, and so a cap of 12.
  const double cap = 4.0 * arma::median(arma::median(m, 0).t());
  const QColor colour =
      navigator && active < navigator->dataSetPens.size() && navigator->dataSetPens[active]
          ? navigator->dataSetPens[active]->color()
          : QColor(Qt::blue);
  const auto setBars = [&](QVornaEEGViewBarSet& bars, const arma::vec& centres,
                           const arma::vec& counts, double width) {
    bars.x = centres;
    bars.heights = counts;
    // The colour list is sized only on first use, but every entry is overwritten below, so
    // choosing another active signal recolours bars that already exist.
    if (bars.colours.isEmpty())
      bars.colours = QList<QColor>(qsizetype(centres.n_elem), QColor(Qt::blue));
    for (QColor& c : bars.colours)
      c = colour;
    bars.widths = arma::vec(centres.n_elem, arma::fill::value(width));
  };
  arma::vec pooledValues;
  arma::vec pooledCounts;
  for (int i = 0; i < channelAxes.size(); ++i) {
    const arma::vec x = m.row(arma::uword(i)).t();
    pooledValues = arma::join_cols(pooledValues, x);
    double binWidth = 0.0;
    arma::vec centres;
    // All channels share lo, cap and the bin count, so their bars can be compared under the single
    // x range given to the navigator.
    const arma::vec counts = vornaMath::hist(&binWidth, &centres, x, kHistogramBins, lo, cap);
    // The joined counts serve only to find the tallest bar of any channel for the common y axis.
    pooledCounts = arma::join_cols(pooledCounts, counts);
    setBars(channelAxes[i].bars, centres, counts, binWidth);
  }
  double binWidth = 0.0;
  arma::vec globalCentres;
  const arma::vec globalCounts =
      vornaMath::hist(&binWidth, &globalCentres, pooledValues, kHistogramBins, lo, cap);
  if (globalPowerAxes)
    setBars(globalPowerAxes->bars, globalCentres, globalCounts, binWidth);
  if (globalPowerBox)
    setBars(globalPowerBox->gpAxes.bars, globalCentres, globalCounts, binWidth);
  // The count axes start at zero: from the smallest count, the bars would stand below their
  // panel, cut by it, the lowest ones with no height left.
  if (navigator) {
    navigator->channelMatrixXMin = lo;
    navigator->channelMatrixXMax = cap;
    // Without channel panels the vector is empty, and Armadillo's max() raises an error on an
    // empty vector.
    if (pooledCounts.n_elem > 0) {
      navigator->channelMatrixYMin = 0.0;
      navigator->channelMatrixYMax = pooledCounts.max();
    }
    navigator->globalMatrixXMin = lo;
    navigator->globalMatrixXMax = cap;
    // The pooled histogram needs its own y maximum, as its counts add up over channels: 32
    // channels with 10 values each in one bin give 320 there, but only 10 in a channel panel.
    if (globalCounts.n_elem > 0) {
      navigator->globalMatrixYMin = 0.0;
      navigator->globalMatrixYMax = globalCounts.max();
    }
  }
}

// Takes the combo's zero-based index: with five trials, index 4 disables the next button. An empty
// combo gives -1 and a count of 0, which disables both. The caller must have checked trialSelect.
void QVornaEEGView::updateTrialButtons(int i) {
  trialSelect->ui.previousTrialButton->setEnabled(i > 0);
  trialSelect->ui.nextTrialButton->setEnabled(i < trialCount - 1);
}

void QVornaEEGView::OnCurrentTrialChanged(int) {
  if (!trialSelect)
    return;
  updateTrialButtons(trialSelect->ui.currentTrialCombo->currentIndex());
  showSelectedTrial();
}

void QVornaEEGView::OnPreviousTrial() {
  if (!trialSelect)
    return;
  const int j = trialSelect->ui.currentTrialCombo->currentIndex();
  if (j > 0) {
    trialSelect->ui.currentTrialCombo->setCurrentIndex(j - 1);
    updateTrialButtons(j - 1);
  }
  showSelectedTrial();
}

void QVornaEEGView::OnNextTrial() {
  if (!trialSelect)
    return;
  const int j = trialSelect->ui.currentTrialCombo->currentIndex();
  // The limit is trialCount, which resetTrialSelector keeps equal to the number of combo entries.
  if (j < trialCount - 1) {
    trialSelect->ui.currentTrialCombo->setCurrentIndex(j + 1);
    updateTrialButtons(j + 1);
  }
  showSelectedTrial();
}

// Loads the combo's trial into every data set, or into none. It returns false for the average
// view, without a main window or selector, and when a trial fails. For a format other than the
// three tested below it reads nothing, refreshes the view and returns true.
bool QVornaEEGView::showSelectedTrial() {
  if (!mainWindow || !trialSelect || mainWindow->currentAnalysisType() == QVorna::VIEWAVERAGE)
    return false;
  // The mapper is off while the matrices are exchanged. Its earlier state is kept so that it comes
  // back only if it was on, after a failed read too.
  const bool mapperWasActive = mainWindow->isActionChecked(QStringLiteral("ActivateMapper"));
  mainWindow->setActionCheck(QStringLiteral("ActivateMapper"), false, true);
  // The combo counts from 0 and the file readers are given numbers from 1, so index 0 asks for
  // trial 1.
  const int t = trialSelect->ui.currentTrialCombo->currentIndex() + 1;
  const int format = mainWindow->currentDataFormat();
  bool ok = true;
  if (document && (format == QVorna::EGI || format == QVorna::BDF || format == QVorna::DRIMS)) {
    // Every data set's trial is read before any is replaced, so that a failure leaves them all
    // showing the previous trial.
    QList<arma::mat> trials;
    for (vornaData::vornaDataSet* ds : std::as_const(document->dataSets)) {
      arma::mat trial;
      if (ds && format == QVorna::DRIMS && ds->drimsAppHeader)
        trial = vornaFileTypes::ReadDrimsAppTrial(*ds->drimsAppHeader, t);
      else if (ds && format != QVorna::DRIMS && ds->egisHeader)
        trial = vornaFileTypes::ReadEgisSessionTrial(*ds->egisHeader, t);
      // The matrix stays empty when the data set or its header is missing, so that case fails here
      // as well. One row per trace is required.
      const bool fits = ds && trial.n_elem > 0 && trial.n_rows == ds->dataTraces.size();
      if (!fits) {
        qCWarning(logCategory()) << "trial" << t << "of data set"
                                 << (ds ? ds->fileName.toQString() : QString())
                                 << "cannot be read or does not fit its channels";
        ok = false;
        break;
      }
      // Appended in the order of the data sets, so trials[i] belongs to dataSets[i] below. As ok
      // requires every entry to have passed the test above, none of those pointers is null.
      trials.append(std::move(trial));
    }
    // The traces may be replaced: the levels' thread stops reading them first.
    if (ok)
      stopBuildingTraceLevels();
    if (ok)
      for (qsizetype i = 0; i < trials.size(); ++i) {
        vornaData::vornaDataSet* ds = document->dataSets[i];
        ds->avgMat = std::move(trials[i]);
        // Must follow the assignment, since the traces are to reflect the new matrix.
        ds->updateDataTraces();
      }
  }
  if (ok) {
    if (navigator)
      navigator->refreshBaseline();
    axesArranged = true;
    hasData = true;
  }
  refreshPixmap(nullptr, false);
  if (navigator)
    navigator->update();
  if (mapperWasActive) {
    mainWindow->toolActivateMapper();
    mainWindow->setActionCheck(QStringLiteral("ActivateMapper"), true, true);
  }
  if (!ok && logger)
    logger->appendText(tr("Trial %1 cannot be read; the view keeps the trial it showed.").arg(t),
                       false);
  return ok;
}

// Here trial is the zero-based combo index, not the number from 1 that the readers get. A set bit
// means the channel passed that set's test.
void QVornaEEGView::setTrialArtefactFlags(int trial, const std::array<QBitArray, 6>& sets) {
  if (trialSelect) {
    trialSelect->ui.currentTrialCombo->setCurrentIndex(trial);
    updateTrialButtons(trialSelect->ui.currentTrialCombo->currentIndex());
  }
  // The trial is loaded before the flags are written, because loading updates the traces that
  // carry them.
  showSelectedTrial();
  for (qsizetype i = 0; i < channelAxes.size(); ++i) {
    vornaData::vornaDataTrace* trace = firstTrace(document, i);
    if (!trace)
      break;
    // Bit k stands for a failure in set k: a channel failing sets 0 and 2 gets 1 + 4 = 5, and one
    // passing all six gets 0, the value that also marks a channel good by hand.
    int flags = 0;
    // A set without a bit for the channel counts as failed.
    for (int k = 0; k < 6; ++k)
      if (i >= sets[size_t(k)].size() || !sets[size_t(k)].testBit(i))
        flags |= 1 << k;
    trace->Excluded = flags;
  }
  refreshPixmap(nullptr, false);
}

void QVornaEEGView::OnContextDefineAsBad() { defineChannelExcluded(1); }

void QVornaEEGView::OnContextDefineAsGood() { defineChannelExcluded(0); }

// Replaces the whole flag value, so a channel holding 5 that is marked bad ends with 1 and loses
// the record of which sets failed. Only the first data set's trace is changed.
void QVornaEEGView::defineChannelExcluded(int excluded) {
  vornaData::vornaDataTrace* trace = firstTrace(document, contextChannel);
  if (trace && trace->Excluded != excluded) {
    trace->Excluded = excluded;
    // The mark is work of the user's: a saved workspace or the next stage keeps it.
    if (links.mainWindow) {
      // Named as the context menu names it.
      QString name = channelLabels->value(int(contextChannel));
      // A trace was found, so contextChannel is not negative and the cast keeps its value.
      if (name.isEmpty() && size_t(contextChannel) < document->sensorConfig.SensorNames.size())
        name = document->sensorConfig.SensorNames[size_t(contextChannel)].toQString();
      links.mainWindow->noteChannelMark(name.trimmed(), excluded != 0);
    }
  }
  refreshPixmap(nullptr, false);
}

void QVornaEEGView::updateParameterButtons() {
  const int i = trialSelect->ui.parameterCombo->currentIndex();
  // The parameters have indices 0 to 3; OnNextParameter stops at the same limit.
  trialSelect->ui.nextParameterButton->setEnabled(i != 3);
  trialSelect->ui.previousParameterButton->setEnabled(i != 0);
}

// The order matters: updateTrialSelector writes the axis ranges into the navigator before its
// scales are updated, and the repaint comes last.
void QVornaEEGView::recomputeTrialParameters() {
  updateTrialSelector();
  if (navigator)
    navigator->updateScalesAndOverview();
  refreshPixmap(nullptr, false);
}

void QVornaEEGView::OnNextParameter() {
  if (!trialSelect)
    return;
  QComboBox* combo = trialSelect->ui.parameterCombo;
  if (combo->currentIndex() < 3) {
    // Keeps a slot on the combo's index change from repeating the work that the two calls below do
    // once.
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(combo->currentIndex() + 1);
  }
  updateParameterButtons();
  recomputeTrialParameters();
}

void QVornaEEGView::OnPreviousParameter() {
  if (!trialSelect)
    return;
  QComboBox* combo = trialSelect->ui.parameterCombo;
  if (combo->currentIndex() > 0) {
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(combo->currentIndex() - 1);
  }
  updateParameterButtons();
  recomputeTrialParameters();
}

void QVornaEEGView::OnCurrentParameterChanged(int) {
  if (!trialSelect)
    return;
  updateParameterButtons();
  recomputeTrialParameters();
}

void QVornaEEGView::OnShowAEM(bool checked) {
  if (!checked)
    return;
  // This also makes movesShownPoints return false, so the scroll bar and time boxes no longer move
  // the time window while histograms are shown.
  showingArtefactMatrix = true;
  // Stays false until the bars, the scales and the axes' types have all been switched, and is set
  // again just before the repaint.
  hasData = false;
  if (trialSelect && trialSelect->ui.showTrialDataStack)
    trialSelect->ui.showTrialDataStack->setCurrentIndex(1);
  updateTrialSelector();
  if (navigator)
    navigator->updateScalesAndOverview();
  for (QVornaEEGViewAxes& axes : channelAxes)
    axes.type = QVornaEEGViewAxes::ChannelArtefactMatrix;
  if (globalPowerAxes)
    globalPowerAxes->type = QVornaEEGViewAxes::GlobalPowerArtefactMatrix;
  if (globalPowerBox)
    globalPowerBox->gpAxes.type = QVornaEEGViewAxes::GlobalPowerArtefactMatrix;
  hasData = true;
  refreshPixmap(nullptr, false);
}

// The counterpart of OnShowAEM. Each acts only on being checked, so the signal from the button
// being released does nothing.
void QVornaEEGView::OnShowTrials(bool checked) {
  if (!checked)
    return;
  showingArtefactMatrix = false;
  hasData = false;
  if (trialSelect && trialSelect->ui.showTrialDataStack)
    trialSelect->ui.showTrialDataStack->setCurrentIndex(0);
  updateTrialSelector();
  if (navigator)
    navigator->updateScalesAndOverview();
  for (QVornaEEGViewAxes& axes : channelAxes)
    axes.type = QVornaEEGViewAxes::Channel;
  const vornaData::vornaDataSet* first = firstDataSet(document);
  // For these two formats the global panels take the wavelet type, which renderWaveletImage draws
  // from globalWavePower. The channel panels get the plain channel type either way.
  const int gpType = first && (first->fileFormat == 15 || first->fileFormat == 16)
                         ? QVornaEEGViewAxes::GlobalPowerWavelet
                         : QVornaEEGViewAxes::GlobalPower;
  if (globalPowerAxes)
    globalPowerAxes->type = gpType;
  if (globalPowerBox)
    globalPowerBox->gpAxes.type = gpType;
  hasData = true;
  refreshPixmap(nullptr, false);
}

} // namespace QVornaMainWindow
