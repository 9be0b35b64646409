// The EEG sensor configuration editor: construction, the table fills of both coordinate modes,
// the conversions between them, the sensor count, and getting a set (a file or the system's).
#include "docks/qvornasensorconfigeditor.h"
#include "shell/conversions.h"

#include "data/sensorconfig.h"
#include "data/sensorconfigfiles.h"
#include "data/sensorpositions.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/dialogfont.h"
#include "shell/userdialogs.h"
#include "widgets/qvornasensortypedelegate.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>

#include <numbers>
#include <stdexcept>

namespace QVornaDockWidgets {

namespace {
constexpr int kShownRows = 10; // rows the table has room for at least
// What a value cell was filled with: its text, and the full values behind it.
constexpr int kShownRole = Qt::UserRole;
constexpr int kSphericalRole = Qt::UserRole + 1;
constexpr int kCartesianRole = Qt::UserRole + 2;

// Positions without rows or angles give zero rows of their count; angles alone (two columns)
// are placed on the sphere of the radius.
arma::Mat<double> toCartesian(const arma::Mat<double>& spher, float radius) {
  const int rows = int(spher.n_rows);
  if (rows == 0 || spher.n_cols < 2)
    return arma::zeros(spher.n_rows, 3);
  const int columns = spher.n_cols >= 3 ? 3 : 2;
  return vornaMath::Sphere2CartD(spher, rows, columns, double(radius), 1);
}

arma::Mat<double> toSpherical(const arma::Mat<double>& cart, float radius) {
  const int rows = int(cart.n_rows);
  if (rows == 0 || cart.n_cols < 3)
    return arma::zeros(cart.n_rows, 3);
  return vornaMath::Sphere2CartD(cart, rows, 3, double(radius), -1);
}
} // namespace

QVornaSensorConfigEditor::SensorLists QVornaSensorConfigEditor::sensorLists(bool absent) {
  if (absent)
    return {notInRawFile.names,      notInRawFile.types, notInRawFile.occularFlags,
            notInRawFile.refWeights, notInRawFile.spher, notInRawFile.cart};
  return {names, types, occularFlags, refWeights, sensorPosSpher, sensorPosCart};
}

std::vector<QVornaSensorConfigEditor::RowSensor> QVornaSensorConfigEditor::rowSensors() const {
  const int present = int(sensorPosSpher.n_rows);
  const int absent = int(notInRawFile.spher.n_rows);
  const QString no = QStringLiteral("No");
  std::vector<RowSensor> rows;
  if (absent > 0 && inRawFileFlags.size() == present + absent &&
      inRawFileFlags.count(no) == absent) {
    int p = 0;
    int a = 0;
    for (const QString& flag : inRawFileFlags) {
      const bool out = flag == no;
      rows.push_back({out, out ? a++ : p++, flag});
    }
    return rows;
  }
  for (int i = 0; i < present; ++i)
    rows.push_back({false, i, inRawFileFlags.value(i)});
  for (int j = 0; j < absent; ++j)
    rows.push_back({true, j, no});
  return rows;
}

int QVornaSensorConfigEditor::tableRowOf(int index) const {
  const std::vector<RowSensor> rows = rowSensors();
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (!rows[r].notInRawFile && rows[r].index == index)
      return int(r);
  return -1;
}

QTableWidgetItem* QVornaSensorConfigEditor::valueItem(const QString& text,
                                                      std::optional<double> spherical,
                                                      std::optional<double> cartesian) {
  auto* item = new QTableWidgetItem(text);
  item->setData(kShownRole, text);
  if (spherical)
    item->setData(kSphericalRole, *spherical);
  if (cartesian)
    item->setData(kCartesianRole, *cartesian);
  return item;
}

std::optional<double> QVornaSensorConfigEditor::keptValue(const QTableWidgetItem* item,
                                                          bool cartesian) {
  if (!item)
    return std::nullopt;
  const QVariant shown = item->data(kShownRole);
  const QVariant value = item->data(cartesian ? kCartesianRole : kSphericalRole);
  // Typing the shown text again keeps the full value too.
  if (!shown.isValid() || !value.isValid() || shown.toString() != item->text())
    return std::nullopt;
  return value.toDouble();
}

QVornaSensorConfigEditor::QVornaSensorConfigEditor(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  ui.setupUi(this);
  actionSphericalCoordinates = ui.actionSphericalCoordinates;
  actionCartesianCoordinates = ui.actionCartesianCoordinates;
  actionRadians = ui.actionRadians;
  actionDegrees = ui.actionDegrees;
  NSensorsSpin = ui.NSensorsSpin;
  // A type is chosen, never typed: a text typed into the cell would be saved as a type.
  ui.econfigTable->setItemDelegateForColumn(0, new QVornaWidgets::QVornaSensorTypeDelegate(this));
  // Nor is one pasted.
  ui.econfigTable->setPasteCheck([table = ui.econfigTable](int row, int column,
                                                           const QString& text) {
    const QTableWidgetItem* item = table->item(row, column);
    return column != 0 ||
           QVornaWidgets::QVornaSensorTypeDelegate::takes(text, item ? item->text() : QString());
  });
  applyDialogFont(this, children());
  keepRoomForRows();
  // The form's fixed 30 x 30 px would let the table go and the tool row be cut: the editor is as
  // high and as wide as its layout needs.
  setMinimumSize(0, 0);
}

QVornaSensorConfigEditor::~QVornaSensorConfigEditor() = default;

void QVornaSensorConfigEditor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  keepRoomForRows();
}

