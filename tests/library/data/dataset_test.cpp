// Data sets: owned headers, copies and the synchronisation of traces with the matrices.
#include "data/dataset.h"

#include "data/datatrace.h"
#include "dataset_test_helpers.h"
#include "eda/edadecompdataset.h"
#include "formats/ansheader.h"
#include "formats/biopacheader.h"
#include "formats/biosemiheader.h"
#include "formats/drimsheader.h"
#include "formats/egisheader.h"
#include "formats/gtechdf5header.h"
#include "formats/neuroscanheader.h"
#include "formats/vitaportheader.h"
#include "formats/vivologicheader.h"
#include "formats/waveletheader.h"
#include "system/debugoutput.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using vornaData::vornaDataSet;
using vornaData::vornaDataTrace;

namespace {

using vornaDataTest::traceWith;

// Every owned pointer, by name, so that tables can walk them.
struct OwnedSlot {
  // Doubles as a key: two tests compare it as text to treat "waveletHeader" and
  // "neuroscanEventTable" apart from the rest, so a renamed entry silently changes what they
  // check. Elsewhere it only labels failures.
  const char* name;
  // Returns the slot's address as const void*, so that pointers of unrelated types share one
  // signature. It serves for comparison with null or with another data set's slot and is not
  // dereferenced.
  std::function<const void*(const vornaDataSet&)> get;
  // Stores a newly allocated object without releasing what the slot held before, so it belongs on
  // an empty slot. From then on the data set owns the object.
  std::function<void(vornaDataSet&)> fill;
};

// The lambdas capture nothing and work on the data set passed in, so one table serves all tests. A
// new owned pointer in the data set needs an entry here; otherwise the copy, clear and isEmpty
// tests that walk the table pass without having looked at it.
const std::vector<OwnedSlot>& ownedSlots() {
  using namespace vornaFileTypes;
  static const std::vector<OwnedSlot> slots = {
      {"biopacHeader", [](const vornaDataSet& d) { return (const void*)d.biopacHeader; },
       [](vornaDataSet& d) { d.biopacHeader = new vornaBiopacHeader(); }},
      {"biosemiHeader", [](const vornaDataSet& d) { return (const void*)d.biosemiHeader; },
       [](vornaDataSet& d) { d.biosemiHeader = new vornaBiosemiHeader(); }},
      {"neuroscanHeader", [](const vornaDataSet& d) { return (const void*)d.neuroscanHeader; },
       [](vornaDataSet& d) { d.neuroscanHeader = new vornaNeuroscanHeader(); }},
      {"vivologicHeader", [](const vornaDataSet& d) { return (const void*)d.vivologicHeader; },
       [](vornaDataSet& d) { d.vivologicHeader = new vornaVivologicHeader(); }},
      {"vitaportHeader", [](const vornaDataSet& d) { return (const void*)d.vitaportHeader; },
       [](vornaDataSet& d) { d.vitaportHeader = new vornaVitaportHeader(); }},
      {"ansHeader", [](const vornaDataSet& d) { return (const void*)d.ansHeader; },
       [](vornaDataSet& d) { d.ansHeader = new vornaAnsHeader(); }},
      {"egisHeader", [](const vornaDataSet& d) { return (const void*)d.egisHeader; },
       [](vornaDataSet& d) { d.egisHeader = new vornaEgisHeader(); }},
      {"gtecHdf5Header", [](const vornaDataSet& d) { return (const void*)d.gtecHdf5Header; },
       [](vornaDataSet& d) { d.gtecHdf5Header = new vornaGTecHdf5Header(); }},
      {"rawEgisHeader", [](const vornaDataSet& d) { return (const void*)d.rawEgisHeader; },
       [](vornaDataSet& d) { d.rawEgisHeader = new vornaRawEgisHeader(); }},
      {"drimsHeader", [](const vornaDataSet& d) { return (const void*)d.drimsHeader; },
       [](vornaDataSet& d) { d.drimsHeader = new vornaDrimsHeader(); }},
      {"drimsAppHeader", [](const vornaDataSet& d) { return (const void*)d.drimsAppHeader; },
       [](vornaDataSet& d) { d.drimsAppHeader = new vornaDrimsAppHeader(); }},
      {"waveletHeader", [](const vornaDataSet& d) { return (const void*)d.waveletHeader; },
       [](vornaDataSet& d) { d.waveletHeader = new vornaWaveletHeader(); }},
      {"edaDataset", [](const vornaDataSet& d) { return (const void*)d.edaDataset; },
       [](vornaDataSet& d) { d.edaDataset = new EdaDecomp::EdaDecompDataset(); }},
      {"markerRecord", [](const vornaDataSet& d) { return (const void*)d.markerRecord; },
       [](vornaDataSet& d) { d.markerRecord = new vornaData::vornaMarkerRecord(); }},
      {"neuroscanEventTable",
       [](const vornaDataSet& d) { return (const void*)d.neuroscanEventTable; },
       [](vornaDataSet& d) { d.neuroscanEventTable = new vornaNeuroscanEventTable(); }},
  };
  return slots;
}

// A data set with every owned pointer set, a null trace between two real ones and values in
// the members that copies and clear treat differently.
void fillDataSet(vornaDataSet& d) {
  // Has to come first, because the next lines write through waveletHeader and markerRecord, which
  // are null in a new data set. For the same reason this helper expects an empty data set: filling
  // twice would leak the first set of objects.
  for (const OwnedSlot& s : ownedSlots())
    s.fill(d);
  d.waveletHeader->StartF0 = 4.0f;
  d.waveletHeader->DeltaF0 = 0.5f;
  d.markerRecord->MarkerMat = arma::Mat<unsigned long long>(8, 3, arma::fill::ones);
  // Nonzero, so that the three treatments of the tag can be told apart: a copy starts at 0,
  // assignment keeps the target's own tag and clear() leaves 77 in place.
  d.instanceTag = 77;
  d.subjectNumber = 12;
  d.runNumber = 3;
  d.trialCount = 4;
  d.channelCount = 3;
  d.pointCount = 5;
  d.frequencyCount = 6;
  d.totalPointCount = 5000;
  d.markerBitCount = 8;
  d.hasMarker = true;
  // The opposite of the default, which is true. A clear() that merely zeroed the flags would leave
  // this one wrong.
  d.visible = false;
  d.continuous = true;
  d.sampleRate = 512.0;
  d.fileFormat = vornaFileTypes::vornaFormatWaveletAmplitude;
  d.rawFileFormat = vornaFileTypes::vornaFormatEdfBdf;
  d.dataTraces = {traceWith({1, 2, 3, 4, 5}), nullptr, traceWith({6, 7, 8, 9, 10})};
  d.dataTraces[0]->Name = vornaIo::vornaString("Fz");
  d.signalList.RecordingLength = 12.5;
  d.studyName = vornaIo::vornaString("study");
  d.filePath = vornaIo::vornaString("/data/s12.bdf");
  d.gainFilePath = vornaIo::vornaString("/data/s12.gain");
  // The shapes matter to the clear test, which recognises the kept matrices by their element
  // counts: 3 x 5 = 15 for avgMat and baselineMat, 2 x 2 = 4 for spareMat and 3 x 2 = 6 for the
  // two view matrices.
  d.avgMat = arma::Mat<double>(3, 5, arma::fill::value(1.0));
  d.spareMat = arma::Mat<double>(2, 2, arma::fill::value(2.0));
  d.baselineMat = arma::Mat<double>(3, 5, arma::fill::value(3.0));
  d.viewMat = arma::Mat<double>(3, 2, arma::fill::value(4.0));
  d.viewMatCopy = d.viewMat;
  d.waveletMats = {arma::Mat<double>(3, 5, arma::fill::ones)};
  d.globalPower = arma::Col<double>(5, arma::fill::value(5.0));
  d.groupMat = arma::Mat<double>(1, 5, arma::fill::value(6.0));
  d.indexList = {0, 1, 2};
  d.traceRoles = {0, 1, 3};
  d.autoEditMats = {arma::Mat<double>(2, 2, arma::fill::ones)};
  d.conditionValues = {1, 2};
  d.conditionNames.push_back(vornaIo::vornaString("go"));
  d.markerMat = arma::Mat<unsigned long long>(8, 5, arma::fill::zeros);
  d.gainValues = arma::Col<double>(3, arma::fill::ones);
}

// What a new data set and a cleared one share: no owned blocks, the default flags and formats.
void expectEmptyState(const vornaDataSet& d) {
  EXPECT_TRUE(d.isEmpty());
  // isEmpty() does not take the Neuroscan event table into account, so a leftover table would go
  // unnoticed without this walk over the slots themselves.
  for (const OwnedSlot& s : ownedSlots())
    EXPECT_EQ(s.get(d), nullptr) << s.name;
  EXPECT_EQ(d.subjectNumber, -1);
  EXPECT_FALSE(d.hasMarker);
  EXPECT_TRUE(d.visible);
  EXPECT_FALSE(d.continuous);
  EXPECT_EQ(d.sampleRate, 0.0);
  // Both formats are compared with a plain number, so renumbering the enumerators behind the
  // default shows up here even when the names stay the same.
  EXPECT_EQ(d.fileFormat, 17);
  EXPECT_EQ(d.rawFileFormat, 17);
}

TEST(DataSetRecord, DefaultsAreTheEmptyState) {
  const vornaDataSet d;
  // Checked here and not in expectEmptyState, because clear() keeps the tag; the same goes for the
  // signal list and avgMat below.
  EXPECT_EQ(d.instanceTag, 0);
  // The leading block: 0, -1, then seven zeros, false, true, false, 0.0, 17, 17.
  for (int32_t v : {d.runNumber, d.trialCount, d.channelCount, d.pointCount, d.frequencyCount,
                    d.totalPointCount, d.markerBitCount})
    EXPECT_EQ(v, 0);
  EXPECT_TRUE(d.dataTraces.empty());
  EXPECT_TRUE(d.studyName.narrow.empty() && d.studyName.wide.empty());
  EXPECT_TRUE(d.nameList.empty());
  EXPECT_TRUE(d.avgMat.is_empty() && d.globalPower.is_empty() && d.markerMat.is_empty());
  expectEmptyState(d);
  EXPECT_EQ(d.signalList.RecordingLength, 0.0);
}

// A copy must be deep: equal values behind different addresses. Sharing even one pointer would let
// two data sets release the same object.
TEST(DataSetRecord, CopyOwnsSeparateHeadersAndTraces) {
  vornaDataSet source;
  fillDataSet(source);
  const vornaDataSet copy(source);

  // The source has tag 77. The tag belongs to the individual object, so copy construction does not
  // take it over.
  EXPECT_EQ(copy.instanceTag, 0);
  EXPECT_EQ(copy.subjectNumber, 12);
  EXPECT_EQ(copy.totalPointCount, 5000);
  EXPECT_FALSE(copy.visible);
  // 15 and 2 are the numeric values of the wavelet amplitude and EDF/BDF formats that fillDataSet
  // sets.
  EXPECT_EQ(copy.fileFormat, 15);
  EXPECT_EQ(copy.rawFileFormat, 2);
  for (const OwnedSlot& s : ownedSlots()) {
    // Needed beside the next check: a copy that dropped the object would hold null, which also
    // differs from the source's pointer.
    EXPECT_NE(s.get(copy), nullptr) << s.name;
    EXPECT_NE(s.get(copy), s.get(source)) << s.name;
  }
  EXPECT_EQ(copy.waveletHeader->StartF0, 4.0f);
  EXPECT_EQ(copy.markerRecord->MarkerMat.n_cols, 3u);

  ASSERT_EQ(copy.dataTraces.size(), 3u);
  EXPECT_EQ(copy.dataTraces[1], nullptr);
  // Only the real traces are visited. Entry 1 is null and would be dereferenced in the sample
  // comparison; its place in the list is checked just above.
  for (std::size_t i : {0u, 2u}) {
    ASSERT_NE(copy.dataTraces[i], nullptr);
    EXPECT_NE(copy.dataTraces[i], source.dataTraces[i]);
    EXPECT_TRUE(
        arma::approx_equal(copy.dataTraces[i]->Data, source.dataTraces[i]->Data, "absdiff", 0.0));
  }
  EXPECT_EQ(copy.dataTraces[0]->Name.narrow, "Fz");
  EXPECT_EQ(copy.filePath.narrow, "/data/s12.bdf");
  EXPECT_TRUE(arma::approx_equal(copy.avgMat, source.avgMat, "absdiff", 0.0));
  EXPECT_EQ(copy.conditionNames.size(), 1u);
  EXPECT_EQ(copy.traceRoles, (std::vector<int32_t>{0, 1, 3}));
  EXPECT_EQ(copy.autoEditMats.size(), 1u);

  // Changing the source leaves the copy alone.
  source.dataTraces[0]->Data[0] = -100.0;
  // The header is changed as well as a sample, because headers and traces are separate allocations
  // and either could be shared on its own.
  source.waveletHeader->StartF0 = 99.0f;
  EXPECT_EQ(copy.dataTraces[0]->Data[0], 1.0);
  EXPECT_EQ(copy.waveletHeader->StartF0, 4.0f);
}

// An empty slot has to stay null in the copy instead of becoming a default-constructed header,
// since isEmpty() goes by the pointers. Null trace entries are kept too, so that trace indices
// still match the matrix rows.
TEST(DataSetRecord, CopyOfEmptySlotsStaysEmpty) {
  vornaDataSet source;
  source.waveletHeader = new vornaFileTypes::vornaWaveletHeader();
  source.dataTraces = {nullptr, nullptr};
  const vornaDataSet copy(source);
  for (const OwnedSlot& s : ownedSlots()) {
    if (std::string(s.name) != "waveletHeader") {
      EXPECT_EQ(s.get(copy), nullptr) << s.name;
    }
  }
  EXPECT_NE(copy.waveletHeader, nullptr);
  ASSERT_EQ(copy.dataTraces.size(), 2u);
  EXPECT_EQ(copy.dataTraces[0], nullptr);
  EXPECT_EQ(copy.dataTraces[1], nullptr);
}

// The target's own headers and traces are replaced (and released: the sanitizer build checks
// for leaks and double frees); instanceTag stays the target's.
TEST(DataSetRecord, AssignmentReplacesOwnedObjectsAndKeepsTheTag) {
  vornaDataSet source;
  fillDataSet(source);
  // Gives the source an empty slot where the target has a header. Assignment must then end with
  // null in the target, not with the target's old header.
  delete source.neuroscanHeader;
  // Without the reset the assignment would clone from freed memory, and the source's destructor
  // would release the same header again.
  source.neuroscanHeader = nullptr;

  vornaDataSet target;
  target.instanceTag = 5;
  target.neuroscanHeader = new vornaFileTypes::vornaNeuroscanHeader();
  // One trace more than the source has, so the assignment must also shorten the list: 4 entries
  // become 3, with the null of the source at index 1.
  target.dataTraces = {traceWith({9}), traceWith({9}), traceWith({9}), traceWith({9})};
  target = source;

  EXPECT_EQ(target.instanceTag, 5);
  EXPECT_EQ(target.neuroscanHeader, nullptr);
  EXPECT_NE(target.biosemiHeader, nullptr);
  EXPECT_NE(target.biosemiHeader, source.biosemiHeader);
  EXPECT_EQ(target.waveletHeader->DeltaF0, 0.5f);
  ASSERT_EQ(target.dataTraces.size(), 3u);
  EXPECT_EQ(target.dataTraces[1], nullptr);
  EXPECT_NE(target.dataTraces[2], source.dataTraces[2]);
  EXPECT_EQ(target.dataTraces[2]->Data[4], 10.0);
  EXPECT_EQ(target.subjectNumber, 12);
  EXPECT_EQ(target.traceRoles, source.traceRoles);
  EXPECT_EQ(target.autoEditMats.size(), 1u);
  EXPECT_TRUE(arma::approx_equal(target.viewMatCopy, source.viewMatCopy, "absdiff", 0.0));

  // Assigning an empty data set releases everything again.
  target = vornaDataSet();
  EXPECT_TRUE(target.isEmpty());
  // The temporary on the right carries tag 0, so 5 shows that an empty source does not reset the
  // tag either.
  EXPECT_EQ(target.instanceTag, 5);
}

// An assignment that released the target's objects before cloning would destroy its own source
// here. Equal addresses afterwards show more than equal values would: the objects were not even
// recreated.
TEST(DataSetRecord, SelfAssignmentChangesNothing) {
  vornaDataSet d;
  fillDataSet(d);
  const auto* trace = d.dataTraces[0];
  const auto* header = d.biosemiHeader;
  // The reference keeps the statement from being a literal d = d, which Clang reports as a
  // self-assignment.
  vornaDataSet& alias = d;
  d = alias;
  EXPECT_EQ(d.dataTraces[0], trace);
  EXPECT_EQ(d.biosemiHeader, header);
  EXPECT_EQ(d.instanceTag, 77);
  EXPECT_EQ(d.dataTraces[0]->Data[2], 3.0);
}

// The record declares no move operations: moving copies, so both sides stay whole.
TEST(DataSetRecord, MovingCopiesAndLeavesTheSourceWhole) {
  vornaDataSet source;
  fillDataSet(source);
  // std::move only yields an rvalue. With no move constructor declared it binds to the copy
  // constructor, so the cost is that of a full deep copy and the source keeps its traces.
  vornaDataSet moved(std::move(source));
  ASSERT_EQ(moved.dataTraces.size(), 3u);
  ASSERT_EQ(source.dataTraces.size(), 3u);
  EXPECT_NE(moved.dataTraces[0], source.dataTraces[0]);
  EXPECT_NE(moved.edaDataset, source.edaDataset);
  vornaDataSet target;
  target = std::move(moved);
  EXPECT_NE(target.edaDataset, nullptr);
  // Reading moved after std::move is valid here because nothing was taken out of it. If the
  // pointers were equal, both destructors would release the same object.
  EXPECT_NE(target.edaDataset, moved.edaDataset);
}

TEST(DataSetRecord, ClearEmptiesAllButTheKeptMembers) {
  vornaDataSet d;
  fillDataSet(d);
  d.clear();

  // Several defaults are not zero, so this also shows that subjectNumber goes from 12 back to -1
  // and visible from false back to true.
  expectEmptyState(d);
  EXPECT_TRUE(d.dataTraces.empty());
  EXPECT_TRUE(d.indexList.empty());
  EXPECT_TRUE(d.traceRoles.empty());
  EXPECT_TRUE(d.autoEditMats.empty());
  EXPECT_EQ(d.totalPointCount, 0);
  EXPECT_TRUE(d.filePath.narrow.empty());
  EXPECT_TRUE(d.studyName.narrow.empty());
  EXPECT_TRUE(d.gainFilePath.narrow.empty());
  EXPECT_TRUE(d.waveletMats.empty());
  EXPECT_TRUE(d.conditionValues.empty());
  EXPECT_TRUE(d.conditionNames.empty());
  EXPECT_TRUE(d.globalPower.is_empty());
  EXPECT_TRUE(d.groupMat.is_empty());
  EXPECT_TRUE(d.markerMat.is_empty());
  EXPECT_TRUE(d.gainValues.is_empty());

  // Kept: the tag, the signal list and the five matrices.
  EXPECT_EQ(d.instanceTag, 77);
  EXPECT_EQ(d.signalList.RecordingLength, 12.5);
  // After clear() avgMat still has its old 3 x 5 shape although there are no traces left. Code
  // must therefore not take the size of these matrices as a sign that the data set holds data.
  EXPECT_EQ(d.avgMat.n_elem, 15u);
  EXPECT_EQ(d.spareMat.n_elem, 4u);
  EXPECT_EQ(d.baselineMat.n_elem, 15u);
  EXPECT_EQ(d.viewMat.n_elem, 6u);
  EXPECT_EQ(d.viewMatCopy.n_elem, 6u);
}

// A text has a narrow and a wide half. Only the wide one is set here, so a clear() that emptied
// just the narrow half would fail.
TEST(DataSetRecord, ClearEmptiesBothHalvesOfTheTexts) {
  vornaDataSet d;
  d.fileName.wide = u"wide name";
  d.histFilePath.wide = u"wide path";
  d.clear();
  EXPECT_TRUE(d.fileName.wide.empty());
  EXPECT_TRUE(d.histFilePath.wide.empty());
}

// Each owned pointer alone makes the data set non-empty, except the Neuroscan event table;
// so does a trace list with only null entries.
TEST(DataSetRecord, IsEmptyLooksAtHeadersAndTraceEntries) {
  for (const OwnedSlot& s : ownedSlots()) {
    // A fresh data set for each slot, so that the answer of isEmpty() depends on a single pointer.
    vornaDataSet d;
    s.fill(d);
    // The expected value is computed from the name: true for the event table, false for every
    // other slot.
    EXPECT_EQ(d.isEmpty(), std::string(s.name) == "neuroscanEventTable") << s.name;
  }
  vornaDataSet nulls;
  // isEmpty() goes by the number of list entries, not by whether they point to a trace.
  nulls.dataTraces = {nullptr};
  EXPECT_FALSE(nulls.isEmpty());
}

TEST(DataSetRecord, StubsLeaveTheDataSetAlone) {
  vornaDataSet d;
  d.baselineMat = arma::Mat<double>(2, 3, arma::fill::ones);
  // The getter returns an empty matrix even though baselineMat was given 2 x 3 elements just
  // before; it does not hand out the member.
  EXPECT_EQ(d.GetBaselineMat().n_elem, 0u);
  {
    // The inner block bounds the capture's lifetime, so debug output is collected for these calls
    // only.
    vornaSys::DebugCapture capture;
    d.calcCustomRangeWaveMat({});
    d.setIntervalMeanStatus(vornaData::IntervalMaxMode);
    d.calcRangeWaveMat(1, 2, 3);
    // Has to be read before the next call, which does write. It shows that an empty range list,
    // the interval mode and the three-argument variant stay silent.
    EXPECT_EQ(capture.text(), "");
    d.calcCustomRangeWaveMat({vornaData::vornaRange{1, 4}});
    // Searches for the text instead of comparing the whole capture, so anything printed around the
    // warning does not matter.
    EXPECT_NE(capture.text().find(
                  "warning: vornaDataSet::calcCustomRangeWaveMat is not yet implemented!"),
              std::string::npos)
        << capture.text();
  }
  // Still 2 x 3 = 6 elements: none of the calls above resized the matrix.
  EXPECT_EQ(d.baselineMat.n_elem, 6u);
}

// ---- average matrix and trace synchronisation ----

TEST(DataSetSync, UpdateAvgMatErrorTexts) {
  struct Case {
    const char* what;
    std::vector<arma::Col<double>> traces; // empty column = null entry
    const char* text;
  } const cases[] = {
      {"no entries", {}, "dataTraces is empty."},
      {"all null", {{}, {}}, "all dataTraces are null."},
      {"null in the middle", {{1, 2}, {}, {3, 4}}, "null dataTrace at index 1"},
      {"null at the end", {{1, 2}, {5, 6}, {}}, "null dataTrace at index 2"},
  };
  // The reported index is that of the first null entry, for instance 1 for the lengths 2, null, 2.
  // A list with nothing but nulls gets its own text, since no trace can supply the column count.
  for (const Case& c : cases) {
    vornaDataSet d;
    for (const arma::Col<double>& t : c.traces)
      d.dataTraces.push_back(t.is_empty() ? nullptr : traceWith(t));
    EXPECT_EQ(vornaTest::thrownText<std::runtime_error>([&] { d.updateAvgMat(); }), c.text)
        << c.what;
  }
}

// A leading null entry: the size comes from the first real trace, then index 0 is reported.
TEST(DataSetSync, UpdateAvgMatWithLeadingNullSizesBeforeFailing) {
  vornaDataSet d;
  d.dataTraces = {nullptr, traceWith({1, 2, 3})};
  EXPECT_EQ(vornaTest::thrownText<std::runtime_error>([&] { d.updateAvgMat(); }),
            "null dataTrace at index 0");
  // The exception does not roll anything back: pointCount and the 2 x 3 shape of avgMat are
  // already in place when the null entry is found. A caller that catches the error is left with a
  // resized matrix.
  EXPECT_EQ(d.pointCount, 3);
  EXPECT_EQ(d.avgMat.n_rows, 2u);
  EXPECT_EQ(d.avgMat.n_cols, 3u);
}

// The first trace sets the width to 3, and the third has only 2 samples. This arrives as a
// std::logic_error, the type Armadillo uses for size mismatches, whereas null entries raise
// std::runtime_error, so a handler for one does not catch the other.
TEST(DataSetSync, UpdateAvgMatRaisesTheSizeErrorAfterFillingEarlierRows) {
  vornaDataSet d;
  d.dataTraces = {traceWith({1, 2, 3}), traceWith({4, 5, 6}), traceWith({7, 8})};
  const std::string text = vornaTest::thrownText<std::logic_error>([&] { d.updateAvgMat(); });
  EXPECT_NE(text.find("copy into submatrix"), std::string::npos) << text;
  // Rows 0 and 1 were copied before the third trace failed, so avgMat is partly filled after the
  // error.
  EXPECT_EQ(d.avgMat(1, 2), 6.0);
  EXPECT_EQ(d.avgMat(0, 0), 1.0);
}

// Rows wider than one copy band and more traces than fit a cache line.
TEST(DataSetSync, UpdateAvgMatCopiesEveryTraceIntoItsRow) {
  vornaDataSet d;
  // With fewer than 1000 samples per trace, the value 1000 * i + c names its own cell: trace 2,
  // sample 5 is 2005. A sample in the wrong row or column can therefore not pass by chance.
  const arma::uword traces = 11, samples = 203;
  for (arma::uword i = 0; i < traces; ++i)
    d.dataTraces.push_back(
        traceWith(arma::regspace<arma::Col<double>>(0, samples - 1) + 1000.0 * i));
  d.updateAvgMat();
  EXPECT_EQ(d.pointCount, int(samples));
  ASSERT_EQ(d.avgMat.n_rows, traces);
  ASSERT_EQ(d.avgMat.n_cols, samples);
  for (arma::uword i = 0; i < traces; ++i)
    for (arma::uword c = 0; c < samples; ++c)
      ASSERT_EQ(d.avgMat(i, c), 1000.0 * i + c) << i << "," << c;
}

// The copy works in tiles of eight traces by 512 samples with whole cache lines per column: every
// trace count around a tile's rows and every length around its columns lands each sample in its
// place, the partial tiles and the rows before the first line boundary included.
TEST(DataSetSync, UpdateAvgMatPlacesEverySampleAcrossTileSizes) {
  // Chosen around the tile height of 8: 7 gives only a partial tile, 8 exactly one, 64 eight full
  // ones and 65 eight full ones plus a single row.
  const arma::uword traceCounts[] = {1, 7, 8, 63, 64, 65};
  // Likewise for the tile width of 512: 513 leaves one column over after one tile, and 1537 = 3 *
  // 512 + 1 does so after three.
  const arma::uword lengths[] = {1, 2, 3, 511, 512, 513, 1537};
  for (arma::uword traces : traceCounts)
    for (arma::uword samples : lengths) {
      vornaDataSet d;
      // The factor 10000 exceeds the longest length, 1537, so each cell of the expected matrix has
      // a value of its own.
      for (arma::uword i = 0; i < traces; ++i)
        d.dataTraces.push_back(
            traceWith(arma::regspace<arma::Col<double>>(0, samples - 1) + 10000.0 * i));
      // A matrix left over from an earlier update of the same size is written over in place.
      d.avgMat.set_size(traces, samples);
      // No expected value is negative, so a cell that the copy skips keeps -1 and is counted as
      // wrong.
      d.avgMat.fill(-1.0);
      d.updateAvgMat();
      ASSERT_EQ(d.avgMat.n_rows, traces);
      ASSERT_EQ(d.avgMat.n_cols, samples);
      // Mismatches are counted instead of asserted one by one. The largest size has 65 * 1537 =
      // 99905 cells, and a misplaced tile would otherwise flood the output.
      arma::uword wrong = 0;
      for (arma::uword i = 0; i < traces; ++i)
        for (arma::uword c = 0; c < samples; ++c)
          wrong += d.avgMat(i, c) != 10000.0 * i + c;
      EXPECT_EQ(wrong, 0u) << traces << " traces x " << samples << " samples";
    }
}

TEST(DataSetSync, UpdateAvgMatRestoresMarkersOnlyWithRecordAndFlag) {
  const arma::Mat<unsigned long long> saved(8, 2, arma::fill::ones);
  const arma::Mat<unsigned long long> current(8, 2, arma::fill::zeros);
  // Restoring needs both the flag and the record; each of the last two rows leaves one of them
  // out. The case with neither is not listed.
  struct Case {
    bool hasMarker, record, restored;
  } const cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const Case& c : cases) {
    vornaDataSet d;
    d.dataTraces = {traceWith({1, 2})};
    d.hasMarker = c.hasMarker;
    if (c.record) {
      d.markerRecord = new vornaData::vornaMarkerRecord();
      d.markerRecord->MarkerMat = saved;
    }
    d.markerMat = current;
    d.updateAvgMat();
    // The saved matrix is all ones and the current one all zeros, so a single element tells which
    // of them markerMat holds after the update.
    EXPECT_EQ(d.markerMat(3, 1), c.restored ? 1u : 0u) << c.hasMarker << c.record;
  }
}

