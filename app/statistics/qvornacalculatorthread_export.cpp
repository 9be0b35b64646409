// Value export: the choice of the one output of a job and the results text file: the table of
// database interval values (form A), of every database sample when no intervals are computed,
// or of per-file sensor-group by interval values (form B).
#include "statistics/qvornacalculatorthread.h"

#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "shell/conversions.h"
#include "shell/safesave.h"
#include "study/qvornadef.h"

#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>
#include <QtCore/QVariant>

#include <stdexcept>

namespace QVornaDataProcessing {

namespace {

// The statistics whose values the calculator collects for a following statistics run.
bool exportForStatistics(int calculationType) {
  return calculationType == 1 || calculationType == 2 || calculationType == 7 ||
         calculationType == 8;
}

bool exportWritesDataSets(QVornaCalculatorThread::ValueExport output) {
  using E = QVornaCalculatorThread::ValueExport;
  return output == E::OverwrittenFiles || output == E::RenamedCopies ||
         output == E::DifferentFolder;
}

} // namespace

QVornaCalculatorThread::ValueExport QVornaCalculatorThread::chosenValueExport() const {
  const QVornaData::QVornaDef& d = settings();
  const int type = job->calculationType;
  if (type == 3)
    return ValueExport::None;
  // A t-test takes its values in memory and its result goes to the statistics log: no file of
  // the input rewritten or copied with its reduced matrices, no values table in its way.
  if (type == 7 || type == 8)
    return ValueExport::None;
  // The dialog's choice is what its pages show; the study definition's design flag is only what
  // the study file held when it was read (the dialog keeps its design elsewhere), so it decides
  // only for a job that carries no choice of its own.
  if (!job->output && d.FACTORIALDESIGN_AllSensorsAndTimePointsStatus)
    return ValueExport::None;
  const bool statistics = exportForStatistics(type);
  ValueExport chosen = ValueExport::None;
  if (job->output) {
    chosen = *job->output;
  } else if (statistics) {
    // The single-file settings stay as the user set them: a statistics job only passes them by.
    if (d.CALCULATE_DataOutSelectedValuesSaveToText)
      chosen = ValueExport::TextFile;
    else if (d.CALCULATE_DataOutSelectedValuesSaveToFactorialDesign)
      chosen = ValueExport::FactorialDesign;
  } else if (d.CALCULATE_DataOutSelectedValuesSaveToText) {
    chosen = ValueExport::TextFile;
  } else if (d.CALCULATE_DataOutSingleFileOperationsOverwriteFiles) {
    chosen = ValueExport::OverwrittenFiles;
  } else if (d.CALCULATE_DataOutSingleFileOperationRenamedCopies) {
    chosen = ValueExport::RenamedCopies;
  } else if (d.CALCULATE_DataOutSingleFileOperationSaveToDifferentFolder) {
    chosen = ValueExport::DifferentFolder;
  } else if (d.CALCULATE_DataOutSelectedValuesSaveToFactorialDesign) {
    chosen = ValueExport::FactorialDesign;
  }
  // Averages and differences write their own new data sets, the statistics their values: only a
  // value export of whole data sets saves them again.
  if (type != 0 && exportWritesDataSets(chosen))
    return ValueExport::None;
  return chosen;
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
      {separator,
       tr("<span style=\"color:#ff0000\">## Resultfile  cannot be opened for writing!</span>"),
       tr("<span style=\"color:#ff0000\">## Check path existence and permissions.</span>"),
       separator});
}

