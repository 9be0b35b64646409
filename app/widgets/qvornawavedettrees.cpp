// Editors of the ECG wave-detection parameter trees.
#include "widgets/qvornawavedettrees.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <cmath>

namespace QVornaWidgets {

namespace {

int codeOf(const QModelIndex& index) { return index.data(Qt::UserRole).toInt(); }

WaveDetEditor number(double minimum, double maximum, double step, int decimals) {
  WaveDetEditor e;
  e.kind = WaveDetEditor::Double;
  e.minimum = minimum;
  e.maximum = maximum;
  e.step = step;
  e.decimals = decimals;
  return e;
}

WaveDetEditor check() {
  WaveDetEditor e;
  e.kind = WaveDetEditor::Check;
  return e;
}

WaveDetEditor list(const QStringList& items) {
  WaveDetEditor e;
  e.kind = WaveDetEditor::List;
  e.items = items;
  return e;
}

} // namespace

QVornaWaveDetDelegate::QVornaWaveDetDelegate(QObject* parent, QStandardItemModel* itemModel)
    : QItemDelegate(parent), model(itemModel) {}

QWidget* QVornaWaveDetDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex& index) const {
  const WaveDetEditor e = editorFor(codeOf(index));
  switch (e.kind) {
  case WaveDetEditor::Check:
    return new QCheckBox(parent);
  case WaveDetEditor::Double: {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setDecimals(e.decimals);
    spin->setRange(e.minimum, e.maximum);
    spin->setSingleStep(e.step);
    spin->setAccelerated(true);
    return spin;
  }
  case WaveDetEditor::Integer: {
    auto* spin = new QSpinBox(parent);
    spin->setRange(static_cast<int>(e.minimum), static_cast<int>(e.maximum));
    spin->setAccelerated(true);
    return spin;
  }
  case WaveDetEditor::List: {
    auto* combo = new QComboBox(parent);
    combo->setEditable(false);
    combo->addItems(e.items);
    return combo;
  }
  case WaveDetEditor::None:
    break;
  }
  return nullptr;
}

void QVornaWaveDetDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* self = const_cast<QVornaWaveDetDelegate*>(this);
  // A fill is no change of the user's: the view refills an open editor whenever its cell
  // changes, also halfway through a commit, and that must not commit again. Unique connections
  // keep a refilled editor at one commit per change.
  const QSignalBlocker quiet(editor);
  if (auto* box = qobject_cast<QCheckBox*>(editor)) {
    box->setChecked(index.data(Qt::CheckStateRole).toInt() == Qt::Checked);
    connect(box, &QCheckBox::stateChanged, self, &QVornaWaveDetDelegate::OnStateChanged,
            Qt::UniqueConnection);
  } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
    // Halves round away from zero on the decimal value (0.0375 shows 0.038), not on its binary
    // neighbour just below.
    const double scale = std::pow(10.0, spin->decimals());
    const double shown = std::round(index.data(Qt::EditRole).toDouble() * scale) / scale;
    // The refill after the editor's own commit: writing the value back would reformat the text
    // being typed ("0" becomes "0.000" with the cursor after the first digit) and the next keys
    // would land in the wrong place. Only a value the dialog changed is written.
    if (shown != spin->value())
      spin->setValue(shown);
    connect(spin, &QDoubleSpinBox::valueChanged, self,
            qOverload<double>(&QVornaWaveDetDelegate::OnValueChanged), Qt::UniqueConnection);
  } else if (auto* whole = qobject_cast<QSpinBox*>(editor)) {
    if (whole->value() != index.data(Qt::EditRole).toInt()) // as above
      whole->setValue(index.data(Qt::EditRole).toInt());
    if (connectsIntegerAndList)
      connect(whole, &QSpinBox::valueChanged, self,
              qOverload<int>(&QVornaWaveDetDelegate::OnValueChanged), Qt::UniqueConnection);
  } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    combo->setCurrentIndex(combo->findText(index.data(Qt::DisplayRole).toString(),
                                           Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (connectsIntegerAndList)
      connect(combo, &QComboBox::currentIndexChanged, self,
              &QVornaWaveDetDelegate::OnCurrentIndexChanged, Qt::UniqueConnection);
  }
}

