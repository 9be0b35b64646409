// What an opening tells of the file: the readers' own reports in the program's log (a warning in
// the log dock as well), and the recording's length, which is its longest channel's in every
// format whose channels may run at different rates.
#include "builtacq.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "logcapture.h"
#include "mainwindow/recordingheader.h"
#include "shell/libraryoutput.h"
#include "shell/logging.h"
#include "vornamainwindowtest.h"

#include "dialogs/qvornaimportsignalsdialog.h"
#include "formats/biopacheader.h"
#include "formats/biosemiheaderfile.h"
#include "formats/gtechdf5header.h"
#include "formats/headersignallists.h"
#include "formats/rawegisfile.h"
#include "system/debugoutput.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTextEdit>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using QVornaMainWindow::QVornaMain;

namespace {

std::filesystem::path formatFixture(const std::string& name) {
  return vornaTest::sourceDir() / "tests" / "library" / "formats" / "fixtures" / name;
}

vornaFileTypes::vornaBiopacHeader acqHeader(const std::filesystem::path& file) {
  bool error = false;
  vornaIo::vornaString message;
  const vornaFileTypes::vornaBiopacHeader h =
      vornaFileTypes::ReadBiopacHeader(&error, &message, vornaIo::vornaString(file.string()));
  EXPECT_FALSE(error) << message.narrow;
  return h;
}

// `bytes` with the `width`-byte integer `value` at `at`, most significant byte first.
std::string withBigEndian(std::string bytes, int64_t at, int64_t value, int width) {
  for (int k = 0; k < width; ++k)
    bytes[static_cast<std::size_t>(at + width - 1 - k)] =
        static_cast<char>((static_cast<uint64_t>(value) >> (8 * k)) & 0xFF);
  return bytes;
}

// The lines a reader writes to the library's debug output, read alone: `read` is the reader as
// the opening calls it.
QStringList writtenLines(const std::function<void()>& read) {
  vornaSys::DebugCapture capture;
  try {
    read();
  } catch (...) {
  }
  QStringList lines;
  for (QString line : QString::fromStdString(capture.text()).split(QLatin1Char('\n'))) {
    while (!line.isEmpty() && line.back().isSpace())
      line.chop(1);
    if (!line.trimmed().isEmpty())
      lines << line;
  }
  return lines;
}

// The log file's messages without their time, thread and source: "D library: ..." and so on.
QStringList loggedMessages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return {};
  static const QRegularExpression line(
      QStringLiteral(R"(^\[[^\]]*\] ([DIWEF?])/[0-9a-f]+ (.*) \([^()]*:\d+, [^()]*\)$)"));
  QStringList messages;
  for (const QString& text : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
    if (const QRegularExpressionMatch m = line.match(text); m.hasMatch())
      messages << m.captured(1) + QLatin1Char(' ') + m.captured(2);
  return messages;
}

class OpeningReports : public ::testing::Test {
protected:
  void SetUp() override { window = vornaTest::mainWindow(); }
  void TearDown() override {
    {
      vornaTest::BoxAnswers late(QMessageBox::Ok);
      waitIdle();
      QCoreApplication::processEvents();
    }
    window.reset();
  }
  bool waitIdle() { return vornaTest::waitUntilIdle(*window, 20000); }
  int dataSetCount() { return static_cast<int>(window->doc->dataSets.size()); }
  std::unique_ptr<QVornaMain> window;
};

// Every reader the opening calls writes to the library's one debug output; the program takes it
// into its log the same way for all of them. A warning of a read that goes on (the AcqKnowledge
// reader's of a damaged marker section or a cut tail: the samples are whole) is shown in the log
// dock and is in the log file once, and the file opens; the other readers' lines (their error
// texts beside the refusal a box shows, the g.tec reader's progress) are in the log file, not in
// the dock. The Vitaport and DRIMS readers write nothing on reading.
TEST_F(OpeningReports, ReadersReportsReachTheProgramsLog) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const std::filesystem::path rev35File = formatFixture("acq_v35_bigendian_markers.acq");
  const std::string rev35 = vornaTest::readBytes(rev35File);
  const vornaFileTypes::vornaBiopacHeader rev35Header = acqHeader(rev35File);
  ASSERT_TRUE(rev35Header.ByteSwapped);
  ASSERT_GT(rev35Header.MarkerCount, 1);
  const std::string v45 = vornaTest::readBytes(formatFixture("acq_v45_variable.acq"));
  const vornaFileTypes::vornaBiopacHeader v45Header =
      acqHeader(formatFixture("acq_v45_variable.acq"));
  edfFixture::File edf;
  edf.signals.push_back({"ECG", 4});
  edf.signals.back().digital.assign(40, 0);
  const std::string bdf = edfFixture::image(edf);

