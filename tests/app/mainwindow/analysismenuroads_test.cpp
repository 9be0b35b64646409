// Roads of the Analysis menu's view analyses, and of the analyses without an engine, from an
// empty workspace as a user takes them: the data format and the analysis chosen with their
// actions as the Settings menu triggers them, File > Open datafile through its action (the file
// chooser answered with the file, the import dialog taking what it offers), then the controls
// the next step needs and the values shown, compared with the file's own. The analyses the
// program leaves out are refused at opening, and the workspace goes on.
// Roads of these analyses that other tests take: averages with a sensor configuration through
// File > Open datafile and the readings of their views (viewreadings_test.cpp), VIEW RAW on
// AcqKnowledge, Vitaport and g.tec files (Opening.ChannelsOfOneLabelInAcqVitaportAndGTecFiles...),
// the real BDF recording from the command line (StartUp.InProcessWithARecording...).
#include "builtacq.h"
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "filecontentfixtures.h"
#include "matfile.h"
#include "statusrecording.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornatrialselect.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/biopacheader.h"
#include "formats/drimsaverage.h"
#include "formats/egissessionfile.h"
#include "formats/waveletfile.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using QVornaMainWindow::QVornaMain;

const QString kNotSupported =
    QStringLiteral("The selected dataformat and analysis settings are not (yet) supported!");

// Values stored as single-precision floats, compared at their precision.
testing::AssertionResult sameFloats(const arma::Mat<double>& shown, const arma::Mat<double>& file) {
  return vornaTest::allClose(shown, file, vornaTest::relAboveOne(1e-6));
}

// The rows of a data set's traces (each trace's samples one row), as the views draw them.
arma::Mat<double> traceRows(const vornaData::vornaDataSet& ds) {
  arma::Mat<double> rows;
  for (const vornaData::vornaDataTrace* trace : ds.dataTraces)
    rows = arma::join_cols(rows, trace->Data.t());
  return rows;
}

// Channels x points of a generated epoch: a ramp of its own per file, channel and trial, so that
// no value is another file's, channel's or trial's.
double epochValue(int file, int trial, int channel, int point) {
  return 10.0 * file + 3.0 * trial + channel - 0.01 * point;
}
arma::Mat<double> epoch(int file, int trial, int channels, int points) {
  arma::Mat<double> m(static_cast<arma::uword>(channels), static_cast<arma::uword>(points));
  for (int c = 0; c < channels; ++c)
    for (int p = 0; p < points; ++p)
      m(static_cast<arma::uword>(c), static_cast<arma::uword>(p)) = epochValue(file, trial, c, p);
  return m;
}

