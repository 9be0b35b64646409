#pragma once
// Reader of artefact-edit matrix (AEM) files: five per-channel, per-trial matrices, each a
// 16-bit row count and column count followed by the values as 32-bit floats in column order,
// all big-endian.

#include "core/vornastring.h"
#include "vorna_export.h"

#include <armadillo>

#include <vector>

namespace vornaFileTypes {

// The five matrices in file order. *error is set to false and *message emptied first. When the
// file cannot be opened, or a count is negative or a matrix reaches beyond the end of the file,
// *error becomes true, *message tells why (with the path) and the result is empty.
VORNA_EXPORT std::vector<arma::Mat<double>>
ReadAutoEditMat(bool* error, vornaIo::vornaString* message, vornaIo::vornaString path);

} // namespace vornaFileTypes
