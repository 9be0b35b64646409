#pragma once
// A decimal box that refuses what it cannot take: a number beyond its range, or with more
// decimals than it shows, can be typed whole (the box does not swallow the key that makes it so,
// leaving "1" of a typed "-1" or "0.0" of "0.05"); when the edit ends (Return or the focus
// leaving) such a number is not taken, the box keeps the value it had before the edit and a word
// beside it says why. A typed number becomes the value only when the edit ends.

#include <QtWidgets/QDoubleSpinBox>

namespace QVornaWidgets {

class QVornaCheckedDoubleSpinBox : public QDoubleSpinBox {
  Q_OBJECT
public:
  explicit QVornaCheckedDoubleSpinBox(QWidget* parent = nullptr);

  QValidator::State validate(QString& text, int& pos) const override;
  void fixup(QString& text) const override;

  // The word shown beside the box for a typed text it refuses; empty for one it takes or that
  // is no number at all.
  QString refusalWord(const QString& typed) const;

Q_SIGNALS:
  // A typed number not taken, and the word that says why.
  void refused(const QString& word) const;

protected:
  // Return on a number not taken stays in the box: a dialog's default button would otherwise
  // act on the old value before the word is read.
  void keyPressEvent(QKeyEvent* event) override;
};

} // namespace QVornaWidgets
