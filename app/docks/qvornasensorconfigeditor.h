#pragma once
// The EEG sensor configuration editor, the content of its dock: one sensor set (type, name,
// in-raw-file flag, reference weight, ocular flag and position of every sensor) shown in an
// eight-column table in spherical (radians or degrees) or Cartesian coordinates. The user opens,
// edits, applies (to the document, the EEG view and the 3D viewer), clears, saves and lists it.
// The spherical positions (theta, phi in radians, rho) are the master copy; the Cartesian ones
// (x, y, z in the unit of rho) follow them, except when a Cartesian table is applied.

#include "mainwindow/componentlinks.h"
#include "ui_qvornasensorconfigeditor.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <armadillo>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vornaData {
class vornaSensorConfig;
}

namespace QVornaDockWidgets {

class QVornaSensorConfigEditor : public QWidget {
  Q_OBJECT

public:
  explicit QVornaSensorConfigEditor(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaSensorConfigEditor() override;

  Ui::QVornaSensorConfigEditoritor ui;
  // The components it works with, handed over once by the main window: the window (Save
  // action, status bar, settings, study folder), EEG view, document, 3D viewer, navigator,
  // text editor and MEG editor.
  QVornaMainWindow::ComponentLinks links;

  // The form's controls that the main window wires (actions into exclusive groups, the spin
  // box's valueChanged); they point into `ui`.
  QAction* actionSphericalCoordinates = nullptr;
  QAction* actionCartesianCoordinates = nullptr;
  QAction* actionRadians = nullptr;
  QAction* actionDegrees = nullptr;
  QSpinBox* NSensorsSpin = nullptr;

  // Copies a configuration of the system (the loaded data's) into the editor: its positions,
  // lists and source file; the radius becomes the first sensor's rho (kept when there is none).
  void setSensorConfiguration(const vornaData::vornaSensorConfig& config);
  void updateCartesianPositions();
  void updateSphericalPositions();
  // The fill of the checked coordinate mode.
  void showCurrentCoordinates();

  // The positions and names of the sensors in the raw file, one row each, as the data hold them.
  arma::Mat<double>* cartesianPositions() { return &sensorPosCart; }
  arma::Mat<double>* sphericalPositions() { return &sensorPosSpher; }
  float radius() const { return sensorRadius; }
  // The study configuration dialog writes the radius back after it has set every rho.
  void setRadius(float value) { sensorRadius = value; }
  QStringList sensorNames() const { return names; }
  // An empty configuration: the editor's contents are not assembled into one.
  vornaData::vornaSensorConfig sensorConfiguration() const;
  QString currentFile() const { return currentFilePath; }

  // The texts of the listings, built from the table as shown (public for the tests).
  QString sensorSetText() const;
  QString sensorSetHtml() const;
  // The table's column titles in the Cartesian or the spherical layout.
  static QStringList headerLabels(bool cartesian);

public Q_SLOTS:
  void OnOpenSensorSet();
  void OnSaveSensorSet();
  void OnSaveSensorSetText();
  void OnSaveSensorSetHtml();
  void OnSaveSensorSetAs();
  void OnSetSensorSet();
  void OnClearSensorSet();
  void OnNSensorsSpinValueChanged(int count);
  void OnSphericalCoordinates();
  void OnCartesianCoordinates();
  void OnRadians();
  void OnDegrees();
  // Moves sensor ChanInd (0-based) to theta and phi (radians), keeping its rho. An index outside
  // the set throws std::logic_error "Mat::operator(): index out of bounds" and changes nothing.
  void setSensorEPosSpher(int ChanInd, double theta, double phi);

public:
  // Taking the 3D viewer's fitted sensor angles over (qvornasensorconfigeditor_transform.cpp).
  // The spherical matrix gets count rows and 3 columns; column 0 of angles becomes theta and
  // column 1 (when there is one) phi. The radii keep their values only when the row count
  // stays; else they are left for setUniformRadius. Armadillo's column-index error for angles
  // without columns, its size error when angles has not count rows.
  void replaceSensorAngles(const arma::Mat<double>& angles, int count);
  // replaceSensorAngles when count is the matrix's row count; otherwise the whole matrix (radius
  // column included) becomes the spherical matrix.
  void setSphericalPositions(const arma::Mat<double>& positions, int count);
  // The names, each also into the name column of its table row.
  void setSensorNames(const QStringList& sensorNames);
  // Every sensor at that radius (in the matrix and the table's radius column); the spherical
  // coordinate mode is checked and pending events are processed once before the table follows.
  void setUniformRadius(float value);

protected:
  // Keys that reach the editor itself go no further.
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // The header has its shown height only now.
  void showEvent(QShowEvent* event) override;

private:
  // Reads the table into the editor's set; false when the table holds no sensor to apply.
  bool readTable();
  // Applies the editor's set to the loaded data, sensor by sensor in the data's order. Where
  // the data know their sensors' names and the set names a position otherwise, it asks first:
  // applied, that panel would carry the set's name over the samples of the data's sensor.
  // Without data only the editor holds the set, and a save (`saving`) says nothing of it. After
  // a save every box says where the file was saved (`savedTo`; empty: it was not).
  void applyToData(bool saving, const QString& savedTo);
  // Save and Save As: the table read, the set written (under a chosen name when `askName` or
  // when there is no current file), then applied unless the file dialog was given up.
  void saveSet(bool askName);
  // Asks for a name and a format and writes the set; the file written, empty when none was
  // (`cancelled` when no name or no known format was chosen).
  QString saveUnderChosenName(bool* cancelled);
  // Whether the editor holds a sensor to save; if not, says so.
  bool holdsSensors();
  // Shared by both fills: one row per sensor of the set in the order of its file, columns 0 to 4
  // from the lists, 5 to 7 from the Cartesian or the spherical positions (theta and phi in
  // degrees when asked), the given header labels.
  void fillTable(bool cartesian, bool degrees, const QStringList& header);
  void enableSaveAction(bool enabled);
  // A cell showing `text` (six digits) with the full values behind it: the spherical (radians,
  // or the weight) and the Cartesian value of its place. An apply takes them while the text is
  // unchanged, so a save writes what the user did not edit at full precision.
  static QTableWidgetItem* valueItem(const QString& text, std::optional<double> spherical,
                                     std::optional<double> cartesian);
  // The full value behind a cell the user has not edited; none for an edited or a plain cell.
  static std::optional<double> keptValue(const QTableWidgetItem* item, bool cartesian);
  // The table's minimum height: room for a screenful of rows under its current header.
  void keepRoomForRows();
  // Writes the set in `format` to `path`; false (with a box and a log line) when the library
  // refuses.
  bool writeSensorSet(const QString& path, int format);
  // The lists and matrices of the sensors in the raw file, or of those that are not.
  struct SensorLists {
    QStringList& names;
    QStringList& types;
    QStringList& occularFlags;
    std::vector<double>& refWeights;
    arma::Mat<double>& spher;
    arma::Mat<double>& cart;
  };
  SensorLists sensorLists(bool notInRawFile);
  // A table row's sensor: its place among the sensors in the raw file, or among those that are
  // not.
  struct RowSensor {
    bool notInRawFile = false;
    int index = 0;
    QString inRawFile; // the row's flag
  };
  // The table's rows in the order of the set's file: as the in-raw-file flags place both kinds
  // of sensor when they describe them, else the sensors in the raw file first.
  std::vector<RowSensor> rowSensors() const;
  // The table row that shows sensor `index` of the raw file; -1 when none does.
  int tableRowOf(int index) const;
  // Takes the lists, positions and number texts of a configuration (both kinds of sensor).
  void takeSensorSet(const vornaData::vornaSensorConfig& config);
  // A listing to the outside program (a temporary file in the study folder) or the built-in
  // editor, as the settings choose.
  void showListing(const QString& listing, bool html);

  arma::Mat<double> sensorPosCart;  // n x 3: x, y, z
  arma::Mat<double> sensorPosSpher; // n x 3: theta, phi (radians), rho
  // The study configuration dialog may read it before any set has been loaded: a head radius
  // in metres.
  float sensorRadius = 0.092F;
  QStringList names;
  QStringList types;
  QStringList occularFlags;
  std::vector<double> refWeights;
  // One per row of the set's file, both kinds of sensor, in file order: "No" for a sensor not
  // in the raw file.
  QStringList inRawFileFlags;
  // The sensors of the set that are not in the raw file (such as the reference an analysis took
  // out): shown and saved in their rows of the file, never handed to the data.
  struct NotInRawFile {
    QStringList names;
    QStringList types;
    QStringList occularFlags;
    std::vector<double> refWeights;
    arma::Mat<double> spher; // n x 3: theta, phi (radians), rho
    arma::Mat<double> cart;  // n x 3: x, y, z
  } notInRawFile;
  // How the set's source file wrote its numbers: what the user leaves untouched is saved so.
  std::map<uint64_t, std::string> numberTexts;
  // The rows (file order) that the set's file holds as not in the raw file, where the set taken
  // is the document's, which counts them in (a recording with a channel for every row; they
  // follow the others in the lists): a save to that file writes them as the file has them.
  std::vector<int32_t> matchedNotInRawRows;
  QString matchedSource;
  QString currentFilePath; // empty: none
};

} // namespace QVornaDockWidgets
