// Interval and range files: plain text of whitespace-separated integer pairs, read into the table
// and taken over as the defined windows; Set and Clear apply the table as it stands.
#include "docks/dockfiles.h"
#include "docks/dockmetrics.h"
#include "docks/qvornaintervalmanagerbase.h"

#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/userdialogs.h"
#include "views/qvornaeegview.h"

#include <QtCore/QDir>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>

#include <utility>

namespace QVornaDockWidgets {

void QVornaSpanManager::setFile() {
  if (updatesBlocked || !form.table)
    return;
  QTableWidget& table = *form.table;
  setTableNote(QString()); // the table is taken over as it stands
  defSpans.clear();
  QList<int> rows; // the table rows the windows come from
  for (int r = 0; r < table.rowCount(); ++r) {
    const QTableWidgetItem* c0 = table.item(r, 0);
    const QTableWidgetItem* c1 = table.item(r, 1);
    if (!c0 || !c1 || !table.item(r, 2) || c0->text().isEmpty() || c1->text().isEmpty())
      continue;
    defSpans.push_back({c0->text().toInt(), c1->text().toInt()});
    rows << r;
  }
  colorVec->clear();
  table.setRowCount(int(defSpans.size()));
  for (int r = 0; r < int(defSpans.size()); ++r) {
    for (int c = 0; c < 2; ++c) {
      const QString text =
          QString::number(c == 0 ? defSpans[size_t(r)].begin : defSpans[size_t(r)].end);
      if (QTableWidgetItem* item = table.item(r, c))
        item->setText(text);
      else
        table.setItem(r, c, new QTableWidgetItem(text));
    }
    if (const QTableWidgetItem* colour = table.item(r, 2)) {
      colorVec->append(colour->background());
    } else {
      const QBrush brush(QColor::fromRgbF(0.85F, 0.85F, 0.85F), Qt::SolidPattern);
      auto* cell = new QTableWidgetItem(QString());
      cell->setBackground(brush);
      table.setItem(r, 2, cell);
      colorVec->append(brush);
    }
    table.setRowHeight(r, kTableRowHeight);
  }
  if (links.navigator)
    links.navigator->updateViewScales();
  if (hasDataSets() && links.eegView && !links.eegView->channelAxes.isEmpty())
    resetAxesRects(firstDataSetTraceCount());
  // Custom windows are what the data sets' view matrices follow.
  if (form.customRadio && form.customRadio->isChecked() && hasDataSets())
    applyCustomViewMatrices();
  refreshEegView();
  rebuildItems();
}

void QVornaSpanManager::clearFile() {
  if (form.table)
    form.table->setRowCount(0);
  setFile();
}

void QVornaSpanManager::openFile() {
  QString folder;
  if (const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(links.mainWindow))
    folder = QDir(settings->resourcePath).filePath(kind.fileFolder);
  const QString path = QVornaUi::chooseOpenFile(nullptr, kind.fileCaption, folder, QString());
  if (path.isEmpty())
    return;
  readFile(path);
}

bool QVornaSpanManager::readFile(const QString& path) {
  if (updatesBlocked) // the window is being reset or read: nothing may change the windows
    return false;
  const QString title = QStringLiteral("VORNA (Qt version):");
  DockFiles::SpanFile read = DockFiles::readSpanFile(path, pointCount);
  if (!read.opened) {
    QVornaUi::showMessage(this, QMessageBox::Warning, title,
                          kind.fileError.arg(path, read.openError));
    return false;
  }
  // The whole file is checked first: a file with a word in it leaves the table as it was.
  if (read.hasBadWord) {
    QVornaUi::showMessage(
        this, QMessageBox::Warning, title,
        tr("%1:\n\"%2\" is not a whole number; the file is not read.").arg(path, read.badWord));
    return false;
  }
  // Window limits are points of the strip: 1 ... its point count.
  defSpans = std::move(read.spans);
  QStringList labels;
  for (std::size_t i = 1; i <= defSpans.size(); ++i)
    labels << QString::number(i);
  colorVec->clear();
  if (QTableWidget* table = form.table) {
    table->clearContents();
    table->setRowCount(int(defSpans.size()));
    table->setVerticalHeaderLabels(labels);
    for (int r = 0; r < int(defSpans.size()); ++r) {
      table->setItem(r, 0, new QTableWidgetItem(QString::number(defSpans[size_t(r)].begin)));
      table->setItem(r, 1, new QTableWidgetItem(QString::number(defSpans[size_t(r)].end)));
      auto* cell = new QTableWidgetItem(QString());
      cell->setBackground(QBrush(QColor::fromRgbF(0.7F, 0.7F, 0.7F), Qt::SolidPattern));
      table->setItem(r, 2, cell);
      table->setRowHeight(r, kTableRowHeight);
    }
  }
  setFile();
  refreshEegView();
  return true;
}

} // namespace QVornaDockWidgets
