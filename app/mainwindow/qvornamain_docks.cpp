// The main window's docks: "(too small)" placeholders, the look of tabbed docks' tab bars, equal
// dock sizes per area, and the event filter that drives placeholders and the study-folder grip.
#include "mainwindow/qvornamain.h"
#include "plot/qvornafigure.h"
#include "shell/dialogfont.h"
#include "shell/userdialogs.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace QVornaMainWindow {

namespace {

// The titles whose tabs mark a tab bar as one of tabbed docks ("frequencies" is not among them).
QStringList dockTabTitles() {
  return {QVornaMain::tr("sensor groups"), QVornaMain::tr("batch"),
          QVornaMain::tr("intervals"),     QVornaMain::tr("MEG sensor configuration"),
          QVornaMain::tr("history"),       QVornaMain::tr("navigator"),
          QVornaMain::tr("mapper"),        QVornaMain::tr("sensor configuration"),
          QVornaMain::tr("log"),           QVornaMain::tr("properties"),
          QVornaMain::tr("scoring"),       QVornaMain::tr("database signal list")};
}

// What a dock's form needs with all its widgets shown, kept on the form (its stand-in hides the
// widgets, and the layout's minimum with them).
constexpr const char* kContentMinimum = "vornaContentMinimum";
// Set on a dock from its docking back until its showing has been seen to.
constexpr const char* kDockedBack = "vornaDockedBack";
// On a dock's scroll area: the width its form needs with its vertical scroll bar beside it, and
// whether the window is too narrow to give it (the form then scrolls sideways).
constexpr const char* kFormWidth = "vornaFormWidth";
constexpr const char* kSideways = "vornaFormSideways";

bool keptByPlaceholder(const QWidget* child, const QWidget* placeholder) {
  return child == placeholder ||
         child->objectName() == QLatin1String("qt_dockwidget_floatbutton") ||
         child->objectName() == QLatin1String("qt_dockwidget_closebutton");
}

// The title bar and frame a dock draws around its scroll area, px.
int dockFrameHeight(const QDockWidget* dock) {
  const QWidget* area = dock->widget();
  return area ? std::max(0, dock->height() - area->height()) : 0;
}

// What a dock's form needs with every widget shown: measured while its stand-in is down (the
// form may have changed since), else as last measured.
QSize formNeed(const QDockWidget* dock) {
  QWidget* form = QVornaMain::dockForm(dock);
  if (!form)
    return {};
  bool standIn = false;
  for (const QWidget* placeholder :
       form->findChildren<QWidget*>(QStringLiteral("DockPlaceholder"), Qt::FindDirectChildrenOnly))
    standIn = standIn || !placeholder->isHidden();
  if (!standIn && form->layout())
    form->setProperty(kContentMinimum, form->layout()->totalMinimumSize());
  const QVariant kept = form->property(kContentMinimum);
  const QSize need = kept.isValid() ? kept.toSize() : form->minimumSizeHint();
  // The column keeps the form's width, its scroll bar beside it: the view gives way first, and a
  // form is never scrolled sideways to reach half a row, unless the window cannot hold the
  // columns at their forms' widths at all. A minimum the dock cannot get would widen the area
  // past the dock's edge (or the dock past the window's), cutting the form with no scroll bar.
  if (auto* area = qobject_cast<QScrollArea*>(dock->widget()); area && area->widget() == form) {
    const int width = need.width() + area->verticalScrollBar()->sizeHint().width();
    area->setProperty(kFormWidth, width);
    area->setMinimumWidth(area->property(kSideways).toBool() ? 0 : width);
  }
  return need;
}

// The height a dock needs to show its content whole: its own minimum, what its content needs
// with every widget shown, and the size below which it shows its stand-in; with its title and
// frame.
int dockNeed(const QDockWidget* dock, const QSize& standIn) {
  int need = std::max(dock->minimumHeight(), dock->minimumSizeHint().height());
  need = std::max(need, standIn.height());
  if (QVornaMain::dockForm(dock))
    need = std::max(need, formNeed(dock).height() + dockFrameHeight(dock));
  return need;
}

// A dock asks its column for its form's width up to about twenty lines of text, and never less
// than its least (its form's width and a scroll bar): the view takes what is left. A scroll area
// would ask for its form's full width, up to 36 lines, and every column would take the view's
// room.
class DockFormScrollArea : public QScrollArea {
public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override {
    QSize hint = QScrollArea::sizeHint();
    const int least = std::max(minimumWidth(), minimumSizeHint().width());
    hint.setWidth(std::max(least, std::min(hint.width(), 20 * fontMetrics().height())));
    return hint;
  }
};

// The dock's form in a scroll area of its own: packed lower or narrower than the form needs (a
// small screen, every dock open), the dock scrolls to each of its widgets, none squeezed or cut.
void scrollDockForm(QDockWidget* dock) {
  QWidget* form = dock->widget();
  if (!form)
    return;
  auto* area = new DockFormScrollArea(dock);
  area->setObjectName(dock->objectName() + QStringLiteral("ScrollArea"));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  // Low enough that, in a column of every dock, one of them can be given the height its form
  // needs while the others keep their title bars and a line of their forms.
  area->setMinimumHeight(20);
  // A form's own background, under its scrolled parts too.
  area->setBackgroundRole(form->backgroundRole());
  // The form first: the dock's layout keeps the size its widget asked for when it was set.
  area->setWidget(form);
  dock->setWidget(area);
}

// A form shown docked narrower or lower than it needs gets that width from the view beside its
// column and that height from the docks above and below it where they can give it, so a dock the
// user opens is usable at once rather than scrolled. The others keep at least their own minimums
// and share what is left as they shared it.
void growDockToItsContent(QMainWindow& window, QDockWidget* dock) {
  if (!dock || !dock->isVisible() || dock->isFloating())
    return;
  const Qt::DockWidgetArea area = window.dockWidgetArea(dock);
  if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea)
    return;
  if (!QVornaMain::dockForm(dock))
    return;
  const QSize need = formNeed(dock);
  const QWidget* scroller = dock->widget();
  const int wantedWidth = need.width() + std::max(0, dock->width() - scroller->width());
  if (dock->width() < wantedWidth)
    window.resizeDocks({dock}, {wantedWidth}, Qt::Horizontal);
  // The dock's own title and frame around its content.
  const int wanted = need.height() + dockFrameHeight(dock);
  if (dock->height() >= wanted)
    return;
  // The docks stacked with it: its area's, in the same column.
  QList<QDockWidget*> column;
  int total = 0, othersMinimum = 0, othersNow = 0;
  for (QDockWidget* other : window.findChildren<QDockWidget*>()) {
    if (!other->isVisible() || other->isFloating() || window.dockWidgetArea(other) != area)
      continue;
    const QRect g = other->geometry();
    if (g.right() < dock->x() || g.left() > dock->geometry().right())
      continue;
    column.append(other);
    total += other->height();
    if (other != dock) {
      othersMinimum += dockNeed(other, QSize());
      othersNow += other->height();
    }
  }
  const int given = std::min(wanted, total - othersMinimum);
  if (given <= dock->height())
    return;
  QList<int> heights;
  QList<int> minimums;
  int sum = 0;
  for (QDockWidget* other : column) {
    const int minimum = other == dock ? given : dockNeed(other, QSize());
    const int height = other == dock ? given
                       : othersNow > 0
                           ? std::max(minimum, other->height() * (total - given) / othersNow)
                           : minimum;
    heights.append(height);
    minimums.append(minimum);
    sum += height;
  }
  // A share raised to its dock's minimum is taken back from the docks above theirs: else the
  // column would ask for more than it has and the main window would shrink every dock, this one
  // too.
  for (qsizetype i = 0; i < heights.size() && sum > total; ++i) {
    const int take = std::min(sum - total, heights[i] - minimums[i]);
    heights[i] -= take;
    sum -= take;
  }
  window.resizeDocks(column, heights, Qt::Vertical);
}

} // namespace

