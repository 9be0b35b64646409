// The EEG view's MEG sensor geometry import: the readers of the subject's geometry files (they
// propose the file, ask only when it is missing, and write their account), the alignment and the
// interactive import that fills the MEG editor, the sensor positions and the viewer's points.
#include "shell/conversions.h"
#include "views/qvornaeegview.h"

#include "docks/qvornamegsensorconfigeditor.h"
#include "shell/channelconfiglookup.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"

#include "data/sensorpositions.h"
#include <QtCore/QFile>
#include <QtCore/QTextStream>

#include <cmath>

namespace QVornaMainWindow {

namespace {

// Metres in single precision shown as millimetres.
QString mm(float metres) { return sixDigits(double(metres * 1000.0F)); }

// The proposed file, or the one the user chooses in the stored default folder; the folder of a
// chosen file becomes the default folder. Empty when cancelled.
QString proposeFile(const QString& path, const char* caption, const char* filter) {
  // The file's name, returned through the first argument, is not needed here. The folder starts
  // out empty, and setting 1 supplies the stored default folder.
  QString name;
  QString folder;
  const QString found = findFileOrAsk(name, folder, path, defPathSetting(1, QString()),
                                      QString::fromLatin1(caption), QString::fromLatin1(filter));
  // Both conditions matter: a cancelled choice gives no path, and a folder that stayed empty must
  // not overwrite the stored default.
  if (!found.isEmpty() && !folder.isEmpty())
    defPathSetting(2, folder);
  return found;
}

// The import's boxes are titled with what it sets up: it runs while a recording opens, asked for
// by no action of its own.
QString megImportTitle() { return QVornaEEGView::tr("MEG sensor configuration"); }

// The file must already be open for reading. The parsers below get the whole text at once and
// never touch the file themselves.
QString readAllText(QFile& file) {
  QTextStream stream(&file);
  return stream.readAll();
}

} // namespace

// Proposes and reads the sensor file; fileName goes in as the proposal and comes out as the file
// really used, or empty when cancelled. A cancelled or unopened file gives an empty matrix and
// leaves summary untouched, which the import relies on to tell whether there is still something to
// show.
arma::mat QVornaEEGView::readPmgFile(QWidget* parent, QStringList& names, QString& summary,
                                     int& count, bool& gradiometer, QString& fileName) {
  count = 0;
  fileName = proposeFile(fileName, "Please choose a pmg file:", "pmg-files (*.pmg)");
  if (fileName.isEmpty())
    return {};
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QVornaUi::showMessage(
        parent, QMessageBox::Warning, tr("VORNA (Qt version):"),
        tr("Cannot open pmg-file for reading%1:\n%2.").arg(fileName, file.errorString()));
    return {};
  }
  const PmgContent pmg = parsePmgText(readAllText(file));
  // Names are appended to the caller's list, while count is replaced. Both are set before the
  // content is judged, so they are filled for a rejected layout too.
  names += pmg.names;
  count = pmg.count;
  // The numbers per row decide the system: 6 means magnetometers, 12 means gradiometers. In the
  // other branches the gradiometer flag and the editor's mode keep their earlier values.
  if (!pmg.error.isEmpty()) {
    summary += tr("\nBad number in pmg file: %1").arg(pmg.error);
  } else if (!pmg.badSize && pmg.numbersPerRow == 6) {
    summary += tr("\nMagnetometer system with ") + QString::number(count) + tr(" sensors.");
    gradiometer = false;
    // The editor is optional. Its handler is called directly because QAction::setChecked does not
    // emit triggered, so checking the action alone could leave the editor in its old mode.
    if (megSensorConfigEditor) {
      megSensorConfigEditor->actionMagnetoMeter->setChecked(true);
      megSensorConfigEditor->OnMagnetoMeter();
    }
  } else if (!pmg.badSize && pmg.numbersPerRow == 12) {
    summary += tr("\nGradiometer system with ") + QString::number(count) + tr(" sensors.");
    gradiometer = true;
    if (megSensorConfigEditor) {
      megSensorConfigEditor->actionGradioMeter->setChecked(true);
      megSensorConfigEditor->OnGradioMeter();
    }
  } else {
    summary += tr("\nBad size in pmg file ...");
  }
  return pmg.sensors;
}

