// The per-kind steps the filter dialogs share.
#include "dialogs/filterkindstate.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/designmisses.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "dialogs/storedfilterdesign.h"
#include "document/qvornadoc.h"
#include "shell/conversions.h"
#include "study/qvornadeffieldtable.h"
#include "widgets/numberentry.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <cmath>

namespace QVornaDialogs {

namespace {

bool isBand(const QString& kind) {
  return kind == QLatin1String("StopBand") || kind == QLatin1String("PassBand");
}

QVariant setting(const QVornaData::QVornaDef& def, const QString& group, const QString& prefix,
                 const char* suffix) {
  const QVornaData::QVornaDefFieldEntry* entry =
      QVornaData::findFieldEntry(group, prefix + QLatin1String(suffix));
  return entry ? entry->getter(&def) : QVariant();
}

// The edges (Hz) in the summary labels, as the number boxes show numbers: the user's locale.
void showEdges(const FilterKindWidgets& widgets, const Vector_d& pass, const Vector_d& stop) {
  const auto join = [](const Vector_d& edges) {
    QStringList shown;
    for (double edge : edges)
      shown << QVornaWidgets::shownNumber(edge);
    return shown.join(QStringLiteral("  "));
  };
  widgets.passLabel->setText(QStringLiteral("FPass: ") + join(pass));
  widgets.stopLabel->setText(QStringLiteral("FStop: ") + join(stop));
}

// The study dialog stores a filter's picture relative to the study folder, the folder of the
// definition's file; absolute and resource paths stand as they are.
QString storedPicturePath(const QVornaData::QVornaDef& def, const QString& path) {
  if (path.isEmpty() || path.startsWith(QLatin1Char(':')) || !QDir::isRelativePath(path) ||
      def.filePath.isEmpty())
    return path;
  return QDir::cleanPath(QFileInfo(def.filePath).absoluteDir().filePath(path));
}

void showNotConfigured(QLabel* graph) {
  graph->clear();
  graph->setText(QObject::tr("not configured"));
  graph->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
}

// A ticked filter without a picture of this design: the graph says where the design comes from,
// the summary beside it shows it (its order too), the tip its whole description; OK hands over
// what they show.
void showDesign(QLabel* graph, const QString& origin, const QString& description) {
  graph->clear();
  graph->setWordWrap(true);
  graph->setText(origin);
  graph->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  graph->setToolTip(description);
}

// A filter whose settings design nothing: the setting to blame beside it, the whole reason in
// the tip.
void showRefusal(QLabel* graph, const AppliedFilter& applied) {
  showNotConfigured(graph);
  if (!applied.refusedSetting.isEmpty()) {
    graph->setWordWrap(true);
    graph->setText(applied.refusedSetting);
  }
  graph->setToolTip(applied.error);
}

void disableLabels(const FilterKindWidgets& w) {
  for (QLabel* label : {w.typeLabel, w.orderLabel, w.passLabel, w.stopLabel})
    label->setEnabled(false);
}

} // namespace

bool& configuredFlag(QVornaFiltConfigDialog& dialog, const QString& kind) {
  if (kind == QLatin1String("LowPass"))
    return dialog.lowPassConfigured;
  if (kind == QLatin1String("HighPass"))
    return dialog.highPassConfigured;
  if (kind == QLatin1String("StopBand"))
    return dialog.stopBandConfigured;
  return dialog.passBandConfigured;
}

bool configureKind(QVornaFiltConfigDialog& dialog, FilterKindState& state,
                   const FilterKindWidgets& widgets, double sampleRate, int analysisType) {
  const int result = dialog.exec(state.kind, sampleRate, state.DefFreq, state.DefRip, 2048,
                                 state.Order, state.AutoOrderStatus, state.Wn, state.Type);
  if (result != QDialog::Accepted) {
    // A first configuration given up leaves nothing to hand over: the group goes off again.
    if (!configuredFlag(dialog, state.kind))
      widgets.group->setChecked(false);
    return false;
  }
  const Ui::QVornaFilterConfig& ui = dialog.ui;
  state.Num = dialog.numVec;
  state.Den = dialog.denVec;
  state.Sos = dialog.sosMat;
  state.Note.clear();
  state.Wn = dialog.wnVec;
  const double fPass = ui.FPassSpin->value(), fStop = ui.FStopSpin->value();
  const double fPass2 = ui.FPassSpin2->value(), fStop2 = ui.FStopSpin2->value();
  if (state.kind == QLatin1String("StopBand"))
    state.DefFreq = Vector_d{fPass, fStop, fStop2, fPass2};
  else if (state.kind == QLatin1String("PassBand"))
    state.DefFreq = Vector_d{fStop, fPass, fPass2, fStop2};
  else
    state.DefFreq = Vector_d{fPass, fStop};
  state.DefRip = Vector_d{ui.RPassSpin->value(), ui.RStopSpin->value()};
  state.AutoOrderStatus = ui.autoOrderCheck->isChecked();
  state.Order = ui.OrderSpin->value();
  state.ResponsePixmap = dialog.magPhasePixmap;
  widgets.graph->setPixmap(state.ResponsePixmap);
  widgets.graph->setToolTip(QString());
  state.Type = ui.filterTypeCombo->currentText();
  state.designAnalysisType = analysisType;
  state.designSampleRate = sampleRate;

  const double half = 0.5 * dialog.sampRate;
  auto f = [half](double x) { return QString::number(half * x, 'g', 6); };
  const Vector_d& p = dialog.passFreqVec;
  const Vector_d& s = dialog.stopFreqVec;
  const QString n = QString::number(state.Order) + ordinalSuffix(state.Order) +
                    QStringLiteral(" order ") + state.Type;
  widgets.typeLabel->setText(QStringLiteral("Type: ") + state.Type);
  widgets.orderLabel->setText(QStringLiteral("Order: ") + QString::number(state.Order));
  if (isBand(state.kind)) {
    showEdges(widgets, Vector_d{half * p.at(0), half * p.at(1)},
              Vector_d{half * s.at(0), half * s.at(1)});
    const bool stopBand = state.kind == QLatin1String("StopBand");
    state.TypeStr = f(p.at(0)) + QLatin1Char('-') + f(p.at(1)) + QStringLiteral("hz ") + n +
                    (stopBand ? QStringLiteral(" stopband") : QStringLiteral(" PassBand"));
    // Band stop and band pass get codes of their own, so their filtered files never collide.
    state.ShortTypeStr = (stopBand ? QStringLiteral("fsb") : QStringLiteral("fpb")) + f(p.at(0)) +
                         QLatin1Char('t') + f(p.at(1));
  } else {
    showEdges(widgets, Vector_d{half * p.at(0)}, Vector_d{half * s.at(0)});
    const bool low = state.kind == QLatin1String("LowPass");
    state.TypeStr = f(p.at(0)) + QStringLiteral("hz ") + n +
                    (low ? QStringLiteral(" lowpass") : QStringLiteral(" highpass"));
    state.ShortTypeStr = (low ? QStringLiteral("fl") : QStringLiteral("fh")) + f(p.at(0));
  }
  // A design short of its settings (a fixed order) is the user's choice; the run's log says
  // what it misses, as the dialog said.
  StoredFilter asked;
  asked.kind = state.kind;
  asked.pass = p * half;
  asked.stop = s * half;
  asked.rPass = ui.RPassSpin->value();
  asked.rStop = ui.RStopSpin->value();
  state.Note = shortfallNote(state.filterSet(), asked, dialog.sampRate);
  return true;
}

void showKindSettings(const FilterKindState& state, const FilterKindWidgets& widgets) {
  widgets.typeLabel->setText(QStringLiteral("Type: ") + state.Type);
  widgets.orderLabel->setText(QStringLiteral("Order: ") + QString::number(state.Order));
  const Vector_d& f = state.DefFreq;
  if (isBand(state.kind) && f.n_elem >= 4) {
    if (state.kind == QLatin1String("StopBand"))
      showEdges(widgets, Vector_d{f(0), f(3)}, Vector_d{f(1), f(2)});
    else
      showEdges(widgets, Vector_d{f(1), f(2)}, Vector_d{f(0), f(3)});
  } else if (!isBand(state.kind) && f.n_elem >= 2) {
    showEdges(widgets, Vector_d{f(0)}, Vector_d{f(1)});
  }
}

void loadKind(const QVornaData::QVornaDef& def, const QString& group, const QString& prefix,
              QVornaFiltConfigDialog& dialog, FilterKindState& state,
              const FilterKindWidgets& widgets, double sampleRate, int analysisType) {
  auto value = [&](const char* suffix) { return setting(def, group, prefix, suffix); };
  AppliedFilter applied;
  const StoredFilter stored = readStoredFilter(def, group, state.kind);
  const bool enabled = value("Status").toBool();
  const bool complete = storedFilterComplete(stored);
  if (enabled) {
    const QString pixmapPath = storedPicturePath(def, value("Pixmap").toString());
    if (!pixmapPath.isEmpty())
      widgets.graph->setPixmap(QPixmap(pixmapPath));
    else
      showNotConfigured(widgets.graph);
    state.Num = stringToVector(value("Num").toString());
    state.Den = stringToVector(value("Den").toString());
    state.Sos.reset();
    state.Note.clear();
    state.ResponsePixmap = QPixmap(pixmapPath);
    state.designAnalysisType = analysisType;
    state.designSampleRate = sampleRate;
    // The stored design runs through its own sections at the rate it was made for, or is
    // designed anew at this rate; one that can be neither waits for a design here. A filter
    // switched on with nothing designed yet gets the design its shown settings give at this
    // rate, so that OK hands over what the summary shows.
    applied = complete ? applicableFilter(stored, sampleRate) : settingsDesign(stored, sampleRate);
    const bool usable = applied.error.isEmpty();
    if (usable) {
      state.Num = applied.design.b;
      state.Den = applied.design.a;
      state.Sos = applied.design.sos;
      state.Note = applied.note;
      widgets.graph->setToolTip(QString());
      // A stored picture shows the stored design; one designed here, or anew at this rate, is
      // shown as what it is.
      if (!complete)
        showDesign(widgets.graph, QObject::tr("designed from its settings"),
                   applied.design.typeStr);
      else if (!applied.note.isEmpty())
        showDesign(widgets.graph, QObject::tr("designed anew at this rate"), applied.note);
      else if (pixmapPath.isEmpty())
        showDesign(widgets.graph, QObject::tr("stored design"), stored.typeStr);
    } else {
      state.Num.reset();
      state.Den.reset();
      state.designAnalysisType = -1;
      showRefusal(widgets.graph, applied);
    }
    // Flag first, so the check does not open the configuration. Settings that design nothing
    // stay switched on and are handed over as invalid: the run then asks what to do.
    configuredFlag(dialog, state.kind) = usable || !complete;
    widgets.group->setChecked(usable || !complete);
  } else {
    // Off in this run's study: a design an earlier run left in the dialog is not handed over.
    configuredFlag(dialog, state.kind) = false;
    widgets.group->setChecked(false);
    state.Num.reset();
    state.Den.reset();
    state.Sos.reset();
    state.Note.clear();
    state.ResponsePixmap = QPixmap();
    state.designAnalysisType = -1;
    showNotConfigured(widgets.graph);
    widgets.graph->setToolTip(QString());
  }
  widgets.typeLabel->setText(QStringLiteral("Type: ") + value("Type").toString());
  const bool band = isBand(state.kind);
  if (band) {
    state.DefFreq = Vector_d{value("F1Pass").toDouble(), value("F1Stop").toDouble(),
                             value("F2Stop").toDouble(), value("F2Pass").toDouble()};
  } else {
    state.DefFreq = Vector_d{value("FPass").toDouble(), value("FStop").toDouble()};
  }
  state.DefRip = Vector_d{value("RPass").toDouble(), value("RStop").toDouble()};
  if (band)
    showEdges(widgets, Vector_d{value("F1Pass").toDouble(), value("F2Pass").toDouble()},
              Vector_d{value("F1Stop").toDouble(), value("F2Stop").toDouble()});
  else
    showEdges(widgets, Vector_d{value("FPass").toDouble()}, Vector_d{value("FStop").toDouble()});
  state.TypeStr = value("TypeStr").toString();
  state.ShortTypeStr = value("ShortTypeStr").toString();
  state.Wn = stringToVector(value("Wn").toString());
  // The order of the design the run gets: one made anew, the stored coefficients', or, with
  // nothing designed, the one the configuration computes from the offered values.
  if (enabled && !complete && !applied.error.isEmpty()) {
    state.TypeStr = QStringLiteral("INVALID");
    state.Order = configurationOrder(stored, sampleRate);
  } else if (applied.error.isEmpty() && applied.order > 0) {
    state.TypeStr = applied.design.typeStr;
    if (!complete)
      state.ShortTypeStr = applied.design.shortTypeStr;
    state.Wn = applied.wn;
    state.Order = applied.order;
  } else if (enabled && !state.Num.is_empty()) {
    state.Order = int(std::max(state.Num.n_elem, state.Den.n_elem)) - 1;
  } else {
    state.Order = configurationOrder(stored, sampleRate);
  }
  widgets.orderLabel->setText(QStringLiteral("Order: ") + QString::number(state.Order));
  state.AutoOrderStatus = value("AutoOrderStatus").toBool();
  state.Type = value("Type").toString();
  if (enabled && applied.error.isEmpty() && !state.Num.is_empty()) {
    QVornaFilterSet design = state.filterSet();
    design.note.clear();
    state.Note = joinedNotes(applied.note, shortfallNote(design, stored, sampleRate));
  }
}

void dropForeignDesign(QVornaFiltConfigDialog& dialog, FilterKindState& state,
                       const FilterKindWidgets& widgets, double sampleRate, int analysisType) {
  bool& configured = configuredFlag(dialog, state.kind);
  if (!configured)
    return;
  if (state.designAnalysisType == analysisType && state.designSampleRate == sampleRate)
    return;
  configured = false;
  widgets.group->setChecked(false);
  state.Num.reset();
  state.Den.reset();
  state.Sos.reset();
  state.TypeStr.clear();
  state.ShortTypeStr.clear();
  state.ResponsePixmap = QPixmap();
  state.designAnalysisType = -1;
  showNotConfigured(widgets.graph);
}

void kindGroupToggled(bool on, QVornaFiltConfigDialog& dialog, FilterKindState& state,
                      const FilterKindWidgets& widgets, double sampleRate, int analysisType) {
  if (on && !configuredFlag(dialog, state.kind))
    configureKind(dialog, state, widgets, sampleRate, analysisType);
  disableLabels(widgets);
}

bool firstTraceSampleRate(QVornaMainWindow::QVornaDoc* doc, double* rate) {
  if (!doc)
    return false;
  QMutexLocker lock(&doc->documentMutex);
  if (doc->dataSets.isEmpty() || !doc->dataSets.front() ||
      doc->dataSets.front()->dataTraces.empty() || !doc->dataSets.front()->dataTraces.front())
    return false;
  *rate = doc->dataSets.front()->dataTraces.front()->SampleRate;
  return std::isfinite(*rate) && *rate > 0;
}

Vector_d filterTextNumbers(const QString& text, int count) {
  Vector_d values(count, arma::fill::zeros);
  const QStringList words =
      text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  for (int i = 0; i < count && i < words.size(); ++i) {
    bool ok = false;
    const double value = words[i].toDouble(&ok);
    if (!ok)
      break;
    values(i) = value;
  }
  return values;
}

} // namespace QVornaDialogs
