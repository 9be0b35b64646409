// "Clear set" and "Save data set": removing one data set from the average view and asking
// where a data set would be saved.
#include "vornamainwindowtest.h"

#include "data/dataset.h"
#include "dialogs/importsignalsselection.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesview.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvornadoc.h"
#include "shell/channelconfiglookup.h"
#include "shell/names.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include <gtest/gtest.h>

namespace {

using QVornaMainWindow::QVornaMain;

// The fixture adds three entries in the same order to the document's data sets, its import
// selections, the signal combo and the EEG view's name list, so one index means the same data set
// in all four. The tests compare with sets and selections, which still hold the original pointers
// after the document's own lists have shrunk.
class DataSets : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->setAnalysisType(QVorna::VIEWAVERAGE, false);
    for (const char* name : {"first", "second", "third"}) {
      auto* set = new vornaData::vornaDataSet;
      set->fileName = vornaIo::vornaString(QString::fromLatin1(name));
      sets << set;
      selections << new ImportSignalsSelection;
      window->doc->dataSets << set;
      window->doc->importSelections << selections.back();
      window->QVornaPropertiesWnd->activeSignalCombo->addItem(QLatin1String(name));
      window->eegView->dataSetNames << QLatin1String(name);
    }
  }
  std::unique_ptr<QVornaMain> window;
  QList<vornaData::vornaDataSet*> sets;
  QList<ImportSignalsSelection*> selections;
};

TEST_F(DataSets, ClearSetRemovesTheChosenSetAndItsSelectionAndRefreshesTheViews) {
  // Index 1 is the middle entry, so both neighbours must survive: 0 stays at 0 and 2 moves to 1.
  // Removing the first or the last entry by mistake would show in the lists below.
  window->QVornaPropertiesWnd->activeSignalCombo->setCurrentIndex(1);
  // Both flags are raised by hand, so finding them false afterwards shows that clearing lowered
  // them and not that they were never set.
  window->glViewer->mappingActive = true;
  window->eegView->fullRedraw = true;
  const int refreshes = window->eegView->refreshes;
  window->actionClearSet->trigger();
  EXPECT_EQ(window->doc->dataSets, (QList<vornaData::vornaDataSet*>{sets[0], sets[2]}));
  EXPECT_EQ(window->doc->importSelections,
            (QList<ImportSignalsSelection*>{selections[0], selections[2]}));
  // Moving the time point no longer updates a map.
  EXPECT_FALSE(window->glViewer->mappingActive);
  EXPECT_FALSE(window->eegView->fullRedraw);
  EXPECT_EQ(window->eegView->dataSetNames, (QStringList{"first", "third"}));
  EXPECT_EQ(window->QVornaPropertiesWnd->activeSignalCombo->count(), 2);
  EXPECT_EQ(window->QVornaPropertiesWnd->activeSignalCombo->itemText(1), QStringLiteral("third"));
  EXPECT_GT(window->eegView->refreshes, refreshes);
}

TEST_F(DataSets, ClearSetDoesNothingOutsideTheAverageViewOrWithoutAValidChoice) {
  const QList<vornaData::vornaDataSet*> before = window->doc->dataSets;
  // Each call breaks one condition at a time: first the raw view with the valid index 0, then the
  // average view with index -1, which is no choice at all.
  window->setAnalysisType(QVorna::VIEWRAW, false);
  window->QVornaPropertiesWnd->activeSignalCombo->setCurrentIndex(0);
  window->OnClearDataSet();
  EXPECT_EQ(window->doc->dataSets, before);
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  window->QVornaPropertiesWnd->activeSignalCombo->setCurrentIndex(-1);
  window->OnClearDataSet();
  EXPECT_EQ(window->doc->dataSets, before);
  EXPECT_EQ(window->doc->importSelections.size(), 3);
}

TEST_F(DataSets, SaveDataSetRemembersTheFolderAndSaysNothingWasSaved) {
  // The call with 2 stores the folder that the calls with 1 read back below.
  defPathSetting(2, QStringLiteral("/start/folder/"));
  QStringList folders;
  QString answer;
  // The responder captures folders and answer by reference, so changing answer between two saves
  // changes its next reply; an empty answer stands for a cancelled dialog.
  const auto previous = QVornaUi::setSaveFileResponder(
      [&](const QString& caption, const QString& folder, const QString& filter, QString* chosen) {
        EXPECT_EQ(caption, QStringLiteral("Please name file to save:"));
        EXPECT_TRUE(filter.endsWith(QStringLiteral("\nall files (*.*)")));
        EXPECT_TRUE(chosen && filter.startsWith(*chosen));
        folders << folder;
        return answer;
      });
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->setDataFormat(QVorna::BDF, false);
  window->OnSaveDataSet(); // cancelled: nothing changes, nothing is said
  EXPECT_EQ(defPathSetting(1, QString()), QStringLiteral("/start/folder/"));
  EXPECT_TRUE(boxes.texts.isEmpty());
  answer = QStringLiteral("/chosen/place/set.txt");
  window->OnSaveDataSet();
  // Only the folder part of "/chosen/place/set.txt" is kept, with its closing slash.
  EXPECT_EQ(defPathSetting(1, QString()), QStringLiteral("/chosen/place/"));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("The data set was not saved")));
  EXPECT_FALSE(QFile::exists(answer));
  // The DRIMS average files propose the data set's own name.
  window->setDataFormat(QVorna::VPD, false); // format 7
  window->navigator->currentDataSetIndex = 2;
  answer.clear();
  window->OnSaveDataSet();
  // The second save still proposes "/start/folder/" because the cancelled one left the folder
  // alone and the dialog asks before the new folder is stored. The third proposes "third", the
  // fileName of the set at index 2, and not "/chosen/place/".
  EXPECT_EQ(folders, (QStringList{"/start/folder/", "/start/folder/", "third"}));
  QVornaUi::setSaveFileResponder(previous);
}

} // namespace
