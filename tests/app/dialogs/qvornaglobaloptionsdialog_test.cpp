// The preferences dialog driven as a user drives it: its form, the fill from and gather into the
// settings record, OK/Apply with the restart question, Cancel, Reset, the choosers and the resource
// folder's file browser. The settings stores live in the test process's scratch folder.
#include "clippedtexts.h"
#include "dialogs/qvornaglobaloptionsdialog.h"
#include "vornamainwindowtest.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QFontInfo>
#include <QtGui/QImage>
#include <QtGui/QKeySequence>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolBar>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

namespace {

using QVornaDialogs::QVornaGlobalOptionsDialog;
using QVornaMainWindow::QVornaMain;

QSettings nativeStore() {
  return QSettings(QString::fromLatin1(kSettingsOrganisation),
                   QString::fromLatin1(kSettingsApplication));
}

QSettings resetStore() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope,
                   QString::fromLatin1(kSettingsOrganisation), QStringLiteral("VORNA"));
}

// A program that writes each of its arguments on a line of its own into `output` (complete once
// the file exists).
QString argumentRecorder(const std::string& name, const std::filesystem::path& output) {
  const std::filesystem::path script = vornaTest::scratchFile("programs", name);
  {
    std::ofstream out(script);
    out << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << output.string()
        << ".part'\nmv '" << output.string() << ".part' '" << output.string() << "'\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  std::filesystem::remove(output);
  return QString::fromStdString(script.string());
}

// The lines the recorder wrote, or nullopt when it has not run within 30 seconds.
std::optional<QStringList> recordedArguments(const std::filesystem::path& output) {
  if (!QTest::qWaitFor([&] { return std::filesystem::exists(output); }, 30000))
    return std::nullopt;
  QStringList lines = QString::fromStdString(vornaTest::readBytes(output)).split('\n');
  lines.removeAll(QString());
  return lines;
}

// Records each message box (icon, title, text) and answers it.
class Boxes {
public:
  explicit Boxes(QMessageBox::StandardButton answer) {
    previous =
        QVornaUi::setResponder([this, answer](QMessageBox::Icon icon, const QString& title,
                                              const QString& text, QMessageBox::StandardButtons) {
          icons << icon;
          titles << title;
          texts << text;
          return answer;
        });
  }
  ~Boxes() { QVornaUi::setResponder(previous); }
  Boxes(const Boxes&) = delete;
  Boxes& operator=(const Boxes&) = delete;
  QList<QMessageBox::Icon> icons;
  QStringList titles;
  QStringList texts;

private:
  QVornaUi::Responder previous;
};

// Answers every file and folder chooser with `answer` and notes where each one started.
class Choosers {
public:
  explicit Choosers(QString answer) {
    previous = QVornaUi::setFileResponder(
        [this, answer](const QString& caption, const QString& folder, const QString&) {
          captions << caption;
          folders << folder;
          return answer;
        });
  }
  ~Choosers() { QVornaUi::setFileResponder(previous); }
  Choosers(const Choosers&) = delete;
  Choosers& operator=(const Choosers&) = delete;
  QStringList captions;
  QStringList folders;

private:
  QVornaUi::FileResponder previous;
};

// A dialog on its own, as the form builds it.
class OptionsForm : public testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    initVornaResources();
    dialog = std::make_unique<QVornaGlobalOptionsDialog>(nullptr);
  }
  std::unique_ptr<QVornaGlobalOptionsDialog> dialog;
};

TEST_F(OptionsForm, OpensOnResourcesWithNoRowSelectedAndEachRowShowsItsPage) {
  EXPECT_EQ(dialog->size(), QSize(685, 620));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("VORNA application preferences"));
  QListWidget* list = dialog->QVOptionBrowserList;
  EXPECT_EQ(list->currentRow(), -1);
  EXPECT_TRUE(list->selectedItems().isEmpty());
  EXPECT_EQ(dialog->QVOptionBrowserStack->currentWidget(), dialog->pageResources);
  const QList<QPair<QString, QWidget*>> pages = {
      {QStringLiteral("Language"), dialog->pageLanguage},
      {QStringLiteral("Resources"), dialog->pageResources},
      {QStringLiteral("Applications 1"), dialog->pageApplications1},
      {QStringLiteral("Applications 2"), dialog->pageApplications2},
      {QStringLiteral("Viewing engine"), dialog->pageViewingEngine},
      {QStringLiteral("Don't ask me again"), dialog->pageDontAskMeAgain},
      {QStringLiteral("Keyboard"), dialog->pageKeyboard},
      {QStringLiteral("Default analysis"), dialog->pageDefaultAnalysis}};
  ASSERT_EQ(list->count(), pages.size());
  for (int row = static_cast<int>(pages.size()) - 1; row >= 0; --row) {
    EXPECT_EQ(list->item(row)->text(), pages[row].first);
    EXPECT_FALSE(list->item(row)->icon().isNull()) << row;
    list->setCurrentRow(row);
    EXPECT_EQ(dialog->QVOptionBrowserStack->currentWidget(), pages[row].second) << row;
  }
}

// The page list answers the keys that move by pages or to its ends at once (it once looked for
// a row for ever), from every row a click leaves it on, and each key shows the page of its row.
TEST_F(OptionsForm, PageAndEndKeysInThePageListAnswerAtOnce) {
  dialog->show();
  ASSERT_TRUE(vornaTest::waitUntilLaidOut(*dialog));
  QListWidget* list = dialog->QVOptionBrowserList;
  const int last = list->count() - 1;
  struct Press {
    Qt::Key key;
    int row; // where the key leaves the list, from the row before
  };
  // The eight rows fit the list: a page down or up reaches its end.
  const std::vector<Press> presses = {
      {Qt::Key_PageDown, last}, {Qt::Key_PageUp, 0}, {Qt::Key_End, last}, {Qt::Key_PageUp, 0},
      {Qt::Key_PageDown, last}, {Qt::Key_Home, 0},   {Qt::Key_Down, 1},   {Qt::Key_Up, 0}};
  for (int clicked = 0; clicked <= last; ++clicked) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(clicked)).center());
    ASSERT_EQ(list->currentRow(), clicked);
    for (const Press& press : presses) {
      {
        vornaTest::Watchdog watch("a key press in the preferences' page list",
                                  std::chrono::seconds(30));
        QTest::keyClick(list, press.key);
      }
      EXPECT_EQ(list->currentRow(), press.row) << "clicked " << clicked << ", key " << press.key;
      EXPECT_EQ(dialog->QVOptionBrowserStack->currentIndex(), list->currentRow());
    }
  }
  // The rows keep the form's height and fill the list's width.
  for (int row = 0; row <= last; ++row) {
    const QRect rect = list->visualItemRect(list->item(row));
    EXPECT_EQ(rect.height(), 21) << row;
    EXPECT_EQ(rect.width(), list->viewport()->width()) << row;
  }
}

