#pragma once
// For the screenshot tests of forms: the texts of a page that do not show whole in the room their
// widget gives them under the tests' pinned fonts, and widgets that reach past the page's right
// edge. Empty when everything shows.

#include <QtCore/QStringList>
#include <QtGui/QTextLayout>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>

#include <cmath>

namespace vornaTest {

// The width a text needs: mnemonic marks and padding blanks take no room the user would miss.
inline int textNeed(const QWidget* widget, QString text) {
  text.remove(QLatin1Char('&'));
  return widget->fontMetrics().horizontalAdvance(text.trimmed());
}

inline QStringList clippedTexts(QWidget* page) {
  QStringList clipped;
  const auto report = [&clipped](const QWidget* w, const QString& text, int room, int need) {
    if (room < need)
      clipped
          << QStringLiteral("%1 \"%2\": %3 < %4").arg(w->objectName(), text).arg(room).arg(need);
  };
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(page) || !w->isVisible())
      continue;
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
      if (!label->wordWrap())
        report(label, label->text(), label->contentsRect().width(), textNeed(label, label->text()));
      else if (label->heightForWidth(label->width()) > label->height())
        clipped << label->objectName() + QStringLiteral(": wrapped text cut at the foot");
    } else if (qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)) {
      auto* button = static_cast<QAbstractButton*>(w);
      const bool radio = qobject_cast<QRadioButton*>(w);
      QStyle* style = button->style();
      const int indicator =
          style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                             nullptr, button) +
          style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing
                                   : QStyle::PM_CheckBoxLabelSpacing,
                             nullptr, button);
      report(button, button->text(), button->width() - indicator, textNeed(button, button->text()));
    } else if (auto* push = qobject_cast<QPushButton*>(w)) {
      report(push, push->text(), push->width() - 8, textNeed(push, push->text()));
    } else if (auto* edit = qobject_cast<QLineEdit*>(w);
               edit && !edit->text().isEmpty() && !qobject_cast<QAbstractSpinBox*>(w->parent())) {
      report(edit, edit->displayText(), edit->contentsRect().width() - 8,
             textNeed(edit, edit->displayText()));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      QStyleOptionComboBox option;
      option.initFrom(combo);
      const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                         QStyle::SC_ComboBoxEditField, combo);
      const int icon = combo->itemIcon(0).isNull() ? 0 : combo->iconSize().width() + 4;
      for (int i = 0; i < combo->count(); ++i)
        report(combo, combo->itemText(i), field.width() - icon,
               textNeed(combo, combo->itemText(i)));
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
      // The widest number the box holds (the most negative one where it goes below zero).
      QString widest;
      if (auto* d = qobject_cast<QDoubleSpinBox*>(w))
        widest =
            d->textFromValue(std::abs(d->minimum()) > d->maximum() ? d->minimum() : d->maximum());
      else if (auto* s = qobject_cast<QSpinBox*>(w))
        widest = QString::number(s->maximum());
      if (auto* field = spin->findChild<QLineEdit*>())
        report(spin, widest, field->width() - 4, spin->fontMetrics().horizontalAdvance(widest));
    }
    const QRect onPage(w->mapTo(page, QPoint(0, 0)), w->size());
    if (onPage.right() > page->width())
      clipped << w->objectName() + QStringLiteral(": past the right edge");
  }
  return clipped;
}

// The texts of an item view's cells in sight that it elides: each laid out in the view's font as
// the cells lay their text out, one wider than its cell's room (the cell less its text margins)
// is cut.
inline QStringList elidedCellTexts(const QAbstractItemView* view) {
  QStringList cut;
  const QAbstractItemModel* model = view->model();
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  for (int row = 0; row < model->rowCount(); ++row)
    for (int column = 0; column < model->columnCount(); ++column) {
      const QModelIndex index = model->index(row, column);
      const QRect cell = view->visualRect(index);
      if (!view->viewport()->rect().contains(cell))
        continue;
      const QString text = index.data().toString();
      QTextLayout layout(text, view->font());
      layout.beginLayout();
      QTextLine line = layout.createLine();
      const int room = cell.width() - 2 * margin;
      line.setLineWidth(room);
      layout.endLayout();
      if (line.naturalTextWidth() > room)
        cut << text;
    }
  return cut;
}

} // namespace vornaTest
