// The batch options dialog and the reduce-and-decimate dialog on their own: what the batch
// options hand to the analysis thread, and how the raw tools list a sample recording's channels,
// divide their rates and pick channels from a selection list.
#include "dialogs/qvornabatchoptionsdialog.h"
#include "dialogs/qvornarawtoolsdialog.h"
#include "docks/qvornabatchmanager.h"
#include "edffixture.h"
#include "parameterdialogtest.h"
#include "shell/userdialogs.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornarawtoolschannels.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QImage>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>

namespace {

using QVornaDialogs::QVornaBatchOptionsDialog;
using QVornaDialogs::QVornaRawToolsDialog;
using vornaTest::click;
using vornaTest::Ending;

// --- Batch options ---------------------------------------------------------------------------

class BatchOptionsDialog : public ::testing::Test {
protected:
  // The dialog writes its answers into the thread it is handed here, so `thread` must be declared
  // before `dialog`: members are built in declaration order and destroyed in reverse.
  BatchOptionsDialog() : dialog(&thread) {}
  // One batch start: execForBatch while `script` answers the dialog.
  bool start(const std::function<void(QVornaBatchOptionsDialog&)>& script) {
    // execForBatch blocks until the dialog is closed, so the answerer has to be in place first.
    // The script gets the fixture's own dialog, already typed, instead of the plain widget passed
    // in.
    vornaTest::ModalAnswerer answerer(dialog.objectName(), [&](QWidget&) { script(dialog); });
    const bool accepted = dialog.execForBatch();
    EXPECT_EQ(answerer.answered, 1);
    return accepted;
  }
  QApplication& app = vornaTest::application(); // before any widget
  QVornaDataProcessing::QVornaAnalysisThread thread;
  QVornaBatchOptionsDialog dialog;
};

TEST_F(BatchOptionsDialog, UntouchedOkLoadsAndOverwrites) {
  // Both options start at the opposite of the expected 1, so the test passes only if OK really
  // writes them.
  thread.batchOptions = {0, 0};
  EXPECT_TRUE(start([](QVornaBatchOptionsDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("VORNA (Qt version) - Batch processing"));
    // The two radios state the negative choice. Unchecked, they mean load the edited data and
    // overwrite, which is why both options end as 1.
    EXPECT_FALSE(d.BATCH_ignoreEditRawDataRadio->isChecked());
    EXPECT_FALSE(d.BATCH_doNotOverwriteCalculatedDataRadio->isChecked());
    click(d.buttonOk);
  }));
  EXPECT_EQ(thread.batchOptions.loadEditedRawData, 1);
  EXPECT_EQ(thread.batchOptions.overwriteResults, 1);
}

TEST_F(BatchOptionsDialog, EveryWayOutButOkKeepsTheThreadsOptions) {
  for (Ending how : {Ending::Cancel, Ending::Escape, Ending::Close}) {
    SCOPED_TRACE(static_cast<int>(how));
    thread.batchOptions = {0, 1};
    EXPECT_FALSE(start([how](QVornaBatchOptionsDialog& d) {
      click(d.BATCH_ignoreEditRawDataRadio);
      if (how == Ending::Cancel)
        click(d.buttonCancel);
      else if (how == Ending::Escape)
        QTest::keyClick(&d, Qt::Key_Escape);
      else
        d.close();
    }));
    EXPECT_EQ(thread.batchOptions.loadEditedRawData, 0);
    EXPECT_EQ(thread.batchOptions.overwriteResults, 1);
  }
}

TEST_F(BatchOptionsDialog, TheNextStartShowsTheLastAnswers) {
  EXPECT_TRUE(start([](QVornaBatchOptionsDialog& d) {
    click(d.BATCH_ignoreEditRawDataRadio);
    click(d.BATCH_doNotOverwriteCalculatedDataRadio);
    click(d.buttonOk);
  }));
  EXPECT_EQ(thread.batchOptions.loadEditedRawData, 0);
  EXPECT_EQ(thread.batchOptions.overwriteResults, 0);
  // This start clicks no radio before reading them, so the checked state can only come from the
  // first start: the dialog is the same object and execForBatch does not reset it.
  EXPECT_TRUE(start([](QVornaBatchOptionsDialog& d) {
    EXPECT_TRUE(d.BATCH_ignoreEditRawDataRadio->isChecked());
    EXPECT_TRUE(d.BATCH_doNotOverwriteCalculatedDataRadio->isChecked());
    click(d.buttonOk);
  }));
}