TEST_F(OptionsForm, StartsWithTheFormsCheckedAndDisabledWidgets) {
  const QList<QAbstractButton*> checked = {
      dialog->LANGUAGE_useSystemLanguageRadio, dialog->PROGRAMINTERFACES_useBuiltInTextEditorRadio,
      dialog->PROGRAMINTERFACES_useBuiltInTextEditorForWebbrowserRadio, dialog->ForceEEGViewRadio};
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
    if (!button->isCheckable())
      continue;
    EXPECT_EQ(button->isChecked(), checked.contains(button)) << button->objectName().toStdString();
  }
  EXPECT_FALSE(dialog->ForceViewingEngineGroup->isChecked());
  EXPECT_FALSE(dialog->DeactivateImportSignalDialogGroup->isChecked());
  const QList<QWidget*> disabled = {
      dialog->LANGUAGE_customLanguageCombo, dialog->PROGRAMINTERFACES_useExternalTextEditorPathEdit,
      dialog->PROGRAMINTERFACES_useExternalTextEditorBrowseButton,
      dialog->PROGRAMINTERFACES_useExternalWebbrwoserPathEdit,
      dialog->PROGRAMINTERFACES_useExternalWebBrowserBrowseButton,
      // The keyboard page's controls that have nothing to change.
      dialog->pushButton, dialog->pushButton_2, dialog->pushButton_4, dialog->pushButton_5,
      dialog->lineEdit,
      // No question goes by the "Don't ask me again" box.
      dialog->dontAskMeAgainHiddenScoringStartle, dialog->dontAskMeAgainHiddenScoringStartleText};
  for (QWidget* widget : dialog->findChildren<QWidget*>()) {
    if (widget->objectName().isEmpty() || widget->objectName().startsWith(QLatin1String("qt_")))
      continue;
    EXPECT_EQ(widget->testAttribute(Qt::WA_ForceDisabled), disabled.contains(widget))
        << widget->objectName().toStdString();
  }
  // Inside an unchecked checkable group nothing can be used.
  EXPECT_FALSE(dialog->ForcePeripheralViewRadio->isEnabled());
  EXPECT_FALSE(dialog->PreselectNChannelsToLoadSpin->isEnabled());
  EXPECT_TRUE(dialog->applyButton->isEnabled());
  EXPECT_TRUE(dialog->VIEWRAWOptionsGroup->isEnabled());
  EXPECT_EQ(dialog->startRCommandEdit->text(), QStringLiteral("R"));
  EXPECT_EQ(dialog->startRserveCommandEdit->text(),
            QStringLiteral("konsole --nofork -e \"R CMD Rserve\""));
  EXPECT_EQ(dialog->DefaultStudyFolderEdit->text(), QStringLiteral("(last used)"));
  EXPECT_EQ(dialog->actionOpenResourceFolder->toolTip(),
            QStringLiteral("reveal resource folder in file browser"));
}

TEST_F(OptionsForm, RadiosUnlockTheirFieldsAndTheLanguageComboKeepsItsItems) {
  dialog->show();
  const QStringList locales = {"de_DE", "en_US", "es_ES", "fr_FR", "it_IT", "ru_RU"};
  QTest::mouseClick(dialog->LANGUAGE_useCustomLanguageRadio, Qt::LeftButton);
  EXPECT_TRUE(dialog->LANGUAGE_customLanguageCombo->isEnabled());
  QTest::mouseClick(dialog->LANGUAGE_useSystemLanguageRadio, Qt::LeftButton);
  EXPECT_FALSE(dialog->LANGUAGE_customLanguageCombo->isEnabled());
  QStringList items;
  for (int i = 0; i < dialog->LANGUAGE_customLanguageCombo->count(); ++i)
    items << dialog->LANGUAGE_customLanguageCombo->itemText(i);
  EXPECT_EQ(items, locales);

  dialog->QVOptionBrowserList->setCurrentRow(2);
  QTest::mouseClick(dialog->PROGRAMINTERFACES_useExternalTextEditorRadio, Qt::LeftButton);
  EXPECT_TRUE(dialog->PROGRAMINTERFACES_useExternalTextEditorPathEdit->isEnabled());
  EXPECT_TRUE(dialog->PROGRAMINTERFACES_useExternalTextEditorBrowseButton->isEnabled());
  dialog->QVOptionBrowserList->setCurrentRow(3);
  QTest::mouseClick(dialog->PROGRAMINTERFACES_useExternalWebbrowserRadio, Qt::LeftButton);
  EXPECT_TRUE(dialog->PROGRAMINTERFACES_useExternalWebbrwoserPathEdit->isEnabled());
  EXPECT_TRUE(dialog->PROGRAMINTERFACES_useExternalWebBrowserBrowseButton->isEnabled());
}

TEST_F(OptionsForm, SpinBoxesTablesAndTheDefaultAnalysisList) {
  struct Spin {
    QSpinBox* spin;
    int minimum, maximum, value;
  };
  for (const Spin& s : {Spin{dialog->MinNrOfChanForEEGTypeSpin, 1, 999, 6},
                        Spin{dialog->PreselectNChannelsToLoadSpin, 0, 99, 0}}) {
    EXPECT_EQ(s.spin->minimum(), s.minimum) << s.spin->objectName().toStdString();
    EXPECT_EQ(s.spin->maximum(), s.maximum) << s.spin->objectName().toStdString();
    EXPECT_EQ(s.spin->value(), s.value) << s.spin->objectName().toStdString();
  }
  for (const auto& [table, rows] :
       {std::pair{dialog->PreselectChannelsToLoadList, 42}, std::pair{dialog->tableWidget, 3}}) {
    EXPECT_EQ(table->rowCount(), rows);
    for (int row = 0; row < table->rowCount(); ++row)
      for (int column = 0; column < table->columnCount(); ++column)
        EXPECT_EQ(table->item(row, column), nullptr) << row << "," << column;
  }
  EXPECT_TRUE(dialog->tableWidget->horizontalHeader()->isSortIndicatorShown());
  QComboBox* analyses = dialog->DefaultAnalysisCombo;
  ASSERT_EQ(analyses->count(), 21);
  EXPECT_EQ(analyses->currentIndex(), 16);
  EXPECT_EQ(analyses->currentText(), QStringLiteral("VIEWRAW"));
  EXPECT_EQ(analyses->itemText(0), QStringLiteral("ECG"));
  EXPECT_EQ(analyses->itemText(5), QStringLiteral("ERP/ERF"));
  EXPECT_EQ(analyses->itemText(20), QStringLiteral("VIEWWAVELET"));
  for (int i = 0; i < analyses->count(); ++i)
    EXPECT_FALSE(analyses->itemIcon(i).isNull()) << i;
}

// The dialog inside a main window whose settings record it fills and gathers.
class GlobalOptions : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    settings.mainWindow = window.get();
    // Installed resource folders to be found, so no installation error interrupts a fill.
    const auto installed = vornaTest::scratchDir() / "installed";
    std::filesystem::create_directories(installed / "vorna2dUtil");
    settings.installedFolder = QString::fromStdString(installed.string());
    window->applicationSettings = &settings;
    resetStore().clear();
    dialog = window->globalOptionsDialog;
  }
  void TearDown() override { retireSettingsStores(false); }
  // The start-up fill from what the native store holds now.
  void startUp() {
    settings.read();
    settings.writeToGui();
  }
  void press(QPushButton* button) {
    if (!dialog->isVisible())
      dialog->show();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // A resource root of the test's own, with two resource copies and a file of the user's: the
  // record's root from now on.
  QString privateResourceRoot(const std::string& name) {
    const auto root = vornaTest::scratchDir() / "reset-roots" / name;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "vorna3dVCoeff");
    std::filesystem::create_directories(root / "vorna2dUtil" / "SensorCfg");
    vornaTest::writeBytes(root / "vorna2dUtil" / "SensorCfg" / "user.qvcfg", "edited by the user");
    settings.dataDir = QString::fromStdString(root.string());
    return settings.dataDir;
  }
  // Opens the dialog and edits a stored preference, which OK and Apply ask a restart for.
  void changeAPreference() {
    dialog->show();
    dialog->startRCommandEdit->setText(dialog->startRCommandEdit->text() +
                                       QStringLiteral(" --quiet"));
  }

  ApplicationSettings settings; // outlives the window, which points to it
  std::unique_ptr<QVornaMain> window;
  QVornaGlobalOptionsDialog* dialog = nullptr;
};

