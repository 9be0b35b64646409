// View snapshots: numbered names that skip existing files, dialog naming and its extensions, the
// image at the view's size in screen pixels, real image formats, refused formats and failures;
// the statistics view's snapshot without a configuration dialog.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "document/qvorna3dview.h"
#include "document/qvornastatsview.h"
#include "document/viewsnapshot.h"
#include "shell/userdialogs.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QImage>
#include <QtGui/QImageReader>
#include <QtSvg/QSvgRenderer>
#include <QtSvgWidgets/QGraphicsSvgItem>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include <utility>

namespace {

// The title the snapshot's boxes carry, the action's text.
const QString kTitle = QStringLiteral("Snapshot 3D view");

QString freshFolder(const char* name) {
  const std::filesystem::path dir = vornaTest::scratchDir() / "snapshots" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return QString::fromStdString(dir.string());
}

// A 3D view over a 1000 x 1000 scene with a red square in its middle.
struct SceneView {
  SceneView(int width, int height) {
    view.initScene();
    view.scene.addRect(400, 400, 200, 200, QPen(Qt::red), QBrush(Qt::red));
    view.resize(width, height);
  }
  QApplication& app = vornaTest::application(); // before any widget
  QVornaMainWindow::QVorna3dView view;
};

// Answers the save dialog with name and filter, recording what it was offered.
struct SaveAnswer {
  SaveAnswer(QString name, QString filter) {
    previous = QVornaUi::setSaveFileResponder(
        [this, name, filter](const QString&, const QString& folder, const QString& filters,
                             QString* selected) {
          offeredFolder = folder;
          offeredFilters = filters;
          preselected = *selected;
          if (!filter.isEmpty())
            *selected = filter;
          return name;
        });
  }
  ~SaveAnswer() { QVornaUi::setSaveFileResponder(previous); }
  QString offeredFolder;
  QString offeredFilters;
  QString preselected;
  QVornaUi::SaveFileResponder previous;
};

} // namespace

TEST(ViewSnapshot, AutomaticNamesSkipExistingFiles) {
  SceneView v(400, 400);
  const QString folder = freshFolder("auto");
  for (const char* existing : {"map.5.jpg", "map.6.jpg"}) {
    QFile f(QDir(folder).filePath(QString::fromLatin1(existing)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  SnapshotSettings s;
  s.automaticNaming = true;
  s.folder = folder;
  s.baseName = QStringLiteral("map");
  s.startIndex = 5;
  s.formatText = QStringLiteral("JPG");
  EXPECT_EQ(saveViewSnapshot(&v.view, s, "QVorna3dView", kTitle),
            QDir(folder).filePath("map.7.jpg"));
  EXPECT_EQ(saveViewSnapshot(&v.view, s, "QVorna3dView", kTitle),
            QDir(folder).filePath("map.8.jpg"));
  EXPECT_EQ(QImageReader(QDir(folder).filePath("map.8.jpg")).format(), "jpeg");

  // PNG is written as PNG.
  s.formatText = QStringLiteral("PNG");
  const QString png = saveViewSnapshot(&v.view, s, "QVorna3dView", kTitle);
  EXPECT_EQ(png, QDir(folder).filePath("map.5.png"));
  EXPECT_EQ(QImageReader(png).format(), "png");
  // The folder of the last snapshot is remembered.
  EXPECT_EQ(QSettings(QString::fromLatin1(kSettingsOrganisation),
                      QString::fromLatin1(kSettingsApplication))
                .value("DefPath")
                .toString(),
            folder + "/");

  // Formats Qt cannot write are refused with a warning, never saved under another format.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  s.formatText = QStringLiteral("EPS");
  EXPECT_TRUE(saveViewSnapshot(&v.view, s, "QVorna3dView", kTitle).isEmpty());
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath("map.9.jpg")));
  // Any other unknown text saves JPG.
  s.formatText = QStringLiteral("whatever");
  EXPECT_EQ(saveViewSnapshot(&v.view, s, "QVorna3dView", kTitle),
            QDir(folder).filePath("map.9.jpg"));
}

TEST(ViewSnapshot, DialogNamesAndFilters) {
  SceneView v(400, 400);
  const QString folder = freshFolder("dialog");
  SnapshotSettings s;
  s.formatText = QStringLiteral("TIFF");
  {
    SaveAnswer answer(QDir(folder).filePath("shot"), QStringLiteral("all files (*.*)"));
    EXPECT_EQ(saveViewSnapshot(&v.view, s, "QVorna3dView", kTitle),
              QDir(folder).filePath("shot.jpg"));
    EXPECT_EQ(answer.preselected, "all files (*.*)");
    const QStringList filters = answer.offeredFilters.split('\n');
    EXPECT_EQ(filters.first(), "Windows Bitmap (*.bmp)");
    EXPECT_EQ(filters.last(), "all files (*.*)");
    EXPECT_TRUE(filters.contains("Portable Network Graphics  (*.png)"));
    EXPECT_FALSE(answer.offeredFilters.contains("MNG"));
  }
  const QString jpgFilter = QStringLiteral("Joint Photographic Experts Group  (*.jpg)");
  s.formatText = QStringLiteral("JPG");
  {
    SaveAnswer answer(QDir(folder).filePath("shot.JPG"), QString());
    EXPECT_EQ(saveViewSnapshot(&v.view, s, "QVorna3dView", kTitle),
              QDir(folder).filePath("shot.JPG"));
    EXPECT_EQ(answer.preselected, jpgFilter);
    EXPECT_EQ(answer.offeredFolder, folder + "/");
  }
  // A typed suffix of an offered format wins over the selected filter and is not doubled.
  struct Typed {
    const char* name;
    const char* filter;
    const char* reader;
  };
  for (const Typed& t : {Typed{"snap3d.png", "Windows Bitmap (*.bmp)", "png"},
                         Typed{"pic.Bmp", "Portable Network Graphics  (*.png)", "bmp"},
                         Typed{"plain.ppm", "all files (*.*)", "ppm"}}) {
    SaveAnswer answer(QDir(folder).filePath(QLatin1String(t.name)), QLatin1String(t.filter));
    const QString saved = saveViewSnapshot(&v.view, s, "QVorna3dView", kTitle);
    EXPECT_EQ(saved, QDir(folder).filePath(QLatin1String(t.name))) << t.name;
    EXPECT_EQ(QImageReader(saved).format(), QByteArray(t.reader)) << t.name;
  }
  {
    // A suffix of no offered format is refused, however much of an offered one the name holds.
    vornaTest::BoxAnswers refusal(QMessageBox::Ok);
    SaveAnswer answer(QDir(folder).filePath("a.jpg.txt"), QString());
    EXPECT_TRUE(saveViewSnapshot(&v.view, s, "QVorna3dView", kTitle).isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("a.jpg.txt")));
    ASSERT_EQ(refusal.texts.size(), 1);
    EXPECT_TRUE(refusal.texts.front().contains(QLatin1String("ends in .txt")));
  }
  {
    SaveAnswer cancel{QString(), QString()};
    EXPECT_TRUE(saveViewSnapshot(&v.view, s, "QVorna3dView", kTitle).isEmpty());
  }
  // A folder that does not exist: the warning box, nothing saved.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  SaveAnswer missing(QDir(folder).filePath("nope/x.jpg"), QString());
  EXPECT_TRUE(saveViewSnapshot(&v.view, s, "QVorna3dView", kTitle).isEmpty());
  EXPECT_EQ(boxes.texts, QStringList{"Warning: error during screenshot!"});
  EXPECT_EQ(boxes.titles, QStringList{kTitle});
}

