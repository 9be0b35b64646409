#pragma once
// The artefact-parameters dialog's answer, or the study's predefined artefact settings: which
// part of each epoch the artefact parameters use, whether the matrix is built a second time with
// an average reference, and how bad channels are searched over the recording and per trial.
// Fields are named after the study settings that fill them.

struct ArtefactParametersReply {
  bool ERPERF_ArtefactsUseTotalIntervalStatus = true;
  bool ERPERF_ArtefactsUseOnlyStatus = false;
  int ERPERF_ArtefactsUseOnlyPreTrig = 25;   // samples before the trigger
  int ERPERF_ArtefactsUseOnlyPostTrig = 100; // samples after the trigger
  bool ERPERF_ArtefactsCalcWithoutARStatus = true;
  bool ERPERF_ArtefactsCalcWithARStatus = true;
  bool ERPERF_ArtefactsFindBadChanStatus = true;
  double ERPERF_ArtefactsFindBadChanStdFac = 2.0;
  bool ERPERF_ArtefactsFindBadChanParamAbsStatus = true;
  bool ERPERF_ArtefactsFindBadChanParamStdStatus = true;
  bool ERPERF_ArtefactsFindBadChanParamTransStatus = true;
  bool ERPERF_ArtefactsFindBadTrialsStatus = true;
  double ERPERF_ArtefactsFindBadTrialsStdFac = 2.5;
  bool ERPERF_ArtefactsFindBadTrialsParamAbsStatus = true;
  bool ERPERF_ArtefactsFindBadTrialsParamStdStatus = true;
  bool ERPERF_ArtefactsFindBadTrialsParamTransStatus = true;
};