class AnalysisMenuRoads : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
  void TearDown() override { QVornaUi::setFileResponder({}); }

  // Settings > Data format and Settings > Analysis, each through its action.
  void choose(QAction* format, QAction* analysis) {
    ASSERT_TRUE(format->isEnabled()) << format->objectName().toStdString();
    format->trigger();
    ASSERT_TRUE(analysis->isEnabled()) << analysis->objectName().toStdString();
    analysis->trigger();
    ASSERT_TRUE(format->isChecked());
    ASSERT_TRUE(analysis->isChecked());
  }

  struct Opening {
    QStringList boxes;     // the texts of the message boxes shown on the way
    int chooserAsked = 0;  // file dialogs shown
    int importDialogs = 0; // import dialogs shown (each answered with Ok)
    QStringList sections;  // the data section's label of each import dialog
  };
  // File > Open datafile with `path` chosen, until the run has ended and the view shows it.
  Opening open(const std::filesystem::path& path) {
    return take(path, [this] { window->actionOpenDataFile->trigger(); });
  }
  // The opening of a path given, as the command line and a batch hand one over.
  Opening openGiven(const std::filesystem::path& path) {
    return take(path, [this, path] {
      window->openDataFile(QString::fromStdString(path.string()), true, false, 23);
    });
  }
  // File > recent workspace: its first entry naming `workspace`.
  Opening openRecentWorkspace(const QString& workspace) {
    return take({}, [this, workspace] {
      QAction* recent = window->recentFileActions[QVornaMain::RecentWorkspaces][0];
      recent->setData(workspace);
      recent->trigger();
    });
  }
  // A road into an opening, `path` the file chooser's answer, until the run has ended and the
  // view shows it.
  Opening take(const std::filesystem::path& path, const std::function<void()>& road) {
    Opening o;
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    vornaTest::ModalAnswerer modal([&o](QWidget& w) {
      auto* ok = w.findChild<QAbstractButton*>(QStringLiteral("okButton"));
      if (w.objectName() == QStringLiteral("QVornaImportSignalsDlg") && ok) {
        ++o.importDialogs;
        if (const auto* section = w.findChild<QLabel*>(QStringLiteral("selectDataSectionLabel")))
          o.sections << section->text();
        // A dialog whose roles no channel fills cannot be taken: it is canceled.
        if (ok->isEnabled())
          ok->click();
        else
          w.close();
      } else {
        w.close();
      }
    });
    modal.start();
    const QString chosen = QString::fromStdString(path.string());
    QVornaUi::setFileResponder([&o, chosen](const QString&, const QString&, const QString&) {
      ++o.chooserAsked;
      return chosen;
    });
    road();
    EXPECT_TRUE(vornaTest::waitUntilIdle(*window, 30000));
    if (eegInFront() && !window->doc->dataSets.isEmpty()) {
      EXPECT_TRUE(QTest::qWaitFor(
          [this] { return window->eegView->hasData && !window->eegView->resizeTimer->isActive(); },
          30000));
    }
    QCoreApplication::processEvents();
    QVornaUi::setFileResponder({});
    o.boxes = boxes.texts;
    return o;
  }
  // The opening went through without a word; the import dialog asks for the first file of a
  // workspace only, a later epoch or average file takes the first one's signals.
  Opening openQuietly(const std::filesystem::path& path) {
    const bool first =
        window->doc->dataSets.isEmpty() || (window->currentAnalysisType() != QVorna::VIEWEPOCH &&
                                            window->currentAnalysisType() != QVorna::VIEWAVERAGE);
    const Opening o = open(path);
    EXPECT_TRUE(o.boxes.isEmpty()) << o.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(o.chooserAsked, 1);
    EXPECT_EQ(o.importDialogs, first ? 1 : 0);
    return o;
  }

  bool eegInFront() const {
    return window->centralTabWidget->widget(0) == window->eegViewContainer.data();
  }
  const vornaData::vornaDataSet& dataSet(int i) const { return *window->doc->dataSets.at(i); }
  QString fileOf(int i) const { return dataSet(i).filePath.toQString(); }

  // What every view analysis needs next over the data it shows: zooming, the navigator and the
  // properties of the shown signals. Navigate backward and forward wait for a step to take (a
  // zoom), saying so.
  void expectTheViewsControls() {
    EXPECT_TRUE(window->actionZoomInOnSelection->isEnabled());
    for (QAction* step : {window->actionZoomIn, window->actionZoomOut}) {
      EXPECT_FALSE(step->isEnabled()) << step->objectName().toStdString();
      EXPECT_TRUE(step->toolTip().contains(QStringLiteral(" view to go")))
          << step->toolTip().toStdString();
    }
    EXPECT_TRUE(window->QVNavigator->isEnabled());
    EXPECT_TRUE(window->QVornaPropertiesWnd->isEnabled());
    EXPECT_TRUE(window->actionOpenDataFile->isEnabled());
    EXPECT_TRUE(window->actionNewVorna->isEnabled());
  }
  // The EEG view draws the data of every channel's panel (and of the strips below them).
  void expectEveryPanelDrawn(int panels, int strips = 0) {
    QVornaMainWindow::QVornaEEGView& view = *window->eegView;
    ASSERT_TRUE(view.hasData);
    EXPECT_EQ(view.channelAxes.size(), panels);
    view.refreshPixmap();
    EXPECT_EQ(view.paintRecord.plots.size(), panels + strips);
  }
  // Epochs, averages and wavelets come on the head: the mapper and its camera are offered.
  void expectTheMapper() {
    for (QAction* a : {window->actionActivateMapper, window->actionFrontView,
                       window->actionColorBar, window->actionLatency})
      EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  }
  // The ERP/ERF statistics entries, as the menu shows them when it opens.
  void expectTheStatistics(bool on) {
    Q_EMIT window->menuERP_ERF->aboutToShow();
    for (QAction* a : {window->actionRunANOVA, window->actionTTest, window->actionERPERFAverages,
                       window->actionClusterLevelAnalysis})
      EXPECT_EQ(a->isEnabled(), on) << a->objectName().toStdString();
  }

  // The graphics view shows the AcqKnowledge recording `acq` opened last, every channel whole
  // as its reader gives it to its last sample, and pages through it with the time tool bar.
  void expectEveryAcqChannelWhole(const std::filesystem::path& acq) {
    ASSERT_EQ(window->doc->dataSets.size(), 1);
    EXPECT_EQ(fileOf(0).toStdString(), acq.string());
    EXPECT_FALSE(eegInFront());
    bool error = false;
    vornaIo::vornaString message;
    vornaFileTypes::vornaBiopacHeader header =
        vornaFileTypes::ReadBiopacHeader(&error, &message, vornaIo::vornaString(acq.string()));
    ASSERT_FALSE(error);
    const vornaData::vornaDataSet& ds = dataSet(0);
    ASSERT_EQ(ds.dataTraces.size(), std::size_t(header.ChannelCount));
    for (int c = 0; c < header.ChannelCount; ++c) {
      const arma::Col<double> samples =
          vornaFileTypes::ReadBiopacSignal(&error, &message, header, c, 0.0, vornaTest::kInf);
      ASSERT_FALSE(error);
      ASSERT_EQ(samples.n_elem, static_cast<arma::uword>(header.BufferLengths[std::size_t(c)]));
      EXPECT_TRUE(vornaTest::allIdentical(ds.dataTraces[std::size_t(c)]->Data, samples))
          << "channel " << c;
    }
    EXPECT_EQ(window->doc->graphicsAxesSettings.size(), header.ChannelCount);
    EXPECT_EQ(window->controlState, 3);
    expectTheViewsControls();
    // The graphics view pages through the recording with the time tool bar.
    EXPECT_TRUE(window->timeLeftSpin->isEnabled());
    EXPECT_TRUE(window->timeSizeSpin->isEnabled());
  }

  std::unique_ptr<QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
};

