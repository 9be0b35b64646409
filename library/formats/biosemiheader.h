#pragma once
// EDF/BDF header record; the format's reader and writer fill in its fields. Copies are
// independent (value members only). Per-signal vectors and columns hold one entry per signal
// of the file, in file order.

#include "core/vornadatetime.h"
#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "vorna_export.h"

#include <armadillo>

#include <cstdint>
#include <vector>

namespace vornaFileTypes {

struct VORNA_EXPORT vornaBiosemiHeader {
  std::vector<vornaIo::vornaString> transducerTypes;
  std::vector<vornaIo::vornaString> physicalDimensions; // the unit, e.g. "uV"
  std::vector<vornaIo::vornaString> prefilterings;
  arma::Col<double> physicalMinimum;
  arma::Col<double> physicalMaximum;
  arma::Col<double> digitalMinimum;
  arma::Col<double> digitalMaximum;
  // (physical maximum - physical minimum) / (digital maximum - digital minimum): physical
  // units per digital step. A digital value d reads as physicalMinimum + (d - digitalMinimum) *
  // gain.
  arma::Col<double> gains;
  vornaIo::vornaString directory; // with its trailing separator
  vornaIo::vornaString filePath;  // the sample readers open this path
  vornaIo::vornaString fileName;
  std::vector<double> samplingRates; // Hz: samples per record / record duration
  double samplingRate = 0.0;         // Hz, of the first signal
  int recordCount = 0;
  std::vector<int> samplesPerRecord;
  double recordDuration = 0.0; // seconds, may be fractional (0.5)
  int sampleCount = 0;         // samples of the first signal
  std::vector<vornaIo::vornaString> signalReserved;
  std::vector<int> eegChannelIndices; // filled by setEegChannelLabels
  std::vector<bool> eegChannelMask;   // filled by setEegChannelLabels
  // The number of signals after reading, the number of EEG channels after
  // setEegChannelLabels. The record layout always follows signalCount.
  int channelCount = 0;
  std::vector<vornaIo::vornaString> labels;
  std::vector<int> signalSampleCounts; // samples per record x recordCount, per signal
  vornaIo::vornaString fileKind;       // "bdf" (24-bit samples) or "edf" (16-bit)
  vornaData::vornaDateTime startDateTime;
  int headerBytes = 0; // byte offset of the first data record
  vornaIo::vornaString reserved;
  int signalCount = 0;
  // signalCount, less one when a signal is labelled "Status" and less the annotation signals
  int eegSignalCount = 0;
  int statusChannel = -1; // the last signal labelled "Status"
  // EDF+/BDF+ annotation signals ("EDF Annotations", "BDF Annotations"): their records hold
  // time-stamped texts, not samples, so the signal lists leave them out.
  std::vector<int> annotationSignals;
  int czChannel = -1;
  char firstByte = 0;
  char identification[7] = {};
  char subjectIdentification[80] = {};
  char recordingIdentification[80] = {};
  char reservedRaw[44] = {}; // what the writer writes, not `reserved`
  bool isTrialFile = false;  // one record and a path ending in "bdt"

  // Replaces the record by what ReadBiosemiHeader gives for `path`; its flag and message are
  // dropped.
  void read(vornaIo::vornaString path);
  // Selects the EEG channels by label, ignoring case; an empty list selects every signal.
  void setEegChannelLabels(vornaIo::vornaStringList labels);
  bool isAnnotationSignal(int signal) const;
  // signalCount less the annotation signals: the signals that carry samples.
  int sampledSignalCount() const {
    return signalCount - static_cast<int>(annotationSignals.size());
  }
  // czChannel := index of the first label equal to `label` (case-sensitive), else -1.
  void setCzLabel(vornaIo::vornaString label);
};

} // namespace vornaFileTypes
