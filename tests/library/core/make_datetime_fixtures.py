#!/usr/bin/python3
"""Writes datetime_fixtures.inc: reference values for vornadatetime_test.cpp from Python's
datetime module (proleptic Gregorian calendar, exact integer arithmetic).

Run with Debian's interpreter from this folder:  /usr/bin/python3 make_datetime_fixtures.py
"""

import datetime
import random

# Julian day number of the proleptic Gregorian ordinal 1 (0001-01-01).
JDN_OF_ORDINAL_1 = 1721425
US_PER_DAY = 86_400_000_000

DAY_RANGE = "Day of month value is out of range 1..31"
MONTH_RANGE = "Month number is out of range 1..12"
YEAR_RANGE = "Year is out of valid range: 1400..9999"
DAY_IN_MONTH = "Day of month is not valid for year"


def check(y, m, d):
    """(error text or None, Julian day number or -1), checks in the library's order."""
    if not 1 <= d <= 31:
        return DAY_RANGE, -1
    if not 1 <= m <= 12:
        return MONTH_RANGE, -1
    if not 1400 <= y <= 9999:
        return YEAR_RANGE, -1
    try:
        date = datetime.date(y, m, d)
    except ValueError:
        return DAY_IN_MONTH, -1
    return None, date.toordinal() + JDN_OF_ORDINAL_1


def c_div(a, b):
    """Integer division truncated toward zero, as in C++."""
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


def c_mod(a, b):
    return a - b * c_div(a, b)


def stamp(dt):
    jdn = dt.date().toordinal() + JDN_OF_ORDINAL_1
    tod = ((dt.hour * 60 + dt.minute) * 60 + dt.second) * 1_000_000 + dt.microsecond
    return jdn * US_PER_DAY + tod


def cstr(text):
    return "nullptr" if text is None else '"%s"' % text


