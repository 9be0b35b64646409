// Offscreen pictures, snapshots, picture series and their legend picture with a real GL context
// (Mesa under Xvfb).
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornamapper.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "logcapture.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/workspacefiles.h"
#include "mapperwindowtest.h"
#include "shell/userdialogs.h"
#include "viewer3d/pictureseries.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGraphicsPixmapItem>
#include <QtWidgets/QGraphicsTextItem>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>

#include <algorithm>

namespace {

using QVornaDockWidgets::QVornaGLViewer;

bool waitForGL(QVornaGLViewer* viewer) {
  return vornaTest::waitForGLContext(*viewer) && vornaTest::waitForFrame(*viewer);
}

int opaquePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      count += qAlpha(image.pixel(x, y)) != 0;
  return count;
}

QByteArray head(const QString& path, int bytes) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
}

class OffscreenPictures : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    mapper = std::make_unique<QVornaDockWidgets::QVornaMapper>();
    mapper->resize(400, 300);
    mapper->show();
    viewer = mapper->glViewer;
    ASSERT_TRUE(waitForGL(viewer)) << "no GL context";
  }
  std::unique_ptr<QVornaDockWidgets::QVornaMapper> mapper;
  QVornaGLViewer* viewer = nullptr;
};

TEST_F(OffscreenPictures, OneFramebufferPerSizeAndATransparentBackground) {
  const QImage first = viewer->renderTransparentSnapshot(QSize(200, 150));
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first.size(), QSize(200, 150));
  EXPECT_TRUE(first.hasAlphaChannel());
  EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);
  EXPECT_GT(opaquePixels(first), 1000); // the head
  viewer->renderTransparentSnapshot(QSize(200, 150));
  EXPECT_EQ(viewer->m_snapFbo.creations, 1);
  EXPECT_EQ(viewer->renderTransparentSnapshot(QSize(120, 90)).size(), QSize(120, 90));
  EXPECT_EQ(viewer->m_snapFbo.creations, 2);
  EXPECT_FALSE(viewer->m_offscreenRendering);
  // Wireframe draws the head as lines: another picture of the same head.
  viewer->m_renderType = 4;
  const QImage wire = viewer->renderTransparentSnapshot(QSize(200, 150));
  viewer->m_renderType = 0;
  EXPECT_GT(opaquePixels(wire), 1000);
  EXPECT_NE(wire, first);
  EXPECT_EQ(viewer->renderTransparentSnapshot(QSize(200, 150)), first);
}

TEST_F(OffscreenPictures, EmptySceneIsAllTransparentAndUnreadyShaderGivesNull) {
  vornaTest::LogCapture log;
  const int indices = viewer->m_headMesh.indexCount;
  viewer->m_headMesh.indexCount = 0;
  const QImage empty = viewer->renderTransparentSnapshot(QSize(64, 48));
  viewer->m_headMesh.indexCount = indices;
  EXPECT_EQ(opaquePixels(empty), 0);
  EXPECT_TRUE(log.contains(QStringLiteral("NO (all transparent!)")));
  viewer->m_litReady = false;
  EXPECT_TRUE(viewer->renderTransparentSnapshot(QSize(64, 48)).isNull());
  viewer->m_litReady = true;
  EXPECT_TRUE(log.contains(QStringLiteral("[renderTransparentSnapshot] shader not ready")));
}

// The program's window: snapshots to files and picture series on the 3D view.
class PictureWindow : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->resize(1200, 800);
    window->show();
    QDockWidget* dock = window->mapperDock;
    ASSERT_NE(dock, nullptr);
    dock->setFloating(true);
    dock->show();
    viewer = window->glViewer;
    viewer->setFixedSize(400, 300);
    ASSERT_TRUE(waitForGL(viewer));
    dialog = window->configureStudyDialog;
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    QVornaUi::setResponder({});
    QVornaUi::setSaveFileResponder({});
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaGLViewer* viewer = nullptr;
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = nullptr;
  QTemporaryDir dir;
};