// Reads the sphere centre, in metres. A result without elements means cancelled or unreadable; the
// import tests for exactly three elements and otherwise asks the user for a centre.
arma::vec QVornaEEGView::readCotFile(QWidget* parent, QString& word, float& radius, QString& log,
                                     QString& path) {
  path = proposeFile(path, "Please choose a *.cot file:", "COT files (*.cot)");
  if (path.isEmpty())
    return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    const QString error = file.errorString();
    QVornaUi::showMessage(parent, QMessageBox::Warning, tr("VORNA (Qt version):"),
                          tr("Cannot open cot-file for reading%1:\n%2.").arg(path, error));
    // The reason goes into the log as well as the box, because the import puts this log in front
    // of its question about the centre.
    log += tr("\nCan not read center of sphere from file:") + QStringLiteral("\n") + path +
           tr("\nError message:") + QStringLiteral("\n") + error;
    return {};
  }
  log += tr("\nRead center of sphere from file:") + QStringLiteral("\n") + path;
  const CotContent cot = parseCotText(readAllText(file));
  QString frame = tr("\nNo valid info about head or device coordinates.");
  // Only the word layout carries a word, a radius and a frame. With another layout word and radius
  // keep the caller's values, so the radius test below then looks at what was passed in.
  if (cot.wordLayout) {
    word = cot.word;
    radius = cot.radius;
    if (cot.frame == CotContent::Frame::Head)
      frame = tr("\nCenter of sphere given in head coordinates.");
    else if (cot.frame == CotContent::Frame::Device)
      frame = tr("\nCenter of sphere given in device coordinates.");
  }
  // The parser's centre is in metres and is converted for display only: 0.045 is shown as 45 mm,
  // while the returned vector stays in metres.
  log += tr("\nUse: ") + mm(float(cot.centre(0))) + QLatin1Char(' ') + mm(float(cot.centre(1))) +
         QLatin1Char(' ') + mm(float(cot.centre(2))) + QStringLiteral(" mm") +
         tr("\nas center of spherical head model !") + frame;
  // A radius of zero stands for "not known", here and in the import, where later steps may still
  // fill it in.
  if (radius != 0.0F)
    log += tr("\nHead model radius: ") + mm(radius) + QStringLiteral(" mm");
  else
    log += tr("\nNo radius given in cot file ...");
  return cot.centre;
}

