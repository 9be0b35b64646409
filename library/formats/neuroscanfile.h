#pragma once
// Reader entry points of the Neuroscan and Ans formats. None is implemented: each returns an
// empty or default result without opening a file, writing a debug line or reporting an error.

#include "core/vornastring.h"
#include "data/dataset.h"
#include "formats/ansheader.h"
#include "formats/neuroscanheader.h"
#include "vorna_export.h"

#include <armadillo>

namespace vornaFileTypes {

// A default header; the path is ignored.
VORNA_EXPORT vornaNeuroscanHeader ReadNeuroscanHeader(vornaIo::vornaString path);
// A default-constructed data set; the path is ignored.
VORNA_EXPORT vornaData::vornaDataSet ReadNeuroscanFile(vornaIo::vornaString path);
// An empty column (0 x 1); the arguments are ignored.
VORNA_EXPORT arma::Col<double> ReadNeuroscanSegment(vornaNeuroscanHeader& header,
                                                    vornaIo::vornaString channel, double start,
                                                    double end);
// An empty matrix (0 x 0); the arguments are ignored.
VORNA_EXPORT arma::Mat<double> ReadNeuroscanBlock(vornaNeuroscanHeader& header, double start,
                                                  double end);
// An empty Ans header; the path is ignored.
VORNA_EXPORT vornaAnsHeader ReadAnsHeader(vornaIo::vornaString path);

} // namespace vornaFileTypes
