// An opened average in the program's views of its map (Mesa under Xvfb): the 3D tab shows the
// map of the navigator's cursor on a head that fills the tab, with the generated component where
// it was put and the caption of the latency shown, also after the cursor moves; and every view
// and snapshot, with the tab in front or behind, the mapper open or closed, the mapper on or off
// and after a new workspace, either draws its data or says why it cannot.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornanavigator.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "mapperwindowtest.h"
#include "scalpaverage.h"
#include "scalpseries.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGraphicsPixmapItem>
#include <QtWidgets/QGraphicsTextItem>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>

#include <cmath>
#include <functional>

namespace averageViewsGl {

using QVornaDockWidgets::QVornaGLViewer;

constexpr int kSensors = 64;
constexpr int kPoints = 100;
constexpr int kTrigger = 26;
constexpr int kPeak = 70;      // the component's largest sample (1-based), 176 ms
constexpr int kGenerator = 20; // the sensor the component is centred on

// A positive component centred on sensor kGenerator of the cap (a bump of 0.35 rad over the
// scalp) that rises from the trigger to kPeak and falls again: its map peaks at that sensor.
arma::Mat<double> componentAverage(const arma::Mat<double>& angles) {
  const auto unit = [&](int c) {
    const double t = angles(c, 0), p = angles(c, 1);
    return arma::vec{std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), std::cos(t)};
  };
  const arma::vec centre = unit(kGenerator);
  arma::Mat<double> data(kSensors, kPoints, arma::fill::zeros);
  for (int s = 1; s <= kPoints; ++s) {
    const double time = std::exp(-std::pow((s - kPeak) / 15.0, 2.0));
    for (int c = 0; c < kSensors; ++c) {
      const double angle = std::acos(std::clamp(arma::dot(unit(c), centre), -1.0, 1.0));
      data(c, s - 1) = 6.0 * time * std::exp(-std::pow(angle / 0.35, 2.0) / 2.0) - 1.0 * time;
    }
  }
  return data;
}

bool oneColour(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y)
    for (int x = 0; x < rgb.width(); ++x)
      if (rgb.pixel(x, y) != rgb.pixel(0, 0))
        return false;
  return true;
}

// Pixels of a map colour (not the grey head, the black markers or the background).
int colouredPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      count += c.alpha() > 0 && c.hsvSaturation() > 100 && c.value() > 60;
    }
  return count;
}

// How much of the view's viewport the head of its first tile fills, as the view shows it: the
// larger of its painted width and height over the viewport's.
double headShare(const QVornaMainWindow::QVorna3dView& view) {
  if (view.pixmapItems.isEmpty())
    return 0.0;
  const QGraphicsPixmapItem* tile = view.pixmapItems.first();
  const QImage picture = tile->pixmap().toImage();
  QRect head;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (qAlpha(picture.pixel(x, y)) != 0)
        head |= QRect(x, y, 1, 1);
  const double toView = view.transform().m11() / tile->pixmap().devicePixelRatio();
  const QSize viewport = view.viewport()->size();
  return std::max(head.width() * toView / viewport.width(),
                  head.height() * toView / viewport.height());
}

// Everything the view's scene holds is in its viewport: nothing lies off it to scroll to.
bool shownWhole(const QVornaMainWindow::QVorna3dView& view) {
  const QRectF shown = view.mapFromScene(view.sceneRect()).boundingRect();
  return !view.pixmapItems.isEmpty() &&
         QRectF(view.viewport()->rect()).adjusted(-1, -1, 1, 1).contains(shown);
}

QString latencyOf(int sample) {
  return QString::number((sample - kTrigger) * 4.0, 'f', 1) + QStringLiteral(" ms");
}

