// Opening data files through the main window (refusals, lengths, stored selections, the whole
// road of a real recording), the finished and canceled handling of analysis runs, the control
// states and the properties tree.
#include "analysis/analysisjobdispatcher.h"
#include "dialogs/importsignalsselection.h"
#include "dialogs/qvornaimportsignalsdialog.h"
#include "dialogs/qvornaprogressdialog.h"
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "docks/qvornascorer.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "eegwindowfixture.h"
#include "filecontentfixtures.h"
#include "logcapture.h"
#include "mainwindow/openingrules.h"
#include "parameterdialogtest.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "relabelled.h"
#include "scalpseries.h"
#include "viewer3d/maplegend.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"
#include "views/qvornagraphicsview.h"
#include "vornamainwindowtest.h"

#include "data/datatrace.h"
#include "formats/biopacheader.h"
#include "formats/drimsaverage.h"
#include "formats/drimsheader.h"
#include "formats/timingset.h"
#include "system/debugoutput.h"

#include <gtest/gtest.h>

#include <QtGui/QStandardItemModel>

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using QVornaMainWindow::QVornaMain;

namespace {

// Every named action of the window with its enabled state ("name+" or "name-"), sorted.
QStringList namedActionStates(const QWidget& window) {
  QStringList states;
  for (const QAction* a : window.findChildren<QAction*>())
    if (!a->objectName().isEmpty())
      states << a->objectName() + (a->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"));
  states.sort();
  return states;
}

// The action states of the window now that were not among `before`.
QStringList changedActionStates(const QStringList& before, const QWidget& window) {
  QStringList changed;
  for (const QString& a : namedActionStates(window))
    if (!before.contains(a))
      changed << a;
  return changed;
}

// An EDF file of signals 16-bit signals: recordCount records of recordSeconds s with one sample
// each.
std::filesystem::path writeEdf(const std::string& name, int recordCount, double recordSeconds,
                               int signals = 1) {
  const auto field = [](const std::string& text, std::size_t width) {
    std::string f = text.substr(0, width);
    f.resize(width, ' ');
    return f;
  };
  const auto perSignal = [&](const std::string& text, std::size_t width) {
    std::string all;
    for (int k = 0; k < signals; ++k)
      all += field(text == "#" ? "Pulse" + std::to_string(k + 1) : text, width);
    return all;
  };
  std::string bytes = field("0", 8) + field("X", 80) + field("Y", 80) + field("01.01.20", 8) +
                      field("10.00.00", 8) + field(std::to_string(256 * (signals + 1)), 8) +
                      field("", 44) + field(std::to_string(recordCount), 8) +
                      field(std::to_string(recordSeconds), 8) + field(std::to_string(signals), 4);
  bytes += perSignal("#", 16) + perSignal("", 80) + perSignal("uV", 8) + perSignal("-100", 8) +
           perSignal("100", 8) + perSignal("-32768", 8) + perSignal("32767", 8) +
           perSignal("", 80) + perSignal("1", 8) + perSignal("", 32);
  bytes.append(static_cast<std::size_t>(recordCount) * 2 * static_cast<std::size_t>(signals), '\0');
  const auto path = vornaTest::scratchFile("opening", name);
  vornaTest::writeBytes(path, bytes);
  return path;
}

class Opening : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->setDataFormat(QVorna::BDF, false);
    window->setAnalysisType(QVorna::ECG, false);
  }
  void TearDown() override {
    {
      // A run that ends now may still tell its refusal in a box: answered, never waited on.
      vornaTest::BoxAnswers late(QMessageBox::Ok);
      waitIdle();
      QCoreApplication::processEvents(); // the run's last report
    }
    QVornaUi::setFileResponder({});
  }
  bool waitIdle(int ms = 20000) { return vornaTest::waitUntilIdle(*window, ms); }
  // Every file dialog of the test answers with `chosen`, the file the user picks next.
  void answerFileDialogsWithChosen() {
    QVornaUi::setFileResponder(
        [this](const QString&, const QString&, const QString&) { return chosen; });
  }
  QString chosen;

  int dataSetCount() { return static_cast<int>(window->doc->dataSets.size()); }
  // A data set with one trace of seconds at rate Hz, as a finished run leaves it.
  void addDataSet(double seconds, double rate = 100.0) {
    auto* ds = new vornaData::vornaDataSet();
    auto* trace = new vornaData::vornaDataTrace();
    trace->Name = vornaIo::vornaString("ECG");
    trace->SampleRate = rate;
    trace->Data = arma::Col<double>(static_cast<arma::uword>(seconds * rate), arma::fill::zeros);
    trace->DataCalc = trace->Data;
    ds->dataTraces.push_back(trace);
    ds->traceRoles.push_back(0);
    window->doc->dataSets.append(ds);
    window->doc->importSelections.append(new ImportSignalsSelection());
  }
  // count queued jobs of which started have run; no thread is involved.
  void fakeQueue(int count, int started) {
    QMutexLocker lock(&window->analysisJobs.mutex);
    while (static_cast<int>(window->analysisJobs.jobs.size()) < count) {
      window->analysisJobs.jobs.push_back(window->jobDispatcher->newJob());
      window->analysisJobs.jobFiles << QStringLiteral("f.bdf");
    }
    window->analysisJobs.jobsStarted = started;
  }
  void finishStage() {
    window->OnAnalysisThreadFinished();
    // Nothing may start the fake jobs for real.
    window->jobDispatcher->postponedAnalysisTimer().stop();
  }
  QVornaDockWidgets::QVornaPropertiesView* properties() {
    return window->QVornaPropertiesWnd->propertiesView;
  }
  // The entries of the properties view's signal box, in order.
  QStringList signalBoxEntries() {
    QStringList entries;
    if (const QComboBox* box = properties()->activeSignalCombo)
      for (int k = 0; k < box->count(); ++k)
        entries << box->itemText(k);
    return entries;
  }
  // Answers the import dialog of each file opened with Ok and closes any other window, for as
  // long as it is kept.
  std::unique_ptr<vornaTest::ModalAnswerer> importWithOk() {
    auto answerer = std::make_unique<vornaTest::ModalAnswerer>([this](QWidget& w) {
      if (w.objectName() == QStringLiteral("QVornaImportSignalsDlg"))
        vornaTest::click(window->importSignalsDialog->okButton);
      else
        w.close();
    });
    answerer->start();
    return answerer;
  }
  QList<int> groupRowCounts() {
    QList<int> rows;
    QStandardItemModel* model = properties()->model;
    for (int g = 0; g < model->rowCount(); ++g)
      rows << model->item(g)->rowCount();
    return rows;
  }
  std::unique_ptr<QVornaMain> window;
};

// File > Open datafile opens one file: names of several typed into the file dialog are refused
// with a word and the dialog stays for the choice; the file chosen then is the one opened.
TEST_F(Opening, OpenDatafileTakesOneFileAtATime) {
  vornaTest::TemporaryStudy study(*window);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const auto first = writeEdf("one_a.edf", 2, 1.0);
  const auto second = writeEdf("one_b.edf", 2, 1.0);
  const QString folder = QString::fromStdString(first.parent_path().string());
  const QStringList typed = {QStringLiteral("\"one_a.edf\" \"one_b.edf\""),
                             QStringLiteral("one_b.edf")};
  int choices = 0;
  QStringList imported;
  vornaTest::ModalAnswerer answerer([&](QWidget& w) {
    if (auto* files = qobject_cast<QFileDialog*>(&w)) {
      if (choices >= typed.size()) {
        files->reject();
        return;
      }
      auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      files->setDirectory(folder);
      name->setText(typed.at(choices++));
      QTest::keyClick(name, Qt::Key_Return);
    } else if (w.objectName() == QStringLiteral("QVornaImportSignalsDlg")) {
      imported << window->importSignalsDialog->filePath;
      vornaTest::click(window->importSignalsDialog->cancelButton);
    } else {
      w.close();
    }
  });
  answerer.start();
  window->OnOpenDataFile();
  EXPECT_EQ(choices, 2);
  EXPECT_EQ(boxes.texts.filter(QStringLiteral("Only one file can be opened at a time")).size(), 1)
      << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(imported, QStringList{QString::fromStdString(second.string())});
}

const QString kNotSupported =
    QStringLiteral("The selected dataformat and analysis settings are not (yet) supported!");
// What the wavelet view opens and which step writes such files.
const QString kViewWaveletOpens = QStringLiteral(
    "DRIMS VIEWWAVELET opens wavelet files: names ending in .awa or .AWA (amplitude) or .pwa or "
    ".PWA (phase locking), a condition code may follow. The statistics write them (F and p maps, "
    "cell averages) when they run on wavelet files; no analysis of this program makes them from "
    "a recording. Average files of the ERP/ERF averaging (s1.E1.at12) open with VIEW AVERAGE.");

TEST_F(Opening, RefusalsAddNothingAndGiveTheControlsBack) {
  vornaTest::TemporaryStudy study(*window); // interactive openings read it strictly
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  int dialogs = 0;
  QString dialogFilter;
  QVornaUi::setFileResponder([&](const QString&, const QString&, const QString& filter) {
    ++dialogs;
    dialogFilter = filter;
    return QString(); // canceled
  });
  // A file taken for the format would bring up the import dialog: it is closed and counted.
  int modals = 0;
  vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
    ++modals;
    modal.close();
  });
  answerer.start();
  const QString wrongSuffix = QString::fromStdString(writeEdf("x.txt", 2, 1.0).string());
  // An epoch session file of the pipeline, opened in VIEW EPOCH with the DRIMS format.
  const QString session = QString::fromStdString(writeEdf("ERP00101.SES", 2, 1.0).string());
  // The averaging step's approximated session file (".APP" in its name), and the same content
  // under a name that passes.
  const QString approximated =
      contentFixture::egiSession("opening", "ERP00101_r.hv_at.SES.APP.SES", 4);
  const QString renamed = contentFixture::egiSession("opening", "ERP00101.APP", 4);
  const QString egiHint = QStringLiteral(
      "\n\nThis file opens with the data format EGI: choose EGI as the data format and open it "
      "again.");
  // What the epoch view opens and which step writes such files.
  const QString epochRefusal = QStringLiteral(
      "Unknown file extension for DRIMS VIEWEPOCH!\n\nDRIMS VIEWEPOCH opens approximation files: "
      "names ending in .app or .APP, a condition code may follow (s1.E1.APP12). The ERP/ERF "
      "averaging writes them when \"Save approximated trials in APP files\" is checked under "
      "Settings > Configure study > ERP/ERF, Threshold & Averaging.");
  const QString notApproximation =
      QStringLiteral("The file\n\n%1\n\nis an EGI session file, not a DRIMS approximation file.")
          .arg(renamed);
  const QString recording = QString::fromStdString(writeEdf("rec.bdf", 2, 1.0).string());
  const QString drimsRaw =
      kNotSupported + QStringLiteral("\n\nDRIMS files hold epochs, averages and wavelets, not a "
                                     "recording: choose the recording's data format and open the "
                                     "file again.");
  struct Case {
    int format, analysis;
    QString path;
    int dialogs;
    QString message; // empty: no box
  };
  const Case cases[] = {
      {QVorna::ACQ, QVorna::ERPERF, QString(), 0, kNotSupported},
      // Averages and wavelets open with one format only: the refusal names it.
      {QVorna::BDF, QVorna::VIEWAVERAGE, QString(), 0,
       QStringLiteral("The selected dataformat and analysis settings are not (yet) supported!\n\n"
                      "This analysis opens its files with the data format DRIMS: choose DRIMS as "
                      "the data format and open the file again.")},
      {QVorna::EGI, QVorna::VIEWWAVELET, QString(), 0,
       QStringLiteral("The selected dataformat and analysis settings are not (yet) supported!\n\n"
                      "This analysis opens its files with the data format DRIMS: choose DRIMS as "
                      "the data format and open the file again.")},
      {QVorna::BDF, QVorna::ECG, QString(), 1, QString()}, // dialog canceled
      {QVorna::BDF, QVorna::ECG, QStringLiteral("/nowhere/x.bdf"), 0,
       QStringLiteral(
           "The requested file \n\n/nowhere/x.bdf\n\ndoes not exist: it was not opened.")},
      {QVorna::BDF, QVorna::ECG, wrongSuffix, 0,
       QStringLiteral("Unknown file extension for EDF/BDF!")},
      {QVorna::DRIMS, QVorna::VIEWEPOCH, session, 0, epochRefusal + egiHint},
      {QVorna::DRIMS, QVorna::VIEWEPOCH, approximated, 0, epochRefusal + egiHint},
      // WAVELET runs on no file: a given path is refused as the chooser is, name and content
      // unlooked at.
      {QVorna::DRIMS, QVorna::WAVELET, approximated, 0, kNotSupported},
      {QVorna::DRIMS, QVorna::VIEWEPOCH, renamed, 0, notApproximation + egiHint},
      {QVorna::DRIMS, QVorna::WAVELET, renamed, 0, kNotSupported},
      // A recording given by path with DRIMS chosen: no reader of the raw view takes it, and the
      // refusal asks for the recording's format (it read nothing and said nothing).
      {QVorna::DRIMS, QVorna::VIEWRAW, recording, 0, drimsRaw},
      {QVorna::DRIMS, QVorna::VIEWRAW, QString(), 0, drimsRaw},
      {QVorna::GTEC, QVorna::VIEWRAW, QStringLiteral("/nowhere/x.H5"), 0,
       QStringLiteral(
           "The requested file \n\n/nowhere/x.H5\n\ndoes not exist: it was not opened.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString() + " format " + std::to_string(c.format));
    boxes.texts.clear();
    dialogs = 0;
    modals = 0;
    window->setDataFormat(c.format, false);
    window->setAnalysisType(c.analysis, false);
    window->openDataFile(c.path, true, false, 23);
    EXPECT_EQ(dialogs, c.dialogs);
    EXPECT_EQ(modals, 0);
    EXPECT_EQ(boxes.texts, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(dataSetCount(), 0);
    EXPECT_EQ(window->doc->importSelections.size(), 0);
    EXPECT_EQ(window->controlState, 0);
    EXPECT_TRUE(window->openDataFileButton->isEnabled());
  }
  EXPECT_TRUE(dialogFilter.startsWith(QStringLiteral("Biosemi/EDF")));
}

// Every file the ERP/ERF road writes, opened with DRIMS in VIEW WAVELET: the refusal says which
// names the analysis opens and which step of the program writes them. WAVELET opens none of
// them, nor any other file.
TEST_F(Opening, WaveletOpeningsSayWhatTheyOpenAndWhatWritesSuchFiles) {
  vornaTest::TemporaryStudy study(*window);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  int modals = 0;
  vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
    ++modals;
    modal.close();
  });
  answerer.start();
  const char* written[] = {
      "s1_r.TAW",   "s1_r.hv.TAW",   "s1_r.hv_at.SES", "s1_r.hv_at.SES.CON", "s1.E1",
      "s1.E1.at12", "s1.E1.at12.ar", "s1.E1.APP.E1",   "s1_r.hv_at.qvcfg",   "s1_r.t"};
  const struct {
    int analysis;
    QString told; // the start of the box's text
  } openings[] = {
      {QVorna::WAVELET, kNotSupported},
      {QVorna::VIEWWAVELET,
       QStringLiteral("Unknown file extension for DRIMS VIEWWAVELET!\n\n") + kViewWaveletOpens}};
  for (const auto& opening : openings)
    for (const char* name : written) {
      SCOPED_TRACE(std::string(name) + " analysis " + std::to_string(opening.analysis));
      const QString path = QString::fromStdString(writeEdf(name, 2, 1.0).string());
      boxes.texts.clear();
      window->setDataFormat(QVorna::DRIMS, false);
      window->setAnalysisType(opening.analysis, false);
      window->openDataFile(path, true, false, 23);
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts.front().startsWith(opening.told))
          << boxes.texts.front().toStdString();
      if (opening.analysis == QVorna::WAVELET) {
        EXPECT_EQ(boxes.texts.front(), kNotSupported);
      }
      EXPECT_EQ(dataSetCount(), 0);
      EXPECT_EQ(modals, 0);
    }
}