void QVornaMain::tabifyDocksThatDoNotFit(QDockWidget* shown) {
  if (!shown || shown->isHidden() || shown->isFloating() || !centralWidget)
    return;
  const Qt::DockWidgetArea area = dockWidgetArea(shown);
  if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea)
    return;
  // The side's docks by tab group (a group shows one dock at a time and needs what its tallest
  // member needs); the side is one column of them.
  const auto onSide = [this, area](QDockWidget* dock) {
    return !dock->isHidden() && !dock->isFloating() && dockWidgetArea(dock) == area;
  };
  struct Group {
    QList<QDockWidget*> docks;
    int need = 0;
  };
  QList<Group> groups;
  QSet<QDockWidget*> grouped;
  for (QDockWidget* dock : findChildren<QDockWidget*>()) {
    if (!onSide(dock) || grouped.contains(dock))
      continue;
    Group group;
    for (QDockWidget* member : QList<QDockWidget*>{dock} + tabifiedDockWidgets(dock))
      if (onSide(member) && !grouped.contains(member)) {
        grouped.insert(member);
        group.docks.append(member);
        group.need =
            std::max(group.need, dockNeed(member, dockPlaceholderSpecs.value(member).minimumSize));
      }
    groups.append(group);
  }
  const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
  const int available = centralWidget->height();
  // Docks tabbed together show their tab bar below the one in front.
  const int tabBar = [this] {
    QTabBar probe;
    setDialogFont(&probe);
    probe.addTab(tr("intervals"));
    return probe.sizeHint().height();
  }();
  const auto heightOf = [tabBar](const Group& group) {
    return group.need + (group.docks.size() > 1 ? tabBar : 0);
  };
  // Until the column holds every group at what it needs, the dock shown (while alone, else the
  // smallest group) joins the tallest other group as tabs.
  bool changed = false;
  const int columnWidth = shown->width();
  while (groups.size() > 1) {
    int total = separator * int(groups.size() - 1);
    for (const Group& group : groups)
      total += heightOf(group);
    if (total <= available)
      break;
    qsizetype moving = -1;
    for (qsizetype i = 0; i < groups.size(); ++i)
      if (groups[i].docks == QList<QDockWidget*>{shown})
        moving = i;
    if (moving < 0) {
      moving = 0;
      for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].need < groups[moving].need)
          moving = i;
    }
    qsizetype target = -1;
    for (qsizetype i = 0; i < groups.size(); ++i)
      if (i != moving && (target < 0 || groups[i].need > groups[target].need))
        target = i;
    for (QDockWidget* dock : groups[moving].docks)
      tabifyDockWidget(groups[target].docks.front(), dock);
    groups[target].docks += groups[moving].docks;
    groups[target].need = std::max(groups[target].need, groups[moving].need);
    groups.removeAt(moving);
    changed = true;
  }
  // The column holds every group now, but the main window shares its height by the docks' own
  // small minimums: a group lower than it needs (a form that would show its stand-in) gets its
  // need, and the others share what is left as they shared it.
  int below = 0, spare = available - separator * int(groups.size() - 1), now = 0;
  QList<QDockWidget*> fronts;
  for (const Group& group : groups) {
    QDockWidget* front = group.docks.front();
    for (QDockWidget* member : group.docks)
      if (!member->visibleRegion().isEmpty())
        front = member;
    fronts.append(front);
    below += front->height() < group.need ? 1 : 0;
    spare -= heightOf(group);
    now += front->height();
  }
  if (below > 0 && spare >= 0 && groups.size() > 1) {
    QList<int> heights;
    for (qsizetype i = 0; i < groups.size(); ++i)
      heights.append(heightOf(groups[i]) +
                     (now > 0 ? int(qint64(spare) * fronts[i]->height() / now) : 0));
    resizeDocks(fronts, heights, Qt::Vertical);
  }
  // The dock the user asked for stays in front.
  if (changed) {
    shown->raise();
    for (QTabBar* bar : findChildren<QTabBar*>())
      styleDockTabBar(bar);
    // Tabs take no width from the view: the column keeps the width it had.
    resizeDocks({shown}, {columnWidth}, Qt::Horizontal);
  }
}

