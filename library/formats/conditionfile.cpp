// Writer and reader of condition files.
#include "formats/conditionfile.h"

#include "core/vornafatal.h"
#include "core/vornafile.h"
#include "system/debugoutput.h"

#include <QtCore/QFileInfo>

#include <algorithm>
#include <string>

namespace vornaFileTypes {

// Success is cleared first and set only after the commit, so each early return reports failure by
// itself.
void WriteConditionFile(bool* success, vornaIo::vornaString path, std::vector<vornaTriggerBit> bits,
                        std::vector<int32_t> values) {
  *success = false;
  vornaIo::vornaFile file(path);
  if (!file.openReplacing(true)) {
    vornaSys::debugOutput("Failed to write condition file!");
    return;
  }
  file << std::to_string(bits.size()) << "\t1\n";
  for (const vornaTriggerBit& b : bits)
    file << b.name << "\t";
  // ReadConditionFile takes the first count for both lists, so bits and values need equal lengths
  // for a file to read back completely.
  file << "\n" << std::to_string(values.size()) << "\t1\n";
  for (int32_t v : values)
    file << std::to_string(int64_t{v} + 1) << "\t"; // 64-bit: the largest value must not wrap
  // Committing flushes the last buffered bytes: a full disk shows only then, and the old file
  // stays.
  const bool failed = !file.commit();
  if (failed) {
    vornaSys::debugOutput("Failed to write condition file!");
    return;
  }
  *success = true;
}

bool ReadConditionFile(std::vector<vornaTriggerBit>* bits, std::vector<int32_t>* values,
                       int32_t* distinctCount, vornaIo::vornaStringList* names,
                       vornaIo::vornaString path) {
  const vornaIo::vornaString narrowPath(path.narrow);
  vornaIo::vornaFile file(narrowPath);
  const auto failed = [&]() {
    vornaSys::debugOutput("Failed to read condition file:");
    vornaSys::debugOutput(path.narrow);
    return false;
  };
  if (!file.openTextFile(std::ios_base::in))
    return failed();
  int count = 0, one = 0;
  file >> count >> one;
  // Every item takes at least two bytes (digit and separator): a larger count is not a count.
  const int64_t size = QFileInfo(QString::fromStdString(path.narrow)).size();
  // Checked before the loops because count bounds both of them and the memory they fill: in a
  // 10-byte file a count of 6 is refused, 5 passes on to the reading.
  if (file.fail() || count < 0 || int64_t{count} > size / 2)
    return failed();
  std::vector<vornaTriggerBit> readBits;
  vornaIo::vornaStringList readNames;
  for (int i = 0; i < count; ++i) {
    int code = 0;
    file >> code;
    const vornaIo::vornaString name(std::to_string(code));
    readBits.emplace_back(vornaData::vornaDateTime(), name);
    // Duplicates are dropped here but kept in readBits: codes 5, 7, 5 give three trigger bits, the
    // names 5 and 7 in order of first appearance, and a distinct count of 2.
    if (std::none_of(readNames.begin(), readNames.end(),
                     [&](const vornaIo::vornaString& s) { return s.narrow == name.narrow; }))
      readNames.push_back(name);
  }
  int valueCount = 0;
  file >> valueCount >> one;
  std::vector<int32_t> readValues;
  for (int i = 0; i < count; ++i) {
    int v = 0;
    file >> v;
    // Kept with the writer's increment: a value written from 0 comes back as 1, so a caller
    // wanting the original subtracts 1.
    readValues.push_back(v);
  }
  // One test covers both loops. The results are still in locals here, which is what leaves the
  // caller's outputs untouched on failure.
  if (file.fail())
    return failed();
  file.close();
  *bits = std::move(readBits);
  *values = std::move(readValues);
  *names = std::move(readNames);
  *distinctCount = static_cast<int32_t>(names->size());
  return true;
}

} // namespace vornaFileTypes
