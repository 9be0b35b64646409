// Tools > ERP/ERF tools > Sensor groups / filters etc. on two averages in a folder, as a user
// runs it offscreen: no sensor groups, no intervals, an operation on whole files (the baseline
// over the points typed, a low pass) written as renamed copies or, after the user's Yes, over the
// inputs; with no operation ticked the run is refused before it starts and nothing is written.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "statsroad.h"
#include "statsroadwindow.h"
#include "study/qvornadeffieldtable.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QSignalBlocker>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include <functional>

// Named: the unity build joins this file with the other tests of the folder.
namespace statsroadfileoperationstest {

using namespace vornaTest::statsroad;
using QVornaDialogs::QVornaCalculateDialog;

// The baseline window typed: the points before the event.
constexpr int kBaselineEnd = kTriggerPoint - 1;

// Every box's text; the replacement question answered as the test says, every other with Ok.
class Boxes {
public:
  explicit Boxes(QMessageBox::StandardButton replace) : replaceAnswer(replace) {
    previous = QVornaUi::setResponder([this](QMessageBox::Icon, const QString&, const QString& text,
                                             QMessageBox::StandardButtons) {
      texts << text;
      return text.startsWith(QLatin1String("Replace the ")) ? replaceAnswer : QMessageBox::Ok;
    });
  }
  ~Boxes() { QVornaUi::setResponder(previous); }
  Boxes(const Boxes&) = delete;
  Boxes& operator=(const Boxes&) = delete;
  QStringList texts;

private:
  QMessageBox::StandardButton replaceAnswer;
  QVornaUi::Responder previous;
};

// Each row less its mean over the points first..last (counted from 1).
arma::Mat<double> lessRowMeans(const arma::Mat<double>& x, int first, int last) {
  arma::Mat<double> y = x;
  for (arma::uword r = 0; r < x.n_rows; ++r) {
    double sum = 0.0;
    for (int t = first; t <= last; ++t)
      sum += x(r, static_cast<arma::uword>(t - 1));
    y.row(r) -= sum / (last - first + 1);
  }
  return y;
}

// The low pass of the committed reference (its coefficients, and the filtered road averages of
// subjects 1 and 2 in condition 1) written by fixtures/make_fileoperations_reference.py.
struct LowPassReference {
  QString b, a;
  QList<arma::Mat<double>> filtered;
};
LowPassReference lowPassReference() {
  LowPassReference ref;
  QFile file(vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/fileoperations_reference.txt"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return ref;
  for (int s = 0; s < 2; ++s)
    ref.filtered << arma::Mat<double>(kChannels, kPoints, arma::fill::zeros);
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2)
      continue;
    const QString tag = words.takeFirst();
    if (tag == QLatin1String("b"))
      ref.b = words.join(QLatin1Char(' '));
    else if (tag == QLatin1String("a"))
      ref.a = words.join(QLatin1Char(' '));
    else if (tag == QLatin1String("low") && words.size() == kPoints + 2) {
      const int s = words.takeFirst().toInt();
      const int r = words.takeFirst().toInt();
      for (int t = 0; t < kPoints; ++t)
        ref.filtered[s](static_cast<arma::uword>(r), static_cast<arma::uword>(t)) =
            words[t].toDouble();
    }
  }
  return ref;
}

class StatsRoadFileOperations : public AveragesWindow {
protected:
  void SetUp() override {
    openTheWindow();
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    folder = QDir::cleanPath(study->path());
    averages = QDir(folder).filePath(QStringLiteral("averages"));
    ASSERT_TRUE(QDir().mkpath(averages));
    // Subjects 1 and 2 in condition 1, named by the study's rule (ABC00101.at1.ar).
    for (int s = 0; s < 2; ++s) {
      inputs << QDir(averages).filePath(codedName(s, 0));
      copies << QString(inputs.last()).replace(QStringLiteral(".at1"), QStringLiteral(".bl1"));
    }
    ASSERT_NO_FATAL_FAILURE(writeTheInputs());
    // The first average opened, as the evoked export needs one for its sensors and sample rate.
    ASSERT_NO_FATAL_FAILURE(openThroughFileOpen({inputs[0]}, {}));
    // The navigator's baseline window is another one: the page fills from it, the points typed
    // over it are the ones the run takes.
    QVornaDockWidgets::QVornaNavigator* navigator = window->QVNavigator;
    const QSignalBlocker quiet(navigator->calcBaselineCheck);
    navigator->calcBaselineCheck->setChecked(false);
    navigator->MinBaseline = 2;
    navigator->MaxBaseline = kBaselineEnd + 6;
    ASSERT_TRUE(study->save());
  }

