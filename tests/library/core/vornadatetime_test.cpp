// Date-time values: field checks, Julian-day stamps and POSIX conversions.
#include "core/vornadatetime.h"

#include "vornatest.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

using vornaData::vornaDateTime;
namespace bg = boost::gregorian;
namespace bpt = boost::posix_time;

namespace {

// One `setDate` call. A null `error` means the date is accepted and `julianDay` is its expected
// day number; otherwise `error` is the exact exception text and `julianDay` is not read.
struct DateCheckCase {
  int year, month, day;
  const char* error;
  long long julianDay;
};

// Calendar fields in the order `make` and `expectFields` use them. Nothing is checked here, so a
// row may hold 25 hours or a negative part.
struct Fields {
  int year, month, day, hour, minute, second, msec;
};

// `start` moved by `durationUs` microseconds. With `error` set, `moved` and `stamp` are not read;
// otherwise `stamp` is the expected result of `countOf`.
struct MoveCase {
  Fields start;
  long long durationUs;
  Fields moved;
  long long stamp;
  const char* error;
};

// `fromStamp` pins the stamp of `from` before differences are taken. `secs` and `msecs` are
// separate components of one difference, not two totals.
struct DifferenceCase {
  Fields from, to;
  long long fromStamp;
  int secs, msecs;
};

#include "datetime_fixtures.inc"

constexpr long long kUsPerDay = 86'400'000'000LL;
// Compared as a whole string, so a changed wording of the exception fails these tests.
const char* const kYearError = "Year is out of valid range: 1400..9999";

// The microsecond count of a finite time point, measured from 1970-01-01 (day 2440588).
long long countOf(const bpt::ptime& t) {
  // A tick is a microsecond at Boost's default resolution. Example: midnight on 2024-03-01 is
  // 19783 days after 1970-01-01, and 19783 + 2440588 = 2460371 days.
  return (t - bpt::ptime(bg::date(1970, 1, 1))).ticks() + 2440588LL * kUsPerDay;
}

// The date has to be set first: on a default value, whose year is 0, `setTime` throws.
vornaDateTime make(const Fields& f) {
  vornaDateTime v;
  v.setDate(f.year, f.month, f.day);
  v.setTime(f.hour, f.minute, f.second, f.msec);
  return v;
}

// Reads the public fields only. The stamp is separate state that can disagree with them, so tests
// check it on its own through `countOf`.
void expectFields(const vornaDateTime& v, const Fields& f) {
  EXPECT_EQ(v.year, f.year);
  EXPECT_EQ(v.month, f.month);
  EXPECT_EQ(v.day, f.day);
  EXPECT_EQ(v.hour, f.hour);
  EXPECT_EQ(v.minute, f.minute);
  EXPECT_EQ(v.second, f.second);
  EXPECT_EQ(v.msec, f.msec);
}

} // namespace

// Year 0 is neither in the 1400..9999 range nor a year Qt knows, hence no stamp and an invalid
// QDate. Equality still holds between two such values because it compares fields.
TEST(vornaDateTime, DefaultValueHasFixedFieldsAndNoStamp) {
  const vornaDateTime v;
  expectFields(v, {0, 1, 1, 0, 0, 0, 0});
  EXPECT_TRUE(v.timeStamp.is_not_a_date_time());
  EXPECT_TRUE(v == vornaDateTime());
  EXPECT_FALSE(v.qDate().isValid());
  EXPECT_FALSE(v.toQDateTime().isValid());
}

