// Workspace files: the reader's frame, the list decoders, the data sets and their reload, and the
// writer with the file it leaves (read back by Python's configparser as a second reader).
#include "edffixture.h"
#include "failingwrites.h"
#include "logcapture.h"
#include "vornamainwindowtest.h"

#include "mainwindow/workspacefiles.h"

#include "dialogs/importsignalsselection.h"
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/workspacekeys.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include "data/datatrace.h"
#include "formats/biopacheader.h"
#include "formats/drimsaverage.h"
#include "formats/waveletfile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QEnterEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>

#include <gtest/gtest.h>

#include <functional>

#include "workspacefixture.h"

namespace {
using namespace vornaTest;

// --- The frame ---------------------------------------------------------------------------------

TEST_F(WorkspaceFile, AVanishedFileGivesTheFirstStartLayout) {
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  window->setDataFormat(QVorna::DRIMS, false);
  window->dockNavigator->show();
  window->viewToolBar->show();
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, path(QStringLiteral("gone.vws"))));
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const float w = float(screen.width()), h = float(screen.height());
  EXPECT_EQ(window->size(), QSize(int(w / 1.5f), int(h / 1.5f)));
  EXPECT_EQ(window->pos(), QPoint(int(w * 0.16666f), int(h * 0.16666f)));
  EXPECT_FALSE(window->dockLog->isHidden());
  for (QDockWidget* dock :
       {window->dockChannelGroups, window->dockBatch, window->dockIntervals, window->dockNavigator,
        window->dockMapper, window->dockEConfigEditor, window->dockMEGSConfigEditor,
        window->dockHistory, window->dockProperties})
    EXPECT_TRUE(dock->isHidden()) << dock->objectName().toStdString();
  for (QToolBar* bar :
       {window->viewToolBar, window->timeToolBar, window->format2dToolBar, window->editToolBar,
        window->methodToolBar, window->format2dExtendedToolbar, window->format3dExtendedToolbar,
        window->axesToolbar, window->selectionToolBar, window->cameraToolBar})
    EXPECT_TRUE(bar->isHidden()) << bar->objectName().toStdString();
  EXPECT_EQ(window->currentAnalysisType(), QVorna::ECG);
  EXPECT_EQ(window->currentDataFormat(), QVorna::BDF);
}

TEST_F(WorkspaceFile, AFileWithoutGeometryGives600By600At200) {
  QVornaMainWindow::readVORNAworkspace(
      *window, workspace(QStringLiteral("plain.vws"), {{"StudyFolder", QString()}}));
  EXPECT_EQ(window->size(), QSize(600, 600));
  EXPECT_EQ(window->pos(), QPoint(200, 200));
  // Without a stored layout the analysis type and format are those of a first start, whatever
  // the file says.
  QVornaMainWindow::readVORNAworkspace(
      *window, workspace(QStringLiteral("types.vws"), {{"AnalysisType", QVorna::VIEWAVERAGE},
                                                       {"DataFormat", QVorna::DRIMS},
                                                       {"pos", QPoint(30, 40)},
                                                       {"size", QSize(700, 500)}}));
  EXPECT_EQ(window->currentAnalysisType(), QVorna::ECG);
  EXPECT_EQ(window->currentDataFormat(), QVorna::BDF);
  EXPECT_EQ(window->size(), QSize(700, 500));
  EXPECT_EQ(window->pos(), QPoint(30, 40));
}

// A geometry stored on a larger screen (or partly off this one) is restored inside the
// screen's free area, on start (the settings) and on opening a workspace alike; one that fits
// comes back as stored.
TEST_F(WorkspaceFile, AStoredGeometryIsRestoredWithinTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    const char* what;
    QPoint pos;
    QSize size;
    bool fits;
  } cases[] = {
      {"fits", QPoint(30, 40), QSize(700, 500), true},
      {"wider and taller than the screen", QPoint(0, 0), area.size() + QSize(680, 420), false},
      {"a screen's size less a little, moved in", QPoint(100, 100), area.size() - QSize(20, 40),
       false},
      {"off the right and bottom edges", area.bottomRight() - QPoint(100, 50), QSize(700, 500),
       false},
      {"off the left and top edges", QPoint(-500, -300) + area.topLeft(), QSize(700, 500), false},
  };
  ApplicationSettings start;
  start.mainWindow = window.get();
  start.dataDir = QString::fromStdString(vornaTest::presetResourceRoot().string());
  for (const auto& c : cases) {
    for (const bool workspaceRoad : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (workspaceRoad ? ", workspace" : ", start"));
      window->resize(640, 480);
      window->move(area.topLeft());
      if (workspaceRoad) {
        QVornaMainWindow::readVORNAworkspace(
            *window, workspace(QStringLiteral("geometry.vws"),
                               {{"pos", c.pos}, {"size", c.size}, {"StudyFolder", QString()}}));
      } else {
        start.pos = c.pos;
        start.size = c.size;
        start.writeToGui();
      }
      const QRect frame = window->frameGeometry();
      EXPECT_TRUE(area.contains(frame))
          << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
      if (c.fits) {
        EXPECT_EQ(window->pos(), c.pos);
        EXPECT_EQ(window->size(), c.size);
      } else {
        // Only as much smaller as the area asks.
        const QSize margins = frame.size() - window->size();
        EXPECT_EQ(window->size(), c.size.boundedTo(area.size() - margins));
      }
    }
  }
}

TEST_F(WorkspaceFile, TypesOutOfRangeChangeNothingAndTextReadsAsZero) {
  window->setAnalysisType(QVorna::VIEWAVERAGE, true);
  window->setDataFormat(QVorna::DRIMS, true);
  for (int format : {9, -1}) {
    Keys keys = layout(QVorna::VIEWAVERAGE, format);
    QVornaMainWindow::readVORNAworkspace(*window, workspace(QStringLiteral("format.vws"), keys));
    EXPECT_EQ(window->currentDataFormat(), QVorna::DRIMS) << format;
    EXPECT_EQ(window->currentAnalysisType(), QVorna::VIEWAVERAGE) << format;
  }
  // Text where a number belongs reads as the key's default, ECG, and the log names the key.
  Keys keys = layout(QVorna::VIEWAVERAGE, QVorna::DRIMS);
  keys[1].second = QStringLiteral("abc");
  vornaTest::LogCapture log;
  QVornaMainWindow::readVORNAworkspace(*window, workspace(QStringLiteral("abc.vws"), keys));
  EXPECT_EQ(window->currentAnalysisType(), QVorna::ECG);
  EXPECT_TRUE(log.contains(QStringLiteral("abc.vws: the key \"AnalysisType\" holds \"abc\", not "
                                          "a number: its default 0 is used")))
      << log.lines.join(QLatin1Char('\n')).toStdString();
}