void QVornaWaveDetDelegate::setModelData(QWidget* editor, QAbstractItemModel* itemModel,
                                         const QModelIndex& index) const {
  // Each editor's value is read before the first write: the write refills the open editor.
  if (auto* box = qobject_cast<QCheckBox*>(editor)) {
    const Qt::CheckState state = box->isChecked() ? Qt::Checked : Qt::Unchecked;
    itemModel->setData(index, QString(), Qt::DisplayRole);
    itemModel->setData(index, state, Qt::CheckStateRole);
  } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor);
             spin && (qobject_cast<QDoubleSpinBox*>(editor) || qobject_cast<QSpinBox*>(editor))) {
    // A text the box accepts is its value already (each key updates it); interpreting it again
    // would reformat the text under the cursor while the number is typed. Only a text left
    // unfinished (a focus change after "0.") is interpreted, or fixed up, here.
    if (!spin->hasAcceptableInput())
      spin->interpretText();
    if (auto* fraction = qobject_cast<QDoubleSpinBox*>(editor))
      itemModel->setData(index, fraction->value(), Qt::EditRole);
    else
      itemModel->setData(index, static_cast<QSpinBox*>(editor)->value(), Qt::EditRole);
  } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    const QString text = combo->currentText();
    const int position = combo->currentIndex();
    itemModel->setData(index, QString(), Qt::DisplayRole);
    itemModel->setData(index, text, Qt::DisplayRole);
    itemModel->setData(index, position, Qt::UserRole + 1);
  }
}