TEST(vornaDateTime, SetDateChecksInOrderAndStampsTheJulianDay) {
  // 10:20:30.456 is 37230 seconds and 456 ms, or 37230456000 us.
  const long long timeOfDay = ((10 * 60 + 20) * 60 + 30) * 1'000'000LL + 456'000;
  for (const DateCheckCase& c : kDateChecks) {
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    vornaDateTime v;
    // A valid start for each row, so that a refused date has a known stamp to leave untouched.
    v.setDate(2000, 1, 1);
    v.setTime(10, 20, 30, 456);
    const bpt::ptime before = v.timeStamp;
    if (c.error) {
      EXPECT_EQ(
          vornaTest::thrownText<std::out_of_range>([&] { v.setDate(c.year, c.month, c.day); }),
          c.error);
      // The new fields stay, the stamp keeps the old instant.
      EXPECT_EQ(v.year, c.year);
      EXPECT_EQ(v.month, c.month);
      EXPECT_EQ(v.day, c.day);
      EXPECT_EQ(v.timeStamp, before);
    } else {
      v.setDate(c.year, c.month, c.day);
      // The time of day set earlier must survive the change of date.
      EXPECT_EQ(countOf(v.timeStamp), c.julianDay * kUsPerDay + timeOfDay);
      EXPECT_EQ(v.posixDate(), bg::date(c.year, c.month, c.day));
    }
  }
}

// These Boost types derive from std::out_of_range, which is why the other tests can catch that
// type and compare the text. The values sit just past a limit: 2023 has no 29 February, and 1399
// is one below the lowest year.
TEST(vornaDateTime, DateErrorsAreTheDateLibraryExceptions) {
  vornaDateTime v;
  EXPECT_THROW(v.setDate(2024, 1, 0), bg::bad_day_of_month);
  EXPECT_THROW(v.setDate(2023, 2, 29), bg::bad_day_of_month);
  EXPECT_THROW(v.setDate(2024, 13, 1), bg::bad_month);
  EXPECT_THROW(v.setDate(1399, 1, 1), bg::bad_year);
}

// The hour is stored before the stamp is built from the default year 0, so the throw leaves 12
// behind with no stamp.
TEST(vornaDateTime, SetTimeOnDefaultValueRaisesYearErrorAfterStoringFields) {
  vornaDateTime v;
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { v.setTime(12, 0, 0, 0); }), kYearError);
  EXPECT_EQ(v.hour, 12);
  EXPECT_TRUE(v.timeStamp.is_not_a_date_time());
}

