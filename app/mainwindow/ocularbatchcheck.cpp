// The ocular part of the batch start check.
#include "mainwindow/ocularbatchcheck.h"

#include "analysis/ocularsensors.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/names.h"

#include "core/vornastring.h"
#include "data/sensorconfig.h"
#include "data/sensorconfigfiles.h"
#include "formats/biosemiheader.h"
#include "formats/biosemiheaderfile.h"
#include "formats/rawegisfile.h"
#include "formats/rawegisheader.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <algorithm>
#include <array>

namespace QVornaMainWindow {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("QVornaMainWindow", text); }

// The sensor names the ocular stage will see for `path`, or why there are none. A recording
// whose header cannot be read sets `unreadable`: its opening in the run refuses it with its own
// reason, and the ocular stage never meets it.
QStringList stageSensorNames(const QVornaData::QVornaDef& def, int format, const QString& path,
                             const QString& folder, QString* problem, bool* unreadable) {
  bool error = false;
  vornaIo::vornaString message;
  QStringList recorded;
  int channels = 0;
  vornaFileTypes::vornaFileFormat fileFormat = vornaFileTypes::vornaFormatUnknown;
  if (format == QVorna::BDF) {
    const vornaFileTypes::vornaBiosemiHeader header =
        vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(path));
    if (error) {
      *unreadable = true;
      return {};
    }
    for (const vornaIo::vornaString& label : header.labels)
      recorded << label.toQString().trimmed();
    recorded.removeIf([](const QString& l) {
      return l.compare(QLatin1String("Status"), Qt::CaseInsensitive) == 0;
    });
    channels = header.eegSignalCount;
    fileFormat = vornaFileTypes::vornaFormatEdfBdf;
  } else if (format == QVorna::EGI) {
    const vornaFileTypes::vornaRawEgisHeader header =
        vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(path));
    if (error) {
      *unreadable = true;
      return {};
    }
    channels = header.channelCount;
    fileFormat = vornaFileTypes::vornaFormatEgiRaw;
  } else {
    // Other formats carry no sensors for the ocular stage to find; the stage itself reports.
    return {};
  }
  bool individual = false;
  const QString found = findChannelConfigFile(def, &individual, path, channels, false);
  if (found.isEmpty()) {
    *problem = tr("no sensor configuration for %1 channels").arg(channels);
    return {};
  }
  const QString configPath =
      individual ? found : QDir::cleanPath(folder + QLatin1Char('/') + found);
  vornaData::vornaSensorConfig config = vornaFileTypes::ReadQVConfig(
      &error, &message, vornaIo::vornaString(configPath), -1, fileFormat, format == QVorna::BDF);
  if (error) {
    *problem = configPath + QStringLiteral(": ") + message.toQString();
    return {};
  }
  QStringList names = config.SensorNames.toQStringList();
  if (format != QVorna::BDF)
    return names;
  // As the import takes the recording: its own labels where they stand in for configured
  // sensors, and only the sensors it holds.
  QVornaOcular::adoptRecordingLabels(config, recorded);
  names = config.SensorNames.toQStringList();
  const QStringList lacking = QVornaOcular::lackingSensors(names, recorded);
  names.removeIf([&](const QString& n) { return lacking.contains(n); });
  return names;
}

} // namespace

QString ocularBatchProblem(const QVornaData::QVornaDef& def, int analysisType, int format,
                           const QStringList& files, const ApplicationSettings* settings) {
  const QString sensorCfgFolder = settings ? settings->sensorCfgFolder : QString();
  if (analysisType != QVorna::ERPERF || def.ERPERF_OccularPromptForSettingsStatus)
    return {};
  const std::array<bool, QVornaOcular::kBoxes> used = QVornaOcular::usedBoxes(def);
  if (std::find(used.begin(), used.end(), true) == used.end())
    return {};
  QStringList lines;
  for (qsizetype i = 0; i < files.size(); ++i) {
    QString problem;
    bool unreadable = false;
    const QStringList names =
        stageSensorNames(def, format, files.at(i), sensorCfgFolder, &problem, &unreadable);
    if (unreadable)
      continue;
    const QStringList missing =
        problem.isEmpty() ? QVornaOcular::missingStudySensors(def, names) : QStringList();
    if (!problem.isEmpty())
      lines << tr("file %1 (%2): %3").arg(i + 1).arg(files.at(i), problem);
    else if (!missing.isEmpty() && (format == QVorna::BDF || format == QVorna::EGI))
      lines << tr("file %1 (%2) lacks %3")
                   .arg(i + 1)
                   .arg(files.at(i), missing.join(QStringLiteral(", ")));
  }
  if (lines.isEmpty())
    return {};
  return tr("Unable to start batch processing: the predefined occular correction needs EOG "
            "sensors that recordings lack, and would stop for its dialog:\n\n") +
         lines.join(QLatin1Char('\n')) +
         tr("\n\nCheck the EOG channels of your ERP/ERF analysis options!");
}

} // namespace QVornaMainWindow
