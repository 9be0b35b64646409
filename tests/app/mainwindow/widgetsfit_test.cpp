// What the window shows stands clear of everything else and whole, as a user sees it: the EEG
// view's data-set names box covers no panel, text or other box in the rows, grid and scalp
// layouts at three window sizes and three channel counts; the global-power box and the panels
// write legible tick labels at their ticks; every dock View > Windows opens at 1280 x 800 holds its
// content without covering another; the keyboard page of Preferences, reached through its page
// list, shows every shortcut whole. Pictures of each case go to the build's screenshot folder.
#include "clippedtexts.h"
#include "dialogs/qvornaglobaloptionsdialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/desktoplayouts.h"
#include "menuopening.h"
#include "overlaps.h"
#include "scalpseries.h"
#include "screenshotlook.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"
#include "vornamainwindowtest.h"

#include "formats/drimsaverage.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionDockWidget>
#include <QtWidgets/QStyleOptionTab>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTableWidget>

#include <cmath>
#include <fstream>
#include <string>

namespace {

constexpr int kPoints = 200;
constexpr float kRate = 250.0F;
constexpr int kTrigger = 39;

// The channel names of a cap of n sensors as a 64 + 8 channel recording names them: A1 ... A32,
// B1 ... B32, then EXG1 ... EXG8.
std::string channelName(int k) {
  if (k < 32)
    return "A" + std::to_string(k + 1);
  if (k < 64)
    return "B" + std::to_string(k - 31);
  return "EXG" + std::to_string(k - 63);
}

// An average of n channels at 250 Hz, trigger at point 39, beside its sensor configuration.
std::filesystem::path writeAverage(int n) {
  const std::string base = "fit" + std::to_string(n);
  const arma::Mat<double> angles = scalpSeries::capAngles(n);
  std::string config = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
  for (int k = 0; k < n; ++k)
    config += "EEG\t" + channelName(k) + "\tYes\t0\t0\t" + std::to_string(angles(k, 0)) + "\t" +
              std::to_string(angles(k, 1)) + "\t9\n";
  std::ofstream(vornaTest::scratchFile("widgetsfit", (base + ".qvcfg").c_str()), std::ios::binary)
      << config;
  arma::Mat<double> data(n, kPoints);
  for (arma::uword c = 0; c < data.n_rows; ++c)
    for (arma::uword p = 0; p < data.n_cols; ++p)
      data(c, p) = 9.0 * std::sin(0.05 * double(p) + double(c));
  const auto path = vornaTest::scratchFile("widgetsfit", (base + ".at").c_str());
  EXPECT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path.string()), data, n,
                                               kPoints, {}, {}, kRate, {}, {}, 1, 0, kTrigger, 0,
                                               -1, -1, 0, {})
                  .toQString()
                  .isEmpty());
  return path;
}

// The rectangles a paint record holds: the panels' data areas and the texts' drawn boxes.
QList<QRectF> takenBy(const QVornaMainWindow::QVornaEEGViewPaintRecord& record) {
  QList<QRectF> taken = record.plots;
  for (const auto& text : record.texts)
    taken.append(text.bounds);
  return taken;
}

bool overlap(const QRectF& a, const QRectF& b) {
  const QRectF common = a.intersected(b);
  return common.width() > 0.0 && common.height() > 0.0;
}

class WidgetsFit : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
  }
  void TearDown() override { QVornaUi::setResponder({}); }
  void showAt(const QSize& size) {
    window->resize(size);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
  }
  // Arranges the panels as the layout's action does, with every text and box of View > 2D format
  // on, and waits for the picture of that layout.
  void arrange(QAction* layout) {
    layout->trigger();
    QVornaMainWindow::QVornaEEGView* view = window->eegView;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->hasData && !view->resizeTimer->isActive() && view->refreshes > 0; },
        20000));
    for (QAction* on :
         {window->actionDataSetNames, window->actionLegend, window->actionGlobalPower,
          window->actionSensorNames, window->actionXTickLabel, window->actionYTickLabel})
      if (!on->isChecked())
        on->trigger();
    ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
    view->refreshPixmap();
    QCoreApplication::processEvents();
  }
  // Every entry of View > Windows not yet on, turned on.
  void openEveryDock() { ASSERT_TRUE(vornaTest::openEveryWindowEntry(*window)); }
  void savePicture(const QString& name) {
    const QImage picture = window->grab().toImage();
    EXPECT_GT(vornaTest::pictureLook(picture).colours, 2) << name.toStdString();
    picture.save(vornaTest::screenshotPath(("widgetsfit-" + name + ".png").toLatin1().constData()));
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
};

