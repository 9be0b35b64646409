// The EEG sensor configuration editor: saving the set as a sensor configuration file and listing
// it as text or HTML in the built-in text editor or an outside program.
#include "docks/qvornasensorconfigeditor.h"
#include "docks/qvornatexteditor.h"

#include "core/vornastringlist.h"
#include "data/sensorconfig.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTextStream>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStatusBar>

#include <algorithm>

namespace QVornaDockWidgets {

namespace {
const QString kTextHeader =
    QStringLiteral("Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n");

// The name with `extension` in place of its file name's own one (a dot in a folder name is not
// an extension); unchanged when it already ends with it.
QString withExtension(const QString& name, const QString& extension) {
  if (name.endsWith(extension))
    return name;
  const int slash = int(name.lastIndexOf(QLatin1Char('/')));
  const int dot = int(name.lastIndexOf(QLatin1Char('.')));
  return (dot > slash ? name.left(dot) : name) + extension;
}
} // namespace

bool QVornaSensorConfigEditor::writeSensorSet(const QString& path, int format) {
  QStringList present[3] = {names, types, occularFlags};
  std::vector<double> weights = refWeights;
  QStringList flags = inRawFileFlags;
  arma::Mat<double> spher = sensorPosSpher;
  arma::Mat<double> cart = sensorPosCart;
  NotInRawFile absent = notInRawFile;
  // The document's set counts the sensors its file holds as not in the raw file among the others
  // (the last ones): written back over that file, they keep the file's flag, and the file stays
  // right for recordings without their channels. A set the user has reshaped is written as it is.
  const qsizetype moved = qsizetype(matchedNotInRawRows.size());
  const qsizetype kept = names.size() - moved;
  const bool rowsFit = std::all_of(matchedNotInRawRows.begin(), matchedNotInRawRows.end(),
                                   [&](int32_t row) { return row >= 0 && row < flags.size(); });
  if (moved > 0 && kept >= 0 && absent.names.isEmpty() && flags.size() == names.size() &&
      types.size() == names.size() && occularFlags.size() == names.size() &&
      qsizetype(weights.size()) == names.size() && qsizetype(spher.n_rows) == names.size() &&
      rowsFit && !matchedSource.isEmpty() &&
      QFileInfo(path).absoluteFilePath() == QFileInfo(matchedSource).absoluteFilePath()) {
    absent.names = names.mid(kept);
    absent.types = types.mid(kept);
    absent.occularFlags = occularFlags.mid(kept);
    absent.refWeights.assign(weights.begin() + kept, weights.end());
    absent.spher = spher.rows(arma::uword(kept), spher.n_rows - 1);
    absent.cart = cart.n_rows == spher.n_rows ? cart.rows(arma::uword(kept), cart.n_rows - 1)
                                              : arma::Mat<double>();
    for (QStringList& list : present)
      list = list.mid(0, kept);
    weights.resize(std::size_t(kept));
    spher =
        kept > 0 ? arma::Mat<double>(spher.rows(0, arma::uword(kept) - 1)) : arma::Mat<double>();
    if (cart.n_rows >= arma::uword(kept))
      cart =
          kept > 0 ? arma::Mat<double>(cart.rows(0, arma::uword(kept) - 1)) : arma::Mat<double>();
    for (int32_t row : matchedNotInRawRows)
      flags[row] = QStringLiteral("No");
  }
  vornaData::vornaSensorConfig config;
  config.setParameters(vornaIo::vornaStringList(present[0]), vornaIo::vornaStringList(present[1]),
                       vornaIo::vornaStringList(present[2]), weights,
                       vornaIo::vornaStringList(flags), spher, cart,
                       vornaFileTypes::vornaSensorConfigurationFormat(format));
  // The sensors the raw file lacks go to their own lists, which the save places by the flags.
  config.SensorNamesNotInRawFile = vornaIo::vornaStringList(absent.names);
  config.SensorTypesNotInRawFile = vornaIo::vornaStringList(absent.types);
  config.SensorOccularNotInRawFile = vornaIo::vornaStringList(absent.occularFlags);
  config.SensorRefWeightNotInRawFile = absent.refWeights;
  config.SensorPosSpherNotInRawFile = absent.spher;
  config.SensorPosCartNotInRawFile = absent.cart;
  config.NSensorsNotInRawFile = static_cast<int32_t>(absent.names.size());
  config.NumberTexts = numberTexts;
  vornaIo::vornaString error;
  bool written = false;
  try {
    // Untouched numbers as the source file wrote them, whatever filled the table; others as
    // short as they read back: a typed 1.6057 is written so, not with binary noise.
    written = config.save(&error, vornaIo::vornaString(path), vornaFileTypes::vornaSensorConfigOwn,
                          true, true);
  } catch (const std::exception& e) {
    error = vornaIo::vornaString(e.what());
  }
  if (!written) {
    qCWarning(logCategory()).noquote()
        << "sensor configuration not saved:" << path << error.toQString().simplified();
    QVornaUi::askWithButtons(
        this, QMessageBox::Critical, QVornaUi::kBoxTitle,
        tr("Failed to save sensor configuration."),
        tr("The error message was:\n\n") + error.toQString(),
        {QVornaUi::RoleButton(QMessageBox::Ok, tr("OK"), QMessageBox::AcceptRole)},
        QMessageBox::Ok);
  }
  return written;
}

bool QVornaSensorConfigEditor::holdsSensors() {
  if (sensorPosSpher.n_rows > 0)
    return true;
  QVornaUi::showMessage(this, QMessageBox::Information, QVornaUi::kBoxTitle,
                        tr("There is no sensor configuration to save: the editor holds no "
                           "sensors. Open a sensor configuration or fill the table first."));
  return false;
}

void QVornaSensorConfigEditor::OnSaveSensorSetAs() { saveSet(true); }

void QVornaSensorConfigEditor::OnSaveSensorSet() { saveSet(false); }

void QVornaSensorConfigEditor::saveSet(bool askName) {
  const bool read = readTable();
  if (!holdsSensors())
    return;
  QString saved;
  if (askName || currentFilePath.isEmpty()) {
    bool cancelled = false;
    saved = saveUnderChosenName(&cancelled);
    // A save given up in the file dialog leaves the data as they are.
    if (cancelled)
      return;
  } else {
    // The editor keeps no format of its own: the current file's extension tells it.
    const int format = currentFilePath.endsWith(QStringLiteral(".vcfg"))
                           ? vornaFileTypes::vornaSensorConfigDrims
                           : vornaFileTypes::vornaSensorConfigText;
    if (writeSensorSet(currentFilePath, format))
      saved = currentFilePath;
  }
  if (!saved.isEmpty() && links.mainWindow)
    links.mainWindow->statusBar()->showMessage(tr("Sensor configuration saved"), 2000);
  // Applied after the save, so that whatever the apply says comes after it and says where the
  // file went.
  if (read)
    applyToData(true, saved);
}

QString QVornaSensorConfigEditor::saveUnderChosenName(bool* cancelled) {
  const QString start = currentFilePath.isEmpty() ? defPathSetting(1, QString()) : currentFilePath;
  const QString filter = tr("VORNA (Qt version) sensor configuration (*.qvcfg);;VORNA Matlab "
                            "sensor configuration (*.vcfg)\n");
  QString selected;
  QString name =
      QVornaUi::chooseSaveFile(nullptr, tr("Name sensor configuration:"), start, filter, &selected);
  *cancelled = name.isEmpty();
  if (name.isEmpty())
    return QString();
  // The dialog reports one of the entries as it offered them, translated; any other answer
  // leaves the format unknown and nothing is written.
  const QStringList entries = filter.split(QStringLiteral(";;"));
  int format = -1;
  QString extension;
  if (!entries.isEmpty() && selected == entries.first()) {
    format = vornaFileTypes::vornaSensorConfigText;
    extension = QStringLiteral(".qvcfg");
  } else if (entries.size() > 1 && selected == entries.at(1)) {
    format = vornaFileTypes::vornaSensorConfigDrims;
    extension = QStringLiteral(".vcfg");
  } else {
    qCWarning(logCategory()) << "sensor configuration not saved: unknown file type" << selected;
    *cancelled = true;
    return QString();
  }
  name = withExtension(name, extension);
  // The name becomes the current file only once the set is in it.
  if (!writeSensorSet(name, format))
    return QString();
  currentFilePath = name;
  const QFileInfo info(name);
  ui.CurrentFileEdit->setText(info.fileName());
  defPathSetting(2, info.path() + QLatin1Char('/'));
  return name;
}

QString QVornaSensorConfigEditor::sensorSetText() const {
  const QTableWidget* table = ui.econfigTable;
  QString text = kTextHeader;
  const int columns = table->columnCount();
  for (int r = 0; r < table->rowCount(); ++r) {
    for (int c = 0; c < columns; ++c) {
      if (const QTableWidgetItem* item = table->item(r, c))
        text += item->text();
      text += c + 1 < columns ? QStringLiteral("\t") : QStringLiteral("\n");
    }
  }
  return text;
}

QString QVornaSensorConfigEditor::sensorSetHtml() const {
  const QTableWidget* table = ui.econfigTable;
  // The titles are the table's own (those of the coordinates shown); a cell's number never
  // breaks across lines, however narrow the window that shows the listing.
  const auto cell = [](const QString& text) {
    return QStringLiteral("<td style=\"white-space:nowrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</td>");
  };
  QString html = QStringLiteral("<html><body><table border=\"0\"><tr>");
  for (int c = 0; c < table->columnCount(); ++c) {
    const QTableWidgetItem* title = table->horizontalHeaderItem(c);
    html += cell(title ? title->text() : QString());
  }
  html += QStringLiteral("</tr>");
  for (int r = 0; r < table->rowCount(); ++r) {
    html += QStringLiteral("<tr>");
    // Cell texts (names typed or read from a file) are text, never markup.
    for (int c = 0; c < table->columnCount(); ++c) {
      const QTableWidgetItem* item = table->item(r, c);
      html += cell(item ? item->text() : QString());
    }
    html += QStringLiteral("</tr>");
  }
  return html + QStringLiteral("</table></body></html>");
}

void QVornaSensorConfigEditor::showListing(const QString& listing, bool html) {
  QVornaMainWindow::QVornaMain* window = links.mainWindow;
  if (!window)
    return;
  // The program's own record (a window holds one of its own only in tests); without either,
  // the defaults, which show listings in the built-in editor.
  const ApplicationSettings defaults;
  const ApplicationSettings* record = QVornaMainWindow::settingsRecordOf(window);
  const ApplicationSettings& settings = record ? *record : defaults;
  const bool external = html ? settings.useExternalWebbrowser : settings.useExternalTextEditor;
  const bool builtIn =
      html ? settings.useBuiltInTextEditorForWebbrowser : settings.useBuiltInTextEditor;
  if (external) {
    const QString program = html ? settings.externalWebbrowserPath : settings.customTextEditorPath;
    QString folder = window->studyFolderCombo ? window->studyFolderCombo->currentText() : QString();
    // Without a study folder the file goes to the temporary folder, never the root folder.
    if (folder.trimmed().isEmpty())
      folder = QDir::tempPath();
    const QString path = QDir::cleanPath(
        folder + QLatin1Char('/') +
        (html ? QStringLiteral("SensorSetTmp.html") : QStringLiteral("SensorSetTmp.qvcfg")));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
      QVornaUi::showMessage(this, QMessageBox::Critical, QVornaUi::kBoxTitle,
                            QStringLiteral("Failed to open sensor configuration in ") + program +
                                QStringLiteral("!"));
      return;
    }
    QTextStream out(&file);
    out << listing;
    out.flush();
    file.close();
    // Not waited for and not kept: the program lives on its own.
    if (!QProcess::startDetached(program, {path}))
      qCWarning(logCategory()) << "failed to start" << program << "with" << path;
    return;
  }
  if (!builtIn || !links.textEditor)
    return;
  if (html)
    links.textEditor->showHtml(listing);
  else
    links.textEditor->showPlainText(listing);
  window->setActionCheck(QStringLiteral("TextEditor"), true, false);
  links.textEditor->show();
  // In front and taking the keys, so that what is typed next goes to the listing, not a cell.
  links.textEditor->raise();
  links.textEditor->activateWindow();
}

void QVornaSensorConfigEditor::OnSaveSensorSetText() { showListing(sensorSetText(), false); }

void QVornaSensorConfigEditor::OnSaveSensorSetHtml() { showListing(sensorSetHtml(), true); }

} // namespace QVornaDockWidgets