TEST_F(PictureWindow, SnapshotsUnderNumberedNamesInTheirFormats) {
  ASSERT_NO_FATAL_FAILURE(vornaTest::showDipolarMap(*window, *viewer)); // a map to save
  for (const char* name : {"head.3.jpg", "head.4.jpg"}) {
    QFile file(dir.filePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  dialog->snapShotFolderEdit->setText(dir.path());
  dialog->snapShotFileNameEdit->setText(QStringLiteral("head"));
  dialog->snapshotAutomaticNamingStartIndex->setValue(3);
  dialog->automaticSnapShotNamingCheck->setChecked(true);
  dialog->snapshot3dFormatCombo->setCurrentText(QStringLiteral("JPG"));
  window->OnSnapShot3d();
  const QString jpg = dir.filePath(QStringLiteral("head.5.jpg"));
  ASSERT_TRUE(QFile::exists(jpg));
  EXPECT_EQ(head(jpg, 2), QByteArray("\xff\xd8"));
  EXPECT_EQ(QImage(jpg).size(), QSize(400, 300));
  // PNG is written as PNG.
  dialog->snapshot3dFormatCombo->setCurrentText(QStringLiteral("PNG"));
  viewer->saveSnapshot();
  const QString png = dir.filePath(QStringLiteral("head.3.png"));
  ASSERT_TRUE(QFile::exists(png));
  EXPECT_EQ(head(png, 4), QByteArray("\x89PNG"));
  // A format without a writer here falls back to JPEG.
  vornaTest::LogCapture log;
  dialog->snapshot3dFormatCombo->setCurrentText(QStringLiteral("XFIG"));
  viewer->saveSnapshot();
  EXPECT_EQ(head(dir.filePath(QStringLiteral("head.6.jpg")), 2), QByteArray("\xff\xd8"));
  EXPECT_TRUE(log.contains(QStringLiteral("saved as JPEG")));
  EXPECT_EQ(dialog->snapshotAutomaticNamingStartIndex->value(), 3);
}

TEST_F(PictureWindow, SnapshotsThroughTheSaveDialog) {
  ASSERT_NO_FATAL_FAILURE(vornaTest::showDipolarMap(*window, *viewer)); // a map to save
  dialog->automaticSnapShotNamingCheck->setChecked(false);
  dialog->snapshot3dFormatCombo->setCurrentText(QStringLiteral("PNG"));
  QString offeredFilter, caption;
  QString answer = dir.filePath(QStringLiteral("map.JPG"));
  QString chosenFilter = QStringLiteral("Joint Photographic Experts Group  (*.jpg)");
  QVornaUi::setSaveFileResponder(
      [&](const QString& title, const QString&, const QString&, QString* selected) {
        caption = title;
        offeredFilter = *selected;
        *selected = chosenFilter;
        return answer;
      });
  viewer->saveSnapshot();
  EXPECT_EQ(caption, QStringLiteral("Name screenshot image:"));
  EXPECT_EQ(offeredFilter, QStringLiteral("Portable Network Graphics  (*.png)"));
  // A typed suffix of a known format is kept in any case, never doubled.
  EXPECT_EQ(head(dir.filePath(QStringLiteral("map.JPG")), 2), QByteArray("\xff\xd8"));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("map.JPG.jpg"))));
  // ... and names the format whatever filter is selected.
  answer = dir.filePath(QStringLiteral("snap3d.png"));
  chosenFilter = QStringLiteral("Windows Bitmap (*.bmp)");
  viewer->saveSnapshot();
  EXPECT_EQ(head(answer, 4), QByteArray("\x89PNG"));
  EXPECT_FALSE(QFile::exists(answer + QStringLiteral(".bmp")));
  // At the viewer's size in screen pixels.
  EXPECT_EQ(QImage(answer).size(), viewer->size() * viewer->devicePixelRatioF());
  answer = dir.filePath(QStringLiteral("map"));
  chosenFilter = QStringLiteral("Portable Network Graphics  (*.png)");
  viewer->saveSnapshot();
  EXPECT_EQ(head(dir.filePath(QStringLiteral("map.png")), 4), QByteArray("\x89PNG"));
  // Cancelled: nothing is written.
  const int files = int(QDir(dir.path()).entryList(QDir::Files).size());
  answer.clear();
  viewer->saveSnapshot();
  EXPECT_EQ(int(QDir(dir.path()).entryList(QDir::Files).size()), files);
}

