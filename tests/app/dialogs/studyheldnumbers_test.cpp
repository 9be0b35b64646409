// The study configuration's number boxes of the ECG page, the ERP/ERF General, Epochs, Artefacts
// and Threshold tabs, the EDA page and the startle page, over the forms a study file edited by hand
// gives a number: 0, below and above the range the page takes, text, nothing and "INVALID". Each
// box shows what the run takes; a number the page does not take is said below the box's row in the
// words the run's start refuses it with; Apply without an edit keeps the file's bytes, and an edit
// stores the edit and nothing else.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "analysis/edaanalysisrate.h"
#include "analysis/studysettingranges.h"
#include "document/qvornadoc.h"
#include "openrecording.h"
#include "study/qvornadeffieldtable.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpinBox>

#include <cmath>
#include <optional>
#include <utility>

namespace {

using QVornaData::QVornaDef;
using QVornaDialogs::QVornaConfigureStudyDialog;

QByteArray heldBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeHeldBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// The file with the key's line holding `text` instead.
QByteArray withHeldKey(const QByteArray& bytes, const char* key, const QByteArray& text) {
  QString file = QString::fromLatin1(bytes);
  const QRegularExpression line(QStringLiteral("(^|\\n)%1=[^\\r\\n]*").arg(QLatin1String(key)));
  EXPECT_TRUE(file.contains(line)) << key;
  file.replace(line, QStringLiteral("\\1%1=%2").arg(QLatin1String(key), QString::fromLatin1(text)));
  return file.toLatin1();
}

QVornaDef readHeldStudy(const QString& path) {
  QVornaDef def(path);
  bool failed = true;
  def.loadFields(&failed, path, true);
  EXPECT_FALSE(failed);
  return def;
}

double heldBoxValue(const QAbstractSpinBox* box) {
  if (const auto* whole = qobject_cast<const QSpinBox*>(box))
    return whole->value();
  return qobject_cast<const QDoubleSpinBox*>(box)->value();
}

std::pair<double, double> heldBoxRange(const QAbstractSpinBox* box) {
  if (const auto* whole = qobject_cast<const QSpinBox*>(box))
    return {whole->minimum(), whole->maximum()};
  const auto* decimal = qobject_cast<const QDoubleSpinBox*>(box);
  return {decimal->minimum(), decimal->maximum()};
}

void setHeldBoxValue(QAbstractSpinBox* box, double value) {
  if (auto* whole = qobject_cast<QSpinBox*>(box))
    whole->setValue(int(value));
  else
    qobject_cast<QDoubleSpinBox*>(box)->setValue(value);
}

QString heldText(double value) { return QString::number(value, 'g', 10); }

struct HeldBoxRow {
  const char* box;
  const char* group;
  const char* key;
  double least, most; // the form's range
  double edit;        // a value the page takes, not the key's default
  const char* unit;
  bool edaRate = false; // judged by the EDA rate's own words: 1 to 1000 Hz work
};

constexpr HeldBoxRow kHeldBoxRows[] = {
    {"ECGAnalysisSamplingRateSpin", "ECG", "ECG_AnalysisSampleRate", 0, 3000, 256, "Hz"},
    {"ECG_refractoryPeriod", "ECG", "ECG_RefractoryPeriod", 0, 1000, 250, "ms"},
    {"ECG_slopeCriterionWidth", "ECG", "ECG_WWidth", 0, 99.99, 20.5, "ms"},
    {"ECG_slopeCriterionHeight", "ECG", "ECG_WHeight", 0, 100, 55, "%"},
    {"ECG_sampleWindowSize", "ECG", "ECG_SampleWindowSize", 0, 99.99, 8, "s"},
    {"ECG_sampleWindowStart", "ECG", "ECG_SampleWindowStart", 0, 100000, 20, "s"},
    {"ERPERF_generalSampleRateSpin", "ERPERF", "ERPERF_GeneralSampleRate", 50, 30000, 200, "Hz"},
    {"ERPERF_PreTrigEdit", "ERPERF", "ERPERF_EpochsPreTrig", 1, 100000, 30, "points"},
    {"ERPERF_PostTrigEdit", "ERPERF", "ERPERF_EpochsPostTrig", 1, 100000, 120, "points"},
    {"ERPERF_NPartsEdit", "ERPERF", "ERPERF_EpochsSubdivideNParts", 1, 99, 2, ""},
    {"ERPERF_BaselineStartEdit", "ERPERF", "ERPERF_BaselineStart", -10000, 100000, -50, "ms"},
    {"ERPERF_BaselineEndEdit", "ERPERF", "ERPERF_BaselineEnd", -10000, 100000, 10, "ms"},
    {"ERPERF_useOnlyPreTrigEdit", "ERPERF", "ERPERF_ArtefactsUseOnlyPreTrig", 0, 100000, 40,
     "points"},
    {"ERPERF_useOnlyPostTrigEdit", "ERPERF", "ERPERF_ArtefactsUseOnlyPostTrig", 0, 100000, 90,
     "points"},
    {"ERPERF_findBadChanStdFacEdit", "ERPERF", "ERPERF_ArtefactsFindBadChanStdFac", 0, 10, 3.5, ""},
    {"ERPERF_findBadTrialsStdFacEdit", "ERPERF", "ERPERF_ArtefactsFindBadTrialsStdFac", 0, 10, 4,
     ""},
    {"ERPERF_automaticThresholdStdExponentSpin", "ERPERF", "ERPERF_ThresholdAutomaticStdExponent",
     0.01, 1, 0.5, ""},
    {"ERPERF_automaticThresholdStdFacSpin", "ERPERF", "ERPERF_ThresholdAutomaticStdFac", 0.2, 10,
     2.5, ""},
    {"EDA_AnalysisSampleRateSpin", "EDA", "EDA_AnalysisSampleRate", 0, 3000, 32, "Hz", true},
    {"EDA_CalibrateSlopeSpin", "EDA", "EDA_CalibrateSlope", -100000, 100000, 0.5, ""},
    {"EDA_CalibrateInterceptSpin", "EDA", "EDA_CalibrateIntercept", -1000000, 1000000, 1.5, ""},
    {"EDA_optimizationStepsSpin", "EDA", "EDA_OptimizationAutomaticSteps", 0, 8, 3, ""},
    {"EDA_decompositionDistSpin", "EDA", "EDA_OptimizationManualDist", -100000, 100000, 0.2, ""},
    {"EDA_decompositionTau1Spin", "EDA", "EDA_OptimizationManualTau1", -100000, 100000, 1.5, ""},
    {"EDA_decompositionTau2Spin", "EDA", "EDA_OptimizationManualTau2", -100000, 100000, 4.5, ""},
    {"STARTLEAnalysisSamplingRateSpin", "STARTLE", "STARTLE_AnalysisSamplingRate", 0, 3000, 500,
     "Hz"},
    {"STARTLETotalWindowSizeSpin", "STARTLE", "STARTLE_TotalWindowSize", 0, 3000, 800, "ms"},
    {"STARTLEOnsetPositionSpin", "STARTLE", "STARTLE_StartleOnsetPosition", 0, 3000, 300, "ms"},
    {"STARTLEBaselineWindowSizeSpin", "STARTLE", "STARTLE_BaselineWindowSize", 0, 3000, 40, "ms"},
    {"STARTLEResponseWindowSizeSpin", "STARTLE", "STARTLE_ResponseWindowSize", 0, 3000, 120, "ms"},
};

enum class HeldForm { Zero, Below, Above, Text, Empty, Invalid };

struct HeldFormCase {
  const char* name;
  HeldForm form;
};
constexpr HeldFormCase kHeldForms[] = {{"0", HeldForm::Zero},      {"below", HeldForm::Below},
                                       {"above", HeldForm::Above}, {"text", HeldForm::Text},
                                       {"empty", HeldForm::Empty}, {"INVALID", HeldForm::Invalid}};

// The text the file holds, and the number it stands for (none for a text).
std::pair<QByteArray, std::optional<double>> heldFormText(const HeldBoxRow& row, HeldForm form) {
  switch (form) {
  case HeldForm::Zero:
    return {"0", 0.0};
  case HeldForm::Below: {
    const double below = row.least > 0 ? -5.0 : row.least - 1.0;
    return {heldText(below).toLatin1(), below};
  }
  case HeldForm::Above:
    return {heldText(row.most + 1.0).toLatin1(), row.most + 1.0};
  case HeldForm::Text:
    return {"abc", std::nullopt};
  case HeldForm::Empty:
    return {"", std::nullopt};
  case HeldForm::Invalid:
    return {"INVALID", std::nullopt};
  }
  return {};
}

TEST(StudyHeldNumbers, EveryBoxShowsWhatTheStudyHoldsSaysWhatItCannotTakeAndKeepsItUntilEdited) {
  vornaTest::application();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));
  QByteArray defaults;
  {
    QVornaDef def(path);
    bool failed = false;
    def.saveAll(&failed, path);
    ASSERT_FALSE(failed);
    defaults = heldBytes(path);
  }
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  QVornaConfigureStudyDialog dialog{nullptr};
  auto* edaWords = dialog.findChild<QLabel*>(QStringLiteral("EDA_AnalysisSampleRateNotice"));
  ASSERT_NE(edaWords, nullptr);
  for (const HeldBoxRow& row : kHeldBoxRows) {
    auto* box = dialog.findChild<QAbstractSpinBox*>(QLatin1String(row.box));
    ASSERT_NE(box, nullptr) << row.box;
    auto* words = dialog.findChild<QLabel*>(QLatin1String(row.box) + QStringLiteral("HeldNotice"));
    EXPECT_NE(words, nullptr) << row.box;
    QLabel none;
    if (!words)
      words = &none;
    const QVornaData::QVornaDefFieldEntry* entry =
        QVornaData::findFieldEntry(QLatin1String(row.group), QLatin1String(row.key));
    ASSERT_NE(entry, nullptr) << row.key;
    const double byDefault = entry->defaultValue.toDouble();
    for (const HeldFormCase& form : kHeldForms) {
      SCOPED_TRACE(std::string(row.key) + " " + form.name);
      boxes.texts.clear();
      const auto [text, number] = heldFormText(row, form.form);
      const QByteArray held = withHeldKey(defaults, row.key, text);
      writeHeldBytes(path, held);
      const QVornaDef study = readHeldStudy(path);
      dialog.setDefinition(folder.path(), study);

      // The box shows what the run takes: the number as it is, or the default for a text.
      const double taken = number.value_or(byDefault);
      EXPECT_EQ(entry->getter(&study).toDouble(), taken);
      EXPECT_EQ(heldBoxValue(box), taken);
      // What works, in the words the run's start refuses it with.
      const bool works =
          row.edaRate ? taken >= 1 && taken <= 1000 : taken >= row.least && taken <= row.most;
      const QString runRefusal = row.edaRate
                                     ? QVornaDataProcessing::edaRateRefusal(taken)
                                     : QVornaDataProcessing::studySettingsRefusal(study, row.group);
      EXPECT_EQ(runRefusal.isEmpty(), works) << runRefusal.toStdString();
      QString said;
      if (!number) {
        said = QStringLiteral("The study file holds \"%1\" for %2, not a number: its default %3 "
                              "is used.")
                   .arg(QString::fromLatin1(text), QLatin1String(row.key), heldText(byDefault));
      } else if (!works && !row.edaRate) {
        const QString unit = *row.unit ? QLatin1Char(' ') + QLatin1String(row.unit) : QString();
        said = QStringLiteral(
                   "The study's setting %1 holds %2%3, outside %4 ... %5%3. It stays so until "
                   "you choose a value here; a run refuses it.")
                   .arg(QLatin1String(row.key), heldText(taken), unit, heldText(row.least),
                        heldText(row.most));
        EXPECT_TRUE(runRefusal.contains(said.left(said.indexOf(QStringLiteral(" It stays")))))
            << runRefusal.toStdString();
      }
      EXPECT_EQ(!words->isHidden(), !said.isEmpty());
      EXPECT_EQ(words->text(), said);
      if (row.edaRate) {
        EXPECT_EQ(!edaWords->isHidden(), !works);
        EXPECT_EQ(edaWords->text(), runRefusal);
      }

      // Apply without an edit: nothing refused, the file as it was, and read back the run takes
      // what the box shows.
      dialog.OnApply();
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
      EXPECT_EQ(heldBytes(path), held);
      const QVornaDef readBack = readHeldStudy(path);
      EXPECT_EQ(entry->getter(&readBack).toDouble(), heldBoxValue(box));

      // An edit stores the edit, in that key alone, and ends the words; the box takes the
      // form's range again.
      setHeldBoxValue(box, row.edit);
      EXPECT_FALSE(!words->isHidden());
      dialog.OnApply();
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
      EXPECT_EQ(heldBytes(path), withHeldKey(defaults, row.key, heldText(row.edit).toLatin1()));
      EXPECT_EQ(heldBoxRange(box), std::make_pair(row.least, row.most));
    }
  }
}