// A number key holding no number of its kind falls back to the key's default, not to 0, and the
// log names the file, the key with its group and the text; numbers, and the texts the settings
// class writes for infinite and undefined doubles, read as before.
TEST_F(WorkspaceFile, AGarbledNumberKeyReadsAsItsDefaultAndIsLogged) {
  using QVornaMainWindow::Workspace::Kind;
  const struct {
    Kind kind;
    const char* text;
    QVariant defaultValue;
    QVariant expected;
    bool logged;
  } cases[] = {
      {Kind::Int, "abc", 7, 7, true},
      {Kind::Int, "3.5", 7, 7, true},
      {Kind::Int, "12x", 7, 7, true},
      {Kind::Int, "99999999999", 7, 7, true},
      {Kind::Int, " -4 ", 7, -4, false},
      {Kind::Int, "+5", 7, 5, false},
      {Kind::Double, "0.5.1", 2.5, 2.5, true},
      {Kind::Double, "x1", 2.5, 2.5, true},
      {Kind::Double, "1e999", 2.5, 2.5, true},
      {Kind::Double, "-0.25e1", 2.5, -2.5, false},
      {Kind::Double, "inf", 2.5, qInf(), false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A file of its own each: the settings class keeps what it read of a path.
    const QString file = path(QStringLiteral("garbled%1.vws").arg(++n));
    vornaTest::writeBytes(file.toStdString(), std::string("[Navigator]\nvalue=") + c.text + "\n");
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Navigator"));
    vornaTest::LogCapture log;
    const QVariant read =
        QVornaMainWindow::Workspace::readValue(s, QStringLiteral("value"), c.kind, c.defaultValue);
    EXPECT_EQ(read, c.expected);
    EXPECT_EQ(
        log.contains(QStringLiteral("garbled%1.vws: the key \"Navigator/value\" holds \"").arg(n) +
                     QString::fromLatin1(c.text).trimmed() +
                     QStringLiteral("\", not a number: its default ") + c.defaultValue.toString() +
                     QStringLiteral(" is used")),
        c.logged)
        << log.lines.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(WorkspaceFile, ShowCentralWidgetIsFalseOnlyForEmptyZeroAndFalse) {
  const std::pair<const char*, bool> cases[] = {
      {"", false}, {"0", false}, {"False", false}, {"x", true}, {"true", true}};
  for (const auto& [text, checked] : cases) {
    window->setActionCheck(QStringLiteral("ShowCentralWidget"), !checked, false);
    QVornaMainWindow::readVORNAworkspace(
        *window, rawWorkspace(QStringLiteral("central.vws"),
                              QByteArray("[General]\nShowCentralWidget=") + text + "\n"));
    EXPECT_EQ(window->isActionChecked(QStringLiteral("ShowCentralWidget")), checked) << text;
  }
}

TEST_F(WorkspaceFile, WithoutDataSetsTheViewHasNoDataButTheMapperIsActive) {
  QVornaMainWindow::readVORNAworkspace(*window,
                                       workspace(QStringLiteral("empty.vws"), layout(0, 3)));
  EXPECT_FALSE(window->eegView->hasData);
  EXPECT_TRUE(window->glViewer->mappingActive);
  EXPECT_EQ(dataSetCount(), 0);
  EXPECT_FALSE(QVornaMainWindow::workspaceReading());
}

// The fuzzing finding (tests/fuzz/corpus/workspace/found-pen-dash-count.vws): a data set's pen
// whose stored dash pattern claims 2^30 entries made the settings class ask for 8 GB as it read
// the file. Such a file is refused before that, with nothing of it read.
TEST_F(WorkspaceFile, AStoredPenBeyondItsBytesRefusesTheWholeFile) {
  const QString found = QString::fromStdString((vornaTest::sourceDir() / "tests" / "fuzz" /
                                                "corpus" / "workspace" / "found-pen-dash-count.vws")
                                                   .string());
  ASSERT_TRUE(QFile::exists(found));
  const QString good =
      workspace(QStringLiteral("pen.vws"), layout(QVorna::VIEWAVERAGE, QVorna::DRIMS),
                {{QStringLiteral("DataSet1Pen"), QVariant::fromValue(QPen(Qt::DashLine))}});
  QFile file(good);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray text = file.readAll();
  const qsizetype at = text.indexOf("DataSet1Pen=");
  ASSERT_GE(at, 0);
  // The same pen line with a dash count of 2^30 and no entries.
  text.replace(at, text.indexOf('\n', at) - at,
               "DataSet1Pen=@Variant(\\0\\0\\0MR?\\xf0\\0\\0\\0\\0\\0\\0\\x1\\x1\\xff\\xff"
               "\\0\\0\\0\\0\\0\\0\\0\\0@\\0\\0\\0\\0\\0\\0\\0@\\0\\0\\0)");
  const QString bad = rawWorkspace(QStringLiteral("badpen.vws"), text);

  for (const QString& refused : {found, bad}) {
    window->setAnalysisType(QVorna::ECG, true);
    window->setDataFormat(QVorna::BDF, true);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    EXPECT_FALSE(QVornaMainWindow::readVORNAworkspace(*window, refused));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(refused)) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QLatin1String("\"DataSet1Pen\"")))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QLatin1String("dash pattern of 1073741824 entries")))
        << boxes.texts[0].toStdString();
    EXPECT_EQ(window->currentAnalysisType(), QVorna::ECG);
    EXPECT_EQ(window->currentDataFormat(), QVorna::BDF);
    EXPECT_FALSE(QVornaMainWindow::workspaceReading());
  }
  // The pen as the program writes it: the file is read.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  EXPECT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, good));
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_EQ(window->currentAnalysisType(), QVorna::VIEWAVERAGE);
  EXPECT_EQ(window->currentDataFormat(), QVorna::DRIMS);
}

// --- Decoders ----------------------------------------------------------------------------------

// A list with an element that is no number of its kind reads as nothing: read as 0, a garbled
// channel index loaded channel 0 and a garbled position put a sensor at the origin.
TEST(WorkspaceDecoders, NumberListsWithAnElementThatIsNoneReadAsNothing) {
  EXPECT_EQ(ws::stringListToIntVector({"3", " 7 ", "+5", "-2"}), (std::vector<int>{3, 7, 5, -2}));
  const QList<ImportSignalsChannel> load = ws::stringListToLoadVector({"3", "0", "7"});
  ASSERT_EQ(load.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(load[i].channel, (std::array{3, 0, 7})[i]);
    EXPECT_EQ(load[i].referenceChannel, -1);
    EXPECT_FALSE(load[i].hasReference);
  }
  const QStringList wholeLists[] = {
      {"3", "x", "7"}, {"3", "99999999999"}, {"3", "2.5"}, {"1e3"}, {"4", ""}, {"12x"}};
  for (const QStringList& list : wholeLists) {
    SCOPED_TRACE(list.join(QLatin1Char(',')).toStdString());
    EXPECT_TRUE(ws::stringListToIntVector(list).empty());
    EXPECT_TRUE(ws::stringListToLoadVector(list).isEmpty());
  }
  const QStringList matrices[] = {{"2", "1", "1", "x"},     {"2", "1", "0.5.1", "2"},
                                  {"2", "1", "1", "1e999"}, {"2.5", "1", "1", "2"},
                                  {"x", "1", "1", "2"},     {"2", "", "1", "2"}};
  for (const QStringList& list : matrices)
    EXPECT_TRUE(ws::readOneKeyMatrix(list).is_empty()) << list.join(QLatin1Char(',')).toStdString();
  // The texts the settings class writes for infinite and undefined doubles are numbers.
  const arma::Mat<double> special = ws::readOneKeyMatrix({"3", "1", "inf", "-inf", "-0.25e1"});
  ASSERT_EQ(arma::size(special), arma::size(3, 1));
  EXPECT_EQ(special(0, 0), qInf());
  EXPECT_EQ(special(1, 0), -qInf());
  EXPECT_EQ(special(2, 0), -2.5);
}

TEST(WorkspaceDecoders, NumberListsNeverReadPastTheirEnd) {
  EXPECT_TRUE(ws::readOneKeyMatrix({"5"}).is_empty());
  EXPECT_TRUE(ws::readOneKeyMatrix({"-1", "4", "1", "2"}).is_empty());
  // Column after column; entries the list lacks are zeros.
  const arma::Mat<double> m = ws::readOneKeyMatrix({"2", "2", "1", "2", "3"});
  ASSERT_EQ(arma::size(m), arma::size(2, 2));
  EXPECT_EQ(m(0, 0), 1.0);
  EXPECT_EQ(m(1, 0), 2.0);
  EXPECT_EQ(m(0, 1), 3.0);
  EXPECT_EQ(m(1, 1), 0.0);
  // A crafted count does not allocate what the list cannot fill.
  EXPECT_EQ(arma::size(ws::readOneKeyMatrix({"1000000000", "1000000000", "1"})), arma::size(1, 1));
  // A matrix without values keeps its shape (no sensors, three coordinates), within bounds.
  EXPECT_EQ(arma::size(ws::readOneKeyMatrix({"0", "3"})), arma::size(0, 3));
  EXPECT_EQ(arma::size(ws::readOneKeyMatrix({"0", "2000000000"})), arma::size(0, 4096));
}