TEST(vornaDateTime, TimeOfDayFollowsTheDurationRuleForNegativeAndLargeParts) {
  struct Case {
    int hour, minute, second, msec;
    long long timeOfDayUs;
  };
  // 10:01:05.250 is 36065.25 s. For -1:30 a plain sum would give -30 minutes; the rule gives -90
  // minutes, which is 22:30 the day before.
  const Case cases[] = {
      {0, 0, 0, 0, 0},
      {23, 59, 59, 999, 86'399'999'000LL},
      {10, 1, 5, 250, 36'065'250'000LL},
      // Any negative part negates the whole, built from the magnitudes.
      {-1, 30, 0, 0, -5'400'000'000LL},
      {1, 30, 0, -250, -5'400'250'000LL},
      // Fields are not range-checked: 25:00 is one hour into the next day.
      {25, 0, 0, 0, 90'000'000'000LL},
      {0, 0, 0, 1000, 1'000'000LL},
      {INT_MAX, 0, 0, 0, 2147483647LL * 3'600'000'000LL},
      {INT_MIN, 0, 0, 0, -2147483648LL * 3'600'000'000LL},
  };
  // Even INT_MAX hours, about 7.73e18 us, plus this midnight, about 2.13e17, stay below the 64-bit
  // limit of 9.22e18, so the expected sums do not overflow.
  const long long midnight = 2460371LL * kUsPerDay; // 2024-03-01
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.hour << ":" << c.minute << ":" << c.second << "." << c.msec);
    vornaDateTime v;
    v.setDate(2024, 3, 1);
    v.setTime(c.hour, c.minute, c.second, c.msec);
    EXPECT_EQ(countOf(v.timeStamp), midnight + c.timeOfDayUs);
  }
}

TEST(vornaDateTime, PosixAccessorsReadTheStamp) {
  vornaDateTime v = make({2024, 3, 1, 10, 1, 5, 250});
  EXPECT_EQ(v.posixDateTime(), v.timeStamp);
  EXPECT_EQ(v.posixTime(), bpt::time_duration(10, 1, 5) + bpt::milliseconds(250));
  EXPECT_EQ(v.posixDate(), bg::date(2024, 3, 1));

  // A field written directly leaves the stamp alone.
  v.year = 1999;
  EXPECT_EQ(v.posixDate(), bg::date(2024, 3, 1));

  // 48:00 on the last day lands two days past the range: the date cannot be rebuilt.
  vornaDateTime late = make({9999, 12, 31, 0, 0, 0, 0});
  // `setTime` accepts this. The stamp is midnight on 2 January 10000, so its time of day can still
  // be read as 0:00.
  late.setTime(48, 0, 0, 0);
  EXPECT_EQ(late.posixTime(), bpt::time_duration(0, 0, 0));
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { late.posixDate(); }), kYearError);
}

TEST(vornaDateTime, PosixAccessorsKeepSpecialStampsOfTheSameKind) {
  vornaDateTime v;
  EXPECT_TRUE(v.posixDateTime().is_not_a_date_time());
  EXPECT_TRUE(v.posixTime().is_not_a_date_time());
  EXPECT_TRUE(v.posixDate().is_not_a_date());

  // Assigned directly: the fields keep their defaults, which shows that the accessors look at the
  // stamp alone.
  v.timeStamp = bpt::ptime(boost::date_time::pos_infin);
  EXPECT_TRUE(v.posixDateTime().is_pos_infinity());
  EXPECT_TRUE(v.posixTime().is_pos_infinity());
  EXPECT_TRUE(v.posixDate().is_pos_infinity());

  v.timeStamp = bpt::ptime(boost::date_time::neg_infin);
  EXPECT_TRUE(v.posixDateTime().is_neg_infinity());
  EXPECT_TRUE(v.posixTime().is_neg_infinity());
  EXPECT_TRUE(v.posixDate().is_neg_infinity());
}

TEST(vornaDateTime, FromPosixTimeDropsMicrosecondsBelowTheMillisecond) {
  // The stamp is cut to the millisecond along with the fields, so the two still describe one
  // instant.
  const bpt::ptime t(bg::date(2024, 3, 1), bpt::hours(10) + bpt::microseconds(123));
  const vornaDateTime v = vornaDateTime::fromPosixTime(t);
  expectFields(v, {2024, 3, 1, 10, 0, 0, 0});
  EXPECT_EQ(v.timeStamp, bpt::ptime(bg::date(2024, 3, 1), bpt::hours(10)));

  // 999999 us becomes 999 ms. Rounding up instead would carry into 1 March 1600.
  const bpt::ptime u(bg::date(1600, 2, 29),
                     bpt::time_duration(23, 59, 59) + bpt::microseconds(999'999));
  expectFields(vornaDateTime::fromPosixTime(u), {1600, 2, 29, 23, 59, 59, 999});
}

TEST(vornaDateTime, FromPosixTimeRefusesSpecialAndOutOfRangeTimePoints) {
  // The last two are finite but just outside: the first instant of year 10000 and the last
  // microsecond of 1399.
  const bpt::ptime refused[] = {
      bpt::ptime(boost::date_time::not_a_date_time),
      bpt::ptime(boost::date_time::pos_infin),
      bpt::ptime(boost::date_time::neg_infin),
      bpt::ptime(bg::date(9999, 12, 31)) + bpt::hours(24),
      bpt::ptime(bg::date(1400, 1, 1)) - bpt::microseconds(1),
  };
  for (std::size_t i = 0; i < std::size(refused); ++i) {
    const bpt::ptime& t = refused[i];
    SCOPED_TRACE(testing::Message() << "time point " << i);
    EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { vornaDateTime::fromPosixTime(t); }),
              kYearError);
  }
}

TEST(vornaDateTime, MovingByADurationMatchesCalendarArithmetic) {
  for (const MoveCase& c : kMoves) {
    SCOPED_TRACE(testing::Message() << c.start.year << "-" << c.start.month << "-" << c.start.day
                                    << " + " << c.durationUs << " us");
    const vornaDateTime start = make(c.start);
    const bpt::time_duration d = bpt::microseconds(c.durationUs);
    if (c.error) {
      EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { (void)(start + d); }), c.error);
      // Subtracting the negated duration must equal adding it, so each row covers both operators.
      EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { (void)(start - (-d)); }), c.error);
      continue;
    }
    const vornaDateTime plus = start + d;
    expectFields(plus, c.moved);
    EXPECT_EQ(countOf(plus.timeStamp), c.stamp);
    const vornaDateTime minus = start - (-d);
    expectFields(minus, c.moved);
    EXPECT_EQ(countOf(minus.timeStamp), c.stamp);
  }
}

