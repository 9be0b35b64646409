#pragma once
// Finding the sensor-configuration file of a recording (an individual ".qvcfg" beside it, else
// the first study-list entry that names its channel count), a file that exists or is asked for,
// and the last-used folder of the file dialogs ("DefPath" in the settings store).

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace QVornaData {
class QVornaDef;
}

// The candidate name of an individual configuration beside dataFile; empty when the file name
// has no suffix. The ".AEM", ".E1" and ".SES" markers count only in the file name, never in a
// folder name. The averaging stage saves its adjusted configuration under this name.
QString individualChannelConfigCandidate(const QString& dataFile);
// The names an individual configuration of dataFile is looked for under, in order: the candidate
// above, then, for a final epoch file ("....APP.E1", "....APP.SES", any case), the name before
// that suffix plus ".qvcfg", under which such configurations were saved before (s02.APP.E1:
// s02.APP.qvcfg, then s02.qvcfg). Empty when the file name has no suffix.
QStringList individualChannelConfigCandidates(const QString& dataFile);
// True when entry holds channelCount as a whole number: no digit before or after it (7 matches
// "x_7.qvcfg", not "87.qvcfg").
bool configNameHoldsChannelCount(const QString& entry, int channelCount);
// The individual configuration's full path (*individualFound set), else the first entry of the
// study's configuration list naming channelCount (as stored), else empty (a warning box when
// showMessage, titled with messageTitle, the action that looked; only the GUI thread may ask
// for it).
QString findChannelConfigFile(const QVornaData::QVornaDef& definition, bool* individualFound,
                              const QString& dataFile, int channelCount, bool showMessage,
                              const QString& messageTitle = QString());
// path when a file exists there, else the file the user chooses (empty when cancelled); an
// existing result is split into fileName and folder (with its trailing separator).
QString findFileOrAsk(QString& fileName, QString& folder, QString path, const QString& dir,
                      const QString& caption, const QString& filter);
// Mode 1: the start folder of the file dialogs (QVornaUi::startFolder: the current study's last
// folder or the study folder; without a study "DefPath", empty when missing); any other mode
// keeps path as the last folder (QVornaUi::rememberFolder) and returns it.
QString defPathSetting(int mode, const QString& path);
