// The calculate dialog's sensor groups, intervals and cluster set-up: the grouper's names and the
// interval manager's intervals as design factors, the sensor-group switch, the tag list of the two
// interval sources, and the neighbour distance from the sensor positions (checked against
// scipy's cdist on 64 random positions).
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "shell/userdialogs.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "sensorneighbours_reference.inc"

namespace {

using QVornaDialogs::QVornaCalculateDialog;
using QVornaMainWindow::QVornaMain;

class CalculateDialogGroups : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    dialog = window->calculateDialog;
    ASSERT_TRUE(dialog);
    grouper = dialog->links.channelGrouper;
    intervals = dialog->links.intervalManager;
    nav = dialog->links.navigator;
    doc = dialog->links.doc;
    ASSERT_TRUE(grouper && intervals && nav && doc);
    // The spin box text below is read in the C locale, whatever the machine's.
    dialog->maxDistNeighboursSpin->setLocale(QLocale::c());
  }
  void TearDown() override {
    dialog->hide();
    window.reset();
  }
  // One loaded data set holding one trace, as an evoked export needs.
  void loadDataSetWithTrace() {
    auto* ds = new vornaData::vornaDataSet();
    auto* trace = new vornaData::vornaDataTrace();
    trace->Data = arma::vec(10, arma::fill::zeros);
    ds->dataTraces.push_back(trace);
    doc->dataSets.append(ds);
  }
  // The grouper's table: one group "Front" with sensors 1 and 2, not yet applied.
  void typeOneGroupIntoTable() {
    QTableWidget* table = grouper->ui.channelGroupTable;
    table->clear();
    table->setColumnCount(1);
    table->setRowCount(4);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Front")));
    table->setItem(2, 0, new QTableWidgetItem(QStringLiteral("1")));
    table->setItem(3, 0, new QTableWidgetItem(QStringLiteral("2")));
  }
  // An opened data set of file `name` whose sensors carry `labels`, in this order.
  void loadLabelledDataSet(const QStringList& labels, const QString& name) {
    auto* ds = new vornaData::vornaDataSet();
    ds->fileName = vornaIo::vornaString(name);
    for (const QString& label : labels) {
      auto* trace = new vornaData::vornaDataTrace();
      trace->Data = arma::vec(10, arma::fill::zeros);
      trace->Name = vornaIo::vornaString(label);
      ds->dataTraces.push_back(trace);
    }
    doc->dataSets.append(ds);
  }
  // Types `text` into the sensor cell `row` of the first group of the grouper's table and
  // presses Return, as the user does; the box a refusal shows comes after the editor closed.
  void typeIntoSensorCell(int row, const QString& text) {
    QTableWidget* table = grouper->ui.channelGroupTable;
    const QModelIndex cell = table->model()->index(row, 0);
    table->setCurrentIndex(cell);
    table->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(table->indexWidget(cell));
    ASSERT_TRUE(editor);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Return commits the cell from the event loop, and the cell's box follows that commit.
    QApplication::processEvents();
    QApplication::processEvents();
  }
  void setPositions(const arma::mat& positions) { doc->sensorConfig.SensorPosCart = positions; }
  // The spin box after one neighbourhood update with k neighbours; it starts from `before`.
  double neighbourhood(int k, int mode = 1, double before = 1.2345) {
    dialog->maxDistNeighboursSpin->setValue(before);
    dialog->minNeighboursSpin->setValue(k);
    dialog->updateSensorNeighbourhood(mode);
    return dialog->maxDistNeighboursSpin->value();
  }

  std::unique_ptr<QVornaMain> window;
  QVornaCalculateDialog* dialog = nullptr;
  QVornaDockWidgets::QVornaChannelGrouper* grouper = nullptr;
  QVornaDockWidgets::QVornaIntervalManager* intervals = nullptr;
  QVornaDockWidgets::QVornaNavigator* nav = nullptr;
  QVornaMainWindow::QVornaDoc* doc = nullptr;
};

