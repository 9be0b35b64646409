// "Snapshot curves": what the EEG view shows as a raster image, an SVG file, or an enhanced
// metafile on the clipboard (the vector-graphics editor converts the SVG; the platform's
// clipboard layer puts the metafile there).
#include "clipboard/metafileclipboard.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/qvornaapplication.h"
#include "shell/snapshotquality.h"
#include "shell/userdialogs.h"
#include "views/qvornaeegview.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtSvg/QSvgGenerator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStatusBar>

#include <memory>
#include <optional>

namespace QVornaMainWindow {

namespace {

// Draws the EEG view into a raster image, an SVG file or a metafile on the clipboard.
// OnSnapShotCurves picks the way from the format and check boxes of the study dialog;
// curvesSnapshotName settles the file name for both file formats. exportMetafileToClipboard writes
// a temporary SVG, has the external editor convert it and hands the result to the clipboard layer.
// Each drawing into another device is followed by a refreshPixmap call with a null device, and the
// two belong together.
constexpr int kStartTimeoutMs = 30000;
// The wait blocks the calling thread, so the window stands still for up to these 2 s. A conversion
// that takes longer counts as failed and its process is stopped.
constexpr int kFinishTimeoutMs = 2000;
constexpr int kStatusMs = 2000;

// The text does three jobs: it is compared with the combo box, lowercased into the file extension,
// and passed to QImage::save as the format. "JPG" thus gives the extension ".jpg" and the writer
// "JPG".
struct SnapshotFormat {
  const char* text;   // the combo box's text
  const char* filter; // the file dialog's filter
};

// The filters are only marked for translation here and translated by tr() on use. The context
// named in each row must stay the class's own, or the lookup finds no translation.
constexpr SnapshotFormat kRasterFormats[] = {
    {"BMP", QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                              "Windows bitmap file (*.bmp)\nall files (*.*)")},
    {"JPG", QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                              "Joint Photographic Experts Group (*.jpg)\nall files (*.*)")},
    {"MNG", QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                              "Mutltiple-image Network Graphics (*.mng)\nall files (*.*)")},
    {"PNG", QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                              "Portable Network Graphics (*.png)\nall files (*.*)")},
    {"PBM",
     QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "Portable Bitmap (*.pbm)\nall files (*.*)")},
    {"PGM", QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                              "Portable Graymap (*.pgm)\nall files (*.*)")},
    {"PPM",
     QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "Portable Pixmap (*.ppm)\nall files (*.*)")},
    {"XBM",
     QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "X11 Bitmap (*.xbm)\nall files (*.*)")},
    {"XPM",
     QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "X11 Pixmap (*.xpm)\nall files (*.*)")},
};

// The name a snapshot of the one offered format (extension ".svg") is written under: one typed
// with that extension, in any case, is kept and one without gets it where `addExtension` (the
// raster images keep a bare name); nothing after the refusal of a name whose extension is
// another ("snap_curves.png" would become "snap_curves.png.svg").
std::optional<QString> curvesSnapshotName(const QString& name, const QString& extension,
                                          bool addExtension) {
  // The suffix is what follows the last dot, so a dot inside a name counts too: "curves.2" has the
  // suffix "2" and is refused, while "curves" has none.
  const QString suffix = QFileInfo(name).suffix();
  if (suffix.isEmpty())
    return addExtension ? name + extension : name;
  // Only the typed side is lowercased, so callers must pass the extension in lower case and with
  // its dot. "Curves.SVG" matches ".svg" and is returned with its capitals.
  if (QLatin1Char('.') + suffix.toLower() == extension)
    return name;
  const QString road = QObject::tr("Snapshot curves");
  // The user is told here, so a caller that gets no name just returns, without a message of its
  // own.
  QVornaUi::refuseSnapshotExtension(road, road, name, {extension});
  return std::nullopt;
}

} // namespace

void QVornaMain::showSnapshotError() {
  QVornaUi::showMessage(nullptr, QMessageBox::Critical, actionSnapshotCurves->iconText(),
                        tr("Snapshot could not be saved.\nCheck write permissions and storage "
                           "space!"),
                        QMessageBox::Ok);
}

