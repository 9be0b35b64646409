// Further steps of the analysis thread's reading: EGI gain, zero and history files, the
// parametric marker trace, filter auto-configuration against Octave designs and the stable order
// it falls back to, resampling against Octave's resample, and the recording's start and end
// times.
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "bytebuilder.h"
#include "document/qvornadoc.h"
#include "logcapture.h"
#include "vornaapptest.h"
#include "vornatest.h"

#include "data/datatrace.h"
#include "dsp/analysis/frequencyresponse.h"
#include "dsp/elliptic/elliptic.h"
#include "dsp/filtering/sectionfilter.h"
#include "dsp/iir/butterworth.h"
#include "dsp/resampling/resampling.h"
#include "formats/biopacheader.h"
#include "formats/biosemiheader.h"
#include "formats/rawegisfile.h"
#include "formats/rawegisheader.h"
#include "formats/vitaportheader.h"
#include "shell/conversions.h"
#include "stats/polynomials/polynomials.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

using QVornaDataProcessing::QVornaAnalysisThread;

namespace {

// One row of the reference table included below, which is why the struct stands before the
// include. The fields up to family are the arguments of one auto-configure call; order, b and a
// are what it must produce.
struct AutoDesign {
  const char* kind;
  double rate;
  // Holds one edge for a low-pass or high-pass and two for a band filter. The design test picks
  // the method to call from this size alone, so fStop must have the same number of entries.
  std::vector<double> fPass;
  std::vector<double> fStop;
  double rPass;
  double rStop;
  const char* family;
  int order;
  std::vector<double> b;
  std::vector<double> a;
};
#include "autoconfigure_reference.inc"

// One resampling reference: x sampled at rate goes in and y at target is expected. The test also
// evaluates the signal behind x directly, so x must stay 7 Hz plus 31 Hz plus a slow ramp.
struct ResampleCase {
  double rate;
  int target;
  std::vector<double> x;
  std::vector<double> y;
};
#include "resample_reference.inc"

// The using-declarations make these members of the thread callable from the tests, so a single
// reading step can be run directly, without starting a job or going through the whole of readData.
class StepThread : public QVornaAnalysisThread {
public:
  using QVornaAnalysisThread::createParametricMarker;
  using QVornaAnalysisThread::egiCompanionPath;
  using QVornaAnalysisThread::readData;
  using QVornaAnalysisThread::readEgiCalibration;
  using QVornaAnalysisThread::resampleChannels;
};

// GoogleTest builds a new fixture for each TEST_F, so thread, log and document start fresh there.
// A test that loops over cases shares one fixture between them and has to reset whatever the
// previous case left behind.
class ReadingSteps : public ::testing::Test {
protected:
  // The thread gets its queue, channel and document first. The one empty data set appended here
  // sits at index 0, the index the tests pass to readData and resampleChannels.
  void SetUp() override {
    vornaTest::attachThread(thread, queue, channel, doc);
    doc.dataSets.append(new vornaData::vornaDataSet());
  }
  // Looks up the front of the list on each call, so it follows a test that replaces the data set.
  // A reference kept across such a replacement would dangle.
  vornaData::vornaDataSet& dataSet() { return *doc.dataSets.front(); }
  // Returns the list by value. A reference taken through it, as in log().front(), lives only until
  // the end of that statement.
  QStringList log() const { return channel.logLines; }
  // The log as one text, one line per entry, for readable failures.
  std::string logText() const { return channel.logLines.join('\n').toStdString(); }
  // A trace of `samples` at `rate` as the first trace of the data set.
  vornaData::vornaDataTrace& addTrace(const arma::Col<double>& samples, double rate) {
    // The vector stores the raw pointer, so the returned reference survives growth of the vector
    // but not deletion of the trace. Tests that start over delete the traces before they clear the
    // vector, since clearing alone would leak them.
    auto* trace = new vornaData::vornaDataTrace();
    trace->Data = samples;
    trace->DataCalc = samples;
    trace->SampleRate = rate;
    // Kept equal to the length of Data, because the time tests derive the duration from count and
    // rate: 599 samples at 10 Hz are 59.9 s.
    trace->NumberOfSamples = static_cast<double>(samples.n_elem);
    dataSet().dataTraces.push_back(trace);
    return *trace;
  }

