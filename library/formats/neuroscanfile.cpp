// Neuroscan and Ans reader entry points, which return empty results, and the header's read.

#include "formats/neuroscanfile.h"

namespace vornaFileTypes {

void vornaNeuroscanHeader::read(vornaIo::vornaString path) { *this = ReadNeuroscanHeader(path); }

vornaNeuroscanHeader ReadNeuroscanHeader(vornaIo::vornaString) { return vornaNeuroscanHeader(); }

vornaData::vornaDataSet ReadNeuroscanFile(vornaIo::vornaString) {
  return vornaData::vornaDataSet();
}

arma::Col<double> ReadNeuroscanSegment(vornaNeuroscanHeader&, vornaIo::vornaString, double,
                                       double) {
  return arma::Col<double>();
}

arma::Mat<double> ReadNeuroscanBlock(vornaNeuroscanHeader&, double, double) {
  return arma::Mat<double>();
}

vornaAnsHeader ReadAnsHeader(vornaIo::vornaString) { return vornaAnsHeader(); }

} // namespace vornaFileTypes
