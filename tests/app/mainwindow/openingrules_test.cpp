// The tables of opening a data file: dialog filters, the combinations the file dialog offers,
// accepted suffixes, timing-file paths, signal roles per analysis type and the DRIMS match.
#include "mainwindow/openingrules.h"

#include "data/dataset.h"
#include "edffixture.h"
#include "filecontentfixtures.h"
#include "formats/drimsaverage.h"
#include "formats/drimsheader.h"
#include "formats/fileformat.h"
#include "formats/timingset.h"
#include "formats/waveletheader.h"
#include "study/qvornadef.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace QVornaOpening;

namespace {

// These checks compare whole filter strings, so the order of the entries, the double space after
// "RAW" and the ";;" that Qt takes as the separator between entries are all part of what is fixed
// here. A changed pattern has to be changed in the rule and here together.
TEST(OpeningRules, FileDialogFiltersByFormatAndType) {
  vornaTest::application();
  EXPECT_EQ(
      fileDialogFilter(QVorna::EGI, QVorna::VIEWRAW),
      QStringLiteral("EGI RAW  (*.raw *.RAW);;EGI transposed  (*.taw *.TAW);;all files (*.*)"));
  // The averaging filter leaves out the transposed files that the raw view lists, although the
  // suffix rule for the same pair accepts x.taw. The filter limits what the dialog shows and does
  // not decide what may be opened.
  EXPECT_EQ(fileDialogFilter(QVorna::EGI, QVorna::ERPERF),
            QStringLiteral("EGI RAW  (*.raw *.RAW);;all files (*.*)"));
  // An empty string stands for "no filter for this pair". Qt treats a null and an empty QString as
  // equal, so the check holds for either.
  EXPECT_EQ(fileDialogFilter(QVorna::EGI, QVorna::ECG), QString());
  EXPECT_EQ(fileDialogFilter(QVorna::BDF, QVorna::ECG),
            QStringLiteral("Biosemi/EDF (*.edf *.bdf *.EDF *.BDF);;Biosemi/EDF transposed (*.edt "
                           "*.bdt *.EDT *.BDT);;all files (*.*)"));
  // The trailing star leaves room for a condition code, as in s1.E1.APP12. It also lets through
  // names such as ERP00101_r.hv_at.SES.APP.SES, which the suffix rule then refuses for this view.
  EXPECT_EQ(fileDialogFilter(QVorna::DRIMS, QVorna::VIEWEPOCH),
            QStringLiteral("DRIMS approx files (*.app* *.APP*);;all files (*.*)"));
  EXPECT_EQ(fileDialogFilter(QVorna::DRIMS, QVorna::WAVELET), QString()); // opens no file
  EXPECT_EQ(fileDialogFilter(QVorna::DRIMS, QVorna::ECG), QString());
  // The patterns are in lower case alone, in line with the suffix rule, which takes x.hdf5 but
  // refuses x.H5 for this format.
  EXPECT_EQ(fileDialogFilter(QVorna::GTEC, QVorna::MARKER),
            QStringLiteral("gTEC hdf5 (*.h5 *.hf5 *.hdf5);;all files (*.*)"));
  // No filter does not mean "not offered": opensWithFileDialog returns true for this same pair.
  // Code that tells the two apart by an empty filter would turn away a combination the table
  // allows.
  EXPECT_EQ(fileDialogFilter(QVorna::UnknownDataFormat, QVorna::ECG), QString());
}

TEST(OpeningRules, CombinationsTheFileDialogOffers) {
  struct Case {
    int format, analysis;
    bool offered;
  };
  const Case cases[] = {
      {QVorna::ACQ, QVorna::ERPERF, false},
      {QVorna::ACQ, QVorna::ECG, true},
      {QVorna::BDF, QVorna::ERPERF, true},
      {QVorna::BDF, QVorna::VIEWAVERAGE, false},
      {QVorna::EGI, QVorna::VIEWEPOCH, true},
      {QVorna::EGI, QVorna::ECG, false},
      {QVorna::GTEC, QVorna::SPECTRAL, true},
      {QVorna::VPD, QVorna::ERPERF, false},
      {QVorna::TXT, QVorna::VIEWRAW, false},
      {QVorna::CNT, QVorna::VIEWRAW, false},
      {QVorna::DRIMS, QVorna::WAVELET, false}, // no engine, no viewer
      {QVorna::DRIMS, QVorna::VIEWEPOCH, true},
      {QVorna::DRIMS, QVorna::VIEWRAW, false},
      {QVorna::UnknownDataFormat, QVorna::ECG, true},
      // No format opens a file for an analysis without an engine, not even none.
      {QVorna::UnknownDataFormat, QVorna::EMG, false},
      {QVorna::UnknownDataFormat, QVorna::WAVELET, false},
      {QVorna::UnknownDataFormat, QVorna::TEMP, false},
  };
  // The streamed text is printed when a row fails. The enumerators are held as int, so it shows
  // their numbers, and the position in the enum is needed to read them.
  for (const Case& c : cases)
    EXPECT_EQ(opensWithFileDialog(c.format, c.analysis), c.offered)
        << "format " << c.format << ", type " << c.analysis;
}

// A given path (the command line, a batch, a workspace) skips the file dialog's table but not
// the analysis types without an engine or a view: those open no file by any road, with any
// format.
TEST(OpeningRules, AnAnalysisWithoutAnEngineOpensNoFileByAnyRoad) {
  // The format loop counts from EGI up to UnknownDataFormat and so relies on the enumerators being
  // contiguous, with those two as the ends. A format added before the first or after the last
  // would not be visited, and this test would still pass.
  for (int analysis :
       {QVorna::EMG, QVorna::ICG, QVorna::RESP, QVorna::RESPCALIB, QVorna::PULSE, QVorna::BP,
        QVorna::CO2, QVorna::ACCEL, QVorna::CROSSSPECTRAL, QVorna::WAVELET, QVorna::TEMP})
    for (int format = QVorna::EGI; format <= QVorna::UnknownDataFormat; ++format)
      for (bool pathGiven : {false, true}) {
        // Three nested loops end in the same three checks, so the trace is what tells which type,
        // format and path setting failed. The first and third checks take the type alone and
        // simply repeat for each format.
        SCOPED_TRACE("type " + std::to_string(analysis) + " format " + std::to_string(format) +
                     (pathGiven ? " with a path" : " without"));
        EXPECT_FALSE(runsOnFiles(analysis));
        EXPECT_FALSE(opensDataFile(format, analysis, pathGiven));
        EXPECT_FALSE(batchRunsAnalysis(analysis));
      }
  struct Case {
    int format, analysis;
    bool withoutPath, withPath;
  };
  // Without a path the answer follows the file dialog's table, and a given path can turn a no into
  // a yes: ACQ with ERPERF goes from false to true. It does not do so for each pair, since DRIMS
  // with VIEWRAW stays false both times.
  const Case cases[] = {
      {QVorna::BDF, QVorna::VIEWRAW, true, true},
      {QVorna::ACQ, QVorna::ERPERF, false, true},
      // The raw tools run their batch over recordings the chooser offers for no analysis type.
      {QVorna::BDF, QVorna::TOOLS_REDUCEANDDECIMATE, false, true},
      {QVorna::DRIMS, QVorna::VIEWAVERAGE, true, true},
      // DRIMS files are no recordings: the raw view reads none of them, by whatever road.
      {QVorna::DRIMS, QVorna::VIEWRAW, false, false},
      {QVorna::UnknownDataFormat, QVorna::ECG, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.analysis) + " format " + std::to_string(c.format));
    EXPECT_EQ(opensDataFile(c.format, c.analysis, false), c.withoutPath);
    EXPECT_EQ(opensDataFile(c.format, c.analysis, true), c.withPath);
  }
}

