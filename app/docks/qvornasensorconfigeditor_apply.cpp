#include <numbers>
// The EEG sensor configuration editor: applying the edited table to the editor, the document,
// the EEG view and the 3D viewer, and clearing the set.
#include "docks/qvornamegsensorconfigeditor.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornasensorconfigeditor.h"

#include "core/vornastringlist.h"
#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QStatusBar>

#include <array>
#include <optional>

namespace QVornaDockWidgets {

namespace {
constexpr int kColumns = 8;

// A name the program gives a sensor the data do not name (its 1-based number, or "Signal 3"
// for an average opened without a configuration): no name to keep.
bool heldName(const QString& name, int index) {
  const QString number = QString::number(index + 1);
  return !name.isEmpty() && name != number && name != QStringLiteral("Signal ") + number;
}

// The positions (1-based, as the panels are numbered) at which `set` names a sensor otherwise
// than the data do, each as "48: C2 → Cz"; none where the data hold no name.
QStringList differingNames(const QStringList& data, const QStringList& set) {
  QStringList differing;
  for (int i = 0; i < int(data.size()) && i < int(set.size()); ++i) {
    const QString held = data[i].trimmed();
    const QString given = set[i].trimmed();
    if (heldName(held, i) && given != held)
      differing << QStringLiteral("%1: %2 → %3")
                       .arg(i + 1)
                       .arg(held, given.isEmpty() ? QObject::tr("(no name)") : given);
  }
  return differing;
}
} // namespace

void QVornaSensorConfigEditor::OnSetSensorSet() {
  if (readTable())
    applyToData(false, QString());
}

bool QVornaSensorConfigEditor::readTable() {
  QTableWidget* table = ui.econfigTable;
  if (table->rowCount() == 0)
    return false;
  enableSaveAction(true);
  // Read by rows: a row with any text is one sensor and its empty cells stay empty; rows
  // without text drop out. (Compacting each column on its own would hand a later sensor's
  // values to an earlier one whenever one cell was blanked.)
  // Cells the user left as they were filled keep the full values behind their six digits.
  struct Row {
    QStringList cells;
    std::array<std::optional<double>, kColumns> spherical;
    std::array<std::optional<double>, kColumns> cartesian;
  };
  QList<Row> rows;
  for (int r = 0; r < table->rowCount(); ++r) {
    Row row;
    bool any = false;
    for (int c = 0; c < kColumns; ++c) {
      QTableWidgetItem* item = c < table->columnCount() ? table->takeItem(r, c) : nullptr;
      const QString text = item ? item->text() : QString();
      row.spherical[c] = keptValue(item, false);
      row.cartesian[c] = keptValue(item, true);
      delete item;
      any = any || !text.isEmpty();
      row.cells << text;
    }
    if (any)
      rows << row;
  }
  // Items in columns beyond the eighth (a paste) are dropped with the rest.
  table->clearContents();
  const int n = int(rows.size());
  if (n == 0)
    return false;

  const bool cartesian = actionCartesianCoordinates->isChecked();
  const bool degrees = !cartesian && actionDegrees->isChecked();
  // A row whose InRawFile reads "No" is a sensor the raw file lacks: it stays in its row of the
  // set and is saved so, but is not one of the data's sensors.
  std::vector<RowSensor> order;
  int present = 0;
  int absent = 0;
  for (const Row& row : rows) {
    const bool out = row.cells[2] == QLatin1String("No");
    order.push_back({out, out ? absent++ : present++, row.cells[2]});
  }
  for (const bool out : {false, true}) {
    const SensorLists set = sensorLists(out);
    const auto count = arma::uword(out ? absent : present);
    set.spher.resize(count, 3);
    set.cart.resize(count, 3);
    set.names.clear();
    set.types.clear();
    set.occularFlags.clear();
    set.refWeights.clear();
  }
  table->setColumnCount(kColumns);
  NSensorsSpin->setValue(n);
  table->setRowCount(n);
  inRawFileFlags.clear();
  for (int r = 0; r < n; ++r) {
    const Row& row = rows[r];
    const QStringList& cells = row.cells;
    const SensorLists set = sensorLists(order[std::size_t(r)].notInRawFile);
    const auto i = arma::uword(order[std::size_t(r)].index);
    set.types << cells[0];
    set.names << cells[1];
    inRawFileFlags << cells[2];
    set.refWeights.push_back(row.spherical[3].value_or(cells[3].toDouble())); // not a number: 0
    set.occularFlags << cells[4];
    arma::Mat<double>& target = cartesian ? set.cart : set.spher;
    for (int c = 0; c < 3; ++c) {
      const std::optional<double> kept = (cartesian ? row.cartesian : row.spherical)[5 + c];
      double v = cells[5 + c].toDouble();
      if (degrees && c < 2)
        v = v / 180.0 * std::numbers::pi;
      target(i, arma::uword(c)) = kept.value_or(v);
    }
  }
  if (cartesian)
    updateSphericalPositions();
  else
    updateCartesianPositions();
  // An untouched Cartesian row keeps its angles as they were, not as converted back.
  for (int r = 0; cartesian && r < n; ++r) {
    const Row& row = rows[r];
    if (row.cartesian[5] && row.cartesian[6] && row.cartesian[7] && row.spherical[5] &&
        row.spherical[6] && row.spherical[7]) {
      const SensorLists set = sensorLists(order[std::size_t(r)].notInRawFile);
      for (int c = 0; c < 3; ++c)
        set.spher(arma::uword(order[std::size_t(r)].index), arma::uword(c)) = *row.spherical[5 + c];
    }
  }
  // The cells show what was typed, with the values now behind them.
  for (int r = 0; r < n; ++r) {
    const QStringList& cells = rows[r].cells;
    const SensorLists set = sensorLists(order[std::size_t(r)].notInRawFile);
    const auto i = arma::uword(order[std::size_t(r)].index);
    for (int c = 0; c < kColumns; ++c) {
      QTableWidgetItem* item = nullptr;
      if (c == 3)
        item = valueItem(cells[c], set.refWeights[i], set.refWeights[i]);
      else if (c >= 5)
        item =
            valueItem(cells[c], set.spher(i, arma::uword(c - 5)), set.cart(i, arma::uword(c - 5)));
      else
        item = new QTableWidgetItem(cells[c]);
      table->setItem(r, c, item);
    }
  }
  return true;
}

void QVornaSensorConfigEditor::applyToData(bool saving, const QString& savedTo) {
  const int n = int(names.size() + notInRawFile.names.size());
  const int present = int(names.size());
  const QString saved =
      savedTo.isEmpty()
          ? QString()
          : tr("The sensor configuration was saved to %1.").arg(savedTo) + QStringLiteral("\n\n");
  QVornaMainWindow::QVornaEEGView* view = links.eegView;
  QVornaMainWindow::QVornaDoc* doc = links.doc;
  if (!doc || doc->dataSets.isEmpty()) {
    // Nothing to apply it to; a save goes on with the set the editor now holds.
    if (!saving)
      QVornaUi::showMessage(this, QMessageBox::Information, QStringLiteral("VORNA (Qt version)"),
                            tr("No data are loaded to apply the sensor configuration to. The "
                               "editor keeps its %1 sensors; they can be saved.")
                                .arg(n));
    return;
  }
  const int loaded = view ? int(view->sensorPositions.n_rows) : 0;
  if (!view || present != loaded) {
    QVornaUi::showMessage(
        this, QMessageBox::Information, QStringLiteral("VORNA (Qt version)"),
        saved.isEmpty()
            ? QStringLiteral("Sensor configuration could not be applied\nas the number of "
                             "sensors does not match the number of sensors in the loaded data!")
            : saved + tr("It was not applied to the loaded data: it holds %1 sensors, the "
                         "loaded data %2.")
                          .arg(present)
                          .arg(loaded));
    return;
  }
  // The set applies by position: where the data name a sensor otherwise, its panel would carry
  // the set's name over the samples of the data's own sensor. Only a Yes relabels.
  const QStringList differing =
      differingNames(doc->sensorConfig.SensorNames.toQStringList(), names);
  if (!differing.isEmpty()) {
    const QMessageBox::StandardButton answer = QVornaUi::askWithButtons(
        this, QMessageBox::Question, QStringLiteral("VORNA (Qt version)"),
        saved +
            (differing.size() == 1
                 ? tr("The sensor names of this configuration differ from those of the loaded "
                      "data at 1 position (position: the data's name → this configuration's "
                      "name):")
                 : tr("The sensor names of this configuration differ from those of the loaded "
                      "data at %1 positions (position: the data's name → this configuration's "
                      "name):")
                       .arg(differing.size())) +
            QStringLiteral("\n\n") + differing.join(QStringLiteral(", ")),
        tr("The configuration applies by position: each panel keeps its samples and takes this "
           "configuration's name and position. Apply it to the loaded data?"),
        {{QMessageBox::Yes, tr("Yes")}, {QMessageBox::No, tr("No")}}, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
      if (links.mainWindow)
        links.mainWindow->statusBar()->showMessage(
            tr("Sensor configuration not applied: the loaded data keep their sensor names"), 5000);
      return;
    }
  }
  view->hasData = false;
  doc->sensorConfig.SensorPosSpher = sensorPosSpher;
  // The projected arrangement places the panels by the view's own copy of the positions.
  view->sensorPositions = sensorPosSpher;
  view->arrangeAxes();
  doc->sensorConfig.SensorNames = vornaIo::vornaStringList(names);
  const vornaData::vornaDataSet* first = doc->dataSets.value(0, nullptr);
  const int traces = first ? int(first->dataTraces.size()) : 0;
  for (int i = 0; i < traces && i < view->channelAxes.size(); ++i)
    view->channelAxes[i].channelNames = &doc->sensorConfig.SensorNames;
  // The context menu, the navigator's channel box and the head's labels name the sensors as
  // the panels now do.
  *view->channelLabels = names;
  if (QVornaDockWidgets::QVornaNavigator* navigator = links.navigator) {
    // Refilled, the box would fall back to the first sensor while the view keeps its current
    // one: it shows the current sensor again (else the one it showed), and the overview with it.
    const QComboBox* box = navigator->navigatorChannelButton;
    const int shown = view->currentPanel >= 0 ? view->currentPanel : box ? box->currentIndex() : -1;
    navigator->setComboBoxItems(names);
    navigator->showChannel(shown);
  }
  view->hasData = true;
  view->refreshPixmap(nullptr, false);
  if (QVornaGLViewer* viewer = links.glViewer) {
    viewer->setSensorPositions(sensorPosSpher);
    viewer->update();
  }
}

void QVornaSensorConfigEditor::OnClearSensorSet() {
  enableSaveAction(false);
  QVornaMEGSensorConfigEditor* meg = links.megSensorConfigEditor;
  ui.econfigTable->clearContents();
  if (meg) {
    meg->ui.centerTable->clearContents();
    meg->ui.sfpTable->clearContents();
  }
  ui.econfigTable->setRowCount(1);
  if (meg) {
    meg->ui.sfpTable->setRowCount(1);
    meg->ui.centerTable->setRowCount(1);
  }
  sensorPosSpher.reset();
  sensorPosCart.reset();
  notInRawFile = {};
  numberTexts.clear();
}

} // namespace QVornaDockWidgets