// --- Raw tools -------------------------------------------------------------------------------

// A BDF recording of one record of `duration` seconds, every channel at `samples` per record.
QString bdf(const std::string& name, const std::vector<std::string>& labels, int samples,
            const char* duration = "1") {
  // The file has one data record, so the sampling rate is samples divided by duration: 1000
  // samples in "3" seconds give 333.333 Hz.
  edfFixture::File file;
  file.duration = duration;
  for (const std::string& label : labels) {
    edfFixture::Signal s;
    s.label = label;
    s.samplesPerRecord = samples;
    s.digital.assign(static_cast<std::size_t>(samples), 0);
    file.signals.push_back(s);
  }
  const auto path = vornaTest::scratchFile("rawtools", name);
  vornaTest::writeBytes(path, edfFixture::image(file));
  return QString::fromStdString(path.string());
}

// Numbering starts at 1, so 64 gives E1 to E64; a count of zero or less gives an empty list.
std::vector<std::string> channelNames(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i)
    names.push_back(QStringLiteral("E%1").arg(i).toStdString());
  return names;
}

class RawToolsDialog : public ::testing::Test {
protected:
  // The dialog borrows the batch manager by address; `batch` is declared before it and so outlives
  // it.
  RawToolsDialog() { dialog.links.batchManager = &batch; }
  // One opening: exec while `script` answers the dialog (it must end it).
  void open(const std::function<void(QVornaRawToolsDialog&)>& script) {
    vornaTest::ModalAnswerer answerer(dialog.objectName(), [&](QWidget&) { script(dialog); });
    dialog.exec();
    EXPECT_EQ(answerer.answered, 1);
  }
  // "-" marks a cell the model holds no item for, which an empty text could not tell apart from an
  // item without text.
  QStringList column(int c) const {
    QStringList cells;
    for (int row = 0; row < dialog.channelModel->rowCount(); ++row) {
      const QStandardItem* item = dialog.channelModel->item(row, c);
      cells.append(item ? item->text() : QStringLiteral("-"));
    }
    return cells;
  }
  QStringList checkedRows() const { return dialog.checkedChannels(); }
  QApplication& app = vornaTest::application(); // before any widget
  QVornaDockWidgets::QVornaBatchManager batch;
  QVornaRawToolsDialog dialog;
};

TEST_F(RawToolsDialog, AnEmptyBatchShowsOneEmptyRowThatNothingChanges) {
  open([](QVornaRawToolsDialog& d) {
    EXPECT_TRUE(d.sampleFilePathEdit->text().isEmpty());
    // The lone row has no items in columns 0 and 2, so changing the divider and selecting or
    // deselecting all must cope with null items.
    d.globalSampleRateDividerCombo->setCurrentIndex(3);
    d.OnSelectAllChannels();
    d.OnDeselectAllChannels();
    d.reject();
  });
  EXPECT_EQ(dialog.parent(), nullptr);
  EXPECT_EQ(dialog.channelModel->rowCount(), 1);
  EXPECT_EQ(column(0), QStringList{QStringLiteral("-")});
  EXPECT_EQ(column(2), QStringList{QStringLiteral("-")});
  EXPECT_EQ(dialog.channelModel->headerData(2, Qt::Horizontal).toString(),
            QStringLiteral("sample rate"));
}

TEST_F(RawToolsDialog, OnlyALowerCaseBdfIsListedAndRawFilesOnlyShowTheirPath) {
  // The bytes come from the same helper as the recordings that do get listed, so only the
  // upper-case ending in the name can keep this one out of the table.
  const QString upper = bdf("x.BDF", {"Fp1", "Fp2"}, 8);
  batch.batchList = {upper};
  open([](QVornaRawToolsDialog& d) { d.reject(); });
  EXPECT_TRUE(dialog.sampleFilePathEdit->text().isEmpty());
  EXPECT_EQ(dialog.channelModel->rowCount(), 1);
  const QString raw = QStringLiteral("/nowhere/x.RAW");
  // The raw file comes first and its path is the one shown, so the first entry of the batch is the
  // sample; the BDF behind it does not take its place.
  batch.batchList = {raw, upper};
  open([](QVornaRawToolsDialog& d) { d.reject(); });
  EXPECT_EQ(dialog.sampleFilePathEdit->text(), raw);
  EXPECT_EQ(dialog.channelModel->rowCount(), 1);
}