TEST_F(GlobalOptions, EveryPersistedKeyRoundTripsThroughTheWidgets) {
  const QString root = nativeStore().value(QStringLiteral("Folders/DataDir")).toString();
  const QList<QPair<QString, QVariant>> stored = {
      {"Language/UseSystemLanguage", false},
      {"Language/UseCustomLanguage", true},
      {"Language/customLocale", "fr_FR"},
      {"ProgramInterfaces/UseBuiltInTextEditor", false},
      {"ProgramInterfaces/UseExternalTextEditor", true},
      {"ProgramInterfaces/CustomTextEditorPath", "/opt/editor/bin/edit"},
      {"ProgramInterfaces/NewRSessionCommand", "R --vanilla"},
      {"ProgramInterfaces/StartRserveCommand", "R CMD Rserve --no-save"},
      {"ProgramInterfaces/StartRserveBeforeConnect", true},
      {"ProgramInterfaces/InkscapeExecutablePath", "/opt/inkscape/bin/inkscape"},
      {"ProgramInterfaces/OpenFolderCommand", "thunar"},
      {"ProgramInterfaces/UseBuiltInTextEditorForWebbrowser", false},
      {"ProgramInterfaces/UseExternalWebbrowser", true},
      {"ProgramInterfaces/ExternalWebbrowserPath", "chromium"},
      {"Viewing engine/MinNrOfChanForEEGType", 17},
      {"Default analysis/DefaultAnalysis", "ECG"},
      {"Default analysis/DefaultStudyFolder", "/studies/default"}};
  {
    QSettings store = nativeStore();
    for (const auto& [key, value] : stored)
      store.setValue(key, value);
  }
  startUp();
  EXPECT_EQ(dialog->PROGRAMINTERFACES_useExternalTextEditorPathEdit->text(),
            QStringLiteral("/opt/editor/bin/edit"));
  EXPECT_TRUE(dialog->PROGRAMINTERFACES_useExternalTextEditorPathEdit->isEnabled());
  EXPECT_EQ(dialog->LANGUAGE_customLanguageCombo->currentText(), QStringLiteral("fr_FR"));
  EXPECT_EQ(dialog->MinNrOfChanForEEGTypeSpin->value(), 17);
  EXPECT_FALSE(dialog->VIEWRAWOptionsGroup->isEnabled()); // ECG is no raw view
  EXPECT_EQ(dialog->PathResourceEdit->text(), root);
  // The record is emptied in between: whatever comes back came through the widgets.
  settings = ApplicationSettings();
  settings.mainWindow = window.get();
  Boxes boxes(QMessageBox::No);
  press(dialog->okButton);
  QSettings store = nativeStore();
  for (const auto& [key, value] : stored)
    EXPECT_EQ(store.value(key).toString(), value.toString()) << key.toStdString();
  EXPECT_EQ(store.value(QStringLiteral("Folders/DataDir")).toString(), root);
  EXPECT_EQ(store.value(QStringLiteral("Folders/ResourcePath")).toString(),
            root + QStringLiteral("/vorna2dUtil/"));
}

TEST_F(GlobalOptions, ErpErfIsStoredAsShownAndTheRawGroupFollowsViewRaw) {
  startUp();
  QComboBox* combo = dialog->DefaultAnalysisCombo;
  for (int index = 0; index < combo->count(); ++index) {
    combo->setCurrentIndex(index);
    EXPECT_EQ(dialog->VIEWRAWOptionsGroup->isEnabled(), index == 16) << index;
  }
  combo->setCurrentIndex(5);
  settings.readFromGui();
  settings.write();
  EXPECT_EQ(nativeStore().value(QStringLiteral("Default analysis/DefaultAnalysis")).toString(),
            QStringLiteral("ERP/ERF"));
  combo->setCurrentIndex(16);
  startUp();
  EXPECT_EQ(combo->currentIndex(), 5);
}

TEST_F(GlobalOptions, RawViewOptionsReachTheRecordAtOnce) {
  startUp();
  dialog->show();
  dialog->QVOptionBrowserList->setCurrentRow(7);
  dialog->applyButton->setEnabled(false);
  QTest::mouseClick(dialog->AutoLoadTimingFilesCheck, Qt::LeftButton);
  EXPECT_TRUE(settings.autoLoadTimingFiles);
  EXPECT_TRUE(dialog->applyButton->isEnabled());
  dialog->ForceViewingEngineGroup->setChecked(true);
  EXPECT_TRUE(settings.forceViewingEngine);
  dialog->ForcePeripheralViewRadio->click();
  EXPECT_TRUE(settings.forcePeripheralView);
  EXPECT_FALSE(settings.forceEEGView);
  dialog->DeactivateImportSignalDialogGroup->setChecked(true);
  EXPECT_TRUE(settings.deactivateImportSignalDialog);
  dialog->PreselectNChannelsToLoadSpin->setValue(2);
  EXPECT_EQ(settings.preselectNChannelsToLoad, 2);
  EXPECT_EQ(dialog->PreselectChannelsToLoadList->rowCount(), 2);
  // Not stored: a new record starts without them.
  settings.write();
  ApplicationSettings fresh;
  fresh.read();
  EXPECT_FALSE(fresh.autoLoadTimingFiles);
  EXPECT_EQ(fresh.preselectNChannelsToLoad, 0);
}

TEST_F(GlobalOptions, ApplyWritesDisablesItselfClosesAndAsksToRestart) {
  startUp();
  Boxes boxes(QMessageBox::No);
  dialog->show();
  dialog->QVOptionBrowserList->setCurrentRow(2);
  dialog->startRCommandEdit->clear();
  QTest::keyClicks(dialog->startRCommandEdit, QStringLiteral("R --quiet"));
  press(dialog->applyButton);
  EXPECT_EQ(nativeStore().value(QStringLiteral("ProgramInterfaces/NewRSessionCommand")).toString(),
            QStringLiteral("R --quiet"));
  EXPECT_EQ(settings.newRSessionCommand, QStringLiteral("R --quiet"));
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.icons[0], QMessageBox::Question);
  EXPECT_EQ(boxes.titles[0], QStringLiteral("Preferences: restart"));
  EXPECT_EQ(boxes.texts[0], QStringLiteral("Changes need an application restart to take effect."
                                           "\n\nDo you wish to restart the application now?"));

  // Reopened, Apply waits for a change that a slot notices; the R command is not one.
  dialog->show();
  EXPECT_FALSE(dialog->applyButton->isEnabled());
  QTest::keyClicks(dialog->startRCommandEdit, QStringLiteral(" -q"));
  EXPECT_FALSE(dialog->applyButton->isEnabled());
  QTest::mouseClick(dialog->PROGRAMINTERFACES_useExternalTextEditorRadio, Qt::LeftButton);
  EXPECT_TRUE(dialog->applyButton->isEnabled());
}

TEST_F(GlobalOptions, EachOpeningFromTheMenuKeepsTheDialogsSize) {
  startUp();
  window->show();
  // Narrower than its pages need (larger fonts, a smaller form): the first opening widens it.
  dialog->resize(300, dialog->height());
  QList<QSize> sizes;
  QList<int> narrowed; // the pages' width once the window is asked to be narrower
  vornaTest::ModalAnswerer cancel([&](QWidget& shown) {
    if (&shown != dialog)
      return;
    sizes << dialog->size();
    // The window system (or a drag of the frame) narrowing the window: the pages keep the width
    // they need, not what the window had when they were measured.
    dialog->resize(dialog->width() - 40, dialog->height());
    narrowed << dialog->QVOptionBrowserStack->width();
    dialog->cancelButton->click();
  });
  cancel.start();
  for (int opening = 0; opening < 3; ++opening)
    window->actionPreferences->trigger();
  ASSERT_EQ(sizes.size(), 3);
  EXPECT_GT(sizes[0].width(), 300);
  EXPECT_EQ(sizes[1], sizes[0]);
  EXPECT_EQ(sizes[2], sizes[0]);
  const int need = dialog->QVOptionBrowserStack->minimumSizeHint().width();
  EXPECT_GE(dialog->QVOptionBrowserStack->width(), need);
  for (const int width : narrowed)
    EXPECT_GE(width, need);
}

TEST_F(GlobalOptions, ReturnInAFieldPressesOk) {
  startUp();
  Boxes boxes(QMessageBox::No);
  dialog->show();
  dialog->QVOptionBrowserList->setCurrentRow(2);
  QTest::keyClicks(dialog->fileBrowserCommand, QStringLiteral(" --new-window"));
  QTest::keyClick(dialog->fileBrowserCommand, Qt::Key_Return);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(boxes.texts.size(), 1); // the restart question of OK
  for (QPushButton* button : {dialog->resetButton, dialog->cancelButton, dialog->applyButton})
    EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
}