TEST_F(Opening, EdfLengthIsRecordsTimesRecordDuration) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const auto edf = writeEdf("s01.edf", 300, 2.0);
  window->setAnalysisType(QVorna::VIEWRAW, false);
  window->openDataFile(QString::fromStdString(edf.string()), false, true, 23);
  ASSERT_EQ(dataSetCount(), 1);
  ASSERT_TRUE(window->importSignalsDialog);
  EXPECT_DOUBLE_EQ(window->importSignalsDialog->duration, 600.0);
  EXPECT_EQ(window->doc->dataSets[0]->fileFormat, vornaFileTypes::vornaFormatEdfBdf);
  EXPECT_NE(window->doc->dataSets[0]->biosemiHeader, nullptr);
  // The whole file, every channel, is what the job and the document's selection hold.
  EXPECT_EQ(window->currentImportSelection.endSeconds, 600.0);
  EXPECT_EQ(window->doc->importSelections.last()->endSeconds, 600.0);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("s01.edf[*] - VORNA (Qt version)"));
  ASSERT_TRUE(waitIdle());
}

// A timing file of tens of thousands of lines is read while the window goes on handling its
// events behind the progress window, which takes every input meanwhile (no second opening); the
// opening goes on with the set the reader gives, and a file it refuses is told in its words.
TEST_F(Opening, ALargeTimingFileIsReadBehindTheProgressWindow) {
  struct Case {
    const char* what;
    int analysis;
    const char* lastLine; // after the probes; empty: none
  };
  const Case cases[] = {
      {"read", QVorna::VIEWRAW, ""},
      {"refused at its end", QVorna::STARTLE, "1\tsoon\t2.0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const auto edf = writeEdf("s01.edf", 300, 2.0);
    const QString path = QString::fromStdString(edf.string());
    std::string text = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\nprobe:\n";
    for (int k = 0; k < 40000; ++k)
      text += "1\t" + std::to_string(k * 0.01) + "\t" + std::to_string(k * 0.01 + 0.005) +
              "\t0.005\t" + std::to_string(k + 1) + "\t" + std::to_string(k + 1) + "\n";
    text += c.lastLine;
    const auto timing = edf.parent_path() / "s01.t";
    vornaTest::writeBytes(timing, text);
    ASSERT_GE(QFileInfo(QString::fromStdString(timing.string())).size(),
              QVornaOpening::timingFileReadAside);
    const vornaFileTypes::vornaTimingSet expected =
        QVornaOpening::readTimingSetForDataFile(path, c.analysis, QVorna::BDF);
    window->setAnalysisType(c.analysis, false);
    window->doc->studyDefinition.RESULTS_StorageType = QStringLiteral("SQL");

    bool opening = true;
    QStringList seen; // what the window showed when the event posted before the opening ran
    QTimer::singleShot(0, window.get(), [&] {
      if (!opening)
        return;
      QVornaDialogs::QVornaProgressDialog* progress = window->progressDialog.data();
      seen << (progress->isVisible() ? progress->msgLabel->text() : QStringLiteral("no progress"));
      if (QApplication::activeModalWidget() != progress)
        seen << QStringLiteral("input not taken");
      if (window->doc->timingSet.conditions.count("probe"))
        seen << QStringLiteral("already read");
    });
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->openDataFile(path, false, true, 23);
    opening = false;
    EXPECT_EQ(seen.join(QLatin1Char('|')).toStdString(), "reading timing file s01.t ...");
    EXPECT_FALSE(window->progressDialog->isVisible());
    if (expected.error.empty()) {
      ASSERT_EQ(expected.conditions.at("probe").size(), 40000u);
      ASSERT_EQ(window->doc->timingSet.conditions.size(), 1u);
      const auto& probes = window->doc->timingSet.conditions.at("probe");
      ASSERT_EQ(probes.size(), 40000u);
      EXPECT_DOUBLE_EQ(probes.back().start, expected.conditions.at("probe").back().start);
      EXPECT_EQ(dataSetCount(), 1);
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
    } else {
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts.front().contains(
          QStringLiteral("the timing file of this recording is refused: ") +
          QString::fromStdString(expected.error)))
          << boxes.texts.front().toStdString();
      EXPECT_NE(expected.error.find("line 40003"), std::string::npos) << expected.error;
      EXPECT_EQ(dataSetCount(), 0);
    }
    ASSERT_TRUE(waitIdle());
    TearDown();
  }
}

TEST_F(Opening, NewWorkspaceForgetsTheTitleAndTheNavigatorOfTheLastFile) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const auto edf = writeEdf("s09.edf", 20, 1.0);
  window->setAnalysisType(QVorna::VIEWRAW, false);
  window->openDataFile(QString::fromStdString(edf.string()), false, true, 23);
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(window->windowTitle(), QStringLiteral("s09.edf[*] - VORNA (Qt version)"));
  // The navigator as a file leaves it: its window, trigger, cursor and channels.
  QVornaDockWidgets::QVornaNavigator& nav = *window->navigator;
  nav.setNavigationParameters(512.0F, 72, 1000, 10, 800, 20, 40, 53, 300, -1, 0.0, 0.0, 0.0);
  nav.setComboBoxItems({QStringLiteral("Fp1"), QStringLiteral("Fp2")});
  nav.nPointsEdit->setText(QStringLiteral("1000"));
  window->currentWorkspaceFile = QStringLiteral("/studies/old.vws");

  window->actionNewVorna->trigger();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("untitled.vws[*] - VORNA (Qt version)"));
  EXPECT_TRUE(window->currentWorkspaceFile.isEmpty()) << "a save must not overwrite old.vws";
  EXPECT_FALSE(window->actionSaveVorna->isEnabled());
  for (QSpinBox* spin : {nav.MinTimeSpin, nav.MaxTimeSpin, nav.MinBaselineSpin, nav.MaxBaselineSpin,
                         nav.TriggerPointSpin, nav.CursorPointSpin})
    EXPECT_EQ(spin->value(), 1) << spin->objectName().toStdString();
  EXPECT_EQ(nav.TriggerPoint, 1);
  EXPECT_EQ(nav.CursorPoint, 1);
  EXPECT_EQ(nav.NPoints, 0);
  EXPECT_EQ(nav.sampleRate, 0.0F);
  EXPECT_EQ(nav.navigatorChannelButton->count(), 0);
  EXPECT_TRUE(nav.nPointsEdit->text().isEmpty());
  EXPECT_TRUE(nav.overviewImage.isNull());
}

// What a file showed goes with it: after New workspace the 2D view's data-set list no longer
// names it, and after another file is opened the graphics view's time and value readout no
// longer shows a sample of the last one.
TEST_F(Opening, NewWorkspaceAndTheNextFileClearWhatTheLastFileShowed) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->setAnalysisType(QVorna::VIEWRAW, false);
  window->resize(1280, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  const auto many = writeEdf("s10.edf", 20, 1.0, 8); // the 2D view
  window->openDataFile(QString::fromStdString(many.string()), false, true, 23);
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(window->centralTabWidget->widget(0), window->eegViewContainer.data());
  QListWidget* names = window->eegView->labelBox->list;
  ASSERT_EQ(names->count(), 1);
  EXPECT_EQ(names->item(0)->text(), QStringLiteral("s10.edf"));
  window->actionNewVorna->trigger();
  EXPECT_EQ(names->count(), 0);

  const auto one = writeEdf("s11.edf", 20, 1.0); // the graphics view
  window->openDataFile(QString::fromStdString(one.string()), false, true, 23);
  ASSERT_TRUE(waitIdle());
  QVornaMainWindow::QVornaGraphicsView& view = *window->graphicsView;
  ASSERT_EQ(window->doc->graphicsAxesSettings.size(), 1);
  QCoreApplication::processEvents();
  QTest::mouseMove(view.viewport(),
                   view.mapFromScene(window->doc->graphicsAxesSettings[0]->plotRect.center()));
  ASSERT_FALSE(view.timeMonitor->text().isEmpty());
  ASSERT_FALSE(view.valueMonitor->text().isEmpty());
  window->openDataFile(QString::fromStdString(writeEdf("s12.edf", 10, 1.0).string()), false, true,
                       23);
  ASSERT_TRUE(waitIdle());
  EXPECT_TRUE(view.timeMonitor->text().isEmpty()) << view.timeMonitor->text().toStdString();
  EXPECT_TRUE(view.valueMonitor->text().isEmpty()) << view.valueMonitor->text().toStdString();
}

TEST_F(Opening, ReusedSelectionIsStoredWithTheSectionItsJobReads) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const auto edf = writeEdf("s02.edf", 10, 1.0);
  window->setAnalysisType(QVorna::SPECTRAL, false);
  window->currentImportSelection.startSeconds = 3.0;
  window->currentImportSelection.endSeconds = 4.0;
  window->openDataFile(QString::fromStdString(edf.string()), false, true, 23);
  ASSERT_EQ(window->doc->importSelections.size(), 1);
  const ImportSignalsSelection& stored = *window->doc->importSelections.last();
  EXPECT_EQ(stored.startSeconds, 0.0);
  EXPECT_EQ(stored.endSeconds, 10.0);
  EXPECT_EQ(stored.dataSetIndex, 0);
  QMutexLocker lock(&window->analysisJobs.mutex);
  ASSERT_EQ(window->analysisJobs.jobs.size(), 1u);
  EXPECT_EQ(window->analysisJobs.jobs.front()->importSelection.endSeconds, stored.endSeconds);
  EXPECT_EQ(window->analysisJobs.jobs.front()->importSelection.startSeconds, stored.startSeconds);
}

TEST_F(Opening, LaterAverageFileMustMatchTheFirstOrGoesWithItsSelection) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const auto average = [](const std::string& name, float rate, int points) {
    const auto path = vornaTest::scratchFile("opening", name);
    const arma::Mat<double> data(2, static_cast<arma::uword>(points), arma::fill::ones);
    vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path.string()), data, 2, points, {}, {},
                                     rate, {}, {}, 1, 0, 1, 0, -1, -1, 0, {});
    return QString::fromStdString(path.string());
  };
  window->setDataFormat(QVorna::DRIMS, false);
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  vornaTest::TemporaryStudy study(*window); // the opening reads it strictly
  // The averages' two sensors, beside the first file under its name: an average view without a
  // configuration cannot be imported.
  std::ofstream(vornaTest::scratchFile("opening", "s01.qvcfg"))
      << "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n"
      << "EEG\tFz\tYes\t1\t0\t10\t45\t1\nEEG\tCz\tYes\t1\t0\t20\t45\t1\n";
  window->openDataFile(average("s01.at", 500.0f, 100), false, false, 23);
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(dataSetCount(), 1);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
  struct Case {
    float rate;
    int points;
    bool accepted;
  };
  const Case cases[] = {{501.0f, 100, false}, {500.0f, 99, false}, {500.0f, 100, true}};
  int name = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(name);
    boxes.texts.clear();
    const int before = dataSetCount();
    window->openDataFile(average("s0" + std::to_string(name++) + ".at", c.rate, c.points), false,
                         false, 23);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(dataSetCount(), before + (c.accepted ? 1 : 0));
    // Data sets and their selections stay parallel.
    EXPECT_EQ(window->doc->importSelections.size(), window->doc->dataSets.size());
    EXPECT_EQ(boxes.texts.size(), c.accepted ? 0 : 1)
        << boxes.texts.join(QLatin1Char('|')).toStdString();
    if (!c.accepted) {
      EXPECT_TRUE(boxes.texts.value(0).startsWith(QStringLiteral("Unmatching file format")));
      // What is open is the first file: the refused one is not named.
      EXPECT_EQ(window->windowTitle(), QStringLiteral("s01.at[*] - VORNA (Qt version)"));
    }
  }
}

// Several averages or sessions chosen at once, the second refused at its header: one box names
// it, and it goes alone. The file before it stays open and the one after it is opened too, with
// no question about a running analysis and no new workspace to wait for.
TEST_F(Opening, AFileRefusedAmongSeveralChosenGoesAloneAndTheOthersOpen) {
  struct Case {
    int format;
    int analysis;
    std::string suffix;
  };
  const Case cases[] = {{QVorna::DRIMS, QVorna::VIEWAVERAGE, ".at"},
                        {QVorna::EGI, QVorna::VIEWEPOCH, ".SES"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    window = vornaTest::mainWindow();
    window->setDataFormat(c.format, false);
    window->setAnalysisType(c.analysis, false);
    vornaTest::TemporaryStudy study(*window); // the opening reads it strictly
    const std::string folder = "together" + c.suffix;
    QStringList files;
    for (const char* stem : {"s01", "s02", "s03"}) {
      const std::string name = stem + c.suffix;
      if (c.format == QVorna::DRIMS) {
        const auto path = vornaTest::scratchFile(folder, name);
        const arma::Mat<double> data(2, 100, arma::fill::ones);
        vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path.string()), data, 2, 100, {}, {},
                                         500.0f, {}, {}, 1, 0, 1, 0, -1, -1, 0, {});
        files << QString::fromStdString(path.string());
      } else {
        files << contentFixture::egiSession(folder, name, 2);
      }
    }
    // The averages' two sensors, beside the first file under its name.
    std::ofstream(vornaTest::scratchFile(folder, "s01.qvcfg"))
        << "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n"
        << "EEG\tFz\tYes\t1\t0\t10\t45\t1\nEEG\tCz\tYes\t1\t0\t20\t45\t1\n";
    // The second one cut inside its header.
    const std::string cut = vornaTest::readBytes(files[1].toStdString()).substr(0, 40);
    vornaTest::writeBytes(files[1].toStdString(), cut);

    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    QStringList imported;
    vornaTest::ModalAnswerer answerer([&](QWidget& w) {
      if (w.objectName() == QStringLiteral("QVornaImportSignalsDlg")) {
        imported << window->importSignalsDialog->filePath;
        vornaTest::click(window->importSignalsDialog->okButton);
      } else {
        w.close();
      }
    });
    answerer.start();
    const QVornaUi::FilesResponder before = QVornaUi::setFilesResponder(
        [&files](const QString&, const QString&, const QString&) { return files; });
    window->openDataFile(QString(), true, false, 23);
    QVornaUi::setFilesResponder(before);
    ASSERT_TRUE(waitIdle());
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(files[1])) << boxes.texts[0].toStdString();
    // The later files take the first one's selection.
    EXPECT_EQ(imported.join(u'|').toStdString(), files[0].toStdString());
    QStringList open;
    for (const vornaData::vornaDataSet* ds : window->doc->dataSets)
      open << ds->filePath.toQString();
    EXPECT_EQ(open.join(u'|').toStdString(), (files[0] + u'|' + files[2]).toStdString());
    EXPECT_EQ(window->doc->importSelections.size(), window->doc->dataSets.size());
    EXPECT_TRUE(window->actionOpenDataFile->isEnabled());
  }
}

TEST_F(Opening, RawViewsWithManyChannelsGoToTheEegView) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->setAnalysisType(QVorna::VIEWRAW, false);
  // The default MinNrOfChanForEEGType is 6: six channels stay in the graphics view.
  for (const int signals : {6, 7, 6}) {
    SCOPED_TRACE(signals);
    ASSERT_TRUE(window->NewVorna(true));
    const auto edf = writeEdf("raw" + std::to_string(signals) + ".edf", 4, 1.0, signals);
    window->openDataFile(QString::fromStdString(edf.string()), false, true, 23);
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(window->currentImportSelection.channels.size(), signals);
    EXPECT_EQ(window->centralTabWidget->widget(0),
              signals > 6 ? window->eegViewContainer.data() : window->page2d.data());
    EXPECT_EQ(window->controlState, 3);
    if (signals == 6) {
      // The graphics view pages through raw recordings 15 s at a time; it shows them whole.
      ASSERT_TRUE(window->timeLeftSpin);
      EXPECT_EQ(window->timeLeftSpin->maximum(), 15.0);
      EXPECT_EQ(window->doc->graphicsScales->tMax, 4.0);
    }
  }
}

