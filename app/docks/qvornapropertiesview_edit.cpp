// Edits in the properties tree: a changed value item is written into the record that holds the
// property (data-set visibility, the navigator's pens, the axes settings, the data traces), what
// depends on it is recomputed and the EEG view or the signal view repainted.
#include "docks/qvornapropertiesview.h"

#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/names.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsview.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "dsp/filtering/filtering.h"
#include "dsp/iir/butterworth.h"

#include <QtCore/QScopedValueRollback>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGraphicsPathItem>

#include <cmath>
#include <exception>

namespace QVornaDockWidgets {

namespace {

// Carries an edited tree item into the record behind it and redraws what depends on it.
// OnItemChanged drops the tree's own writes, reads the item's roles and hands over to
// applyDataSetItem or applySignalItem by mode. Filter rows go on to switchFilter and changeCutOff,
// which get coefficients from designFilter and then let recalculate rerun the trace and refresh
// its axes. If a filter edit is refused, the value that still holds is written back into the item
// with refilling raised, so that the correction is not taken for another edit.
QPen curvePen(const QColor& colour, int width, int style) {
  // The stored width is multiplied by ten, so a line width of 2 gives a pen 20 wide; the
  // navigator's pens below use their width unscaled.
  return QPen(QBrush(colour, Qt::SolidPattern), 10.0 * width, Qt::PenStyle(style), Qt::SquareCap,
              Qt::BevelJoin);
}

// The pen of settings s, rebuilt from its line width, style and colour name, handed to the first
// curve and marker item of its axes.
void rebuildCurvePen(QVornaPlot::QVornaGraphicsAxesSettings& s, QVornaPlot::QVornaGraphicsAxes* g) {
  // The pen is kept in the settings even when there are no axes to hand it to.
  s.curvePen = curvePen(QColor::fromString(s.curveColorName), s.curveLineWidth, s.curvePenStyle);
  if (!g)
    return;
  if (!g->curveItems.isEmpty() && g->curveItems.first())
    g->curveItems.first()->setPen(s.curvePen);
  if (!g->markerItems.isEmpty() && g->markerItems.first())
    g->markerItems.first()->setPen(s.curvePen);
}

bool checked(const QStandardItem* item) { return item->checkState() == Qt::Checked; }

} // namespace

// Without a document or logger the message is dropped, so callers need not check for either.
void QVornaPropertiesView::reportToLog(const QString& text) const {
  if (doc && doc->logger)
    doc->logger->appendText(text, false);
}

void QVornaPropertiesView::OnItemChanged(QStandardItem* item) {
  if (!item)
    return;
  const int category = item->data(CategoryRole).toInt();
  const int group = item->data(GroupRole).toInt();
  const int index = item->data(IndexRole).toInt();
  // Read at the moment of the edit, so toggling the action later does not change what an earlier
  // edit reached. Without a main window the edit stays with the active entry.
  const bool forAll = mainWindow && mainWindow->isActionChecked(QStringLiteral("SetForAll"));
  if (mode == 0) {
    if (updatesSuppressed || refilling)
      return;
    if (!activeSignalCombo || activeSignalCombo->currentIndex() == -1 || category != 0)
      return;
    applyDataSetItem(item, group, index, forAll);
    if (eegView)
      eegView->refreshPixmap(nullptr, false);
    return;
  }
  // In signal mode a suppressed change is not applied, but the view is still asked to repaint.
  if (refilling || updatesSuppressed) {
    if (graphicsView)
      graphicsView->update();
    return;
  }
  const int active = activeSignalPosition();
  if (active < 0)
    return;
  if (category == 1)
    applySignalItem(item, active, group, index, forAll);
  if (graphicsView)
    graphicsView->update();
}

// Relies on OnItemChanged having checked that the combo box exists and has a current entry. Rows
// without a branch below, such as the file name, change nothing.
void QVornaPropertiesView::applyDataSetItem(QStandardItem* item, int group, int index,
                                            bool forAll) {
  const int d = activeSignalCombo->currentIndex();
  QList<int> targets;
  const int count = doc ? int(doc->dataSets.size()) : 0;
  if (forAll)
    for (int i = 0; i < count; ++i)
      targets << i;
  else if (d < count)
    targets << d;
  // The new pen is assigned into the existing object, so pointers to it stay valid and see the
  // change.
  const auto rebuildPen = [this](int i) {
    if (!navigator || i >= navigator->dataSetPens.size() || !navigator->dataSetPens[i])
      return;
    *navigator->dataSetPens[i] =
        QPen(QBrush(navigator->dataSetColors.value(i), Qt::SolidPattern),
             navigator->dataSetLineWidths.value(i),
             Qt::PenStyle(navigator->dataSetLineStyles.value(i)), Qt::SquareCap, Qt::BevelJoin);
  };
  // The branches below write with operator[], which needs an existing element, so a data set
  // counts only if all four lists reach it.
  const auto inNavigator = [this](int i) {
    return navigator && i < navigator->dataSetLineWidths.size() &&
           i < navigator->dataSetLineStyles.size() && i < navigator->dataSetColors.size() &&
           i < navigator->dataSetColorNames.size();
  };
  if (group == 0 && index == 2) {
    for (int i : targets)
      if (vornaData::vornaDataSet* ds = doc->dataSets[i])
        ds->visible = checked(item);
  } else if (group == 1 && index == 0) {
    for (int i : targets)
      if (inNavigator(i)) {
        navigator->dataSetLineWidths[i] = item->data(Qt::DisplayRole).toInt();
        rebuildPen(i);
      }
  } else if (group == 1 && index == 1) {
    // The position in the name list is the style value: "DotLine" gives 3. Text that names no
    // style gives -1 and leaves the pens as they are.
    const int style = int(penStyleNames().indexOf(item->text()));
    if (style < 0)
      return;
    for (int i : targets)
      if (inNavigator(i)) {
        navigator->dataSetLineStyles[i] = style;
        rebuildPen(i);
      }
  } else if (group == 1 && index == 2) {
    const QColor colour = QColor::fromString(item->text());
    for (int i : targets)
      if (inNavigator(i)) {
        navigator->dataSetColorNames[i] = item->text();
        navigator->dataSetColors[i] = colour;
        rebuildPen(i);
      }
    // Item changes set off while the labels are recoloured must not count as edits. Setting the
    // flag to false afterwards is right because OnItemChanged gets here only when it was false.
    updatesSuppressed = true;
    if (labelBox)
      labelBox->updateLabelColours();
    updatesSuppressed = false;
  }
}

// Reruns the processing of trace i, then rescales and redraws its axes. The same i indexes the
// traces, the settings and the axes; a missing trace ends the call, while missing settings or axes
// just skip their step.
void QVornaPropertiesView::recalculate(int i) {
  vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr);
  vornaData::vornaDataTrace* t =
      ds && size_t(i) < ds->dataTraces.size() ? ds->dataTraces[size_t(i)] : nullptr;
  if (!t)
    return;
  // Without scales the range passed on is 0 to -1, with its end before its start.
  const double t0 = doc->graphicsScales ? doc->graphicsScales->tMin : 0.0;
  const double t1 = doc->graphicsScales ? doc->graphicsScales->tMax : -1.0;
  try {
    t->updateCalculations(t0, t1);
  } catch (const std::exception& e) {
    // A filter that cannot run is switched off, so the curve shows the signal it can compute.
    reportToLog(tr("%1: the filter cannot be applied (%2); it has been switched off.")
                    .arg(t->Name.toQString(), QString::fromUtf8(e.what())));
    // Both flags go down because the exception does not tell which of the two filters failed.
    t->LowPassActive = false;
    t->HighPassActive = false;
    // The second run may fail too, for a reason other than the filters. That exception is
    // swallowed here so that it does not leave a slot called from Qt's event loop.
    try {
      t->updateCalculations(t0, t1);
    } catch (const std::exception&) {
    }
  }
  // The order matters: the amplitude range follows from the new values, the y scale from the
  // range, and the curves are drawn with that scale.
  if (auto* s = doc->graphicsAxesSettings.value(i, nullptr))
    s->updateAmplitudeRange();
  if (graphicsView && size_t(i) < graphicsView->axesList.size()) {
    graphicsView->axesList[size_t(i)]->updateYScale();
    graphicsView->axesList[size_t(i)]->refreshCurves();
  }
}