void QVornaSensorConfigEditor::keyPressEvent(QKeyEvent* event) { event->accept(); }
void QVornaSensorConfigEditor::keyReleaseEvent(QKeyEvent* event) { event->accept(); }

vornaData::vornaSensorConfig QVornaSensorConfigEditor::sensorConfiguration() const {
  return vornaData::vornaSensorConfig();
}

void QVornaSensorConfigEditor::keepRoomForRows() {
  // Docked beside other docks the table would be squeezed to a few rows: it asks for a screenful
  // of sensors (rows are 17 px high) under its header and above the horizontal scroll bar (eight
  // columns are often wider than the dock). The main window gives a dock that room when it
  // opens.
  QTableWidget* table = ui.econfigTable;
  // Polished, the header has the height it is shown with.
  table->horizontalHeader()->ensurePolished();
  table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() + kShownRows * 17 +
                          table->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                          2 * table->frameWidth());
}

void QVornaSensorConfigEditor::fillTable(bool cartesian, bool degrees, const QStringList& header) {
  QTableWidget* table = ui.econfigTable;
  const std::vector<RowSensor> rows = rowSensors();
  const int n = int(rows.size());
  table->clear();
  // The spin box's own signal resizes the rows first (to at least its minimum of 1).
  NSensorsSpin->setValue(n);
  table->setRowCount(n);
  table->setColumnCount(8);
  table->setHorizontalHeaderLabels(header);
  QStringList rowLabels;
  rowLabels.reserve(n);
  for (int r = 0; r < n; ++r) {
    const RowSensor& row = rows[std::size_t(r)];
    const SensorLists set = sensorLists(row.notInRawFile);
    const int i = row.index;
    // A list shorter than the set (a configuration of the system may name fewer sensors than
    // it places) shows empty cells rather than reading past its end.
    table->setItem(r, 0, new QTableWidgetItem(set.types.value(i)));
    table->setItem(r, 1, new QTableWidgetItem(set.names.value(i)));
    table->setItem(r, 2, new QTableWidgetItem(row.inRawFile));
    if (size_t(i) < set.refWeights.size()) {
      const double weight = set.refWeights[size_t(i)];
      table->setItem(r, 3, valueItem(sixDigits(weight), weight, weight));
    } else {
      table->setItem(r, 3, new QTableWidgetItem(QString()));
    }
    table->setItem(r, 4, new QTableWidgetItem(set.occularFlags.value(i)));
    const auto at = [i](const arma::Mat<double>& m, int c) -> std::optional<double> {
      if (arma::uword(i) < m.n_rows && arma::uword(c) < m.n_cols)
        return m(arma::uword(i), arma::uword(c));
      return std::nullopt;
    };
    for (int c = 0; c < 3; ++c) {
      const std::optional<double> v = at(cartesian ? set.cart : set.spher, c);
      if (!v) {
        table->setItem(r, 5 + c, new QTableWidgetItem(QString()));
        continue;
      }
      // Radians to degrees divides first; rho is never converted.
      const QString cell = sixDigits(degrees && c < 2 ? *v / std::numbers::pi * 180.0 : *v);
      table->setItem(r, 5 + c, valueItem(cell, at(set.spher, c), at(set.cart, c)));
    }
    rowLabels << QString::number(r + 1);
  }
  table->setVerticalHeaderLabels(rowLabels);
  table->setHorizontalHeaderLabels(header);
  // The header's height follows its labels.
  keepRoomForRows();
  // Eight columns are wider than the dock: each takes what its texts need, so the positions
  // are seen without scrolling where they fit.
  table->resizeColumnsToContents();
}