// Row i of avgMat goes to Data and row i of baselineMat to DataCalc of trace i. A null entry still
// uses up its row: row 1 (3, 4) is dropped, and trace 2 receives row 2 (5, 6) instead of moving
// up.
TEST(DataSetSync, CommitAvgMatWritesTheFirstRowsAndSkipsNulls) {
  vornaDataSet d;
  d.dataTraces = {traceWith({0, 0}), nullptr, traceWith({0, 0}), traceWith({7, 7})};
  d.avgMat = {{1, 2}, {3, 4}, {5, 6}};
  d.baselineMat = {{-1, -2}, {-3, -4}, {-5, -6}};
  d.commitAvgMat();
  EXPECT_EQ(d.dataTraces[0]->Data[1], 2.0);
  EXPECT_EQ(d.dataTraces[0]->DataCalc[1], -2.0);
  EXPECT_EQ(d.dataTraces[2]->Data[0], 5.0);
  EXPECT_EQ(d.dataTraces[2]->DataCalc[0], -5.0);
  EXPECT_EQ(d.dataTraces[3]->Data[0], 7.0); // no row 3
}

// Without baseline rows nothing is committed: the trace list, every trace's raw and calculated
// samples and both matrices are exactly as before, whether the baseline matrix is empty or has
// columns but no rows.
TEST(DataSetSync, CommitAvgMatWithoutBaselineRowsChangesNothing) {
  for (const arma::uword baselineColumns : {0u, 2u}) {
    // Adds the column count to every failure message inside the loop body, which tells the 0 x 0
    // run from the 0 x 2 run.
    SCOPED_TRACE(baselineColumns);
    vornaDataSet d;
    d.dataTraces = {traceWith({0, 0}), nullptr, traceWith({3, 4})};
    // Makes the calculated samples differ from the raw ones, so that copying one into the other
    // would be noticed.
    d.dataTraces[2]->DataCalc = {-3, -4};
    d.avgMat = {{1, 2}, {5, 6}, {7, 8}};
    d.baselineMat = arma::Mat<double>(0, baselineColumns);
    const std::vector<vornaDataTrace*> traces = d.dataTraces;
    // Copies of the trace objects, not pointers. The pointer list above would show replaced
    // traces, but comparing samples through it would compare each trace with itself.
    const vornaDataTrace first = *d.dataTraces[0], third = *d.dataTraces[2];
    const arma::Mat<double> avg = d.avgMat;
    d.commitAvgMat();
    EXPECT_EQ(d.dataTraces[0]->Data[0], 0.0);
    ASSERT_EQ(d.dataTraces, traces);
    EXPECT_TRUE(vornaTest::allIdentical(d.dataTraces[0]->Data, first.Data));
    EXPECT_TRUE(vornaTest::allIdentical(d.dataTraces[0]->DataCalc, first.DataCalc));
    EXPECT_TRUE(vornaTest::allIdentical(d.dataTraces[2]->Data, third.Data));
    EXPECT_TRUE(vornaTest::allIdentical(d.dataTraces[2]->DataCalc, third.DataCalc));
    EXPECT_TRUE(vornaTest::allIdentical(d.avgMat, avg));
    EXPECT_EQ(d.baselineMat.n_rows, 0u);
    EXPECT_EQ(d.baselineMat.n_cols, baselineColumns);
  }
}

