// The ERP/ERF batch as a new user starts it from the menu: three generated subjects (64 EEG +
// EXG1-8 + Status at 512 Hz, two conditions of 60 events) in the batch list, every setting
// predefined in the study file (the filters designed at the study's rate, the epoch widened so
// the default baseline fits, the ocular correction on the cap's EOG channels, automatic
// thresholds), the shipped configurations copied on the first start, and a fourth recording cut
// short. The run ends with one summary that counts the three files and names the cut one with
// its reason, and every subject has an average per condition with the event's point as its
// trigger point and a zero baseline. And the ocular correction predefined in Configure study
// with the EOG channels its tab shows for an open recording: the batch corrects with those.
#include "../analysis/erproad.h"

#include "../study/memorycredentialstore.h"
#include "aemfixture.h"
#include "analysis/ocularsensors.h"
#include "data/datatrace.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornafiltdialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "eegsinedata.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/userdialogs.h"
#include "study/qvornadeffieldtable.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QThread>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTextEdit>

#include <memory>
#include <set>

namespace {

using namespace erpRoad;

// -99.6 ms at 512 Hz (the study's 25 points at its 250 Hz): the baseline -100 ... 0 ms lies in
// the epoch, its first sample -51 the one nearest to -100 ms.
constexpr int kPre = 51;
constexpr int kPost = 410; // +800.8 ms

// The main window on a fresh study below the scratch folder `name`, ERP/ERF on BDF chosen, with
// the settings whose resource and coefficient folders lie there too (they outlive the window).
struct ErpBatchWindow {
  explicit ErpBatchWindow(const std::string& name)
      : root(vornaTest::scratchDir() / name), study(root / "study") {
    fs::remove_all(root);
    fs::create_directories(study);
    settings.installedFolder = vornaTest::buildPath(VORNA_PROGRAM_REL);
    settings.setUserResourceRoot(qpath(root / "resources"));
    vornaTest::useScratchCoefficientFolders(settings, name);
    window->applicationSettings = &settings;
    window->studyFolder = qpath(study);
    window->setAnalysisType(QVorna::ERPERF, false);
    window->setDataFormat(QVorna::BDF, false);
  }
  // `def` saved as the study's file and held by the window, as a study the user has set up.
  void holdStudy(QVornaData::QVornaDef& def) {
    bool failed = false;
    def.saveAll(&failed, qpath(study / "qvornadef.ini"));
    ASSERT_FALSE(failed);
    window->doc->studyDefinition = def;
  }
  // The cap the opening chooses for the 72 signals, from the user's copied configurations.
  fs::path shippedCap72() const {
    return root / "resources" / "vorna2dUtil" / "SensorCfg" / "BiosemiSBNeu_72.qvcfg";
  }
  // Run batch processing as its tool button does, until the run has ended (`ms` at most). No
  // dialog may stop the run: one that does is named in `dialogs` and closed.
  void runBatch(int ms, QStringList* dialogs) {
    vornaTest::ModalAnswerer closeAny([dialogs](QWidget& w) {
      *dialogs << w.objectName();
      w.close();
    });
    closeAny.start();
    window->OnRunBatchProcessing(23);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !window->batchRunning && !window->analysisThread.isRunning(); }, ms));
  }
  const fs::path root;
  const fs::path study;
  ApplicationSettings settings;
  decltype(vornaTest::mainWindow()) window = vornaTest::mainWindow();
};

