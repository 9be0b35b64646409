#pragma once
// A whole-number box whose range the data set: a number beyond the range can be typed (the box
// does not swallow its last digits key by key, leaving "50" of a typed "500"); when the edit ends
// (Return or the focus leaving) such a number becomes the nearest end of the range, and a word
// beside the box says what was typed and what is used.

#include <QtWidgets/QSpinBox>

namespace QVornaWidgets {

class QVornaBoundSpinBox : public QSpinBox {
  Q_OBJECT
public:
  explicit QVornaBoundSpinBox(QWidget* parent = nullptr);

  QValidator::State validate(QString& text, int& pos) const override;
  void fixup(QString& text) const override;

  // The word shown beside the box after a typed number was moved into the range.
  static QString clampedWord(qint64 typed, int minimum, int maximum, int used);

Q_SIGNALS:
  // A typed number outside the range, and the end of the range the box took instead.
  void clamped(qint64 typed, int used) const;
};

} // namespace QVornaWidgets