// What counts is the end of the file name after the last folder separator. In /d/x.raw.bdf the
// ".raw" in the middle does not help EGI, and in /d/x.raw.d/y.bdf it belongs to a folder.
// Extensions pass in the exact spellings listed, so x.Raw fails although .raw and .RAW are both
// known.
TEST(OpeningRules, SuffixesAreTheExtensionTheFileNameEndsWithInItsCase) {
  struct Case {
    int format, analysis;
    const char* path;
    bool accepted;
  };
  // The DRIMS rows allow more after the extension than the others: in s1.E1.at12.ar the digits are
  // a condition code and .ar follows it. That freedom has a limit, as s1.at.qvcfg and s1.at.t
  // show: files that merely continue an average's name are still refused. EGI allows no such code,
  // so s1.SES.APP12 fails there.
  const Case cases[] = {
      {QVorna::EGI, QVorna::VIEWRAW, "/d/x.raw.bdf", false},
      {QVorna::BDF, QVorna::VIEWRAW, "/d/x.raw.bdf", true},
      {QVorna::EGI, QVorna::VIEWRAW, "/d/x.raw.d/y.bdf", false},
      {QVorna::EGI, QVorna::VIEWRAW, "/d/x.Raw", false},
      {QVorna::EGI, QVorna::ERPERF, "/d/x.taw", true},
      {QVorna::EGI, QVorna::VIEWEPOCH, "/d/x.SES", true},
      {QVorna::EGI, QVorna::VIEWEPOCH, "/d/x.raw", false},
      {QVorna::BDF, QVorna::ECG, "/d/x.edt", true},
      {QVorna::BDF, QVorna::ECG, "/d/x.Bdf", false},
      {QVorna::GTEC, QVorna::VIEWRAW, "/d/x.hdf5", true},
      {QVorna::GTEC, QVorna::VIEWRAW, "/d/x.H5", false},
      {QVorna::DRIMS, QVorna::VIEWAVERAGE, "/d/x.at1", true},
      {QVorna::DRIMS, QVorna::VIEWWAVELET, "/d/x.PWA", true},
      {QVorna::DRIMS, QVorna::VIEWWAVELET, "/d/x.app", false},
      // The averaging step's names: condition codes after the extension, the average
      // reference's mark after that, and the approximated session file an EGI one.
      {QVorna::DRIMS, QVorna::VIEWAVERAGE, "/d/s1.E1.at12.ar", true},
      {QVorna::DRIMS, QVorna::VIEWAVERAGE, "/d/eff-p(F).at.ar", true},
      {QVorna::DRIMS, QVorna::VIEWAVERAGE, "/d/s1.at.qvcfg", false},
      {QVorna::DRIMS, QVorna::VIEWAVERAGE, "/d/s1.at.t", false},
      {QVorna::DRIMS, QVorna::VIEWEPOCH, "/d/s1.E1.APP12", true},
      {QVorna::DRIMS, QVorna::VIEWEPOCH, "/d/s1.SES.app3", true},
      {QVorna::DRIMS, QVorna::VIEWEPOCH, "/d/ERP00101_r.hv_at.SES.APP.SES", false},
      {QVorna::DRIMS, QVorna::VIEWEPOCH, "/d/x.APP.d/s1_r.TAW", false},
      // Refused before its name is looked at: WAVELET opens no file.
      {QVorna::DRIMS, QVorna::WAVELET, "/d/anything", true},
      {QVorna::EGI, QVorna::VIEWEPOCH, "/d/ERP00101_r.hv_at.SES.APP.SES", true},
      {QVorna::EGI, QVorna::VIEWEPOCH, "/d/s1.SES.APP12", false},
      {QVorna::EGI, QVorna::ECG, "/d/anything", true}, // not checked
      {QVorna::UnknownDataFormat, QVorna::ECG, "/d/anything", true},
  };
  // A failure prints the path but not the format or type. Some paths stand in two rows with
  // opposite answers, such as /d/x.raw.bdf, so the expected value is needed to find the row.
  for (const Case& c : cases)
    EXPECT_EQ(suffixAccepted(suffixRule(c.format, c.analysis), QString::fromLatin1(c.path)),
              c.accepted)
        << c.path;
  // This message names the format alone, whereas the DRIMS messages below also carry the analysis
  // type.
  EXPECT_EQ(suffixRule(QVorna::GTEC, QVorna::ECG).message,
            QStringLiteral("Unknown file extension for GTEC!"));
  // Each names the analysis chosen.
  EXPECT_EQ(suffixRule(QVorna::DRIMS, QVorna::VIEWWAVELET).message,
            QStringLiteral("Unknown file extension for DRIMS VIEWWAVELET!"));
  EXPECT_EQ(suffixRule(QVorna::DRIMS, QVorna::VIEWEPOCH).message,
            QStringLiteral("Unknown file extension for DRIMS VIEWEPOCH!"));
}

