// The calculate dialog's entries leave the user's choices as they were: every entry of the Tools
// menu, opened on a study whose every calculate setting differs from its default and closed
// unedited (Cancel or the window's close), leaves the study file byte for byte as it was; a
// design's switch of the value steps is the run's, not the user's; the baseline window typed on
// the page is the one the run takes and the one shown again.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "shell/userdialogs.h"
#include "statsroad.h"
#include "statsroadwindow.h"
#include "study/qvornadeffieldtable.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include <functional>

namespace vornaTest::statsroad {
namespace {

using QVornaDialogs::QVornaCalculateDialog;

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How the flags of a study are set: each against its default, or all on, or all off (so that
// both members of every exclusive pair are seen in either state).
enum class Flags { Flipped, AllOn, AllOff };

// Every calculate setting of the study away from its default: flags as `flags` says, numbers
// moved, texts of their own.
void setEveryCalculateKey(QVornaData::QVornaDef& def, Flags flags) {
  for (const QVornaData::QVornaDefFieldEntry& entry : QVornaData::defFieldTable()) {
    if (QLatin1String(entry.group) != QLatin1String("CALCULATE"))
      continue;
    const QString key = QLatin1String(entry.key);
    QVariant value;
    switch (entry.type) {
    case QMetaType::Bool:
      value = flags == Flags::Flipped ? !entry.defaultValue.toBool() : flags == Flags::AllOn;
      break;
    case QMetaType::Int:
      value = entry.defaultValue.toInt() + 7 + int(key.size() % 5);
      break;
    case QMetaType::Double:
      value = entry.defaultValue.toDouble() + 1.25;
      break;
    case QMetaType::QString:
      value = QStringLiteral("set ") + key.mid(10);
      break;
    default:
      FAIL() << "no value for " << entry.key;
    }
    entry.setter(&def, value);
  }
}

struct Entry {
  const char* name;
  QAction* QVornaMainWindow::QVornaMain::*action;
  bool modal;
};

const Entry kEntries[] = {
    {"value export", &QVornaMainWindow::QVornaMain::actionValueExport, true},
    {"ANOVA", &QVornaMainWindow::QVornaMain::actionRunANOVA, false},
    {"ANOVA with permutations", &QVornaMainWindow::QVornaMain::actionRunANOVAWithPermutations,
     false},
    {"t-test", &QVornaMainWindow::QVornaMain::actionTTest, false},
    {"t-test with permutations", &QVornaMainWindow::QVornaMain::actionTTestWithPermutations, false},
    {"cluster level", &QVornaMainWindow::QVornaMain::actionClusterLevelAnalysis, false},
    {"average", &QVornaMainWindow::QVornaMain::actionERPERFAverages, false},
    {"difference", &QVornaMainWindow::QVornaMain::actionERPERFDifferences, true},
    {"source localization", &QVornaMainWindow::QVornaMain::actionSourceLocalization, false},
};

// The button a user ends the dialog with unedited: the Cancel the entry shows (on whichever tab).
QAbstractButton* shownCancel(QVornaCalculateDialog& dialog) {
  for (QAbstractButton* button : {static_cast<QAbstractButton*>(dialog.cancelValueExportButton),
                                  static_cast<QAbstractButton*>(dialog.cancelAnovaButton)})
    if (!button->isHidden())
      return button;
  return nullptr;
}

class StatsRoadUnedited : public AveragesWindow {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openTheRoad());
    window->navigator->MinBaseline = 1;
    window->navigator->MaxBaseline = 1;
  }
  QVornaCalculateDialog& dialog() { return *window->calculateDialog; }
  QString definition() const { return study->definitionPath(); }
  // The keys of the study file whose values differ from those of `before` (its bytes then).
  QStringList movedKeys(const QByteArray& before) const {
    const QString was = study->path() + QStringLiteral("/was.ini");
    QFile copy(was);
    if (!copy.open(QIODevice::WriteOnly))
      return {QStringLiteral("(no copy)")};
    copy.write(before);
    copy.close();
    QStringList moved;
    {
      const QSettings old(was, QSettings::IniFormat);
      const QSettings now(definition(), QSettings::IniFormat);
      QStringList keys = now.allKeys() + old.allKeys();
      keys.removeDuplicates();
      keys.sort();
      for (const QString& key : keys)
        if (now.value(key) != old.value(key))
          moved << key;
    }
    QFile::remove(was);
    return moved;
  }