class AverageViews : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->resize(1500, 1000);
    window->show();
    window->setDataFormat(QVorna::DRIMS, true);
    window->setAnalysisType(QVorna::VIEWAVERAGE, true);
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    const arma::Mat<double> angles = scalpSeries::capAngles(kSensors);
    data = componentAverage(angles);
    ASSERT_NO_FATAL_FAILURE(
        vornaTest::openScalpAverage(*window, "averageviews", angles, data, 250.0f, kTrigger));
    viewer = window->glViewer;
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override { QVornaUi::setSaveFileResponder({}); }

  QVornaMainWindow::QVorna3dView* view3d() const { return window->viewSet3d->ui.QVorna3dViewer; }
  void showTab(bool front) {
    QTabWidget* tabs = window->centralTabWidget;
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->widget(i)->isAncestorOf(view3d()) == front) {
        tabs->setCurrentIndex(i);
        break;
      }
    settle();
  }
  void showMapper(bool open) {
    window->actionWindowsMapper->setChecked(open);
    QDockWidget* dock = window->mapperDock;
    if (open) {
      dock->show();
      dock->setFloating(false);
      viewer->setMinimumSize(400, 300);
      ASSERT_TRUE(vornaTest::waitForGLContext(*viewer)) << "no GL context";
    } else {
      dock->hide();
    }
    settle();
  }
  // What the last step queued is delivered and the window's layout is still: no time is waited.
  void settle() { EXPECT_TRUE(vornaTest::waitUntilLaidOut(*window)); }
  int typeCursor(int sample) {
    QSpinBox* spin = window->navigator->CursorPointSpin;
    const int points = sample - kTrigger;
    spin->setValue(window->navigator->timeUnit == 1 ? points * 4 : points);
    Q_EMIT spin->editingFinished();
    settle();
    return window->navigator->CursorPoint;
  }
  // The 3D view's pictures show the map on show: waits for them.
  bool waitForMapPictures() {
    return QTest::qWaitFor(
        [&] {
          return !view3d()->pixmapItems.isEmpty() &&
                 view3d()->shownKey == viewer->mapOnShowKey(view3d()->shownGraphType > 3);
        },
        30000);
  }
  // Automatic snapshot names in the temporary folder, as PNG.
  void automaticSnapshots() {
    QVornaDialogs::QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
    ASSERT_NE(dialog, nullptr);
    dialog->snapShotFolderEdit->setText(dir.path());
    dialog->snapShotFileNameEdit->setText(QStringLiteral("shot"));
    dialog->snapshotAutomaticNamingStartIndex->setValue(1);
    dialog->automaticSnapShotNamingCheck->setChecked(true);
    dialog->snapshot3dFormatCombo->setCurrentText(QStringLiteral("PNG"));
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  QVornaGLViewer* viewer = nullptr;
  arma::Mat<double> data;
  QTemporaryDir dir;
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
};

