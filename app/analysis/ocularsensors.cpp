// The EOG sensors an ocular correction reads and the meeting of a recording's labels with its
// sensor configuration.
#include "analysis/ocularsensors.h"

#include "core/vornastringlist.h"
#include "data/sensorconfig.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

namespace QVornaOcular {

// The table follows the box order that used, studyLabels and replyIndices also keep, since a box
// is known only by its position. Moving one row here without the other three would put the wrong
// name beside a sensor.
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
  // The table holds the untranslated texts and the lookup runs at each call, so the name follows
  // the translator installed at that moment. A box outside 0 to 10 gives an empty string.
  return box >= 0 && box < kBoxes ? QCoreApplication::translate("QVornaOcular", names[box])
                                  : QString();
}

QString algorithmName(int algorithm) {
  static const char* const names[] = {
      QT_TRANSLATE_NOOP("QVornaOcular", "multiple linear regression"),
      QT_TRANSLATE_NOOP("QVornaOcular", "ICA (calculate components)"),
      QT_TRANSLATE_NOOP("QVornaOcular", "ICA (subtract calculated components)")};
  // An unknown number is shown as it is: 7 gives "7", so a message can still say what the study
  // holds.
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

// Each switch is first combined with the ones above it, then repeated for the boxes it governs.
// With correct, veog and left on and the rest off, only boxes 2 and 3 are true. The special
// reference needs reog as well, so special alone switches nothing on.
std::array<bool, kBoxes> used(bool correct, bool heog, bool veog, bool left, bool right, bool reog,
                              bool special) {
  const bool h = correct && heog;
  const bool l = correct && veog && left;
  const bool r = correct && veog && right;
  const bool e = correct && reog;
  return {h, h, l, l, r, r, e, e, e, e, e && special};
}

} // namespace

// Both overloads hand their seven switches to the same function, so a reply and a study with equal
// settings use equal boxes. The arguments are all bool and go by position: a swapped pair would
// still compile.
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

// Labels are compared exactly here, case and surrounding spaces included, unlike in
// lackingSensors. A used box with an empty label is reported with empty brackets, unless the
// sensor names hold an empty one too.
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

// Valid indices run from 0 to count - 1. With a count of 0 every used box is reported; a box that
// is not used may hold any index.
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

// Both sides are trimmed and lowercased for the comparison, but the result keeps the configured
// spelling, so it can be shown to the user.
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

namespace {

// The one form in which the functions below compare labels; " Fz" and "FZ" both become "fz".
QString key(const QString& label) { return label.trimmed().toLower(); }

bool isStatus(const QString& label) { return key(label) == QLatin1String("status"); }

// The positions of `labels` other than Status.
std::vector<int> nonStatus(const QStringList& labels) {
  // The positions are ascending indices into the full list: Fz, Status, Cz gives 0 and 2. The k-th
  // entries of two such lists can therefore be paired even where Status sits at different places.
  std::vector<int> at;
  for (int i = 0; i < int(labels.size()); ++i)
    if (!isStatus(labels.at(i)))
      at.push_back(i);
  return at;
}

} // namespace

// One real name is enough to make the recording a labelled one. An empty list, or one with Status
// alone, counts as unlabelled.
bool unlabelledRecording(const QStringList& recorded) {
  for (int i = 0; i < int(recorded.size()); ++i) {
    const QString label = recorded.at(i).trimmed();
    if (isStatus(label))
      continue;
    // The number is the place in the whole list, Status counted. At the third place "3" and
    // "signal 3" are placeholders, while "4" there counts as a name.
    const QString number = QString::number(i + 1);
    if (!label.isEmpty() && label != number &&
        label.compare(QStringLiteral("Signal ") + number, Qt::CaseInsensitive) != 0)
      return false;
  }
  return true;
}

QStringList matchingLabels(const vornaData::vornaSensorConfig& config,
                           const QStringList& recorded) {
  if (!unlabelledRecording(recorded))
    return recorded;
  const QStringList names = config.SensorNames.toQStringList();
  const std::vector<int> sensors = nonStatus(names);
  const std::vector<int> channels = nonStatus(recorded);
  if (sensors.empty() || sensors.size() != channels.size())
    return recorded;
  // Starting from a copy leaves Status its own label. With Status third of four channels, channels
  // is 0, 1, 3, and the last one gets the name of the third sensor.
  QStringList labels = recorded;
  for (std::size_t k = 0; k < channels.size(); ++k)
    labels[channels[k]] = names.at(sensors[k]);
  return labels;
}

