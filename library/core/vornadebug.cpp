// The debug stream's operators: each turns its operand into text for the debug output.
#include "core/vornadebug.h"

#include "system/debugoutput.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace vornaIo {
namespace {

// The scalar and text operators end here, directly or through another operator. Each composes its
// whole text first, so a value reaches the debug output in a single call.
const vornaDebug& put(const vornaDebug& d, std::string_view piece) {
  vornaSys::debugOutput(piece);
  return d;
}

// to_chars writes no terminating NUL, so the length comes from the returned end pointer. The
// longest 64-bit value takes 20 characters, so the conversion cannot run out of room.
template <class T> std::string intText(T v) {
  char buf[32];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// Fixed notation with `decimals` digits, in the classic locale whatever the process locale is.
template <class T> std::string fixedText(T v, int decimals) {
  // Room for the largest finite value: a double with 4 decimals gets 308 + 4 + 8 = 320 characters,
  // and its longest text is a sign, 309 digits, a point and 4 decimals, 315 in all.
  std::string out(std::numeric_limits<T>::max_exponent10 + decimals + 8, '\0');
  const auto r =
      std::to_chars(out.data(), out.data() + out.size(), v, std::chars_format::fixed, decimals);
  // Cuts the unused NUL tail, which would otherwise be sent as part of the piece.
  out.resize(static_cast<std::size_t>(r.ptr - out.data()));
  return out;
}

// "%g": six significant digits.
std::string gText(double v) {
  // The sign bit alone picks the spelling of a NaN, whatever form to_chars would give it.
  if (std::isnan(v))
    return std::signbit(v) ? "-nan" : "nan";
  // 1234567 gives "1.23457e+06" and 0.5 gives "0.5", without trailing zeros.
  char buf[32];
  return std::string(buf,
                     std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6).ptr);
}

// The vector printers write piece by piece to standard error, as formatted writes.
void err(std::string_view piece) { std::fwrite(piece.data(), 1, piece.size(), stderr); }

void errFlush() { std::fflush(stderr); }

} // namespace

vornaDebug::vornaDebug(const char*, ...) {}

const vornaDebug& operator<<(const vornaDebug& d, char c) {
  return put(d, std::string_view(&c, 1));
}
// Goes out as a raw byte, not as a number: 65 comes out as "A".
const vornaDebug& operator<<(const vornaDebug& d, unsigned char c) {
  const char ch = static_cast<char>(c);
  return put(d, std::string_view(&ch, 1));
}
const vornaDebug& operator<<(const vornaDebug& d, bool b) { return put(d, b ? "true" : "false"); }
const vornaDebug& operator<<(const vornaDebug& d, short v) { return put(d, intText(v)); }
const vornaDebug& operator<<(const vornaDebug& d, unsigned short v) { return put(d, intText(v)); }
const vornaDebug& operator<<(const vornaDebug& d, int v) { return put(d, intText(v)); }
const vornaDebug& operator<<(const vornaDebug& d, unsigned int v) { return put(d, intText(v)); }
const vornaDebug& operator<<(const vornaDebug& d, long v) { return put(d, intText(v)); }
const vornaDebug& operator<<(const vornaDebug& d, unsigned long v) { return put(d, intText(v)); }
const vornaDebug& operator<<(const vornaDebug& d, unsigned long long v) {
  return put(d, intText(v));
}

// to_chars writes a minus sign but never a plus, so the plus is added here: 1.5 gives "+1.5000". A
// tiny negative value keeps its sign, so -0.00001 gives "-0.0000".
const vornaDebug& operator<<(const vornaDebug& d, double v) {
  std::string text = fixedText(v, 4);
  if (text.empty() || text[0] != '-')
    text.insert(text.begin(), '+');
  return put(d, text);
}

const vornaDebug& operator<<(const vornaDebug& d, float v) { return d << static_cast<double>(v); }

// No plus sign is added, unlike for double: 1.5 gives "1.500000".
const vornaDebug& operator<<(const vornaDebug& d, long double v) { return put(d, fixedText(v, 6)); }

// A string_view must not be built from a null pointer, so null is replaced by a visible text.
const vornaDebug& operator<<(const vornaDebug& d, const char* text) {
  return put(d, text ? std::string_view(text) : std::string_view("(null)"));
}

