// The one question a batch asks at its start when its automatic artefact editing would replace
// editing records the user set by hand, and what became of them in its summary.
#include "dialogs/editaem/aemfiles.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace QVornaMainWindow {

namespace {

using HandSet = AnalysisJobQueue::HandSetEditing;

// Whether the runs of a batch reach the automatic editing: it is not prompted for (the dialog's
// OK asks itself), not skipped for an existing record, and the batch goes on to that stage.
bool batchEditsAutomatically(int type, const QVornaData::QVornaDef& def) {
  if (type != QVorna::ERPERF || def.ERPERF_ThresholdPromptForSettingsStatus ||
      def.ERPERF_GeneralSkipStepIfFileExistsStatus)
    return false;
  return !def.ERPERF_GeneralContinueWithNextFileAfterStatus ||
         def.ERPERF_GeneralContinueWithNextFileAfterVal >= 5;
}

// The records set by hand that runs of `recording` made: every file made from a recording
// stands beside it, named after it without its suffix and followed by "." or "_".
QStringList handSetRecordsOf(const QString& recording) {
  const QFileInfo info(recording);
  const QString name = info.fileName();
  const QString stem =
      name.contains(QLatin1Char('.')) ? name.left(name.lastIndexOf(QLatin1Char('.'))) : name;
  // What the mark adds to the record's name.
  const QString mark = QVornaDialogs::EditAem::handSetMarkPath(QStringLiteral("x")).mid(1);
  QStringList found;
  const QDir folder = info.absoluteDir();
  for (const QString& file :
       folder.entryList({stem + QStringLiteral("*.WE") + mark}, QDir::Files, QDir::Name)) {
    const QChar next = file.at(stem.size());
    if (next != QLatin1Char('.') && next != QLatin1Char('_'))
      continue;
    const QString record = folder.filePath(file.chopped(mark.size()));
    if (QFileInfo(record).isFile())
      found << record;
  }
  return found;
}

} // namespace

bool QVornaMain::askAboutHandSetEditing(int type) {
  {
    QMutexLocker lock(&analysisJobs.mutex);
    analysisJobs.handSetEditing = HandSet::Replace;
    analysisJobs.handSetRecords.clear();
  }
  if (!batchEditsAutomatically(type, doc->studyDefinition))
    return true;
  QStringList records;
  for (const QString& recording : batchFiles)
    for (const QString& record : handSetRecordsOf(recording))
      if (!records.contains(record))
        records << record;
  if (records.isEmpty())
    return true;
  constexpr int kListed = 10;
  QStringList listed;
  for (qsizetype i = 0; i < records.size() && i < kListed; ++i)
    listed << QDir::toNativeSeparators(records.at(i));
  if (records.size() > kListed)
    listed << tr("... and %1 more").arg(records.size() - kListed);
  const QString text =
      (records.size() == 1
           ? tr("An editing record set by hand in the artefact editing dialog stands beside a "
                "recording of this batch:")
           : tr("%1 editing records set by hand in the artefact editing dialog stand beside "
                "recordings of this batch:")
                 .arg(records.size())) +
      QStringLiteral("\n") + listed.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
      tr("The batch's automatic artefact editing would replace them.");
  const QString details =
      tr("Replace: the batch's editing takes their place.\nKeep: their recordings are averaged "
         "with the records set by hand; their editing is not run again.\nKeep a copy: each is "
         "copied beside itself under a new name, which the batch's summary names, and then "
         "replaced.\nCancel: the batch does not start.");
  const QMessageBox::StandardButton answer = QVornaUi::askWithButtons(
      this, QMessageBox::Question, actionRunBatchProcessing->iconText(), text, details,
      {{QMessageBox::Yes, tr("Replace")},
       {QMessageBox::No, tr("Keep")},
       {QMessageBox::Save, tr("Keep a copy")},
       {QMessageBox::Cancel, tr("Cancel")}},
      QMessageBox::Save);
  HandSet choice = HandSet::KeepCopy;
  if (answer == QMessageBox::Yes)
    choice = HandSet::Replace;
  else if (answer == QMessageBox::No)
    choice = HandSet::Keep;
  else if (answer != QMessageBox::Save)
    return false;
  QMutexLocker lock(&analysisJobs.mutex);
  analysisJobs.handSetEditing = choice;
  return true;
}

void QVornaMain::addHandSetRecordsToSummary(QVornaBatch::Summary& summary) {
  std::vector<AnalysisJobQueue::HandSetRecord> records;
  {
    QMutexLocker lock(&analysisJobs.mutex);
    records.swap(analysisJobs.handSetRecords);
  }
  QStringList replaced, kept, copies;
  for (const AnalysisJobQueue::HandSetRecord& r : records) {
    if (r.fate == HandSet::Replace)
      replaced << QDir::toNativeSeparators(r.record);
    else if (r.fate == HandSet::Keep)
      kept << QDir::toNativeSeparators(r.record);
    else
      copies << tr("%1 (kept as %2)")
                    .arg(QDir::toNativeSeparators(r.record), QDir::toNativeSeparators(r.copy));
  }
  const auto add = [&summary](const QString& head, const QStringList& lines) {
    if (lines.isEmpty())
      return;
    summary.logLines << head << lines;
    summary.boxText += QStringLiteral("\n\n") + head + QLatin1Char('\n') + lines.join('\n');
  };
  add(tr("Editing records set by hand, replaced:"), replaced);
  add(tr("Editing records set by hand, kept (their recordings averaged with them):"), kept);
  add(tr("Editing records set by hand, kept as copies:"), copies);
}

} // namespace QVornaMainWindow