void QVornaMain::fitDockFormWidths() {
  if (!centralWidget)
    return;
  const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
  // What the window needs across: the view's least and each side column at its widest form.
  int needed = centralWidget->minimumSizeHint().width();
  const int frame = 2 * style()->pixelMetric(QStyle::PM_DockWidgetFrameWidth, nullptr, this);
  QList<QScrollArea*> areas;
  for (const Qt::DockWidgetArea side : {Qt::LeftDockWidgetArea, Qt::RightDockWidgetArea}) {
    int column = 0;
    for (QDockWidget* dock : findChildren<QDockWidget*>()) {
      auto* area = qobject_cast<QScrollArea*>(dock->widget());
      if (!area || !area->property(kFormWidth).isValid())
        continue;
      if (side == Qt::LeftDockWidgetArea)
        areas.append(area);
      if (dock->isHidden() || dock->isFloating() || dockWidgetArea(dock) != side)
        continue;
      column = std::max(column, area->property(kFormWidth).toInt() + frame);
    }
    if (column > 0)
      needed += column + separator;
  }
  const bool sideways = needed > width();
  for (QScrollArea* area : std::as_const(areas)) {
    if (area->property(kSideways).toBool() == sideways)
      continue;
    area->setProperty(kSideways, sideways);
    area->setMinimumWidth(sideways ? 0 : area->property(kFormWidth).toInt());
    // A minimum once set on the dock by hand (its refit on docking) keeps every minimum its
    // layout sets after as the dock's own: cleared, the dock's least follows its content again.
    if (QWidget* dock = area->parentWidget(); sideways && dock)
      dock->setMinimumSize(0, 0);
  }
}

void QVornaMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  fitDockFormWidths();
}

void QVornaMain::initDockPlaceholders() {
  struct Row {
    QDockWidget* dock;
    const char* text;
    int width; // px
    int height;
  };
  const Row rows[] = {
      {dockLog, QT_TR_NOOP("Log\n(too small)"), 120, 80},
      {dockNavigator, QT_TR_NOOP("Navigator\n(too small)"), 120, 80},
      {dockChannelGroups, QT_TR_NOOP("Sensor Groups\n(too small)"), 150, 100},
      {dockBatch, QT_TR_NOOP("Batch\n(too small)"), 120, 100},
      {dockDatabaseSignalList, QT_TR_NOOP("Signal List\n(too small)"), 150, 120},
      {dockIntervals, QT_TR_NOOP("Intervals\n(too small)"), 120, 100},
      {dockMapper, QT_TR_NOOP("Mapper\n(too small)"), 100, 100},
      {dockEConfigEditor, QT_TR_NOOP("E-Config\n(too small)"), 150, 120},
      {dockMEGSConfigEditor, QT_TR_NOOP("MEG-Config\n(too small)"), 150, 120},
      {dockHistory, QT_TR_NOOP("History\n(too small)"), 120, 80},
      {dockProperties, QT_TR_NOOP("Properties\n(too small)"), 120, 100},
      {dockScoring, QT_TR_NOOP("Scoring\n(too small)"), 150, 120},
      {dockFrequencies, QT_TR_NOOP("Frequencies\n(too small)"), 120, 100},
  };
  for (const Row& row : rows) {
    scrollDockForm(row.dock);
    row.dock->installEventFilter(this);
    // A dock docked back goes where the user put it: the showing that docking brings is no
    // opening of it, and it joins no tab (marked before the refit on docking runs the event
    // loop, cleared once its showing has been seen to).
    connect(row.dock, &QDockWidget::topLevelChanged, this, [dock = row.dock](bool floating) {
      if (floating)
        return;
      dock->setProperty(kDockedBack, true);
      QTimer::singleShot(0, dock, [dock] { dock->setProperty(kDockedBack, QVariant()); });
    });
    // Brought in front of the docks it is tabbed with, a dock takes the room its form needs
    // where its column can give it.
    connect(row.dock, &QDockWidget::visibilityChanged, this, [this, dock = row.dock](bool shown) {
      if (!shown || restoringWindowState)
        return;
      QTimer::singleShot(0, dock, [this, dock] {
        if (!restoringWindowState && !dock->property(kDockedBack).toBool())
          growDockToItsContent(*this, dock);
      });
    });
    dockPlaceholderSpecs.insert(row.dock, {QSize(row.width, row.height), tr(row.text)});
  }
  fileToolBar->installEventFilter(this);
  for (auto it = dockPlaceholderSpecs.cbegin(); it != dockPlaceholderSpecs.cend(); ++it)
    createDockPlaceholder(it.key(), it.value());
  // Every column's forms would make their docks' minimum heights add up to more than a small
  // window has, and the main window then lays the docks over each other or squeezes their forms:
  // each form scrolls in its dock instead. What a form needs with all its widgets shown is kept,
  // so the column can tab and grow its docks to show their forms whole where it has the room.
  for (const Row& row : rows)
    formNeed(row.dock);
  // The navigator's and the mapper's forms are plots, of no use scrolled through a slit: their
  // docks keep the room below which they would show their stand-ins, the others give way.
  for (QDockWidget* plot : {dockNavigator, dockMapper})
    if (QWidget* area = plot->widget())
      area->setMinimumHeight(dockPlaceholderSpecs.value(plot).minimumSize.height());
}

