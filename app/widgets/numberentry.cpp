// Typing numbers the way the user means them, whatever the locale.
#include "widgets/numberentry.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolTip>

namespace QVornaWidgets {

namespace {

// Set while the digits after a separator typed into a box of whole numbers are being refused.
const char* const kFractionRefused = "vornaFractionRefused";

// The number box a key event is for: the box itself or its line edit.
QAbstractSpinBox* numberBoxOf(QObject* receiver) {
  QObject* box = receiver;
  if (qobject_cast<QLineEdit*>(receiver))
    box = receiver->parent();
  if (qobject_cast<QDoubleSpinBox*>(box) || qobject_cast<QSpinBox*>(box))
    return static_cast<QAbstractSpinBox*>(box);
  return nullptr;
}

bool takesFractions(const QAbstractSpinBox& box) {
  const auto* decimal = qobject_cast<const QDoubleSpinBox*>(&box);
  return decimal && decimal->decimals() > 0;
}

bool isDigit(const QString& text) { return text.size() == 1 && text.at(0).isDigit(); }

class NumberEntry : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) {
      if (QAbstractSpinBox* box = numberBoxOf(receiver))
        box->setProperty(kFractionRefused, false);
      return false;
    }
    if (event->type() != QEvent::KeyPress)
      return false;
    QAbstractSpinBox* box = numberBoxOf(receiver);
    if (!box)
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    if (box->property(kFractionRefused).toBool()) {
      // Typed over a selection, a digit starts a new number.
      const auto* edit = box->findChild<QLineEdit*>();
      if (isDigit(text) && !(edit && edit->hasSelectedText()))
        return true;
      box->setProperty(kFractionRefused, false);
    }
    if (text != QStringLiteral(".") && text != QStringLiteral(","))
      return false;
    if (!takesFractions(*box)) {
      // Dropped as a group separator, the separator would join the fraction's digits to the
      // whole number: "0.25" would be 25.
      box->setProperty(kFractionRefused, true);
      QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), wholeNumbersWord(text.at(0)),
                         box);
      return true;
    }
    const QString decimalPoint = box->locale().decimalPoint();
    if (text == decimalPoint)
      return false;
    QKeyEvent asDecimal(QEvent::KeyPress,
                        decimalPoint == QStringLiteral(",") ? Qt::Key_Comma : Qt::Key_Period,
                        key->modifiers(), decimalPoint, key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(receiver, &asDecimal);
    return true;
  }
};

} // namespace

void installNumberEntry(QCoreApplication& application) {
  static const char* const kInstalled = "vornaNumberEntry";
  if (application.property(kInstalled).toBool())
    return;
  application.setProperty(kInstalled, true);
  application.installEventFilter(new NumberEntry(&application));
}

QString wholeNumbersWord(QChar separator) {
  return QCoreApplication::translate("QVornaWidgets",
                                     "Whole numbers only: the \"%1\" typed and the digits after "
                                     "it are not taken.")
      .arg(separator);
}

QString shownNumber(double value, int precision, char format) {
  QLocale locale;
  locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
  return locale.toString(value, format, precision);
}

double typedNumber(const QString& text, bool* ok) {
  QString number = text.trimmed();
  // One separator at most: with two, one of them would be a group separator.
  if (number.count(QLatin1Char('.')) + number.count(QLatin1Char(',')) <= 1)
    number.replace(QLatin1Char(','), QLatin1Char('.'));
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool read = false;
  const double value = c.toDouble(number, &read);
  if (ok)
    *ok = read;
  return read ? value : 0.0;
}

} // namespace QVornaWidgets