TEST_F(CalculateDialogGroups, GroupNamesBecomeCellsAndBlankJoinedLabels) {
  struct Case {
    QStringList names;
    int cells;
    const char* labels;
  };
  const Case cases[] = {
      // A name with a blank is not quoted: three cells, four words.
      {{QStringLiteral("A"), QStringLiteral("B C"), QStringLiteral("D")}, 3, "A B C D"},
      {{QStringLiteral("Front")}, 1, "Front"},
      // No group: the factor stays as it was, and a box says what the button needs.
      {{}, 7, "stale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    dialog->SensorGroupsNCellsSpin->setValue(7);
    dialog->SensorGroupsLabelsEdit->setText(QStringLiteral("stale"));
    grouper->groupNames = vornaIo::vornaStringList(c.names);
    dialog->OnAutoGetSensorGroups();
    EXPECT_EQ(dialog->SensorGroupsNCellsSpin->value(), c.cells);
    EXPECT_EQ(dialog->SensorGroupsLabelsEdit->text(), QString::fromUtf8(c.labels));
    if (c.names.isEmpty()) {
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_TRUE(boxes.texts[0].startsWith("The sensor groups dock holds no sensor group"))
          << boxes.texts[0].toStdString();
    } else {
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
    }
  }
}

TEST_F(CalculateDialogGroups, IntervalsBecomeCellsAndTimeOrPointLabels) {
  struct Case {
    const char* what;
    int timeUnit;
    float sampleRate;
    int trigger;
    std::vector<vornaData::vornaInterval> spans;
    const char* labels;
  };
  const Case cases[] = {
      {"milliseconds before and after the trigger", 1, 500.0F, 100, {{50, 350}}, "-100-500ms"},
      // 0.4 ms per point: -0.8 ms truncates toward zero.
      {"truncation toward zero", 1, 2500.0F, 10, {{8, 15}}, "0-2ms"},
      {"several intervals", 1, 500.0F, 100, {{50, 350}, {100, 101}}, "-100-500ms 0-2ms"},
      {"sample points", 0, 500.0F, 100, {{50, 350}}, "Pts50-350"},
      {"negative start in points", 0, 500.0F, 100, {{-5, 100}}, "Pts-5-100"},
      // Without a sampling rate there are no milliseconds to show.
      {"milliseconds without a rate", 1, 0.0F, 100, {{50, 350}}, "Pts50-350"},
      // No interval: the factor stays as it was, and a box says what the button needs.
      {"no intervals", 1, 500.0F, 100, {}, "stale"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    dialog->IntevalsNCellsSpin->setValue(9);
    dialog->IntevalsLabelsEdit->setText(QStringLiteral("stale"));
    nav->timeUnit = c.timeUnit;
    nav->sampleRate = c.sampleRate;
    nav->TriggerPoint = c.trigger;
    intervals->DefIntervals = c.spans;
    dialog->OnAutoGetIntervals();
    EXPECT_EQ(dialog->IntevalsNCellsSpin->value(),
              c.spans.empty() ? 9 : static_cast<int>(c.spans.size()));
    EXPECT_EQ(dialog->IntevalsLabelsEdit->text(), QString::fromUtf8(c.labels));
    EXPECT_EQ(boxes.texts.size(), c.spans.empty() ? 1 : 0) << boxes.texts.join('\n').toStdString();
  }
}

// The two buttons are offered once the dialog exists, with tips saying what they fill and need;
// a group typed into the dock's table and not yet set is what the sensor-group button takes.
TEST_F(CalculateDialogGroups, RetrieveButtonsAreOfferedAndTakeTheTableTheDockShows) {
  for (QToolButton* button : {dialog->autoGetSensorGroupNames, dialog->autoGetIntervalNames}) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->toolTip().contains(QStringLiteral("(needs at least one")))
        << button->toolTip().toStdString();
  }
  typeOneGroupIntoTable();
  ASSERT_TRUE(grouper->groupNames.empty());
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  dialog->autoGetSensorGroupNames->click();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(dialog->SensorGroupsNCellsSpin->value(), 1);
  EXPECT_EQ(dialog->SensorGroupsLabelsEdit->text(), QStringLiteral("Front"));
  // What the design takes from the controls: the labels count as entered.
  EXPECT_EQ(dialog->factorialDesign.SensorGroupLabels, QStringList{QStringLiteral("Front")});
}