TEST(OpeningRules, ARefusalNamesTheFormatThatOpensTheFile) {
  // The marker %1 stands twice in the text. One call of arg() replaces every occurrence of the
  // lowest marker, so hint.arg("EGI") fills both places.
  const QString hint = QStringLiteral(
      "\n\nThis file opens with the data format %1: choose %1 as the data format and open it "
      "again.");
  // What the epoch view opens and which step writes such files.
  const QString epochRefusal = QStringLiteral(
      "Unknown file extension for DRIMS VIEWEPOCH!\n\nDRIMS VIEWEPOCH opens approximation files: "
      "names ending in .app or .APP, a condition code may follow (s1.E1.APP12). The ERP/ERF "
      "averaging writes them when \"Save approximated trials in APP files\" is checked under "
      "Settings > Configure study > ERP/ERF, Threshold & Averaging.");
  struct Case {
    int format, analysis;
    const char* path;
    QString text;
  };
  // The expected text has up to two parts: the rule's message, with an explanation for the DRIMS
  // views, and then the hint when another format opens this name for the same analysis type. A
  // .TAW file under VIEWWAVELET therefore gets the explanation without a hint, while .bdf under
  // EGI VIEWRAW gets the hint for BDF.
  const Case cases[] = {
      // The pipeline's epoch session files in VIEW EPOCH.
      {QVorna::DRIMS, QVorna::VIEWEPOCH, "/d/ERP00101.SES", epochRefusal + hint.arg("EGI")},
      {QVorna::DRIMS, QVorna::VIEWEPOCH, "/d/ERP00101.ses", epochRefusal + hint.arg("EGI")},
      // The averaging step's approximated session file, ".APP" in its name.
      {QVorna::DRIMS, QVorna::VIEWEPOCH, "/d/ERP00101_r.hv_at.SES.APP.SES",
       epochRefusal + hint.arg("EGI")},
      {QVorna::DRIMS, QVorna::VIEWWAVELET, "/d/s1_r.TAW",
       "Unknown file extension for DRIMS VIEWWAVELET!\n\nDRIMS VIEWWAVELET opens wavelet files: "
       "names ending in .awa or .AWA (amplitude) or .pwa or .PWA (phase locking), a condition "
       "code may follow. The statistics write them (F and p maps, cell averages) when they run "
       "on wavelet files; no analysis of this program makes them from a recording. Average files "
       "of the ERP/ERF averaging (s1.E1.at12) open with VIEW AVERAGE."},
      {QVorna::EGI, QVorna::VIEWEPOCH, "/d/ERP00101.APP",
       "Unknown file extension for EGI VIEWEPOCH!" + hint.arg("DRIMS")},
      {QVorna::EGI, QVorna::VIEWRAW, "/d/s1.bdf",
       "Unknown file extension for EGI VIEWRAW!" + hint.arg("BDF")},
      // A folder's name is no suffix; a format that cannot open the file for the type is none.
      {QVorna::DRIMS, QVorna::VIEWEPOCH, "/d/x.SES.d/ERP00101.txt", epochRefusal},
      {QVorna::BDF, QVorna::ECG, "/d/x.txt", "Unknown file extension for EDF/BDF!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const SuffixRule rule = suffixRule(c.format, c.analysis);
    // The refusal text is asked for a name the rule has turned down, so that is established first.
    // ASSERT leaves the whole test function, so the rows after a failing one are not run.
    ASSERT_FALSE(suffixAccepted(rule, QString::fromLatin1(c.path)));
    EXPECT_EQ(suffixRefusal(rule, c.format, c.analysis, QString::fromLatin1(c.path)).toStdString(),
              c.text.toStdString());
  }
}

// A name that passes says nothing of the content: the DRIMS openings refuse a file of another
// kind as what it is, and an approximation file whose header describes no trials.
TEST(OpeningRules, DrimsOpeningsRefuseContentOfAnotherKindSayingWhatItIs) {
  const std::string folder = "openingcontent";
  // The name ends in .SES.APP and so passes the suffix rule of the epoch view, while the content
  // is an EGI session. This is the case a check of the name alone cannot catch.
  const QString session = contentFixture::egiSession(folder, "ERP00101_r.hv_at.SES.APP", 4);
  // This is the good file: 4 channels, 10 points, 3 trials. With data from byte 1000 and four
  // bytes a value it needs 1000 + 3 x 4 x 10 x 4 = 1480 bytes, the figure the refusal of the cut
  // file quotes.
  const QString trials = contentFixture::approximation(folder, "s1.E1.APP12", 4, 10, 3);
  // The last argument changes the length: here 8 bytes follow the trials and the file is still
  // taken. The same argument as -8 leaves 1472 of the 1480 bytes needed, and that file is refused.
  // The size check is thus a lower bound and not an equality.
  const QString longer = contentFixture::approximation(folder, "s1.E1.APP13", 4, 10, 3, 250, 8);
  // With no points the trials need no bytes at all, so a check of the file's size alone would
  // pass. The refusal has to come from the header's own figures.
  const QString noPoints = contentFixture::approximation(folder, "s1.E1.APP14", 4, 0, 3);
  const QString cut = contentFixture::approximation(folder, "s1.E1.APP15", 4, 10, 3, 250, -8);
  const QString approximationAsAverage = contentFixture::approximation(folder, "s2.at", 4, 10, 3);
  const QString raw = contentFixture::rawEgi(folder, "s3.awa", 4, 100);
  edfFixture::File bdf;
  // The digital limits are those of a signed 24-bit sample, -2^23 to 2^23 - 1. The file is then
  // stored under an .at name, so that an EDF/BDF recording reaches the average view's content
  // check.
  bdf.signals.push_back({"Fz", 4, "-100", "100", "-8388608", "8388607", {1, 2, 3, 4, 5, 6, 7, 8}});
  const auto bdfPath = vornaTest::scratchFile(folder, "s5.at");
  vornaTest::writeBytes(bdfPath, edfFixture::image(bdf));
  const QString recording = QString::fromStdString(bdfPath.string());
  const QString average = QString::fromStdString(vornaTest::scratchFile(folder, "s4.at").string());
  // The saving itself happens inside the assertion, which GoogleTest evaluates in every build. The
  // function reports failure as text, so an empty result means the file was written; otherwise the
  // test stops before a row depends on the missing file.
  ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(average.toStdString()),
                                               arma::Mat<double>(4, 10, arma::fill::ones), 4, 10,
                                               {}, {}, 250.0f, {}, {}, 1, 0, 1, 0, -1, -1, 0, {})
                  .narrow.empty());
  const QString hint = QStringLiteral(
      "\n\nThis file opens with the data format EGI: choose EGI as the data format and open it "
      "again.");
  // Passing the three values in one arg() call replaces the markers in a single pass. With chained
  // calls, a path that happened to contain "%2" would have its own characters replaced.
  const auto is = [](const QString& path, const char* found, const char* expected) {
    return QStringLiteral("The file\n\n%1\n\nis %2, not %3.")
        .arg(path, QLatin1String(found), QLatin1String(expected));
  };
  struct Case {
    int format, analysis;
    QString path;
    QString refusal; // empty: none
  };
  // The content check has its own hint, under the same condition as the one for suffixes: the
  // session file gets it in the epoch view, which EGI also has, and not in the wavelet view.
  const Case cases[] = {
      {QVorna::DRIMS, QVorna::VIEWEPOCH, session,
       is(session, "an EGI session file", "a DRIMS approximation file") + hint},
      // EGI opens no session file for the wavelet view.
      {QVorna::DRIMS, QVorna::VIEWWAVELET, session,
       is(session, "an EGI session file", "a DRIMS wavelet file")},
      {QVorna::DRIMS, QVorna::VIEWEPOCH, trials, QString()},
      // Refused before its content is read: WAVELET opens no file.
      {QVorna::DRIMS, QVorna::WAVELET, session, QString()},
      {QVorna::DRIMS, QVorna::VIEWEPOCH, longer, QString()}, // bytes after its trials
      {QVorna::DRIMS, QVorna::VIEWEPOCH, noPoints,
       QStringLiteral("The file\n\n%1\n\nis not a DRIMS approximation file:\n\nits header "
                      "announces 4 channels of 0 points at 250 Hz, data from byte 1000.")
           .arg(noPoints)},
      {QVorna::DRIMS, QVorna::VIEWEPOCH, cut,
       QStringLiteral("The file\n\n%1\n\nis not a DRIMS approximation file:\n\nthe file holds "
                      "fewer trials than its header says: 3 trials of 4 channels x 10 points from "
                      "byte 1000 need 1480 bytes, the file holds 1472.")
           .arg(cut)},
      {QVorna::DRIMS, QVorna::VIEWAVERAGE, approximationAsAverage,
       is(approximationAsAverage, "a DRIMS approximation file", "a DRIMS average file")},
      {QVorna::DRIMS, QVorna::VIEWAVERAGE, average, QString()},
      {QVorna::DRIMS, QVorna::VIEWWAVELET, raw,
       is(raw, "an EGI raw or transposed recording", "a DRIMS wavelet file")},
      {QVorna::DRIMS, QVorna::VIEWAVERAGE, recording,
       is(recording, "an EDF/BDF recording", "a DRIMS average file")},
      // Only the DRIMS openings look at the content.
      {QVorna::EGI, QVorna::VIEWEPOCH, session, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString() + " type " + std::to_string(c.analysis));
    // An empty result means the content gives no reason to refuse, not that the file opens.
    // WAVELET gives an empty text here and is turned down by opensDataFile, so a caller has to ask
    // both.
    EXPECT_EQ(contentRefusal(c.format, c.analysis, c.path).toStdString(), c.refusal.toStdString());
  }
}

