// The decimal box that refuses a number beyond its range or its decimals with a word.
#include "widgets/qvornacheckeddoublespinbox.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QToolTip>

#include <optional>

namespace QVornaWidgets {

namespace {

// The text without the box's prefix and suffix, trimmed.
QString bareText(const QDoubleSpinBox& box, QString text) {
  if (!box.prefix().isEmpty() && text.startsWith(box.prefix()))
    text.remove(0, box.prefix().size());
  if (!box.suffix().isEmpty() && text.endsWith(box.suffix()))
    text.chop(box.suffix().size());
  return text.trimmed();
}

// The number a text stands for in the box's locale, or nothing.
std::optional<double> typedNumber(const QDoubleSpinBox& box, const QString& text) {
  QString bare = bareText(box, text);
  bare.remove(box.locale().groupSeparator());
  bool ok = false;
  const double v = box.locale().toDouble(bare, &ok);
  return ok ? std::optional<double>(v) : std::nullopt;
}

// The digits after the decimal point of a typed number.
int typedDecimals(const QDoubleSpinBox& box, const QString& text) {
  const QString bare = bareText(box, text);
  const qsizetype point = bare.indexOf(box.locale().decimalPoint());
  if (point < 0)
    return 0;
  int digits = 0;
  for (qsizetype i = point + 1; i < bare.size() && bare[i].isDigit(); ++i)
    ++digits;
  return digits;
}

} // namespace

QVornaCheckedDoubleSpinBox::QVornaCheckedDoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
  // The value changes when the edit ends: a refused "11" must not leave the box at the 1 typed
  // on the way.
  setKeyboardTracking(false);
  connect(this, &QVornaCheckedDoubleSpinBox::refused, this, [this](const QString& word) {
    // Once the focus has gone where the edit sent it: a tip shown inside the focus change
    // would be hidden by it at once.
    QTimer::singleShot(0, this, [this, word] {
      QToolTip::showText(mapToGlobal(QPoint(0, height())), word, this);
    });
  });
}

QValidator::State QVornaCheckedDoubleSpinBox::validate(QString& text, int& pos) const {
  const QValidator::State state = QDoubleSpinBox::validate(text, pos);
  if (state != QValidator::Invalid)
    return state;
  // Not wrong while it is typed: the end of the edit refuses it with a word. A sign alone
  // begins such a number.
  const QString bare = bareText(*this, text);
  const bool sign = bare == locale().negativeSign() || bare == locale().positiveSign();
  return sign || typedNumber(*this, text) ? QValidator::Intermediate : state;
}

QString QVornaCheckedDoubleSpinBox::refusalWord(const QString& typed) const {
  const std::optional<double> number = typedNumber(*this, typed);
  if (!number)
    return QString();
  const QString shown = bareText(*this, typed);
  const QString kept = textFromValue(value());
  if (*number < minimum() || *number > maximum())
    return tr("%1 lies outside %2 ... %3: %4 is kept.")
        .arg(shown, textFromValue(minimum()), textFromValue(maximum()), kept);
  if (typedDecimals(*this, typed) > decimals())
    return tr("%1 has more decimals than the box takes (%2): %3 is kept.")
        .arg(shown, QString::number(decimals()), kept);
  return QString();
}

void QVornaCheckedDoubleSpinBox::fixup(QString& text) const {
  QDoubleSpinBox::fixup(text);
  const QString word = refusalWord(text);
  if (!word.isEmpty())
    Q_EMIT refused(word);
}

void QVornaCheckedDoubleSpinBox::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QString typed = text();
  int pos = 0;
  const bool refusing = enter && validate(typed, pos) != QValidator::Acceptable;
  QDoubleSpinBox::keyPressEvent(event);
  if (refusing)
    event->accept();
}

} // namespace QVornaWidgets