// A BDF recording without a "Status" channel (exported without triggers) opens into the EEG view
// and is drawn, repainted and scrolled with no error in the log and no complaint about the
// missing channel: it simply has no markers.
TEST_F(Opening, BdfWithoutStatusChannelIsDrawnWithoutErrors) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->setAnalysisType(QVorna::VIEWRAW, false);
  edfFixture::File file;
  for (int c = 0; c < 8; ++c) {
    edfFixture::Signal signal;
    signal.label = std::to_string(c + 1);
    signal.label.insert(0, 1, 'E'); // (a "literal" + string here sets off a false -Wstringop)
    signal.samplesPerRecord = 64;   // 64 Hz, 1 s records
    signal.digital = edfFixture::ramp(64 * 10, -3000 + 500 * c, 9); // 10 s
    file.signals.push_back(signal);
  }
  const auto path = vornaTest::scratchFile("opening", "ABC00101.bdf");
  vornaTest::writeBytes(path, edfFixture::image(file));
  vornaTest::LogCapture log;
  const vornaSys::DebugCapture debug;
  window->openDataFile(QString::fromStdString(path.string()), false, true, 23);
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(window->doc->dataSets.size(), 1);
  ASSERT_EQ(window->centralTabWidget->widget(0), window->eegViewContainer.data());
  window->eegViewContainer->resize(1200, 800);
  window->eegViewContainer->show();
  QElapsedTimer clock;
  clock.start();
  while ((window->eegView->resizeTimer->isActive() || window->eegView->cachedImage.isNull()) &&
         clock.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  window->eegView->refreshPixmap(nullptr, false);
  window->navigator->MinTime = 65;
  window->navigator->MaxTime = 320;
  window->eegView->refreshPixmap(nullptr, false);
  QCoreApplication::processEvents();
  EXPECT_FALSE(window->eegView->cachedImage.isNull());
  const vornaData::vornaDataSet& ds = *window->doc->dataSets[0];
  EXPECT_EQ(ds.dataTraces.size(), 8u);
  EXPECT_EQ(ds.markerMat.n_rows, 8u);
  EXPECT_EQ(arma::accu(ds.markerMat), 0u);
  for (const QString& line : log.lines)
    EXPECT_FALSE(line.contains(QStringLiteral("of a data set")) ||
                 line.contains(QStringLiteral("out of bounds")) ||
                 line.contains(QStringLiteral("not found")))
        << line.toStdString();
  EXPECT_EQ(debug.text().find("not found in data file"), std::string::npos) << debug.text();
}

// A STARTLE opening of a real recording that cannot be scored ends at once with one box that
// names every reason (no timing file beside it, a study that stores MAT files): the import dialog
// never opens and no data set stays.
TEST_F(Opening, AStartleOpeningThatCannotRunEndsWithOneBoxNamingEveryReason) {
  VORNA_REQUIRE_TESTDATA(data);
  const QString noTiming = QStringLiteral("The STARTLE analysis requires a timing file containing "
                                          "the onset times of the startle probes but no timing "
                                          "files was found!");
  const QString matFiles = QStringLiteral("STARTLE results are stored in a results database, but "
                                          "the study stores its results as \"MATLAB *.mat "
                                          "files\".");
  struct Case {
    const char* what;
    bool timingFile;
    const char* storage;
    QStringList reasons;
  };
  const Case cases[] = {
      {"no timing file, MAT files", false, "MATLAB", {noTiming, matFiles}},
      {"no timing file", false, "SQL", {noTiming}},
      {"MAT files", true, "MATLAB", {matFiles}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString recording = folder.filePath(QStringLiteral("STA00101.acq"));
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString((data / "acq/physio-4.1.0.acq").string()), recording));
    if (c.timingFile) {
      vornaFileTypes::vornaTimingSet probes;
      vornaData::vornaNamedIntervalF probe;
      probe.setStart(1.5);
      probe.setEnd(1.6);
      probes.conditions["probe"].push_back(probe);
      ASSERT_TRUE(probes.save(
          vornaIo::vornaString(folder.filePath(QStringLiteral("STA00101.t")).toStdString()), true));
    }
    // A database of the study, were the run to start, lies in the temporary folder.
    window->studyFolder = folder.path();
    window->setDataFormat(QVorna::ACQ, false);
    window->setAnalysisType(QVorna::STARTLE, false);
    QVornaData::QVornaDef& def = window->doc->studyDefinition;
    def.CHANNELNAMING_StartleLabels = {QStringLiteral("EKG - ERS100C")};
    def.RESULTS_StorageType = QString::fromLatin1(c.storage);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->openDataFile(recording, false, true, 23);
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
    const QString box = boxes.texts.front();
    for (const QString& reason : {noTiming, matFiles})
      EXPECT_EQ(box.contains(reason), c.reasons.contains(reason)) << box.toStdString();
    EXPECT_TRUE(!window->importSignalsDialog || !window->importSignalsDialog->model())
        << "the import dialog was set up for the file";
    EXPECT_EQ(dataSetCount(), 0);
    {
      QMutexLocker lock(&window->analysisJobs.mutex);
      EXPECT_TRUE(window->analysisJobs.jobs.empty());
    }
    EXPECT_EQ(window->controlState, 0);
    TearDown();
  }
}

// The other roads whose results live in a database only end their opening in the same way;
// one whose results a MAT file takes goes on to the import dialog.
TEST_F(Opening, AnOpeningWhoseResultsHaveNowhereToGoEndsWithOneBox) {
  VORNA_REQUIRE_TESTDATA(data);
  struct Case {
    int analysis;
    const char* section; // empty: the opening goes on
  };
  const Case cases[] = {{QVorna::EDA, "EDA"}, {QVorna::MARKER, "MARKER"}, {QVorna::ECG, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.analysis);
    SetUp();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString recording = folder.filePath(QStringLiteral("ABC00101.acq"));
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString((data / "acq/physio-4.1.0.acq").string()), recording));
    window->studyFolder = folder.path();
    window->setDataFormat(QVorna::ACQ, false);
    window->setAnalysisType(c.analysis, false);
    QVornaData::QVornaDef& def = window->doc->studyDefinition;
    def.RESULTS_StorageType = QStringLiteral("MATLAB");
    def.MARKER_SaveTimingFiles = false; // the marker analysis writes rows
    def.MARKER_ChannelLabel = QStringLiteral("EKG - ERS100C");
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->openDataFile(recording, false, true, 23);
    if (*c.section) {
      ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('|').toStdString();
      EXPECT_TRUE(boxes.texts.front().contains(
          QStringLiteral("%1 results are stored in a results database, but the study stores its "
                         "results as \"MATLAB *.mat files\".")
              .arg(QLatin1String(c.section))))
          << boxes.texts.front().toStdString();
      EXPECT_TRUE(!window->importSignalsDialog || !window->importSignalsDialog->model())
          << "the import dialog was set up for the file";
      EXPECT_EQ(dataSetCount(), 0);
      EXPECT_EQ(window->controlState, 0);
    } else {
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
      EXPECT_EQ(dataSetCount(), 1);
    }
    TearDown();
  }
}

TEST_F(Opening, ParametricMarkerQueuesWithoutRoles) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->setAnalysisType(QVorna::MARKER, false);
  window->doc->studyDefinition.MARKER_Type = QStringLiteral("parametric");
  const auto edf = writeEdf("marker.edf", 8, 1.0, 2);
  window->openDataFile(QString::fromStdString(edf.string()), false, true, 23);
  EXPECT_TRUE(!window->importSignalsDialog || !window->importSignalsDialog->model());
  QMutexLocker lock(&window->analysisJobs.mutex);
  ASSERT_EQ(window->analysisJobs.jobs.size(), 1u);
  const ImportSignalsSelection& job = window->analysisJobs.jobs.front()->importSelection;
  EXPECT_TRUE(job.channels.isEmpty());
  EXPECT_EQ(job.dataSetIndex, 0);
  EXPECT_EQ(job.endSeconds, 8.0);
}

TEST_F(Opening, ResultsViewNeedsNoFile) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  int dialogs = 0;
  QVornaUi::setFileResponder([&](const QString&, const QString&, const QString&) {
    ++dialogs;
    return QString();
  });
  window->setAnalysisType(QVorna::VIEWRESULTS, false);
  // A study with a results database: under MAT files the view is refused at the opening.
  window->doc->studyDefinition.RESULTS_StorageType = QStringLiteral("SQL");
  vornaTest::TemporaryStudy study(*window); // interactive openings read it strictly
  window->openDataFile(QString(), true, false, 23);
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_EQ(window->windowTitle(),
            QStringLiteral("Database %1[*] - VORNA (Qt version)").arg(study.path()));
  EXPECT_EQ(window->currentStepText, QStringLiteral("VIEWRESULTS_Init"));
  EXPECT_EQ(window->doc->resultsSignalSets.size(), 1);
  EXPECT_EQ(dataSetCount(), 0);
  EXPECT_FALSE(window->dockDatabaseSignalList->isHidden());
}

TEST_F(Opening, IncompleteSelectionIsLoggedAndQueuesNothing) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const auto edf = writeEdf("s03.edf", 10, 1.0);
  window->doc->studyDefinition.CHANNELNAMING_EcgLabels = {QStringLiteral("EKG")};
  // Unshown, as a batch opens it: the selection fails instead of waiting for the user.
  window->openDataFile(QString::fromStdString(edf.string()), false, true, 23);
  EXPECT_TRUE(window->currentImportSelection.failed);
  EXPECT_TRUE(window->QVLog->logEdit->toPlainText().contains(QStringLiteral("EKG")));
  EXPECT_EQ(window->jobFiles.size(), 0);
  {
    QMutexLocker lock(&window->analysisJobs.mutex);
    EXPECT_TRUE(window->analysisJobs.jobs.empty());
  }
  // The stop that ended the opening is over: the next run is not stopped at once.
  EXPECT_FALSE(window->stopRequested);
  EXPECT_TRUE(window->guiTasks.stopMutex.tryLock());
  window->guiTasks.stopMutex.unlock();
  EXPECT_EQ(window->controlState, 1);
}

TEST_F(Opening, QueuedEcgFilesAreDrawnOnceAfterTheLastJob) {
  for (int i = 0; i < 3; ++i)
    addDataSet(10.0);
  QVornaMainWindow::QVornaGraphicsView* view = window->graphicsView;
  for (int started = 1; started <= 2; ++started) {
    fakeQueue(3, started);
    finishStage();
    EXPECT_EQ(view->sceneBuilds, 0) << "drawn after job " << started;
  }
  fakeQueue(3, 3);
  finishStage();
  EXPECT_EQ(view->sceneBuilds, 3);
  EXPECT_EQ(properties()->mode, 1);
  // The tree is built for data set 0 only and refreshed for each.
  EXPECT_EQ(groupRowCounts(), (QList<int>{3, 3, 6, 6, 3, 5, 12}));
  EXPECT_FALSE(properties()->updatesSuppressed); // edits apply once the tree is filled
  EXPECT_EQ(window->doc->graphicsScales->tMax, 10.0);
  EXPECT_EQ(window->controlState, 1);
  EXPECT_FALSE(window->QVLog->logProgressBar->isVisibleTo(window.get()));
}

TEST_F(Opening, StartleWindowAroundTheFirstProbe) {
  window->setAnalysisType(QVorna::STARTLE, false);
  QVornaData::QVornaDef& def = window->doc->studyDefinition;
  def.STARTLE_MarkerTag = QStringLiteral("probe");
  def.STARTLE_StartleOnsetPosition = 50.0;
  def.STARTLE_TotalWindowSize = 500.0;
  addDataSet(30.0);
  struct Case {
    std::vector<double> onsets;
    double start, end;
    int trials;
  };
  const Case cases[] = {
      {{12.0, 20.0}, 11.95, 12.45, 2}, {{0.01}, 0.0, 0.46, 1}, {{}, 0.0, 30.0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trials);
    auto& probes = window->doc->timingSet.conditions["probe"];
    probes.clear();
    for (double t : c.onsets) {
      vornaData::vornaNamedIntervalF segment;
      segment.setStart(t);
      segment.setEnd(t + 0.1);
      probes.push_back(segment);
    }
    {
      QMutexLocker lock(&window->analysisJobs.mutex);
      window->analysisJobs.shownDataSets = 0;
    }
    fakeQueue(1, 1);
    finishStage();
    EXPECT_NEAR(window->doc->graphicsScales->tMin, c.start, 1e-12);
    EXPECT_NEAR(window->doc->graphicsScales->tMax, c.end, 1e-12);
    EXPECT_EQ(window->QVornaScore->jumpToEdit->count(), c.trials);
    EXPECT_EQ(window->doc->currentStartleTrial, 0);
    EXPECT_EQ(static_cast<int>(window->doc->startleTrials.size()), c.trials);
  }
  // An empty trial list is told, not passed over.
  EXPECT_TRUE(window->QVLog->logEdit->toPlainText().contains(QStringLiteral("No startle trials")));
}

TEST_F(Opening, AverageKindsSetTheBaselineAndCenterBoxes) {
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  addDataSet(1.0);
  window->doc->dataSets[0]->drimsHeader = new vornaFileTypes::vornaDrimsHeader();
  struct Case {
    int kind;
    bool before, baseline, center;
  };
  // Kind 5 leaves both as they were (the baseline box as `before`, centring on). The box checked
  // before (a second average) recomputes the baselines at the new trigger point.
  const Case cases[] = {{0, false, true, true},    {0, true, true, true},
                        {11, false, false, false}, {12, false, false, true},
                        {5, false, false, true},   {5, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << (c.before ? " checked before" : ""));
    window->navigator->calcBaselineCheck->setChecked(c.before);
    window->navigator->CenterAmp->setChecked(true);
    window->doc->dataSets[0]->drimsHeader->DataTypeVal = static_cast<int16_t>(c.kind);
    window->doc->dataSets[0]->drimsHeader->TrigPoint = 77;
    {
      QMutexLocker lock(&window->analysisJobs.mutex);
      window->analysisJobs.shownDataSets = 0;
    }
    fakeQueue(1, 1);
    finishStage();
    EXPECT_EQ(window->navigator->calcBaselineCheck->isChecked(), c.baseline);
    EXPECT_EQ(window->navigator->CenterAmp->isChecked(), c.center);
    EXPECT_EQ(window->navigator->TriggerPoint, 77);
    EXPECT_EQ(window->controlState, 4);
  }
  EXPECT_EQ(groupRowCounts(), (QList<int>{3, 3}));
}

// With an average and its 3D map on screen, the entries the program has no behaviour for stay
// disabled and say why in their tips (menus show them); their neighbours work.
TEST_F(Opening, EntriesWithoutBehaviourStayOffAndSaySoWithAnAverageMapped) {
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  addDataSet(1.0);
  window->doc->dataSets[0]->drimsHeader = new vornaFileTypes::vornaDrimsHeader();
  fakeQueue(1, 1);
  finishStage();
  ASSERT_TRUE(window->eegView->mappingReady);
  window->updateERPERFToolsMenu();
  const struct {
    QAction* action;
    const char* text;
  } idle[] = {{window->actionPrintCurves, "Print curves"},
              {window->actionPrintZoomedCurve, "Print zoomed curve"},
              {window->actionPrint3d, "Print mapper"},
              {window->actionPrint3dView, "Print 3d view"},
              {window->actionSnapshotZoomedCurve, "Snapshot zoomed curve"},
              {window->actionExtractTrials, "Extract trials"},
              {window->actionBatchPlot, "Batch plot"},
              {window->actionBatchPlot2d, "Batch plot 2d"},
              {window->actionBatchPlot3d, "Batch plot 3d"},
              {window->actionClearCalculation, "Clear calculation"},
              {window->actionSaveCalculation, "Save calculation"},
              {window->actionOpenCalculation, "Open calculation"},
              {window->actionOpenRecentCalculation, "Open recent calculation"},
              {window->actionSetCalculation, "Set calculation"}};
  for (const auto& entry : idle) {
    SCOPED_TRACE(entry.text);
    EXPECT_FALSE(entry.action->isEnabled());
    const QString tip = QLatin1String(entry.text) +
                        QStringLiteral(": not available yet, this version of the program does "
                                       "not do it.");
    EXPECT_EQ(entry.action->toolTip(), tip);
    EXPECT_EQ(entry.action->statusTip(), tip);
    for (QObject* holder : entry.action->associatedObjects())
      if (auto* menu = qobject_cast<QMenu*>(holder)) {
        EXPECT_TRUE(menu->toolTipsVisible()) << menu->title().toStdString();
      }
  }
  EXPECT_FALSE(window->printMenuButton->isEnabled());
  EXPECT_TRUE(window->printMenuButton->toolTip().contains(QLatin1String("not available yet")));
  for (QAction* working : {window->actionSnapshot3d, window->actionSnapshot3dview,
                           window->actionSnapshotCurves, window->actionRunANOVA})
    EXPECT_TRUE(working->isEnabled()) << working->objectName().toStdString();
}