TEST(WorkspaceDecoders, CountsAreCappedByTheEntriesAndNegativeCountsAreZero) {
  QTemporaryDir dir;
  QSettings s(dir.filePath(QStringLiteral("m.ini")), QSettings::IniFormat);
  s.setValue("VSz", 5);
  s.setValue("VStr", QStringList{"1.5", "-3e-2"});
  s.setValue("NSz", -3);
  s.setValue("NStr", QStringList{"1"});
  s.setValue("MSz1", 2);
  s.setValue("MSz2", 3);
  s.setValue("MStr", QStringList{"1", "2", "3", "4"});
  s.setValue("HSz1", 1000000000);
  s.setValue("HSz2", 2);
  s.setValue("HStr", QStringList{"1", "2", "3"});
  s.setValue("ZSz1", -2);
  s.setValue("ZSz2", 2);
  s.setValue("ZStr", QStringList{"1", "2"});
  EXPECT_EQ(ws::readCountedVector(s, "V"), (std::vector<double>{1.5, -3e-2}));
  EXPECT_TRUE(ws::readCountedVector(s, "N").empty());
  EXPECT_TRUE(ws::readCountedVector(s, "missing").empty());
  const arma::Mat<double> m = ws::readThreeKeyMatrix(s, "M");
  ASSERT_EQ(arma::size(m), arma::size(2, 3));
  // Row after row.
  EXPECT_EQ(m(0, 2), 3.0);
  EXPECT_EQ(m(1, 0), 4.0);
  EXPECT_EQ(m(1, 2), 0.0);
  EXPECT_EQ(arma::size(ws::readThreeKeyMatrix(s, "H")), arma::size(2, 2));
  EXPECT_TRUE(ws::readThreeKeyMatrix(s, "Z").is_empty());
}

// A number list of the workspace with an element that is no number, or a count that is none,
// reads as the key's default (nothing), and the log names the file, the key and the element.
TEST(WorkspaceDecoders, AGarbledListOrCountReadsAsNothingAndIsLogged) {
  const struct {
    const char* what;
    const char* ini; // the keys of the file
    std::function<bool(const QSettings&)> readsNothing;
    const char* logged;
  } cases[] = {
      {"a vector's element", "VSz=2\nVStr=1.5, x\n",
       [](const QSettings& s) { return ws::readCountedVector(s, "V").empty(); },
       "the key \"VStr\" holds \"x\" as its element 2 of 2, not a number: its default is used"},
      {"a vector's count", "VSz=two\nVStr=1.5, 2\n",
       [](const QSettings& s) { return ws::readCountedVector(s, "V").empty(); },
       "the key \"VSz\" holds \"two\", not a number: its default 0 is used"},
      {"a matrix's element", "MSz1=1\nMSz2=3\nMStr=1, 2e, 3\n",
       [](const QSettings& s) { return ws::readThreeKeyMatrix(s, "M").is_empty(); },
       "the key \"MStr\" holds \"2e\" as its element 2 of 3"},
      {"a matrix's row count", "MSz1=1.0\nMSz2=3\nMStr=1, 2, 3\n",
       [](const QSettings& s) { return ws::readThreeKeyMatrix(s, "M").is_empty(); },
       "the key \"MSz1\" holds \"1.0\", not a number"},
      {"a whole list's element", "L=3, 7, 99999999999\n",
       [](const QSettings& s) {
         return ws::readValue(s, "L", ws::Kind::WholeList, QStringList()).toStringList().isEmpty();
       },
       "the key \"L\" holds \"99999999999\" as its element 3 of 3"},
      {"a number list's element", "L=0.5, nan, 0..5\n",
       [](const QSettings& s) {
         return ws::readValue(s, "L", ws::Kind::NumberList, QStringList()).toStringList().isEmpty();
       },
       "the key \"L\" holds \"0..5\" as its element 3 of 3"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lists%1.vws").arg(++n));
    vornaTest::writeBytes(file.toStdString(), std::string("[General]\n") + c.ini);
    const QSettings s(file, QSettings::IniFormat);
    vornaTest::LogCapture log;
    EXPECT_TRUE(c.readsNothing(s));
    EXPECT_TRUE(log.contains(QStringLiteral("lists%1.vws: ").arg(n) + QString::fromUtf8(c.logged)))
        << log.lines.join(QLatin1Char('\n')).toStdString();
  }
  // Lists of numbers read as they are, with nothing logged.
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("good.vws"));
  vornaTest::writeBytes(file.toStdString(), "[General]\nW=3, -7, +2\nN=0.5, nan, -inf, 1e-300\n");
  const QSettings s(file, QSettings::IniFormat);
  vornaTest::LogCapture log;
  EXPECT_EQ(ws::readValue(s, "W", ws::Kind::WholeList, QStringList()).toStringList(),
            (QStringList{"3", "-7", "+2"}));
  EXPECT_EQ(ws::readValue(s, "N", ws::Kind::NumberList, QStringList()).toStringList().size(), 4);
  EXPECT_EQ(ws::readValue(s, "missing", ws::Kind::WholeList, QStringList{"1"}).toStringList(),
            QStringList{"1"});
  EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(QLatin1Char('\n')).toStdString();
}

// --- Data sets ---------------------------------------------------------------------------------

TEST_F(WorkspaceFile, MissingDataSetKeysGiveTheDefaults) {
  Keys keys = {{"DataFiles", QStringList{"a", "b", "c"}},
               {"DataSet1LineWidth", QStringLiteral("abc")},
               {"DataSet1Format", 12},
               {"LoadInfo1LoadVec", QStringList{"3", "x", "7"}},
               {"LoadInfo2LoadVec", QStringList{"3", "0", "7"}},
               {"SignalListSignalNames", QStringList{"Fz", "Cz"}},
               {"SignalListSignalSampleRates", QStringList{"256", "y"}},
               {"SignalListSignalNSamples", QStringList{"1000", "2.5e3"}}};
  vornaTest::LogCapture log;
  QVornaMainWindow::readVORNAworkspace(
      *window,
      // The database's signals: placeholders that no data file fills (the types the analysis
      // thread reads open their files again, and these files do not exist).
      workspace(QStringLiteral("defaults.vws"), layout(QVorna::VIEWRESULTS, QVorna::BDF), keys));
  ASSERT_EQ(dataSetCount(), 3);
  const QVornaDockWidgets::QVornaNavigator& n = *window->navigator;
  ASSERT_EQ(n.dataSetLineWidths.size(), 3);
  // Text where a number belongs: 0, not the default.
  EXPECT_EQ(n.dataSetLineWidths[0], 0.0);
  // An older file without its own key for the second format: both take "Format".
  EXPECT_EQ(int(dataSet(0).fileFormat), 12);
  EXPECT_EQ(int(dataSet(0).rawFileFormat), 12);
  for (int i : {1, 2}) {
    EXPECT_EQ(n.dataSetLineWidths[i], 0.0) << i;
    EXPECT_EQ(n.dataSetLineStyles[i], 1) << i;
    EXPECT_EQ(int(dataSet(i).fileFormat), 18) << i;
    EXPECT_EQ(int(dataSet(i).rawFileFormat), 18) << i;
    EXPECT_TRUE(dataSet(i).visible) << i;
    const ImportSignalsSelection& load = *window->doc->importSelections.at(i);
    EXPECT_EQ(load.dataSetIndex, -1) << i;
    EXPECT_EQ(load.startSeconds, 0.0) << i;
    EXPECT_EQ(load.endSeconds, 0.0) << i;
  }
  // A channel list with an element that is no number is not read (it loaded channel 0); the
  // log names the key and the element.
  EXPECT_TRUE(window->doc->importSelections.at(0)->channels.isEmpty());
  const QList<ImportSignalsChannel>& second = window->doc->importSelections.at(1)->channels;
  ASSERT_EQ(second.size(), 3);
  EXPECT_EQ(second[0].channel, 3);
  EXPECT_EQ(second[1].channel, 0);
  EXPECT_EQ(second[2].channel, 7);
  EXPECT_TRUE(log.contains(QStringLiteral(
      "the key \"DataFiles/LoadInfo1LoadVec\" holds \"x\" as its element 2 of 3, not a number")))
      << log.lines.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral(
      "the key \"DataFiles/SignalListSignalSampleRates\" holds \"y\" as its element 2 of 2")))
      << log.lines.join(QLatin1Char('\n')).toStdString();
  // Every data set carries the first one's signal list; nothing is loaded. Sample counts are
  // numbers as the writer gives them ("2.5e3" read 0).
  for (int i = 0; i < 3; ++i) {
    const vornaFileTypes::vornaSignalList& list = dataSet(i).signalList;
    ASSERT_EQ(list.SignalNames.size(), 2u) << i;
    EXPECT_EQ(list.SampleCounts, (std::vector<double>{1000.0, 2500.0})) << i;
    EXPECT_EQ(list.SamplingRates, (std::vector<double>{0.0, 0.0})) << i;
  }
  EXPECT_EQ(window->analysisJobs.jobsStarted, 0);
  EXPECT_EQ(window->analysisJobs.jobs.size(), 3u);
  EXPECT_EQ(window->analysisJobs.jobFiles.size(), 3);
}