// Returns the surface points and hands the fiducials back through the parameters. Both name lists
// are appended to, so a caller that wants only this file's names must clear them first, as the
// import does.
arma::mat QVornaEEGView::readSfpFile(QWidget* parent, QStringList& pointNames, arma::mat& fiducials,
                                     QStringList& fiducialNames, QString& log, QString& path,
                                     bool wholeFile) {
  path = proposeFile(path, "Please choose a *.sfp file:", "SFP files (*.sfp)");
  if (path.isEmpty())
    return {};
  qCDebug(logCategory()) << "start reading fids and surface points from file:";
  qCDebug(logCategory()) << path;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    const QString error = file.errorString();
    QVornaUi::showMessage(parent, QMessageBox::Warning, tr("VORNA (Qt version):"),
                          tr("Cannot open sfp-file for reading%1:\n%2.").arg(path, error));
    log += tr("\nCan not read fids and surface points from file:") + QStringLiteral("\n") + path +
           tr("\nError message:") + QStringLiteral("\n") + error;
    qCDebug(logCategory()) << "Can not read fids and surface points from file:";
    qCDebug(logCategory()) << path;
    qCDebug(logCategory()) << "Error message:";
    qCDebug(logCategory()) << error;
    return {};
  }
  log += tr("\nRead fids and surface points from file:") + QStringLiteral("\n") + path;
  const SfpContent sfp = parseSfpText(readAllText(file), wholeFile);
  // This check comes before any result is copied out: after a parse error the caller's names and
  // fiducials are still as they were, and only log and path have changed.
  if (!sfp.error.isEmpty()) {
    QVornaUi::showMessage(parent, QMessageBox::Warning, tr("VORNA (Qt version):"),
                          tr("Cannot read sfp-file %1:\n%2").arg(path, sfp.error));
    log += tr("\nCan not read fids and surface points from file:") + QStringLiteral("\n") + path +
           QStringLiteral("\n") + sfp.error;
    return {};
  }
  for (const QString& line : sfp.debugLines)
    qCDebug(logCategory()).noquote() << line;
  pointNames += sfp.pointNames;
  // The matrix is replaced but the names are appended; the two match row by row only if
  // fiducialNames was empty on entry. A file without fiducials leaves both alone.
  if (!sfp.fiducialNames.isEmpty()) {
    fiducialNames += sfp.fiducialNames;
    fiducials = sfp.fiducials;
    // At most three rows are logged, fewer if the matrix is shorter. Each logged row needs a name
    // at the same index, since QStringList::at does not accept an index past the end.
    for (arma::uword i = 0; i < std::min<arma::uword>(3, sfp.fiducials.n_rows); ++i)
      log += QStringLiteral("\n") + sfp.fiducialNames.at(qsizetype(i)).left(7) +
             QStringLiteral("  ") + sixDigits(sfp.fiducials(i, 0)) + QLatin1Char(' ') +
             sixDigits(sfp.fiducials(i, 1)) + QLatin1Char(' ') + sixDigits(sfp.fiducials(i, 2));
  }
  if (!sfp.surfaceNames.isEmpty()) {
    QString listing;
    // The listing is capped to keep the message box readable: with 12 points the log gives the
    // count 12, the first ten names and then " ...".
    for (qsizetype i = 0; i < std::min<qsizetype>(10, sfp.surfaceNames.size()); ++i)
      listing += sfp.surfaceNames.at(i) + QLatin1Char(' ');
    if (sfp.surfaceNames.size() > 10)
      listing += QStringLiteral(" ...");
    log += tr("\nRead ") + QString::number(sfp.surfaceNames.size()) + tr(" surface points:\n") +
           listing;
    qCDebug(logCategory()).noquote() << listing;
  } else {
    log += tr("\nNo surface points given ...");
    qCDebug(logCategory()) << "No surface points given ...";
  }
  return sfp.surfacePoints;
}

// Hands back the x angle in degrees through fdpXGrad and returns the fiducials. When the choice is
// cancelled or the file cannot be opened, fdpXGrad is not written, so the caller must give it a
// starting value.
arma::mat QVornaEEGView::readFdpFile(QWidget* parent, float& fdpXGrad, QString& report,
                                     QString& fileName) {
  fileName = proposeFile(fileName, "Please choose a *.fdp file:", "FDP files (*.fdp)");
  if (fileName.isEmpty())
    return {};
  qCDebug(logCategory()) << "start reading fdp-file:" << fileName;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    const QString error = file.errorString();
    QVornaUi::showMessage(parent, QMessageBox::Warning, tr("VORNA (Qt version):"),
                          tr("Cannot open fdp-file for reading%1:\n%2.").arg(fileName, error));
    report += tr("\nCan not read fdp values from file:") + QStringLiteral("\n") + fileName +
              tr("\nError message:") + QStringLiteral("\n") + error;
    qCDebug(logCategory()) << "Can not read fdp-file:" << fileName << "Error message:" << error;
    return {};
  }
  report +=
      tr("\nRead Talairach normalized fiducials from file:") + QStringLiteral("\n") + fileName;
  const FdpContent fdp = parseFdpText(readAllText(file));
  fdpXGrad = fdp.xAngleDeg;
  // Formats one fiducial for both the report and the debug log. It is called for rows 0 to 2, so
  // the parsed matrix must have at least three rows and three columns.
  const auto row = [&](arma::uword r) {
    return sixDigits(fdp.fiducials(r, 0)) + QLatin1Char(' ') + sixDigits(fdp.fiducials(r, 1)) +
           QLatin1Char(' ') + sixDigits(fdp.fiducials(r, 2));
  };
  report += tr("\nNasion:    ") + row(0) + tr("\nLeft ear:  ") + row(1) + tr("\nRight ear: ") +
            row(2) + QStringLiteral("\n") + tr("\nFdpXGrad (grad): ") + sixDigits(double(fdpXGrad));
  qCDebug(logCategory()).noquote() << "Nasion:    " + row(0);
  qCDebug(logCategory()).noquote() << "Left ear:  " + row(1);
  qCDebug(logCategory()).noquote() << "Right ear: " + row(2);
  qCDebug(logCategory()).noquote() << "";
  qCDebug(logCategory()).noquote() << "FdpXGrad (grad): " + sixDigits(double(fdpXGrad));
  return fdp.fiducials;
}