bool QVornaPropertiesView::designFilter(vornaData::vornaDataTrace& t, bool highPass) {
  const double cutOff = highPass ? t.HighPassFrequency : t.LowPassFrequency;
  // At a rate of 500 Hz this is 250, so a cut-off of 50 is passed to the design as 0.2 and one of
  // 250 is refused. The tests below are written as negations so that NaN, for which every
  // comparison is false, is refused as well.
  const double nyquist = 0.5 * t.SampleRate;
  const QString name = t.Name.toQString();
  // Wn must lie strictly inside (0, 1): at 1 or beyond the design is meaningless.
  if (!(nyquist > 0.0) || !(cutOff > 0.0) || !(cutOff < nyquist)) {
    reportToLog(tr("%1: a cut-off of %2 Hz must lie between 0 and %3 Hz; no filter designed.")
                    .arg(name)
                    .arg(cutOff)
                    .arg(nyquist));
    return false;
  }
  // The design goes into locals, and the trace's coefficients are replaced only after all checks
  // have passed; a failure leaves the earlier pair intact.
  arma::Col<double> a;
  arma::Col<double> b;
  try {
    // The call returns b and fills a through the pointer. Both belong to one design and are stored
    // together.
    b = vornaMath::Butterworth(&a, highPass ? 6 : 10, arma::Col<double>{cutOff / nyquist},
                               highPass ? 3 : 1);
  } catch (const std::exception& e) {
    reportToLog(tr("%1: the filter design failed (%2).").arg(name, QString::fromUtf8(e.what())));
    return false;
  }
  // A high order at a low edge loses its poles to rounding; filtering would then fail.
  if (!vornaMath::PolesWithinUnitCircle(a, 1e-9)) {
    reportToLog(tr("%1: a %2 at %3 Hz is unstable at a rate of %4 Hz; no filter designed.")
                    .arg(name, highPass ? tr("high-pass") : tr("low-pass"))
                    .arg(cutOff)
                    .arg(t.SampleRate));
    return false;
  }
  (highPass ? t.HighPassB : t.LowPassB) = b;
  (highPass ? t.HighPassA : t.LowPassA) = a;
  return true;
}

