// The workspace groups of the docks: sensor configurations, navigator amplitude and timing,
// batch, sensor groups with automatic clustering, intervals. Plain key-to-widget copies are rows
// of the tables below; what needs more than one key (tables, matrices, the baseline, the calls
// that close a group) is in the group's own step.
#include "mainwindow/workspacedocks.h"

#include "docks/qvornabatchmanager.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornafrequencymanager.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornamegsensorconfigeditor.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornasensorconfigeditor.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/workspacekeys.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewaxes.h"

#include "data/datatrace.h"
#include "formats/waveletheader.h"

#include <QtCore/QMutexLocker>
#include <QtGui/QColor>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace QVornaMainWindow::Workspace {

namespace {

// Stands in for a colour key missing from the file, in the second row of the sensor group table
// and in the colour column of the interval table. The last 122 is the alpha value, so the cell is
// shown half transparent.
const QColor defaultCellColour(122, 122, 255, 122);
// Pixels. The batch, sensor group and interval readers give this height to each row they fill,
// because changing a table's row count leaves new rows at the default height of the view.
constexpr int rowHeight = 17;

// A count of the file that sizes a table or a loop: never below 0 and never more than the keys
// (or list entries) that could fill it, so a crafted number allocates nothing large.
int cappedCount(const QSettings& s, const QString& key, qsizetype limit) {
  // toInt turns a missing or garbled number into 0, so the clamp sees a plain integer. With a
  // limit of 12, a stored -3 gives 0, 7 stays 7 and 1000000 gives 12. The limit must not be
  // negative, since std::clamp needs its lower bound not above the upper one; the callers pass
  // container sizes or half of one.
  return int(std::clamp<qsizetype>(s.value(key, 0).toInt(), 0, limit));
}

// The first item whose text is exactly `text`, letter case included; none (-1) otherwise.
void selectExactly(QComboBox* combo, const QString& text) {
  // A text the combo does not list passes -1 on, which clears the selection instead of keeping the
  // earlier choice. In a combo that is not editable currentText is then empty, and the next write
  // stores that empty text.
  combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// QTableWidget returns null for a cell that never got an item, which is normal in a table the user
// has only enlarged. Such a cell is written as empty text, so the lists keep one entry per row and
// their positions stay aligned.
QString cellText(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->data(Qt::DisplayRole).toString() : QString();
}

// A cell without an item counts as opaque white, not as defaultCellColour: that one belongs to
// reading, when the key itself is missing.
QColor cellColour(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->background().color() : QColor(255, 255, 255);
}

// The points that every matrix a baseline is taken over holds: the wavelet matrices of wavelet
// data, the traces otherwise; 0 when nothing is loaded.
int loadedPointCount(const vornaData::vornaDataSet& ds) {
  // Takes the shortest length, since a baseline window has to fit into each matrix it is computed
  // on: traces of 500 and 480 points give 480. Null traces are passed over and do not pull the
  // result to 0.
  arma::uword points = 0;
  bool any = false;
  // The any flag tells the first length from the later ones. Starting from 0 and taking the
  // minimum alone would stay at 0 for good; with the flag the first call sets the value, and a
  // matrix that really has no points still brings the result to 0.
  const auto take = [&](arma::uword n) {
    points = any ? std::min(points, n) : n;
    any = true;
  };
  if (ds.fileFormat == vornaFileTypes::vornaFormatWaveletAmplitude ||
      ds.fileFormat == vornaFileTypes::vornaFormatWaveletPhase) {
    for (const arma::Mat<double>& m : ds.waveletMats)
      take(m.n_cols);
  } else {
    for (const vornaData::vornaDataTrace* trace : ds.dataTraces)
      if (trace)
        take(trace->sampleCount());
  }
  // Armadillo's sizes are unsigned and may be wider than int, so the value is limited before the
  // cast. A plain cast could turn a huge size into a negative count, which the caller would take
  // for nothing loaded.
  return int(std::min<arma::uword>(points, arma::uword(std::numeric_limits<int>::max())));
}

// A flat list of three numbers per row, each read in single precision; one or two trailing
// entries are ignored. `rows` larger than the list gives zero rows at the end.
arma::Mat<double> tripleListToMatrix(const QStringList& list, arma::uword rows) {
  // The matrix starts as zeros, so rows the list cannot fill need no further step. With 7 entries
  // and 3 rows asked for, filled is 2: the first two rows get entries 0 to 5, the third stays zero
  // and entry 6 is dropped.
  arma::Mat<double> m(rows, 3, arma::fill::zeros);
  const arma::uword filled = std::min<arma::uword>(rows, arma::uword(list.size() / 3));
  for (arma::uword r = 0; r < filled; ++r)
    for (arma::uword c = 0; c < 3; ++c)
      m(r, c) = double(list[qsizetype(3 * r + c)].toFloat());
  // An element that is no number would be 0 here, as toFloat reports nothing. That is why the
  // caller passes lists read as Kind::NumberList.
  return m;
}

// The three-key matrix base+"Sz1", base+"Sz2", base+"Str", values row after row.
void writeThreeKeyMatrix(QSettings& s, const QString& base, const arma::Mat<double>& m) {
  // The sizes have keys of their own because the flat list cannot tell 2 by 3 from 3 by 2. A
  // matrix of 2 rows and 3 columns gives Sz1 = 2, Sz2 = 3 and six values. Armadillo keeps its
  // elements column after column, so the row order in the file comes from the two loops and not
  // from the memory layout. An empty matrix writes its sizes and an empty list.
  s.setValue(base + QLatin1String("Sz1"), int(m.n_rows));
  s.setValue(base + QLatin1String("Sz2"), int(m.n_cols));
  QStringList values;
  for (arma::uword r = 0; r < m.n_rows; ++r)
    for (arma::uword c = 0; c < m.n_cols; ++c)
      values << shortestDigits(m(r, c));
  s.setValue(base + QLatin1String("Str"), values);
}

// Builds a row for a button's check state. The button is looked up at each read or write through
// the window passed in, not when the table is built: the tables are static and built once, so a
// stored widget pointer would tie them to one window. The lambdas copy the function, since the row
// outlives this call.
DockKey flagRow(const char* key, bool def, std::function<QAbstractButton*(QVornaMain&)> button) {
  return {key,
          Kind::Flag,
          def,
          ReadWrite,
          [button](QVornaMain& w) { return QVariant(button(w)->isChecked()); },
          [button](QVornaMain& w, const QVariant& v) { button(w)->setChecked(v.toBool()); }};
}
// QGroupBox is no QAbstractButton, so flagRow cannot serve it although its check calls look alike.
// As with the other grouper rows, the lambdas use QVornaChanGroup without a test, and
// readDockGroups and writeDockGroups check that pointer before they use the table.
DockKey groupBoxRow(const char* key, QGroupBox* Ui::QVornaChannelGrouper::*box) {
  return {key,
          Kind::Flag,
          false,
          ReadWrite,
          [box](QVornaMain& w) { return QVariant((w.QVornaChanGroup->ui.*box)->isChecked()); },
          [box](QVornaMain& w, const QVariant& v) {
            (w.QVornaChanGroup->ui.*box)->setChecked(v.toBool());
          }};
}
// setValue limits the number to the range set on the spin box, so a value from the file beyond
// that range ends up at the nearest limit and is written back as such.
DockKey spinRow(const char* key, int def, QSpinBox* Ui::QVornaChannelGrouper::*spin) {
  return {key,
          Kind::Int,
          def,
          ReadWrite,
          [spin](QVornaMain& w) { return QVariant((w.QVornaChanGroup->ui.*spin)->value()); },
          [spin](QVornaMain& w, const QVariant& v) {
            (w.QVornaChanGroup->ui.*spin)->setValue(v.toInt());
          }};
}
// Besides limiting the value to its range, a double spin box rounds to the decimals it shows: with
// two decimals, 2.126 from a file becomes 2.13, and the next write stores that.
DockKey doubleSpinRow(const char* key, double def,
                      QDoubleSpinBox* Ui::QVornaChannelGrouper::*spin) {
  return {key,
          Kind::Double,
          def,
          ReadWrite,
          [spin](QVornaMain& w) { return QVariant((w.QVornaChanGroup->ui.*spin)->value()); },
          [spin](QVornaMain& w, const QVariant& v) {
            (w.QVornaChanGroup->ui.*spin)->setValue(v.toDouble());
          }};
}
// The file holds the item's text and not its index, so items can be reordered without changing
// what a saved file means. Rewording an item does break older files: their text is no longer found
// and the combo ends up without a selection.
DockKey comboRow(const char* key, const char* def, QComboBox* Ui::QVornaChannelGrouper::*combo) {
  return {
      key,
      Kind::Text,
      QString::fromLatin1(def),
      ReadWrite,
      [combo](QVornaMain& w) { return QVariant((w.QVornaChanGroup->ui.*combo)->currentText()); },
      [combo](QVornaMain& w, const QVariant& v) {
        selectExactly(w.QVornaChanGroup->ui.*combo, v.toString());
      }};
}
// A check box is a QAbstractButton, so flagRow does the work. The default is false for each box
// built this way.
DockKey checkRow(const char* key, QCheckBox* Ui::QVornaChannelGrouper::*check) {
  return flagRow(key, false, [check](QVornaMain& w) { return w.QVornaChanGroup->ui.*check; });
}

// Kind says how the value stands in the file, T how the navigator holds it: the amplitudes are
// read as double and narrowed to the float member by value<T>. The row assigns the bare member and
// touches no widget, so the reader has to refresh the navigator afterwards.
template <class T>
DockKey navigatorRow(const char* key, Kind kind, QVariant def,
                     T QVornaDockWidgets::QVornaNavigator::*member) {
  return {key,
          kind,
          def,
          ReadWrite,
          [member](QVornaMain& w) { return QVariant(w.navigator->*member); },
          [member](QVornaMain& w, const QVariant& v) { w.navigator->*member = v.value<T>(); }};
}

} // namespace

// Rows are applied in table order, which matters where setting one widget changes another. A
// missing key hands its default to the setter, so the window does not keep the value from before.
// The caller must have opened the group the keys stand in; a row without a setter is left to the
// group's own code.
void readKeys(const QSettings& settings, const std::vector<DockKey>& table, QVornaMain& window) {
  for (const DockKey& row : table)
    if ((row.direction & Read) && row.set)
      row.set(window, readValue(settings, QLatin1String(row.key), row.kind, row.defaultValue));
}

// Looks at the direction alone, not at the setter: a row with a null setter is still written. Each
// row with the Write bit therefore needs a working getter, and the dock that getter uses must
// exist.
void writeKeys(QSettings& settings, const std::vector<DockKey>& table, QVornaMain& window) {
  for (const DockKey& row : table)
    if (row.direction & Write)
      writeValue(settings, QLatin1String(row.key), row.kind, row.get(window));
}

// The first six rows must stay as three pairs, minimum before maximum, in the order normal, GP,
// zoom. readNavigatorGroups takes defaults from here by index 2 * r and 2 * r + 1, so a row
// inserted among them would give a range the wrong limits. New rows belong after the sixth.
const std::vector<DockKey>& amplitudeKeys() {
  using N = QVornaDockWidgets::QVornaNavigator;
  static const std::vector<DockKey> table = {
      navigatorRow("MinAmp", Kind::Double, -10.0, &N::MinAmp),
      navigatorRow("MaxAmp", Kind::Double, 10.0, &N::MaxAmp),
      navigatorRow("MinAmpGP", Kind::Double, 0.0, &N::MinAmpGP),
      navigatorRow("MaxAmpGP", Kind::Double, 30.0, &N::MaxAmpGP),
      navigatorRow("MinAmpZoom", Kind::Double, -10.0, &N::MinAmpZoom),
      navigatorRow("MaxAmpZoom", Kind::Double, 10.0, &N::MaxAmpZoom),
      flagRow("CenterAmp", false, [](QVornaMain& w) { return w.navigator->CenterAmp; }),
      // Applied after "Timing", and only to wavelet data.
      {"OneByFScaling", Kind::Flag, false, ReadWrite,
       [](QVornaMain& w) { return QVariant(w.navigator->wavelet1ByFScalingCheck->isChecked()); },
       nullptr},
  };
  return table;
}

// Points count from 1, hence the lower defaults of 1 against 125 points. readNavigatorGroups loads
// these rows before anything else in the Timing group, because the baseline and the interval
// manager need NPoints, MinBaseline and MaxBaseline from them.
const std::vector<DockKey>& timingPointKeys() {
  using N = QVornaDockWidgets::QVornaNavigator;
  static const std::vector<DockKey> table = {
      navigatorRow("TriggerPoint", Kind::Int, 1, &N::TriggerPoint),
      navigatorRow("CursorPoint", Kind::Int, 1, &N::CursorPoint),
      navigatorRow("NPoints", Kind::Int, 125, &N::NPoints),
      navigatorRow("MinBaseline", Kind::Int, 1, &N::MinBaseline),
      navigatorRow("MaxBaseline", Kind::Int, 1, &N::MaxBaseline),
      navigatorRow("MinTime", Kind::Int, 1, &N::MinTime),
      navigatorRow("MaxTime", Kind::Int, 125, &N::MaxTime),
  };
  return table;
}

// Written through the table but not read through it. readNavigatorGroups fetches the first four
// keys by hand, since they need the interval manager to know its number of points first and go
// into spin boxes as well as fields. The defaults here have no effect on writing; those used on
// reading stand at the calls there.
const std::vector<DockKey>& timingRangeKeys() {
  static const std::vector<DockKey> table = {
      {"NIntervals", Kind::Int, 1, Write,
       [](QVornaMain& w) { return QVariant(w.QVornaIntervalMan->NIntervals); }, nullptr},
      {"CurrentViewInterval", Kind::Int, 1, Write,
       [](QVornaMain& w) { return QVariant(w.QVornaIntervalMan->CurrentViewInterval); }, nullptr},
      {"MinTime3d", Kind::Int, 1, Write,
       [](QVornaMain& w) { return QVariant(w.QVornaIntervalMan->MinTime3d); }, nullptr},
      {"MaxTime3d", Kind::Int, 125, Write,
       [](QVornaMain& w) { return QVariant(w.QVornaIntervalMan->MaxTime3d); }, nullptr},
      {"NRanges", Kind::Int, 1, Write,
       [](QVornaMain& w) { return QVariant(w.QVFrequencyEditor->NRanges); }, nullptr},
      {"MinFreq3d", Kind::Int, 1, Write,
       [](QVornaMain& w) { return QVariant(w.QVFrequencyEditor->MinFreq3d); }, nullptr},
      {"MaxFreq3d", Kind::Int, 1, Write,
       [](QVornaMain& w) { return QVariant(w.QVFrequencyEditor->MaxFreq3d); }, nullptr},
  };
  return table;
}

// These keys stand outside the SensorGroups group: both the reader and the writer end that group
// before they use this table. The key text is the file's contract and may differ from the widget,
// as autoClusterOnlyAdjacentStatus does from autoClusterAdjustClusterCheck; changing a key makes
// older files fall back to the default.
const std::vector<DockKey>& clusteringKeys() {
  using G = Ui::QVornaChannelGrouper;
  static const std::vector<DockKey> table = {
      groupBoxRow("autoClusterStatus", &G::autoClusterGroup),
      spinRow("minPolarAngle", 0, &G::minPolarAngleSpin),
      spinRow("maxPolarAngle", 180, &G::maxPolarAngleSpin),
      groupBoxRow("autoGenerateStatus", &G::autoGenerateGroup),
      comboRow("autoClusterLeftRight", "left & right", &G::autoClusterLeftRightCombo),
      comboRow("autoClusterFrontBack", "front & back", &G::autoClusterFrontBackCombo),
      comboRow("autoClusterSupInf", "sup. & inf.", &G::autoClusterSupInfCombo),
      checkRow("autoClusterAddNeighboursStatus", &G::autoClusterAddNeighboursCheck),
      spinRow("autoClusterMinNeighbours", 5, &G::autoClusterMinNeighboursSpin),
      checkRow("autoClusterOnlyAdjacentStatus", &G::autoClusterAdjustClusterCheck),
      groupBoxRow("autoClusterByValueStatus", &G::autoClusterByValueGroup),
      comboRow("autoClusterByValueMinMaxType", ">=min", &G::autoClusterByValueMinMaxTypeCombo),
      doubleSpinRow("autoClusterByValueMinAmp", 2.0, &G::autoClusterByValueMinAmpSpin),
      doubleSpinRow("autoClusterByValueMaxAmp", 20.0, &G::autoClusterByValueMaxAmpSpin),
  };
  return table;
}

// --- Sensor configurations ---------------------------------------------------------------------

namespace {

// The order counts: readEegConfiguration picks rows 0 and 1 (the coordinate system) and rows 2 and
// 3 (the angle unit) by index and applies the pairs in two separate steps.
const std::vector<DockKey>& eegFlagKeys() {
  using E = QVornaDockWidgets::QVornaSensorConfigEditor;
  // Turns a pointer to an action member into a function that finds the action in the window given
  // later, which keeps the static table free of widget pointers.
  const auto action = [](QAction* E::*a) {
    return [a](QVornaMain& w) { return w.QVEConfigEd->*a; };
  };
  // The menu entries are QAction objects and no buttons, so flagRow does not fit; this is the same
  // kind of row for an action.
  const auto row = [](const char* key, bool def, std::function<QAction*(QVornaMain&)> a) {
    return DockKey{key,
                   Kind::Flag,
                   def,
                   ReadWrite,
                   [a](QVornaMain& w) { return QVariant(a(w)->isChecked()); },
                   [a](QVornaMain& w, const QVariant& v) { a(w)->setChecked(v.toBool()); }};
  };
  static const std::vector<DockKey> table = {
      row("SphericalStatus", true, action(&E::actionSphericalCoordinates)),
      row("CartesianStatus", false, action(&E::actionCartesianCoordinates)),
      row("DegreesStatus", false, action(&E::actionDegrees)),
      row("RadiansStatus", true, action(&E::actionRadians)),
  };
  return table;
}

// Both rows default to true, so a file with neither key checks one action after the other. The
// reader therefore does not ask the actions which layout to use but reads MagnetoMeterStatus
// again.
const std::vector<DockKey>& megFlagKeys() {
  const auto row = [](const char* key,
                      QAction* QVornaDockWidgets::QVornaMEGSensorConfigEditor::*a) {
    return DockKey{
        key,
        Kind::Flag,
        true,
        ReadWrite,
        [a](QVornaMain& w) { return QVariant((w.QVMEGSConfigEd->*a)->isChecked()); },
        [a](QVornaMain& w, const QVariant& v) { (w.QVMEGSConfigEd->*a)->setChecked(v.toBool()); }};
  };
  using M = QVornaDockWidgets::QVornaMEGSensorConfigEditor;
  static const std::vector<DockKey> table = {row("MagnetoMeterStatus", &M::actionMagnetoMeter),
                                             row("GradioMeterStatus", &M::actionGradioMeter)};
  return table;
}

// Expects the SensorConfiguration group to be open and the document to exist. The file's values go
// into local lists first, then into the editor, then into the table, and last into the document's
// own configuration, which starts as a copy of the editor's and is then overridden by the Document
// keys.
void readEegConfiguration(QVornaMain& w, QSettings& s) {
  QVornaDockWidgets::QVornaSensorConfigEditor* ed = w.QVEConfigEd;
  // The number of keys in this group bounds the table's column count: each column needs a key of
  // its own, so there cannot be more columns than keys.
  const qsizetype keyCount = s.childKeys().size();
  const std::vector<DockKey>& flags = eegFlagKeys();
  // The coordinate system comes first, because the state of the unit actions and the header labels
  // below depend on it.
  readKeys(s, {flags[0], flags[1]}, w);
  const bool spherical = ed->actionSphericalCoordinates->isChecked();
  // Degrees and radians mean something for angles only, so both unit actions are greyed out in the
  // Cartesian view. Their check state is still read afterwards; a disabled action keeps it.
  ed->actionDegrees->setEnabled(spherical);
  ed->actionRadians->setEnabled(spherical);
  QTableWidget* table = ed->ui.econfigTable;
  const QStringList header = QVornaDockWidgets::QVornaSensorConfigEditor::headerLabels(!spherical);
  readKeys(s, {flags[2], flags[3]}, w);

  // A list with an element that is no number is not read (logged): no position made 0.
  const QStringList spher =
      readValue(s, QStringLiteral("EPosSpherStr"), Kind::NumberList, QStringList()).toStringList();
  const QStringList cart =
      readValue(s, QStringLiteral("EPosCartStr"), Kind::NumberList, QStringList()).toStringList();
  // The spherical list decides how many sensors there are. Integer division drops an incomplete
  // last triple: 13 entries give 4 rows.
  const arma::uword rows = arma::uword(spher.size() / 3);
  // Cartesian rows are paired with the spherical ones: a short list gives zero rows, rows
  // beyond the spherical count stay zero.
  arma::Mat<double> cartesian =
      tripleListToMatrix(cart, std::max<arma::uword>(rows, arma::uword(cart.size() / 3)));
  // With 4 spherical rows and 6 Cartesian ones the matrix has 6 rows, and rows 4 and 5 are zeroed
  // here. With only 2 Cartesian rows it has 4, the last two being zero from the start. The test
  // also keeps n_rows - 1 from wrapping around, as the matrix has at least one row inside it.
  if (cartesian.n_rows > rows)
    cartesian.rows(rows, cartesian.n_rows - 1).zeros();
  const float radius =
      float(readValue(s, QStringLiteral("Radius"), Kind::Double, 0.092).toDouble());

  // The content keys are numbered from 1 while the lists are indexed from 0, so
  // EConfigTableContent1 becomes lists[0].
  const int columns = cappedCount(s, QStringLiteral("NColmnsInEConfigTable"), keyCount);
  QList<QStringList> lists;
  qsizetype longest = 0;
  for (int k = 1; k <= columns; ++k) {
    lists << s.value(QStringLiteral("EConfigTableContent") + QString::number(k)).toStringList();
    longest = std::max(longest, lists.last().size());
  }
  // The longest column limits the rows: lists of 32, 32 and 30 entries allow 32 rows at most, and
  // the short one leaves empty cells. Without columns the limit is 0 and so is the table.
  const int tableRows = cappedCount(s, QStringLiteral("NRowsInEConfigTable"), longest);
  // The fourth column holds the weights. QList::value returns an empty default for an index beyond
  // the end, so a file with fewer columns or a short column gives weights of 0 instead of an
  // access out of range.
  std::vector<double> weights;
  for (int r = 0; r < tableRows; ++r)
    weights.push_back(lists.value(3).value(r).toDouble());

  // The editor takes positions, names and the type, in-raw-file, ocular and weight lists as a
  // whole (each replaces the last); then the Cartesian rows and radius as the file has them.
  vornaData::vornaSensorConfig editor;
  // The lists are taken by column position: 0 is the type, 2 the in-raw-file mark, 3 the weight
  // and 4 the ocular mark. Moving a column of the table changes what these indexes mean, for saved
  // files as well.
  editor.SensorPosSpher = tripleListToMatrix(spher, rows);
  editor.SensorNames = vornaIo::vornaStringList(s.value(QStringLiteral("ENames")).toStringList());
  editor.SensorTypes = vornaIo::vornaStringList(lists.value(0));
  editor.SensorInRawFile = vornaIo::vornaStringList(lists.value(2));
  editor.SensorOccular = vornaIo::vornaStringList(lists.value(4));
  editor.SensorRefWeight = weights;
  ed->setSensorConfiguration(editor);
  *ed->cartesianPositions() = cartesian;
  ed->setRadius(radius);

  // The order matters: setHorizontalHeaderLabels fills only columns that exist, so the column
  // count has to be set first. The table is filled after setSensorConfiguration, so its cells show
  // the text from the file.
  table->clearContents();
  table->setColumnCount(columns);
  table->setHorizontalHeaderLabels(header);
  table->setRowCount(tableRows);
  for (int r = 0; r < tableRows; ++r)
    for (int c = 0; c < columns; ++c)
      table->setItem(r, c, new QTableWidgetItem(lists[c].value(r)));

  // The document keeps a configuration of its own beside the editor's. It gets the editor's values
  // here, so a file without the Document keys for the positions still leaves it with usable ones.
  vornaData::vornaSensorConfig& config = w.doc->sensorConfig;
  config.SensorPosSpher = editor.SensorPosSpher;
  config.SensorPosCart = cartesian;
  config.SensorTypes = editor.SensorTypes;
  config.SensorRefWeight = editor.SensorRefWeight;
  config.SensorInRawFile = editor.SensorInRawFile;
  config.SensorOccular = editor.SensorOccular;
  // Unlike the two position matrices, the names do not fall back to the editor's: without
  // DocumentSensorNames the document's list is empty.
  config.SensorNames =
      vornaIo::vornaStringList(s.value(QStringLiteral("DocumentSensorNames")).toStringList());
  // A matrix key that is missing leaves the editor's positions just copied.
  if (s.contains(QStringLiteral("DocumentSensorEPosSpher")))
    config.SensorPosSpher = readOneKeyMatrix(
        readValue(s, QStringLiteral("DocumentSensorEPosSpher"), Kind::NumberList, QStringList())
            .toStringList());
  if (s.contains(QStringLiteral("DocumentSensorPosCart")))
    config.SensorPosCart = readOneKeyMatrix(
        readValue(s, QStringLiteral("DocumentSensorPosCart"), Kind::NumberList, QStringList())
            .toStringList());
  config.SourceFilePath =
      vornaIo::vornaString(s.value(QStringLiteral("DocumentSourceFilePath")).toString());
  config.SourceFileName =
      vornaIo::vornaString(s.value(QStringLiteral("DocumentSourceFileName")).toString());
  config.SourcePath =
      vornaIo::vornaString(s.value(QStringLiteral("DocumentSourcePath")).toString());
  // A file without this key gives -1 cast to the format type, not the first format code.
  config.SourceFileFormat = vornaFileTypes::vornaSensorConfigurationFormat(
      s.value(QStringLiteral("DocumentSourceFileFormat"), -1).toInt());
}

// Entered with the MEGSensorConfiguration group open and left with it closed, so the caller must
// not end it again. What comes from the file is read before endGroup; a key asked for after that
// line would be looked up outside the group.
void readMegConfiguration(QVornaMain& w, QSettings& s) {
  QVornaDockWidgets::QVornaMEGSensorConfigEditor* ed = w.QVMEGSConfigEd;
  readKeys(s, megFlagKeys(), w);
  // The value read chooses the layout: the two actions share an exclusive group, so both true
  // leaves only the second checked.
  const bool magnetometer =
      readValue(s, QStringLiteral("MagnetoMeterStatus"), Kind::Flag, true).toBool();
  // The matrix and the names go into the editor's fields before the layout call, while the table
  // itself is filled last, so that it is built on the layout chosen.
  ed->megSensorPosNormMat = readThreeKeyMatrix(s, QStringLiteral("MEGSensorPosNormMat"));
  ed->megSensorNames = s.value(QStringLiteral("SensorNames")).toStringList();
  const std::vector<double> cot = readCountedVector(s, QStringLiteral("COT"));
  ed->cotVec = arma::vec(cot);
  const arma::mat points = readThreeKeyMatrix(s, QStringLiteral("SfpMat"));
  const QStringList pointNames = s.value(QStringLiteral("SfpNames")).toStringList();
  s.endGroup();
  if (magnetometer)
    ed->OnMagnetoMeter();
  else
    ed->OnGradioMeter();
  // The point tables need an origin of exactly three numbers; with any other length they are left
  // as they are.
  if (ed->cotVec.n_elem == 3) {
    try {
      ed->fillPointTables(points, pointNames, ed->cotVec);
    } catch (const std::logic_error& e) {
      // Armadillo reports sizes that do not fit as std::logic_error. It is caught here so that an
      // odd point matrix costs only the point tables, and the sensor table below is still filled.
      qCWarning(logCategory) << "workspace: MEG points not shown:" << e.what();
    }
  }
  if (ed->megSensorPosNormMat.n_rows > 0)
    ed->fillMegSensorTable(ed->megSensorPosNormMat, ed->megSensorNames);
}

} // namespace

// Both groups are opened from where the settings object stands, so the caller must have no other
// group open if the keys are to be at the top level. The EEG part also needs the document, since
// it writes into the document's configuration; the MEG part does without it.
void readSensorConfigurations(QVornaMain& w, QSettings& s) {
  if (w.QVEConfigEd && w.doc) {
    s.beginGroup(QStringLiteral("SensorConfiguration"));
    readEegConfiguration(w, s);
    s.endGroup();
  }
  if (w.QVMEGSConfigEd) {
    s.beginGroup(QStringLiteral("MEGSensorConfiguration"));
    readMegConfiguration(w, s); // closes the group
  }
  // The sensor markers follow the sensor settings just read, EEG first.
  if (w.glViewer) {
    w.glViewer->GenElectrodeObjectList();
    w.glViewer->GenMEGElectrodeObjectList();
  }
}

// The counterpart of readSensorConfigurations, with the same group and key names. An editor that
// does not exist writes nothing of its group, so keys already in the settings object stay
// untouched.
void writeSensorConfigurations(QVornaMain& w, QSettings& s) {
  if (QVornaDockWidgets::QVornaSensorConfigEditor* ed = w.QVEConfigEd) {
    s.beginGroup(QStringLiteral("SensorConfiguration"));
    s.setValue(QStringLiteral("VcfgFilePath"), w.eegView ? w.eegView->sensorConfigPath : QString());
    writeKeys(s, eegFlagKeys(), w);
    // Rows counted on the Cartesian matrix; what the spherical one lacks is written as 0.
    const arma::Mat<float> cart = arma::conv_to<arma::Mat<float>>::from(*ed->cartesianPositions());
    // Both position matrices are narrowed to float before they become text, in keeping with the
    // reader, which takes each number in single precision.
    const arma::Mat<float> spher = arma::conv_to<arma::Mat<float>>::from(*ed->sphericalPositions());
    QStringList cartList, spherList;
    // Armadillo's element access throws on an index out of bounds, so a shorter matrix needs this
    // test. With 5 Cartesian and 3 spherical rows both lists still get 15 entries, the last 6
    // spherical ones being 0. Equal lengths matter because the reader counts the sensors on the
    // spherical list.
    const auto at = [](const arma::Mat<float>& m, arma::uword r, arma::uword c) {
      return r < m.n_rows && c < m.n_cols ? m(r, c) : 0.0f;
    };
    for (arma::uword r = 0; r < cart.n_rows; ++r)
      for (arma::uword c = 0; c < 3; ++c) {
        cartList << shortestDigits(at(cart, r, c));
        spherList << shortestDigits(at(spher, r, c));
      }
    s.setValue(QStringLiteral("EPosSpherStr"), spherList);
    s.setValue(QStringLiteral("EPosCartStr"), cartList);
    s.setValue(QStringLiteral("Radius"), ed->radius());
    s.setValue(QStringLiteral("ENames"), ed->sensorNames());
    const QTableWidget* table = ed->ui.econfigTable;
    // The counts are taken from the table and the columns are written in full, empty cells
    // included, so the reader's caps do not shorten a file written here as long as the table has
    // rows and columns.
    s.setValue(QStringLiteral("NColmnsInEConfigTable"), table->columnCount());
    s.setValue(QStringLiteral("NRowsInEConfigTable"), table->rowCount());
    for (int c = 0; c < table->columnCount(); ++c) {
      QStringList column;
      for (int r = 0; r < table->rowCount(); ++r)
        column << cellText(table, r, c);
      s.setValue(QStringLiteral("EConfigTableContent") + QString::number(c + 1), column);
    }
    // The document's configuration is stored beside the editor's because the two can differ, for
    // instance after edits that were not applied to the document.
    if (w.doc) {
      const vornaData::vornaSensorConfig& config = w.doc->sensorConfig;
      s.setValue(QStringLiteral("DocumentSensorNames"), toQStringList(config.SensorNames));
      s.setValue(QStringLiteral("DocumentSensorEPosSpher"),
                 matrixToStringList(config.SensorPosSpher));
      s.setValue(QStringLiteral("DocumentSensorPosCart"), matrixToStringList(config.SensorPosCart));
      s.setValue(QStringLiteral("DocumentSourceFilePath"), config.SourceFilePath.toQString());
      s.setValue(QStringLiteral("DocumentSourceFileName"), config.SourceFileName.toQString());
      s.setValue(QStringLiteral("DocumentSourcePath"), config.SourcePath.toQString());
      s.setValue(QStringLiteral("DocumentSourceFileFormat"), int(config.SourceFileFormat));
    }
    s.endGroup();
  }
  if (QVornaDockWidgets::QVornaMEGSensorConfigEditor* ed = w.QVMEGSConfigEd) {
    s.beginGroup(QStringLiteral("MEGSensorConfiguration"));
    writeKeys(s, megFlagKeys(), w);
    writeThreeKeyMatrix(s, QStringLiteral("MEGSensorPosNormMat"), ed->megSensorPosNormMat);
    s.setValue(QStringLiteral("SensorNames"), ed->megSensorNames);
    // Stored as a count and a list under the base name COT, the form readCountedVector expects.
    QStringList cot;
    for (arma::uword i = 0; i < ed->cotVec.n_elem; ++i)
      cot << shortestDigits(ed->cotVec(i));
    s.setValue(QStringLiteral("COTSz"), int(cot.size()));
    s.setValue(QStringLiteral("COTStr"), cot);
    writeThreeKeyMatrix(s, QStringLiteral("SfpMat"), ed->sfpMat);
    s.setValue(QStringLiteral("SfpNames"), ed->sfpNames);
    s.endGroup();
  }
}

// --- Navigator amplitude and timing ------------------------------------------------------------

void readNavigatorGroups(QVornaMain& w, QSettings& s, int analysisRead) {
  // Runs in a fixed order: amplitude ranges, timing points, frequencies, baseline, active channel,
  // interval manager and, last, the time unit. analysisRead is the analysis type as the file has
  // it and decides whether the frequency values are treated as wavelet data. Without the navigator
  // or the interval manager neither group is read.
  QVornaDockWidgets::QVornaNavigator* nav = w.navigator;
  QVornaDockWidgets::QVornaIntervalManager* intervals = w.QVornaIntervalMan;
  if (!nav || !intervals)
    return;
  s.beginGroup(QStringLiteral("Amplitude"));
  readKeys(s, amplitudeKeys(), w);
  // An empty or reversed range (saved by a view that had none) would draw every curve flat or
  // nowhere, also for the next recording when no data sets its range: it reads as missing.
  const std::array<std::pair<float*, float*>, 3> ranges = {{{&nav->MinAmp, &nav->MaxAmp},
                                                            {&nav->MinAmpGP, &nav->MaxAmpGP},
                                                            {&nav->MinAmpZoom, &nav->MaxAmpZoom}}};
  const std::vector<DockKey>& keys = amplitudeKeys();
  // lo and hi are references, so the assignments at the end of the loop correct the navigator
  // itself. A range of 5 to 5 or 10 to -10 goes back to its defaults, and both limits are replaced
  // together. A NaN fails the lo < hi comparison, an infinite limit fails isfinite.
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    float& lo = *ranges[r].first;
    float& hi = *ranges[r].second;
    if (lo < hi && std::isfinite(lo) && std::isfinite(hi))
      continue;
    // Logged before the defaults overwrite the two values, or the message would show the defaults.
    qCWarning(logCategory) << "workspace: amplitude range" << lo << ".." << hi << "not applied";
    // The table holds each pair's limits in this order, minimum first.
    lo = keys[2 * r].defaultValue.toFloat();
    hi = keys[2 * r + 1].defaultValue.toFloat();
  }
  // Fetched while the Amplitude group is still open, although the check box is set at the very
  // end.
  const bool oneByF = readValue(s, QStringLiteral("OneByFScaling"), Kind::Flag, false).toBool();
  s.endGroup();