// The value -1 covers two different cases, no format at all and more than one, because in neither
// can a single format be recommended. EMG and VIEWEPOCH therefore get the same bare refusal.
TEST(OpeningRules, AnAnalysisTypeOpenedByOneFormatOnlyHasItNamed) {
  const QString refusal =
      QStringLiteral("The selected dataformat and analysis settings are not (yet) supported!");
  struct Case {
    int analysis;
    int format; // -1: none or several
  };
  const Case cases[] = {
      {QVorna::VIEWAVERAGE, QVorna::DRIMS},
      {QVorna::VIEWWAVELET, QVorna::DRIMS},
      {QVorna::WAVELET, -1},   // no format opens it
      {QVorna::VIEWEPOCH, -1}, // EGI and DRIMS
      {QVorna::ERPERF, -1},
      {QVorna::ECG, -1},
      {QVorna::EMG, -1}, // no format opens it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.analysis);
    EXPECT_EQ(onlyDataFormatFor(c.analysis), c.format);
    // The expected text spells out DRIMS instead of deriving it from the row. A type that belongs
    // to one other format would need its own text here, not just a new row.
    EXPECT_EQ(unsupportedCombinationRefusal(c.analysis).toStdString(),
              (c.format < 0 ? refusal
                            : refusal + QStringLiteral("\n\nThis analysis opens its files with the "
                                                       "data format DRIMS: choose DRIMS as the "
                                                       "data format and open the file again."))
                  .toStdString());
  }
  // The chosen format alters the advice. For the raw view there is no single format to name, but
  // with DRIMS chosen the refusal can say why those files do not fit. With BDF, checked next, the
  // plain text is left.
  EXPECT_EQ(unsupportedCombinationRefusal(QVorna::VIEWRAW, QVorna::DRIMS).toStdString(),
            (refusal + QStringLiteral("\n\nDRIMS files hold epochs, averages and wavelets, not a "
                                      "recording: choose the recording's data format and open "
                                      "the file again."))
                .toStdString());
  EXPECT_EQ(unsupportedCombinationRefusal(QVorna::VIEWRAW, QVorna::BDF), refusal);
}

