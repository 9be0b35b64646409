// Dialog font family and sizes for the program's windows.
#include "shell/dialogfont.h"

#include <QtGui/QFontInfo>
#include <QtWidgets/QWidget>

namespace {

// Marks a widget whose font has been adjusted, so a second pass leaves it alone.
const char* const kAdjusted = "vornaDialogFontApplied";

int dialogPointSize(int matched) {
  if (matched >= 9 && matched <= 12)
    return matched - 1;
  if (matched >= 13 && matched <= 18)
    return 12;
  return matched;
}

} // namespace

QString dialogFontFamily() { return QStringLiteral("DejaVu Sans"); }

void applyDialogFont(QWidget* widget, const QList<QObject*>& children) {
  Q_UNUSED(widget);
  for (QObject* object : children) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child)
      continue;
    if (!child->property(kAdjusted).toBool()) {
      const int matched = QFontInfo(child->font()).pointSize();
      QFont font = child->font();
      font.setFamily(dialogFontFamily());
      font.setPointSize(dialogPointSize(matched));
      child->setFont(font);
      child->setProperty(kAdjusted, true);
    }
    if (!child->children().isEmpty())
      applyDialogFont(child, child->children());
  }
}

void setDialogFont(QWidget* widget) {
  QFont font = widget->font();
  font.setFamily(dialogFontFamily());
  font.setPointSize(9);
  widget->setFont(font);
}
