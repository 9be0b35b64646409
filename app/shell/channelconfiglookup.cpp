// Sensor-configuration lookup for recordings, the file-or-ask helper and the last-used folder.
#include "shell/channelconfiglookup.h"

#include "shell/applicationsettings.h"
#include "shell/conversions.h"
#include "shell/dialogfolders.h"
#include "shell/logcategory.h"
#include "shell/qvornaapplication.h"
#include "shell/userdialogs.h"
#include "study/qvornadef.h"

#include <QtCore/QFile>
#include <QtCore/QObject>

#include <algorithm>

namespace {

// Derives from a recording's path the names its own configuration may have, looks for them on
// disk, and falls back to the study's list by channel count. The candidate functions work on text
// alone; findChannelConfigFile does the disk checks and, on request, shows the warning. The
// remaining two functions serve the file dialogs and take no part in that search. Nothing is
// remembered here between calls: the last-used folder is kept behind startFolder and
// rememberFolder.
const QString configSuffix = QStringLiteral(".qvcfg");

// text (a file name) up to the first occurrence of marker, plus keep characters of the marker.
QString cutAt(const QString& text, const QString& marker, qsizetype keep) {
  // marker must occur in text, which the callers check first. "s01.E1.APP" cut at ".E1.APP" with
  // keep 3 gives "s01.E1".
  return text.left(text.indexOf(marker) + keep);
}

} // namespace

QString individualChannelConfigCandidate(const QString& dataFile) {
  // Markers are searched in the file name only: a folder such as "C:/study.E1/" must not cut
  // the path.
  const qsizetype slash =
      std::max(dataFile.lastIndexOf(QLatin1Char('/')), dataFile.lastIndexOf(QLatin1Char('\\')));
  // Without a separator slash is -1, so folder becomes empty and name the whole text.
  const QString folder = dataFile.left(slash + 1);
  const QString name = dataFile.mid(slash + 1);
  const auto has = [&name](const char* marker) { return name.contains(QLatin1String(marker)); };
  // This branch comes first because such names may hold the other markers too: "s01.AEM.E1.x"
  // gives "s01.AEM.qvcfg". Without them the suffix is appended to the full name, so "s01.AEM"
  // gives "s01.AEM.qvcfg".
  if (has(".AEM")) {
    if (has(".E1"))
      return folder + cutAt(name, QStringLiteral(".E1"), 0) + configSuffix;
    if (has(".SES"))
      return folder + cutAt(name, QStringLiteral(".SES"), 0) + configSuffix;
    return folder + name + configSuffix;
  }
  // The closing dot matters: "s01.E1" does not enter here and is cut at its last dot instead,
  // giving "s01.qvcfg".
  if (has(".SES.") || has(".E1.")) {
    QString base = name;
    // Keeping 3 or 4 characters retains ".E1" or ".SES" in the result: "s01.E1.APP.x" gives
    // "s01.E1.qvcfg". When no pair matches, base stays the full name, so "s01.E1.x" gives
    // "s01.E1.x.qvcfg".
    if (has(".E1.APP"))
      base = cutAt(name, QStringLiteral(".E1.APP"), 3);
    else if (has(".SES.APP"))
      base = cutAt(name, QStringLiteral(".SES.APP"), 4);
    else if (has(".SES.at"))
      base = cutAt(name, QStringLiteral(".SES.at"), 4);
    else if (has(".E1.at"))
      base = cutAt(name, QStringLiteral(".E1.at"), 3);
    return folder + base + configSuffix;
  }
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot < 0)
    return {};
  return folder + name.left(dot) + configSuffix;
}

QStringList individualChannelConfigCandidates(const QString& dataFile) {
  const QString candidate = individualChannelConfigCandidate(dataFile);
  if (candidate.isEmpty())
    return {};
  QStringList names{candidate};
  const qsizetype slash =
      std::max(dataFile.lastIndexOf(QLatin1Char('/')), dataFile.lastIndexOf(QLatin1Char('\\')));
  const QString name = dataFile.mid(slash + 1);
  for (const QLatin1String suffix : {QLatin1String(".APP.E1"), QLatin1String(".APP.SES")}) {
    // The size test requires at least one character before the suffix; a file named just ".APP.E1"
    // adds no second name.
    if (name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive)) {
      const QString earlier = dataFile.left(dataFile.size() - suffix.size()) + configSuffix;
      // Both rules can agree: "s02.E1.APP.SES" gives "s02.E1.qvcfg" either way, and it is listed
      // once.
      if (earlier != candidate)
        names << earlier;
      break;
    }
  }
  return names;
}