TEST_F(AverageViews, TheThreeDTabShowsTheCursorsMapFillingItWithTheComponentWhereItWas) {
  ASSERT_NO_FATAL_FAILURE(showMapper(true));
  // The mapper as a user finds it docked: wide and low. The 3D tab's picture takes the tab's
  // shape, not the mapper's.
  window->mapperDock->setMinimumHeight(150);
  window->actionActivateMapper->trigger();
  ASSERT_TRUE(window->actionActivateMapper->isChecked());
  ASSERT_EQ(typeCursor(kPeak), kPeak);
  // The camera looks at the generator's sensor from outside the head.
  ASSERT_GT(int(viewer->m_sensorVertexList.size()), kGenerator);
  const auto& v = viewer->m_meshVertices[size_t(viewer->m_sensorVertexList[kGenerator].vertex)];
  const QVector3D at(v[0], v[1], v[2]);
  window->cameraThetaSpin->setValue(std::acos(at.z() / at.length()) * 180.0 / M_PI);
  window->cameraPhiSpin->setValue(std::atan2(at.y(), at.x()) * 180.0 / M_PI);
  showTab(true);
  ASSERT_TRUE(waitForMapPictures());
  QVornaMainWindow::QVorna3dView* view = view3d();
  const QGraphicsPixmapItem* tile = view->pixmapItems.first();
  const QImage picture = tile->pixmap().toImage();
  ASSERT_GT(colouredPixels(picture), 5000) << "a grey head on the 3D view";
  // The head fills the tab: its painted width or height, as the view shows it, is most of the
  // viewport's.
  EXPECT_GT(headShare(*view), 0.6)
      << "in " << view->viewport()->width() << " x " << view->viewport()->height();
  // The caption names the latency shown.
  ASSERT_FALSE(view->textItems.isEmpty());
  EXPECT_EQ(view->textItems.first()->toPlainText(), latencyOf(kPeak));

  // The map's largest values (the top colour band, dark red on the Jet scale) lie within two
  // sensors of the generator's sensor on the picture.
  double sx = 0.0, sy = 0.0;
  int reds = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      const int hue = c.hsvHue();
      if (c.alpha() > 0 && c.hsvSaturation() > 150 && (hue <= 12 || hue >= 348)) {
        sx += x;
        sy += y;
        ++reds;
      }
    }
  ASSERT_GT(reds, 100) << "no top band on the head";
  const QPointF extreme(sx / reds, sy / reds);
  const double h = tile->pixmap().deviceIndependentSize().height();
  const float reserve = std::min(float(QFontMetrics(viewer->font()).height() + 8) / float(h), 0.4f);
  QMatrix4x4 camera;
  const QMatrix4x4 projection = viewer->pictureProjection(picture.size(), reserve, &camera);
  const QVornaDockWidgets::CameraMatrices eye =
      QVornaDockWidgets::cameraModel(viewer->cameraInput());
  const auto pixelOf = [&](int sensor, bool* facing) {
    const auto& m = viewer->m_meshVertices[size_t(viewer->m_sensorVertexList[sensor].vertex)];
    const QVector3D p(m[0], m[1], m[2]);
    *facing = QVector3D::dotProduct(p, eye.eye) > 0.0f;
    const QVector4D clip = projection * camera * QVector4D(p, 1.0f);
    return QPointF((clip.x() / clip.w() + 1.0) / 2.0 * picture.width(),
                   (1.0 - clip.y() / clip.w()) / 2.0 * picture.height());
  };
  bool facing = false;
  const QPointF generator = pixelOf(kGenerator, &facing);
  ASSERT_TRUE(facing);
  double spacing = 1e9;
  for (int s = 0; s < kSensors; ++s) {
    bool front = false;
    const QPointF p = pixelOf(s, &front);
    if (s != kGenerator && front)
      spacing = std::min(spacing, QLineF(p, generator).length());
  }
  EXPECT_LE(QLineF(extreme, generator).length(), 2.0 * spacing)
      << "extreme at " << extreme.x() << ", " << extreme.y() << "; generator at " << generator.x()
      << ", " << generator.y() << "; sensors " << spacing << " px apart";
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  window->grab().save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/average_3dtab.png"));

  // The cursor moves on: the tab follows with that map and its latency, in front at once and
  // from behind when shown again.
  const QImage before = picture;
  ASSERT_EQ(typeCursor(kPeak + 20), kPeak + 20);
  ASSERT_TRUE(waitForMapPictures());
  EXPECT_EQ(view->textItems.first()->toPlainText(), latencyOf(kPeak + 20));
  EXPECT_NE(view->pixmapItems.first()->pixmap().toImage(), before);
  showTab(false);
  ASSERT_EQ(typeCursor(kPeak - 20), kPeak - 20);
  showTab(true);
  ASSERT_TRUE(waitForMapPictures());
  EXPECT_EQ(view->textItems.first()->toPlainText(), latencyOf(kPeak - 20));
}

// The tab changes its shape under a map on show (the window resized, a dock opened beside it): the
// picture is made anew in the new shape, whole in the tab (no part of it cut off to scroll to,
// the colour bar's values and unit in view) and filling it, its caption the latency shown.
TEST_F(AverageViews, ATabOfAnotherShapeShowsTheMapWholeAndFillingIt) {
  ASSERT_NO_FATAL_FAILURE(showMapper(true));
  window->actionActivateMapper->trigger();
  ASSERT_EQ(typeCursor(kPeak), kPeak);
  showTab(true);
  ASSERT_TRUE(waitForMapPictures());
  QVornaMainWindow::QVorna3dView* view = view3d();
  ASSERT_TRUE(shownWhole(*view));
  // The docked docks closed, so that the batch dock opens a column of its own on the tab's left
  // (the mapper's column is on its right).
  for (QDockWidget* dock : window->findChildren<QDockWidget*>())
    if (!dock->isFloating() && dock != window->mapperDock)
      dock->hide();
  settle();
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"window narrowed", [&] { window->resize(1100, 1000); }},
      {"window lowered", [&] { window->resize(1100, 700); }},
      {"a dock opened beside the tab", [&] { window->actionWindowsBatch->trigger(); }},
      {"window widened", [&] { window->resize(1700, 1000); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    const QSize before = view->viewport()->size();
    c.change();
    settle();
    ASSERT_NE(view->viewport()->size(), before) << "the tab kept its shape";
    // Most of it: in a narrow tab the colour bar beside the head takes a third of the width.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return shownWhole(*view) && headShare(*view) > 0.55; }, 10000))
        << "scene " << view->mapFromScene(view->sceneRect()).boundingRect().width() << " x "
        << view->mapFromScene(view->sceneRect()).boundingRect().height() << " px in "
        << view->viewport()->width() << " x " << view->viewport()->height() << ", head "
        << headShare(*view);
    ASSERT_FALSE(view->textItems.isEmpty());
    EXPECT_EQ(view->textItems.first()->toPlainText(), latencyOf(kPeak));
  }
}

