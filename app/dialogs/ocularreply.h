#pragma once
// The ocular-correction dialog's answer, or the study's predefined ocular settings: which EOG
// predictors to regress on, from which channels, and where the coefficients are estimated.
// Channel indices are positions in the sensor list of the document's sensor configuration.

#include <QtCore/QString>

struct OcularReply {
  bool doCorrection = false;
  bool calibrateWithAllData = false;
  bool calibrateWithSpecificTrials = false;
  QString heogVeogConditions; // event codes of the saccade calibration trials
  QString reogCondition;      // event codes of the blink calibration trials
  QString sensorCap;
  bool heogStatus = false;
  bool veogStatus = false;
  bool lveogStatus = false;
  bool rveogStatus = false;
  bool reogStatus = false;
  int lheog = 0;
  int rheog = 0;
  int lveogTop = 0;
  int lveogBottom = 0;
  int rveogTop = 0;
  int rveogBottom = 0;
  int reogLeftTop = 0;
  int reogLeftBottom = 0;
  int reogRightTop = 0;
  int reogRightBottom = 0;
  int reogRef = 0;
  bool reogRefStandard = true;
  bool reogRefSpecial = false;
};
