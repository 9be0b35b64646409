// Reordering into sequential files: EGI raw files transposed bit for bit, BDF recordings
// reduced to the configured channels and rereferenced, with the skip, stop and failure rules.
#include "erpfixture.h"

#include "core/workerpool.h"
#include "formats/biosemidata.h"
#include "formats/biosemiheaderfile.h"
#include "formats/rawegisfile.h"

#include <array>

namespace {

#include "erpreorder_reference.inc"

using erpTest::qpath;

// Adds nothing to the shared fixture; it gives the raw-file cases a suite of their own, apart from
// the BDF cases, which need helpers.
class ErpReorder : public erpTest::ErpThread {};

// Each reference row carries the hash of the input as well as that of the output. The input hash
// is asserted first, so a change in the generated raw image shows up there and is not mistaken for
// a wrong transposition.
TEST_F(ErpReorder, TawEqualsTheNumpyTransposeBitForBit) {
  const auto dir = folder("transpose");
  for (const RawReference& r : kRawReferences) {
    const auto raw = dir / (std::string(r.name) + ".RAW");
    const std::string image = erpTest::egiRaw(r.floats, r.channels, r.events, r.samples);
    ASSERT_EQ(erpTest::sha256(image), r.rawSha256) << r.name;
    vornaTest::writeBytes(raw, image);
    bool canceled = false, skipped = false;
    QString output;
    EXPECT_EQ(thread.TransRawTaw(canceled, skipped, output, qpath(raw)), QString()) << r.name;
    EXPECT_FALSE(canceled || skipped);
    EXPECT_EQ(output, qpath(dir / (std::string(r.name) + ".TAW")));
    EXPECT_EQ(erpTest::sha256(vornaTest::readBytes(output.toStdString())), r.tawSha256) << r.name;
    // The temporary name must be gone once the call returns, or a later look at the folder would
    // find a second, stray copy.
    EXPECT_FALSE(std::filesystem::exists(output.toStdString() + ".tmp"));
  }
}

// The four runs share one folder and build on each other: the bytes made by the first are the
// yardstick for the last, and each run starts from the files the previous steps left behind.
TEST_F(ErpReorder, TheSkipSettingAcceptsOnlyAWholeSequentialFileOrItsDummy) {
  const auto dir = folder("skip");
  const auto raw = dir / "s01.raw";
  vornaTest::writeBytes(raw, erpTest::egiRaw(true, 2, 0, 7));
  const auto taw = dir / "s01.TAW";
  // The cancel flag and output path are dropped here because the cases differ in the returned text
  // and the skip flag. The flag is the caller's, so it has to be reset to false after a run that
  // set it.
  const auto run = [&](bool& skipped) {
    bool canceled = false;
    QString output;
    return thread.TransRawTaw(canceled, skipped, output, qpath(raw));
  };
  thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = true;
  // A cut-short file (another size) is rebuilt.
  vornaTest::writeBytes(taw, "short");
  bool skipped = false;
  EXPECT_EQ(run(skipped), QString());
  EXPECT_FALSE(skipped);
  const std::string built = vornaTest::readBytes(taw);
  // The transposed file is exactly as long as the raw one, which is what lets the size stand for
  // completeness in the next step.
  EXPECT_EQ(built.size(), vornaTest::readBytes(raw).size());
  // A file of the raw file's size is taken as it is.
  std::string same(built.size(), 'x');
  // The right length filled with x is no valid sequential file. That it is accepted shows that the
  // content is not examined, and the unchanged bytes afterwards show that it was not rewritten.
  vornaTest::writeBytes(taw, same);
  EXPECT_EQ(run(skipped), "file exists, continuing with next step.");
  EXPECT_TRUE(skipped);
  EXPECT_EQ(vornaTest::readBytes(taw), same);
  // A dummy says the file was consumed by a filter pass.
  skipped = false;
  // With the real file removed, the empty dummy is the one thing left that can cause a skip, so
  // the message is certain to come from it.
  std::filesystem::remove(taw);
  vornaTest::writeBytes(dir / "s01.TAW.dummy", "");
  EXPECT_EQ(run(skipped), "dummy file exists, continuing with next step.");
  EXPECT_TRUE(skipped);
  EXPECT_FALSE(std::filesystem::exists(taw));
  // Without the setting everything is rebuilt.
  thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = false;
  // The dummy is still in the folder, so this run also shows that it is ignored when the setting
  // is off.
  skipped = false;
  EXPECT_EQ(run(skipped), QString());
  EXPECT_FALSE(skipped);
  EXPECT_EQ(vornaTest::readBytes(taw), built);
}

TEST_F(ErpReorder, BadNamesAndCutShortRawFilesAreErrors) {
  const auto dir = folder("badraw");
  bool canceled = false, skipped = false;
  QString output;
  const auto dat = dir / "s01.dat";
  // The content is a valid raw image, so the refusal can come from the extension alone.
  vornaTest::writeBytes(dat, erpTest::egiRaw(true, 2, 0, 7));
  EXPECT_EQ(thread.TransRawTaw(canceled, skipped, output, qpath(dat)),
            "<span style=\"color:#ff0000\">## Unrecognized EGIS file extension!</span>");
  const auto cut = dir / "cut.RAW";
  std::string image = erpTest::egiRaw(true, 2, 0, 7);
  // Three bytes are less than one four-byte float: the header and all earlier values stay whole
  // and just the last sample is incomplete, the smallest kind of damage that is easy to miss.
  image.resize(image.size() - 3);
  vornaTest::writeBytes(cut, image);
  // The wording of the message is left open; what counts is that it is not empty, since an empty
  // text means success or a stop.
  EXPECT_FALSE(thread.TransRawTaw(canceled, skipped, output, qpath(cut)).isEmpty());
  EXPECT_FALSE(std::filesystem::exists(dir / "cut.TAW"));
  EXPECT_FALSE(std::filesystem::exists(dir / "cut.TAW.tmp"));
  EXPECT_FALSE(skipped);
}

TEST_F(ErpReorder, StopAtAProgressPointLeavesNoSequentialFile) {
  const auto dir = folder("stopraw");
  const auto raw = dir / "s01.RAW";
  vornaTest::writeBytes(raw, erpTest::egiRaw(false, 2, 1, 250000));
  stopAt = 3; // after the first block's three channel writes
  bool canceled = false, skipped = false;
  QString output;
  // A stop is not an error: the text is empty as after a finished run, so callers have to look at
  // the canceled flag to tell the two apart.
  EXPECT_EQ(thread.TransRawTaw(canceled, skipped, output, qpath(raw)), QString());
  EXPECT_TRUE(canceled);
  // Two channels and one event row give points 1 to 3, and the block itself gives point 4. The
  // stop asked for at point 3 lets that block report, and no progress follows it.
  EXPECT_EQ(progressCount, 4); // three channels and the block
  EXPECT_FALSE(std::filesystem::exists(dir / "s01.TAW"));
  EXPECT_FALSE(std::filesystem::exists(dir / "s01.TAW.tmp"));
}

// --- BDF ---------------------------------------------------------------------------------------

class ErpBdfReorder : public erpTest::ErpThread {
protected:
  // Writes the same fixed recording whatever the name, so results can be compared between folders.
  // Callers pass a folder name of their own to keep their output files apart.
  std::filesystem::path bdf(const std::string& dirName, const std::string& name = "S01.bdf") {
    const auto path = folder(dirName) / name;
    vornaTest::writeBytes(path, erpTest::rereferenceBdf());
    return path;
  }
  // The study's sensors in an order of their own, with M1 and M2 weighted 0.5.
  QString run(const std::filesystem::path& recording, bool& canceled, bool& skipped,
              QStringList labels = {"pz", "m2", "fz", "m1", "cz"}) {
    // Weights go by position in the label list: m2 is label 1 and m1 is label 3, matching the
    // indices 1 and 3 passed below, so the reference is 0.5 * M2 + 0.5 * M1. A different label
    // order passed by a caller would need other indices and weights.
    const arma::Col<double> weights{0.0, 0.5, 0.0, 0.5, 0.0};
    QString output;
    // The labels are lower case while the recording has Fz, Cz, M1, Pz and M2, so the call also
    // depends on matching without regard to letter case.
    const QString text = thread.TransBdfTaw(canceled, skipped, output, qpath(recording), labels, 2,
                                            {1, 3}, {"m2", "m1"}, weights);
    outputPath = output;
    return text;
  }
  // Path given by the latest run(), replaced on every call, also one that failed, stopped or
  // skipped.
  QString outputPath;
};

// The kept channels of each chunk are decoded and written on the worker threads: the
// rereferenced file is the same, byte for byte, on any number of them.
TEST_F(ErpBdfReorder, ChannelsOnAnyThreadCountGiveTheSameFile) {
  std::string oneThread;
  // The single thread has to come first because its bytes are the reference for the others.
  // Sixteen is more than the five kept channels, so threads without a channel are covered too.
  for (const int threads : {1, 2, 3, 16}) {
    vornaIo::setWorkerThreads(threads);
    const auto recording = bdf("threads" + std::to_string(threads));
    bool canceled = false, skipped = false;
    ASSERT_EQ(run(recording, canceled, skipped), QString()) << threads;
    const std::string bytes = vornaTest::readBytes(outputPath.toStdString());
    if (threads == 1)
      oneThread = bytes;
    else
      EXPECT_TRUE(bytes == oneThread) << threads << " threads";
  }
  vornaIo::setWorkerThreads(0);
  // Guards against a comparison of empty files, which would pass for every thread count.
  EXPECT_FALSE(oneThread.empty());
}

TEST_F(ErpBdfReorder, RereferencedChannelsEqualMneMinusTheMastoidMean) {
  const auto recording = bdf("reref");
  // The stored reference values hold for exactly this recording, so its hash is checked before
  // anything is computed from it.
  ASSERT_EQ(erpTest::sha256(vornaTest::readBytes(recording)), kBdfSha256);
  bool canceled = false, skipped = false;
  ASSERT_EQ(run(recording, canceled, skipped), QString());
  EXPECT_EQ(outputPath, qpath(recording.parent_path() / "S01_r.TAW"));
  // Seven channels less the five configured ones leave two. M1 and M2 are references but also
  // configured, so they stay in the file.
  EXPECT_EQ(channel.logLines, QStringList{"dropping 2 channels: EOG, Status"});
  bool error = false;
  vornaIo::vornaString message;
  const auto header =
      vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(outputPath));
  ASSERT_FALSE(error) << message.toQString().toStdString();
  EXPECT_EQ(header.channelCount, 5);
  EXPECT_EQ(header.eventCount, 0);
  EXPECT_EQ(header.sampleCount, kBdfSamples);
  EXPECT_EQ(header.samplingRate, 256);
  EXPECT_EQ(header.version, -1);
  const std::string bytes = vornaTest::readBytes(outputPath.toStdString());
  // Five channels of four-byte floats and nothing else after the header: no event rows and no
  // padding.
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(header.headerBytes) + 5 * kBdfSamples * 4);
  for (int k = 0; k < 5; ++k) {
    // Samples of one channel lie together, so channel k starts k * kBdfSamples * 4 bytes after the
    // header.
    const auto got = erpTest::floatsAt(bytes, header.headerBytes + std::size_t(k) * kBdfSamples * 4,
                                       kBdfSamples);
    // Counts samples out of tolerance, and the short-circuit reports the first three per channel,
    // so a channel that is wrong throughout does not flood the log. One report is enough to fail
    // the test.
    int bad = 0;
    for (int s = 0; s < kBdfSamples; ++s)
      if (std::abs(got[s] - kBdfRereferenced[k][s]) > 1e-3f && bad++ < 3)
        ADD_FAILURE() << kBdfKept[k] << " sample " << s << ": " << got[s] << " vs "
                      << kBdfRereferenced[k][s];
  }
}