TEST(ErpBatchRoad, ThreeSubjectsRunFromTheMenuToTheirAveragesAndOneSummary) {
  std::string why;
  const auto generated = recordings(&why);
  if (!generated)
    GTEST_SKIP() << why;
  ErpBatchWindow fresh("erpbatchroad");
  auto& window = fresh.window;
  const fs::path& study = fresh.study;

  QVornaData::QVornaDef def;
  predefineEveryStage(def, kPre, kPost, fresh.shippedCap72());
  fresh.holdStudy(def);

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

  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QStringList dialogs;
  ASSERT_NO_FATAL_FAILURE(fresh.runBatch(1200000, &dialogs));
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

// The batch's averaging made to fail at each file it writes with the editing record (a folder of
// the file's name where it goes), over a good earlier batch run whose reasons the user annotated:
// each run leaves the earlier editing record, averages and approximations as they stood, byte
// for byte; with the folder gone the batch runs again to the same files as the first run.
TEST(ErpBatchStageGroups, AnAveragingThatFailsAtAnyOfItsFilesLeavesTheGoodRunsFilesWhole) {
  std::string why;
  const auto generated = recordings(&why);
  if (!generated)
    GTEST_SKIP() << why;
  ErpBatchWindow fresh("erpbatchgroups");
  auto& window = fresh.window;
  const fs::path& root = fresh.root;
  const fs::path& study = fresh.study;
  QVornaData::QVornaDef def;
  predefineEveryStage(def, kPre, kPost, fresh.shippedCap72());
  fresh.holdStudy(def);
  fs::copy_file(*generated / "ERP00101.bdf", study / "ERP00101.bdf");
  const QString recording = qpath(study / "ERP00101.bdf");
  window->QVornaBatchMan->batchList = QStringList{recording};
  const auto runOnce = [&](QString* box) {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    QStringList dialogs;
    ASSERT_NO_FATAL_FAILURE(fresh.runBatch(600000, &dialogs));
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(' ').toStdString();
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
    *box = boxes.texts.front();
  };
  const QString processed = "Batch processing completed:\n\n1 file has been processed.";
  QString box;
  ASSERT_NO_FATAL_FAILURE(runOnce(&box));
  ASSERT_EQ(box.toStdString(), processed.toStdString());
  SCOPED_TRACE("files: " + listing(study));
  std::string corrected;
  for (const fs::path& p : filesEndingIn(study, ".SES"))
    if (const std::string name = p.filename().string();
        name.find(".hv_") != std::string::npos && name.find(".APP") == std::string::npos)
      corrected = name;
  ASSERT_FALSE(corrected.empty());
  const auto belongs = [&](const std::string& n) { return inAveragingGroup(corrected, n); };
  const Contents good = contents(study, belongs);
  ASSERT_GE(good.size(), 6u) << listed(good);
  // The good run's files, put back between the cases as a copy.
  const fs::path spare = root / "good";
  fs::create_directories(spare);
  for (const auto& entry : good)
    fs::copy_file(study / entry.first, spare / entry.first);
  // The files whose writing fails with a warning only: the run goes on without them.
  const std::set<std::string> warned{corrected + ".APP.SES.CON", corrected + ".AR.WE.TXT"};
  for (const auto& entry : good) {
    const std::string& file = entry.first;
    SCOPED_TRACE("a folder stands where " + file + " goes");
    // The earlier run's reasons (or configuration) read and annotated by the user: what the
    // failed run would have written differs from what stands.
    const std::string other =
        file == corrected + ".AR.WE.TXT" ? corrected + ".qvcfg" : corrected + ".AR.WE.TXT";
    vornaTest::writeBytes(study / other,
                          vornaTest::readBytes(study / other) + "\n% checked by hand\n");
    fs::remove(study / file);
    fs::create_directory(study / file);
    const Contents expected = contents(study, belongs);
    ASSERT_NO_FATAL_FAILURE(runOnce(&box));
    fs::remove(study / file);
    const Contents after = contents(study, belongs);
    if (warned.count(file)) {
      EXPECT_EQ(box.toStdString(), processed.toStdString());
      Contents whole = good;
      whole.erase(file);
      EXPECT_EQ(after, whole) << "after: " << listed(after);
    } else {
      EXPECT_EQ(after, expected) << "after: " << listed(after) << "\nbox: " << box.toStdString();
      EXPECT_TRUE(box.contains("1 file could not be processed:\n" + recording))
          << box.toStdString();
      const QString log = window->QVLog->logEdit->toPlainText();
      EXPECT_TRUE(log.contains("the files of the earlier run are put back as they were"))
          << log.right(3000).toStdString();
    }
    for (const auto& kept : good) {
      fs::remove(study / kept.first);
      fs::copy_file(spare / kept.first, study / kept.first);
    }
  }
  ASSERT_NO_FATAL_FAILURE(runOnce(&box));
  EXPECT_EQ(box.toStdString(), processed.toStdString());
  const Contents again = contents(study, belongs);
  EXPECT_EQ(again, good) << "again: " << listed(again) << "\ngood: " << listed(good);
  window->applicationSettings = nullptr;
}

// A batch run again over a recording whose editing record the user set by hand (a trial more
// left out, marked as OK marks it), once for each answer to the one question of its start:
// replaced, the record is the batch's and the mark is gone; kept, the record and mark stay as
// they were and the averages are made from it; kept as a copy, the copy beside it holds the
// hand-set record and the record is the batch's. The summary names what became of it.
TEST(ErpBatchRoad, ARecordSetByHandIsReplacedKeptOrCopiedAsTheBatchsStartIsAnswered) {
  std::string why;
  const auto generated = recordings(&why);
  if (!generated)
    GTEST_SKIP() << why;
  ErpBatchWindow fresh("erpbatchhandset");
  auto& window = fresh.window;
  const fs::path& study = fresh.study;
  QVornaData::QVornaDef def;
  predefineEveryStage(def, kPre, kPost, fresh.shippedCap72());
  fresh.holdStudy(def);
  fs::copy_file(*generated / "ERP00101.bdf", study / "ERP00101.bdf");
  window->QVornaBatchMan->batchList = QStringList{qpath(study / "ERP00101.bdf")};
  QStringList questions;
  QMessageBox::StandardButton answer = QMessageBox::Cancel;
  const auto runOnce = [&](QString* box) {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    boxes.choose = [&](const QString& text) {
      if (!text.startsWith("An editing record set by hand"))
        return QMessageBox::Ok;
      questions << text;
      return answer;
    };
    QStringList dialogs;
    ASSERT_NO_FATAL_FAILURE(fresh.runBatch(600000, &dialogs));
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(' ').toStdString();
    ASSERT_FALSE(boxes.texts.isEmpty());
    *box = boxes.texts.back();
  };
  QString box;
  ASSERT_NO_FATAL_FAILURE(runOnce(&box));
  const QString processed = "Batch processing completed:\n\n1 file has been processed.";
  ASSERT_EQ(box.toStdString(), processed.toStdString());
  EXPECT_TRUE(questions.isEmpty());
  SCOPED_TRACE("files: " + listing(study));
  const std::vector<fs::path> records = filesEndingIn(study, ".AR.WE");
  ASSERT_EQ(records.size(), 1u);
  const fs::path weights = records.front();
  const fs::path mark = weights.string() + ".BYHAND";
  const std::string automatic = vornaTest::readBytes(weights);
  ASSERT_GE(automatic.size(), 4u);
  const auto counts = [&] {
    const auto u = [&](std::size_t i) {
      return static_cast<std::size_t>(static_cast<unsigned char>(automatic[i]) << 8 |
                                      static_cast<unsigned char>(automatic[i + 1]));
    };
    return std::pair{u(0), u(2)};
  }();
  // The user left the first kept trial out as well.
  std::string handSet = automatic;
  std::size_t at = 4 + 4 * counts.first * counts.second;
  while (at + 1 < handSet.size() && handSet[at + 1] != 1)
    at += 2;
  ASSERT_LT(at + 1, handSet.size());
  handSet[at + 1] = 0;
  // The averages of the automatic editing, one per condition.
  const std::vector<fs::path> averages = filesEndingIn(study, ".ar");
  ASSERT_EQ(averages.size(), 2u);
  std::vector<std::string> automaticAverages;
  for (const fs::path& p : averages)
    automaticAverages.push_back(vornaTest::readBytes(p));

  const std::string record = qpath(weights).toStdString();
  const struct {
    const char* what;
    QMessageBox::StandardButton answer;
    const char* summary;
  } cases[] = {
      {"replace", QMessageBox::Yes, "Editing records set by hand, replaced:\n%1"},
      {"keep", QMessageBox::No,
       "Editing records set by hand, kept (their recordings averaged with them):\n%1"},
      {"keep a copy", QMessageBox::Save,
       "Editing records set by hand, kept as copies:\n%1 (kept "
       "as %1.BYHAND-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    vornaTest::writeBytes(weights, handSet);
    vornaTest::writeBytes(mark, "set by hand\n");
    for (const fs::path& copy : filesEndingIn(study, ""))
      if (copy.filename().string().find(".BYHAND-") != std::string::npos)
        fs::remove(copy);
    questions.clear();
    answer = c.answer;
    ASSERT_NO_FATAL_FAILURE(runOnce(&box));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.front().contains(QString::fromStdString(record)))
        << questions.front().toStdString();
    const QString expected =
        processed + "\n\n" + QString::fromLatin1(c.summary).arg(QString::fromStdString(record));
    EXPECT_TRUE(box.startsWith(expected)) << box.toStdString();
    const std::string now = vornaTest::readBytes(weights);
    bool averagesAsAutomatic = true;
    for (std::size_t i = 0; i < averages.size(); ++i)
      averagesAsAutomatic =
          averagesAsAutomatic && vornaTest::readBytes(averages[i]) == automaticAverages[i];
    // Kept, the hand's trial is missing from its condition's average.
    EXPECT_EQ(averagesAsAutomatic, c.answer != QMessageBox::No);
    if (c.answer == QMessageBox::No) {
      EXPECT_TRUE(now == handSet);
      EXPECT_TRUE(fs::exists(mark));
    } else {
      EXPECT_TRUE(now == automatic);
      EXPECT_FALSE(fs::exists(mark));
    }
    std::vector<fs::path> copies;
    for (const fs::path& p : filesEndingIn(study, ""))
      if (p.filename().string().find(".AR.WE.BYHAND-") != std::string::npos &&
          p.extension() != ".TXT")
        copies.push_back(p);
    if (c.answer == QMessageBox::Save) {
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_TRUE(vornaTest::readBytes(copies.front()) == handSet);
      EXPECT_TRUE(box.contains(qpath(copies.front()))) << box.toStdString();
    } else {
      EXPECT_TRUE(copies.empty());
    }
  }
  window->applicationSettings = nullptr;
}

// A new study whose ocular correction the user predefines in Configure study with a recording
// open: ERP/ERF > Occular, "Use the settings", Correct, horizontal and both vertical EOG ticked,
// the sensor boxes left as the tab shows them (the EOG channels EXG3-EXG8 the recording's
// configuration marks). OK stores what the tab showed, and batch processing corrects both
// recordings with those channels, never asking for them.
TEST(ErpBatchRoad, TheOcularTabsChannelsLeftAsShownAreTheOnesTheBatchCorrectsWith) {
  std::string why;
  const auto generated = recordings(&why);
  if (!generated)
    GTEST_SKIP() << why;
  vornaTest::ScopedMemoryStore credentials;
  ErpBatchWindow fresh("erpbatchocular");
  auto& window = fresh.window;
  const fs::path& study = fresh.study;

  // Every other stage predefined as in the road above; the ocular settings as a new study has
  // them (prompting, no sensor net, no EOG sensors).
  QVornaData::QVornaDef def;
  predefineEveryStage(def, kPre, kPost, fs::path());
  const QVornaData::QVornaDef defaults;
  for (const QVornaData::QVornaDefFieldEntry& entry : QVornaData::defFieldTable())
    if (QLatin1String(entry.key).startsWith(QLatin1String("ERPERF_Occular")))
      entry.setter(&def, entry.getter(&defaults));
  bool failed = false;
  def.saveAll(&failed, qpath(study / "qvornadef.ini"));
  ASSERT_FALSE(failed);
  QStringList files;
  for (int subject = 1; subject <= 2; ++subject) {
    const std::string name = "ERP0010" + std::to_string(subject) + ".bdf";
    fs::copy_file(*generated / name, study / name);
    files << qpath(study / name);
  }

  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  {
    vornaTest::ModalAnswerer import(QStringLiteral("QVornaImportSignalsDlg"), [](QWidget& w) {
      if (auto* ok = w.findChild<QAbstractButton*>(QStringLiteral("okButton")))
        ok->click();
    });
    window->openDataFile(files.front(), true, true, 23);
    ASSERT_EQ(import.answered, 1);
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 120000));
  }
  window->OnConfigureStudy();
  ASSERT_TRUE(window->configureStudyDialog && window->configureStudyDialog->isVisible());
  QVornaDialogs::QVornaConfigureStudyDialog& dialog = *window->configureStudyDialog;
  dialog.ERPERF_occularUseTheSettingsRadio->click();
  dialog.ERPERF_occularDoCorrection->click();
  for (QGroupBox* section : {dialog.ERPERF_HorizontalGroup, dialog.ERPERF_VerticalGroup,
                             dialog.ERPERF_LVEOGGroup, dialog.ERPERF_RVEOGGroup})
    section->setChecked(true);
  const QString cap = dialog.ERPERF_CapCombo->currentText();
  EXPECT_EQ(cap.toStdString(), "BiosemiSBNeu_72.qvcfg");
  QStringList shown;
  for (const QComboBox* box :
       {dialog.ERPERF_LHEOGEdit, dialog.ERPERF_RHEOGEdit, dialog.ERPERF_LVEOGTopEdit,
        dialog.ERPERF_LVEOGBottomEdit, dialog.ERPERF_RVEOGTopEdit, dialog.ERPERF_RVEOGBottomEdit})
    shown << box->currentText();
  ASSERT_EQ(shown.join(' ').toStdString(), "EXG3 EXG4 EXG5 EXG6 EXG7 EXG8");
  dialog.buttonOk->click();
  ASSERT_FALSE(dialog.isVisible()) << boxes.texts.join('|').toStdString();
  ASSERT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();

  QVornaData::QVornaDef held(qpath(study / "qvornadef.ini"));
  held.loadFields(&failed, held.filePath, true);
  ASSERT_FALSE(failed);
  EXPECT_EQ(held.ERPERF_OccularSensorCap.toStdString(), cap.toStdString());
  const auto labels = QVornaOcular::studyLabels(held);
  EXPECT_EQ(QStringList(labels.begin(), labels.begin() + 6).join(' ').toStdString(),
            shown.join(' ').toStdString());
  EXPECT_FALSE(held.ERPERF_OccularPromptForSettingsStatus);
  EXPECT_TRUE(held.ERPERF_OccularDoCorrectionStatus);

  window->QVornaBatchMan->batchList = files;
  QStringList dialogs;
  ASSERT_NO_FATAL_FAILURE(fresh.runBatch(1200000, &dialogs));
  EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(' ').toStdString();
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
  EXPECT_EQ(boxes.texts.front().toStdString(),
            "Batch processing completed:\n\n2 files have been processed.");
  const QString log = window->QVLog->logEdit->toPlainText();
  SCOPED_TRACE("files: " + listing(study));
  const QString predictors =
      "2 predictors [ VEOG(((EXG5-EXG6)+(EXG7-EXG8))/2.0), HEOG(EXG3-EXG4) ]";
  EXPECT_EQ(log.count(predictors), 2) << log.toStdString();
  EXPECT_FALSE(log.contains("prompting for occular correction")) << log.toStdString();
  for (int subject = 1; subject <= 2; ++subject) {
    const std::string stem = "ERP0010" + std::to_string(subject);
    // The epochs corrected for the horizontal and vertical EOG.
    std::size_t corrected = 0;
    for (const fs::path& p : filesEndingIn(study, ".hv_at.SES"))
      corrected += p.filename().string().rfind(stem, 0) == 0;
    EXPECT_EQ(corrected, 1u) << stem;
    for (int code : {1, 2}) {
      std::size_t averages = 0;
      for (const fs::path& p : filesEndingIn(study, ".SES.at" + std::to_string(code) + ".ar"))
        averages += p.filename().string().rfind(stem, 0) == 0;
      EXPECT_EQ(averages, 1u) << stem << " condition " << code;
    }
  }
  window->applicationSettings = nullptr;
}