TEST_F(GlobalOptions, RestartStartsTheProgramWithItsArgumentsAndClosesTheWindow) {
  startUp();
  const auto output = vornaTest::scratchFile("restart", "arguments.txt");
  dialog->restartProgram = argumentRecorder("restart.sh", output);
  window->commandLineArguments = {QStringLiteral("/usr/bin/qvorna"),
                                  QStringLiteral("/data/subject 01.bdf")};
  window->show();
  Boxes boxes(QMessageBox::Yes);
  changeAPreference();
  press(dialog->okButton);
  const std::optional<QStringList> arguments = recordedArguments(output);
  ASSERT_TRUE(arguments.has_value());
  EXPECT_EQ(*arguments, QStringList{QStringLiteral("/data/subject 01.bdf")});
  EXPECT_FALSE(window->isVisible()); // closed as its close button does
  EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(GlobalOptions, RestartThatCannotStartKeepsTheProgramAndSaysSo) {
  startUp();
  dialog->restartProgram =
      QString::fromStdString((vornaTest::scratchDir() / "no-such-folder" / "qvorna").string());
  window->show();
  Boxes boxes(QMessageBox::Yes);
  changeAPreference();
  press(dialog->applyButton);
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(boxes.icons.size(), 2);
  EXPECT_EQ(boxes.icons[1], QMessageBox::Critical);
  EXPECT_TRUE(boxes.texts[1].contains(dialog->restartProgram));
}

// A restart with unsaved edits in the workspace asks about them first, as a close does; Cancel
// keeps the program as it is, without trying to start a second one (here one that cannot start,
// which would say so).
TEST_F(GlobalOptions, RestartWithUnsavedEditsAsksFirstAndCancelStartsNothing) {
  startUp();
  dialog->restartProgram =
      QString::fromStdString((vornaTest::scratchDir() / "no-such-folder" / "qvorna").string());
  window->show();
  window->noteUnsavedEdit(QVornaMain::MarkedChannels);
  QStringList texts;
  const QVornaUi::Responder previous = QVornaUi::setResponder(
      [&](QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons) {
        texts << text;
        return text.startsWith(QStringLiteral("The workspace holds unsaved work"))
                   ? QMessageBox::Cancel
                   : QMessageBox::Yes;
      });
  changeAPreference();
  press(dialog->okButton);
  QVornaUi::setResponder(previous);
  ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
  EXPECT_TRUE(texts[1].startsWith(QStringLiteral("The workspace holds unsaved work")));
  EXPECT_TRUE(window->isVisible());
  EXPECT_NE(window->unsavedEdits(), 0);
}

TEST_F(GlobalOptions, RestartDeclinedStartsNothing) {
  startUp();
  const auto output = vornaTest::scratchFile("restart", "declined.txt");
  dialog->restartProgram = argumentRecorder("declined.sh", output);
  window->show();
  Boxes boxes(QMessageBox::No);
  changeAPreference();
  press(dialog->okButton);
  // Taken, the restart would have closed the window once its program started, or said in a
  // second box that none could start, before the press returned: the question alone was asked
  // and the window stays, so no program was started to write the file.
  EXPECT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(std::filesystem::exists(output));
}

// The confirmation lists what exists and where it goes; only the exact word moves it there, and
// then the preferences are the defaults, shown and in force, and nothing of this run is stored
// again (the exit's write included), so the next start begins fresh.
TEST_F(GlobalOptions, ResetMovesWhatItListsOnlyForTheExactWord) {
  startUp();
  window->show();
  const QString root = privateResourceRoot("listed");
  {
    QSettings ini = resetStore();
    ini.setValue(QStringLiteral("Layout/panel"), 3);
  }
  const QString settingsFile = nativeStore().fileName();
  const QString iniFile = resetStore().fileName();
  dialog->show();
  dialog->QVOptionBrowserList->setCurrentRow(2);
  QTest::keyClicks(dialog->fileBrowserCommand, QStringLiteral(" --new-window"));
  for (const std::optional<QString>& answer :
       {std::optional<QString>(), std::optional<QString>(QStringLiteral("vorna")),
        std::optional<QString>(QStringLiteral(" VORNA")),
        std::optional<QString>(QStringLiteral("VORNA"))}) {
    QStringList labels;
    const auto previous =
        QVornaUi::setTextResponder([&](const QString& title, const QString& label) {
          EXPECT_EQ(title, QStringLiteral("Confirm reset"));
          labels << label;
          return answer;
        });
    Boxes boxes(QMessageBox::No);
    press(dialog->resetButton);
    QVornaUi::setTextResponder(previous);
    const std::string what = answer ? answer->toStdString() : "(cancelled)";
    ASSERT_EQ(labels.size(), 1) << what;
    const QStringList lines = labels[0].split(u'\n');
    ASSERT_EQ(lines.first(),
              QStringLiteral("The following VORNA files/folders will be MOVED to a backup:"));
    QStringList listed;
    for (const QString& line : lines)
      if (line.startsWith(QStringLiteral("\u2022 ")))
        listed << line.mid(2);
    for (const QString& target : {settingsFile, iniFile, root + QStringLiteral("/vorna2dUtil"),
                                  root + QStringLiteral("/vorna3dVCoeff")})
      EXPECT_TRUE(listed.contains(target)) << what << " " << target.toStdString();
    EXPECT_TRUE(labels[0].endsWith(QStringLiteral("\n\nType 'VORNA' to confirm."))) << what;
    const qsizetype at = labels[0].indexOf(QStringLiteral("Backup folder: "));
    ASSERT_GE(at, 0) << what;
    const QString backup = labels[0].mid(at + 15).section(u'\n', 0, 0);
    EXPECT_TRUE(backup.startsWith(
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/backups/"));
    if (answer != QStringLiteral("VORNA")) {
      EXPECT_TRUE(boxes.texts.isEmpty()) << what;
      for (const QString& target : listed)
        EXPECT_TRUE(QFileInfo::exists(target)) << what << " " << target.toStdString();
      EXPECT_TRUE(dialog->isVisible()) << what;
      EXPECT_FALSE(settingsStoresRetired()) << what;
      continue;
    }
    // Each listed target is in the backup folder under its name, and gone from its place.
    ASSERT_EQ(boxes.titles, QStringList{QStringLiteral("Reset complete")});
    EXPECT_EQ(boxes.icons[0], QMessageBox::Question);
    for (const QString& target : listed) {
      EXPECT_FALSE(QFileInfo::exists(target)) << target.toStdString();
      const QString line = QStringLiteral("\u2022 ") + target + " -> ";
      const qsizetype from = boxes.texts[0].indexOf(line);
      ASSERT_GE(from, 0) << target.toStdString() << "\n" << boxes.texts[0].toStdString();
      const QString moved = boxes.texts[0].mid(from + line.size()).section(u'\n', 0, 0);
      EXPECT_TRUE(moved.startsWith(backup + u'/')) << moved.toStdString();
      EXPECT_EQ(QFileInfo(moved).fileName(), QFileInfo(target).fileName());
      EXPECT_TRUE(QFileInfo::exists(moved)) << moved.toStdString();
    }
    EXPECT_EQ(QSettings(backup + "/VORNA.ini", QSettings::IniFormat).value("Layout/panel"), 3);
    EXPECT_TRUE(QFileInfo::exists(backup + "/vorna2dUtil/SensorCfg/user.qvcfg"));
    EXPECT_TRUE(
        boxes.texts[0].endsWith(QStringLiteral("Do you wish to restart the application now?")));
  }
  // The edited field shows the default, which is in force; the visit ended with the reset.
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->fileBrowserCommand->text(), QStringLiteral("xdg-open"));
  EXPECT_EQ(settings.openFolderCommand, QStringLiteral("xdg-open"));
  EXPECT_TRUE(dialog->PathResourceEdit->text().isEmpty());
  EXPECT_TRUE(window->isVisible()) << "the restart was declined";
  // The exit's writes store nothing, and a later OK says that it stores nothing.
  settings.readFromGui();
  settings.write();
  window->writeWindowSettings();
  Boxes boxes(QMessageBox::Yes);
  changeAPreference();
  press(dialog->okButton);
  EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Preferences: not stored")});
  EXPECT_FALSE(QFileInfo::exists(settingsFile));
  EXPECT_FALSE(QFileInfo::exists(iniFile));
}

TEST_F(GlobalOptions, ResetWithNothingToMoveSaysSoAndAsksNothing) {
  startUp();
  settings.dataDir.clear();
  for (const QString& file : programSettingsFiles())
    QFile::remove(file);
  int asked = 0;
  const auto previous = QVornaUi::setTextResponder([&](const QString&, const QString&) {
    ++asked;
    return std::optional<QString>(QStringLiteral("VORNA"));
  });
  Boxes boxes(QMessageBox::Ok);
  press(dialog->resetButton);
  QVornaUi::setTextResponder(previous);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Reset")});
  EXPECT_EQ(boxes.icons, QList<QMessageBox::Icon>{QMessageBox::Information});
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Nothing to reset")));
  EXPECT_FALSE(settingsStoresRetired());
}

// A move that fails names what stayed, says that nothing was moved, and changes nothing.
TEST_F(GlobalOptions, ResetThatCannotMoveAnythingSaysSoAndChangesNothing) {
  startUp();
  const QString root = privateResourceRoot("unmoved");
  const QString backups =
      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/backups";
  QDir(backups).removeRecursively();
  QDir().mkpath(QFileInfo(backups).absolutePath());
  vornaTest::writeBytes(backups.toStdString(), "a file where the folder should be");
  dialog->show();
  dialog->QVOptionBrowserList->setCurrentRow(2);
  QTest::keyClicks(dialog->fileBrowserCommand, QStringLiteral(" --new-window"));
  const QString typed = dialog->fileBrowserCommand->text();
  const auto previous = QVornaUi::setTextResponder([](const QString&, const QString&) {
    return std::optional<QString>(QStringLiteral("VORNA"));
  });
  Boxes boxes(QMessageBox::Ok);
  press(dialog->resetButton);
  QVornaUi::setTextResponder(previous);
  QFile::remove(backups);
  ASSERT_EQ(boxes.titles, QStringList{QStringLiteral("Reset failed")});
  EXPECT_EQ(boxes.icons[0], QMessageBox::Warning);
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Nothing was moved.")));
  for (const QString& target : {nativeStore().fileName(), root + QStringLiteral("/vorna2dUtil")}) {
    EXPECT_TRUE(QFileInfo::exists(target)) << target.toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("\u2022 ") + target));
  }
  EXPECT_FALSE(settingsStoresRetired());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->fileBrowserCommand->text(), typed);
}

