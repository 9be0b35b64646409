// The MEG sensor configuration editor: its form, column layouts and table fills.
#include "docks/qvornamegsensorconfigeditor.h"

#include "shell/dialogfont.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <stdexcept>

namespace QVornaDockWidgets {

namespace {
QTableWidgetItem* numberItem(double value) {
  return new QTableWidgetItem(QString::number(value, 'g', 6));
}
} // namespace

QVornaMEGSensorConfigEditor::QVornaMEGSensorConfigEditor(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  ui.setupUi(this);
  actionMagnetoMeter = ui.actionMagnetoMeter;
  actionGradioMeter = ui.actionGradioMeter;
  applyDialogFont(this, children());
  // Each table keeps its header and two rows in sight (the centre's one), and the form the room
  // its rows need: a dock packed lower scrolls to them rather than squeezing the tables to their
  // headers.
  for (QTableWidget* table : {ui.megSConfigTable, ui.sfpTable, ui.centerTable}) {
    const int rows = table == ui.centerTable ? 1 : 2;
    table->setMinimumHeight(
        std::min(table->maximumHeight(), table->horizontalHeader()->sizeHint().height() +
                                             rows * table->verticalHeader()->defaultSectionSize() +
                                             table->horizontalScrollBar()->sizeHint().height() +
                                             2 * table->frameWidth()));
  }
  setMinimumSize(0, 0);
}

QVornaMEGSensorConfigEditor::~QVornaMEGSensorConfigEditor() = default;

void QVornaMEGSensorConfigEditor::OnMagnetoMeter() {
  ui.megSConfigTable->setColumnCount(7);
  ui.megSConfigTable->setHorizontalHeaderLabels(
      {QStringLiteral("name"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"),
       QStringLiteral("nx"), QStringLiteral("ny"), QStringLiteral("nz")});
}

void QVornaMEGSensorConfigEditor::OnGradioMeter() {
  ui.megSConfigTable->setColumnCount(13);
  QStringList header{QStringLiteral("name")};
  for (const QString& coil : {QStringLiteral("1"), QStringLiteral("2")})
    for (const char* axis : {"x", "y", "z", "nx", "ny", "nz"})
      header << QLatin1String(axis) + coil;
  ui.megSConfigTable->setHorizontalHeaderLabels(header);
}

void QVornaMEGSensorConfigEditor::fillMegSensorTable(const arma::mat& sensors,
                                                     const QStringList& names) {
  megSensorPosNormMat = sensors;
  megSensorNames = names;
  QTableWidget* table = ui.megSConfigTable;
  table->clearContents();
  table->setRowCount(int(sensors.n_rows));
  for (arma::uword i = 0; i < sensors.n_rows; ++i) {
    // A name list shorter than the matrix leaves the name cell empty.
    table->setItem(int(i), 0, new QTableWidgetItem(names.value(int(i))));
    // Items beyond the table's columns are refused by the table itself.
    for (arma::uword j = 0; j < sensors.n_cols && int(j) + 1 < table->columnCount(); ++j)
      table->setItem(int(i), int(j) + 1, numberItem(sensors(i, j)));
  }
}

void QVornaMEGSensorConfigEditor::fillPointTables(const arma::mat& points, const QStringList& names,
                                                  const arma::vec& centre) {
  // Checked before anything changes: a bounds error half-way through the fill would leave the
  // tables half filled and the members out of step with them.
  if ((points.n_rows > 0 && points.n_cols < 3) || centre.n_elem < 3)
    throw std::logic_error("fillPointTables: points need 3 columns and the centre 3 values (" +
                           std::to_string(points.n_cols) + " columns, " +
                           std::to_string(centre.n_elem) + " centre values)");
  sfpMat = points;
  sfpNames = names;
  cotVec = centre;
  QTableWidget* sfp = ui.sfpTable;
  sfp->clearContents();
  sfp->setRowCount(int(points.n_rows));
  for (arma::uword i = 0; i < points.n_rows; ++i) {
    sfp->setItem(int(i), 0, new QTableWidgetItem(names.value(int(i))));
    for (arma::uword j = 0; j < 3; ++j)
      sfp->setItem(int(i), int(j) + 1, numberItem(points(i, j)));
  }
  QTableWidget* centreTable = ui.centerTable;
  centreTable->clearContents();
  centreTable->setRowCount(1);
  centreTable->setItem(0, 0, new QTableWidgetItem(QStringLiteral("COT")));
  for (arma::uword j = 0; j < 3; ++j)
    centreTable->setItem(0, int(j) + 1, numberItem(centre(j)));
}

} // namespace QVornaDockWidgets
