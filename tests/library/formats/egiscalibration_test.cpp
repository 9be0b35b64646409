// EGI gain and zero files: line breaks, entry numbering, full value range, missing numbers,
// the header line's date-time, failures, and the EGI date-time text.

#include "egifixture.h"
#include "vornatest.h"

#include "formats/egiscalibration.h"

#include "system/debugoutput.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;

// A calibration text from its lines joined with `br`.
std::string text(const std::vector<std::string>& lines, const std::string& br,
                 bool finalBreak = true) {
  std::string t;
  // The last line gets a break only when `finalBreak` is set: "a" and "b" joined with "\n" give
  // "a\nb\n", or "a\nb" without it.
  for (std::size_t i = 0; i < lines.size(); ++i)
    t += lines[i] + (i + 1 < lines.size() || finalBreak ? br : "");
  return t;
}

// Puts three header lines before the entries. The date-time line is therefore at index 2, where a
// test can overwrite it, and it is built as phrase, date-time, full stop, so `phrase` has to end
// in its own blank.
std::vector<std::string> gainLines(std::vector<std::string> entries,
                                   const std::string& phrase = "Gain event at ") {
  std::vector<std::string> lines{"EGI calibration", "amplifier 1", phrase + "261217 10:20:30.125."};
  lines.insert(lines.end(), entries.begin(), entries.end());
  return lines;
}

std::vector<std::string> zeroLines(std::vector<std::string> entries) {
  return gainLines(std::move(entries), "Zero event at ");
}

// All four readers' values of one file, as doubles; each reader's message must be empty.
struct AllForms {
  // The list readers deliver shorts and the column readers doubles; all are kept as double so that
  // one expected vector serves the four comparisons.
  std::vector<double> gainList, gain, zeroList, zero;
};

// The checks in here are EXPECT_ because gtest's ASSERT_ macros return without a value and so
// cannot stand in a function that returns one.
AllForms readAll(const std::string& gainText, const std::string& zeroText) {
  const vornaString g(egiFixture::place("a.gain", gainText));
  const vornaString z(egiFixture::place("a.zero", zeroText));
  AllForms out;
  std::vector<short> list;
  EXPECT_EQ(ReadEgisGainList(&list, g).narrow, "");
  out.gainList.assign(list.begin(), list.end());
  // Emptied so that the values of the gain file cannot pass for those of the zero file.
  list.clear();
  EXPECT_EQ(ReadEgisZeroList(&list, z).narrow, "");
  out.zeroList.assign(list.begin(), list.end());
  arma::Col<double> col;
  EXPECT_EQ(ReadEgisGain(&col, g).narrow, "");
  // Converted because `==` on Armadillo columns compares element by element and gives no single
  // truth value, as EXPECT_EQ needs.
  out.gain = arma::conv_to<std::vector<double>>::from(col);
  EXPECT_EQ(ReadEgisZero(&col, z).narrow, "");
  out.zero = arma::conv_to<std::vector<double>>::from(col);
  return out;
}

TEST(EgisCalibration, LineBreaksEmptyLinesAndEntryOrder) {
  // Values are placed by the number before the colon, not by line order: "2: 20" comes first but
  // ends up second. Empty lines are skipped, a blank after the colon is allowed, and text behind
  // the digits is dropped, so "4:7x" gives 7.
  const std::vector<std::string> entries{"2: 20", "", "1: -10", "3:30", "", "4:7x"};
  const std::vector<double> want{-10, 20, 30, 7};
  for (const std::string br : {"\r\n", "\n", "\r"})
    for (bool finalBreak : {true, false}) {
      // PrintToString shows the break characters as escapes; printed raw they would garble the
      // trace.
      SCOPED_TRACE(testing::PrintToString(br) + (finalBreak ? " ended" : " open"));
      const AllForms f = readAll(text(gainLines(entries), br, finalBreak),
                                 text(zeroLines(entries), br, finalBreak));
      EXPECT_EQ(f.gainList, want);
      EXPECT_EQ(f.gain, want);
      EXPECT_EQ(f.zeroList, want);
      EXPECT_EQ(f.zero, want);
    }
}

