#pragma once
// For the screenshot tests of forms and docks: the widgets a user sees drawn over another one
// beside them, as "name over name" lines. Each visible widget under `root` (and `root` itself) has
// its visible children compared pairwise; two of them overlapping by more than a pixel's line is a
// fault. The insides of Qt's own composite widgets (a spin box's field, a scroll area's bars, a
// tab bar's buttons), a stack's pages, and lines (frames drawn as a rule, which markers are meant
// to stand on) are left out. Empty when nothing covers anything.

#include <QtCore/QStringList>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLayout>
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

// A frame drawn as a horizontal or vertical rule.
inline bool rule(const QWidget* w) {
  auto* frame = qobject_cast<const QFrame*>(w);
  return frame && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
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
      if (w && !w->isWindow() && w->isVisible() && !w->size().isEmpty() && !overlapsDetail::rule(w))
        shown.append(w);
    }
    // A shared frame line is not drawn over anything.
    const auto covers = [](const QRect& a, const QRect& b) {
      const QRect common = a.intersected(b);
      return common.width() > 1 && common.height() > 1;
    };
    const QLayout* layout = parent->layout();
    const auto free = [layout](QWidget* w) { return layout && layout->indexOf(w) < 0; };
    for (int i = 0; i < shown.size(); ++i)
      for (int j = i + 1; j < shown.size(); ++j) {
        QWidget* a = shown[i];
        QWidget* b = shown[j];
        // A widget placed by hand over a laid-out container (markers over a plot's form) may
        // stand on its empty parts: it must not cover what the container shows.
        QWidget* container = free(a) && !free(b) ? b : free(b) && !free(a) ? a : nullptr;
        if (container && !overlapsDetail::composite(container) &&
            !container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
          QWidget* placed = container == a ? b : a;
          for (QWidget* inner : container->findChildren<QWidget*>()) {
            if (!inner->isVisible() || inner->size().isEmpty() || overlapsDetail::rule(inner) ||
                !inner->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
              continue;
            // Only what its parents let show (a scrolled page's rows out of sight are drawn
            // nowhere).
            QRect onParent(inner->mapTo(parent, QPoint(0, 0)), inner->size());
            for (const QWidget* up = inner->parentWidget(); up && up != parent;
                 up = up->parentWidget())
              onParent &= QRect(up->mapTo(parent, QPoint(0, 0)), up->size());
            if (covers(placed->geometry(), onParent))
              over << QStringLiteral("%1 over %2 (in %3)")
                          .arg(overlapsDetail::named(placed), overlapsDetail::named(inner),
                               overlapsDetail::named(parent));
          }
          continue;
        }
        if (covers(a->geometry(), b->geometry()))
          over << QStringLiteral("%1 over %2 (in %3)")
                      .arg(overlapsDetail::named(b), overlapsDetail::named(a),
                           overlapsDetail::named(parent));
      }
  }
  return over;
}

} // namespace vornaTest