std::string describe(const QRectF& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

// The tick labels a paint record holds (each drawn for its panel): at least half as high as the
// window's text, inside `room`, apart from each other, in no other panel's room (its data area,
// a stacked row's slot) and over no other text (a sensor's name, the time strip's labels), each
// time within a line under or over its panel at the point of its latency, each value within a line
// left of its panel at its height between `low` and `high`; at least two of each.
void checkTickLabels(const QVornaMainWindow::QVornaEEGViewPaintRecord& record, const QRectF& room,
                     const QVornaDockWidgets::QVornaNavigator& nav, double low, double high) {
  const double line = QFontMetricsF(QApplication::font()).height();
  QList<QRectF> labels;
  int times = 0, values = 0;
  ASSERT_FALSE(record.panels.isEmpty());
  for (const auto& text : record.texts) {
    if (text.panel.isEmpty())
      continue;
    for (const QRectF& panel : record.panels)
      if (panel != text.area) {
        EXPECT_FALSE(overlap(text.bounds, panel))
            << text.text.toStdString() << " at " << describe(text.bounds) << " over the panel at "
            << describe(panel);
      }
    for (const auto& other : record.texts)
      if (other.panel.isEmpty()) {
        EXPECT_FALSE(overlap(text.bounds, other.bounds))
            << text.text.toStdString() << " at " << describe(text.bounds) << " over "
            << other.text.toStdString() << " at " << describe(other.bounds);
      }
    bool number = false;
    const double value = text.text.toDouble(&number);
    ASSERT_TRUE(number) << text.text.toStdString();
    SCOPED_TRACE(text.text.toStdString());
    const QRectF box = text.bounds;
    const QRectF& panel = text.panel;
    EXPECT_GE(box.height(), 0.5 * line);
    EXPECT_TRUE(room.contains(box));
    for (const QRectF& other : labels)
      EXPECT_FALSE(overlap(box, other));
    labels.append(box);
    if (box.top() >= panel.bottom() - 0.5 || box.bottom() <= panel.top() + 0.5) {
      EXPECT_LE(
          std::min(std::abs(box.top() - panel.bottom()), std::abs(panel.top() - box.bottom())),
          line);
      const double point = kTrigger + value * double(kRate) / 1000.0;
      EXPECT_NEAR(box.center().x(),
                  panel.left() +
                      (point - nav.MinTime) / double(nav.MaxTime - nav.MinTime) * panel.width(),
                  1.0);
      ++times;
    } else {
      EXPECT_LE(box.right(), panel.left() + 0.5);
      EXPECT_GE(box.right(), panel.left() - line);
      EXPECT_NEAR(box.center().y(), panel.bottom() - (value - low) / (high - low) * panel.height(),
                  1.0);
      ++values;
    }
  }
  EXPECT_GE(times, 2);
  EXPECT_GE(values, 2);
}

// The EEG view of an average: the names box at its names' size covers no panel, no drawn text and
// no other box, its name drawn whole; the global-power box's tick labels are checked as the
// panels' are.
void checkEegView(QVornaMainWindow::QVornaMain& window) {
  QVornaMainWindow::QVornaEEGView& view = *window.eegView;
  QVornaDockWidgets::QVornaNavigator& nav = *window.navigator;
  QVornaMainWindow::QVornaEEGViewLabelBox& names = *view.labelBox;
  ASSERT_TRUE(names.isVisible());
  const QRectF namesBox(names.geometry());
  EXPECT_TRUE(view.rect().contains(names.geometry()));
  for (const QRectF& taken : takenBy(view.paintRecord))
    EXPECT_FALSE(overlap(namesBox, taken)) << "names box over " << taken.x() << "," << taken.y()
                                           << " " << taken.width() << "x" << taken.height();
  for (const QWidget* other :
       {static_cast<QWidget*>(view.legendBox), static_cast<QWidget*>(view.globalPowerBox)})
    if (other->isVisible()) {
      EXPECT_FALSE(overlap(namesBox, QRectF(other->geometry())))
          << other->objectName().toStdString();
    }
  ASSERT_GT(names.list->count(), 0);
  EXPECT_TRUE(vornaTest::elidedCellTexts(names.list).isEmpty())
      << vornaTest::elidedCellTexts(names.list).join(QLatin1Char('|')).toStdString();

  QVornaMainWindow::QVornaEEGViewGPBox& power = *view.globalPowerBox;
  ASSERT_TRUE(power.isVisible());
  // Where the panels stand apart (grid, scalp), the global-power inset stands clear of every
  // panel and text of the view; the stacked rows run under it.
  EXPECT_TRUE(view.rect().contains(power.geometry()));
  if (!window.actionAxesArrVertical->isChecked()) {
    for (const QRectF& taken : takenBy(view.paintRecord)) {
      EXPECT_FALSE(overlap(QRectF(power.geometry()), taken))
          << "global power box at " << describe(QRectF(power.geometry())) << " over "
          << describe(taken);
    }
  }
  power.repaint();
  ASSERT_EQ(power.paintRecord.plots.size(), 1);
  checkTickLabels(power.paintRecord, QRectF(power.rect()), nav, nav.MinAmpGP, nav.MaxAmpGP);
}

// The names that stand inside the top of their panels (in the grid, where panels touch) are not
// run over by the curves: no pixel of the curve's colour within a name's drawn box.
void checkNamesInsidePanels(QVornaMainWindow::QVornaMain& window, int& inside) {
  QVornaMainWindow::QVornaEEGView& view = *window.eegView;
  ASSERT_FALSE(window.navigator->dataSetPens.isEmpty());
  const QRgb curve = window.navigator->dataSetPens.front()->color().rgb();
  static const QRegularExpression name(QStringLiteral("^\\d+: "));
  const QImage& picture = view.cachedImage;
  for (const auto& text : view.paintRecord.texts) {
    if (!name.match(text.text).hasMatch())
      continue;
    const QRect box = text.bounds.toAlignedRect().adjusted(1, 1, -1, -1);
    bool within = false;
    for (const QRectF& plot : view.paintRecord.plots)
      within = within || plot.contains(QRectF(box));
    if (!within)
      continue;
    ++inside;
    SCOPED_TRACE(text.text.toStdString());
    int over = 0;
    for (int y = std::max(0, box.top()); y <= std::min(picture.height() - 1, box.bottom()); ++y)
      for (int x = std::max(0, box.left()); x <= std::min(picture.width() - 1, box.right()); ++x)
        over += picture.pixel(x, y) == curve ? 1 : 0;
    EXPECT_EQ(over, 0);
  }
}

// The docks shown, each at least as large as its content needs with every widget of it shown,
// none of them over another nor showing its "(too small)" stand-in.
void checkDocks(QVornaMainWindow::QVornaMain& window) {
  QList<QDockWidget*> shown;
  for (QDockWidget* dock : window.findChildren<QDockWidget*>())
    if (dock->isVisible() && QRect(QPoint(), window.size()).contains(dock->geometry()))
      shown.append(dock);
  ASSERT_GE(shown.size(), 2);
  for (QDockWidget* dock : shown) {
    SCOPED_TRACE(dock->objectName().toStdString());
    QWidget* content = QVornaMainWindow::QVornaMain::dockForm(dock);
    ASSERT_TRUE(content);
    const QSize need = content->minimumSizeHint();
    EXPECT_GE(content->height(), need.height());
    EXPECT_GE(content->width(), need.width());
    for (QWidget* standIn : content->findChildren<QWidget*>(QStringLiteral("DockPlaceholder")))
      EXPECT_FALSE(standIn->isVisible());
    for (QDockWidget* other : shown) {
      if (other != dock) {
        EXPECT_FALSE(dock->geometry().intersects(other->geometry()))
            << "over " << other->objectName().toStdString();
      }
    }
  }
}

// What a tab bar puts in the option it draws a tab with, its text elided as drawn.
struct TabLook : QTabBar {
  using QTabBar::initStyleOption;
};

// A text that does not show whole in `room` is cut: it is then elided and its tip holds it whole.
void checkCutText(const QString& what, const QString& text, int room, int need,
                  const QString& tip) {
  if (need > room) {
    EXPECT_EQ(tip, text) << what.toStdString() << " \"" << text.toStdString() << "\": " << room
                         << " < " << need;
  }
}

// How a user gets a dock's whole form in sight: the program shows it so (in front of the docks
// it is tabbed with), or the user drags the dock's edges out to what its form needs.
enum class Bringing { Shown, DraggedOut };

// The rows of each table and list of a form: at least one whole row in sight (or every row,
// where it has fewer), none of them squeezed to its header.
void checkItemViewsShowRows(QWidget& form) {
  for (const QAbstractItemView* view : form.findChildren<QAbstractItemView*>()) {
    if (!view->isVisible() || !view->model() || view->model()->rowCount() == 0)
      continue;
    SCOPED_TRACE(view->objectName().toStdString());
    const QRect row = view->visualRect(view->model()->index(0, 0));
    EXPECT_GE(view->viewport()->height(), row.height()) << "a row of " << row.height() << " px";
  }
}

// A form never squeezed below what it needs, and all of it in sight or reachable through the
// scroll bars of the scroll area it lies in.
void checkFormReachable(QDockWidget& dock, QWidget& form, bool wholeInSight) {
  const QSize need = form.minimumSizeHint();
  EXPECT_GE(form.width(), need.width());
  EXPECT_GE(form.height(), need.height());
  auto* area = qobject_cast<QScrollArea*>(dock.widget());
  ASSERT_TRUE(area && area->widget() == &form) << "no scroll area holds the form";
  const QWidget* viewport = area->viewport();
  const QRect seen =
      QRect(form.mapTo(viewport, QPoint()), form.size()).intersected(viewport->rect());
  if (wholeInSight) {
    EXPECT_EQ(seen.size(), form.size())
        << form.width() << "x" << form.height() << " in " << seen.width() << "x" << seen.height();
  }
  const QScrollBar* across = area->horizontalScrollBar();
  const QScrollBar* down = area->verticalScrollBar();
  if (form.width() > viewport->width()) {
    EXPECT_TRUE(across->isVisible());
    EXPECT_GE(across->maximum() + viewport->width(), form.width());
  }
  if (form.height() > viewport->height()) {
    EXPECT_TRUE(down->isVisible());
    EXPECT_GE(down->maximum() + viewport->height(), form.height());
  }
}

// Every dock docked, each brought in front of its tabs in turn: its form whole in sight or
// reachable by scrolling, never squeezed, its tables showing rows; no widget of one drawn over
// another beside it, no "(too small)" stand-in in place of its widgets, every text whole or
// elided with the whole in its tip, each title whole in its title bar; every dock's tab title
// whole, else elided with the whole title in the tip.
void checkDockContents(QVornaMainWindow::QVornaMain& window, Bringing bringing = Bringing::Shown) {
  const QRect inWindow(QPoint(), window.size());
  for (QDockWidget* dock : window.findChildren<QDockWidget*>()) {
    if (!dock->isVisible() || dock->isFloating() || !dock->widget())
      continue;
    SCOPED_TRACE(dock->objectName().toStdString());
    // A dock behind another's tab is kept out of sight until its tab is chosen.
    if (!inWindow.contains(dock->geometry())) {
      dock->raise();
      ASSERT_TRUE(vornaTest::waitUntilLaidOut(window));
      ASSERT_TRUE(inWindow.contains(dock->geometry()));
    }
    QWidget* form = QVornaMainWindow::QVornaMain::dockForm(dock);
    ASSERT_TRUE(form);
    if (bringing == Bringing::DraggedOut) {
      // What the form needs with every widget shown (its stand-in may hide them now), and no
      // less than the size below which the dock shows its stand-in.
      const QSize frame = dock->size() - dock->widget()->size();
      const QVariant kept = form->property("vornaContentMinimum");
      const QSize need = ((kept.isValid() ? kept.toSize() : form->minimumSizeHint()) + frame)
                             .expandedTo(window.dockPlaceholderSpecs.value(dock).minimumSize);
      window.resizeDocks({dock}, {need.width()}, Qt::Horizontal);
      // The separators above and below it dragged: the docks of its column down to their least
      // heights, it to what it needs (tabbed, its share holds its tab bar too: dragged on until
      // the dock has it).
      QList<QDockWidget*> column;
      QList<int> heights;
      for (QDockWidget* other : window.findChildren<QDockWidget*>())
        if (other->isVisible() && !other->isFloating() &&
            window.dockWidgetArea(other) == window.dockWidgetArea(dock) &&
            inWindow.contains(other->geometry()) && other->x() == dock->x()) {
          column.append(other);
          heights.append(other == dock ? need.height() : other->minimumSizeHint().height());
        }
      for (int more = 0; dock->height() < need.height() && more < window.height();
           more += need.height() - dock->height()) {
        heights[column.indexOf(dock)] = need.height() + more;
        window.resizeDocks(column, heights, Qt::Vertical);
        ASSERT_TRUE(vornaTest::waitUntilLaidOut(window));
      }
    }
    for (QWidget* standIn : dock->findChildren<QWidget*>(QStringLiteral("DockPlaceholder")))
      EXPECT_FALSE(standIn->isVisible()) << dock->width() << "x" << dock->height();
    checkFormReachable(*dock, *form, bringing == Bringing::Shown);
    checkItemViewsShowRows(*form);
    QStringList over;
    for (const QString& entry : vornaTest::overlappingSiblings(dock)) {
      // A time marker slides along its strip's top edge, on the strip's plot (the graphics
      // view's unnamed drawing area): that is its place, not a cover.
      const QWidget* placed = dock->findChild<QWidget*>(entry.section(QLatin1Char(' '), 0, 0));
      if (!placed || !placed->inherits("QVornaWidgets::QVornaGraphLabel") ||
          entry.section(QLatin1Char(' '), 2, 2) != QLatin1String("QWidget"))
        over << entry;
    }
    EXPECT_TRUE(over.isEmpty()) << over.join(QLatin1Char('|')).toStdString();
    QStringList cut;
    // Within the form: what lies beyond the dock's edge is scrolled to.
    for (const QString& entry : vornaTest::clippedTexts(form)) {
      const QString name = entry.section(QLatin1Char(' '), 0, 0);
      const QWidget* widget = name.isEmpty() ? nullptr : dock->findChild<QWidget*>(name);
      // A number box is sized for the values it shows, not for the largest its range allows.
      if (qobject_cast<const QAbstractSpinBox*>(widget))
        continue;
      const qsizetype open = entry.indexOf(QLatin1Char('"'));
      const QString text = entry.mid(open + 1, entry.lastIndexOf(QStringLiteral("\":")) - open - 1);
      if (!widget || open < 0 || widget->toolTip() != text)
        cut << entry;
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('|')).toStdString();
    QStyleOptionDockWidget title;
    title.initFrom(dock);
    title.rect = QRect(0, 0, dock->width(), dock->widget()->y());
    title.title = dock->windowTitle();
    title.closable = dock->features().testFlag(QDockWidget::DockWidgetClosable);
    title.floatable = dock->features().testFlag(QDockWidget::DockWidgetFloatable);
    title.movable = dock->features().testFlag(QDockWidget::DockWidgetMovable);
    const QRect room =
        dock->style()->subElementRect(QStyle::SE_DockWidgetTitleBarText, &title, dock);
    checkCutText(QStringLiteral("title"), title.title, room.width(),
                 vornaTest::textNeed(dock, title.title), dock->toolTip());
  }
  // The tabs of docks tabbed together, as the bar draws them (elided to the room its style
  // gives the text beside the tab's icon and buttons).
  for (QTabBar* bar : window.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
    if (!bar->isVisible())
      continue;
    for (int i = 0; i < bar->count(); ++i) {
      const QString text = QString(bar->tabText(i)).remove(QLatin1Char('&'));
      QStyleOptionTab tab;
      (bar->*&TabLook::initStyleOption)(&tab, i);
      tab.text.remove(QLatin1Char('&'));
      if (tab.text != text) {
        EXPECT_EQ(bar->tabToolTip(i), text) << "tab drawn as \"" << tab.text.toStdString() << "\"";
      }
    }
  }
}

// Every desktop layout at 1280 x 800 with every dock of View > Windows open at once, opened one
// by one in the shown window, open as the window shows (a window state stored with them all),
// and opened in a larger window that then shrinks: every dock's form in sight whole or reachable
// by scrolling (the program shows it whole where it opens the docks itself), none squeezed, its
// tables showing rows; no widget of a dock drawn over another (the navigator's marker captions
// over its boxes, buttons over a check box), no text cut without its whole in a tip, titles and
// tabs included; the window no larger than asked.
TEST_F(WidgetsFit, EveryLayoutsDocksShowTheirWidgetsApartAndWhole) {
  enum class Opening { OneByOne, AsTheWindowShows, ThenShrunk };
  const struct {
    Opening opening;
    const char* name;
  } openings[] = {{Opening::OneByOne, "onebyone"},
                  {Opening::AsTheWindowShows, "atshow"},
                  {Opening::ThenShrunk, "shrunk"}};
  const auto average = writeAverage(8);
  const QSize size(1280, 800);
  for (const QVornaMainWindow::DesktopLayout& layout : QVornaMainWindow::desktopLayoutTable()) {
    const QString mode = guiModeNames().value(layout.mode);
    const bool averages =
        mode.startsWith(QLatin1String("VIEWAVERAGE")) || layout.mode == QVorna::VIEWEPOCHMode;
    // The analysis the layout belongs to (its own, or the one of a sub-layout).
    const int analysis = layout.mode == QVorna::VIEWSQLMode       ? int(QVorna::VIEWRESULTS)
                         : layout.mode <= QVorna::VIEWWAVELETMode ? layout.mode
                         : averages                               ? int(QVorna::VIEWAVERAGE)
                                                                  : int(QVorna::ERPERF);
    for (const auto& opening : openings) {
      const QString name = mode.toLower() + QLatin1Char('-') + QLatin1String(opening.name);
      SCOPED_TRACE(name.toStdString());
      study.reset();
      window = vornaTest::mainWindow();
      study = std::make_unique<vornaTest::TemporaryStudy>(*window);
      window->setDataFormat(averages ? QVorna::DRIMS : QVorna::BDF, false);
      window->setAnalysisType(analysis, true);
      if (opening.opening == Opening::AsTheWindowShows) {
        (window.get()->*layout.action)->trigger();
        openEveryDock();
        showAt(size);
      } else {
        showAt(opening.opening == Opening::ThenShrunk ? QSize(1920, 1080) : size);
        if (averages && analysis == QVorna::VIEWAVERAGE) {
          ASSERT_TRUE(vornaTest::openThroughMenu(*window, average));
        }
        (window.get()->*layout.action)->trigger();
        openEveryDock();
        showAt(size);
      }
      EXPECT_EQ(window->size(), size);
      // A batch over a study kept deep in the folders, as a user types its path.
      auto* searchFolder = window->findChild<QLineEdit*>(QStringLiteral("BatchStartPathEdit"));
      ASSERT_TRUE(searchFolder);
      searchFolder->clear();
      QTest::keyClicks(searchFolder,
                       study->path() + QStringLiteral("/recordings/2026/participants/group-a/"
                                                      "session-01/raw"));
      ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
      savePicture(QStringLiteral("layout-%1-1280x800").arg(name));
      checkDockContents(*window, opening.opening == Opening::OneByOne ? Bringing::Shown
                                                                      : Bringing::DraggedOut);
      // The docks last brought in front of their tabs.
      savePicture(QStringLiteral("layout-%1-tabs-1280x800").arg(name));
    }
  }
}

// Every dock in front holds its form inside its frame and the window, or its form scrolls
// sideways to what lies beyond: as a batch list is searched and saved under a long name, another
// layout is chosen, and the window is narrowed below what its columns' forms need side by side
// (as a 1280 x 800 window is with larger fonts) and widened again, no dock or form is cut at an
// edge without a scroll bar, and no form is squeezed.
TEST_F(WidgetsFit, EveryDocksFormStaysInsideItsDockAsTheWindowChanges) {
  const auto held = [this](const char* state) {
    SCOPED_TRACE(state);
    ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
    const QRect inWindow(QPoint(), window->size());
    for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
      auto* area = qobject_cast<QScrollArea*>(dock->widget());
      // Behind another's tab a dock is kept out of sight.
      if (!area || !dock->isVisible() || dock->isFloating() || dock->visibleRegion().isEmpty())
        continue;
      SCOPED_TRACE(dock->objectName().toStdString());
      EXPECT_TRUE(inWindow.contains(dock->geometry()))
          << describe(QRectF(dock->geometry())) << " in a window of " << window->width() << "x"
          << window->height();
      EXPECT_TRUE(dock->contentsRect().contains(area->geometry()) ||
                  area->horizontalScrollBar()->isVisible())
          << "its form's area at " << describe(QRectF(area->geometry())) << " in "
          << describe(QRectF(dock->contentsRect()));
      checkFormReachable(*dock, *area->widget(), false);
    }
  };
  // Recordings deep in the study's folders, to be searched for.
  const QString deep = study->path() + QStringLiteral("/recordings/2026/participants/group-a/"
                                                      "session-01/raw");
  ASSERT_TRUE(QDir().mkpath(deep));
  for (const char* name : {"participant-0001-session-01-task-oddball-run-01.bdf",
                           "participant-0002-session-01-task-oddball-run-01.bdf"})
    std::ofstream((deep + QLatin1Char('/') + QLatin1String(name)).toStdString()) << "x";
  const QString longName =
      QStringLiteral("batch-of-every-participant-of-group-a-session-01-oddball-runs.txt");
  QVornaUi::setFileResponder([&](const QString&, const QString&, const QString&) {
    return study->path() + QLatin1Char('/') + longName;
  });
  const QVornaMainWindow::DesktopLayout* before = nullptr;
  for (const QVornaMainWindow::DesktopLayout& layout : QVornaMainWindow::desktopLayoutTable()) {
    SCOPED_TRACE(guiModeNames().value(layout.mode).toStdString());
    study.reset();
    window = vornaTest::mainWindow();
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    window->setDataFormat(QVorna::BDF, false);
    window->setAnalysisType(QVorna::ERPERF, true);
    showAt({1280, 800});
    (window.get()->*layout.action)->trigger();
    openEveryDock();
    held("every dock open");
    QVornaDockWidgets::QVornaBatchManager* batch = window->QVornaBatchMan;
    ASSERT_TRUE(batch);
    batch->BatchStartPathEdit->clear();
    QTest::keyClicks(batch->BatchStartPathEdit, deep);
    batch->searchSubfoldersCheck->setChecked(true);
    {
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      batch->createBatchFileButton->click();
      held("the batch list searched");
      batch->saveBatchFileAsButton->click();
      held("saved under a long name");
    }
    for (const QSize& size : {QSize(800, 800), QSize(640, 600), QSize(1280, 800)}) {
      SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
      window->resize(size);
      held("resized");
    }
    if (before) {
      (window.get()->*before->action)->trigger();
      openEveryDock();
      window->resize(800, 800);
      held("another layout, narrowed");
    }
    before = &layout;
  }
  QVornaUi::setFileResponder({});
}

