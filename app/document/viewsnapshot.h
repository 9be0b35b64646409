#pragma once
// Snapshots of the 3D view and the statistics view: what the view shows, saved as an image under
// an automatic numbered name or a name chosen in a save dialog, with the format, quality and
// naming of the study configuration dialog's snapshot settings.

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

class QGraphicsView;
class QWidget;

namespace QVornaDialogs {
class QVornaConfigureStudyDialog;
}

// The snapshot settings; without a configuration dialog (or one without these widgets) the save
// dialog names the file.
struct SnapshotSettings {
  bool automaticNaming = false;
  QString folder;
  QString baseName;
  int startIndex = 0;
  QString formatText; // the format combo's text
  int quality = -1;   // the image writer's default

  // Read from the dialog's widgets "automaticSnapShotNamingCheck", "snapShotFolderEdit",
  // "snapShotFileNameEdit", "snapshotAutomaticNamingStartIndex", "snapshot3dFormatCombo" and
  // "snapshot3dQualitySpin".
  static SnapshotSettings fromDialog(const QVornaDialogs::QVornaConfigureStudyDialog* dialog);
};

// One row of the format table: combo text, save-dialog filter, writer format, extension.
struct SnapshotFormat {
  QString comboText;
  QString filter;
  QString format;
  QString extension;
};

// The formats offered: those of the table that this Qt can write, in table order.
QList<SnapshotFormat> snapshotFormats();
// The filter list of the save dialog: the offered formats' filters and "all files (*.*)".
QStringList snapshotFilters();
// The row for a combo text or a dialog filter; the JPG row for anything else. *unwritable is set
// for texts naming formats Qt cannot write (MNG, EPS, PS, XFIG), which are never saved as JPG.
SnapshotFormat snapshotFormatForText(const QString& text, bool* unwritable = nullptr);
SnapshotFormat snapshotFormatForFilter(const QString& filter);
// The offered format whose extension a typed file name ends with (in any case); none when the
// name has no such suffix.
std::optional<SnapshotFormat> snapshotFormatForName(const QString& fileName);
// The pixel size of a snapshot: the view widget's size in the screen's pixels.
QSize snapshotImageSize(QSize viewSize, double devicePixelRatio);
// The title of a snapshot's boxes: the text of the action that asked for it (`sender`, the
// sender of the view's slot), "Snapshot" without one.
QString snapshotBoxTitle(const QObject* sender);
// Runs one snapshot of view; warnings are translated in the context of the view's class and
// titled `title`. Returns the file written, empty when nothing was saved.
QString saveViewSnapshot(QGraphicsView* view, const SnapshotSettings& settings,
                         const char* translationContext, const QString& title);
