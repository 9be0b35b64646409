// The filter blocks of the study dialog's pages: each Configure (or Details) button runs the one
// filter design dialog preset from what the block shows, and an accepted design goes back into
// the block's labels and hidden edits, with a picture of its response stored in the study
// folder. Nothing reaches the study definition before Apply.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "dialogs/filterkindstate.h"
#include "dialogs/paramlabels.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "dialogs/storedfilterdesign.h"
#include "dialogs/studyfilterblocks.h"
#include "shell/conversions.h"
#include "shell/userdialogs.h"
#include "widgets/qvornapixmaplabel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <cmath>

namespace QVornaDialogs {

namespace {

using StudyDialog = QVornaConfigureStudyDialog;

// The preview pictures live beside the study's definition, in a hidden folder.
const QString kFilterPreviewFolder = QStringLiteral(".qvornastudy/filters");

// How a block's labels hold their values. Summary blocks keep the exact values as label
// properties (the parameter-label functions); text blocks (startle and spectral) show plain
// "name: value" texts that Apply reads back.
enum class FilterBlockLabels { Summary, Text };

struct StudyFilterDesignBlock {
  const char* stem;        // object-name prefix of the block's widgets, e.g. "ECG_LowPass"
  const char* groupName;   // its checkable group box
  const char* kind;        // "LowPass", "HighPass", "StopBand" or "PassBand"
  const char* rateSpin;    // the spin box holding the page's sample rate (Hz)
  const char* previewFile; // the picture's file name in the preview folder
  const char* fallback;    // the built-in picture when none could be stored
  bool cancelUnchecks;     // Cancel switches a never-designed kind off again (not EDA's)
  FilterBlockLabels labels;
  const char* visibleEdge; // startle page control that shows the designed edge, or nullptr
  StudyDialog::PreviewImage preview;
};

enum StudyFilterDesignIndex {
  kEcgLowPassBlock,
  kEcgHighPassBlock,
  kEcgStopBandBlock,
  kEcgPassBandBlock,
  kEdaLowPassBlock,
  kErperfLowPassBlock,
  kErperfHighPassBlock,
  kErperfStopBandBlock,
  kErperfPassBandBlock,
  kStartleLowPass1Block,
  kStartleHighPassBlock,
  kStartleStopBandBlock,
  kStartleLowPass2Block,
  kSpectralHighPassBlock,
};

constexpr const char* kLowPassFallback = ":/Resource/LowPassResponseOk.jpg";
constexpr const char* kHighPassFallback = ":/Resource/HighPassResponseOk.jpg";
constexpr const char* kStopBandFallback = ":/Resource/StopBandResponseOk.jpg";
constexpr const char* kPassBandFallback = ":/Resource/PassBandResponseOk.jpg";

// In the order of StudyFilterDesignIndex.
constexpr StudyFilterDesignBlock kStudyFilterDesignBlocks[] = {
    {"ECG_LowPass", "ECG_LowPassGroup", "LowPass", "ECGAnalysisSamplingRateSpin", "ECG_LowPass.png",
     kLowPassFallback, true, FilterBlockLabels::Summary, nullptr, StudyDialog::EcgLowPassPreview},
    {"ECG_HighPass", "ECG_HighPassGroup", "HighPass", "ECGAnalysisSamplingRateSpin",
     "ECG_HighPass.png", kHighPassFallback, true, FilterBlockLabels::Summary, nullptr,
     StudyDialog::EcgHighPassPreview},
    {"ECG_StopBand", "ECG_StopbandGroup", "StopBand", "ECGAnalysisSamplingRateSpin",
     "ECG_StopBand.png", kStopBandFallback, true, FilterBlockLabels::Summary, nullptr,
     StudyDialog::EcgBandStopPreview},
    {"ECG_PassBand", "ECG_PassBandGroup", "PassBand", "ECGAnalysisSamplingRateSpin",
     "ECG_PassBand.png", kPassBandFallback, true, FilterBlockLabels::Summary, nullptr,
     StudyDialog::EcgBandPassPreview},
    {"EDA_LowPass", "EDA_LowPassGroup", "LowPass", "EDA_AnalysisSampleRateSpin", "EDA_LowPass.png",
     kLowPassFallback, false, FilterBlockLabels::Summary, nullptr, StudyDialog::EdaLowPassPreview},
    {"ERPERF_LowPass", "ERPERF_LowPassGroup", "LowPass", "ERPERF_generalSampleRateSpin",
     "ERPERF_LowPass.png", kLowPassFallback, true, FilterBlockLabels::Summary, nullptr,
     StudyDialog::ErperfLowPassPreview},
    {"ERPERF_HighPass", "ERPERF_HighPassGroup", "HighPass", "ERPERF_generalSampleRateSpin",
     "ERPERF_HighPass.png", kHighPassFallback, true, FilterBlockLabels::Summary, nullptr,
     StudyDialog::ErperfHighPassPreview},
    {"ERPERF_StopBand", "ERPERF_StopbandGroup", "StopBand", "ERPERF_generalSampleRateSpin",
     "ERPERF_StopBand.png", kStopBandFallback, true, FilterBlockLabels::Summary, nullptr,
     StudyDialog::ErperfBandStopPreview},
    {"ERPERF_PassBand", "ERPERF_PassBandGroup", "PassBand", "ERPERF_generalSampleRateSpin",
     "ERPERF_PassBand.png", kPassBandFallback, true, FilterBlockLabels::Summary, nullptr,
     StudyDialog::ErperfBandPassPreview},
    {"STARTLE_LowPass", "STARTLE_LowPassGroup", "LowPass", "STARTLEAnalysisSamplingRateSpin",
     "STARTLE_LowPass1.png", kLowPassFallback, true, FilterBlockLabels::Text,
     "STARTLELowpass1CutoffSpin", StudyDialog::StartleLowPass1Preview},
    {"STARTLE_HighPass", "STARTLE_HighPassGroup", "HighPass", "STARTLEAnalysisSamplingRateSpin",
     "STARTLE_HighPass.png", kHighPassFallback, true, FilterBlockLabels::Text,
     "STARTLEHighpassCutoffSpin", StudyDialog::StartleHighPassPreview},
    {"STARTLE_StopBand", "STARTLE_StopbandGroup", "StopBand", "STARTLEAnalysisSamplingRateSpin",
     "STARTLE_StopBand.png", kStopBandFallback, true, FilterBlockLabels::Text,
     "STARTLEStopbandCenterCombo", StudyDialog::StartleBandStopPreview},
    {"STARTLE_LowPass2", "STARTLE_LowPass2Group", "LowPass", "STARTLEAnalysisSamplingRateSpin",
     "STARTLE_LowPass2.png", kLowPassFallback, true, FilterBlockLabels::Text,
     "STARTLELowpass2CutoffSpin", StudyDialog::StartleLowPass2Preview},
    {"SPECTRAL_HighPass", "SPECTRAL_HighPassGroup", "HighPass", "SPECTRAL_AnalysisSamplingRate",
     "SPECTRAL_HighPass.png", kHighPassFallback, true, FilterBlockLabels::Text, nullptr,
     StudyDialog::SpectralHighPassPreview},
};

bool isBandKind(const char* kind) {
  return qstrcmp(kind, "StopBand") == 0 || qstrcmp(kind, "PassBand") == 0;
}

// Numbers and their texts: the locale-independent general format with 6 significant digits.
QString filterBlockNumberText(double value) { return QString::number(value, 'g', 6); }
double filterBlockTextNumber(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok ? value : 0.0;
}
// An edge the design returned; 0 when it returned fewer than the block reads.
double filterBlockEdge(const Vector_d& edges, int i, double nyquist) {
  return i < int(edges.n_elem) ? edges(i) * nyquist : 0.0;
}

// AutoOrder as the label keeps it; a label without the property reads "yes" after its ':'.
bool filterBlockAutoOrder(const QLabel* label) {
  const QVariant raw = label ? label->property("rawValue") : QVariant();
  if (raw.isValid())
    return raw.toBool();
  return label && label->text().section(QLatin1Char(':'), 1).trimmed() == QLatin1String("yes");
}

// A summary label's text after its first ':', trimmed (the whole text without one).
QString filterBlockSummaryValue(const QLabel* label) {
  if (!label)
    return QString();
  const QString text = label->text();
  const qsizetype colon = text.indexOf(QLatin1Char(':'));
  return (colon < 0 ? text : text.mid(colon + 1)).trimmed();
}

// The order as a whole number: every digit, no exponent, C-locale digits, as the fill shows it.
void setFilterOrderLabel(QLabel* label, int order) {
  if (!label)
    return;
  label->setProperty("rawValue", double(order));
  label->setProperty("kind", QStringLiteral("number"));
  label->setText(QCoreApplication::translate("QObject", "%1: %2")
                     .arg(QCoreApplication::translate("QObject", "Order"), QString::number(order)));
}

// The long and short description of a design, e.g. "40hz 4th order butterworth (IIR) lowpass"
// and "fl40". Band stop and band pass have codes of their own, so that their filtered files
// never collide.
std::pair<QString, QString> filterBlockDescriptions(const char* kind, double f1, double f2,
                                                    int order, const QString& family) {
  const QString rest = QStringLiteral("hz ") + QString::number(order) + ordinalSuffix(order) +
                       QStringLiteral(" order ") + family;
  const QString p0 = filterBlockNumberText(f1);
  if (qstrcmp(kind, "LowPass") == 0)
    return {p0 + rest + QStringLiteral(" lowpass"), QStringLiteral("fl") + p0};
  if (qstrcmp(kind, "HighPass") == 0)
    return {p0 + rest + QStringLiteral(" highpass"), QStringLiteral("fh") + p0};
  const QString p1 = filterBlockNumberText(f2);
  const bool stop = qstrcmp(kind, "StopBand") == 0;
  return {p0 + QLatin1Char('-') + p1 + rest +
              (stop ? QStringLiteral(" stopband") : QStringLiteral(" passband")),
          (stop ? QStringLiteral("fsb") : QStringLiteral("fpb")) + p0 + QLatin1Char('t') + p1};
}

// What the block presets the design dialog with.
struct FilterBlockPreset {
  QString family;
  Vector_d edges, ripples, wn;
  int order = 0;
  bool autoOrder = false;
};

} // namespace

// --- Filter blocks ---------------------------------------------------------------------------

void QVornaConfigureStudyDialog::runFilterBlockDesign(int blockIndex) {
  const StudyFilterDesignBlock& block = kStudyFilterDesignBlocks[blockIndex];
  const QString stem = QLatin1String(block.stem);
  const auto blockLabel = [&](const char* role) {
    return findChild<QLabel*>(stem + QLatin1String(role));
  };
  const auto blockEdit = [&](const char* role) {
    return findChild<QLineEdit*>(stem + QLatin1String(role));
  };
  const bool band = isBandKind(block.kind);
  const bool summary = block.labels == FilterBlockLabels::Summary;

  // Every block's labels keep what they show as properties (the fill and the designs write
  // them so); the shown text is in the user's locale and is never read back.
  FilterBlockPreset preset;
  QLabel* type = blockLabel("Type");
  const QVariant key = type ? type->property("rawKey") : QVariant();
  preset.family = key.isValid() ? key.toString() : filterBlockSummaryValue(type);
  if (band) {
    const auto [p1, p2] = paramLabelNumberPair(blockLabel("FPass"));
    const auto [s1, s2] = paramLabelNumberPair(blockLabel("FStop"));
    // The design dialog takes the edges in increasing frequency.
    preset.edges =
        qstrcmp(block.kind, "StopBand") == 0 ? Vector_d{p1, s1, s2, p2} : Vector_d{s1, p1, p2, s2};
  } else {
    preset.edges =
        Vector_d{paramLabelNumber(blockLabel("FPass")), paramLabelNumber(blockLabel("FStop"))};
  }
  preset.ripples =
      Vector_d{paramLabelNumber(blockLabel("RPass")), paramLabelNumber(blockLabel("RStop"))};
  // A label without a kept value (none the fill or a design wrote) is read from its text: a
  // summary block leniently, a text block exactly.
  QLabel* autoLabel = blockLabel("AutoOrder");
  const QVariant rawAuto = autoLabel ? autoLabel->property("rawValue") : QVariant();
  preset.autoOrder =
      rawAuto.isValid() ? rawAuto.toBool()
      : summary ? autoLabel && autoLabel->text().contains(QLatin1String("yes"), Qt::CaseInsensitive)
                : filterBlockAutoOrder(autoLabel);
  QLabel* orderLabel = blockLabel("Order");
  if (summary || (orderLabel && orderLabel->property("rawValue").isValid())) {
    preset.order = int(std::trunc(paramLabelNumber(orderLabel)));
  } else {
    bool ok = false;
    const int order = orderLabel ? filterBlockSummaryValue(orderLabel).toInt(&ok, 10) : 0;
    preset.order = ok ? order : 0;
  }
  QString wnText;
  if (QLineEdit* wn = blockEdit("Wn")) {
    const QVariant raw = summary ? wn->property("rawValue") : QVariant();
    wnText = raw.isValid() ? raw.toString() : wn->text();
  }
  preset.wn = band ? filterTextNumbers(wnText, 2) : Vector_d{filterBlockTextNumber(wnText)};

  const QObject* rateSpin = findChild<QObject*>(QLatin1String(block.rateSpin));
  const double sampleRate = rateSpin ? rateSpin->property("value").toDouble() : 0.0;

  QVornaFiltConfigDialog& design = *filterDialog;
  const QString kind = QLatin1String(block.kind);
  const int result = design.exec(kind, sampleRate, preset.edges, preset.ripples, 2048, preset.order,
                                 preset.autoOrder, preset.wn, preset.family);
  if (result != QDialog::Accepted) {
    // A first design given up leaves nothing to filter with: the filter goes off again. The
    // group's own toggle slot follows at once.
    if (block.cancelUnchecks && !configuredFlag(design, kind))
      if (auto* group = findChild<QGroupBox*>(QLatin1String(block.groupName)))
        group->setChecked(false);
    return;
  }

  const Ui::QVornaFilterConfig& ui = design.ui;
  // The family as the design dialog lists it: the key it finds again on the next run.
  QString family = ui.filterTypeCombo->currentText();
  if (!summary)
    family.remove(QStringLiteral("Type: "));
  else if (family.isEmpty())
    family = preset.family;
  const auto setStore = [&](const char* role, const QString& text) {
    if (QLineEdit* store = blockEdit(role)) {
      if (summary)
        store->setProperty("rawValue", text);
      store->setText(text);
    }
  };
  setStore("Num", vectorToString(design.numVec));
  setStore("Den", vectorToString(design.denVec));
  storeFilterPreview(blockIndex);

  const double nyquist = design.sampRate * 0.5;
  const double p1 = filterBlockEdge(design.passFreqVec, 0, nyquist);
  const double p2 = filterBlockEdge(design.passFreqVec, 1, nyquist);
  const double s1 = filterBlockEdge(design.stopFreqVec, 0, nyquist);
  const double s2 = filterBlockEdge(design.stopFreqVec, 1, nyquist);
  const int order = ui.OrderSpin->value();
  const double rPass = ui.RPassSpin->value();
  const double rStop = ui.RStopSpin->value();
  const bool autoOrder = ui.autoOrderCheck->isChecked();
  setParamLabelEnum(blockLabel("Type"), "Type", family, family);
  setFilterOrderLabel(blockLabel("Order"), order);
  if (band) {
    setParamLabelNumberPair(blockLabel("FPass"), "FPass", p1, p2, 6);
    setParamLabelNumberPair(blockLabel("FStop"), "FStop", s1, s2, 6);
  } else {
    setParamLabelNumber(blockLabel("FPass"), "FPass", p1, 6);
    setParamLabelNumber(blockLabel("FStop"), "FStop", s1, 6);
  }
  setParamLabelNumber(blockLabel("RPass"), "APass", rPass, 6);
  setParamLabelNumber(blockLabel("RStop"), "AStop", rStop, 6);
  setParamLabelBool(blockLabel("AutoOrder"), "AutoOrder", autoOrder);
  // The startle page's own control shows the designed edge; its change slot enables Apply.
  if (!summary && block.visibleEdge) {
    QObject* visible = findChild<QObject*>(QLatin1String(block.visibleEdge));
    if (auto* cutOff = qobject_cast<QDoubleSpinBox*>(visible)) {
      cutOff->setValue(p1);
    } else if (auto* centre = qobject_cast<QComboBox*>(visible)) {
      // The mains frequency the pass edges lie around; a tie at 55 Hz counts as 60 Hz.
      const double c = 0.5 * (p1 + p2);
      const QString mains =
          std::abs(c - 60) > std::abs(c - 50) ? QStringLiteral("50") : QStringLiteral("60");
      centre->setCurrentIndex(centre->findText(mains, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
  }
  const auto [typeStr, shortTypeStr] = filterBlockDescriptions(block.kind, p1, p2, order, family);
  setStore("ShortTypeStr", shortTypeStr);
  setStore("TypeStr", typeStr);
  setStore("Wn", vectorToString(design.wnVec));
  setApplyEnabled(true);
}

void QVornaConfigureStudyDialog::storeFilterPreview(int blockIndex) {
  const StudyFilterDesignBlock& block = kStudyFilterDesignBlocks[blockIndex];
  const QPixmap& picture = filterDialog->magPhasePixmap;
  QString stored = QLatin1String(block.fallback);
  // Without a study folder there is nowhere to put it (an empty path would be the working
  // directory).
  if (!picture.isNull() && !workingStudyFolder.isEmpty()) {
    const QDir study(workingStudyFolder);
    const QString relative =
        kFilterPreviewFolder + QLatin1Char('/') + QLatin1String(block.previewFile);
    // A folder that cannot be made shows as a failed save.
    study.mkpath(kFilterPreviewFolder);
    if (picture.save(QDir::cleanPath(study.filePath(relative)), "PNG", -1))
      stored = relative;
  }
  previewImagePaths[std::size_t(block.preview)] = stored;
  auto* graph = findChild<QVornaWidgets::QVornaPixmapLabel*>(QLatin1String(block.stem) +
                                                             QStringLiteral("ResponseGraph"));
  if (!graph)
    return;
  // Through the image path, as the fill shows it, so the picture survives the next resize; the
  // same file designed anew is read again.
  const QString shown = stored.startsWith(QLatin1Char(':'))
                            ? stored
                            : QDir::cleanPath(QDir(workingStudyFolder).filePath(stored));
  graph->setImagePath(QString());
  graph->setImagePath(shown);
}

void QVornaConfigureStudyDialog::OnECGLowPassConfigure() { runFilterBlockDesign(kEcgLowPassBlock); }
void QVornaConfigureStudyDialog::OnECGHighPassConfigure() {
  runFilterBlockDesign(kEcgHighPassBlock);
}
void QVornaConfigureStudyDialog::OnECGStopbandConfigure() {
  runFilterBlockDesign(kEcgStopBandBlock);
}
void QVornaConfigureStudyDialog::OnECGPassbandConfigure() {
  runFilterBlockDesign(kEcgPassBandBlock);
}
void QVornaConfigureStudyDialog::OnEDALowPassConfigure() { runFilterBlockDesign(kEdaLowPassBlock); }
void QVornaConfigureStudyDialog::OnERPERFLowPassConfigure() {
  runFilterBlockDesign(kErperfLowPassBlock);
}
void QVornaConfigureStudyDialog::OnERPERFHighPassConfigure() {
  runFilterBlockDesign(kErperfHighPassBlock);
}
void QVornaConfigureStudyDialog::OnERPERFStopbandConfigure() {
  runFilterBlockDesign(kErperfStopBandBlock);
}
void QVornaConfigureStudyDialog::OnERPERFPassbandConfigure() {
  runFilterBlockDesign(kErperfPassBandBlock);
}
void QVornaConfigureStudyDialog::OnSTARTLELowpass1DetailsButton() {
  runFilterBlockDesign(kStartleLowPass1Block);
}
void QVornaConfigureStudyDialog::OnSTARTLEHighpassDetailsButton() {
  runFilterBlockDesign(kStartleHighPassBlock);
}
void QVornaConfigureStudyDialog::OnSTARTLEStopbandDetailsButton() {
  runFilterBlockDesign(kStartleStopBandBlock);
}
void QVornaConfigureStudyDialog::OnSTARTLELowpass2DetailsButton() {
  runFilterBlockDesign(kStartleLowPass2Block);
}
void QVornaConfigureStudyDialog::OnSPECTRALHighPassConfigure() {
  runFilterBlockDesign(kSpectralHighPassBlock);
}

void QVornaConfigureStudyDialog::moveStartleStopBand(const QString& mains) {
  bool ok = false;
  const double target = mains.toDouble(&ok);
  if (!ok)
    return;
  const StudyFilterDesignBlock& block = kStudyFilterDesignBlocks[kStartleStopBandBlock];
  const QString stem = QLatin1String(block.stem);
  const auto blockLabel = [&](const char* role) {
    return findChild<QLabel*>(stem + QLatin1String(role));
  };
  const auto edges = [&](const char* role) {
    const auto [first, second] = paramLabelNumberPair(blockLabel(role));
    return Vector_d{first, second};
  };
  StoredFilter f;
  f.kind = QStringLiteral("StopBand");
  f.pass = edges("FPass");
  f.stop = edges("FStop");
  const double centre = 0.5 * (f.stop(0) + f.stop(1));
  const double around = std::abs(centre - 60) > std::abs(centre - 50) ? 50.0 : 60.0;
  if (around == target)
    return;
  f.pass += target - around;
  f.stop += target - around;
  setParamLabelNumberPair(blockLabel("FPass"), "FPass", f.pass(0), f.pass(1), 6);
  setParamLabelNumberPair(blockLabel("FStop"), "FStop", f.stop(0), f.stop(1), 6);

  QLabel* type = blockLabel("Type");
  const QVariant key = type ? type->property("rawKey") : QVariant();
  f.family = key.isValid() ? key.toString() : filterBlockSummaryValue(type);
  f.autoOrder = filterBlockAutoOrder(blockLabel("AutoOrder"));
  f.order = int(std::trunc(paramLabelNumber(blockLabel("Order"))));
  f.rPass = paramLabelNumber(blockLabel("RPass"));
  f.rStop = paramLabelNumber(blockLabel("RStop"));
  f.sampleRate = STARTLEAnalysisSamplingRateSpin->value();
  const AppliedFilter design = settingsDesign(f, f.sampleRate);
  const auto setStore = [&](const char* role, const QString& text) {
    if (auto* store = findChild<QLineEdit*>(stem + QLatin1String(role)))
      store->setText(text);
  };
  if (design.error.isEmpty()) {
    setStore("Num", vectorToString(design.design.b));
    setStore("Den", vectorToString(design.design.a));
    setStore("Wn", vectorToString(design.wn));
    setStore("TypeStr", design.design.typeStr);
    setStore("ShortTypeStr", design.design.shortTypeStr);
    setFilterOrderLabel(blockLabel("Order"), design.order);
  } else {
    // No design here: the run designs it from these edges at the EMG's rate, or says why not.
    for (const char* role : {"Num", "Den", "Wn"})
      setStore(role, QStringLiteral("INVALID"));
  }
  // The picture of the old band no longer shows this filter.
  previewImagePaths[std::size_t(block.preview)] = QLatin1String(block.fallback);
  if (auto* graph =
          findChild<QVornaWidgets::QVornaPixmapLabel*>(stem + QStringLiteral("ResponseGraph")))
    graph->setImagePath(QLatin1String(block.fallback));
}

void QVornaConfigureStudyDialog::markDesignedFields() {
  for (QDoubleSpinBox* cutOff :
       {STARTLELowpass1CutoffSpin, STARTLEHighpassCutoffSpin, STARTLELowpass2CutoffSpin}) {
    cutOff->setReadOnly(true);
    cutOff->setFocusPolicy(Qt::NoFocus);
    cutOff->setToolTip(tr("The pass-band edge of the filter's design: set it with \"configure "
                          "details\" beside it."));
  }
  for (const StudyFilterDesignBlock& block : kStudyFilterDesignBlocks)
    for (const char* role : {"Num", "Den", "Wn", "TypeStr", "ShortTypeStr"})
      if (auto* record = findChild<QLineEdit*>(QLatin1String(block.stem) + QLatin1String(role))) {
        record->setReadOnly(true);
        record->setToolTip(tr("Written by the filter's design: set it with the filter's "
                              "configure button."));
      }
}

// --- The ERP/ERF filter groups -----------------------------------------------------------------
// Switching a filter on whose kind was never designed opens its design at once; Cancel there
// switches it off again, which comes back here with on = false before the first call ends.

void QVornaConfigureStudyDialog::erperfFilterGroupToggled(bool on, int blockIndex) {
  const StudyFilterDesignBlock& block = kStudyFilterDesignBlocks[blockIndex];
  if (on && !configuredFlag(*filterDialog, QLatin1String(block.kind)))
    runFilterBlockDesign(blockIndex);
  for (const char* role : {"Type", "Order", "FPass", "FStop"})
    if (QLabel* shown = findChild<QLabel*>(QLatin1String(block.stem) + QLatin1String(role)))
      shown->setEnabled(false);
  setApplyEnabled(true);
}

void QVornaConfigureStudyDialog::OnERPERFLowPassGroup(bool on) {
  erperfFilterGroupToggled(on, kErperfLowPassBlock);
}
void QVornaConfigureStudyDialog::OnERPERFHighPassGroup(bool on) {
  erperfFilterGroupToggled(on, kErperfHighPassBlock);
}
void QVornaConfigureStudyDialog::OnERPERFStopbandGroup(bool on) {
  erperfFilterGroupToggled(on, kErperfStopBandBlock);
}
void QVornaConfigureStudyDialog::OnERPERFPassbandGroup(bool on) {
  erperfFilterGroupToggled(on, kErperfPassBandBlock);
}

} // namespace QVornaDialogs