// Shown averages can be mapped: the 3D viewer (which takes no mouse or wheel while disabled) and
// the camera controls are enabled once they are set up, and a workspace reset disables them.
TEST_F(Opening, FinishedAveragesMakeTheHeadAndItsCameraUsable) {
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  ASSERT_TRUE(window->glViewer);
  addDataSet(1.0);
  window->doc->dataSets[0]->drimsHeader = new vornaFileTypes::vornaDrimsHeader();
  fakeQueue(1, 1);
  finishStage();
  EXPECT_TRUE(window->eegView->mappingReady);
  EXPECT_TRUE(window->glViewer->isEnabled());
  EXPECT_TRUE(window->cameraThetaSpin->isEnabled());
  EXPECT_TRUE(window->cameraZoomSpin->isEnabled());
  EXPECT_TRUE(window->actionFrontView->isEnabled());
  ASSERT_TRUE(window->NewVorna(true));
  EXPECT_FALSE(window->eegView->mappingReady);
  EXPECT_FALSE(window->glViewer->isEnabled());
}

// An average opened after a raw recording whose window was moved on, and after a session file,
// each through the program's own opening as File > Open datafile does with the menus' format and
// type: the navigator's boxes, the baseline, the overview's time axis and the 3D view's latency
// are the average's own epoch (-51 ... 204 points from its trigger), as in a fresh window.
TEST_F(Opening, AnAverageAfterOtherRecordingsShowsItsOwnRange) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  vornaTest::TemporaryStudy study(*window); // the average's opening reads it strictly
  QVornaMainWindow::QVornaEEGView& view = *window->eegView;
  QVornaDockWidgets::QVornaNavigator& nav = *window->navigator;
  const auto settled = [&] {
    return QTest::qWaitFor([&] { return !view.resizeTimer->isActive(); }, 10000);
  };

  // 20 s of 8 channels at 256 Hz in the stacked view; two seconds from sample 1029 on.
  window->setDataFormat(QVorna::BDF, true);
  window->setAnalysisType(QVorna::VIEWRAW, true);
  const std::string raw = vornaTest::scratchFile("opening", "ranges08.bdf").string();
  ASSERT_TRUE(vornaTest::writeLibraryBdf(raw, 20, 256, 8));
  window->openDataFile(QString::fromStdString(raw), false, true, 23);
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(dataSetCount(), 1);
  ASSERT_EQ(window->centralTabWidget->widget(0), window->eegViewContainer.data());
  ASSERT_TRUE(settled());
  QDoubleSpinBox& seconds = *view.vertNavigator->NVisiblePointsSpin;
  seconds.setValue(2.0);
  Q_EMIT seconds.editingFinished();
  view.horzNavigator->FirstVisiblePointScroll->setValue(1029);
  ASSERT_EQ(view.firstVisiblePoint, 1029);
  ASSERT_EQ(nav.MinTimeSpin->value(), 1029) << "the raw window's boxes count in the recording";

  // A session file of epochs.
  window->setDataFormat(QVorna::EGI, true);
  window->setAnalysisType(QVorna::VIEWEPOCH, true);
  std::ofstream(vornaTest::scratchFile("opening", "ranges01.qvcfg"))
      << "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n"
      << "EEG\tFz\tYes\t1\t0\t10\t45\t1\nEEG\tCz\tYes\t1\t0\t20\t45\t1\n"
      << "EEG\tPz\tYes\t1\t0\t30\t45\t1\nEEG\tOz\tYes\t1\t0\t40\t45\t1\n";
  window->openDataFile(contentFixture::egiSession("opening", "ranges01.SES", 4), false, false, 23);
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(dataSetCount(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();

  // The average: 73 channels, 256 points at 256 Hz, trigger at point 52.
  constexpr int kChannels = 73, kAveragePoints = 256, kAverageTrigger = 52;
  constexpr float kAverageRate = 256.0F;
  window->setDataFormat(QVorna::DRIMS, true);
  window->setAnalysisType(QVorna::VIEWAVERAGE, true);
  scalpSeries::writeConfig(vornaTest::scratchFile("opening", "ranges73.qvcfg"),
                           scalpSeries::capAngles(kChannels));
  arma::Mat<double> data(kChannels, kAveragePoints);
  for (arma::uword c = 0; c < data.n_rows; ++c)
    for (arma::uword s = 0; s < data.n_cols; ++s)
      data(c, s) = 4.0 * std::sin(0.05 * double(s) + 0.1 * double(c));
  const std::string average = vornaTest::scratchFile("opening", "ranges73.at").string();
  ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(average), data, kChannels,
                                               kAveragePoints, {}, {}, kAverageRate, {}, {}, 1, 0,
                                               kAverageTrigger, 0, -1, -1, 0, {})
                  .narrow.empty());
  boxes.texts.clear();
  window->openDataFile(QString::fromStdString(average), false, false, 23);
  ASSERT_TRUE(waitIdle());
  ASSERT_EQ(dataSetCount(), 1);
  ASSERT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
  ASSERT_EQ(nav.NPoints, kAveragePoints);
  ASSERT_EQ(nav.TriggerPoint, kAverageTrigger);
  EXPECT_EQ(view.firstVisiblePoint, 0);

  // Its own range in points: the view -51 ... 204, the baseline -51 ... 0.
  EXPECT_EQ(nav.MinTimeSpin->value(), 1 - kAverageTrigger);
  EXPECT_EQ(nav.MaxTimeSpin->value(), kAveragePoints - kAverageTrigger);
  EXPECT_EQ(nav.MinTimeSpin->minimum(), 1 - kAverageTrigger);
  EXPECT_EQ(nav.MaxTimeSpin->maximum(), kAveragePoints - kAverageTrigger);
  EXPECT_EQ(nav.MinBaselineSpin->value(), nav.MinBaseline - kAverageTrigger);
  EXPECT_EQ(nav.MaxBaselineSpin->value(), nav.MaxBaseline - kAverageTrigger);
  EXPECT_LE(nav.MaxBaselineSpin->value(), 0);
  EXPECT_EQ(nav.CursorPointSpin->value(), nav.CursorPoint - kAverageTrigger);
  // The overview's time axis: the epoch's -199.2 ... 796.9 ms.
  const double ms = 1000.0 / double(kAverageRate);
  EXPECT_NEAR(nav.axisTimeTicks.lower, (1 - kAverageTrigger) * ms, 0.1);
  EXPECT_NEAR(nav.axisTimeTicks.upper, (kAveragePoints - kAverageTrigger) * ms, 0.1);

  // The cursor typed at 100 points (390.6 ms) is taken, and the 3D view names the same time.
  QSpinBox& cursor = *nav.CursorPointSpin;
  cursor.setValue(100);
  Q_EMIT cursor.editingFinished();
  EXPECT_EQ(nav.CursorPoint, kAverageTrigger + 100);
  ASSERT_TRUE(window->glViewer);
  EXPECT_EQ(QVorna3dHelpers::latencyString(window->glViewer->latencyInput()),
            QString::number(100 * ms, 'f', 1) + QStringLiteral(" ms"));
  // In milliseconds the boxes show the epoch's times.
  nav.OnPtsMsecButton(false);
  EXPECT_EQ(nav.MinTimeSpin->value(), int(std::lround((1 - kAverageTrigger) * ms)));
  EXPECT_EQ(nav.CursorPointSpin->value(), int(std::lround(100 * ms)));
  nav.OnPtsMsecButton(false);
}

TEST_F(Opening, LaterStagesByTypeAndStage) {
  addDataSet(2.0);
  struct Case {
    int analysis, stage;
    int state;     // control state afterwards
    bool eegSetUp; // the EEG view took data set 0
    bool resume;   // "Resume analysis" afterwards
  };
  const Case cases[] = {
      {QVorna::ERPERF, 1, 1, true, true},   {QVorna::ERPERF, 2, 1, true, true},
      {QVorna::ERPERF, 4, 1, true, true},   {QVorna::ERPERF, 5, 3, true, false},
      {QVorna::ERPERF, 6, 3, false, false}, {QVorna::ECG, 3, 1, false, false},
      {QVorna::EDA, 2, 1, false, true},     {QVorna::EMG, 7, 3, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.analysis << " stage " << c.stage);
    window->setAnalysisType(c.analysis, false);
    window->updateControlsForState(1, true, false, false);
    window->axesToolbar->setEnabled(false);
    const qsizetype shownBefore = window->eegView->shownDataSetIndices.size();
    fakeQueue(1, 1);
    window->currentStage = c.stage;
    finishStage();
    EXPECT_EQ(window->controlState, c.state);
    EXPECT_EQ(window->eegView->shownDataSetIndices.size() > shownBefore, c.eegSetUp);
    EXPECT_EQ(window->actionResumeAnalysis->isEnabled(), c.resume);
    EXPECT_EQ(window->axesToolbar->isEnabled(), c.analysis == QVorna::ERPERF && c.stage == 2);
  }
}

TEST_F(Opening, SaveOnlyRunChangesOnlyItsFlag) {
  addDataSet(1.0);
  fakeQueue(2, 2);
  {
    QMutexLocker lock(&window->analysisJobs.mutex);
    window->analysisJobs.jobs[1]->saveEdited = true;
  }
  window->updateControlsForState(3, true, false, false);
  finishStage();
  EXPECT_FALSE(window->analysisJobs.jobs[1]->saveEdited);
  EXPECT_EQ(window->graphicsView->sceneBuilds, 0);
  EXPECT_EQ(window->controlState, 3);
  // The canceled handler reads the same job.
  {
    QMutexLocker lock(&window->analysisJobs.mutex);
    window->analysisJobs.jobs[1]->saveEdited = true;
  }
  window->OnAnalysisThreadCanceled();
  EXPECT_FALSE(window->analysisJobs.jobs[1]->saveEdited);
}

TEST_F(Opening, CanceledBatchStageWithoutContinueEndsTheBatch) {
  // carryOn: the study lets a batch go on after an error, so the canceled stage counts as the
  // file's last and the batch moves on; with its only file done it completes.
  for (const bool carryOn : {false, true}) {
    SCOPED_TRACE(carryOn);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->doc->studyDefinition.ERPERF_GeneralContinueWithNextFileIfErrorStatus = carryOn;
    window->batchFiles = {QStringLiteral("only.bdf")};
    window->batchIndex = 0;
    window->currentStage = 0;
    window->batchRunning = true;
    window->setCursor(Qt::WaitCursor);
    window->OnAnalysisThreadCanceled();
    EXPECT_FALSE(window->batchRunning);
    {
      QMutexLocker lock(&window->analysisJobs.mutex);
      EXPECT_FALSE(window->analysisJobs.batchRunning); // one flag
    }
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(window->batchFiles.isEmpty());
    if (carryOn) {
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts.front().startsWith(QStringLiteral("Batch processing completed")));
    } else {
      // The run's summary says it ended at a failure.
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts.front().startsWith(
          QStringLiteral("Batch processing ended after a failure:")));
      EXPECT_EQ(static_cast<int>(window->currentStage), 0);
    }
  }
}

TEST_F(Opening, StopAfterAFinishedBatchStageEndsTheBatchAndRestoresTheCursor) {
  window->batchRunning = true;
  window->OnStopAnalysis();
  window->setCursor(Qt::WaitCursor);
  finishStage();
  EXPECT_FALSE(window->batchRunning);
  EXPECT_FALSE(window->stopRequested);
  EXPECT_TRUE(window->actionStopPreProcessing->isEnabled());
  EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(window->guiTasks.stopMutex.tryLock());
  window->guiTasks.stopMutex.unlock();
}

TEST_F(Opening, CanceledRunIsNotRestartedByThePostponedTimer) {
  // Every run is canceled: it moves the queue back as the analysis thread does.
  std::atomic<int> runs{0};
  std::atomic<bool> release{false};
  window->analysisThread.work = [&](QVornaDataProcessing::QVornaAnalysisThread& t) {
    const int run = ++runs;
    if (run == 1) {
      while (!release)
        QThread::msleep(1);
      Q_EMIT t.threadFinished();
      return;
    }
    t.jobQueue->undoJobStart(false);
    Q_EMIT t.threadCanceled();
  };
  window->setAnalysisType(QVorna::EMG, false);
  for (int i = 0; i < 2; ++i) {
    auto job = window->jobDispatcher->newJob();
    job->analysisType = QVorna::EMG;
    window->jobDispatcher->queueJob(std::move(job), QStringLiteral("x.bdf"), false);
  }
  release = true;
  // The second job has run and its cancel is reported; once the report is handled (it is
  // queued to the window before the thread ends), only the postponed timer could start the
  // job again, and it must be off.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return runs.load() == 2 && !window->analysisThread.isRunning(); }, 30000));
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(runs.load(), 2);
  EXPECT_FALSE(window->jobDispatcher->postponedAnalysisTimer().isActive());
  EXPECT_FALSE(window->analysisThread.isRunning());
}

// A first stage that failed (or was canceled) did not happen: Resume runs it again, here after
// the user has mended what it refused, instead of going on to the second stage with the first
// one's work undone (an EDA channel left at its recording rate). A later stage that fails is
// repeated the same way.
TEST_F(Opening, ResumeAfterAFailedStageRunsThatStageAgain) {
  std::vector<int> stages;
  std::atomic<bool> fail{true};
  window->analysisThread.work = [&](QVornaDataProcessing::QVornaAnalysisThread& t) {
    stages.push_back(t.stage);
    if (fail) {
      t.jobQueue->undoJobStart(false);
      Q_EMIT t.threadCanceled();
      return;
    }
    Q_EMIT t.threadFinished();
  };
  window->setAnalysisType(QVorna::EDA, false);
  auto job = window->jobDispatcher->newJob();
  job->analysisType = QVorna::EDA;
  job->lastStage = 4;
  window->jobDispatcher->queueJob(std::move(job), QStringLiteral("x.acq"), false);
  const auto settle = [&](std::size_t runs) {
    QElapsedTimer clock;
    clock.start();
    while (stages.size() < runs && clock.elapsed() < 30000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QThread::msleep(2);
    }
    window->analysisThread.wait();
    QCoreApplication::processEvents();
  };
  settle(1);
  window->OnResumeAnalysis(); // the first stage again
  settle(2);
  fail = false;
  window->OnResumeAnalysis(); // still the first stage: it failed again
  settle(3);
  window->OnResumeAnalysis(); // done: the second stage
  settle(4);
  fail = true;
  window->OnResumeAnalysis(); // the third stage fails
  settle(5);
  window->OnResumeAnalysis(); // and runs again
  settle(6);
  EXPECT_EQ(stages, (std::vector<int>{0, 0, 0, 1, 2, 2}));
}

TEST_F(Opening, PropertiesTreeLayouts) {
  addDataSet(1.0, 250.1234);
  window->fillDataSetProperties(false);
  EXPECT_EQ(groupRowCounts(), (QList<int>{3, 3}));
  // A second build replaces the first, here with the signal layout.
  window->fillDataSetProperties(true);
  EXPECT_EQ(groupRowCounts(), (QList<int>{3, 3, 6, 6, 3, 5, 12}));
  QStandardItemModel* model = properties()->model;
  QStandardItem* general = model->item(0);
  EXPECT_EQ(general->text(), QStringLiteral("General"));
  EXPECT_TRUE(general->font().bold());
  EXPECT_EQ(general->background().color(), QColor(210, 210, 210));
  EXPECT_EQ(general->child(1, 1)->text(), QStringLiteral("250.123"));
  EXPECT_FALSE(general->child(1, 1)->isEditable());
  EXPECT_EQ(general->child(0, 1)->text(), QStringLiteral("ECG"));
  // Roles of a value cell: kind 1, group 2, row 2 is "Auto. amp.", ticked.
  QStandardItem* autoAmp = model->item(2)->child(2, 1);
  EXPECT_EQ(model->item(2)->child(2, 0)->text(), QStringLiteral("Auto. amp."));
  EXPECT_EQ(autoAmp->data(Qt::UserRole + 200).toInt(), 1);
  EXPECT_EQ(autoAmp->data(Qt::UserRole + 100).toInt(), 2);
  EXPECT_EQ(autoAmp->data(Qt::UserRole).toInt(), 2);
  EXPECT_EQ(autoAmp->checkState(), Qt::Checked);
  EXPECT_EQ(model->item(3)->child(0, 1)->checkState(), Qt::Unchecked); // "Lowpass"
  EXPECT_EQ(model->item(2)->child(1, 1)->data(Qt::DisplayRole).typeId(), QMetaType::Double);
  for (int g = 0; g < model->rowCount(); ++g)
    EXPECT_TRUE(properties()->isExpanded(model->item(g)->index())) << g;
}