TEST_F(GlobalOptions, ChoosersThatAreCancelledChangeNothing) {
  startUp();
  dialog->show();
  dialog->applyButton->setEnabled(false);
  const ApplicationSettings before = settings;
  const QList<QToolButton*> buttons = {dialog->PathResourceButton,
                                       dialog->inkscapeExePathBrowseButton,
                                       dialog->PROGRAMINTERFACES_useExternalTextEditorBrowseButton,
                                       dialog->DefaultStudyFolderBrowseButton};
  Choosers choosers{QString()};
  for (QToolButton* button : buttons) {
    button->setEnabled(true);
    button->click();
  }
  EXPECT_EQ(choosers.captions.size(), buttons.size());
  EXPECT_EQ(settings.dataDir, before.dataDir);
  EXPECT_EQ(settings.inkscapeExecutablePath, before.inkscapeExecutablePath);
  EXPECT_EQ(settings.defaultStudyFolder, before.defaultStudyFolder);
  EXPECT_EQ(dialog->PathResourceEdit->text(), before.dataDir);
  EXPECT_EQ(dialog->inkscapeExePathEdit->text(), before.inkscapeExecutablePath);
  EXPECT_EQ(dialog->PROGRAMINTERFACES_useExternalTextEditorPathEdit->text(),
            before.customTextEditorPath);
  EXPECT_EQ(dialog->DefaultStudyFolderEdit->text(), before.defaultStudyFolder);
  EXPECT_FALSE(dialog->applyButton->isEnabled());
}

TEST_F(GlobalOptions, InkscapeAndStudyFolderChoicesGoIntoTheRecordAtOnce) {
  startUp();
  dialog->show();
  {
    Choosers choosers(QStringLiteral("/opt/ink/bin/inkscape"));
    dialog->inkscapeExePathBrowseButton->click();
    ASSERT_EQ(choosers.folders.size(), 1);
    EXPECT_EQ(choosers.folders[0], QStringLiteral("inkscape")); // where the record pointed
  }
  EXPECT_EQ(settings.inkscapeExecutablePath, QStringLiteral("/opt/ink/bin/inkscape"));
  EXPECT_EQ(dialog->inkscapeExePathEdit->text(), QStringLiteral("/opt/ink/bin/inkscape"));

  const QString studies = QString::fromStdString((vornaTest::scratchDir() / "studies").string());
  QDir().mkpath(studies);
  {
    Choosers choosers(studies + QStringLiteral("/one/../"));
    dialog->DefaultStudyFolderBrowseButton->click();
    EXPECT_EQ(choosers.folders[0], settings.resourcePath); // an empty field names no folder
  }
  EXPECT_EQ(settings.defaultStudyFolder, studies);
  EXPECT_EQ(dialog->DefaultStudyFolderEdit->text(), studies);
  // Cancel takes both choices back, in the record and in the fields.
  press(dialog->cancelButton);
  EXPECT_EQ(settings.inkscapeExecutablePath, QStringLiteral("inkscape"));
  EXPECT_EQ(dialog->inkscapeExePathEdit->text(), QStringLiteral("inkscape"));
  EXPECT_EQ(settings.defaultStudyFolder, QString());
  EXPECT_EQ(dialog->DefaultStudyFolderEdit->text(), QString());
  dialog->show();
  dialog->DefaultStudyFolderEdit->setText(studies);
  {
    Choosers choosers{QString()};
    dialog->DefaultStudyFolderBrowseButton->click();
    EXPECT_EQ(choosers.folders[0], studies); // an existing folder is where it starts
  }
}

// Cancel leaves the preferences and every control as the opening found them, however they were
// changed (two boxes ticked on the Default analysis page, the preselection, both choosers, a
// typed field); the next opening shows the old values, and OK with nothing touched stores them
// unchanged and asks about no restart. Opened as the menu opens it.
TEST_F(GlobalOptions, CancelLeavesThePreferencesAndTheControlsAsTheyWereAtOpening) {
  startUp();
  window->show();
  const ApplicationSettings before = settings;
  const QString studies = QString::fromStdString((vornaTest::scratchDir() / "cancelled").string());
  QDir().mkpath(studies);
  Boxes boxes(QMessageBox::No);
  const auto visit = [&](const std::function<void()>& script) {
    bool shown = false;
    QTimer::singleShot(0, dialog, [&] {
      shown = dialog->isVisible();
      script();
    });
    window->actionPreferences->trigger();
    return shown;
  };
  ASSERT_TRUE(visit([&] {
    dialog->QVOptionBrowserList->setCurrentRow(7);
    QTest::mouseClick(dialog->AutoLoadTimingFilesCheck, Qt::LeftButton, {},
                      QPoint(8, dialog->AutoLoadTimingFilesCheck->height() / 2));
    dialog->DeactivateImportSignalDialogGroup->setChecked(true);
    dialog->PreselectNChannelsToLoadSpin->setValue(2);
    dialog->PreselectChannelsToLoadList->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Cz")));
    {
      Choosers choosers(QStringLiteral("/opt/ink/bin/inkscape"));
      dialog->inkscapeExePathBrowseButton->click();
    }
    {
      Choosers choosers(studies);
      dialog->DefaultStudyFolderBrowseButton->click();
    }
    dialog->startRCommandEdit->setText(QStringLiteral("R --cancelled"));
    EXPECT_TRUE(settings.autoLoadTimingFiles); // in force while the dialog shows
    QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
  }));
  EXPECT_FALSE(settings.autoLoadTimingFiles);
  EXPECT_FALSE(settings.deactivateImportSignalDialog);
  EXPECT_EQ(settings.preselectNChannelsToLoad, 0);
  EXPECT_EQ(settings.preselectChannelsToLoad, before.preselectChannelsToLoad);
  EXPECT_EQ(settings.inkscapeExecutablePath, before.inkscapeExecutablePath);
  EXPECT_EQ(settings.defaultStudyFolder, before.defaultStudyFolder);

  ASSERT_TRUE(visit([&] {
    EXPECT_FALSE(dialog->AutoLoadTimingFilesCheck->isChecked());
    EXPECT_FALSE(dialog->DeactivateImportSignalDialogGroup->isChecked());
    EXPECT_EQ(dialog->PreselectNChannelsToLoadSpin->value(), 0);
    EXPECT_EQ(dialog->PreselectChannelsToLoadList->rowCount(), 42);
    EXPECT_EQ(dialog->PreselectChannelsToLoadList->item(0, 0), nullptr);
    EXPECT_EQ(dialog->inkscapeExePathEdit->text(), before.inkscapeExecutablePath);
    EXPECT_EQ(dialog->DefaultStudyFolderEdit->text(), before.defaultStudyFolder);
    EXPECT_EQ(dialog->startRCommandEdit->text(), before.newRSessionCommand);
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
  }));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
  QSettings store = nativeStore();
  EXPECT_EQ(store.value(QStringLiteral("ProgramInterfaces/InkscapeExecutablePath")).toString(),
            before.inkscapeExecutablePath);
  EXPECT_EQ(store.value(QStringLiteral("ProgramInterfaces/NewRSessionCommand")).toString(),
            before.newRSessionCommand);
  EXPECT_EQ(store.value(QStringLiteral("Default analysis/DefaultStudyFolder")).toString(),
            before.defaultStudyFolder);
  EXPECT_FALSE(settings.autoLoadTimingFiles);
}