TEST_F(CalculateDialogGroups, SwitchingGroupsOnBuildsMissingGroupsOnlyFromLoadedTraces) {
  typeOneGroupIntoTable();
  ASSERT_TRUE(grouper->groupSensorIndices.empty());

  // Off: the design's sensor choice stays.
  dialog->AllSensorsAndTimePointRadio->setChecked(true);
  dialog->OnSensorGroupsGroup(false);
  EXPECT_TRUE(dialog->AllSensorsAndTimePointRadio->isChecked());
  EXPECT_FALSE(dialog->SelectedSensorsAndTimePointsRadio->isChecked());

  // On without data: the grouper stays as it was, and so does the design's sensor choice (the
  // note beside it tells what the run makes of the tick).
  dialog->OnSensorGroupsGroup(true);
  EXPECT_TRUE(dialog->AllSensorsAndTimePointRadio->isChecked());
  EXPECT_TRUE(grouper->groupSensorIndices.empty());
  EXPECT_TRUE(grouper->groupNames.empty());

  // On with a loaded trace: the table becomes the grouper's groups.
  loadDataSetWithTrace();
  dialog->AllSensorsAndTimePointRadio->setChecked(true);
  dialog->OnSensorGroupsGroup(true);
  EXPECT_TRUE(dialog->AllSensorsAndTimePointRadio->isChecked());
  ASSERT_EQ(grouper->groupSensorIndices.size(), 1U);
  EXPECT_EQ(grouper->groupSensorIndices[0], (std::vector<int>{0, 1}));
  EXPECT_EQ(grouper->groupNames.toQStringList(), QStringList{QStringLiteral("Front")});

  // Groups already set are not rebuilt from a changed table.
  grouper->ui.channelGroupTable->item(0, 0)->setText(QStringLiteral("Back"));
  dialog->OnSensorGroupsGroup(true);
  EXPECT_EQ(grouper->groupNames.toQStringList(), QStringList{QStringLiteral("Front")});
}

TEST_F(CalculateDialogGroups, IntervalSourcesRefillTheTagListOnlyWhenChosen) {
  using Slot = void (QVornaCalculateDialog::*)(bool);
  const Slot sources[] = {&QVornaCalculateDialog::OnIntervalsFromTimingFiles,
                          &QVornaCalculateDialog::OnIntervalsFromMarkerTable};
  for (Slot slot : sources) {
    QComboBox* tags = dialog->markerTagEdit;
    tags->clear();
    tags->addItems({QStringLiteral("old"), QStringLiteral("other")});
    tags->setCurrentIndex(0);

    // Leaving a source changes nothing.
    (dialog->*slot)(false);
    EXPECT_EQ(tags->count(), 2);
    EXPECT_EQ(tags->currentText(), QStringLiteral("old"));

    // Choosing it rebuilds the list; the former tag is not among the (no) tags read, so none is
    // chosen.
    (dialog->*slot)(true);
    EXPECT_EQ(tags->count(), static_cast<int>(dialog->readIntervalTags().size()));
    EXPECT_EQ(tags->findText(QStringLiteral("other")), -1);
    EXPECT_EQ(tags->currentIndex(), -1);
    EXPECT_TRUE(tags->currentText().isEmpty());
  }
}

TEST_F(CalculateDialogGroups, SquareCornersGiveSideAndRoundedUpDiagonal) {
  // Four sensors at the corners of a square of side 0.05 m.
  setPositions({{0.0, 0.0, 0.0}, {0.05, 0.0, 0.0}, {0.0, 0.05, 0.0}, {0.05, 0.05, 0.0}});
  EXPECT_DOUBLE_EQ(neighbourhood(2), 0.05);
  EXPECT_EQ(dialog->maxDistNeighboursSpin->text(), QStringLiteral("0.0500"));
  // The diagonal 0.0707106... rounds up to whole millimetres.
  EXPECT_DOUBLE_EQ(neighbourhood(3), 0.071);
  EXPECT_EQ(dialog->maxDistNeighboursSpin->text(), QStringLiteral("0.0710"));
  EXPECT_DOUBLE_EQ(neighbourhood(1), 0.05);
  EXPECT_DOUBLE_EQ(neighbourhood(0), 0.0);
}