TEST_F(RawToolsDialog, SixtyFourChannelsAreListedCheckedWithTheirRateDivided) {
  const QString path = bdf("s64.bdf", channelNames(64), 2048);
  batch.batchList = {path};
  open([](QVornaRawToolsDialog& d) {
    d.globalSampleRateDividerCombo->setCurrentIndex(2); // "4"
    d.reject();
  });
  EXPECT_EQ(dialog.sampleFilePathEdit->text(), path);
  ASSERT_EQ(dialog.channelModel->rowCount(), 64);
  EXPECT_EQ(dialog.channelModel->headerData(63, Qt::Vertical).toString(), QStringLiteral("64"));
  EXPECT_EQ(checkedRows().size(), 64);
  EXPECT_EQ(column(1).front(), QStringLiteral("E1"));
  // 2048 samples in a record of 1 second are 2048 Hz, and 2048 / 4 = 512 is written in each of the
  // 64 rows.
  EXPECT_EQ(column(2), QStringList(64, QStringLiteral("2048 / 4 = 512")));
  // Reopened with "4" still chosen: the list is read again and divided by 1.
  open([](QVornaRawToolsDialog& d) {
    EXPECT_EQ(d.globalSampleRateDividerCombo->currentText(), QStringLiteral("4"));
    d.reject();
  });
  EXPECT_EQ(column(2), QStringList(64, QStringLiteral("2048 / 1 = 2048")));
}

