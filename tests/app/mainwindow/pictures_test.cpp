// The main window's pictures as a user meets them: every toolbar button shows a picture of its
// own, sharp at the sizes the desktop asks for, with a tool tip that says what it does. The
// toolbars and a sheet of all drawings are written as PNGs under the build folder to look at.
#include "mainwindow/formpictures.h"
#include "mainwindow/mainwindowform.h"
#include "shell/pictograms.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDirIterator>
#include <QtCore/QHash>
#include <QtGui/QPainter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidgetAction>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using QVornaMainWindow::FormPicture;
using QVornaMainWindow::formPictures;

// The desktop's icon theme stays out: the bundled drawings are what these tests look at.
class NoIconTheme {
public:
  NoIconTheme() : paths(QIcon::themeSearchPaths()), name(QIcon::themeName()) {
    QIcon::setThemeSearchPaths({});
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
  }
  ~NoIconTheme() {
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(name);
  }
  NoIconTheme(const NoIconTheme&) = delete;
  NoIconTheme& operator=(const NoIconTheme&) = delete;

private:
  QStringList paths;
  QString name;
};

QImage rendered(const QIcon& icon, int size) {
  return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool oneFlatColour(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != image.pixel(0, 0))
        return false;
  return true;
}

struct Button {
  QString name;    // the action's object name
  QString toolTip; // what the user reads when pointing at it
  QIcon icon;
};

// The buttons a toolbar shows: its actions and the tool buttons it holds (by their current
// action), not its boxes, labels and spin boxes.
std::vector<Button> buttonsOf(const QVornaMainWindow::QVornaMain& window, const QToolBar* bar) {
  // The time unit button names its unit in words.
  const QList<const QAction*> textButtons{window.actionTimeFormatDaytime, window.actionSecs,
                                          window.actionMins, window.actionHours};
  std::vector<Button> out;
  for (QAction* action : bar->actions()) {
    if (action->isSeparator())
      continue;
    if (auto* holder = qobject_cast<QWidgetAction*>(action)) {
      auto* tool = qobject_cast<QToolButton*>(holder->defaultWidget());
      if (!tool)
        continue;
      const QAction* shown = tool->defaultAction();
      if (textButtons.contains(shown))
        continue;
      out.push_back(
          {shown ? shown->objectName() : tool->objectName(), tool->toolTip(), tool->icon()});
      continue;
    }
    if (QWidget* widget = bar->widgetForAction(action);
        widget && !qobject_cast<QToolButton*>(widget))
      continue;
    out.push_back({action->objectName(), action->toolTip(), action->icon()});
  }
  return out;
}

