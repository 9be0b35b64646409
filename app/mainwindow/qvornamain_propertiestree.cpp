// The structure of the properties tree: groups, labelled rows, placeholder values with their
// roles, group styling, the item delegate and the open groups, for data sets (EEG view) or for
// signals (graphics view).
#include "docks/qvornapropertiesroles.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvornadoc.h"
#include "document/resultssignal.h"
#include "document/resultssignalset.h"
#include "mainwindow/qvornamain.h"
#include "shell/pictograms.h"
#include "views/qvornaeegview.h"
#include "widgets/qvornaaxespropertiesdelegate.h"
#include "widgets/qvornadatasetpropertiesdelegate.h"

#include "data/datatrace.h"
#include "widgets/numberentry.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMutexLocker>
#include <QtGui/QFontMetrics>
#include <QtGui/QPixmap>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTreeView>

#include <algorithm>

namespace QVornaMainWindow {

namespace {

// Builds the properties tree from scratch with placeholder values. fillDataSetProperties takes a
// list of groups from dataSetLayout or signalRows, makes a heading item of each group and hangs a
// name item and a valueItem cell below it for each row. A value cell is identified by its layout
// kind, group number and row number, stored under item roles, so moving a group or row in a layout
// changes those numbers. setupPropertiesView must have run first, as it creates the delegates
// installed here.
const QSize itemSize(100, 17);

// What a value cell starts with: read-only, editable (a number, or a text with an icon) or a
// check box; a shown check box or number whose edit would change nothing is built locked.
struct Row {
  // The untranslated source text; trMain looks it up when the item is built.
  const char* label;
  enum Kind { ReadOnly, Editable, Check, LockedCheck, LockedNumber } kind;
  // For an editable row the variant's type matters: a QString becomes item text, anything else is
  // stored as it is.
  QVariant value;         // the placeholder; a Qt::CheckState for check boxes
  QString icon;           // resource path, or "blue" for a filled colour square
  bool translate = false; // a text placeholder looked up in the translation
};

struct Group {
  const char* name;
  QList<Row> rows;
};

// Uses the window class's name as translation context, so these free functions share its texts. A
// text without a translation comes back unchanged.
QString trMain(const char* text) {
  return QCoreApplication::translate("QVornaMainWindow::QVornaMain", text);
}

QList<Group> dataSetLayout() {
  const QString lineIcon = QStringLiteral(":/Resource/linestyle1_32.xpm");
  return {{"General",
           {{"Dataset name", Row::ReadOnly, QStringLiteral("dataset 1"), {}, true},
            {"Dataset index", Row::ReadOnly, QStringLiteral("1"), {}, false},
            {"Visible", Row::Check, Qt::Checked, {}, false}}},
          {"Style",
           {{"Line width", Row::Editable, 0, {}, false},
            {"Pen style", Row::Editable, QStringLiteral("SolidLine"), lineIcon, true},
            {"Line color", Row::Editable, QStringLiteral("blue"), QStringLiteral("blue"), true}}}};
}

// Only the name and the sample rate come from the caller; the other values are fixed placeholders.
// Write 0.0 rather than 0 for a fractional quantity, since the number's type is carried into the
// cell.
QList<Group> signalRows(const QString& signalName, double sampleRate) {
  const QString lineIcon = QStringLiteral(":/Resource/linestyle1_32.xpm");
  const auto check = [](const char* label, bool on) {
    return Row{label, Row::Check, on ? Qt::Checked : Qt::Unchecked, {}, false};
  };
  const auto number = [](const char* label, QVariant value) {
    return Row{label, Row::Editable, value, {}, false};
  };
  const auto locked = [](const char* label, QVariant value) {
    return Row{label, Row::LockedNumber, value, {}, false};
  };
  return {{"General",
           {{"Signal name", Row::ReadOnly, signalName, {}, false},
            {"Samplerate [Hz]", Row::ReadOnly, QVornaWidgets::shownNumber(sampleRate), {}, false},
            {"Trace index", Row::ReadOnly, QStringLiteral("1"), {}, false}}},
          {"Style",
           {number("Line width", 0),
            {"Pen style", Row::Editable, QStringLiteral("SolidLine"), lineIcon, true},
            {"Line color", Row::Editable, QStringLiteral("blue"), QStringLiteral("blue"), true}}},
          {"Scaling",
           {number("Min. amp.", 0.0),
            number("Max. amp.", 1.0),
            check("Auto. amp.", true),
            {"Calc. baseline", Row::LockedCheck, Qt::Checked, {}, false},
            locked("B. start [s]", 0.0),
            locked("B. end [s]", 0.0)}},
          {"Signal processing",
           {check("Lowpass", false), number("LP Cutoff [Hz]", 20.0), check("Highpass", false),
            number("HP Cutoff [Hz]", 1.0), check("Diff", false), check("FFT", false)}},
          {"Marker",
           {check("Show marker", false),
            {"Marker type", Row::Editable, QStringLiteral("Dot"),
             QStringLiteral(":/Resource/MarkerTypeDot.png"), true},
            number("Marker size", 0)}},
          {"Axis geometry",
           {number("Size weight", 1.0), locked("X", 1.0), locked("Y", 1.0), locked("Width", 1.0),
            locked("Height", 1.0)}},
          {"Axis features",
           {check("Background", false), check("Frame", false), check("Grid", false),
            check("X-axis", false), check("X-axis label", false), check("X-ticks", false),
            check("X-tick labels", false), check("Y-axis", false), check("Y-axis label", false),
            check("Y-ticks", false), check("Y-tick labels", false), check("Segments", false)}}};
}

// The item belongs to nobody until the caller appends it to a row.
QStandardItem* valueItem(const Row& row, int kind, int group, int index) {
  auto* item = new QStandardItem();
  switch (row.kind) {
  case Row::ReadOnly:
    item->setText(row.translate ? trMain(row.value.toString().toLatin1().constData())
                                : row.value.toString());
    item->setEditable(false);
    break;
  case Row::Editable:
    if (row.value.typeId() == QMetaType::QString)
      item->setText(row.translate ? trMain(row.value.toString().toLatin1().constData())
                                  : row.value.toString());
    else
      item->setData(row.value, Qt::DisplayRole); // numbers stay numbers for the editors
    item->setEditable(true);
    // Compares the icon key, not the shown text, so the swatch appears even when the word "blue"
    // has been translated.
    if (row.icon == QLatin1String("blue")) {
      QPixmap swatch(20, 20);
      swatch.fill(QColor(QStringLiteral("blue")));
      item->setIcon(QIcon(swatch));
    } else if (!row.icon.isEmpty()) {
      item->setIcon(QVornaIcons::icon(row.icon));
    }
    break;
  case Row::Check:
    item->setCheckable(true);
    item->setEditable(true);
    // The placeholder comes back as a number, 2 for Qt::Checked and 0 for Qt::Unchecked.
    item->setCheckState(static_cast<Qt::CheckState>(row.value.toInt()));
    break;
  case Row::LockedCheck:
    // Setting the role makes the box visible, while the flags below leave out the user-checkable
    // one, so a click does not toggle it.
    item->setData(row.value.toInt(), Qt::CheckStateRole);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    break;
  case Row::LockedNumber:
    item->setData(row.value, Qt::DisplayRole);
    // Without the editable flag the number can be selected but no editor opens on it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    break;
  }
  // These three numbers are the cell's address. "Marker size" in the signal layout gets kind 1,
  // group 4 and index 2, both counted from 0.
  item->setData(kind, QVornaDockWidgets::CategoryRole);
  item->setData(group, QVornaDockWidgets::GroupRole);
  item->setData(index, QVornaDockWidgets::IndexRole);
  item->setData(itemSize, Qt::SizeHintRole);
  return item;
}

// The name column as wide as the widest name in its font, behind the indentation of a row in a
// group, with the margins the view's style gives an item's text.
void showNamesWhole(QTreeView& view, const QList<QStandardItem*>& groups) {
  // The name items set no font of their own, so the view's font is the one they are drawn in.
  // Group titles are not measured, because they span both columns.
  const QFontMetrics metrics(view.font());
  int widest = 0;
  for (const QStandardItem* group : groups)
    for (int r = 0; r < group->rowCount(); ++r)
      if (const QStandardItem* name = group->child(r, 0))
        widest = std::max(widest, metrics.horizontalAdvance(name->text()));
  const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  // Rows sit one level below their group, and root decoration indents everything by one more
  // level.
  const int depth = view.rootIsDecorated() ? 2 : 1;
  QHeaderView* header = view.header();
  // With an indentation of 20, a widest name of 95 and a margin of 3, the need is 40 + 95 + 6 + 2
  // = 143, so a section of 120 grows to 143. A widest name of 60 needs 108 and leaves it at 120.
  header->resizeSection(
      0, std::max(header->sectionSize(0), depth * view.indentation() + widest + 2 * margin + 2));
}

} // namespace

// Each call deletes the earlier items, so pointers to them must not be kept across it. The signal
// layout reads the first signal's name and rate for its General group; the data set layout reads
// nothing from the document.
void QVornaMain::fillDataSetProperties(bool signalLayout) {
  QVornaDockWidgets::QVornaPropertiesView* view =
      QVornaPropertiesWnd ? QVornaPropertiesWnd->propertiesView.data() : nullptr;
  if (!view)
    return;
  const int analysis = currentAnalysisType();
  view->navigator = navigator.data();
  view->eegView = eegView.data();
  QStandardItemModel* model = view->model;
  // Nothing of the build is an edit by the user: the guard is up before any item changes.
  const bool guard = view->updatesSuppressed;
  view->updatesSuppressed = true;
  // The tree's groups are found by their row numbers: a second build replaces the first.
  model->removeRows(0, model->rowCount());
  QStandardItem* root = model->invisibleRootItem();

  QList<Group> groups;
  if (signalLayout) {
    QString name;
    double rate = 0.0;
    // Results signals supply a name only; the rate stays 0.0.
    if (analysis == QVorna::VIEWRESULTS) {
      const ResultsSignalSet* set = doc->resultsSignalSets.value(0, nullptr);
      if (set && !set->signalRecords.empty() && set->signalRecords.front())
        name = set->signalRecords.front()->signalName;
    } else {
      // Held just while the first trace is read; name and rate are copied out, so the items are
      // built without the lock.
      QMutexLocker lock(&doc->documentMutex);
      const vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr);
      // With no data set, no traces or a null first trace, the tree is still built, with an empty
      // name and a rate of 0.0.
      if (ds && !ds->dataTraces.empty() && ds->dataTraces.front()) {
        name = ds->dataTraces.front()->Name.toQString();
        rate = ds->dataTraces.front()->SampleRate;
      }
    }
    groups = signalRows(name, rate);
  } else {
    groups = dataSetLayout();
  }
  const int kind = signalLayout ? 1 : 0;
  QList<QStandardItem*> groupItems;
  for (int g = 0; g < groups.size(); ++g) {
    auto* groupItem = new QStandardItem(trMain(groups[g].name));
    groupItem->setFlags(Qt::ItemIsEnabled);
    groupItem->setData(0, QVornaDockWidgets::IndexRole);
    groupItem->setData(itemSize, Qt::SizeHintRole);
    // Styled before it enters the model, so styling reports no item change.
    QFont font = groupItem->font();
    font.setWeight(QFont::Bold);
    groupItem->setFont(font);
    groupItem->setForeground(QBrush(Qt::black));
    groupItem->setBackground(QBrush(QColor(210, 210, 210)));
    root->appendRow(groupItem);
    // Kept for the steps after the loop, which need the groups again for spanning, opening and
    // measuring.
    groupItems << groupItem;
    for (int r = 0; r < groups[g].rows.size(); ++r) {
      const Row& row = groups[g].rows[r];
      auto* label = new QStandardItem(trMain(row.label));
      label->setEditable(false);
      label->setData(0, QVornaDockWidgets::IndexRole);
      label->setData(itemSize, Qt::SizeHintRole);
      // The group takes ownership of both items; the name goes to column 0 and the value to column
      // 1.
      groupItem->appendRow({label, valueItem(row, kind, g, r)});
    }
  }
  // The model was emptied first, so group g is also top-level row g.
  for (int g = 0; g < groupItems.size(); ++g)
    view->setFirstColumnSpanned(g, root->index(), true);
  // The delegate has to match the layout just built, and the view does not take ownership of it.
  view->setItemDelegate(
      signalLayout ? static_cast<QAbstractItemDelegate*>(axesPropertiesDelegate.data())
                   : static_cast<QAbstractItemDelegate*>(dataSetPropertiesDelegate.data()));
  // Signals open all their groups. Data sets open the first two, which covers both groups of
  // dataSetLayout.
  for (int g = 0; g < groupItems.size(); ++g)
    if (signalLayout || g < 2)
      view->setExpanded(groupItems[g]->index(), true);
  showNamesWhole(*view, groupItems);
  // Puts back the earlier value instead of false, so a caller that had already suppressed updates
  // keeps them suppressed.
  view->updatesSuppressed = guard;
}

} // namespace QVornaMainWindow
