// Calculator input: the entry of the input stage and its file sources (the opened data sets,
// average files and wavelet files of the job's batch list).
#include "statistics/qvornacalculatorthread.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "formats/drimsaverage.h"
#include "formats/waveletfile.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"
#include "shell/names.h"
#include "study/qvornadef.h"

#include <algorithm>
#include <stdexcept>

namespace QVornaDataProcessing {

void QVornaCalculatorThread::readInputData() {
  if (job->calculationType == 3)
    return;
  startleRecords.clear();
  timingSets.clear();
  // The matrices of an earlier run never stand in for an input this one does not read.
  fileMatrices->clear();
  fileRates.clear();
  const QVornaData::QVornaDef& d = settings();
  if (d.CALCULATE_DataInDatabaseDataInDataBase) {
    readDatabaseInput();
    return;
  }
  // Evoked data reach the design's places in the order the dialog paired them.
  applyDesignOrder();
  if (d.CALCULATE_DataInERPERFOpenedDataSets)
    readOpenedDataSets();
  else if (readsFileList(d)) {
    // The files are what the data-in page lists: wavelet files in the wavelet view, averages in
    // any other. The window may be on another analysis (the averaging, the raw view) while the
    // averages of a folder are processed; reading nothing then left the export without data.
    if (job->analysisType == QVorna::VIEWWAVELET)
      readWaveletFiles();
    else
      readAverageFiles();
  }
}

void QVornaCalculatorThread::applyDesignOrder() {
  const QList<qsizetype>& order = job->designOrder;
  if (order.isEmpty())
    return;
  const bool opened = settings().CALCULATE_DataInERPERFOpenedDataSets;
  const qsizetype inputs =
      opened ? (document ? document->dataSets.size() : 0) : job->batchFiles.size();
  // Each input once: anything else would read one file for two subjects' cells.
  QList<qsizetype> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  bool permutation = sorted.size() == inputs;
  for (qsizetype i = 0; permutation && i < inputs; ++i)
    permutation = sorted[i] == i;
  if (!permutation)
    throw std::runtime_error(tr("The order of the design's files (%1 places) does not fit the %2 "
                                "inputs of the job: nothing was read.")
                                 .arg(order.size())
                                 .arg(inputs)
                                 .toStdString());
  // The opened data sets are read through the order; their paths, which name the export's
  // rows, are put into it like a file list.
  if (job->batchFiles.size() != inputs)
    return;
  QStringList files;
  for (qsizetype input : order)
    files << job->batchFiles[input];
  job->batchFiles = files;
}

qsizetype QVornaCalculatorThread::openedDataSetIndex(qsizetype place) const {
  return job->designOrder.value(place, place);
}

QString QVornaCalculatorThread::inputFileName(qsizetype place) const {
  if (settings().CALCULATE_DataInERPERFOpenedDataSets) {
    const vornaData::vornaDataSet* set =
        document ? document->dataSets.value(openedDataSetIndex(place)) : nullptr;
    return set ? set->fileName.toQString() : QString();
  }
  if (place < 0 || place >= job->batchFiles.size())
    return {};
  QString folder;
  QString path = job->batchFiles[place];
  return splitFilePath(folder, path);
}

void QVornaCalculatorThread::readOpenedDataSets() {
  fileMatrices->clear();
  const qsizetype count = document ? document->dataSets.size() : 0;
  for (qsizetype i = 0; i < count; ++i)
    fileMatrices->append(arma::Mat<double>());
  fileRates = QList<double>(count, 0.0);
  for (qsizetype i = 0; i < count; ++i) {
    appendLog({tr("adding loaded dataset ") + QString::number(i + 1) + QStringLiteral(" ...")});
    if (const vornaData::vornaDataSet* set = document->dataSets.value(openedDataSetIndex(i))) {
      (*fileMatrices)[i] = set->sampleMatrix();
      // The rate the calculate dialog designs its filters at for the first data set.
      if (!set->dataTraces.empty() && set->dataTraces.front())
        fileRates[i] = set->dataTraces.front()->SampleRate;
    }
    Q_EMIT progress();
  }
}

void QVornaCalculatorThread::readAverageFiles() {
  const QStringList& files = job->batchFiles;
  fileMatrices->clear();
  for (qsizetype i = 0; i < files.size(); ++i)
    fileMatrices->append(arma::Mat<double>());
  fileRates = QList<double>(files.size(), 0.0);
  for (qsizetype i = 0; i < files.size(); ++i) {
    appendLog({tr("reading file ") + QString::number(i + 1) + QStringLiteral(": ") + files[i]});
    bool failed = false;
    vornaIo::vornaString message;
    vornaFileTypes::vornaDrimsHeader header =
        vornaFileTypes::ReadDrimsHeader(&failed, &message, vornaIo::vornaString(files[i]));
    // A matrix that could not be read would be exported as if it held values.
    arma::Mat<double> data;
    if (!failed)
      data = vornaFileTypes::ReadDrimsAvgMat(&failed, &message, header);
    if (failed) {
      qCDebug(logCategory) << "Failed to retrieve ERP data:" << message.toQString();
      throw std::runtime_error(message.toQString().toStdString());
    }
    (*fileMatrices)[i] = std::move(data);
    fileRates[i] = header.SampRate;
    Q_EMIT progress();
    checkPause();
    checkStop();
  }
}

void QVornaCalculatorThread::readWaveletFiles() {
  const QStringList& files = job->batchFiles;
  waveletMatrices->clear();
  fileMatrices->clear();
  waveletHeaders.assign(static_cast<std::size_t>(files.size()), {});
  for (qsizetype i = 0; i < files.size(); ++i) {
    waveletMatrices->emplace_back();
    fileMatrices->append(arma::Mat<double>());
  }
  fileRates = QList<double>(files.size(), 0.0);
  for (qsizetype i = 0; i < files.size(); ++i) {
    appendLog({tr("reading file ") + QString::number(i + 1) + QStringLiteral(": ") + files[i]});
    bool failed = false;
    vornaIo::vornaString message;
    vornaFileTypes::vornaWaveletHeader header =
        vornaFileTypes::ReadWaveletHeader(&failed, &message, vornaIo::vornaString(files[i]));
    std::vector<arma::Mat<float>> matrices;
    if (!failed)
      matrices = vornaFileTypes::ReadFloatWaveletMat(&failed, &message, header);
    if (failed) {
      qCDebug(logCategory) << "Failed to retrieve WAVELET data:" << message.toQString();
      throw std::runtime_error(message.toQString().toStdString());
    }
    (*waveletMatrices)[static_cast<std::size_t>(i)] = std::move(matrices);
    waveletHeaders[static_cast<std::size_t>(i)] = header;
    fileRates[i] = header.SampRate;
    // The place of the file's sensors and points, from its own header.
    (*fileMatrices)[i] = arma::zeros<arma::Mat<double>>(static_cast<arma::uword>(header.NChan),
                                                        static_cast<arma::uword>(header.NPoints));
    Q_EMIT progress();
    checkPause();
    checkStop();
  }
}

} // namespace QVornaDataProcessing
