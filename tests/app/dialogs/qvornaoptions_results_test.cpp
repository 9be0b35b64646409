// The study configuration form's results-storage, channel naming, optional channels and sensor
// configuration pages as setupUi leaves them: the storage choice and its stacked database
// settings, the three exclusive database-name choices with the field each enables, the
// channel-label fields, the ordered list of sensor configuration files, what retranslateUi
// sets again, and a look at the pages.
#include "clippedtexts.h"
#include "studyoptionsform.h"

#include "screenshotlook.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <map>
#include <memory>
#include <vector>

namespace {

using vornaTest::ownEnabled;

struct ResultsPagesForm : ::testing::Test {
  std::unique_ptr<vornaTest::StudyOptionsForm> form = vornaTest::studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  QDialog& dialog = *form->dialog;
};

QStringList resultsItemTexts(const QComboBox* combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i)
    texts << combo->itemText(i);
  return texts;
}

QStringList resultsItemTexts(const QListWidget* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i)
    texts << list->item(i)->text();
  return texts;
}

TEST_F(ResultsPagesForm, PagesSitAtTheirStackIndexesUnderTheirHeaders) {
  const struct {
    QWidget* page;
    const char* name;
    int index;
    QGridLayout* grid;
    QLabel* icon;
    QLabel* title;
    const char* titleText;
    QFrame* line;
  } pagesTable[] = {
      {ui.sqlOptions, "sqlOptions", 21, ui.gridLayout49, ui.label_73, ui.label_72, "RESULTS",
       ui.line_21},
      {ui.channelnamingOptions, "channelnamingOptions", 22, ui.gridLayout50,
       ui.CHANNELNAMING_IconLabel, ui.CHANNELNAMING_PageTitleLabel, "Channel naming", ui.line_23},
      {ui.optionalchannelsOptions, "optionalchannelsOptions", 23, ui.gridLayout52, ui.label_96,
       ui.label_95, "Optional channels:", ui.line_25},
      {ui.sensorconfigurationOptions, "sensorconfigurationOptions", 24, ui.gridLayout_2,
       ui.label_195, ui.label_194, "Sensor Configurations", ui.line_61},
  };
  for (const auto& row : pagesTable) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.page, nullptr);
    EXPECT_EQ(row.page->objectName(), QLatin1String(row.name));
    EXPECT_EQ(ui.stackedWidget->indexOf(row.page), row.index);
    EXPECT_EQ(ui.stackedWidget->widget(row.index), row.page);
    // The section list's row of the same index leads to the page.
    ui.analysisList->setCurrentRow(row.index);
    EXPECT_EQ(ui.stackedWidget->currentWidget(), row.page);
    ASSERT_EQ(row.page->layout(), row.grid);
    // Icon and title in row 0, a plain line over both columns in row 1.
    ASSERT_NE(row.grid->itemAtPosition(0, 0), nullptr);
    EXPECT_EQ(row.grid->itemAtPosition(0, 0)->widget(), row.icon);
    EXPECT_TRUE(row.icon->text().isEmpty());
    EXPECT_FALSE(row.icon->pixmap().isNull());
    ASSERT_NE(row.grid->itemAtPosition(0, 1), nullptr);
    EXPECT_EQ(row.grid->itemAtPosition(0, 1)->widget(), row.title);
    EXPECT_EQ(row.title->text(), QLatin1String(row.titleText));
    EXPECT_EQ(row.title->sizePolicy().horizontalStretch(), 1);
    ASSERT_NE(row.grid->itemAtPosition(1, 1), nullptr);
    EXPECT_EQ(row.grid->itemAtPosition(1, 0)->widget(), row.line);
    EXPECT_EQ(row.grid->itemAtPosition(1, 1)->widget(), row.line);
    EXPECT_EQ(row.line->frameShape(), QFrame::HLine);
    EXPECT_EQ(row.line->frameShadow(), QFrame::Plain);
  }
  // The sensor configuration icon is drawn small, scaled to its 32 x 32.
  EXPECT_EQ(ui.label_195->maximumSize(), QSize(32, 32));
  EXPECT_TRUE(ui.label_195->hasScaledContents());
  // The optional channels page holds no control, only the room below its header.
  EXPECT_TRUE(ui.optionalchannelsOptions->findChildren<QAbstractButton*>().isEmpty());
  EXPECT_TRUE(ui.optionalchannelsOptions->findChildren<QLineEdit*>().isEmpty());
  ASSERT_NE(ui.gridLayout52->itemAtPosition(2, 1), nullptr);
  EXPECT_NE(ui.gridLayout52->itemAtPosition(2, 1)->spacerItem(), nullptr);
}