// The 3D snapshot through the toolkit's own save dialog, answered as a user does: it starts on
// the study's format (JPG, as a new study has it), a typed extension of an offered format is
// honoured, and one of no offered format is refused saying so, writing nothing.
TEST_F(PictureWindow, TheSaveDialogStartsOnTheStudysFormatAndRefusesAnExtensionNotOffered) {
  ASSERT_NO_FATAL_FAILURE(vornaTest::showDipolarMap(*window, *viewer)); // a map to save
  dialog->automaticSnapShotNamingCheck->setChecked(false);
  ASSERT_EQ(dialog->snapshot3dFormatCombo->currentText(), QStringLiteral("JPG"));
  QString typed;
  QStringList startFilters;
  vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
    auto* files = qobject_cast<QFileDialog*>(&modal);
    if (!files) {
      modal.close();
      return;
    }
    startFilters << files->selectedNameFilter();
    files->setDirectory(dir.path());
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(typed);
    QTest::keyClick(name, Qt::Key_Return);
  });
  answerer.start();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  typed = QStringLiteral("view3d.svg");
  window->OnSnapShot3d();
  ASSERT_EQ(startFilters.size(), 1);
  EXPECT_EQ(startFilters.front(), QStringLiteral("Joint Photographic Experts Group (*.jpg)"));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.front().contains(QLatin1String("ends in .svg, a format the 3D snapshot "
                                                         "does not write")))
      << boxes.texts.front().toStdString();
  EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("3D snapshot")});
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
  boxes.texts.clear();
  typed = QStringLiteral("view3d");
  window->OnSnapShot3d();
  EXPECT_EQ(head(dir.filePath(QStringLiteral("view3d.jpg")), 2), QByteArray("\xff\xd8"));
  typed = QStringLiteral("view3d.png");
  window->OnSnapShot3d();
  EXPECT_EQ(head(dir.filePath(QStringLiteral("view3d.png")), 4), QByteArray("\x89PNG"));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
            (QStringList{QStringLiteral("view3d.jpg"), QStringLiteral("view3d.png")}));
}

