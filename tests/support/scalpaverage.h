#pragma once
// An average of a cap of sensors written with its sensor configuration into a scratch folder and
// opened in the main window as File > Open datafile opens it.

#include "document/qvornadoc.h"
#include "formats/drimsaverage.h"
#include "mainwindow/qvornamain.h"
#include "scalpseries.h"
#include "vornamainwindowtest.h"
#include "vornatest.h"

#include <armadillo>
#include <gtest/gtest.h>

#include <string>

namespace vornaTest {

// `data` (one row per sensor at `angles`, one column per point) saved as folder/avg.at beside its
// configuration folder/avg.qvcfg, then opened; a fatal failure when it cannot be written or does
// not open as the one data set.
inline void openScalpAverage(QVornaMainWindow::QVornaMain& window, const std::string& folder,
                             const arma::Mat<double>& angles, const arma::Mat<double>& data,
                             float rate, int trigger) {
  scalpSeries::writeConfig(scratchFile(folder, "avg.qvcfg"), angles);
  const auto path = scratchFile(folder, "avg.at");
  ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path.string()), data,
                                               int(data.n_rows), int(data.n_cols), {}, {}, rate, {},
                                               {}, 1, 0, trigger, 0, -1, -1, 0, {})
                  .toQString()
                  .isEmpty());
  window.openDataFile(QString::fromStdString(path.string()), false, false, 23);
  ASSERT_TRUE(waitUntilIdle(window, 30000));
  ASSERT_EQ(window.doc->dataSets.size(), 1);
}

} // namespace vornaTest
