#pragma once
// For the screenshot tests of forms: the texts of a page that do not show whole in the room their
// widget gives them under the tests' pinned fonts, and widgets that reach past the page's right
// edge. Empty when everything shows.

#include <QtCore/QStringList>
#include <QtGui/QTextDocument>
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

#include <algorithm>
#include <cmath>
#include <utility>

namespace vornaTest {

// The width a text needs: that of its widest line; mnemonic marks and padding blanks take no room
// the user would miss.
inline int textNeed(const QWidget* widget, QString text) {
  text.remove(QLatin1Char('&'));
  int widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, widget->fontMetrics().horizontalAdvance(line.trimmed()));
  return widest;
}

// A label showing rich text: what the user reads and the width its widest line takes as drawn
// (bold runs and all).
inline std::pair<QString, int> richTextNeed(const QLabel* label) {
  QTextDocument document;
  document.setDefaultFont(label->font());
  document.setDocumentMargin(0);
  document.setHtml(label->text());
  return {document.toPlainText(), static_cast<int>(std::ceil(document.idealWidth()))};
}

// With tipsCount, a text cut in a widget whose tip holds it whole is not reported: the user reads
// it there.
inline QStringList clippedTexts(QWidget* page, bool tipsCount = false) {
  QStringList clipped;
  const auto report = [&clipped, tipsCount](const QWidget* w, const QString& text, int room,
                                            int need) {
    if (tipsCount && w->toolTip().contains(QString(text).remove(QLatin1Char('&')).trimmed()))
      return;
    if (room < need)
      clipped
          << QStringLiteral("%1 \"%2\": %3 < %4").arg(w->objectName(), text).arg(room).arg(need);
  };
  for (QWidget* w : page->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(page) || !w->isVisible())
      continue;
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) {
      const bool rich = label->textFormat() == Qt::RichText ||
                        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
      if (!label->wordWrap() && rich) {
        const auto [plain, need] = richTextNeed(label);
        report(label, plain, label->contentsRect().width(), need);
      } else if (!label->wordWrap())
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
// is cut. The rows under a tree's open rows count too; with tipsCount, a cell whose tip holds its
// whole text is not reported.
inline QStringList elidedCellTexts(const QAbstractItemView* view, bool tipsCount = false,
                                   const QModelIndex& parent = QModelIndex()) {
  QStringList cut;
  const QAbstractItemModel* model = view->model();
  if (!model)
    return cut;
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  for (int row = 0; row < model->rowCount(parent); ++row)
    for (int column = 0; column < model->columnCount(parent); ++column) {
      const QModelIndex index = model->index(row, column, parent);
      if (column == 0 && model->hasChildren(index))
        cut << elidedCellTexts(view, tipsCount, index);
      const QRect cell = view->visualRect(index);
      if (!view->viewport()->rect().contains(cell))
        continue;
      const QString text = index.data().toString();
      if (tipsCount && index.data(Qt::ToolTipRole).toString().contains(text))
        continue;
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