TEST_F(ResultsPagesForm, StorageTypeTurnsTheStackOnlyOnceItsChoiceChanges) {
  QComboBox* storage = ui.RESULTS_StorageTypeCombo;
  QStackedWidget* stack = ui.RESULTS_StorageStackWidget;
  EXPECT_EQ(resultsItemTexts(storage),
            QStringList({QStringLiteral("MATLAB *.mat files"), QStringLiteral("Database")}));
  EXPECT_GE(storage->minimumWidth(), 300);
  ASSERT_EQ(stack->count(), 3);
  EXPECT_EQ(stack->widget(0), ui.page_3);
  EXPECT_EQ(stack->widget(1), ui.page);
  EXPECT_EQ(stack->widget(2), ui.page_2);
  // Only the middle page holds anything.
  EXPECT_TRUE(ui.page_3->children().isEmpty());
  EXPECT_TRUE(ui.page_2->children().isEmpty());
  // Combo on its first item, stack on its empty last page: the two meet only when the choice
  // changes (the dialog sets both when it fills the page).
  EXPECT_EQ(storage->currentIndex(), 0);
  EXPECT_EQ(stack->currentIndex(), 2);
  storage->setCurrentIndex(0);
  EXPECT_EQ(stack->currentIndex(), 2);
  const struct {
    int choice;
    QWidget* shown;
  } choices[] = {{1, ui.page}, {0, ui.page_3}, {1, ui.page}};
  for (const auto& c : choices) {
    SCOPED_TRACE(c.choice);
    storage->setCurrentIndex(c.choice);
    EXPECT_EQ(stack->currentWidget(), c.shown);
  }
  // The user's way: the keyboard on the combo.
  storage->setCurrentIndex(0);
  QTest::keyClick(storage, Qt::Key_Down);
  EXPECT_EQ(storage->currentText(), QStringLiteral("Database"));
  EXPECT_EQ(stack->currentWidget(), ui.page);
}

