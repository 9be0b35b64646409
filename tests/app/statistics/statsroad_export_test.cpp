// Tools > Value export on the statistics road's averages as a user runs it, offscreen: the sensor
// group named in the dock, and average, sum and count ticked as the form ticks them at the start.
// The dialog says, beside the boxes, which statistic the export takes; the values table carries
// the group's name and the groups' interval means.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornachannelgrouper.h"
#include "statsroad.h"
#include "statsroadwindow.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>

// Named: the unity build joins this file with the other tests of the folder.
namespace statsroadexporttest {

using namespace vornaTest::statsroad;
using QVornaDialogs::QVornaCalculateDialog;

class StatsRoadExport : public AveragesWindow {
protected:
  void SetUp() override {
    openTheWindow();
    ASSERT_NO_FATAL_FAILURE(setUpTheRoad());
  }
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
};

TEST_F(StatsRoadExport, TheValuesTableNamesTheGroupAsTheDockDoesAndHoldsTheStatisticTheNoteNames) {
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  d.CALCULATE_DataOutSelectedValuesSaveToText = true;
  d.CALCULATE_DataOutSelectedValuesTextFile = studyFile("values.txt");
  d.CALCULATE_IntervalsValueSum = true;
  d.CALCULATE_IntervalsValueCount = true;
  ASSERT_TRUE(study->save());
  window->QVornaChanGroup->groupNames = vornaIo::vornaStringList({QStringLiteral("frontal")});

  QString note;
  ASSERT_NO_FATAL_FAILURE(runTheValueExport([&](QWidget& modal) {
    if (auto* dialog = qobject_cast<QVornaCalculateDialog*>(&modal)) {
      EXPECT_TRUE(dialog->intervalValueSumRadio->isChecked());
      EXPECT_TRUE(dialog->intervalValueCountRadio->isChecked());
      note = dialog->intervalValueNoteLabel->text();
    }
  }));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(note, QStringLiteral("Evoked data hold one statistic per interval: only the "
                                 "\"average\" is exported, not the \"sum\", \"count\"."));

  expectTheValuesTable(studyFile("values.txt"), QStringLiteral("frontal"));
}

} // namespace statsroadexporttest
