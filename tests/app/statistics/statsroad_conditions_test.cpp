// The statistics road by condition, as a user walks it offscreen on the road's averages under
// their coded names (ABC00101.at1.ar: subject 1, condition 1). Tools > ERP/ERF tools >
// Differences "subtract condition (.at?) 1 from (.at?) 2" and Averages "by condition" of the six
// averages opened through File > Open, and of a folder whose "only filenames containing" filter
// leaves out two decoys: one difference per subject and one average per condition, read back
// against the generator's data, each written file named in the log. An entry that finds nothing
// to write says why in red, tells the user and writes nothing.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornabatchmanager.h"
#include "document/qvornadoc.h"
#include "statsroad.h"
#include "statsroadwindow.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>

// Named: the unity build joins this file with the other tests of the folder.
namespace statsroadconditionstest {

using namespace vornaTest::statsroad;
using QVornaDialogs::QVornaCalculateDialog;

// The source of an entry's files: the six averages opened, or the folder filtered by name.
enum class Source { Opened, Folder };

class ConditionsRoad : public AveragesWindow {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openTheRoad());
    // The coded averages, subject by subject, in a folder of their own with two decoys of
    // another study that carry both conditions (their data those of subject 1, shifted).
    coded = QDir(folder).filePath(QStringLiteral("coded"));
    ASSERT_TRUE(QDir().mkpath(coded));
    for (const auto& [s, c] : subjectMajor()) {
      codedFiles << QDir(coded).filePath(codedName(s, c));
      ASSERT_TRUE(writeAverage(codedFiles.last(), s, c));
    }
    for (const int c : {0, 1}) {
      const QString decoy = QDir(coded).filePath(QStringLiteral("XYZ00101.at%1.ar").arg(c + 1));
      const vornaIo::vornaString error = vornaFileTypes::SaveDrimsAvgFile(
          vornaIo::vornaString(decoy), averageData(0, c) + 1000.0, kChannels, kPoints,
          arma::Col<double>(kChannels, arma::fill::ones), arma::Mat<double>(1, kChannels), 500.0f,
          arma::Col<double>{1}, arma::Col<double>{1}, 1, 1, kTriggerPoint, 0, 0, 0, 0, {});
      ASSERT_TRUE(error.narrow.empty()) << decoy.toStdString();
    }
  }

  // File > Open of each coded average in turn, with the sensor configuration beside it.
  void openCodedAverages() {
    ASSERT_NO_FATAL_FAILURE(openThroughFileOpen(codedFiles, boxes.texts));
  }

  // The data-in page: the opened averages all selected, or the folder with the name filter.
  void chooseSource(QVornaCalculateDialog& dialog, Source source) {
    dialog.erperfDataGroup->setChecked(true);
    if (source == Source::Opened) {
      dialog.DATAIN_openedDataSetsRadio->setChecked(true);
      dialog.DATAIN_openedDataSetsList->selectAll();
      return;
    }
    dialog.DATAIN_filesInFolderRadio->setChecked(true);
    dialog.DATAIN_filesInFolderEdit->setText(coded);
    dialog.DATAIN_onlyFilenamesContainingStrLabel->setChecked(true);
    dialog.DATAIN_onlyFilenamesContainingStrEdit->setText(QStringLiteral("ABC"));
  }

  // Tools > ERP/ERF tools > Differences, "subtract condition (.at?) first from (.at?) second".
  void subtractConditions(Source source, const QString& first, const QString& second) {
    ASSERT_NO_FATAL_FAILURE(
        runTheModalEntry(*window->actionERPERFDifferences, [&](QVornaCalculateDialog& shown) {
          shown.differencesGroup->setChecked(true);
          shown.calcDifferenceConditionFromConditionRadio->setChecked(true);
          shown.calcDifferenceCondition1Edit->setText(first);
          shown.calcDifferenceCondition2Edit->setText(second);
          chooseSource(shown, source);
          shown.exportValuesButton->click();
        }));
  }

  // Tools > ERP/ERF tools > Averages, "by condition:" with the conditions text.
  void averageConditions(Source source, const QString& conditions) {
    ASSERT_NO_FATAL_FAILURE(runTheAveragesEntry([&](QVornaCalculateDialog& dialog) {
      dialog.calcAverageByConditionRadio->setChecked(true);
      dialog.calcAverageConditionsEdit->setText(conditions);
      chooseSource(dialog, source);
    }));
  }

  // The file names in the study's "STATS".
  QStringList statsFiles() const {
    return QDir(studyFile("STATS")).entryList(QDir::Files, QDir::Name);
  }

  // The file in "STATS" holds `expected` (single precision in the file) and the log names it.
  void expectWritten(const QString& name, const arma::Mat<double>& expected) {
    SCOPED_TRACE(name.toStdString());
    const QString path = QDir(studyFile("STATS")).filePath(name);
    arma::Mat<double> data;
    ASSERT_TRUE(readAverageFile(path, &data));
    ASSERT_EQ(data.n_rows, expected.n_rows);
    ASSERT_EQ(data.n_cols, expected.n_cols);
    EXPECT_TRUE(arma::approx_equal(data, expected, "absdiff", 1e-4)) << data.t() << "expected\n"
                                                                     << expected.t();
    EXPECT_TRUE(filesNamedIn(log(), folder).contains(path)) << log().toStdString();
  }

  // The mean of the coded averages of condition c, element by element.
  static arma::Mat<double> conditionMean(int c) {
    arma::Mat<double> sum(kChannels, kPoints, arma::fill::zeros);
    for (int s = 0; s < kSubjects; ++s)
      sum += averageData(s, c);
    return sum / kSubjects;
  }

  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  QString coded;
  QStringList codedFiles;
};