  // Members are destroyed in reverse order, so the thread goes first, while the queue, channel and
  // document it was attached to still exist. Keep it declared last.
  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  StepThread thread;
};

// --- EGI gains, zeros and history ---------------------------------------------------------------

const char* const kGain = "Gain file\nsecond line\nGain event at 240101 10:00:00.000\n1:25\n2:35\n";
// Same layout as kGain: two lines of text, an event line, then channel:value rows counted from 1.
// Channel 1 with -4 must therefore arrive in element 0 of zeroValues.
const char* const kZero = "Zero file\nsecond line\nZero event at 240101 10:00:00.000\n1:-4\n2:7\n";

// Writes into one folder shared by these tests. They stay apart through the stem of the name
// (msub, gsub, fsub and so on): a GAIN file written for one stem would be found by any other test
// that used the same stem. The default content serves tests in which only the recording's path
// matters.
std::filesystem::path egiFile(const std::string& name, const std::string& content = "x") {
  const auto path = vornaTest::scratchFile("egicalibration", name);
  vornaTest::writeBytes(path, content);
  return path;
}

// Fills in just the path, channel count and version, which is what the calibration tests need.
// Version 2 leads to the gain and zero files, -1 to the float32 branch. The caller puts the raw
// pointer into the data set.
vornaFileTypes::vornaRawEgisHeader* egiHeader(const std::filesystem::path& path, int channels,
                                              int version) {
  auto* header = new vornaFileTypes::vornaRawEgisHeader();
  header->filePath = vornaIo::vornaString(path.string());
  header->channelCount = static_cast<int16_t>(channels);
  header->version = version;
  return header;
}

// The transposed flag decides which suffix is replaced: .taw when it is set, .raw otherwise. The
// letter case of the recording's suffix does not matter, while the companion's suffix is used
// exactly as passed in.
TEST_F(ReadingSteps, CompanionPathsReplaceTheRawSuffixInAnyCase) {
  struct Case {
    const char* path;
    bool transposed;
    const char* gain;
  };
  const Case cases[] = {
      {"/d/s01001.RAW", false, "/d/s01001.GAIN"},
      {"/d/s01001.raw", false, "/d/s01001.GAIN"},
      {"/d/s01001.Raw", false, "/d/s01001.GAIN"},
      {"/d/s01001.taw", true, "/d/s01001.GAIN"},
      // Without the suffix the data file itself must never be read as a gain file.
      {"/d/s01001.dat", false, "/d/s01001.dat.GAIN"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepThread::egiCompanionPath(QString::fromUtf8(c.path), c.transposed,
                                           QStringLiteral(".GAIN"))
                  .toStdString(),
              c.gain)
        << c.path;
}

TEST_F(ReadingSteps, MissingCalibrationFilesGiveNeutralValuesForEveryHeaderChannel) {
  const auto path = egiFile("msub.raw");
  dataSet().rawEgisHeader = egiHeader(path, 4, 2);
  // Only two rows have been read: the defaults still cover all four channels.
  dataSet().avgMat.zeros(2, 5);
  // An empty result means no failure. Missing files are only logged, two lines each for gain and
  // zero and one for the history, in the order in which they are looked for.
  EXPECT_EQ(thread.readEgiCalibration(dataSet()), "");
  EXPECT_TRUE(arma::all(dataSet().gainValues == arma::ones<arma::Col<double>>(4)));
  EXPECT_TRUE(arma::all(dataSet().zeroValues == arma::zeros<arma::Col<double>>(4)));
  const QString folder = QString::fromStdString(path.parent_path().string());
  EXPECT_EQ(logText(), QStringList({"No GAIN file found at:" + folder + "/msub.GAIN",
                                    "setting all GAINS to 1!" + folder + "/msub.GAIN",
                                    "No ZERO file found at:" + folder + "/msub.ZERO",
                                    "setting all ZEROS to 0!" + folder + "/msub.ZERO",
                                    "No HIST file found at:" + folder + "/msub.HIST"})
                           .join('\n')
                           .toStdString());
  // The path that was looked for is stored even though no file exists there.
  EXPECT_EQ(dataSet().gainFilePath.toQString().toStdString(),
            (folder + "/msub.GAIN").toStdString());
}

// The companions are written with upper-case suffixes beside a lower-case .raw, which matters on a
// file system that distinguishes case. There is no HIST file here, and the result is still empty.
TEST_F(ReadingSteps, CalibrationFilesOfALowerCaseRecordingAreRead) {
  const auto path = egiFile("gsub.raw");
  egiFile("gsub.GAIN", kGain);
  egiFile("gsub.ZERO", kZero);
  dataSet().rawEgisHeader = egiHeader(path, 2, 2);
  EXPECT_EQ(thread.readEgiCalibration(dataSet()), "");
  // The tolerance is zero because whole numbers of this size are held exactly in a double.
  vornaTest::expectColumn(dataSet().gainValues, {25.0, 35.0}, 0.0, "gains");
  vornaTest::expectColumn(dataSet().zeroValues, {-4.0, 7.0}, 0.0, "zeros");
}

TEST_F(ReadingSteps, Float32RecordingsNeedNoGainsButReadTheirHistory) {
  const auto path = egiFile("fsub.RAW");
  // Deliberately unusable: if the float32 branch opened this file, the reading would report a gain
  // error instead of leaving the gains at 1.
  egiFile("fsub.GAIN", "not a gain file");
  egiFile("fsub.HIST", "only one line");
  dataSet().rawEgisHeader = egiHeader(path, 3, -1);
  const QString failure = thread.readEgiCalibration(dataSet());
  EXPECT_TRUE(arma::all(dataSet().gainValues == arma::ones<arma::Col<double>>(3)));
  EXPECT_TRUE(arma::all(dataSet().zeroValues == arma::zeros<arma::Col<double>>(3)));
  EXPECT_EQ(log().front(), "data format is float32, no GAINS and ZEROS required...");
  // The history file was read (and found unreadable): its line is the result.
  EXPECT_TRUE(failure.startsWith("Error reading HIST file:")) << failure.toStdString();
  // The failure is both logged and returned, with the same text, so a caller can pass it on
  // without building a message of its own.
  EXPECT_EQ(log().back(), failure);
}

TEST_F(ReadingSteps, AnUnreadableGainFileBecomesTheResultOfReadData) {
  const auto path = egiFile("usub.raw");
  egiFile("usub.GAIN", "no line break");
  dataSet().rawEgisHeader = egiHeader(path, 2, 2);
  // The result joins a prefix naming the kind of file with the reader's own reason. The two checks
  // below cover one part each.
  const QString failure = thread.readEgiCalibration(dataSet());
  EXPECT_TRUE(failure.startsWith("Error reading GAIN file: ")) << failure.toStdString();
  EXPECT_TRUE(failure.contains("linebreak character not found")) << failure.toStdString();
}

// A raw EGI recording of 3 channels, 100 Hz, 7 s of 16-bit samples, as the acquisition writes it.
std::filesystem::path rawEgiRecording(const std::string& name) {
  vornaTest::BigEndianBytes b;
  // The explicit length is needed because the literal contains zero bytes. Without it the string
  // would end at the first one and nothing would be appended, shifting the fields that follow.
  b.bytes += std::string("\0\0\0\2", 4); // version 2: 16-bit samples
  b.i16(2024).i16(1).i16(2).i16(3).i16(4).i16(5);
  b.bytes += std::string(4, '\0'); // milliseconds
  // Starts with the sampling rate of 100 and the channel count of 3. Together with the 700 samples
  // below this gives the 7 s of recording.
  b.i16(100).i16(3).i16(1).i16(0).i16(0);
  // Big-endian 0x02bc is 2 * 256 + 188 = 700. It must agree with the number of rounds in the loop
  // below.
  b.bytes += std::string("\0\0\x02\xbc", 4); // 700 samples
  b.i16(0);                                  // no events
  // Samples are interleaved: each round writes one value for each of the three channels. A rising,
  // a falling and a constant channel can be told apart, and the loop writes 700 * 3 * 2 = 4200
  // bytes.
  for (int i = 0; i < 700; ++i)
    b.i16(static_cast<int16_t>(i)).i16(static_cast<int16_t>(-i)).i16(7);
  return egiFile(name, b.bytes);
}

TEST_F(ReadingSteps, ReadDataReadsTheCalibrationFilesOfAnEgiRecordingAndReportsTheirFailure) {
  struct Case {
    std::vector<int> channels;
    bool badGainFile;
  };
  // The first case reads all three channels with an unreadable gain file, the second a single
  // channel with no gain file. The second shows that the defaults are sized by the recording, not
  // by the selection.
  const Case cases[] = {{{0, 1, 2}, true}, {{1}, false}};
  for (const Case& c : cases) {
    // The list holds raw pointers, so the old data set is freed explicitly. Until the next line
    // replaces the list its entries dangle; keep the two lines together.
    qDeleteAll(doc.dataSets);
    doc.dataSets = {new vornaData::vornaDataSet()};
    const auto path = rawEgiRecording("rsub.raw");
    // The second case uses the same file name, so the bad gain file written by the first, or left
    // in the folder by an earlier run, has to go before a case that expects none.
    std::filesystem::remove(path.parent_path() / "rsub.GAIN");
    if (c.badGainFile)
      egiFile("rsub.GAIN", "no line break");
    // Starts as true so that the assertion below passes only if the header reader actually clears
    // it.
    bool error = true;
    vornaIo::vornaString message;
    auto* header = new vornaFileTypes::vornaRawEgisHeader(
        vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(path.string())));
    ASSERT_FALSE(error) << message.narrow;
    dataSet().rawEgisHeader = header;
    dataSet().signalList = vornaFileTypes::GetHeaderSignalList(*header);
    thread.analysisType = QVorna::VIEWRAW;
    thread.dataFormat = QVorna::EGI;
    // The thread is reused between the cases. Without a new selection the channels would pile up,
    // and the second case would ask for four instead of one.
    thread.selection = ImportSignalsSelection();
    thread.selection.dataSetIndex = 0;
    thread.selection.startSeconds = 0.0;
    // Ends one second before the recorded 7 s do, so the requested range lies inside the data.
    thread.selection.endSeconds = 6.0;
    for (int index : c.channels) {
      thread.selection.channels.append(ImportSignalsChannel{index, false, false, -1});
      // Roles run parallel to channels: one entry is appended for each selected channel.
      thread.selection.roles.append(0);
    }
    thread.setFileList({QString::fromStdString(path.string())});
    const QString result = thread.readData(0);
    SCOPED_TRACE(c.channels.size());
    // A calibration failure is reported but does not stop the reading. A caller must therefore not
    // take a non-empty result to mean that no data were loaded.
    if (c.badGainFile) {
      EXPECT_TRUE(result.startsWith("Error reading GAIN file: ")) << result.toStdString();
      // The reading went on: the data are there.
      EXPECT_EQ(dataSet().avgMat.n_rows, 3u);
    } else {
      EXPECT_EQ(result, "");
      EXPECT_EQ(dataSet().dataTraces.size(), 1u);
    }
    // Without their files, gains and zeros cover every channel of the recording.
    EXPECT_EQ(dataSet().zeroValues.n_elem, 3u);
    if (!c.badGainFile) {
      EXPECT_EQ(dataSet().gainValues.n_elem, 3u);
    }
  }
}

// --- Parametric marker --------------------------------------------------------------------------

TEST_F(ReadingSteps, AParametricMarkerHasAThousandSamplesPerSecondTruncated) {
  thread.analysisType = QVorna::MARKER;
  thread.dataFormat = QVorna::BDF;
  thread.studyDefinition.MARKER_Type = QStringLiteral("parametric");
  // 12.3456 s at 1000 Hz is 12345.6 samples. Truncation gives the expected 12345, where rounding
  // would give 12346.
  thread.selection.endSeconds = 12.3456;
  dataSet().filePath = vornaIo::vornaString(QStringLiteral("/study/abc00102.bdf"));
  thread.createParametricMarker(dataSet());
  ASSERT_EQ(dataSet().dataTraces.size(), 1u);
  const vornaData::vornaDataTrace& trace = *dataSet().dataTraces.front();
  EXPECT_EQ(trace.Name.toQString(), "Parametric Marker");
  EXPECT_EQ(trace.Unit.toQString(), "BYTE-value");
  EXPECT_EQ(trace.SampleRate, 1000.0);
  EXPECT_EQ(trace.NumberOfSamples, 12345.0);
  EXPECT_EQ(trace.Data.n_elem, 12345u);
  EXPECT_TRUE(arma::all(trace.Data == 0.0));
  EXPECT_EQ(trace.DataCalc.n_elem, 12345u);
  // Both default cut-offs are a quarter of the sample rate: 1000 * 0.25 = 250.
  EXPECT_EQ(trace.LowPassFrequency, 250.0);
  EXPECT_EQ(trace.HighPassFrequency, 250.0);
  // The trace is generated and not picked from the file's channels, so it adds no entry to the
  // roles.
  EXPECT_TRUE(thread.selection.roles.isEmpty());
  EXPECT_EQ(log().front(), "creating 12.35 seconds of artificial marker signal ...");
  // Both numbers come from the digits in the file name: in abc00102, 001 is the subject and 02 the
  // run.
  EXPECT_EQ(dataSet().subjectNumber, 1);
  EXPECT_EQ(dataSet().runNumber, 2);
}

// The marker type is compared exactly, so the capital P alone is enough for no trace to be created
// and no error to be raised.
TEST_F(ReadingSteps, OtherMarkerTypesAndBadLengthsGetNoTrace) {
  thread.analysisType = QVorna::MARKER;
  thread.studyDefinition.MARKER_Type = QStringLiteral("Parametric");
  thread.selection.endSeconds = 5.0;
  thread.createParametricMarker(dataSet());
  EXPECT_TRUE(dataSet().dataTraces.empty());

  thread.studyDefinition.MARKER_Type = QStringLiteral("parametric");
  // Zero is a valid length: the trace is still added, with no samples in it.
  thread.selection.endSeconds = 0.0;
  thread.createParametricMarker(dataSet());
  ASSERT_EQ(dataSet().dataTraces.size(), 1u);
  EXPECT_EQ(dataSet().dataTraces.front()->NumberOfSamples, 0.0);

  // NaN needs its own case because every ordered comparison with it is false, so a plain test for
  // less than zero would let it through.
  for (double bad : {-1.0, vornaTest::kNaN}) {
    thread.selection.endSeconds = bad;
    EXPECT_THROW(thread.createParametricMarker(dataSet()), std::invalid_argument) << bad;
  }
  // Still the one trace from the zero length: the exception comes before anything is appended to
  // the data set.
  EXPECT_EQ(dataSet().dataTraces.size(), 1u);
}

TEST_F(ReadingSteps, ReadDataEndsAParametricMarkerJobWithItsTrace) {
  thread.analysisType = QVorna::MARKER;
  thread.dataFormat = QVorna::BDF;
  thread.studyDefinition.MARKER_Type = QStringLiteral("parametric");
  thread.selection.dataSetIndex = 0;
  thread.selection.endSeconds = 2.5;
  // The test does not create this file. The trace follows from the selected end alone: 2.5 s *
  // 1000 = 2500 samples.
  thread.setFileList({QStringLiteral("/study/abc00102.bdf")});
  EXPECT_EQ(thread.readData(0), "");
  ASSERT_EQ(dataSet().dataTraces.size(), 1u);
  EXPECT_EQ(dataSet().dataTraces.front()->NumberOfSamples, 2500.0);
}

// --- Filter auto-configuration ------------------------------------------------------------------

TEST_F(ReadingSteps, AutoConfiguredDesignsMatchScipy) {
  for (const AutoDesign& d : kAutoDesigns) {
    // Designs are appended to the list, so it is emptied for each row; otherwise front() would
    // keep returning the first row's design.
    thread.filterDesigns.clear();
    const QString kind = QString::fromUtf8(d.kind);
    const QString family = QString::fromUtf8(d.family);
    const bool band = d.fPass.size() == 2;
    const bool ok =
        band ? thread.autoConfigureBandFilter(kind, d.rate, arma::Col<double>(d.fPass),
                                              arma::Col<double>(d.fStop), d.rPass, d.rStop, family)
             : thread.autoConfigurePassFilter(kind, d.rate, d.fPass[0], d.fStop[0], d.rPass,
                                              d.rStop, family);
    const std::string what = std::string(d.family) + " " + d.kind;
    // Joins the log into the failure text because the method itself returns only a bool; the
    // reason for a refusal is found in the log.
    ASSERT_TRUE(ok) << what << ": " << log().join(" | ").toStdString();
    ASSERT_EQ(thread.filterDesigns.size(), 1) << what;
    const QVornaFilterSet& set = thread.filterDesigns.front();
    vornaTest::expectColumn(set.b, d.b, 1e-6, what + " b");
    vornaTest::expectColumn(set.a, d.a, 1e-6, what + " a");
    EXPECT_EQ(set.width, 0.0);
    EXPECT_TRUE(set.typeStr.contains(QString::number(d.order))) << what;
    EXPECT_TRUE(set.typeStr.endsWith(family + " " + kind.toLower())) << set.typeStr.toStdString();
  }
}

// For a band filter the two texts use different edges: the description shows the pass edges and
// the short code the stop edges, so passing 2 to 30 Hz with stops at 1 and 40 gives "2/30hz" but
// "fp1-40". With a single edge both show the pass edge.
TEST_F(ReadingSteps, AutoConfiguredDescriptionsAndCodes) {
  ASSERT_TRUE(
      thread.autoConfigurePassFilter("HighPass", 400, 0.5, 0.1, 3, 40, "butterworth (IIR)"));
  ASSERT_TRUE(thread.autoConfigurePassFilter("Lowpass", 400, 30, 40, 1, 40, "hamming (FIR)"));
  ASSERT_TRUE(thread.autoConfigureBandFilter("StopBand", 1000, {45, 55}, {49, 51}, 1, 30,
                                             "elliptic (IIR)"));
  ASSERT_TRUE(
      thread.autoConfigureBandFilter("PassBand", 500, {2, 30}, {1, 40}, 1, 30, "kaiser (FIR)"));
  ASSERT_EQ(thread.filterDesigns.size(), 4);
  EXPECT_EQ(thread.filterDesigns[0].typeStr, "0.5hz 3rd order butterworth (IIR) highpass");
  EXPECT_EQ(thread.filterDesigns[0].shortTypeStr, "fh0.5");
  // A kind other than exactly "LowPass" is a high-pass.
  EXPECT_EQ(thread.filterDesigns[1].typeStr, "30hz 250th order hamming (FIR) lowpass");
  EXPECT_EQ(thread.filterDesigns[1].shortTypeStr, "fh30");
  // Only the beginning is compared, so the estimated elliptic order is not pinned down here.
  EXPECT_TRUE(thread.filterDesigns[2].typeStr.startsWith("45/55hz "));
  EXPECT_EQ(thread.filterDesigns[2].shortTypeStr, "fs49-51");
  EXPECT_EQ(thread.filterDesigns[3].typeStr, "2/30hz 250th order kaiser (FIR) passband");
  EXPECT_EQ(thread.filterDesigns[3].shortTypeStr, "fp1-40");
  EXPECT_TRUE(log().isEmpty());
}

// Family names are matched with their letter case, and both edges must lie strictly between 0 and
// half the rate: at 400 Hz an edge of exactly 200 Hz is already refused. The quotes appear as
// &quot; because the log lines carry HTML-escaped text.
TEST_F(ReadingSteps, AutoConfigurationRefusesWhatItCannotDesign) {
  struct Case {
    const char* family;
    double rate;
    double fPass;
    double fStop;
    double rPass;
    double rStop;
    const char* line;
  };
  const Case cases[] = {
      {"Butterworth (IIR)", 400, 30, 40, 1, 40,
       "Auto-configure error: unknown filter family &quot;Butterworth (IIR)&quot;. "},
      {"butterworth (IIR)", 400, 30, 200, 1, 40,
       "Auto-configure error: the edge 200 Hz does not lie between 0 Hz and the Nyquist "
       "frequency 200 Hz. "},
      {"hamming (FIR)", 100, 60, 40, 1, 40,
       "Auto-configure error: the edge 60 Hz does not lie between 0 Hz and the Nyquist "
       "frequency 50 Hz. "},
      // The order estimate's own text, not an unknown exception.
      {"elliptic (IIR)", 400, 30, 30.0000001, 0.001, 200,
       "Auto-configure exception: (EllipOrder) attenuation too strenuous, estimated order is "
       "infinite. "},
  };
  // One valid design goes in first, so that the count at the end shows that the refusals neither
  // removed it nor added to the list.
  ASSERT_TRUE(thread.autoConfigurePassFilter("LowPass", 400, 30, 40, 1, 40, "hamming (FIR)"));
  for (const Case& c : cases) {
    channel.logLines.clear();
    EXPECT_FALSE(thread.autoConfigurePassFilter("LowPass", c.rate, c.fPass, c.fStop, c.rPass,
                                                c.rStop, QString::fromUtf8(c.family)))
        << c.line;
    EXPECT_EQ(logText(), c.line);
  }
  // Earlier designs stay, nothing was appended.
  EXPECT_EQ(thread.filterDesigns.size(), 1);
}

TEST_F(ReadingSteps, AutoConfigurationKeepsTheEstimatedOrderThroughSections) {
  // Requirements whose estimated IIR order has b/a coefficients that double precision cannot
  // hold: a pole at 1.0062 (the 500 Hz high-pass), 1.416 (the 2048 Hz low-pass), the ECG
  // defaults at 1000 Hz, and band and elliptic designs. Their zeros and poles hold: the design
  // keeps its order, filters through its sections and meets the stop-band attenuation.
  struct Case {
    const char* kind;
    double rate;
    std::vector<double> fPass;
    std::vector<double> fStop;
    double rPass;
    double rStop;
    const char* family;
  };
  const Case cases[] = {
      {"HighPass", 500, {1.0}, {0.5}, 3, 45, "butterworth (IIR)"},
      {"LowPass", 2048, {40}, {50}, 3, 45, "butterworth (IIR)"},
      {"LowPass", 1000, {40}, {50}, 3, 45, "butterworth (IIR)"},
      {"HighPass", 2048, {1.0}, {0.5}, 0.5, 80, "elliptic (IIR)"},
      {"StopBand", 1000, {49, 51}, {49.5, 50.5}, 3, 37, "butterworth (IIR)"},
      {"PassBand", 1000, {0.5, 40}, {0.1, 50}, 3, 45, "butterworth (IIR)"},
      {"PassBand", 1000, {0.5, 40}, {0.1, 50}, 1, 60, "elliptic (IIR)"},
  };
  // Returns the magnitudes of the roots of a, which are the filter's poles. The eval() is needed
  // because Armadillo's abs is a lazy expression that refers to the temporary root vector, which
  // is gone once the lambda returns.
  const auto roots = [](const arma::vec& a) {
    return arma::abs(vornaMath::PolynomialRoots(a)).eval();
  };
  // Largest gain on a grid of 8192 points. A sampling rate of 2 puts the Nyquist frequency at 1,
  // the same scale as the normalised edges below.
  const auto peakGain = [](const arma::vec& b, const arma::vec& a) {
    return arma::abs(vornaMath::FilterFrequencyResponse(b, a, 8192, 2.0, arma::vec(), "onesided"))
        .max();
  };
  // Fixes the random sequence before the noise is drawn further down, so a run can be repeated
  // with the same input.
  arma::arma_rng::set_seed(5);
  // Stable and still the design: every pole inside the circle and no gain above 1 beyond
  // 0.1 dB (neither family's gain exceeds 1).
  const auto holds = [&](const arma::vec& b, const arma::vec& a) {
    // 0.1 dB is a factor of 10^(0.1/20), about 1.0116. Both conditions are needed: rounded
    // coefficients can leave the poles inside the circle and still distort the response.
    return roots(a).max() < 1.0 && peakGain(b, a) <= 1.0116;
  };
  const arma::vec noise = arma::randn<arma::vec>(20000);
  for (const Case& c : cases) {
    const QString kind = QString::fromUtf8(c.kind);
    const QString family = QString::fromUtf8(c.family);
    const std::string what =
        std::string(c.family) + " " + c.kind + " at " + std::to_string(c.rate) + " Hz";
    const bool band = c.fPass.size() == 2;
    const bool butter = family.startsWith("butterworth");
    // The design functions' type codes as used here: 1 low-pass, 2 band-pass, 3 high-pass, 4
    // band-stop.
    const int type = band ? (kind == "StopBand" ? 4 : 2) : (kind == "LowPass" ? 1 : 3);
    const arma::vec fStop(c.fStop);
    // The order estimates take edges as fractions of the Nyquist frequency: 40 Hz at 2048 Hz
    // becomes 40 / 1024 = 0.0390625.
    const arma::vec wp = arma::vec(c.fPass) / (c.rate / 2);
    const arma::vec ws = fStop / (c.rate / 2);
    arma::vec wn;
    // Besides returning the order, the call fills wn, the edges that the design below must be
    // given together with that order.
    const int estimated = butter ? vornaMath::ButterOrder(&wn, wp, ws, c.rPass, c.rStop)
                                 : vornaMath::EllipOrder(&wn, wp, ws, c.rPass, c.rStop, "z");
    arma::vec a;
    const arma::vec b = butter ? vornaMath::Butterworth(&a, estimated, wn, type)
                               : vornaMath::Elliptic(&a, estimated, c.rPass, c.rStop, wn, type);
    // Checks the premise of the case: if the plain b/a form held, the case would say nothing about
    // why the sections are needed.
    ASSERT_FALSE(holds(b, a)) << what << ": b/a of the estimated order is unstable";

    thread.filterDesigns.clear();
    channel.logLines.clear();
    const bool ok = band ? thread.autoConfigureBandFilter(kind, c.rate, arma::vec(c.fPass), fStop,
                                                          c.rPass, c.rStop, family)
                         : thread.autoConfigurePassFilter(kind, c.rate, c.fPass[0], fStop(0),
                                                          c.rPass, c.rStop, family);
    ASSERT_TRUE(ok) << what << ": " << logText();
    EXPECT_EQ(logText(), "") << what;
    ASSERT_EQ(thread.filterDesigns.size(), 1) << what;
    const QVornaFilterSet& set = thread.filterDesigns.front();
    // The coefficients shown and stored are the estimated order's b/a.
    EXPECT_TRUE(arma::all(set.b == b) && arma::all(set.a == a)) << what;
    // The spaces around the number and its ordinal ending keep one order from matching inside
    // another, such as 5th within 15th.
    EXPECT_TRUE(set.typeStr.contains(
        QStringLiteral(" %1%2 order ").arg(estimated).arg(ordinalSuffix(estimated))))
        << set.typeStr.toStdString();
    // Compared with the degree of a and not with the estimate, because a band design has two poles
    // for each unit of order: an estimate of 4 gives nine coefficients in a and a section order of
    // 8.
    ASSERT_EQ(vornaMath::SectionsOrder(set.sos), static_cast<int>(a.n_elem) - 1) << what;
    EXPECT_TRUE(vornaMath::SectionsStable(set.sos)) << what;
    const arma::vec gain =
        arma::abs(vornaMath::SectionsFrequencyResponse(set.sos, 8192, 2.0, arma::vec()));
    // The small allowance covers rounding only; the design itself does not amplify at any
    // frequency.
    EXPECT_LE(gain.max(), 1.0 + 1e-9) << what;
    // Attenuation in dB at the stop edges, where a gain of 0.001 counts as 60. For a band filter
    // the minimum below makes the weaker of the two edges decide.
    const arma::vec reached =
        -20.0 *
        arma::log10(arma::abs(vornaMath::SectionsFrequencyResponse(set.sos, -1, c.rate, fStop)));
    EXPECT_GE(reached.min(), c.rStop - 1e-6) << what;
    // The filter step runs it.
    const arma::vec y = set.filtered(noise);
    // Being finite is not enough: a pole at 1.0062 grows by a factor of about 10^53 over 20000
    // samples, which a double still holds. The bound of ten times the largest input catches such
    // growth.
    EXPECT_TRUE(y.is_finite() && arma::abs(y).max() < 10.0 * arma::abs(noise).max()) << what;
  }
}

// The flag, not the list of designs, sets the three stages: true cancels them together and false
// clears them again, even when the list passed with it is empty.
TEST_F(ReadingSteps, FilterDialogsCancelAllThreeFilterStages) {
  thread.setFilterDesigns({QVornaFilterSet({1.0}, {1.0}, "d", "fl1")}, true);
  EXPECT_TRUE(thread.ecgFilterCanceled && thread.edaFilterCanceled && thread.erpFilterCanceled);
  EXPECT_EQ(thread.filterDesigns.size(), 1);
  thread.setFilterDesigns({}, false);
  EXPECT_FALSE(thread.ecgFilterCanceled || thread.edaFilterCanceled || thread.erpFilterCanceled);
}

// --- Resampling ---------------------------------------------------------------------------------

TEST_F(ReadingSteps, ResamplingMatchesOctaveAndReachesTheStatedRate) {
  for (const ResampleCase& c : kResampleCases) {
    // Deletes the traces of the previous case before the vector is cleared, since it holds plain
    // pointers. resampleChannels then finds only the trace added below.
    for (vornaData::vornaDataTrace* t : dataSet().dataTraces)
      delete t;
    dataSet().dataTraces.clear();
    channel.logLines.clear();
    thread.analysisType = QVorna::ECG;
    thread.studyDefinition.ECG_AnalysisSampleRate = c.target;
    vornaData::vornaDataTrace& trace = addTrace(arma::Col<double>(c.x), c.rate);
    EXPECT_EQ(thread.resampleChannels(0), "");
    const std::string what = "from " + std::to_string(c.rate);
    ASSERT_EQ(trace.Data.n_elem, c.y.size()) << what;
    // The reference's first and last floor(len(h) / 4) samples are the old edge treatment's flat
    // copies; between them the samples are Octave's resample, with the filter's own gain for a
    // constant, which the program takes out (each sample's: it differs between the filter's
    // phases). The first sample and the last one inside the recording follow the signal itself
    // (the filter's pass band holds its 7 and 31 Hz); at 512.5 Hz the very last lies half an
    // input sample beyond the recording.
    int q = 1;
    // Finds the whole-number ratio p/q for the rate change, which also works for a fractional
    // rate: 400 Hz from 512.5 Hz is 32/41. The tolerance is relative to the ratio.
    const int p = vornaMath::rat(&q, c.target / c.rate, c.target / c.rate * 1e-9);
    // Resampling a run of ones of the same length gives the filter's gain at each output position.
    // Multiplying the program's result by it makes it comparable with the reference.
    const arma::Col<double> gain = vornaMath::Resample(
        arma::Col<double>(c.x.size(), arma::fill::ones), p, q, 0, 5.0, arma::Col<double>());
    // A quarter of the filter length, rounded down by the integer division. With p/q = 32/41 it is
    // (2 * 10 * 41 + 1) / 4 = 821 / 4 = 205 samples at either end.
    const std::size_t flat = std::size_t(2 * 10 * std::max(p, q) + 1) / 4;
    // Written as a sum because the sizes are unsigned: subtracting flat from a shorter reference
    // would wrap round to a huge limit.
    for (std::size_t i = flat; i + flat < c.y.size(); ++i)
      EXPECT_TRUE(vornaTest::nearRel(trace.Data(i) * gain(i), c.y[i], 1e-7))
          << what << " [" << i << "]";
    // Without the gain taken out it would be 0.03 to 0.1 % off.
    EXPECT_GT(arma::abs(gain.subvec(flat, c.y.size() - 1 - flat) - 1.0).min(), 1e-4) << what;
    // Index of the last output sample not later than the last input sample. With 1000 samples from
    // 512.5 to 400 Hz it is floor(999 / 512.5 * 400) = 779, although the output is 781 samples
    // long.
    const auto lastInside = std::size_t(std::floor((double(c.x.size()) - 1.0) / c.rate * c.target));
    for (const std::size_t i : {std::size_t(0), std::min(lastInside, c.y.size() - 1)}) {
      // The output index becomes a time in seconds, at which the test signal is evaluated exactly
      // and without any filter.
      const double t = double(i) / c.target;
      const double s = std::sin(2 * vornaTest::kPi * 7 * t) +
                       0.5 * std::cos(2 * vornaTest::kPi * 31 * t) + 0.1 * t;
      // The tolerance is absolute up to a magnitude of 1 and relative above it, so a value near a
      // zero crossing does not demand an impossible accuracy.
      EXPECT_NEAR(trace.Data(i), s, 3e-3 * std::max(1.0, std::abs(s))) << what << " [" << i << "]";
    }
    EXPECT_EQ(trace.SampleRate, c.target) << what;
    EXPECT_EQ(trace.NumberOfSamples, static_cast<double>(c.y.size())) << what;
    // The produced length is the stated rate times the duration.
    EXPECT_EQ(trace.NumberOfSamples, std::ceil(c.x.size() * c.target / c.rate)) << what;
    // Counts the differing elements: DataCalc must be replaced together with Data, or later steps
    // would work on samples at the old rate.
    EXPECT_EQ(arma::accu(trace.DataCalc != trace.Data), 0u);
    EXPECT_EQ(trace.LowPassFrequency, c.target * 0.25);
    EXPECT_EQ(trace.HighPassFrequency, c.target * 0.25);
    EXPECT_EQ(logText(), QStringLiteral("resampling ECG channel from %1Hz to %2Hz ...")
                             .arg(QString::number(c.rate, 'g', 6))
                             .arg(c.target)
                             .toStdString());
  }
}

TEST_F(ReadingSteps, ResamplingLeavesTracesAtTheTargetAndOtherTypesAlone) {
  struct Case {
    int type;
    double rate;
    bool changes;
  };
  // Only EDA changes here. The ECG trace already has the default target of 400 Hz, and the
  // remaining types are left alone whatever their rate.
  const Case cases[] = {{QVorna::ECG, 400, false},      {QVorna::EDA, 1000, true},
                        {QVorna::STARTLE, 1000, false}, {QVorna::MARKER, 1000, false},
                        {QVorna::ERPERF, 1000, false},  {QVorna::VIEWRAW, 1000, false}};
  for (const Case& c : cases) {
    for (vornaData::vornaDataTrace* t : dataSet().dataTraces)
      delete t;
    dataSet().dataTraces.clear();
    channel.logLines.clear();
    thread.analysisType = c.type;
    // Puts the default target rates back, which is where the 400 Hz for ECG and the 16 Hz for EDA
    // come from.
    thread.studyDefinition = QVornaData::QVornaDef();
    vornaData::vornaDataTrace& trace = addTrace(arma::linspace(0.0, 1.0, 2000), c.rate);
    thread.resampleChannels(0);
    EXPECT_EQ(trace.SampleRate, c.changes ? 16.0 : c.rate) << c.type;
    // 2000 samples at 1000 Hz last 2 s, which makes 32 samples at 16 Hz.
    EXPECT_EQ(trace.NumberOfSamples, c.changes ? 32.0 : 2000.0) << c.type;
    EXPECT_EQ(log().size(), c.changes ? 1 : 0) << c.type;
    if (c.changes) {
      EXPECT_EQ(log().front(), "resampling EDA channel from 1000Hz to 16Hz ...");
      EXPECT_EQ(trace.LowPassFrequency, 4.0);
    }
  }
}

// --- Recording times ----------------------------------------------------------------------------

struct Times {
  QDateTime start;
  QDateTime end;
  QString startText;
  QString endText;
};

// Gathers the four output arguments of readRecordingDateTime in one value. The tests set the file
// format, its header if it has one, and a trace beforehand, since the end is the start plus the
// trace's duration.
Times readTimes(StepThread& thread) {
  Times t;
  thread.readRecordingDateTime(t.start, t.end, t.startText, t.endText);
  return t;
}

// Date and time are judged separately: a bad date is replaced by 2000-01-01 and keeps the valid
// time, while a bad time becomes midnight and keeps the valid date.
TEST_F(ReadingSteps, BdfTimesFallBackFieldByFieldInUtc) {
  struct Case {
    int year, month, day, hour, minute, second;
    const char* start;
  };
  const Case cases[] = {
      {2021, 3, 4, 13, 5, 7, "2021-03-04T13:05:07Z"},
      // 25:10:00 is no time: midnight of the same (valid) day.
      {2021, 3, 4, 25, 10, 0, "2021-03-04T00:00:00Z"},
      {1850, 3, 4, 13, 5, 7, "2000-01-01T13:05:07Z"},
      {2021, 2, 30, 13, 5, 7, "2000-01-01T13:05:07Z"},
  };
  dataSet().fileFormat = vornaFileTypes::vornaFormatEdfBdf;
  dataSet().biosemiHeader = new vornaFileTypes::vornaBiosemiHeader();
  addTrace(arma::zeros<arma::Col<double>>(599), 10.0); // 59.9 s: 59 whole seconds
  for (const Case& c : cases) {
    vornaData::vornaDateTime stamp;
    stamp.year = c.year;
    stamp.month = c.month;
    stamp.day = c.day;
    stamp.hour = c.hour;
    stamp.minute = c.minute;
    stamp.second = c.second;
    dataSet().biosemiHeader->startDateTime = stamp;
    const Times t = readTimes(thread);
    EXPECT_EQ(t.startText.toStdString(), c.start) << c.start;
    EXPECT_EQ(t.start.timeSpec(), Qt::UTC);
    // The length is added after the start has been settled, so it stays at 59 s even when the date
    // or the time was replaced.
    EXPECT_EQ(t.start.secsTo(t.end), 59);
  }
}

// A start the header's bytes do not give is said to be unknown in the log, with the fixed start
// the results are timed from instead; a start they give is not.
TEST_F(ReadingSteps, VitaportTimesTestTheirBytes) {
  struct Case {
    int day;
    int year;
    int hour;
    const char* start;
    const char* said; // the log's line, empty: none
  };
  const char* noDate = "the recording's start date is unknown (the vitaport header holds none): "
                       "the results are timed from 1.1.2000";
  const char* noTime = "the recording's start time is unknown (the vitaport header holds none): "
                       "the results are timed from 00:00:00";
  const Case cases[] = {
      {4, 21, 13, "2021-03-04T13:05:07Z", ""},
      {0, 21, 13, "2000-01-01T00:00:00Z",
       "the recording's start date is unknown (the header holds none): the results are timed "
       "from 1.1.2000 00:00:00"},                   // day 0 passes the tests but is no date
      {4, 100, 13, "2100-03-04T13:05:07Z", ""},     // year byte 100 is 2100
      {4, 101, 13, "2000-01-01T13:05:07Z", noDate}, // 101 is refused
      {4, 21, 200, "2021-03-04T00:00:00Z", noTime}, // a high byte counts as its low eight bits
  };
  dataSet().fileFormat = vornaFileTypes::vornaFormatVitaport;
  dataSet().vitaportHeader = new vornaFileTypes::vornaVitaportHeader();
  addTrace(arma::zeros<arma::Col<double>>(100), 10.0);
  for (const Case& c : cases) {
    vornaFileTypes::vornaVitaportHeader& h = *dataSet().vitaportHeader;
    // Where char is signed, a byte such as 200 is stored as -56. The casts put the same bit
    // pattern into the header as a file would.
    h.StartDay = static_cast<char>(c.day);
    h.StartMonth = 3;
    h.StartYear = static_cast<char>(c.year);
    h.StartHour = static_cast<char>(c.hour);
    h.StartMinute = 5;
    h.StartSecond = 7;
    // Created before the call so that it catches its lines, and anew for each case so that no
    // earlier lines are counted. The name hides the fixture's log() inside the loop.
    vornaTest::LogCapture log;
    const Times t = readTimes(thread);
    EXPECT_EQ(t.startText.toStdString(), c.start) << c.day << " " << c.year << " " << c.hour;
    EXPECT_EQ(t.endText, t.start.addSecs(10).toString(Qt::ISODate));
    // Keeps only the lines about an unknown start, so other messages cannot upset the comparison.
    const QStringList said = log.lines.filter(QLatin1String("is unknown"));
    EXPECT_EQ(said, *c.said ? QStringList{QString::fromUtf8(c.said)} : QStringList())
        << said.join(QLatin1Char('|')).toStdString();
  }
}

TEST_F(ReadingSteps, BiopacTimesDependOnTheFileAloneAndOtherFormatsComeFromTheFallback) {
  // An AcqKnowledge header holds no date: the recording starts at one fixed time, the same
  // before and after its file is touched (as a copy or a download leaves it), and nothing is
  // said about it.
  const auto path = vornaTest::scratchFile("recordingtime", "b01001.acq");
  // A real file is needed because the loop below sets its modification time.
  vornaTest::writeBytes(path, "acq");
  const QString qpath = QString::fromStdString(path.string());
  dataSet().fileFormat = vornaFileTypes::vornaFormatBiopac;
  dataSet().biopacHeader = new vornaFileTypes::vornaBiopacHeader();
  dataSet().biopacHeader->SourceFilePath = vornaIo::vornaString(qpath);
  addTrace(arma::zeros<arma::Col<double>>(30), 1.0);
  for (const QDateTime& stamp : {QDateTime(QDate(2019, 6, 7), QTime(8, 9, 10), Qt::UTC),
                                 QDateTime(QDate(2026, 12, 29), QTime(21, 38, 10, 417), Qt::UTC)}) {
    SCOPED_TRACE(stamp.toString(Qt::ISODateWithMs).toStdString());
    {
      // setFileTime needs an open file, and the surrounding block closes it again before the times
      // are read.
      QFile file(qpath);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    channel.logLines.clear();
    const Times t = readTimes(thread);
    // Both modification times must give this same start; if the file's own time were used, the two
    // rounds would differ.
    EXPECT_EQ(t.start, QDateTime(QDate(2009, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(t.start.timeSpec(), Qt::UTC);
    EXPECT_EQ(t.startText, "2009-01-01T00:00:00Z");
    EXPECT_EQ(t.endText, "2009-01-01T00:00:30Z");
    EXPECT_TRUE(log().isEmpty()) << log().join(u'|').toStdString();
  }

  // The Biopac header is still in the data set, so this also shows that the format decides which
  // start is used, not the headers present. The end still follows from the 30 samples at 1 Hz.
  dataSet().fileFormat = vornaFileTypes::vornaFormatText;
  const Times t = readTimes(thread);
  EXPECT_EQ(t.startText.toStdString(), "2000-01-01T00:00:00Z");
  EXPECT_EQ(t.endText.toStdString(), "2000-01-01T00:00:30Z");
}

} // namespace