  // Opens `entry` from its menu action and ends it with `end` (applied to the dialog on screen).
  void openAndEnd(const Entry& entry, const std::function<void(QVornaCalculateDialog&)>& end) {
    if (entry.modal) {
      // A box responder would answer the dialog in its place: it steps aside until the dialog
      // is up.
      const QVornaUi::Responder responder = QVornaUi::setResponder({});
      vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
        QVornaUi::setResponder(responder);
        auto* shown = qobject_cast<QVornaCalculateDialog*>(&modal);
        if (!shown) {
          ADD_FAILURE() << "a box came up: " << modal.windowTitle().toStdString();
          modal.close();
          return;
        }
        end(*shown);
      });
      answerer.start();
      (window.get()->*entry.action)->trigger();
      QVornaUi::setResponder(responder);
      ASSERT_EQ(answerer.answered, 1) << entry.name;
    } else {
      (window.get()->*entry.action)->trigger();
      ASSERT_TRUE(dialog().isVisible()) << entry.name;
      end(dialog());
    }
    QCoreApplication::processEvents();
    ASSERT_FALSE(dialog().isVisible()) << entry.name;
  }
};

TEST_F(StatsRoadUnedited, EveryEntryOpenedAndClosedUneditedLeavesTheStudyFileAsItWas) {
  const struct {
    const char* name;
    std::function<void(QVornaCalculateDialog&)> end;
  } ends[] = {
      {"Cancel",
       [](QVornaCalculateDialog& shown) {
         QAbstractButton* cancel = shownCancel(shown);
         ASSERT_NE(cancel, nullptr) << shown.windowTitle().toStdString();
         cancel->click();
       }},
      {"the window's close", [](QVornaCalculateDialog& shown) { shown.close(); }},
  };
  for (Flags flags : {Flags::Flipped, Flags::AllOn, Flags::AllOff}) {
    for (const Entry& entry : kEntries) {
      for (const auto& end : ends) {
        SCOPED_TRACE(std::string(entry.name) + ", " + end.name + ", flags " +
                     std::to_string(int(flags)));
        QVornaData::QVornaDef& def = window->doc->studyDefinition;
        setEveryCalculateKey(def, flags);
        ASSERT_TRUE(study->save());
        const QByteArray before = fileBytes(definition());
        ASSERT_TRUE(
            before.contains("CALCULATE_IntervalsSourceMarkerTag=set IntervalsSourceMarkerTag"));
        vornaTest::BoxAnswers boxes(QMessageBox::Ok);
        ASSERT_NO_FATAL_FAILURE(openAndEnd(entry, end.end));
        const QByteArray after = fileBytes(definition());
        if (after != before)
          ADD_FAILURE() << "the study file changed:\n"
                        << movedKeys(before).join('\n').toStdString();
      }
    }
  }
}