TEST_F(ResultsPagesForm, DatabaseSettingsHoldTheirFieldsEmptyExceptTheStudyFolderFile) {
  const struct {
    QLineEdit* edit;
    const char* name;
    bool enabled;
    int maximumWidth;
    QSizePolicy::Policy horizontal;
    const char* text;
  } edits[] = {
      {ui.SQLServerAdressEdit, "SQLServerAdressEdit", true, 150, QSizePolicy::Fixed, ""},
      {ui.SQLServerPortEdit, "SQLServerPortEdit", true, 150, QSizePolicy::Fixed, ""},
      {ui.SQLUserNameEdit, "SQLUserNameEdit", true, 150, QSizePolicy::Fixed, ""},
      {ui.SQLPasswordEdit, "SQLPasswordEdit", true, 150, QSizePolicy::Fixed, ""},
      {ui.SQLDataBaseNameEdit, "SQLDataBaseNameEdit", true, 1900, QSizePolicy::Expanding, ""},
      {ui.SQLDatabaseNameEditAbsoluteFilePath, "SQLDatabaseNameEditAbsoluteFilePath", false, 1900,
       QSizePolicy::Expanding, ""},
      {ui.SQLDatabaseNameEditStudyFolder, "SQLDatabaseNameEditStudyFolder", false, 1900,
       QSizePolicy::Expanding, "VORNAdb.sqlite"},
  };
  for (const auto& row : edits) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.edit, nullptr);
    EXPECT_EQ(row.edit->objectName(), QLatin1String(row.name));
    EXPECT_STREQ(row.edit->metaObject()->className(), "QLineEdit");
    EXPECT_EQ(row.edit->parentWidget(), ui.page);
    EXPECT_EQ(ownEnabled(row.edit), row.enabled);
    EXPECT_EQ(row.edit->maximumWidth(), row.maximumWidth);
    EXPECT_EQ(row.edit->sizePolicy().horizontalPolicy(), row.horizontal);
    EXPECT_EQ(row.edit->text(), QLatin1String(row.text));
    EXPECT_EQ(row.edit->echoMode(),
              row.edit == ui.SQLPasswordEdit ? QLineEdit::Password : QLineEdit::Normal);
  }
  const struct {
    QRadioButton* radio;
    const char* text;
    bool checked;
  } radios[] = {
      {ui.SQLDataBaseNameRadio, "&Database name:   ", true},
      {ui.SQLiteAbsoluteFilePathRadio, "&Absolute file path: ", false},
      {ui.SQLiteFileInStudyFolderRadio, "&File in study folder:", false},
  };
  for (const auto& row : radios) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(row.radio->text(), QLatin1String(row.text));
    EXPECT_EQ(row.radio->isChecked(), row.checked);
    EXPECT_TRUE(ownEnabled(row.radio));
    EXPECT_EQ(row.radio->parentWidget(), ui.page);
  }
  // The driver list is the dialog's to fill with the drivers Qt offers.
  EXPECT_EQ(ui.SQLDriverCombo->count(), 0);
  EXPECT_TRUE(ui.SQLDriverCombo->currentText().isEmpty());
  EXPECT_EQ(ui.SQLDriverCombo->currentIndex(), -1);
  // The caption of the file-based choices starts disabled.
  EXPECT_EQ(ui.label_102->text(), QStringLiteral("SQLite file based only:"));
  EXPECT_FALSE(ownEnabled(ui.label_102));
  EXPECT_EQ(ui.SQLResetDatabaseButton->text(), QStringLiteral("Reset database"));
  EXPECT_EQ(ui.SQLTestConnectionButton->text(), QStringLiteral("Test connection "));
  // Rows of the settings in order, each a box of its own in the one column.
  QGridLayout* grid = ui.gridLayout_78;
  ASSERT_EQ(grid->columnCount(), 1);
  const std::vector<QWidget*> rowFields = {ui.SQLDriverCombo,
                                           ui.SQLServerAdressEdit,
                                           ui.SQLServerPortEdit,
                                           ui.SQLUserNameEdit,
                                           ui.SQLPasswordEdit,
                                           ui.label_103,
                                           ui.SQLDataBaseNameRadio,
                                           ui.label_102,
                                           ui.SQLiteAbsoluteFilePathRadio,
                                           ui.SQLiteFileInStudyFolderRadio,
                                           ui.SQLResetDatabaseButton};
  ASSERT_EQ(grid->rowCount(), int(rowFields.size()));
  for (int r = 0; r < grid->rowCount(); ++r) {
    QLayout* box = grid->itemAtPosition(r, 0)->layout();
    ASSERT_NE(box, nullptr) << r;
    EXPECT_GE(box->indexOf(rowFields[r]), 0) << r;
  }
}