  s.beginGroup(QStringLiteral("Timing"));
  readKeys(s, timingPointKeys(), w);
  // Copies of the file's numbers: the steps below change check boxes and refresh the navigator,
  // and must go on with these values whatever that does to the fields.
  const int points = nav->NPoints;
  const int first = nav->MinBaseline;
  const int last = nav->MaxBaseline;

  QList<vornaData::vornaDataSet*> sets;
  {
    // The lock covers only the copying of the pointer list, not the work on the data sets, so
    // computing baselines does not keep others waiting for documentMutex. The copy also stays the
    // same through the loops below if the document's list changes.
    QMutexLocker lock(&w.doc->documentMutex);
    sets = w.doc->dataSets;
  }
  const bool wavelet = analysisRead == QVorna::VIEWWAVELET;
  const vornaFileTypes::vornaWaveletHeader* header =
      !sets.isEmpty() && sets.first() ? sets.first()->waveletHeader : nullptr;
  // A wavelet file without a loaded wavelet header leaves the navigator's frequency fields as they
  // are, as there is nothing to take defaults from. For wavelet data with a header, missing keys
  // get the header's values; other analyses get the fixed ones, such as 125 for MaxFreq.
  if (!wavelet || header) {
    const bool h = wavelet && header;
    nav->MinFreq = float(s.value(QStringLiteral("MinFreq"), 1).toInt());
    nav->MaxFreq = float(s.value(QStringLiteral("MaxFreq"), h ? int(header->NFrequ) : 125).toInt());
    nav->NFrequ = s.value(QStringLiteral("NFrequ"), h ? int(header->NFrequ) : 125).toInt();
    nav->StartF0 = s.value(QStringLiteral("StartF0"), h ? double(header->StartF0) : 0.0).toFloat();
    nav->EndF0 = s.value(QStringLiteral("EndF0"), h ? double(header->EndF0) : 125.0).toFloat();
    nav->DeltaF0 = s.value(QStringLiteral("DeltaF0"), h ? double(header->DeltaF0) : 1.0).toFloat();
  }
  // Both units are only noted here, since they have to be read inside the Timing group but are
  // applied after it has ended.
  const QString timeUnit =
      s.value(QStringLiteral("ptsMecString"), QStringLiteral("pts")).toString();
  const QString freqUnit =
      s.value(QStringLiteral("freqptsHzString"), QStringLiteral("freqpts")).toString();
  // The stored type is first put into the field and then shown from it, so field and display
  // agree.
  nav->navigateType = s.value(QStringLiteral("navigateType"), 0).toInt();
  nav->showNavigateType(nav->navigateType);