TEST_F(GlobalOptions, TextEditorChooserStartsInTheResourceFolderUnlessTheFieldIsAFolder) {
  startUp();
  dialog->show();
  const auto file = vornaTest::scratchFile("editors", "edit");
  vornaTest::writeBytes(file, "#!/bin/sh\n");
  const QString folder = QString::fromStdString(file.parent_path().string());
  const QString filePath = QString::fromStdString(file.string());
  QTest::mouseClick(dialog->PROGRAMINTERFACES_useExternalTextEditorRadio, Qt::LeftButton);
  for (const auto& [field, start] :
       {std::pair{filePath, settings.resourcePath}, std::pair{folder, folder}}) {
    dialog->PROGRAMINTERFACES_useExternalTextEditorPathEdit->setText(field);
    dialog->applyButton->setEnabled(false);
    Choosers choosers(filePath);
    dialog->PROGRAMINTERFACES_useExternalTextEditorBrowseButton->click();
    ASSERT_EQ(choosers.folders.size(), 1);
    EXPECT_EQ(choosers.folders[0], start) << field.toStdString();
    EXPECT_EQ(dialog->PROGRAMINTERFACES_useExternalTextEditorPathEdit->text(), filePath);
    EXPECT_TRUE(dialog->applyButton->isEnabled());
  }
  // The record takes it only at the next gather.
  EXPECT_NE(settings.customTextEditorPath, filePath);
}

TEST_F(GlobalOptions, ResourceFolderChooserMakesTheChoiceTheRoot) {
  startUp();
  const QString chosen = QString::fromStdString((vornaTest::scratchDir() / "myresources").string());
  Choosers choosers(chosen + QStringLiteral("/"));
  const QString stored = nativeStore().value(QStringLiteral("Folders/DataDir")).toString();
  dialog->PathResourceButton->click();
  EXPECT_EQ(choosers.folders.value(0), stored); // it starts in the stored root
  EXPECT_EQ(settings.dataDir, chosen);
  // The choice is stored at once, not only when the program ends.
  EXPECT_EQ(nativeStore().value(QStringLiteral("Folders/DataDir")).toString(), chosen);
  EXPECT_EQ(dialog->PathResourceEdit->text(), chosen);
  EXPECT_TRUE(QFileInfo(chosen).isDir());
}

TEST_F(GlobalOptions, OpenFolderShowsAnExistingResourceFolderInTheFileBrowser) {
  startUp();
  EXPECT_EQ(dialog->mainWindow, window.get());
  EXPECT_EQ(dialog->PathExploreResourceButton->defaultAction(), dialog->actionOpenResourceFolder);
  const auto output = vornaTest::scratchFile("browser", "arguments.txt");
  settings.openFolderCommand = argumentRecorder("browser.sh", output);
  const QString existing = settings.dataDir;
  const QString missing = existing + QStringLiteral("/not-there");
  for (const auto& [folder, expected] :
       {std::pair{existing, QStringList{QDir::toNativeSeparators(existing)}},
        std::pair{missing, QStringList{}}}) {
    std::filesystem::remove(output);
    dialog->PathResourceEdit->setText(folder);
    // Through the main window's wiring: the button's action.
    dialog->PathExploreResourceButton->click();
    const std::optional<QStringList> arguments = recordedArguments(output);
    ASSERT_TRUE(arguments.has_value()) << folder.toStdString();
    EXPECT_EQ(*arguments, expected) << folder.toStdString();
  }
}

TEST_F(GlobalOptions, PreselectedChannelsAreTheNamedRowsInOrder) {
  startUp();
  QTableWidget* table = dialog->PreselectChannelsToLoadList;
  // Edited before the count was ever set: all 42 rows are walked.
  table->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Oz")));
  ASSERT_EQ(settings.preselectChannelsToLoad.size(), 42);
  EXPECT_EQ(settings.preselectChannelsToLoad[1], QStringLiteral("Oz"));

  dialog->PreselectNChannelsToLoadSpin->setValue(3);
  const QStringList names = {"Fz", "Cz", "Pz"};
  for (int row = 0; row < 3; ++row)
    table->setItem(row, 0, new QTableWidgetItem(names[row]));
  EXPECT_EQ(settings.preselectChannelsToLoad, names);
  settings.preselectChannelsToLoad.clear();
  settings.readFromGui();
  EXPECT_EQ(settings.preselectChannelsToLoad, names);
  EXPECT_EQ(settings.preselectNChannelsToLoad, 3);

  dialog->PreselectNChannelsToLoadSpin->setValue(0);
  EXPECT_EQ(table->rowCount(), 0);
  EXPECT_TRUE(settings.preselectChannelsToLoad.isEmpty());
  settings.readFromGui();
  EXPECT_TRUE(settings.preselectChannelsToLoad.isEmpty());
}

// A cancelled edit is not saved: Cancel, the close button and Escape all show the record again,
// so the gather at program exit writes the record's value.
TEST_F(GlobalOptions, CancelledEditsGoBackToTheRecordAndAreNotWrittenAtExit) {
  nativeStore().setValue(QStringLiteral("ProgramInterfaces/CustomTextEditorPath"),
                         QStringLiteral("/usr/bin/kate"));
  startUp();
  window->show();
  const QList<std::function<void()>> rejections = {
      [&] { QTest::mouseClick(dialog->cancelButton, Qt::LeftButton); }, [&] { dialog->close(); },
      [&] { QTest::keyClick(dialog, Qt::Key_Escape); }};
  for (qsizetype i = 0; i < rejections.size(); ++i) {
    dialog->show();
    dialog->QVOptionBrowserList->setCurrentRow(2);
    QTest::mouseClick(dialog->PROGRAMINTERFACES_useExternalTextEditorRadio, Qt::LeftButton);
    QLineEdit* edit = dialog->PROGRAMINTERFACES_useExternalTextEditorPathEdit;
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("/tmp/cancelled"));
    rejections[i]();
    EXPECT_FALSE(dialog->isVisible()) << i;
    EXPECT_EQ(dialog->result(), QDialog::Rejected) << i;
    EXPECT_EQ(edit->text(), QStringLiteral("/usr/bin/kate")) << i;
    EXPECT_TRUE(dialog->PROGRAMINTERFACES_useBuiltInTextEditorRadio->isChecked()) << i;
  }
  window->close();
  EXPECT_EQ(
      nativeStore().value(QStringLiteral("ProgramInterfaces/CustomTextEditorPath")).toString(),
      QStringLiteral("/usr/bin/kate"));
}