TEST_F(RawToolsDialog, RatesAreWrittenWithSixSignificantDigits) {
  // Expected texts from Python's "%g / %d = %g".
  const struct Case {
    int samples;
    const char* duration;
    int index;
    const char* text;
  } cases[] = {{1000, "1", 5, "1000 / 32 = 31.25"},
               {1000, "1", 4, "1000 / 16 = 62.5"},
               {1, "1", 5, "1 / 32 = 0.03125"},
               {1000, "3", 1, "333.333 / 2 = 166.667"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    batch.batchList = {bdf("rate.bdf", {"EDA", "EKG"}, c.samples, c.duration)};
    open([&c](QVornaRawToolsDialog& d) {
      // setCurrentIndex emits no change signal when the index stays the same, and the box keeps
      // its choice between openings while the list goes back to a division by 1. Passing through 0
      // makes c.index a real change whatever the case before it chose.
      d.globalSampleRateDividerCombo->setCurrentIndex(0);
      d.globalSampleRateDividerCombo->setCurrentIndex(c.index);
      d.reject();
    });
    EXPECT_EQ(column(2), QStringList(2, QString::fromLatin1(c.text)));
  }
}

TEST_F(RawToolsDialog, ASelectionListChecksExactlyItsNames) {
  // "fp1" differs from the listed "Fp1" only in case and must stay unchecked; Pz is not in the
  // list at all.
  batch.batchList = {bdf("sel.bdf", {"Fp1", "fp1", "Fp2", "Cz", "Pz"}, 4)};
  const auto list = vornaTest::scratchFile("rawtools", "selection.txt");
  // Names are split at blanks and line breaks, and the indented Cz is still found. Oz has no
  // channel in the recording and is passed over without effect on the rest.
  vornaTest::writeBytes(list, "Fp1 Fp2\n  Cz\nOz\n");
  const QString listPath = QString::fromStdString(list.string());
  QStringList captions;
  QString answer = listPath;
  // The responder answers in place of the file dialog and captures locals by reference, so the
  // previous one must be put back before this test returns. `answer` is read at each call, which
  // lets the test change the reply later.
  const auto previous = QVornaUi::setFileResponder(
      [&](const QString& caption, const QString&, const QString& filter) {
        captions << caption << filter;
        return answer;
      });
  open([](QVornaRawToolsDialog& d) {
    click(d.loadSelectionListButton);
    d.reject();
  });
  // Each request appends a caption and a filter, so two entries also show that one click asked
  // only once.
  EXPECT_EQ(captions, (QStringList{QStringLiteral("Select a text file to read selection from:"),
                                   QStringLiteral("text files (*.txt)\nall files (*.*)")}));
  EXPECT_EQ(checkedRows(),
            (QStringList{QStringLiteral("Fp1"), QStringLiteral("Fp2"), QStringLiteral("Cz")}));
  // A cancelled file dialog is an empty list: every channel ends unchecked.
  answer.clear();
  dialog.OnLoadSelectionListButton();
  EXPECT_TRUE(checkedRows().isEmpty());
  dialog.OnSelectAllChannels();
  EXPECT_EQ(checkedRows().size(), 5);
  QVornaUi::setFileResponder(previous);
}

TEST_F(RawToolsDialog, TheBrowseButtonListsTheChosenRecording) {
  const QString chosen = bdf("chosen.bdf", {"A1", "A2", "A3"}, 256);
  const auto previous = QVornaUi::setFileResponder(
      [&](const QString&, const QString&, const QString&) { return chosen; });
  // No batch file is listed here. The divider is chosen before the recording, and browsing keeps
  // it: 256 / 2 = 128, unlike an opening, which starts the rates at a division by 1.
  open([](QVornaRawToolsDialog& d) {
    d.globalSampleRateDividerCombo->setCurrentIndex(1);
    click(d.sampleFilePathBrowseButton);
    d.reject();
  });
  QVornaUi::setFileResponder(previous);
  EXPECT_EQ(dialog.sampleFilePathEdit->text(), chosen);
  EXPECT_EQ(column(1),
            (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")}));
  EXPECT_EQ(column(2), QStringList(3, QStringLiteral("256 / 2 = 128")));
}

TEST_F(RawToolsDialog, NoCellOfTheTableOpensAnEditor) {
  // 1 Hz: the rate cell's user value reads as the delegate's check-box code.
  batch.batchList = {bdf("slow.bdf", {"Temp"}, 1)};
  open([](QVornaRawToolsDialog& d) {
    QTableView* table = d.rawToolsChannelListTable;
    for (int c = 0; c < 3; ++c) {
      const QModelIndex index = d.channelModel->index(0, c);
      table->setCurrentIndex(index);
      table->edit(index);
      // While a cell is being edited, indexWidget returns its editor, so null means edit() opened
      // none.
      EXPECT_EQ(table->indexWidget(index), nullptr) << c;
      EXPECT_FALSE(table->findChild<QCheckBox*>()) << c;
      EXPECT_FALSE(QVornaWidgets::QVornaRawToolsChannelsDelegate::isCheckCell(index)) << c;
    }
    d.reject();
  });
  EXPECT_EQ(column(2), QStringList{QStringLiteral("1 / 1 = 1")});
  EXPECT_EQ(checkedRows(), QStringList{QStringLiteral("Temp")});
}

// A sample recording whose header cannot be read is refused in the program's box (answered by a
// test, never a modal box of its own), titled with the road that chose it: the batch's first file
// as the dialog opens, or the file browsed for.
TEST_F(RawToolsDialog, AnUnreadableSampleIsRefusedInABoxTitledWithItsRoad) {
  const auto path = vornaTest::scratchFile("rawtools", "broken.bdf");
  vornaTest::writeBytes(path, "not a header");
  const QString broken = QString::fromStdString(path.string());
  batch.batchList = {broken};
  // The first refusal comes while the dialog opens, before the script runs, so the answers must be
  // ready before open.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  open([&](QVornaRawToolsDialog& d) {
    const auto files = QVornaUi::setFileResponder(
        [&](const QString&, const QString&, const QString&) { return broken; });
    d.OnBrowseSampleFile();
    QVornaUi::setFileResponder(files);
    d.reject();
  });
  // The titles are in the order the boxes came: first the opening with the batch file, then the
  // browse.
  EXPECT_EQ(boxes.titles, QStringList({QStringLiteral("Reduce & Decimate"),
                                       QStringLiteral("Select a sample recording")}));
  ASSERT_EQ(boxes.texts.size(), 2);
  EXPECT_EQ(boxes.texts[0], boxes.texts[1]);
  EXPECT_FALSE(boxes.texts[0].isEmpty());
}

// The dialog as a user sees it with a 64-channel sample recording.
TEST_F(RawToolsDialog, Screenshot) {
  batch.batchList = {bdf("shot.bdf", channelNames(64), 2048)};
  QImage picture;
  open([&picture](QVornaRawToolsDialog& d) {
    d.globalSampleRateDividerCombo->setCurrentIndex(2);
    // The picture is taken before reject, while the dialog is still open with its rows filled and
    // divided.
    picture = d.grab().toImage();
    d.reject();
  });
  // QImage::save does not create missing folders, so the path is made first.
  QDir().mkpath(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots"));
  ASSERT_TRUE(
      picture.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots/raw_tools.png")));
  EXPECT_GT(picture.width(), 400);
}

} // namespace
