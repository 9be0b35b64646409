// The value export's four filters: their group boxes and the design dialog that configures them.
// A page's labels are read back from the values they keep (when a design or the page set them)
// and from their texts otherwise, so the design dialog opens with what the page shows.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "dialogs/filterkindstate.h"
#include "dialogs/paramlabels.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "shell/conversions.h"
#include "shell/userdialogs.h"
#include "widgets/qvornapixmaplabel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
#include <QtCore/QVariant>
#include <QtGui/QPixmap>

#include <climits>
#include <cmath>

namespace QVornaDialogs {

namespace {

// The widgets and image of one filter kind.
struct CalcFilterPage {
  // The exact spelling matters: it selects the flag in configuredFlag, goes to the design dialog
  // and decides the order of the edges and the wording of the names.
  QString kind; // "LowPass", "HighPass", "StopBand" or "PassBand"
  // These pointers are borrowed from the dialog. A page is built anew for each slot call and owns
  // nothing, so copying or dropping it is harmless to the widgets.
  QGroupBox* group;
  QLabel* type;
  QLabel* order;
  QLabel* fPass;
  QLabel* fStop;
  QLabel* rPass;
  QLabel* rStop;
  QLabel* autoOrder;
  QVornaWidgets::QVornaPixmapLabel* graph;
  QLineEdit* num;
  QLineEdit* den;
  QLineEdit* wn;
  QLineEdit* typeStr;
  QLineEdit* shortTypeStr;
  // Points at the dialog's own member, so an accepted design changes the path there and not in
  // this temporary page.
  QString* pixmapPath;
  const char* image; // the response picture an accepted design shows
  // A band filter has two pass edges, two stop edges and two wn values, where the other kinds have
  // one of each.
  bool band() const {
    return kind == QLatin1String("StopBand") || kind == QLatin1String("PassBand");
  }
};

// The values are matched to the members of CalcFilterPage by position. Most neighbours share a
// type, so two swapped lines would still compile and would mix up the labels; a new member needs
// its value at the same place in all four builders.
CalcFilterPage lowPassPage(QVornaCalculateDialog& d) {
  return {QStringLiteral("LowPass"),
          d.CALCULATE_LowPassGroup,
          d.CALCULATE_LowPassType,
          d.CALCULATE_LowPassOrder,
          d.CALCULATE_LowPassFPass,
          d.CALCULATE_LowPassFStop,
          d.CALCULATE_LowPassRPass,
          d.CALCULATE_LowPassRStop,
          d.CALCULATE_LowPassAutoOrder,
          d.CALCULATE_LowPassResponseGraph,
          d.CALCULATE_LowPassNum,
          d.CALCULATE_LowPassDen,
          d.CALCULATE_LowPassWn,
          d.CALCULATE_LowPassTypeStr,
          d.CALCULATE_LowPassShortTypeStr,
          &d.lowPassPixmapPath,
          ":/Resource/FilterLowPass_60.png"};
}

// Must list its widgets in the same order as lowPassPage; only the kind, the widgets, the path
// member and the picture differ.
CalcFilterPage highPassPage(QVornaCalculateDialog& d) {
  return {QStringLiteral("HighPass"),
          d.CALCULATE_HighPassGroup,
          d.CALCULATE_HighPassType,
          d.CALCULATE_HighPassOrder,
          d.CALCULATE_HighPassFPass,
          d.CALCULATE_HighPassFStop,
          d.CALCULATE_HighPassRPass,
          d.CALCULATE_HighPassRStop,
          d.CALCULATE_HighPassAutoOrder,
          d.CALCULATE_HighPassResponseGraph,
          d.CALCULATE_HighPassNum,
          d.CALCULATE_HighPassDen,
          d.CALCULATE_HighPassWn,
          d.CALCULATE_HighPassTypeStr,
          d.CALCULATE_HighPassShortTypeStr,
          &d.highPassPixmapPath,
          ":/Resource/HighPassResponseOk.jpg"};
}

// band() is true for this kind, so its FPass and FStop labels are read and written as pairs.
CalcFilterPage stopBandPage(QVornaCalculateDialog& d) {
  return {QStringLiteral("StopBand"),
          d.CALCULATE_StopbandGroup,
          d.CALCULATE_StopBandType,
          d.CALCULATE_StopBandOrder,
          d.CALCULATE_StopBandFPass,
          d.CALCULATE_StopBandFStop,
          d.CALCULATE_StopBandRPass,
          d.CALCULATE_StopBandRStop,
          d.CALCULATE_StopBandAutoOrder,
          d.CALCULATE_StopBandResponseGraph,
          d.CALCULATE_StopBandNum,
          d.CALCULATE_StopBandDen,
          d.CALCULATE_StopBandWn,
          d.CALCULATE_StopBandTypeStr,
          d.CALCULATE_StopBandShortTypeStr,
          &d.stopBandPixmapPath,
          ":/Resource/StopBandResponseOk.jpg"};
}

// Also a band kind, but with its stop edges outside the pass edges, the reverse of the stop band.
CalcFilterPage passBandPage(QVornaCalculateDialog& d) {
  return {QStringLiteral("PassBand"),
          d.CALCULATE_PassBandGroup,
          d.CALCULATE_PassBandType,
          d.CALCULATE_PassBandOrder,
          d.CALCULATE_PassBandFPass,
          d.CALCULATE_PassBandFStop,
          d.CALCULATE_PassBandRPass,
          d.CALCULATE_PassBandRStop,
          d.CALCULATE_PassBandAutoOrder,
          d.CALCULATE_PassBandResponseGraph,
          d.CALCULATE_PassBandNum,
          d.CALCULATE_PassBandDen,
          d.CALCULATE_PassBandWn,
          d.CALCULATE_PassBandTypeStr,
          d.CALCULATE_PassBandShortTypeStr,
          &d.passBandPixmapPath,
          ":/Resource/PassBandResponseOk.jpg"};
}

// The text after the first ':', trimmed; the whole text trimmed when there is none.
QString calcFilterLabelValue(const QLabel* label) {
  // "FPass: 40" gives "40". Only the first colon separates, so a later one stays part of the
  // value.
  const QString text = label->text();
  const qsizetype colon = text.indexOf(QLatin1Char(':'));
  return (colon < 0 ? text : text.mid(colon + 1)).trimmed();
}

// The stored key comes first because the visible text is a display name: "Chebyshev I" is shown
// where the key is "chebyshev1".
QString calcFilterFamily(const QLabel* label) {
  const QVariant key = label->property("rawKey");
  return key.isValid() ? key.toString() : calcFilterLabelValue(label);
}

// Without a stored flag the whole text is searched, caption included, so "AutoOrder: Yes" counts
// as true and a text without "yes" as false.
bool calcFilterAutoOrder(const QLabel* label) {
  const QVariant flag = label->property("rawValue");
  if (flag.isValid())
    return flag.toBool();
  return label->text().contains(QLatin1String("yes"), Qt::CaseInsensitive);
}

// Truncated toward zero; what no int holds (NaN, beyond the range) reads as 0.
int calcFilterOrder(const QLabel* label) {
  // Converting a double outside the int range is undefined, so the test comes before the cast. The
  // bounds lie one beyond the limits because truncation brings 2147483647.9 back into range, while
  // 2147483648.0 is rejected. 4.9 reads as 4.
  const double order = paramLabelNumber(label);
  if (!std::isfinite(order) || order >= double(INT_MAX) + 1.0 || order <= double(INT_MIN) - 1.0)
    return 0;
  return static_cast<int>(order);
}

// The stored value wins over the visible text, so code that sets such a field must set both, as
// setCalcFilterField does.
QString calcFilterFieldText(const QLineEdit* field) {
  const QVariant raw = field->property("rawValue");
  return raw.isValid() ? raw.toString() : field->text();
}

// The family's display name for the four plain keys; any other key is shown as it is.
QString calcFilterFamilyDisplay(const QString& key) {
  // QT_TRANSLATE_NOOP only marks the names for translation. The lookup happens on each call, so
  // the static table holds no translated text and follows a change of language.
  static const char* const names[][2] = {
      {"butterworth", QT_TRANSLATE_NOOP("QObject", "Butterworth")},
      {"chebyshev1", QT_TRANSLATE_NOOP("QObject", "Chebyshev I")},
      {"chebyshev2", QT_TRANSLATE_NOOP("QObject", "Chebyshev II")},
      {"elliptic", QT_TRANSLATE_NOOP("QObject", "Elliptic")}};
  for (const auto& name : names)
    if (key == QLatin1String(name[0]))
      return QCoreApplication::translate("QObject", name[1]);
  return key;
}

// Edges are fractions of half the sample rate: at 500 Hz the Nyquist frequency is 250, and an edge
// of 0.16 is 40 Hz. An edge the vector does not have counts as 0 instead of being read past its
// end.
double calcFilterEdge(const Vector_d& edges, int i, double nyquist) {
  return i < int(edges.n_elem) ? edges(i) * nyquist : 0.0;
}

// Six significant digits without trailing zeros: 40.0 becomes "40" and 0.1234567 becomes
// "0.123457".
QString calcFilterNumberText(double value) { return QString::number(value, 'g', 6); }

// An accepted design's text fields keep their text as a property as well.
void setCalcFilterField(QLineEdit* field, const QString& text) {
  // The property is set first, so a slot that reacts to the text change already finds the new
  // value.
  field->setProperty("rawValue", text);
  field->setText(text);
}

// The order as a whole number, as the page shows it when it is loaded.
void setCalcFilterOrderLabel(QLabel* label, int order) {
  // The number is kept as a double beside the text, so reading the order back does not depend on
  // the translated caption. Order 4 shows as "Order: 4".
  label->setProperty("rawValue", double(order));
  label->setProperty("kind", QStringLiteral("number"));
  label->setText(QCoreApplication::translate("QObject", "%1: %2")
                     .arg(QCoreApplication::translate("QObject", "Order"), QString::number(order)));
}

// Reads the page's values, runs the design dialog with them and, if it is accepted, writes the
// design back to the same widgets. Until then the page's labels and fields are only read, so a
// cancelled dialog leaves them as they were.
void configureCalcFilter(QVornaCalculateDialog& dialog, const CalcFilterPage& page) {
  // All edges are scaled by half the sample rate, so without a rate no frequency could be
  // expressed.
  if (dialog.sampleRate == 0.0) {
    QVornaUi::showMessage(
        &dialog, QMessageBox::Critical, QVornaUi::kBoxTitle,
        QVornaCalculateDialog::tr("Cannot configure filter, sample rate is zero!"), QString(),
        QMessageBox::Ok, QMessageBox::Ok);
    return;
  }
  // One design dialog serves all four kinds. Its result vectors belong to the latest run, so they
  // are copied to the page right after it.
  QVornaFiltConfigDialog& design = *dialog.filtConfigDialog;

  QString family = calcFilterFamily(page.type);
  Vector_d frequencies;
  if (!page.band()) {
    // The pass edge goes first for low pass and high pass alike, whichever of the two is the
    // higher frequency.
    frequencies = {paramLabelNumber(page.fPass), paramLabelNumber(page.fStop)};
  } else {
    // A stop band with pass edges 45 and 55 and stop edges 48 and 52 gives 45, 48, 52, 55. A pass
    // band with pass edges 8 and 12 and stop edges 6 and 14 gives 6, 8, 12, 14.
    const auto [pass1, pass2] = paramLabelNumberPair(page.fPass);
    const auto [stop1, stop2] = paramLabelNumberPair(page.fStop);
    // Ascending frequency: the stop band lies inside its pass edges, the pass band inside its
    // stop edges.
    if (page.kind == QLatin1String("StopBand"))
      frequencies = {pass1, stop1, stop2, pass2};
    else
      frequencies = {stop1, pass1, pass2, stop2};
  }
  // Pass band ripple first, then stop band attenuation, matching the order of the two labels.
  const Vector_d ripples = {paramLabelNumber(page.rPass), paramLabelNumber(page.rStop)};
  const bool autoOrder = calcFilterAutoOrder(page.autoOrder);
  const int order = calcFilterOrder(page.order);
  const QString wnText = calcFilterFieldText(page.wn);
  Vector_d wn;
  // A filter with one edge has a single wn number; a text that does not parse as a number, an
  // empty one included, counts as 0.
  if (!page.band()) {
    bool ok = false;
    const double value = wnText.toDouble(&ok);
    wn = {ok ? value : 0.0};
  } else {
    wn = filterTextNumbers(wnText, 2);
  }

  // The frequencies go in as hertz, as the labels show them, while the edges come back as
  // fractions of the Nyquist frequency and are scaled below.
  const int result = design.exec(page.kind, dialog.sampleRate, frequencies, ripples, 2048, order,
                                 autoOrder, wn, family);
  // Unchecking the group can bring its toggle slot back in here with false, which does not open
  // the design dialog a second time.
  if (result != QDialog::Accepted) {
    // A kind never configured here stays off; an earlier design stays as it was.
    if (!configuredFlag(design, page.kind))
      page.group->setChecked(false);
    return;
  }

  // With nothing selected in the combo box the index is -1, and the family the page had before is
  // kept.
  if (design.ui.filterTypeCombo->currentIndex() >= 0)
    family = design.ui.filterTypeCombo->currentText();
  setCalcFilterField(page.num, vectorToString(design.numVec));
  setCalcFilterField(page.den, vectorToString(design.denVec));
  *page.pixmapPath = QString::fromLatin1(page.image);
  // The path is stored in the dialog before the picture is loaded from it, so the two agree.
  page.graph->setPixmap(QPixmap(*page.pixmapPath));
  setParamLabelEnum(page.type, "Type", family, calcFilterFamilyDisplay(family));
  // Read back from the dialog and not taken from the value passed in, since the order may have
  // been changed there.
  const int designedOrder = design.ui.OrderSpin->value();
  setCalcFilterOrderLabel(page.order, designedOrder);

  // The rate comes from the design dialog, so the fractions are scaled by the rate they were
  // designed with.
  const double nyquist = design.sampRate / 2.0;
  const double pass1 = calcFilterEdge(design.passFreqVec, 0, nyquist);
  const double stop1 = calcFilterEdge(design.stopFreqVec, 0, nyquist);
  // Declared outside the branch because the band names further down need it; for a single edge it
  // stays 0 and is not used.
  double pass2 = 0.0;
  if (!page.band()) {
    setParamLabelNumber(page.fPass, "FPass", pass1, 6);
    setParamLabelNumber(page.fStop, "FStop", stop1, 6);
  } else {
    // The second element is the upper edge: with a rate of 500, fractions 0.18 and 0.22 show as 45
    // and 55.
    pass2 = calcFilterEdge(design.passFreqVec, 1, nyquist);
    setParamLabelNumberPair(page.fPass, "FPass", pass1, pass2, 6);
    setParamLabelNumberPair(page.fStop, "FStop", stop1,
                            calcFilterEdge(design.stopFreqVec, 1, nyquist), 6);
  }
  setParamLabelNumber(page.rPass, "APass", design.ui.RPassSpin->value(), 6);
  setParamLabelNumber(page.rStop, "AStop", design.ui.RStopSpin->value(), 6);
  setParamLabelBool(page.autoOrder, "AutoOrder", design.ui.autoOrderCheck->isChecked());
  setCalcFilterField(page.wn, vectorToString(design.wnVec));

  // Uses the family's key and not its translated name, so the description does not change with the
  // language. An edge of 40, order 4 and butterworth give "40hz 4th order butterworth lowpass".
  const QString rest = QStringLiteral("hz ") + QString::number(designedOrder) +
                       ordinalSuffix(designedOrder) + QStringLiteral(" order ") + family;
  const QString p1 = calcFilterNumberText(pass1);
  QString description, shortName;
  // The short name is a code for the kind followed by the pass edge, so a low pass at 40 becomes
  // "fl40".
  if (page.kind == QLatin1String("LowPass")) {
    description = p1 + rest + QStringLiteral(" lowpass");
    shortName = QStringLiteral("fl") + p1;
  } else if (page.kind == QLatin1String("HighPass")) {
    description = p1 + rest + QStringLiteral(" highpass");
    shortName = QStringLiteral("fh") + p1;
  } else {
    // Band names carry both pass edges: 45 and 55 give "fsb45t55" for a stop band, 8 and 12 give
    // "fpb8t12" for a pass band. The stop edges do not appear in them.
    const QString p2 = calcFilterNumberText(pass2);
    const bool stop = page.kind == QLatin1String("StopBand");
    description = p1 + QLatin1Char('-') + p2 + rest +
                  (stop ? QStringLiteral(" stopband") : QStringLiteral(" passband"));
    // A code of its own for the pass band, so that its results never pass for a stop band's.
    shortName = (stop ? QStringLiteral("fsb") : QStringLiteral("fpb")) + p1 + QLatin1Char('t') + p2;
  }
  // Both names are stored as properties too, like num, den and wn.
  setCalcFilterField(page.typeStr, description);
  setCalcFilterField(page.shortTypeStr, shortName);
}

void calcFilterGroupToggled(QVornaCalculateDialog& dialog, const CalcFilterPage& page,
                            bool checked) {
  // While the dialog fills its own controls, a changed check box is no request by the user and
  // must not open the design dialog.
  if (dialog.fillingControls)
    return;
  if (checked && !configuredFlag(*dialog.filtConfigDialog, page.kind))
    configureCalcFilter(dialog, page);
  // Only the design dialog changes these values.
  for (QLabel* label : {page.type, page.order, page.fPass, page.fStop})
    label->setEnabled(false);
  // Comes last, so the summary reflects a design accepted or a box cleared just above. It runs for
  // unchecking as well.
  dialog.updateSummaryLabels();
}

} // namespace

// The group slots open the design dialog only when the kind has no design yet; switching off and
// on again keeps the existing one.
void QVornaCalculateDialog::OnLowPassGroup(bool checked) {
  calcFilterGroupToggled(*this, lowPassPage(*this), checked);
}
// The configure slots open the design dialog each time, starting from the design the page shows.
void QVornaCalculateDialog::OnLowPassConfigure() { configureCalcFilter(*this, lowPassPage(*this)); }
void QVornaCalculateDialog::OnHighPassGroup(bool checked) {
  calcFilterGroupToggled(*this, highPassPage(*this), checked);
}
void QVornaCalculateDialog::OnHighPassConfigure() {
  configureCalcFilter(*this, highPassPage(*this));
}
void QVornaCalculateDialog::OnStopbandGroup(bool checked) {
  calcFilterGroupToggled(*this, stopBandPage(*this), checked);
}
void QVornaCalculateDialog::OnStopbandConfigure() {
  configureCalcFilter(*this, stopBandPage(*this));
}
// Differs from the stop band slot only in the page it builds; the kind in that page selects all
// further behaviour.
void QVornaCalculateDialog::OnPassbandGroup(bool checked) {
  calcFilterGroupToggled(*this, passBandPage(*this), checked);
}
void QVornaCalculateDialog::OnPassbandConfigure() {
  configureCalcFilter(*this, passBandPage(*this));
}

} // namespace QVornaDialogs