const vornaDebug& operator<<(const vornaDebug& d, const vornaString& s) {
  const vornaString n = s.w2c();
  // The piece is a NUL-terminated text: it ends at the first NUL byte.
  return put(d, std::string_view(n.narrow.c_str()));
}

const vornaDebug& operator<<(const vornaDebug& d, vornaManipulator m) {
  if (m == vornaEndl)
    return put(d, "\n");
  // Still makes a call to the debug output, with a piece of length zero.
  if (m == vornaNoEndl)
    return put(d, "");
  return d;
}

const vornaDebug& operator<<(const vornaDebug& d, const std::vector<double>& v) {
  err("std::vector<double> (");
  if (v.empty()) {
    err(")");
    errFlush();
    return d;
  }
  // The separator goes before an element, so the list never ends in a comma.
  auto element = [&](std::size_t i, bool separator) {
    if (separator)
      err(", ");
    err(gText(v[i]) + " ");
  };
  const std::size_t n = v.size();
  if (n <= 30) {
    for (std::size_t i = 0; i < n; ++i)
      element(i, i > 0);
  } else {
    // With 31 elements, indices 0-5 and 25-30 are written. More than 30 elements means that n - 6
    // cannot wrap and the two runs cannot overlap.
    for (std::size_t i = 0; i < 6; ++i)
      element(i, i > 0);
    err(",    ...   ");
    for (std::size_t i = n - 6; i < n; ++i)
      element(i, true);
  }
  err(")");
  err("\n ");
  errFlush();
  return d;
}

const vornaDebug& operator<<(const vornaDebug& d, const std::vector<int>& v) {
  if (v.empty()) {
    err("std::vector<int> (empty) ");
    err("  ");
    errFlush();
    return d;
  }
  const std::size_t n = v.size();
  err("std::vector<int>[ " + intText(n) + " ]= ( ");
  // The first element is written apart because the lambda starts with a comma. The early return
  // for an empty vector makes v[0] valid here.
  err(intText(v[0]) + " ");
  auto element = [&](std::size_t i) { err(", "), err(intText(v[i]) + " "); };
  if (n > 50) {
    for (std::size_t i = 1; i <= 5; ++i)
      element(i);
    err("   ...   ");
    err("  ");
    for (std::size_t i = n - 6; i < n; ++i)
      element(i);
    err(" )");
    err("\n");
  } else {
    for (std::size_t i = 1; i < n; ++i) {
      element(i);
      // This branch holds at most 50 elements, so the break comes at most once, after index 30,
      // the 31st element.
      if (i % 30 == 0)
        err("\n");
    }
    err(" ) ");
    err("\n");
  }
  errFlush();
  return d;
}

namespace {

// Writes every element, however many there are. The label must bring its own opening parenthesis,
// as only the closing one is written here. `text` receives the index, not the value, so a caller
// can treat the first element differently.
template <class T, class Text>
void printPlain(const std::vector<T>& v, const char* label, Text text, const char* separator) {
  err(label);
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i > 0)
      err(separator);
    err(text(i));
  }
  err(")");
  err("\n ");
  errFlush();
}

} // namespace

const vornaDebug& operator<<(const vornaDebug& d, const std::vector<long>& v) {
  printPlain(
      v, "std::vector<double> (", [&](std::size_t i) { return intText(v[i]) + " "; }, ", ");
  return d;
}

const vornaDebug& operator<<(const vornaDebug& d, const std::vector<char>& v) {
  printPlain(
      v, "std::vector<char> ( ",
      [&](std::size_t i) {
        // Going through signed char gives the same number whether plain char is signed or not:
        // byte 0xFF prints -1, and 'A' prints 65.
        return intText(static_cast<int>(static_cast<signed char>(v[i]))) + " ";
      },
      ",  ");
  return d;
}

const vornaDebug& operator<<(const vornaDebug& d, const std::vector<short>& v) {
  // The first element is followed by two spaces, the later ones by one.
  printPlain(
      v, "std::vector<short> (  ",
      [&](std::size_t i) { return vornaString::fromNum(v[i]).narrow + (i == 0 ? "  " : " "); },
      ",  ");
  return d;
}

} // namespace vornaIo