// A new user opens a subject for ERP/ERF and, in the import dialog, browses to the shipped
// BiosemiSBNeu_73.qvcfg, whose 73 names are the recording's 73 labels, Status included, rather
// than keep the 72-channel file the dialog proposes. Every stage predefined, the run resumed stage
// by stage goes to the averages as with the proposed file: the status channel leaves the
// configuration as it leaves the data, and the configuration saved beside the filtered data
// names its 71 channels.
TEST(ErpBatchRoad, TheShippedConfigurationWithTheStatusChannelBrowsedToRunsToTheAverages) {
  std::string why;
  const auto generated = recordings(&why);
  if (!generated)
    GTEST_SKIP() << why;
  ErpBatchWindow fresh("erpbrowsed73");
  auto& window = fresh.window;
  const fs::path& study = fresh.study;
  const fs::path cap =
      fresh.root / "resources" / "vorna2dUtil" / "SensorCfg" / "BiosemiSBNeu_73.qvcfg";
  QVornaData::QVornaDef def;
  predefineEveryStage(def, kPre, kPost, cap);
  bool failed = false;
  def.saveAll(&failed, qpath(study / "qvornadef.ini"));
  ASSERT_FALSE(failed);
  fs::copy_file(*generated / "ERP00101.bdf", study / "ERP00101.bdf");
  ASSERT_TRUE(fs::exists(cap)) << "the first start copies the shipped configurations";

  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QString proposed;
  {
    vornaTest::ModalAnswerer import(QStringLiteral("QVornaImportSignalsDlg"), [&](QWidget& w) {
      auto* box = w.findChild<QLineEdit*>(QStringLiteral("lineEditSensorConfiguration"));
      proposed = box ? box->text() : QString();
      const QVornaUi::FileResponder previous = QVornaUi::setFileResponder(
          [&cap](const QString&, const QString&, const QString&) { return qpath(cap); });
      if (auto* browse =
              w.findChild<QAbstractButton*>(QStringLiteral("pushButtonSensorConfiguration")))
        browse->click();
      QVornaUi::setFileResponder(previous);
      if (auto* ok = w.findChild<QAbstractButton*>(QStringLiteral("okButton")))
        ok->click();
    });
    window->openDataFile(qpath(study / "ERP00101.bdf"), true, true, 23);
    ASSERT_EQ(import.answered, 1);
  }
  EXPECT_TRUE(proposed.endsWith("BiosemiSBNeu_72.qvcfg")) << proposed.toStdString();
  EXPECT_EQ(window->doc->sensorConfig.SourceFileName.toQString().toStdString(),
            "BiosemiSBNeu_73.qvcfg");
  EXPECT_EQ(window->doc->sensorConfig.NSensors, 73);

  QStringList dialogs;
  vornaTest::ModalAnswerer closeAny([&dialogs](QWidget& w) {
    dialogs << w.objectName();
    w.close();
  });
  closeAny.start();
  const auto log = [&] { return window->QVLog->logEdit->toPlainText(); };
  for (int stage = 1; stage <= 5; ++stage) {
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 300000)) << "stage " << stage;
    ASSERT_TRUE(window->actionResumeAnalysis->isEnabled())
        << "stage " << stage << " did not end well:\n"
        << log().toStdString() << "\n"
        << boxes.texts.join('|').toStdString();
    window->OnResumeAnalysis();
  }
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 300000));
  SCOPED_TRACE("files: " + listing(study));
  EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(' ').toStdString();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
  EXPECT_FALSE(log().contains("unable to continue")) << log().toStdString();
  EXPECT_TRUE(log().contains("ERP/ERF analysis completed.")) << log().toStdString();

  // Beside the filtered data: the 71 channels the reordering kept (Cz is the reference, Status
  // no sensor), Cz not in the recording.
  bool error = true;
  vornaIo::vornaString message;
  const vornaData::vornaSensorConfig beside = vornaFileTypes::ReadQVConfig(
      &error, &message, vornaIo::vornaString((study / "ERP00101_r.fl40.fh1.qvcfg").string()), -1,
      vornaFileTypes::vornaFormatUnknown, false);
  ASSERT_FALSE(error) << message.narrow;
  EXPECT_EQ(beside.NSensors, 71);
  EXPECT_LT(beside.SensorNames.indexOf("Status"), 0);
  ASSERT_EQ(beside.NSensorsNotInRawFile, 1);
  EXPECT_EQ(beside.SensorNamesNotInRawFile[0].toQString().toStdString(), "Cz");
  const auto [b0, b1] = baselinePoints(kPre, 512, -100, 0);
  for (int code : {1, 2}) {
    SCOPED_TRACE("condition " + std::to_string(code));
    const std::vector<fs::path> averages =
        filesEndingIn(study, ".SES.at" + std::to_string(code) + ".ar");
    ASSERT_EQ(averages.size(), 1u);
    const auto average = readAverage(averages.front());
    ASSERT_TRUE(average);
    EXPECT_EQ(average->NPoints, kPre + kPost + 1);
    EXPECT_EQ(average->TrigPoint, kPre + 1);
    // The 71 channels and the reference Cz back from the average reference.
    EXPECT_EQ(average->NChan, 72);
    EXPECT_LE(arma::abs(arma::mean(average->AvgMat.cols(b0, b1), 1)).max(), 1e-3);
  }
  window->applicationSettings = nullptr;
}