TEST(EgisCalibration, ReferenceEntriesCountTheirPositionInGainFilesOnly) {
  std::vector<std::string> entries;
  std::vector<double> want;
  // Entry k holds 1000 + k, so a value shifted by one place shows up at once. The empty line after
  // entry 64 would move the reference to place 130 if it were counted.
  for (int k = 1; k <= 128; ++k) {
    entries.push_back(std::to_string(k) + ":" + std::to_string(1000 + k));
    want.push_back(1000 + k);
    if (k == 64)
      entries.push_back(""); // not counted
  }
  // After 128 numbered entries this one is the 129th, so 555 is expected last. The blank before
  // the colon matters: "reference:6" without it is not given its position and leaves a number
  // missing.
  entries.push_back("reference :555");
  want.push_back(555);
  const vornaString g(egiFixture::place("r.gain", text(gainLines(entries), "\n")));
  arma::Col<double> col;
  EXPECT_EQ(ReadEgisGain(&col, g).narrow, "");
  EXPECT_EQ(arma::conv_to<std::vector<double>>::from(col), want);
  // In a zero file the same label numbers 0, so number 129 is missing.
  const vornaString z(egiFixture::place("r.zero", text(zeroLines(entries), "\n")));
  vornaSys::DebugCapture capture;
  // Drops the 129 values of the gain read, so that the size of 0 checked at the end shows the
  // refused zero file delivered nothing.
  col.reset();
  EXPECT_NE(ReadEgisZero(&col, z).narrow.find("no entry numbered 129"), std::string::npos);
  EXPECT_EQ(col.n_elem, 0u);
}