TEST_F(CalculateDialogGroups, NeighbourhoodWithoutAKthNeighbourLeavesTheDistance) {
  struct Case {
    const char* what;
    arma::mat positions;
    int k;
    int mode;
  };
  const arma::mat square{{0.0, 0.0, 0.0}, {0.05, 0.0, 0.0}, {0.0, 0.05, 0.0}, {0.05, 0.05, 0.0}};
  const Case cases[] = {
      {"k equal to the sensor count", square, 4, 1},
      {"k above the sensor count", square, 500, 1},
      {"no sensor positions", arma::mat(), 0, 1},
      {"positions without three coordinates", arma::mat(4, 2, arma::fill::zeros), 1, 1},
      {"another mode", square, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setPositions(c.positions);
    EXPECT_DOUBLE_EQ(neighbourhood(c.k, c.mode, 1.2345), 1.2345);
  }
}

TEST_F(CalculateDialogGroups, RandomPositionsMatchScipyDistances) {
  using calcGroupsReference::kLimits;
  using calcGroupsReference::kPositions;
  const arma::uword n = sizeof(kPositions) / sizeof(kPositions[0]);
  arma::mat positions(n, 3);
  for (arma::uword i = 0; i < n; ++i)
    for (arma::uword j = 0; j < 3; ++j)
      positions(i, j) = kPositions[i][j];
  setPositions(positions);
  for (const auto& limit : kLimits) {
    SCOPED_TRACE(limit.k);
    EXPECT_DOUBLE_EQ(neighbourhood(limit.k), limit.rounded);
  }
  // 64 sensors have no 64th neighbour.
  EXPECT_DOUBLE_EQ(neighbourhood(static_cast<int>(n)), 1.2345);
}

// "Set now and continue?" with an empty table: the store asks once, and the run that follows
// refuses without asking again; nothing runs.
TEST_F(CalculateDialogGroups, AnEmptyTableIsAskedForOnceAndThenRefused) {
  grouper->ui.channelGroupTable->clear();
  ASSERT_TRUE(grouper->groupSensorIndices.empty());
  dialog->sensorgroupGroup->setChecked(true);
  QStringList boxes;
  const QVornaUi::Responder previous =
      QVornaUi::setResponder([&](QMessageBox::Icon icon, const QString&, const QString& text,
                                 QMessageBox::StandardButtons) {
        boxes << (icon == QMessageBox::Question ? QStringLiteral("question: ")
                                                : QStringLiteral("other: ")) +
                     text;
        return QMessageBox::Ok;
      });
  EXPECT_TRUE(dialog->storeControlsForRun());
  dialog->OnRunCalculation();
  QVornaUi::setResponder(previous);
  EXPECT_FALSE(dialog->calculatorThread.isRunning());
  ASSERT_EQ(boxes.size(), 2) << boxes.join('\n').toStdString();
  EXPECT_TRUE(boxes[0].startsWith(QLatin1String("question: Sensor groups are activated")));
  EXPECT_TRUE(boxes[1].startsWith(QLatin1String("other: ")));
  EXPECT_TRUE(boxes[1].contains(QLatin1String("no sensor groups are defined")))
      << boxes[1].toStdString();
}

// The OK of each entry whose run reads the sensor groups, with none set: the question comes once,
// while the dialog is on screen. Cancel runs nothing, keeps the dialog open with what was typed
// and says so in the log; closing it afterwards asks nothing more. Yes goes on to the run (whose
// own check then finds no group in the empty table).
TEST_F(CalculateDialogGroups, TheGroupQuestionComesOncePerOkAndItsCancelKeepsTheDialog) {
  vornaTest::TemporaryStudy study(*window); // the value export reads the definition first
  loadDataSetWithTrace();
  grouper->ui.channelGroupTable->clear();
  ASSERT_TRUE(grouper->groupSensorIndices.empty());
  QSignalSpy started(&dialog->calculatorThread, &QThread::started);
  const auto runAction = [this](QVornaCalculateDialog&) {
    window->actionRunCalculation->setEnabled(true);
    window->actionRunCalculation->trigger();
  };
  struct Case {
    const char* what;
    void (QVornaMain::*entry)();
    bool blocking;
    std::function<void(QVornaCalculateDialog&)> ok;
    QWidget* (*field)(QVornaCalculateDialog&); // a field of the entry's pages the user types into
  };
  const auto textFile = [](QVornaCalculateDialog& d) -> QWidget* {
    return d.DATAOUT_SelectedValueExportTextFileEdit;
  };
  const Case cases[] = {
      {"value export", &QVornaMain::OnValueExport, true,
       [](QVornaCalculateDialog& d) { d.exportValuesButton->click(); }, textFile},
      {"ANOVA", &QVornaMain::OnANOVA, false,
       [](QVornaCalculateDialog& d) { d.runAnovaButton->click(); },
       [](QVornaCalculateDialog& d) -> QWidget* { return d.NSubjectsSpin; }},
      {"source localization", &QVornaMain::OnSourceLocalization, false, runAction, textFile},
  };
  const QString typed = QStringLiteral("17");
  const auto shownText = [](QWidget* field) {
    if (auto* edit = qobject_cast<QLineEdit*>(field))
      return edit->text();
    auto* spin = qobject_cast<QAbstractSpinBox*>(field);
    return spin ? spin->text() : QString();
  };
  const QString question = QStringLiteral("Set now and continue?");
  const auto questions = [&question](const QStringList& texts) {
    return texts.filter(question).size();
  };
  for (const bool yes : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (yes ? ", Yes" : ", Cancel"));
      QMessageBox::StandardButton answer = QMessageBox::Cancel;
      vornaTest::BoxAnswers boxes(QMessageBox::Cancel);
      boxes.choose = [&answer](const QString&) { return answer; };
      dialog->links.logger->logEdit->clear();
      const qsizetype runsBefore = started.count();
      // What the dialog on screen shows right after its OK, and the boxes up to then.
      bool visibleAfterOk = false;
      QString typedAfterOk;
      QStringList boxesAtOk;
      const auto atTheOk = [&](QVornaCalculateDialog& d) {
        d.sensorgroupGroup->setChecked(true);
        QWidget* field = c.field(d);
        ASSERT_TRUE(field->isEnabled()) << field->objectName().toStdString();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, typed);
        ASSERT_EQ(shownText(field), typed);
        answer = yes ? QMessageBox::Ok : QMessageBox::Cancel;
        c.ok(d);
        visibleAfterOk = d.isVisible();
        typedAfterOk = shownText(field);
        boxesAtOk = boxes.texts;
        // The dialog's own close, as a user ends it after the Cancel.
        if (visibleAfterOk)
          d.close();
      };
      if (c.blocking) {
        vornaTest::ModalAnswerer shown(
            QStringLiteral("QVornaCalculateDialog"),
            [&](QWidget& modal) { atTheOk(static_cast<QVornaCalculateDialog&>(modal)); });
        (window.get()->*c.entry)();
        ASSERT_EQ(shown.answered, 1) << "the entry showed no dialog";
      } else {
        (window.get()->*c.entry)();
        ASSERT_TRUE(dialog->isVisible()) << "the entry showed no dialog";
        atTheOk(*dialog);
      }
      dialog->calculatorThread.wait();
      QCoreApplication::processEvents();
      const QString log = dialog->links.logger->logEdit->toPlainText();
      // Asked at the OK, while the dialog shows, and never again in this opening.
      EXPECT_EQ(questions(boxesAtOk), 1) << boxesAtOk.join('\n').toStdString();
      EXPECT_EQ(questions(boxes.texts), 1) << boxes.texts.join('\n').toStdString();
      if (yes) {
        EXPECT_FALSE(visibleAfterOk && c.blocking);
        EXPECT_EQ(boxes.texts.filter(QStringLiteral("no sensor groups are defined")).size(), 1)
            << boxes.texts.join('\n').toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("Nothing was run"))) << log.toStdString();
      } else {
        EXPECT_TRUE(visibleAfterOk);
        EXPECT_EQ(typedAfterOk, typed);
        EXPECT_EQ(started.count(), runsBefore);
        EXPECT_TRUE(log.contains(QStringLiteral("Nothing was run"))) << log.toStdString();
        EXPECT_EQ(boxes.texts.filter(QStringLiteral("no sensor groups are defined")).size(), 0)
            << boxes.texts.join('\n').toStdString();
      }
      dialog->hide();
    }
  }
}