TEST_F(ResultsPagesForm, EachDatabaseNameChoiceEnablesItsOwnFieldOnly) {
  const std::vector<std::pair<QRadioButton*, QLineEdit*>> choices = {
      {ui.SQLDataBaseNameRadio, ui.SQLDataBaseNameEdit},
      {ui.SQLiteAbsoluteFilePathRadio, ui.SQLDatabaseNameEditAbsoluteFilePath},
      {ui.SQLiteFileInStudyFolderRadio, ui.SQLDatabaseNameEditStudyFolder},
  };
  // Every widget of the settings page with its own enabled state: a link that reaches more
  // (or other) widgets than its field shows as a change beyond the two fields expected.
  const QList<QWidget*> all = ui.page->findChildren<QWidget*>();
  const auto snapshot = [&all] {
    std::map<QWidget*, bool> states;
    for (QWidget* w : all)
      states[w] = ownEnabled(w);
    return states;
  };
  // Every order of going from one choice to another, and back.
  const int sequence[] = {1, 2, 0, 2, 1, 0, 0};
  int chosen = 0;
  for (const int next : sequence) {
    SCOPED_TRACE(next);
    const std::map<QWidget*, bool> before = snapshot();
    choices[next].first->click();
    const std::map<QWidget*, bool> after = snapshot();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(choices[i].first->isChecked(), i == next) << i;
      EXPECT_EQ(ownEnabled(choices[i].second), i == next) << i;
    }
    std::vector<QWidget*> changed;
    for (QWidget* w : all)
      if (before.at(w) != after.at(w))
        changed.push_back(w);
    if (next == chosen) {
      EXPECT_TRUE(changed.empty());
    } else {
      EXPECT_EQ(changed.size(), 2u);
      for (QWidget* w : changed)
        EXPECT_TRUE(w == choices[next].second || w == choices[chosen].second)
            << w->objectName().toStdString();
    }
    chosen = next;
  }
  // The links work on the toggle itself, whoever sets it: the dialog filling the page unchecks
  // by checking another choice, and a checked state set twice changes nothing.
  ui.SQLiteAbsoluteFilePathRadio->setChecked(true);
  ui.SQLiteAbsoluteFilePathRadio->setChecked(true);
  EXPECT_TRUE(ownEnabled(ui.SQLDatabaseNameEditAbsoluteFilePath));
  EXPECT_FALSE(ownEnabled(ui.SQLDataBaseNameEdit));
  EXPECT_FALSE(ownEnabled(ui.SQLDatabaseNameEditStudyFolder));
  // The caption of the file-based choices is no receiver.
  EXPECT_FALSE(ownEnabled(ui.label_102));
}

TEST_F(ResultsPagesForm, PasswordIsNeverShownInTheClear) {
  QLineEdit* password = ui.SQLPasswordEdit;
  QTest::keyClicks(password, QStringLiteral("s3cret"));
  EXPECT_EQ(password->text(), QStringLiteral("s3cret"));
  EXPECT_EQ(password->displayText().size(), 6);
  EXPECT_FALSE(password->displayText().contains(QLatin1Char('s')));
  EXPECT_FALSE(password->displayText().contains(QLatin1Char('3')));
  // Retranslating gives it no text and keeps it masked.
  QVornaForms::retranslate(ui, &dialog);
  EXPECT_EQ(password->text(), QStringLiteral("s3cret"));
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

TEST_F(ResultsPagesForm, RetranslatingSetsTheStudyFolderFileAgainAndLeavesUserTextsAlone) {
  ui.SQLDatabaseNameEditStudyFolder->setText(QStringLiteral("other.sqlite"));
  ui.SQLDataBaseNameEdit->setText(QStringLiteral("results"));
  ui.CHANNELNAMING_EcgLabelEdit->setText(QStringLiteral("ECG1 ECG2"));
  ui.RESULTS_StorageTypeCombo->setCurrentIndex(1);
  QListWidget* names = ui.SENSORCONFIGURATIONS_ConfigurationFileNamesList;
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    QVornaForms::retranslate(ui, &dialog);
    EXPECT_EQ(ui.SQLDatabaseNameEditStudyFolder->text(), QStringLiteral("VORNAdb.sqlite"));
    EXPECT_EQ(ui.SQLDataBaseNameEdit->text(), QStringLiteral("results"));
    EXPECT_EQ(ui.CHANNELNAMING_EcgLabelEdit->text(), QStringLiteral("ECG1 ECG2"));
    // Items keep their number and the choice stands.
    EXPECT_EQ(ui.RESULTS_StorageTypeCombo->count(), 2);
    EXPECT_EQ(ui.RESULTS_StorageTypeCombo->currentIndex(), 1);
    EXPECT_EQ(ui.RESULTS_StorageStackWidget->currentWidget(), ui.page);
    EXPECT_EQ(ui.SQLDriverCombo->count(), 0);
    EXPECT_EQ(names->count(), 3);
    EXPECT_FALSE(names->isSortingEnabled());
  }
  // The list's sorting state survives the item texts being set.
  names->setSortingEnabled(true);
  QVornaForms::retranslate(ui, &dialog);
  EXPECT_TRUE(names->isSortingEnabled());
}