void QVornaMain::OnSnapShotCurves() {
  // Set before the checks below, so the button takes on this action even when no snapshot comes of
  // it.
  snapshotMenuButton->setDefaultAction(actionSnapshotCurves);
  if (!eegView || !configureStudyDialog)
    return;
  const QString format = configureStudyDialog->snapshotCurveFormatCombo->currentText();
  if (format != QLatin1String("SVG")) {
    const SnapshotFormat* chosen = nullptr;
    for (const SnapshotFormat& row : kRasterFormats)
      if (format == QLatin1String(row.text))
        chosen = &row;
    // A format without a row in the table ends here; the code below relies on a row having been
    // found.
    if (!chosen) {
      showSnapshotError();
      return;
    }
    const QString folder = defPathSetting(1, QString());
    // The picture is drawn before the file dialog opens, so it shows the view as it was when the
    // snapshot was asked for. A new QImage holds undefined pixels, hence the white fill first.
    QImage image(eegView->width(), eegView->height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    eegView->refreshPixmap(&image, false);
    eegView->refreshPixmap(nullptr, false);
    const int quality = configureStudyDialog->snapshotCurveQualitySpin->value();
    QString selected;
    const QString typed = QVornaUi::chooseSaveFile(nullptr, tr("Name snapshot file:"), folder,
                                                   tr(chosen->filter), &selected);
    if (typed.isEmpty())
      return;
    const std::optional<QString> name = curvesSnapshotName(
        typed, QLatin1Char('.') + QString::fromLatin1(chosen->text).toLower(), false);
    if (!name)
      return;
    // The format is given explicitly because a bare name is allowed: "curves" with PNG chosen is
    // still written as PNG.
    if (image.save(*name, chosen->text, QVornaShell::snapshotWriterQuality(chosen->text, quality)))
      QVornaStatusBar->showMessage(tr("Snapshot saved"), kStatusMs);
    else
      showSnapshotError();
    return;
  }
  // Both boxes must be checked for the clipboard; with either one off, SVG goes to a file.
  if (configureStudyDialog->inkscapeExportGroup->isChecked() &&
      configureStudyDialog->copyMetafileToClipboardCheck->isChecked()) {
    exportMetafileToClipboard();
    return;
  }
  const QString folder = defPathSetting(1, QString());
  QString selected;
  const QString typed =
      QVornaUi::chooseSaveFile(nullptr, tr("Name graphics file:"), folder,
                               tr("Vector graphics (*.svg)\nall files (*.*)"), &selected);
  if (typed.isEmpty())
    return;
  const std::optional<QString> chosenName = curvesSnapshotName(typed, QStringLiteral(".svg"), true);
  if (!chosenName)
    return;
  const QString& name = *chosenName;
  {
    // Tests that the place can be written before anything is drawn. Opening empties an existing
    // file and remove() deletes it, so a file found under this name after the drawing was made by
    // the generator.
    QFile probe(name);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Text)) {
      showSnapshotError();
      return;
    }
    probe.close();
    probe.remove();
  }
  // Held by pointer so that it can be destroyed before the check for the file, not at the end of
  // the method.
  auto generator = std::make_unique<QSvgGenerator>();
  generator->setFileName(name);
  // Size and view box in the view's pixels: viewers refuse or guess at a picture without them.
  const QSize size = eegView->size();
  generator->setSize(size);
  generator->setViewBox(QRect(QPoint(0, 0), size));
  eegView->refreshPixmap(generator.get(), true);
  eegView->refreshPixmap(nullptr, false);
  generator.reset(); // completes the file
  if (QFile::exists(name))
    QVornaStatusBar->showMessage(tr("Snapshot saved"), kStatusMs);
  else
    showSnapshotError();
}