TEST_F(PictureWindow, ColumnsAndRowsTileCaptionedPicturesWithAColourBar) {
  QVornaDockWidgets::QVornaIntervalManager* intervals = window->QVornaIntervalMan;
  ASSERT_NE(intervals, nullptr);
  ASSERT_NO_FATAL_FAILURE(vornaTest::showDipolarMap(*window, *viewer));
  intervals->fixedLengthRadio->setChecked(true);
  intervals->NIntervals = 10;
  window->actionLatency->setChecked(true);
  window->actionColorBar->setChecked(true);
  window->actionDataSetNames3d->setChecked(false);
  dialog->manualSubPlotArrCheck->setChecked(false);
  dialog->columnMajorRadioDataSets->setChecked(true);
  dialog->rowMajorRadioTiming->setChecked(true);
  int questions = 0;
  QVornaUi::setResponder(
      [&](QMessageBox::Icon, const QString&, const QString&, QMessageBox::StandardButtons) {
        ++questions;
        return QMessageBox::Cancel;
      });
  window->OnGraphTypeColumnsAndRows();
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(dialog->rowsSubPlotSpin->value(), 4);
  EXPECT_EQ(dialog->columnsSubPlotSpin->value(), 3);
  QVornaMainWindow::QVorna3dView* view = window->viewSet3d->ui.QVorna3dViewer;
  ASSERT_EQ(view->pixmapItems.size(), 11); // ten tiles and the bar
  EXPECT_EQ(view->textItems.size(), 10);
  // Each caption is the picture's latency text (empty here: the viewer has no sample rate).
  EXPECT_EQ(view->textItems.first()->toPlainText(), viewer->latencyText(false, 0, 1));
  // Tiles in the shape that lets the 3 x 4 grid fill the view (not the viewer's 400 x 300).
  const QSize tile = view->firstTileRect.size().toSize();
  const QSize viewport = view->viewport()->size();
  EXPECT_EQ(tile, QVorna3dHelpers::graphTileSize(viewport, 3, 4, false, 0, 0));
  EXPECT_NEAR(3 * tile.width(), viewport.width(), 3);
  EXPECT_NEAR(4 * tile.height(), viewport.height(), 4);
  // Row major: pictures 1 to 3 form the first row, 4 starts the second.
  EXPECT_EQ(view->pixmapItems[2]->pos(), QPointF(2 * tile.width(), 0));
  EXPECT_EQ(view->pixmapItems[3]->pos(), QPointF(0, tile.height()));
  EXPECT_EQ(view->pixmapItems[0]->pixmap().deviceIndependentSize().toSize(), tile);
  EXPECT_GT(opaquePixels(view->pixmapItems[0]->pixmap().toImage()), 1000);
  EXPECT_EQ(viewer->m_displayedInterval, intervals->CurrentViewInterval);
  EXPECT_FALSE(viewer->m_offscreenRendering);
  EXPECT_TRUE(window->centralTabWidget->currentWidget()->isAncestorOf(view));

  // The bar a tile left of the grid: every painted pixel of it lies inside the scene.
  const QGraphicsPixmapItem* barItem = view->pixmapItems.last();
  EXPECT_EQ(barItem->pos(), QPointF(-tile.width(), 0));
  const QImage barPicture = barItem->pixmap().toImage();
  int inkLeft = barPicture.width();
  for (int y = 0; y < barPicture.height(); ++y)
    for (int x = 0; x < barPicture.width(); ++x)
      if (qGray(barPicture.pixel(x, y)) < 250)
        inkLeft = std::min(inkLeft, x);
  ASSERT_LT(inkLeft, barPicture.width());
  EXPECT_LT(view->sceneRect().left(), barItem->pos().x() + inkLeft);

  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  const QRectF scene = view->sceneRect();
  QImage composed(scene.size().toSize(), QImage::Format_RGB32);
  composed.fill(Qt::white);
  QPainter painter(&composed);
  view->scene.render(&painter, QRectF(), scene);
  painter.end();
  composed.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/series_columns_rows.png"));
  view->grab().save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/series_view.png"));

  // 61 intervals ask first; declining keeps the series on show.
  intervals->NIntervals = 61;
  window->OnGraphTypeColumnsAndRows();
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(view->pixmapItems.size(), 11);
  EXPECT_FALSE(viewer->m_offscreenRendering);

  // Single plot, manual 2 x 3: one picture in a 2 x 3 grid.
  dialog->manualSubPlotArrCheck->setChecked(true);
  dialog->rowsSubPlotSpin->setValue(2);
  dialog->columnsSubPlotSpin->setValue(3);
  window->actionColorBar->setChecked(false);
  window->OnGraphTypeSingle();
  EXPECT_EQ(view->pixmapItems.size(), 1);
  const QSize cell = QVorna3dHelpers::graphTileSize(view->viewport()->size(), 3, 2, false, 0, 0);
  EXPECT_EQ(view->sceneRect(), QRectF(0, 0, 3 * cell.width(), 2 * cell.height()));
}