  // Tools > ERP/ERF tools > Sensor groups / filters etc.: the two averages of the folder as whole
  // files, `operation` ticked on the page, the output `output`; "Export values" clicked.
  void runTheEntry(QRadioButton* QVornaCalculateDialog::*output,
                   const std::function<void(QVornaCalculateDialog&)>& operation) {
    vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
      auto* shown = qobject_cast<QVornaCalculateDialog*>(&modal);
      if (!shown) {
        modal.close();
        return;
      }
      shown->erperfDataGroup->setChecked(true);
      // The folder typed first: a click without one asks for it.
      shown->DATAIN_filesInFolderEdit->setText(averages);
      shown->DATAIN_filesInFolderRadio->click();
      shown->sensorgroupGroup->setChecked(false);
      shown->intervalGroup->setChecked(false);
      shown->baselineGroup->setChecked(false);
      if (operation)
        operation(*shown);
      (shown->*output)->click();
      shown->DATAOUT_SingleDatasetsOperationsFindEdit->setText(QStringLiteral(".at1"));
      shown->DATAOUT_SingleDatasetsOperationsReplaceWithEdit->setText(QStringLiteral(".bl1"));
      shown->exportValuesButton->click();
    });
    answerer.start();
    window->actionValueExport->trigger();
    ASSERT_EQ(answerer.answered, 1);
    ASSERT_NO_FATAL_FAILURE(waitForTheRun());
  }
  // The two averages written afresh, no copy beside them, no log of an earlier run.
  void writeTheInputs() {
    for (int s = 0; s < 2; ++s) {
      ASSERT_TRUE(writeAverage(inputs[s], s, 0));
      QFile::remove(copies[s]);
    }
    before = fileChecksums(inputs);
    QFile::remove(studyFile("qvornalog.html"));
  }
  static void typeTheBaseline(QVornaCalculateDialog& shown) {
    shown.baselineGroup->setChecked(true);
    shown.baselineStartSpin->setValue(1);
    shown.baselineEndSpin->setValue(kBaselineEnd);
  }
  // The files of `paths` hold `expected[k]` (float precision: the file stores floats).
  static void expectTheFiles(const QStringList& paths, const QList<arma::Mat<double>>& expected,
                             double tolerance) {
    for (qsizetype k = 0; k < paths.size(); ++k) {
      arma::Mat<double> data;
      ASSERT_TRUE(readAverageFile(paths[k], &data)) << paths[k].toStdString();
      ASSERT_EQ(data.n_rows, expected[k].n_rows);
      ASSERT_EQ(data.n_cols, expected[k].n_cols);
      EXPECT_LE(arma::abs(data - expected[k]).max(), tolerance) << paths[k].toStdString();
    }
  }
  QString runLog() const { return readText(studyFile("qvornalog.html")); }

  QString averages;
  QStringList inputs;
  QStringList copies;
  QList<QByteArray> before;
};