TEST(vornaDateTime, SpecialStampsOrDurationsCannotBeMoved) {
  const vornaDateTime valid = make({2024, 3, 1, 10, 0, 0, 0});
  // A copy with ordinary fields and only the stamp made infinite; the refusal therefore comes from
  // the stamp.
  vornaDateTime infinite = valid;
  infinite.timeStamp = bpt::ptime(boost::date_time::pos_infin);
  EXPECT_EQ(
      vornaTest::thrownText<std::out_of_range>([&] { (void)(vornaDateTime() + bpt::seconds(1)); }),
      kYearError);
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { (void)(infinite - bpt::seconds(1)); }),
            kYearError);
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>(
                [&] { (void)(valid + bpt::time_duration(boost::date_time::pos_infin)); }),
            kYearError);
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>(
                [&] { (void)(valid - bpt::time_duration(boost::date_time::not_a_date_time)); }),
            kYearError);
  // A duration large enough to overflow the count is out of range, not wrapped.
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>(
                [&] { (void)(valid + bpt::microseconds(LLONG_MAX - 10)); }),
            kYearError);
  // No overflow in this direction: about 2.1e17 minus 9.2e18 still fits in 64 bits, but lies far
  // before 1400.
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>(
                [&] { (void)(valid - bpt::microseconds(LLONG_MAX - 10)); }),
            kYearError);
}

TEST(vornaDateTime, SecsAndMsecsToGiveComponentsOfTheDifference) {
  for (const DifferenceCase& c : kDifferences) {
    const vornaDateTime from = make(c.from);
    const vornaDateTime to = make(c.to);
    SCOPED_TRACE(testing::Message() << c.fromStamp << " -> " << countOf(to.timeStamp));
    EXPECT_EQ(countOf(from.timeStamp), c.fromStamp);
    EXPECT_EQ(from.secsTo(to), c.secs);
    EXPECT_EQ(from.msecsTo(to), c.msecs);
  }
}

TEST(vornaDateTime, SecsAndMsecsToReadSpecialDifferencesFromTheirCount) {
  const vornaDateTime valid = make({2024, 3, 1, 10, 0, 0, 0});
  vornaDateTime notADate;
  vornaDateTime plusInf = valid;
  plusInf.timeStamp = bpt::ptime(boost::date_time::pos_infin);
  vornaDateTime minusInf = valid;
  minusInf.timeStamp = bpt::ptime(boost::date_time::neg_infin);
  // Holds references, so the four values above must outlive the table.
  struct Case {
    const vornaDateTime& from;
    const vornaDateTime& to;
    int secs, msecs;
  };
  // Boost stores the special values at the ends of the 64-bit count: infinity is 2^63 - 1,
  // not-a-date-time one less. Read as microseconds that is about 9223372036854.7758 s, whose
  // seconds within the minute are 54 and milliseconds 775. Negative infinity is -2^63 and gives
  // -54 and -775. Infinity minus itself is not-a-date-time, so it also gives 54 and 775.
  const Case cases[] = {
      {notADate, valid, 54, 775},  {valid, notADate, 54, 775},     {plusInf, plusInf, 54, 775},
      {valid, plusInf, 54, 775},   {minusInf, valid, 54, 775},     {valid, minusInf, -54, -775},
      {plusInf, valid, -54, -775}, {plusInf, minusInf, -54, -775},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].from.secsTo(cases[i].to), cases[i].secs);
    EXPECT_EQ(cases[i].from.msecsTo(cases[i].to), cases[i].msecs);
  }
}