TEST_F(ErpBdfReorder, RereferencedChannelsAreTheReadersValuesMinusTheWeightedReferences) {
  const auto recording = bdf("rerefexact");
  bool canceled = false, skipped = false;
  ASSERT_EQ(run(recording, canceled, skipped), QString());
  bool error = false;
  vornaIo::vornaString message;
  auto full =
      vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(qpath(recording)));
  const auto header =
      vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(outputPath));
  // Reads a whole channel, from 0 seconds to infinity, through the library's own reader, so the
  // expected values do not depend on the reordering code.
  const auto read = [&](const char* label) {
    return vornaFileTypes::ReadBdfSegment(&message, full, vornaIo::vornaString(label), 0.0,
                                          vornaTest::kInf);
  };
  // The references in the order the study lists them (M2, then M1), each times its weight.
  const arma::Col<double> weightedReference = read("M2") * 0.5 + read("M1") * 0.5;
  const std::string bytes = vornaTest::readBytes(outputPath.toStdString());
  // This is the recording's order, not the label list's: pz is the first label but the fourth
  // channel written.
  const std::array<const char*, 5> kept{"Fz", "Cz", "M1", "Pz", "M2"};
  for (std::size_t k = 0; k < kept.size(); ++k) {
    // The arithmetic stays in double and is narrowed to float once, at the comparison. Since that
    // asks for equality, rounding earlier or summing the references in another order could break
    // it. M1 and M2 have the reference subtracted like the rest.
    const arma::Col<double> want = read(kept[k]) - weightedReference;
    const auto got =
        erpTest::floatsAt(bytes, header.headerBytes + k * kBdfSamples * 4, kBdfSamples);
    for (int s = 0; s < kBdfSamples; ++s)
      ASSERT_EQ(got[s], static_cast<float>(want(s))) << kept[k] << " " << s;
  }
}