TEST_F(WorkspaceFile, AveragesAreLoadedInOrderWithTheirStyles) {
  const QStringList files = {average("s1.E1.at1", 1), average("s2.E1.at1", 2),
                             average("s3.E1.at1", 3)};
  Keys keys = dataSets(files, 5);
  keys.append({{"DataSet1LineWidth", 2},
               {"DataSet1PenStyle", 3},
               {"DataSet2Format", 12},
               {"DataSet2SecondFormat", 7}});
  QVornaMainWindow::readVORNAworkspace(
      *window,
      workspace(QStringLiteral("avg.vws"), layout(QVorna::VIEWAVERAGE, QVorna::DRIMS), keys));
  ASSERT_EQ(dataSetCount(), 3);
  EXPECT_EQ(window->analysisJobs.jobsStarted, 3);
  EXPECT_EQ(window->analysisJobs.shownDataSets, 3);
  for (int i = 0; i < 3; ++i) {
    ASSERT_FALSE(dataSet(i).dataTraces.empty()) << i;
    ASSERT_TRUE(dataSet(i).dataTraces[1]) << i;
    // Channel 1, point 0 of the i-th file: loaded in data-set order.
    EXPECT_EQ(dataSet(i).dataTraces[1]->Data(0), 100.0 * (i + 1) + 10.0) << i;
  }
  const QPen* pen = window->navigator->dataSetPens.at(0);
  ASSERT_TRUE(pen);
  EXPECT_EQ(pen->width(), 2);
  EXPECT_EQ(pen->style(), Qt::PenStyle(3));
  EXPECT_EQ(int(dataSet(1).fileFormat), 12);
  EXPECT_EQ(int(dataSet(1).rawFileFormat), 7);
  EXPECT_TRUE(window->eegView->hasData);
}

// The averages' set-up fits the navigator to their data; reopened from a workspace they keep the
// amplitudes it saved, each kind its own pair, and the boxes show the pair of the kind saved.
TEST_F(WorkspaceFile, AveragesReopenedKeepTheSavedAmplitudes) {
  const QStringList files = {average("amp1.E1.at1", 1), average("amp2.E1.at1", 2)};
  struct Case {
    int navigateType;
    double shownMin, shownMax;
  };
  for (const Case& c : {Case{0, -8.0, 8.0}, Case{2, -7.009, 7.009}}) {
    SCOPED_TRACE(c.navigateType);
    ASSERT_TRUE(window->NewVorna(true));
    const QString file =
        workspace(QStringLiteral("amp%1.vws").arg(c.navigateType),
                  layout(QVorna::VIEWAVERAGE, QVorna::DRIMS), dataSets(files, 5),
                  {{QStringLiteral("Amplitude"),
                    {{QStringLiteral("MinAmp"), -8},
                     {QStringLiteral("MaxAmp"), 8},
                     {QStringLiteral("MinAmpGP"), 0.5},
                     {QStringLiteral("MaxAmpGP"), 12},
                     {QStringLiteral("MinAmpZoom"), -7.009},
                     {QStringLiteral("MaxAmpZoom"), 7.009},
                     {QStringLiteral("CenterAmp"), true}}},
                   {QStringLiteral("Timing"), {{QStringLiteral("navigateType"), c.navigateType}}}});
    ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, file));
    ASSERT_EQ(window->analysisJobs.shownDataSets, 2);
    const QVornaDockWidgets::QVornaNavigator& nav = *window->navigator;
    EXPECT_FLOAT_EQ(nav.MinAmp, -8.0F);
    EXPECT_FLOAT_EQ(nav.MaxAmp, 8.0F);
    EXPECT_FLOAT_EQ(nav.MinAmpGP, 0.5F);
    EXPECT_FLOAT_EQ(nav.MaxAmpGP, 12.0F);
    EXPECT_FLOAT_EQ(nav.MinAmpZoom, -7.009F);
    EXPECT_FLOAT_EQ(nav.MaxAmpZoom, 7.009F);
    EXPECT_EQ(nav.navigateType, c.navigateType);
    EXPECT_NEAR(nav.MinAmpSpin->value(), c.shownMin, 0.001);
    EXPECT_NEAR(nav.MaxAmpSpin->value(), c.shownMax, 0.001);
  }
}

// File > New workspace after a workspace of averages shown at their saved amplitudes: the log
// dock, the navigator's amplitude boxes and the status bar start as in a window that has shown
// nothing, and no range of the last data stays behind (each pair keeps a span for the views).
TEST_F(WorkspaceFile, NewWorkspaceLeavesNothingOfTheLastDataOnShow) {
  const QStringList files = {average("new1.at", 1), average("new2.at", 2)};
  const double last = 1374.935;
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(
      *window, workspace(QStringLiteral("new.vws"), layout(QVorna::VIEWAVERAGE, QVorna::DRIMS),
                         dataSets(files, 5),
                         {{QStringLiteral("Amplitude"),
                           {{QStringLiteral("MinAmp"), -last},
                            {QStringLiteral("MaxAmp"), last},
                            {QStringLiteral("MinAmpGP"), 0.0},
                            {QStringLiteral("MaxAmpGP"), last},
                            {QStringLiteral("MinAmpZoom"), -last},
                            {QStringLiteral("MaxAmpZoom"), last}}}})));
  ASSERT_EQ(dataSetCount(), 2);
  const QVornaDockWidgets::QVornaNavigator& nav = *window->navigator;
  ASSERT_NEAR(nav.MaxAmpSpin->value(), last, 1e-3);
  ASSERT_FALSE(window->QVLog->logEdit->toPlainText().trimmed().isEmpty());
  // The pointer crosses the file tool bar on its way to the button.
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(window->fileToolBar, &enter);
  ASSERT_EQ(window->statusBar()->currentMessage(), window->fileToolBar->statusTip());
  {
    vornaTest::BoxAnswers answers(QMessageBox::Cancel);
    window->actionNewVorna->trigger();
    EXPECT_TRUE(answers.texts.isEmpty());
  }
  ASSERT_TRUE(window->doc->dataSets.isEmpty());
  EXPECT_EQ(window->QVLog->logEdit->toPlainText().trimmed(), QString());
  EXPECT_EQ(window->statusBar()->currentMessage(), QString());
  const auto fresh = vornaTest::mainWindow();
  EXPECT_EQ(nav.MinAmpSpin->text(), fresh->navigator->MinAmpSpin->text());
  EXPECT_EQ(nav.MaxAmpSpin->text(), fresh->navigator->MaxAmpSpin->text());
  for (const auto& [lo, hi] : {std::pair{nav.MinAmp, nav.MaxAmp},
                               {nav.MinAmpGP, nav.MaxAmpGP},
                               {nav.MinAmpZoom, nav.MaxAmpZoom}}) {
    EXPECT_LT(lo, hi);
    EXPECT_LT(std::abs(hi), 0.5 * last);
    EXPECT_LT(std::abs(lo), 0.5 * last);
  }
}