TEST_F(ResultsPagesForm, ChannelNamingHasTwelveEmptyFieldsFromEcgToZ0) {
  const struct {
    QLabel* caption;
    const char* text;
    QLineEdit* field;
    const char* fieldName;
  } rows[] = {
      {ui.label_81, "ECG", ui.CHANNELNAMING_EcgLabelEdit, "CHANNELNAMING_EcgLabelEdit"},
      {ui.label_107, "EDA", ui.CHANNELNAMING_EdaLabelEdit, "CHANNELNAMING_EdaLabelEdit"},
      {ui.label_82, "Startle", ui.CHANNELNAMING_StartleLabelEdit, "CHANNELNAMING_StartleLabelEdit"},
      {ui.label_83, "EMG", ui.CHANNELNAMING_EmgLabelEdit, "CHANNELNAMING_EmgLabelEdit"},
      {ui.label_85, "ICG", ui.CHANNELNAMING_IcgLabelEdit, "CHANNELNAMING_IcgLabelEdit"},
      {ui.label_86, "RESPTHO", ui.CHANNELNAMING_RespThoLabelEdit, "CHANNELNAMING_RespThoLabelEdit"},
      {ui.label_87, "RESPABD", ui.CHANNELNAMING_RespAbdLabelEdit, "CHANNELNAMING_RespAbdLabelEdit"},
      {ui.label_88, "PULSE", ui.CHANNELNAMING_PulseLabelEdit, "CHANNELNAMING_PulseLabelEdit"},
      {ui.label_89, "BP", ui.CHANNELNAMING_BpLabelEdit, "CHANNELNAMING_BpLabelEdit"},
      {ui.label_90, "CO2", ui.CHANNELNAMING_Co2LabelEdit, "CHANNELNAMING_Co2LabelEdit"},
      {ui.label_91, "ACCEL", ui.CHANNELNAMING_AccelLabelEdit, "CHANNELNAMING_AccelLabelEdit"},
      {ui.label_93, "Z0", ui.CHANNELNAMING_Z0LabelEdit, "CHANNELNAMING_Z0LabelEdit"},
  };
  QGridLayout* grid = ui.gridLayout51;
  for (int r = 0; r < 12; ++r) {
    SCOPED_TRACE(rows[r].fieldName);
    ASSERT_NE(rows[r].field, nullptr);
    EXPECT_EQ(rows[r].field->objectName(), QLatin1String(rows[r].fieldName));
    EXPECT_STREQ(rows[r].field->metaObject()->className(), "QLineEdit");
    EXPECT_TRUE(rows[r].field->text().isEmpty());
    EXPECT_TRUE(rows[r].field->isEnabled());
    EXPECT_EQ(rows[r].caption->text(), QLatin1String(rows[r].text));
    ASSERT_NE(grid->itemAtPosition(r, 0), nullptr);
    ASSERT_NE(grid->itemAtPosition(r, 1), nullptr);
    EXPECT_EQ(grid->itemAtPosition(r, 0)->widget(), rows[r].caption);
    EXPECT_EQ(grid->itemAtPosition(r, 1)->widget(), rows[r].field);
  }
  // Twelve fields and nothing else to type into; rows 12 and 13 empty, an empty label in 14.
  EXPECT_EQ(ui.ChannelNamingPheripheralTab->findChildren<QLineEdit*>().size(), 12);
  for (int r : {12, 13})
    for (int c : {0, 1})
      EXPECT_EQ(grid->itemAtPosition(r, c), nullptr) << r << "," << c;
  ASSERT_NE(grid->itemAtPosition(14, 0), nullptr);
  EXPECT_EQ(grid->itemAtPosition(14, 0)->widget(), ui.label_94);
  EXPECT_TRUE(ui.label_94->text().isEmpty());
  EXPECT_EQ(grid->count(), 25);
  // One tab, current, in a tab widget that scrolls its tabs and cannot close or move them.
  QTabWidget* tabs = ui.tabWidget_2;
  ASSERT_EQ(tabs->count(), 1);
  EXPECT_EQ(tabs->widget(0), ui.ChannelNamingPheripheralTab);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Channel naming: non-CNS channels"));
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_TRUE(tabs->usesScrollButtons());
  EXPECT_FALSE(tabs->documentMode());
  EXPECT_FALSE(tabs->tabsClosable());
  EXPECT_FALSE(tabs->isMovable());
  EXPECT_TRUE(tabs->styleSheet().isEmpty());
}

