#pragma once
// The per-beat quantities of an ECG analysis as they stand in the data set when the results are
// saved: one row per R wave, one column per quantity, in the order of `ecgBeatParameterNames`.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <armadillo>

namespace vornaData {
class vornaDataSet;
}

namespace QVornaDataProcessing {

// "ECG_RT", "ECG_IBI", "ECG_HR", ... "basestart", "baseend": the 17 names, in table order.
const QStringList& ecgBeatParameterNames();

// The quantities of every R wave of the data set's ECG trace (trace 0); NaN marks a missing
// value. An empty matrix and a non-empty *error when the data set holds no R-wave analysis.
arma::Mat<double> ecgBeatParameters(const vornaData::vornaDataSet& ds, QString* error);

} // namespace QVornaDataProcessing