// With the box checked before the read the averages' set-up recomputes the baselines while the
// view is built: that must not wait on the document's lock it holds itself.
TEST_F(WorkspaceFile, TheBaselineIsComputedOverTheSavedWindowOnlyWhenItLiesInTheData) {
  const QStringList files = {average("bl1.at", 1), average("bl2.at", 2)};
  const Keys top = layout(QVorna::VIEWAVERAGE, QVorna::DRIMS);
  struct Case {
    int first, last;
    bool computed;
  };
  // Points count from 1; the averages have 5.
  for (const Case& c :
       {Case{1, 3, true}, Case{4, 2, false}, Case{0, 3, false}, Case{2, 9, false}}) {
    const QString file = workspace(QStringLiteral("bl.vws"), top, dataSets(files, 5));
    {
      QSettings s(file, QSettings::IniFormat);
      s.setValue("Timing/CalcBaseline", true);
      s.setValue("Timing/MinBaseline", c.first);
      s.setValue("Timing/MaxBaseline", c.last);
    }
    ASSERT_TRUE(window->NewVorna(true));
    window->navigator->calcBaselineCheck->setCheckState(Qt::Checked);
    vornaTest::LogCapture log;
    ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, file));
    ASSERT_EQ(dataSetCount(), 2);
    EXPECT_EQ(window->navigator->calcBaselineCheck->checkState(), Qt::Checked);
    // Over the saved window (the load itself may have applied the window the reset left).
    for (int i = 0; i < 2; ++i) {
      const vornaData::vornaDataTrace& trace = *dataSet(i).dataTraces[0];
      EXPECT_EQ(trace.BaselineActive && trace.BaselineEnd == std::max(c.first, c.last), c.computed)
          << c.first << ".." << c.last;
    }
    EXPECT_EQ(log.contains("not computed"), !c.computed) << c.first << ".." << c.last;
  }
  // Missing with the box unchecked: cleared, the box stays unchecked.
  ASSERT_TRUE(window->NewVorna(true));
  window->navigator->calcBaselineCheck->setCheckState(Qt::Unchecked);
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(
      *window, workspace(QStringLiteral("nobl.vws"), top, dataSets(files, 5))));
  EXPECT_EQ(window->navigator->calcBaselineCheck->checkState(), Qt::Unchecked);
  EXPECT_FALSE(dataSet(1).dataTraces[0]->BaselineActive);
}

// The files' names and the file's missing format keys do not mark them as wavelet data (the
// entries give 18), so the baseline step meets wavelet matrices under a trace format: it is
// logged and the read goes on.
TEST_F(WorkspaceFile, AWaveletFileThatCannotBeReadIsLeftOutAndNamedOnce) {
  const QStringList files = {wavelet("w1.wt"), path("w2.wt"), wavelet("w3.wt")};
  vornaTest::LogCapture log;
  // The box comes while the read still runs: an open from there is refused.
  QStringList texts;
  bool nestedRead = true;
  const QVornaUi::Responder previous = QVornaUi::setResponder(
      [&](QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons) {
        texts << text;
        nestedRead = QVornaMainWindow::workspaceReading() &&
                     QVornaMainWindow::readVORNAworkspace(*window, files[0]);
        return QMessageBox::Ok;
      });
  QVornaMainWindow::readVORNAworkspace(
      *window, workspace(QStringLiteral("wave.vws"), layout(QVorna::VIEWWAVELET, QVorna::DRIMS),
                         dataSets(files, 4)));
  QVornaUi::setResponder(previous);
  EXPECT_FALSE(nestedRead);
  EXPECT_FALSE(QVornaMainWindow::workspaceReading());
  ASSERT_EQ(dataSetCount(), 2);
  EXPECT_EQ(dataSet(0).fileName.toQString(), QStringLiteral("w1.wt"));
  EXPECT_EQ(dataSet(1).fileName.toQString(), QStringLiteral("w3.wt"));
  EXPECT_EQ(window->analysisJobs.jobs.size(), 2u);
  EXPECT_EQ(window->analysisJobs.jobFiles, (QStringList{files[0], files[2]}));
  EXPECT_EQ(window->doc->importSelections.size(), 2);
  EXPECT_EQ(window->navigator->dataSetPens.size(), 2);
  EXPECT_EQ(window->analysisJobs.jobsStarted, 2);
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].contains(files[1])) << texts[0].toStdString();
  EXPECT_FALSE(texts[0].contains(QStringLiteral("w1.wt")));
  EXPECT_TRUE(log.contains(QStringLiteral("workspace: baseline of data set 2 not computed")));
  EXPECT_TRUE(window->eegView->hasData);
}

// A data file whose reader throws (a recording cut inside its samples) is left out with the
// reason, like one whose header reports an error; nothing is thrown out of the reading.
TEST_F(WorkspaceFile, ADataFileWhoseReaderThrowsIsLeftOutWithTheReason) {
  const std::filesystem::path fixture = vornaTest::sourceDir() / "tests" / "library" / "formats" /
                                        "fixtures" / "acq_v45_variable.acq";
  const std::string bytes = vornaTest::readBytes(fixture);
  const QString cut = path(QStringLiteral("cut.acq"));
  vornaTest::writeBytes(cut.toStdString(), bytes.substr(0, 13104 + 200));
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  bool read = false;
  EXPECT_NO_THROW(
      read = QVornaMainWindow::readVORNAworkspace(
          *window, workspace(QStringLiteral("acq.vws"), layout(QVorna::VIEWRAW, QVorna::ACQ),
                             dataSets({cut}, 4))));
  EXPECT_TRUE(read);
  EXPECT_EQ(dataSetCount(), 0);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].contains(
      cut + QStringLiteral(": the header declares more channels than the file can hold")))
      << boxes.texts[0].toStdString();
  EXPECT_FALSE(QVornaMainWindow::workspaceReading());
}

