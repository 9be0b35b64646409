#pragma once
// Narrowing a sensor configuration to the channels that were loaded or kept, with every list of
// the configuration in step: the raw-file flags hold one entry per sensor row of the file, in file
// order, so the flag of a dropped sensor is its own row's, not the one at its position among the
// recorded sensors. A configuration narrowed otherwise no longer saves ("the sensor lists do not
// match InRawFile").

#include <vector>

namespace vornaData {
class vornaSensorConfig;
}

namespace QVornaDataProcessing {

// Keeps the recorded sensors at the positions `kept` (among the recorded sensors, any order,
// repeats and positions outside ignored) and drops the others: their entries of the per-sensor
// lists, their rows of the positions, their raw-file flags; the rows of the sensors not in the
// recording are renumbered, the ocular indices follow their sensors (-1 for a dropped one).
void keepRecordedSensors(vornaData::vornaSensorConfig& config, std::vector<int> kept);

// Keeps the recorded sensors at the positions `order` (among the recorded sensors; repeats after
// the first and positions outside ignored) in that order, as the rows of data they describe
// come: every per-sensor list, position row and raw-file flag moves with its sensor, the ocular
// indices follow theirs (-1 for a dropped one).
void keepRecordedSensorsInOrder(vornaData::vornaSensorConfig& config, std::vector<int> order);

} // namespace QVornaDataProcessing