  // Tests against Checked and Unchecked instead of a plain yes or no, so a box left partially
  // checked also gets a definite state. The flag then decides for each data set below whether its
  // baseline is computed or cleared.
  const bool calc = readValue(s, QStringLiteral("CalcBaseline"), Kind::Flag, false).toBool();
  if (calc && nav->calcBaselineCheck->checkState() != Qt::Checked)
    nav->calcBaselineCheck->setCheckState(Qt::Checked);
  else if (!calc && nav->calcBaselineCheck->checkState() != Qt::Unchecked)
    nav->calcBaselineCheck->setCheckState(Qt::Unchecked);
  for (int i = 0; i < sets.size(); ++i) {
    vornaData::vornaDataSet* ds = sets[i];
    if (!ds)
      continue;
    // Points count from 1; a window outside the data or reversed would read past the traces.
    // The data's own length counts, not the saved one (a file may name none).
    const int loaded = loadedPointCount(*ds);
    // With 125 points loaded, 1..50 passes, while 0..50, 60..40 and 1..200 are refused. When
    // loaded is 0 the upper limit is not tested, as there is no length to compare with. The test
    // applies only when a baseline is wanted: clearing one needs no window.
    if (calc && (first < 1 || first > last || (loaded > 0 && last > loaded))) {
      qCWarning(logCategory) << "workspace: baseline" << first << ".." << last
                             << "outside the data set's" << loaded << "points; not computed";
      continue;
    }
    // A data set whose matrices do not fit its format code throws here; the read goes on.
    try {
      if (calc)
        ds->calcBaseline(first, last, false);
      else
        ds->clearBaseline(false);
    } catch (const std::exception& e) {
      // Data sets are numbered from 1 in the log, hence i + 1. The catch stands inside the loop,
      // so one failing data set does not keep the others from getting their baseline.
      qCWarning(logCategory) << "workspace: baseline of data set" << i + 1
                             << "not computed:" << e.what();
    }
  }