// The "3d view" tab shows the map as soon as it is shown: no graph-type button needed.
TEST_F(PictureWindow, ThreeDViewShowsTheHeadWhenItsTabIsShown) {
  ASSERT_NO_FATAL_FAILURE(vornaTest::showDipolarMap(*window, *viewer));
  QTabWidget* tabs = window->centralTabWidget;
  QVornaMainWindow::QVorna3dView* view = window->viewSet3d->ui.QVorna3dViewer;
  ASSERT_NE(tabs, nullptr);
  tabs->setCurrentIndex(0);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  ASSERT_TRUE(view->pixmapItems.isEmpty());
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->isAncestorOf(view))
      tabs->setCurrentIndex(i);
  ASSERT_TRUE(view->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(!view->pixmapItems.isEmpty(), 5000);
  EXPECT_GT(opaquePixels(view->pixmapItems.first()->pixmap().toImage()), 1000);
  // Shown again with its tiles, it keeps them (a user's arrangement is not redrawn).
  QGraphicsPixmapItem* first = view->pixmapItems.first();
  tabs->setCurrentIndex(0);
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->isAncestorOf(view))
      tabs->setCurrentIndex(i);
  // The show's redraw is a posted call: delivered, it finds the tiles and keeps them.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(view->pixmapItems.first(), first);
}

// A small viewer and a larger 3D view: tiles and the legend are made in the view's shape at the
// pixels the view shows them with (not the viewer's shape, enlarged), and each head fills its
// tile.
TEST_F(PictureWindow, SeriesTilesAtTheViewsResolutionWithTheHeadFillingThem) {
  ASSERT_NO_FATAL_FAILURE(vornaTest::showDipolarMap(*window, *viewer));
  window->resize(1900, 1000);
  viewer->setFixedSize(100, 75);
  ASSERT_TRUE(QTest::qWaitFor([&] { return viewer->size() == QSize(100, 75); }, 30000));
  ASSERT_TRUE(vornaTest::waitForFrame(*viewer));
  window->actionColorBar->setChecked(true);
  dialog->manualSubPlotArrCheck->setChecked(true);
  dialog->rowsSubPlotSpin->setValue(1);
  dialog->columnsSubPlotSpin->setValue(1);
  window->OnGraphTypeSingle();
  QVornaMainWindow::QVorna3dView* view = window->viewSet3d->ui.QVorna3dViewer;
  ASSERT_EQ(view->pixmapItems.size(), 2); // the tile and the bar
  const QGraphicsPixmapItem* tile = view->pixmapItems.first();
  const QGraphicsPixmapItem* bar = view->pixmapItems.last();
  const double shown = view->transform().m11() * view->devicePixelRatioF();
  const QSize viewport = view->viewport()->size();
  const QSizeF size = tile->pixmap().deviceIndependentSize();
  EXPECT_EQ(size.toSize(), QVorna3dHelpers::graphTileSize(viewport, 1, 1, false, 0, 0))
      << "the tile in the view's shape, not the viewer's 100 x 75";
  EXPECT_GT(size.width(), 0.9 * viewport.width());
  EXPECT_GE(tile->pixmap().devicePixelRatio(), std::min(shown, 4.0) - 0.5);
  EXPECT_DOUBLE_EQ(bar->pixmap().devicePixelRatio(), tile->pixmap().devicePixelRatio());
  EXPECT_EQ(bar->pixmap().deviceIndependentSize(), size);
  // The legend's bar (50 wide, 20 from the picture's right edge) is there, coloured, and so are
  // the value texts left of it.
  const QImage legend = bar->pixmap().toImage();
  const double legendRatio = bar->pixmap().devicePixelRatio();
  EXPECT_NE(legend.pixel(int(legend.width() - 45 * legendRatio), legend.height() / 2),
            qRgb(255, 255, 255));
  EXPECT_LT(QVorna3dHelpers::paintedBounds(legend).left(), legend.width() - 70 * legendRatio);
  // The head's painted pixels reach across most of the tile's width or of its height below
  // the latency caption (which sits inside the tile's top edge).
  ASSERT_TRUE(window->actionLatency->isChecked());
  ASSERT_FALSE(view->textItems.isEmpty());
  const double ratio = tile->pixmap().devicePixelRatio();
  const double captionBottom =
      (view->textItems.first()->sceneBoundingRect().bottom() - tile->pos().y()) * ratio;
  const QImage picture = tile->pixmap().toImage();
  int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qAlpha(picture.pixel(x, y)) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0);
  const double fillWidth = double(right - left + 1) / picture.width();
  const double fillHeight = double(bottom - top + 1) / (picture.height() - captionBottom);
  EXPECT_GT(std::max(fillWidth, fillHeight), 0.85);
  EXPECT_LE(std::max(fillWidth, fillHeight), 1.0);
  // Centred across, below the caption.
  EXPECT_NEAR((left + right) / 2.0, picture.width() / 2.0, picture.width() * 0.03);
  EXPECT_GE(top + 1, captionBottom);
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  view->grab().save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/series_single_enlarged.png"));
}

