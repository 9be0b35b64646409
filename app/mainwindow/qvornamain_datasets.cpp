// "Clear set" removes one data set from the average view; "Save data set" asks where a data set
// would go and remembers the folder.
#include "data/dataset.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/importsignalsselection.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/channelconfiglookup.h"
#include "shell/conversions.h"
#include "shell/names.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include <QtCore/QMutexLocker>
#include <QtGui/QPen>
#include <algorithm>

namespace QVornaMainWindow {

namespace {

// Removes entry index of a display list when it has one.
template <typename List> void removeEntry(List& list, int index) {
  // The display lists are kept apart from the document's list and may be shorter. A list of two
  // entries asked to drop index 2 stays as it is, where removeAt needs an index inside the list.
  if (index >= 0 && index < list.size())
    list.removeAt(index);
}

} // namespace

// One index, taken from the properties box, names the same set in the document, the navigator, the
// EEG view and the box, so each of their lists has to lose that entry in this one call. The checks
// come first and leave everything unchanged when there is nothing to remove.
void QVornaMain::OnClearDataSet() {
  if (!doc || doc->dataSets.isEmpty())
    return;
  if (currentAnalysisType() != QVorna::VIEWAVERAGE)
    return;
  QComboBox* combo = QVornaPropertiesWnd ? QVornaPropertiesWnd->activeSignalCombo.data() : nullptr;
  // A missing box and a box with no current entry both give -1, which the range check below turns
  // away.
  const int index = combo ? combo->currentIndex() : -1;
  if (index < 0 || index >= doc->dataSets.size())
    return;
  if (glViewer)
    glViewer->mappingActive = false;
  if (eegView)
    eegView->fullRedraw = false;
  {
    // The lock covers just the two document lists. The block ends before the navigator and the
    // views are touched, so their redraws run without this slot holding the mutex.
    QMutexLocker lock(&doc->documentMutex);
    // The document owns its entries: what leaves the lists is deleted.
    delete doc->dataSets.takeAt(index);
    // Compared with its own length, as this list may have no entry for the set. The set list has
    // already shrunk by one here, so its size would be the wrong limit.
    if (index < doc->importSelections.size())
      delete doc->importSelections.takeAt(index);
  }
  // Everything that shows one entry per data set drops this one, then the views redraw.
  if (navigator) {
    // Pens are held by pointer, so the one taken out is deleted here; removeEntry for the other
    // lists does no more than drop the entry.
    if (index < navigator->dataSetPens.size())
      delete navigator->dataSetPens.takeAt(index);
    removeEntry(navigator->dataSetLineWidths, index);
    removeEntry(navigator->dataSetLineStyles, index);
    removeEntry(navigator->dataSetColors, index);
    removeEntry(navigator->dataSetColorNames, index);
    // The set list is already shorter here. With three sets and the last one current (2), removing
    // it leaves two, and 2 >= 2 moves the current index to 1. With no set left it becomes 0, not
    // -1, so a reader of this index still has to compare it with the number of sets.
    if (navigator->currentDataSetIndex >= doc->dataSets.size())
      navigator->currentDataSetIndex = std::max(0, static_cast<int>(doc->dataSets.size()) - 1);
    navigator->update();
  }
  if (eegView) {
    removeEntry(eegView->dataSetNames, index);
    eegView->refreshPixmap(nullptr, false);
  }
  // Removing the current entry can make the box signal a new current index. By now the document
  // and the navigator have dropped the set, so whoever listens finds the shortened lists.
  if (combo)
    combo->removeItem(index);
  // Asks for the dialog without building it: clearing a set must not create a dialog the user has
  // not opened.
  if (QVornaDialogs::QVornaCalculateDialog* dialog = calculateDialog.ifBuilt())
    dialog->showOpenedDataSets(true);
  refreshProperties();
  if (glViewer)
    glViewer->update();
  updateDataActions();
}

namespace {

// Both texts are stored untranslated and go through tr() when the dialog opens. The filters in
// list are separated by line breaks, and selected repeats the first of them word for word; keep
// the two alike when editing a row.
struct SaveFilter {
  const char* list;
  const char* selected;
};

// The row number is the data format's number, 0 to 8, and the last row, 9, serves the rest.
// Reordering rows therefore changes which format gets which filter. The context in each entry must
// stay the class's full name, or tr() in the class will not find the translation.
constexpr SaveFilter kSaveFilters[] = {
    {QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "Amp Wave files (*.awa*)\nall files (*.*)"),
     QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "Amp Wave files (*.awa*)")},
    {QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                       "Phase Wave files (*.pwa*)\nall files (*.*)"),
     QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "Phase Wave files (*.pwa*)")},
    {QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                       "EGIS raw files (*.raw* *.RAW*)\nall files (*.*)"),
     QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "EGIS raw files (*.raw* *.RAW*)")},
    {QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                       "EGIS taw files (*.taw* *.TAW*)\nall files (*.*)"),
     QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "EGIS taw files (*.taw* *.TAW*)")},
    {QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                       "EGIS average files (*.ave)\nall files (*.*)"),
     QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "EGIS average files (*.ave)")},
    {QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                       "EGIS grand average files (*.gave)\nall files (*.*)"),
     QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "EGIS grand average files (*.gave)")},
    {QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                       "EGIS session files (*.ses* *.E*)\nall files (*.*)"),
     QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "EGIS session files (*.ses* *.E*)")},
    {QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                       "DRIMS avg files (*.at* *.ar*)\nall files (*.*)"),
     QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "DRIMS avg files (*.at* *.ar*)")},
    {QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain",
                       "DRIMS approx files (*.app*)\nall files (*.*)"),
     QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "DRIMS approx files (*.app*)")},
    {QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "Ascii (*.txt)\nall files (*.*)"),
     QT_TRANSLATE_NOOP("QVornaMainWindow::QVornaMain", "Ascii (*.txt)")},
};
// Position of the DRIMS average row in the table above, counted from 0; it has to move with that
// row.
constexpr int kDrimsAverageFilter = 7;

} // namespace

void QVornaMain::OnSaveDataSet() {
  const int format = currentDataFormat();
  const int index = navigator ? navigator->currentDataSetIndex : 0;
  const QString folder = defPathSetting(1, QString());
  // Format 4 takes row 4, while -1 (no format) or 12 takes row 9, so the table is never read
  // outside its ends.
  const int number = format >= 0 && format <= 8 ? format : 9;
  const SaveFilter& filter = kSaveFilters[number];
  QString start = folder;
  // This format proposes the current set's own file name instead of the folder. The index is
  // checked because the navigator's current index is 0 even when no set is open.
  if (number == kDrimsAverageFilter && doc && index >= 0 && index < doc->dataSets.size() &&
      doc->dataSets[index])
    start = doc->dataSets[index]->fileName.toQString();
  QString selected = tr(filter.selected);
  const QString name = QVornaUi::chooseSaveFile(this, tr("Please name file to save:"), start,
                                                tr(filter.list), &selected);
  // A cancelled dialog ends here, before the folder is stored, so the remembered folder stays as
  // it was.
  if (name.isEmpty())
    return;
  QString path = name;
  QString chosenFolder;
  splitFilePath(chosenFolder, path);
  defPathSetting(2, chosenFolder);
  // Writing data sets to files is not part of this program: say so rather than end silently.
  QVornaUi::showMessage(this, QMessageBox::Information,
                        triggeringActionText(actionSaveDataSet->iconText()),
                        tr("The data set was not saved:\nthis program cannot write data sets to "
                           "files."),
                        QMessageBox::Ok);
}

} // namespace QVornaMainWindow