QWidget* QVornaMain::dockForm(const QDockWidget* dock) {
  if (!dock)
    return nullptr;
  const auto* area = qobject_cast<const QScrollArea*>(dock->widget());
  return area && area->objectName() == dock->objectName() + QLatin1String("ScrollArea")
             ? area->widget()
             : dock->widget();
}

void QVornaMain::createDockPlaceholder(QDockWidget* dock, const DockPlaceholderSpec& spec) {
  if (!dock)
    return;
  // It covers the content only while shown and stays out of the content's layout, so it never
  // takes a cell (and rows) of the content's own widgets.
  QWidget* owner = dockForm(dock) ? dockForm(dock) : static_cast<QWidget*>(dock);
  auto* placeholder = new QWidget(owner);
  owner->installEventFilter(this);
  placeholder->setObjectName(QStringLiteral("DockPlaceholder"));
  placeholder->setAutoFillBackground(true);
  QPalette palette = placeholder->palette();
  palette.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(220, 220, 220)));
  placeholder->setPalette(palette);
  auto* layout = new QVBoxLayout(placeholder);
  auto* label = new QLabel(spec.text, placeholder);
  label->setStyleSheet(QStringLiteral("QLabel { color: #606060; font-size: 10px; }"));
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  layout->addWidget(label);
  placeholder->hide();
  dockPlaceholders.insert(dock, placeholder);
}

void QVornaMain::updateDockPlaceholder(QDockWidget* dock) {
  // A hidden dock's size means nothing (its content may be grabbed alone); it is looked at again
  // when shown.
  if (!dock || !dockPlaceholderSpecs.contains(dock) || !dock->isVisible())
    return;
  const QSize minimum = dockPlaceholderSpecs.value(dock).minimumSize;
  // Below what its form needs, but not below these, the dock scrolls its form.
  const bool tooSmall = dock->width() < minimum.width() || dock->height() < minimum.height();
  QWidget* placeholder = dockPlaceholders.value(dock).data();
  QWidget* content = dockForm(dock);
  if (!content)
    return;
  QList<QPointer<QWidget>>& hidden = dockChildrenHiddenByPlaceholder[dock];
  // What the form needs, measured again while everything is shown (the form may have changed).
  if (hidden.isEmpty()) {
    formNeed(dock);
    fitDockFormWidths();
  }
  if (tooSmall) {
    for (QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (!keptByPlaceholder(child, placeholder) && !child->isHidden()) {
        child->hide();
        hidden.append(child);
      }
    if (placeholder) {
      if (placeholder->parentWidget() == content)
        placeholder->setGeometry(content->rect());
      placeholder->show();
      placeholder->raise();
    }
  } else {
    // Only what the placeholder hid comes back; children hidden for their own reasons stay so.
    for (const QPointer<QWidget>& child : hidden)
      if (child)
        child->show();
    hidden.clear();
    if (placeholder)
      placeholder->hide();
  }
}

bool QVornaMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    if ((watched == fileToolBar || watched == studyFolderComboGrip.data()) &&
        studyFolderComboDragging) {
      resizeStudyFolderCombo(static_cast<QMouseEvent*>(event));
      return true;
    }
    return false;
  }
  if (event->type() == QEvent::Resize)
    // A stand-in covers its form whole, at the size the dock's scroll area gives the form.
    for (const QPointer<QWidget>& placeholder : std::as_const(dockPlaceholders))
      if (placeholder && placeholder->isVisible() && placeholder->parent() == watched)
        placeholder->setGeometry(placeholder->parentWidget()->rect());
  if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
    if (auto* dock = qobject_cast<QDockWidget*>(watched);
        dock && dockPlaceholderSpecs.contains(dock)) {
      updateDockPlaceholder(dock);
      // Once the layout has placed it; a window state being restored keeps its sizes. A dock
      // that does not fit beside the others of its column joins one of them as a tab, but only
      // one shown into the window on screen: the window's own showing shows every dock it has
      // (before its native window is up), and those keep the places and tabs they had.
      const QWindow* screenWindow = windowHandle();
      const bool intoShownWindow = screenWindow && screenWindow->isVisible();
      if (event->type() == QEvent::Show && !restoringWindowState && !event->spontaneous())
        QTimer::singleShot(0, this, [this, intoShownWindow, shown = QPointer<QDockWidget>(dock)] {
          if (!shown || restoringWindowState)
            return;
          if (intoShownWindow && !shown->property(kDockedBack).toBool())
            tabifyDocksThatDoNotFit(shown);
          growDockToItsContent(*this, shown);
        });
    }
  }
  return false;
}