TEST_F(ErpBdfReorder, WithoutReferenceTheChannelsAreTheReadersValuesAsFloats) {
  const auto recording = bdf("plain");
  bool canceled = false, skipped = false;
  QString output;
  ASSERT_EQ(
      thread.TransBdfTaw(canceled, skipped, output, qpath(recording), {"cz", "fz"}, 0, {}, {}, {}),
      QString());
  // The dropped names come in the recording's order, and M1 and M2 go as well because nothing
  // configures them here.
  EXPECT_EQ(channel.logLines, QStringList{"dropping 5 channels: M1, Pz, M2, EOG, Status"});
  bool error = false;
  vornaIo::vornaString message;
  auto full =
      vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(qpath(recording)));
  const auto header =
      vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(output));
  const std::string bytes = vornaTest::readBytes(output.toStdString());
  // Kept in the file's order, not the list's.
  const std::array<const char*, 2> kept{"Fz", "Cz"};
  for (std::size_t k = 0; k < kept.size(); ++k) {
    // With no reference to subtract, the narrowing to float is the one difference between the
    // reader's value and the stored one.
    const arma::Col<double> want = vornaFileTypes::ReadBdfSegment(
        &message, full, vornaIo::vornaString(kept[k]), 0.0, vornaTest::kInf);
    const auto got =
        erpTest::floatsAt(bytes, header.headerBytes + k * kBdfSamples * 4, kBdfSamples);
    for (int s = 0; s < kBdfSamples; ++s)
      ASSERT_EQ(got[s], static_cast<float>(want(s))) << kept[k] << " " << s;
  }
}

