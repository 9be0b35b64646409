// A value export of evoked data from the menu to its text file, offscreen: three 4-channel
// average files in the batch, two intervals of the interval dock, the export dialog accepted,
// the calculator run to its end; the text file's rows against numpy and the study log.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornaintervalmanager.h"
#include "document/qvornadoc.h"
#include "formats/drimsaverage.h"
#include "shell/names.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTextStream>
#include <QtGui/QAction>

#include <cmath>

// Named: the unity build joins this file with the other tests of the folder.
namespace valueexportmenutest {

// A file that cannot be opened gives the same empty string as an empty file, so callers have to
// check the content: the test asserts that there are lines before it takes the header off.
QString readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The data the reference script computes its means of.
arma::Mat<double> averageData(int file) {
  // One row for each of the four channels, one column for each of the 20 points. File 1 has 2 *
  // cos(0) + 0 - 0.5 = 1.5 at channel 0, point 0. A change to the formula or the size makes the
  // stored reference means wrong.
  arma::Mat<double> data(4, 20);
  for (arma::uword c = 0; c < data.n_rows; ++c)
    for (arma::uword t = 0; t < data.n_cols; ++t)
      data(c, t) = (file + 1) * std::cos(0.3 * static_cast<double>(t) + static_cast<double>(c)) +
                   0.1 * static_cast<double>(c * t) - 0.5 * file;
  return data;
}

TEST(ValueExportFromTheMenu, EvokedAveragesReachTheTextFileAsNumpyHasThem) {
  std::unique_ptr<QVornaMainWindow::QVornaMain> window = vornaTest::mainWindow();
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  window->setDataFormat(QVorna::DRIMS, false);
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  d.CALCULATE_DataInDatabaseDataInDataBase = false;
  d.CALCULATE_DataInERPERF = true;
  d.CALCULATE_DataInERPERFOpenedDataSets = false;
  d.CALCULATE_DataInERPERFDatasetsInBatch = true;
  d.CALCULATE_CalcGroups = false;
  d.CALCULATE_CalcIntervals = true;
  d.CALCULATE_IntervalsSourceDockWidget = true;
  d.CALCULATE_IntervalsValueAverage = true;
  d.CALCULATE_DataOutSelectedValuesSaveToText = true;
  d.CALCULATE_DataOutSelectedValuesOpenFileInEditor = false;
  vornaTest::TemporaryStudy study(*window);
  // The path lies in the temporary study's folder, so the study must exist before the field is
  // set, and the field must be set before the study is saved.
  const QString textFile = QDir(study.path()).filePath(QStringLiteral("values.txt"));
  d.CALCULATE_DataOutSelectedValuesTextFile = textFile;
  ASSERT_TRUE(study.save());

  QStringList files;
  for (int f = 0; f < 3; ++f) {
    // Files are named from 1 while the data index f counts from 0: averageData(0) goes into
    // s1.at.ar.
    const QString path = QDir(study.path()).filePath(QStringLiteral("s%1.at.ar").arg(f + 1));
    ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(
                    vornaIo::vornaString(path), averageData(f), 4, 20,
                    arma::Col<double>{1, 1, 1, 1}, arma::Mat<double>(1, 4), 500.0f,
                    arma::Col<double>{1}, arma::Col<double>{1}, 1, 1, 0, 0, 0, 0, 0, {})
                    .narrow.empty());
    files << path;
  }
  // The exported rows are compared with the reference one by one, in order, so the order of the
  // batch has to stay that of the reference file.
  window->QVornaBatchMan->batchList = files;
  // Two intervals for 4 sensors in 3 files make the 24 rows expected below. The upper bound of the
  // second one equals the number of points in the data.
  window->QVornaIntervalMan->DefIntervals = {{3, 8}, {10, 20}};
  // Evoked data are offered with a loaded data set only.
  auto* loaded = new vornaData::vornaDataSet();
  loaded->dataTraces.push_back(new vornaData::vornaDataTrace());
  window->doc->dataSets.append(loaded);
  for (const char* name : {"Fz", "Cz", "Pz", "Oz"})
    window->doc->sensorConfig.SensorNames.push_back(vornaIo::vornaString(name));

  // The export dialog is accepted as the user would.
  vornaTest::ModalAnswerer answerer([](QWidget& modal) {
    // Only dialogs are accepted; for another kind of modal widget the cast gives null and nothing
    // is done to it.
    if (auto* dialog = qobject_cast<QDialog*>(&modal))
      dialog->accept();
  });
  // The answerer has to be running before the action is triggered, as a modal dialog keeps control
  // inside trigger() until something closes it.
  answerer.start();
  window->actionValueExport->trigger();
  ASSERT_EQ(answerer.answered, 1);
  QVornaDialogs::QVornaCalculateDialog* dialog = window->calculateDialog;
  // The wait gives up after a minute and returns false. It blocks this thread without handling
  // events, so what the calculator queued for the window is delivered only by the loop that
  // follows.
  ASSERT_TRUE(dialog->calculatorThread.wait(60000));
  // An enabled run action is taken as the sign that the window has handled the end of the run. The
  // 200 rounds bound the loop, so a missing signal cannot hang the test.
  for (int i = 0; i < 200 && !window->actionRunCalculation->isEnabled(); ++i)
    QCoreApplication::processEvents();
  QCoreApplication::processEvents();

  QFile reference(vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/valueexport_numpy.txt"));
  ASSERT_TRUE(reference.open(QIODevice::ReadOnly | QIODevice::Text));
  // Skipping empty parts drops the one after the last line end, which would otherwise count as a
  // row.
  QStringList lines = readAll(textFile).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_FALSE(lines.isEmpty()) << "no text file " << textFile.toStdString();
  // Taking the header off leaves data rows only, so the count and the loop below need no offset.
  EXPECT_EQ(lines.takeFirst(), QStringLiteral("file\tsensorgroup\tinterval\tdata"));
  ASSERT_EQ(lines.size(), 24);
  const QStringList sensors = {QStringLiteral("Fz"), QStringLiteral("Cz"), QStringLiteral("Pz"),
                               QStringLiteral("Oz")};
  QTextStream in(&reference);
  for (const QString& line : lines) {
    int file = 0;
    int sensor = 0;
    QString interval;
    double mean = 0.0;
    in >> file >> sensor >> interval >> mean;
    const QStringList fields = line.split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 4) << line.toStdString();
    EXPECT_EQ(fields[0], QStringLiteral("s%1.at.ar").arg(file + 1));
    EXPECT_EQ(fields[1], sensors[sensor]);
    EXPECT_EQ(fields[2], QStringLiteral("Pts") + interval);
    // The tolerance is relative for means above 1 in size and absolute below: a mean of 5 may
    // differ by 5e-12, a mean of 0.01 by 1e-12.
    EXPECT_NEAR(fields[3].toDouble(), mean, 1e-12 * std::max(1.0, std::abs(mean)))
        << line.toStdString();
  }

  const QString log = readAll(QDir(study.path()).filePath(QStringLiteral("qvornalog.html")));
  EXPECT_TRUE(log.contains(QStringLiteral("<html"), Qt::CaseInsensitive)) << log.toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("done."))) << log.toStdString();
}

} // namespace valueexportmenutest
