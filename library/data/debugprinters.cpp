// Debug-stream printers of the library's own records (rectangles, texts, times, sensors, timing
// sets).
#include "data/debugprinters.h"

#include "core/vornadatetime.h"
#include "core/vornadebugmatrix.h"
#include "core/vornastringlist.h"
#include "data/sensorconfig.h"
#include "formats/timingset.h"
#include "stats/polynomials/piecewisepolynomial.h"

#include <iostream>
#include <string>

namespace vornaIo {

// Corners may come in either order and the sign is kept: (10,20) and (4,50) give "vornaRect(
// 10,20,-6,30)", since 4 - 10 is -6 and 50 - 20 is 30.
const vornaDebug& operator<<(const vornaDebug& d, vornaData::vornaRect r) {
  // Extents in 64 bits: corners far apart must not wrap.
  const int64_t width = static_cast<int64_t>(r.x2) - r.x1;
  // Widening one operand is enough, the other follows: from -2000000000 to 2000000000 is
  // 4000000000, beyond 32 bits.
  const int64_t height = static_cast<int64_t>(r.y2) - r.y1;
  const std::string text = "vornaRect( " + std::to_string(r.x1) + "," + std::to_string(r.y1) + "," +
                           std::to_string(width) + "," + std::to_string(height) + ")";
  return d << text.c_str();
}

// Writes past d, which is returned untouched so that a chain of insertions can go on. A set
// without conditions prints the heading alone.
const vornaDebug& operator<<(const vornaDebug& d, vornaFileTypes::vornaTimingSet set) {
  std::cerr << "timingset = "
            << "\n"
            << std::flush;
  // Bound by reference: copying a segment would also clone the result records it owns.
  for (const auto& [name, segments] : set.conditions) {
    std::cerr << "\n" << name << ":\n\n";
    for (const vornaData::vornaNamedIntervalF& s : segments) {
      // Only the code and the two times appear; the duration and the attached result records are
      // left out.
      const vornaString line = vornaString("[ ") + vornaString::fromNum(s.conditionCode) + " : " +
                               vornaString::fromNum(s.start) + " " + vornaString::fromNum(s.end) +
                               "  " + " ]";
      std::cerr << line.narrow << "\n" << std::flush;
    }
    std::cerr << "\n";
  }
  std::cerr.flush();
  return d;
}

// An empty list prints "()"; the separator goes before every item but the first, so none trails.
const vornaDebug& operator<<(const vornaDebug& d, std::vector<vornaString> list) {
  // The narrow form of the joined wide text: the low byte of every wide unit, the narrow
  // bytes as they are.
  std::string text = "(";
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0)
      text += ", ";
    // The half is chosen per item, so one list can mix both. Keeping the low byte turns unit
    // 0x00E4 into byte 0xE4 and 0x20AC into 0xAC: units above 0xFF lose their high byte.
    const vornaString& s = list[i];
    if (s.wide.empty())
      text += s.narrow;
    else
      for (char16_t unit : s.wide)
        text += static_cast<char>(unit & 0xFF);
  }
  text += ")";
  return d << text.c_str();
}

// Five past nine and three seconds on 7 March 2024 prints as "9:5:3   7.3.2024".
const vornaDebug& operator<<(const vornaDebug& d, vornaData::vornaDateTime t) {
  const std::string text = std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" +
                           std::to_string(t.second) + "   " + std::to_string(t.day) + "." +
                           std::to_string(t.month) + "." + std::to_string(t.year);
  return d << text.c_str();
}

// Bypasses d as the timing set printer does; endl flushes after each labelled value.
const vornaDebug& operator<<(const vornaDebug& d, const vornaData::vornaPiecewisePolynomial& pp) {
  std::cerr << "Piecewise polynomial:  " << std::endl;
  std::cerr << "form: " << pp.form << std::endl;
  std::cerr << "coefs: " << pp.coefs << std::endl;
  std::cerr << "breaks: " << pp.breaks << std::endl;
  std::cerr << "dim: " << pp.dim << std::endl;
  std::cerr << "order: " << pp.order << std::endl;
  std::cerr << "pieces: " << pp.pieces << std::endl;
  std::cerr.flush();
  return d;
}

// SensorInRawFile, NotInRawFileIndices, the sensor counts, SensorRadius and NumberTexts are not
// printed.
const vornaDebug& operator<<(const vornaDebug& d, vornaData::vornaSensorConfig c) {
  d << "Sensor configuration (" << c.SourceFilePath << "):  " << vornaEndl;
  // The cast prints the format as its number: 0 for the electrode file, 1 for the text file.
  d << "SourceFileFormat = " << static_cast<int>(c.SourceFileFormat) << vornaEndl;
  d << "SensorNames = " << c.SensorNames << vornaEndl;
  d << "SensorTypes = " << c.SensorTypes << vornaEndl;
  d << "SensorOccular = " << c.SensorOccular << vornaEndl;
  d << "SensorRefWeight = " << c.SensorRefWeight << vornaEndl;
  d << "SensorPosSpher = " << c.SensorPosSpher << vornaEndl;
  d << "SensorPosCart = " << c.SensorPosCart << vornaEndl;
  d << "SensorTypesNotInRawFile = " << c.SensorTypesNotInRawFile << vornaEndl;
  d << "SensorNamesNotInRawFile = " << c.SensorNamesNotInRawFile << vornaEndl;
  d << "SensorRefWeightNotInRawFile = " << c.SensorRefWeightNotInRawFile << vornaEndl;
  d << "SensorOccularNotInRawFile = " << c.SensorOccularNotInRawFile << vornaEndl;
  d << "SensorPosSpherNotInRawFile = " << c.SensorPosSpherNotInRawFile << vornaEndl;
  d << "SensorPosCartNotInRawFile = " << c.SensorPosCartNotInRawFile << vornaEndl;
  // The indices count from 0 among the in-raw-file sensors, so 0 is a real sensor and -1 means
  // none.
  d << "LVEOG_B_Index = " << c.LVEOG_B_Index << vornaEndl;
  d << "LVEOG_T_Index = " << c.LVEOG_T_Index << vornaEndl;
  d << "RVEOG_B_Index = " << c.RVEOG_B_Index << vornaEndl;
  d << "RVEOG_T_Index = " << c.RVEOG_T_Index << vornaEndl;
  d << "HEOG_R_Index = " << c.HEOG_R_Index << vornaEndl;
  d << "HEOG_L_Index = " << c.HEOG_L_Index << vornaEndl;
  d << "REOG_RT_Index = " << c.REOG_RT_Index << vornaEndl;
  d << "REOG_RB_Index = " << c.REOG_RB_Index << vornaEndl;
  d << "REOG_LT_Index = " << c.REOG_LT_Index << vornaEndl;
  d << "REOG_LB_Index = " << c.REOG_LB_Index << vornaEndl;
  d << "REOG_Ref_Index = " << c.REOG_Ref_Index << vornaEndl;
  return d;
}

} // namespace vornaIo
