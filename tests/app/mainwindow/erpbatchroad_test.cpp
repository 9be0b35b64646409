// The ERP/ERF batch as a new user starts it from the menu: three generated subjects (64 EEG +
// EXG1-8 + Status at 512 Hz, two conditions of 60 events) in the batch list, every setting
// predefined in the study file (the filters designed at the study's rate, the epoch widened so
// the default baseline fits, the ocular correction on the cap's EOG channels, automatic
// thresholds), the shipped configurations copied on the first start, and a fourth recording cut
// short. The run ends with one summary that counts the three files and names the cut one with
// its reason, and every subject has an average per condition with the event's point as its
// trigger point and a zero baseline.
#include "../analysis/erproad.h"

#include "aemfixture.h"
#include "docks/qvornabatchmanager.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtTest/QTest>

namespace {

using namespace erpRoad;

constexpr int kPre = 52;   // -101.6 ms at 512 Hz: the baseline -100 ... 0 ms lies in the epoch
constexpr int kPost = 410; // +800.8 ms

TEST(ErpBatchRoad, ThreeSubjectsRunFromTheMenuToTheirAveragesAndOneSummary) {
  std::string why;
  const auto generated = recordings(&why);
  if (!generated)
    GTEST_SKIP() << why;
  auto window = vornaTest::mainWindow();
  const fs::path root = vornaTest::scratchDir() / "erpbatchroad";
  fs::remove_all(root);
  const fs::path study = root / "study";
  fs::create_directories(study);
  ApplicationSettings settings;
  settings.installedFolder = vornaTest::buildPath(VORNA_PROGRAM_REL);
  settings.setUserResourceRoot(qpath(root / "resources"));
  vornaTest::useScratchCoefficientFolders(settings, "erpbatchroad");
  window->applicationSettings = &settings;
  window->studyFolder = qpath(study);
  window->setAnalysisType(QVorna::ERPERF, false);
  window->setDataFormat(QVorna::BDF, false);

  QVornaData::QVornaDef def;
  // The cap the opening chooses for the 72 signals, from the user's copied configurations.
  predefineEveryStage(def, kPre, kPost,
                      root / "resources" / "vorna2dUtil" / "SensorCfg" / "BiosemiSBNeu_72.qvcfg");
  bool failed = false;
  def.saveAll(&failed, qpath(study / "qvornadef.ini"));
  ASSERT_FALSE(failed);
  window->doc->studyDefinition = def;

  QStringList files;
  for (int subject = 1; subject <= 3; ++subject) {
    const std::string name = "ERP0010" + std::to_string(subject) + ".bdf";
    fs::copy_file(*generated / name, study / name);
    files << qpath(study / name);
  }
  // A fourth recording cut short, as `head -c` leaves one: the others run, and the summary names
  // it with the reader's reason.
  const fs::path cut = study / "ERP00104.bdf";
  {
    QFile whole(qpath(*generated / "ERP00103.bdf"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile part(qpath(cut));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    ASSERT_GT(part.write(whole.read(whole.size() / 7)), 0);
  }
  files << qpath(cut);
  window->QVornaBatchMan->batchList = files;

  // No dialog may stop the run; one that does is named and closed.
  QStringList dialogs;
  vornaTest::ModalAnswerer closeAny([&](QWidget& w) {
    dialogs << w.objectName();
    w.close();
  });
  closeAny.start();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->OnRunBatchProcessing(23);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return !window->batchRunning && !window->analysisThread.isRunning(); }, 1200000));
  EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(' ').toStdString();
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
  const QString box = boxes.texts.front();
  const QString head = "Batch processing completed:\n\n3 files have been processed.\n\n1 file "
                       "could not be processed:\n" +
                       qpath(cut) + ": ";
  EXPECT_TRUE(box.startsWith(head)) << box.toStdString();
  EXPECT_TRUE(box.mid(head.size()).contains("bytes of data records, its header declares"))
      << box.toStdString();
  EXPECT_FALSE(box.contains("ReadBiosemiHeader") || box.contains("EOG")) << box.toStdString();

  SCOPED_TRACE("files: " + listing(study));
  const auto [b0, b1] = baselinePoints(kPre, 512, -100, 0);
  for (int subject = 1; subject <= 3; ++subject) {
    const std::string stem = "ERP0010" + std::to_string(subject);
    for (int code : {1, 2}) {
      SCOPED_TRACE(stem + " condition " + std::to_string(code));
      std::vector<fs::path> averages;
      for (const fs::path& p : filesEndingIn(study, ".SES.at" + std::to_string(code) + ".ar"))
        if (p.filename().string().rfind(stem, 0) == 0)
          averages.push_back(p);
      ASSERT_EQ(averages.size(), 1u);
      const auto average = readAverage(averages.front());
      ASSERT_TRUE(average);
      EXPECT_EQ(average->NPoints, kPre + kPost + 1);
      EXPECT_EQ(average->TrigPoint, kPre + 1);
      ASSERT_EQ(average->AvgMat.n_cols, arma::uword(kPre + kPost + 1));
      EXPECT_LE(arma::abs(arma::mean(average->AvgMat.cols(b0, b1), 1)).max(), 1e-3);
      // The trials that went in: most of the condition's 60, never more.
      ASSERT_GE(average->HeaderVector1.n_elem, 64u);
      EXPECT_GE(average->HeaderVector1(0), 40.0);
      EXPECT_LE(average->HeaderVector1.max(), 60.0);
    }
  }
  window->applicationSettings = nullptr;
}

} // namespace