  struct Case {
    const char* name;
    int format, analysis;
    std::string bytes;
    bool opens;
  };
  std::vector<Case> cases = {
      // The marker section of an older file: cut inside its last marker, a count of 100,000,000
      // markers, a negative text length of the first.
      {"markerscut.acq", QVorna::ACQ, QVorna::VIEWRAW, rev35.substr(0, rev35.size() - 3), true},
      {"markercount.acq", QVorna::ACQ, QVorna::VIEWRAW,
       withBigEndian(rev35, rev35Header.DataEnd + 4, 100000000, 4), true},
      {"markertext.acq", QVorna::ACQ, QVorna::VIEWRAW,
       withBigEndian(rev35, rev35Header.FirstMarkerPosition + 8, -5, 2), true},
      // Cut between the samples and the marker section's length and count.
      {"tailcut.acq", QVorna::ACQ, QVorna::VIEWRAW,
       v45.substr(0, static_cast<std::size_t>(v45Header.DataEnd) + 5), true},
      {"cut.bdf", QVorna::BDF, QVorna::VIEWRAW, bdf.substr(0, 300), false},
      {"short.raw", QVorna::EGI, QVorna::VIEWRAW, std::string(20, '\x01'), false},
      {"baddate.hdf5", QVorna::GTEC, QVorna::VIEWRAW,
       vornaTest::readBytes(formatFixture("gtec_baddate.hdf5")), false},
  };

  // A later file's marker section cut (the small fixtures of that layout have no markers).
  if (const auto data = vornaTest::testDataDir()) {
    const std::filesystem::path later = *data / "acq/nojournal-4.4.0.acq";
    const vornaFileTypes::vornaBiopacHeader h = acqHeader(later);
    if (h.FileVersion >= 68 && h.MarkerSectionLength > 9)
      cases.push_back({"sectioncut.acq", QVorna::ACQ, QVorna::VIEWRAW,
                       vornaTest::readBytes(later).substr(
                           0, static_cast<std::size_t>(h.DataEnd + h.MarkerSectionLength) - 1),
                       true});
  }

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString logPath = folder.filePath(QStringLiteral("vorna.log"));
  const QtMessageHandler before = qInstallMessageHandler(nullptr);
  initLogging(logPath);
  QVornaShell::routeLibraryOutput();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = vornaTest::scratchFile("openingreports", c.name);
    vornaTest::writeBytes(path, c.bytes);
    const vornaIo::vornaString file(path.string());
    const QStringList written = writtenLines([&] {
      bool error = false;
      vornaIo::vornaString message;
      if (c.format == QVorna::ACQ)
        vornaFileTypes::ReadBiopacHeader(&error, &message, file);
      else if (c.format == QVorna::BDF)
        vornaFileTypes::ReadBiosemiHeader(&error, &message, file);
      else if (c.format == QVorna::EGI)
        vornaFileTypes::ReadRawEgisHeader(&error, &message, file);
      else
        vornaFileTypes::ReadGTecHdf5Header(&error, &message, file);
    });
    // The damage takes a path on which the reader writes.
    ASSERT_FALSE(written.isEmpty());
    QFile::resize(logPath, 0);
    window->QVLog->logEdit->clear();
    boxes.texts.clear();
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(window->NewVorna(true));
    window->setDataFormat(c.format, false);
    window->setAnalysisType(c.analysis, false);
    window->openDataFile(QString::fromStdString(path.string()), false, true, 23);
    QCoreApplication::processEvents();
    EXPECT_EQ(dataSetCount(), c.opens ? 1 : 0);
    EXPECT_EQ(boxes.texts.size(), c.opens ? 0 : 1) << boxes.texts.join(u'|').toStdString();
    const QStringList shown = window->QVLog->logEdit->toPlainText().split(QLatin1Char('\n'));
    const QStringList logged = loggedMessages(logPath);
    for (const QString& line : written) {
      SCOPED_TRACE(line.toStdString());
      if (QVornaShell::isLibraryWarning(line)) {
        EXPECT_EQ(shown.count(line), 1);
        EXPECT_EQ(logged.count(QStringLiteral("D LOG: ") + line), 1);
        EXPECT_EQ(logged.filter(QStringLiteral("library: ") + line).size(), 0);
      } else {
        EXPECT_EQ(shown.count(line), 0);
        EXPECT_EQ(logged.count(QStringLiteral("D library: ") + line), 1);
      }
    }
    if (c.format == QVorna::ACQ) {
      EXPECT_FALSE(written.filter(QStringLiteral("warning: AcqKnowledge file ")).isEmpty());
    }
  }
  vornaSys::resetDebugSink();
  qInstallMessageHandler(before);
}

