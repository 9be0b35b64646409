#pragma once
// The epochs dialog's answer, or the study's predefined epoch settings: the window around each
// trigger, which events become epochs and the baseline window. Fields are named after the study
// settings that fill them.

#include <QtCore/QString>

struct EpochsReply {
  int ERPERF_EpochsPreTrig = 0;  // samples before the trigger
  int ERPERF_EpochsPostTrig = 0; // samples after the trigger
  bool ERPERF_EpochsUseAllEventsStatus = true;
  bool ERPERF_EpochsUseOnlyEventsStatus = false;
  QString ERPERF_EpochsUseOnlyEvents; // whitespace-separated event codes to keep
  bool ERPERF_EpochsSubdivideInNPartsStatus = false;
  int ERPERF_EpochsSubdivideNParts = 0;
  bool ERPERF_EpochsIgnoreTrialsStatus = false;
  QString ERPERF_EpochsIgnoreEvents; // whitespace-separated event codes to drop
  bool ERPERF_SubtractBaseline = true;
  int ERPERF_BaselineStart = -100; // ms from the trigger
  int ERPERF_BaselineEnd = 0;      // ms from the trigger
};