void QVornaMain::exportMetafileToClipboard() {
  const ApplicationSettings* settings = settingsRecord();
  // The application setting only: the study's editor path lives in study folders that others
  // share, so it is never run.
  const QString editor = settings ? settings->inkscapeExecutablePath : QString();
  // Without a settings record the path is empty as well, so this return also keeps the later use
  // of settings from reaching a null pointer.
  if (editor.isEmpty()) {
    QVornaUi::showMessage(nullptr, QMessageBox::Critical, actionSnapshotCurves->iconText(),
                          tr("Inkscape executable path is empty!\nPlease enter the full path of "
                             "the Inkscape executable."),
                          QMessageBox::Ok);
    return;
  }
  // One process object serves repeated exports. After a failure it is deleted, the guarded pointer
  // turns null, and the next request creates a new one.
  if (!vectorEditorProcess)
    vectorEditorProcess = new QProcess(this);
  // A request made while the editor still runs is dropped without a message.
  if (vectorEditorProcess->state() != QProcess::NotRunning)
    return;
  const QDir folder(QDir(settings->util2dFolder).filePath(QStringLiteral("ViewDefault")));
  const QString svgPath = folder.filePath(QStringLiteral("ClipboardCopyTmp.svg"));
  const QString emfPath = folder.filePath(QStringLiteral("ClipboardCopyTmp.emf"));
  {
    QFile probe(svgPath);
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Text)) {
      QVornaUi::showMessage(nullptr, QMessageBox::Critical, actionSnapshotCurves->iconText(),
                            tr("Temporary snapshot for metafile conversion could not be "
                               "saved.\nCheck write permissions and storage space for file: "
                               "\n\n") +
                                svgPath,
                            QMessageBox::Ok);
      return;
    }
    probe.close();
    probe.remove();
  }
  // Square: the smaller of the view's sides, px.
  const int side = std::min(eegView->width(), eegView->height());
  {
    // The block ends the generator's life before the editor is started on the file. A view of 800
    // by 600 px gives a picture of 600 by 600.
    QSvgGenerator generator;
    generator.setFileName(svgPath);
    generator.setSize(QSize(side, side));
    generator.setViewBox(QRect(0, 0, side, side));
    generator.setTitle(windowTitle());
    generator.setDescription(tr("VORNA (Qt version) SVG curve export"));
    eegView->refreshPixmap(&generator, true);
    eegView->refreshPixmap(nullptr, false);
  }
  // A stale metafile must not pass for this run's conversion.
  QFile::remove(emfPath);

  // Returns nothing, so "return failed(...)" reports, cleans up and leaves the method in one step.
  const auto failed = [this](const QString& text) {
    QVornaUi::showMessage(nullptr, QMessageBox::Critical, actionSnapshotCurves->iconText(), text,
                          QMessageBox::Ok);
    // Nothing of the failed run is kept: a still running editor is stopped, and the next
    // request starts afresh.
    for (QPointer<QProcess>* process : {&vectorEditorProcess, &clipboardCopyProcess}) {
      // The plain pointer is taken first, so the object can still be deleted if stopping clears
      // the guarded one. deleteLater puts the deletion off until control is back in the event
      // loop.
      QProcess* object = process->data();
      stopGuardedProcess(*process);
      if (object)
        object->deleteLater();
    }
  };
  QProcess* process = vectorEditorProcess;
  // The arguments go as a list, so spaces in the paths need no quoting.
  process->start(editor,
                 {svgPath, QStringLiteral("--export-type=emf"),
                  QStringLiteral("--export-filename=") + emfPath},
                 QIODevice::ReadWrite);
  if (!process->waitForStarted(kStartTimeoutMs))
    return failed(QObject::tr("Unable to launch Inkscape application (%1)!").arg(editor));
  if (!process->waitForFinished(kFinishTimeoutMs))
    return failed(QObject::tr("Inkscape application did not exit in time (%1)!").arg(editor));
  // A crash and a nonzero exit code both count as failure. arg() fills the lowest marker first, so
  // the editor's path goes into the brackets and the code to %2.
  if (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0)
    return failed(QObject::tr("Inkscape application failed with exit code %2 (%1)!")
                      .arg(editor)
                      .arg(process->exitCode()));
  // The same square is drawn once more as pixels, to be handed over along with the metafile.
  QImage preview(side, side, QImage::Format_RGB32);
  preview.fill(Qt::white);
  eegView->refreshPixmap(&preview, false);
  eegView->refreshPixmap(nullptr, false);
  QString reason;
  if (!vornaClipboard::copyMetafileToClipboard(emfPath, preview, &reason))
    return failed(QObject::tr("The metafile could not be put on the clipboard (%1)!").arg(reason));
  // Given no timeout, unlike the 2 s of the file snapshots, so the message stays until it is
  // cleared or replaced.
  QVornaStatusBar->showMessage(tr("Metafile copied to clipboard!"));
}

} // namespace QVornaMainWindow