void QVornaPropertiesView::switchFilter(QStandardItem* item, int active, bool highPass,
                                        bool forAll) {
  vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr);
  if (!ds || size_t(active) >= ds->dataTraces.size() || !ds->dataTraces[size_t(active)])
    return;
  // The return type bool& is spelled out so that the flag can be assigned through the call; a
  // plain lambda would return a copy.
  const auto flag = [highPass](vornaData::vornaDataTrace& t) -> bool& {
    return highPass ? t.HighPassActive : t.LowPassActive;
  };
  // Filtering needs both coefficient vectors, so one empty vector is enough to call for a design.
  const auto undesigned = [highPass](const vornaData::vornaDataTrace& t) {
    return highPass ? t.HighPassB.is_empty() || t.HighPassA.is_empty()
                    : t.LowPassB.is_empty() || t.LowPassA.is_empty();
  };
  const bool on = checked(item);
  vornaData::vornaDataTrace& activeTrace = *ds->dataTraces[size_t(active)];
  // The active trace decides: if it already has the wanted state, the call ends and the other
  // traces are left alone, even with "Set for all".
  if (flag(activeTrace) == on)
    return;
  QList<int> targets;
  if (forAll) {
    for (size_t i = 0; i < ds->dataTraces.size(); ++i)
      targets << int(i);
  } else {
    targets << active;
  }
  // In section 3 the cut-off stands one row below its switch: row 1 for the low-pass, row 3 for
  // the high-pass.
  const QStandardItem* cutOffItem = findValueItem(1, 3, highPass ? 3 : 1);
  for (int i : targets) {
    vornaData::vornaDataTrace* t = ds->dataTraces[size_t(i)];
    if (!t)
      continue;
    flag(*t) = on;
    // A trace that already has coefficients keeps its own cut-off. One without them takes the
    // cut-off shown in the tree, which belongs to the active signal.
    if (on && undesigned(*t) && cutOffItem) {
      (highPass ? t->HighPassFrequency : t->LowPassFrequency) =
          cutOffItem->data(Qt::DisplayRole).toDouble();
      // Without coefficients the flag cannot stand.
      if (!designFilter(*t, highPass))
        flag(*t) = false;
    }
  }
  // Runs for traces whose design failed too, so their curves match the flag that was taken back;
  // recalculate itself skips null entries.
  for (int i : targets)
    recalculate(i);
  // The flag can have dropped either because the design was refused or because recalculate
  // switched the filter off. The box is then set back to the real state, with refilling up so that
  // this does not call switchFilter again.
  if (flag(activeTrace) != on) {
    const QScopedValueRollback<bool> guard(refilling, true);
    item->setCheckState(flag(activeTrace) ? Qt::Checked : Qt::Unchecked);
  }
}