// A header read outside an opening (the timing editor and the delete tool hold timing files to
// their recording's length this way) tells its warning in the log dock too, once the window's
// loop comes back.
TEST_F(OpeningReports, AWarningOfAnotherReadIsShownInTheLogDock) {
  const std::string whole = vornaTest::readBytes(formatFixture("acq_v35_bigendian_markers.acq"));
  const auto path = vornaTest::scratchFile("openingreports", "header.acq");
  vornaTest::writeBytes(path, whole.substr(0, whole.size() - 3));
  const QString file = QString::fromStdString(path.string());
  QVornaShell::routeLibraryOutput();
  window->QVLog->logEdit->clear();
  const QVornaOpening::RecordingHeader header =
      QVornaOpening::readRecordingHeader(file, QVorna::ACQ);
  QCoreApplication::processEvents();
  vornaSys::resetDebugSink();
  EXPECT_TRUE(header.readable);
  EXPECT_EQ(window->QVLog->logEdit->toPlainText(),
            QStringLiteral("warning: AcqKnowledge file ") + file +
                QStringLiteral(": 7 markers stated, but the marker section holds only 6 within "
                               "the file; the rest are left out\n"));
}

// The length an opening gives a recording (the import dialog's, the selection's, the log's, and
// the one the timing files of the value export are held to) is its longest channel's: in an
// AcqKnowledge file whose slow first channel ends first, in a Vitaport file whose first channel
// is the shorter, in an EDF file of two rates.
TEST_F(OpeningReports, ARecordingLastsAsLongAsItsLongestChannel) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  const vornaTest::BuiltRecording acq =
      vornaTest::buildDividedRecording("acq_v45_variable.acq",
                                       {{"RSP", 8, true, 3, 0.5, 1.0},
                                        {"ECG", 2, false, 14, -20.0, 3.0},
                                        {"EDA", 1, false, 29, 100.0, 1.0}},
                                       false);
  edfFixture::File edf;
  edf.bdf = false;
  edf.duration = "0.5";
  edf.signals.push_back({"Resp", 2, "-100", "100", "-32768", "32767"});
  edf.signals.back().digital.assign(12, 0);
  edf.signals.push_back({"ECG", 8, "-100", "100", "-32768", "32767"});
  edf.signals.back().digital.assign(48, 0);
  struct Case {
    const char* name;
    int format;
    std::string bytes;
    double seconds;
  };
  const double acqSeconds = acqHeader(formatFixture("acq_v45_variable.acq")).SampleTime * 29 / 1000;
  const Case cases[] = {
      {"slowfirst.acq", QVorna::ACQ, acq.bytes, acqSeconds},
      // RSP's 30 samples at 100 Hz, after EKG's 20 at 150 Hz.
      {"twochannels.vpd", QVorna::VPD, vornaTest::readBytes(formatFixture("vitaport_v5.vpd")), 0.3},
      {"tworates.edf", QVorna::BDF, edfFixture::image(edf), 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = vornaTest::scratchFile("openingreports", c.name);
    vornaTest::writeBytes(path, c.bytes);
    const QString file = QString::fromStdString(path.string());
    const QVornaOpening::RecordingHeader header =
        QVornaOpening::readRecordingHeader(file, c.format);
    ASSERT_TRUE(header.readable) << header.why.toStdString();
    EXPECT_NEAR(header.seconds, c.seconds, 1e-12);
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(window->NewVorna(true));
    window->setDataFormat(c.format, false);
    window->setAnalysisType(QVorna::VIEWRAW, false);
    vornaTest::LogCapture log;
    window->openDataFile(file, false, true, 23);
    ASSERT_EQ(dataSetCount(), 1) << boxes.texts.join(u'|').toStdString();
    ASSERT_TRUE(window->importSignalsDialog);
    EXPECT_NEAR(window->importSignalsDialog->duration, c.seconds, 1e-12);
    EXPECT_NEAR(window->currentImportSelection.endSeconds, c.seconds, 1e-12);
    EXPECT_TRUE(log.contains(QStringLiteral("opened %1: %2 signals, %3 s")
                                 .arg(QLatin1String(c.name))
                                 .arg(window->doc->dataSets[0]->signalList.SignalNames.size())
                                 .arg(c.seconds)))
        << log.lines.join(u'|').toStdString();
  }
}

} // namespace