// Opening the file serves only to report whether it can be read. The matrix returned is empty in
// every case, so the result cannot tell success from failure; the log can.
arma::mat QVornaEEGView::readSfhFile(QWidget* parent, QString& log, QString& path) {
  path = proposeFile(path, "Please choose a *.sfh file:", "SFH files (*.sfh)");
  if (path.isEmpty())
    return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    const QString error = file.errorString();
    QVornaUi::showMessage(parent, QMessageBox::Warning, tr("VORNA (Qt version):"),
                          tr("Cannot open sfh-file for reading%1:\n%2.").arg(path, error));
    log += tr("\nCan not read center of sphere from file:") + QStringLiteral("\n") + path +
           tr("\nError message:") + QStringLiteral("\n") + error;
    return {};
  }
  // Nothing of the file is used: its fiducials and AC-PC points are only recorded as present.
  log += tr("\nRead Talairach normalized fiducials and AC-PC from file:") + QStringLiteral("\n") +
         path;
  return {};
}

// Returns the radius in metres, or zero when the choice is cancelled, the file cannot be opened or
// it holds no valid radius. A caller who needs to tell these apart has to look at path and log.
float QVornaEEGView::readRadFile(QWidget* parent, QString& log, QString& path) {
  path = proposeFile(path, "Please choose a *.rad file:", "RAD files (*.rad)");
  if (path.isEmpty())
    return 0.0F;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    const QString error = file.errorString();
    QVornaUi::showMessage(parent, QMessageBox::Warning, tr("VORNA (Qt version):"),
                          tr("Cannot open rad-file for reading%1:\n%2.").arg(path, error));
    log += tr("\nCan not read radius from file:") + QStringLiteral("\n") + path +
           tr("\nError message:") + QStringLiteral("\n") + error;
    return 0.0F;
  }
  log += tr("\nRead radius from rad file:") + QStringLiteral("\n") + path;
  const float radius = parseRadText(readAllText(file));
  if (radius != 0.0F)
    log += tr("Head model radius: ") + mm(radius) + QStringLiteral(" mm");
  else
    log += tr("No valid radius given in rad file.");
  return radius;
}

// Runs the alignment, hands out its results and shows its report. The outputs are written only
// after alignMegGeometry has returned its own result object, and the message box opens once all
// three are set.
arma::mat QVornaEEGView::alignMegSensorGeometry(
    QWidget* parent, arma::vec& centreOut, arma::mat& fiducialsOut, arma::mat& surfacePointsOut,
    const arma::mat& sensors, const arma::vec& centre, const arma::mat& fiducials,
    const arma::mat& surfacePoints, float xAngle, float zAngle, bool gradiometer) {
  MegAlignment aligned =
      alignMegGeometry(sensors, centre, fiducials, surfacePoints, xAngle, zAngle, gradiometer);
  centreOut = aligned.centre;
  fiducialsOut = aligned.fiducials;
  surfacePointsOut = aligned.surfacePoints;
  QVornaUi::showMessage(parent, QMessageBox::Information, megImportTitle(), aligned.report);
  return aligned.sensors;
}

