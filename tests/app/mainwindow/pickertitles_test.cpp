// Every file, folder, colour and font picker carries the name of the action or control that opened
// it in its title bar: the buttons and actions of the window, its docks and the study dialog,
// each pressed once with a recorder answering (and cancelling) the picker.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornafrequencymanager.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornatexteditor.h"
#include "shell/userdialogs.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include <functional>
#include <stdexcept>

namespace {

// Answers every picker with a cancel while it lives and records the title each was opened with.
struct PickerRecorder {
  // Installs six responders, one for each kind of picker and one for message boxes, and keeps what
  // each setter hands back so that the destructor can put it in place again. The lambdas hold this
  // object's address, so the recorder must stay where it was built for as long as they are
  // installed.
  PickerRecorder() {
    previousFile =
        QVornaUi::setFileResponder([this](const QString& caption, const QString&, const QString&) {
          // All picker kinds append to the same list, so it holds the titles in the order the
          // pickers opened. The null string returned is how a Qt file dialog reports a cancel.
          titles << caption;
          return QString();
        });
    previousFiles =
        QVornaUi::setFilesResponder([this](const QString& caption, const QString&, const QString&) {
          titles << caption;
          return QStringList();
        });
    previousSave = QVornaUi::setSaveFileResponder(
        [this](const QString& caption, const QString&, const QString&, QString*) {
          // The last argument, a pointer, is left unnamed and unread, so a caller may pass nullptr
          // for it.
          titles << caption;
          return QString();
        });
    previousColour = QVornaUi::setColorResponder([this](const QColor&, const QString& title) {
      titles << title;
      // A default QColor is invalid, which is what a cancelled colour dialog gives; black would
      // count as a choice.
      return QColor();
    });
    previousFont = QVornaUi::setFontResponder([this](const QFont&, const QString& title) {
      titles << title;
      // The empty optional means that no font was chosen; a plain QFont() would be a usable font
      // and could not say so.
      return std::optional<QFont>();
    });
    // A box in the way (a disabled road explained) would hide a picker that never opened.
    previousBox = QVornaUi::setResponder([this](QMessageBox::Icon, const QString&,
                                                const QString& text, QMessageBox::StandardButtons) {
      // The text is kept so that the test can fail on it, and Cancel is answered at once so that
      // nothing waits for a click.
      boxes << text;
      return QMessageBox::Cancel;
    });
  }
  // Without this the installed lambdas would outlive the recorder and write into a destroyed list
  // at the next picker or box.
  ~PickerRecorder() {
    QVornaUi::setFileResponder(previousFile);
    QVornaUi::setFilesResponder(previousFiles);
    QVornaUi::setSaveFileResponder(previousSave);
    QVornaUi::setColorResponder(previousColour);
    QVornaUi::setFontResponder(previousFont);
    QVornaUi::setResponder(previousBox);
  }
  // A copy's destructor would restore the earlier responders while the first recorder is still in
  // use, and the lambdas would still write to the original's lists.
  PickerRecorder(const PickerRecorder&) = delete;
  PickerRecorder& operator=(const PickerRecorder&) = delete;
  QStringList titles;
  QStringList boxes;

private:
  QVornaUi::FileResponder previousFile;
  QVornaUi::FilesResponder previousFiles;
  QVornaUi::SaveFileResponder previousSave;
  QVornaUi::ColorResponder previousColour;
  QVornaUi::FontResponder previousFont;
  QVornaUi::Responder previousBox;
};

using Window = QVornaMainWindow::QVornaMain;

// A span dock whose table holds one window with its colour, as a window cut or read gives it;
// its Color cell is clicked.
void clickFirstColourCell(QVornaDockWidgets::QVornaSpanManager& dock) {
  // Colours are kept beside the table, not in it: clearing colorVec and appending one brush makes
  // index 0 belong to row 0. The table owns the new item and deletes the one it replaces. Emitting
  // cellClicked directly needs neither a visible dock nor a mouse position.
  QTableWidget& table = *dock.form.table;
  table.setRowCount(1);
  table.setItem(0, 2, new QTableWidgetItem(QString()));
  dock.colorVec->clear();
  dock.colorVec->append(QBrush(Qt::green));
  Q_EMIT table.cellClicked(0, 2);
}

// One way to open a picker: the name labels a failure, press opens it, and title is the exact text
// expected.
struct PickerRoad {
  const char* name;
  // Must return only after the picker was answered, because the test reads the recorder straight
  // afterwards.
  std::function<void(Window&)> press;
  const char* title;
};

// Dereferences without a check; the test asserts that the dialog exists before it presses any
// road.
QVornaDialogs::QVornaConfigureStudyDialog& studyDialog(Window& w) {
  return *w.configureStudyDialog;
}

// The table is built before any window exists, so each lambda takes the window as an argument and
// captures nothing. The roads run in this order on one window, so what an earlier road changes is
// still there for later ones.
const PickerRoad kPickerRoads[] = {
    {"study dialog: axes background",
     [](Window& w) { studyDialog(w).axesBackGroundColorButton->click(); },
     "Choose the axes background colour"},
    {"study dialog: baseline", [](Window& w) { studyDialog(w).axesBaselineColorButton->click(); },
     "Choose the baseline colour"},
    {"study dialog: frame", [](Window& w) { studyDialog(w).axesFrameLinerColorButton->click(); },
     "Choose the frame colour"},
    {"study dialog: zero line", [](Window& w) { studyDialog(w).axesAxesLineColorButton->click(); },
     "Choose the zero line colour"},
    {"study dialog: tick", [](Window& w) { studyDialog(w).axesTickColorButton->click(); },
     "Choose the tick colour"},
    {"study dialog: trigger line",
     [](Window& w) { studyDialog(w).axesTriggerLinerColorButton->click(); },
     "Choose the trigger line colour"},
    {"study dialog: cursor line",
     [](Window& w) { studyDialog(w).axesCursorLinerColorButton->click(); },
     "Choose the cursor line colour"},
    {"study dialog: grid", [](Window& w) { studyDialog(w).axesGridLineColorButton->click(); },
     "Choose the grid colour"},
    {"study dialog: axis title colour",
     [](Window& w) { studyDialog(w).axesTitleFontColorButton->click(); },
     "Choose the axis title colour"},
    {"study dialog: tick caption colour",
     [](Window& w) { studyDialog(w).axesTickCaptionFontColorButton->click(); },
     "Choose the tick caption colour"},
    {"study dialog: axis title font",
     [](Window& w) { studyDialog(w).axesTitleFontComboBox->click(); },
     "Choose the axis title font"},
    {"study dialog: tick caption font",
     [](Window& w) { studyDialog(w).tickcaptionFontComboBox->click(); },
     "Choose the tick caption font"},
    {"study dialog: latency font", [](Window& w) { studyDialog(w).latencyFontButton->click(); },
     "Choose the latency font"},
    {"study dialog: latency colour",
     [](Window& w) { studyDialog(w).latencyFontColorButton->click(); },
     "Choose the latency colour"},
    {"study dialog: colorbar captions font",
     [](Window& w) { studyDialog(w).colorbarCaptionsFontButton->click(); },
     "Choose the colorbar captions font"},
    {"study dialog: colorbar captions colour",
     [](Window& w) { studyDialog(w).colorbarCaptionsFontColorButton->click(); },
     "Choose the colorbar captions colour"},
    {"study dialog: sensor colour",
     [](Window& w) { studyDialog(w).actionSelectSensorColor->trigger(); }, "Sensor color"},
    {"study dialog: cover colour",
     [](Window& w) { studyDialog(w).actionSelectCoverColor->trigger(); }, "Cover color"},
    {"sensor groups: a group's Color cell",
     [](Window& w) {
       // In this table a group is a column: with one column set, cell (1, 0) is the first group's
       // Color cell, where the span docks have theirs at (0, 2).
       QTableWidget* table = w.QVornaChanGroup->ui.channelGroupTable;
       table->setColumnCount(1);
       w.QVornaChanGroup->ui.actionColorMap3->trigger();
       Q_EMIT table->cellClicked(1, 0);
     },
     "Choose the sensor group colour"},
    {"interval manager: a window's Color cell",
     [](Window& w) { clickFirstColourCell(*w.QVornaIntervalMan); }, "Choose the interval colour"},
    {"frequency ranges: a range's Color cell",
     [](Window& w) { clickFirstColourCell(*w.QVFrequencyEditor); }, "Choose the range colour"},
    {"text editor: Open", [](Window& w) { w.textEditor->openAct->trigger(); }, "Text editor: Open"},
    {"text editor: Save as", [](Window& w) { w.textEditor->saveAsAct->trigger(); },
     "Text editor: Save as"},
    {"Open VORNA workspace", [](Window& w) { w.OpenVorna(); }, "Select qvorna workspace:"},
};

// Whole lists are compared, so a road passes only when exactly one picker opened with exactly this
// title. With no picker the list is empty, and with two it has two entries; both fail.
TEST(PickerTitles, EveryPickerIsTitledWithTheControlThatOpenedIt) {
  const auto window = vornaTest::mainWindow();
  ASSERT_TRUE(window->configureStudyDialog);
  ASSERT_TRUE(window->textEditor);
  for (const PickerRoad& road : kPickerRoads) {
    SCOPED_TRACE(road.name);
    // Built anew for each road, before the press, so no title carries over from the road before.
    PickerRecorder recorder;
    road.press(*window);
    EXPECT_EQ(recorder.titles, QStringList{QString::fromLatin1(road.title)});
    EXPECT_EQ(recorder.boxes, QStringList());
  }
}

#if defined(VORNA_CHECKED) && VORNA_CHECKED
// A caller that passes no title is refused before any picker shows (and before a test's
// responder answers), so that a new picker without one fails the first test that reaches it.
TEST(PickerTitles, AnUntitledPickerIsRefusedInCheckedBuilds) {
  vornaTest::application();
  PickerRecorder recorder;
  // A null string and one of two spaces: a check for emptiness alone would let the second pass.
  const QStringList blanks = {QString(), QStringLiteral("  ")};
  for (const QString& blank : blanks) {
    SCOPED_TRACE(blank.toStdString());
    EXPECT_THROW(QVornaUi::chooseOpenFile(nullptr, blank, QString(), QString()), std::logic_error);
    EXPECT_THROW(QVornaUi::chooseOpenFiles(nullptr, blank, QString(), QString()), std::logic_error);
    EXPECT_THROW(QVornaUi::chooseSaveFile(nullptr, blank, QString(), QString(), nullptr),
                 std::logic_error);
    EXPECT_THROW(QVornaUi::chooseDirectory(nullptr, blank), std::logic_error);
    EXPECT_THROW(QVornaUi::chooseFolder(nullptr, blank, QString()), std::logic_error);
    EXPECT_THROW(QVornaUi::chooseColor(nullptr, Qt::red, blank), std::logic_error);
    EXPECT_THROW(QVornaUi::chooseFont(nullptr, QFont(), blank), std::logic_error);
  }
  // The recorder lives through both rounds, so this covers all fourteen refused calls.
  EXPECT_EQ(recorder.titles, QStringList());
  // A titled call reaches the responder.
  EXPECT_EQ(QVornaUi::chooseColor(nullptr, Qt::red, QStringLiteral("Choose")), QColor());
  // Shows that the recorder was connected all along; otherwise the empty list above would prove
  // nothing.
  EXPECT_EQ(recorder.titles, QStringList{QStringLiteral("Choose")});
}
#endif

} // namespace