// Here the matrix decides the length of the list: two rows cut four entries down to two, and the
// null entry at index 1 is replaced by a new trace.
TEST(DataSetSync, UpdateDataTracesFollowsTheRowsOfAvgMat) {
  vornaDataSet d;
  d.dataTraces = {traceWith({9}), nullptr, traceWith({9}), traceWith({9})};
  d.dataTraces[0]->Name = vornaIo::vornaString("kept");
  // A stale value that must vanish. The update sets DataCalc to the new raw samples, so an earlier
  // baseline correction of the traces is lost and has to be calculated again.
  d.dataTraces[0]->DataCalc = {100};
  d.avgMat = {{1, 2}, {3, 4}};
  d.hasMarker = true;
  d.markerRecord = new vornaData::vornaMarkerRecord();
  d.markerMat = arma::Mat<unsigned long long>(8, 2, arma::fill::ones);
  d.updateDataTraces();

  ASSERT_EQ(d.dataTraces.size(), 2u);
  EXPECT_EQ(d.dataTraces[0]->Name.narrow, "kept"); // same trace object, new samples
  ASSERT_NE(d.dataTraces[1], nullptr);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(d.dataTraces[i]->Data[1], d.avgMat(i, 1));
    EXPECT_TRUE(
        arma::approx_equal(d.dataTraces[i]->DataCalc, d.dataTraces[i]->Data, "absdiff", 0.0));
  }
  // The markers travel the opposite way to updateAvgMat(): there the record is copied into
  // markerMat, here markerMat is saved into the record.
  EXPECT_EQ(d.markerRecord->MarkerMat.n_cols, 2u);

  // More rows than traces appends new ones; no rows leaves the list alone.
  d.avgMat = arma::Mat<double>(3, 1);
  d.avgMat.col(0) = arma::Col<double>{1, 2, 3};
  d.updateDataTraces();
  ASSERT_EQ(d.dataTraces.size(), 3u);
  EXPECT_EQ(d.dataTraces[2]->Data[0], 3.0);
  d.avgMat.reset();
  d.updateDataTraces();
  EXPECT_EQ(d.dataTraces.size(), 3u);
}