// A recording of 2 s, shorter than the six-second window an ERP/ERF opening of few channels
// reads, run to its epochs: the read names the recording's own length, an event whose epoch
// would end past the last sample is named in the log as left out and the others are cut; with
// none that fits the epoch stage refuses in words naming the file. Never an index exception.
// A study at the recordings' own rate that predefines every stage, corrects no eye movements and
// ends each run with the epochs of 26 and 128 points.
QVornaData::QVornaDef studyToTheEpochs(int rate) {
  QVornaData::QVornaDef def;
  def.ERPERF_GeneralSampleRate = rate;
  predefineEveryStage(def, 26, 128, fs::path(), rate);
  def.ERPERF_OccularDoCorrectionStatus = false;
  def.ERPERF_GeneralContinueWithNextFileAfterStatus = true;
  def.ERPERF_GeneralContinueWithNextFileAfterVal = 2;
  return def;
}

TEST(ErpBatchRoad, ATwoSecondRecordingIsReadToItsEndAndItsEpochsThatDoNotFitAreLeftOut) {
  constexpr int kRate = 256;
  struct Case {
    const char* what;
    std::vector<int> onsets; // samples of events of codes 1, 2, ...
    int trials;              // in the session file; 0: the refusal
  };
  const Case cases[] = {
      {"one epoch fits, one would end past the last sample", {kRate / 2, 3 * kRate / 2}, 1},
      {"no epoch fits", {3 * kRate / 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ErpBatchWindow fresh("erpbatchshort");
    auto& window = fresh.window;
    const fs::path& study = fresh.study;

    const QStringList labels{"Fz", "Cz", "Pz"};
    edfFixture::File f = edfFixture::statusRecording(
        labels, kRate, 2 * kRate, 0, [](int) { return 0; }, [](int) { return 0; });
    std::vector<int32_t>& status = f.signals.back().digital;
    for (std::size_t k = 0; k < c.onsets.size(); ++k)
      for (int i = 0; i < 5; ++i)
        status[static_cast<std::size_t>(c.onsets[k] + i)] = static_cast<int32_t>(k + 1);
    const fs::path recording = study / "ERP00201.bdf";
    vornaTest::writeBytes(recording, edfFixture::image(f));
    // Its sensor configuration beside it: the opening imports the sensors it names.
    std::string config = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
    for (int i = 0; i < labels.size(); ++i)
      config += "EEG\t" + labels[i].toStdString() + "\tYes\t0\t0\t" + std::to_string(10 * (i + 1)) +
                "\t" + std::to_string(40 * i) + "\t1\n";
    vornaTest::writeBytes(study / "ERP00201.qvcfg", config);

    QVornaData::QVornaDef def = studyToTheEpochs(kRate);
    bool failed = false;
    def.saveAll(&failed, qpath(study / "qvornadef.ini"));
    ASSERT_FALSE(failed);
    window->doc->studyDefinition = def;
    window->QVornaBatchMan->batchList = QStringList{qpath(recording)};

    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    QStringList dialogs;
    ASSERT_NO_FATAL_FAILURE(fresh.runBatch(120000, &dialogs));
    const QString log = window->QVLog->logEdit->toPlainText();
    SCOPED_TRACE("log: " + log.toStdString());
    SCOPED_TRACE("files: " + listing(study));
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(' ').toStdString();
    for (const QString& label : labels)
      EXPECT_TRUE(log.contains("reading data from 0.00s to 2.00s of channel \"" + label + "\""));
    EXPECT_FALSE(log.contains("6.00s") || log.contains("out of bounds") ||
                 log.contains("exception"));
    const QString late = QStringLiteral("event %1 (code %1 at sample %2) left out: its epoch "
                                        "would end at sample %3")
                             .arg(c.onsets.size())
                             .arg(3 * kRate / 2)
                             .arg(3 * kRate / 2 + 128);
    EXPECT_TRUE(log.contains(late));
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
    const fs::path session = study / "ERP00201_r.fl40.fh1.SES";
    if (c.trials > 0) {
      EXPECT_EQ(boxes.texts.front().toStdString(),
                "Batch processing completed:\n\n1 file has been processed.");
      ASSERT_TRUE(fs::exists(session));
      EXPECT_EQ(readEpochs(session).size(), static_cast<std::size_t>(c.trials));
    } else {
      const QString box = boxes.texts.front();
      EXPECT_TRUE(box.contains("1 file could not be processed:\n" + qpath(recording)) &&
                  box.contains("none of its 1 events leaves a whole epoch inside the recording"))
          << box.toStdString();
      EXPECT_FALSE(fs::exists(session));
    }
    window->applicationSettings = nullptr;
  }
}

// A batch of a recording without codes ahead of one with them: the first is refused at its
// first stage, naming its status channel (one of zeros, or none at all), and leaves no file of
// its run; the second goes on to its epochs, and the summary counts one of each.
TEST(ErpBatchRoad, ARecordingWithoutCodesIsRefusedAtItsFirstStageAndTheNextGoesOn) {
  constexpr int kRate = 256;
  const struct {
    const char* what;
    bool statusChannel;
    const char* why;
  } cases[] = {
      {"a status channel of zeros", true, "no events found in the status channel \"Status\""},
      {"no status channel", false, "the recording holds no status channel \"Status\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ErpBatchWindow fresh("erpbatchnocodes");
    auto& window = fresh.window;
    const fs::path& study = fresh.study;
    const QStringList labels{"Fz", "Cz", "Pz"};
    // Events of codes 1 and 2 at 2 s and 4 s in the second recording; none in the first.
    const auto second = [](int k) { return 2 + 2 * k; };
    const auto code = [](int k) { return k + 1; };
    edfFixture::File without =
        edfFixture::statusRecording(labels, kRate, 8 * kRate, 0, second, code);
    if (!c.statusChannel)
      without.signals.pop_back();
    const fs::path refused = study / "ERP00301.bdf";
    const fs::path processed = study / "ERP00302.bdf";
    vornaTest::writeBytes(refused, edfFixture::image(without));
    vornaTest::writeBytes(processed, edfFixture::image(edfFixture::statusRecording(
                                         labels, kRate, 8 * kRate, 2, second, code)));
    std::string config = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
    for (int i = 0; i < labels.size(); ++i)
      config += "EEG\t" + labels[i].toStdString() + "\tYes\t0\t0\t" + std::to_string(10 * (i + 1)) +
                "\t" + std::to_string(40 * i) + "\t1\n";
    for (const char* stem : {"ERP00301", "ERP00302"})
      vornaTest::writeBytes(study / (std::string(stem) + ".qvcfg"), config);

    QVornaData::QVornaDef def = studyToTheEpochs(kRate);
    fresh.holdStudy(def);
    window->QVornaBatchMan->batchList = QStringList{qpath(refused), qpath(processed)};
    // The refused recording's folder entries: its own name's files, as the user left them.
    const auto itsFiles = [&study] {
      std::set<std::string> names;
      for (const auto& entry : fs::directory_iterator(study))
        if (entry.path().filename().string().find("ERP00301") != std::string::npos)
          names.insert(entry.path().filename().string());
      return names;
    };
    const std::set<std::string> before = itsFiles();

    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    QStringList dialogs;
    ASSERT_NO_FATAL_FAILURE(fresh.runBatch(120000, &dialogs));
    const QString log = window->QVLog->logEdit->toPlainText();
    SCOPED_TRACE("log: " + log.toStdString());
    SCOPED_TRACE("files: " + listing(study));
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(' ').toStdString();
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
    EXPECT_EQ(boxes.texts.front().toStdString(),
              "Batch processing completed:\n\n1 file has been processed.\n\n1 file could not be "
              "processed:\n" +
                  refused.string() + ": " + c.why + " - nothing to epoch!");
    EXPECT_EQ(itsFiles(), before);
    EXPECT_EQ(readEpochs(study / "ERP00302_r.fl40.fh1.SES").size(), 2u);
    window->applicationSettings = nullptr;
  }
}

// One study (its low- and high-pass ticked with automatic orders, nothing designed) and one
// 512 Hz recording, two roads: interactively, the filter prompt's dialog confirmed as it is shown
// (and its question answered with its default), and as the batch takes it, the prompt off. Both
// filter the data alike: one setting, one filter.
TEST(ErpBatchRoad, ThePromptConfirmedAsShownAndTheBatchFilterTheDataAlike) {
  ErpBatchWindow fresh("erpbatchfilters");
  auto& window = fresh.window;
  auto& t = window->analysisThread;
  if (!t.taskMutex)
    t.setJob(*window->jobDispatcher->newJob());
  const double rate = 512.0;
  // 20 s of slow waves, a 10 Hz rhythm and components above the low-pass's edges.
  const arma::vec time = arma::regspace(0, 20 * 512 - 1) / rate;
  arma::vec raw(time.n_elem, arma::fill::zeros);
  for (const double hz : {0.2, 0.7, 3.0, 10.0, 38.0, 45.0, 60.0, 120.0})
    raw += arma::sin(2 * arma::datum::pi * hz * time + hz);

  // The filters of the stage that filters, as it sets them up.
  QVornaDataProcessing::QVornaAnalysisThread::FilterSetup setup;
  setup.group = QStringLiteral("ERPERF");
  setup.kinds = QStringList{QStringLiteral("LowPass"), QStringLiteral("HighPass"),
                            QStringLiteral("StopBand"), QStringLiteral("PassBand")};
  setup.dialogTask = QStringLiteral("ERPERF_ConfigureFilter");
  setup.dialogCanceled = &t.erpFilterCanceled;
  // The recording open in the window, as the run finds it.
  vornaData::vornaDataTrace& trace = *vornaTest::appendSineData(*window, 1)->dataTraces.front();
  trace.SampleRate = rate;
  const auto filtered = [&](bool prompt, QStringList* designs) {
    QVornaData::QVornaDef& def = window->doc->studyDefinition;
    def = QVornaData::QVornaDef();
    def.ERPERF_FilterLowPassStatus = true;
    def.ERPERF_FilterHighPassStatus = true;
    def.ERPERF_FilterPromptForSettingsStatus = prompt;
    def.ERPERF_FilterUseTheSettingsStatus = !prompt;
    t.studyDefinition = def;
    QString result = QStringLiteral("not run");
    std::unique_ptr<QThread> worker(QThread::create([&] { result = t.setUpFilters(setup, rate); }));
    worker->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return worker->isFinished(); }, 60000));
    worker->wait();
    EXPECT_EQ(result, QString()) << (prompt ? "interactive" : "batch");
    for (const QVornaFilterSet& design : t.filterDesigns)
      *designs << design.typeStr;
    trace.Data = raw;
    trace.DataCalc = raw;
    bool stop = false;
    EXPECT_TRUE(t.applyFilterDesigns(&trace, &stop));
    return arma::vec(trace.Data);
  };

  QStringList shownDesigns, batchDesigns;
  int shown = 0;
  arma::vec interactive;
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok); // each question its default button
    vornaTest::ModalAnswerer ok(QStringLiteral("QVornaFiltDialog"), [&](QWidget&) {
      ++shown;
      QTest::mouseClick(window->filtDialog->ui.buttonOk, Qt::LeftButton);
    });
    interactive = filtered(true, &shownDesigns);
  }
  EXPECT_GE(shown, 1);
  const arma::vec batch = filtered(false, &batchDesigns);
  EXPECT_EQ(shownDesigns.join(u'|').toStdString(), batchDesigns.join(u'|').toStdString());
  ASSERT_EQ(shownDesigns.size(), 2) << shownDesigns.join(u'|').toStdString();
  ASSERT_EQ(interactive.n_elem, batch.n_elem);
  EXPECT_FALSE(arma::approx_equal(batch, raw, "reldiff", 1e-3)) << "the batch did not filter";
  const double scale = std::max(1.0, arma::abs(batch).max());
  EXPECT_LE(arma::abs(interactive - batch).max(), 1e-9 * scale);
  window->applicationSettings = nullptr;
}

} // namespace
