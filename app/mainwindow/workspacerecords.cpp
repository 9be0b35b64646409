#include "mainwindow/workspacerecords.h"

#include "mainwindow/workspacekeys.h"

namespace QVornaMainWindow::Workspace {

DataSetRecords readDataSetRecords(const QSettings& settings) {
  DataSetRecords r;
  r.listed = settings.value(QStringLiteral("DataFiles")).toStringList();
  const int count = int(r.listed.size());
  // Every record first; the data sets are made only for the files that can be read.
  r.entries.resize(static_cast<std::size_t>(count));
  r.loads.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    readNumbered(settings, QStringLiteral("DataSet"), i + 1, dataSetKeys(),
                 r.entries[static_cast<std::size_t>(i)]);
    readNumbered(settings, QStringLiteral("LoadInfo"), i + 1, loadInfoKeys(),
                 r.loads[static_cast<std::size_t>(i)]);
  }
  if (count > 0) {
    vornaFileTypes::vornaSignalList& signalList = r.signalList;
    const QStringList names =
        settings.value(QStringLiteral("SignalListSignalNames")).toStringList();
    // A list with an element that is no number is not read (logged): no rate or count made 0.
    // The counts are written as numbers of six digits ("2.5e+06"), so they are read as such.
    const QStringList rates = readValue(settings, QStringLiteral("SignalListSignalSampleRates"),
                                        Kind::NumberList, QStringList())
                                  .toStringList();
    const QStringList samples = readValue(settings, QStringLiteral("SignalListSignalNSamples"),
                                          Kind::NumberList, QStringList())
                                    .toStringList();
    for (qsizetype k = 0; k < names.size(); ++k) {
      signalList.SignalNames.emplace_back(names[k]);
      // A shorter list than the names gives 0 for the missing values.
      signalList.SamplingRates.push_back(k < rates.size() ? rates[k].trimmed().toDouble() : 0.0);
      signalList.SampleCounts.push_back(k < samples.size() ? samples[k].trimmed().toDouble() : 0.0);
    }
    signalList.RecordingLength =
        settings.value(QStringLiteral("SignalListnSecDuration"), 0.0).toDouble();
    signalList.SourceFilePath =
        vornaIo::vornaString(settings.value(QStringLiteral("SignalListDataFile")).toString());
  }
  return r;
}

} // namespace QVornaMainWindow::Workspace