TEST_F(Opening, ControlStatesEnableTheirControls) {
  struct Case {
    int state;
    bool open, analysisType, resume, save;
  };
  const Case cases[] = {{0, true, true, false, false},
                        {1, false, false, true, true},
                        {2, false, false, false, false},
                        {3, false, false, false, true},
                        {4, true, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    window->updateControlsForState(c.state, true, false, false);
    EXPECT_EQ(window->controlState, c.state);
    EXPECT_EQ(window->openDataFileButton->isEnabled(), c.open);
    EXPECT_EQ(window->analysisTypeToolButton->isEnabled(), c.analysisType);
    EXPECT_EQ(window->actionResumeAnalysis->isEnabled(), c.resume);
    EXPECT_EQ(window->actionSaveData->isEnabled(), c.save);
  }
  // While a batch runs nothing changes, not even the remembered state.
  window->batchRunning = true;
  window->updateControlsForState(0, true, false, false);
  EXPECT_EQ(window->controlState, 4);
  window->batchRunning = false;
}

// Readers that throw on a file they refuse midway: the opening ends with a box naming the file
// and the reason, the session reset, and nothing thrown out of the opening (where the event
// loop would meet it).
TEST_F(Opening, AReaderThatThrowsEndsTheOpeningWithTheFileAndTheReason) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const std::filesystem::path fixtures =
      vornaTest::sourceDir() / "tests" / "library" / "formats" / "fixtures";
  const std::string acq = vornaTest::readBytes(fixtures / "acq_v45_variable.acq");
  bool headerError = true;
  vornaIo::vornaString headerMessage;
  const vornaFileTypes::vornaBiopacHeader acqHeader = vornaFileTypes::ReadBiopacHeader(
      &headerError, &headerMessage,
      vornaIo::vornaString((fixtures / "acq_v45_variable.acq").string()));
  ASSERT_FALSE(headerError);
  const std::string vpd = vornaTest::readBytes(fixtures / "vitaport_v5.vpd");
  const auto patched = [](std::string bytes,
                          std::initializer_list<std::pair<std::size_t, char>> at) {
    for (const auto& [offset, value] : at)
      bytes[offset] = value;
    return bytes;
  };
  const struct {
    const char* name;
    int format, analysis;
    std::string bytes;
    const char* reason;
  } cases[] = {
      // The samples stop a few bytes after they start.
      {"cut.acq", QVorna::ACQ, QVorna::EDA,
       acq.substr(0, static_cast<std::size_t>(acqHeader.DataStart) + 6),
       "the samples reach beyond the end of the file: it is truncated or compressed!"},
      // A file that ends inside its channel headers.
      {"cut.vpd", QVorna::VPD, QVorna::VIEWRAW, vpd.substr(0, 22 + 50),
       "the channel count 2 needs channel headers up to byte 102, beyond the end of the file (72 "
       "bytes)!"},
      // Headers that cannot give a recording: no channel, no scan rate, no samples.
      {"nochannels.vpd", QVorna::VPD, QVorna::VIEWRAW, patched(vpd, {{7, '\0'}}),
       "the channel count is 0: the header declares no channels!"},
      {"norate.vpd", QVorna::VPD, QVorna::VIEWRAW, patched(vpd, {{20, '\0'}, {21, '\0'}}),
       "the scan-rate code is 0: the channels have no sampling rate!"},
      {"nosamples.vpd", QVorna::VPD, QVorna::VIEWRAW,
       patched(vpd, {{22 + 30, '\0'}, {22 + 31, '\0'}, {62 + 30, '\0'}, {62 + 31, '\0'}}),
       "every channel's data block is empty: the file holds no recording!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = vornaTest::scratchFile("opening", c.name);
    vornaTest::writeBytes(path, c.bytes);
    const QString file = QString::fromStdString(path.string());
    boxes.texts.clear();
    window->setDataFormat(c.format, false);
    window->setAnalysisType(c.analysis, false);
    EXPECT_NO_THROW(window->openDataFile(file, false, true, 23));
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.texts[0].toStdString(),
              QStringLiteral("The file\n\n%1\n\ncannot be opened:\n\n%2")
                  .arg(file, QLatin1String(c.reason))
                  .toStdString());
    EXPECT_EQ(dataSetCount(), 0);
    EXPECT_EQ(window->controlState, 0);
    EXPECT_TRUE(window->openDataFileButton->isEnabled());
  }
}

// A raw EGI file of 16-bit samples: channels x samples at 250 Hz, no events.
std::string rawEgiBytes(int channels, int samples) {
  std::string b(36, '\0');
  const auto put16 = [&](std::size_t at, int v) {
    b[at] = static_cast<char>((v >> 8) & 0xFF);
    b[at + 1] = static_cast<char>(v & 0xFF);
  };
  put16(2, 2); // version 2: int16 samples (big-endian int32 at 0)
  put16(4, 2026);
  put16(6, 1);
  put16(8, 1);
  put16(20, 250);
  put16(22, channels);
  put16(24, 1);
  put16(26, 12);
  put16(28, 400);
  b[32] = static_cast<char>((samples >> 8) & 0xFF); // sample count: big-endian int32 at 30
  b[33] = static_cast<char>(samples & 0xFF);
  b.append(static_cast<std::size_t>(channels) * static_cast<std::size_t>(samples) * 2, '\1');
  return b;
}

// Broken copies of real recordings are refused when they are opened, before any import dialog,
// with a box that names the file and the fault; the window stays as it was: no data set, the
// title and every action's enabled state unchanged.
TEST_F(Opening, BrokenFilesAreRefusedAtOpeningAndLeaveTheWindowAsItWas) {
  VORNA_REQUIRE_TESTDATA(data);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  int dialogs = 0;
  vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
    ++dialogs; // an import dialog must not come up
    modal.close();
  });
  answerer.start();
  const std::string edf = vornaTest::readBytes(data / "edf/test.edf");
  const std::string bdf = vornaTest::readBytes(data / "bdf/test.bdf");
  // A recording whose samples run to near the end of the file (in others a journal follows them).
  const std::string acq = vornaTest::readBytes(data / "acq/nojournal-3.8.1.acq");
  const std::string egi = rawEgiBytes(4, 1000);
  const auto cut = [](const std::string& bytes, int percent) {
    return bytes.substr(0, bytes.size() * static_cast<std::size_t>(percent) / 100);
  };
  std::string garbageRecords = edf;
  garbageRecords.replace(236, 8, "XX-9999x");
  std::string manyChannels = egi;
  manyChannels[22] = '\x7f'; // 32767 channels
  manyChannels[23] = '\xff';
  const QString empty = QStringLiteral("is empty");
  const QString edfData = QStringLiteral("bytes of data records, its header declares");
  const QString egiData = QStringLiteral("bytes of samples, its header declares");
  const struct {
    const char* name;
    int format;
    std::string bytes;
    QString fault; // part of the box's text
  } cases[] = {
      {"cut10.edf", QVorna::BDF, cut(edf, 10), edfData},
      {"cut50.edf", QVorna::BDF, cut(edf, 50), edfData},
      {"cut90.edf", QVorna::BDF, cut(edf, 90), edfData},
      {"records.edf", QVorna::BDF, garbageRecords,
       QStringLiteral("the number of data records \"XX-9999x\" is not a whole number")},
      {"empty.edf", QVorna::BDF, std::string(), empty},
      {"cut50.bdf", QVorna::BDF, cut(bdf, 50), edfData},
      {"empty.bdf", QVorna::BDF, std::string(), empty},
      {"cut10.acq", QVorna::ACQ, cut(acq, 10), QStringLiteral("cannot be opened")},
      {"cut50.acq", QVorna::ACQ, cut(acq, 50), QStringLiteral("cannot be opened")},
      {"cut90.acq", QVorna::ACQ, cut(acq, 90), QStringLiteral("cannot be opened")},
      {"empty.acq", QVorna::ACQ, std::string(), empty},
      {"cut10.raw", QVorna::EGI, cut(egi, 10), egiData},
      {"cut50.raw", QVorna::EGI, cut(egi, 50), egiData},
      {"cut90.raw", QVorna::EGI, cut(egi, 90), egiData},
      {"channels.raw", QVorna::EGI, manyChannels, egiData},
      {"empty.raw", QVorna::EGI, std::string(), empty},
  };
  vornaTest::TemporaryStudy study(*window); // File > Open datafile reads it strictly
  answerFileDialogsWithChosen();
  window->setAnalysisType(QVorna::VIEWRAW, false);
  window->NewVorna(true); // as File > Open datafile leaves the window before it asks for a file
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = vornaTest::scratchFile("opening", c.name);
    vornaTest::writeBytes(path, c.bytes);
    const QString file = QString::fromStdString(path.string());
    window->setDataFormat(c.format, false);
    window->setAnalysisType(QVorna::VIEWRAW, false);
    const QString title = window->windowTitle();
    const QStringList actions = namedActionStates(*window);
    const bool openButton = window->openDataFileButton->isEnabled();
    boxes.texts.clear();
    dialogs = 0;
    chosen = file;
    EXPECT_NO_THROW(window->OnOpenDataFile());
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(file)) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(c.fault)) << boxes.texts[0].toStdString();
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(window->importSignalsDialog && window->importSignalsDialog->isVisible());
    EXPECT_EQ(dataSetCount(), 0);
    EXPECT_EQ(window->doc->importSelections.size(), 0);
    EXPECT_EQ(window->controlState, 0);
    EXPECT_EQ(window->windowTitle(), title);
    const QStringList changed = changedActionStates(actions, *window);
    EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(window->openDataFileButton->isEnabled(), openButton);
    ASSERT_TRUE(waitIdle());
  }
}

// A file whose header passes at opening but whose samples the run then cannot read (here cut
// while the import dialog was up) was never opened: the run's error stays in the log, a box names
// the file and the fault, and the window comes back as it was before the opening: no data set,
// no job, the title and every action's enabled state. The good file opened next is the one read.
TEST_F(Opening, AReadThatFailsAfterOpeningLeavesTheWindowAsItWas) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  std::filesystem::path cutting;
  std::size_t keep = 0;
  vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
    if (modal.objectName() != QLatin1String("QVornaImportSignalsDlg")) {
      modal.close();
      return;
    }
    std::filesystem::resize_file(cutting, keep);
    if (auto* ok = modal.findChild<QAbstractButton*>(QStringLiteral("okButton")))
      ok->click();
    else
      modal.close();
  });
  answerer.start();
  const std::string egi = rawEgiBytes(4, 1000);
  const std::string edf =
      vornaTest::readBytes(writeEdf("whole.edf", 1000, 0.01, 4)); // 10 s of 4 signals
  const std::string session =
      vornaTest::readBytes(contentFixture::egiSession("opening", "whole.ses", 4, 10).toStdString());
  const struct {
    const char* name;
    int format, analysis;
    std::string bytes;
    const char* fault; // part of the log's and the box's text
  } cases[] = {
      {"later.raw", QVorna::EGI, QVorna::VIEWRAW, egi,
       "the requested samples lie beyond the end of the file"},
      {"later.edf", QVorna::BDF, QVorna::VIEWRAW, edf,
       "the file ends before the requested samples"},
      {"later.ses", QVorna::EGI, QVorna::VIEWEPOCH, session,
       "bytes of trials, its header declares"},
  };
  vornaTest::TemporaryStudy study(*window);
  answerFileDialogsWithChosen();
  window->setAnalysisType(QVorna::VIEWRAW, false);
  window->NewVorna(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cutting = vornaTest::scratchFile("opening", c.name);
    vornaTest::writeBytes(cutting, c.bytes);
    keep = c.bytes.size() / 2;
    window->setDataFormat(c.format, false);
    // As the menu chooses it: the view the type shows its data in is in front before the opening.
    window->setAnalysisType(c.analysis, true);
    const QString title = window->windowTitle();
    const QStringList actions = namedActionStates(*window);
    const bool openButton = window->openDataFileButton->isEnabled();
    const int answeredBefore = answerer.answered;
    boxes.texts.clear();
    chosen = QString::fromStdString(cutting.string());
    EXPECT_NO_THROW(window->OnOpenDataFile());
    ASSERT_TRUE(waitIdle());
    QCoreApplication::processEvents();
    EXPECT_EQ(answerer.answered, answeredBefore + 1); // the import dialog came up
    EXPECT_TRUE(window->QVLog->logEdit->toPlainText().contains(QLatin1String(c.fault)))
        << window->QVLog->logEdit->toPlainText().toStdString();
    // (The import dialog may have said that no sensor configuration was found.)
    const QStringList told = boxes.texts.filter(chosen);
    ASSERT_EQ(told.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(told[0].contains(QLatin1String(c.fault))) << told[0].toStdString();
    EXPECT_EQ(dataSetCount(), 0);
    EXPECT_EQ(window->doc->importSelections.size(), 0);
    {
      QMutexLocker lock(&window->analysisJobs.mutex);
      EXPECT_TRUE(window->analysisJobs.jobs.empty());
    }
    EXPECT_EQ(window->controlState, 0);
    EXPECT_EQ(window->windowTitle().toStdString(), title.toStdString());
    const QStringList changed = changedActionStates(actions, *window);
    EXPECT_TRUE(changed.isEmpty()) << changed.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(window->openDataFileButton->isEnabled(), openButton);

    // The whole file opened next is the one its run reads.
    const std::string wholeName = std::string("whole_") + c.name;
    cutting = vornaTest::scratchFile("opening", wholeName);
    vornaTest::writeBytes(cutting, c.bytes);
    keep = c.bytes.size();
    const QString failed = chosen;
    chosen = QString::fromStdString(cutting.string());
    window->QVLog->clear();
    boxes.texts.clear();
    EXPECT_NO_THROW(window->OnOpenDataFile());
    ASSERT_TRUE(waitIdle());
    QCoreApplication::processEvents();
    const QString log = window->QVLog->logEdit->toPlainText();
    EXPECT_TRUE(log.contains(chosen)) << log.toStdString();
    EXPECT_FALSE(log.contains(failed)) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("unable to continue"))) << log.toStdString();
    EXPECT_TRUE(boxes.texts.filter(QLatin1String("cannot be")).isEmpty())
        << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dataSetCount(), 1);
    {
      QMutexLocker lock(&window->analysisJobs.mutex);
      EXPECT_EQ(window->analysisJobs.jobFiles, QStringList{chosen});
    }
    window->NewVorna(true);
  }
}

