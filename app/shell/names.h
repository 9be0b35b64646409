#pragma once
// The program's vocabularies: analysis types, data formats, GUI modes, marker types and the
// map colour modes.
// Their values travel between the main window, jobs, settings and dialogs; their names appear in
// settings keys and groups, action names, log texts and property editors. The index of a name in
// its list is the enumeration value.

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtGui/QIcon>

namespace QVorna {

enum Analysis {
  ECG,
  EDA,
  STARTLE,
  EMG,
  MARKER,
  ERPERF,
  ICG,
  RESP,
  RESPCALIB,
  PULSE,
  BP,
  CO2,
  ACCEL,
  SPECTRAL,
  CROSSSPECTRAL,
  WAVELET,
  VIEWRAW,
  VIEWEPOCH,
  VIEWAVERAGE,
  VIEWRESULTS,
  VIEWWAVELET,
  TEMP,
  TOOLS_REDUCEANDDECIMATE,
  UnknownAnalysis
};

enum DataFormat { EGI, ACQ, VIV, BDF, CNT, DRIMS, TXT, VPD, GTEC, UnknownDataFormat };

enum GuiMode {
  ECGMode,
  EDAMode,
  STARTLEMode,
  EMGMode,
  MARKERMode,
  ERPERFMode,
  ICGMode,
  RESPMode,
  RESPCALIBMode,
  PULSEMode,
  BPMode,
  CO2Mode,
  ACCELMode,
  SPECTRALMode,
  CROSSSPECTRALMode,
  WAVELETMode,
  VIEWRAWMode,
  VIEWEPOCHMode,
  VIEWAVERAGEMode,
  VIEWSQLMode,
  VIEWWAVELETMode,
  TEMPMode,
  VIEWAVERAGEMode_ANOVA,
  VIEWAVERAGEMode_SensorGrouping,
  VIEWAVERAGEMode_Visualization,
  ERPERFMode_Preprocessing,
  ERPERFMode_EditAEM,
  InvalidGuiMode
};

enum MarkerType { Dot, Circle, Triangle, Asterix, Star, Square, Diamond };

// What the average view's head colours show: signal values in N colours, colour by amplitude,
// p, t or F values. Stored as its value in the study definition and the workspace.
enum ColorModes { NColor, ColorByAmp, PColor, TColor, FColor };

} // namespace QVorna

// The 24 analysis type names, "ECG" to "UnknownAnalysis".
QStringList analysisTypeNames();
// The 10 data format names, "EGI" to "UnknownDataFormat" (GTEC is 8).
QStringList dataFormatNames();
// The 28 GUI mode names, "ECGMode" to "InvalidGuiMode" (VIEWSQLMode where the analysis type is
// VIEWRESULTS).
QStringList guiModeNames();
// The 7 marker type names, "Dot" to "Diamond".
QStringList markerTypeNames();
// The 7 marker icons from the compiled-in resources, in value order.
QList<QIcon> markerTypeIcons();