// The baseline over the points typed, as renamed copies beside the inputs and, after the user's
// Yes, over the inputs themselves: each row less its mean over the window. The averages of the
// folder are read as averages whatever analysis the window is set to (here also the averaging).
TEST_F(StatsRoadFileOperations, TheBaselineIsWrittenAsRenamedCopiesOrOverTheInputs) {
  QList<arma::Mat<double>> expected;
  for (int s = 0; s < 2; ++s)
    expected << lessRowMeans(averageData(s, 0), 1, kBaselineEnd);
  struct Case {
    const char* name;
    int analysis;
    QRadioButton* QVornaCalculateDialog::*output;
    bool renamed;
  };
  const auto renamed =
      &QVornaCalculateDialog::DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio;
  const auto overwrite =
      &QVornaCalculateDialog::DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio;
  const Case cases[] = {
      {"averaging, renamed copies", QVorna::ERPERF, renamed, true},
      {"averaging, overwrite", QVorna::ERPERF, overwrite, false},
      {"average view, renamed copies", QVorna::VIEWAVERAGE, renamed, true},
      {"average view, overwrite", QVorna::VIEWAVERAGE, overwrite, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(writeTheInputs());
    window->setAnalysisType(c.analysis, false);
    Boxes boxes(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(runTheEntry(c.output, &typeTheBaseline));
    const QString log = runLog();
    // The question names the folder the two files come from.
    const QString question = QStringLiteral("Replace the 2 files of the folder %1?")
                                 .arg(QDir::toNativeSeparators(averages));
    EXPECT_EQ(boxes.texts, c.renamed ? QStringList() : QStringList{question}) << log.toStdString();
    EXPECT_TRUE(log.contains(
        QStringLiteral("calculating baseline (point #1 to point #%1)").arg(kBaselineEnd)))
        << log.toStdString();
    if (c.renamed) {
      ASSERT_NO_FATAL_FAILURE(expectTheFiles(copies, expected, 1e-5));
      EXPECT_EQ(fileChecksums(inputs), before);
    } else {
      ASSERT_NO_FATAL_FAILURE(expectTheFiles(inputs, expected, 1e-5));
      for (const QString& copy : copies)
        EXPECT_FALSE(QFile::exists(copy)) << copy.toStdString();
    }
  }
}

// The low pass ticked on the page: the renamed copies hold the zero-phase filtered averages of the
// committed reference, the inputs are unchanged.
TEST_F(StatsRoadFileOperations, ALowPassIsWrittenAsRenamedCopies) {
  const LowPassReference ref = lowPassReference();
  ASSERT_FALSE(ref.b.isEmpty());
  ASSERT_FALSE(ref.a.isEmpty());
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  d.CALCULATE_FilterLowPassNum = ref.b;
  d.CALCULATE_FilterLowPassDen = ref.a;
  d.CALCULATE_FilterLowPassTypeStr = QStringLiteral("Butterworth low pass");
  // Designed and ticked in an earlier session (ticking it on the page opens its design dialog).
  d.CALCULATE_FilterLowPassStatus = true;
  ASSERT_TRUE(study->save());
  window->setAnalysisType(QVorna::ERPERF, false);
  Boxes boxes(QMessageBox::No);
  bool ticked = false;
  ASSERT_NO_FATAL_FAILURE(
      runTheEntry(&QVornaCalculateDialog::DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio,
                  [&ticked](QVornaCalculateDialog& shown) {
                    ticked = shown.CALCULATE_LowPassGroup->isChecked();
                  }));
  EXPECT_TRUE(ticked);
  const QString log = runLog();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("filtering ( Butterworth low pass ) ...")))
      << log.toStdString();
  ASSERT_NO_FATAL_FAILURE(expectTheFiles(copies, ref.filtered, 1e-4));
  EXPECT_EQ(fileChecksums(inputs), before);
}

