#pragma once
// A calendar date and time of day in millisecond fields, and beside them the same instant as a
// microsecond time point (`timeStamp`): Julian day number x 86,400,000,000 + microseconds since
// midnight. setDate, setTime, fromPosixTime, the QDateTime constructor and the arithmetic
// operators keep the two in step; a field written directly does not update the stamp.
// Comparisons look at the fields only, secsTo/msecsTo and the posix accessors at the stamp only.
//
// Dates are checked in the order day 1..31, month 1..12, year 1400..9999, day within the month,
// and refused with the date library's exceptions (all std::out_of_range):
// "Day of month value is out of range 1..31", "Month number is out of range 1..12",
// "Year is out of valid range: 1400..9999", "Day of month is not valid for year".

#include "vorna_export.h"

#include <QtCore/QDateTime>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <cstdint>

namespace vornaData {

class VORNA_EXPORT vornaDateTime {
public:
  int32_t year = 0;
  int32_t month = 1;
  int32_t day = 1;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t msec = 0;
  // Not-a-date-time until a setter or constructor computes it.
  boost::posix_time::ptime timeStamp;

  vornaDateTime() = default;
  // Fields from the Qt value's date and time; an invalid Qt value is refused (its day reads 0).
  vornaDateTime(const QDateTime& dt);

  // Both store their fields before the date check, so a refused date leaves the new fields and
  // the old stamp. setTime checks the stored date: on a default value it raises the year error.
  void setDate(int year, int month, int day);
  void setTime(int hour, int minute, int second, int msec);

  boost::posix_time::ptime posixDateTime() const;
  // Microseconds since midnight of the stamp; a special stamp gives the special duration.
  boost::posix_time::time_duration posixTime() const;
  // A special stamp gives the special date of the same kind.
  boost::gregorian::date posixDate() const;
  // Microseconds below a millisecond are dropped; a special time point raises the year error.
  static vornaDateTime fromPosixTime(boost::posix_time::ptime t);

  // Components of the stamp difference other - this, not totals: secsTo is its seconds part
  // (-59..59), msecsTo its milliseconds part (-999..999), both truncated toward zero.
  int32_t secsTo(const vornaDateTime& other) const;
  int32_t msecsTo(const vornaDateTime& other) const;

  // Built from the fields; out-of-range fields give Qt's invalid values. Local time.
  QDateTime toQDateTime() const;
  QDate qDate() const;
  QTime qTime() const;
};

// Field by field, year first; timeStamp takes no part.
VORNA_EXPORT bool operator<(const vornaDateTime& a, const vornaDateTime& b);
VORNA_EXPORT bool operator<=(const vornaDateTime& a, const vornaDateTime& b);
VORNA_EXPORT bool operator>(const vornaDateTime& a, const vornaDateTime& b);
VORNA_EXPORT bool operator>=(const vornaDateTime& a, const vornaDateTime& b);
VORNA_EXPORT bool operator==(const vornaDateTime& a, const vornaDateTime& b);
VORNA_EXPORT bool operator!=(const vornaDateTime& a, const vornaDateTime& b);

// The value moved by a duration, fields and stamp. A stamp that is or becomes special, or that
// leaves the years 1400..9999, raises the year error (so a default value cannot be moved).
VORNA_EXPORT vornaDateTime operator+(const vornaDateTime& t,
                                     const boost::posix_time::time_duration& d);
VORNA_EXPORT vornaDateTime operator-(const vornaDateTime& t,
                                     const boost::posix_time::time_duration& d);

} // namespace vornaData