// The toolkit's own save dialog, answered as a user does: it starts on the study's format, a
// typed extension of an offered format is honoured, one of no offered format is refused saying
// so, and a name without one takes the filter's format.
TEST(ViewSnapshot, TheSaveDialogStartsOnTheStudysFormatAndHonoursTypedExtensions) {
  SceneView v(200, 150);
  const QString folder = freshFolder("realdialog");
  SnapshotSettings s;
  s.formatText = QStringLiteral("JPG");
  QString typed;
  QStringList startFilters;
  vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    if (!dialog) {
      modal.close();
      return;
    }
    startFilters << dialog->selectedNameFilter();
    dialog->setDirectory(folder);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(typed);
    QTest::keyClick(name, Qt::Key_Return);
  });
  answerer.start();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const struct {
    const char* typed;
    const char* saved; // empty: refused
    const char* reader;
  } cases[] = {{"view3d.svg", "", ""},
               {"view3d", "view3d.jpg", "jpeg"},
               {"view3d.png", "view3d.png", "png"},
               {"view3d.BMP", "view3d.BMP", "bmp"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    typed = QLatin1String(c.typed);
    boxes.texts.clear();
    const QString saved = saveViewSnapshot(&v.view, s, "QVorna3dView", kTitle);
    ASSERT_FALSE(startFilters.isEmpty());
    EXPECT_EQ(startFilters.last(), QStringLiteral("Joint Photographic Experts Group (*.jpg)"));
    if (QLatin1String(c.saved).isEmpty()) {
      EXPECT_TRUE(saved.isEmpty());
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts.front().contains(QLatin1String("ends in .svg")))
          << boxes.texts.front().toStdString();
      EXPECT_TRUE(boxes.texts.front().contains(QLatin1String(".jpg, .png")));
      EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
      continue;
    }
    EXPECT_EQ(saved, QDir(folder).filePath(QLatin1String(c.saved)));
    EXPECT_EQ(QImageReader(saved).format(), QByteArray(c.reader));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  }
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath("view3d.svg.bmp")));
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath("view3d.svg")));
}

