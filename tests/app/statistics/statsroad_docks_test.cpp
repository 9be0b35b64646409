// The statistics road's value export with its interval and sensor group made in the docks as a
// user makes them: one interval over the whole average from the interval dock's button, and
// sensor numbers typed into the sensor-group table without pressing its set button; and the
// averages chosen together in File > Open datafile, each opened.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "document/qvornadoc.h"
#include "shell/userdialogs.h"
#include "statsroad.h"
#include "statsroadwindow.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QFileInfo>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QTableWidget>

// Named: the unity build joins this file with the other tests of the folder.
namespace statsroaddockstest {

using namespace vornaTest::statsroad;

class StatsRoadDocks : public AveragesWindow {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openTheRoad());
    QVornaData::QVornaDef& d = window->doc->studyDefinition;
    d.CALCULATE_DataOutSelectedValuesSaveToText = true;
    d.CALCULATE_DataOutSelectedValuesTextFile = studyFile("values.txt");
    ASSERT_TRUE(study->save());
  }

  // Tools > Value export, its dialog accepted; the rows of the text file without the header,
  // each split into file, sensor group, interval and value.
  QList<QStringList> exportValues() {
    runTheValueExport();
    QList<QStringList> rows;
    QStringList lines = dataLines(studyFile("values.txt"));
    if (lines.isEmpty())
      return rows;
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("file\tsensorgroup\tinterval\tdata"));
    for (const QString& line : lines)
      rows << line.split(QLatin1Char('\t'));
    return rows;
  }

  // Types text into a cell of the table as a user does: the cell's editor opened, the text
  // typed over what it holds, and Return pressed unless `keepEditing`.
  static void typeIntoCell(QTableWidget& table, int row, int column, const QString& text,
                           bool keepEditing = false) {
    const QModelIndex index = table.model()->index(row, column);
    table.setCurrentIndex(index);
    table.edit(index);
    QWidget* editor = table.indexWidget(index);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    if (keepEditing)
      return;
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits a finished editor from its queue
  }

  // The exported rows, condition by condition and subject by subject: each the average of its
  // subject and condition with the mean of the sensors `sensor` and `sensor + 1` over points
  // `begin` to `end`, summed here point by point; with `interval`, the row's interval too.
  static void expectTheMeans(const QList<QStringList>& rows, arma::uword sensor, int begin, int end,
                             const QString& interval = {}) {
    ASSERT_EQ(rows.size(), kSubjects * kConditions);
    for (int c = 0; c < kConditions; ++c)
      for (int s = 0; s < kSubjects; ++s) {
        const QStringList& f = rows[c * kSubjects + s];
        ASSERT_EQ(f.size(), 4);
        EXPECT_EQ(f[0], averageName(s, c));
        if (!interval.isEmpty()) {
          EXPECT_EQ(f[2], interval);
        }
        const arma::Mat<double> data = averageData(s, c);
        double sum = 0.0;
        for (int t = begin - 1; t < end; ++t)
          sum += data(sensor, t) + data(sensor + 1, t);
        EXPECT_NEAR(f[3].toDouble(), sum / (2.0 * (end - begin + 1)), 1e-6)
            << f.join(' ').toStdString();
      }
  }

  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
};

// One interval from the dock's button covers the whole average: its exported mean takes every
// point, the last one included.
TEST_F(StatsRoadDocks, OneIntervalFromTheDockExportsTheMeanOfEveryPoint) {
  QVornaDockWidgets::QVornaIntervalManager* dock = window->QVornaIntervalMan;
  dock->UpdatesBlocked = false;
  window->dataSetCount = 1;
  dock->setNumberOfPoints(kPoints);
  dock->OnCreate1IntervalButton();
  ASSERT_EQ(dock->DefIntervals.size(), 1u);
  EXPECT_EQ(dock->DefIntervals[0].begin, 1);
  EXPECT_EQ(dock->DefIntervals[0].end, kPoints);

  const QList<QStringList> rows = exportValues();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  // The mean of Fz and Cz over points 1 ... kPoints.
  expectTheMeans(rows, 0, 1, kPoints, QStringLiteral("Pts1-%1").arg(kPoints));
}