// --- VIEW AVERAGE -------------------------------------------------------------------------------

constexpr int kChannels = 5;
constexpr int kPoints = 40;
constexpr float kRate = 250.0F;
constexpr int kTrigger = 10;

// An average of the program's own writer: channel c, point p holds epochValue(file, 0, c, p).
std::filesystem::path writeAverage(int file, const std::string& name) {
  const auto path = vornaTest::scratchFile("analysismenuroads", name);
  EXPECT_TRUE(vornaFileTypes::SaveDrimsAvgFile(
                  vornaIo::vornaString(path.string()), epoch(file, 0, kChannels, kPoints),
                  kChannels, kPoints, {}, {}, kRate, {}, {}, 1, 0, kTrigger, 0, -1, -1, 0, {})
                  .toQString()
                  .isEmpty());
  return path;
}

// Two averages of one shape opened one after the other, in either order: the second adds to the
// first, each data set holds its own file's values in the order opened, the EEG view draws a
// panel per channel for both, the navigator stands at the file's trigger, and the mapper and the
// statistics are offered. A new workspace and the file opened again show it alone.
TEST_F(AnalysisMenuRoads, ViewAverageShowsEachAverageOpenedInEitherOrder) {
  const std::filesystem::path files[] = {writeAverage(1, "s1.E1.at12"),
                                         writeAverage(2, "s2.E1.at12")};
  for (const std::vector<int>& order : {std::vector<int>{0, 1}, std::vector<int>{1, 0}}) {
    SCOPED_TRACE("first file " + std::to_string(order.front() + 1));
    window->actionNewVorna->trigger();
    ASSERT_TRUE(window->doc->dataSets.isEmpty());
    choose(window->actiOnDataFormatDRIMS, window->actionAnalysisTypeVIEWAVERAGE);
    for (const int f : order)
      openQuietly(files[f]);
    ASSERT_EQ(window->doc->dataSets.size(), 2);
    ASSERT_TRUE(eegInFront());
    for (int i = 0; i < 2; ++i) {
      const int f = order[static_cast<std::size_t>(i)];
      EXPECT_EQ(fileOf(i).toStdString(), files[f].string());
      EXPECT_TRUE(sameFloats(traceRows(dataSet(i)), epoch(f + 1, 0, kChannels, kPoints)));
    }
    expectEveryPanelDrawn(kChannels);
    const QVornaMainWindow::QVornaEEGView& view = *window->eegView;
    EXPECT_EQ(view.shownDataSetIndices.mid(view.shownDataSetIndices.size() - 2),
              (QList<int>{0, 1}));
    EXPECT_EQ(window->navigator->TriggerPoint, kTrigger);
    EXPECT_EQ(window->navigator->NPoints, kPoints);
    EXPECT_EQ(window->controlState, 4);
    expectTheViewsControls();
    expectTheMapper();
    EXPECT_TRUE(window->axesToolbar->isEnabled());
    expectTheStatistics(true);
  }
  window->actionNewVorna->trigger();
  expectTheStatistics(false);
  openQuietly(files[1]);
  ASSERT_EQ(window->doc->dataSets.size(), 1);
  EXPECT_TRUE(sameFloats(traceRows(dataSet(0)), epoch(2, 0, kChannels, kPoints)));
  expectTheViewsControls();
}

