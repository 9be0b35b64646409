// View snapshots: naming (numbered or by dialog), the format table restricted to what Qt writes,
// the image at the view's size in screen pixels, rendering and the failure box.
#include "document/viewsnapshot.h"
#include "shell/snapshotquality.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/conversions.h"
#include "shell/userdialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include <cmath>

namespace {

// Serves as a dialog entry, as the fallback's filter and in the comparison with the selected
// filter, so all three must use this one string.
const QString kAllFiles = QStringLiteral("all files (*.*)");

// Position matters: the lookups take row 1, JPG, as their fallback, so a row inserted above it
// changes what unknown texts are saved as. The filter strings are also matched exactly, double
// spaces included.
QList<SnapshotFormat> formatTable() {
  return {
      {"BMP", "Windows Bitmap (*.bmp)", "BMP", ".bmp"},
      {"JPG", "Joint Photographic Experts Group  (*.jpg)", "JPG", ".jpg"},
      {"PNG", "Portable Network Graphics  (*.png)", "PNG", ".png"},
      {"PBM", "Portable Bitmap  (*.pbm)", "PBM", ".pbm"},
      {"PGM", "Portable Graymap  (*.pgm)", "PGM", ".pgm"},
      {"PPM", "Portable Pixmap  (*.ppm)", "PPM", ".ppm"},
      {"XBM", "X11 Bitmap  (*.xbm)", "XBM", ".xbm"},
      {"XPM", "X11 Pixmap  (*.xpm)", "XPM", ".xpm"},
  };
}

// Qt lists its formats in lower case, so "PNG" has to be looked up as "png".
bool writable(const QString& format) {
  return QImageWriter::supportedImageFormats().contains(format.toLower().toLatin1());
}

} // namespace

SnapshotSettings
SnapshotSettings::fromDialog(const QVornaDialogs::QVornaConfigureStudyDialog* dialog) {
  SnapshotSettings s;
  if (!dialog)
    return s;
  // Each widget is found by its object name, and one that is missing leaves the default in place.
  // Renaming a widget in the form therefore drops its setting without any message.
  if (auto* check = dialog->findChild<QCheckBox*>(QStringLiteral("automaticSnapShotNamingCheck")))
    s.automaticNaming = check->isChecked();
  if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("snapShotFolderEdit")))
    s.folder = edit->text();
  if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("snapShotFileNameEdit")))
    s.baseName = edit->text();
  if (auto* spin =
          dialog->findChild<QSpinBox*>(QStringLiteral("snapshotAutomaticNamingStartIndex")))
    s.startIndex = spin->value();
  if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("snapshot3dFormatCombo")))
    s.formatText = combo->currentText();
  if (auto* spin = dialog->findChild<QSpinBox*>(QStringLiteral("snapshot3dQualitySpin")))
    s.quality = spin->value();
  return s;
}

QList<SnapshotFormat> snapshotFormats() {
  QList<SnapshotFormat> offered;
  for (const SnapshotFormat& f : formatTable())
    if (writable(f.format))
      offered.append(f);
  return offered;
}

QStringList snapshotFilters() {
  QStringList filters;
  for (const SnapshotFormat& f : snapshotFormats())
    filters.append(f.filter);
  filters.append(kAllFiles);
  return filters;
}

// Three outcomes: a writable row is returned at once; a row this Qt cannot write, or one of the
// four listed names, gives the fallback with *unwritable true; an unknown or empty text gives the
// fallback with *unwritable false.
SnapshotFormat snapshotFormatForText(const QString& text, bool* unwritable) {
  bool refused = QStringList({"MNG", "EPS", "PS", "XFIG"}).contains(text);
  for (const SnapshotFormat& f : formatTable())
    if (f.comboText == text) {
      // This return leaves *unwritable untouched, so the caller must set it to false beforehand.
      if (writable(f.format))
        return f;
      refused = true;
    }
  if (unwritable)
    *unwritable = refused;
  SnapshotFormat fallback = formatTable().at(1);
  // The fallback carries the "all files" filter, so a save dialog opened with it preselects that
  // entry and not the JPG one.
  fallback.filter = kAllFiles;
  return fallback;
}

// "all files" is no row's filter, so it ends in the fallback as well.
SnapshotFormat snapshotFormatForFilter(const QString& filter) {
  for (const SnapshotFormat& f : snapshotFormats())
    if (f.filter == filter)
      return f;
  SnapshotFormat fallback = formatTable().at(1);
  fallback.filter = kAllFiles;
  return fallback;
}

// Only the part after the last dot counts: "snap.1.PNG" is a PNG name, while "snap.jpeg" matches
// no row because the table knows just ".jpg".
std::optional<SnapshotFormat> snapshotFormatForName(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix();
  if (suffix.isEmpty())
    return std::nullopt;
  for (const SnapshotFormat& f : snapshotFormats())
    if (f.extension.mid(1).compare(suffix, Qt::CaseInsensitive) == 0)
      return f;
  return std::nullopt;
}