TEST_F(WidgetsFit, NothingCoversAnotherWidgetAndEveryTextShowsWhole) {
  struct Size {
    QSize size;
    bool everyDock; // every dock of View > Windows open beside the view
    bool rows;      // the stacked rows too (low windows drop their rows' value labels)
  };
  // The window with every dock open comes last: they stay open.
  const Size sizes[] = {{{1280, 800}, false, true},
                        {{1280, 720}, false, false},
                        {{1600, 1000}, false, true},
                        {{1920, 1080}, false, true},
                        {{1280, 720}, true, false}};
  struct Layout {
    const char* name;
    QAction* Ui::MainWindow::*action;
    bool rows;
  };
  const Layout layouts[] = {
      {"rows", &QVornaMainWindow::QVornaMain::actionAxesArrVertical, true},
      {"grid", &QVornaMainWindow::QVornaMain::actionAxesArrTiled, false},
      {"scalp", &QVornaMainWindow::QVornaMain::actionAxesArrProjected, false}};
  int namesInside = 0;
  for (const int channels : {8, 64, 72}) {
    // Each average in a window of its own: a second one would join the first's workspace.
    study.reset();
    window = vornaTest::mainWindow();
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    window->setDataFormat(QVorna::DRIMS, false);
    window->setAnalysisType(QVorna::VIEWAVERAGE, true);
    showAt(sizes[0].size);
    ASSERT_TRUE(vornaTest::openThroughMenu(*window, writeAverage(channels)));
    for (const Size& size : sizes) {
      showAt(size.size);
      if (size.everyDock)
        openEveryDock();
      for (const Layout& layout : layouts) {
        if (layout.rows && !size.rows)
          continue;
        const QString name = QStringLiteral("%1-%2x%3%4-%5")
                                 .arg(channels)
                                 .arg(size.size.width())
                                 .arg(size.size.height())
                                 .arg(size.everyDock ? "-docks" : "")
                                 .arg(QLatin1String(layout.name));
        SCOPED_TRACE(name.toStdString());
        arrange(window.get()->*layout.action);
        savePicture(name);
        checkEegView(*window);
        checkNamesInsidePanels(*window, namesInside);
        checkTickLabels(window->eegView->paintRecord, QRectF(window->eegView->rect()),
                        *window->navigator, window->navigator->MinAmp, window->navigator->MaxAmp);
      }
    }
  }

  // Some grid names stand inside their panels (the 64 and 72 channel grids' panels touch).
  EXPECT_GT(namesInside, 0);

  // Every entry of View > Windows opened at 1280 x 800.
  showAt(sizes[0].size);
  {
    SCOPED_TRACE("docks");
    openEveryDock();
    savePicture(QStringLiteral("docks-1280x800"));
    checkDocks(*window);
  }

  // Preferences at its own size, the keyboard page chosen in the page list.
  QVornaDialogs::QVornaGlobalOptionsDialog* dialog = window->globalOptionsDialog;
  bool checked = false;
  QTimer::singleShot(0, dialog, [&] {
    SCOPED_TRACE("keyboard page");
    QListWidget* pages = dialog->QVOptionBrowserList;
    QListWidgetItem* keyboard =
        pages->item(dialog->QVOptionBrowserStack->indexOf(dialog->pageKeyboard));
    ASSERT_TRUE(keyboard);
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {},
                      pages->visualItemRect(keyboard).center());
    ASSERT_TRUE(vornaTest::waitUntilLaidOut(*dialog));
    ASSERT_EQ(dialog->QVOptionBrowserStack->currentWidget(), dialog->pageKeyboard);
    dialog->grab().save(vornaTest::screenshotPath("widgetsfit-keyboard.png"));
    QTableWidget* table = dialog->tableWidget;
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(dialog->groupBox_9->contentsRect().contains(table->geometry()));
    ASSERT_GT(table->rowCount(), 7);
    EXPECT_TRUE(vornaTest::elidedCellTexts(table).isEmpty())
        << vornaTest::elidedCellTexts(table).join(QLatin1Char('|')).toStdString();
    checked = true;
    dialog->reject();
  });
  window->actionPreferences->trigger();
  EXPECT_TRUE(checked);
}