// --- VIEW WAVELET -------------------------------------------------------------------------------

constexpr int kFrequencies = 3;

// Frequency k of a wavelet file: epochValue(file, k, c, p), written by the program's own writer.
std::filesystem::path writeWavelets(int file, const std::string& name) {
  std::vector<arma::Mat<double>> mats;
  for (int k = 0; k < kFrequencies; ++k)
    mats.push_back(epoch(file, k, kChannels, kPoints));
  const auto path = vornaTest::scratchFile("analysismenuroads", name);
  EXPECT_TRUE(vornaFileTypes::SaveWaveletMat(mats, vornaIo::vornaString(path.string()), kRate, 0.0F,
                                             4.0F, 6.0F, 1.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 1.0F,
                                             float(kTrigger), 0.0F, 0.0F, 0.0F)
                  .toQString()
                  .isEmpty());
  return path;
}

// An amplitude and a phase-locking wavelet file, each opened in the other's place and the first
// once more: each opening starts afresh and shows the file's every frequency with its values, the
// frequency controls are shown and reach the last frequency, the navigator stands at the file's
// trigger, and the mapper and the statistics are offered.
TEST_F(AnalysisMenuRoads, ViewWaveletShowsEveryFrequencyOfTheFileOpenedLast) {
  const std::filesystem::path files[] = {writeWavelets(1, "s1.E1.awa12"),
                                         writeWavelets(2, "s2.E1.pwa12")};
  const vornaFileTypes::vornaFileFormat kinds[] = {vornaFileTypes::vornaFormatWaveletAmplitude,
                                                   vornaFileTypes::vornaFormatWaveletPhase};
  choose(window->actiOnDataFormatDRIMS, window->actionAnalysisTypeVIEWWAVELET);
  for (const int f : {0, 1, 0}) {
    SCOPED_TRACE("file " + std::to_string(f + 1));
    openQuietly(files[f]);
    ASSERT_EQ(window->doc->dataSets.size(), 1);
    const vornaData::vornaDataSet& ds = dataSet(0);
    EXPECT_EQ(fileOf(0).toStdString(), files[f].string());
    EXPECT_EQ(ds.fileFormat, kinds[f]);
    ASSERT_EQ(ds.waveletMats.size(), std::size_t(kFrequencies));
    for (int k = 0; k < kFrequencies; ++k)
      EXPECT_TRUE(sameFloats(ds.waveletMats[std::size_t(k)], epoch(f + 1, k, kChannels, kPoints)))
          << "frequency " << k;
    ASSERT_TRUE(eegInFront());
    expectEveryPanelDrawn(kChannels);
    QVornaDockWidgets::QVornaNavigator& nav = *window->navigator;
    EXPECT_EQ(nav.TriggerPoint, kTrigger);
    for (const QPointer<QWidget>& control : nav.frequencyControls) {
      ASSERT_TRUE(control);
      EXPECT_TRUE(control->isVisibleTo(&nav)) << control->objectName().toStdString();
    }
    EXPECT_EQ(nav.frequencyRangeCombo->currentIndex(), nav.frequencyRangeCombo->count() - 1);
    EXPECT_GT(nav.frequencyRangeCombo->count(), 0);
    EXPECT_EQ(window->controlState, 4);
    expectTheViewsControls();
    expectTheMapper();
    expectTheStatistics(true);
  }
}

// --- VIEW EPOCH ---------------------------------------------------------------------------------

constexpr int kTrials = 3;
constexpr int kSessionPoints = 10; // the session fixture's points per trial

// An EGI session file of kTrials trials, trial t (from 1) holding epochValue(file, t, c, p),
// written by the program's own writer.
std::filesystem::path writeSession(int file, const std::string& name) {
  const QString path = contentFixture::egiSession("analysismenuroads", name, kChannels, kTrials);
  bool error = false;
  vornaIo::vornaString message;
  vornaFileTypes::vornaEgisHeader header =
      vornaFileTypes::ReadEgisHeader(&error, &message, vornaIo::vornaString(path.toStdString()));
  EXPECT_FALSE(error) << message.toQString().toStdString();
  for (int t = 1; t <= kTrials; ++t)
    vornaFileTypes::WriteEgisSessionTrial(header, t, epoch(file, t, kChannels, kSessionPoints));
  return path.toStdString();
}

// A DRIMS approximation file of kTrials trials of the same values, built byte by byte.
std::filesystem::path writeApproximation(int file, const std::string& name) {
  return contentFixture::approximation(
             "analysismenuroads", name, kChannels, kPoints, kTrials,
             [file](int t, int c, int p) { return float(epochValue(file, t + 1, c, p)); })
      .toStdString();
}

