// Number texts of vornaString. Everything here is independent of the process locale (the GUI's
// locale may use a decimal comma): formatting goes through std::to_chars, narrow parsing
// through the C locale's strtod_l/strtol_l, stream parsing through classic-locale streams.

#include "core/vornastring.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <locale>

namespace vornaIo {
namespace {

// A new stream takes the global locale, which may group digits or use a decimal comma; imbue
// replaces it before the first use.
template <class Stream> Stream classicStream() {
  Stream s;
  s.imbue(std::locale::classic());
  return s;
}

// Created on the first call and then shared by all threads; the static's initialisation runs once
// even if several threads arrive together.
locale_t cLocale() {
  static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

std::string formatDouble(double v) {
  // Handled first so that a NaN with its sign bit set also reads "nan", without a minus.
  if (std::isnan(v))
    return "nan";
  int prec = vornaString::fpPrec;
  if (prec < 0)
    prec = 6; // printf's rule for a negative precision
  // %g never needs more than the digits, a sign, a point and a 5-character exponent.
  std::string out(static_cast<std::size_t>(prec) + 16, '\0');
  // general with a precision follows %g: at 6 digits, 1234567.0 gives "1.23457e+06" and 0.5 gives
  // "0.5". The 16 spare characters also cover the leading zeros of small values, such as the 6
  // extra characters in -0.000123457.
  const auto r =
      std::to_chars(out.data(), out.data() + out.size(), v, std::chars_format::general, prec);
  out.resize(static_cast<std::size_t>(r.ptr - out.data()));
  return out;
}

// The buffer holds a 64-bit value even in base 2, sign included. Base 16 gives lower-case digits
// without prefix or padding: 255 becomes "ff".
template <class T> std::string formatInt(T v, int base = 10) {
  char buf[72];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, base);
  return std::string(buf, r.ptr);
}

// Copies char by char, which is enough for the ASCII that the formatters produce; it does not
// decode UTF-8.
std::u16string widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::wstring toWString(const std::u16string& s) { return std::wstring(s.begin(), s.end()); }

vornaString narrowText(std::string&& s) { return vornaString(std::move(s)); }

vornaString wideText(const std::string& s) {
  vornaString r;
  r.wide = widen(s);
  return r;
}

// Formatted extraction of a T from the whole of `text`: leading white space skipped, the
// longest numeric prefix converted, target untouched when only white space remains.
template <class T, class Stream, class Text>
void extract(Stream& stream, const Text& text, T& target) {
  // str() replaces the text but leaves the state flags, so clear() must follow: an earlier read to
  // the end would otherwise make this extraction fail at once.
  stream.str(text);
  stream.clear();
  // Text that starts with something other than a number sets target to 0, unlike blank text. An
  // out-of-range integer sets it to the nearest limit.
  stream >> target;
  // The stream is shared by later conversions on this thread, so neither text nor flags are left
  // behind.
  stream.str(Text());
  stream.clear();
}

// Reads the longest numeric prefix, so "1.5 mm" gives 1.5; text without a number gives 0.
double atofC(const std::string& s) { return strtod_l(s.c_str(), nullptr, cLocale()); }

long long atollC(const std::string& s) { return strtoll_l(s.c_str(), nullptr, 10, cLocale()); }

// atoi with a defined result beyond int's range: the nearest int.
int atoiC(const std::string& s) {
  // Parsed as 64 bits first, so the comparisons see the real value; beyond 64 bits strtoll_l
  // already returns its own limit, which is clamped here too.
  const long long v = atollC(s);
  if (v > INT_MAX)
    return INT_MAX;
  if (v < INT_MIN)
    return INT_MIN;
  return static_cast<int>(v);
}

template <class Text> bool contains(const Text& hay, const char* needle) {
  return hay.find(Text(needle, needle + std::char_traits<char>::length(needle))) != Text::npos;
}

// Returns 1 for true, 0 for false and -1 for neither word. The words match anywhere in the text,
// only in all lower or all upper case, and true wins if both occur.
template <class Text> int wordTest(const Text& text) {
  if (contains(text, "true") || contains(text, "TRUE"))
    return 1;
  if (contains(text, "false") || contains(text, "FALSE"))
    return 0;
  return -1;
}

// Text for the unsigned parsers: the narrow half if it holds text, else the wide half's
// ASCII units.
std::string preferredAscii(const vornaString& s) {
  if (!s.narrow.empty())
    return s.narrow;
  std::string out;
  out.reserve(s.wide.size());
  // The '?' ends the number for the parser, so digits before a non-ASCII unit still count and
  // those after it do not.
  for (char16_t c : s.wide)
    out.push_back(c < 128 ? static_cast<char>(c) : '?');
  return out;
}

// Saturates at both ends: for unsigned short, "-5" gives 0 and "70000" gives 65535. Negative
// values are gone before the cast to unsigned long long, which would make them huge.
template <class U> U toUnsigned(const vornaString& s) {
  const long long v = atollC(preferredAscii(s));
  if (v <= 0)
    return 0;
  if (static_cast<unsigned long long>(v) > std::numeric_limits<U>::max())
    return std::numeric_limits<U>::max();
  return static_cast<U>(v);
}

} // namespace

// Each thread starts with 6 digits; a value set in one thread is not seen by another.
thread_local int vornaString::fpPrec = 6;
thread_local std::ostringstream vornaString::cspHelpStream = classicStream<std::ostringstream>();
thread_local std::wostringstream vornaString::cspHelpWStream = classicStream<std::wostringstream>();
thread_local std::istringstream vornaString::cspHelpIStream = classicStream<std::istringstream>();
thread_local std::wistringstream vornaString::cspHelpIWStream =
    classicStream<std::wistringstream>();

vornaString vornaString::fromNum(const double& v) { return narrowText(formatDouble(v)); }
// Widening to double is exact, but a precision above the float's own shows its rounding: 0.1f at 9
// digits gives "0.100000001".
vornaString vornaString::fromNum(const float& v) {
  return narrowText(formatDouble(static_cast<double>(v)));
}
vornaString vornaString::fromNum(const long& v) { return narrowText(formatInt(v)); }
vornaString vornaString::fromNum(const unsigned long& v) { return narrowText(formatInt(v)); }
vornaString vornaString::fromNum(const int& v) { return narrowText(formatInt(v)); }
vornaString vornaString::fromNum(const unsigned int& v) { return narrowText(formatInt(v)); }
vornaString vornaString::fromNum(const short& v) { return narrowText(formatInt(v)); }
vornaString vornaString::fromNum(const unsigned short& v) { return narrowText(formatInt(v)); }

vornaString vornaString::fromNumW(const double& v) { return wideText(formatDouble(v)); }
vornaString vornaString::fromNumW(const float& v) {
  return wideText(formatDouble(static_cast<double>(v)));
}
vornaString vornaString::fromNumW(const long& v) { return wideText(formatInt(v)); }
vornaString vornaString::fromNumW(const unsigned long& v) { return wideText(formatInt(v)); }
vornaString vornaString::fromNumW(const int& v) { return wideText(formatInt(v)); }
vornaString vornaString::fromNumW(const unsigned int& v) { return wideText(formatInt(v)); }
vornaString vornaString::fromNumW(const short& v) { return wideText(formatInt(v)); }
vornaString vornaString::fromNumW(const unsigned short& v) { return wideText(formatInt(v)); }

vornaString vornaString::getHex(unsigned int v) { return narrowText(formatInt(v, 16)); }
vornaString vornaString::getHex(unsigned short v) {
  return narrowText(formatInt(static_cast<unsigned int>(v), 16));
}
vornaString vornaString::getHexW(unsigned int v) { return wideText(formatInt(v, 16)); }
vornaString vornaString::getHexW(unsigned short v) {
  return wideText(formatInt(static_cast<unsigned int>(v), 16));
}

// NaN stands for no text: both halves empty, or a wide half of white space only. A non-empty
// narrow half without a number gives 0 instead.
double vornaString::toDouble() const {
  if (!narrow.empty())
    return atofC(narrow);
  double target = std::numeric_limits<double>::quiet_NaN();
  if (!wide.empty())
    extract(cspHelpIWStream, toWString(wide), target);
  return target;
}

// The wide half is parsed second into the same target, so it overrides: narrow "1.5" with wide
// "2.5" gives 2.5, while a blank wide half leaves 1.5.
float vornaString::toFloat() const {
  float target = std::numeric_limits<float>::quiet_NaN();
  if (!narrow.empty())
    extract(cspHelpIStream, narrow, target);
  if (!wide.empty())
    extract(cspHelpIWStream, toWString(wide), target);
  return target;
}

long vornaString::toLong() const {
  int target = 0; // `long` texts are 32-bit: out-of-range values become INT_MAX / INT_MIN
  if (!narrow.empty())
    extract(cspHelpIStream, narrow, target);
  if (!wide.empty())
    extract(cspHelpIWStream, toWString(wide), target);
  return target;
}

int vornaString::toInt() const {
  int target = 0;
  if (!narrow.empty())
    target = atoiC(narrow);
  if (!wide.empty())
    extract(cspHelpIWStream, toWString(wide), target);
  return target;
}

short vornaString::toShort() const {
  short target = 0;
  // The narrow half keeps the low 16 bits of the int, so "70000" gives 4464; the wide half's
  // stream extraction gives 32767 for the same text.
  if (!narrow.empty())
    target = static_cast<short>(static_cast<std::uint16_t>(atoiC(narrow) & 0xFFFF));
  if (!wide.empty())
    extract(cspHelpIWStream, toWString(wide), target);
  return target;
}

bool vornaString::toBool() const {
  if (!narrow.empty()) {
    const int word = wordTest(narrow);
    // Without a word the number decides, parsed as a double so that "0.5" is true. Text with
    // neither counts as 0, hence false.
    return word >= 0 ? word == 1 : atofC(narrow) != 0.0;
  }
  if (!wide.empty()) {
    const int word = wordTest(wide);
    if (word >= 0)
      return word == 1;
    // Starts at 0 so that a blank wide half, which extract leaves untouched, reads as false.
    double target = 0.0;
    extract(cspHelpIWStream, toWString(wide), target);
    return target != 0.0;
  }
  return false;
}

unsigned int vornaString::toUInt() const { return toUnsigned<unsigned int>(*this); }
// Limited to 32 bits whatever the width of unsigned long: "5000000000" gives 4294967295.
unsigned long vornaString::toULong() const { return toUnsigned<std::uint32_t>(*this); }
unsigned short vornaString::toUShort() const { return toUnsigned<unsigned short>(*this); }

} // namespace vornaIo