// Runs in a fixed order: sensors, sphere centre, fiducials, angle from the fdp file, the two
// rotation questions, alignment, then publishing to editor and viewer. Returns the sensor count,
// or 0 with importCancelled set. That flag is never cleared here, so the caller must start it as
// false. A radius of zero on entry means unknown; on success it leaves with a usable default at
// least.
int QVornaEEGView::importMegSensorGeometry(float& radius, arma::mat& sensorPositionMat,
                                           QByteArray& sensorLabelChars, bool& importCancelled,
                                           const QString& pmgName) {
  // A reference to the view's own state, not a working copy: each step below writes straight into
  // it, and a cancelled import leaves the values set up to that point.
  MegGeometryState& g = megGeometry;
  const QString separator = QStringLiteral("\n==========================================");
  g.pmgFileName = pmgName;
  g.isGradiometer = false;
  g.sphereCenter.reset();
  g.megSensorMat.reset();
  g.fiducialMat.reset();

  // The sensor file has to be settled before the reader runs, because the names of the companion
  // files are derived from it. The reader then proposes the same path again.
  g.pmgFileName = proposeFile(g.pmgFileName, "Please choose a pmg file:", "MEG scfg (*.pmg)");
  if (g.pmgFileName.isEmpty()) {
    importCancelled = true;
    return 0;
  }
  // Swaps the last three characters and keeps the dot: "s1.pmg" becomes "s1.cot". This holds only
  // for a three-letter suffix, which the file filter asks for.
  const auto companion = [&](const char* suffix) {
    return g.pmgFileName.left(g.pmgFileName.size() - 3) + QLatin1String(suffix);
  };
  g.cotFileName = companion("cot");
  g.radFileName = companion("rad");
  g.sfpFileName = companion("sfp");
  g.fdpFileName = companion("fdp");
  g.sfhFileName = companion("sfh");

  QString summary;
  QStringList names;
  int count = 0;
  g.megSensorMat = readPmgFile(this, names, summary, count, g.isGradiometer, g.pmgFileName);
  // Without sensors there is nothing to align: stop before any question rather than after them.
  if (g.megSensorMat.n_rows == 0) {
    // An empty summary means that the user cancelled or that the reader has already shown its own
    // box about the file, so a second box would say nothing new.
    if (!summary.isEmpty())
      QVornaUi::showMessage(this, QMessageBox::Warning, megImportTitle(), summary);
    importCancelled = true;
    return 0;
  }

  sensorLabelChars = sensorLabelBytes(names, count);
  qCDebug(logCategory()) << "SensorNames: " << names;
  summary += separator;

  // Sphere centre: from the ".cot" file, else asked for (also when that file is unreadable).
  g.sphereCenter.zeros(3);
  QString centreText;
  bool centreRead = false;
  g.cotFileFound = QFile::exists(g.cotFileName);
  if (g.cotFileFound) {
    QString word;
    // The reader gets a copy because it overwrites its path with the chosen file, or empties it on
    // cancel; the companion name in the state must survive for the message below. The sfp, fdp and
    // sfh steps do the same.
    QString path = g.cotFileName;
    const arma::vec centre = readCotFile(this, word, radius, centreText, path);
    if (centre.n_elem == 3) {
      g.sphereCenter = centre;
      // The mode records where the centre came from: 3 is the file, 1 the offset along x, 0 the
      // offset along y and 2 the origin.
      g.sphereCenterMode = 3;
      centreRead = true;
    }
  }
  if (!centreRead) {
    centreText += tr("\nSorry, but the \".cot\" default file:\n") + g.cotFileName +
                  tr("\ndoes not exist! Use the following setting instead ?");
    qCDebug(logCategory()) << "Sorry, but the \".cot\" default file:";
    qCDebug(logCategory()) << g.cotFileName;
    qCDebug(logCategory()) << "does not exist! Use the following setting instead (dialog) ?";
    const QString zRot = tr("17.5 0 45 mm (z-rot)");
    const QString noZRot = tr("0 17.5 45 mm (no z-rot)");
    const QString origin = tr("0 0 0 mm");
    const QString cancel = tr("Cancel");
    // The answer is the text of the button, so the translated labels are kept in variables and
    // compared with it; they must differ from one another. An answer that matches none of the
    // three settings cancels the import.
    const QString answer =
        QVornaUi::askWithNamedButtons(this, QMessageBox::Question, megImportTitle(), centreText,
                                      {{zRot, QMessageBox::AcceptRole},
                                       {noZRot, QMessageBox::AcceptRole},
                                       {origin, QMessageBox::AcceptRole},
                                       {cancel, QMessageBox::RejectRole}},
                                      QString());
    // In metres, so 17.5 mm is 0.0175 and 45 mm is 0.045. The values are single-precision numbers
    // widened to double and so differ slightly from the same literals written as double.
    const double offset = double(0.0175F);
    const double height = double(0.045F);
    QString chosen;
    if (answer == zRot) {
      g.sphereCenter = {offset, 0.0, height};
      g.sphereCenterMode = 1;
      chosen = tr("\nUse [17.5 0 45 mm] (z-rot) as center of sphere.");
    } else if (answer == noZRot) {
      g.sphereCenter = {0.0, offset, height};
      g.sphereCenterMode = 0;
      chosen = tr("\nUse [0 17.5 45 mm] (no z-rot) as center of sphere.");
    } else if (answer == origin) {
      g.sphereCenter = {0.0, 0.0, 0.0};
      g.sphereCenterMode = 2;
      chosen = tr("\nUse [0 0 0 mm] as center of sphere.");
    } else {
      importCancelled = true;
      return 0;
    }
    centreText += chosen;
    // Drops the leading line break, which is wanted only in the message text.
    qCDebug(logCategory()).noquote() << chosen.mid(1);
  }
  summary += centreText;

  g.radFileFound = QFile::exists(g.radFileName);
  if (g.radFileFound) {
    if (radius != 0.0F || std::isnan(radius))
      summary += tr("\nIgnore radius given in rad file.");
  } else {
    summary += tr("\nNo rad file found ...");
  }

  g.surfacePointMat.reset();
  QString sfpText;
  g.sfpFileFound = QFile::exists(g.sfpFileName);
  if (g.sfpFileFound) {
    // Cleared first because the reader appends; names from an earlier import would otherwise shift
    // against the rows of the new matrices.
    g.fiducialNames.clear();
    g.sfpPointNames.clear();
    QString path = g.sfpFileName;
    g.surfacePointMat =
        readSfpFile(this, g.sfpPointNames, g.fiducialMat, g.fiducialNames, sfpText, path, true);
    // The fiducials supply the radius only while none is known: one given by the cot file or by
    // the caller takes precedence.
    if (!g.fiducialMat.is_empty() && radius == 0.0F) {
      QString lines;
      radius = radiusFromFiducials(g.fiducialNames, g.fiducialMat, &lines);
      summary += lines;
    }
  } else {
    if (radius == 0.0F)
      radius = 0.092F;
    const double r = double(radius);
    g.fiducialNames = {QStringLiteral("FidNas"), QStringLiteral("FidLPA"),
                       QStringLiteral("FidRPA")};
    g.fiducialMat = {{r, 0.0, 0.0}, {0.0, r, 0.0}, {0.0, -r, 0.0}};
    sfpText = tr("\nSorry, but the following \".sfp\" default file does not exist:") +
              QStringLiteral("\n") + g.sfpFileName + tr("\nUse radius: ") +
              sixDigits(double(std::floor(radius * 10000.0F / 10.0F))) + QStringLiteral(" mm.") +
              tr("\n Take default FiduMat [mm]:");
    for (arma::uword i = 0; i < 3; ++i)
      sfpText += QStringLiteral("\n") + sixDigits(g.fiducialMat(i, 0)) + QLatin1Char(' ') +
                 sixDigits(g.fiducialMat(i, 1)) + QLatin1Char(' ') + sixDigits(g.fiducialMat(i, 2));
    sfpText += tr("\nNo surface points given.'");
  }
  summary += sfpText + separator;

  // Stays zero when the file is missing or cannot be opened; the question about the x axis then
  // offers 5 degrees instead of an angle from the file.
  float fdpXGrad = 0.0F;
  QString fdpText;
  g.fdpFileFound = QFile::exists(g.fdpFileName);
  if (g.fdpFileFound) {
    QString path = g.fdpFileName;
    // Only the angle and the report are taken over. The returned fiducials are dropped, so the
    // alignment works with those of the sfp step.
    readFdpFile(this, fdpXGrad, fdpText, path);
  } else {
    summary += tr("\nSorry, but the following \".fdp\" default file does not exist:") +
               QStringLiteral("\n") + g.fdpFileName +
               tr("\nYou might use a default rotation of +5 degrees around x axis.");
  }
  summary += fdpText;
  if (fdpXGrad != -99.0F)
    summary += tr("\nYou might rotate the sensor positions ") + sixDigits(double(fdpXGrad)) +
               tr(" degrees around x axis.");
  summary += separator;

  QString sfhText;
  g.sfhFileFound = QFile::exists(g.sfhFileName);
  if (g.sfhFileFound) {
    QString path = g.sfhFileName;
    readSfhFile(this, sfhText, path);
  } else {
    summary += tr("\nSorry, but the following \".sfh\" default file does not exist:") +
               QStringLiteral("\n") + g.sfhFileName +
               tr("\nYou might use a default rotation of +5 degrees around x axis.");
  }
  summary += sfhText;

  // Shown before the rotation questions, so that the user knows the files found and the suggested
  // angle when answering them.
  QVornaUi::showMessage(this, QMessageBox::Information, megImportTitle(), summary);

  const float baseXAngle = fdpXGrad;
  // Catches the case where an sfp file exists but neither it nor the earlier steps gave a radius;
  // without an sfp file the default was already set above.
  if (radius == 0.0F)
    radius = 0.092F;

  float zAngle = 0.0F;
  {
    // The mode stored with each answer is 0 for the fixed 90 degrees, 1 for a typed angle and 2
    // for no rotation. Only a typed angle is also kept in zRotationDeg.
    const QString ctf = tr("CTF/4D => Vorna/Besa (90 deg)");
    const QString other = tr("Other rotation");
    const QString none = tr("No rotation");
    const QString answer = QVornaUi::askWithNamedButtons(
        this, QMessageBox::Question, megImportTitle(), tr("Rotate around z-axis ?"),
        {{ctf, QMessageBox::AcceptRole},
         {other, QMessageBox::AcceptRole},
         {none, QMessageBox::AcceptRole},
         {tr("Cancel"), QMessageBox::RejectRole}},
        ctf);
    if (answer == ctf) {
      g.zRotationMode = 0;
      zAngle = 90.0F;
    } else if (answer == other) {
      g.zRotationMode = 1;
      const std::optional<double> typed = QVornaUi::askDouble(
          this, tr("VORNA (Qt version):"), tr("Enter the z rotation in degress:"), 90.0, -10000.0,
          10000.0, 2, 1.0);
      // A cancelled angle is a cancelled import: the view must not go on as if imported.
      if (!typed) {
        importCancelled = true;
        return 0;
      }
      zAngle = float(*typed);
      g.zRotationDeg = double(zAngle);
    } else if (answer == none) {
      g.zRotationMode = 2;
      zAngle = 0.0F;
    } else {
      importCancelled = true;
      return 0;
    }
  }

  float xAngle = 0.0F;
  {
    // The first button depends on the fdp angle: with 3.2 degrees from the file it offers that
    // angle and stores mode 0, with zero it offers 5 degrees and stores mode 1.
    const QString base = baseXAngle != 0.0F ? tr("BaseXGrad rotation") : tr("Rotation (5 deg)");
    const QString other = tr("Other rotation");
    const QString none = tr("No rotation");
    const QString answer = QVornaUi::askWithNamedButtons(
        this, QMessageBox::Question, megImportTitle(), tr("Rotate around x-axis (LPA-RPA)?"),
        {{base, QMessageBox::AcceptRole},
         {other, QMessageBox::AcceptRole},
         {none, QMessageBox::AcceptRole},
         {tr("Cancel"), QMessageBox::RejectRole}},
        none);
    if (answer == base) {
      // Must test the same condition that chose the button's label above, or the angle applied
      // would not be the one the user was offered.
      if (baseXAngle != 0.0F) {
        g.xRotationMode = 0;
        xAngle = baseXAngle;
      } else {
        g.xRotationMode = 1;
        xAngle = 5.0F;
      }
    } else if (answer == other) {
      g.xRotationMode = 2;
      const std::optional<double> typed = QVornaUi::askDouble(
          this, tr("VORNA (Qt version):"), tr("Enter the x rotation in degress:"), 10.0, -10000.0,
          10000.0, 2, 1.0);
      // As for the z axis, a cancelled angle ends the whole import before the alignment, so
      // sensors and points are not yet rotated at this stage.
      if (!typed) {
        importCancelled = true;
        return 0;
      }
      xAngle = float(*typed);
      g.xRotationDeg = double(xAngle);
    } else if (answer == none) {
      g.xRotationMode = 3;
      xAngle = 0.0F;
    } else {
      importCancelled = true;
      return 0;
    }
  }

  // Copies, because the alignment gets the state's own members as outputs: no input can then
  // change through an output reference while it is still being read.
  const arma::mat sensorsIn = g.megSensorMat;
  const arma::vec centreIn = g.sphereCenter;
  const arma::mat fiducialsIn = g.fiducialMat;
  const arma::mat surfaceIn = !g.surfacePointMat.is_empty() ? g.surfacePointMat : arma::mat();
  g.megSensorMat =
      alignMegSensorGeometry(this, g.sphereCenter, g.fiducialMat, g.surfacePointMat, sensorsIn,
                             centreIn, fiducialsIn, surfaceIn, xAngle, zAngle, g.isGradiometer);

  // Filled only after the alignment, so the tables show the aligned coordinates and centre, not
  // those read from the files.
  if (megSensorConfigEditor) {
    megSensorConfigEditor->fillMegSensorTable(g.megSensorMat, names);
    // The point tables show what the viewer draws: fiducials, then the head-surface points.
    QStringList pointNames = g.fiducialNames.mid(0, qsizetype(g.fiducialMat.n_rows));
    // The list from the file can hold names of other kinds too; only surface names are added, in
    // file order, so that they line up with the rows of the surface matrix.
    for (const QString& name : g.sfpPointNames)
      if (sfpPointKind(name) == SfpPointKind::Surface)
        pointNames.append(name);
    // The empty matrix still has three columns, so the surface points can be stacked below it.
    // They are added only if names and rows agree: 3 fiducials and 100 surface points need 103
    // names.
    arma::mat points = !g.fiducialMat.is_empty() ? g.fiducialMat : arma::mat(0, 3);
    if (!g.surfacePointMat.is_empty() && g.surfacePointMat.n_cols == 3 &&
        pointNames.size() == qsizetype(points.n_rows + g.surfacePointMat.n_rows))
      points = arma::join_cols(points, g.surfacePointMat);
    megSensorConfigEditor->fillPointTables(points, pointNames, g.sphereCenter);
  }

  const arma::uword n = g.megSensorMat.n_rows;
  // Column ranges include both ends: columns 0 to 2 are the position and 3 to 5 the orientation,
  // so the aligned matrix needs at least six columns. Further columns stay in megSensorMat only.
  g.megSensorPositions = g.megSensorMat.cols(0, 2);
  g.megSensorOrientations = g.megSensorMat.cols(3, 5);
  // The caller's matrix is computed from the aligned positions with a fixed 0.092; the radius
  // found during the import is not used here but goes back through its own parameter.
  sensorPositionMat = vornaMath::Sphere2CartD(g.megSensorPositions, int(n), 3, double(0.092F), -1);

  // Comes last because the calls pass no geometry: the aligned fiducials and surface points must
  // already be in the view's state when the buffers are built. The viewer may be absent.
  if (glViewer) {
    glViewer->createSubjectFiducialBuffers();
    glViewer->createSurfacePointBuffers();
  }
  // This is the count reported by the pmg parser, the same one used for the label bytes, and not
  // the row count of the aligned matrix.
  return count;
}

} // namespace QVornaMainWindow
