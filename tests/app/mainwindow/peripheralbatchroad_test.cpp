// The ECG and EDA batches as a new user starts them from the menu: two generated two-channel BDF
// recordings (a synthetic ECG of known beats, the EDA curve of the peripheral road's generated
// subjects) whose labels are in none of the study's Channel naming lists; only Configure study's
// batch channel label names them. Every file runs through every stage into SQLite, and the
// summary counts both. A file whose opening finds no such channel is named in the summary with
// the reason the log gives.
#include "../analysis/peripheralroad.h"

#include "docks/qvornabatchmanager.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "mainwindow/batchprogress.h"
#include "mainwindow/qvornamain.h"
#include "peripheralstudy.h"
#include "syntheticecg.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <cmath>
#include <functional>

namespace {

using periRoad::qpath;
namespace fs = std::filesystem;

constexpr double kRate = 400.0;    // Hz, both channels
constexpr double kSeconds = 100.0; // the generated EDA subjects' length
const char* const kEcgLabel = "EKG - ERS100C";
const char* const kEdaLabel = "EDA - GSR100C";

// PHY<subject>01.bdf in `folder`: the synthetic ECG (seed = subject) and the EDA curve of the
// generated EDA<subject>01.acq, taken at 400 Hz; the ECG's beat count.
int writeRecording(const fs::path& generated, const fs::path& folder, int subject) {
  vornaTest::SyntheticEcgOptions o;
  o.sampleRate = kRate;
  o.noiseMv = 0.01;
  o.seed = static_cast<std::uint64_t>(subject);
  o.ibisMs = vornaTest::randomIbisFilling(kSeconds, o, 650.0, 1100.0, 80.0,
                                          static_cast<std::uint64_t>(subject));
  const auto samples = static_cast<arma::uword>(kSeconds * kRate);
  arma::vec ecg = vornaTest::makeSyntheticEcg(o).samples;
  ecg.resize(samples); // zeros after the last beat's tail
  const std::string stem = "EDA00" + std::to_string(subject) + "01";
  const arma::vec eda2000 = periRoad::readChannel(generated / (stem + ".acq"), kEdaLabel);
  arma::vec eda(samples);
  for (arma::uword i = 0; i < samples; ++i)
    eda(i) = eda2000(std::min<arma::uword>(5 * i, eda2000.n_elem - 1)); // 2000 Hz -> 400 Hz
  edfFixture::File file;
  file.duration = "1";
  file.signals = {edfFixture::scaledSignal(kEcgLabel, "mV", ecg, -10, 10, int(kRate)),
                  edfFixture::scaledSignal(kEdaLabel, "uS", eda, -10, 40, int(kRate))};
  vornaTest::writeBytes(folder / ("PHY00" + std::to_string(subject) + "01.bdf"),
                        edfFixture::image(file));
  return static_cast<int>(o.ibisMs.size()) + 1;
}

// Rows of `table` for the subject's first session in the study's results.sqlite.
int storedRows(const fs::path& study, const QString& table, int subject) {
  return vornaTest::storedSubjectRows(qpath(study / "results.sqlite"), table, subject);
}

// The study a user configures: results into SQLite in the study folder, no prompts, and only the
// batch channel labels naming the recordings' channels.
QVornaData::QVornaDef batchStudy() {
  return vornaTest::peripheralSqliteStudy(kEcgLabel, kEdaLabel);
}

// A new study folder `name` holding batchStudy(), the window working in it on `analysis` and
// `format`.
fs::path batchStudyFolder(QVornaMainWindow::QVornaMain& window, const char* name, int analysis,
                          int format) {
  const fs::path study = vornaTest::scratchDir() / "peripheralbatchroad" / name;
  fs::remove_all(study);
  fs::create_directories(study);
  QVornaData::QVornaDef def = batchStudy();
  bool failed = false;
  def.saveAll(&failed, qpath(study / "qvornadef.ini"));
  EXPECT_FALSE(failed);
  window.doc->studyDefinition = def;
  window.studyFolder = qpath(study);
  window.setAnalysisType(analysis, false);
  window.setDataFormat(format, false);
  return study;
}

// A batch run from the menu's slot over `files`: the batch options dialog answered with OK, any
// other dialog named and closed; every box answered OK; `started` is called once the run has
// started. False when the run did not end.
bool runBatch(QVornaMainWindow::QVornaMain& window, const QStringList& files, QStringList* dialogs,
              QStringList* boxes, const std::function<void()>& started = {}) {
  window.QVornaBatchMan->batchList = files;
  vornaTest::ModalAnswerer answerer([&](QWidget& w) {
    if (w.objectName() == QLatin1String("QVornaBatchOptionsDialog")) {
      QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("buttonOk")), Qt::LeftButton);
      return;
    }
    *dialogs << w.objectName();
    w.close();
  });
  answerer.start();
  vornaTest::BoxAnswers answers(QMessageBox::Ok);
  window.OnRunBatchProcessing(23);
  if (started)
    started();
  const bool ended = QTest::qWaitFor(
      [&] { return !window.batchRunning && !window.analysisThread.isRunning(); }, 600000);
  *boxes = answers.texts;
  return ended;
}

