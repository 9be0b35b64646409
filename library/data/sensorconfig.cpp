// Editing the sensor set: parameters, subsets, removing the reference, EEG channel labels.
#include "data/sensorconfig.h"

#include "data/sensorpositions.h"

#include <algorithm>
#include <stdexcept>

namespace vornaData {

namespace {

[[noreturn]] void indexError() { throw std::out_of_range("Mat::operator(): index out of bounds"); }

// Row in `flags` (file order, both kinds of sensor) of the in-raw-file sensor `present`, counted
// among the entries other than "No"; -1 when there are not that many.
int fileRowOfPresent(const vornaIo::vornaStringList& flags, int present) {
  int seen = 0;
  for (std::size_t r = 0; r < flags.size(); ++r) {
    if (flags[r].narrow == "No")
      continue;
    if (seen == present)
      return static_cast<int>(r);
    ++seen;
  }
  return -1;
}

// Ocular indices follow their sensors when the in-raw-file sensor `removed` leaves the list.
void shiftOcularIndices(vornaSensorConfig& c, int removed) {
  for (int32_t* index : {&c.LVEOG_B_Index, &c.LVEOG_T_Index, &c.RVEOG_B_Index, &c.RVEOG_T_Index,
                         &c.HEOG_R_Index, &c.HEOG_L_Index, &c.REOG_RT_Index, &c.REOG_RB_Index,
                         &c.REOG_LT_Index, &c.REOG_LB_Index, &c.REOG_Ref_Index}) {
    if (*index == removed)
      *index = -1;
    else if (*index > removed)
      --*index;
  }
}

// File rows after `row` move up by one when that row leaves SensorInRawFile.
void shiftFileRows(std::vector<int32_t>& rows, int row) {
  for (int32_t& r : rows)
    if (r > row)
      --r;
}

template <class List> void eraseAt(List& list, std::size_t position) {
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(position));
}

} // namespace

bool vornaSensorConfig::isEmpty() const {
  return SensorTypes.empty() && SensorNames.empty() && SensorInRawFile.empty() &&
         SensorRefWeight.empty() && SensorOccular.empty() && SensorPosSpher.n_rows == 0 &&
         SensorPosCart.n_rows == 0;
}

bool vornaSensorConfig::setSourceFilePath(vornaIo::vornaString path) {
  SourceFilePath = path;
  vornaIo::vornaString directory;
  SourceFileName = vornaIo::SepFilePath(&directory, path);
  SourcePath = directory;
  const std::size_t dot = path.narrow.rfind('.');
  const bool text =
      dot != std::string::npos && path.narrow.compare(dot, std::string::npos, ".qvcfg") == 0;
  SourceFileFormat =
      text ? vornaFileTypes::vornaSensorConfigText : vornaFileTypes::vornaSensorConfigDrims;
  return text;
}

void vornaSensorConfig::setParameters(vornaIo::vornaStringList names,
                                      vornaIo::vornaStringList types,
                                      vornaIo::vornaStringList occular,
                                      std::vector<double> refWeights,
                                      vornaIo::vornaStringList inRawFile,
                                      arma::Mat<double> posSpher, arma::Mat<double> posCart,
                                      vornaFileTypes::vornaSensorConfigurationFormat format) {
  SensorNames = std::move(names);
  SensorPosSpher = std::move(posSpher);
  SensorPosCart = std::move(posCart);
  SourceFileFormat = format;
  SensorTypes = std::move(types);
  SensorOccular = std::move(occular);
  SensorRefWeight = std::move(refWeights);
  SensorInRawFile = std::move(inRawFile);
  // The count must describe the lists just set, or getSubSet and removeReference work on a
  // stale number of sensors.
  NSensors = static_cast<int32_t>(SensorNames.size());
}

vornaSensorConfig vornaSensorConfig::getSubSet(std::vector<int> keep) const {
  vornaSensorConfig copy(*this);
  if (isEmpty())
    return copy;
  std::sort(keep.begin(), keep.end());
  for (int p = NSensors - 1; p >= 0; --p) {
    if (std::binary_search(keep.begin(), keep.end(), p))
      continue;
    const auto up = static_cast<std::size_t>(p);
    if (up < SensorTypes.size())
      eraseAt(copy.SensorTypes, up);
    if (up < SensorNames.size())
      eraseAt(copy.SensorNames, up);
    // Later rows were removed first, so the copy's flags still place sensor p as the receiver's.
    const int row = fileRowOfPresent(copy.SensorInRawFile, p);
    if (row >= 0) {
      eraseAt(copy.SensorInRawFile, static_cast<std::size_t>(row));
      shiftFileRows(copy.NotInRawFileIndices, row);
    }
    if (up < SensorRefWeight.size())
      eraseAt(copy.SensorRefWeight, up);
    if (up < SensorOccular.size())
      eraseAt(copy.SensorOccular, up);
    if (up < SensorPosSpher.n_rows)
      copy.SensorPosSpher.shed_row(up);
    if (up < SensorPosCart.n_rows)
      copy.SensorPosCart.shed_row(up);
    shiftOcularIndices(copy, p);
    --copy.NSensors;
  }
  return copy;
}