// The four filters ticked in an earlier session with short designs of their settings: never
// designed (each designed at the run from its settings at the averages' rate, the log says so),
// or designed on the page with each configure button confirmed without an edit, the renamed
// copies are the same files.
TEST_F(StatsRoadFileOperations, FiltersDesignedOnThePageOrNeverWriteTheSameCopies) {
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  // First-order Butterworth designs: 20 points take no longer filter.
  for (const char* kind : {"LowPass", "HighPass", "StopBand", "PassBand"}) {
    const auto set = [&](const char* suffix, const QVariant& value) {
      const QString key =
          QStringLiteral("CALCULATE_Filter") + QLatin1String(kind) + QLatin1String(suffix);
      const QVornaData::QVornaDefFieldEntry* entry =
          QVornaData::findFieldEntry(QStringLiteral("CALCULATE"), key);
      ASSERT_NE(entry, nullptr) << key.toStdString();
      entry->setter(&d, value);
    };
    set("Status", true);
    set("Type", QStringLiteral("butterworth (IIR)"));
    set("AutoOrderStatus", false);
    set("Order", 1);
  }
  ASSERT_TRUE(study->save());
  window->setAnalysisType(QVorna::ERPERF, false);
  Boxes boxes(QMessageBox::No);
  ASSERT_NO_FATAL_FAILURE(runTheEntry(
      &QVornaCalculateDialog::DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio, nullptr));
  const QString never = runLog();
  EXPECT_EQ(never.count(QStringLiteral(" filter has no coefficients: designed from its settings "
                                       "at 500 Hz (")),
            4)
      << never.toStdString();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  const QList<QByteArray> designedAtTheRun = fileChecksums(copies);
  ASSERT_EQ(designedAtTheRun.size(), 2);

  ASSERT_NO_FATAL_FAILURE(writeTheInputs());
  int confirmed = 0;
  vornaTest::ModalAnswerer ok([&confirmed](QWidget& w) {
    auto* design = qobject_cast<QVornaDialogs::QVornaFiltConfigDialog*>(&w);
    if (!design)
      return;
    const bool designed = QTest::qWaitFor([&] { return design->ui.okButton->isEnabled(); }, 5000);
    confirmed += designed ? 1 : 0;
    QTest::mouseClick(designed ? design->ui.okButton : design->ui.cancelButton, Qt::LeftButton);
  });
  ok.start();
  ASSERT_NO_FATAL_FAILURE(
      runTheEntry(&QVornaCalculateDialog::DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio,
                  [](QVornaCalculateDialog& shown) {
                    shown.OnLowPassConfigure();
                    shown.OnHighPassConfigure();
                    shown.OnStopbandConfigure();
                    shown.OnPassbandConfigure();
                  }));
  EXPECT_EQ(confirmed, 4);
  for (const QString& num : {d.CALCULATE_FilterLowPassNum, d.CALCULATE_FilterHighPassNum,
                             d.CALCULATE_FilterStopBandNum, d.CALCULATE_FilterPassBandNum})
    EXPECT_NE(num, QStringLiteral("INVALID"));
  const QString designed = runLog();
  EXPECT_FALSE(designed.contains(QStringLiteral("filter has no coefficients")))
      << designed.toStdString();
  EXPECT_EQ(fileChecksums(copies), designedAtTheRun);
  EXPECT_EQ(fileChecksums(inputs), before);
}

// Whole files out and no operation ticked that changes them: refused before the run, saying so,
// for either output (the replacement not even asked for); nothing is written, the run never
// starts. Normalizing alone is no such operation, and the refusal says why.
TEST_F(StatsRoadFileOperations, NoOperationTickedIsRefusedBeforeTheRun) {
  const QString refusal = QStringLiteral(
      "Nothing to do: the data-out page writes the files again (\"%1\"), but no operation that "
      "changes them is ticked (\"calculate baseline\", \"calibrate\", a filter or "
      "\"differentiate\"). No file was written.");
  const QString notApplied =
      QStringLiteral(" \"normalize\" and the spatial filter are not applied to whole files.");
  struct Case {
    const char* choice;
    QRadioButton* QVornaCalculateDialog::*output;
    bool normalize;
  };
  const Case cases[] = {
      {"save renamed copies",
       &QVornaCalculateDialog::DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio, false},
      {"overwrite files",
       &QVornaCalculateDialog::DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio, false},
      {"save renamed copies",
       &QVornaCalculateDialog::DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.choice) + (c.normalize ? ", normalize" : ""));
    Boxes boxes(QMessageBox::Yes);
    QFile::remove(studyFile("qvornalog.html"));
    ASSERT_NO_FATAL_FAILURE(runTheEntry(c.output, [&c](QVornaCalculateDialog& shown) {
      shown.normalizeGroup->setChecked(c.normalize);
    }));
    EXPECT_EQ(boxes.texts, QStringList{refusal.arg(QLatin1String(c.choice)) +
                                       (c.normalize ? notApplied : QString())});
    EXPECT_FALSE(QFile::exists(studyFile("qvornalog.html")));
    EXPECT_EQ(fileChecksums(inputs), before);
    for (const QString& copy : copies)
      EXPECT_FALSE(QFile::exists(copy)) << copy.toStdString();
  }
}

} // namespace statsroadfileoperationstest
