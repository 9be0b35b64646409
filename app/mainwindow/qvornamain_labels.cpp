// Channel-label lists edited from the import dialog's channel menu: a clicked channel's label is
// added to or removed from the current analysis type's list or the optional channel list, and
// made or unmade the reference sensor of a listed label. Every change is saved at once; a change
// that cannot be saved is undone and reported.
#include "dialogs/qvornaimportsignalsdialog.h"
#include "document/qvornadoc.h"
#include "mainwindow/channellabellists.h"
#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"
#include "widgets/qvornaimportsignalstableview.h"

#include <QtCore/QDir>
#include <QtGui/QAction>

namespace QVornaMainWindow {

namespace {

// The optional channel list's entry when it has no channel (its default).
const QString kNoOptionalChannels = QStringLiteral("EMPTY");

// Shows an information box. The slots below call it only after saveChannelLabels has returned
// true, so it never announces a change that was undone.
void confirm(QWidget* parent, const QString& title, const QString& text) {
  QVornaUi::showMessage(parent, QMessageBox::Information, title, text);
}

} // namespace

// Expects the list to be changed already and before to hold its earlier content. On failure it
// puts that content back and returns false; anything else the caller changed, such as the optional
// channel count, the caller must restore itself. doc must not be null, which each slot checks
// first.
bool QVornaMain::saveChannelLabels(QStringList* list, const QStringList& before) {
  QVornaData::QVornaDef& definition = doc->studyDefinition;
  bool failed = false;
  QString why;
  // Writes the whole definition to the file it names, not just the one list, so the list has to be
  // a member of this definition for the change to reach the disk.
  definition.saveAll(&failed, definition.filePath, &why);
  if (!failed)
    return true;
  // Kept only in memory the change would look done and go with the next save of something else.
  *list = before;
  QVornaUi::showMessage(importSignalsDialog, QMessageBox::Warning, QVornaUi::kBoxTitle,
                        tr("The study definition file could not be written:\n\n%1\n\n%2The "
                           "channel labels stay as they were.")
                            .arg(QDir::toNativeSeparators(definition.filePath),
                                 why.isEmpty() ? QString() : why + QStringLiteral("\n\n")));
  return false;
}

void QVornaMain::OnAddToChannelLabels() {
  if (!doc || !importSignalsDialog)
    return;
  // Copied before the message boxes run, so the text shown at the end is the label this slot
  // started with.
  const QString label = importSignalsDialog->channelView->clickedLabel;
  const QString trimmed = label.trimmed();
  const int analysis = currentAnalysisType();
  // The list belongs to the study definition and is edited in place through the pointer. A null
  // pointer means there is no list to edit for this analysis type, and the slot ends silently.
  QStringList* list = channelLabelList(doc->studyDefinition, analysis);
  if (!list || list->contains(trimmed))
    return;
  const QStringList before = *list;
  // The analysis type decides whether the label goes in with or without its surrounding blanks;
  // the duplicate test above uses the trimmed form in both cases.
  list->append(addsTrimmedLabel(analysis) ? trimmed : label);
  if (!saveChannelLabels(list, before))
    return;
  confirm(importSignalsDialog, tr("Channel label import:"),
          tr(">>%1<< has been successfully added to %2 sensor labels.")
              .arg(label, channelLabelListName(analysis)));
  // The dialog keeps its own copy of the labels, which is refreshed only once the file has been
  // written.
  importSignalsDialog->channelLabels = *list;
}

void QVornaMain::OnRemoveFromChannelLabels() {
  if (!doc || !importSignalsDialog)
    return;
  const QString label = importSignalsDialog->channelView->clickedLabel;
  const int analysis = currentAnalysisType();
  QStringList* list = channelLabelList(doc->studyDefinition, analysis);
  if (!list)
    return;
  // The search is exact and case-sensitive, on the trimmed label. A label that is not listed gives
  // -1 and the slot ends with nothing saved.
  const qsizetype at = list->indexOf(label.trimmed());
  if (at < 0)
    return;
  const QStringList before = *list;
  list->removeAt(at); // a later duplicate stays
  if (!saveChannelLabels(list, before))
    return;
  confirm(importSignalsDialog, tr("Channel label removal:"),
          tr(">>%1<< has been successfully removed from %2 sensor labels.")
              .arg(label, channelLabelListName(analysis)));
}

void QVornaMain::OnAddToOptionalChannelLabels() {
  if (!doc || !importSignalsDialog)
    return;
  // A reference, not a copy: the list and its count must change in the definition that
  // saveChannelLabels writes.
  QVornaData::QVornaDef& definition = doc->studyDefinition;
  const QString label = importSignalsDialog->channelView->clickedLabel;
  const QString trimmed = label.trimmed();
  QStringList* list = &definition.OPTIONALCHANNELS_ChannelLabels;
  // The placeholder is refused as a channel name because a list holding it stands for no channels
  // at all.
  if (trimmed.isEmpty() || trimmed == kNoOptionalChannels || list->contains(trimmed))
    return;
  const QStringList before = *list;
  // Kept apart from the list because saveChannelLabels undoes the list alone.
  const int countBefore = definition.OPTIONALCHANNELS_NumberOfOptionalChannels;
  // The placeholder must go before the size is taken. With a list of just EMPTY and the label Cz,
  // the list is emptied, then holds Cz, and the count becomes 1; left in, EMPTY would be counted
  // as a second channel.
  list->removeAll(kNoOptionalChannels);
  list->append(trimmed);
  definition.OPTIONALCHANNELS_NumberOfOptionalChannels = static_cast<int>(list->size());
  if (!saveChannelLabels(list, before)) {
    // Without this a failed save would leave the old list beside the new count.
    definition.OPTIONALCHANNELS_NumberOfOptionalChannels = countBefore;
    return;
  }
  confirm(importSignalsDialog, tr("Channel label import:"),
          tr(">>%1<< has been successfully added to the optional channel list.").arg(label));
}

void QVornaMain::OnRemoveFromOptionalChannelLabels() {
  if (!doc || !importSignalsDialog)
    return;
  QVornaData::QVornaDef& definition = doc->studyDefinition;
  const QString label = importSignalsDialog->channelView->clickedLabel;
  const QString trimmed = label.trimmed();
  QStringList* list = &definition.OPTIONALCHANNELS_ChannelLabels;
  // The placeholder is treated as not found, so it cannot be removed as if it were a channel.
  const qsizetype at = trimmed == kNoOptionalChannels ? -1 : list->indexOf(trimmed);
  if (at < 0)
    return;
  const QStringList before = *list;
  const int countBefore = definition.OPTIONALCHANNELS_NumberOfOptionalChannels;
  list->removeAt(at);
  // Counted before the placeholder is put back: removing the only channel gives size 0 and count
  // 0, and the list then holds one entry, EMPTY. Counted afterwards, it would be 1.
  definition.OPTIONALCHANNELS_NumberOfOptionalChannels = static_cast<int>(list->size());
  // An empty list is written as the study files have it: the one placeholder, count 0.
  if (list->isEmpty())
    list->append(kNoOptionalChannels);
  if (!saveChannelLabels(list, before)) {
    // The list is already back to its earlier content here; the count follows so that both
    // describe the same channels.
    definition.OPTIONALCHANNELS_NumberOfOptionalChannels = countBefore;
    return;
  }
  confirm(importSignalsDialog, tr("Channel label removal:"),
          tr(">>%1<< has been successfully removed from the optional channel list.").arg(label));
}

void QVornaMain::OnAddAsReferenceTo() {
  // sender() is null when the slot is called directly and not through a signal, and the slot then
  // does nothing. The menu action carries both halves of the request: its text is the listed
  // label, its data the reference sensor.
  const auto* action = qobject_cast<const QAction*>(sender());
  if (!action || !doc || !importSignalsDialog)
    return;
  const QString entry = action->text();
  const QString reference = action->data().toString();
  // A label takes one reference at most; an entry that already has the marker must lose it through
  // OnRemoveAsReferenceFrom before another can be set.
  if (entry.contains(kReferenceMarker)) {
    QVornaUi::showMessage(importSignalsDialog, QMessageBox::Warning, QVornaUi::kBoxTitle,
                          tr("Error while trying to add a reference sensor:"),
                          tr("this sensor already includes a reference definition!"),
                          QMessageBox::Ok, QMessageBox::Ok);
    return;
  }
  QStringList* list = channelLabelList(doc->studyDefinition, currentAnalysisType());
  const QString trimmed = entry.trimmed();
  // One test covers both a missing list and a label that is no longer in it.
  const qsizetype at = list ? list->indexOf(trimmed) : -1;
  if (at < 0)
    return;
  // Copied before the entry is overwritten in place. For the entry Cz and the reference M1 the new
  // text is Cz, the marker and M1 joined without blanks, and the entry keeps its position in the
  // list.
  const QStringList before = *list;
  (*list)[at] = trimmed + kReferenceMarker + reference;
  if (!saveChannelLabels(list, before))
    return;
  confirm(importSignalsDialog, tr("Reference label addition:"),
          tr(">>%1<< has been successfully added as reference sensor of >>%2<<.")
              .arg(reference, trimmed));
  importSignalsDialog->channelLabels = *list;
}

// The counterpart of OnAddAsReferenceTo: the action's text is here the full entry with its marker
// and reference, and the list is searched for that whole text.
void QVornaMain::OnRemoveAsReferenceFrom() {
  const auto* action = qobject_cast<const QAction*>(sender());
  if (!action || !doc || !importSignalsDialog)
    return;
  const QString entry = action->text();
  const QString reference = action->data().toString();
  if (!entry.contains(kReferenceMarker)) {
    QVornaUi::showMessage(importSignalsDialog, QMessageBox::Warning, QVornaUi::kBoxTitle,
                          tr("Error while trying to remove a reference sensor:"),
                          tr("this sensor label does not include any reference definition!"),
                          QMessageBox::Ok, QMessageBox::Ok);
    return;
  }
  QStringList* list = channelLabelList(doc->studyDefinition, currentAnalysisType());
  const QString trimmed = entry.trimmed();
  const qsizetype at = list ? list->indexOf(trimmed) : -1;
  if (at < 0)
    return;
  // The edit is made on a copy, so the list is untouched until it is known that something was
  // removed.
  QString changed = trimmed;
  changed.remove(kReferenceMarker + reference);
  // Another sensor's reference: nothing was removed, so nothing is saved or confirmed.
  if (changed == trimmed)
    return;
  // Taken after the last early return, directly before the change it may have to undo.
  const QStringList before = *list;
  (*list)[at] = changed;
  if (!saveChannelLabels(list, before))
    return;
  confirm(importSignalsDialog, tr("Reference label removal:"),
          tr(">>%1<< has been successfully removed as reference sensor from >>%2<<.")
              .arg(reference, entry));
  importSignalsDialog->channelLabels = *list;
}

} // namespace QVornaMainWindow