  nav->ActiveNavChannel = s.value(QStringLiteral("ActiveNavChannel"), 0).toInt();
  // The box shows the channel read where it lists it already (a channel it does not list leaves
  // the one it shows); data sets still to be read refill it, and the channel is put back once
  // they are shown.
  if (!nav->showChannel(nav->ActiveNavChannel) && nav->navigatorChannelButton->count() > 0)
    nav->ActiveNavChannel = std::max(0, nav->navigatorChannelButton->currentIndex());
  nav->updateLayout();
  // The number of points comes before the 3D window, so the window assigned below is the file's
  // and not one that belongs to an earlier number of points.
  intervals->setNumberOfPoints(points);
  intervals->MinTime3d = s.value(QStringLiteral("MinTime3d"), 1).toInt();
  intervals->MaxTime3d = s.value(QStringLiteral("MaxTime3d"), 125).toInt();
  // The spins show points relative to the trigger: a plain point there would come back through
  // their own reaction as another point.
  intervals->setSpinValue(intervals->MinTime3dSpin, intervals->MinTime3d);
  intervals->setSpinValue(intervals->MaxTime3dSpin, intervals->MaxTime3d);
  intervals->NIntervals = s.value(QStringLiteral("NIntervals"), 1).toInt();
  // readIntervals sets the same spin box from NFixedIntervals, so of the two readers the one that
  // runs later decides what it shows.
  intervals->NIntervalSpin->setValue(intervals->NIntervals);
  intervals->CurrentViewInterval = s.value(QStringLiteral("CurrentViewInterval"), 1).toInt();
  nav->updateViewScales();
  // Without a data set or a view there are no axes to refresh. With 64 channels and 32 axes, n is
  // 32, and indexing by channel count would run past the end of channelAxes.
  if (!sets.isEmpty() && sets.first() && w.eegView) {
    // Only the axes the view has: a data set may hold more channels than the view shows.
    const int n = std::min<int>(sets.first()->channelCount, int(w.eegView->channelAxes.size()));
    for (int i = 0; i < n; ++i)
      w.eegView->channelAxes[i].refreshIntervalRects();
  }
  s.endGroup();

