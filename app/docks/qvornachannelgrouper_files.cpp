// Sensor group files: a header line "<entry count>\t2", then one "<group>\t<sensor>" line per
// sensor cell (group counted from 1, sensor as the cell's text), LF between lines and none after
// the last. Names and colours are not stored.
#include "docks/qvornachannelgrouper.h"

#include "docks/dockfiles.h"

#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/safesave.h"
#include "shell/userdialogs.h"
#include "views/qvornaeegview.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

namespace QVornaDockWidgets {

namespace {

const QString kTitle = QStringLiteral("VORNA (Qt version):");

void warn(QWidget* parent, const QString& text) {
  QVornaUi::showMessage(parent, QMessageBox::Warning, kTitle, text);
}

QString groupsFolder(const QVornaMainWindow::QVornaMain* main) {
  // The program's settings record (the application's; a window's own only where no application
  // runs, as in tests).
  const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(main);
  if (!settings || settings->util2dFolder.isEmpty())
    return QString();
  return QDir(settings->util2dFolder).filePath(QStringLiteral("Groups"));
}

} // namespace

void QVornaChannelGrouper::OnSaveGroupFile() {
  OnSetSensorGroups();
  QTableWidget* table = ui.channelGroupTable;
  QStringList entries;
  for (int c = 0; c < table->columnCount(); ++c)
    for (int r = 2; r < table->rowCount(); ++r)
      if (const QTableWidgetItem* cell = table->item(r, c); cell && !cell->text().isEmpty())
        entries << QStringLiteral("%1\t%2").arg(c + 1).arg(cell->text());
  if (entries.isEmpty()) {
    warn(this, QStringLiteral("No sensors in sensor group table!"));
    return;
  }
  const QString path = QVornaUi::chooseSaveFile(nullptr, QStringLiteral("Name groupfile:"),
                                                groupsFolder(links.mainWindow), QString(), nullptr);
  if (path.isEmpty())
    return;
  // Written beside and renamed over the old file, so a failed write leaves that file whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
    warn(this, QStringLiteral("Cannot open groupfile %1 for writing :\n%2.")
                   .arg(path, file.errorString()));
    return;
  }
  const QString text =
      QStringLiteral("%1\t2\n").arg(entries.size()) + entries.join(QLatin1Char('\n'));
  const QByteArray bytes = text.toUtf8();
  QString why;
  if (file.write(bytes) != bytes.size())
    why = file.errorString();
  else if (!QVornaShell::commitSaveFile(file, &why) && why.isEmpty())
    why = file.errorString();
  if (!why.isEmpty())
    warn(this, QStringLiteral("Cannot write groupfile %1:\n%2.").arg(path, why));
}

void QVornaChannelGrouper::OnOpenGroupFile() {
  const QString path = QVornaUi::chooseOpenFile(nullptr, QStringLiteral("Select groupfile:"),
                                                groupsFolder(links.mainWindow), QString());
  if (path.isEmpty())
    return;
  // Without a data set there is no channel count to check the sensor numbers against.
  int channels = -1;
  if (links.doc && !links.doc->dataSets.isEmpty() && links.doc->dataSets.first())
    channels = static_cast<int>(links.doc->dataSets.first()->dataTraces.size());
  const DockFiles::GroupFile read = DockFiles::readGroupFile(path, channels);
  if (!read.opened) {
    warn(this, QStringLiteral("Cannot open groupfile %1:\n%2.").arg(path, read.openError));
    return;
  }
  groupSensorTexts = read.sensorTexts;
  groupSensorCounts = read.sensorCounts;
  const int groups = read.groups;
  const int longest = read.longest;
  ui.filePathEdit->setText(QFileInfo(path).fileName());
  fillTableFromGroups(groups, longest);

  QVornaMainWindow::QVornaMain* main = links.mainWindow;
  const QString showSensors = QStringLiteral("ShowSensors");
  const bool shown = main && main->isActionChecked(showSensors);
  if (main)
    main->setActionCheck(showSensors, false, false);
  updateGroupColors();
  if (links.eegView)
    links.eegView->updateAxesGroupAffiliation();
  if (main)
    main->setActionCheck(showSensors, shown, false);
}

} // namespace QVornaDockWidgets