// An epoch file of each kind, EGI session files and DRIMS approximation files, two of them opened
// one after the other in either order: each data set holds its file's first trial, the trial
// selector is shown with every trial, and its Next button brings the second trial of the first
// file; the mapper is offered.
TEST_F(AnalysisMenuRoads, ViewEpochShowsTheTrialsOfSessionAndApproximationFiles) {
  const struct Road {
    const char* what;
    QAction* format;
    std::filesystem::path files[2];
    int points;
  } roads[] = {
      {"EGI session files",
       window->actiOnDataFormatEGI,
       {writeSession(1, "s1.SES"), writeSession(2, "s2.SES")},
       kSessionPoints},
      {"DRIMS approximation files",
       window->actiOnDataFormatDRIMS,
       {writeApproximation(1, "s1.E1.APP12"), writeApproximation(2, "s2.E1.APP12")},
       kPoints},
  };
  for (const Road& road : roads)
    for (const std::vector<int>& order : {std::vector<int>{0, 1}, std::vector<int>{1, 0}}) {
      SCOPED_TRACE(std::string(road.what) + ", first file " + std::to_string(order.front() + 1));
      window->actionNewVorna->trigger();
      choose(road.format, window->actionAnalysisTypeVIEWEPOCH);
      for (const int f : order)
        openQuietly(road.files[f]);
      ASSERT_EQ(window->doc->dataSets.size(), 2);
      for (int i = 0; i < 2; ++i) {
        const int f = order[std::size_t(i)];
        EXPECT_EQ(fileOf(i).toStdString(), road.files[f].string());
        EXPECT_TRUE(sameFloats(traceRows(dataSet(i)), epoch(f + 1, 1, kChannels, road.points)));
      }
      ASSERT_TRUE(eegInFront());
      expectEveryPanelDrawn(kChannels);
      QVornaMainWindow::QVornaEEGView& view = *window->eegView;
      EXPECT_EQ(window->controlState, 4);
      expectTheViewsControls();
      expectTheMapper();
      // The trials, one at a time.
      EXPECT_TRUE(window->actionShowTrialSelector->isEnabled());
      EXPECT_TRUE(window->actionShowTrialSelector->isChecked());
      ASSERT_TRUE(view.trialSelect);
      QVornaWidgets::QVornaTrialSelect& select = *view.trialSelect;
      EXPECT_TRUE(select.isVisibleTo(window.get()));
      EXPECT_EQ(view.trialCount, kTrials);
      EXPECT_EQ(select.ui.currentTrialCombo->count(), kTrials);
      ASSERT_TRUE(select.ui.nextTrialButton->isEnabled());
      EXPECT_FALSE(select.ui.previousTrialButton->isEnabled());
      QTest::mouseClick(select.ui.nextTrialButton, Qt::LeftButton);
      ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 30000));
      EXPECT_EQ(select.ui.currentTrialCombo->currentIndex(), 1);
      EXPECT_TRUE(
          sameFloats(traceRows(dataSet(0)), epoch(order.front() + 1, 2, kChannels, road.points)));
      EXPECT_TRUE(select.ui.previousTrialButton->isEnabled());
    }
}

// --- VIEW RAW -----------------------------------------------------------------------------------

