#pragma once
// A spin box for filter edge frequencies in Hz whose step follows the value: coarse for large
// values, fine for small ones, slower when stepping up close to the Nyquist frequency and when
// stepping down close to zero. replaceSpinBox puts one in place of a form's plain spin box.

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QDoubleSpinBox>

namespace QVornaDialogs {

class QVornaFilterFreqSpinBox : public QDoubleSpinBox {
  Q_OBJECT
public:
  explicit QVornaFilterFreqSpinBox(QWidget* parent = nullptr);

  // One adaptive step whatever the number of steps (page keys and accelerated repeats too),
  // limited to the range.
  void stepBy(int steps) override;
  // The size of that step for the current value and the direction of steps.
  double stepSize(int steps) const;

  // A number typed beyond the range the neighbouring edges leave may be typed (it is not
  // swallowed key by key); when the editing ends it is not taken, the box goes back to its last
  // value and refused tells the number, so that the dialog can say why.
  QValidator::State validate(QString& text, int& pos) const override;
  void fixup(QString& text) const override;

  int edgeRole = 0; // 0 first pass, 1 first stop, 2 second pass, 3 second stop edge
  // The other box of the same pair. Kept for the dialog's bookkeeping; the step does not depend
  // on it.
  QPointer<QDoubleSpinBox> partnerSpin;
  double nyquistFreq = 250.0; // slows the upward steps close to it
  QString filterKind;         // the dialog's filter type name

Q_SIGNALS:
  void refused(double typed) const; // Hz

protected:
  // Return on a number not taken stays in the box: the dialog's default button would otherwise
  // close the dialog with the old value before the note is read.
  void keyPressEvent(QKeyEvent* event) override;
};

// Puts a QVornaFilterFreqSpinBox where oldSpin sits in its parent's layout (in the grid cell with
// its spans, or at its index of a box layout, also in layouts nested in the parent's); it takes
// over range, value, decimals, object name, tool tip and size policy. oldSpin is deleted later.
// Returns the new box (also through *out when out is given), or null with a warning naming the
// box when nothing was replaced.
QVornaFilterFreqSpinBox* replaceSpinBox(QDoubleSpinBox* oldSpin,
                                        QVornaFilterFreqSpinBox** out = nullptr);

} // namespace QVornaDialogs