QStringList QVornaSensorConfigEditor::headerLabels(bool cartesian) {
  // Column 2 keeps the sensor configuration file's name in both layouts: only the positions
  // change with the coordinates.
  const QStringList first = {QStringLiteral("Type"), QStringLiteral("Name"),
                             QStringLiteral("InRawFile"), QStringLiteral("RefWeight"),
                             QStringLiteral("Occular")};
  if (cartesian)
    return first + QStringList{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
  return first +
         QStringList{QStringLiteral("Theta"), QStringLiteral("Phi"), QStringLiteral("Radius")};
}

void QVornaSensorConfigEditor::OnSphericalCoordinates() {
  actionDegrees->setEnabled(true);
  actionRadians->setEnabled(true);
  fillTable(false, actionDegrees->isChecked(), headerLabels(false));
}

void QVornaSensorConfigEditor::OnCartesianCoordinates() {
  actionDegrees->setEnabled(false);
  actionRadians->setEnabled(false);
  fillTable(true, false, headerLabels(true));
}

void QVornaSensorConfigEditor::OnRadians() { showCurrentCoordinates(); }
void QVornaSensorConfigEditor::OnDegrees() { showCurrentCoordinates(); }

void QVornaSensorConfigEditor::showCurrentCoordinates() {
  if (actionCartesianCoordinates->isChecked())
    OnCartesianCoordinates();
  else
    OnSphericalCoordinates();
}

void QVornaSensorConfigEditor::updateCartesianPositions() {
  sensorPosCart = toCartesian(sensorPosSpher, sensorRadius);
  notInRawFile.cart = toCartesian(notInRawFile.spher, sensorRadius);
}

void QVornaSensorConfigEditor::updateSphericalPositions() {
  sensorPosSpher = toSpherical(sensorPosCart, sensorRadius);
  notInRawFile.spher = toSpherical(notInRawFile.cart, sensorRadius);
}

void QVornaSensorConfigEditor::OnNSensorsSpinValueChanged(int count) {
  QTableWidget* table = ui.econfigTable;
  table->setRowCount(count);
  for (int r = 0; r < count; ++r)
    table->setRowHeight(r, 17);
}

void QVornaSensorConfigEditor::setSensorEPosSpher(int ChanInd, double theta, double phi) {
  if (ChanInd < 0 || arma::uword(ChanInd) >= sensorPosSpher.n_rows || sensorPosSpher.n_cols < 2)
    throw std::logic_error("Mat::operator(): index out of bounds");
  sensorPosSpher(arma::uword(ChanInd), 0) = theta;
  sensorPosSpher(arma::uword(ChanInd), 1) = phi;
  updateCartesianPositions();
  showCurrentCoordinates();
}

void QVornaSensorConfigEditor::enableSaveAction(bool enabled) {
  if (links.mainWindow && links.mainWindow->actionSaveSensorSet)
    links.mainWindow->actionSaveSensorSet->setEnabled(enabled);
}

void QVornaSensorConfigEditor::takeSensorSet(const vornaData::vornaSensorConfig& config) {
  names = config.SensorNames.toQStringList();
  sensorPosSpher = config.SensorPosSpher;
  types = config.SensorTypes.toQStringList();
  refWeights = config.SensorRefWeight;
  inRawFileFlags = config.SensorInRawFile.toQStringList();
  occularFlags = config.SensorOccular.toQStringList();
  notInRawFile.names = config.SensorNamesNotInRawFile.toQStringList();
  notInRawFile.types = config.SensorTypesNotInRawFile.toQStringList();
  notInRawFile.occularFlags = config.SensorOccularNotInRawFile.toQStringList();
  notInRawFile.refWeights = config.SensorRefWeightNotInRawFile;
  notInRawFile.spher = config.SensorPosSpherNotInRawFile;
  numberTexts = config.NumberTexts;
  const bool matched = config.NSensorsNotInRawFile == 0 && !config.NotInRawFileIndices.empty();
  matchedNotInRawRows = matched ? config.NotInRawFileIndices : std::vector<int32_t>();
  matchedSource = matched ? config.SourceFilePath.toQString() : QString();
}

void QVornaSensorConfigEditor::setSensorConfiguration(const vornaData::vornaSensorConfig& config) {
  takeSensorSet(config);
  // Without a first rho the radius keeps its value.
  if (sensorPosSpher.n_rows > 0 && sensorPosSpher.n_cols >= 3)
    sensorRadius = float(sensorPosSpher(0, 2));
  currentFilePath = config.SourceFilePath.toQString();
  ui.CurrentFileEdit->setText(QFileInfo(currentFilePath).fileName());
  updateCartesianPositions();
  showCurrentCoordinates();
}

void QVornaSensorConfigEditor::OnOpenSensorSet() {
  QString folder;
  if (links.mainWindow && links.mainWindow->applicationSettings)
    folder = links.mainWindow->applicationSettings->sensorCfgFolder;
  const QString path =
      QVornaUi::chooseOpenFile(nullptr, tr("Select sensor configuration file:"), folder,
                               tr("Sensor configurations (*.qvcfg *.vcfg)"));
  if (path.isEmpty())
    return;
  bool error = false;
  vornaIo::vornaString message;
  vornaData::vornaSensorConfig config;
  try {
    config = vornaFileTypes::ReadSensorConfiguration(&error, &message, vornaIo::vornaString(path));
  } catch (const std::exception& e) {
    error = true;
    message = vornaIo::vornaString(e.what());
  }
  // The chosen file becomes the current one only once it has been read: else a following Save
  // would write the old set over it.
  if (error) {
    QVornaUi::askWithButtons(
        this, QMessageBox::Critical, QVornaUi::kBoxTitle,
        tr("Failed to read sensor configuration:\n\n%1\n").arg(QDir::toNativeSeparators(path)),
        message.toQString(),
        {QVornaUi::RoleButton(QMessageBox::Ok, tr("OK"), QMessageBox::AcceptRole)},
        QMessageBox::Ok);
    return;
  }
  currentFilePath = path;
  ui.CurrentFileEdit->setText(QFileInfo(path).fileName());
  takeSensorSet(config);
  updateCartesianPositions();
  showCurrentCoordinates();
  enableSaveAction(true);
}

} // namespace QVornaDockWidgets
