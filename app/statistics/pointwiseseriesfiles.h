#pragma once
// The F and 1 - p maps of a permutation series' runs of averaged data, written by the threads
// that compute the runs: the driver prepares the paths once, workers write each run's maps as
// soon as it is computed, and the driver does the rest of every run in permutation order (its
// progress, the cell averages when asked, pause and stop). Maps written ahead of a stop or a
// failure are removed again.

#include "statistics/qvornarthreaddriver.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace QVornaDataProcessing {

// What the map writers need, read-only once prepared.
struct SeriesMapFiles {
  QString statsFolder; // the stats folder, which the observed run has made
  int triggerPoint = 1;
  float samplingRate = 0.0f;
  std::vector<std::vector<QString>> effectNames; // [order - 1][effect]: "A-x-B"
};

// Driver thread, after the observed run has written its files.
bool prepareSeriesMapFiles(QVornaRThreadDriver& d, SeriesMapFiles* files, QString* message);

// Any thread: the maps of permutation `permutation` (0-based) into stats/STATS-nnnn. The folder
// (when this call made it) and every file written are appended to *written; false with a
// message naming the folder or file that could not be written.
bool writeSeriesMaps(const SeriesMapFiles& files, int permutation,
                     const EffectStatisticsList& statistics, bool writePMaps, QStringList* written,
                     QString* message);

// Driver thread, in permutation order: the run's part of the writer as every run has it (its
// progress, checks and folders), its maps when no worker has written them (statistics not
// null), then its cell averages when asked.
bool writeSeriesRun(QVornaRThreadDriver& d, const SeriesMapFiles& files, int permutation,
                    const EffectStatisticsList* statistics, bool writePMaps, bool writeCellAverages,
                    QStringList* written, QString* message);

// The folder the result folders go below: the custom location of the data-out page when it is
// chosen and exists, else the study folder.
QString pointwiseResultBase(const QVornaData::QVornaDef& def, const QString& studyFolder);
// The folder `top` ("stats", "cavg") the result files of a run go below.
QString pointwiseResultFolder(const QVornaRThreadDriver& d, const QString& top);

// Removes what writeSeriesMaps listed: the files, then the folder if it is empty.
void removeSeriesMaps(const QStringList& written);

} // namespace QVornaDataProcessing