// A number typed into a box that shows what its form does not take is the user's choice: while
// it is typed the box takes every digit (a typed 10 is not cut at its first key), and when the edit
// ends a number outside the form's range becomes its nearest end, said below the row, and is
// what Apply stores.
TEST(StudyHeldNumbers, ANumberTypedOverAStoredOneEndsInTheFormsRange) {
  vornaTest::application();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));
  {
    QVornaDef def(path);
    bool failed = false;
    def.saveAll(&failed, path);
    ASSERT_FALSE(failed);
    writeHeldBytes(path, withHeldKey(heldBytes(path), "ERPERF_GeneralSampleRate", "0"));
  }
  const QByteArray held = heldBytes(path);
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  QVornaConfigureStudyDialog dialog{nullptr};
  dialog.setDefinition(folder.path(), readHeldStudy(path));
  dialog.stackedWidget->setCurrentWidget(dialog.erperfOptions);
  dialog.ERPERFTabWidget->setCurrentWidget(dialog.miscTab);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  if (!QTest::qWaitForWindowActive(&dialog))
    GTEST_SKIP() << "no active window on this platform";
  QSpinBox* spin = dialog.ERPERF_generalSampleRateSpin;
  auto* words = dialog.findChild<QLabel*>(QStringLiteral("ERPERF_generalSampleRateSpinHeldNotice"));
  ASSERT_NE(words, nullptr);
  ASSERT_FALSE(words->isHidden());
  spin->setFocus();
  ASSERT_TRUE(spin->hasFocus());
  spin->selectAll();
  QTest::keyClicks(spin, QStringLiteral("10"));
  EXPECT_EQ(spin->value(), 10);
  EXPECT_TRUE(words->isHidden());
  // The edit ends as the focus leaves.
  dialog.ERPERF_skipStepIfFileExistsCheck->setFocus();
  EXPECT_EQ(spin->value(), 50);
  EXPECT_EQ(std::make_pair(spin->minimum(), spin->maximum()), std::make_pair(50, 30000));
  EXPECT_FALSE(words->isHidden());
  EXPECT_EQ(words->text(), "10 lies outside 50 ... 30000: 50 is used.");
  dialog.OnApply();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(heldBytes(path), withHeldKey(held, "ERPERF_GeneralSampleRate", "50"));
  dialog.close();
}