TEST_F(ConditionsRoad, DifferencesAndAveragesByConditionWriteOneFilePerPairAndCondition) {
  for (const Source source : {Source::Opened, Source::Folder}) {
    SCOPED_TRACE(source == Source::Opened ? "opened data sets" : "folder filtered by name");
    QDir(studyFile("STATS")).removeRecursively();
    if (source == Source::Opened) {
      ASSERT_NO_FATAL_FAILURE(openCodedAverages());
    }
    const QList<QByteArray> inputsBefore = fileChecksums(codedFiles);

    ASSERT_NO_FATAL_FAILURE(subtractConditions(source, QStringLiteral("1"), QStringLiteral("2")));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
    QStringList differences;
    for (int s = 0; s < kSubjects; ++s)
      differences << QStringLiteral("ABC%1").arg(s + 1, 3, 10, QLatin1Char('0')) +
                         QStringLiteral("01.at2-1.ar");
    ASSERT_EQ(statsFiles(), differences) << log().toStdString();
    for (int s = 0; s < kSubjects; ++s)
      expectWritten(differences[s], averageData(s, 1) - averageData(s, 0));
    EXPECT_TRUE(log().contains(QStringLiteral("done."))) << log().toStdString();

    // "at1.ar at2.ar" and "1 2" name the same conditions.
    for (const QString& conditions : {QStringLiteral("at1.ar at2.ar"), QStringLiteral("1 2")}) {
      SCOPED_TRACE(conditions.toStdString());
      for (const QString& average : QStringList{"avg-ABC00#01.at1.ar", "avg-ABC00#01.at2.ar"})
        QFile::remove(QDir(studyFile("STATS")).filePath(average));
      ASSERT_NO_FATAL_FAILURE(averageConditions(source, conditions));
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
      ASSERT_EQ(statsFiles(),
                QStringList({"ABC00101.at2-1.ar", "ABC00201.at2-1.ar", "ABC00301.at2-1.ar",
                             "avg-ABC00#01.at1.ar", "avg-ABC00#01.at2.ar"}))
          << log().toStdString();
      for (int c = 0; c < kConditions; ++c)
        expectWritten(QStringLiteral("avg-ABC00#01.at%1.ar").arg(c + 1), conditionMean(c));
      EXPECT_TRUE(log().contains(QStringLiteral("done."))) << log().toStdString();
    }
    EXPECT_EQ(fileChecksums(codedFiles), inputsBefore);
  }
}

