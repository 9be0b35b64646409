#pragma once
// Debug-stream printers of the library's own records. The timing set, the piecewise polynomial
// and the reference weights inside a sensor configuration go to standard error; everything else
// to the debug output.

#include "core/vornadebug.h"
#include "core/vornastring.h"
#include "vorna_export.h"

#include <cstdint>
#include <vector>

namespace vornaData {

class vornaDateTime;
struct vornaPiecewisePolynomial;
class vornaSensorConfig;

// Two opposite corners; nothing keeps x1 <= x2 or y1 <= y2.
struct vornaRect {
  int32_t x1 = 0;
  int32_t y1 = 0;
  int32_t x2 = 0;
  int32_t y2 = 0;
};

} // namespace vornaData

namespace vornaFileTypes {
class vornaTimingSet;
} // namespace vornaFileTypes

namespace vornaIo {

// "vornaRect( x1,y1,width,height)" with width x2 - x1 and height y2 - y1, one piece.
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, vornaData::vornaRect r);
// "timingset = " and, per condition in name order, its name and one "[ code : start end   ]"
// line per segment (the library's number texts), to standard error.
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, vornaFileTypes::vornaTimingSet set);
// "(a, b, c)", one piece; each text's wide half when it has one, else its narrow half.
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, std::vector<vornaString> list);
// "h:m:s   d.m.y" without zero padding, one piece; milliseconds are not shown.
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, vornaData::vornaDateTime t);
// Form, coefficients, breaks, dim, order and pieces, to standard error.
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d,
                                          const vornaData::vornaPiecewisePolynomial& pp);
// Every list, matrix and ocular index, one labelled line each.
VORNA_EXPORT const vornaDebug& operator<<(const vornaDebug& d, vornaData::vornaSensorConfig c);

} // namespace vornaIo