void QVornaCalculatorThread::writeResultsTextFile() {
  const QVornaData::QVornaDef& d = settings();
  // An unset path would create a file named after the placeholder in the working folder.
  const QString path = invalidToEmpty(d.CALCULATE_DataOutSelectedValuesTextFile);
  // Written beside the target and put in its place only when it holds rows: a job without
  // values leaves no empty or header-only file behind (nor an older file truncated).
  QSaveFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Text)) {
    logUnwritableFile();
    // Not a success: the values are nowhere, and a following ANOVA must not start.
    throw std::runtime_error(
        (path.isEmpty() ? tr("No results text file is set: choose the text file of the selected "
                             "values before running.")
                        : tr("The results text file %1 cannot be opened for writing: %2")
                              .arg(path, file.errorString()))
            .toStdString());
  }
  qsizetype rows = 0;
  QString nothing;
  {
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    if (d.CALCULATE_DataInDatabaseDataInDataBase) {
      if (d.CALCULATE_CalcIntervals) {
        rows = writeDatabaseValuesTable(out);
        const QString tag = d.CALCULATE_IntervalsSourceMarkerTag.isEmpty()
                                ? QStringLiteral("default")
                                : d.CALCULATE_IntervalsSourceMarkerTag;
        nothing = tr("no session has intervals of the tag \"%1\" with values of the selected "
                     "parameters")
                      .arg(tag);
      } else {
        // "calc interval values" off: every sample, as the dialog's box says.
        rows = writeDatabaseSamplesTable(out);
        nothing = tr("no session has rows of the selected parameters");
      }
    } else if (d.CALCULATE_DataInERPERF) {
      rows = writeFileValuesTable(out);
      nothing = tr("no data set holds values");
    } else {
      nothing = tr("the data are neither from the results database nor evoked data");
    }
  }
  if (rows == 0) {
    file.cancelWriting();
    throw std::runtime_error(
        (tr("Nothing to export: %1. The results file %2 was not written.").arg(nothing, path))
            .toStdString());
  }
  if (!QVornaShell::commitSaveFile(file)) {
    logUnwritableFile();
    return;
  }
  appendLog({tr("saving results in textfile:"), path});
  Q_EMIT textFileWritten();
}

qsizetype QVornaCalculatorThread::writeDatabaseValuesTable(QTextStream& out) {
  out << tr("Subject\tSession\tSegmentNr\tCondition\tConditionRepeat\tSourceChannel\tParameter\t"
            "SignalName\tData\n");
  qsizetype rows = 0;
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
        ++rows;
      }
    }
  }
  return rows;
}

QString QVornaCalculatorThread::fileDataSetName(qsizetype index) const {
  const QVornaData::QVornaDef& d = settings();
  QString name;
  if (d.CALCULATE_DataInERPERFOpenedDataSets) {
    if (const vornaData::vornaDataSet* set =
            document ? document->dataSets.value(openedDataSetIndex(index)) : nullptr)
      name = set->fileName.toQString();
  } else if (readsFileList(d) && index < job->batchFiles.size()) {
    QString folder;
    QString file = job->batchFiles[index];
    name = splitFilePath(folder, file);
  }
  return name;
}

qsizetype QVornaCalculatorThread::writeFileValuesTable(QTextStream& out) {
  out << tr("file\tsensorgroup\tinterval\tdata\n");
  qsizetype rows = 0;
  // Without intervals the columns are the samples: named by their point, never by the
  // intervals of an earlier job.
  const QVornaData::QVornaDef& d = settings();
  const bool byInterval = d.CALCULATE_CalcIntervals;
  // Without either reduction the rows are the sensors (no step named them in this job).
  const QStringList rowNames = d.CALCULATE_CalcGroups || byInterval || !document
                                   ? sensorGroupNames
                                   : toQStringList(document->sensorConfig.SensorNames);
  for (qsizetype i = 0; i < fileMatrices->size(); ++i) {
    Q_EMIT progress();
    const QString name = fileDataSetName(i);
    const arma::Mat<double>& matrix = (*fileMatrices)[i];
    for (arma::uword r = 0; r < matrix.n_rows; ++r)
      for (arma::uword c = 0; c < matrix.n_cols; ++c) {
        out << name << '\t' << rowNames.value(static_cast<qsizetype>(r)) << '\t'
            << (byInterval ? intervalNames.value(static_cast<qsizetype>(c))
                           : QStringLiteral("Pt") + QString::number(c + 1))
            << '\t' << QVariant(matrix(r, c)).toString() << '\n';
        ++rows;
      }
  }
  return rows;
}

} // namespace QVornaDataProcessing