// A number the page takes is taken, and one it does not take shown as refused in words that
// name it: ERPERF_GeneralSampleRate 0 is no rate to tell the epoch at, so the epoch's ms are
// told at the open recording's rate, and with none open not at all (not at the box's least 50 Hz).
TEST(StudyHeldNumbers, TheEpochIsToldAtTheRecordingsRateNotAtTheLeastTheBoxTakes) {
  vornaTest::application();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));
  {
    QVornaDef def(path);
    def.ERPERF_EpochsPostTrig = 410;
    bool failed = false;
    def.saveAll(&failed, path);
    ASSERT_FALSE(failed);
    writeHeldBytes(path, withHeldKey(withHeldKey(heldBytes(path), "ERPERF_GeneralSampleRate", "0"),
                                     "ERPERF_EpochsPreTrig", "0"));
  }
  const QVornaDef study = readHeldStudy(path);
  ASSERT_EQ(study.ERPERF_GeneralSampleRate, 0);
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  QVornaMainWindow::QVornaDoc doc;
  QVornaConfigureStudyDialog dialog{nullptr};
  dialog.links.doc = &doc;
  auto* label = dialog.findChild<QLabel*>(QStringLiteral("ERPERF_EpochWindowLabel"));
  ASSERT_NE(label, nullptr);

  dialog.setDefinition(folder.path(), study);
  EXPECT_EQ(dialog.ERPERF_generalSampleRateSpin->value(), 0);
  EXPECT_EQ(dialog.ERPERF_PreTrigEdit->value(), 0);
  EXPECT_EQ(label->text(), QString());

  vornaTest::openRecordingAt(doc, 512);
  dialog.setDefinition(folder.path(), study);
  EXPECT_EQ(label->text(), "(0.0 ... 800.8 ms at 512 Hz, the open recording's rate)");
  const QByteArray held = heldBytes(path);
  dialog.OnApply();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(heldBytes(path), held);
}

} // namespace