// A broken file of each reader, named by a workspace and opened through the data opening, is
// refused in the words the window shows: the file once, then the field the reader found wrong,
// without the reader's own heading ("error in ReadBiosemiHeader - file:", "error reading g.tec
// file") or its path again. Every header reader of the openings: EDF/BDF, g.tec, AcqKnowledge,
// EGI raw, transposed and session files, Vitaport, the DRIMS average, approximation and wavelet.
TEST_F(WorkspaceFile, AFileAReaderRefusesIsNamedOnceWithTheFieldInTheUsersWords) {
  const std::filesystem::path fixtures =
      vornaTest::sourceDir() / "tests" / "library" / "formats" / "fixtures";
  // The g.tec recording's superblock (version 0, 8-byte addresses) names its driver
  // information at 48.
  std::string gtec = vornaTest::readBytes(fixtures / "gtec_events.hdf5");
  for (int k = 0; k < 8; ++k)
    gtec[48 + std::size_t(k)] = k == 5 ? '\x01' : '\0'; // 2^40
  // The AcqKnowledge file's 16-bit foreign data length, before its data types.
  std::string acq = vornaTest::readBytes(fixtures / "acq_v45_equal.acq");
  {
    bool error = false;
    vornaIo::vornaString message;
    const vornaFileTypes::vornaBiopacHeader h = vornaFileTypes::ReadBiopacHeader(
        &error, &message, vornaIo::vornaString((fixtures / "acq_v45_equal.acq").string()));
    ASSERT_FALSE(error);
    const std::size_t foreign =
        std::size_t(h.DataStart - 4 * h.ChannelCount - std::max(0, h.ForeignLength - 4) - 4);
    acq[foreign] = '\xff';
    acq[foreign + 1] = '\x7f';
  }
  const std::string vpd = vornaTest::readBytes(fixtures / "vitaport_v5.vpd");
  const std::string avg = vornaTest::readBytes(average(QStringLiteral("good.at"), 1).toStdString());
  const std::string garbage(20, '\x01');
  // A wavelet header of version 1 (nine big-endian floats) whose number of dimensions is 2.
  std::string dimensions(48, '\0');
  dimensions.replace(0, 4, "\x3f\x80\x00\x00", 4);
  dimensions.replace(32, 4, "\x40\x00\x00\x00", 4);
  const struct {
    const char* name;
    int analysis, format;
    std::string bytes;
    QString reason;
    const char* frame = "cannot be opened:"; // the opening box's words before the reason
  } cases[] = {
      {"short.bdf", QVorna::VIEWRAW, QVorna::BDF, "0       " + std::string(92, ' '),
       QStringLiteral("the file is shorter than the fixed header (256 bytes).")},
      {"driver.hdf5", QVorna::VIEWRAW, QVorna::GTEC, gtec,
       QStringLiteral("the driver information the HDF5 file header names lies beyond the end of "
                      "the file (%1 bytes): the file is damaged or truncated")
           .arg(gtec.size())},
      {"foreign.acq", QVorna::VIEWRAW, QVorna::ACQ, acq,
       QStringLiteral("the foreign data length 32767 reaches beyond the end of the file (%1 "
                      "bytes): it is damaged or truncated!")
           .arg(acq.size())},
      {"short.raw", QVorna::VIEWRAW, QVorna::EGI, garbage,
       QStringLiteral("the file ends inside its header.")},
      {"short.taw", QVorna::VIEWRAW, QVorna::EGI, garbage,
       QStringLiteral("the file ends inside its header.")},
      {"short.ses", QVorna::VIEWEPOCH, QVorna::EGI, garbage,
       QStringLiteral("the file ends inside its header.")},
      {"short.vpd", QVorna::VIEWRAW, QVorna::VPD, vpd.substr(0, 40),
       QStringLiteral("the channel count 2 needs channel headers up to byte 102, beyond the end "
                      "of the file (40 bytes)!")},
      {"short.at", QVorna::VIEWAVERAGE, QVorna::DRIMS, avg.substr(0, 10),
       QStringLiteral("the file is truncated or its header is inconsistent at the channel and "
                      "point counts (the file holds 10 bytes).")},
      {"cut.at", QVorna::VIEWAVERAGE, QVorna::DRIMS, avg.substr(0, avg.size() - 8),
       QStringLiteral("the file is truncated or its header is inconsistent at the second and "
                      "third header vectors (the file holds %1 bytes).")
           .arg(avg.size() - 8)},
      {"short.app", QVorna::VIEWEPOCH, QVorna::DRIMS, garbage,
       QStringLiteral("the file is not a DRIMS approximation file: the file is shorter than its "
                      "header (22 bytes)."),
       "is not a DRIMS approximation file:"},
      {"short.awa", QVorna::VIEWWAVELET, QVorna::DRIMS, garbage,
       QStringLiteral("the file ends inside its header (the file holds 20 bytes).")},
      {"dimensions.awa", QVorna::VIEWWAVELET, QVorna::DRIMS, dimensions,
       QStringLiteral("the header's number of dimensions is not 3: the file holds no wavelet data "
                      "of channels, points and frequencies.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = path(QString::fromLatin1(c.name));
    vornaTest::writeBytes(file.toStdString(), c.bytes);
    {
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(
          *window, workspace(QStringLiteral("refused.vws"), layout(c.analysis, c.format),
                             dataSets({file}, 4))));
      EXPECT_EQ(dataSetCount(), 0);
      EXPECT_EQ(boxes.texts.join(QLatin1Char('|')).toStdString(),
                (QStringLiteral("These data files of the workspace could not be read and were "
                                "left out:\n\n") +
                 file + QStringLiteral(": ") + c.reason)
                    .toStdString());
    }
    {
      vornaTest::TemporaryStudy study(*window); // an interactive opening needs one
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      window->setDataFormat(c.format, false);
      window->setAnalysisType(c.analysis, false);
      window->openDataFile(file, true, false, 23);
      ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
      // The box's own words after its frame: the reason without "the file " again.
      const QString reason = QString(c.frame) == QLatin1String("cannot be opened:")
                                 ? c.reason
                                 : c.reason.mid(c.reason.indexOf(QLatin1String(": ")) + 2);
      EXPECT_EQ(boxes.texts.join(QLatin1Char('|')).toStdString(),
                (QStringLiteral("The file\n\n") + file + QStringLiteral("\n\n") +
                 QLatin1String(c.frame) + QStringLiteral("\n\n") + reason)
                    .toStdString());
    }
    ASSERT_TRUE(window->NewVorna(true));
  }
}

// A recording whose header was read and whose samples then cannot be (the file gone or cut
// after the import dialog) is refused in a box that names the file once and says why in the
// user's words: never the reader's heading ("error in ReadBdfSegment - file:"), the path run
// into the reason, or a bare text of the library ("error reading data file!", "seek error
// reading data file!").
TEST_F(WorkspaceFile, ARecordingWhoseSamplesCannotBeReadIsNamedOnceInTheUsersWords) {
  const std::filesystem::path fixtures =
      vornaTest::sourceDir() / "tests" / "library" / "formats" / "fixtures";
  edfFixture::File edf;
  edf.signals.push_back({"ECG", 4});
  edf.signals.back().digital.assign(40, 0);
  const QString gone = QStringLiteral("the file could not be opened for reading.");
  const struct {
    const char* name;
    int format;
    std::string bytes;
    QString removed, cut; // the reasons shown
  } cases[] = {
      {"rec.bdf", QVorna::BDF, edfFixture::image(edf), gone,
       QStringLiteral("the file ends before the requested samples.")},
      {"rec.acq", QVorna::ACQ, vornaTest::readBytes(fixtures / "acq_v45_equal.acq"), gone,
       QStringLiteral("the samples reach beyond the end of the file.")},
      {"rec.vpd", QVorna::VPD, vornaTest::readBytes(fixtures / "vitaport_v5.vpd"), gone,
       QStringLiteral("the samples asked for lie beyond the end of the file: it is damaged or "
                      "truncated.")},
      {"rec.hdf5", QVorna::GTEC, vornaTest::readBytes(fixtures / "gtec_events.hdf5"),
       QStringLiteral("the file does not exist"),
       QStringLiteral("the HDF5 header of \"AsynchronData\" lies beyond the end of the file "
                      "(%1 bytes): the file is damaged or truncated")
           .arg(qint64(vornaTest::readBytes(fixtures / "gtec_events.hdf5").size() * 6 / 10))},
  };
  vornaTest::TemporaryStudy study(*window);
  for (const auto& c : cases)
    for (const bool removed : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (removed ? " removed" : " cut"));
      const QString file = path(QString::fromLatin1(c.name));
      vornaTest::writeBytes(file.toStdString(), c.bytes);
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      window->setDataFormat(c.format, false);
      window->setAnalysisType(QVorna::VIEWRAW, false);
      // Between the header and the samples: the file goes, or loses its last 40 %.
      vornaTest::ModalAnswerer import(QStringLiteral("QVornaImportSignalsDlg"), [&](QWidget& w) {
        if (removed)
          QFile::remove(file);
        else
          QFile::resize(file, qint64(c.bytes.size() * 6 / 10));
        if (auto* ok = w.findChild<QAbstractButton*>(QStringLiteral("okButton")))
          ok->click();
      });
      window->openDataFile(file, true, false, 23);
      ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
      EXPECT_EQ(import.answered, 1);
      EXPECT_EQ(boxes.texts.join(QLatin1Char('|')).toStdString(),
                (QStringLiteral("The file\n\n") + file + QStringLiteral("\n\ncannot be read:\n\n") +
                 (removed ? c.removed : c.cut))
                    .toStdString());
      ASSERT_TRUE(window->NewVorna(true));
    }
}

