// The adaptive edge-frequency spin box and its replacement of a form's spin box.
#include "dialogs/qvornafilterfreqspinbox.h"

#include <QtCore/QDebug>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>

#include <algorithm>
#include <optional>

namespace QVornaDialogs {

// Provides a frequency spin box whose step depends on its value, and swaps it into a form in place
// of a plain one. Stepping takes its size from stepSize and is kept within the range. For typed
// text, validate lets a too large number stand while it is being typed, fixup reports it through
// refused when editing ends, and keyPressEvent keeps Return from reaching the dialog meanwhile.
// replaceSpinBox finds the old box with findIn and puts the new one in the same place.
QVornaFilterFreqSpinBox::QVornaFilterFreqSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
  setSingleStep(0.001);
  setDecimals(3);
  setAccelerated(true);
}

double QVornaFilterFreqSpinBox::stepSize(int steps) const {
  const double v = value();
  if (steps > 0) {
    const double d = v >= 100 ? 1.0 : v >= 10 ? 0.1 : v >= 1 ? 0.01 : 0.001;
    // Within 20 Hz of nyquistFreq the step shrinks with the distance, down to a tenth. With 250
    // Hz, a value of 245 steps by 5 / 20 = 0.25, and 249 by 0.1, since 1 / 20 is below the floor.
    const double r = nyquistFreq - v;
    return d * (r < 20 ? std::max(r / 20, 0.1) : 1.0);
  }
  if (v >= 100)
    return 1.0;
  if (v >= 10)
    return 0.1;
  if (v >= 2)
    return 0.01;
  // Between 1 and 2 the step follows the value, so it meets the 0.01 step at 2 and has halved to
  // 0.005 at 1.
  if (v >= 1)
    return 0.01 * 0.5 * v;
  if (v >= 0.1)
    return 0.001 * 0.5;
  if (v >= 0.01)
    return 0.001 * 0.2;
  return 0.001 * 0.05;
}

void QVornaFilterFreqSpinBox::stepBy(int steps) {
  if (steps == 0)
    return;
  const double s = stepSize(steps);
  double next = steps > 0 ? value() + s : value() - s;
  // With a maximum of 250, 249.95 plus a step of 0.1 would give 250.05 and ends at 250.
  next = std::max(std::min(next, maximum()), minimum());
  setValue(next);
}

namespace {

// The number a text stands for in the box's locale, or nothing.
std::optional<double> typedNumber(const QDoubleSpinBox& box, QString text) {
  text.remove(box.locale().groupSeparator());
  bool ok = false;
  const double v = box.locale().toDouble(text.trimmed(), &ok);
  // Unreadable text gives nothing rather than 0, so it cannot pass for a typed zero.
  return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

QValidator::State QVornaFilterFreqSpinBox::validate(QString& text, int& pos) const {
  const QValidator::State state = QDoubleSpinBox::validate(text, pos);
  if (state != QValidator::Invalid)
    return state;
  // With a maximum of 50, the base class calls "60" Invalid and the line edit would drop the 0.
  // Intermediate lets it stand; text that is no number stays Invalid.
  const std::optional<double> typed = typedNumber(*this, text);
  return typed && *typed > maximum() ? QValidator::Intermediate : state;
}

void QVornaFilterFreqSpinBox::fixup(QString& text) const {
  QDoubleSpinBox::fixup(text);
  const std::optional<double> typed = typedNumber(*this, text);
  // Numbers below the minimum are reported too; unreadable text is reverted without a signal.
  if (typed && (*typed < minimum() || *typed > maximum()))
    Q_EMIT refused(*typed);
}

void QVornaFilterFreqSpinBox::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  QString text = this->text();
  int pos = 0;
  // Judged before the base class handles the key, because that puts the last value back and the
  // text would then look acceptable.
  const bool refusing = enter && validate(text, pos) != QValidator::Acceptable;
  QDoubleSpinBox::keyPressEvent(event);
  // The base class leaves Return ignored, which would send it on to the dialog's default button.
  if (refusing)
    event->accept();
}

namespace {

// Where a widget sits: its layout and, for a grid, its cell.
struct Place {
  QLayout* layout = nullptr;
  int index = -1;
};

Place findIn(QLayout* layout, QWidget* widget) {
  if (!layout)
    return {};
  const int index = layout->indexOf(widget);
  if (index >= 0)
    return {layout, index};
  // Only nested layouts are searched; items that hold a widget or a spacer return null from
  // layout().
  for (int i = 0; i < layout->count(); ++i)
    if (QLayout* inner = layout->itemAt(i)->layout()) {
      const Place found = findIn(inner, widget);
      if (found.layout)
        return found;
    }
  return {};
}

} // namespace

QVornaFilterFreqSpinBox* replaceSpinBox(QDoubleSpinBox* oldSpin, QVornaFilterFreqSpinBox** out) {
  if (!oldSpin) {
    qWarning() << "replaceSpinBox: oldSpin is null";
    return nullptr;
  }
  QWidget* parent = oldSpin->parentWidget();
  if (!parent) {
    qWarning() << "replaceSpinBox: parent widget is null for" << oldSpin->objectName();
    return nullptr;
  }
  if (!parent->layout()) {
    qWarning() << "replaceSpinBox: parent has no layout for" << oldSpin->objectName();
    return nullptr;
  }
  // The forms keep their edge boxes in row layouts nested in the parent's grid.
  const Place place = findIn(parent->layout(), oldSpin);
  // At most one of the two casts succeeds. Any other layout type, or a box not found, ends below
  // before anything is created or changed.
  auto* grid = qobject_cast<QGridLayout*>(place.layout);
  auto* box = qobject_cast<QBoxLayout*>(place.layout);
  if (!grid && !box) {
    qWarning() << "replaceSpinBox: widget not found in layout for" << oldSpin->objectName();
    return nullptr;
  }

  auto* spin = new QVornaFilterFreqSpinBox(parent);
  // The range comes before the value, since setValue clamps: under the default maximum of 99.99 a
  // value of 200 would be lost.
  spin->setMinimum(oldSpin->minimum());
  spin->setMaximum(oldSpin->maximum());
  spin->setValue(oldSpin->value());
  spin->setDecimals(oldSpin->decimals());
  spin->setObjectName(oldSpin->objectName());
  spin->setToolTip(oldSpin->toolTip());
  spin->setSizePolicy(oldSpin->sizePolicy());
  spin->setMinimumSize(oldSpin->minimumSize());
  spin->setMaximumSize(oldSpin->maximumSize());
  spin->setFont(oldSpin->font());

  if (grid) {
    // Cell and spans are read before the removal, after which the index no longer belongs to
    // oldSpin.
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(place.index, &row, &column, &rowSpan, &columnSpan);
    grid->removeWidget(oldSpin);
    grid->addWidget(spin, row, column, rowSpan, columnSpan);
  } else {
    const int stretch = box->stretch(place.index);
    box->removeWidget(oldSpin);
    box->insertWidget(place.index, spin, stretch);
  }
  // Leaves the form at once, while the deletion waits for the event loop. Its signal connections
  // are not carried over, so callers connect to the new box.
  oldSpin->setParent(nullptr);
  oldSpin->deleteLater();
  if (out)
    *out = spin;
  return spin;
}

} // namespace QVornaDialogs
