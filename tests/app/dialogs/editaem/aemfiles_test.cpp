// The artefact editing dialog's files: companion names, AEM and EST reading, the TVM, WE and
// trial index files, each checked byte by byte or read back by the averaging's own reader.
#include "dialogs/editaem/aemfiles.h"

#include "analysis/erpavgfiles.h"
#include "analysis/qvornaanalysisthread.h"
#include "bytebuilder.h"
#include "vornatest.h"

#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>

namespace {

namespace ea = QVornaDialogs::EditAem;
using vornaTest::BigEndianBytes;

// Both limits lie outside what a float can hold: the largest double, about 1.8e308, becomes +inf
// when narrowed, and the smallest normal one, about 2.2e-308, becomes 0. The TVM test relies on
// both effects.
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kSmallestNormal = std::numeric_limits<double>::min();

QString qpath(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// A fresh folder of the scratch area for one test.
std::filesystem::path freshFolder(const std::string& name) {
  // Tests that pass the same name share one folder, so a name must be used by one test alone. The
  // folder is wiped first because files left from an earlier run would change what the readers
  // find, for instance an EST file where a test expects none.
  const std::filesystem::path dir = vornaTest::scratchDir() / "editaem_files" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The value an AEM fixture holds for block b, channel c, trial t: each one tells where it is.
float aemValue(int b, int c, int t) { return static_cast<float>(100 * b + 10 * c + t) + 0.5f; }

// Five blocks of n x m floats (trial after trial, channel fastest); the fifth is ignored.
std::string aemBytes(int n, int m) {
  // The counts n and m are repeated in front of every block, so a block takes 4 + 4 * n * m bytes.
  // For 3 channels and 2 trials that is 28 bytes, and 140 for the five blocks.
  BigEndianBytes bytes;
  for (int b = 0; b < 5; ++b) {
    // The counts are stored as 16-bit integers, so fixtures must stay within 32767 channels and
    // trials or the cast would change the value.
    bytes.i16(static_cast<int16_t>(n)).i16(static_cast<int16_t>(m));
    for (int t = 0; t < m; ++t)
      for (int c = 0; c < n; ++c)
        bytes.f32(aemValue(b, c, t));
  }
  return bytes.bytes;
}

// An EST file has no header: it is a plain run of 16-bit statuses, so three channels give 6 bytes.
// The reader can detect a wrong channel count through the file size alone.
std::string estBytes(std::initializer_list<int16_t> statuses) {
  BigEndianBytes bytes;
  for (int16_t s : statuses)
    bytes.i16(s);
  return bytes.bytes;
}

// --- Companion names ---------------------------------------------------------------------

TEST(EditAemNames, CompanionsReplaceTheSuffixAtTheFileNameEndOnly) {
  struct Case {
    const char* aem;
    int channels;
    bool averageReference;
    const char *we, *con, *est, *tvm;
  };
  // The average reference mark survives as .AR in the WE and TVM names but is dropped from the CON
  // and EST names. The EST suffix starts with the channel count, so 129 channels give .129est.
  // Both spellings, .aem.ar and .AEM.AR, lead to the same companions.
  const Case cases[] = {
      {"/data/s01.aem.ar", 129, true, "/data/s01.AR.WE", "/data/s01.CON", "/data/s01.129est",
       "/data/s01.TVM.AR"},
      {"/data/s01.AEM.AR", 129, true, "/data/s01.AR.WE", "/data/s01.CON", "/data/s01.129est",
       "/data/s01.TVM.AR"},
      {"/data/s01.aem", 128, false, "/data/s01.WE", "/data/s01.CON", "/data/s01.128est",
       "/data/s01.TVM"},
      {"/data/s01.SES.AEM", 64, false, "/data/s01.SES.WE", "/data/s01.SES.CON",
       "/data/s01.SES.64est", "/data/s01.SES.TVM"},
      // A folder that carries a suffix keeps it: the files stay beside the AEM file.
      {"/d/run.aem.files/s.aem", 3, false, "/d/run.aem.files/s.WE", "/d/run.aem.files/s.CON",
       "/d/run.aem.files/s.3est", "/d/run.aem.files/s.TVM"},
      {"/d/x.AEM.AR/s.aem.ar", 2, true, "/d/x.AEM.AR/s.AR.WE", "/d/x.AEM.AR/s.CON",
       "/d/x.AEM.AR/s.2est", "/d/x.AEM.AR/s.TVM.AR"},
      // Only the trailing suffix of the file name itself is replaced.
      {"/d/s.aem.aem", 1, false, "/d/s.aem.WE", "/d/s.aem.CON", "/d/s.aem.1est", "/d/s.aem.TVM"},
  };
  for (const Case& c : cases) {
    // The channel count is passed in because it is part of the EST name. The other three names
    // depend on the AEM path alone.
    const ea::CompanionNames names = ea::companionNames(QString::fromLatin1(c.aem), c.channels);
    EXPECT_TRUE(names.valid) << c.aem;
    EXPECT_EQ(names.averageReference, c.averageReference) << c.aem;
    EXPECT_EQ(names.weFilePath, QString::fromLatin1(c.we)) << c.aem;
    EXPECT_EQ(names.conditionFilePath, QString::fromLatin1(c.con)) << c.aem;
    EXPECT_EQ(names.estFilePath, QString::fromLatin1(c.est)) << c.aem;
    EXPECT_EQ(names.tvmFilePath, QString::fromLatin1(c.tvm)) << c.aem;
    // The analysis thread waits for the WE file under the dialog's name.
    EXPECT_EQ(
        QVornaDataProcessing::QVornaAnalysisThread::editingWeightsPath(QString::fromLatin1(c.aem)),
        QString::fromLatin1(c.we))
        << c.aem;
  }
}

TEST(EditAemNames, NamesWithoutASuffixAtTheirEndAreRefused) {
  // The suffix match is case-sensitive and does not accept mixed spellings such as .Aem or
  // .aem.AR. A suffix followed by more text, or one found in the folder part alone, does not count
  // either.
  for (const char* aem : {"/d/x.Aem", "/d/x.aem.AR", "/d/s.aem.bak", "/d/run.aem.files/s.dat",
                          "/d/s1.SES", "/d/run.aem/", ""}) {
    const ea::CompanionNames names = ea::companionNames(QString::fromLatin1(aem), 3);
    EXPECT_FALSE(names.valid) << aem;
    // A refused name must leave all four paths empty, so that a caller who misses the valid flag
    // cannot go on to write to or remove a half-built path.
    EXPECT_TRUE(names.weFilePath.isEmpty() && names.tvmFilePath.isEmpty() &&
                names.estFilePath.isEmpty() && names.conditionFilePath.isEmpty())
        << aem;
    // The analysis thread derives the WE path with a function of its own. It has to refuse the
    // same names as the dialog, otherwise one side would wait for a file the other never writes.
    EXPECT_TRUE(
        QVornaDataProcessing::QVornaAnalysisThread::editingWeightsPath(QString::fromLatin1(aem))
            .isEmpty())
        << aem;
  }
}

TEST(EditAemNames, TrialIndexFileFollowsTheWeFileName) {
  // The index name is made by appending .TXT to the whole WE name, not by replacing its suffix.
  // This keeps the indexes of s01.WE and s01.AR.WE apart.
  const std::pair<const char*, const char*> cases[] = {
      {"/d/s01.WE", "/d/s01.WE.TXT"},
      {"/d/s01.AR.WE", "/d/s01.AR.WE.TXT"},
      {"/d/run.WE.files/s.WE", "/d/run.WE.files/s.WE.TXT"},
      {"/d/s01.we", ""},
      {"/d/run.WE/s.dat", ""},
  };
  for (const auto& [we, index] : cases)
    EXPECT_EQ(ea::trialIndexFilePath(QString::fromLatin1(we)), QString::fromLatin1(index)) << we;
}

// --- AEM and EST reading -------------------------------------------------------------------

TEST(EditAemReading, AemBlocksStackChannelsByBlockWithTrialsAsColumns) {
  const auto dir = freshFolder("aem_blocks");
  vornaTest::writeBytes(dir / "s.aem", aemBytes(3, 2));
  ea::AemContents read;
  ASSERT_EQ(ea::readAemFile(qpath(dir / "s.aem"), &read), QString());
  EXPECT_EQ(read.channelCount, 3);
  EXPECT_EQ(read.trialCount, 2);
  // Four blocks of three channels give 12 rows. The file holds a fifth block, which must not add
  // rows.
  ASSERT_EQ(read.parameterMatrix.n_rows, 12u);
  ASSERT_EQ(read.parameterMatrix.n_cols, 2u);
  // Row b * 3 + c holds channel c of block b. For b = 1, c = 2, t = 1 that is row 5, column 1,
  // with the value 121.5. The values are exact in float and in double, so a plain equality check
  // is enough.
  for (int b = 0; b < 4; ++b)
    for (int c = 0; c < 3; ++c)
      for (int t = 0; t < 2; ++t)
        EXPECT_EQ(read.parameterMatrix(b * 3 + c, t), aemValue(b, c, t))
            << "block " << b << " channel " << c << " trial " << t;
}

TEST(EditAemReading, AemOfNoTrialsHasRowsAndNoColumns) {
  const auto dir = freshFolder("aem_empty");
  // With no trials the file is five bare headers. This is accepted, unlike a file with no
  // channels, and the row count still follows from the channels: 4 * 5 = 20.
  vornaTest::writeBytes(dir / "s.aem", aemBytes(5, 0));
  ea::AemContents read;
  ASSERT_EQ(ea::readAemFile(qpath(dir / "s.aem"), &read), QString());
  EXPECT_EQ(read.parameterMatrix.n_rows, 20u);
  EXPECT_EQ(read.parameterMatrix.n_cols, 0u);
}

TEST(EditAemReading, BrokenAemFilesAreRefusedAndLeaveTheContentsAlone) {
  const auto dir = freshFolder("aem_broken");
  std::string nan = aemBytes(3, 2);
  std::string inf = nan;
  // Block 2, channel 3, trial 2: after the first block (4 + 24 bytes) and its own header.
  const std::size_t at = (4 + 24) + 4 + 4 * (1 * 3 + 2);
  const float nanValue = std::numeric_limits<float>::quiet_NaN();
  const float infValue = std::numeric_limits<float>::infinity();
  // The offset works out as 28 + 4 + 4 * 5 = 52, where the fixture holds 121.5. The code counts
  // from 0 and the message from 1, so block 1, channel 2, trial 1 is reported as block 2, channel
  // 3, trial 2.
  nan.replace(at, 4, BigEndianBytes().f32(nanValue).bytes);
  inf.replace(at, 4, BigEndianBytes().f32(-infValue).bytes);
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  // The size check asks for the first four blocks, hence 112 bytes and not 140 for three channels
  // and two trials. The huge counts would need about 17 GB, a size that does not fit in 32 bits;
  // the file holds just 12 bytes after its header and must be refused by its size.
  const Case cases[] = {
      {"short header", std::string(3, '\0'), "shorter than its header"},
      {"negative channels", BigEndianBytes().i16(-3).i16(2).bytes, "-3 channels"},
      {"negative trials", BigEndianBytes().i16(3).i16(-2).bytes, "-2 trials"},
      {"no channels", BigEndianBytes().i16(0).i16(2).bytes, "0 channels"},
      {"huge counts", BigEndianBytes().i16(32767).i16(32767).f32s({1, 2, 3}).bytes,
       "32767 channels and 32767 trials"},
      {"one byte short", aemBytes(3, 2).substr(0, 4 * (4 + 24) - 1), "(111 of 112 bytes)"},
      {"NaN", nan, "block 2, channel 3, trial 2"},
      {"infinite", inf, "block 2, channel 3, trial 2"},
  };
  for (const Case& c : cases) {
    vornaTest::writeBytes(dir / "s.aem", c.bytes);
    ea::AemContents read;
    // These marker values differ from anything the broken files could produce: 7 channels and a 2
    // x 2 matrix. Finding them unchanged after the call shows that the reader fills its output on
    // success and not step by step.
    read.channelCount = 7;
    read.parameterMatrix.ones(2, 2);
    const QString failure = ea::readAemFile(qpath(dir / "s.aem"), &read);
    EXPECT_TRUE(failure.contains(QString::fromLatin1(c.says)))
        << c.name << ": " << failure.toStdString();
    // Messages about bad contents come as red HTML for the log, while the message for a file that
    // cannot be opened, checked further down, is plain text. Callers that display them have to
    // cope with both forms.
    EXPECT_TRUE(failure.startsWith(QStringLiteral("<span style=\"color:#ff0000\">## "))) << c.name;
    EXPECT_EQ(read.channelCount, 7) << c.name;
    EXPECT_EQ(read.parameterMatrix.n_elem, 4u) << c.name;
  }
  ea::AemContents untouched;
  EXPECT_EQ(ea::readAemFile(qpath(dir / "missing.aem"), &untouched),
            QStringLiteral("AEM file could not be opened for reading!"));
}

TEST(EditAemReading, EstStatusesAreOnesWithoutAFileAndOnePerChannelWithOne) {
  const auto dir = freshFolder("est");
  arma::Col<double> status;
  // The EST file does not exist yet. Its absence is no error: the status becomes 1 for the three
  // channels asked for.
  ASSERT_EQ(ea::readEstFile(qpath(dir / "s.3est"), 3, &status), QString());
  EXPECT_TRUE(vornaTest::allIdentical(status, std::vector<double>{1, 1, 1}));

  vornaTest::writeBytes(dir / "s.3est", estBytes({1, 0, 1}));
  ASSERT_EQ(ea::readEstFile(qpath(dir / "s.3est"), 3, &status), QString());
  EXPECT_TRUE(vornaTest::allIdentical(status, std::vector<double>{1, 0, 1}));

  // Too few or too many statuses belong to another channel count.
  for (const std::string& bytes :
       {estBytes({0, 0}), estBytes({0, 0, 0, 1}), std::string(5, '\0')}) {
    // Three channels need exactly 6 bytes. The cases have 4, 8 and 5 bytes; the last one also ends
    // in the middle of a status.
    vornaTest::writeBytes(dir / "s.3est", bytes);
    // The single 7 differs in length and value from any status vector for three channels, so it
    // shows that a failed read leaves the output alone.
    arma::Col<double> kept{7.0};
    const QString failure = ea::readEstFile(qpath(dir / "s.3est"), 3, &kept);
    EXPECT_TRUE(failure.contains(QStringLiteral("does not hold one status per channel")))
        << failure.toStdString();
    EXPECT_TRUE(vornaTest::allIdentical(kept, std::vector<double>{7}));
  }
}

// --- Opening all files of one AEM file -------------------------------------------------------

class EditAemOpening : public ::testing::Test {
protected:
  void SetUp() override {
    // GoogleTest calls SetUp before each test of the fixture. Taking the folder name from the
    // running test keeps one test's files away from another's.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = freshFolder("open_" + name);
  }
  std::filesystem::path dir;
};

TEST_F(EditAemOpening, ReadsMatrixAndStatusAndRemovesTheOldTvmFile) {
  vornaTest::writeBytes(dir / "s01.aem.ar", aemBytes(3, 2));
  vornaTest::writeBytes(dir / "s01.3est", estBytes({1, 0, 1}));
  // The old thresholds carry the .AR mark because the AEM file does. A TVM file without it would
  // belong to a different AEM file.
  vornaTest::writeBytes(dir / "s01.TVM.AR", "old thresholds");
  ea::OpenedAem opened;
  ASSERT_EQ(ea::openAemFiles(qpath(dir / "s01.aem.ar"), &opened), QString());
  EXPECT_EQ(opened.aemFilePath, qpath(dir / "s01.aem.ar"));
  EXPECT_TRUE(opened.names.averageReference);
  EXPECT_EQ(opened.names.weFilePath, qpath(dir / "s01.AR.WE"));
  EXPECT_EQ(opened.contents.channelCount, 3);
  // Row 5 is block 1, channel 2 (1 * 3 + 2) and column 1 is the second trial, so the expected
  // value is 121.5.
  EXPECT_EQ(opened.contents.parameterMatrix(5, 1), aemValue(1, 2, 1));
  EXPECT_TRUE(vornaTest::allIdentical(opened.globalElectrodeStatus, std::vector<double>{1, 0, 1}));
  EXPECT_FALSE(std::filesystem::exists(dir / "s01.TVM.AR"));
}

TEST_F(EditAemOpening, AFolderNamedLikeAnAemFileIsLeftAlone) {
  std::filesystem::create_directories(dir / "run.aem.files");
  std::filesystem::create_directories(dir / "run.TVM.files");
  vornaTest::writeBytes(dir / "run.aem.files" / "s.aem", aemBytes(2, 1));
  vornaTest::writeBytes(dir / "run.aem.files" / "s.TVM", "old");
  // This is the path that would result if .aem were replaced in the folder part as well as in the
  // file name. Opening removes the TVM file it derives, so such a mistake would delete a file from
  // an unrelated folder.
  vornaTest::writeBytes(dir / "run.TVM.files" / "s.TVM", "someone else's");
  ea::OpenedAem opened;
  ASSERT_EQ(ea::openAemFiles(qpath(dir / "run.aem.files" / "s.aem"), &opened), QString());
  EXPECT_EQ(opened.names.weFilePath, qpath(dir / "run.aem.files" / "s.WE"));
  EXPECT_FALSE(std::filesystem::exists(dir / "run.aem.files" / "s.TVM"));
  EXPECT_EQ(vornaTest::readBytes(dir / "run.TVM.files" / "s.TVM"), "someone else's");
}

TEST_F(EditAemOpening, FailuresChangeNothingAndKeepTheTvmFile) {
  vornaTest::writeBytes(dir / "x.Aem", aemBytes(3, 2));
  vornaTest::writeBytes(dir / "s.aem", aemBytes(3, 2));
  vornaTest::writeBytes(dir / "s.TVM", "old");
  ea::OpenedAem opened;
  // The markers are set once and checked after the last failure, so every failed opening in
  // between has to leave them as they are.
  opened.aemFilePath = QStringLiteral("before");
  opened.contents.channelCount = 9;

  // The file x.Aem exists and is well formed, so its name is the one thing that can be refused
  // here.
  EXPECT_TRUE(ea::openAemFiles(qpath(dir / "x.Aem"), &opened)
                  .contains(QStringLiteral("does not end in .aem.ar, .AEM.AR, .aem or .AEM")));
  // The path missing.x has no valid suffix either, yet the expected message is the one about
  // opening. A file that cannot be opened is therefore reported before its name is judged.
  for (const QString& unopenable :
       {qpath(dir / "missing.aem"), qpath(dir / "missing.x"), QString()})
    EXPECT_EQ(ea::openAemFiles(unopenable, &opened),
              QStringLiteral("AEM file could not be opened for reading!"));
  // Two statuses for three channels make the EST step fail although the AEM file is good. The TVM
  // file must still be there afterwards, so its removal has to come after the reading of both
  // files.
  vornaTest::writeBytes(dir / "s.3est", estBytes({1, 0}));
  EXPECT_TRUE(ea::openAemFiles(qpath(dir / "s.aem"), &opened)
                  .contains(QStringLiteral("does not hold one status per channel")));
  EXPECT_EQ(vornaTest::readBytes(dir / "s.TVM"), "old");

  // A TVM name that cannot be removed (a folder holds it) stops the opening.
  std::filesystem::remove(dir / "s.3est");
  std::filesystem::remove(dir / "s.TVM");
  // The folder is given contents because an empty one might be removable with a plain remove call.
  // The EST file is already gone, so the statuses default to ones and the opening gets as far as
  // the TVM step.
  std::filesystem::create_directories(dir / "s.TVM" / "inside");
  const QString failure = ea::openAemFiles(qpath(dir / "s.aem"), &opened);
  EXPECT_EQ(failure, QStringLiteral("<span style=\"color:#ff0000\">## Failed to remove existing "
                                    "TVM-file:<br></span><span style=\"color:#ff0000\">## ") +
                         qpath(dir / "s.TVM") + QStringLiteral("<br></span>"));
  // In the last failure the matrix and the statuses were readable and just the TVM removal failed.
  // The output must be untouched even then, so it can be filled only once the removal has
  // succeeded.
  EXPECT_EQ(opened.aemFilePath, QStringLiteral("before"));
  EXPECT_EQ(opened.contents.channelCount, 9);
}

// --- TVM file ---------------------------------------------------------------------------

TEST(EditAemTvm, ThreeChannelsTwoTrialsGiveSectionsFromByte224) {
  const auto dir = freshFolder("tvm");
  const QString path = qpath(dir / "s.TVM");
  // The old file is longer than the new one, so the size check below also proves that no old bytes
  // remain at the end.
  vornaTest::writeBytes(dir / "s.TVM", std::string(2000, 'x')); // a stale, longer file
  ea::TvmThresholds thresholds;
  thresholds.absolute = {1.5, 0.1, 250.0};
  thresholds.maxStd = {kLargest, kLargest, kLargest};
  thresholds.gradient = thresholds.maxStd;
  thresholds.flat = thresholds.maxStd;
  thresholds.minStd = {kSmallestNormal, kSmallestNormal, kSmallestNormal};
  ASSERT_EQ(ea::createTvmFile(path, 3, 2, thresholds), QString());
  // The size is made of four blocks of 8 + 6 * 8 = 56 bytes, which is 224, and five sections of 3
  // * 8 + 12 * 8 + 2 = 122 bytes, which is 610.
  ASSERT_EQ(QFileInfo(path).size(), 834);

  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // QDataStream reads big-endian by default and takes a double as 8 bytes, which matches the
  // layout checked here. The counts are 32 bits wide in this file, not 16 as in the AEM and WE
  // files.
  QDataStream in(&file);
  for (int block = 0; block < 4; ++block) {
    qint32 n = 0, m = 0;
    in >> n >> m;
    EXPECT_EQ(n, 3);
    EXPECT_EQ(m, 2);
    for (int i = 0; i < 6; ++i) {
      double zero = 1;
      in >> zero;
      EXPECT_EQ(zero, 0.0);
    }
  }
  ASSERT_EQ(file.pos(), 224);
  // Single precision kept in 8 bytes: 0.1 as float, the largest double as +inf, the smallest
  // positive normal double as 0.
  const std::vector<double> expected[] = {{1.5, double(0.1f), 250.0},
                                          {0, 0, 0},
                                          {vornaTest::kInf, vornaTest::kInf, vornaTest::kInf},
                                          {vornaTest::kInf, vornaTest::kInf, vornaTest::kInf},
                                          {vornaTest::kInf, vornaTest::kInf, vornaTest::kInf}};
  // The absolute thresholds come first and minStd second, where the tiny values have become 0. The
  // three sections of +inf are maxStd, gradient and flat, which were given the same values. In the
  // first section 0.1 must come back as the double nearest to the float, not as 0.1 itself.
  for (const std::vector<double>& section : expected) {
    for (double want : section) {
      double got = -1;
      in >> got;
      EXPECT_TRUE(vornaTest::identical(got, want)) << got << " " << want;
    }
    // After its three thresholds a section holds twelve zero doubles and then two zero bytes. The
    // two bytes make its length 122, so later sections do not start on a multiple of 8.
    for (int i = 0; i < 12; ++i) {
      double zero = 1;
      in >> zero;
      EXPECT_EQ(zero, 0.0);
    }
    qint8 a = 1, b = 1;
    in >> a >> b;
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
  }
  EXPECT_TRUE(in.atEnd());
}

TEST(EditAemTvm, ThresholdsOfAnotherChannelCountAreRefused) {
  const auto dir = freshFolder("tvm_refused");
  vornaTest::writeBytes(dir / "s.TVM", "old");
  ea::TvmThresholds thresholds;
  thresholds.absolute.zeros(3);
  thresholds.maxStd.zeros(3);
  // One vector of the five is too short for three channels. That has to be noticed before the file
  // is opened for writing, or the old contents checked below would be lost.
  thresholds.minStd.zeros(2);
  thresholds.gradient.zeros(3);
  thresholds.flat.zeros(3);
  EXPECT_FALSE(ea::createTvmFile(qpath(dir / "s.TVM"), 3, 2, thresholds).isEmpty());
  EXPECT_EQ(vornaTest::readBytes(dir / "s.TVM"), "old");
  // Empty thresholds do fit a count of 0, but the folder named no was never made. The call must
  // still report a failure.
  EXPECT_FALSE(ea::createTvmFile(qpath(dir / "no" / "s.TVM"), 0, 0, {}).isEmpty());
}

// --- WE file ----------------------------------------------------------------------------

struct WeFixture {
  arma::Mat<double> weights{{1, 0, 1}, {1, 1, 0}};    // 2 channels x 3 trials
  arma::Mat<double> codes{{0, 3.7, 0}, {0, 0, -2.5}}; // truncated: 3 and -2
  std::vector<int16_t> status{1, 0, 1};
};

TEST(EditAemWe, TwoChannelsThreeTrialsGive34BytesTheAveragingReads) {
  const auto dir = freshFolder("we");
  const QString path = qpath(dir / "s.WE");
  const WeFixture f;
  ASSERT_EQ(ea::writeWeFile(path, f.weights, f.codes, f.status), QString());
  const std::string bytes = vornaTest::readBytes(dir / "s.WE");
  BigEndianBytes want;
  // The header is 4 bytes, the weights and the codes take 12 bytes each and the three trial
  // statuses 6, which gives 34. Armadillo stores matrices by column, so trial after trial is also
  // the order in memory.
  want.i16(2).i16(3);
  for (int16_t v : {1, 1, 0, 1, 1, 0}) // weights, trial after trial
    want.i16(v);
  // Truncation drops the fraction on both sides of zero: 3.7 becomes 3 and -2.5 becomes -2.
  // Rounding would give 4 for the first, and rounding down would give -3 for the second.
  for (int16_t v : {0, 0, 3, 0, 0, -2}) // codes, truncated toward zero
    want.i16(v);
  for (int16_t v : {1, 0, 1})
    want.i16(v);
  ASSERT_EQ(bytes.size(), 34u);
  EXPECT_EQ(bytes, want.bytes);

  QVornaDataProcessing::erpAverage::EditingFile editing;
  QString error;
  ASSERT_TRUE(editing.read(path, &error)) << error.toStdString();
  EXPECT_EQ(editing.channels, 2);
  EXPECT_EQ(editing.trials, 3);
  // The averaging's flag takes the trial first and the channel second, the reverse of the matrices
  // here. flag(1, 0) is weights(0, 1), which is 0, and flag(2, 0) is weights(0, 2), which is 1.
  EXPECT_EQ(editing.flag(1, 0), 0);
  EXPECT_EQ(editing.flag(2, 1), 0);
  EXPECT_EQ(editing.flag(2, 0), 1);
  EXPECT_EQ(editing.status, (std::vector<int16_t>{1, 0, 1}));

  ea::WeContents back;
  ASSERT_EQ(ea::readWeFile(path, &back), QString());
  // Weights and statuses survive the round trip unchanged. The codes come back as whole numbers,
  // so they are compared with the truncated matrix and not with the fixture's own.
  EXPECT_TRUE(vornaTest::allIdentical(back.weightMatrix, f.weights));
  EXPECT_TRUE(
      vornaTest::allIdentical(back.editCodeMatrix, arma::Mat<double>{{0, 3, 0}, {0, 0, -2}}));
  EXPECT_EQ(back.trialStatus, f.status);
}

TEST(EditAemWe, UnstorableInputsAreRefusedAndTheOldFileStays) {
  const auto dir = freshFolder("we_refused");
  const QString path = qpath(dir / "s.WE");
  vornaTest::writeBytes(dir / "s.WE", "the previous edit");
  const WeFixture f;
  arma::Mat<double> nan = f.codes;
  nan(1, 2) = vornaTest::kNaN;
  arma::Mat<double> wide = f.codes;
  // 40000 is above 32767, the largest value of a signed 16-bit integer, and would wrap to a
  // negative code if it were simply cast. Index (0, 1) is reported as channel 1, trial 2.
  wide(0, 1) = 40000;
  struct Case {
    const char* name;
    arma::Mat<double> weights, codes;
    std::vector<int16_t> status;
    const char* says;
  };
  // The first case has matching shapes and one trial more than the 16-bit header can state. The
  // transposed codes have the same six elements as the weights, so comparing element counts would
  // not be enough to refuse them.
  const Case cases[] = {
      {"over 32767 trials", arma::Mat<double>(1, 32768, arma::fill::ones),
       arma::Mat<double>(1, 32768, arma::fill::zeros), std::vector<int16_t>(32768, 1),
       "at most 32767"},
      {"codes of another shape", f.weights, f.codes.t(), f.status, "does not fit"},
      {"status of another length", f.weights, f.codes, {1, 1}, "does not fit"},
      {"NaN code", f.weights, nan, f.status, "(channel 2, trial 3)"},
      {"code over 16 bits", f.weights, wide, f.status, "(channel 1, trial 2)"},
  };
  for (const Case& c : cases) {
    const QString failure = ea::writeWeFile(path, c.weights, c.codes, c.status);
    EXPECT_TRUE(failure.contains(QString::fromLatin1(c.says)))
        << c.name << ": " << failure.toStdString();
    // The earlier file has to survive each refusal, so the inputs must be checked before anything
    // is written in its place.
    EXPECT_EQ(vornaTest::readBytes(dir / "s.WE"), "the previous edit") << c.name;
  }
  // The writer does not create a missing folder; it reports it together with the full path.
  const QString unwritable = qpath(dir / "missing" / "s.WE");
  EXPECT_EQ(ea::writeWeFile(unwritable, f.weights, f.codes, f.status),
            QStringLiteral("The editing record could not be written:\n") + unwritable +
                QStringLiteral("\nIts folder does not exist. Make the folder again."));
}

TEST(EditAemWe, ShortOrMissingWeFilesAreNotReadBack) {
  const auto dir = freshFolder("we_short");
  ea::WeContents back;
  back.channelCount = 5;
  EXPECT_EQ(ea::readWeFile(qpath(dir / "none.WE"), &back),
            QStringLiteral("Failed to open AWE file for reading:\n") + qpath(dir / "none.WE"));
  // The three files end inside the header, end after the first of six weights, and state -1
  // channels. None may reach the output, where the marker 5 has to stay.
  for (const std::string& bytes :
       {std::string("\x00", 1), BigEndianBytes().i16(2).i16(3).i16(1).bytes,
        BigEndianBytes().i16(-1).i16(3).bytes}) {
    vornaTest::writeBytes(dir / "s.WE", bytes);
    EXPECT_FALSE(ea::readWeFile(qpath(dir / "s.WE"), &back).isEmpty());
    EXPECT_EQ(back.channelCount, 5);
  }
}

// --- Trial index file and the log line ----------------------------------------------------

class EditAemTrialIndex : public ::testing::Test {
protected:
  void SetUp() override {
    dir = freshFolder("index");
    we = qpath(dir / "s01.AR.WE");
    con = qpath(dir / "s01.CON");
    // Trial 1 of condition 12, trial 2 of condition 11 (E2 rejected by the gradient, code 4),
    // trial 3 bad with both channels rejected.
    const arma::Mat<double> weights{{1, 1, 0}, {1, 0, 0}};
    const arma::Mat<double> codes{{0, 0, 1}, {0, 4, 9}};
    ASSERT_EQ(ea::writeWeFile(we, weights, codes, {1, 1, 0}), QString());
    // The second line gives the condition of each trial: 12, 11 and 12. Condition 12 comes first
    // on purpose, so the order of the index columns can be told from a numeric sort.
    vornaTest::writeBytes(dir / "s01.CON", "3\t1\n12\t11\t12\n3\t1\n1\t1\t1");
  }
  std::filesystem::path dir;
  QString we, con;
};

TEST_F(EditAemTrialIndex, HeaderAndRowsListStatusConditionsCodesAndGoodChannels) {
  arma::Mat<double> codes;
  QString written;
  ASSERT_EQ(ea::writeTrialIndexFile(we, con, {QStringLiteral("E1"), QStringLiteral("E2")}, &codes,
                                    &written),
            QString());
  EXPECT_EQ(written, qpath(dir / "s01.AR.WE.TXT"));
  // Condition columns appear in the order in which the conditions first occur, hence 12 before 11.
  // NGoodChan is the sum of a trial's weights: 2, 1 and 0. The bad trial 3 keeps its row and its
  // condition mark; just its status is 0.
  EXPECT_EQ(vornaTest::readBytes(dir / "s01.AR.WE.TXT"),
            "Trial\tTrialStatus\tCondition12\tCondition11\tE1\tE2\tNGoodChan\n"
            "1\t1\t1\t0\t0\t0\t2\n"
            "2\t1\t0\t1\t0\t4\t1\n"
            "3\t0\t1\t0\t1\t9\t0\n");
  EXPECT_TRUE(vornaTest::allIdentical(codes, arma::Mat<double>{{0, 0, 1}, {0, 4, 9}}));

  // Saving again gives the same file.
  const std::string first = vornaTest::readBytes(dir / "s01.AR.WE.TXT");
  // The codes and the written path are optional outputs, and null pointers are accepted for both.
  // The existing index is replaced and not appended to, so a second save leaves the same bytes.
  ASSERT_EQ(ea::writeTrialIndexFile(we, con, {QStringLiteral("E1"), QStringLiteral("E2")}, nullptr,
                                    nullptr),
            QString());
  EXPECT_EQ(vornaTest::readBytes(dir / "s01.AR.WE.TXT"), first);
}

TEST_F(EditAemTrialIndex, MissingNamesAndConditionsGetNumbersAndZeros) {
  // The condition file now covers two of the three trials, and one name is given for two channels.
  // Neither shortage is an error.
  vornaTest::writeBytes(dir / "s01.CON", "2\t1\n11\t12\n2\t1\n1\t1");
  ASSERT_EQ(ea::writeTrialIndexFile(we, con, {QStringLiteral("E1")}, nullptr, nullptr), QString());
  // The unnamed second channel gets its number, counted from 1, as its column title. Trial 3 has
  // no condition and so gets 0 in both condition columns, while its codes and status are still
  // listed.
  EXPECT_EQ(vornaTest::readBytes(dir / "s01.AR.WE.TXT"),
            "Trial\tTrialStatus\tCondition11\tCondition12\tE1\t2\tNGoodChan\n"
            "1\t1\t1\t0\t0\t0\t2\n"
            "2\t1\t0\t1\t0\t4\t1\n"
            "3\t0\t0\t0\t1\t9\t0\n");
}

TEST_F(EditAemTrialIndex, FailuresNameTheFileThatFailed) {
  const QString missingWe = qpath(dir / "none.WE");
  const QString missingCon = qpath(dir / "none.CON");
  EXPECT_EQ(ea::writeTrialIndexFile(missingWe, con, {}, nullptr, nullptr),
            QStringLiteral("Failed to open AWE file for reading:\n") + missingWe);
  // The WE file is good here, so the message has to name the condition file. Each of the three
  // calls breaks a different file, and the user learns from the text which one to look for.
  EXPECT_EQ(ea::writeTrialIndexFile(we, missingCon, {}, nullptr, nullptr),
            QStringLiteral("Failed to read condition file:\n") + missingCon);
  // A folder under the index name makes the write fail although both input files can be read. The
  // message says what stands in the way instead of giving a general write error.
  std::filesystem::create_directories(dir / "s01.AR.WE.TXT"); // the index name is taken
  EXPECT_EQ(ea::writeTrialIndexFile(we, con, {}, nullptr, nullptr),
            QStringLiteral("The editing record's trial index file could not be written:\n") +
                qpath(dir / "s01.AR.WE.TXT") +
                QStringLiteral("\nA folder of that name stands in its place. Rename or remove "
                               "the folder."));
}

TEST(EditAemLogLine, SummaryListsCheckedCriteriaInTheirOrder) {
  // The flags stand for MaxAbs, MaxStd, MinStd, MaxAbsGradient and Flat in that order. Unchecked
  // ones leave no gap or extra comma, and with none checked the brackets remain.
  EXPECT_EQ(ea::criterionSummary(true, true, false, false, true),
            QStringLiteral("[MaxAbs, MaxStd, Flat]"));
  EXPECT_EQ(ea::criterionSummary(true, true, true, true, true),
            QStringLiteral("[MaxAbs, MaxStd, MinStd, MaxAbsGradient, Flat]"));
  EXPECT_EQ(ea::criterionSummary(false, false, false, false, false), QStringLiteral("[]"));
  EXPECT_EQ(ea::thresholdParametersLine(ea::criterionSummary(true, true, false, false, false), 2, 1,
                                        0.35),
            QStringLiteral("[MaxAbs, MaxStd] with StdFac=2 and StdExp=1 at 0.35"));
  // Numbers are written with up to six significant digits and without trailing zeros, so 1.0 / 3
  // becomes 0.333333 and 3 stays 3.
  EXPECT_EQ(ea::thresholdParametersLine(QStringLiteral("[Flat]"), 3, 0.25, 1.0 / 3),
            QStringLiteral("[Flat] with StdFac=3 and StdExp=0.25 at 0.333333"));
}

} // namespace