// One choice changed on the value export and the dialog cancelled: the study file takes that
// choice whole (both buttons of a pair, the switched step with its buttons as shown) and nothing
// else.
TEST_F(StatsRoadUnedited, AnEditStoresThatChoiceAndNothingElse) {
  const struct {
    const char* what;
    Flags flags;
    std::function<void(QVornaCalculateDialog&)> edit;
    QStringList moved;
  } cases[] = {
      {"second derivative clicked, both stored on",
       Flags::AllOn,
       [](QVornaCalculateDialog& shown) { shown.gradientSecondDerivativeRadio->click(); },
       {QStringLiteral("CALCULATE/CALCULATE_CalcFirstDerivative")}},
      {"derivative switched on, neither stored",
       Flags::AllOff,
       [](QVornaCalculateDialog& shown) { shown.gradientGroup->setChecked(true); },
       {QStringLiteral("CALCULATE/CALCULATE_CalcDerivative"),
        QStringLiteral("CALCULATE/CALCULATE_CalcFirstDerivative")}},
      {"slope typed",
       Flags::Flipped,
       [](QVornaCalculateDialog& shown) {
         shown.calibrateSlopeEdit->clear();
         QTest::keyClicks(shown.calibrateSlopeEdit, QStringLiteral("2.5"));
       },
       {QStringLiteral("CALCULATE/CALCULATE_CalibrateSlope")}},
      {"baseline end typed",
       Flags::Flipped,
       [](QVornaCalculateDialog& shown) { shown.baselineEndSpin->setValue(15); },
       {QStringLiteral("CALCULATE/CALCULATE_BaselineEndPoint")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setEveryCalculateKey(window->doc->studyDefinition, c.flags);
    ASSERT_TRUE(study->save());
    // A pair stored with neither button on shows the one the dialog had on.
    dialog().gradientFirstDerivativeRadio->setChecked(true);
    const QByteArray before = fileBytes(definition());
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(openAndEnd(kEntries[0], [&c](QVornaCalculateDialog& shown) {
      c.edit(shown);
      shownCancel(shown)->click();
    }));
    EXPECT_EQ(movedKeys(before).join(' ').toStdString(), c.moved.join(' ').toStdString());
  }
}

TEST_F(StatsRoadUnedited, ADesignsSwitchOfTheValueStepsAndOtherEntriesKeepTheUsersTicks) {
  QVornaData::QVornaDef& def = window->doc->studyDefinition;
  const Entry& valueExport = kEntries[0];
  const Entry& permutations = kEntries[2];
  const Entry& average = kEntries[6];
  const auto cancel = [](QVornaCalculateDialog& shown) { shownCancel(shown)->click(); };
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);

  // The permutation design over every sensor and time point leaves the value steps out of its
  // run, not off the page: the user's ticks stay on screen and in the study, and come back at
  // the next entry; the note beside the choice says so.
  ASSERT_NO_FATAL_FAILURE(openAndEnd(permutations, [](QVornaCalculateDialog& shown) {
    shown.AllSensorsAndTimePointRadio->click();
    EXPECT_TRUE(shown.sensorgroupGroup->isChecked());
    EXPECT_TRUE(shown.intervalGroup->isChecked());
    EXPECT_TRUE(shown.designValueStepsNoteLabel->text().contains("calc interval values"));
    shown.close(); // stores what the dialog holds
  }));
  EXPECT_TRUE(def.CALCULATE_CalcGroups);
  EXPECT_TRUE(def.CALCULATE_CalcIntervals);
  ASSERT_NO_FATAL_FAILURE(openAndEnd(valueExport, [](QVornaCalculateDialog& shown) {
    EXPECT_TRUE(shown.sensorgroupGroup->isChecked());
    EXPECT_TRUE(shown.intervalGroup->isChecked());
    shownCancel(shown)->click();
  }));

  // "calculate averages" ticked on the average entry stays through an entry without the step.
  ASSERT_NO_FATAL_FAILURE(openAndEnd(average, [](QVornaCalculateDialog& shown) {
    shown.averagesGroup->setChecked(true);
    shown.close();
  }));
  EXPECT_TRUE(def.CALCULATE_CalcAvg);
  ASSERT_NO_FATAL_FAILURE(openAndEnd(valueExport, cancel));
  EXPECT_TRUE(def.CALCULATE_CalcAvg);
  ASSERT_NO_FATAL_FAILURE(openAndEnd(average, [](QVornaCalculateDialog& shown) {
    EXPECT_TRUE(shown.averagesGroup->isChecked());
    shown.close();
  }));
  EXPECT_TRUE(QSettings(definition(), QSettings::IniFormat)
                  .value(QStringLiteral("CALCULATE/CALCULATE_CalcAvg"))
                  .toBool());
}

// Tools > ANOVA with permutations run over every sensor and time point, then Tools > ANOVA:
// the sensor-group ANOVA finds the user's ticks and interval count, not the ones the pointwise
// run needed for itself.
TEST_F(StatsRoadUnedited, APermutationAnovaRunLeavesTheSensorGroupAnovasChoices) {
  exportForTheDesign();
  ASSERT_TRUE(study->save());
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->actionRunANOVAWithPermutations->trigger();
  QVornaCalculateDialog& shown = dialog();
  ASSERT_TRUE(shown.isVisible());
  shown.IntevalsNCellsSpin->setValue(2);
  enterThePermutationDesign(shown, 5);
  // Ticked on the value export's pages; the pointwise run takes neither step.
  EXPECT_TRUE(shown.sensorgroupGroup->isChecked());
  EXPECT_TRUE(shown.intervalGroup->isChecked());
  const StatisticsEnd end = runTheStatistics(shown, *shown.runAnovaButton, 120000, true);
  ASSERT_TRUE(end.ended) << boxes.texts.join('\n').toStdString() << log().toStdString();
  ASSERT_TRUE(end.threadEnded);
  EXPECT_TRUE(log().contains(QStringLiteral("permutation"))) << log().toStdString();
  const QVornaData::QVornaDef& def = window->doc->studyDefinition;
  EXPECT_TRUE(def.CALCULATE_CalcGroups);
  EXPECT_TRUE(def.CALCULATE_CalcIntervals);
  const QSettings file(definition(), QSettings::IniFormat);
  EXPECT_TRUE(file.value(QStringLiteral("CALCULATE/CALCULATE_CalcGroups")).toBool());
  EXPECT_TRUE(file.value(QStringLiteral("CALCULATE/CALCULATE_CalcIntervals")).toBool());
  shown.hide();

  window->actionRunANOVA->trigger();
  ASSERT_TRUE(shown.isVisible());
  EXPECT_TRUE(shown.sensorgroupGroup->isChecked());
  EXPECT_TRUE(shown.intervalGroup->isChecked());
  shown.SelectedSensorsAndTimePointsRadio->click();
  EXPECT_EQ(shown.IntevalsNCellsSpin->value(), 2);
  shownCancel(shown)->click();
}

TEST_F(StatsRoadUnedited, TheBaselineWindowTypedOnThePageIsTheRunsAndIsShownAgain) {
  QVornaData::QVornaDef& def = window->doc->studyDefinition;
  def.CALCULATE_BaselineStartPoint = 0; // a study without a window of its own
  def.CALCULATE_BaselineEndPoint = 0;
  def.CALCULATE_DataOutSelectedValuesSaveToText = true;
  def.CALCULATE_DataOutSelectedValuesTextFile = studyFile("values.txt");
  ASSERT_TRUE(study->save());
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->navigator->MinBaseline = 1;
  window->navigator->MaxBaseline = 1;
  ASSERT_NO_FATAL_FAILURE(runTheValueExport([](QWidget& modal) {
    auto& shown = static_cast<QVornaCalculateDialog&>(modal);
    // A study without a window starts from the navigator's.
    EXPECT_EQ(shown.baselineStartSpin->value(), 1);
    EXPECT_EQ(shown.baselineEndSpin->value(), 1);
    shown.baselineGroup->setChecked(true);
    shown.baselineStartSpin->setValue(2);
    shown.baselineEndSpin->setValue(kPoints - 3);
  }));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  const QString typed =
      QStringLiteral("calculating baseline (point #2 to point #%1)").arg(kPoints - 3);
  EXPECT_TRUE(log().contains(typed)) << log().toStdString();
  const QSettings file(definition(), QSettings::IniFormat);
  EXPECT_EQ(file.value(QStringLiteral("CALCULATE/CALCULATE_BaselineStartPoint")).toInt(), 2);
  EXPECT_EQ(file.value(QStringLiteral("CALCULATE/CALCULATE_BaselineEndPoint")).toInt(),
            kPoints - 3);

  // The navigator's window does not overwrite the page at the next opening.
  window->navigator->MinBaseline = 4;
  window->navigator->MaxBaseline = 6;
  ASSERT_NO_FATAL_FAILURE(openAndEnd(kEntries[0], [](QVornaCalculateDialog& shown) {
    EXPECT_EQ(shown.baselineStartSpin->value(), 2);
    EXPECT_EQ(shown.baselineEndSpin->value(), kPoints - 3);
    shownCancel(shown)->click();
  }));
}

} // namespace
} // namespace vornaTest::statsroad
