// Workspace files (.vws): the check of the binary values that the workspace reader makes before
// the settings class may decode one (a refused file is read no further, as in the program); then
// the INI read as the workspace reader reads it, each general key converted as every kind of
// value the key tables use, the data sets' records with their signal list, and the sensor
// configurations' matrices and vectors. What the reader then does with a window (the layout, the
// widgets) is the window's, not the file's.
#include "fuzzinput.h"

#include "mainwindow/workspacekeys.h"
#include "mainwindow/workspacerecords.h"
#include "shell/settingsvalues.h"

#include <QtCore/QSettings>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace QVornaMainWindow::Workspace;
  using QVornaShell::checkStoredValueFile;
  vornaFuzz::quietDebugOutput();
  vornaFuzz::guiApplication();
  const QString path = QString::fromStdString(vornaFuzz::freshInputFile(data, size, ".vws"));
  vornaFuzz::readerCall([&] {
    if (!checkStoredValueFile(path).isEmpty())
      return;
    QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.childKeys())
      for (const Kind kind :
           {Kind::Flag, Kind::Int, Kind::Double, Kind::Text, Kind::TextList, Kind::Bytes,
            Kind::Point, Kind::Size, Kind::Colour, Kind::Pen, Kind::Font})
        (void)readValue(settings, key, kind, QVariant());

    settings.beginGroup(QStringLiteral("DataFiles"));
    (void)readDataSetRecords(settings);
    settings.endGroup();

    settings.beginGroup(QStringLiteral("SensorConfiguration"));
    for (const char* key : {"DocumentSensorEPosSpher", "DocumentSensorPosCart"})
      (void)readOneKeyMatrix(settings.value(QLatin1String(key)).toStringList());
    settings.endGroup();

    settings.beginGroup(QStringLiteral("MEGSensorConfiguration"));
    (void)readThreeKeyMatrix(settings, QStringLiteral("MEGSensorPosNormMat"));
    (void)readCountedVector(settings, QStringLiteral("COT"));
    (void)readThreeKeyMatrix(settings, QStringLiteral("SfpMat"));
    settings.endGroup();
  });
  return 0;
}