TEST_F(ResultsPagesForm, SensorConfigurationButtonsAndAdvice) {
  const struct {
    QAbstractButton* button;
    const char* className;
    const char* text;
  } buttons[] = {
      {ui.SENSORCONFIGURATIONS_AddButton, "QPushButton", "+"},
      {ui.SENSORCONFIGURATIONS_RemoveButton, "QPushButton", "-"},
      {ui.SENSORCONFIGURATIONS_editConfigFileButton, "QPushButton", "edit"},
      {ui.SENSORCONFIGURATIONS_openSensorConfigFolderButton, "QToolButton", ""},
  };
  for (const auto& row : buttons) {
    SCOPED_TRACE(row.button->objectName().toStdString());
    EXPECT_STREQ(row.button->metaObject()->className(), row.className);
    EXPECT_EQ(row.button->text(), QLatin1String(row.text));
    EXPECT_EQ(row.button->maximumSize(), QSize(23, 23));
    // In this order in one row, the folder button pushed to the right.
    EXPECT_GE(ui.horizontalLayout_3->indexOf(row.button), 0);
  }
  EXPECT_EQ(ui.horizontalLayout_3->spacing(), 13);
  EXPECT_LT(ui.horizontalLayout_3->indexOf(ui.SENSORCONFIGURATIONS_AddButton),
            ui.horizontalLayout_3->indexOf(ui.SENSORCONFIGURATIONS_RemoveButton));
  EXPECT_LT(ui.horizontalLayout_3->indexOf(ui.SENSORCONFIGURATIONS_RemoveButton),
            ui.horizontalLayout_3->indexOf(ui.SENSORCONFIGURATIONS_editConfigFileButton));
  EXPECT_NE(ui.horizontalLayout_3->itemAt(3)->spacerItem(), nullptr);
  EXPECT_EQ(ui.horizontalLayout_3->indexOf(ui.SENSORCONFIGURATIONS_openSensorConfigFolderButton),
            4);
  // "edit" asks for more than the 23 pixels of its maximum: the minimum of 42 wins.
  EXPECT_EQ(ui.SENSORCONFIGURATIONS_editConfigFileButton->minimumWidth(), 42);
  QToolButton* folder = ui.SENSORCONFIGURATIONS_openSensorConfigFolderButton;
  EXPECT_EQ(folder->toolTip(), QStringLiteral("open configurations folder"));
  EXPECT_EQ(folder->toolButtonStyle(), Qt::ToolButtonIconOnly);
  EXPECT_FALSE(folder->icon().pixmap(16, 16).isNull());
  QLabel* advice = ui.label_97;
  EXPECT_TRUE(advice->wordWrap());
  EXPECT_EQ(advice->alignment(), Qt::AlignLeft | Qt::AlignTop);
  EXPECT_TRUE(advice->text().startsWith(
      QStringLiteral("Make sure, sensor configurations of your system are listed and listed "
                     "above sensor configuration of other system with identical number of")));
  EXPECT_TRUE(advice->text().endsWith(
      QStringLiteral("the name must contain the number of channels right before the file "
                     "extension.")));
  ASSERT_NE(ui.gridLayout_2->itemAtPosition(3, 0), nullptr);
  EXPECT_EQ(ui.gridLayout_2->itemAtPosition(3, 0)->widget(), advice);
  ASSERT_NE(ui.gridLayout_2->itemAtPosition(7, 1), nullptr);
  EXPECT_EQ(ui.gridLayout_2->itemAtPosition(7, 1)->widget(),
            ui.SENSORCONFIGURATIONS_ConfigurationFileNamesList);
}