  // The unit the file names: switch only when the navigator shows the other one. The switch
  // lifts the interval manager's update block, which the rest of the read still needs.
  const int wanted = timeUnit == QLatin1String("pts") ? 0 : 1;
  // Saved before the unit call and put back right after it. Leaving this out would let the
  // interval manager update itself while the remaining groups are still being read.
  const bool blocked = intervals->UpdatesBlocked;
  nav->OnPtsMsecButton(nav->timeUnit == wanted);
  intervals->UpdatesBlocked = blocked;
  // The frequency unit is restored as the button's caption alone; no value is converted here.
  nav->freqHzButton->setText(freqUnit);
  if (wavelet)
    nav->wavelet1ByFScalingCheck->setChecked(oneByF);
}

// The frequency editor is checked as well because three rows of timingRangeKeys take their values
// from it. If one of the three docks is missing, neither group is written, which avoids a Timing
// group with half its keys.
void writeNavigatorGroups(QVornaMain& w, QSettings& s) {
  QVornaDockWidgets::QVornaNavigator* nav = w.navigator;
  if (!nav || !w.QVornaIntervalMan || !w.QVFrequencyEditor)
    return;
  s.beginGroup(QStringLiteral("Amplitude"));
  writeKeys(s, amplitudeKeys(), w);
  s.endGroup();
  s.beginGroup(QStringLiteral("Timing"));
  writeKeys(s, timingPointKeys(), w);
  // The cast cuts off the fraction, so 2.7 is stored as 2. The reader takes both limits back with
  // toInt and thus expects whole numbers.
  s.setValue(QStringLiteral("MinFreq"), int(nav->MinFreq));
  s.setValue(QStringLiteral("MaxFreq"), int(nav->MaxFreq));
  s.setValue(QStringLiteral("NFrequ"), nav->NFrequ);
  s.setValue(QStringLiteral("StartF0"), double(nav->StartF0));
  s.setValue(QStringLiteral("EndF0"), double(nav->EndF0));
  s.setValue(QStringLiteral("DeltaF0"), double(nav->DeltaF0));
  // The caption itself is what is stored, and the reader compares it with the exact text pts; any
  // other caption counts as the second time unit. Rewording the button would change what saved
  // files mean.
  s.setValue(QStringLiteral("ptsMecString"), nav->ptsMsecButton->text());
  s.setValue(QStringLiteral("freqptsHzString"), nav->freqHzButton->text());
  s.setValue(QStringLiteral("navigateType"), nav->navigateType);
  s.setValue(QStringLiteral("CalcBaseline"), nav->calcBaselineCheck->checkState() == Qt::Checked);
  s.setValue(QStringLiteral("ActiveNavChannel"), nav->ActiveNavChannel);
  // Has to stay before endGroup, as the reader looks for these keys in the Timing group.
  writeKeys(s, timingRangeKeys(), w);
  s.endGroup();
}