vornaIo::vornaStringList vornaSensorConfig::getEegChannelLabels() const {
  vornaIo::vornaStringList labels = SensorNames;
  for (std::size_t i = SensorTypes.size(); i-- > 0;)
    if (SensorTypes[i].narrow != "EEG" && i < labels.size())
      eraseAt(labels, i);
  return labels;
}

void vornaSensorConfig::removeReference(int position) {
  if (position < 0)
    indexError();
  const auto p = static_cast<std::size_t>(position);
  if (p >= SensorTypes.size() || p >= SensorNames.size() || p >= SensorRefWeight.size() ||
      p >= SensorOccular.size() || p >= SensorInRawFile.size() || p >= SensorPosSpher.n_rows ||
      SensorPosSpher.n_cols < 3)
    indexError();
  // The remaining sensors' sphere radius is that of the first one left.
  if (SensorPosSpher.n_rows < 2)
    indexError();

  // Everything is built aside first, so a failure leaves the record as it was.
  int row = fileRowOfPresent(SensorInRawFile, position);
  if (row < 0)
    row = position; // flags that do not list this sensor: mark its own position
  vornaIo::vornaStringList typesOut = SensorTypesNotInRawFile;
  vornaIo::vornaStringList namesOut = SensorNamesNotInRawFile;
  std::vector<double> weightsOut = SensorRefWeightNotInRawFile;
  vornaIo::vornaStringList ocularOut = SensorOccularNotInRawFile;
  typesOut.push_back(SensorTypes[p]);
  namesOut.push_back(SensorNames[p]);
  weightsOut.push_back(SensorRefWeight[p]);
  ocularOut.push_back(SensorOccular[p]);

  arma::Mat<double> spherOut = SensorPosSpherNotInRawFile;
  spherOut.resize(spherOut.n_rows + 1, 3);
  spherOut.row(spherOut.n_rows - 1) = SensorPosSpher.row(p).head(3);

  arma::Mat<double> spher = SensorPosSpher;
  spher.shed_row(p);
  arma::Mat<double> cart =
      vornaMath::Sphere2CartD(spher, static_cast<int>(spher.n_rows), 2, spher(0, 2), 1);
  arma::Mat<double> cartOut =
      vornaMath::Sphere2CartD(spherOut, static_cast<int>(spherOut.n_rows), 2, spherOut(0, 2), 1);

  vornaIo::vornaStringList flags = SensorInRawFile;
  flags[static_cast<std::size_t>(row)] = vornaIo::vornaString("No");
  std::vector<int32_t> rowsOut = NotInRawFileIndices;
  rowsOut.push_back(row);

  vornaIo::vornaStringList types = SensorTypes;
  vornaIo::vornaStringList names = SensorNames;
  std::vector<double> weights = SensorRefWeight;
  vornaIo::vornaStringList ocular = SensorOccular;
  eraseAt(types, p);
  eraseAt(names, p);
  eraseAt(weights, p);
  eraseAt(ocular, p);

  SensorInRawFile.swap(flags);
  SensorTypesNotInRawFile.swap(typesOut);
  SensorNamesNotInRawFile.swap(namesOut);
  SensorRefWeightNotInRawFile.swap(weightsOut);
  SensorOccularNotInRawFile.swap(ocularOut);
  SensorPosSpherNotInRawFile.swap(spherOut);
  SensorPosCartNotInRawFile.swap(cartOut);
  NotInRawFileIndices.swap(rowsOut);
  SensorTypes.swap(types);
  SensorNames.swap(names);
  SensorRefWeight.swap(weights);
  SensorOccular.swap(ocular);
  SensorPosSpher.swap(spher);
  SensorPosCart.swap(cart);
  shiftOcularIndices(*this, position);
  NSensors = static_cast<int32_t>(SensorNames.size());
  NSensorsNotInRawFile = static_cast<int32_t>(SensorNamesNotInRawFile.size());
}

} // namespace vornaData