TEST(DataSetSync, UpdateDataTraceTrialsErrorTexts) {
  const arma::Mat<double> r3(3, 4, arma::fill::ones), r4(4, 4, arma::fill::ones);
  const char* const kSizeText = "updateDataTraceTrials: Trial arrays size mismatch.";
  const char* const kRowsText = "updateDataTraceTrials: row counts mismatch across trial matrices.";
  // In the last case the row counts agree (0, 0 and 0) and the row text is still expected: trial
  // matrices without rows are refused just like unequal ones.
  struct Case {
    const char* what;
    std::vector<arma::Mat<double>> a, b, c;
    const char* text;
  } const cases[] = {
      {"lengths 2, 2, 1", {r3, r3}, {r3, r3}, {r3}, kSizeText},
      {"lengths 2, 1, 2", {r3, r3}, {r3}, {r3, r3}, kSizeText},
      {"rows 3, 3, 4", {r3}, {r3}, {r4}, kRowsText},
      {"rows 3, 4, 3", {r3}, {r4}, {r3}, kRowsText},
      {"no rows", {arma::Mat<double>()}, {arma::Mat<double>()}, {arma::Mat<double>()}, kRowsText},
  };
  for (const Case& c : cases) {
    vornaDataSet d;
    d.trialDataMats = c.a;
    d.trialDataMatsB = c.b;
    d.trialDataMatsC = c.c;
    EXPECT_EQ(vornaTest::thrownText<std::runtime_error>([&] { d.updateDataTraceTrials(); }), c.text)
        << c.what;
  }
}