void QVornaPropertiesView::changeCutOff(QStandardItem* item, int active, bool highPass,
                                        bool forAll) {
  vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr);
  if (!ds || size_t(active) >= ds->dataTraces.size() || !ds->dataTraces[size_t(active)])
    return;
  const double c = item->data(Qt::DisplayRole).toDouble();
  QList<int> targets;
  if (forAll) {
    for (size_t i = 0; i < ds->dataTraces.size(); ++i)
      targets << int(i);
  } else {
    targets << active;
  }
  for (int i : targets) {
    vornaData::vornaDataTrace* t = ds->dataTraces[size_t(i)];
    if (!t)
      continue;
    double& stored = highPass ? t->HighPassFrequency : t->LowPassFrequency;
    if (stored == c) // a stored NaN never equals
      continue;
    // designFilter reads the cut-off from the trace, so the new value has to be stored before the
    // attempt and put back if it fails. At a rate of 500 Hz with 40 stored, an entry of 300
    // exceeds 250, is refused, and 40 returns.
    const double previous = stored;
    stored = c;
    if (!designFilter(*t, highPass)) {
      stored = previous;
      // A refusal concerns this trace alone: with differing sample rates, the same cut-off may
      // suit one trace and not the next.
      continue;
    }
    recalculate(i);
  }
  // A refused cut-off: the item shows the value that still holds.
  const vornaData::vornaDataTrace& t = *ds->dataTraces[size_t(active)];
  const double kept = highPass ? t.HighPassFrequency : t.LowPassFrequency;
  if (kept != c) {
    // The guard restores the flag's earlier value at the end of the block, after the corrected
    // number has been written.
    const QScopedValueRollback<bool> guard(refilling, true);
    item->setData(kept, Qt::DisplayRole);
  }
}