// --- Batch, sensor groups, intervals -----------------------------------------------------------

namespace {

// The caller has checked that the dock exists. The order is start folder, filters, entries, table
// and then the current cell, which can be set only once its row exists.
void readBatch(QVornaMain& w, QSettings& s) {
  QVornaDockWidgets::QVornaBatchManager* b = w.QVornaBatchMan;
  s.beginGroup(QStringLiteral("Batch"));
  // Without the key the search starts in the study folder (the user's home without a study).
  if (s.contains(QStringLiteral("BatchInitPath")))
    b->BatchStartPathEdit->setText(s.value(QStringLiteral("BatchInitPath")).toString());
  else
    b->resetBatchStartPath();
  // Read early but applied after the table is filled: setCurrentCell on a row that does not exist
  // yet would select nothing.
  const int row = s.value(QStringLiteral("BatchCurrentRow"), 0).toInt();
  const int column = s.value(QStringLiteral("BatchCurrentColumn"), 0).toInt();
  // Cleared first, since addItems appends: reading a second file would otherwise add its filters
  // to those of the first.
  b->searchFilterCombo->clear();
  b->searchFilterCombo->addItems(s.value(QStringLiteral("FilterList")).toStringList());
  // The entry list and the texts shown in the table have separate keys, Batch and BatchView. The
  // row cap below limits the table and does not shorten this list.
  b->batchList = s.value(QStringLiteral("Batch")).toStringList();
  b->batchTable->clearContents();
  const QStringList view = s.value(QStringLiteral("BatchView")).toStringList();
  // The table has one row per shown entry: a larger count in the file is capped by them, and
  // entries beyond the rows are dropped.
  const int rows = cappedCount(s, QStringLiteral("NRowsInBatchTable"), view.size());
  b->batchTable->setRowCount(rows);
  for (int i = 0; i < rows; ++i) {
    b->batchTable->setItem(i, 0, new QTableWidgetItem(view[i]));
    b->batchTable->setRowHeight(i, rowHeight);
  }
  b->searchSubfoldersCheck->setChecked(
      readValue(s, QStringLiteral("RecursiveChecked"), Kind::Flag, false).toBool());
  b->batchTable->setCurrentCell(row, column);
  // No event processing here: the read must not run what the user queued meanwhile.
  b->rowsSpinLocked = true;
  b->NRowsSpin->setValue(int(view.size()));
  b->rowsSpinLocked = false;
  s.endGroup();
}

// The first two table rows are special: row 0 holds the group names and row 1 the group colours as
// cell backgrounds. Each column is one group. The sensor lists in groupSensorTexts have their own
// keys and are not derived from the table.
void readSensorGroups(QVornaMain& w, QSettings& s) {
  QVornaDockWidgets::QVornaChannelGrouper* g = w.QVornaChanGroup;
  QTableWidget* table = g->ui.channelGroupTable;
  s.beginGroup(QStringLiteral("SensorGroups"));
  // Columns, colours and sensor lists each take at least one key per element, so the number of
  // keys in the group bounds all three counts.
  const qsizetype keys = s.childKeys().size();
  const int groups = cappedCount(s, QStringLiteral("NGroupsInChanGroupTable"), keys);
  QList<QStringList> columns;
  qsizetype longest = 0;
  for (int n = 1; n <= groups; ++n) {
    columns << s.value(QStringLiteral("ChanGroupTableColumn") + QString::number(n)).toStringList();
    longest = std::max(longest, columns.last().size());
  }
  const int rows = cappedCount(s, QStringLiteral("NRowsInChanGroupTable"), longest);
  // The spin box may limit the number to its own range, so the table's column count is set from
  // the file's number right after it, not from the spin box. The rows are handled the same way.
  g->ui.NGroupsSpin->setValue(groups);
  table->setColumnCount(groups);
  g->ui.NRowsSpin->setValue(rows);
  table->setRowCount(rows);
  QList<QColor> colours;
  const int colourCount = cappedCount(s, QStringLiteral("NChannelGroupColors"), keys);
  for (int n = 1; n <= colourCount; ++n)
    colours << s.value(QStringLiteral("ChannelGroupColorVec") + QString::number(n),
                       defaultCellColour)
                   .value<QColor>();
  const QStringList names = s.value(QStringLiteral("GroupNames")).toStringList();
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < groups; ++c) {
      // Starts with the text from the column list; in row 0 a name from GroupNames replaces it
      // where there is one. With 4 columns and 3 names, the fourth column keeps its own first
      // entry. value(r) gives empty text for a column shorter than the table.
      auto* item = new QTableWidgetItem(columns[c].value(r));
      if (r == 0 && c < names.size())
        item->setText(names[c]);
      else if (r == 1 && c < colours.size())
        item->setBackground(QBrush(colours[c], Qt::SolidPattern));
      table->setItem(r, c, item);
    }
    table->setRowHeight(r, rowHeight);
  }
  QList<QStringList> sensorGroups;
  const int groupCount = cappedCount(s, QStringLiteral("NChannelGroups"), keys);
  for (int n = 1; n <= groupCount; ++n)
    sensorGroups << s.value(QStringLiteral("ChannelGroup") + QString::number(n)).toStringList();
  g->groupSensorTexts = sensorGroups;
  s.endGroup();
  // Must come after endGroup, because the clustering keys are not inside SensorGroups.
  readKeys(s, clusteringKeys(), w);
}

