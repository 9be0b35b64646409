// The filter set-up the ERP/ERF, ECG and EDA engines share: the filter dialog with its invalid-
// settings prompt, the automatic designs from the study's edges, or the stored coefficients.
#include "analysis/qvornaanalysisthread.h"
#include "study/qvornadeffieldtable.h"

#include "data/datatrace.h"
#include "dialogs/designmisses.h"
#include "dialogs/storedfilterdesign.h"
#include "document/qvornadoc.h"
#include "shell/conversions.h"

namespace QVornaDataProcessing {

namespace {

// One setting of a kind, e.g. group "ECG", kind "LowPass", suffix "Num": ECG_FilterLowPassNum.
QVariant setting(const QVornaData::QVornaDef& def, const QString& group, const QString& kind,
                 const char* suffix) {
  const QString key = group + QStringLiteral("_Filter") + kind + QLatin1String(suffix);
  const QVornaData::QVornaDefFieldEntry* entry = QVornaData::findFieldEntry(group, key);
  return entry ? entry->getter(&def) : QVariant();
}

bool isBand(const QString& kind) {
  return kind == QLatin1String("StopBand") || kind == QLatin1String("PassBand");
}

} // namespace

QString QVornaAnalysisThread::setUpFilters(const FilterSetup& setup, double sampleRate) {
  const QVornaData::QVornaDef& def = studyDefinition;
  QStringList enabled;
  for (const QString& kind : setup.kinds)
    if (setting(def, setup.group, kind, "Status").toBool())
      enabled << kind;

  if (!setting(def, setup.group, QString(), "PromptForSettingsStatus").toBool()) {
    appendLog({tr("using predefined filter configuration. ")});
    QList<QVornaFilterSet> designs;
    for (const QString& kind : enabled) {
      const QVornaDialogs::StoredFilter stored =
          QVornaDialogs::readStoredFilter(def, setup.group, kind);
      const QString refused =
          QVornaDialogs::coefficientRefusal(setup.group, kind, stored.num, stored.den);
      if (!refused.isEmpty())
        return refused;
      const bool complete = QVornaDialogs::storedFilterComplete(stored);
      // Through the design's own sections, at the rate it was made for; a filter switched on
      // without coefficients (its page's configure button never pressed) as its filter dialog
      // would design it, at the data's rate: every page stores the edges, ripples, family and
      // order setting that take.
      QVornaDialogs::AppliedFilter applied =
          complete ? QVornaDialogs::applicableFilter(stored, sampleRate)
                   : QVornaDialogs::undesignedFilter(stored, setup.group, kind, sampleRate);
      if (!applied.error.isEmpty())
        return applied.error;
      if (!complete)
        appendLog({applied.note.toHtmlEscaped()});
      // A design short of what its settings ask (a fixed order) is applied as the study keeps
      // it; the log says what it misses, as the design dialog said.
      if (const QString shortfall =
              QVornaDialogs::shortfallNote(applied.design, stored, sampleRate);
          !shortfall.isEmpty())
        appendLog({shortfall.toHtmlEscaped()});
      designs.append(std::move(applied.design));
    }
    logDesignNotes(designs);
    filterDesigns = designs;
    *setup.dialogCanceled = false;
    return {};
  }

  appendLog({tr("prompting for filter configuration ... ")});
  postGuiTask(setup.dialogTask);
  for (;;) {
    // The dialog's hand-over is the user's choice, not the study's: a filter left unticked is
    // not in it and raises no question; a ticked one whose settings design nothing comes as
    // "INVALID", and one whose stored coefficients hold a word that is no number is asked about
    // too. Every design is tested, the last one too.
    bool invalid = false;
    for (const QVornaFilterSet& design : filterDesigns) {
      if (design.typeStr == QLatin1String("INVALID"))
        invalid = true;
      if (design.kind.isEmpty())
        continue;
      const QVornaDialogs::StoredFilter stored =
          QVornaDialogs::readStoredFilter(def, setup.group, design.kind);
      const QString refused =
          QVornaDialogs::coefficientRefusal(setup.group, design.kind, stored.num, stored.den);
      if (!refused.isEmpty()) {
        invalid = true;
        // The prompt says only that something is wrong: the log says what.
        appendLog({refused.toHtmlEscaped()});
      }
    }
    if (!invalid) {
      logDesignNotes(filterDesigns);
      return {};
    }

    QString reply;
    postGuiTask(
        QStringLiteral("FilterAutoConfigurePrompt"),
        [&] {
          *taskText = tr("Invalid filter settings found.");
          taskReply->clear();
        },
        [&] { reply = *taskReply; });
    if (reply == QLatin1String("AutoConfigure"))
      break;
    if (reply != QLatin1String("Manual"))
      return tr("Analysis cancelled by user.");
    // The dialog again, and its new hand-over tested anew.
    postGuiTask(setup.dialogTask);
  }

  // Only the kinds the user left ticked are designed: one switched off in the dialog stays off.
  QStringList chosen;
  for (const QString& kind : setup.kinds)
    for (const QVornaFilterSet& design : filterDesigns)
      if (design.kind == kind && !chosen.contains(kind))
        chosen << kind;
  appendLog({tr("auto-configuring filters... ")});
  filterDesigns.clear();
  for (const QString& kind : chosen) {
    const QString family = setting(def, setup.group, kind, "Type").toString();
    const double rPass = setting(def, setup.group, kind, "RPass").toDouble();
    const double rStop = setting(def, setup.group, kind, "RStop").toDouble();
    // The order setting as the dialogs and the batch design it: a fixed order stays.
    const QVornaDialogs::StoredFilter stored =
        QVornaDialogs::readStoredFilter(def, setup.group, kind);
    const bool iir =
        family == QLatin1String("butterworth (IIR)") || family == QLatin1String("elliptic (IIR)");
    const int fixedOrder = iir && stored.autoOrder ? 0 : stored.order;
    bool designed;
    if (isBand(kind)) {
      designed = autoConfigureBandFilter(
          kind, sampleRate,
          arma::Col<double>{setting(def, setup.group, kind, "F1Pass").toDouble(),
                            setting(def, setup.group, kind, "F2Pass").toDouble()},
          arma::Col<double>{setting(def, setup.group, kind, "F1Stop").toDouble(),
                            setting(def, setup.group, kind, "F2Stop").toDouble()},
          rPass, rStop, family, fixedOrder);
    } else {
      designed = autoConfigurePassFilter(
          kind, sampleRate, setting(def, setup.group, kind, "FPass").toDouble(),
          setting(def, setup.group, kind, "FStop").toDouble(), rPass, rStop, family, fixedOrder);
    }
    if (!designed) {
      appendLog({setup.autoFailedLog});
      return setup.autoFailedResult;
    }
    // A fixed order the study keeps may design short of its edges: the log says what it
    // misses, as the design dialog and the predefined set-up do.
    if (const QString shortfall =
            QVornaDialogs::shortfallNote(filterDesigns.last(), stored, sampleRate);
        !shortfall.isEmpty())
      appendLog({shortfall.toHtmlEscaped()});
  }
  appendLog({setup.autoDoneLog});
  *setup.dialogCanceled = false;
  return {};
}

void QVornaAnalysisThread::logDesignNotes(const QList<QVornaFilterSet>& designs) {
  for (const QVornaFilterSet& design : designs)
    if (!design.note.isEmpty())
      appendLog({design.note.toHtmlEscaped()});
}

bool QVornaAnalysisThread::applyFilterDesigns(vornaData::vornaDataTrace* trace,
                                              bool* stopRequested) {
  QStringList descriptions;
  for (const QVornaFilterSet& design : filterDesigns)
    descriptions << design.typeStr;
  appendLog({tr("filtering ( ") + descriptions.join(QStringLiteral(", ")) + tr(" ) ...")});
  for (const QVornaFilterSet& design : filterDesigns) {
    arma::Col<double> filtered = design.filtered(trace->Data);
    {
      QMutexLocker lock(&document->documentMutex);
      trace->Data = std::move(filtered);
      trace->DataCalc = trace->Data;
    }
    if (engineStopPoint(stopRequested))
      return false;
  }
  return true;
}

bool QVornaAnalysisThread::engineStopPoint(bool* stopRequested) {
  checkPause();
  Q_EMIT progress();
  if (!stopPressed())
    return false;
  *stopRequested = true;
  return true;
}

} // namespace QVornaDataProcessing