// A session file opened beside others and cut before its queued run reads it: a box names it,
// its job and data set go alone, the file queued behind it is still read, and the next opening
// reads its own file, not the cut one again.
TEST_F(Opening, ASessionFileItsRunCannotReadGoesAloneFromBesideOthers) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
    if (auto* ok = modal.findChild<QAbstractButton*>(QStringLiteral("okButton")))
      ok->click();
    else
      modal.close();
  });
  answerer.start();
  const auto session = [](const std::string& name) {
    return contentFixture::egiSession("opening", name, 4, 10);
  };
  const QString first = session("beside1.ses");
  const QString cut = session("beside2.ses");
  const QString behind = session("beside3.ses");
  const QString next = session("beside4.ses");
  vornaTest::TemporaryStudy study(*window);
  answerFileDialogsWithChosen();
  window->setDataFormat(QVorna::EGI, false);
  window->setAnalysisType(QVorna::VIEWEPOCH, false);
  window->NewVorna(true);
  // The first file's run waits for the window to answer its first task: the two opened after it
  // queue behind it, and the second is cut before its run.
  for (const QString& file : {first, cut, behind}) {
    chosen = file;
    window->OnOpenDataFile();
  }
  {
    QMutexLocker lock(&window->analysisJobs.mutex);
    ASSERT_EQ(window->analysisJobs.jobFiles, (QStringList{first, cut, behind}));
    ASSERT_EQ(window->analysisJobs.jobsStarted, 1);
  }
  std::filesystem::resize_file(cut.toStdString(), 300);
  ASSERT_TRUE(waitIdle());
  QCoreApplication::processEvents();
  // (The first file's import dialog may have said that no sensor configuration was found.)
  const QStringList told = boxes.texts.filter(QLatin1String("cannot be"));
  ASSERT_EQ(told.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(told[0].contains(cut)) << told[0].toStdString();
  EXPECT_TRUE(told[0].contains(QLatin1String("trials are whole"))) << told[0].toStdString();
  const auto expectLoaded = [&](const QStringList& files) {
    QMutexLocker lock(&window->analysisJobs.mutex);
    EXPECT_EQ(window->analysisJobs.jobFiles, files);
    EXPECT_EQ(window->analysisJobs.jobsStarted, files.size());
    ASSERT_EQ(dataSetCount(), files.size());
    for (int i = 0; i < files.size(); ++i) {
      const vornaData::vornaDataSet* ds = window->doc->dataSets[i];
      EXPECT_EQ(ds->filePath.toQString(), files[i]);
      EXPECT_FALSE(ds->avgMat.is_empty()) << files[i].toStdString();
    }
  };
  expectLoaded({first, behind});
  EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("beside3.ses")))
      << window->windowTitle().toStdString();

  window->QVLog->clear();
  boxes.texts.clear();
  chosen = next;
  window->OnOpenDataFile();
  ASSERT_TRUE(waitIdle());
  QCoreApplication::processEvents();
  const QString log = window->QVLog->logEdit->toPlainText();
  EXPECT_TRUE(log.contains(next)) << log.toStdString();
  EXPECT_FALSE(log.contains(cut)) << log.toStdString();
  EXPECT_TRUE(boxes.texts.filter(QLatin1String("cannot be")).isEmpty())
      << boxes.texts.join(QLatin1Char('|')).toStdString();
  expectLoaded({first, behind, next});
}

// EGI session files broken as copies break are refused when they are opened, before any import
// dialog, with one box that names the file and the fault: no data set and no job stay, and the
// good file opened next is the one its run reads.
TEST_F(Opening, BrokenSessionFilesAreRefusedAtOpeningAndLeaveNoJob) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  int dialogs = 0;
  vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
    ++dialogs;
    if (auto* ok = modal.findChild<QAbstractButton*>(QStringLiteral("okButton")))
      ok->click();
    else
      modal.close();
  });
  answerer.start();
  // Four channels, one category of ten trials of ten float samples: its block starts at 148.
  const QString good = contentFixture::egiSession("opening", "good.ses", 4, 10);
  const std::string whole = vornaTest::readBytes(good.toStdString());
  const std::size_t headerBytes =
      (static_cast<unsigned char>(whole[6]) << 8) | static_cast<unsigned char>(whole[7]);
  ASSERT_EQ(whole.size(), headerBytes + 10u * 4u * 10u * 4u);
  const auto patched = [&](std::size_t at, int value) {
    std::string b = whole;
    contentFixture::put16(b, at, value);
    return b;
  };
  const struct {
    const char* name;
    std::string bytes;
    const char* fault; // part of the box's text
  } cases[] = {
      {"header.ses", whole.substr(0, headerBytes), "holds 0 bytes of trials"},
      {"beyond.ses", patched(6, 30000), "lies beyond the end of the file"},
      {"points.ses", patched(148 + 84, 0), "holds 10 trials of 0 samples"},
      {"categories.ses", patched(118, 0), "holds no category"},
      {"cut33.ses", whole.substr(0, whole.size() * 33 / 100),
       "(10 trials of 4 channels): 2 trials are whole"},
  };
  vornaTest::TemporaryStudy study(*window);
  answerFileDialogsWithChosen();
  window->setDataFormat(QVorna::EGI, false);
  window->setAnalysisType(QVorna::VIEWEPOCH, false);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window->NewVorna(true);
    const auto path = vornaTest::scratchFile("opening", c.name);
    vornaTest::writeBytes(path, c.bytes);
    const QString file = QString::fromStdString(path.string());
    boxes.texts.clear();
    dialogs = 0;
    chosen = file;
    EXPECT_NO_THROW(window->OnOpenDataFile());
    ASSERT_TRUE(waitIdle());
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(file)) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QLatin1String(c.fault))) << boxes.texts[0].toStdString();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(dataSetCount(), 0);
    {
      QMutexLocker lock(&window->analysisJobs.mutex);
      EXPECT_TRUE(window->analysisJobs.jobs.empty());
    }
    EXPECT_EQ(window->controlState, 0);

    window->QVLog->clear();
    boxes.texts.clear();
    chosen = good;
    EXPECT_NO_THROW(window->OnOpenDataFile());
    ASSERT_TRUE(waitIdle());
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs, 1);
    const QString log = window->QVLog->logEdit->toPlainText();
    EXPECT_TRUE(log.contains(good)) << log.toStdString();
    EXPECT_FALSE(log.contains(file)) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("unable to continue"))) << log.toStdString();
    EXPECT_TRUE(boxes.texts.filter(file).isEmpty())
        << boxes.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(dataSetCount(), 1);
    EXPECT_FALSE(window->doc->dataSets[0]->avgMat.is_empty());
    QMutexLocker lock(&window->analysisJobs.mutex);
    EXPECT_EQ(window->analysisJobs.jobFiles, QStringList{good});
  }
}

// The big-endian revision-35 file with its short markers opens with both channels.
TEST_F(Opening, Revision35BigEndianAcqKnowledgeOpens) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const std::filesystem::path file = vornaTest::sourceDir() / "tests" / "library" / "formats" /
                                     "fixtures" / "acq_v35_bigendian_markers.acq";
  window->setDataFormat(QVorna::ACQ, false);
  window->setAnalysisType(QVorna::EDA, false);
  // EDA results have somewhere to go: under MAT files the opening ends before the import dialog.
  window->doc->studyDefinition.RESULTS_StorageType = QStringLiteral("SQL");
  window->openDataFile(QString::fromStdString(file.string()), false, true, 23);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
  ASSERT_EQ(dataSetCount(), 1);
  const vornaFileTypes::vornaSignalList& list = window->doc->dataSets[0]->signalList;
  ASSERT_EQ(list.SignalNames.size(), 2u);
  EXPECT_EQ(list.SampleCounts, (std::vector<double>{31486, 31486}));
  EXPECT_EQ(window->doc->dataSets[0]->biopacHeader->MarkerCount, 7);
}

// A header that cannot give a recording, and the good file of its format opened after it.
struct HeaderCase {
  const char* name;
  int format, analysis;
  std::string bytes;
  QString fault; // part of the box's and the log's text
  const char* good;
  std::string goodBytes;
};

// Each broken header through File > Open datafile: one box naming the file and the fault, the
// same reason once in the log ("opening refused: ..."), no import dialog, no data set. The good
// file of its format opened next is read: its import dialog comes up, and Ok gives its data set
// without a word of failure.
void refusedThenGoodRead(QVornaMain& window, QString& chosen,
                         const std::vector<HeaderCase>& cases) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QStringList imported;
  int otherModals = 0;
  vornaTest::ModalAnswerer answerer([&](QWidget& w) {
    if (w.objectName() == QStringLiteral("QVornaImportSignalsDlg")) {
      imported << window.importSignalsDialog->filePath;
      auto* ok = w.findChild<QAbstractButton*>(QStringLiteral("okButton"));
      if (ok && ok->isEnabled())
        ok->click();
      else
        vornaTest::click(window.importSignalsDialog->cancelButton);
    } else {
      ++otherModals;
      w.close();
    }
  });
  answerer.start();
  vornaTest::TemporaryStudy study(window); // File > Open datafile reads it strictly
  QVornaUi::setFileResponder(
      [&chosen](const QString&, const QString&, const QString&) { return chosen; });
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    window.NewVorna(true);
    window.setDataFormat(c.format, false);
    window.setAnalysisType(c.analysis, false);
    const auto broken = vornaTest::scratchFile("opening", c.name);
    vornaTest::writeBytes(broken, c.bytes);
    const auto good = vornaTest::scratchFile("opening", c.good);
    vornaTest::writeBytes(good, c.goodBytes);
    boxes.texts.clear();
    imported.clear();
    otherModals = 0;
    chosen = QString::fromStdString(broken.string());
    {
      vornaTest::LogCapture log;
      EXPECT_NO_THROW(window.OnOpenDataFile());
      ASSERT_TRUE(vornaTest::waitUntilIdle(window, 20000));
      ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
      // The file and the reason, whichever reader refused it: not the reader's own heading.
      EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("The file\n\n") + chosen +
                                            QStringLiteral("\n\ncannot be opened:\n\n")))
          << boxes.texts[0].toStdString();
      EXPECT_FALSE(boxes.texts[0].contains(QLatin1String("error in")))
          << boxes.texts[0].toStdString();
      EXPECT_TRUE(boxes.texts[0].contains(c.fault)) << boxes.texts[0].toStdString();
      const QStringList refused = log.lines.filter(QStringLiteral("opening refused:"));
      ASSERT_EQ(refused.size(), 1) << log.lines.join(QLatin1Char('|')).toStdString();
      EXPECT_TRUE(refused[0].contains(chosen)) << refused[0].toStdString();
      EXPECT_TRUE(refused[0].contains(c.fault.simplified())) << refused[0].toStdString();
    }
    EXPECT_TRUE(imported.isEmpty());
    EXPECT_EQ(otherModals, 0);
    EXPECT_EQ(window.doc->dataSets.size(), 0);
    EXPECT_EQ(window.doc->importSelections.size(), 0);
    EXPECT_EQ(window.controlState, 0);

    boxes.texts.clear();
    window.QVLog->clear();
    chosen = QString::fromStdString(good.string());
    EXPECT_NO_THROW(window.OnOpenDataFile());
    ASSERT_TRUE(vornaTest::waitUntilIdle(window, 20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.texts.filter(QLatin1String("cannot be")).isEmpty())
        << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(imported, QStringList{chosen});
    EXPECT_EQ(otherModals, 0);
    ASSERT_EQ(window.doc->dataSets.size(), 1);
    EXPECT_EQ(window.doc->dataSets[0]->filePath.toQString(), chosen);
    const QString log = window.QVLog->logEdit->toPlainText();
    EXPECT_FALSE(log.contains(QLatin1String("unable to continue"))) << log.toStdString();
  }
  QVornaUi::setFileResponder({});
}

// `bytes` with the field of `width` bytes at `at` set to `value`, in the given byte order.
std::string patched(std::string bytes, std::size_t at, int64_t value, int width, bool bigEndian) {
  const auto u = static_cast<uint64_t>(value);
  for (int k = 0; k < width; ++k)
    bytes[at + static_cast<std::size_t>(bigEndian ? width - 1 - k : k)] =
        static_cast<char>((u >> (8 * k)) & 0xFF);
  return bytes;
}

// Where an AcqKnowledge file keeps the fields behind its channel headers, found from its own
// header: the data types (4 bytes per channel) end where the samples start, the foreign-data
// block lies before them and the channel headers (their stated lengths) before it.
struct AcqFields {
  bool bigEndian = false;
  int foreignWidth = 2;       // the foreign-data length field: 16 bits before version 68
  std::size_t foreign = 0;    // the foreign-data length
  std::size_t firstCount = 0; // channel 1's sample count (32 bits)
  std::size_t secondSize = 0; // channel 2's sample size (16 bits)
};
AcqFields acqFields(const std::filesystem::path& file) {
  bool error = true;
  vornaIo::vornaString message;
  const vornaFileTypes::vornaBiopacHeader h =
      vornaFileTypes::ReadBiopacHeader(&error, &message, vornaIo::vornaString(file.string()));
  EXPECT_FALSE(error) << message.narrow;
  AcqFields f;
  f.bigEndian = h.ByteSwapped;
  const int fieldBytes = h.FileVersion >= 68 ? 8 : 4;
  f.foreignWidth = fieldBytes / 2;
  const int64_t types = h.DataStart - 4 * int64_t{h.ChannelCount};
  const int64_t foreign =
      types - std::max<int64_t>(0, int64_t{h.ForeignLength} - fieldBytes) - fieldBytes;
  int64_t first = foreign;
  for (const int32_t length : h.ChannelInts0)
    first -= length;
  f.foreign = static_cast<std::size_t>(foreign);
  f.firstCount = static_cast<std::size_t>(first + 88);
  f.secondSize = static_cast<std::size_t>(types + 4);
  return f;
}

// Headers that cannot give a recording (an EDF/BDF signal without samples per record or without
// a digital range, a raw EGI file without channels or rate, an AcqKnowledge file without
// channels or sample interval; EDF/BDF copies without data records or with a signal whose
// physical minimum is its maximum; AcqKnowledge copies of versions 41 and 45 whose first channel
// declares no samples, with a negative foreign-data length or a sample size of 0) are refused
// when File > Open datafile reads them: one box naming the file and the field, no import
// dialog, no data set. A good file of the format chosen next is the one read.
TEST_F(Opening, HeadersWithoutARecordingAreRefusedAndTheNextFileIsRead) {
  VORNA_REQUIRE_TESTDATA(data);
  const std::string edf = vornaTest::readBytes(data / "edf/test.edf");            // 140 signals
  const std::string bdf = vornaTest::readBytes(data / "bdf/test.bdf");            // 73 signals
  const std::string acq = vornaTest::readBytes(data / "acq/nojournal-3.8.1.acq"); // little-endian
  const std::string acq45 = vornaTest::readBytes(data / "acq/physio-3.9.1.acq");
  const std::string egi = rawEgiBytes(4, 1000);
  std::string noSamples = edf; // signal 1's samples per record
  noSamples.replace(256 + 216 * 140, 8, "0       ");
  std::string flat = bdf; // signal 4's digital minimum made its maximum
  flat.replace(256 + 120 * 73 + 3 * 8, 8, "8388607 ");
  std::string noChannels = egi;
  noChannels.replace(22, 2, std::string(2, '\0'));
  std::string noRate = egi;
  noRate.replace(20, 2, std::string(2, '\0'));
  std::string acqNoChannels = acq;
  acqNoChannels.replace(10, 2, std::string(2, '\0'));
  std::string acqNoInterval = acq; // the sample interval, a double at 16
  const double nan = std::nan("");
  acqNoInterval.replace(16, 8, std::string(reinterpret_cast<const char*>(&nan), 8));
  const auto noRecords = [](std::string bytes) { return bytes.replace(236, 8, "0       "); };
  std::string edfFlatPhysical = edf; // signal 4's physical maximum made its minimum (0)
  edfFlatPhysical.replace(256 + 112 * 140 + 3 * 8, 8, "0       ");
  std::string bdfFlatPhysical = bdf; // the same in the BDF (-262144)
  bdfFlatPhysical.replace(256 + 112 * 73 + 3 * 8, 8, "-262144 ");
  const AcqFields v41 = acqFields(data / "acq/nojournal-3.8.1.acq");
  const AcqFields v45 = acqFields(data / "acq/physio-3.9.1.acq");
  const QString acqRefusal = QStringLiteral("cannot be opened:\n\n");
  const QString noSamplesOfFirst =
      acqRefusal + QStringLiteral("a channel's sample count is 0 while the other channels hold "
                                  "samples!");
  const int raw = QVorna::VIEWRAW;
  const std::vector<HeaderCase> cases = {
      {"nosamples.edf", QVorna::BDF, raw, noSamples,
       QStringLiteral("signal 1 \"A1\" has 0 samples in a data record: it has no sampling rate."),
       "good.edf", edf},
      {"flat.bdf", QVorna::BDF, raw, flat,
       QStringLiteral("signal 4 \"F1\" has the same digital minimum and maximum (8388607): its "
                      "samples cannot be scaled."),
       "good.bdf", bdf},
      {"nochannels.raw", QVorna::EGI, raw, noChannels,
       QStringLiteral("the header declares no channels."), "good.raw", egi},
      {"norate.raw", QVorna::EGI, raw, noRate,
       QStringLiteral("the sampling rate 0 Hz is not above zero."), "good.raw", egi},
      {"nochannels.acq", QVorna::ACQ, raw, acqNoChannels,
       acqRefusal + QStringLiteral("the header declares no channels!"), "good.acq", acq},
      {"nointerval.acq", QVorna::ACQ, raw, acqNoInterval,
       acqRefusal + QStringLiteral(
                        "the header's sample interval is not a number of milliseconds above zero!"),
       "good.acq", acq},
      {"norecords.edf", QVorna::BDF, raw, noRecords(edf),
       QStringLiteral("the number of data records is 0: the file holds no recording."), "good.edf",
       edf},
      {"norecords.bdf", QVorna::BDF, raw, noRecords(bdf),
       QStringLiteral("the number of data records is 0: the file holds no recording."), "good.bdf",
       bdf},
      {"flatphysical.edf", QVorna::BDF, raw, edfFlatPhysical,
       QStringLiteral("signal 4 \"A4\" has the same physical minimum and maximum (0): its samples "
                      "cannot be scaled."),
       "good.edf", edf},
      {"flatphysical.bdf", QVorna::BDF, raw, bdfFlatPhysical,
       QStringLiteral("signal 4 \"F1\" has the same physical minimum and maximum (-262144)"),
       "good.bdf", bdf},
      {"firstempty41.acq", QVorna::ACQ, raw, patched(acq, v41.firstCount, 0, 4, v41.bigEndian),
       noSamplesOfFirst, "good.acq", acq},
      {"firstempty45.acq", QVorna::ACQ, raw, patched(acq45, v45.firstCount, 0, 4, v45.bigEndian),
       noSamplesOfFirst, "good45.acq", acq45},
      {"foreign.acq", QVorna::ACQ, raw,
       patched(acq, v41.foreign, -6, v41.foreignWidth, v41.bigEndian),
       acqRefusal + QStringLiteral("the foreign data length is negative!"), "good.acq", acq},
      {"samplesize.acq", QVorna::ACQ, raw, patched(acq, v41.secondSize, 0, 2, v41.bigEndian),
       acqRefusal + QStringLiteral("a channel's sample size does not fit its data type"),
       "good.acq", acq},
  };
  refusedThenGoodRead(*window, chosen, cases);
}