// --- The writer --------------------------------------------------------------------------------

TEST_F(WorkspaceFile, TheWrittenFileIsPlainIniAndEveryKeyRoundTrips) {
  const QStringList files = {average("a1.at", 1), average("a2.at", 2), average("a3.at", 3)};
  Keys keys = dataSets(files, 5);
  keys.append({{"DataSet2PenStyle", 2},
               {"DataSet2LineWidth", 3},
               {"DataSet2Format", 12},
               {"DataSet2SecondFormat", 7},
               {"DataSet3Visible", false},
               {"DataSet1LineColor", QColor(10, 20, 30)},
               {"DataSet1LineColorName", "dark"},
               {"DataSet2BadChannels", QStringList{"1", "3"}}});
  // The document's sensor set is read before the averages are loaded and shown, and the 3-D
  // window is given relative to the trigger: both must come back as the file has them.
  const QStringList spherical = {"3", "3",   "0",    "1.5",  "1.5", "0",
                                 "0", "1.5", "0.09", "0.09", "0.09"};
  const QStringList cartesian = {"3", "3", "0.09", "0", "-0.09", "0", "0.09", "0", "0", "0", "0"};
  const QList<std::pair<QString, Keys>> groups = {
      {"SensorConfiguration",
       {{"NColmnsInEConfigTable", 5},
        {"NRowsInEConfigTable", 3},
        {"EConfigTableContent4", QStringList{"0", "0", "0"}}, // weights; an empty cell reads 0
        {"DocumentSensorNames", QStringList{"Fz", "Cz", "Pz"}},
        {"DocumentSensorEPosSpher", spherical},
        {"DocumentSensorPosCart", cartesian},
        {"DocumentSourceFileName", "cap.qvcfg"}}},
      {"Timing", {{"TriggerPoint", 2}, {"NPoints", 5}, {"MinTime3d", 2}, {"MaxTime3d", 4}}}};
  QVornaMainWindow::readVORNAworkspace(
      *window, workspace(QStringLiteral("in.vws"), layout(QVorna::VIEWAVERAGE, QVorna::DRIMS), keys,
                         groups));
  ASSERT_EQ(dataSetCount(), 3);
  const QString first = path(QStringLiteral("first.vws"));
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, first));

  const QJsonObject ini = parsedByPython(first);
  if (ini.isEmpty())
    GTEST_SKIP() << "/usr/bin/python3 is not there";
  QStringList sections = {"2dFormat",
                          "2dFormatExtended",
                          "3dColor",
                          "3dCover",
                          "3dFormat",
                          "3dHeadModel",
                          "3dLight",
                          "3dSensorPositioning",
                          "3dSensors",
                          "Amplitude",
                          "AxesLayout",
                          "AxesStyle",
                          "Batch",
                          "Calculator",
                          "DataFiles",
                          "FactorialDesign",
                          "General",
                          "Intervals",
                          "MEGSensorConfiguration",
                          "PlotArrays",
                          "ScalpAlgorithm",
                          "SelectionType",
                          "SensorConfiguration",
                          "SensorGroups",
                          "Snapshots",
                          "Timing"};
  sections.sort();
  EXPECT_EQ(ini.keys(), sections);
  const QJsonObject general = ini["General"].toObject();
  // The window's keys, the options page and the channel grouper's fourteen clustering keys.
  QStringList generalKeys = {"AnalysisType", "DataFormat",         "ShowCentralWidget",
                             "StudyFolder",  "VornaState",         "pos",
                             "size",         "OptCurrentStackPage"};
  for (const ws::DockKey& row : ws::clusteringKeys())
    generalKeys << QLatin1String(row.key);
  generalKeys.sort();
  EXPECT_EQ(general.keys(), generalKeys);
  EXPECT_EQ(general["AnalysisType"].toString(), QStringLiteral("18"));
  EXPECT_EQ(general["DataFormat"].toString(), QStringLiteral("5"));
  const QJsonObject data = ini["DataFiles"].toObject();
  // 5 signal-list keys, the file list, 22 per data set and 8 of its load.
  EXPECT_EQ(data.size(), 6 + 3 * (22 + 8));
  EXPECT_EQ(data["DataSet2Format"].toString(), QStringLiteral("12"));
  EXPECT_EQ(data["DataSet2SecondFormat"].toString(), QStringLiteral("7"));
  EXPECT_EQ(data["DataSet2PenStyle"].toString(), QStringLiteral("2"));
  EXPECT_EQ(data["DataSet3Visible"].toString(), QStringLiteral("false"));
  EXPECT_EQ(data["LoadInfo3LoadVec"].toString(), QStringLiteral("0, 1, 2"));
  // The channels marked bad: those of the second data set's traces, no others.
  EXPECT_EQ(data["DataSet2BadChannels"].toString(), QStringLiteral("1, 3"));
  EXPECT_TRUE(data.contains(QStringLiteral("DataSet1BadChannels")));
  EXPECT_TRUE(allKeys(first)["DataFiles/DataSet1BadChannels"].toStringList().isEmpty());
  for (int set = 0; set < 3; ++set)
    for (size_t c = 0; c < window->doc->dataSets[set]->dataTraces.size(); ++c)
      EXPECT_EQ(window->doc->dataSets[set]->dataTraces[c]->Excluded,
                set == 1 && (c == 0 || c == 2) ? 1 : 0)
          << "data set " << set + 1 << " channel " << c + 1;
  EXPECT_EQ(data["SignalListSignalNames"].toString(), QStringLiteral("Fz, Cz, Pz"));
  const QMap<QString, QVariant> written = allKeys(first);
  EXPECT_EQ(written["SensorConfiguration/DocumentSensorEPosSpher"].toStringList(), spherical);
  EXPECT_EQ(written["SensorConfiguration/DocumentSensorPosCart"].toStringList(), cartesian);
  EXPECT_EQ(written["Timing/MinTime3d"].toInt(), 2);
  EXPECT_EQ(written["Timing/MaxTime3d"].toInt(), 4);

  // A second window reads it and writes it again: the same keys with the same values.
  auto second = vornaTest::mainWindow(false);
  QVornaMainWindow::readVORNAworkspace(*second, first);
  ASSERT_EQ(second->doc->dataSets.size(), 3);
  const QString again = path(QStringLiteral("again.vws"));
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*second, again));
  QMap<QString, QVariant> want = allKeys(first), got = allKeys(again);
  // The layout's bytes depend on the window's sizes; they are there.
  EXPECT_FALSE(got.take(QStringLiteral("VornaState")).toByteArray().isEmpty());
  want.remove(QStringLiteral("VornaState"));
  EXPECT_EQ(got.keys(), want.keys());
  for (const QString& key : want.keys())
    EXPECT_EQ(got.value(key), want.value(key))
        << key.toStdString() << ": " << shown(got.value(key)) << " for " << shown(want.value(key));
}