void QVornaWaveDetDelegate::updateEditorGeometry(QWidget* editor,
                                                 const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const {
  const WaveDetEditor e = editorFor(codeOf(index));
  if (e.kind == WaveDetEditor::Check)
    editor->setGeometry(option.rect.adjusted(6, 0, 0, 0));
  else if (e.kind != WaveDetEditor::None)
    editor->setGeometry(option.rect);
}

void QVornaWaveDetDelegate::commitSender() {
  if (auto* editor = qobject_cast<QWidget*>(sender()))
    Q_EMIT commitData(editor);
}

void QVornaWaveDetDelegate::OnValueChanged(double) { commitSender(); }
void QVornaWaveDetDelegate::OnValueChanged(int) { commitSender(); }
void QVornaWaveDetDelegate::OnCurrentIndexChanged(int) { commitSender(); }
void QVornaWaveDetDelegate::OnStateChanged(int) { commitSender(); }
void QVornaWaveDetDelegate::OnEditingFinished() { commitSender(); }

QVornaRWaveDetDelegate::QVornaRWaveDetDelegate(QObject* parent, QStandardItemModel* itemModel)
    : QVornaWaveDetDelegate(parent, itemModel) {
  connectsIntegerAndList = false;
}

WaveDetEditor QVornaRWaveDetDelegate::editorFor(int code) const {
  switch (code) {
  case 1:
  case 2:
    return check();
  case 3:
  case 4:
  case 5:
    return number(0.0, 1000000.0, 0.001, 3);
  case 6:
    return number(0.1, 1000000.0, 0.1, 3);
  case 7:
    return number(0.0, 1000000.0, 0.1, 3);
  default:
    return {};
  }
}

QVornaPQSTWaveDetDelegate::QVornaPQSTWaveDetDelegate(QObject* parent, QStandardItemModel* itemModel)
    : QVornaWaveDetDelegate(parent, itemModel) {}

WaveDetEditor QVornaPQSTWaveDetDelegate::editorFor(int code) const {
  switch (code) {
  case 1:
  case 6:
  case 11:
    return check();
  case 2:
    return list({QStringLiteral("Q-Min"), QStringLiteral("R")});
  case 3:
  case 5:
    return number(-100.0, 100.0, 1.0, 1);
  case 4:
    return list({QStringLiteral("P-Q-segment"), QStringLiteral("T-P-segment")});
  case 7:
    return number(-100.0, 0.0, 1.0, 1);
  case 8:
    return list({QStringLiteral("Tangent x baseline"), QStringLiteral("Signal x baseline")});
  case 9:
    return number(1.0, 10.0, 0.1, 3);
  case 10: {
    WaveDetEditor e;
    e.kind = WaveDetEditor::Integer;
    e.minimum = 1;
    e.maximum = 1000000;
    return e;
  }
  default:
    return {};
  }
}

void QVornaRWaveDetView::OnItemClicked(QModelIndex index) {
  const int code = codeOf(index);
  if (code >= 1 && code <= 7)
    edit(index);
}

void QVornaPQSTWaveDetView::OnItemClicked(QModelIndex index) {
  const int code = codeOf(index);
  if (code >= 1 && code <= 11)
    edit(index);
}

void fitNameColumn(QTreeView* view, int minimum, int valueRoom) {
  const QAbstractItemModel* model = view ? view->model() : nullptr;
  if (!model)
    return;
  const QFontMetrics metrics(view->font());
  int widest = 0;
  for (int g = 0; g < model->rowCount(); ++g) {
    const QModelIndex group = model->index(g, 0);
    for (int r = 0; r < model->rowCount(group); ++r)
      widest =
          std::max(widest, metrics.horizontalAdvance(model->index(r, 0, group).data().toString()));
  }
  // The names sit one level below the groups (two with the root decorated), with the style's
  // margin on each side of their text and a little room for rounding.
  const int levels = view->rootIsDecorated() ? 2 : 1;
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  const int names = std::max(minimum, levels * view->indentation() + widest + 2 * margin + 4);
  view->header()->resizeSection(0, names);
  // The value column stretches over the rest: it is as wide as the widest choice a list cell
  // offers ("Tangent x baseline"), so no choice shows elided, with room for a vertical scroll bar.
  int values = valueRoom;
  if (const auto* delegate = qobject_cast<const QVornaWaveDetDelegate*>(view->itemDelegate()))
    for (int g = 0; g < model->rowCount(); ++g) {
      const QModelIndex group = model->index(g, 0);
      for (int r = 0; r < model->rowCount(group); ++r)
        for (const QString& choice : delegate->editorFor(codeOf(model->index(r, 1, group))).items)
          values = std::max(
              values, metrics.horizontalAdvance(choice) + 2 * margin + 4 +
                          view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view));
    }
  // The dialog's layout gives the tree at least this width.
  view->setMinimumWidth(
      std::max(view->minimumWidth(), names + values + 2 * view->frameWidth() + 2));
}

QString waveDetTreeStyleSheet() {
  return QStringLiteral(
      "QTreeView { alternate-background-color: #efefef; show-decoration-selected: 1; }\n"
      "QTreeView::branch:has-siblings:!adjoins-item "
      "{ border-image: url(:/Resource/vline.png) 0; }\n"
      "QTreeView::branch:has-siblings:adjoins-item "
      "{ image: none; border-image: url(:/Resource/branch-more.png); }\n"
      "QTreeView::branch:!has-children:!has-siblings:adjoins-item "
      "{ image: none; border-image: url(:/Resource/branch-end.png); }\n"
      "QTreeView::branch:has-children:!has-siblings:closed, "
      "QTreeView::branch:closed:has-children:has-siblings "
      "{ border-image: url(:/Resource/branch-closed.png); }\n"
      "QTreeView::branch:open:has-children:!has-siblings, "
      "QTreeView::branch:open:has-children:has-siblings "
      "{ border-image: url(:/Resource/branch-open.png); }\n");
}

} // namespace QVornaWidgets