// The camera turns while the tab shows the map (the camera tool bar's angle boxes, a camera view
// of the 3D menus), the mapper closed: the tab shows the head as the camera now sees it.
TEST_F(AverageViews, TheTabFollowsTheCamera) {
  ASSERT_NO_FATAL_FAILURE(showMapper(true));
  window->actionActivateMapper->trigger();
  ASSERT_EQ(typeCursor(kPeak), kPeak);
  ASSERT_NO_FATAL_FAILURE(showMapper(false));
  showTab(true);
  ASSERT_TRUE(waitForMapPictures());
  QVornaMainWindow::QVorna3dView* view = view3d();
  const struct {
    const char* name;
    std::function<void()> move;
  } moves[] = {
      {"phi box", [&] { window->cameraPhiSpin->setValue(90.0); }},
      {"theta box", [&] { window->cameraThetaSpin->setValue(40.0); }},
      {"back view", [&] { window->actionBackView->trigger(); }},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.name);
    const QImage before = view->pixmapItems.first()->pixmap().toImage();
    m.move();
    settle();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return !view->pixmapItems.isEmpty() &&
                 view->pixmapItems.first()->pixmap().toImage() != before;
        },
        10000))
        << "the tab shows the head as the camera saw it before";
    EXPECT_GT(colouredPixels(view->pixmapItems.first()->pixmap().toImage()), 1000);
  }
}

// Each state a user may bring about, in the order a user may: the views and the two snapshot
// entries either show the data (a coloured map, a picture that is not one colour) or say why not
// (a note in the view, a box for the snapshot) - never a grey head without a word, never a blank
// file.
TEST_F(AverageViews, EveryViewAndSnapshotDrawsItsDataOrSaysWhyNot) {
  ASSERT_NO_FATAL_FAILURE(automaticSnapshots());
  enum class Data { Unmapped, Mapped, None };
  struct State {
    const char* name;
    Data data;
    bool tabInFront;
    bool mapperOpen;
  };
  const State states[] = {
      {"opened, nothing shown yet", Data::Unmapped, false, false},
      {"3D tab shown", Data::Unmapped, true, false},
      {"mapper opened", Data::Unmapped, true, true},
      {"tab behind", Data::Unmapped, false, true},
      {"mapper activated, tab behind", Data::Mapped, false, true},
      {"mapped, tab in front", Data::Mapped, true, true},
      {"mapped, mapper closed", Data::Mapped, true, false},
      {"mapped, mapper closed, tab behind", Data::Mapped, false, false},
      {"new workspace, tab in front, mapper open", Data::None, true, true},
      {"new workspace, tab behind, mapper closed", Data::None, false, false},
  };
  int files = 0;
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    ASSERT_NO_FATAL_FAILURE(showMapper(state.mapperOpen));
    if (state.data == Data::Mapped && !window->actionActivateMapper->isChecked()) {
      window->actionActivateMapper->trigger();
      settle();
    }
    if (state.data == Data::None && !window->doc->dataSets.isEmpty()) {
      ASSERT_TRUE(window->NewVorna(true));
      settle();
    }
    showTab(state.tabInFront);
    const QString why = state.data == Data::None ? QStringLiteral("no averages are open")
                                                 : QStringLiteral("\"Activate mapper\"");
    // The 3D tab in front: the map, or the words.
    if (state.tabInFront) {
      if (state.data == Data::Mapped) {
        ASSERT_TRUE(waitForMapPictures());
        EXPECT_GT(colouredPixels(view3d()->pixmapItems.first()->pixmap().toImage()), 1000);
      } else {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view3d()->noteText().isEmpty(); }, 5000));
        EXPECT_TRUE(view3d()->pixmapItems.isEmpty()) << "a head without a map";
        EXPECT_TRUE(view3d()->noteText().contains(why)) << view3d()->noteText().toStdString();
      }
    }
    // The mapper open: the coloured head, or the words over the grey one.
    if (state.mapperOpen) {
      ASSERT_TRUE(vornaTest::waitForFrame(*viewer));
      if (state.data == Data::Mapped) {
        EXPECT_FALSE(viewer->m_lastHeadUniformColor) << "the head drawn grey";
      } else {
        const bool said =
            std::any_of(viewer->m_paintedTexts.begin(), viewer->m_paintedTexts.end(),
                        [&](const QVornaGLViewer::PaintedText& t) { return t.text.contains(why); });
        EXPECT_TRUE(said) << "the mapper's grey head says nothing";
      }
    }
    // The two snapshot entries: a picture of the scene, or a box saying why there is none.
    for (QAction* entry : {window->actionSnapshot3dview, window->actionSnapshot3d}) {
      SCOPED_TRACE(entry->objectName().toStdString());
      boxes.texts.clear();
      const QStringList before = QDir(dir.path()).entryList(QDir::Files);
      entry->setEnabled(true);
      entry->trigger();
      settle();
      const QStringList after = QDir(dir.path()).entryList(QDir::Files);
      if (after.size() > before.size()) {
        ++files;
        QStringList added = after;
        for (const QString& f : before)
          added.removeAll(f);
        ASSERT_EQ(added.size(), 1);
        const QImage shot(dir.filePath(added.front()));
        EXPECT_FALSE(shot.isNull());
        EXPECT_FALSE(oneColour(shot)) << "a blank snapshot " << added.front().toStdString();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
      } else {
        ASSERT_EQ(boxes.texts.size(), 1) << "no file and no word";
        EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("not saved")) ||
                    boxes.texts.front().contains(QStringLiteral("no picture to save")))
            << boxes.texts.front().toStdString();
      }
      // The map on show is always saved.
      if (state.data == Data::Mapped && entry == window->actionSnapshot3dview) {
        EXPECT_GT(after.size(), before.size());
      }
    }
  }
  EXPECT_GT(files, 3);
}