// Header fields that are no values, in copies of the real recordings: EDF and BDF whose physical
// minimum, digital maximum, record count or record duration is no number, an EDF whose start
// date is no date, a raw EGI file without samples, EDF and BDF whose signal count the header
// length does not hold, a 4.1 AcqKnowledge file whose first channel header states 100 bytes and
// a 3.8 one whose first channel header states -8 or whose graph header states 8. Each was read
// as 0, as a made-up start, reached the import dialog, was read, or was refused naming another
// field; each is refused with one box naming the file and
// the field, no import dialog, and the good file opened next is read.
TEST_F(Opening, HeaderFieldsThatAreNoValuesAreRefusedNamingThemAndTheNextFileIsRead) {
  VORNA_REQUIRE_TESTDATA(data);
  const std::string edf = vornaTest::readBytes(data / "edf/test.edf"); // 140 signals
  const std::string bdf = vornaTest::readBytes(data / "bdf/test.bdf"); // 73 signals
  const std::string acq41 = vornaTest::readBytes(data / "acq/physio-4.1.0.acq");
  const std::string acq38 = vornaTest::readBytes(data / "acq/nojournal-3.8.1.acq");
  const AcqFields v38 = acqFields(data / "acq/nojournal-3.8.1.acq");
  const std::string egi = rawEgiBytes(4, 1000);
  // `bytes` with the text field of `width` at `at` set to `text`, padded with blanks.
  const auto field = [](std::string bytes, std::size_t at, std::size_t width, std::string text) {
    text.resize(width, ' ');
    return bytes.replace(at, width, text);
  };
  // Signal i's entry of the per-signal field that starts `before` bytes per signal in.
  const auto signalField = [](std::size_t ns, std::size_t before, std::size_t i) {
    return 256 + before * ns + i * 8;
  };
  const AcqFields v41 = acqFields(data / "acq/physio-4.1.0.acq");
  const std::size_t channelLength = v41.firstCount - 88; // channel 1's stated length, 32 bits
  const int raw = QVorna::VIEWRAW;
  const std::vector<HeaderCase> cases = {
      {"physicalmin.edf", QVorna::BDF, raw, field(edf, signalField(140, 104, 0), 8, "abc"),
       QStringLiteral("signal 1 \"A1\": the physical minimum \"abc\" is not a number."), "good.edf",
       edf},
      {"physicalmin.bdf", QVorna::BDF, raw, field(bdf, signalField(73, 104, 3), 8, "-x"),
       QStringLiteral("signal 4 \"F1\": the physical minimum \"-x\" is not a number."), "good.bdf",
       bdf},
      {"digitalmax.edf", QVorna::BDF, raw, field(edf, signalField(140, 128, 5), 8, "max"),
       QStringLiteral("signal 6 \"A6\": the digital maximum \"max\" is not a number."), "good.edf",
       edf},
      {"digitalmax.bdf", QVorna::BDF, raw, field(bdf, signalField(73, 128, 72), 8, "8388607x"),
       QStringLiteral("signal 73 \"Status\": the digital maximum \"8388607x\" is not a number."),
       "good.bdf", bdf},
      {"records.edf", QVorna::BDF, raw, field(edf, 236, 8, "six"),
       QStringLiteral("the number of data records \"six\" is not a whole number."), "good.edf",
       edf},
      {"records.bdf", QVorna::BDF, raw, field(bdf, 236, 8, "1x"),
       QStringLiteral("the number of data records \"1x\" is not a whole number."), "good.bdf", bdf},
      {"duration.edf", QVorna::BDF, raw, field(edf, 244, 8, "one"),
       QStringLiteral("the duration of a data record \"one\" is not a number of seconds greater "
                      "than zero."),
       "good.edf", edf},
      {"duration.bdf", QVorna::BDF, raw, field(bdf, 244, 8, "1 s"),
       QStringLiteral("the duration of a data record \"1 s\""), "good.bdf", bdf},
      {"startdate.edf", QVorna::BDF, raw, field(edf, 168, 8, "3x.1?.zz"),
       QStringLiteral("invalid start date \"3x.1?.zz\": not a date dd.mm.yy."), "good.edf", edf},
      {"nosamples.raw", QVorna::EGI, raw, field(egi, 30, 4, std::string(4, '\0')),
       QStringLiteral("the sample count is 0: the file holds no recording."), "good.raw", egi},
      {"channelheader.acq", QVorna::ACQ, raw, patched(acq41, channelLength, 100, 4, v41.bigEndian),
       QStringLiteral("channel 1's header length 100 is not one its header can have (at least "
                      "262 bytes)!"),
       "good.acq", acq41},
      // A signal count the header length does not hold: its signal fields were read from the
      // data records and refused as a physical minimum of control bytes.
      {"signalcount.edf", QVorna::BDF, raw, field(edf, 252, 4, "200"),
       QStringLiteral("the number of signals 200 needs a header of 51456 bytes, but the header "
                      "length field says 36096 bytes (the file has 896256): the signal fields "
                      "cannot be read."),
       "good.edf", edf},
      {"signalcount.bdf", QVorna::BDF, raw, field(bdf, 252, 4, "100"),
       QStringLiteral("the number of signals 100 needs a header of 25856 bytes, but the header "
                      "length field says 18944 bytes (the file has 467456): the signal fields "
                      "cannot be read."),
       "good.bdf", bdf},
      // Lengths no header of a 3.8 file has, which it opened with.
      {"channelheader38.acq", QVorna::ACQ, raw,
       patched(acq38, v38.firstCount - 88, -8, 4, v38.bigEndian),
       QStringLiteral("channel 1's header length -8 is not one its header can have (at least 254 "
                      "bytes)!"),
       "good.acq", acq38},
      {"graphheader38.acq", QVorna::ACQ, raw, patched(acq38, 6, 8, 4, v38.bigEndian),
       QStringLiteral("the graph header length 8 is not one its header can have (at least 1944 "
                      "bytes)!"),
       "good.acq", acq38},
  };
  refusedThenGoodRead(*window, chosen, cases);
}

// The same for headers built here, without the recordings: an EDF without data records or with
// a signal whose physical range is empty; EGI sessions of 8 channels without channels, with a
// trial count of -3, a gain of 0 or a sampling rate of 0; AcqKnowledge files of version 45
// whose first channel declares no samples, with a negative foreign-data length or a sample size
// of 0.
TEST_F(Opening, BuiltHeadersWithoutARecordingAreRefusedAndTheNextFileIsRead) {
  const std::string edf = vornaTest::readBytes(writeEdf("built.edf", 1000, 0.01, 4));
  std::string flatEdf = edf; // signal 2's physical maximum made its minimum
  flatEdf.replace(256 + 112 * 4 + 1 * 8, 8, "-100    ");
  const std::string session =
      vornaTest::readBytes(contentFixture::egiSession("opening", "built.ses", 8, 10).toStdString());
  // One category: its block lies behind the 8 channels' zeros and gains.
  const std::size_t block = 130 + 2 + 4 * 8;
  const auto sessionWith = [&](std::size_t at, int value) {
    std::string b = session;
    contentFixture::put16(b, at, value);
    return b;
  };
  const std::filesystem::path acqFile = vornaTest::sourceDir() / "tests" / "library" / "formats" /
                                        "fixtures" / "acq_v45_variable.acq";
  const std::string acq = vornaTest::readBytes(acqFile);
  const AcqFields v45 = acqFields(acqFile);
  const QString acqRefusal = QStringLiteral("cannot be opened:\n\n");
  const int raw = QVorna::VIEWRAW;
  const int epochs = QVorna::VIEWEPOCH;
  const std::vector<HeaderCase> cases = {
      {"norecords.edf", QVorna::BDF, raw, vornaTest::readBytes(writeEdf("none.edf", 0, 0.01, 4)),
       QStringLiteral("the number of data records is 0: the file holds no recording."), "good.edf",
       edf},
      {"flatphysical.edf", QVorna::BDF, raw, flatEdf,
       QStringLiteral("signal 2 \"Pulse2\" has the same physical minimum and maximum (-100)"),
       "good.edf", edf},
      {"nochannels.ses", QVorna::EGI, epochs, sessionWith(120, 0),
       QStringLiteral("the channel count is 0: the header declares no channels."), "good.ses",
       session},
      {"trials.ses", QVorna::EGI, epochs, sessionWith(block + 82, -3),
       QStringLiteral("category 1 declares -3 trials: a trial count cannot be negative."),
       "good.ses", session},
      {"gain.ses", QVorna::EGI, epochs, sessionWith(132 + 16 + 2 * 2, 0),
       QStringLiteral("channel 3 has the gain 0: its samples cannot be scaled."), "good.ses",
       session},
      {"rate.ses", QVorna::EGI, epochs, sessionWith(block + 86, 0),
       QStringLiteral("category 1 has the sampling rate 0 Hz: its trials have no time axis."),
       "good.ses", session},
      {"firstempty.acq", QVorna::ACQ, raw, patched(acq, v45.firstCount, 0, 4, v45.bigEndian),
       acqRefusal +
           QStringLiteral("a channel's sample count is 0 while the other channels hold samples!"),
       "good.acq", acq},
      {"foreign.acq", QVorna::ACQ, raw,
       patched(acq, v45.foreign, -6, v45.foreignWidth, v45.bigEndian),
       acqRefusal + QStringLiteral("the foreign data length is negative!"), "good.acq", acq},
      {"samplesize.acq", QVorna::ACQ, raw, patched(acq, v45.secondSize, 0, 2, v45.bigEndian),
       acqRefusal + QStringLiteral("a channel's sample size does not fit its data type (8 bytes "
                                   "for doubles, 2 for 16-bit integers)!"),
       "good.acq", acq},
  };
  refusedThenGoodRead(*window, chosen, cases);
}

} // namespace

namespace {

// Three EDF signals of which the first and the third carry one label, each of its own ramp
// (physical value = digital / 327.67 µV), as File > Open datafile opens them into the graphics
// view: every trace holds its own signal's samples and unit, the signal box and the axes tell the
// two labels apart by number, and a press on the third axes selects the third trace, whose samples
// the readout then shows.
TEST_F(Opening, SignalsWithOneLabelEachShowTheirOwnSamples) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const auto answerer = importWithOk();
  // 100 Hz, 10 s.
  const edfFixture::File file =
      edfFixture::threeRampSignals({"EEG F1-Ref", "EEG F2-Ref", "EEG F1-Ref"}, {"uV", "uV", "mV"});
  const auto path = vornaTest::scratchFile("opening", "duplicate_channel_labels.edf");
  vornaTest::writeBytes(path, edfFixture::image(file));
  vornaTest::TemporaryStudy study(*window);
  answerFileDialogsWithChosen();
  window->setDataFormat(QVorna::BDF, false);
  window->setAnalysisType(QVorna::VIEWRAW, false);
  chosen = QString::fromStdString(path.string());
  window->OnOpenDataFile();
  ASSERT_TRUE(waitIdle());
  ASSERT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
  ASSERT_EQ(dataSetCount(), 1);
  const auto& traces = window->doc->dataSets[0]->dataTraces;
  ASSERT_EQ(traces.size(), 3u);
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    ASSERT_EQ(traces[size_t(c)]->Data.n_elem, 1000u);
    for (const arma::uword s : {arma::uword(0), arma::uword(60), arma::uword(805)})
      EXPECT_NEAR(traces[size_t(c)]->Data(s), file.signals[size_t(c)].digital[s] * 100.0 / 32767.0,
                  1e-9)
          << s;
    EXPECT_EQ(traces[size_t(c)]->Unit.narrow, file.signals[size_t(c)].dimension);
  }
  EXPECT_EQ(signalBoxEntries(), (QStringList{"EEG F1-Ref (1)", "EEG F2-Ref", "EEG F1-Ref (3)"}));
  QComboBox* box = properties()->activeSignalCombo;
  ASSERT_TRUE(box);
  QVornaMainWindow::QVornaGraphicsView& view = *window->graphicsView;
  ASSERT_EQ(window->doc->graphicsAxesSettings.size(), 3);
  QVornaPlot::GraphicsSignalSource source;
  ASSERT_TRUE(window->doc->graphicsAxesSettings[2]->source(source));
  EXPECT_EQ(source.name, QStringLiteral("EEG F1-Ref (3)"));
  EXPECT_EQ(source.values, &traces[2]->Data);
  window->resize(1280, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QCoreApplication::processEvents();
  for (const int pressed : {2, 1, 2, 0}) {
    SCOPED_TRACE(pressed);
    const QPoint at =
        view.mapFromScene(window->doc->graphicsAxesSettings[pressed]->plotRect.center());
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(view.currentSignalIndex, pressed);
    EXPECT_EQ(box->currentIndex(), pressed);
    EXPECT_EQ(properties()->activeSignalPosition(), pressed);
  }
}

// Copies of the built AcqKnowledge, Vitaport and g.tec files in which a channel takes the label
// of another ("RSP" made "ECG", "RSP" made "EKG", "Trig" made "Fz"), as File > Open datafile
// opens them into the graphics view: each trace holds its own channel's samples, as the file
// before the change gave them under their own label, with its own unit where the header keeps
// one, and the signal box tells the two labels apart by number.
TEST_F(Opening, ChannelsOfOneLabelInAcqVitaportAndGTecFilesEachShowTheirOwnSamples) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const auto answerer = importWithOk();
  const struct {
    int format;
    const char* fixture;
    const char *from, *to;
    QStringList entries; // the signal box
    QStringList units;
  } cases[] = {
      {QVorna::ACQ,
       "acq_v45_variable.acq",
       "RSP",
       "ECG",
       {"EDA", "ECG (2)", "ECG (3)"},
       {"microsiemens", "mV", "Volts"}},
      {QVorna::VPD,
       "vitaport_v6.vpd",
       "RSP   ",
       "EKG   ",
       {"EKG (1)", "EKG (2)"},
       {"unit", "unit"}},
      {QVorna::GTEC,
       "gtec_events.hdf5",
       "<ChannelName>Trig<",
       "<ChannelName>Fz  <",
       {"Cz", "Fz   (2)", "Fz   (3)"},
       {"mV", "mV", "mV"}},
  };
  vornaTest::TemporaryStudy study(*window);
  answerFileDialogsWithChosen();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::filesystem::path original =
        vornaTest::sourceDir() / "tests" / "library" / "formats" / "fixtures" / c.fixture;
    const auto path = vornaTest::relabelledCopy(original, "opening", c.from, c.to);
    window->NewVorna(true);
    window->setDataFormat(c.format, false);
    window->setAnalysisType(QVorna::VIEWRAW, false);
    boxes.texts.clear();
    chosen = QString::fromStdString(path.string());
    window->OnOpenDataFile();
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(dataSetCount(), 1);
    const vornaData::vornaDataSet& ds = *window->doc->dataSets[0];
    const auto& traces = ds.dataTraces;
    ASSERT_EQ(traces.size(), size_t(c.units.size()));
    for (int k = 0; k < c.units.size(); ++k) {
      SCOPED_TRACE(k);
      // The import section is the recording's length, that of its first channel: a channel
      // sampled at a lower rate may hold samples beyond it.
      const arma::Col<double> want = vornaTest::channelByItsLabel(original, k);
      const arma::Col<double>& got = traces[size_t(k)]->Data;
      ASSERT_GT(got.n_elem, 0u);
      ASSERT_LE(got.n_elem, want.n_elem);
      EXPECT_TRUE(arma::approx_equal(got, want.head(got.n_elem), "absdiff", 1e-12));
      EXPECT_EQ(traces[size_t(k)]->Unit.toQString(), c.units[k]);
    }
    EXPECT_EQ(signalBoxEntries(), c.entries);
  }
}

} // namespace

