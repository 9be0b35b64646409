// The main window's actions that reach the EEG view: the arrangement and grid actions, and the
// curve snapshot, which paints the view's picture into the file.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "eegsinedata.h"
#include "views/qvornaeegview.h"
#include "vornamainwindowtest.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "shell/names.h"
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>

#include <cmath>

namespace {

// Each test drives a fresh main window holding ten sine channels in a 640 by 480 EEG view. One
// triggers the tiled and grid actions and reads the resulting layout and repaint count from the
// view; the other saves a curve snapshot and compares the file with the view's cached image. Both
// call setupAfterAnalysis before triggering the action under test.
class EegViewWiring : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->setDataFormat(QVorna::VPD, false);
    window->setAnalysisType(QVorna::VIEWRAW, false);
    window->actionSensorformatDefault->setChecked(true);
    vornaTest::appendSineData(*window, 10, 20.0);
    window->eegView->resize(640, 480);
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
};

TEST_F(EegViewWiring, TiledAndGridActionsReachTheView) {
  // Starting from the projected arrangement means the tiled layout checked below has to come from
  // the trigger.
  window->setActionCheck(QStringLiteral("AxesArrProjected"), true, false);
  window->eegView->setupAfterAnalysis(0, QString(), false, true, false);
  window->actionAxesArrTiled->trigger();
  QVornaMainWindow::QVornaEEGView& view = *window->eegView;
  EXPECT_EQ(view.panelWidth, 10000 / 8); // ten channels: three columns, four rows
  EXPECT_EQ(view.panelHeight, 10000 / 9);
  // Centres are rounded to a millionth, so 0.25 and 0.2500000001 both become 250000 and
  // floating-point noise cannot add a column.
  QSet<double> columns;
  for (const QPointF& centre : view.panelCentres)
    columns.insert(std::round(centre.x() * 1e6));
  EXPECT_EQ(columns.size(), 3);
  // Read after the tiling, so the difference counts the grid action's repaint alone.
  const int refreshes = view.refreshes;
  window->actionGrid->trigger();
  EXPECT_EQ(view.refreshes, refreshes + 1);
  EXPECT_TRUE(window->isActionChecked(QStringLiteral("ShowGrid2d")));
}

TEST_F(EegViewWiring, CurveSnapshotHoldsTheViewsPicture) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ApplicationSettings settings;
  settings.util2dFolder = folder.path();
  settings.mainWindow = window.get();
  window->applicationSettings = &settings;
  const QString path = folder.filePath(QStringLiteral("curves.png"));
  // The responder captures path by reference, so the previous one is put back while path still
  // exists.
  const auto previous = QVornaUi::setSaveFileResponder(
      [&](const QString&, const QString&, const QString&, QString*) { return path; });
  window->setActionCheck(QStringLiteral("AxesArrTiled"), true, false);
  window->eegView->setupAfterAnalysis(0, QString(), false, true, false);
  window->navigator->AdjustAmpBoth(0); // as after every analysis
  window->setActionCheck(QStringLiteral("FormatFrame"), true, false);
  window->configureStudyDialog->snapshotCurveFormatCombo->setCurrentText(QStringLiteral("PNG"));
  window->configureStudyDialog->inkscapeExportGroup->setChecked(false);
  window->actionSnapshotCurves->trigger();
  QVornaUi::setSaveFileResponder(previous);
  const QImage saved(path);
  // A file that failed to load gives a null image of size 0 by 0 and stops the test here, before
  // any pixel is read.
  ASSERT_EQ(saved.size(), window->eegView->size());
  // White ground with the panels' frames on it, as the view itself shows.
  EXPECT_EQ(saved.pixelColor(0, 0), QColor(Qt::white));
  QSet<QRgb> colours;
  for (int y = 0; y < saved.height(); y += 2)
    for (int x = 0; x < saved.width(); x += 2)
      colours.insert(saved.pixel(x, y));
  // A blank picture would yield a single colour.
  EXPECT_GT(colours.size(), 1);
  // QImage equality also depends on the pixel format, and a loaded PNG may use another one, so
  // both sides are converted first.
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
            window->eegView->cachedImage.convertToFormat(QImage::Format_RGB32));
}

} // namespace