// Fills the table first and sets the radio buttons and spin box after it, then calls the handlers
// that act on them. The handlers come last because they rely on those widgets already showing the
// file's state.
void readIntervals(QVornaMain& w, QSettings& s) {
  QVornaDockWidgets::QVornaIntervalManager* m = w.QVornaIntervalMan;
  s.beginGroup(QStringLiteral("Intervals"));
  const qsizetype keys = s.childKeys().size();
  m->intervalTable->clearContents();
  std::vector<vornaData::vornaInterval> intervals = m->DefIntervals;
  // Each interval takes two keys, one ending in start and one in end, so a group of 40 keys can
  // hold 20 intervals at most.
  const int count = cappedCount(s, QStringLiteral("NDefIntervals"), keys / 2);
  for (int n = 1; n <= count; ++n) {
    const QString base = QStringLiteral("DefIntervals") + QString::number(n);
    vornaData::vornaInterval interval;
    interval.begin = s.value(base + QLatin1String("start"), 0).toInt();
    interval.end = s.value(base + QLatin1String("end"), 0).toInt();
    intervals.push_back(interval);
  }
  m->DefIntervals = intervals;
  const int rows = cappedCount(s, QStringLiteral("NRowsInIntervalTable"), keys);
  m->intervalTable->setRowCount(rows);
  QList<QColor> colours;
  QList<QStringList> contents;
  for (int n = 1; n <= rows; ++n)
    colours << s.value(QStringLiteral("IntervalColorVec") + QString::number(n), defaultCellColour)
                   .value<QColor>();
  for (int n = 1; n <= rows; ++n)
    contents << s.value(QStringLiteral("IntervalTableContent") + QString::number(n)).toStringList();
  // Emptied before the loop and refilled one brush per row, so that index r here always matches
  // table row r.
  m->IntervalColorVec->clear();
  for (int r = 0; r < rows; ++r) {
    // Columns 0 and 1 take the two texts of the row's content list, and column 2 shows the colour
    // without text. A missing or short list leaves empty cells.
    m->intervalTable->setItem(r, 0, new QTableWidgetItem(contents[r].value(0)));
    m->intervalTable->setItem(r, 1, new QTableWidgetItem(contents[r].value(1)));
    auto* colour = new QTableWidgetItem(QString());
    m->IntervalColorVec->append(QBrush(colours[r], Qt::SolidPattern));
    colour->setBackground(m->IntervalColorVec->at(r));
    m->intervalTable->setItem(r, 2, colour);
    m->intervalTable->setRowHeight(r, rowHeight);
  }
  const bool fixed = readValue(s, QStringLiteral("FixedLengthStatus"), Kind::Flag, true).toBool();
  // Checks the wanted button instead of unchecking the other: in an exclusive group,
  // setChecked(false) on the button that is checked has no effect.
  if (fixed)
    m->fixedLengthRadio->setChecked(true);
  else
    m->customLengthRadio->setChecked(true);
  m->NIntervalSpin->setValue(s.value(QStringLiteral("NFixedIntervals"), 10).toInt());
  const bool expanded =
      readValue(s, QStringLiteral("IntervalTableExpandedStatus"), Kind::Flag, false).toBool();
  m->moreButton->setChecked(expanded);
  // Called directly because setValue on a spin box does not emit editingFinished; that signal
  // comes from the user's Enter key or a loss of focus. The radio buttons and NIntervalSpin must
  // have their values by now.
  if (fixed)
    m->OnNIntervalsSpinEditingFinished();
  else
    m->OnSetIntervalFile();
  // setChecked emits no clicked signal, and no toggled either when the state stays the same, so
  // the handler is called explicitly to bring the layout in line with the button.
  m->OnMoreIntervalButton(expanded);
  s.endGroup();
}

} // namespace