// Sensor numbers typed into the table after an earlier set are the group of the next run, the
// set button not pressed again, the last number still in its cell editor.
TEST_F(StatsRoadDocks, SensorNumbersTypedIntoTheTableAreTheGroupOfTheNextRun) {
  QVornaDockWidgets::QVornaChannelGrouper* grouper = window->QVornaChanGroup;
  QTableWidget& table = *grouper->ui.channelGroupTable;
  // An earlier group, set: Fz by its number.
  ASSERT_GE(table.columnCount(), 1);
  ASSERT_GE(table.rowCount(), 3);
  ASSERT_NO_FATAL_FAILURE(typeIntoCell(table, 2, 0, QStringLiteral("1")));
  ASSERT_TRUE(table.item(2, 0));
  ASSERT_EQ(table.item(2, 0)->text(), QStringLiteral("1"));
  window->actionSetSensorGroups->trigger();
  ASSERT_EQ(grouper->groupSensorIndices, (std::vector<std::vector<int>>{{0}}));

  // Pz and Oz typed in, not set.
  grouper->ui.NRowsSpin->setValue(2);
  ASSERT_EQ(table.rowCount(), 4);
  ASSERT_NO_FATAL_FAILURE(typeIntoCell(table, 2, 0, QStringLiteral("3")));
  ASSERT_NO_FATAL_FAILURE(typeIntoCell(table, 3, 0, QStringLiteral("4"), true));

  const QList<QStringList> rows = exportValues();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(grouper->groupSensorIndices, (std::vector<std::vector<int>>{{2, 3}}));
  // Pz and Oz over the road's interval.
  expectTheMeans(rows, 2, kIntervalBegin, kIntervalEnd);
}

// File > Open datafile viewing averages: the four averages chosen together are all opened, in
// the order chosen; a view that starts afresh with each file asks for one file.
TEST_F(StatsRoadDocks, AveragesChosenTogetherAreAllOpened) {
  const QStringList chosen = files.mid(0, 4);
  for (const QString& path : chosen)
    ASSERT_TRUE(writeSensorConfigBeside(path)) << path.toStdString();
  window->doc->clearDataSets();
  int asked = 0;
  const QVornaUi::FilesResponder filesBefore =
      QVornaUi::setFilesResponder([&](const QString&, const QString&, const QString&) {
        ++asked;
        return chosen;
      });
  int askedForOne = 0;
  const QVornaUi::FileResponder fileBefore =
      QVornaUi::setFileResponder([&](const QString&, const QString&, const QString&) {
        ++askedForOne;
        return QString(); // cancelled
      });
  // Each file's signal choice, as when it is opened alone, taken as offered.
  vornaTest::ModalAnswerer importChoices([](QWidget& modal) {
    if (modal.objectName() != QLatin1String("QVornaImportSignalsDlg"))
      return;
    if (auto* ok = modal.findChild<QAbstractButton*>(QStringLiteral("okButton")))
      ok->click();
  });
  importChoices.start();
  window->actionOpenDataFile->trigger();
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
  EXPECT_EQ(importChoices.answered, 1); // the first file's choice serves the others
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(askedForOne, 0);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  QStringList opened;
  for (const vornaData::vornaDataSet* set : window->doc->dataSets)
    opened << QFileInfo(set->filePath.toQString()).fileName();
  QStringList names;
  for (const QString& path : chosen)
    names << QFileInfo(path).fileName();
  EXPECT_EQ(opened, names);

  window->setAnalysisType(QVorna::VIEWWAVELET, false);
  window->actionOpenDataFile->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(askedForOne, 1);
  QVornaUi::setFilesResponder(filesBefore);
  QVornaUi::setFileResponder(fileBefore);
}

} // namespace statsroaddockstest
