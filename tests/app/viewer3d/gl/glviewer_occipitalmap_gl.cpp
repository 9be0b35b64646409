// The map a user gets in the program for a BioSemi average: opened with the shipped 72-channel
// configuration beside it, the mapper activated, the navigator's cursor at the component. A
// positivity over O1, Oz and O2 alone must peak on the head nearest to one of them, as the
// channels and the sensor positions are paired in the program's own path.
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "viewer3d/scalpmapping.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include "data/sensorconfigfiles.h"
#include "formats/drimsaverage.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtTest/QTest>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QGraphicsPixmapItem>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextEdit>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

constexpr int kOccPoints = 60;
constexpr int kOccTrigger = 11;

// The shipped 72-channel cap's labels and, in a temporary study of window (kept in study), a
// BioSemi average of those channels (positive over O1, Oz and O2 after the trigger) opened beside
// a copy of the cap's configuration.
void openOccipitalAverage(QVornaMainWindow::QVornaMain& window,
                          std::unique_ptr<vornaTest::TemporaryStudy>& study, QStringList& labels) {
  window.resize(1200, 800);
  window.show();
  window.setDataFormat(QVorna::DRIMS, false);
  window.setAnalysisType(QVorna::VIEWAVERAGE, false);
  study = std::make_unique<vornaTest::TemporaryStudy>(window);
  const std::filesystem::path shipped =
      vornaTest::sourceDir() / "resources" / "sensorcfg" / "BiosemiSBNeu_72.qvcfg";
  const auto config = vornaTest::scratchFile("occipitalmap", "occ.qvcfg");
  std::filesystem::copy_file(shipped, config, std::filesystem::copy_options::overwrite_existing);
  bool error = true;
  vornaIo::vornaString message;
  const vornaData::vornaSensorConfig cap =
      vornaFileTypes::ReadQVConfig(&error, &message, vornaIo::vornaString(shipped.string()), -1,
                                   vornaFileTypes::vornaFormatUnknown, true);
  ASSERT_FALSE(error) << message.narrow;
  const int channels = cap.NSensors;
  ASSERT_EQ(channels, 72);
  labels.clear();
  for (int c = 0; c < channels; ++c)
    labels << cap.SensorNames[std::size_t(c)].toQString();
  arma::Mat<double> data(arma::uword(channels), kOccPoints, arma::fill::zeros);
  for (const char* name : {"O1", "Oz", "O2"})
    data.row(arma::uword(labels.indexOf(QLatin1String(name))))
        .cols(kOccTrigger, kOccPoints - 1)
        .fill(8.0);
  const auto path = vornaTest::scratchFile("occipitalmap", "occ.at");
  ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path.string()), data, channels,
                                               kOccPoints, {}, {}, 512.0f, {}, {}, 1, 0,
                                               kOccTrigger, 0, -1, -1, 0, {})
                  .toQString()
                  .isEmpty());
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window.openDataFile(QString::fromStdString(path.string()), false, false, 23);
  ASSERT_TRUE(vornaTest::waitUntilIdle(window, 20000));
  ASSERT_EQ(window.doc->dataSets.size(), 1);
}

TEST(OccipitalMap, APositivityOverTheOccipitalSensorsPeaksThere) {
  auto window = vornaTest::mainWindow();
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  QStringList labels;
  ASSERT_NO_FATAL_FAILURE(openOccipitalAverage(*window, study, labels));
  const int channels = int(labels.size());

  QDockWidget* dock = window->mapperDock;
  ASSERT_NE(dock, nullptr);
  dock->setFloating(true);
  dock->show();
  QVornaDockWidgets::QVornaGLViewer* viewer = window->glViewer;
  viewer->setFixedSize(400, 300);
  ASSERT_TRUE(vornaTest::waitForGLContext(*viewer));
  window->actionActivateMapper->setChecked(true);
  window->toolActivateMapper();
  ASSERT_TRUE(viewer->m_sensorsValid);
  QSpinBox* cursor = window->navigator->CursorPointSpin;
  cursor->setValue(window->navigator->timeUnit == 1 ? 50 : 20);
  Q_EMIT cursor->editingFinished();
  ASSERT_TRUE(viewer->showsSamples());

  const QVorna3dHelpers::ScalpMapping& maps = viewer->scalpMaps;
  ASSERT_FALSE(maps.CorticalMapList.isEmpty());
  const arma::mat& map = maps.CorticalMapList.first();
  ASSERT_GT(map.n_rows, 0u);
  const arma::uword top = map.col(0).index_max();
  const auto& v = maps.m_spherifiedMeshCart[top];
  int nearest = -1;
  double best = -2.0;
  for (arma::uword s = 0; s < maps.m_sensorPositions.n_rows; ++s) {
    const arma::rowvec sensor = maps.m_sensorPositions.row(s);
    const double cosine = QVorna3dHelpers::ScalpMapping::cosine(v.data(), sensor.memptr());
    if (cosine > best) {
      best = cosine;
      nearest = int(s);
    }
  }
  ASSERT_GE(nearest, 0);
  ASSERT_LT(nearest, channels);
  EXPECT_TRUE(QStringList({"O1", "Oz", "O2", "Iz", "POz"}).contains(labels[nearest]))
      << "the map peaks nearest to " << labels[nearest].toStdString() << " (row " << nearest
      << " of " << maps.m_sensorPositions.n_rows << ")";
}

