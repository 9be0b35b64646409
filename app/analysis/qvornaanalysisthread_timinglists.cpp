// One list written into a recording's timing file, which other writers share: the marker
// analysis's lists, the lists its modification makes from the user's commands, the ERP/ERF
// events. The writer replaces its own list only, says when that list held other segments, and
// asks before it replaces the list the study's modification writes.
#include "analysis/qvornaanalysisthread.h"
#include "formats/timingset.h"

namespace QVornaDataProcessing {

namespace {

QString segmentCount(std::size_t n) {
  return n == 1 ? QVornaAnalysisThread::tr("1 segment")
                : QVornaAnalysisThread::tr("%1 segments").arg(n);
}

} // namespace

QString QVornaAnalysisThread::modifiedTimingList() const {
  const QString& out = studyDefinition.MARKER_ModifyOutputTag;
  return out.isEmpty() || out == QLatin1String("INVALID") ? QStringLiteral("default") : out;
}

QString QVornaAnalysisThread::writeTimingList(vornaFileTypes::vornaTimingSet& set,
                                              const QString& list, bool modification) {
  const std::string name = list.toStdString();
  const QString file = set.filePath.toQString();
  const vornaFileTypes::vornaTimingFileList before = set.fileList(name);
  const auto kept = set.conditions.find(name);
  const std::size_t now = kept == set.conditions.end() ? 0 : kept->second.size();
  const bool replacing = before.held && !before.same;
  // The modification's list holds what the user's commands made: never replaced unasked.
  if (replacing && !modification && list == modifiedTimingList()) {
    QString answer;
    postGuiTask(
        QStringLiteral("QuestionDialog"),
        [&] {
          *taskText = tr("Replace the list \"%1\" of the timing file %2?").arg(list, file);
          *fileDialogDirectory =
              tr("Its %1 are the list the study's marker modification writes (the output tag on "
                 "the \"Modify\" tab of Settings > Configure study > MARKER): they may be "
                 "segments you edited. %2 would replace them. OK replaces them; Cancel keeps the "
                 "file as it is.")
                  .arg(segmentCount(before.rows), now == 0 ? tr("No segment") : segmentCount(now));
        },
        [&] { answer = *taskText; });
    if (answer != QLatin1String("Ok"))
      return tr("timing file %1 not written: replacing the %2 of the list \"%3\", which the "
                "study's marker modification writes, was declined.")
          .arg(file, segmentCount(before.rows), list);
  }
  bool written = false;
  try {
    written = set.saveCondition(name);
  } catch (const char* text) {
    return QString::fromUtf8(text);
  }
  if (!written)
    return set.error.empty() ? tr("the timing file %1 could not be written.").arg(file)
                             : QString::fromStdString(set.error);
  if (replacing) {
    const QString held =
        before.rows == 1
            ? tr("timing file %1: the 1 segment of the list \"%2\" was").arg(file, list)
            : tr("timing file %1: the %2 segments of the list \"%3\" were")
                  .arg(file)
                  .arg(before.rows)
                  .arg(list);
    const QString by = now == 0 ? tr(" removed: the new list is empty")
                                : tr(" replaced by %1").arg(segmentCount(now));
    appendLog(
        {(held + by + tr("; the file's other lists are kept as they were.")).toHtmlEscaped()});
  }
  return {};
}

} // namespace QVornaDataProcessing
