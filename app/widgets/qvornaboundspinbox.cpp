// The whole-number box that moves a typed number into its range with a word instead of cutting it.
#include "widgets/qvornaboundspinbox.h"

#include <QtWidgets/QToolTip>

#include <algorithm>
#include <optional>

namespace QVornaWidgets {

namespace {

// The whole number a text stands for without the box's prefix and suffix, or nothing.
std::optional<qint64> typedNumber(const QSpinBox& box, QString text) {
  if (!box.prefix().isEmpty() && text.startsWith(box.prefix()))
    text.remove(0, box.prefix().size());
  if (!box.suffix().isEmpty() && text.endsWith(box.suffix()))
    text.chop(box.suffix().size());
  text.remove(box.locale().groupSeparator());
  bool ok = false;
  const qint64 v = box.locale().toLongLong(text.trimmed(), &ok);
  return ok ? std::optional<qint64>(v) : std::nullopt;
}

} // namespace

QVornaBoundSpinBox::QVornaBoundSpinBox(QWidget* parent) : QSpinBox(parent) {
  connect(this, &QVornaBoundSpinBox::clamped, this, [this](qint64 typed, int used) {
    QToolTip::showText(mapToGlobal(QPoint(0, height())),
                       clampedWord(typed, minimum(), maximum(), used), this);
  });
}

QValidator::State QVornaBoundSpinBox::validate(QString& text, int& pos) const {
  const QValidator::State state = QSpinBox::validate(text, pos);
  if (state != QValidator::Invalid)
    return state;
  // Beyond the range, not wrong: the end of the edit moves it into the range. A sign alone
  // begins such a number.
  QString bare = text.trimmed();
  if (!prefix().isEmpty() && bare.startsWith(prefix()))
    bare.remove(0, prefix().size());
  const bool sign = bare == locale().negativeSign() || bare == locale().positiveSign();
  return sign || typedNumber(*this, text) ? QValidator::Intermediate : state;
}

void QVornaBoundSpinBox::fixup(QString& text) const {
  const std::optional<qint64> typed = typedNumber(*this, text);
  if (!typed || (*typed >= minimum() && *typed <= maximum())) {
    QSpinBox::fixup(text);
    return;
  }
  const int used = static_cast<int>(std::clamp<qint64>(*typed, minimum(), maximum()));
  text = prefix() + textFromValue(used) + suffix();
  Q_EMIT clamped(*typed, used);
}

QString QVornaBoundSpinBox::clampedWord(qint64 typed, int minimum, int maximum, int used) {
  return tr("%1 lies outside %2 ... %3: %4 is used.")
      .arg(typed)
      .arg(minimum)
      .arg(maximum)
      .arg(used);
}

} // namespace QVornaWidgets
