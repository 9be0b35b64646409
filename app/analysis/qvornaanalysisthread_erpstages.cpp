// The ERP/ERF stage driver: the step protocol every stage follows and stage 0 (raw input).
#include "analysis/qvornaanalysisthread.h"
#include "shell/logcategory.h"

#include "formats/biosemiheader.h"
#include "formats/biosemiheaderfile.h"

#include <QtCore/QFileInfo>

#include <exception>
#include <functional>

namespace QVornaDataProcessing {

// One step under the protocol: announcement, cursor bracket, fresh `skipped`, skip notices
// logged and cleared, exceptions of guarded steps turned into the result text.
QString QVornaAnalysisThread::runErpStep(const QString& announcement, const ErpStepOptions& options,
                                         const std::function<QString(bool&)>& step) {
  if (!announcement.isEmpty())
    appendLog({announcement});
  // A batch run gets no wait cursor. The answer is taken once and kept, so the post here and the
  // EndWaitCursor below rest on the same decision even if the batch state changes while the step
  // runs.
  const bool cursor = options.cursor && !batchRunning();
  if (cursor)
    postGuiTask(QStringLiteral("InitWaitCursor"));
  bool skipped = false;
  QString result;
  bool captured = false;
  // Without a guard name an exception leaves this function and reaches the caller; with one it
  // comes back as ordinary result text.
  if (options.guard) {
    const QString name = QString::fromLatin1(options.guard);
    try {
      result = step(skipped);
    } catch (const std::exception& e) {
      result = tr("A C++ exception was thrown in ") + name + QStringLiteral(": ") +
               QString::fromLatin1(e.what()).toHtmlEscaped();
      captured = true;
    } catch (...) {
      result = tr("An unknown error occured in ") + name + QStringLiteral(".");
      captured = true;
    }
  } else {
    result = step(skipped);
  }
  // Exception text goes back to the caller without being logged here. Other text is logged if
  // logText is set, and engineLoggedError then keeps a copy of a real failure. A skip notice is
  // cleared once it has been handled, so the caller sees the empty string that lets the stage go
  // on.
  if (!captured && !result.isEmpty()) {
    qCDebug(logCategory) << result;
    if (options.logText) {
      appendLog({result});
      if (!skipped)
        engineLoggedError = result;
    }
    if (skipped)
      result.clear();
  }
  if (cursor)
    postGuiTask(QStringLiteral("EndWaitCursor"));
  return result;
}

// Stages 1 to 5 go to their own methods and stage 0 is worked below. An empty result means no
// error to report, and a stage index outside 0 to 5 also returns empty.
QString QVornaAnalysisThread::runErpErfAnalysis(bool& canceled, int stageIndex, int fileIndex) {
  engineLoggedError.clear();
  if (stageIndex < 0 || stageIndex > 5)
    return {};
  // value() gives an empty path for an index outside the list, whereas at() needs a valid one;
  // stage 0 therefore checks the range before it calls at().
  erpRecordingPath = fileList.value(fileIndex);
  switch (stageIndex) {
  case 1:
    return runErpStage1(canceled, fileIndex);
  case 2:
    return runErpStage2(canceled, fileIndex);
  case 3:
    return runErpStage3(canceled, fileIndex);
  case 4:
    return runErpStage4(canceled, fileIndex);
  case 5:
    return runErpStage5(canceled, fileIndex);
  default:
    break;
  }

  if (fileIndex < 0 || fileIndex >= fileList.size())
    return tr("no recording for file %1 - nothing to do!").arg(fileIndex + 1);
  const QString recording = fileList.at(fileIndex);
  QString result;
  if (dataFormat == QVorna::EGI) {
    result = runErpStep(tr("checking for flat reference channel ..."), {},
                        [&](bool& skipped) { return TestRawFiles(skipped, recording); });
    // A recording that could not be reduced must not be converted as if it had been.
    if (!result.isEmpty() || canceled)
      return result;
    result = runErpStep(tr("converting HIST file ..."), {},
                        [&](bool& skipped) { return convertHistFile(skipped, recording); });
  } else if (dataFormat == QVorna::BDF) {
    result = runErpStep(tr("extracting BDF status channel info ..."), {}, [&](bool& skipped) {
      bool error = false;
      vornaIo::vornaString message;
      const vornaFileTypes::vornaBiosemiHeader header =
          vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(recording));
      // A header that could not be read gives no status channel to look at.
      if (error)
        return message.toQString().isEmpty()
                   ? tr("the header of %1 could not be read.").arg(recording.toHtmlEscaped())
                   : message.toQString().toHtmlEscaped();
      return createBdfTimingFile(skipped, header);
    });
  }
  return result;
}

// Swaps the first listed suffix that ends the file name, ignoring case, so a longer suffix must
// stand before a shorter one that it ends with. With suffix "_a.txt" and new suffix "_b.txt",
// "/d/s1_a.txt" becomes "/d/s1_b.txt". A name that consists of nothing but the suffix does not
// match, and no match returns an empty string.
QString QVornaAnalysisThread::erpOutputPath(const QString& path, const QStringList& suffixes,
                                            const QString& newSuffix) {
  const QFileInfo info(path);
  const QString name = info.fileName();
  for (const QString& suffix : suffixes) {
    if (name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive)) {
      const QString renamed = name.left(name.size() - suffix.size()) + newSuffix;
      const QString folder = path.left(path.size() - name.size());
      return folder + renamed;
    }
  }
  return {};
}

} // namespace QVornaDataProcessing
