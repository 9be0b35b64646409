// The ocular part of the batch start check: with predefined ocular settings, every recording of
// the batch must hold the sensors of the EOG channels switched on, as its opening will find them.
#include "edffixture.h"
#include "mainwindow/ocularbatchcheck.h"
#include "shell/applicationsettings.h"
#include "shell/names.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>

namespace {

// A BDF recording with these labels and Status, its configuration beside it naming `configured`
// (EEG sensors), in the test's folder.
QString recording(const std::string& name, const std::vector<std::string>& labels,
                  const std::vector<std::string>& configured) {
  edfFixture::File file;
  for (std::size_t i = 0; i <= labels.size(); ++i) {
    edfFixture::Signal s;
    s.label = i < labels.size() ? labels[i] : "Status";
    s.samplesPerRecord = 4;
    s.digital = edfFixture::ramp(8, static_cast<int32_t>(i), 1);
    file.signals.push_back(s);
  }
  const auto path = vornaTest::scratchFile("ocularbatch", name);
  vornaTest::writeBytes(path, edfFixture::image(file));
  std::string config = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
  for (std::size_t i = 0; i < configured.size(); ++i)
    config +=
        "EEG\t" + configured[i] + "\tYes\t1\t0\t" + std::to_string(10 * (i + 1)) + "\t45\t1\n";
  vornaTest::writeBytes(path.parent_path() / (path.stem().string() + ".qvcfg"), config);
  return QString::fromStdString(path.string());
}

QVornaData::QVornaDef predefined() {
  QVornaData::QVornaDef d;
  d.ERPERF_OccularPromptForSettingsStatus = false;
  d.ERPERF_OccularUseTheSettingsStatus = true;
  d.ERPERF_OccularDoCorrectionStatus = true;
  d.ERPERF_OccularHEOGStatus = true;
  d.ERPERF_OccularLHEOG = "EXG3";
  d.ERPERF_OccularRHEOG = "EXG4";
  d.ERPERF_OccularVEOGStatus = d.ERPERF_OccularLVEOGStatus = true;
  d.ERPERF_OccularLVEOGTop = "EXG5";
  d.ERPERF_OccularLVEOGBottom = "EXG6";
  return d; // the radial sensors and the right eye stay "INVALID", switched off
}

TEST(OcularBatchCheck, NamesEachRecordingAndTheSensorsItLacks) {
  const std::vector<std::string> eog{"Fz", "EXG3", "EXG4", "EXG5", "EXG6"};
  const QStringList files{
      recording("s01.bdf", eog, eog),
      // The configuration names EXG4, the recording lacks it (and has nothing in its place).
      recording("s02.bdf", {"Fz", "EXG3", "EXG5", "EXG6"}, {"Fz", "EXG3", "EXG5", "EXG6", "EXG4"}),
      // Its own label in the place of EXG6: the import keeps it under that label.
      recording("s03.bdf", {"Fz", "EXG3", "EXG4", "EXG5", "IEOG"}, eog)};
  ApplicationSettings settings;
  const QString text = QVornaMainWindow::ocularBatchProblem(predefined(), QVorna::ERPERF,
                                                            QVorna::BDF, files, &settings);
  EXPECT_TRUE(text.startsWith("Unable to start batch processing:")) << text.toStdString();
  EXPECT_FALSE(text.contains("file 1 ")) << text.toStdString();
  EXPECT_TRUE(text.contains("file 2 (" + files[1] + ") lacks HEOG right (EXG4)"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("file 3 (" + files[2] + ") lacks left VEOG below (EXG6)"))
      << text.toStdString();

  // Nothing to check: prompting on, no correction, another analysis, or all sensors present.
  QVornaData::QVornaDef prompting = predefined();
  prompting.ERPERF_OccularPromptForSettingsStatus = true;
  QVornaData::QVornaDef off = predefined();
  off.ERPERF_OccularDoCorrectionStatus = false;
  EXPECT_TRUE(
      QVornaMainWindow::ocularBatchProblem(prompting, QVorna::ERPERF, QVorna::BDF, files, &settings)
          .isEmpty());
  EXPECT_TRUE(
      QVornaMainWindow::ocularBatchProblem(off, QVorna::ERPERF, QVorna::BDF, files, &settings)
          .isEmpty());
  EXPECT_TRUE(
      QVornaMainWindow::ocularBatchProblem(predefined(), QVorna::ECG, QVorna::BDF, files, &settings)
          .isEmpty());
  EXPECT_TRUE(QVornaMainWindow::ocularBatchProblem(predefined(), QVorna::ERPERF, QVorna::BDF,
                                                   {files[0]}, &settings)
                  .isEmpty());

  // A recording whose header cannot be read (cut short) is its opening's to name, with its own
  // reason: the check has nothing to say about its sensors.
  const QString cut = recording("s04.bdf", eog, eog);
  {
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() - 5));
  }
  EXPECT_TRUE(QVornaMainWindow::ocularBatchProblem(predefined(), QVorna::ERPERF, QVorna::BDF,
                                                   {files[0], cut}, &settings)
                  .isEmpty());
  const QString named = QVornaMainWindow::ocularBatchProblem(
      predefined(), QVorna::ERPERF, QVorna::BDF, {cut, files[1]}, &settings);
  EXPECT_FALSE(named.contains(cut)) << named.toStdString();
  EXPECT_TRUE(named.contains("file 2 (" + files[1] + ") lacks HEOG right (EXG4)"))
      << named.toStdString();
}

} // namespace