TEST(DataSetSync, UpdateDataTraceTrialsDistributesRowsOverTraces) {
  vornaDataSet d;
  // A value that no trial list here would produce. It shows that the call without trials returns
  // early instead of setting the count to 0.
  d.trialCount = 42;
  d.updateDataTraceTrials(); // no trials: nothing happens
  EXPECT_EQ(d.trialCount, 42);

  // Four entries for matrices of two rows, the first of them null: the update has to create trace
  // 0, reuse trace 1 and drop the last two.
  d.dataTraces = {nullptr, traceWith({5}), traceWith({5}), traceWith({5})};
  // One old trial, which must be replaced and not appended to; otherwise this trace would end up
  // with 4 trials instead of 3.
  d.dataTraces[1]->TrialData = {arma::Col<double>{1}};
  for (int j = 0; j < 3; ++j) {
    // Row m of trial j holds {10 * j + m, m + 1}; for j = 2 the rows are {20, 1} and {21, 2}. Rows
    // stand for traces and columns for samples.
    d.trialDataMats.push_back(arma::Mat<double>{{10.0 * j, 1}, {10.0 * j + 1, 2}});
    // The second and third lists are the first one times 2 and 3, which exposes a mix-up between
    // them. back() reads the matrix just appended, so the push above has to come first.
    d.trialDataMatsB.push_back(d.trialDataMats.back() * 2.0);
    d.trialDataMatsC.push_back(d.trialDataMats.back() * 3.0);
  }
  d.updateDataTraceTrials();
  EXPECT_EQ(d.trialCount, 3);
  ASSERT_EQ(d.dataTraces.size(), 2u);
  for (int m = 0; m < 2; ++m) {
    const vornaDataTrace* t = d.dataTraces[m];
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->TrialData.size(), 3u);
    ASSERT_EQ(t->TrialValues.size(), 3u);
    for (int j = 0; j < 3; ++j) {
      // For trace m = 1 and trial j = 2 this expects 21 here, 42 in TrialDataB and, for the second
      // sample, 3 * 2 = 6 in TrialDataC.
      EXPECT_EQ(t->TrialData[j][0], 10.0 * j + m);
      EXPECT_EQ(t->TrialDataB[j][0], 2.0 * (10.0 * j + m));
      EXPECT_EQ(t->TrialDataC[j][1], 3.0 * (m + 1));
      // The matrices supply no per-trial values, so the list is only sized to the trial count and
      // holds zeros.
      EXPECT_EQ(t->TrialValues[j], 0.0);
    }
  }
}

} // namespace