// Opaque pixels of a picture that are clearly coloured (the grey head has none).
int colouredPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() > 0 &&
          std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60)
        ++count;
    }
  return count;
}

// The 3D view shown while the mapper is off names the button that makes the map; once the user
// activates the mapper it shows the map, with nothing else done (no workspace save, no reload); a
// workspace save afterwards reads nothing again.
TEST(OccipitalMap, TheThreeDViewShowsTheMapOnceTheMapperIsActivatedAndASaveReadsNothing) {
  auto window = vornaTest::mainWindow();
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  QStringList labels;
  ASSERT_NO_FATAL_FAILURE(openOccipitalAverage(*window, study, labels));
  QVornaDockWidgets::QVornaGLViewer* viewer = window->glViewer;
  QDockWidget* dock = window->mapperDock;
  ASSERT_NE(dock, nullptr);
  dock->show();
  ASSERT_TRUE(vornaTest::waitForGLContext(*viewer));
  QTabWidget* tabs = window->centralTabWidget;
  QVornaMainWindow::QVorna3dView* view = window->viewSet3d->ui.QVorna3dViewer;
  for (int i = 0; i < tabs->count(); ++i)
    if (tabs->widget(i)->isAncestorOf(view))
      tabs->setCurrentIndex(i);
  // Before the mapper no grey head: the view names the button that makes the map.
  ASSERT_TRUE(vornaTest::waitFor([&] { return !view->noteText().isEmpty(); }, 5000));
  EXPECT_TRUE(view->pixmapItems.isEmpty()) << "a head before the mapper";
  EXPECT_TRUE(view->noteText().contains(QStringLiteral("\"Activate mapper\"")))
      << view->noteText().toStdString();

  const int reads = window->analysisJobs.jobsStarted;
  ASSERT_TRUE(window->actionActivateMapper->isEnabled());
  window->actionActivateMapper->trigger();
  ASSERT_FALSE(viewer->CorticalMapList.isEmpty());
  const auto coloured = [&] {
    return view->pixmapItems.isEmpty()
               ? 0
               : colouredPixels(view->pixmapItems.first()->pixmap().toImage());
  };
  EXPECT_TRUE(vornaTest::waitFor([&] { return coloured() > 1000; }, 5000))
      << coloured() << " coloured pixels on the 3D view";
  EXPECT_EQ(window->analysisJobs.jobsStarted, reads);

  // Saving the workspace then writes the file and reads nothing again: the same data set, no
  // new job, no second "reading" line in the log, and the 3D view's pictures left as they are.
  const auto readLines = [&] {
    return window->QVLog->logEdit->toPlainText().count(QStringLiteral("reading 72 channel"));
  };
  const int logged = readLines();
  const vornaData::vornaDataSet* set = window->doc->dataSets.value(0);
  const QGraphicsPixmapItem* tile = view->pixmapItems.value(0);
  const QString file =
      QString::fromStdString(vornaTest::scratchFile("occipitalmap", "saved.vws").string());
  const QVornaUi::SaveFileResponder previous = QVornaUi::setSaveFileResponder(
      [&](const QString&, const QString&, const QString&, QString*) { return file; });
  window->SaveVornaAs();
  QVornaUi::setSaveFileResponder(previous);
  ASSERT_TRUE(QFileInfo::exists(file));
  // A reading the save started would be queued or posted by now.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 30000));
  EXPECT_EQ(window->analysisJobs.jobsStarted, reads);
  EXPECT_EQ(readLines(), logged);
  EXPECT_EQ(window->doc->dataSets.value(0), set);
  EXPECT_EQ(view->pixmapItems.value(0), tile);
}

} // namespace