TEST(MainWindowPictures, EveryToolbarButtonShowsADistinctPictureWithATip) {
  vornaTest::application();
  const NoIconTheme noTheme;
  auto window = vornaTest::mainWindow();
  window->resize(1600, 900);
  window->show();
  QHash<QString, QString> imageOf;
  for (const FormPicture& row : formPictures())
    imageOf.insert(QLatin1String(row.object), QLatin1String(row.image));

  std::vector<Button> all;
  std::vector<QImage> strips;
  std::vector<QToolBar*> bars;
  for (QToolBar* bar : window->findChildren<QToolBar*>()) {
    const std::vector<Button> buttons = buttonsOf(*window, bar);
    if (buttons.empty())
      continue;
    // Each toolbar in a row of its own at the top, so none is folded away.
    window->addToolBarBreak(Qt::TopToolBarArea);
    window->addToolBar(Qt::TopToolBarArea, bar);
    bar->setVisible(true);
    all.insert(all.end(), buttons.begin(), buttons.end());
    bars.push_back(bar);
  }
  QCoreApplication::processEvents();
  for (QToolBar* bar : bars)
    strips.push_back(bar->grab().toImage());
  // And again at the size of small toolbars.
  for (QToolBar* bar : bars)
    bar->setIconSize(QSize(22, 22));
  QCoreApplication::processEvents();
  for (QToolBar* bar : bars)
    strips.push_back(bar->grab().toImage());
  ASSERT_GE(all.size(), 60u) << "the toolbars' buttons";

  std::vector<QImage> at22;
  for (const Button& b : all) {
    SCOPED_TRACE(b.name.toStdString());
    EXPECT_FALSE(b.icon.isNull());
    const QImage image = rendered(b.icon, 22);
    EXPECT_EQ(image.size(), QSize(22, 22));
    EXPECT_FALSE(oneFlatColour(image));
    EXPECT_FALSE(b.toolTip.trimmed().isEmpty());
    at22.push_back(image);
  }
  // Buttons look alike only where the form gives them the same picture (the 2D and 3D switches
  // of one meaning, on different toolbars).
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      if (all[i].name == all[j].name)
        continue;
      const QString a = imageOf.value(all[i].name), b = imageOf.value(all[j].name);
      if (!a.isEmpty() && a == b)
        continue;
      EXPECT_NE(at22[i], at22[j]) << all[i].name.toStdString() << " and "
                                  << all[j].name.toStdString() << " look the same";
    }

  // The toolbars one under the other, as they are drawn.
  int width = 0, height = 0;
  for (const QImage& strip : strips) {
    width = std::max(width, strip.width());
    height += strip.height() + 4;
  }
  QImage sheet(width, height, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  int y = 0;
  for (const QImage& strip : strips) {
    painter.drawImage(0, y, strip);
    y += strip.height() + 4;
  }
  painter.end();
  EXPECT_TRUE(sheet.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/toolbars.png")));
  window->close();
}

TEST(MainWindowPictures, EveryImageHasASharpDrawing) {
  vornaTest::application();
  initVornaResources();
  const NoIconTheme noTheme;
  QStringList images;
  QDirIterator it(QStringLiteral(":/Resource"));
  while (it.hasNext()) {
    const QString path = it.next();
    if (!path.endsWith(QLatin1String(".html")))
      images << path.mid(QStringLiteral(":/Resource/").size());
  }
  images.sort();
  ASSERT_GE(images.size(), 290);

  // Each drawing at the three sizes of menus and toolbars, with its name, on one sheet.
  const int cellWidth = 230, cellHeight = 52, columns = 6;
  QImage sheet(columns * cellWidth, int((images.size() + columns - 1) / columns) * cellHeight,
               QImage::Format_ARGB32);
  sheet.fill(QColor(0xf0, 0xf0, 0xf0));
  QPainter painter(&sheet);
  QFont font = painter.font();
  font.setPixelSize(10);
  painter.setFont(font);
  for (int i = 0; i < images.size(); ++i) {
    SCOPED_TRACE(images[i].toStdString());
    const QString vector = QStringLiteral(":/Vector/") +
                           images[i].left(images[i].lastIndexOf(QLatin1Char('.'))) +
                           QStringLiteral(".svg");
    EXPECT_TRUE(QFile::exists(vector));
    const QIcon icon = QVornaIcons::icon(images[i]);
    const QPoint cell((i % columns) * cellWidth, (i / columns) * cellHeight);
    int x = cell.x() + 4;
    for (int size : {16, 22, 32}) {
      const QImage image = rendered(icon, size);
      // Drawn at the size asked for, not a smaller image scaled up (the splash picture is wide).
      EXPECT_EQ(std::max(image.width(), image.height()), size);
      EXPECT_FALSE(oneFlatColour(image)) << size;
      painter.drawImage(x, cell.y() + 3, image);
      x += size + 6;
    }
    painter.drawText(cell.x() + 4, cell.y() + 48, images[i]);
  }
  painter.end();
  EXPECT_TRUE(sheet.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/pictures.png")));

  // The fixed-size image of a name is its drawing: pixmaps of the drawing keep that size.
  EXPECT_EQ(QVornaIcons::pixmap(QStringLiteral("VertAutoLockTop_12.xpm")).size(),
            QImage(QStringLiteral(":/Resource/VertAutoLockTop_12.xpm")).size());
  EXPECT_EQ(QVornaIcons::pixmap(QStringLiteral(":/Resource/OK.greyed.png"), QSize(25, 20)).size(),
            QSize(25, 20));
}

// The table of which picture each form object shows is made from the form: it must name the
// image the form itself gives every action and menu, so a changed form shows up here.
TEST(MainWindowPictures, PictureTableMatchesTheForm) {
  vornaTest::application();
  initVornaResources();
  struct Form : QMainWindow, Ui::MainWindow {
    Form() { QVornaForms::setUp(*this, this); }
  } form;
  QHash<QString, QString> imageOf;
  for (const FormPicture& row : formPictures())
    imageOf.insert(QLatin1String(row.object), QLatin1String(row.image));
  int checked = 0;
  const auto compare = [&](const QObject* object, const QIcon& icon) {
    if (icon.isNull() || icon.availableSizes().isEmpty())
      return;
    SCOPED_TRACE(object->objectName().toStdString());
    const QString image = imageOf.value(object->objectName());
    ASSERT_FALSE(image.isEmpty()) << "not in the table";
    EXPECT_EQ(icon.pixmap(icon.availableSizes().first())
                  .toImage()
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied),
              QImage(QStringLiteral(":/Resource/") + image)
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    ++checked;
  };
  for (const QAction* action : form.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
    compare(action, action->icon());
  for (const QMenu* menu : form.findChildren<QMenu*>())
    compare(menu, menu->icon());
  EXPECT_EQ(checked, int(formPictures().size()));
}

// The main window shows the drawings where the desktop theme has no standard icon of the meaning,
// and the theme's icon where it has one.
TEST(MainWindowPictures, ThemeIconsComeFirstWhereTheThemeHasThem) {
  vornaTest::application();
  const NoIconTheme restore;
  const std::filesystem::path root = vornaTest::scratchDir() / "icontheme";
  const std::filesystem::path actions = root / "plain" / "22x22" / "actions";
  std::filesystem::create_directories(actions);
  std::ofstream(root / "plain" / "index.theme")
      << "[Icon Theme]\nName=plain\nDirectories=22x22/actions\n\n"
         "[22x22/actions]\nSize=22\nType=Fixed\n";
  QImage red(22, 22, QImage::Format_ARGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString((actions / "document-new.png").string())));
  QIcon::setThemeSearchPaths({QString::fromStdString(root.string())});
  QIcon::setThemeName(QStringLiteral("plain"));

  auto window = vornaTest::mainWindow();
  EXPECT_EQ(rendered(window->actionNew->icon(), 22).pixel(11, 11), QColor(Qt::red).rgb());
  const struct {
    const QAction* action;
    const char* drawing;
  } rows[] = {{window->actionOpen, "file2_32"},
              {window->actionShowSensors, "ShowSensors_60"},
              {window->actionHelp, "HelpContents"},
              {window->actionExit, "Exit"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.drawing);
    EXPECT_EQ(rendered(r.action->icon(), 22),
              rendered(QIcon(QStringLiteral(":/Vector/%1.svg").arg(QLatin1String(r.drawing))), 22));
  }
}

} // namespace