TEST_F(GlobalOptions, ValuesTheCombosDoNotOfferSurviveAGather) {
  {
    QSettings store = nativeStore();
    store.setValue(QStringLiteral("Language/customLocale"), QStringLiteral("pt_BR"));
    store.setValue(QStringLiteral("Default analysis/DefaultAnalysis"), QStringLiteral("TEMP"));
  }
  startUp();
  EXPECT_EQ(dialog->LANGUAGE_customLanguageCombo->currentIndex(), -1);
  EXPECT_EQ(dialog->DefaultAnalysisCombo->currentIndex(), -1);
  EXPECT_FALSE(dialog->VIEWRAWOptionsGroup->isEnabled());
  Boxes boxes(QMessageBox::No);
  press(dialog->applyButton);
  EXPECT_EQ(nativeStore().value(QStringLiteral("Language/customLocale")).toString(),
            QStringLiteral("pt_BR"));
  EXPECT_EQ(nativeStore().value(QStringLiteral("Default analysis/DefaultAnalysis")).toString(),
            QStringLiteral("TEMP"));
  // A choice made in the combo is taken as usual.
  dialog->LANGUAGE_customLanguageCombo->setCurrentIndex(0);
  settings.readFromGui();
  EXPECT_EQ(settings.customLocale, QStringLiteral("de_DE"));
}

// The keyboard page lists the shortcuts a user finds in the window: each action of a menu
// (submenus included) or a tool bar that has one (an action in two places once), with its text
// and its keys, menus first in menu order, and no empty row; actions that stand nowhere (so their
// keys do nothing) are not listed. Each column is as wide as its texts.
TEST_F(GlobalOptions, TheShortcutsTableListsEveryShortcutOfTheMenusAndToolBars) {
  startUp();
  const auto shown = [](QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  };
  const auto entry = [&](const QAction* action) {
    return shown(action->text()) + u'|' + action->shortcut().toString(QKeySequence::PortableText);
  };
  QStringList inMenus; // "text|keys" in menu order
  const auto walk = [&](const auto& self, const QMenu* menu) -> void {
    for (const QAction* action : menu->actions()) {
      if (action->menu())
        self(self, action->menu());
      else if (!action->shortcut().isEmpty())
        inMenus << entry(action);
    }
  };
  for (const QAction* top : window->menuBar()->actions())
    if (top->menu())
      walk(walk, top->menu());
  inMenus.removeDuplicates();
  QStringList onToolBars;
  // The window's own tool bars (the text editor window has its own).
  for (const QToolBar* bar : window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
    for (const QAction* action : bar->actions())
      if (!action->shortcut().isEmpty() && !inMenus.contains(entry(action)))
        onToolBars << entry(action);
  onToolBars.removeDuplicates();

  QStringList listed;
  bool shownModal = false;
  QTimer::singleShot(0, dialog, [&] {
    shownModal = dialog->isVisible() && dialog->isModal();
    const QTableWidget* table = dialog->tableWidget;
    for (int row = 0; row < table->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < 3; ++column) {
        const QTableWidgetItem* item = table->item(row, column);
        cells << (item ? item->text() : QString());
        EXPECT_FALSE(cells.back().isEmpty()) << row << "," << column;
      }
      listed << cells[0] + u'|' +
                    QKeySequence(cells[2], QKeySequence::NativeText)
                        .toString(QKeySequence::PortableText);
    }
    // No text is elided: no column is narrower than fitting it to its texts makes it.
    QHeaderView* header = table->horizontalHeader();
    QList<int> shownWidths;
    for (int column = 0; column < 3; ++column)
      shownWidths << header->sectionSize(column);
    dialog->tableWidget->resizeColumnsToContents();
    int needed = 0;
    for (int column = 0; column < 3; ++column) {
      EXPECT_GE(shownWidths[column], header->sectionSize(column)) << column;
      needed += header->sectionSize(column);
    }
    // On its page every column is in view, the keys too, without scrolling sideways.
    for (QWidget* page = dialog->tableWidget->parentWidget(); page; page = page->parentWidget())
      if (page->parentWidget() == dialog->QVOptionBrowserStack) {
        dialog->QVOptionBrowserStack->setCurrentWidget(page);
        break;
      }
    QCoreApplication::processEvents();
    EXPECT_TRUE(table->isVisible());
    EXPECT_GE(table->viewport()->width(), needed);
    dialog->reject();
  });
  window->actionPreferences->trigger();
  ASSERT_TRUE(shownModal);
  ASSERT_GE(listed.size(), inMenus.size());
  EXPECT_EQ(listed.mid(0, inMenus.size()).join(u'\n').toStdString(),
            inMenus.join(u'\n').toStdString());
  QStringList rest = listed.mid(inMenus.size());
  rest.sort();
  onToolBars.sort();
  EXPECT_EQ(rest.join(u'\n').toStdString(), onToolBars.join(u'\n').toStdString());
  for (const char* row : {"Save VORNA workspace as...|Ctrl+Shift+S", "Help|F1", "Undo|Ctrl+Z",
                          "Cluster level analysis|Ctrl+W", "New qvorna workspace|Ctrl+N"})
    EXPECT_TRUE(listed.contains(QLatin1String(row))) << row;
  EXPECT_FALSE(listed.contains(QStringLiteral("Save data set|Ctrl+E")));
  EXPECT_FALSE(listed.contains(QStringLiteral("Open data set|Ctrl+I")));
}

// The keyboard page of Preferences, opened taller than its form, reached directly and through
// the page list from another page: the shortcuts table takes the page's height, so no empty area
// stands below a table that scrolls; the groups stand apart, the buttons inside; every shortcut
// in sight shows whole, without a scroll bar sideways. The table's font is tried at sizes around
// the dialog's where its texts' widths fall between whole pixels, as other fonts and screens
// give them.
TEST_F(GlobalOptions, TheShortcutsTableFillsTheKeyboardPage) {
  startUp();
  bool checked = false;
  QTimer::singleShot(0, dialog, [&] {
    QWidget* page = dialog->pageKeyboard;
    QTableWidget* table = dialog->tableWidget;
    QListWidget* pages = dialog->QVOptionBrowserList;
    QListWidgetItem* keyboard = pages->item(dialog->QVOptionBrowserStack->indexOf(page));
    ASSERT_TRUE(keyboard);
    const QFont font = table->font();
    for (const bool throughList : {false, true})
      for (int tenth = 0; tenth < 10; ++tenth) {
        SCOPED_TRACE(throughList ? "through the page list" : "set directly");
        SCOPED_TRACE(tenth);
        QFont tried = font;
        tried.setPointSizeF(QFontInfo(font).pointSizeF() + 0.1 * tenth);
        table->setFont(tried);
        if (throughList) {
          // From the first page, as a user comes to it.
          for (QListWidgetItem* item : {pages->item(0), keyboard})
            QTest::mouseClick(pages->viewport(), Qt::LeftButton, {},
                              pages->visualItemRect(item).center());
        } else {
          dialog->QVOptionBrowserStack->setCurrentIndex(0);
          dialog->QVOptionBrowserStack->setCurrentWidget(page);
        }
        ASSERT_EQ(dialog->QVOptionBrowserStack->currentWidget(), page);
        vornaTest::waitUntilLaidOut(*dialog);
        EXPECT_FALSE(table->horizontalScrollBar()->isVisible());
        EXPECT_TRUE(dialog->groupBox_9->contentsRect().contains(table->geometry()));
        EXPECT_TRUE(vornaTest::elidedCellTexts(table).isEmpty())
            << vornaTest::elidedCellTexts(table).join(QLatin1Char('|')).toStdString();
      }
    table->setFont(font);
    dialog->QVOptionBrowserStack->setCurrentWidget(page);
    // Taller than the form, as a user pulls it or its stored geometry brings it back.
    dialog->resize(dialog->width(), dialog->height() + 300);
    vornaTest::waitUntilLaidOut(*dialog);
    const QImage shot = dialog->grab().toImage();
    QDir().mkpath(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots"));
    EXPECT_TRUE(shot.save(
        vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots/globaloptions-keyboard.png")));
    const auto inPage = [page](const QWidget* w) {
      return QRect(w->mapTo(page, QPoint(0, 0)), w->size());
    };
    const QRect shortcuts = inPage(dialog->groupBox_9);
    const QRect define = inPage(dialog->groupBox_8);
    EXPECT_FALSE(shortcuts.intersects(define));
    for (const QWidget* button :
         {static_cast<QWidget*>(dialog->pushButton), static_cast<QWidget*>(dialog->pushButton_2),
          static_cast<QWidget*>(dialog->pushButton_3)})
      EXPECT_TRUE(shortcuts.contains(inPage(button))) << button->objectName().toStdString();
    // Below the last group only the page's margin is left.
    const int margin = page->layout()->contentsMargins().bottom();
    EXPECT_LE(page->height() - (define.bottom() + 1), margin);
    // The rows the table holds fill its view, or the view shows every one of them.
    int rowsHeight = 0;
    for (int row = 0; row < table->rowCount(); ++row)
      rowsHeight += table->rowHeight(row);
    ASSERT_GT(table->rowCount(), 7);
    EXPECT_GE(table->viewport()->height(), std::min(rowsHeight, 10 * table->rowHeight(0)))
        << "the view shows " << table->viewport()->height() / table->rowHeight(0) << " of "
        << table->rowCount() << " rows";
    checked = true;
    dialog->reject();
  });
  window->actionPreferences->trigger();
  EXPECT_TRUE(checked);
}

// One control of a page, with a change a user could make to it.
struct PageControl {
  QWidget* widget;
  std::function<QVariant()> value;
  std::function<void()> change;
};

// Every input control on the dialog's pages (a checked radio button is changed by checking one of
// its others, which stand in this list too).
std::vector<PageControl> pageControls(QWidget* pages) {
  std::vector<PageControl> controls;
  for (QWidget* widget : pages->findChildren<QWidget*>()) {
    if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
      controls.push_back({radio, [radio] { return QVariant(radio->isChecked()); },
                          [radio] { radio->setChecked(true); }});
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
      controls.push_back({check, [check] { return QVariant(check->isChecked()); },
                          [check] { check->setChecked(!check->isChecked()); }});
    } else if (auto* group = qobject_cast<QGroupBox*>(widget); group && group->isCheckable()) {
      controls.push_back({group, [group] { return QVariant(group->isChecked()); },
                          [group] { group->setChecked(!group->isChecked()); }});
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget);
               edit && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) &&
               !qobject_cast<QComboBox*>(edit->parentWidget())) {
      controls.push_back({edit, [edit] { return QVariant(edit->text()); },
                          [edit] { edit->setText(edit->text() + QStringLiteral("-edited")); }});
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      controls.push_back(
          {combo, [combo] { return QVariant(combo->currentIndex()); },
           [combo] { combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count()); }});
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
      controls.push_back({spin, [spin] { return QVariant(spin->value()); },
                          [spin] {
                            spin->setValue(spin->value() == spin->maximum() ? spin->minimum()
                                                                            : spin->value() + 1);
                          }});
    }
  }
  return controls;
}

