// The EOG sensors an ocular correction reads and the meeting of a recording's labels with its
// sensor configuration.
#include "analysis/ocularsensors.h"

#include "core/vornastringlist.h"
#include "data/sensorconfig.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <algorithm>

namespace QVornaOcular {

QString boxName(int box) {
  static const char* const names[kBoxes] = {QT_TRANSLATE_NOOP("QVornaOcular", "HEOG left"),
                                            QT_TRANSLATE_NOOP("QVornaOcular", "HEOG right"),
                                            QT_TRANSLATE_NOOP("QVornaOcular", "left VEOG above"),
                                            QT_TRANSLATE_NOOP("QVornaOcular", "left VEOG below"),
                                            QT_TRANSLATE_NOOP("QVornaOcular", "right VEOG above"),
                                            QT_TRANSLATE_NOOP("QVornaOcular", "right VEOG below"),
                                            QT_TRANSLATE_NOOP("QVornaOcular", "REOG left above"),
                                            QT_TRANSLATE_NOOP("QVornaOcular", "REOG left below"),
                                            QT_TRANSLATE_NOOP("QVornaOcular", "REOG right above"),
                                            QT_TRANSLATE_NOOP("QVornaOcular", "REOG right below"),
                                            QT_TRANSLATE_NOOP("QVornaOcular", "REOG reference")};
  return box >= 0 && box < kBoxes ? QCoreApplication::translate("QVornaOcular", names[box])
                                  : QString();
}

QString algorithmName(int algorithm) {
  static const char* const names[] = {
      QT_TRANSLATE_NOOP("QVornaOcular", "multiple linear regression"),
      QT_TRANSLATE_NOOP("QVornaOcular", "ICA (calculate components)"),
      QT_TRANSLATE_NOOP("QVornaOcular", "ICA (subtract calculated components)")};
  return algorithm >= 0 && algorithm < 3
             ? QCoreApplication::translate("QVornaOcular", names[algorithm])
             : QString::number(algorithm);
}

QString regressionOnlyReason() {
  return QCoreApplication::translate(
      "QVornaOcular", "The ocular correction uses multiple linear regression on the EOG "
                      "channels. ICA components are not fed into the correction, so ICA cannot "
                      "be chosen here.");
}

namespace {

std::array<bool, kBoxes> used(bool correct, bool heog, bool veog, bool left, bool right, bool reog,
                              bool special) {
  const bool h = correct && heog;
  const bool l = correct && veog && left;
  const bool r = correct && veog && right;
  const bool e = correct && reog;
  return {h, h, l, l, r, r, e, e, e, e, e && special};
}

} // namespace

std::array<bool, kBoxes> usedBoxes(const OcularReply& o) {
  return used(o.doCorrection, o.heogStatus, o.veogStatus, o.lveogStatus, o.rveogStatus,
              o.reogStatus, o.reogRefSpecial);
}

std::array<bool, kBoxes> usedBoxes(const QVornaData::QVornaDef& d) {
  return used(d.ERPERF_OccularDoCorrectionStatus, d.ERPERF_OccularHEOGStatus,
              d.ERPERF_OccularVEOGStatus, d.ERPERF_OccularLVEOGStatus, d.ERPERF_OccularRVEOGStatus,
              d.ERPERF_OccularREOGStatus, d.ERPERF_OccularREOGRefSpecialStatus);
}

std::array<QString, kBoxes> studyLabels(const QVornaData::QVornaDef& d) {
  return {
      d.ERPERF_OccularLHEOG,           d.ERPERF_OccularRHEOG,          d.ERPERF_OccularLVEOGTop,
      d.ERPERF_OccularLVEOGBottom,     d.ERPERF_OccularRVEOGTop,       d.ERPERF_OccularRVEOGBottom,
      d.ERPERF_OccularREOGLeftTop,     d.ERPERF_OccularREOGLeftBottom, d.ERPERF_OccularREOGRightTop,
      d.ERPERF_OccularREOGRightBottom, d.ERPERF_OccularREOGRef};
}

std::array<int, kBoxes> replyIndices(const OcularReply& o) {
  return {o.lheog,        o.rheog,           o.lveogTop,    o.lveogBottom,
          o.rveogTop,     o.rveogBottom,     o.reogLeftTop, o.reogLeftBottom,
          o.reogRightTop, o.reogRightBottom, o.reogRef};
}

QStringList missingStudySensors(const QVornaData::QVornaDef& def, const QStringList& sensorNames) {
  const std::array<bool, kBoxes> needed = usedBoxes(def);
  const std::array<QString, kBoxes> labels = studyLabels(def);
  QStringList missing;
  for (int i = 0; i < kBoxes; ++i)
    if (needed[static_cast<std::size_t>(i)] &&
        !sensorNames.contains(labels[static_cast<std::size_t>(i)]))
      missing << boxName(i) + QStringLiteral(" (") + labels[static_cast<std::size_t>(i)] +
                     QStringLiteral(")");
  return missing;
}

QStringList emptyReplyBoxes(const OcularReply& o, int count) {
  const std::array<bool, kBoxes> needed = usedBoxes(o);
  const std::array<int, kBoxes> index = replyIndices(o);
  QStringList empty;
  for (int i = 0; i < kBoxes; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (needed[k] && (index[k] < 0 || index[k] >= count))
      empty << boxName(i);
  }
  return empty;
}

QStringList lackingSensors(const QStringList& configured, const QStringList& recorded) {
  QSet<QString> present;
  for (const QString& label : recorded)
    present.insert(label.trimmed().toLower());
  QStringList lacking;
  for (const QString& name : configured) {
    const QString key = name.trimmed().toLower();
    if (key != QLatin1String("status") && !present.contains(key))
      lacking << name;
  }
  return lacking;
}

QStringList adoptRecordingLabels(vornaData::vornaSensorConfig& config,
                                 const QStringList& recorded) {
  QSet<QString> configured;
  for (const vornaIo::vornaString& name : config.SensorNames)
    configured.insert(name.toQString().trimmed().toLower());
  QSet<QString> present;
  for (const QString& label : recorded)
    present.insert(label.trimmed().toLower());
  QStringList taken;
  const qsizetype n =
      std::min<qsizetype>(static_cast<qsizetype>(config.SensorNames.size()), recorded.size());
  for (qsizetype i = 0; i < n; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const QString name = config.SensorNames[k].toQString();
    const QString own = recorded.at(i).trimmed();
    const QString ownKey = own.toLower();
    // Both sides unmatched at one position: the same input under another name.
    if (own.isEmpty() || present.contains(name.trimmed().toLower()) ||
        configured.contains(ownKey) || ownKey == QLatin1String("status"))
      continue;
    config.SensorNames[k] = vornaIo::vornaString(own);
    configured.insert(ownKey);
    taken << name + QStringLiteral(" -> ") + own;
  }
  return taken;
}

bool configurationFits(vornaData::vornaSensorConfig config, const QStringList& recorded,
                       int channelCount) {
  const auto sensors = [&config] {
    QStringList names = config.SensorNames.toQStringList();
    names.removeIf([](const QString& n) {
      return n.trimmed().compare(QLatin1String("Status"), Qt::CaseInsensitive) == 0;
    });
    return names;
  };
  if (sensors().isEmpty())
    return false;
  if (recorded.isEmpty())
    return sensors().size() == channelCount;
  adoptRecordingLabels(config, recorded);
  return lackingSensors(sensors(), recorded).isEmpty();
}

QString configurationNote(const QString& studyCap, const QString& readWith) {
  const QString cap = studyCap.trimmed();
  if (cap.isEmpty() || cap == QLatin1String("INVALID"))
    return {};
  const QString own = QFileInfo(readWith).fileName();
  if (own.isEmpty())
    return QCoreApplication::translate(
               "QVornaOcular", "the occular settings name the sensor configuration %1, but this "
                               "recording is read without one: the EOG sensors are looked up "
                               "among its channel labels. ")
        .arg(cap);
  if (QFileInfo(cap).fileName() == own)
    return {};
  return QCoreApplication::translate(
             "QVornaOcular",
             "the occular settings name the sensor configuration %1, but this recording is read "
             "with %2, the one its import took: the EOG sensors are looked up by their labels "
             "among the sensors of %2. ")
      .arg(cap, own);
}

} // namespace QVornaOcular
