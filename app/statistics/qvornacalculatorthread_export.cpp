// Value export: the choice of the one output of a job and the results text file, either the
// table of database interval values (form A) or of per-file sensor-group by interval values
// (form B).
#include "statistics/qvornacalculatorthread.h"

#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "shell/conversions.h"
#include "study/qvornadef.h"

#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QTextStream>
#include <QtCore/QVariant>

#include <stdexcept>

namespace QVornaDataProcessing {

QVornaCalculatorThread::ValueExport QVornaCalculatorThread::chosenValueExport() const {
  const QVornaData::QVornaDef& d = settings();
  if (job->calculationType == 3 || d.FACTORIALDESIGN_AllSensorsAndTimePointsStatus)
    return ValueExport::None;
  if (job->calculationType == 1) {
    // The single-file settings stay as the user set them: an ANOVA only passes them by.
    if (d.CALCULATE_DataOutSelectedValuesSaveToText)
      return ValueExport::TextFile;
    if (d.CALCULATE_DataOutSelectedValuesSaveToFactorialDesign)
      return ValueExport::FactorialDesign;
    return ValueExport::None;
  }
  if (d.CALCULATE_DataOutSelectedValuesSaveToText)
    return ValueExport::TextFile;
  if (d.CALCULATE_DataOutSingleFileOperationsOverwriteFiles)
    return ValueExport::OverwrittenFiles;
  if (d.CALCULATE_DataOutSingleFileOperationRenamedCopies)
    return ValueExport::RenamedCopies;
  if (d.CALCULATE_DataOutSingleFileOperationSaveToDifferentFolder)
    return ValueExport::DifferentFolder;
  if (d.CALCULATE_DataOutSelectedValuesSaveToFactorialDesign)
    return ValueExport::FactorialDesign;
  return ValueExport::None;
}

void QVornaCalculatorThread::exportValues() {
  switch (chosenValueExport()) {
  case ValueExport::TextFile:
    writeResultsTextFile();
    break;
  case ValueExport::OverwrittenFiles:
  case ValueExport::RenamedCopies:
  case ValueExport::DifferentFolder:
    writeProcessedAverageFiles(chosenValueExport());
    break;
  case ValueExport::FactorialDesign:
    writeFactorialDesignFiles();
    break;
  case ValueExport::None:
    break;
  }
}

void QVornaCalculatorThread::logUnwritableFile() {
  const QString separator = QStringLiteral(
      "<span style=\"color:#ff0000\">################################################</span>");
  appendLog(
      {separator, tr("<span style=\"color:#ff0000\">## Resultfile  cannot be opened for writing!"),
       tr("<span style=\"color:#ff0000\">## Check path existence and permissions."), separator});
}

void QVornaCalculatorThread::writeResultsTextFile() {
  const QVornaData::QVornaDef& d = settings();
  // An unset path would create a file named after the placeholder in the working folder.
  const QString path = invalidToEmpty(d.CALCULATE_DataOutSelectedValuesTextFile);
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
    logUnwritableFile();
    // Not a success: the values are nowhere, and a following ANOVA must not start.
    throw std::runtime_error(
        (path.isEmpty() ? tr("No results text file is set: choose the text file of the selected "
                             "values before running.")
                        : tr("The results text file %1 cannot be opened for writing: %2")
                              .arg(path, file.errorString()))
            .toStdString());
  }
  appendLog({tr("saving results in textfile:"), path});
  {
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    if (d.CALCULATE_DataInDatabaseDataInDataBase) {
      if (d.CALCULATE_CalcIntervals)
        writeDatabaseValuesTable(out);
    } else if (d.CALCULATE_DataInERPERF) {
      writeFileValuesTable(out);
    }
  }
  file.close();
  Q_EMIT textFileWritten();
}

void QVornaCalculatorThread::writeDatabaseValuesTable(QTextStream& out) {
  out << tr("Subject\tSession\tSegmentNr\tCondition\tConditionRepeat\tSourceChannel\tParameter\t"
            "SignalName\tData\n");
  const QString tagSetting = settings().CALCULATE_IntervalsSourceMarkerTag;
  const std::string tag =
      (tagSetting.isEmpty() ? QStringLiteral("default") : tagSetting).toStdString();
  const qsizetype sessionCount = sessionFiles.size();
  for (qsizetype i = 0; i < sessionCount && i < timingSets.size(); ++i) {
    const auto found = timingSets[i].conditions.find(tag);
    if (found == timingSets[i].conditions.end())
      continue;
    QMap<int, int> repeats; // per condition code, advanced once per row
    const auto& segments = found->second;
    for (std::size_t j = 0; j < segments.size(); ++j) {
      const vornaData::vornaNamedIntervalF& segment = segments[j];
      for (const vornaData::vornaIntervalValue* value : segment.values) {
        if (!value)
          continue;
        const int repeat = ++repeats[segment.conditionCode];
        out << subjects.value(i) << '\t' << sessions.value(i) << '\t' << (j + 1) << '\t'
            << segment.conditionCode << '\t' << repeat << '\t'
            << QString::fromStdString(value->text2) << '\t' << QString::fromStdString(value->text3)
            << '\t' << QString::fromStdString(value->text1) << '\t'
            << QString::number(value->value, 'g', 6) << '\n';
      }
    }
  }
}

void QVornaCalculatorThread::writeFileValuesTable(QTextStream& out) {
  out << tr("file\tsensorgroup\tinterval\tdata\n");
  const QVornaData::QVornaDef& d = settings();
  for (qsizetype i = 0; i < fileMatrices->size(); ++i) {
    Q_EMIT progress();
    QString name;
    if (d.CALCULATE_DataInERPERFOpenedDataSets) {
      if (document && i < document->dataSets.size() && document->dataSets[i])
        name = document->dataSets[i]->fileName.toQString();
    } else if (d.CALCULATE_DataInERPERFDatasetsInBatch && i < job->batchFiles.size()) {
      QString folder;
      QString file = job->batchFiles[i];
      name = splitFilePath(folder, file);
    }
    const arma::Mat<double>& matrix = (*fileMatrices)[i];
    for (arma::uword r = 0; r < matrix.n_rows; ++r)
      for (arma::uword c = 0; c < matrix.n_cols; ++c)
        out << name << '\t' << sensorGroupNames.value(static_cast<qsizetype>(r)) << '\t'
            << intervalNames.value(static_cast<qsizetype>(c)) << '\t'
            << QVariant(matrix(r, c)).toString() << '\n';
  }
}

} // namespace QVornaDataProcessing