// A drag of the list's own rows that comes from outside the list (a synthetic drag has no
// source): entered at the foot of the list and dropped there. Returns whether the list took it.
bool resultsDropFromElsewhere(QListWidget* list, const QModelIndex& row) {
  QWidget* target = list->viewport();
  const QPointF foot(target->width() / 2.0, target->height() - 4.0);
  std::unique_ptr<QMimeData> data(list->model()->mimeData({row}));
  QDragEnterEvent enter(foot.toPoint(), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDropEvent drop(foot, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return enter.isAccepted() && drop.isAccepted();
}

TEST_F(ResultsPagesForm, SensorConfigurationListMovesItsItemsWithinItselfOnly) {
  QListWidget* list = ui.SENSORCONFIGURATIONS_ConfigurationFileNamesList;
  const QStringList placeholders = {QStringLiteral("New Item1"), QStringLiteral("New Item2"),
                                    QStringLiteral("New Item3")};
  EXPECT_EQ(resultsItemTexts(list), placeholders);
  EXPECT_TRUE(list->dragEnabled());
  EXPECT_EQ(list->dragDropMode(), QAbstractItemView::InternalMove);
  EXPECT_TRUE(list->alternatingRowColors());
  EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
  EXPECT_TRUE(list->isSelectionRectVisible());
  for (int i = 0; i < list->count(); ++i)
    EXPECT_TRUE(list->item(i)->flags() & Qt::ItemIsDragEnabled) << i;

  ui.stackedWidget->setCurrentWidget(ui.sensorconfigurationOptions);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_GT(list->viewport()->height(), 3 * list->sizeHintForRow(0));

  // A drop from outside adds no copy: the list takes only its own rows, moved.
  EXPECT_FALSE(resultsDropFromElsewhere(list, list->model()->index(0, 0)));
  EXPECT_EQ(resultsItemTexts(list), placeholders);

  // Moving the first row below the last, as an internal drop does, reorders without copying;
  // the texts top to bottom are the new order of preference.
  ASSERT_TRUE(list->model()->moveRows(QModelIndex(), 0, 1, QModelIndex(), 3));
  EXPECT_EQ(resultsItemTexts(list),
            QStringList({QStringLiteral("New Item2"), QStringLiteral("New Item3"),
                         QStringLiteral("New Item1")}));
  ASSERT_TRUE(list->model()->moveRows(QModelIndex(), 2, 1, QModelIndex(), 1));
  EXPECT_EQ(resultsItemTexts(list),
            QStringList({QStringLiteral("New Item2"), QStringLiteral("New Item1"),
                         QStringLiteral("New Item3")}));

  // The probe above is no empty check: a list that took any drag would have copied the row.
  list->setDragDropMode(QAbstractItemView::DragDrop);
  EXPECT_TRUE(resultsDropFromElsewhere(list, list->model()->index(0, 0)));
  EXPECT_EQ(list->count(), 4);
}

TEST_F(ResultsPagesForm, SettingControlsUseTheTwelvePointFontWhereThePagesSetIt) {
  std::vector<QWidget*> twelve = {ui.RESULTS_StorageTypeText, ui.tabWidget_2, ui.label_97};
  for (QWidget* w : ui.page->findChildren<QWidget*>())
    if (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) ||
        qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w))
      if (w->parentWidget() == ui.page)
        twelve.push_back(w);
  for (QWidget* w : ui.ChannelNamingPheripheralTab->findChildren<QWidget*>())
    if (w != ui.label_94 && (qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w)))
      twelve.push_back(w);
  // Storage caption and tab, label_97; seven captions, eight fields, three radios and two buttons
  // of the database settings; twelve captions and fields on the channel naming tab.
  EXPECT_EQ(twelve.size(), 3u + 7u + 8u + 3u + 2u + 24u);
  for (QWidget* w : twelve) {
    EXPECT_EQ(w->font().family(), QStringLiteral("Lucida Grande")) << w->objectName().toStdString();
    EXPECT_EQ(w->font().pointSize(), 12) << w->objectName().toStdString();
  }
  // The empty label below the fields sets no font of its own (it takes the tab's).
  EXPECT_FALSE(ui.label_94->testAttribute(Qt::WA_SetFont));
  // Where the pages set no font, the form's 9 points stand.
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui.RESULTS_StorageTypeCombo, ui.SENSORCONFIGURATIONS_ConfigurationFileNamesList,
           ui.SENSORCONFIGURATIONS_AddButton, ui.label_72})
    EXPECT_EQ(w->font().pointSize(), 9) << w->objectName().toStdString();
}