TEST(PeripheralBatchRoad, OnlyTheBatchLabelFindsTheChannelInEveryFile) {
  std::string why;
  const auto generated = periRoad::recordings(&why);
  if (!generated)
    GTEST_SKIP() << why;
  struct Case {
    const char* what;
    int analysis;
    QString table;
  };
  const Case cases[] = {{"ECG", QVorna::ECG, QStringLiteral("ecg")},
                        {"EDA", QVorna::EDA, QStringLiteral("eda")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto window = vornaTest::mainWindow();
    const fs::path study = vornaTest::scratchDir() / "peripheralbatchroad" / c.what;
    fs::remove_all(study);
    fs::create_directories(study);
    QVornaData::QVornaDef def = batchStudy();
    // The Channel naming lists as shipped: neither label is among them.
    ASSERT_FALSE(def.CHANNELNAMING_EcgLabels.contains(def.ECG_ChannelName));
    ASSERT_FALSE(def.CHANNELNAMING_EdaLabels.contains(def.EDA_ChannelName));
    bool failed = false;
    def.saveAll(&failed, qpath(study / "qvornadef.ini"));
    ASSERT_FALSE(failed);
    window->doc->studyDefinition = def;
    window->studyFolder = qpath(study);
    window->setAnalysisType(c.analysis, false);
    window->setDataFormat(QVorna::BDF, false);
    QStringList files;
    int beats[3] = {};
    for (int subject = 1; subject <= 2; ++subject) {
      beats[subject] = writeRecording(*generated, study, subject);
      files << qpath(study / ("PHY00" + std::to_string(subject) + "01.bdf"));
    }

    QStringList dialogs, boxes;
    ASSERT_TRUE(runBatch(*window, files, &dialogs, &boxes)) << "the run did not end";
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(' ').toStdString();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
    EXPECT_EQ(boxes.front().toStdString(),
              "Batch processing completed:\n\n2 files have been processed.")
        << window->QVLog->logEdit->toPlainText().toStdString();
    // One ECG row per beat; one EDA row per sample at the analysis rate.
    for (int subject = 1; subject <= 2; ++subject)
      EXPECT_EQ(storedRows(study, c.table, subject),
                c.analysis == QVorna::ECG ? beats[subject]
                                          : static_cast<int>(kSeconds * def.EDA_AnalysisSampleRate))
          << "subject " << subject;
  }
}

// "Stop after this recording" while the first of three ECG recordings runs: its beats are all
// stored, the other two recordings are not started (nothing of theirs is stored) and the summary
// names both.
TEST(PeripheralBatchRoad, AStopAfterTheFirstRecordingStoresItWholeAndStartsNoOther) {
  std::string why;
  const auto generated = periRoad::recordings(&why);
  if (!generated)
    GTEST_SKIP() << why;
  auto window = vornaTest::mainWindow();
  const fs::path study = batchStudyFolder(*window, "stopafter", QVorna::ECG, QVorna::BDF);
  QStringList files;
  int beats = 0;
  // Subject 3's generated EDA has another label: subject 4 (a flat EDA) takes its place.
  for (const int subject : {1, 2, 4}) {
    const int n = writeRecording(*generated, study, subject);
    if (subject == 1)
      beats = n;
    files << qpath(study / ("PHY00" + std::to_string(subject) + "01.bdf"));
  }
  QString shownAtStop;
  QStringList dialogs, boxes;
  ASSERT_TRUE(runBatch(*window, files, &dialogs, &boxes, [&] {
    ASSERT_TRUE(window->batchProgress);
    window->batchProgress->stopAction->trigger();
    shownAtStop = window->batchProgress->text();
  })) << "the run did not end";
  EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(' ').toStdString();
  EXPECT_EQ(shownAtStop.toStdString(),
            "Batch: recording 1 of 3 (PHY00101.bdf), stage 1 of 4, time left known after the "
            "first recording; the batch stops after this recording");
  ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
  EXPECT_EQ(boxes.front(), "Batch processing stopped on request:\n\n1 file has been processed."
                           "\n\n2 files were not started:\n" +
                               files[1] + "\n" + files[2])
      << window->QVLog->logEdit->toPlainText().toStdString();
  EXPECT_EQ(storedRows(study, QStringLiteral("ecg"), 1), beats) << "the first recording whole";
  for (const int subject : {2, 4})
    EXPECT_EQ(storedRows(study, QStringLiteral("ecg"), subject), 0) << "subject " << subject;
}

// A g.tec recording has no channel check at the batch's start: its opening finds no channel of
// the batch's label, logs why and the summary names the file with those words.
TEST(PeripheralBatchRoad, AFileWithoutTheChannelIsNamedWithTheReasonTheLogGives) {
  auto window = vornaTest::mainWindow();
  const fs::path study = batchStudyFolder(*window, "gtec", QVorna::ECG, QVorna::GTEC);
  // Channels Cz, Fz and Trig.
  const fs::path recording = study / "PHY00301.hdf5";
  fs::copy_file(vornaTest::sourceDir() / "tests/library/formats/fixtures/gtec_events.hdf5",
                recording);

  QStringList dialogs, boxes;
  ASSERT_TRUE(runBatch(*window, {qpath(recording)}, &dialogs, &boxes)) << "the run did not end";
  EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(' ').toStdString();
  ASSERT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
  const QString head = "Batch processing completed:\n\n0 files have been processed.\n\n1 file "
                       "could not be processed:\n" +
                       qpath(recording) + ": ";
  const QString box = boxes.front();
  ASSERT_TRUE(box.startsWith(head)) << box.toStdString();
  const QString reason = box.mid(head.size());
  EXPECT_TRUE(reason.startsWith("required channels could not be found. candidate channel names "
                                "are: EKG - ERS100C available channels in data file: Cz"))
      << reason.toStdString();
  // The log says the same of the file.
  const QString log = window->QVLog->logEdit->toPlainText();
  EXPECT_TRUE(log.contains("required channels could not be found.")) << log.toStdString();
}

} // namespace
