// Conversions of the date-time value to and from POSIX and Qt forms, and differences of instants.
#include "core/vornadatetime.h"

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include <cstdlib>
#include <tuple>

namespace vornaData {

namespace {

namespace bg = boost::gregorian;
namespace bpt = boost::posix_time;

constexpr int64_t kUsPerDay = 86'400'000'000;
constexpr int64_t kUsPerSecond = 1'000'000;

// Julian day numbers of 1400-01-01 and 9999-12-31: the range the date library accepts.
constexpr int64_t kFirstDayNumber = 2232400;
constexpr int64_t kLastDayNumber = 5373484;
constexpr int64_t kFirstCount = kFirstDayNumber * kUsPerDay;
constexpr int64_t kLastCount = (kLastDayNumber + 1) * kUsPerDay - 1;

// Microseconds since midnight. Any negative part makes the whole duration negative, built from
// the magnitudes of the parts (the date library's rule for durations given in parts). 64-bit
// throughout: even extreme int fields cannot overflow.
int64_t timeOfDay(int64_t h, int64_t m, int64_t s, int64_t ms) {
  if (h < 0 || m < 0 || s < 0 || ms < 0)
    return -((std::llabs(h) * 3600 + std::llabs(m) * 60 + std::llabs(s)) * kUsPerSecond +
             std::llabs(ms) * 1000);
  return (h * 3600 + m * 60 + s) * kUsPerSecond + ms * 1000;
}

// The date library takes each part as a 16-bit unsigned number, which would turn a day of
// 65,537 into day 1 and leave the fields and the stamp naming different dates. Checking the
// full values first refuses such dates with the same exceptions, in the same order.
bg::date checkedDate(int y, int m, int d) {
  if (d < 1 || d > 31)
    throw bg::bad_day_of_month();
  if (m < 1 || m > 12)
    throw bg::bad_month();
  if (y < 1400 || y > 9999)
    throw bg::bad_year();
  return bg::date(static_cast<unsigned short>(y), static_cast<unsigned short>(m),
                  static_cast<unsigned short>(d));
}

bpt::ptime stampOf(const vornaDateTime& v) {
  const int64_t tod = timeOfDay(v.hour, v.minute, v.second, v.msec);
  return bpt::ptime(checkedDate(v.year, v.month, v.day), bpt::microseconds(tod));
}

// The raw microsecond count of a time point that is not special.
int64_t countOf(const bpt::ptime& t) {
  static const bpt::ptime zero(bpt::ptime::time_rep_type(int64_t(0)));
  return (t - zero).ticks();
}

// The value a finite count names, to the millisecond. Counts outside the years 1400..9999
// (the special values' counts among them) raise the year error.
vornaDateTime fromCount(int64_t count) {
  if (count < kFirstCount || count > kLastCount)
    throw bg::bad_year();
  const int64_t tod = count % kUsPerDay;
  const auto ymd = bg::gregorian_calendar::from_day_number(
      static_cast<bg::gregorian_calendar::date_int_type>(count / kUsPerDay));
  vornaDateTime v;
  v.setDate(ymd.year, ymd.month, ymd.day);
  v.setTime(static_cast<int>(tod / 3'600'000'000), static_cast<int>(tod / 60'000'000 % 60),
            static_cast<int>(tod / kUsPerSecond % 60), static_cast<int>(tod % kUsPerSecond / 1000));
  return v;
}

vornaDateTime moved(const vornaDateTime& t, const bpt::time_duration& d, bool forward) {
  // Any special operand makes a special sum, which names no date.
  if (t.timeStamp.is_special() || d.is_special())
    throw bg::bad_year();
  int64_t count = 0;
  const bool overflow = forward ? __builtin_add_overflow(countOf(t.timeStamp), d.ticks(), &count)
                                : __builtin_sub_overflow(countOf(t.timeStamp), d.ticks(), &count);
  if (overflow)
    throw bg::bad_year();
  return fromCount(count);
}

// other - self in microseconds. A special stamp gives the date library's special duration,
// whose components are then read from its raw count (so not-a-date-time gives 54 s, 775 ms).
// Finite stamps are subtracted in 128 bits: extreme time fields cannot overflow.
__int128 stampDifference(const bpt::ptime& self, const bpt::ptime& other) {
  if (self.is_special() || other.is_special())
    return (other - self).ticks();
  return static_cast<__int128>(countOf(other)) - countOf(self);
}

auto fields(const vornaDateTime& v) {
  return std::tie(v.year, v.month, v.day, v.hour, v.minute, v.second, v.msec);
}

} // namespace

vornaDateTime::vornaDateTime(const QDateTime& dt) {
  const QDate d = dt.date();
  const QTime t = dt.time();
  year = d.year();
  month = d.month();
  day = d.day();
  hour = t.hour();
  minute = t.minute();
  second = t.second();
  msec = t.msec();
  timeStamp = stampOf(*this);
}

void vornaDateTime::setDate(int y, int m, int d) {
  year = y;
  month = m;
  day = d;
  timeStamp = stampOf(*this);
}

void vornaDateTime::setTime(int h, int m, int s, int ms) {
  hour = h;
  minute = m;
  second = s;
  msec = ms;
  timeStamp = stampOf(*this);
}

bpt::ptime vornaDateTime::posixDateTime() const { return timeStamp; }

bpt::time_duration vornaDateTime::posixTime() const { return timeStamp.time_of_day(); }

bg::date vornaDateTime::posixDate() const {
  if (timeStamp.is_special())
    return timeStamp.date();
  const int64_t count = countOf(timeStamp);
  if (count < kFirstCount || count > kLastCount)
    throw bg::bad_year();
  return bg::date(bg::gregorian_calendar::from_day_number(
      static_cast<bg::gregorian_calendar::date_int_type>(count / kUsPerDay)));
}

vornaDateTime vornaDateTime::fromPosixTime(bpt::ptime t) {
  if (t.is_special())
    throw bg::bad_year();
  return fromCount(countOf(t));
}

int32_t vornaDateTime::secsTo(const vornaDateTime& other) const {
  return static_cast<int32_t>(stampDifference(timeStamp, other.timeStamp) / kUsPerSecond % 60);
}

int32_t vornaDateTime::msecsTo(const vornaDateTime& other) const {
  return static_cast<int32_t>(stampDifference(timeStamp, other.timeStamp) % kUsPerSecond / 1000);
}

QDateTime vornaDateTime::toQDateTime() const { return QDateTime(qDate(), qTime()); }

QDate vornaDateTime::qDate() const { return QDate(year, month, day); }

QTime vornaDateTime::qTime() const { return QTime(hour, minute, second, msec); }

bool operator<(const vornaDateTime& a, const vornaDateTime& b) { return fields(a) < fields(b); }
bool operator<=(const vornaDateTime& a, const vornaDateTime& b) { return fields(a) <= fields(b); }
bool operator>(const vornaDateTime& a, const vornaDateTime& b) { return fields(a) > fields(b); }
bool operator>=(const vornaDateTime& a, const vornaDateTime& b) { return fields(a) >= fields(b); }
bool operator==(const vornaDateTime& a, const vornaDateTime& b) { return fields(a) == fields(b); }
bool operator!=(const vornaDateTime& a, const vornaDateTime& b) { return fields(a) != fields(b); }

vornaDateTime operator+(const vornaDateTime& t, const bpt::time_duration& d) {
  return moved(t, d, true);
}

vornaDateTime operator-(const vornaDateTime& t, const bpt::time_duration& d) {
  return moved(t, d, false);
}

} // namespace vornaData