// The mapper switched off takes its map off everything that showed it: the 3D tab (in front or
// behind) drops the pictures and their caption for the words of how to map again, and neither
// snapshot entry writes the last map or a picture of those words; switched on, all show the map.
TEST_F(AverageViews, DeactivatingTheMapperTakesItsMapOffTheTabAndBothSnapshots) {
  ASSERT_NO_FATAL_FAILURE(automaticSnapshots());
  ASSERT_NO_FATAL_FAILURE(showMapper(true));
  struct Row {
    const char* name;
    bool active;
    bool tabInFront; // while the mapper is switched
  };
  const Row rows[] = {
      {"activated", true, true},
      {"deactivated, tab in front", false, true},
      {"activated again", true, true},
      {"deactivated, tab behind", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    showTab(row.tabInFront);
    if (row.active) {
      window->actionActivateMapper->trigger();
      settle();
      ASSERT_EQ(typeCursor(kPeak), kPeak);
      ASSERT_TRUE(waitForMapPictures());
    } else {
      ASSERT_FALSE(view3d()->pixmapItems.isEmpty()) << "no map to leave behind";
      window->actionDeactivateMapper->trigger();
      settle();
      ASSERT_FALSE(window->actionActivateMapper->isChecked());
    }
    // The tab as it is, also before it is shown again.
    QVornaMainWindow::QVorna3dView* view = view3d();
    if (row.active) {
      EXPECT_GT(colouredPixels(view->pixmapItems.first()->pixmap().toImage()), 1000);
      ASSERT_FALSE(view->textItems.isEmpty());
      EXPECT_EQ(view->textItems.first()->toPlainText(), latencyOf(kPeak));
    } else {
      EXPECT_TRUE(view->pixmapItems.isEmpty()) << "the last map kept";
      EXPECT_TRUE(view->textItems.isEmpty()) << "the last map's caption kept";
      EXPECT_TRUE(view->noteText().contains(QStringLiteral("\"Activate mapper\"")))
          << view->noteText().toStdString();
    }
    showTab(true);
    for (QAction* entry : {window->actionSnapshot3dview, window->actionSnapshot3d}) {
      SCOPED_TRACE(entry->objectName().toStdString());
      boxes.texts.clear();
      const qsizetype before = QDir(dir.path()).entryList(QDir::Files).size();
      entry->setEnabled(true);
      entry->trigger();
      settle();
      const qsizetype after = QDir(dir.path()).entryList(QDir::Files).size();
      if (row.active) {
        EXPECT_EQ(after, before + 1) << boxes.texts.join('|').toStdString();
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
      } else {
        EXPECT_EQ(after, before) << "a snapshot of no map written";
        ASSERT_EQ(boxes.texts.size(), 1) << "no file and no word";
        EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("not saved")))
            << boxes.texts.front().toStdString();
        EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("\"Activate mapper\"")))
            << boxes.texts.front().toStdString();
      }
    }
  }
}

} // namespace averageViewsGl