TEST_F(WorkspaceFile, ASecondSaveWithFewerDataSetsLeavesNoKeysOfTheFirst) {
  const QStringList files = {average("b1.at", 1), average("b2.at", 2), average("b3.at", 3)};
  const Keys top = layout(QVorna::VIEWAVERAGE, QVorna::DRIMS);
  QVornaMainWindow::readVORNAworkspace(
      *window, workspace(QStringLiteral("three.vws"), top, dataSets(files, 5)));
  const QString out = path(QStringLiteral("out.vws"));
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, out));
  ASSERT_TRUE(allKeys(out).contains(QStringLiteral("DataFiles/DataSet3FilePath")));
  ASSERT_TRUE(window->NewVorna(true));
  QVornaMainWindow::readVORNAworkspace(
      *window, workspace(QStringLiteral("two.vws"), top, dataSets(files.mid(0, 2), 5)));
  ASSERT_EQ(dataSetCount(), 2);
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, out));
  for (const QString& key : allKeys(out).keys())
    EXPECT_FALSE(key.contains(QStringLiteral("DataSet3")) ||
                 key.contains(QStringLiteral("LoadInfo3")))
        << key.toStdString();
  // Reopened, the file gives the two data sets of the session.
  ASSERT_TRUE(window->NewVorna(true));
  QVornaMainWindow::readVORNAworkspace(*window, out);
  EXPECT_EQ(dataSetCount(), 2);
}

TEST_F(WorkspaceFile, AnEmptyPathWritesQvornaIniInTheProgramFolder) {
  const QString file = QDir(QCoreApplication::applicationDirPath()).filePath("qvorna.ini");
  QFile::remove(file);
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, QString()));
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_TRUE(allKeys(file).contains(QStringLiteral("AnalysisType")));
  QFile::remove(file);
}

TEST_F(WorkspaceFile, AFileThatCannotBeWrittenIsReportedWithItsName) {
  // Below a plain file no folder can be made, whoever runs the test.
  rawWorkspace(QStringLiteral("plain"), "x");
  const QString file = path(QStringLiteral("plain/ws.vws"));
  QString error;
  EXPECT_FALSE(QVornaMainWindow::writeVORNAworkspace(*window, file, &error));
  EXPECT_TRUE(error.contains(file)) << error.toStdString();
}

// Qt 6.4 crashes streaming a font without a family name (a font made from an empty name).
TEST_F(WorkspaceFile, AFontWithoutAFamilyIsNeverWrittenAndReadsAsTheDefault) {
  *window->navigator->AxesTitleFont = QFont(QString(), 12);
  ASSERT_TRUE(window->navigator->AxesTitleFont->families().isEmpty());
  const QString file = path(QStringLiteral("fonts.vws"));
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
  const QMap<QString, QVariant> keys = allKeys(file);
  EXPECT_FALSE(keys.contains(QStringLiteral("AxesStyle/AxesTitleFont")));
  EXPECT_TRUE(keys.contains(QStringLiteral("AxesStyle/AxesTickCaptionFont")));

  // Read back, a stored font whose family name is empty gives the default.
  QFont unnamed(QStringLiteral("DejaVu Sans"), 9);
  unnamed.setFamilies({QString()});
  QFont fallback(QStringLiteral("DejaVu Serif"), 11);
  {
    QSettings s(file, QSettings::IniFormat);
    s.setValue(QStringLiteral("unnamed"), unnamed);
  }
  QSettings s(file, QSettings::IniFormat);
  using QVornaMainWindow::Workspace::Kind;
  EXPECT_EQ(QVornaMainWindow::Workspace::readValue(s, QStringLiteral("unnamed"), Kind::Font,
                                                   QVariant::fromValue(fallback))
                .value<QFont>(),
            fallback);
  EXPECT_TRUE(QVornaMainWindow::Workspace::readValue(s, QStringLiteral("unnamed"), Kind::Font, {})
                  .value<QFont>()
                  .families()
                  .value(0)
                  .size() > 0);
  // And writing such a font leaves the key out.
  QVornaMainWindow::Workspace::writeValue(s, QStringLiteral("none"), Kind::Font,
                                          QVariant::fromValue(QFont(QString(), 8)));
  EXPECT_FALSE(s.contains(QStringLiteral("none")));
}

TEST_F(WorkspaceFile, AFailedSaveKeepsTheOldWorkspace) {
  const QString file = path(QStringLiteral("kept.vws"));
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  const QByteArray old = in.readAll();
  in.close();
  ASSERT_GT(old.size(), 1024);
  QString error;
  bool written = true;
  {
    // The disk fills up a kilobyte into the new file.
    vornaTest::FileSizeLimit full(1024);
    if (!full.isActive())
      GTEST_SKIP() << "the file size limit cannot be set";
    written = QVornaMainWindow::writeVORNAworkspace(*window, file, &error);
  }
  EXPECT_FALSE(written);
  EXPECT_TRUE(error.contains(file)) << error.toStdString();
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  EXPECT_EQ(in.readAll(), old);
  EXPECT_EQ(QDir(QFileInfo(file).path())
                .entryList({QStringLiteral("kept.vws*")}, QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("kept.vws")});
}

} // namespace

// The navigator's channel, chosen by a press on its panel, comes back from a workspace of the
// averages read again: the channel box and the overview show it and it is the view's current
// sensor again. A channel the data do not have leaves the first one shown.
TEST_F(WorkspaceFile, TheNavigatorsChannelComesBackWithItsAverages) {
  const QStringList files = {average("channel1.at", 1), average("channel2.at", 2)};
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(
      *window, workspace(QStringLiteral("channel.vws"), layout(QVorna::VIEWAVERAGE, QVorna::DRIMS),
                         dataSets(files, 5))));
  ASSERT_EQ(window->analysisJobs.shownDataSets, 2);
  QVornaMainWindow::QVornaEEGView& view = *window->eegView;
  QVornaDockWidgets::QVornaNavigator& nav = *window->navigator;
  QComboBox* box = nav.navigatorChannelButton;
  ASSERT_EQ(box->count(), 3);
  ASSERT_EQ(box->currentIndex(), 0);
  window->actionAxesArrTiled->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view.resizeTimer->isActive(); }, 20000));
  view.refreshPixmap();
  const QPoint at = view.pixelAtSquareUnits(view.channelAxes[2].plotRect.center()).toPoint();
  QTest::mousePress(&view, Qt::LeftButton, {}, at);
  QTest::mouseRelease(&view, Qt::LeftButton, {}, at);
  ASSERT_EQ(box->currentIndex(), 2);
  const QString name = box->currentText();
  const QString file = path(QStringLiteral("channel-saved.vws"));
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
  EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("Timing/ActiveNavChannel").toInt(), 2);

  struct Case {
    int saved;
    int shown;
  };
  for (const Case& c : {Case{2, 2}, Case{7, 0}}) {
    SCOPED_TRACE(c.saved);
    QSettings(file, QSettings::IniFormat).setValue("Timing/ActiveNavChannel", c.saved);
    ASSERT_TRUE(window->NewVorna(true));
    ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, file));
    ASSERT_EQ(window->analysisJobs.shownDataSets, 2);
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentIndex(), c.shown);
    EXPECT_EQ(nav.ActiveNavChannel, c.shown);
    EXPECT_EQ(nav.navChannelIndex, c.shown) << "the overview's channel";
    if (c.shown == 2) {
      EXPECT_EQ(box->currentText(), name);
      EXPECT_EQ(view.currentPanel, 2);
    }
  }
}
