// Calculator steps that make new average files from the data sets of a file job: pairwise
// differences of the selected opened data sets and the average of the job's files, both written
// as DRIMS averages into the study folder's "STATS".
#include "statistics/qvornacalculatorthread.h"

#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "formats/drimsaverage.h"
#include "formats/outputnames.h"
#include "shell/names.h"
#include "stats/averaging/mergeaverages.h"
#include "study/qvornadef.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <stdexcept>

namespace QVornaDataProcessing {

QString QVornaCalculatorThread::statisticsOutputFolder() const {
  const QString folder = QDir(job->studyFolder).filePath(QStringLiteral("STATS"));
  QDir().mkpath(folder);
  return folder;
}

void QVornaCalculatorThread::logUnwritableOutput(const QString& secondLine) {
  const QString separator = QStringLiteral(
      "<span style=\"color:#ff0000\">################################################</span>");
  appendLog({separator, secondLine,
             tr("<span style=\"color:#ff0000\">## Check path existence and permissions.</span>"),
             separator});
}

namespace {

// "name.ext" with "-pair<k>" before the extension.
QString numberedName(const QString& name, qsizetype pair, int round) {
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  QString suffix = QStringLiteral("-pair%1").arg(pair);
  if (round > 0)
    suffix += QStringLiteral("-%1").arg(round + 1);
  return dot > 0 ? name.left(dot) + suffix + name.mid(dot) : name + suffix;
}

QString pairFileName(const QString& path) { return QFileInfo(path).fileName(); }

} // namespace

QStringList QVornaCalculatorThread::pairDifferenceNames(const QList<QStringList>& pairs) {
  QStringList automatic;
  for (const QStringList& pair : pairs)
    automatic << vornaFileTypes::getDifferenceAutomaticName(vornaIo::vornaStringList(pair),
                                                            vornaIo::vornaString(QString()),
                                                            vornaIo::vornaString(QString()))
                     .toQString();
  // The automatic name keeps only what the two file names share, so pairs of different subjects
  // (files of the same names in the subjects' folders, or names that differ at the same places)
  // can get one name, and a name can be that of an opened file or an input in "STATS". Each
  // such pair is numbered, so that no difference overwrites another file of the job.
  const QDir folder(statisticsOutputFolder());
  const QSet<QString> taken = jobFilePaths();
  QStringList result;
  for (qsizetype k = 0; k < automatic.size(); ++k) {
    const QString& name = automatic[k];
    const auto clashes = [&](const QString& candidate) {
      return taken.contains(QDir::cleanPath(folder.filePath(candidate))) ||
             result.contains(candidate);
    };
    QString chosen = name;
    if (automatic.count(name) > 1 || clashes(chosen)) {
      int round = 0;
      do
        chosen = numberedName(name, k + 1, round++);
      while (clashes(chosen) || automatic.contains(chosen));
      appendLog({tr("<span style=\"color:#ff0000\"> warning: the automatic name %1 of pair %2 "
                    "names another file of this job: the difference is saved as %3.</span>")
                     .arg(name.toHtmlEscaped())
                     .arg(k + 1)
                     .arg(chosen.toHtmlEscaped())});
    }
    result << chosen;
  }
  return result;
}

bool QVornaCalculatorThread::saveDifference(const arma::Mat<double>& difference, qsizetype input,
                                            const QString& path, const QString& name,
                                            qsizetype number) {
  // The file carries the header of the pair's first data set.
  vornaFileTypes::vornaDrimsHeader header;
  const vornaData::vornaDataSet* set = settings().CALCULATE_DataInERPERFOpenedDataSets && document
                                           ? document->dataSets.value(input)
                                           : nullptr;
  if (set && set->drimsHeader) {
    header = *set->drimsHeader;
  } else {
    bool failed = false;
    vornaIo::vornaString message;
    header = vornaFileTypes::ReadDrimsHeader(&failed, &message, vornaIo::vornaString(path));
    if (failed)
      throw std::runtime_error(tr("the difference %1 has no average header: %2")
                                   .arg(name, message.toQString())
                                   .toStdString());
  }
  const QString target = QDir(statisticsOutputFolder()).filePath(name);
  header.FilePath = vornaIo::vornaString(target);
  appendLog({tr("saving file ") + QString::number(number) + QStringLiteral(": ") + target});
  bool failed = false;
  vornaIo::vornaString message;
  vornaFileTypes::SaveDrimsAvgMat(&failed, &message, difference, header);
  if (failed) {
    logUnwritableOutput(tr("<span style=\"color:#ff0000\">## Difference file  cannot be opened "
                           "for writing!</span>"));
    appendLog({message.toQString()});
    return false;
  }
  ++statisticsFilesWritten;
  return true;
}

void QVornaCalculatorThread::calcFileDifferences() {
  const QVornaData::QVornaDef& d = settings();
  // The form's modes exclude each other; "blockwise" was refused before the run read anything.
  if (d.CALCULATE_DifferenceCalcBlockwiseStatus)
    return;
  if (d.CALCULATE_DifferenceReferenceStatus)
    subtractReference();
  else if (d.CALCULATE_DifferenceConditionStatus)
    subtractConditions();
  else if (d.CALCULATE_DifferenceCalcPairwiseStatus)
    subtractPairs();
  else
    reportUnwritten(tr("differences: no difference mode is chosen; no difference was written."));
}

void QVornaCalculatorThread::subtractPairs() {
  const QVornaData::QVornaDef& d = settings();
  const bool opened = d.CALCULATE_DataInERPERFOpenedDataSets;
  const QStringList& names = job->openedDataSetNames;
  const QList<arma::Mat<double>>& matrices = *fileMatrices;
  // The selection names data sets by position: a list out of step would pair the wrong data.
  if (opened && names.size() != matrices.size())
    throw std::runtime_error(tr("pairwise differences: the list holds %1 data sets, the "
                                "calculation %2.")
                                 .arg(names.size())
                                 .arg(matrices.size())
                                 .toStdString());
  appendLog({tr("calculating pairwise differences:")});
  if (!opened && job->analysisType != QVorna::VIEWAVERAGE) {
    reportUnwritten(tr("pairwise differences: only average files are subtracted; no difference "
                       "was written."));
    return;
  }
  QString what;
  const QList<std::pair<qsizetype, QString>> inputs = stepInputs(&what);
  if (inputs.size() < 2) {
    reportUnwritten(
        inputs.isEmpty()
            ? tr("pairwise differences: %1; no difference was written.").arg(noInputReason())
            : tr("pairwise differences: %1 hold one data set only, no pair; no "
                 "difference was written.")
                  .arg(what));
    return;
  }
  // An opened data set goes by its entry's text, a file by its path.
  const auto shown = [&](qsizetype k) {
    return opened ? names.value(inputs[k].first) : inputs[k].second;
  };
  const qsizetype pairs = inputs.size() / 2;
  QList<QStringList> pairNames;
  for (qsizetype k = 0; k < pairs; ++k)
    pairNames << QStringList{opened ? shown(2 * k) : pairFileName(inputs[2 * k].second),
                             opened ? shown(2 * k + 1) : pairFileName(inputs[2 * k + 1].second)};
  const QStringList outputNames = pairDifferenceNames(pairNames);
  qsizetype written = 0;
  for (qsizetype k = 0; k < pairs; ++k) {
    const auto& [ia, pathA] = inputs[2 * k];
    const qsizetype ib = inputs[2 * k + 1].first;
    appendLog({tr("pair %1 of %2: ").arg(k + 1).arg(pairs) + shown(2 * k) + QStringLiteral(" - ") +
               shown(2 * k + 1)});
    if (ia >= matrices.size() || ib >= matrices.size())
      throw std::runtime_error(
          tr("pairwise differences: %1 has no data.").arg(shown(2 * k)).toStdString());
    const arma::Mat<double> difference = matrices[ia] - matrices[ib];
    const QString& name = outputNames[k];
    appendLog({QStringLiteral(" = ") + name});
    if (saveDifference(difference, ia, pathA, name, k + 1))
      ++written;
    else
      reportUnwritten(tr("the difference %1 could not be written.").arg(name));
  }
  if (inputs.size() % 2 != 0)
    reportUnpaired({tr("%1 has no partner (%2 hold an odd number): it is in no difference")
                        .arg(shown(inputs.size() - 1), what)},
                   written);
}

void QVornaCalculatorThread::averageDataSets() {
  const QVornaData::QVornaDef& d = settings();
  QStringList files;
  if (d.CALCULATE_DataInERPERFOpenedDataSets) {
    // The merge reads files: the selected data sets' own files, in list order.
    for (qsizetype i = 0; i < job->openedDataSetNames.size(); ++i)
      if (job->openedDataSetSelected.value(i, false)) {
        const vornaData::vornaDataSet* set = document ? document->dataSets.value(i) : nullptr;
        if (!set)
          throw std::runtime_error(
              tr("average: the selected data set %1 is not open.").arg(i + 1).toStdString());
        files << set->filePath.toQString();
      }
  } else if (readsFileList(d)) {
    files = job->batchFiles;
  }
  if (d.CALCULATE_AverageConditionsStatus) {
    averageConditions(files);
    return;
  }
  if (d.CALCULATE_AverageByFactorialDesignStatus3) {
    averageDesignCells(files);
    return;
  }
  // "by block" with a block size; without one, "all files in block" takes the list as one block.
  const bool byPosition =
      d.CALCULATE_AverageBlockwiseStatus && d.CALCULATE_AverageBlockwiseByPositionStatus;
  if (d.CALCULATE_AverageBlockwiseStatus && (job->averageBlockSize > 0 || byPosition)) {
    averageBlocks(files, job->averageBlockSize, byPosition);
    return;
  }
  if (files.isEmpty()) {
    reportUnwritten(tr("average: %1; nothing was averaged.").arg(noInputReason()));
    return;
  }
  writeGroupAverages({files}, {QString()}, QStringLiteral("avg"));
}

} // namespace QVornaDataProcessing