TEST(vornaDateTime, ComparisonsLookAtTheFieldsOnly) {
  struct Case {
    Fields a, b;
    int order; // sign of a - b
  };
  const Case cases[] = {
      {{2024, 3, 1, 10, 0, 0, 0}, {2024, 3, 1, 11, 0, 0, 0}, -1},
      {{2024, 3, 1, 10, 0, 0, 1}, {2024, 3, 1, 10, 0, 0, 0}, 1},
      {{2025, 1, 1, 0, 0, 0, 0}, {2024, 12, 31, 23, 59, 59, 999}, 1},
      {{2024, 3, 1, 10, 0, 0, 0}, {2024, 3, 1, 10, 0, 0, 0}, 0},
      // Compared as written, not as instants: 25:00 on the 1st is the later instant, but the day
      // field decides first.
      {{2024, 3, 1, 25, 0, 0, 0}, {2024, 3, 2, 0, 0, 0, 0}, -1},
      {{2024, 3, 1, -1, 0, 0, 0}, {2024, 3, 1, 0, 0, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    const vornaDateTime a = make(c.a);
    const vornaDateTime b = make(c.b);
    SCOPED_TRACE(testing::Message() << countOf(a.timeStamp) << " vs " << countOf(b.timeStamp));
    // The sign fixes all six answers: -1 makes `<`, `<=` and `!=` true and the other three false.
    EXPECT_EQ(a < b, c.order < 0);
    EXPECT_EQ(a <= b, c.order <= 0);
    EXPECT_EQ(a > b, c.order > 0);
    EXPECT_EQ(a >= b, c.order >= 0);
    EXPECT_EQ(a == b, c.order == 0);
    EXPECT_EQ(a != b, c.order != 0);
  }

  // Equal fields, different stamps: equal.
  vornaDateTime a = make({2024, 3, 1, 10, 0, 0, 0});
  vornaDateTime b = a;
  b.timeStamp = bpt::ptime(boost::date_time::pos_infin);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a < b || b < a);
}

TEST(vornaDateTime, QtValuesConvertBothWays) {
  struct Case {
    QDate date;
    QTime time;
  };
  const Case cases[] = {
      {QDate(2024, 3, 1), QTime(10, 1, 5, 250)},
      {QDate(2024, 2, 29), QTime(23, 59, 59, 999)},
      {QDate(1400, 1, 1), QTime(0, 0, 0, 0)},
      {QDate(9999, 12, 31), QTime(12, 0, 0, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
    const QDateTime q(c.date, c.time);
    const vornaDateTime v(q);
    expectFields(v, {c.date.year(), c.date.month(), c.date.day(), c.time.hour(), c.time.minute(),
                     c.time.second(), c.time.msec()});
    // Qt's Julian day is the same day number `countOf` uses, 2460371 for 2024-03-01. The first row
    // adds 36065250 ms, times 1000 for microseconds.
    const long long expected =
        (c.date.toJulianDay()) * kUsPerDay + c.time.msecsSinceStartOfDay() * 1000LL;
    EXPECT_EQ(countOf(v.timeStamp), expected);
    EXPECT_EQ(v.qDate(), c.date);
    EXPECT_EQ(v.qTime(), c.time);
    EXPECT_EQ(v.toQDateTime(), q);
    // QDateTime equality can hold between different time specs, so the spec needs its own check.
    EXPECT_EQ(v.toQDateTime().timeSpec(), Qt::LocalTime);
  }

  // Fields Qt cannot represent give Qt's invalid values.
  vornaDateTime odd = make({2024, 3, 1, 10, 0, 0, 0});
  // Written directly, so no check or stamp update runs. QTime ends at hour 23 and QDate at month
  // 12.
  odd.hour = 24;
  EXPECT_FALSE(odd.qTime().isValid());
  odd.month = 13;
  EXPECT_FALSE(odd.qDate().isValid());
}

TEST(vornaDateTime, QtValuesOutsideTheDateRangeAreRefused) {
  // A null QDateTime yields 0 for year, month and day; the day is the part reported.
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([] { vornaDateTime v{QDateTime()}; }),
            "Day of month value is out of range 1..31");
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>(
                [] { vornaDateTime v{QDateTime(QDate(1399, 12, 31), QTime(0, 0))}; }),
            kYearError);
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>(
                [] { vornaDateTime v{QDateTime(QDate(10000, 1, 1), QTime(0, 0))}; }),
            kYearError);
}