QSize snapshotImageSize(QSize viewSize, double devicePixelRatio) {
  if (viewSize.isEmpty() || devicePixelRatio <= 0)
    return {};
  // Rounded to the nearest pixel: 801 x 600 at a ratio of 1.5 gives 1202 x 900.
  return {static_cast<int>(std::lround(viewSize.width() * devicePixelRatio)),
          static_cast<int>(std::lround(viewSize.height() * devicePixelRatio))};
}

QString snapshotBoxTitle(const QObject* sender) {
  return QVornaUi::actionTitle(sender, QCoreApplication::translate("QVornaUi", "Snapshot"));
}

QString saveViewSnapshot(QGraphicsView* view, const SnapshotSettings& settings,
                         const char* translationContext, const QString& title) {
  QString fileName;
  SnapshotFormat format;
  if (settings.automaticNaming) {
    bool unwritable = false;
    format = snapshotFormatForText(settings.formatText, &unwritable);
    // Stops before any file name is formed, so a refused format never ends up as a JPG file.
    if (unwritable) {
      QVornaUi::showMessage(
          nullptr, QMessageBox::Warning, title,
          QCoreApplication::translate(translationContext,
                                      "Warning: snapshots cannot be saved in the format %1!")
              .arg(settings.formatText));
      return {};
    }
    const QDir folder(settings.folder);
    int n = settings.startIndex;
    const auto nameFor = [&](int index) {
      return folder.filePath(settings.baseName + QLatin1Char('.') + QString::number(index) +
                             format.extension);
    };
    fileName = nameFor(n);
    // Existing files are never overwritten: with base name "fig", start index 5 and PNG,
    // "fig.5.png" is tried first, then "fig.6.png". The counter is not kept, so each snapshot
    // searches from the start index again and fills the first gap.
    while (QFile::exists(fileName))
      fileName = nameFor(++n);
  } else {
    // Goes into the dialog as the preselected filter and is read again below as the user's choice.
    QString selected = snapshotFormatForText(settings.formatText).filter;
    fileName = QVornaUi::chooseSaveFile(view, QStringLiteral("Name screenshot image:"),
                                        defPathSetting(1, QString()),
                                        snapshotFilters().join(QLatin1Char('\n')), &selected);
    // A cancelled dialog ends here without a warning; callers see the same empty string as after a
    // failure.
    if (fileName.isEmpty())
      return {};
    // A typed suffix of an offered format names the format ("snap.png" under the BMP filter is
    // a PNG file of that name), one of a format not offered is refused; otherwise the selected
    // filter's format and extension apply, the study's where "all files" names none.
    const QString suffix = QFileInfo(fileName).suffix();
    if (const std::optional<SnapshotFormat> typed = snapshotFormatForName(fileName)) {
      format = *typed;
    } else if (!suffix.isEmpty()) {
      QStringList extensions;
      for (const SnapshotFormat& f : snapshotFormats())
        extensions << f.extension;
      QVornaUi::refuseSnapshotExtension(
          title, QCoreApplication::translate(translationContext, "the snapshot"), fileName,
          extensions);
      return {};
    } else {
      // Reached only by a name without a suffix. Under "all files" the study's format text
      // decides, and the extension is then added to the name.
      format = selected == kAllFiles ? snapshotFormatForText(settings.formatText)
                                     : snapshotFormatForFilter(selected);
      if (!fileName.contains(format.extension))
        fileName += format.extension;
    }
  }
  QString folderPart;
  QString path = fileName;
  splitFilePath(folderPart, path);
  defPathSetting(2, folderPart);

  const qreal ratio = view->devicePixelRatioF();
  const QSize size = snapshotImageSize(view->size(), ratio);
  bool saved = false;
  // A view without area skips the painting, leaves saved false and so ends in the warning below.
  if (!size.isEmpty()) {
    // Painted in the view's own coordinates onto the screen's pixels: what the view shows, as
    // sharp as it shows it.
    QPixmap pixmap(size);
    // Lets the painter work in the view's coordinates while the pixmap holds screen pixels. A 400
    // x 300 view at ratio 2 has an 800 x 600 pixmap; without this line the picture would fill only
    // its top left quarter.
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so parts the view does not paint would otherwise hold
    // arbitrary pixels.
    pixmap.fill(Qt::white);
    {
      // The inner block ends the painter before the pixmap is saved.
      QPainter painter(&pixmap);
      view->render(&painter, QRectF(0, 0, view->width(), view->height()),
                   QRect(0, 0, view->width(), view->height()), Qt::KeepAspectRatio);
    }
    // Kept in a variable because save receives a bare pointer into it.
    const QByteArray writer = format.format.toLatin1();
    saved = pixmap.save(fileName, writer.constData(),
                        QVornaShell::snapshotWriterQuality(writer, settings.quality));
  }
  if (!saved) {
    QVornaUi::showMessage(
        nullptr, QMessageBox::Warning, title,
        QCoreApplication::translate(translationContext, "Warning: error during screenshot!"));
    return {};
  }
  // The name as written, with any extension or number added above.
  return fileName;
}