TEST_F(ErpBdfReorder, ASingleReferenceIsDroppedByItsLabelAndManyDropsAreSplitOverLines) {
  // Twenty-one channels not in the configuration and a single reference (Cz).
  edfFixture::File f;
  // Channel 0 is Fz, channel 1 is Cz and channels 2 to 22 are X2 to X22, which makes 23 in all.
  for (int c = 0; c < 23; ++c) {
    edfFixture::Signal s{c == 0   ? "Fz"
                         : c == 1 ? "Cz"
                                  : std::string("X").append(std::to_string(c)),
                         4,
                         "-100",
                         "100",
                         "-8388608",
                         "8388607",
                         {}};
    // Channel c holds c to c + 3, at most 25, far inside the 24-bit digital limits given above.
    s.digital = {c, c + 1, c + 2, c + 3};
    f.signals.push_back(s);
  }
  const auto recording = folder("drops") / "many.BDF";
  vornaTest::writeBytes(recording, edfFixture::image(f));
  QStringList labels{"fz"};
  bool canceled = false, skipped = false;
  QString output;
  // Index 7 lies beyond the one-entry label list, and the eight weights are there so that entry 7
  // exists. The reference is found in the recording by its name, cz, and is still dropped since it
  // is not among the labels.
  ASSERT_EQ(thread.TransBdfTaw(canceled, skipped, output, qpath(recording), labels, 1, {7}, {"cz"},
                               arma::Col<double>(8, arma::fill::ones)),
            QString());
  // 23 channels less Fz make 22 names, split 8, 12 and 2 over the lines. A line that is continued
  // keeps its trailing comma and space.
  QStringList want{"dropping 22 channels: Cz, X2, X3, X4, X5, X6, X7, X8, ",
                   "X9, X10, X11, X12, X13, X14, X15, X16, X17, X18, X19, X20, ", "X21, X22"};
  EXPECT_EQ(channel.logLines, want);
  bool error = false;
  vornaIo::vornaString message;
  const auto header =
      vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(output));
  EXPECT_EQ(header.channelCount, 1);
  EXPECT_EQ(output, qpath(recording.parent_path() / "many_r.TAW"));
}