void QVornaPropertiesView::applySignalItem(QStandardItem* item, int active, int group, int index,
                                           bool forAll) {
  // The targets are counted from the first data set's traces, so without one nothing is applied,
  // not even to the axes settings.
  vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr);
  if (!ds)
    return;
  const int n = int(ds->dataTraces.size());
  QList<int> targets;
  if (forAll) {
    for (int i = 0; i < n; ++i)
      targets << i;
  } else {
    targets << active;
  }
  // The settings, axes and traces may differ in number; these lookups give null for a position
  // that is missing, and the branches skip it.
  const auto settings = [this](int i) { return doc->graphicsAxesSettings.value(i, nullptr); };
  const auto axes = [this](int i) -> QVornaPlot::QVornaGraphicsAxes* {
    return graphicsView && i >= 0 && size_t(i) < graphicsView->axesList.size()
               ? graphicsView->axesList[size_t(i)]
               : nullptr;
  };
  const auto trace = [ds](int i) {
    return i >= 0 && size_t(i) < ds->dataTraces.size() ? ds->dataTraces[size_t(i)] : nullptr;
  };
  const auto rescale = [&](int i) {
    if (auto* s = settings(i))
      s->updateAmplitudeRange();
    if (auto* g = axes(i)) {
      g->updateYScale();
      g->refreshCurves();
    }
  };
  switch (group) {
  case 1:
    // Checked before the loop, so that the indexOf below cannot store -1 as a pen style.
    if (index == 1 && !penStyleNames().contains(item->text()))
      return;
    for (int i : targets) {
      auto* s = settings(i);
      if (!s)
        continue;
      if (index == 0)
        s->curveLineWidth = item->data(Qt::DisplayRole).toInt();
      else if (index == 1)
        s->curvePenStyle = int(penStyleNames().indexOf(item->text()));
      else if (index == 2)
        s->curveColorName = item->text();
      // Must follow the assignment above, since the pen is rebuilt from the stored width, style
      // and colour name.
      rebuildCurvePen(*s, axes(i));
      if (index == 2) {
        // Marker outlines use the curve's pen, but their fill is a separate brush, which needs
        // renewing just for a change of colour.
        s->markerBrush = QBrush(QColor::fromString(s->curveColorName), Qt::SolidPattern);
        if (auto* g = axes(i); g && !g->markerItems.isEmpty() && g->markerItems.first())
          g->markerItems.first()->setBrush(s->markerBrush);
      }
    }
    break;
  case 2:
    if (index == 0 || index == 1) {
      for (int i : targets)
        if (auto* s = settings(i)) {
          (index == 0 ? s->yMin : s->yMax) = item->data(Qt::DisplayRole).toDouble();
          rescale(i);
        }
    } else if (index == 2) {
      // The box means "automatic", so removing the tick fixes the range and stores manualRange =
      // 1.
      const bool fixed = !checked(item);
      for (int i : targets)
        if (auto* s = settings(i)) {
          s->manualRange = fixed ? 1 : 0;
          rescale(i);
        }
      // The tree's own writes are not edits.
      const QScopedValueRollback<bool> guard(refilling, true);
      for (int limit : {0, 1})
        if (QStandardItem* l = findValueItem(1, 2, limit))
          l->setEnabled(fixed);
      // Comes after rescale, so an automatic range shows its newly computed limits. For a fixed
      // range it returns at once, and the limits already shown stay as the starting values for the
      // user.
      activeSignalIndex(false);
    }
    break;
  case 3:
    // Rows 0 and 1 are the low-pass switch and cut-off, rows 2 and 3 those of the high-pass, hence
    // the comparisons with 2 and 3.
    if (index == 0 || index == 2) {
      switchFilter(item, active, index == 2, forAll);
    } else if (index == 1 || index == 3) {
      changeCutOff(item, active, index == 3, forAll);
    } else if (index == 4) {
      for (int i : targets)
        if (auto* t = trace(i)) {
          t->Differentiate = checked(item);
          recalculate(i);
        }
    } else if (index == 5) {
      const bool spectrum = checked(item);
      for (int i : targets) {
        auto* t = trace(i);
        if (!t)
          continue;
        t->CalcSpectrum = spectrum;
        // The spectrum must be computed before the axes change domain; ticks and amplitude range
        // are renewed after that, and updateAll comes last, when all parts agree.
        recalculate(i);
        auto* g = axes(i);
        if (g)
          g->setTimeDomain(spectrum ? 0 : 1);
        if (doc->graphicsScales)
          doc->graphicsScales->updateTicks();
        if (auto* s = settings(i))
          s->updateAmplitudeRange();
        if (g) {
          // Leaving the spectrum hides the x axis, its ticks and its tick labels again, even if
          // they had been switched on in section 6.
          const int hide = spectrum ? 0 : 1; // a spectrum needs its frequency axis
          g->setHideXAxis(hide);
          g->setHideXTicks(hide);
          g->setHideXTickLabels(hide);
          g->updateAll();
        }
      }
    }
    break;
  case 4:
    // As with the pen styles, unknown text is turned away before indexOf could store -1 as the
    // shape.
    if (index == 1 && !markerTypeNames().contains(item->text()))
      return;
    for (int i : targets) {
      auto* s = settings(i);
      if (!s)
        continue;
      if (index == 0)
        s->hideMarkers = checked(item) ? 0 : 1;
      else if (index == 1)
        s->markerShape = int(markerTypeNames().indexOf(item->text()));
      else if (index == 2)
        s->markerSize = item->data(Qt::DisplayRole).toInt();
      if (auto* g = axes(i))
        g->refreshCurves();
    }
    break;
  case 5:
    // The share of the height belongs to the active signal alone, whatever "Set for all" says.
    if (index == 0 && graphicsView) {
      // A new weight affects the whole layout, so after this one change every axes takes its
      // rectangle from its settings again, once layoutAxes has run.
      if (auto* s = settings(active))
        s->heightWeight = item->data(Qt::DisplayRole).toInt();
      graphicsView->layoutAxes();
      for (size_t i = 0; i < graphicsView->axesList.size(); ++i)
        if (auto* s = settings(int(i)))
          graphicsView->axesList[i]->setRect(s->axesRect);
      // A second loop, so that redrawing starts when all rectangles are in place.
      for (QVornaPlot::QVornaGraphicsAxes* g : graphicsView->axesList)
        g->updateAll();
      graphicsView->update();
    }
    break;
  case 6: {
    // A ticked box means "show", while the setters take "hide".
    const int hide = checked(item) ? 0 : 1;
    using Setter = void (QVornaPlot::QVornaGraphicsAxes::*)(const int&);
    // Indexed by the row in section 6, so the order must match the hidden array in
    // fillSignalValues. Unticking row 2, for example, calls setHideGrid(1).
    static constexpr Setter setters[12] = {&QVornaPlot::QVornaGraphicsAxes::setHideBackground,
                                           &QVornaPlot::QVornaGraphicsAxes::setHideFrame,
                                           &QVornaPlot::QVornaGraphicsAxes::setHideGrid,
                                           &QVornaPlot::QVornaGraphicsAxes::setHideXAxis,
                                           &QVornaPlot::QVornaGraphicsAxes::setHideXLabel,
                                           &QVornaPlot::QVornaGraphicsAxes::setHideXTicks,
                                           &QVornaPlot::QVornaGraphicsAxes::setHideXTickLabels,
                                           &QVornaPlot::QVornaGraphicsAxes::setHideYAxis,
                                           &QVornaPlot::QVornaGraphicsAxes::setHideYLabel,
                                           &QVornaPlot::QVornaGraphicsAxes::setHideYTicks,
                                           &QVornaPlot::QVornaGraphicsAxes::setHideYTickLabels,
                                           &QVornaPlot::QVornaGraphicsAxes::setHideSegments};
    // Keeps a row number outside the twelve entries from indexing past the table.
    if (index < 0 || index > 11)
      return;
    for (int i : targets)
      if (auto* g = axes(i)) {
        (g->*setters[index])(hide);
        g->updateAll();
      }
    if (graphicsView)
      graphicsView->update();
    break;
  }
  default:
    break;
  }
}

} // namespace QVornaDockWidgets
