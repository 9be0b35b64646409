#pragma once
// Keeps one widget exactly as high as another: whenever the source is resized, shown, polished or
// changes font or style, the target gets the source's height, and a tool button target a square
// icon of that height. Without a parent of its own it is the source's child.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace QVornaWidgets {

class QVornaHeightBinder : public QObject {
  Q_OBJECT

public:
  QVornaHeightBinder(QWidget* source, QWidget* target, QObject* parent);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void bind();

  QPointer<QWidget> source;
  QPointer<QWidget> target;
};

} // namespace QVornaWidgets
