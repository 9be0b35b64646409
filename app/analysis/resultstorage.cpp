// The storage rule of the analysis types' results.
#include "analysis/resultstorage.h"

#include "shell/names.h"
#include "study/qvornadef.h"

#include <QtCore/QCoreApplication>

namespace QVornaDataProcessing {

bool markerStoresTimingFile(const QVornaData::QVornaDef& definition) {
  // The storage choice of the standard page is hidden while the mode is modify: the modify page
  // shows its own.
  return definition.MARKER_AnalysisMode == QLatin1String("modify")
             ? definition.MARKER_ModificationDataOutTimingFileStatus
             : definition.MARKER_SaveTimingFiles;
}

QString resultStorageRefusal(int analysisType, const QVornaData::QVornaDef& definition) {
  if (definition.RESULTS_StorageType != QLatin1String("MATLAB"))
    return {};
  if (analysisType == QVorna::VIEWRESULTS)
    return QCoreApplication::translate(
        "QVornaDataProcessing::QVornaAnalysisThread",
        "The results view shows what an analysis stored in a results database, but the study "
        "stores its results as \"MATLAB *.mat files\": it has no results database to view. "
        "Choose \"Database\" as the \"Result storage type:\" under Settings > Configure study > "
        "RESULTS and set the database there (for SQLite its file).");
  // These engines store their results in the results database only.
  QString section;
  if (analysisType == QVorna::EDA)
    section = QStringLiteral("EDA");
  else if (analysisType == QVorna::STARTLE)
    section = QStringLiteral("STARTLE");
  else if (analysisType == QVorna::MARKER && !markerStoresTimingFile(definition))
    section = QStringLiteral("MARKER");
  if (section.isEmpty())
    return {};
  // The analysis thread's context: the text is the one its database stage has always shown.
  return QCoreApplication::translate(
             "QVornaDataProcessing::QVornaAnalysisThread",
             "%1 results are stored in a results database, but the study stores its results as "
             "\"MATLAB *.mat files\". Choose \"Database\" as the \"Result storage type:\" under "
             "Settings > Configure study > RESULTS, set the database there (for SQLite its file), "
             "and start the analysis again.")
      .arg(section);
}

} // namespace QVornaDataProcessing