bool configNameHoldsChannelCount(const QString& entry, int channelCount) {
  const QString count = QString::number(channelCount);
  // Every occurrence is tried, since an early one may sit inside a longer number: for 7 in
  // "87_7.qvcfg" the first is rejected for the 8 before it and the second matches.
  for (qsizetype at = entry.indexOf(count); at >= 0; at = entry.indexOf(count, at + 1)) {
    const qsizetype after = at + count.size();
    const bool digitBefore = at > 0 && entry.at(at - 1).isDigit();
    const bool digitAfter = after < entry.size() && entry.at(after).isDigit();
    if (!digitBefore && !digitAfter)
      return true;
  }
  return false;
}

QString findChannelConfigFile(const QVornaData::QVornaDef& definition, bool* individualFound,
                              const QString& dataFile, int channelCount, bool showMessage,
                              const QString& messageTitle) {
  // Cleared first, so that it stays false for a file from the study's list and for an empty
  // result.
  if (individualFound)
    *individualFound = false;
  for (const QString& candidate : individualChannelConfigCandidates(dataFile)) {
    if (!QFile::exists(candidate))
      continue;
    if (individualFound)
      *individualFound = true;
    qCDebug(logCategory) << "using individual configuration in file:";
    qCDebug(logCategory) << candidate;
    return candidate;
  }
  // The list's order decides when several entries name the count. The entry is returned without
  // checking that the file exists.
  for (const QString& entry : definition.SENSORCONFIGURATIONS_ConfigurationFileNames)
    if (configNameHoldsChannelCount(entry, channelCount))
      return entry;
  if (showMessage) {
    const QString closing = QObject::tr(
        "Make sure, a corresponding *.qvcfg-file exists in your resource folder and is listed in "
        "the study definition, or resides next to your datafile and is named equally exept for "
        "the suffix!");
    QString text =
        QObject::tr("Failed to find an appropriate channel configuration\nfile for the given ") +
        QString::number(channelCount);
    if (definition.mainWindow) {
      const QVornaMainWindow::QVornaApplication* app = QVornaMainWindow::vornaApp();
      // A missing application object or settings leaves the path in the message empty.
      const QString resourcePath = app && app->settings ? app->settings->resourcePath : QString();
      text += QObject::tr(" channels!\n\n") + QStringLiteral("ResourcePath:\n") + resourcePath +
              QStringLiteral("\n\n") + closing;
    } else {
      text += QObject::tr(" channels!\n") + QStringLiteral("\n") + closing;
    }
    QVornaUi::showMessage(
        nullptr, QMessageBox::Warning,
        messageTitle.isEmpty() ? QObject::tr("Sensor configuration") : messageTitle, text);
  }
  return {};
}

QString findFileOrAsk(QString& fileName, QString& folder, QString path, const QString& dir,
                      const QString& caption, const QString& filter) {
  // splitFilePath shortens its second argument, so it works on a copy and the caller still gets
  // the full path back.
  const auto split = [&](const QString& file) {
    QString copy = file;
    QString parent;
    fileName = splitFilePath(parent, copy);
    folder = parent;
  };
  if (!path.isEmpty() && QFile::exists(path)) {
    split(path);
    return path;
  }
  const QString chosen = QVornaUi::chooseOpenFile(nullptr, caption, dir, filter);
  // After a cancelled dialog fileName and folder keep their previous values.
  if (!chosen.isEmpty() && QFile::exists(chosen))
    split(chosen);
  return chosen;
}

// Mode 1 only reads and ignores path; with any other mode path is handed on unchecked.
QString defPathSetting(int mode, const QString& path) {
  // With a study set, the last folder is the study's own (see dialogfolders.h).
  if (mode == 1)
    return QVornaUi::startFolder();
  QVornaUi::rememberFolder(path);
  return path;
}