void QVornaMain::showDockWhole(QDockWidget* dock) {
  if (!dock || !dock->isVisible())
    return;
  tabifyDocksThatDoNotFit(dock);
  growDockToItsContent(*this, dock);
  dock->raise();
}

void QVornaMain::styleDockTabBar(QTabBar* bar) {
  if (!bar || qstrcmp(bar->metaObject()->className(), "QTabBar") != 0)
    return;
  const QStringList titles = dockTabTitles();
  for (int i = 0; i < bar->count(); ++i) {
    const QString text = QVornaUi::entryWords(bar->tabText(i));
    if (titles.contains(text)) {
      setDialogFont(bar);
      // Many docks tabbed together scroll their tabs rather than widen the side column (and
      // squeeze the view) to hold every title.
      bar->setUsesScrollButtons(true);
      return;
    }
  }
}

void QVornaMain::OnDockWidgetLocationChanged(Qt::DockWidgetArea) {
  if (restoringWindowState)
    return;
  for (QTabBar* bar : findChildren<QTabBar*>())
    styleDockTabBar(bar);
}

void QVornaMain::equalizeDockSizes(Qt::DockWidgetArea area) {
  QList<QDockWidget*> docks;
  for (QDockWidget* dock : findChildren<QDockWidget*>())
    if (dock->isVisible() && !dock->isFloating() && dockWidgetArea(dock) == area)
      docks.append(dock);
  if (docks.size() < 2 || !centralWidget)
    return;
  Qt::Orientation orientation;
  int length;
  if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
    orientation = Qt::Vertical;
    length = centralWidget->height();
  } else if (area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea) {
    orientation = Qt::Horizontal;
    length = centralWidget->width();
  } else {
    return;
  }
  if (length <= 0)
    return;
  lastEqualizedDockSizes = QList<int>(docks.size(), length / static_cast<int>(docks.size()));
  resizeDocks(docks, lastEqualizedDockSizes, orientation);
}

void QVornaMain::removeFigure(QVornaPlot::QVornaFigure* figure) {
  for (qsizetype i = openFigures.size() - 1; i >= 0; --i)
    if (openFigures.at(i).data() == figure)
      openFigures.removeAt(i);
}

QVornaPlot::QVornaFigure* QVornaMain::newFigure() {
  auto* figure = new QVornaPlot::QVornaFigure(this, Qt::Window);
  openFigures.append(figure);
  figure->mainWindow = this;
  figure->show();
  return figure;
}

} // namespace QVornaMainWindow