TEST_F(ErpBdfReorder, NamesSkipsAndStops) {
  const auto recording = bdf("names");
  bool canceled = false, skipped = false;
  // A stop after the first block leaves neither the file nor its temporary.
  stopAt = 3; // header written, header read back, first block
  EXPECT_EQ(run(recording, canceled, skipped), QString());
  EXPECT_TRUE(canceled);
  const auto taw = recording.parent_path() / "S01_r.TAW";
  EXPECT_FALSE(std::filesystem::exists(taw));
  EXPECT_FALSE(std::filesystem::exists(taw.string() + ".tmp"));
  // The stop is signalled through this mutex, which the stopped run leaves locked. It must be
  // released, and stopAt cleared, before the next run can go through to its end.
  channel.stopMutex.unlock();
  stopAt = 0;
  canceled = false;
  // A finished file is found by the skip test; without the setting it is rebuilt.
  ASSERT_EQ(run(recording, canceled, skipped), QString());
  EXPECT_FALSE(canceled);
  thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = true;
  EXPECT_EQ(run(recording, canceled, skipped), "file exists, continuing with next step.");
  EXPECT_TRUE(skipped);
  // A reference missing from the recording is an error, not a silent plain reordering.
  thread.studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus = false;
  skipped = false;
  QString output;
  // Index 0 is valid for the label list, so the failure can come only from the name a1, which the
  // recording does not have.
  const QString missing = thread.TransBdfTaw(canceled, skipped, output, qpath(recording), {"fz"}, 1,
                                             {0}, {"a1"}, {1.0});
  EXPECT_TRUE(missing.contains("a1")) << missing.toStdString();
  // EDF names, in either letter case, are reordered like BDF ones (the header's kind gives the
  // sample width); any other name is refused with its path.
  const auto edf = recording.parent_path() / "S02.EDF";
  // The copy keeps its BDF content under an EDF name. Going by the name would read three-byte
  // samples as two-byte ones.
  std::filesystem::copy_file(recording, edf);
  EXPECT_EQ(run(edf, canceled, skipped), QString());
  EXPECT_EQ(outputPath, qpath(recording.parent_path() / "S02_r.TAW"));
  const auto dat = recording.parent_path() / "S03.dat";
  std::filesystem::copy_file(recording, dat);
  // The content is again the valid recording, so the name alone causes the refusal.
  EXPECT_EQ(run(dat, canceled, skipped),
            "<span style=\"color:#ff0000\">## Unrecognized Biosemi file extension!<br></span>"
            "<span style=\"color:#ff0000\">## " +
                qpath(dat) + "</span>");
}

} // namespace
