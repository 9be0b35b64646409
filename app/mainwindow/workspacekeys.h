#pragma once
// The workspace file's vocabulary: one table per group of key, kind of value, default, target and
// direction, shared by the reader and the writer so that the two cannot drift apart; and the
// decoders of the number lists the file stores.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QSettings>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <armadillo>

#include <functional>
#include <vector>

struct ImportSignalsChannel;
struct ImportSignalsSelection;
struct QVornaDataSetEntry;

namespace QVornaMainWindow {

class QVornaMain;

namespace Workspace {

// How a value is stored and read back. A number key (Int, Double) that is present with text that
// is no number of its kind reads as the key's default, and the log names the key and the text;
// so does a number list (WholeList, NumberList: a text list of whole or any numbers) with an
// element that is none, the log naming the element. Other kinds with text of the wrong kind read
// as false or empty.
enum class Kind {
  Flag,
  Int,
  Double,
  Text,
  TextList,
  WholeList,
  NumberList,
  Bytes,
  Point,
  Size,
  Colour,
  Pen,
  Font
};

enum Direction { Read = 1, Write = 2, ReadWrite = Read | Write };

// The stored variant converted to the kind's type.
QVariant convert(Kind kind, const QVariant& stored);
// The value of key (default when missing, or when a number key holds no number: logged),
// converted. A font without a family name reads as the default font.
QVariant readValue(const QSettings& settings, const QString& key, Kind kind,
                   const QVariant& defaultValue);
// Stores value under key; a font without a family name (which Qt crashes streaming) is left out,
// so that reading the key gives the default.
void writeValue(QSettings& settings, const QString& key, Kind kind, const QVariant& value);

// What the top-level read hands on: geometry and layout are applied after all keys are read.
struct TopLevelState {
  QPoint pos;
  QSize size;
  QByteArray layout;
};

struct TopLevelKey {
  const char* key;
  Kind kind;
  QVariant defaultValue;
  int direction;
  std::function<QVariant(QVornaMain&)> get;
  std::function<void(QVornaMain&, TopLevelState&, const QVariant&)> set;
};

// A key repeated per data set: prefix, number from 1, field. fallbackField is read when the
// key itself is missing (an older file without it).
template <class Target> struct NumberedKey {
  const char* field;
  Kind kind;
  QVariant defaultValue;
  int direction;
  std::function<QVariant(const Target&)> get;
  std::function<void(Target&, const QVariant&)> set;
  const char* fallbackField = nullptr;
};

// The general section, in reading order (the writer takes the same order).
const std::vector<TopLevelKey>& topLevelKeys();
// "DataSet" n field: the display style and description of data set n.
const std::vector<NumberedKey<QVornaDataSetEntry>>& dataSetKeys();
// "LoadInfo" n field: what was loaded of data set n.
const std::vector<NumberedKey<ImportSignalsSelection>>& loadInfoKeys();

// A key of a dock's group whose value goes straight to a member or widget of the window. A
// row without set is written here and read by the group's own step (it needs other values).
struct DockKey {
  const char* key;
  Kind kind;
  QVariant defaultValue;
  int direction;
  std::function<QVariant(QVornaMain&)> get;
  std::function<void(QVornaMain&, const QVariant&)> set;
};
// Every readable row of the table with a set, in table order, into the open group.
void readKeys(const QSettings& settings, const std::vector<DockKey>& table, QVornaMain& window);
void writeKeys(QSettings& settings, const std::vector<DockKey>& table, QVornaMain& window);

// "Amplitude": the navigator's amplitude limits and the two check boxes.
const std::vector<DockKey>& amplitudeKeys();
// "Timing", the first seven: trigger, cursor, length, baseline and visible window in points.
const std::vector<DockKey>& timingPointKeys();
// "Timing", written for the 3-D ranges of the interval and frequency-range docks; the reader
// takes the interval ones in its own steps and leaves the frequency-range ones.
const std::vector<DockKey>& timingRangeKeys();
// The channel grouper's automatic clustering, fourteen keys of the general section.
const std::vector<DockKey>& clusteringKeys();

// Display and calculator groups: one table per group, in file order. Rows without set are
// read by the group's step (they need several values, or the reader skips them).
const std::vector<DockKey>& format3dKeys();          // "3dFormat"
const std::vector<DockKey>& scalpAlgorithmKeys();    // "ScalpAlgorithm", written only
const std::vector<DockKey>& format2dKeys();          // "2dFormat"
const std::vector<DockKey>& format2dExtendedKeys();  // "2dFormatExtended"
const std::vector<DockKey>& axesStyleKeys();         // "AxesStyle", written only
const std::vector<DockKey>& optionsPageKeys();       // "OptCurrentStackPage", general section
const std::vector<DockKey>& color3dKeys();           // "3dColor"
const std::vector<DockKey>& cover3dKeys();           // "3dCover"
const std::vector<DockKey>& sensorPositioningKeys(); // "3dSensorPositioning"
const std::vector<DockKey>& headModelKeys();         // "3dHeadModel"
const std::vector<DockKey>& sensors3dKeys();         // "3dSensors"
const std::vector<DockKey>& light3dKeys();           // "3dLight"
const std::vector<DockKey>& snapshotKeys();          // "Snapshots"
const std::vector<DockKey>& plotArrayKeys();         // "PlotArrays"
const std::vector<DockKey>& selectionTypeKeys();     // "SelectionType"
const std::vector<DockKey>& axesLayoutKeys();        // "AxesLayout"
const std::vector<DockKey>& calculatorKeys();        // "Calculator" without the filters
const std::vector<DockKey>& calculatorFilterKeys();  // "Calculator": the four filters' 60 keys
const std::vector<DockKey>& factorialDesignKeys();   // "FactorialDesign"

// Reads or writes one table of numbered keys for element n (from 1).
template <class Target>
void readNumbered(const QSettings& settings, const QString& prefix, int n,
                  const std::vector<NumberedKey<Target>>& table, Target& target) {
  for (const NumberedKey<Target>& row : table) {
    if (!(row.direction & Read))
      continue;
    const QString key = prefix + QString::number(n) + QLatin1String(row.field);
    QVariant value;
    if (!row.fallbackField || settings.contains(key))
      value = readValue(settings, key, row.kind, row.defaultValue);
    else
      value = readValue(settings, prefix + QString::number(n) + QLatin1String(row.fallbackField),
                        row.kind, row.defaultValue);
    row.set(target, value);
  }
}
template <class Target>
void writeNumbered(QSettings& settings, const QString& prefix, int n,
                   const std::vector<NumberedKey<Target>>& table, const Target& target) {
  for (const NumberedKey<Target>& row : table)
    if (row.direction & Write)
      writeValue(settings, prefix + QString::number(n) + QLatin1String(row.field), row.kind,
                 row.get(target));
}

// Decoders. A list with an element that is no number of its kind (a garbled one, a whole number
// beyond int) reads as nothing, never with 0 for that element; the readers of the settings log
// the key and the element (as readValue does). A count below 0 reads 0; no decoder reads past
// its list, and no count makes it allocate more than the list can fill.
std::vector<int> stringListToIntVector(const QStringList& list);
// One channel per entry: the entry is its index, without reference.
QList<ImportSignalsChannel> stringListToLoadVector(const QStringList& list);
// base+"Sz" elements of base+"Str".
std::vector<double> readCountedVector(const QSettings& settings, const QString& base);
// base+"Sz1" rows x base+"Sz2" columns of base+"Str", row after row.
arma::Mat<double> readThreeKeyMatrix(const QSettings& settings, const QString& base);
// Rows, columns (whole numbers), then the values column after column.
arma::Mat<double> readOneKeyMatrix(const QStringList& list);

} // namespace Workspace
} // namespace QVornaMainWindow
