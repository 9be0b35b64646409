/*
 * Shows filter parameters in labels as translated "name: value" texts and reads the numbers back.
 * The setters keep the exact value in a dynamic property beside the text, which is rounded and
 * formatted for the locale. The readers take the property first and parse the text only when the
 * property is absent. Single numbers and pairs use different properties, so a label has to be read
 * with the reader that matches its setter.
 */
#include "dialogs/paramlabels.h"
#include "widgets/numberentry.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QVariant>
#include <QtWidgets/QLabel>

namespace QVornaDialogs {

namespace {

QString paramLabelTr(const char* text) { return QCoreApplication::translate("QObject", text); }

// As the number boxes beside the labels show their values: no group separators.
QString paramLabelFormatted(double value, int precision) {
  return QVornaWidgets::shownNumber(value, precision);
}

// The text after the first ':', trimmed; the whole text when there is none.
QString paramLabelValueText(const QLabel* label) {
  const QString text = label->text();
  const qsizetype colon = text.indexOf(QLatin1Char(':'));
  return (colon < 0 ? text : text.mid(colon + 1)).trimmed();
}

double paramLabelParsed(const QString& text) {
  bool ok = false;
  // QString's own reading: '.' only, no group separators, surrounding blanks ignored.
  const double value = text.toDouble(&ok);
  // A text with a decimal comma, such as "0,5", does not read and gives 0, so the kept property
  // matters in such locales.
  return ok ? value : 0.0;
}

double paramLabelToDouble(const QVariant& value) {
  bool ok = false;
  const double number = value.toDouble(&ok);
  return ok ? number : 0.0;
}

} // namespace

void setParamLabelBool(QLabel* label, const char* name, bool flag) {
  label->setProperty("rawValue", flag);
  label->setProperty("kind", QStringLiteral("bool"));
  // The two-argument arg() fills both places in one pass, so a "%2" inside a translated name would
  // stay as it is.
  label->setText(paramLabelTr("%1: %2").arg(paramLabelTr(name), paramLabelTr(flag ? "yes" : "no")));
}

void setParamLabelEnum(QLabel* label, const char* name, const QString& key,
                       const QString& display) {
  // The key has a property of its own, which neither number reader looks at.
  label->setProperty("rawKey", key);
  label->setProperty("kind", QStringLiteral("enum"));
  label->setText(paramLabelTr("%1: %2").arg(paramLabelTr(name), display));
}

void setParamLabelNumber(QLabel* label, const char* name, double value, int precision) {
  label->setProperty("rawValue", value);
  label->setProperty("kind", QStringLiteral("number"));
  label->setText(
      paramLabelTr("%1: %2").arg(paramLabelTr(name), paramLabelFormatted(value, precision)));
}

void setParamLabelNumberPair(QLabel* label, const char* name, double first, double second,
                             int precision) {
  label->setProperty("rawPair", QVariantList{first, second});
  label->setProperty("kind", QStringLiteral("numberPair"));
  label->setText(paramLabelTr("%1: %2/%3")
                     .arg(paramLabelTr(name), paramLabelFormatted(first, precision),
                          paramLabelFormatted(second, precision)));
}

double paramLabelNumber(const QLabel* label) {
  const QVariant raw = label->property("rawValue");
  // The property is invalid only when it was never set. A flag kept by setParamLabelBool reads as
  // 1 or 0 here.
  if (raw.isValid())
    return paramLabelToDouble(raw);
  return paramLabelParsed(paramLabelValueText(label));
}

std::pair<double, double> paramLabelNumberPair(const QLabel* label) {
  const QVariant raw = label->property("rawPair");
  if (raw.isValid() && raw.canConvert<QVariantList>()) {
    const QVariantList pair = raw.toList();
    return {pair.size() > 0 ? paramLabelToDouble(pair[0]) : 0.0,
            pair.size() > 1 ? paramLabelToDouble(pair[1]) : 0.0};
  }
  const QStringList parts = paramLabelValueText(label).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // With no property, "Edges: 8/12" gives 8 and 12, and "Edges: 8" gives 8 and 0.
  return {parts.size() > 0 ? paramLabelParsed(parts[0]) : 0.0,
          parts.size() > 1 ? paramLabelParsed(parts[1]) : 0.0};
}

} // namespace QVornaDialogs