// Zoom sensor shows the one panel as the others are shown: its sensor's name over it and its
// time and value axes labelled at their ticks, in each layout.
TEST_F(WidgetsFit, AZoomedSensorShowsItsNameAndItsAxes) {
  window->setDataFormat(QVorna::DRIMS, false);
  window->setAnalysisType(QVorna::VIEWAVERAGE, true);
  showAt({1280, 800});
  ASSERT_TRUE(vornaTest::openThroughMenu(*window, writeAverage(8)));
  QVornaMainWindow::QVornaEEGView& view = *window->eegView;
  const struct {
    const char* name;
    QAction* Ui::MainWindow::*action;
  } layouts[] = {{"grid", &QVornaMainWindow::QVornaMain::actionAxesArrTiled},
                 {"scalp", &QVornaMainWindow::QVornaMain::actionAxesArrProjected}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    arrange(window.get()->*layout.action);
    ASSERT_TRUE(view.prepareContextMenu(2));
    view.zoomSensorAction->trigger();
    ASSERT_TRUE(view.zoomToChannelAxes.value(view.zoomLevel, false));
    view.refreshPixmap();
    savePicture(QStringLiteral("zoomed-%1").arg(QLatin1String(layout.name)));
    const QRectF inside(view.rect());
    int names = 0;
    for (const auto& text : view.paintRecord.texts)
      if (text.text == QLatin1String("3: A3")) {
        ++names;
        EXPECT_TRUE(inside.contains(text.bounds)) << describe(text.bounds);
      }
    EXPECT_EQ(names, 1);
    checkTickLabels(view.paintRecord, inside, *window->navigator, window->navigator->MinAmp,
                    window->navigator->MaxAmp);
    view.zoomSensorAction->trigger(); // back to every panel
    ASSERT_FALSE(view.zoomToChannelAxes.value(view.zoomLevel, false));
  }
}

} // namespace