QStringList adoptRecordingLabels(vornaData::vornaSensorConfig& config,
                                 const QStringList& recorded) {
  QSet<QString> configured;
  for (const vornaIo::vornaString& name : config.SensorNames)
    configured.insert(key(name.toQString()));
  QSet<QString> present;
  for (const QString& label : recorded)
    present.insert(key(label));
  // This copy keeps the old names, which the returned pairs still need after the configuration has
  // been overwritten.
  const QStringList names = config.SensorNames.toQStringList();
  const std::vector<int> sensors = nonStatus(names);
  const std::vector<int> channels = nonStatus(recorded);
  // Only places that both sides hold are compared; surplus sensors or channels at the end are left
  // alone.
  const std::size_t n = std::min(sensors.size(), channels.size());
  // Places are collected first and written only after the whole check, so an early return leaves
  // the configuration untouched. Configured Fz, Cz, Pz and recorded Fz, Cz, EXG1 take over the
  // third place; recorded Fz, Pz, Cz stops at the second, because Cz is present elsewhere.
  std::vector<std::size_t> places;
  for (std::size_t k = 0; k < n; ++k) {
    const QString name = key(names.at(sensors[k]));
    const QString own = key(recorded.at(channels[k]));
    if (name == own)
      continue;
    // A label of the other side at another place: the recording is laid out otherwise.
    if (own.isEmpty() || present.contains(name) || configured.contains(own))
      return {};
    places.push_back(k);
  }
  QStringList taken;
  for (const std::size_t k : places) {
    const auto sensor = static_cast<std::size_t>(sensors[k]);
    const QString own = recorded.at(channels[k]).trimmed();
    taken << names.at(sensors[k]) + QStringLiteral(" -> ") + own;
    config.SensorNames[sensor] = vornaIo::vornaString(own);
  }
  return taken;
}

std::vector<int> sensorsOfChannels(const vornaData::vornaSensorConfig& config,
                                   const QStringList& recorded, const std::vector<int>& channels) {
  const QStringList labels = matchingLabels(config, recorded);
  QHash<QString, int> sensor;
  // Inserting replaces an earlier entry, so running backwards lets the first of several equal
  // names win: with Cz at 2 and 5, the hash ends with 2.
  for (int i = int(config.SensorNames.size()) - 1; i >= 0; --i) {
    const QString name = config.SensorNames[std::size_t(i)].toQString();
    if (!isStatus(name))
      sensor.insert(key(name), i);
  }
  std::vector<int> out;
  out.reserve(channels.size());
  for (const int c : channels) {
    // An index outside the recording becomes an empty label and so -1, which keeps the result
    // parallel to the given channels.
    const QString label = c >= 0 && c < int(labels.size()) ? labels.at(c) : QString();
    out.push_back(isStatus(label) || key(label).isEmpty() ? -1 : sensor.value(key(label), -1));
  }
  return out;
}

// The configuration is taken by value because the adoption below rewrites its names; the caller's
// stays as it was.
bool configurationFits(vornaData::vornaSensorConfig config, const QStringList& recorded,
                       int channelCount) {
  // The names are read anew at each call, so the last check sees the adopted labels and not the
  // earlier ones.
  const auto sensors = [&config] {
    QStringList names = config.SensorNames.toQStringList();
    names.removeIf([](const QString& n) { return isStatus(n); });
    return names;
  };
  if (sensors().isEmpty())
    return false;
  // This must come before the adoption, which would take placeholders for names: sensors Fz, Cz
  // and channels 1, 2, 3 would then pass, though the counts differ. The channel count is compared
  // with the sensors other than Status, so it has to leave Status out too.
  if (recorded.isEmpty() || unlabelledRecording(recorded))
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
  // Only the file names are compared, so the same name in another folder gives no note.
  if (QFileInfo(cap).fileName() == own)
    return {};
  // Both values go into one arg call, so a percent sign and digit inside the first name is not
  // taken for a place marker.
  return QCoreApplication::translate(
             "QVornaOcular",
             "the occular settings name the sensor configuration %1, but this recording is read "
             "with %2, the one its import took: the EOG sensors are looked up by their labels "
             "among the sensors of %2. ")
      .arg(cap, own);
}

} // namespace QVornaOcular
