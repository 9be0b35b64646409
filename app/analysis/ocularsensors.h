#pragma once
// Which EOG sensors an ocular correction reads, and how a recording's channel labels meet the
// sensors of its configuration. Shared by the ocular stage, the ocular dialog, the study
// configuration's ocular page and the batch start check, so that each asks for exactly the
// sensors the regression will use.

#include "dialogs/ocularreply.h"
#include "study/qvornadef.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <vector>

namespace vornaData {
class vornaSensorConfig;
}

namespace QVornaOcular {

// The eleven EOG boxes in the order of the configuration's markings (HEOG left, right; left
// VEOG above, below; right VEOG above, below; radial left above, left below, right above,
// right below; radial reference).
constexpr int kBoxes = 11;
QString boxName(int box);

// The correction algorithms a study may name (ERPERF_OccularAlgorithm): 0 the regression, 1 and
// 2 the ICA ones, which the correction has not got; another number is named by itself.
QString algorithmName(int algorithm);
// Why a choice of ICA is refused, as the ocular dialog's tool tip says it.
QString regressionOnlyReason();

// Per box whether the regression reads it: nothing without correction; the horizontal pair with
// HEOG on; each vertical pair switched on (VEOG on); the four radial sensors with REOG on and
// their reference only when it is the special one.
std::array<bool, kBoxes> usedBoxes(const OcularReply& o);
std::array<bool, kBoxes> usedBoxes(const QVornaData::QVornaDef& def);
// The study definition's eleven labels, in box order.
std::array<QString, kBoxes> studyLabels(const QVornaData::QVornaDef& def);
// The reply's eleven indices, in box order.
std::array<int, kBoxes> replyIndices(const OcularReply& o);

// The used boxes whose study label `sensorNames` lacks, as "box (label)" texts.
QStringList missingStudySensors(const QVornaData::QVornaDef& def, const QStringList& sensorNames);
// The names of the used boxes of a reply that hold no sensor (index < 0 or past `count`).
QStringList emptyReplyBoxes(const OcularReply& o, int count);

// The configured in-raw-file sensors whose label the recording lacks (case-insensitive), in
// configuration order; "Status" is never counted.
QStringList lackingSensors(const QStringList& configured, const QStringList& recorded);

// Whether the recording names none of its channels: every label but "Status" is one the readers
// give a channel the file does not name (empty, its 1-based number, "Signal 3").
bool unlabelledRecording(const QStringList& recorded);

// The labels a recording's channels are matched by: their own; for a recording without labels
// whose channels (Status aside) are as many as the configured sensors (Status aside), the
// configuration's names by position. Status keeps its label.
QStringList matchingLabels(const vornaData::vornaSensorConfig& config, const QStringList& recorded);

// Where the recording is laid out as the configuration (at every place both hold, the same label,
// or a configured sensor the recording lacks beside a channel the configuration does not know)
// the channel at such a place is the same input under another name: it takes the sensor's place
// under its own label (position, type, marking and reference weight stay). A recording laid out
// otherwise (other sensors, another order) takes nothing: no channel takes another's place.
// Returns the pairs "configured -> recorded" taken over; the rest stays as it was.
QStringList adoptRecordingLabels(vornaData::vornaSensorConfig& config, const QStringList& recorded);

// For each of the recording's channels in `channels` (indices into `recorded`) the configured
// sensor it is matched with by `matchingLabels` (case-insensitive; Status never), -1 for none.
std::vector<int> sensorsOfChannels(const vornaData::vornaSensorConfig& config,
                                   const QStringList& recorded, const std::vector<int>& channels);

// Whether a recording can be read with `config`: with the recording's labels, every configured
// sensor (Status aside) is among them once the recording's own labels took the places of
// unknown ones, as the import takes them; without labels, the configuration holds as many
// sensors as the recording has channels (Status aside).
bool configurationFits(vornaData::vornaSensorConfig config, const QStringList& recorded,
                       int channelCount);

// The ocular stage's word on a study whose predefined settings name another sensor configuration
// (`studyCap`) than the one the recording was read with (`readWith`, a name or a path): the EOG
// sensors are looked up among the recording's sensors, so the study's one is not read. Empty
// where the study names none, or the recording's.
QString configurationNote(const QString& studyCap, const QString& readWith);

} // namespace QVornaOcular
