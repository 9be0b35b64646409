#include "analysis/recordedsensors.h"

#include "data/sensorconfig.h"

#include <algorithm>
#include <cstdint>

namespace QVornaDataProcessing {

void keepRecordedSensors(vornaData::vornaSensorConfig& config, std::vector<int> kept) {
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  const auto isKept = [&](int k) { return std::binary_search(kept.begin(), kept.end(), k); };
  const auto shrink = [&](auto& list) {
    for (int k = static_cast<int>(list.size()) - 1; k >= 0; --k)
      if (!isKept(k))
        list.erase(list.begin() + k);
  };
  // The new position of each recorded sensor, -1 for a dropped one.
  const int recorded = static_cast<int>(config.SensorNames.size());
  std::vector<int> moved(static_cast<std::size_t>(std::max(recorded, 0)), -1);
  for (int k = 0, next = 0; k < recorded; ++k)
    if (isKept(k))
      moved[static_cast<std::size_t>(k)] = next++;

  // The flags: the k-th flag other than "No" is recorded sensor k's row.
  vornaIo::vornaStringList flags;
  std::vector<int32_t> absentRows;
  int present = 0;
  for (const vornaIo::vornaString& flag : config.SensorInRawFile) {
    if (flag.narrow == "No") {
      absentRows.push_back(static_cast<int32_t>(flags.size()));
      flags.push_back(flag);
    } else if (isKept(present++)) {
      flags.push_back(flag);
    }
  }
  config.SensorInRawFile = flags;
  if (absentRows.size() == config.NotInRawFileIndices.size())
    config.NotInRawFileIndices = absentRows;

  shrink(config.SensorNames);
  shrink(config.SensorTypes);
  shrink(config.SensorOccular);
  shrink(config.SensorRefWeight);
  const auto rows = [&](const arma::Mat<double>& m) {
    std::vector<arma::uword> index;
    for (int k : kept)
      if (k >= 0 && static_cast<arma::uword>(k) < m.n_rows)
        index.push_back(static_cast<arma::uword>(k));
    return arma::Mat<double>(m.rows(arma::uvec(index)));
  };
  config.SensorPosSpher = rows(config.SensorPosSpher);
  config.SensorPosCart = rows(config.SensorPosCart);
  for (int32_t* index :
       {&config.LVEOG_B_Index, &config.LVEOG_T_Index, &config.RVEOG_B_Index, &config.RVEOG_T_Index,
        &config.HEOG_R_Index, &config.HEOG_L_Index, &config.REOG_RT_Index, &config.REOG_RB_Index,
        &config.REOG_LT_Index, &config.REOG_LB_Index, &config.REOG_Ref_Index})
    *index = *index >= 0 && *index < recorded ? moved[static_cast<std::size_t>(*index)] : -1;
  config.NSensors = static_cast<int32_t>(config.SensorNames.size());
}

} // namespace QVornaDataProcessing