// A sensor typed by its label into the grouper's table: the label of the opened data sets, in any
// case, becomes its number; a label they do not all give the same sensor is refused in its cell at
// once, saying which numbers to type; numbers stay as typed.
TEST_F(CalculateDialogGroups, TypedSensorLabelsBecomeTheirNumbersOrAreRefusedInTheirCell) {
  const QStringList cap{QStringLiteral("Fz"), QStringLiteral("Cz"), QStringLiteral("Pz")};
  const QStringList reordered{QStringLiteral("Pz"), QStringLiteral("Fz"), QStringLiteral("Cz")};
  const QStringList shorter{QStringLiteral("Fz"), QStringLiteral("Cz")};
  struct Case {
    const char* what;
    QList<QStringList> sets; // the sensor labels of each opened data set
    const char* typed;
    const char* cell; // what the cell holds afterwards (it held "1")
    const char* box;  // the refusal shown, empty for none
  };
  const Case cases[] = {
      {"a label", {cap}, "Pz", "3", ""},
      {"a label in another case", {cap}, "cZ", "2", ""},
      {"a number", {cap}, "3", "3", ""},
      {"a number beyond the sensors, left to the run's check", {cap}, "80", "80", ""},
      {"a label of every data set alike", {cap, cap}, "pz", "3", ""},
      {"no data set to name the labels",
       {},
       "Pz",
       "1",
       "\"Pz\" is no sensor number, and no data set is open whose sensor labels could name it. "
       "Type the sensor's number instead, counted from 1 in the order of the data's sensors."},
      {"a label the data do not hold",
       {cap},
       "Oz",
       "1",
       "\"Oz\" is no sensor label of data set 1 (s1.at). Type a sensor number from 1 to 3 "
       "instead."},
      {"a label one data set lacks",
       {cap, shorter},
       "Pz",
       "1",
       "\"Pz\" is no sensor label of data set 2 (s2.at). Type a sensor number from 1 to 2 "
       "instead."},
      {"a label at another sensor of another data set",
       {cap, reordered},
       "cz",
       "1",
       "The sensor label \"cz\" is sensor 2 of data set 1 (s1.at) but sensor 3 of data set 2 "
       "(s2.at). Type the number of the sensor the group takes instead."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qDeleteAll(doc->dataSets);
    doc->dataSets.clear();
    for (qsizetype k = 0; k < c.sets.size(); ++k)
      loadLabelledDataSet(c.sets[k], QStringLiteral("s%1.at").arg(k + 1));
    typeOneGroupIntoTable();
    QTableWidget* table = grouper->ui.channelGroupTable;
    table->item(2, 0)->setText(QStringLiteral("1"));
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(typeIntoSensorCell(2, QString::fromUtf8(c.typed)));
    EXPECT_EQ(table->item(2, 0)->text().toStdString(), c.cell);
    const QStringList expected = *c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList();
    EXPECT_EQ(boxes.texts.join('\n').toStdString(), expected.join('\n').toStdString());
    // A set makes the number the group's sensor.
    grouper->OnSetSensorGroups();
    ASSERT_EQ(grouper->groupSensorIndices.size(), 1U);
    EXPECT_EQ(grouper->groupSensorIndices[0][0], QString::fromUtf8(c.cell).toInt() - 1);
  }
}

// A label that came into the table another way than typing (a group file, say) names no sensor:
// the run is refused before it starts, saying what to type, not later as "sensor 0".
TEST_F(CalculateDialogGroups, ARunRefusesAGroupCellThatIsNoNumber) {
  loadLabelledDataSet({QStringLiteral("Fz"), QStringLiteral("Cz")}, QStringLiteral("s1.at"));
  typeOneGroupIntoTable();
  grouper->ui.channelGroupTable->item(3, 0)->setText(QStringLiteral("Cz"));
  dialog->sensorgroupGroup->setChecked(true);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  ASSERT_TRUE(dialog->storeControlsForRun());
  dialog->OnRunCalculation();
  EXPECT_FALSE(dialog->calculatorThread.isRunning());
  EXPECT_EQ(boxes.texts.join('\n').toStdString(),
            "Sensor group 1 holds \"Cz\", which is no sensor number. Type the sensor's number "
            "(counted from 1), or a sensor label of the open data sets, into its cell.");
}

// "calc group values" ticked, by what the run reads: a run that reads no sensor groups (the
// cluster level, a pointwise ANOVA over every sensor and time point) neither asks for them nor
// refuses their table; one that reads them and meets a sensor in two groups says in one box that
// it does not start, and why.
TEST_F(CalculateDialogGroups, OnlyARunThatReadsSensorGroupsAsksForThemOrRefusesTheirTable) {
  loadDataSetWithTrace();
  // As an entry shows the dialog: the run takes the pages as they show.
  dialog->controlsShown = true;
  const QList<QPair<QString, QStringList>> shared = {{"A", {"1", "2"}}, {"B", {"2"}}};
  const QString notStarted =
      "Sensor 2 of group 2 is included also in group 1 !\n\nThe calculation was not started: a "
      "sensor can be in one group only. Take it out of one of the groups in the sensor groups "
      "dock, or untick \"calc group values\".";
  struct Case {
    const char* what;
    int type;
    bool everyPoint; // the design's "All sensors and timepoints"
    QList<QPair<QString, QStringList>> table;
    bool stored;
    QString box; // "question" for the question, else the text; empty for none
  } cases[] = {
      {"value export, a sensor in two groups", 0, false, shared, false, notStarted},
      {"ANOVA on selected sensors, a sensor in two groups", 1, false, shared, false, notStarted},
      {"ANOVA on selected sensors, no groups", 1, false, {}, true, "question"},
      {"pointwise ANOVA, a sensor in two groups", 1, true, shared, true, ""},
      {"pointwise ANOVA, no groups", 1, true, {}, true, ""},
      {"cluster level, a sensor in two groups", 3, false, shared, true, ""},
      {"cluster level, no groups", 3, false, {}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Ticking the groups with none set sets the table, which may say why it cannot.
    QStringList boxes;
    const QVornaUi::Responder previous =
        QVornaUi::setResponder([&](QMessageBox::Icon icon, const QString&, const QString& text,
                                   QMessageBox::StandardButtons) {
          boxes << (icon == QMessageBox::Question ? QStringLiteral("question") : text);
          return QMessageBox::Ok;
        });
    QTableWidget* table = grouper->ui.channelGroupTable;
    table->clear();
    table->setColumnCount(std::max<int>(1, static_cast<int>(c.table.size())));
    table->setRowCount(4);
    for (int g = 0; g < c.table.size(); ++g) {
      table->setItem(0, g, new QTableWidgetItem(c.table[g].first));
      for (int k = 0; k < c.table[g].second.size(); ++k)
        table->setItem(k + 2, g, new QTableWidgetItem(c.table[g].second[k]));
    }
    grouper->groupSensorTexts.clear();
    grouper->groupSensorIndices.clear();
    dialog->setCalculationType(c.type);
    dialog->AllSensorsAndTimePointRadio->setChecked(c.everyPoint);
    dialog->SelectedSensorsAndTimePointsRadio->setChecked(!c.everyPoint);
    dialog->sensorgroupGroup->setChecked(true);
    boxes.clear();
    EXPECT_EQ(dialog->storeControlsForRun(), c.stored);
    QVornaUi::setResponder(previous);
    EXPECT_EQ(boxes.join('\n').toStdString(), c.box.toStdString());
  }
}

} // namespace
