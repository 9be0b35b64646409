#pragma once
// The import-signals dialog's answer for one data file: which stretch of the recording to load,
// which channels in which role, and with which sensor configuration. A value record, copied
// whole (the sensor configuration deeply) into the document, the main window and every job.

#include "data/sensorconfig.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <limits>

struct ImportSignalsChannel {
  int channel = 0;           // row of the channel table (index in the file's signal list)
  bool hasReference = false; // a reference channel is subtracted from this one
  bool isReference = false;
  int referenceChannel = -1; // row of the reference channel, -1 for none
};

struct ImportSignalsSelection {
  double startSeconds = std::numeric_limits<double>::quiet_NaN();
  double endSeconds = std::numeric_limits<double>::quiet_NaN();
  int segmentIndex = -1;  // in the condition "default", else -1
  int segmentNumber = -1; // that segment's number, else -1
  bool allChannels = false;
  bool predefinedSegment = false;
  int dataSetIndex = -1; // set by the caller after the dialog
  bool interactive = false;
  QStringList messages; // why the selection failed, for the log
  bool failed = false;
  QList<ImportSignalsChannel> channels;
  QList<int> roles; // 0 analysis, 1 display, 3 reference; one per channel entry
  vornaData::vornaSensorConfig sensorConfig;
};