def fields(dt):
    return "%d, %d, %d, %d, %d, %d, %d" % (dt.year, dt.month, dt.day, dt.hour, dt.minute,
                                           dt.second, dt.microsecond // 1000)


def main():
    rng = random.Random(20240301)

    dates = [
        (2000, 1, 1), (1970, 1, 1), (2024, 2, 29), (2023, 2, 29), (1900, 2, 29), (2000, 2, 29),
        (2100, 2, 29), (1600, 2, 29), (1400, 1, 1), (9999, 12, 31), (1399, 12, 31),
        (10000, 1, 1), (2024, 13, 1), (2024, 0, 5), (2024, 1, 0), (2024, 1, 32), (2024, 4, 31),
        (2024, 6, 30), (2024, 11, 31), (2024, 12, 31), (1582, 10, 10), (1858, 11, 17),
        (2024, 1, -1), (2024, -1, 1), (-1, 1, 1), (0, 1, 1),
        # Values that a 16-bit reading would wrap onto valid ones.
        (2024, 1, 65537), (2024, 65537, 1), (65536 + 2024, 1, 1),
        # The order of the checks: the first failing one names the error.
        (1399, 13, 32), (1399, 13, 1), (1399, 2, 30), (2023, 2, 30),
    ]
    for _ in range(16):
        ordinal = rng.randint(datetime.date(1400, 1, 1).toordinal(),
                              datetime.date(9999, 12, 31).toordinal())
        d = datetime.date.fromordinal(ordinal)
        dates.append((d.year, d.month, d.day))

    moves = [
        # start, duration in microseconds
        (datetime.datetime(2024, 3, 1, 23, 59, 59, 999000), 1000),
        (datetime.datetime(2024, 3, 1, 0, 0, 0, 0), -1000),
        (datetime.datetime(2024, 2, 28, 12, 0, 0, 0), 86_400_000_000),
        (datetime.datetime(2023, 2, 28, 12, 0, 0, 0), 86_400_000_000),
        (datetime.datetime(1999, 12, 31, 23, 59, 59, 500000), 500_000),
        (datetime.datetime(2024, 3, 1, 10, 0, 0, 0), 999),
        (datetime.datetime(2024, 3, 1, 10, 0, 0, 0), -999),
        (datetime.datetime(2024, 3, 1, 10, 0, 0, 250000), 123_456_789_012),
        (datetime.datetime(2024, 3, 1, 10, 0, 0, 250000), -123_456_789_012),
        (datetime.datetime(1400, 1, 1, 0, 0, 0, 0), 0),
        (datetime.datetime(1400, 1, 1, 0, 0, 0, 0), -1),
        (datetime.datetime(9999, 12, 31, 23, 59, 59, 999000), 999),
        (datetime.datetime(9999, 12, 31, 23, 59, 59, 999000), 1000),
    ]
    for _ in range(6):
        start = datetime.datetime(rng.randint(1500, 9900), rng.randint(1, 12), rng.randint(1, 28),
                                  rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59),
                                  rng.randint(0, 999) * 1000)
        moves.append((start, rng.randint(-10**15, 10**15)))

    pairs = [
        (datetime.datetime(2024, 3, 1, 10, 0, 0, 0), datetime.datetime(2024, 3, 1, 10, 1, 5, 250000)),
        (datetime.datetime(2024, 3, 1, 10, 1, 5, 250000), datetime.datetime(2024, 3, 1, 10, 0, 0, 0)),
        (datetime.datetime(2024, 3, 1, 10, 0, 0, 0), datetime.datetime(2024, 3, 1, 10, 0, 0, 0)),
        (datetime.datetime(2024, 3, 1, 10, 0, 0, 999000), datetime.datetime(2024, 3, 1, 10, 0, 1, 0)),
        (datetime.datetime(2023, 12, 31, 23, 59, 59, 0), datetime.datetime(2024, 1, 1, 0, 0, 0, 1000)),
        (datetime.datetime(1400, 1, 1, 0, 0, 0, 0), datetime.datetime(9999, 12, 31, 23, 59, 59, 999000)),
        (datetime.datetime(9999, 12, 31, 23, 59, 59, 999000), datetime.datetime(1400, 1, 1, 0, 0, 0, 0)),
    ]
    for _ in range(4):
        a = datetime.datetime(2024, 1, 1) + datetime.timedelta(milliseconds=rng.randint(0, 10**11))
        b = datetime.datetime(2024, 1, 1) + datetime.timedelta(milliseconds=rng.randint(0, 10**11))
        pairs.append((a, b))

    out = ["// Written by make_datetime_fixtures.py from Python's datetime module; do not edit.", ""]

    out.append("// year, month, day; the error text or nullptr; the Julian day number or -1.")
    out.append("const DateCheckCase kDateChecks[] = {")
    for y, m, d in dates:
        err, jdn = check(y, m, d)
        out.append("    {%d, %d, %d, %s, %d}," % (y, m, d, cstr(err), jdn))
    out.append("};")
    out.append("")

    out.append("// Start fields, duration (us); moved fields, their stamp (us), or the error text.")
    out.append("const MoveCase kMoves[] = {")
    for start, us in moves:
        try:
            moved = start + datetime.timedelta(microseconds=us)
            err = None if 1400 <= moved.year <= 9999 else YEAR_RANGE
        except OverflowError:  # past Python's year 9999
            err = YEAR_RANGE
        if err is None:
            # The moved value keeps whole milliseconds only.
            kept = moved.replace(microsecond=moved.microsecond // 1000 * 1000)
            out.append("    {{%s}, %dLL, {%s}, %dLL, nullptr}," % (fields(start), us, fields(kept),
                                                                  stamp(kept)))
        else:
            out.append("    {{%s}, %dLL, {0, 0, 0, 0, 0, 0, 0}, 0LL, %s}," % (fields(start), us,
                                                                              cstr(err)))
    out.append("};")
    out.append("")

    out.append("// from, to; stamp of from (us); secsTo and msecsTo components of to - from.")
    out.append("const DifferenceCase kDifferences[] = {")
    for a, b in pairs:
        diff = stamp(b) - stamp(a)
        secs = c_mod(c_div(diff, 1_000_000), 60)
        msecs = c_div(c_mod(diff, 1_000_000), 1000)
        out.append("    {{%s}, {%s}, %dLL, %d, %d}," % (fields(a), fields(b), stamp(a), secs, msecs))
    out.append("};")

    with open("datetime_fixtures.inc", "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