// A workspace reopened: the head in the palette that was chosen (the dialog's choice and the
// viewer's agree), a field of view an older save wrote as 0 read as the default instead of the
// spin box's minimum (a head nearly five times too large), and the 3D view drawn again (with no
// data in the workspace: saying how to get a map).
TEST_F(PictureWindow, ReopenedWorkspaceGivesBackPaletteFieldOfViewAndA3dView) {
  ASSERT_NO_FATAL_FAILURE(vornaTest::showDipolarMap(*window, *viewer));
  QTabWidget* tabs = window->centralTabWidget;
  QVornaMainWindow::QVorna3dView* view = window->viewSet3d->ui.QVorna3dViewer;
  window->actionColormapSahara->setEnabled(true);
  window->actionColormapSahara->trigger();
  ASSERT_EQ(dialog->activeColorMap, 4);
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->isAncestorOf(view))
      tabs->setCurrentIndex(i);
  QTRY_VERIFY_WITH_TIMEOUT(!view->pixmapItems.isEmpty(), 5000);
  const QString saved = dir.filePath(QStringLiteral("session.vws"));
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, saved));
  {
    QSettings file(saved, QSettings::IniFormat);
    file.setValue(QStringLiteral("3dSensorPositioning/FieldOfView"), 0.0);
  }
  // Another palette and field of view in the meantime, and the views emptied.
  dialog->OnVIEWAVERAGEColorMap(0);
  dialog->cameraFieldOfViewSpin->setValue(20);
  ASSERT_TRUE(window->NewVorna(true));
  view->removeAllItems();
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, saved));
  EXPECT_EQ(dialog->activeColorMap, 4);
  EXPECT_EQ(dialog->colormapButton->currentIndex(), 4);
  EXPECT_EQ(viewer->m_colormap, 4);
  EXPECT_FLOAT_EQ(viewer->m_fieldOfView, 4.8f);
  EXPECT_DOUBLE_EQ(dialog->cameraFieldOfViewSpin->value(), 4.8);
  // With no data the 3D view is drawn again as what it is: no grey head, but how to get a map.
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->isAncestorOf(view))
      tabs->setCurrentIndex(i);
  QTRY_VERIFY_WITH_TIMEOUT(!view->noteText().isEmpty(), 5000);
  EXPECT_TRUE(view->noteText().contains(QStringLiteral("no averages are open")))
      << view->noteText().toStdString();
  EXPECT_TRUE(view->pixmapItems.isEmpty());
}

TEST_F(PictureWindow, LegendPictureOfTheSeries) {
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  const QPixmap vertical = viewer->renderLegendPixmap(400, 300, true);
  const QPixmap horizontal = viewer->renderLegendPixmap(400, 300, false);
  EXPECT_EQ(vertical.size(), QSize(400, 300));
  vertical.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/legend_picture_vertical.png"));
  horizontal.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/legend_picture_horizontal.png"));
  EXPECT_NE(vertical.toImage().pixel(355, 150), qRgb(255, 255, 255));
  EXPECT_NE(horizontal.toImage().pixel(200, 255), qRgb(255, 255, 255));
}

} // namespace