TEST(ViewSnapshot, ImageIsTheViewsSizeInScreenPixels) {
  EXPECT_EQ(snapshotImageSize(QSize(500, 1000), 1.0), QSize(500, 1000));
  EXPECT_EQ(snapshotImageSize(QSize(1000, 625), 2.0), QSize(2000, 1250));
  EXPECT_EQ(snapshotImageSize(QSize(801, 600), 1.5), QSize(1202, 900));
  EXPECT_TRUE(snapshotImageSize(QSize(0, 600), 1.0).isEmpty());
  // A view larger than its small scene: the picture is as large as the view, not the scene.
  SceneView v(1000, 800);
  v.view.setSceneSize(512, 313);
  v.view.scene.addRect(200, 100, 100, 100, QPen(Qt::red), QBrush(Qt::red));
  SnapshotSettings s;
  s.automaticNaming = true;
  s.folder = freshFolder("size");
  s.baseName = QStringLiteral("v");
  s.formatText = QStringLiteral("PNG");
  const QImage image(saveViewSnapshot(&v.view, s, "QVorna3dView", kTitle));
  EXPECT_EQ(image.size(), QSize(1000, 800) * v.view.devicePixelRatioF());
  // What the view shows: the red square somewhere on white.
  bool red = false;
  for (int y = 0; y < image.height() && !red; y += 4)
    for (int x = 0; x < image.width() && !red; x += 4)
      red = image.pixelColor(x, y) == QColor(Qt::red);
  EXPECT_TRUE(red);
  EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
}

TEST(ViewSnapshot, APngOfOneColourIsWrittenCompressedWhateverTheQuality) {
  // PNG is lossless: the study's quality (a JPEG setting) must not turn off its compression.
  SceneView v(1010, 603);
  v.view.setSceneSize(1010, 603);
  const std::pair<int, const char*> cases[] = {
      {100, "compressed100"}, {80, "compressed80"}, {-1, "compresseddefault"}};
  for (const auto& [quality, folder] : cases) {
    SCOPED_TRACE(quality);
    SnapshotSettings s;
    s.automaticNaming = true;
    s.folder = freshFolder(folder);
    s.baseName = QStringLiteral("flat");
    s.formatText = QStringLiteral("PNG");
    s.quality = quality;
    const QImage image(saveViewSnapshot(&v.view, s, "QVorna3dView", kTitle));
    ASSERT_FALSE(image.isNull());
    const QStringList written = QDir(s.folder).entryList({QStringLiteral("*.png")}, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    const qint64 raw = qint64(image.width()) * image.height() * 3;
    EXPECT_LT(QFileInfo(QDir(s.folder).filePath(written.front())).size(), raw / 50);
  }
}

TEST(ViewSnapshot, SettingsComeFromTheConfigurationDialogsWidgets) {
  vornaTest::application();
  QVornaDialogs::QVornaConfigureStudyDialog dialog(nullptr);
  // The dialog's own controls where it has them, else ones of those names.
  const auto control = [&]<class T>(T*, const char* name) {
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    if (!widget) {
      widget = new T(&dialog);
      widget->setObjectName(QLatin1String(name));
    }
    return widget;
  };
  // Switching numbered names on without a folder asks for one: cancelled here.
  QVornaUi::setFileResponder(
      [](const QString&, const QString&, const QString&) { return QString(); });
  control(static_cast<QCheckBox*>(nullptr), "automaticSnapShotNamingCheck")->setChecked(true);
  QVornaUi::setFileResponder({});
  auto* combo = control(static_cast<QComboBox*>(nullptr), "snapshot3dFormatCombo");
  if (combo->findText("PNG") < 0)
    combo->addItems({"BMP", "PNG"});
  combo->setCurrentText("PNG");
  control(static_cast<QSpinBox*>(nullptr), "snapshotAutomaticNamingStartIndex")->setValue(3);
  control(static_cast<QLineEdit*>(nullptr), "snapShotFileNameEdit")->setText(QStringLiteral("map"));
  control(static_cast<QSpinBox*>(nullptr), "snapshot3dQualitySpin")->setValue(37);
  const SnapshotSettings s = SnapshotSettings::fromDialog(&dialog);
  EXPECT_TRUE(s.automaticNaming);
  EXPECT_EQ(s.formatText, "PNG");
  EXPECT_EQ(s.startIndex, 3);
  EXPECT_EQ(s.baseName, "map");
  EXPECT_EQ(s.quality, 37);
  EXPECT_FALSE(SnapshotSettings::fromDialog(nullptr).automaticNaming);
}

TEST(StatsView, SnapshotWithoutConfigurationDialogAndClearing) {
  vornaTest::application();
  QVornaMainWindow::QVornaStatsView view;
  view.initScene();
  EXPECT_EQ(view.dragMode(), QGraphicsView::RubberBandDrag);
  EXPECT_EQ(view.sceneRect(), QRectF(0, 0, 400, 400));
  view.resize(300, 300);
  view.deleteAllItems();
  view.deleteAllItems();
  EXPECT_TRUE(view.scene.items().isEmpty());
  view.svgItems.append(new QGraphicsSvgItem());
  view.scene.addItem(view.svgItems.last());
  view.renderers.append(new QSvgRenderer());
  view.deleteAllItems();
  EXPECT_TRUE(view.scene.items().isEmpty());
  EXPECT_TRUE(view.svgItems.isEmpty() && view.renderers.isEmpty());

  const QString folder = freshFolder("stats");
  SaveAnswer answer(QDir(folder).filePath("graph"), QString());
  view.OnSnapshotStatsview();
  EXPECT_TRUE(QFile::exists(QDir(folder).filePath("graph.jpg")));
}