// Real recordings in VIEW RAW, each format chosen in the menu before its file, in either order
// and the first once more at the end: the EDF recording of 139 signals goes to the EEG view with
// every sample as the independent reader gives it, its navigators usable; the AcqKnowledge
// recording of four channels goes to the graphics view, a panel per channel, each trace the
// library reader's samples of its channel.
TEST_F(AnalysisMenuRoads, ViewRawShowsRealRecordingsOpenedInEitherOrder) {
  VORNA_REQUIRE_TESTDATA(data);
  const std::filesystem::path edf = data / "edf/test.edf";
  const std::filesystem::path acq = data / "acq/physio-4.1.0.acq";
  const arma::Mat<double> edfReference = vornaTest::readMatData(data / "edf/test_edf_eeglab.mat");
  ASSERT_EQ(edfReference.n_rows, 139u);
  const auto expectEdf = [&] {
    ASSERT_EQ(window->doc->dataSets.size(), 1);
    EXPECT_EQ(fileOf(0).toStdString(), edf.string());
    ASSERT_TRUE(eegInFront());
    const vornaData::vornaDataSet& ds = dataSet(0);
    EXPECT_TRUE(arma::approx_equal(ds.avgMat, edfReference, "both", 1e-6, 1e-6));
    EXPECT_EQ(window->eegView->channelAxes.size(), 139);
    EXPECT_TRUE(window->eegView->hasData);
    EXPECT_EQ(window->controlState, 3);
    expectTheViewsControls();
    // The raw view's bars move through time and channels.
    for (QWidget* bar : {static_cast<QWidget*>(window->eegHorzNavigator),
                         static_cast<QWidget*>(window->eegVertNavigator)})
      EXPECT_TRUE(bar->isVisibleTo(window.get()));
    for (const char* name : {"NVisibleChannelsSpin", "FirstVisibleChannelScroll"})
      EXPECT_TRUE(window->eegVertNavigator->findChild<QWidget*>(QLatin1String(name))->isEnabled())
          << name;
    EXPECT_TRUE(
        window->eegHorzNavigator->findChild<QWidget*>(QStringLiteral("FirstVisiblePointScroll"))
            ->isEnabled());
  };
  const auto expectAcq = [&] { expectEveryAcqChannelWhole(acq); };
  const struct Step {
    QAction* format;
    const std::filesystem::path* file;
    std::function<void()> expect;
  } edfStep{window->actiOnDataFormatBDF, &edf, expectEdf},
      acqStep{window->actiOnDataFormatACQ, &acq, expectAcq};
  for (const std::vector<Step>& order :
       {std::vector<Step>{edfStep, acqStep, edfStep}, std::vector<Step>{acqStep, edfStep, acqStep}})
    for (const Step& step : order) {
      SCOPED_TRACE(step.file->filename().string());
      choose(step.format, window->actionAnalysisTypeVIEWRAW);
      openQuietly(*step.file);
      step.expect();
    }
}

// AcqKnowledge recordings whose first channel is slower than a later one and ends before it: a
// built one on base ticks of 10 ms (ECG every 2 ticks, 14 samples to 0.28 s; RSP every 8; EDA
// every tick, 29 samples to 0.29 s) and the shared recording's saves with ECG first (61.893 s of
// ECG at 1000 Hz, 61.8935 s of EDA at 2000 Hz). The import dialog names the recording's length,
// the longest channel's, and VIEW RAW shows every channel to its last sample.
TEST_F(AnalysisMenuRoads, ViewRawShowsEveryChannelToItsLastSampleWhenASlowerOneComesFirst) {
  vornaTest::BuiltRecording built =
      vornaTest::buildDividedRecording("acq_v45_variable.acq",
                                       {{"ECG", 2, false, 14, -20.0, 3.0},
                                        {"RSP", 8, true, 3, 0.5, 1.0},
                                        {"EDA", 1, true, 29, 4.0, 0.01}},
                                       false);
  vornaTest::putLittleEndian(built.bytes, 16, 10.0); // milliseconds per base tick
  const auto small = vornaTest::scratchFile("analysismenuroads", "slowfirst.acq");
  vornaTest::writeBytes(small, built.bytes);
  std::vector<std::pair<std::filesystem::path, QString>> files = {{small, QStringLiteral("0.29")}};
  if (const auto data = vornaTest::testDataDir()) {
    for (const char* save : {"acq/nojournal-4.4.0.acq", "acq/nojournal-3.8.1.acq"})
      files.emplace_back(*data / save, QStringLiteral("61.89"));
  }
  for (const auto& [file, seconds] : files) {
    SCOPED_TRACE(file.filename().string());
    choose(window->actiOnDataFormatACQ, window->actionAnalysisTypeVIEWRAW);
    const Opening o = openQuietly(file);
    ASSERT_EQ(o.sections.size(), 1);
    EXPECT_TRUE(o.sections.front().contains(QStringLiteral("total file length is ") + seconds +
                                            QStringLiteral(" seconds")))
        << o.sections.front().toStdString();
    expectEveryAcqChannelWhole(file);
  }
}

