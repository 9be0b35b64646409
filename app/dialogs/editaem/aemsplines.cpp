// Sensor configuration, cosine and spline matrices of the artefact editing dialog.
#include "dialogs/editaem/aemsplines.h"

#include "shell/channelconfiglookup.h"
#include "study/qvornadef.h"

#include "data/sensorconfigfiles.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QObject>

#include <cmath>

namespace QVornaDialogs::EditAem {

namespace {

// Finds and reads the sensor configuration for an AEM file, checks that it has a usable position
// per channel, and supplies the cosine and spline matrices. checkChannelConfiguration does this in
// a fixed order and returns at the first failure, with the fields filled so far showing how far it
// came. loadSplineMatrices gets the cosines first, because a spline matrix that is not cached is
// computed from them. A cache file that cannot be written only adds a warning, while a series
// table that is needed but unreadable is an error. Errors are built as HTML for the log, warnings
// as plain text.
const QString kRed = QStringLiteral("<span style=\"color:#ff0000\">## ");
const QString kEnd = QStringLiteral("</span>\n");

// Free functions have no tr() of their own; the context name must stay the one the translations
// are filed under, or the text appears untranslated.
QString dialogText(const char* text) {
  return QCoreApplication::translate("QVornaEditAEMDialog", text);
}

} // namespace

int legendreTermCount(int channelCount) {
  return splineCache::seriesParameters(channelCount).terms;
}

QString sensorConfigBaseName(const QString& configPath) {
  // The folder is dropped first, so a ".qvcfg" in a folder name cuts nothing. The search is
  // case-sensitive: "A.QVCFG" stays whole.
  const QString name = QFileInfo(configPath).fileName();
  const qsizetype at = name.indexOf(QLatin1String(".qvcfg"));
  return at < 0 ? name : name.left(at);
}

QString configurationNotFoundText(int channelCount) {
  // Some spans open in one translated piece and close in the next, so a translation has to keep
  // the tags of each piece.
  return kRed +
         QObject::tr("Failed to find an appropriate channel configuration</span>\n"
                     "<span style=\"color:#ff0000\">file for the given ") +
         QString::number(channelCount) + QObject::tr(" channels!</span>\n") +
         QObject::tr(
             "<span style=\"color:#ff0000\">## Make sure, a corresponding *.qvcfg-file exists "
             "in</span>\n <span style=\"color:#ff0000\">## your resource folder and is listed in "
             "the study definition, or </span>\n<span style=\"color:#ff0000\">## resides next to "
             "your datafile and is named equally exept for the suffix!</span>");
}

QString sensorCountMismatchText(int sensorCount, const QString& configPath, int channelCount) {
  // The path is escaped before it goes in, since a "&" or "<" in a folder name would otherwise be
  // taken as markup.
  return QObject::tr("<span style=\"color:#ff0000\">## The number of sensors (") +
         QString::number(sensorCount) +
         QObject::tr(") in the individual sensor configuration file</span>\n") + kRed +
         configPath.toHtmlEscaped() + kEnd +
         QObject::tr("<span style=\"color:#ff0000\">## does not match the number of sensors (") +
         QString::number(channelCount) + QObject::tr(") in the AEM file!</span>\n") +
         QObject::tr("<span style=\"color:#ff0000\">## Did you select to calculate parameters "
                     "using an average reference without</span>\n ") +
         QObject::tr("<span style=\"color:#ff0000\">## adding the reference sensor as \"not in "
                     "raw file\" to the configuration file?</span>");
}

SplineMatrices loadSplineMatrices(const arma::Mat<double>& cartesianPositions, int channelCount,
                                  const QString& baseName, int terms, const QString& inverseFolder,
                                  const QString& legendreFolder) {
  SplineMatrices out;
  const int n = channelCount;
  const QString cosinePath =
      splineCache::optionalCachePath(inverseFolder, splineCache::cosineCacheName(baseName));
  // Without a cache path the matrix stays empty, which leads into the computation below.
  if (!cosinePath.isEmpty())
    out.cosineMatrix = splineCache::readMatrix(cosinePath, n, n);
  if (out.cosineMatrix.is_empty()) {
    // Missing, or written for another sensor count under the same name: computed and cached.
    out.cosineMatrix = splineCache::sensorCosineMatrix(cartesianPositions, n);
    // A failed write costs only time: the matrix is already in memory and is computed again at the
    // next opening.
    if (!cosinePath.isEmpty() && !splineCache::writeMatrix(cosinePath, out.cosineMatrix))
      out.warnings << dialogText("Failed to create the file: \n") + cosinePath +
                          dialogText(" \nCheck storage space and permissions!");
  }

  // This name carries the term count because the spline values depend on it; the cosines depend on
  // the positions alone, and their name does without it.
  const QString splinePath = splineCache::optionalCachePath(
      inverseFolder, splineCache::matrixCacheName(baseName, kHeadVertexCount, terms));
  if (!splinePath.isEmpty()) {
    // The layout must be the one used for writing below. The cosine cache uses the default layout
    // instead.
    out.splineMatrix = splineCache::readMatrix(splinePath, n, n, splineCache::Layout::LookedUp);
    // With a cached spline matrix the series table is not needed, so an absent Legendre folder
    // does not matter here.
    if (!out.splineMatrix.is_empty())
      return out;
  }
  const QString tablePath = splineCache::cachePath(
      legendreFolder, splineCache::seriesTableName(terms, 0, kTableSampleCount));
  const arma::Mat<double> table = legendreFolder.isEmpty()
                                      ? arma::Mat<double>()
                                      : splineCache::readMatrix(tablePath, kTableSampleCount, 1);
  // On this return cosineMatrix is filled but splineMatrix is empty, so error has to be tested
  // before either is used.
  if (table.is_empty()) {
    // Criteria and approximation need the matrix: opening must not go on without one.
    out.error = kRed + dialogText("Failed to read the file: ") + tablePath.toHtmlEscaped() +
                dialogText(" Check permissions!") + kEnd;
    return out;
  }
  out.splineMatrix = splineCache::legendreSeriesMatrix(out.cosineMatrix, n, n, table.col(0));
  if (!splinePath.isEmpty() &&
      !splineCache::writeMatrix(splinePath, out.splineMatrix, splineCache::Layout::LookedUp))
    out.warnings << dialogText("Failed to open the file: \n") + splinePath +
                        dialogText(" \nfor writing! Check permissions!");
  return out;
}

ConfigurationCheck checkChannelConfiguration(const ConfigurationRequest& request) {
  ConfigurationCheck out;
  const int n = request.channelCount;
  // Set before the lookup so that each return below carries it.
  out.legendreTermCount = legendreTermCount(n);
  bool individual = false;
  // Stands in when the request has no definition. It is a local of the whole function, so the
  // reference bound to it stays valid for the lookup.
  const QVornaData::QVornaDef fallback;
  const QVornaData::QVornaDef& definition = request.definition ? *request.definition : fallback;
  out.sensorConfigPath = findChannelConfigFile(definition, &individual, request.aemFilePath, n,
                                               true, request.messageTitle);
  if (out.sensorConfigPath.isEmpty()) {
    out.error = configurationNotFoundText(n);
    return out;
  }
  // A listed configuration comes back relative to the configuration folder and is completed here;
  // an individual one keeps its path as found.
  if (!individual)
    out.sensorConfigPath =
        QDir::cleanPath(request.sensorConfigFolder + QLatin1Char('/') + out.sensorConfigPath);
  out.sensorConfigBaseName = sensorConfigBaseName(out.sensorConfigPath);

  bool failed = false;
  vornaIo::vornaString message;
  out.sensorConfig = vornaFileTypes::ReadQVConfig(
      &failed, &message, vornaIo::vornaString(out.sensorConfigPath), n, request.fileFormat, false);
  // Set ahead of the checks, so a caller can tell a configuration that was found but rejected from
  // one that was not found.
  out.configurationRead = true;

  const int sensors = static_cast<int>(out.sensorConfig.SensorNames.size());
  const arma::Mat<double>& positions = out.sensorConfig.SensorPosCart;
  // Fewer than three columns count as no positions at all, because the loop below reads x, y and
  // z. With 129 names, 128 positions and 129 channels the smaller count, 128, is what fails and is
  // reported.
  const int withPositions = positions.n_cols >= 3 ? static_cast<int>(positions.n_rows) : 0;
  // A listed configuration is chosen by its name: it may hold more sensors than the file has
  // channels, never fewer (the matrices need a position per channel).
  if ((individual && sensors != n) || std::min(sensors, withPositions) < n) {
    out.error = sensorCountMismatchText(std::min(sensors, withPositions), out.sensorConfigPath, n);
    return out;
  }
  // A sensor at the origin has no direction: its cosines would be NaN.
  for (int i = 0; i < n; ++i) {
    const arma::uword row = arma::uword(i);
    const double r2 = positions(row, 0) * positions(row, 0) +
                      positions(row, 1) * positions(row, 1) + positions(row, 2) * positions(row, 2);
    // Written as !(r2 > 0.0) so that a NaN coordinate is caught too; r2 <= 0.0 would let it
    // through. The second test refuses infinite coordinates and squares that overflow.
    if (!(r2 > 0.0) || !std::isfinite(r2)) {
      out.error = sensorCountMismatchText(sensors, out.sensorConfigPath, n) + QLatin1Char('\n') +
                  kRed +
                  dialogText("Sensor %1 has no direction from the centre of the sensor "
                             "coordinates.")
                      .arg(i + 1) +
                  QStringLiteral("</span>");
      return out;
    }
  }

  // Runs only after the checks, as it needs n rows with a direction. A listed configuration of 140
  // sensors for 129 channels has just its first 129 rows checked, and the matrices are 129 x 129.
  SplineMatrices matrices =
      loadSplineMatrices(positions, n, out.sensorConfigBaseName, out.legendreTermCount,
                         request.inverseFolder, request.legendreFolder);
  // Taken over before the error test, so cache warnings reach the caller on failure as well.
  out.warnings = matrices.warnings;
  if (!matrices.error.isEmpty()) {
    out.error = matrices.error;
    return out;
  }
  // Copies every row of the configuration, so there can be more rows here than the n of the two
  // matrices.
  out.cartesianPositions = positions;
  out.cosineMatrix = std::move(matrices.cosineMatrix);
  out.splineMatrix = std::move(matrices.splineMatrix);
  out.matricesLoaded = true;
  return out;
}

} // namespace QVornaDialogs::EditAem
