// Name lists of the analysis types, data formats, GUI modes and marker types.
#include "shell/names.h"

#include "shell/pictograms.h"

// Builds the name lists whose positions must match the enumerations in the header, so a new value
// needs its name at the same place in both. The GUI mode names are mostly derived from the
// analysis names, and the marker icons are found through the marker names, so a change to either
// base list carries over to what is built from it.
QStringList analysisTypeNames() {
  return {QStringLiteral("ECG"),
          QStringLiteral("EDA"),
          QStringLiteral("STARTLE"),
          QStringLiteral("EMG"),
          QStringLiteral("MARKER"),
          QStringLiteral("ERPERF"),
          QStringLiteral("ICG"),
          QStringLiteral("RESP"),
          QStringLiteral("RESPCALIB"),
          QStringLiteral("PULSE"),
          QStringLiteral("BP"),
          QStringLiteral("CO2"),
          QStringLiteral("ACCEL"),
          QStringLiteral("SPECTRAL"),
          QStringLiteral("CROSSSPECTRAL"),
          QStringLiteral("WAVELET"),
          QStringLiteral("VIEWRAW"),
          QStringLiteral("VIEWEPOCH"),
          QStringLiteral("VIEWAVERAGE"),
          QStringLiteral("VIEWRESULTS"),
          QStringLiteral("VIEWWAVELET"),
          QStringLiteral("TEMP"),
          QStringLiteral("TOOLS_REDUCEANDDECIMATE"),
          QStringLiteral("UnknownAnalysis")};
}

QStringList dataFormatNames() {
  return {QStringLiteral("EGI"),  QStringLiteral("ACQ"),
          QStringLiteral("VIV"),  QStringLiteral("BDF"),
          QStringLiteral("CNT"),  QStringLiteral("DRIMS"),
          QStringLiteral("TXT"),  QStringLiteral("VPD"),
          QStringLiteral("GTEC"), QStringLiteral("UnknownDataFormat")};
}

QStringList guiModeNames() {
  QStringList names;
  const QStringList types = analysisTypeNames();
  // Modes 0 to 21 share their numbers with the analysis types, so value 0 gives "ECGMode" and
  // value 19, VIEWRESULTS, gives "VIEWSQLMode". The loop ends at TEMP because 22 is
  // TOOLS_REDUCEANDDECIMATE there but VIEWAVERAGEMode_ANOVA here.
  for (int value = QVorna::ECG; value <= QVorna::TEMP; ++value)
    names << (value == QVorna::VIEWRESULTS ? QStringLiteral("VIEWSQL") : types.at(value)) +
                 QStringLiteral("Mode");
  names << QStringLiteral("VIEWAVERAGEMode_ANOVA")
        << QStringLiteral("VIEWAVERAGEMode_SensorGrouping")
        << QStringLiteral("VIEWAVERAGEMode_Visualization")
        << QStringLiteral("ERPERFMode_Preprocessing") << QStringLiteral("ERPERFMode_EditAEM")
        << QStringLiteral("InvalidGuiMode");
  return names;
}

QStringList markerTypeNames() {
  return {QStringLiteral("Dot"),     QStringLiteral("Circle"), QStringLiteral("Triangle"),
          QStringLiteral("Asterix"), QStringLiteral("Star"),   QStringLiteral("Square"),
          QStringLiteral("Diamond")};
}

QList<QIcon> markerTypeIcons() {
  QList<QIcon> icons;
  // Each name is part of an image's file name, "Asterix" giving "MarkerTypeAsterix.png", so
  // respelling a marker type also changes which image is looked up.
  for (const QString& name : markerTypeNames())
    icons << QVornaIcons::icon(QStringLiteral("MarkerType%1.png").arg(name));
  return icons;
}