// A raw EGI recording of eight channels in VIEW RAW goes to the EEG view: the data set holds
// every sample as the file gives it, and each channel's panel is drawn with the marker strip
// below, also where the whole recording is one value and its amplitude range has no span.
TEST_F(AnalysisMenuRoads, ViewRawDrawsEveryChannelOfAnEgiRecordingFlatOrNot) {
  constexpr int channels = 8;
  constexpr int samples = 500;
  const struct {
    const char* name;
    std::function<int16_t(int, int)> value;
  } cases[] = {
      {"s1flat.raw", [](int, int) { return int16_t(257); }},
      {"s1ramps.raw", [](int c, int s) { return int16_t(10 * (s % 97) - 400 + 50 * c); }},
      {"s1zeros.raw", [](int, int) { return int16_t(0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path =
        contentFixture::rawEgi("analysismenuroads", c.name, channels, samples, c.value);
    window->actionNewVorna->trigger();
    choose(window->actiOnDataFormatEGI, window->actionAnalysisTypeVIEWRAW);
    openQuietly(path.toStdString());
    ASSERT_EQ(window->doc->dataSets.size(), 1);
    ASSERT_TRUE(eegInFront());
    arma::Mat<double> file(channels, samples);
    for (int k = 0; k < channels; ++k)
      for (int s = 0; s < samples; ++s)
        file(arma::uword(k), arma::uword(s)) = c.value(k, s) * 400.0 / 4096.0;
    EXPECT_TRUE(vornaTest::allClose(dataSet(0).avgMat, file, vornaTest::absTol(1e-9)));
    expectEveryPanelDrawn(channels, 1);
    // The amplitude range the panels are scaled by holds the curves drawn, with a span.
    const QVornaDockWidgets::QVornaNavigator& nav = *window->navigator;
    EXPECT_LT(nav.MinAmp, nav.MaxAmp);
    for (const vornaData::vornaDataTrace* trace : dataSet(0).dataTraces) {
      EXPECT_LE(double(nav.MinAmp), trace->DataCalc.min());
      EXPECT_GE(double(nav.MaxAmp), trace->DataCalc.max());
    }
    EXPECT_EQ(window->controlState, 3);
    expectTheViewsControls();
  }
}

// A BDF recording without codes, its status channel all zeros or missing, opens in VIEW RAW as
// any other: no refusal, every channel's samples shown (the ERP/ERF road refuses it, VIEW RAW
// has no codes to look for).
TEST_F(AnalysisMenuRoads, ViewRawShowsABdfRecordingWithoutCodes) {
  for (const bool statusChannel : {true, false}) {
    SCOPED_TRACE(statusChannel ? "a status channel of zeros" : "no status channel");
    edfFixture::File f =
        edfFixture::statusRecording({"Fz", "Cz"}, 256, 4 * 256, 0, nullptr, nullptr);
    if (!statusChannel)
      f.signals.pop_back();
    const auto bdf = vornaTest::scratchFile("analysismenuroads", "nocodes.bdf");
    vornaTest::writeBytes(bdf, edfFixture::image(f));
    choose(window->actiOnDataFormatBDF, window->actionAnalysisTypeVIEWRAW);
    openQuietly(bdf);
    ASSERT_EQ(window->doc->dataSets.size(), 1);
    EXPECT_EQ(fileOf(0).toStdString(), bdf.string());
    const vornaData::vornaDataSet& ds = dataSet(0);
    ASSERT_GE(ds.dataTraces.size(), 2u);
    for (std::size_t c = 0; c < 2; ++c) {
      const vornaData::vornaDataTrace& trace = *ds.dataTraces[c];
      EXPECT_EQ(trace.Name.toQString(), c == 0 ? QStringLiteral("Fz") : QStringLiteral("Cz"));
      ASSERT_EQ(trace.Data.n_elem, 4u * 256u);
      for (arma::uword i = 0; i < trace.Data.n_elem; ++i)
        ASSERT_EQ(trace.Data[i], f.signals[c].digital[i]) << "channel " << c << " sample " << i;
    }
    const QString log = window->QVLog->logEdit->toPlainText();
    EXPECT_FALSE(log.contains(QStringLiteral("unable to continue"))) << log.toStdString();
  }
}

// --- Analyses the program leaves out ------------------------------------------------------------

// Each analysis without an engine or a viewer, chosen with its menu action, refuses every road
// into an opening, in a format that opens other analyses: File > Open datafile before any file
// is chosen, a path given (the command line, a batch) before its file is read, and a workspace
// that names the file from File > recent workspaces leaves it out with the same words. The box
// says so, nothing is loaded or run, no "done." is logged, and the workspace takes the next
// analysis and its file.
TEST_F(AnalysisMenuRoads, AnalysesWithoutAnEngineAreRefusedAtOpeningAndTheWorkspaceGoesOn) {
  const auto edf = vornaTest::scratchFile("analysismenuroads", "s1.edf");
  vornaTest::writeBytes(edf, edfFixture::image(edfFixture::threeRampSignals({"A", "B", "C"})));
  const std::filesystem::path app = writeApproximation(1, "s1.E1.APP12");
  const struct {
    QAction* analysis;
    QAction* format;
    const std::filesystem::path& file;
    QAction* next; // an analysis that opens the file in that format
    bool recent;   // also by File > recent workspaces
  } cases[] = {
      {window->actionAnalysisTypeEMG, window->actiOnDataFormatBDF, edf,
       window->actionAnalysisTypeVIEWRAW, true},
      {window->actionAnalysisTypeICG, window->actiOnDataFormatBDF, edf,
       window->actionAnalysisTypeVIEWRAW, false},
      {window->actionAnalysisTypeRESP, window->actiOnDataFormatBDF, edf,
       window->actionAnalysisTypeVIEWRAW, false},
      {window->actionAnalysisTypeRESPCALIB, window->actiOnDataFormatBDF, edf,
       window->actionAnalysisTypeVIEWRAW, false},
      {window->actionAnalysisTypePULSE, window->actiOnDataFormatBDF, edf,
       window->actionAnalysisTypeVIEWRAW, false},
      {window->actionAnalysisTypeBP, window->actiOnDataFormatBDF, edf,
       window->actionAnalysisTypeVIEWRAW, false},
      {window->actionAnalysisTypeCO2, window->actiOnDataFormatBDF, edf,
       window->actionAnalysisTypeVIEWRAW, false},
      {window->actionAnalysisTypeACCEL, window->actiOnDataFormatBDF, edf,
       window->actionAnalysisTypeVIEWRAW, false},
      {window->actionAnalysisTypeCROSSSPECTRAL, window->actiOnDataFormatBDF, edf,
       window->actionAnalysisTypeVIEWRAW, false},
      {window->actionAnalysisTypeWAVELET, window->actiOnDataFormatDRIMS, app,
       window->actionAnalysisTypeVIEWEPOCH, true},
  };
  // A workspace of the chosen analysis and format, with the window's layout, naming the file.
  const auto workspaceNaming = [this](const std::filesystem::path& file) {
    const QString path =
        QString::fromStdString(vornaTest::scratchFile("analysismenuroads", "recent.vws").string());
    QFile::remove(path);
    QSettings s(path, QSettings::IniFormat);
    s.setValue("VornaState", window->saveState(2));
    s.setValue("AnalysisType", window->currentAnalysisType());
    s.setValue("DataFormat", window->currentDataFormat());
    s.beginGroup("DataFiles");
    s.setValue("DataFiles", QStringList{QString::fromStdString(file.string())});
    s.setValue("DataSet1FilePath", QString::fromStdString(file.string()));
    s.endGroup();
    s.sync();
    return path;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.analysis->objectName().toStdString());
    choose(c.format, c.analysis);
    struct Road {
      const char* name;
      std::function<Opening()> take;
      QString told;
    };
    std::vector<Road> roads{{"File > Open datafile", [&] { return open(c.file); }, kNotSupported},
                            {"a path given", [&] { return openGiven(c.file); }, kNotSupported}};
    if (c.recent) {
      const QString workspace = workspaceNaming(c.file);
      roads.push_back(
          {"File > recent workspaces", [this, workspace] { return openRecentWorkspace(workspace); },
           QStringLiteral("These data files of the workspace could not be read and "
                          "were left out:\n\n") +
               QString::fromStdString(c.file.string()) + QStringLiteral(": ") + kNotSupported});
    }
    for (const Road& road : roads) {
      SCOPED_TRACE(road.name);
      const Opening refused = road.take();
      EXPECT_EQ(refused.boxes.join(QLatin1Char('|')).toStdString(), road.told.toStdString());
      EXPECT_EQ(refused.chooserAsked, 0);
      EXPECT_EQ(refused.importDialogs, 0);
      EXPECT_TRUE(window->doc->dataSets.isEmpty());
      EXPECT_TRUE(window->doc->importSelections.isEmpty());
      EXPECT_TRUE(window->analysisJobs.jobFiles.isEmpty()) << "a job was queued";
      EXPECT_EQ(window->controlState, 0);
      EXPECT_FALSE(window->analysisThread.isRunning());
      EXPECT_FALSE(window->actionZoomIn->isEnabled());
      EXPECT_TRUE(c.analysis->isChecked()) << "the analysis chosen stays";
      const QString log = window->QVLog->logEdit->toPlainText();
      EXPECT_FALSE(log.contains(QStringLiteral("done."))) << log.toStdString();
      for (QWidget* control : {static_cast<QWidget*>(window->openDataFileButton),
                               static_cast<QWidget*>(window->analysisTypeToolButton),
                               static_cast<QWidget*>(window->dataFormatToolButton)})
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
      for (QAction* action :
           {window->actionOpenDataFile, window->actionNewVorna, window->actionOpenVorna, c.next})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    }
    choose(c.format, c.next);
    openQuietly(c.file);
    ASSERT_EQ(window->doc->dataSets.size(), 1);
    EXPECT_EQ(fileOf(0).toStdString(), c.file.string());
    EXPECT_FALSE(dataSet(0).dataTraces.empty());
    window->actionNewVorna->trigger();
  }
}

} // namespace
