#pragma once
// The library's diagnostics channel. Every operator<< turns its operand into text and hands it
// at once, as one piece, to the process-wide debug output (standard error unless switched; see
// vornaSys::setDebugSink). The stream adds no separators or line ends of its own. The printers
// of standard vectors of numbers write to standard error instead.

#include "core/vornastring.h"
#include "vorna_export.h"

#include <vector>

namespace vornaIo {

enum vornaManipulator { vornaEndl = 0, vornaNoEndl = 1 };

class VORNA_EXPORT vornaDebug {
public:
  vornaDebug() = default;
  // Accepted for compatibility; writes nothing.
  vornaDebug(const char* format, ...);

  vornaDebug space() const { return *this; }
  vornaDebug nospace() const { return *this; }
};

VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, char c);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, unsigned char c);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, bool b);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, short v);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, unsigned short v);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, int v);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, unsigned int v);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, long v);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, unsigned long v);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, unsigned long long v);
// "%+1.4f": sign always shown, four decimals.
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, double v);
// As double: the float printers of matrices rely on it.
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, float v);
// "%Lf".
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, long double v);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const char* text);
// The narrow text of s.w2c().
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const vornaString& s);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, vornaManipulator m);

// To standard error.
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const std::vector<double>& v);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const std::vector<int>& v);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const std::vector<long>& v);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const std::vector<char>& v);
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, const std::vector<short>& v);

} // namespace vornaIo