// The batch's refusal of a type or format it does not run names each type a batch runs with the
// data formats that open its files: those its checks pass and the opening's table opens.
TEST(OpeningRules, ABatchRefusalNamesWhatABatchRuns) {
  // The text is compared whole, so the order of types and formats counts. ACQ shows that both
  // conditions matter: the file dialog offers it for ECG, yet it is missing from the ECG line
  // because a batch does not run it.
  EXPECT_EQ(unsupportedBatchRefusal().toStdString(),
            "The selected dataformat and analysis settings are not (yet) supported!\n\nBatch "
            "processing runs these analysis types with these data formats:\nECG: BDF, VPD, "
            "GTEC\nEDA: BDF, VPD, GTEC\nMARKER: BDF, VPD, GTEC\nERPERF: BDF");
}

// The batch channel: the study's setting for ECG and EDA, found in a file's labels trimmed and in
// any case.
TEST(OpeningRules, TheBatchChannelIsFoundTrimmedInAnyCase) {
  struct Case {
    QStringList labels;
    const char* channel;
    qsizetype index;
  };
  // Both sides are trimmed and compared without case, and the first match wins: {"EKG ", "EKG"}
  // gives 0 although the second label is the exact one. The whole label must match, so "EKG2" is
  // not found for "EKG". An empty label list gives -1.
  const Case cases[] = {
      {{"Fp1", "ekg", "Status"}, " EKG ", 1},
      {{"EKG ", "EKG"}, "EKG", 0},
      {{"EKG2", "Resp"}, "EKG", -1},
      {{"EKG - ERS100C"}, "ekg - ers100c", 0},
      {{}, "EKG", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(batchChannelIndex(c.labels, QString::fromUtf8(c.channel)), c.index)
        << c.labels.join('|').toStdString() << " / " << c.channel;
  QVornaData::QVornaDef def;
  def.ECG_ChannelName = QStringLiteral("EKG - ERS100C");
  def.EDA_ChannelName = QStringLiteral("EDA - GSR100C");
  EXPECT_EQ(batchChannel(QVorna::ECG, def), std::optional<QString>(def.ECG_ChannelName));
  EXPECT_EQ(batchChannel(QVorna::EDA, def), std::optional<QString>(def.EDA_ChannelName));
  // A type without a batch channel gives nullopt, which stays distinct from a study whose channel
  // name is set but empty.
  EXPECT_EQ(batchChannel(QVorna::ERPERF, def), std::nullopt);
}

TEST(OpeningRules, TimingPathReplacesTheFileNamesSuffix) {
  struct Case {
    const char* dataFile;
    int format;
    const char* timing;
  };
  // The last suffix is cut and earlier dots stay, so run.1.bdf gives run.1.t and not run.t. A name
  // without a suffix gets .t appended, and a bare name with no folder works the same way.
  const Case cases[] = {
      {"C:/data/run.1.bdf", QVorna::BDF, "C:/data/run.1.t"},
      {"C:/data/s1.raw", QVorna::EGI, "C:/data/s1.t"},
      {"C:/data/run.1.vpd", QVorna::VPD, "C:/data/run.1.t"},
      {"C:/data/s1.hdf5", QVorna::GTEC, "C:/data/s1.t"},
      // A dot in a folder name is no suffix.
      {"C:/data/run.b/abc", QVorna::VPD, "C:/data/run.b/abc.t"},
      {"C:/data/run.b/abc", QVorna::BDF, "C:/data/run.b/abc.t"},
      {"s1", QVorna::ACQ, "s1.t"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(timingFilePath(QString::fromLatin1(c.dataFile), c.format),
              QString::fromLatin1(c.timing))
        << c.dataFile;
}

TEST(OpeningRules, TimingSetOfADataFileIsReadBesideIt) {
  const auto timing = vornaTest::scratchFile("timingset", "s01.t");
  vornaFileTypes::vornaTimingSet written;
  vornaData::vornaNamedIntervalF segment;
  segment.setStart(1.5);
  segment.setEnd(2.5);
  written.conditions["probe"].push_back(segment);
  written.save(vornaIo::vornaString(timing.string()), true);
  // The data file is never created; its path alone leads to the timing file. The lookup must
  // therefore not depend on the recording being there.
  const QString data = QString::fromStdString((timing.parent_path() / "s01.bdf").string());
  const auto set = readTimingSetForDataFile(data, QVorna::STARTLE, QVorna::BDF);
  // The count is asserted before the next line uses at(), which would throw for a missing name and
  // hide the real cause of the failure.
  ASSERT_EQ(set.conditions.count("probe"), 1u);
  EXPECT_DOUBLE_EQ(set.conditions.at("probe").front().start, 1.5);
  // A missing timing file gives an empty set, silently.
  const auto none =
      readTimingSetForDataFile(QStringLiteral("/nowhere/x.bdf"), QVorna::ECG, QVorna::BDF);
  EXPECT_TRUE(none.conditions.empty());
}

// s1.edf and s1.bdf in one folder both name s1.t; a note beside them (s1.txt) or another name's
// recording shares nothing.
TEST(OpeningRules, RecordingsThatShareATimingFile) {
  const auto folder = vornaTest::scratchDir() / "sharedtiming";
  // The function under test lists what lies in the folder, so a recording left from an earlier run
  // would appear as one more sharer. The folder is emptied before anything is written.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const auto path = [&](const char* name) {
    // Each file holds a single byte, so none is a readable recording. The sharing is decided by
    // names, without opening the files.
    vornaTest::writeBytes(folder / name, "x");
    return QString::fromStdString((folder / name).string());
  };
  const QString bdf = path("s1.bdf");
  path("s1.t");
  path("s1.txt");
  path("s2.edf");
  // At this point the folder holds s1.t, s1.txt and s2.edf beside the recording. None counts, and
  // the recording itself is not listed either.
  EXPECT_EQ(recordingsSharingTimingFile(bdf, QVorna::BDF), QStringList());
  const QString edf = path("s1.EDF");
  // The result holds bare file names without the folder, and an upper-case suffix counts as a
  // recording. The next check asks from the other file's side and gets the mirror answer.
  EXPECT_EQ(recordingsSharingTimingFile(bdf, QVorna::BDF), QStringList{"s1.EDF"});
  EXPECT_EQ(recordingsSharingTimingFile(edf, QVorna::BDF), QStringList{"s1.bdf"});
  // Another format's recording of the name counts as well.
  std::filesystem::remove(folder / "s1.EDF");
  path("s1.acq");
  EXPECT_EQ(recordingsSharingTimingFile(bdf, QVorna::BDF), QStringList{"s1.acq"});
}

TEST(OpeningRules, RolesPerAnalysisType) {
  vornaTest::application();
  QVornaData::QVornaDef def;
  // The label lists and the single channel names are given different values on purpose: EDA has
  // "GSR" in its list and "EDA" as its channel name. With equal values a mix-up of the interactive
  // and the batch source would go unnoticed.
  def.CHANNELNAMING_EcgLabels = {QStringLiteral("ECG"), QStringLiteral("EKG")};
  def.CHANNELNAMING_EdaLabels = {QStringLiteral("GSR")};
  def.CHANNELNAMING_StartleLabels = {QStringLiteral("EMG1")};
  def.CHANNELNAMING_RespThoLabels = {QStringLiteral("Thorax")};
  def.EDA_ChannelName = QStringLiteral("EDA");
  // The label a batch run's start looks for: no Channel naming list holds it.
  def.ECG_ChannelName = QStringLiteral("EKG - ERS100C");
  def.RESP_ThoraxChannelName = QStringLiteral("RespTho");
  def.MARKER_ChannelLabel = QStringLiteral("MARKER");
  struct Case {
    int analysis;
    bool batch;
    QStringList labels; // analyze1, analyze2, display, ignore, ref
    QList<int> counts;
    QStringList candidates;
    bool loadAll;
  };
  const QString inv = QStringLiteral("invalid");
  const QString disp = QStringLiteral("display");
  const QString ign = QStringLiteral("ignore");
  // The batch flag changes the candidates and leaves roles and counts alone: ECG looks for the
  // label list when interactive and for the study's one channel name in a batch. STARTLE is the
  // exception and keeps its label list in a batch. The label "invalid" marks a role the type does
  // not use, always with count 0.
  const Case cases[] = {
      {QVorna::ECG,
       false,
       {"ecg", inv, disp, ign, "ecg-ref"},
       {1, 0, 0, 0, 0},
       def.CHANNELNAMING_EcgLabels,
       false},
      {QVorna::ECG,
       true,
       {"ecg", inv, disp, ign, "ecg-ref"},
       {1, 0, 0, 0, 0},
       {"EKG - ERS100C"},
       false},
      {QVorna::EDA, false, {"eda", inv, disp, ign, inv}, {1, 0, 0, 0, 0}, {"GSR"}, false},
      {QVorna::EDA, true, {"eda", inv, disp, ign, inv}, {1, 0, 0, 0, 0}, {"EDA"}, false},
      {QVorna::STARTLE,
       true,
       {"startle", inv, disp, ign, "startle-ref"},
       {1, 0, 0, 0, 0},
       {"EMG1"},
       false},
      {QVorna::RESP, false, {"resp", inv, disp, ign, inv}, {2, 0, 0, 0, 0}, {"Thorax"}, false},
      {QVorna::RESP, true, {"resp", inv, disp, ign, inv}, {2, 0, 0, 0, 0}, {"RespTho"}, false},
      {QVorna::ICG,
       false,
       {"icg", "z0", disp, ign, inv},
       {1, 1, 0, 0, 0},
       def.CHANNELNAMING_IcgLabels,
       false},
      {QVorna::MARKER, true, {"marker", inv, disp, ign, inv}, {1, 0, 0, 0, 0}, {"MARKER"}, false},
      {QVorna::ERPERF,
       false,
       {"eeg", inv, disp, ign, "eeg-ref"},
       {1, 0, 0, 0, 0},
       def.CHANNELNAMING_EEGMEGSensorLabels,
       true},
      {QVorna::VIEWRAW,
       false,
       {inv, inv, disp, ign, inv},
       {0, 0, 0, 0, 0},
       def.CHANNELNAMING_EEGMEGSensorLabels,
       true},
      {QVorna::TEMP, false, {inv, inv, disp, ign, inv}, {0, 0, 0, 0, 0}, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.analysis << (c.batch ? " batch" : ""));
    const SignalRoles roles = signalRolesFor(c.analysis, def, c.batch);
    const QStringList keys = roleKeys();
    // The sizes are checked first because value() returns an empty string or 0 for a missing key.
    // Many expected counts are 0, so a role left out of the map would otherwise pass as correct.
    ASSERT_EQ(roles.roleLabels.size(), 5);
    ASSERT_EQ(roles.roleCounts.size(), 5);
    for (int k = 0; k < 5; ++k) {
      // The row's labels are matched to roles by position, so roleKeys() must return its five keys
      // in the order analyze1, analyze2, display, ignore, ref.
      EXPECT_EQ(roles.roleLabels.value(keys[k]), c.labels[k]) << keys[k].toStdString();
      EXPECT_EQ(roles.roleCounts.value(keys[k]), c.counts[k]) << keys[k].toStdString();
    }
    EXPECT_EQ(roles.candidateChannels, c.candidates);
    EXPECT_EQ(roles.loadAllChannels, c.loadAll);
  }
}

TEST(OpeningRules, LaterDrimsDataSetsMustMatchTheFirstExactly) {
  const auto average = [](double rate) {
    auto ds = std::make_unique<vornaData::vornaDataSet>();
    ds->fileFormat = vornaFileTypes::vornaFormatDrimsAverage;
    ds->drimsHeader = new vornaFileTypes::vornaDrimsHeader();
    ds->drimsHeader->NChan = 64;
    ds->drimsHeader->NPoints = 1000;
    ds->drimsHeader->SampRate = rate;
    return ds;
  };
  const auto first = average(500.0);
  EXPECT_TRUE(drimsDataSetsMatch(QVorna::VIEWAVERAGE, *first, *average(500.0)));
  // The rates are compared as doubles with no tolerance. A comparison in single precision would
  // round 500.0000001 to 500 and wrongly report a match.
  EXPECT_FALSE(drimsDataSetsMatch(QVorna::VIEWAVERAGE, *first, *average(500.0000001)));
  // NaN is unequal to everything, so an equality test reports the mismatch. A check built on
  // "smaller or larger" would let it through.
  EXPECT_FALSE(drimsDataSetsMatch(QVorna::VIEWAVERAGE, *first,
                                  *average(std::numeric_limits<double>::quiet_NaN())));
  auto points = average(500.0);
  points->drimsHeader->NPoints = 999;
  EXPECT_FALSE(drimsDataSetsMatch(QVorna::VIEWAVERAGE, *first, *points));
  // The first data set holds no header of the kind: a mismatch.
  EXPECT_FALSE(drimsDataSetsMatch(QVorna::VIEWEPOCH, *first, *average(500.0)));

  const auto wavelet = [](vornaFileTypes::vornaFileFormat code) {
    auto ds = std::make_unique<vornaData::vornaDataSet>();
    ds->fileFormat = code;
    ds->waveletHeader = new vornaFileTypes::vornaWaveletHeader();
    ds->waveletHeader->NChan = 32.0f;
    ds->waveletHeader->NPoints = 200.0f;
    ds->waveletHeader->NFrequ = 40.0f;
    ds->waveletHeader->SampRate = 250.0f;
    return ds;
  };
  const auto amplitude = wavelet(vornaFileTypes::vornaFormatWaveletAmplitude);
  EXPECT_TRUE(drimsDataSetsMatch(QVorna::VIEWWAVELET, *amplitude,
                                 *wavelet(vornaFileTypes::vornaFormatWaveletAmplitude)));
  // Both headers carry the same channels, points, frequencies and rate, so the file format code
  // alone makes the difference. Amplitude and phase files must not be mixed even when their sizes
  // agree.
  EXPECT_FALSE(drimsDataSetsMatch(QVorna::VIEWWAVELET, *amplitude,
                                  *wavelet(vornaFileTypes::vornaFormatWaveletPhase)));
}

} // namespace
