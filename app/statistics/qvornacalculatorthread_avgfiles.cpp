// Value export: the processed matrices saved back as DRIMS average files, over the input files,
// as renamed copies beside them or under their names in another folder.
#include "statistics/qvornacalculatorthread.h"

#include "formats/drimsaverage.h"
#include "shell/logcategory.h"
#include "study/qvornadef.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <stdexcept>

namespace QVornaDataProcessing {

namespace {

[[noreturn]] void fail(const char* what, const vornaIo::vornaString& message) {
  qCDebug(logCategory) << (QLatin1String(what) + message.toQString());
  throw std::runtime_error(message.toQString().toStdString());
}

} // namespace

void QVornaCalculatorThread::writeProcessedAverageFiles(ValueExport mode) {
  const QVornaData::QVornaDef& d = settings();
  const QString find = d.CALCULATE_DataOutSingleFileOperationSaveRenamedFind;
  const QString replacement = d.CALCULATE_DataOutSingleFileOperationSaveRenamedReplaceWith;
  const QString folder = d.CALCULATE_DataOutSingleFileOperationSaveToDifferentFolderFolder;
  const QStringList& files = job->batchFiles;
  const QList<arma::Mat<double>>& matrices = *fileMatrices;
  // The input files are replaced only when the user said so when the run started.
  if (mode == ValueExport::OverwrittenFiles && !files.isEmpty() && !job->replaceInputFiles)
    throw std::runtime_error(tr("The %1 opened files were not replaced: replacing them was not "
                                "confirmed. Nothing was written.")
                                 .arg(files.size())
                                 .toStdString());
  // A copy that would land on one of the job's input files is refused before anything is
  // written: that would be a replacement nobody chose.
  if (mode == ValueExport::DifferentFolder || mode == ValueExport::RenamedCopies) {
    QSet<QString> inputs;
    for (const QString& file : files)
      inputs.insert(QFileInfo(file).absoluteFilePath());
    for (const QString& file : files) {
      QString target = file;
      if (mode == ValueExport::RenamedCopies)
        target.replace(find, replacement);
      else
        target = QDir::cleanPath(folder + QLatin1Char('/') + QFileInfo(file).fileName());
      target = QFileInfo(target).absoluteFilePath();
      // A renamed copy under its input's own name is refused with its own message below.
      const bool ownName =
          mode == ValueExport::RenamedCopies && target == QFileInfo(file).absoluteFilePath();
      if (!ownName && inputs.contains(target))
        throw std::runtime_error(
            tr("The copy of %1 would replace the input file %2; nothing was "
               "written. Choose another %3.")
                .arg(file, target,
                     mode == ValueExport::RenamedCopies ? tr("replacement") : tr("folder"))
                .toStdString());
    }
  }
  for (qsizetype k = 0; k < files.size(); ++k) {
    if (k >= matrices.size())
      throw std::runtime_error(
          tr("saving file %1: %2 has no processed data.").arg(k + 1).arg(files[k]).toStdString());
    const QString number = QString::number(k + 1) + QStringLiteral(": ");
    if (mode == ValueExport::OverwrittenFiles)
      appendLog({tr("saving file ") + number + files[k]});
    bool failed = false;
    vornaIo::vornaString message;
    vornaFileTypes::vornaDrimsHeader header =
        vornaFileTypes::ReadDrimsHeader(&failed, &message, vornaIo::vornaString(files[k]));
    if (failed)
      fail("Failed to read ERP data:", message);
    if (mode == ValueExport::RenamedCopies) {
      const QString input = header.FilePath.toQString();
      QString path = input;
      path.replace(find, replacement);
      // A copy under the input's own name would overwrite the input.
      if (find.isEmpty() || !input.contains(find) || path == input)
        throw std::runtime_error(tr("renamed copy of %1: the text \"%2\" does not occur in its "
                                    "path, so the copy would overwrite it; the file is left as it "
                                    "is.")
                                     .arg(input, find)
                                     .toStdString());
      header.FilePath = vornaIo::vornaString(path);
    } else if (mode == ValueExport::DifferentFolder) {
      header.FilePath = vornaIo::vornaString(
          QDir::cleanPath(folder + QLatin1Char('/') + header.FileName.toQString()));
    }
    if (mode != ValueExport::OverwrittenFiles)
      appendLog({tr("saving file ") + number + header.FilePath.toQString()});
    vornaFileTypes::SaveDrimsAvgMat(&failed, &message, matrices[k], header);
    if (failed)
      fail("Failed to save ERP data:", message);
    Q_EMIT progress();
  }
}

} // namespace QVornaDataProcessing