// Cancel puts back each control of every page as the opening showed it, those the settings
// record carries and those it does not ("Don't ask me again..."); reopened, the dialog shows the
// old value, and OK then keeps it.
TEST_F(GlobalOptions, CancelPutsBackEachControlOfEveryPageAsTheOpeningShowedIt) {
  startUp();
  window->show();
  const std::vector<PageControl> controls = pageControls(dialog->QVOptionBrowserStack);
  QStringList names;
  for (const PageControl& c : controls)
    names << c.widget->objectName();
  for (const char* name :
       {"dontAskMeAgainHiddenScoringStartle", "startRserveCheckBox", "AutoLoadTimingFilesCheck",
        "ForceViewingEngineGroup", "LANGUAGE_customLanguageCombo", "MinNrOfChanForEEGTypeSpin",
        "startRCommandEdit", "PreselectNChannelsToLoadSpin"})
    EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
  Boxes boxes(QMessageBox::No);
  for (const PageControl& c : controls) {
    const std::string name = c.widget->objectName().toStdString();
    SCOPED_TRACE(name);
    dialog->show();
    const QVariant opening = c.value();
    c.change();
    QTest::mouseClick(dialog->cancelButton, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(c.value(), opening);
    dialog->show();
    EXPECT_EQ(c.value(), opening);
    QTest::mouseClick(dialog->okButton, Qt::LeftButton);
    EXPECT_EQ(c.value(), opening);
  }
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
  EXPECT_FALSE(dialog->dontAskMeAgainHiddenScoringStartle->isChecked());
}

// The keyboard page: export writes the table to the named file (".csv" added to a name without
// an extension), a line per shortcut after the headers; the buttons with nothing to do, the
// shortcuts being fixed, are off and say so.
TEST_F(GlobalOptions, TheKeyboardPageExportsTheTableAndItsOtherButtonsSayWhyTheyAreOff) {
  startUp();
  const QString target =
      QString::fromStdString((vornaTest::scratchDir() / "keys" / "shortcuts").string());
  QDir().mkpath(QFileInfo(target).path());
  QFile::remove(target + QStringLiteral(".csv"));
  const QVornaUi::SaveFileResponder previous = QVornaUi::setSaveFileResponder(
      [&](const QString&, const QString&, const QString&, QString*) { return target; });
  Boxes boxes(QMessageBox::Ok);
  QTimer::singleShot(0, dialog, [&] {
    for (QPushButton* off :
         {dialog->pushButton, dialog->pushButton_2, dialog->pushButton_4, dialog->pushButton_5}) {
      SCOPED_TRACE(off->text().toStdString());
      EXPECT_FALSE(off->isEnabled());
      EXPECT_TRUE(off->toolTip().startsWith(off->text() + QStringLiteral(": not available")))
          << off->toolTip().toStdString();
    }
    EXPECT_TRUE(dialog->pushButton_3->isEnabled());
    // No question goes by the "Don't ask me again" box: it is off and says why.
    for (QWidget* off :
         std::initializer_list<QWidget*>{dialog->dontAskMeAgainHiddenScoringStartle,
                                         dialog->dontAskMeAgainHiddenScoringStartleText}) {
      EXPECT_FALSE(off->isEnabled());
      EXPECT_TRUE(off->toolTip().startsWith(QStringLiteral("Not available")))
          << off->objectName().toStdString();
    }
    QTest::mouseClick(dialog->pushButton_3, Qt::LeftButton);
    dialog->reject();
  });
  window->actionPreferences->trigger();
  QVornaUi::setSaveFileResponder(previous);
  const QString written = target + QStringLiteral(".csv");
  ASSERT_TRUE(QFile::exists(written));
  QStringList lines =
      QString::fromStdString(vornaTest::readBytes(written.toStdString())).split(u'\n');
  lines.removeAll(QString());
  ASSERT_EQ(lines.size(), dialog->tableWidget->rowCount() + 1);
  EXPECT_EQ(lines.front(), QStringLiteral("\"Action\",\"Description\",\"Shortcut\""));
  EXPECT_EQ(lines
                .filter(QRegularExpression(QStringLiteral("^\"New qvorna workspace\",\"[^\"]+\","
                                                          "\"Ctrl\\+N\"$")))
                .size(),
            1)
      << lines.join(u'\n').toStdString();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.front().contains(QDir::toNativeSeparators(written)))
      << boxes.texts.front().toStdString();
}

TEST_F(GlobalOptions, ScreenshotOfTheApplicationsPage) {
  startUp();
  dialog->QVOptionBrowserList->setCurrentRow(2);
  dialog->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog->QVOptionBrowserList->width(), 200);
  for (QWidget* group :
       {static_cast<QWidget*>(dialog->groupBox_4), static_cast<QWidget*>(dialog->groupBox),
        static_cast<QWidget*>(dialog->groupBox_2), static_cast<QWidget*>(dialog->groupBox_3)})
    EXPECT_TRUE(group->isVisible()) << group->objectName().toStdString();
  const QImage shot = dialog->grab().toImage();
  QDir().mkpath(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots"));
  ASSERT_TRUE(
      shot.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots/globaloptions.png")));
  EXPECT_EQ(shot.size(), dialog->size());
  // The list's row of the shown page stands out against the list's background.
  const QRect row =
      dialog->QVOptionBrowserList->visualItemRect(dialog->QVOptionBrowserList->item(2));
  const QPoint inRow = dialog->QVOptionBrowserList->viewport()->mapTo(
      dialog, row.center() + QPoint(row.width() / 3, 0));
  const QPoint belowRows = dialog->QVOptionBrowserList->viewport()->mapTo(
      dialog, QPoint(row.center().x(), dialog->QVOptionBrowserList->viewport()->height() - 5));
  EXPECT_NE(shot.pixelColor(inRow), shot.pixelColor(belowRows));
}

} // namespace