namespace {

// A 5-channel average and an 8-channel session file with no sensor configuration beside them
// open through File > Open datafile as raw recordings do: no box, the import dialog offers every
// signal and takes Ok, each signal becomes a trace (numbered where nothing names it), and the
// 2D view draws a panel of its own for each, in a grid (no position would place them on a
// head).
TEST_F(Opening, FilesWithoutASensorConfigurationOpenAndDrawTheirTraces) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QStringList offered;
  int otherModals = 0;
  vornaTest::ModalAnswerer answerer([&](QWidget& w) {
    if (w.objectName() != QStringLiteral("QVornaImportSignalsDlg")) {
      ++otherModals;
      w.close();
      return;
    }
    QVornaDialogs::QVornaImportSignalsDialog& dialog = *window->importSignalsDialog;
    offered << dialog.selectSignalsLabel->text();
    vornaTest::click(dialog.okButton->isEnabled() ? dialog.okButton : dialog.cancelButton);
  });
  answerer.start();
  vornaTest::TemporaryStudy study(*window);
  answerFileDialogsWithChosen();
  constexpr int kAverageChannels = 5, kAveragePoints = 100;
  arma::Mat<double> averaged(kAverageChannels, kAveragePoints);
  for (arma::uword c = 0; c < averaged.n_rows; ++c)
    for (arma::uword s = 0; s < averaged.n_cols; ++s)
      averaged(c, s) = 10.0 * double(c) + 0.1 * double(s) * double(c + 1);
  const std::string average = vornaTest::scratchFile("unconfigured", "s01.at").string();
  ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(average), averaged,
                                               kAverageChannels, kAveragePoints, {}, {}, 250.0f, {},
                                               {}, 1, 0, 20, 0, -1, -1, 0, {})
                  .narrow.empty());
  const struct {
    int format, analysis;
    QString file;
    int channels;
    const char* offer; // part of the dialog's count line
  } cases[] = {
      {QVorna::DRIMS, QVorna::VIEWAVERAGE, QString::fromStdString(average), kAverageChannels,
       "(5 signals to display)"},
      {QVorna::EGI, QVorna::VIEWEPOCH, contentFixture::egiSession("unconfigured", "s02.SES", 8), 8,
       ""},
  };
  window->resize(1280, 800);
  window->eegViewContainer->resize(1200, 800);
  window->eegViewContainer->show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    window->NewVorna(true);
    window->setDataFormat(c.format, false);
    window->setAnalysisType(c.analysis, false);
    boxes.texts.clear();
    offered.clear();
    chosen = c.file;
    window->OnOpenDataFile();
    ASSERT_TRUE(waitIdle());
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(otherModals, 0);
    ASSERT_EQ(offered.size(), 1);
    EXPECT_TRUE(offered[0].contains(QLatin1String(c.offer))) << offered[0].toStdString();
    ASSERT_EQ(dataSetCount(), 1);
    const auto& traces = window->doc->dataSets[0]->dataTraces;
    ASSERT_EQ(traces.size(), size_t(c.channels));
    for (int k = 0; k < c.channels; ++k)
      EXPECT_EQ(traces[size_t(k)]->Name.toQString(), QStringLiteral("Signal %1").arg(k + 1));
    if (c.format == QVorna::DRIMS) {
      for (arma::uword k = 0; k < averaged.n_rows; ++k)
        EXPECT_NEAR(arma::abs(traces[k]->Data - averaged.row(k).t()).max(), 0.0, 1e-4) << k;
    }

    QVornaMainWindow::QVornaEEGView& view = *window->eegView;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.resizeTimer->isActive(); }, 10000));
    view.paintRecord.clear();
    view.refreshPixmap(nullptr, false);
    EXPECT_EQ(view.paintRecord.plots.size(), c.channels);
    ASSERT_EQ(view.channelAxes.size(), c.channels);
    for (int k = 0; k < c.channels; ++k) {
      SCOPED_TRACE(k);
      const QRectF panel = view.channelAxes[k].plotRect;
      EXPECT_TRUE(std::isfinite(panel.x()) && std::isfinite(panel.y()) && !panel.isEmpty());
      for (int j = 0; j < k; ++j)
        EXPECT_FALSE(panel.intersects(view.channelAxes[j].plotRect)) << j;
    }
    EXPECT_TRUE(window->isActionChecked(QStringLiteral("AxesArrTiled")));
  }
}

} // namespace

namespace {

// The sensor configuration rule as a user meets it, for EDF and for BDF (with its "Status"
// channel), in the ERP/ERF analysis and in the raw view: a recording opened without a
// configuration, then again once one lies beside it under its name, takes it (its sensors, the
// box naming it, OK); one beside it that cannot be read is named with the reason, not passed
// off as "none could be found", and its name does not stand in the box as if it were used.
TEST_F(Opening, AConfigurationBesideTheRecordingIsTakenOrItsReadFailureNamedInEveryFormat) {
  const std::string header = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
  const std::string three = "EEG\tFz\tYes\t1\t0\t10\t45\t1\nEEG\tCz\tYes\t1\t0\t20\t45\t1\n"
                            "EEG\tPz\tYes\t1\t0\t30\t45\t1\n";
  const std::string broken = "EEG\tFz\tYes\t1\t0\t10\t45\t1\nEEG\tCz\tYes\t1\t0\t20\t45\n";
  enum Kind { Edf, Bdf, GTec };
  const struct {
    Kind kind;
    int analysis;
    const char* what;
  } cases[] = {{Edf, QVorna::ERPERF, "EDF, ERP/ERF"},
               {Edf, QVorna::VIEWRAW, "EDF, raw view"},
               {Bdf, QVorna::ERPERF, "BDF, ERP/ERF"},
               {Bdf, QVorna::VIEWRAW, "BDF, raw view"},
               {GTec, QVorna::VIEWRAW, "g.tec, raw view"}};
  for (const auto& c : cases) {
    const bool view = c.analysis == QVorna::VIEWRAW;
    SCOPED_TRACE(c.what);
    window = vornaTest::mainWindow();
    window->setDataFormat(c.kind == GTec ? QVorna::GTEC : QVorna::BDF, false);
    window->setAnalysisType(c.analysis, false);
    vornaTest::TemporaryStudy study(*window);
    const std::string folder = std::string("beside") + std::to_string(c.kind) + (view ? "v" : "e");
    const char* names[] = {"s01.edf", "s01.bdf", "s01.hdf5"};
    const auto recording = vornaTest::scratchFile(folder, names[c.kind]);
    if (c.kind == GTec) { // three channels
      std::filesystem::copy_file(vornaTest::sourceDir() /
                                     "tests/library/formats/fixtures/gtec_events.hdf5",
                                 recording, std::filesystem::copy_options::overwrite_existing);
    } else {
      const edfFixture::File file = c.kind == Bdf
                                        ? edfFixture::threeRampSignalsWithStatus({"Fz", "Cz", "Pz"})
                                        : edfFixture::threeRampSignals({"Fz", "Cz", "Pz"});
      vornaTest::writeBytes(recording, edfFixture::image(file));
    }
    const auto config = vornaTest::scratchFile(folder, "s01.qvcfg");
    std::filesystem::remove(config);
    const QString configPath = QString::fromStdString(config.string());
    struct Shown {
      QString label, box;
      QStringList usages;
      bool ok = false;
    };
    const auto open = [&] {
      Shown shown;
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      vornaTest::ModalAnswerer answerer([&](QWidget& w) {
        if (w.objectName() == QStringLiteral("QVornaImportSignalsDlg")) {
          const QVornaDialogs::QVornaImportSignalsDialog& d = *window->importSignalsDialog;
          shown.label = d.selectSignalsLabel->text();
          shown.box = d.lineEditSensorConfiguration->text();
          shown.ok = d.okButton->isEnabled();
          for (int r = 0; r < d.model()->rowCount(); ++r)
            shown.usages << d.model()->index(r, 2).data().toString();
        }
        w.close(); // Cancel: the next opening starts afresh
      });
      answerer.start();
      window->openDataFile(QString::fromStdString(recording.string()), true, true, 23);
      EXPECT_TRUE(waitIdle());
      return std::make_pair(shown, boxes.texts);
    };
    const QString none = QStringLiteral("No appropriate sensor configuration file");
    // Without a configuration: the analysis cannot place a sensor, the view shows the file.
    auto [first, firstBoxes] = open();
    EXPECT_EQ(first.ok, view);
    EXPECT_EQ(firstBoxes.size(), view ? 0 : 1);
    if (!view) {
      EXPECT_TRUE(firstBoxes.value(0).startsWith(none)) << firstBoxes.value(0).toStdString();
      EXPECT_EQ(first.usages, QStringList(3, QStringLiteral("ignore")));
    }
    // Put beside it, under its name, and opened again.
    std::ofstream(config) << header << three;
    auto [taken, takenBoxes] = open();
    EXPECT_TRUE(takenBoxes.isEmpty()) << takenBoxes.join(u'|').toStdString();
    EXPECT_EQ(taken.box, configPath);
    EXPECT_TRUE(taken.ok);
    if (!view) {
      EXPECT_EQ(taken.label, QStringLiteral("Select signals and signal usage: (3 signals to "
                                            "analyze)"));
      EXPECT_EQ(taken.usages, QStringList(3, QStringLiteral("eeg")));
    }
    // One that cannot be read.
    std::ofstream(config) << header << broken;
    auto [unread, unreadBoxes] = open();
    ASSERT_EQ(unreadBoxes.size(), 1);
    EXPECT_FALSE(unreadBoxes[0].startsWith(none));
    EXPECT_TRUE(unreadBoxes[0].contains(configPath)) << unreadBoxes[0].toStdString();
    EXPECT_TRUE(unreadBoxes[0].contains(QStringLiteral("could not be read")));
    EXPECT_TRUE(unreadBoxes[0].contains(QStringLiteral("line 3"))) << unreadBoxes[0].toStdString();
    // In the user's words: the reason without the reader's heading.
    EXPECT_FALSE(unreadBoxes[0].contains(QStringLiteral("ReadQVConfig")))
        << unreadBoxes[0].toStdString();
    EXPECT_EQ(unread.box, QString());
    EXPECT_EQ(unread.ok, view);
  }
}

} // namespace

namespace {

// ERP/ERF on a recording no configuration fits, opened as a user does: the refusal, then the
// import dialog, where the configuration chosen with "browse" leads on; the run takes it.
TEST_F(Opening, AConfigurationChosenInTheImportDialogLeadsOnWhenNoneFits) {
  window->setAnalysisType(QVorna::ERPERF, false);
  vornaTest::TemporaryStudy study(*window);
  const auto recording = vornaTest::scratchFile("nonefits", "s01.edf");
  vornaTest::writeBytes(recording,
                        edfFixture::image(edfFixture::threeRampSignals({"Fz", "Cz", "Pz"})));
  const auto config = vornaTest::scratchFile("nonefitschosen", "chosen.qvcfg");
  std::ofstream(config) << "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n"
                           "EEG\tFz\tYes\t1\t0\t10\t45\t1\nEEG\tCz\tYes\t1\t0\t20\t45\t1\n"
                           "EEG\tPz\tYes\t1\t0\t30\t45\t1\n";
  chosen = QString::fromStdString(config.string());
  answerFileDialogsWithChosen();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QString label;
  bool okBefore = true;
  bool okAfter = false;
  vornaTest::ModalAnswerer answerer([&](QWidget& w) {
    if (w.objectName() != QStringLiteral("QVornaImportSignalsDlg")) {
      w.close(); // the run's own questions: ended there
      return;
    }
    QVornaDialogs::QVornaImportSignalsDialog& d = *window->importSignalsDialog;
    okBefore = d.okButton->isEnabled();
    d.pushButtonSensorConfiguration->click();
    label = d.selectSignalsLabel->text();
    okAfter = d.okButton->isEnabled();
    (okAfter ? d.okButton : d.cancelButton)->click();
  });
  answerer.start();
  window->openDataFile(QString::fromStdString(recording.string()), true, true, 23);
  ASSERT_TRUE(waitIdle());
  ASSERT_FALSE(boxes.texts.isEmpty());
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("No appropriate sensor configuration")));
  EXPECT_FALSE(okBefore);
  EXPECT_TRUE(okAfter);
  EXPECT_EQ(label, QStringLiteral("Select signals and signal usage: (3 signals to analyze)"));
  EXPECT_EQ(window->doc->sensorConfig.NSensors, 3);
  EXPECT_EQ(window->doc->sensorConfig.SourceFilePath.toQString(), chosen);
}

} // namespace

namespace {

// The configuration chosen with "browse" is what the user wants for recordings of that kind:
// the next opening of one proposes it, with no refusal first.
TEST_F(Opening, AConfigurationChosenInTheImportDialogIsProposedOnTheNextOpening) {
  window->setAnalysisType(QVorna::ERPERF, false);
  vornaTest::TemporaryStudy study(*window);
  const auto recording = [](const char* name, const std::vector<std::string>& labels) {
    const auto path = vornaTest::scratchFile("chosenagain", name);
    vornaTest::writeBytes(path, edfFixture::image(edfFixture::threeRampSignals(labels)));
    return QString::fromStdString(path.string());
  };
  const QString first = recording("s01.edf", {"Fz", "Cz", "Pz"});
  const QString second = recording("s02.edf", {"Fz", "Cz", "Pz"});
  const auto config = vornaTest::scratchFile("chosenagainconfig", "chosen.qvcfg");
  std::ofstream(config) << "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n"
                           "EEG\tFz\tYes\t1\t0\t10\t45\t1\nEEG\tCz\tYes\t1\t0\t20\t45\t1\n"
                           "EEG\tPz\tYes\t1\t0\t30\t45\t1\n";
  chosen = QString::fromStdString(config.string());
  answerFileDialogsWithChosen();
  bool browse = true;
  QString proposed;
  vornaTest::ModalAnswerer answerer([&](QWidget& w) {
    if (w.objectName() != QStringLiteral("QVornaImportSignalsDlg")) {
      w.close(); // the run's own questions: ended there
      return;
    }
    QVornaDialogs::QVornaImportSignalsDialog& d = *window->importSignalsDialog;
    proposed = d.lineEditSensorConfiguration->text();
    if (browse)
      d.pushButtonSensorConfiguration->click();
    (d.okButton->isEnabled() ? d.okButton : d.cancelButton)->click();
  });
  answerer.start();
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->openDataFile(first, true, true, 23);
    ASSERT_TRUE(waitIdle());
    ASSERT_FALSE(boxes.texts.isEmpty());
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("No appropriate sensor configuration")));
  }
  ASSERT_EQ(window->doc->sensorConfig.SourceFilePath.toQString(), chosen);
  browse = false;
  window->NewVorna(true);
  proposed.clear();
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->openDataFile(second, true, true, 23);
    ASSERT_TRUE(waitIdle());
    for (const QString& text : boxes.texts)
      EXPECT_FALSE(text.startsWith(QStringLiteral("No appropriate"))) << text.toStdString();
  }
  EXPECT_EQ(proposed, chosen);
  EXPECT_EQ(window->doc->sensorConfig.NSensors, 3);
  EXPECT_EQ(window->doc->sensorConfig.SourceFilePath.toQString(), chosen);
}

} // namespace