// Each dock is read on its own: a missing one skips its group and does not affect the next. Each
// reader opens and closes its group itself, so the settings object stands at the same level before
// and after each step.
void readDockGroups(QVornaMain& w, QSettings& s) {
  if (w.QVornaBatchMan)
    readBatch(w, s);
  if (w.QVornaChanGroup)
    readSensorGroups(w, s);
  if (w.QVornaIntervalMan)
    readIntervals(w, s);
}

// Mirrors readDockGroups group by group. A key renamed or renumbered here has to change in the
// matching reader as well, or the value is silently replaced by its default.
void writeDockGroups(QVornaMain& w, QSettings& s) {
  if (QVornaDockWidgets::QVornaBatchManager* b = w.QVornaBatchMan) {
    s.beginGroup(QStringLiteral("Batch"));
    s.setValue(QStringLiteral("BatchInitPath"), b->BatchStartPathEdit->text());
    s.setValue(QStringLiteral("BatchCurrentRow"), b->batchTable->currentRow());
    s.setValue(QStringLiteral("BatchCurrentColumn"), b->batchTable->currentColumn());
    QStringList filters;
    for (int i = 0; i < b->searchFilterCombo->count(); ++i)
      filters << b->searchFilterCombo->itemText(i);
    s.setValue(QStringLiteral("FilterList"), filters);
    s.setValue(QStringLiteral("Batch"), b->batchList);
    s.setValue(QStringLiteral("NRowsInBatchTable"), b->batchTable->rowCount());
    QStringList view;
    // One entry per table row, empty ones included, so NRowsInBatchTable equals the length of the
    // list and the reader's cap drops nothing.
    for (int r = 0; r < b->batchTable->rowCount(); ++r)
      view << cellText(b->batchTable, r, 0);
    s.setValue(QStringLiteral("BatchView"), view);
    s.setValue(QStringLiteral("RecursiveChecked"),
               b->searchSubfoldersCheck->checkState() == Qt::Checked);
    s.endGroup();
  }
  if (QVornaDockWidgets::QVornaChannelGrouper* g = w.QVornaChanGroup) {
    const QTableWidget* table = g->ui.channelGroupTable;
    const int columns = table->columnCount();
    const int rows = table->rowCount();
    s.beginGroup(QStringLiteral("SensorGroups"));
    s.setValue(QStringLiteral("NGroupsInChanGroupTable"), columns);
    s.setValue(QStringLiteral("NRowsInChanGroupTable"), rows);
    QStringList names;
    for (int c = 0; c < columns; ++c) {
      QStringList column;
      for (int r = 0; r < rows; ++r)
        column << cellText(table, r, c);
      s.setValue(QStringLiteral("ChanGroupTableColumn") + QString::number(c + 1), column);
      // The name is the text of row 0, even if that is empty; only a column without an item there
      // gets a made-up one, such as Group3 for the third column.
      names << (rows > 0 && table->item(0, c) ? cellText(table, 0, c)
                                              : QStringLiteral("Group") + QString::number(c + 1));
    }
    // The colours are the backgrounds of row 1, so a table with fewer than two rows has none to
    // store and writes a count of 0.
    const int colours = rows >= 2 ? columns : 0;
    s.setValue(QStringLiteral("NChannelGroupColors"), colours);
    for (int c = 0; c < colours; ++c)
      s.setValue(QStringLiteral("ChannelGroupColorVec") + QString::number(c + 1),
                 cellColour(table, 1, c));
    s.setValue(QStringLiteral("NChannelGroups"), int(g->groupSensorTexts.size()));
    for (int k = 0; k < g->groupSensorTexts.size(); ++k)
      s.setValue(QStringLiteral("ChannelGroup") + QString::number(k + 1), g->groupSensorTexts[k]);
    s.setValue(QStringLiteral("GroupNames"), names);
    s.endGroup();
    // Written after endGroup on purpose, to match readSensorGroups, which looks for the clustering
    // keys outside the group.
    writeKeys(s, clusteringKeys(), w);
  }
  if (QVornaDockWidgets::QVornaIntervalManager* m = w.QVornaIntervalMan) {
    s.beginGroup(QStringLiteral("Intervals"));
    s.setValue(QStringLiteral("FixedLengthStatus"), m->fixedLengthRadio->isChecked());
    s.setValue(QStringLiteral("NFixedIntervals"), m->NIntervalSpin->value());
    s.setValue(QStringLiteral("IntervalTableExpandedStatus"), m->moreButton->isChecked());
    // Stored alongside FixedLengthStatus, but readIntervals chooses between the two buttons by
    // FixedLengthStatus alone.
    s.setValue(QStringLiteral("CustomLengthStatus"), m->customLengthRadio->isChecked());
    s.setValue(QStringLiteral("NDefIntervals"), int(m->DefIntervals.size()));
    // Numbered from 1, with two keys per interval: the first one writes DefIntervals1start and
    // DefIntervals1end. The reader's limit of half the key count relies on this pairing.
    for (std::size_t i = 0; i < m->DefIntervals.size(); ++i) {
      const QString base = QStringLiteral("DefIntervals") + QString::number(i + 1);
      s.setValue(base + QLatin1String("start"), m->DefIntervals[i].begin);
      s.setValue(base + QLatin1String("end"), m->DefIntervals[i].end);
    }
    const QTableWidget* table = m->intervalTable;
    s.setValue(QStringLiteral("NRowsInIntervalTable"), table->rowCount());
    for (int r = 0; r < table->rowCount(); ++r)
      s.setValue(QStringLiteral("IntervalColorVec") + QString::number(r + 1),
                 cellColour(table, r, 2));
    // A list of exactly two texts per row, the begin and end columns. The colour column has no
    // text and is stored by the loop above under its own key.
    for (int r = 0; r < table->rowCount(); ++r)
      s.setValue(QStringLiteral("IntervalTableContent") + QString::number(r + 1),
                 QStringList{cellText(table, r, 0), cellText(table, r, 1)});
    s.endGroup();
  }
}

} // namespace QVornaMainWindow::Workspace
