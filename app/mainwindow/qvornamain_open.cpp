// Opening the recordings named on the command line.
#include "mainwindow/qvornamain.h"

#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "formats/biosemiheader.h"
#include "formats/biosemiheaderfile.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"

#include <QtCore/QFileInfo>
#include <QtCore/QMutexLocker>

#include <memory>

namespace QVornaMainWindow {

void QVornaMain::parseCommandLineArguments() {
  for (qsizetype i = 1; i < commandLineArguments.size(); ++i) {
    const QString& argument = commandLineArguments.at(i);
    const QFileInfo info(argument);
    const QString suffix = info.suffix().toLower();
    if (!info.isFile() || (suffix != QLatin1String("bdf") && suffix != QLatin1String("edf"))) {
      qCInfo(logCategory) << "command line: not an EDF/BDF recording, skipped:" << argument;
      continue;
    }
    openDataFile(info.absoluteFilePath());
  }
}

bool QVornaMain::openDataFile(const QString& path) {
  bool error = false;
  vornaIo::vornaString message;
  auto header =
      std::make_unique<vornaFileTypes::vornaBiosemiHeader>(vornaFileTypes::ReadBiosemiHeader(
          &error, &message, vornaIo::vornaString(path.toStdString())));
  if (error) {
    const QString reason = message.toQString();
    qCWarning(logCategory).noquote() << "could not open" << path << ":" << reason;
    QVornaUi::showMessage(this, QMessageBox::Warning, tr("Open data file"),
                          tr("%1 could not be read:\n%2").arg(path, reason));
    return false;
  }
  const double duration = header->recordCount * header->recordDuration;
  const int signalCount = header->signalCount;
  auto dataSet = std::make_unique<vornaData::vornaDataSet>();
  dataSet->biosemiHeader = header.release();
  {
    QMutexLocker lock(&doc->documentMutex);
    doc->dataSets.append(dataSet.release());
  }
  const QString name = QFileInfo(path).fileName();
  setWindowTitle(QStringLiteral("%1 - VORNA (Qt version)").arg(name));
  qCInfo(logCategory).noquote()
      << QStringLiteral("opened %1: %2 signals, %3 s").arg(name).arg(signalCount).arg(duration);
  return true;
}

} // namespace QVornaMainWindow
