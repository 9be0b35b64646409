#pragma once
// For the screenshot tests of forms and docks: the widgets a user sees drawn over another one
// beside them, as "name over name" lines. Each visible widget under `root` (and `root` itself) has
// its visible children compared pairwise; two of them overlapping by more than a pixel's line is a
// fault. The insides of Qt's own composite widgets (a spin box's field, a scroll area's bars, a
// tab bar's buttons) and a stack's pages, which are meant to lie over each other, are left out.
// Empty when nothing covers anything.

#include <QtCore/QStringList>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QWidget>

namespace vornaTest {

namespace overlapsDetail {

// A widget whose children are its own parts, laid out by the widget itself.
inline bool composite(const QWidget* w) {
  if (auto* area = qobject_cast<const QAbstractScrollArea*>(w))
    return !qobject_cast<const QScrollArea*>(area) || !area->viewport();
  return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTabBar*>(w) ||
         qobject_cast<const QStackedWidget*>(w) || qobject_cast<const QMainWindow*>(w);
}

inline QString named(const QWidget* w) {
  const QString name = w->objectName();
  return name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name;
}

} // namespace overlapsDetail

inline QStringList overlappingSiblings(QWidget* root) {
  QStringList over;
  QList<QWidget*> parents{root};
  parents.append(root->findChildren<QWidget*>());
  for (QWidget* parent : parents) {
    if (!parent->isVisible() || overlapsDetail::composite(parent))
      continue;
    QList<QWidget*> shown;
    for (QObject* child : parent->children()) {
      auto* w = qobject_cast<QWidget*>(child);
      if (w && !w->isWindow() && w->isVisible() && !w->size().isEmpty())
        shown.append(w);
    }
    for (int i = 0; i < shown.size(); ++i)
      for (int j = i + 1; j < shown.size(); ++j) {
        const QRect common = shown[i]->geometry().intersected(shown[j]->geometry());
        // A shared frame line is not drawn over anything.
        if (common.width() > 1 && common.height() > 1)
          over << QStringLiteral("%1 over %2 (in %3)")
                      .arg(overlapsDetail::named(shown[j]), overlapsDetail::named(shown[i]),
                           overlapsDetail::named(parent));
      }
  }
  return over;
}

} // namespace vornaTest
