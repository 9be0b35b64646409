/*
 * Cuts a sensor configuration down to chosen sensors and can then put them in a requested order. A
 * sensor's position is the shared key: names, types, weights, position rows, raw-file flags and
 * ocular indices have to move by one mapping, or they would describe different sensors. The
 * ordering function first calls the narrowing one, which leaves the survivors in ascending order,
 * so its own mapping counts positions among the survivors.
 */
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
    // Erasing from the back keeps the positions still to be tested valid; from the front, each
    // erase would shift later entries.
    for (int k = static_cast<int>(list.size()) - 1; k >= 0; --k)
      if (!isKept(k))
        list.erase(list.begin() + k);
  };
  // The new position of each recorded sensor, -1 for a dropped one.
  const int recorded = static_cast<int>(config.SensorNames.size());
  // Built before the lists shrink, since the ocular indices hold old positions: keeping 0 and 2 of
  // four sensors gives 0, -1, 1, -1.
  std::vector<int> moved(static_cast<std::size_t>(std::max(recorded, 0)), -1);
  for (int k = 0, next = 0; k < recorded; ++k)
    if (isKept(k))
      moved[static_cast<std::size_t>(k)] = next++;

  // The flags: the k-th flag other than "No" is recorded sensor k's row.
  vornaIo::vornaStringList flags;
  std::vector<int32_t> absentRows;
  int present = 0;
  // The counter advances for dropped sensors too, but not for "No" rows. Flags A, No, B, C with 0
  // and 2 kept become A, No, C, and the absent row is 1.
  for (const vornaIo::vornaString& flag : config.SensorInRawFile) {
    if (flag.narrow == "No") {
      absentRows.push_back(static_cast<int32_t>(flags.size()));
      flags.push_back(flag);
    } else if (isKept(present++)) {
      flags.push_back(flag);
    }
  }
  config.SensorInRawFile = flags;
  // An index list whose length disagrees with the flags is left as it was.
  if (absentRows.size() == config.NotInRawFileIndices.size())
    config.NotInRawFileIndices = absentRows;

  shrink(config.SensorNames);
  shrink(config.SensorTypes);
  shrink(config.SensorOccular);
  shrink(config.SensorRefWeight);
  // Rows are taken in ascending old order, matching the shrunken lists; positions beyond the
  // matrix are skipped.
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

void keepRecordedSensorsInOrder(vornaData::vornaSensorConfig& config, std::vector<int> order) {
  const int recorded = static_cast<int>(config.SensorNames.size());
  std::vector<int> wanted;
  std::vector<bool> seen(static_cast<std::size_t>(std::max(recorded, 0)), false);
  for (int k : order)
    if (k >= 0 && k < recorded && !seen[static_cast<std::size_t>(k)]) {
      seen[static_cast<std::size_t>(k)] = true;
      wanted.push_back(k);
    }
  keepRecordedSensors(config, wanted);
  // After the keeping the sensors stand in their old order: sensor r of it is the r-th smallest
  // of `wanted`; place each where `wanted` puts it.
  std::vector<int> sorted = wanted;
  // Asking for 4, 0, 2 gives sorted 0, 2, 4 and from 2, 0, 1: the new first sensor is the third
  // survivor.
  std::sort(sorted.begin(), sorted.end());
  const auto n = wanted.size();
  std::vector<std::size_t> from(n); // new position i takes the kept sensor from[i]
  for (std::size_t i = 0; i < n; ++i)
    from[i] = static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), wanted[i]) -
                                       sorted.begin());
  bool identity = true;
  for (std::size_t i = 0; i < n; ++i)
    identity = identity && from[i] == i;
  if (identity)
    return;
  const auto permute = [&](auto& list) {
    if (list.size() != n)
      return;
    // Reading from a copy matters: writing list[0] may overwrite an entry that a later position
    // still needs.
    auto copy = list;
    for (std::size_t i = 0; i < n; ++i)
      list[i] = copy[from[i]];
  };
  permute(config.SensorNames);
  permute(config.SensorTypes);
  permute(config.SensorOccular);
  permute(config.SensorRefWeight);
  const auto rows = [&](arma::Mat<double>& m) {
    if (m.n_rows != n)
      return;
    arma::uvec index(n);
    for (std::size_t i = 0; i < n; ++i)
      index(i) = from[i];
    m = arma::Mat<double>(m.rows(index));
  };
  rows(config.SensorPosSpher);
  rows(config.SensorPosCart);
  // The flags other than "No" are the kept sensors' rows in their old order.
  std::vector<std::size_t> present;
  for (std::size_t f = 0; f < config.SensorInRawFile.size(); ++f)
    if (config.SensorInRawFile[f].narrow != "No")
      present.push_back(f);
  if (present.size() == n) {
    // Flags are exchanged among the present slots alone; "No" rows stay put, so
    // NotInRawFileIndices needs no second update.
    const vornaIo::vornaStringList flags = config.SensorInRawFile;
    for (std::size_t i = 0; i < n; ++i)
      config.SensorInRawFile[present[i]] = flags[present[from[i]]];
  }
  // The inverse of from: for 2, 0, 1 it is 1, 2, 0, so an index at survivor 2 becomes 0. The -1 of
  // a dropped sensor fails the range test and stays.
  std::vector<int> to(n);
  for (std::size_t i = 0; i < n; ++i)
    to[from[i]] = static_cast<int>(i);
  for (int32_t* index :
       {&config.LVEOG_B_Index, &config.LVEOG_T_Index, &config.RVEOG_B_Index, &config.RVEOG_T_Index,
        &config.HEOG_R_Index, &config.HEOG_L_Index, &config.REOG_RT_Index, &config.REOG_RB_Index,
        &config.REOG_LT_Index, &config.REOG_LB_Index, &config.REOG_Ref_Index})
    if (*index >= 0 && static_cast<std::size_t>(*index) < n)
      *index = to[static_cast<std::size_t>(*index)];
}

} // namespace QVornaDataProcessing