// Every number 1 .. N must occur; a value keeps its full range in the column forms.
TEST(EgisCalibration, MissingNumbersAndWideValues) {
  vornaSys::DebugCapture capture;
  // N is the count of entries, so two entries must be numbered 1 and 2. "1:5" with "3:6" lacks 2,
  // and so does "1:5" with "1:6", since a repeated number does not move on to the next free place.
  // A line without a colon still yields its value: "2" between "1:1" and "3:3" gives 2 in second
  // place.
  const struct {
    const char* name;
    std::vector<std::string> entries;
    const char* message; // empty: the column holds `values`
    std::vector<double> values;
  } cases[] = {{"1 and 3", {"1:5", "3:6"}, "no entry numbered 2 of 2", {}},
               {"reference without blank", {"1:5", "reference:6"}, "no entry numbered 2", {}},
               {"duplicate", {"1:5", "1:6"}, "no entry numbered 2", {}},
               {"40000", {"1:40000", "2:-40000"}, "", {40000, -40000}},
               {"no colon", {"1:1", "2", "3:3"}, "", {1, 2, 3}},
               {"only header lines", {}, "", {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const vornaString g(egiFixture::place("m.gain", text(gainLines(c.entries), "\n")));
    // Starts with one element so that both outcomes are visible: a refused file must leave the
    // size at 1, and a file with only header lines must succeed and bring it down to 0.
    arma::Col<double> col(1, arma::fill::value(-7.0));
    const vornaString message = ReadEgisGain(&col, g);
    if (std::string(c.message).empty()) {
      EXPECT_EQ(message.narrow, "");
      EXPECT_EQ(arma::conv_to<std::vector<double>>::from(col), c.values);
    } else {
      // A substring is searched, so the cases may give just the start of the message, without the
      // "of 2" that the first one includes.
      EXPECT_NE(message.narrow.find(c.message), std::string::npos) << message.narrow;
      EXPECT_EQ(col.n_elem, 1u) << "the column stays as it was";
    }
  }
  // The 16-bit list forms refuse what they cannot hold rather than wrap it.
  const vornaString wide(egiFixture::place("w.gain", text(gainLines({"1:40000"}), "\n")));
  // The 9 is a marker that must survive the refusal. 40000 lies above 32767, the largest short,
  // and would wrap to -25536.
  std::vector<short> list{9};
  EXPECT_NE(ReadEgisGainList(&list, wide).narrow.find("does not fit 16 bits"), std::string::npos);
  EXPECT_EQ(list, std::vector<short>{9});
}

TEST(EgisCalibration, HeaderLinePhrasesAndItsDateTime) {
  // The element form is accepted by every gain reader and by ReadEgisZero.
  const std::string gainElement = text(gainLines({"1:3"}, "Gain element at "), "\n");
  std::vector<short> list;
  EXPECT_EQ(ReadEgisGainList(&list, vornaString(egiFixture::place("e.gain", gainElement))).narrow,
            "");
  EXPECT_EQ(list, std::vector<short>{3});
  arma::Col<double> col;
  // Built with gainLines because zeroLines fixes the phrase to "Zero event at "; apart from the
  // phrase the two layouts are the same.
  const std::string zeroElement = text(gainLines({"1:4"}, "Zero element at "), "\n");
  EXPECT_EQ(ReadEgisZero(&col, vornaString(egiFixture::place("e.zero", zeroElement))).narrow, "");
  EXPECT_EQ(col.n_elem, 1u);
  // ReadEgisZeroList removes only "Zero event at ": the rest does not convert and throws.
  list.clear();
  EXPECT_THROW(ReadEgisZeroList(&list, vornaString(egiFixture::place("e.zero", zeroElement))),
               std::exception);
  // ReadEgisGainList reports a header line without its phrase in the message.
  const std::string noPhrase = text(gainLines({"1:3"}, "Calibrated "), "\n");
  list.clear();
  const vornaString message =
      ReadEgisGainList(&list, vornaString(egiFixture::place("n.gain", noPhrase)));
  // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
  // message starts with this prefix. The exception's own text follows it and is left open.
  EXPECT_EQ(
      message.narrow.rfind("A C++ exception was thrown in vornaFileTypes::ReadEgisGainList: ", 0),
      0u)
      << message.narrow;
  EXPECT_TRUE(list.empty());
  // The same header text makes the column reader throw, where the list reader turned the exception
  // into its returned message. Callers of ReadEgisGain therefore have to handle both a message and
  // an exception.
  EXPECT_THROW(ReadEgisGain(&col, vornaString(egiFixture::place("n.gain", noPhrase))),
               std::exception);
}

TEST(EgisCalibration, UnopenableFilesAndTextsWithoutLineBreaks) {
  vornaSys::DebugCapture capture;
  const std::string missing = vornaTest::scratchFile("egi", "none.gain").string();
  // The list and the column start filled, so that the checks further down can tell that none of
  // the failing calls changed them.
  std::vector<short> list{1};
  arma::Col<double> col(2, arma::fill::ones);
  EXPECT_EQ(ReadEgisGainList(&list, vornaString(missing)).narrow,
            "error in ReadEgisGainList - file:" + missing + "could not be opened for reading.");
  EXPECT_EQ(ReadEgisGain(&col, vornaString(missing)).narrow,
            "error in ReadEgisGainList - file:" + missing + "could not be opened for reading.");
  EXPECT_EQ(ReadEgisZeroList(&list, vornaString(missing)).narrow,
            "error in ReadEgisZeroList - file:" + missing + "could not be opened for reading.");
  EXPECT_EQ(ReadEgisZero(&col, vornaString(missing)).narrow,
            "error in ReadEgisZero - file:" + missing + "could not be opened for reading.");
  // With neither "\r" nor "\n" in the text there is nothing to split lines at, and the readers
  // report that as a message instead of throwing.
  const vornaString flat(egiFixture::place("flat.gain", "no line breaks here"));
  EXPECT_EQ(ReadEgisGainList(&list, flat).narrow,
            "error in ReadEgisGainList: linebreak character not found!");
  EXPECT_EQ(ReadEgisZero(&col, flat).narrow,
            "error in ReadEgisZero: linebreak character not found!");
  EXPECT_EQ(list, std::vector<short>{1});
  EXPECT_EQ(col.n_elem, 2u);
  // An empty path is treated differently from a missing file: it ends in the fatal text that
  // fatalText collects, not in a returned message.
  EXPECT_EQ(vornaTest::fatalText([&] { ReadEgisGain(&col, vornaString("")); }),
            "trying to open a file without valid path!");
}

TEST(EgiDateTime, ReadsTwoDigitYearsAndRefusesNonsense) {
  // The date is read as year, month and day with two digits each, so 261217 is 17 December 2026.
  const vornaData::vornaDateTime t = EgiDateTimeStr(vornaString("261217 10:20:30.125"));
  EXPECT_EQ(t.year, 2026);
  EXPECT_EQ(t.month, 12);
  EXPECT_EQ(t.day, 17);
  EXPECT_EQ(t.hour, 10);
  EXPECT_EQ(t.minute, 20);
  EXPECT_EQ(t.second, 30);
  EXPECT_EQ(t.msec, 125);
  EXPECT_FALSE(t.timeStamp.is_special());
  // Two-digit years count from 2000 without a turning point: 99 is 2099, not 1999.
  EXPECT_EQ(EgiDateTimeStr(vornaString("990101 00:00:00")).year, 2099);
  // The digits after the point are a fraction of a second, so ".5" is 500 ms and not 5. 29
  // February is accepted here because 2000 is a leap year.
  EXPECT_EQ(EgiDateTimeStr(vornaString("000229 23:59:59.5")).msec, 500);
  // In order: empty text, a date of four digits, a letter in the year, month 13, 30 February, hour
  // 25 and minute 61.
  for (const char* bad : {"", "2612 10:20:30", "26x217 10:20:30", "261317 10:20:30",
                          "260230 10:20:30", "261217 25:00:00", "261217 10:61:00"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(EgiDateTimeStr(vornaString(bad)), std::exception);
  }
}

// A date no calendar holds is unreadable text like any other, refused naming the text: the
// date library's bare range errors never leave the readers that convert with it. The gain list
// reader reports it in its message, the other readers pass it on.
TEST(EgiDateTime, ImpossibleDatesAreRefusedNamingTheText) {
  // In order: day 0, day 40, month 13, month 0, 29 February in 2023, which is no leap year, and 31
  // April.
  for (const std::string bad : {"261200 10:20:30", "261240 10:20:30", "261301 10:20:30",
                                "260005 10:20:30", "230229 10:20:30", "260431 10:20:30"}) {
    SCOPED_TRACE(bad);
    // A try block instead of EXPECT_THROW, because the text of the exception is checked as well as
    // its type. An exception of another type is not caught here and fails the test.
    try {
      EgiDateTimeStr(vornaString(bad));
      ADD_FAILURE() << "nothing thrown";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("\"" + bad + "\" holds no valid date"),
                std::string::npos)
          << e.what();
    }
  }
  std::vector<std::string> lines = gainLines({"1:3"});
  // Replaces only the date-time line and keeps its phrase and full stop, so day 40 is the one
  // thing wrong with the file.
  lines[2] = "Gain event at 261240 10:20:30.125.";
  std::vector<short> list;
  const vornaString message =
      ReadEgisGainList(&list, vornaString(egiFixture::place("d.gain", text(lines, "\n"))));
  EXPECT_NE(message.narrow.find("holds no valid date"), std::string::npos) << message.narrow;
  arma::Col<double> col;
  EXPECT_THROW(ReadEgisGain(&col, vornaString(egiFixture::place("d.gain", text(lines, "\n")))),
               std::invalid_argument);
}

} // namespace