TEST_F(ResultsPagesForm, ScreenshotsShowEveryTextWholeAndThePasswordMasked) {
  dialog.resize(858, 1036);
  ui.RESULTS_StorageTypeCombo->setCurrentIndex(1);
  ui.SQLServerAdressEdit->setText(QStringLiteral("localhost"));
  ui.SQLServerPortEdit->setText(QStringLiteral("5432"));
  ui.SQLUserNameEdit->setText(QStringLiteral("vorna"));
  ui.SQLPasswordEdit->setText(QStringLiteral("s3cret"));
  ui.SQLDataBaseNameEdit->setText(QStringLiteral("studyresults"));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QString folder = vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots");
  QDir().mkpath(folder);
  const struct {
    QWidget* page;
    const char* file;
  } views[] = {
      {ui.sqlOptions, "studyoptions_results_database.png"},
      {ui.channelnamingOptions, "studyoptions_channel_naming.png"},
      {ui.sensorconfigurationOptions, "studyoptions_sensor_configurations.png"},
  };
  for (const auto& view : views) {
    SCOPED_TRACE(view.file);
    ui.stackedWidget->setCurrentWidget(view.page);
    QApplication::processEvents();
    const QImage picture = dialog.grab().toImage();
    ASSERT_TRUE(picture.save(folder + QLatin1Char('/') + QLatin1String(view.file)));
    EXPECT_EQ(picture.size(), QSize(858, 1036));
    EXPECT_GT(vornaTest::pictureLook(picture).dark, 1000);
    const QStringList clipped = vornaTest::clippedTexts(view.page);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1String("\n")).toStdString();
  }
  // The database settings all show, one row under the other, inside the stack.
  ui.stackedWidget->setCurrentWidget(ui.sqlOptions);
  QApplication::processEvents();
  QWidget* previous = nullptr;
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui.SQLDriverCombo, ui.SQLServerAdressEdit, ui.SQLServerPortEdit, ui.SQLUserNameEdit,
           ui.SQLPasswordEdit, ui.label_103, ui.SQLDataBaseNameEdit, ui.label_102,
           ui.SQLDatabaseNameEditAbsoluteFilePath, ui.SQLDatabaseNameEditStudyFolder,
           ui.SQLTestConnectionButton}) {
    EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(ui.page->rect().contains(QRect(w->mapTo(ui.page, QPoint(0, 0)), w->size())))
        << w->objectName().toStdString();
    if (previous) {
      EXPECT_GE(w->mapTo(ui.page, QPoint(0, 0)).y(),
                previous->mapTo(ui.page, QPoint(0, previous->height())).y())
          << w->objectName().toStdString();
    }
    previous = w;
  }
  // The password shows as its mask only: the field's picture matches a field holding the mask
  // characters, not one holding the password.
  QLineEdit* password = ui.SQLPasswordEdit;
  ASSERT_EQ(password->displayText().size(), 6);
  EXPECT_NE(password->displayText(), password->text());
  const QImage masked = password->grab().toImage();
  password->setEchoMode(QLineEdit::Normal);
  const QImage clear = password->grab().toImage();
  password->setEchoMode(QLineEdit::Password);
  EXPECT_NE(masked, clear);
}

} // namespace