// Conditions no file carries: the log says so in red, the user is told in a box, the run does not
// end with "done." and nothing is written.
TEST_F(ConditionsRoad, AnEntryThatFindsNothingSaysSoAndWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(openCodedAverages());
  const struct {
    const char* name;
    Source source;
    bool difference;
    const char* reason;
  } cases[] = {
      {"differences, opened", Source::Opened, true, "carries condition 4"},
      {"differences, folder", Source::Folder, true, "carries condition 4"},
      {"averages, opened", Source::Opened, false, "carries condition 3"},
      {"averages, folder", Source::Folder, false, "carries condition 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.texts.clear();
    if (c.difference)
      ASSERT_NO_FATAL_FAILURE(
          subtractConditions(c.source, QStringLiteral("3"), QStringLiteral("at4")));
    else
      ASSERT_NO_FATAL_FAILURE(averageConditions(c.source, QStringLiteral("at3.ar")));
    EXPECT_TRUE(statsFiles().isEmpty()) << statsFiles().join(' ').toStdString();
    // The box tells of the problem (its detail, the reasons, is the box's informative text).
    ASSERT_EQ(boxes.texts.size(), 1) << log().toStdString();
    EXPECT_TRUE(boxes.texts[0].startsWith(QLatin1String("The calculation ran into a problem!")))
        << boxes.texts[0].toStdString();
    // The run's own part of the log, from its header on, gives the reason in red.
    const QString text = log();
    const QString run = text.mid(text.lastIndexOf(QStringLiteral("log:")));
    const QRegularExpression reason(QStringLiteral("<span style=\"color:#ff0000\">[^<]*") +
                                    QRegularExpression::escape(QLatin1String(c.reason)));
    EXPECT_TRUE(run.contains(reason)) << run.toStdString();
    EXPECT_FALSE(run.contains(QStringLiteral("done."))) << run.toStdString();
  }
}

// The block and reference modes on the folder's coded averages, listed subject by subject:
// averages of each subject's block and of each position across the blocks (the conditions), and
// each file less the reference chosen in the difference page's list.
TEST_F(ConditionsRoad, BlocksAndAReferenceWriteTheirFilesFromTheFolder) {
  const auto average = [&](bool byPosition) {
    ASSERT_NO_FATAL_FAILURE(runTheAveragesEntry([&](QVornaCalculateDialog& dialog) {
      dialog.calcAveragesByBlock->setChecked(true);
      dialog.calcAveragesByBlockBlocksizeSpin->setValue(kConditions);
      (byPosition ? dialog.calcAveragesByBlockFilesAtBlockPositionRadio
                  : dialog.calcAveragesByBlockAllFileInBlockRadio)
          ->setChecked(true);
      chooseSource(dialog, Source::Folder);
    }));
  };
  ASSERT_NO_FATAL_FAILURE(average(true));
  ASSERT_NO_FATAL_FAILURE(average(false));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  for (int c = 0; c < kConditions; ++c)
    expectWritten(QStringLiteral("avg-ABC00#01.at%1.ar").arg(c + 1), conditionMean(c));
  for (int s = 0; s < kSubjects; ++s)
    expectWritten(QStringLiteral("avg-ABC%1").arg(s + 1, 3, 10, QLatin1Char('0')) +
                      QStringLiteral("01.at#.ar"),
                  (averageData(s, 0) + averageData(s, 1)) / 2.0);
  EXPECT_EQ(statsFiles().size(), kConditions + kSubjects) << statsFiles().join(' ').toStdString();

  QDir(studyFile("STATS")).removeRecursively();
  ASSERT_NO_FATAL_FAILURE(
      runTheModalEntry(*window->actionERPERFDifferences, [&](QVornaCalculateDialog& shown) {
        chooseSource(shown, Source::Folder);
        shown.differencesGroup->setChecked(true);
        shown.calcDifferenceUseReferenceRadio->setChecked(true);
        shown.calcDifferenceReferenceFromAllRadio->setChecked(true);
        shown.calculatorStackWidget->setCurrentWidget(shown.PageAverages);
        shown.calculatorStackWidget->setCurrentWidget(shown.PageDifferences);
        shown.calcDifferenceReferenceCombo->setCurrentIndex(
            shown.calcDifferenceReferenceCombo->findText(QStringLiteral("ABC00101.at1.ar")));
        shown.exportValuesButton->click();
      }));
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(statsFiles().size(), kSubjects * kConditions - 1) << log().toStdString();
  expectWritten(QStringLiteral("ABC00101.at2-1.ar"), averageData(0, 1) - averageData(0, 0));
  EXPECT_TRUE(log().contains(QStringLiteral("done."))) << log().toStdString();
}

} // namespace statsroadconditionstest
