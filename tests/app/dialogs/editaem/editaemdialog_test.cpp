// The artefact editing dialog as a whole: construction, the three modes of its entry, showing
// and closing, the study definition's settings, the maps and counters it puts on its labels,
// and a screenshot of it filled from a fixture.
#include "aemfixture.h"
#include "bytebuilder.h"
#include "clippedtexts.h"
#include "screenshotlook.h"

#include "dialogs/dialoggeometry.h"
#include "dialogs/editaem/aemapproximation.h"
#include "dialogs/qvornaeditaemdialog.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "logcapture.h"
#include "mainwindow/vornaresources.h"
#include "shell/dialogfont.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornaeditaemapproxtab.h"
#include "widgets/qvornaeditaempentab.h"
#include "windowidle.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolTip>

#include <cmath>
#include <functional>
#include <memory>
#include <numeric>

namespace {

using QVornaDialogs::QVornaEditAEMDialog;

const QString kCannotOpen = QStringLiteral("AEM file could not be opened for reading!");

class EditAemDialog : public testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    initVornaResources();
    QVornaDialogs::dialogMemoryStore().remove(QVornaEditAEMDialog::geometryKey());
    dialog = std::make_unique<QVornaEditAEMDialog>();
  }
  // A file holding `bytes`, in this test's scratch folder.
  static QString scratch(const std::string& name, const std::string& bytes) {
    const QString path =
        QString::fromStdString(vornaTest::scratchFile("editaemdialog", name).string());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }
  static QString header(const std::string& name, int16_t channels, int16_t trials) {
    return scratch(name, vornaTest::BigEndianBytes().i16(channels).i16(trials).bytes);
  }
  // A complete set of channels x trials beside its sensor configuration; the dialog finds the
  // scratch coefficient folders through a main window.
  QString complete(const std::string& name, int channels, int trials,
                   const std::vector<int16_t>& status = {},
                   const std::function<float(int, int, int)>& value = vornaTest::aemFixtureValue) {
    if (!window) {
      window = vornaTest::mainWindow();
      if (!window->applicationSettings)
        window->applicationSettings = &settings;
      vornaTest::useScratchCoefficientFolders(*window->applicationSettings, "editaemdialog");
      dialog->links.mainWindow = window.get();
    }
    return vornaTest::writeAemSet(vornaTest::scratchFile("editaemdialog", "set"), name, channels,
                                  trials, status, true, value)
        .aemPath;
  }
  static QString missing() {
    return QString::fromStdString(vornaTest::scratchFile("editaemdialog", "none.aem").string());
  }
  // Answers the configuration lookup's warning and the dialog's boxes.
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  ApplicationSettings settings; // the window's record where it has none
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<QVornaEditAEMDialog> dialog;
};

TEST_F(EditAemDialog, ConstructionShowsTheCheckedCriteriaAndLinksTheLabels) {
  QVornaEditAEMDialog& d = *dialog;
  const bool shown[] = {true, true, false, false, false};
  for (int c = 0; c < QVornaEditAEMDialog::criterionCount; ++c) {
    const auto parts = d.criterion(c);
    SCOPED_TRACE(QVornaEditAEMDialog::criterionKey(c));
    EXPECT_EQ(parts.check->isChecked(), shown[c]);
    EXPECT_EQ(!parts.tabs->isHidden(), shown[c]);
    EXPECT_EQ(!parts.frame->isHidden(), shown[c]);
    EXPECT_EQ(!parts.sortButton->isHidden(), shown[c]);
    EXPECT_EQ(parts.pen->criterion, c);
    EXPECT_EQ(parts.pen->dialog, &d);
  }
  EXPECT_TRUE(d.gradientThresholdSlider->isHidden());
  EXPECT_TRUE(d.calcApproxProgressBar->isHidden());
  EXPECT_EQ(d.stdExponent, 0.25);
  EXPECT_EQ(d.stdFactor, 3.0);
  EXPECT_EQ(d.levelRangeFactor, 4.0);
  EXPECT_EQ(d.headModelVertexCount, 16002);
  EXPECT_EQ(d.legendreTableLength, 5001);
  EXPECT_EQ(d.absoluteImages.color, 0xFF0000u);
  EXPECT_EQ(d.maxStdImages.color, 0x00FF00u);
  EXPECT_EQ(d.gradientImages.color, 0x00C8C8u);
  EXPECT_EQ(d.minStdImages.color, 0xC800C8u);
  EXPECT_EQ(d.flatImages.color, 0xEEEE00u);
  EXPECT_EQ(d.selectionColor, 0xFF5050FFu);
  EXPECT_EQ(d.selectedTrial, -1);
  EXPECT_EQ(d.selectedChannel, -1);
  EXPECT_FALSE(d.selectionGuard);
  EXPECT_FALSE(d.trialsSorted);
  EXPECT_EQ(d.absoluteState.sliderScale, 1.0);
  // The dialog font: the program's family, 12 designed points shown at 11.
  EXPECT_EQ(d.label->font().family(), dialogFontFamily());
  EXPECT_EQ(d.label->font().pointSize(), 11);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("EditAEM manager"));
  // Two of the constructor's connections rebuild the bad-channel counter from the form's text.
  for (QAbstractButton* option : {static_cast<QAbstractButton*>(d.globalElectrodeStatusCheck),
                                  static_cast<QAbstractButton*>(d.splineWeightingCheck)}) {
    d.badChannelsText->setText(QStringLiteral("     0       "));
    option->toggle();
    EXPECT_EQ(d.badChannelsText->text(), QStringLiteral("  0"))
        << option->objectName().toStdString();
  }
}

TEST_F(EditAemDialog, ConfigOnlyWithAnEmptyPathEdits) {
  QVornaEditAEMDialog& d = *dialog;
  for (const bool configOnly : {false, true}) {
    d.calcApproxButton->setChecked(true);
    d.selectedTrial = 4;
    d.selectedChannel = 2;
    EXPECT_EQ(d.startEditing(QString(), true, configOnly), kCannotOpen);
    // The editing branch ran: approximation off, selection reset, nothing shown.
    EXPECT_FALSE(d.calcApproxButton->isChecked()) << configOnly;
    EXPECT_EQ(d.selectedTrial, -1) << configOnly;
    EXPECT_EQ(d.selectedChannel, -1) << configOnly;
    EXPECT_FALSE(d.isVisible());
  }
}

TEST_F(EditAemDialog, ConfigurationCheckReadsOnlyTheCounts) {
  const struct {
    const char* what;
    QString path;
    bool read;
  } cases[] = {
      {"a header", header("counts.aem", 129, 7), true},
      {"no file", missing(), false},
      {"too short", scratch("short.aem", std::string("\x00\x81\x00", 3)), false},
      {"negative channels", header("negative.aem", -3, 7), false},
      {"negative trials", header("negativetrials.aem", 3, -7), false},
  };
  for (const auto& c : cases) {
    QVornaEditAEMDialog& d = *dialog;
    d.channelCount = 5;
    d.trialCount = 6;
    d.calcApproxButton->setChecked(true);
    const QString result = d.startEditing(c.path, true, true);
    EXPECT_EQ(d.aemFilePath, c.path) << c.what;
    if (c.read) {
      EXPECT_EQ(d.channelCount, 129) << c.what;
      EXPECT_EQ(d.trialCount, 7) << c.what;
    } else {
      EXPECT_EQ(result, kCannotOpen) << c.what;
      EXPECT_EQ(d.channelCount, 5) << c.what;
      EXPECT_EQ(d.trialCount, 6) << c.what;
    }
    // Nothing of an edit happened.
    EXPECT_TRUE(d.calcApproxButton->isChecked()) << c.what;
    EXPECT_FALSE(d.isVisible()) << c.what;
  }
}

TEST_F(EditAemDialog, FillingTheSelectorsSelectsNothing) {
  QVornaEditAEMDialog& d = *dialog;
  std::vector<bool> guardAtChange;
  for (QComboBox* combo : {d.selectChannelCombo, d.selectTrialCombo})
    QObject::connect(combo, &QComboBox::currentIndexChanged, &d,
                     [&] { guardAtChange.push_back(d.selectionGuard); });
  d.selectedTrial = 1;
  ASSERT_EQ(d.startEditing(complete("s01.aem", 3, 4), false, false).toStdString(), "");
  EXPECT_EQ(d.selectChannelCombo->count(), 3);
  ASSERT_EQ(d.selectTrialCombo->count(), 4);
  for (int t = 0; t < 4; ++t)
    EXPECT_EQ(d.selectTrialCombo->itemText(t), QString::number(t));
  EXPECT_EQ(d.selectChannelCombo->currentIndex(), 0);
  EXPECT_EQ(d.selectTrialCombo->currentIndex(), 0);
  ASSERT_FALSE(guardAtChange.empty());
  EXPECT_EQ(std::count(guardAtChange.begin(), guardAtChange.end(), false), 0);
  EXPECT_FALSE(d.selectionGuard);
  EXPECT_EQ(d.selectedTrial, -1);
  EXPECT_EQ(d.selectedChannel, -1);
  // A file without channels is refused: the selectors keep the open file's entries.
  EXPECT_FALSE(d.startEditing(header("empty.aem", 0, 0), false, false).isEmpty());
  EXPECT_EQ(d.selectChannelCombo->count(), 3);
  EXPECT_EQ(d.channelCount, 3);
  EXPECT_EQ(d.trialCount, 4);
}

TEST_F(EditAemDialog, InteractiveEditOpensAtItsSizeWithOkOffUntilCalcApprox) {
  QVornaEditAEMDialog& d = *dialog;
  QSignalSpy rejected(&d, &QDialog::rejected);
  const QString path = complete("s02.aem", 3, 4);
  d.calcApproxButton->setChecked(true);
  ASSERT_EQ(d.startEditing(path, false, false).toStdString(), "");
  EXPECT_TRUE(d.isVisible());
  EXPECT_FALSE(d.isModal());
  // The form's width (wider only where this platform's dialog font needs it), and as tall as
  // its rows need: below the form file's height, its criteria rows not scrolled.
  EXPECT_EQ(d.width(), std::max(660, d.layout()->minimumSize().width()));
  EXPECT_LT(d.height(), 955);
  const auto* rows = d.findChild<QScrollArea*>(QStringLiteral("widgetScrollArea"));
  ASSERT_TRUE(rows);
  EXPECT_LE(rows->widget()->height(), rows->viewport()->height());
  EXPECT_EQ(d.fileText->text(), path);
  EXPECT_FALSE(d.okButton->isEnabled());
  d.calcApproxButton->setChecked(true);
  EXPECT_TRUE(d.okButton->isEnabled());
  // Escape and the window's close button both cancel.
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_EQ(rejected.count(), 1);
  EXPECT_FALSE(d.isVisible());
  ASSERT_EQ(d.startEditing(path, false, false).toStdString(), "");
  EXPECT_FALSE(d.okButton->isEnabled());
  d.close();
  EXPECT_EQ(rejected.count(), 2);
  // A stored geometry is restored at the next start.
  d.show();
  d.move(37, 41);
  QVornaDialogs::saveDialogGeometry(d, QVornaEditAEMDialog::geometryKey());
  const QRect stored = d.geometry();
  d.hide();
  d.move(300, 200);
  ASSERT_EQ(d.startEditing(path, false, false).toStdString(), "");
  EXPECT_EQ(d.geometry(), stored);
}

TEST_F(EditAemDialog, SilentEditStaysHiddenWithTheApproximationOn) {
  QVornaEditAEMDialog& d = *dialog;
  ASSERT_EQ(d.startEditing(complete("s03.aem", 3, 4), true, false).toStdString(), "");
  EXPECT_FALSE(d.isVisible());
  EXPECT_TRUE(d.calcApproxButton->isChecked());
  EXPECT_TRUE(d.okButton->isEnabled());
  // The weights file is written whole: counts, two blocks of 3 x 4 and four trial states.
  EXPECT_EQ(d.approximationErrors.n_elem, 4u);
  EXPECT_EQ(QFileInfo(d.weFilePath).size(), 4 + 2 * 2 * 12 + 2 * 4);
}

// An automatic editing asks nobody, but says when it replaces an earlier run's record that it
// does not reproduce (one whose threshold or edits were set by hand, say), and only then.
TEST_F(EditAemDialog, ASilentEditSaysWhenItReplacesAnEarlierRecordThatDiffers) {
  QVornaEditAEMDialog& d = *dialog;
  QVornaDockWidgets::QVornaLogger logger;
  d.links.logger = &logger;
  const QString path = complete("s05.aem", 8, 6);
  const QString said = QStringLiteral("the editing record of an earlier run");
  const struct {
    const char* what;
    bool handSet; // the earlier record judges the last trial otherwise than this editing
    bool says;
  } cases[] = {
      {"no earlier run", false, false},
      {"an earlier run this editing reproduces", false, false},
      {"an earlier run with a hand-set threshold", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.handSet) {
      QFile file(d.weFilePath);
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      QByteArray bytes = file.readAll();
      // The last trial's state (its low byte), after the counts and the two 8 x 6 blocks.
      ASSERT_EQ(bytes.size(), 4 + 2 * 2 * 48 + 2 * 6);
      bytes[bytes.size() - 1] = bytes[bytes.size() - 1] == 1 ? 0 : 1;
      file.seek(0);
      file.write(bytes);
    }
    logger.clear();
    ASSERT_EQ(d.startEditing(path, true, false).toStdString(), "");
    EXPECT_EQ(logger.logEdit->toPlainText().contains(said), c.says);
  }
}

// OK marks the record it writes as set by hand; an automatic editing of the same matrix
// replaces the record and takes the mark away.
TEST_F(EditAemDialog, OkMarksItsRecordAsSetByHandAndAnAutomaticEditingUnmarksIt) {
  QVornaEditAEMDialog& d = *dialog;
  const QString path = complete("s06.aem", 4, 5);
  ASSERT_EQ(d.startEditing(path, false, false).toStdString(), "");
  d.calcApproxButton->setChecked(true);
  d.OnCalcApproxButton();
  const QString mark = d.weFilePath + QStringLiteral(".BYHAND");
  QFile::remove(mark);
  d.OnSaveButton();
  ASSERT_TRUE(QFileInfo::exists(mark)) << boxes.texts.join('|').toStdString();
  QFile text(mark);
  ASSERT_TRUE(text.open(QIODevice::ReadOnly));
  EXPECT_TRUE(text.readAll().startsWith("The editing record s06.WE was set by hand"));
  text.close();
  ASSERT_EQ(d.startEditing(path, true, false).toStdString(), "");
  EXPECT_FALSE(QFileInfo::exists(mark));
}

// A folder where the editing record goes. OK: the box, the log dock (and the study's log file
// it keeps) and the program's log name the file, why and the way on, and the dialog stays open.
// The automatic editing of a batch returns the same lines, the way on its own, for its stage to
// log, and the program's log has them too.
TEST_F(EditAemDialog, ARecordThatCannotBeWrittenIsNamedWithWhyAndTheWayOnInTheBoxAndBothLogs) {
  QVornaEditAEMDialog& d = *dialog;
  QVornaDockWidgets::QVornaLogger logger;
  d.links.logger = &logger;
  const QString studyLog = QString::fromStdString(
      vornaTest::scratchFile("editaemdialog", "studylog/qvornalog.html").string());
  QFile::remove(studyLog);
  QDir().mkpath(QFileInfo(studyLog).path());
  logger.setLogFilePath(studyLog);
  const QString path = complete("s07.aem", 4, 5);
  for (const bool silent : {false, true}) {
    SCOPED_TRACE(silent ? "automatic" : "OK");
    logger.clear();
    boxes.texts.clear();
    const QString weFile = QFileInfo(path).path() + QStringLiteral("/s07.WE");
    QFile::remove(weFile);
    ASSERT_TRUE(QDir().mkpath(weFile));
    const QString head = QStringLiteral("The editing record could not be written:\n") + weFile +
                         QStringLiteral("\nA folder of that name stands in its place. Rename or "
                                        "remove the folder.\n");
    const QString next = silent ? QStringLiteral("Then start the analysis of the recording again.")
                                : QStringLiteral("Then click OK again; Cancel leaves the earlier "
                                                 "run's files as they are.");
    vornaTest::LogCapture programLog;
    if (silent) {
      const QString result = d.startEditing(path, true, false);
      const QString shown = QVornaDockWidgets::QVornaLogger::workerLinePlain(result);
      // Red lines of the log, each with the log's "## ".
      EXPECT_EQ(shown.trimmed().toStdString(),
                ("## " + QString(head + next).replace("\n", "\n## ")).toStdString());
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
    } else {
      ASSERT_EQ(d.startEditing(path, false, false).toStdString(), "");
      d.calcApproxButton->setChecked(true);
      d.OnCalcApproxButton();
      d.OnSaveButton();
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_EQ(boxes.texts.front().toStdString(), (head + next).toStdString());
      EXPECT_TRUE(d.isVisible());
      const QString dock = logger.logEdit->toPlainText();
      EXPECT_TRUE(dock.contains(weFile) && dock.contains("A folder of that name stands") &&
                  dock.contains(next))
          << dock.toStdString();
      QFile file(studyLog);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      const QString kept = QString::fromUtf8(file.readAll());
      EXPECT_TRUE(kept.contains(weFile) && kept.contains("A folder of that name stands") &&
                  kept.contains(QString(next).toHtmlEscaped()))
          << kept.toStdString();
      d.reject();
    }
    const QString warning = (head + next).simplified();
    EXPECT_TRUE(programLog.contains(warning)) << programLog.lines.join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(weFile + QStringLiteral(".BYHAND")));
    QDir(weFile).removeRecursively();
  }
}

TEST_F(EditAemDialog, StudyDefinitionSetsSpinsAndChecksBeforeOpening) {
  QVornaEditAEMDialog& d = *dialog;
  QVornaMainWindow::QVornaDoc doc;
  QVornaData::QVornaDef& def = doc.studyDefinition;
  def.ERPERF_ThresholdAutomaticStdExponent = 0.5;
  def.ERPERF_ThresholdAutomaticStdFac = 2.0;
  def.ERPERF_ThresholdAutomaticAbsoluteStatus = false;
  def.ERPERF_ThresholdAutomaticMaxStdStatus = true; // as the form has it
  def.ERPERF_ThresholdAutomaticGradientStatus = true;
  def.ERPERF_ThresholdAutomaticMinStdStatus = false; // as the form has it
  def.ERPERF_ThresholdAutomaticFlatStatus = true;
  d.links.doc = &doc;
  // Wired as the main window wires them.
  QObject::connect(d.absoluteCheck, &QAbstractButton::toggled, &d,
                   &QVornaEditAEMDialog::OnAbsoluteCheck);
  QObject::connect(d.maxStdCheck, &QAbstractButton::toggled, &d,
                   &QVornaEditAEMDialog::OnMaxStdCheck);
  QObject::connect(d.minStdCheck, &QAbstractButton::toggled, &d,
                   &QVornaEditAEMDialog::OnMinStdCheck);
  QObject::connect(d.gradientCheck, &QAbstractButton::toggled, &d,
                   &QVornaEditAEMDialog::OnGradientCheck);
  QObject::connect(d.flatCheck, &QAbstractButton::toggled, &d, &QVornaEditAEMDialog::OnFlatCheck);
  std::vector<std::unique_ptr<QSignalSpy>> toggles;
  for (int c = 0; c < QVornaEditAEMDialog::criterionCount; ++c)
    toggles.push_back(
        std::make_unique<QSignalSpy>(d.criterion(c).check, &QAbstractButton::toggled));
  // The settings are taken before the file is opened, so also when it cannot be.
  EXPECT_EQ(d.startEditing(missing(), false, false), kCannotOpen);
  EXPECT_DOUBLE_EQ(d.stdExponentSpin->value(), 0.5);
  EXPECT_DOUBLE_EQ(d.stdFactorSpin->value(), 2.0);
  EXPECT_EQ(d.stdExponent, 0.5);
  EXPECT_EQ(d.stdFactor, 2.0);
  const struct {
    int toggles;
    bool checked;
  } expected[] = {{1, false}, {0, true}, {0, false}, {1, true}, {1, true}};
  for (int c = 0; c < QVornaEditAEMDialog::criterionCount; ++c) {
    SCOPED_TRACE(QVornaEditAEMDialog::criterionKey(c));
    EXPECT_EQ(toggles[static_cast<std::size_t>(c)]->count(), expected[c].toggles);
    EXPECT_EQ(d.criterion(c).check->isChecked(), expected[c].checked);
    // The check box slots show and hide the criterion's widgets.
    EXPECT_EQ(!d.criterion(c).tabs->isHidden(), expected[c].checked);
  }
  EXPECT_FALSE(d.isVisible());
}

// Three channels, four trials in every block; the thresholds of the fixture's maps.
void fillEditAemFixture(QVornaEditAEMDialog& d) {
  d.channelCount = 3;
  d.trialCount = 4;
  d.parameterMatrix.set_size(12, 4);
  for (arma::uword b = 0; b < 4; ++b) {
    d.parameterMatrix.row(b * 3 + 0) = arma::rowvec{0.0, 5.0, 10.0, 20.0};
    d.parameterMatrix.row(b * 3 + 1) = arma::rowvec{2.5, 1.0, 15.0, 40.0};
    d.parameterMatrix.row(b * 3 + 2) = arma::rowvec{10.0, 10.0, 0.0, 30.0};
  }
  d.channelOrder = {0, 1, 2};
  d.trialOrder = {0, 1, 2, 3};
  d.globalElectrodeStatus = {1.0, 1.0, 0.0};
  for (int c = 0; c < QVornaEditAEMDialog::criterionCount; ++c) {
    auto parts = d.criterion(c);
    parts.state->trialThresholds = {10.0, 30.0, 10.0};
    parts.state->channelValues = {1.0, 3.0, 1.0};
    parts.state->displayValues = parts.state->channelValues;
    parts.pen->setData(parts.state->displayValues, 0.0, 4.0, 1.0, 2.0, 3);
  }
  d.approximationErrors = {0.1, 0.9, 0.2, 0.3};
  d.ApproxErrorTabLabel->setData(d.approximationErrors, 0.0, 1.0, 0.2, 0.5, 4);
}

TEST_F(EditAemDialog, MapsBadListsAndCountersReachTheLabels) {
  QVornaEditAEMDialog& d = *dialog;
  fillEditAemFixture(d);
  for (const bool highlight : {true, false}) {
    SCOPED_TRACE(highlight ? "highlighted" : "grey");
    d.highlightsCheck->blockSignals(true);
    d.highlightsCheck->setChecked(highlight);
    d.highlightsCheck->blockSignals(false);
    d.updateCriterionPixmaps(false);
    EXPECT_EQ(d.dispEditAEMLabelFlat->pixmap().toImage(), d.flatImages.parameterPixmap.toImage());
    d.updateBadChannels(false);
    // Channel 1 by its value, channel 2 by its electrode status: the same with highlighting off.
    EXPECT_EQ(d.badChannelFlags, (std::vector<int16_t>{1, 0, 0}));
    EXPECT_EQ(d.badChannelsText->text(), QStringLiteral("  2"));
    const QImage rows = d.dispEditAEMLabelAbsolute->pixmap().toImage();
    ASSERT_EQ(rows.size(), QSize(4, 3));
    EXPECT_EQ(rows.pixel(0, 1) == 0xFFFF0000u, highlight);
    EXPECT_EQ(rows.pixel(0, 0), qRgb(0, 0, 0));
    // The unchecked criteria keep their row-less images.
    EXPECT_TRUE(d.flatImages.badChannelPixmap.isNull());
    d.calcApproxButton->setChecked(true);
    d.updateBadTrials(false);
    EXPECT_EQ(d.trialStatus, (std::vector<int16_t>{1, 0, 1, 1}));
    EXPECT_EQ(d.goodTrialsText->text(), QStringLiteral("  3  "));
    EXPECT_EQ(d.badTrialsText->text(), QStringLiteral("  1  "));
    const QImage columns = d.dispEditAEMLabelMaxStd->pixmap().toImage();
    EXPECT_EQ(columns.pixel(1, 0) == 0xFF00FF00u, highlight);
    d.calcApproxButton->setChecked(false);
  }
  // Stored only: the labels keep what they show.
  const QImage shown = d.dispEditAEMLabelAbsolute->pixmap().toImage();
  d.absoluteState.trialThresholds = {0.0, 0.0, 0.0};
  d.updateCriterionPixmaps(true);
  d.updateBadChannels(true);
  EXPECT_EQ(d.dispEditAEMLabelAbsolute->pixmap().toImage(), shown);
  EXPECT_NE(d.absoluteImages.parameterPixmap.toImage(), shown);
}

// Two channels bad throughout and nothing else rejected: every trial is interpolated from the
// same good channels and shares one approximation error. "calc Approx." keeps every trial, and
// the threshold's slider moves by key, the threshold and the counters following it.
TEST_F(EditAemDialog, TrialsThatShareOneErrorStayGoodAndTheSliderMovesByKey) {
  const QString path = complete("shared.aem", 12, 60, {}, [](int b, int c, int t) {
    const double level = (b == 3 ? 2.0 : 10.0 + 5.0 * b) * (1.0 + 0.01 * std::sin(1.3 * t + c));
    return static_cast<float>(c == 3 || c == 8 ? 8.0 * level : level);
  });
  // The main window's dialog, with the main window's connections.
  QVornaEditAEMDialog& d = *window->editAemDialog;
  ASSERT_EQ(d.startEditing(path, false, false).toStdString(), "");
  EXPECT_EQ(d.badChannelsText->text(), QStringLiteral("  2"));
  EXPECT_EQ(d.goodTrialsText->text(), QStringLiteral("  60  "));
  d.calcApproxButton->click();
  ASSERT_TRUE(d.calcApproxButton->isChecked());
  ASSERT_EQ(d.approximationErrors.n_elem, 60u);
  EXPECT_GT(d.approximationErrors(0), 0.0);
  EXPECT_EQ(d.approximationErrors.max(), d.approximationErrors.min());
  EXPECT_EQ(d.goodTrialsText->text(), QStringLiteral("  60  "));
  EXPECT_EQ(d.badTrialsText->text(), QStringLiteral("  0  "));
  QSlider& slider = *d.approxErrorThresholdSlider;
  EXPECT_LT(slider.minimum(), slider.maximum());
  EXPECT_LE(slider.minimum() / d.approximationSliderScale, d.approximationErrors.min());
  EXPECT_GE(slider.maximum() / d.approximationSliderScale, d.approximationErrors.max());
  // Down to the bottom by key: the threshold follows below the shared error, every trial bad.
  d.show();
  slider.setFocus();
  const QString proposed = d.currentThresholdText->text();
  QTest::keyClick(&slider, Qt::Key_End);
  QTest::keyClick(&slider, Qt::Key_Home);
  EXPECT_EQ(slider.value(), slider.minimum());
  EXPECT_NE(d.currentThresholdText->text(), proposed);
  EXPECT_EQ(d.currentThresholdText->text(),
            QVornaDialogs::EditAem::thresholdText(slider.value() / d.approximationSliderScale));
  EXPECT_EQ(d.badTrialsText->text(), QStringLiteral("  60  "));
  QTest::keyClick(&slider, Qt::Key_End);
  EXPECT_EQ(slider.value(), slider.maximum());
  EXPECT_EQ(d.goodTrialsText->text(), QStringLiteral("  60  "));
  d.close();
}

TEST_F(EditAemDialog, ScreenshotOfTheDialogOnAFixture) {
  QVornaEditAEMDialog& d = *dialog;
  // 32 channels by 60 trials of smooth values, two channels and trials well above the others.
  const int n = 32;
  const int m = 60;
  d.channelCount = n;
  d.trialCount = m;
  d.parameterMatrix.set_size(4 * n, m);
  for (int b = 0; b < 4; ++b)
    for (int c = 0; c < n; ++c)
      for (int t = 0; t < m; ++t)
        d.parameterMatrix(static_cast<arma::uword>(b * n + c), static_cast<arma::uword>(t)) =
            20.0 + 8.0 * std::sin(0.7 * c + 0.3 * t + b) + (c == 5 || c == 21 ? 40.0 : 0.0) +
            (t == 17 || t == 44 ? 25.0 : 0.0);
  d.channelOrder.resize(n);
  std::iota(d.channelOrder.begin(), d.channelOrder.end(), 0);
  d.trialOrder.resize(m);
  std::iota(d.trialOrder.begin(), d.trialOrder.end(), 0);
  d.globalElectrodeStatus.ones(n);
  for (int c = 0; c < QVornaEditAEMDialog::criterionCount; ++c) {
    auto parts = d.criterion(c);
    parts.state->trialThresholds.set_size(n);
    parts.state->trialThresholds.fill(36.0);
    parts.state->channelValues.set_size(n);
    for (int ch = 0; ch < n; ++ch)
      parts.state->channelValues(static_cast<arma::uword>(ch)) =
          (ch == 5 || ch == 21) ? 9.0 : 2.0 + std::cos(ch);
    parts.state->displayValues = parts.state->channelValues;
    parts.pen->setData(parts.state->displayValues, 0.0, 10.0, 2.0, 6.0, n);
  }
  d.approximationErrors.set_size(m);
  for (int t = 0; t < m; ++t)
    d.approximationErrors(static_cast<arma::uword>(t)) =
        (t == 17 || t == 44) ? 0.8 : 0.1 + 0.05 * std::sin(t);
  d.ApproxErrorTabLabel->setData(d.approximationErrors, 0.0, 1.0, 0.1, 0.5, m);
  d.fileText->setText(QStringLiteral("/data/s01.aem.ar"));
  d.show();
  d.updateCriterionPixmaps(false);
  d.updateBadChannels(false);
  d.calcApproxButton->setChecked(true);
  d.updateBadTrials(false);
  QCoreApplication::processEvents();

  EXPECT_EQ(d.badChannelsText->text(), QStringLiteral("  2"));
  EXPECT_EQ(d.goodTrialsText->text(), QStringLiteral("  58  "));
  EXPECT_EQ(d.badTrialsText->text(), QStringLiteral("  2  "));
  const QImage picture = d.grab().toImage();
  ASSERT_TRUE(picture.save(vornaTest::screenshotPath("editaem-dialog.png")));
  // The form's width, wider only where this platform's dialog font needs it, as tall as its rows
  // need; every text whole.
  EXPECT_GE(picture.width(), 660);
  EXPECT_EQ(picture.width(), std::max(660, d.layout()->minimumSize().width()));
  EXPECT_LT(picture.height(), 955);
  EXPECT_EQ(vornaTest::clippedTexts(&d), QStringList());
  EXPECT_GT(vornaTest::pictureLook(picture).colours, 20);
  // The absolute map (red) and the maximum-std map (green) show their rejected rows and
  // columns, and grey cells between them.
  const struct {
    QLabel* map;
    QRgb colour;
  } maps[] = {{d.dispEditAEMLabelAbsolute, 0xFF0000}, {d.dispEditAEMLabelMaxStd, 0x00FF00}};
  for (const auto& map : maps) {
    SCOPED_TRACE(map.map->objectName().toStdString());
    ASSERT_TRUE(map.map->isVisible());
    const QImage shown = map.map->grab().toImage();
    int marked = 0;
    int grey = 0;
    // The label stretches the map smoothly: the marks' own colour within a margin.
    const auto near = [](int a, int b) { return std::abs(a - b) < 60; };
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QRgb p = shown.pixel(x, y);
        marked += near(qRed(p), qRed(map.colour)) && near(qGreen(p), qGreen(map.colour)) &&
                  near(qBlue(p), qBlue(map.colour));
        grey += qRed(p) == qGreen(p) && qGreen(p) == qBlue(p) && qRed(p) > 30 && qRed(p) < 225;
      }
    EXPECT_GT(marked, shown.width() * shown.height() / 20);
    EXPECT_GT(grey, shown.width() * shown.height() / 3);
  }
}

// What one checked criterion shows against what it decides, after "calc Approx." with the
// criterion as it stands: the bad-channel count, the rows of its map drawn wholly in its colour
// and the channels the weights reject in every trial are the same number; the cells its map
// draws in its colour (the parameter map and the map shown) are the cells the weights reject,
// and the EEG view's pass bits of every trial are the weights. The approximation is turned off
// again afterwards, as the user does to go on editing.
void expectCriterionShowsItsDecisions(QVornaEditAEMDialog& d, int criterion) {
  const int n = d.channelCount;
  const int m = d.trialCount;
  const auto parts = d.criterion(criterion);
  ASSERT_TRUE(d.highlightsCheck->isChecked());
  const QRgb colour = 0xFF000000u | parts.images->color;
  const QImage shown = parts.map->pixmap().toImage();
  const QImage cells = parts.images->parameterPixmap.toImage();
  ASSERT_EQ(shown.size(), QSize(m, n));
  ASSERT_EQ(cells.size(), QSize(m, n));
  const std::string count = d.badChannelsText->text().toStdString();

  d.calcApproxButton->setChecked(true);
  d.calcApproximationError();
  const arma::Mat<double> weights = d.weightMatrix;
  ASSERT_EQ(weights.n_rows, arma::uword(n));
  ASSERT_EQ(weights.n_cols, arma::uword(m));
  d.calcApproxButton->setChecked(false);
  d.calcApproximationError();
  EXPECT_EQ(d.badChannelsText->text().toStdString(), count) << "the approximation moved the count";

  int paintedRows = 0, rejectedRows = 0, differingShown = 0, differingCells = 0;
  for (int y = 0; y < n; ++y) {
    const auto channel = arma::uword(d.channelOrder[std::size_t(y)]);
    int painted = 0;
    for (int x = 0; x < m; ++x) {
      const bool rejected = weights(channel, arma::uword(d.trialOrder[std::size_t(x)])) == 0.0;
      painted += shown.pixel(x, y) == colour;
      differingShown += (shown.pixel(x, y) == colour) != rejected;
      differingCells += (cells.pixel(x, y) == colour) != rejected;
    }
    paintedRows += painted == m;
    rejectedRows += arma::all(weights.row(channel) == 0.0);
  }
  EXPECT_EQ(count, "  " + std::to_string(paintedRows)) << "rows drawn wholly in the colour";
  EXPECT_EQ(count, "  " + std::to_string(rejectedRows)) << "channels rejected in every trial";
  EXPECT_EQ(differingShown, 0) << "cells the map shown and the weights disagree on";
  EXPECT_EQ(differingCells, 0) << "cells the parameter map and the weights disagree on";

  int differingBits = 0;
  for (int t = 0; t < m; ++t) {
    d.showTrialInEegView(t);
    const std::vector<bool>* passes[] = {&d.absoluteChannelPass, &d.maxStdChannelPass,
                                         &d.minStdChannelPass, &d.gradientChannelPass,
                                         &d.flatChannelPass};
    const std::vector<bool>& pass = *passes[criterion];
    ASSERT_EQ(pass.size(), std::size_t(n));
    for (int c = 0; c < n; ++c)
      differingBits += pass[std::size_t(c)] != (weights(arma::uword(c), arma::uword(t)) == 1.0);
  }
  EXPECT_EQ(differingBits, 0) << "channel-in-trial marks of the EEG view against the weights";
}

// Each criterion alone on the fixture set (channel 1 far above the others in every block, so the
// level scoring of the upper criteria leaves it unscored): as opened, after a recompute with a
// small Std.Factor that finds bad channels, and with its channel threshold dragged to either
// end, its count, its map and its decisions agree.
TEST_F(EditAemDialog, EachCriterionsCountMapAndDecisionsAgreeAsItsThresholdsMove) {
  using Slot = void (QVornaEditAEMDialog::*)(int);
  const Slot sliders[] = {
      &QVornaEditAEMDialog::OnMaxAbsoluteThresholdSlider,
      &QVornaEditAEMDialog::OnMaxStdThresholdSlider, &QVornaEditAEMDialog::OnMinStdThresholdSlider,
      &QVornaEditAEMDialog::OnGradientThresholdSlider, &QVornaEditAEMDialog::OnFlatThresholdSlider};
  const QString path = complete("agree.aem", 9, 24);
  for (int c = 0; c < QVornaEditAEMDialog::criterionCount; ++c) {
    SCOPED_TRACE(QVornaEditAEMDialog::criterionKey(c));
    auto d = std::make_unique<QVornaEditAEMDialog>();
    d->links.mainWindow = window.get();
    for (int k = 0; k < QVornaEditAEMDialog::criterionCount; ++k)
      d->criterion(k).check->setChecked(k == c);
    ASSERT_EQ(d->startEditing(path, false, false).toStdString(), "");
    {
      SCOPED_TRACE("as opened");
      expectCriterionShowsItsDecisions(*d, c);
    }
    d->stdFactorSpin->setValue(0.5);
    d->OnStdFactorSpinEditingFinished();
    {
      SCOPED_TRACE("Std.Factor 0.5");
      expectCriterionShowsItsDecisions(*d, c);
    }
    QSlider* slider = d->criterion(c).slider;
    for (const int position : {slider->maximum(), slider->minimum()}) {
      SCOPED_TRACE("slider at " + std::to_string(position));
      ((*d).*sliders[c])(position);
      expectCriterionShowsItsDecisions(*d, c);
    }
    d->close();
  }
}

// What a user types into a box of the dialog: a click into it, the text over its own, then
// Return (or Tab to the next control).
void typeInto(QDoubleSpinBox* spin, const QString& text, Qt::Key end = Qt::Key_Return) {
  QTest::mouseClick(spin, Qt::LeftButton);
  spin->selectAll();
  QTest::keyClicks(spin, text);
  QTest::keyClick(spin, end);
  QCoreApplication::processEvents();
}

// The two threshold boxes of the main window's dialog (as the main window wires them), typed
// into: a number either box cannot take (beyond its range, or with more decimals than it shows)
// is refused with a word beside the box, which keeps its value; nothing is recomputed. A number
// it takes is applied and recomputes the criteria.
TEST_F(EditAemDialog, ANumberAThresholdBoxCannotTakeIsRefusedBesideItAndRecomputesNothing) {
  const QString path = complete("refused.aem", 9, 24);
  QVornaEditAEMDialog& d = *window->editAemDialog;
  ASSERT_EQ(d.startEditing(path, false, false).toStdString(), "");
  QApplication::setActiveWindow(&d);
  vornaTest::deliverUntilIdle(); // its activation, before anything is typed
  // The numbers as this test writes them, whatever the machine's locale.
  for (QDoubleSpinBox* spin : {d.stdExponentSpin, d.stdFactorSpin})
    spin->setLocale(QLocale::c());
  const struct {
    const char* box;
    const char* typed;
    const char* why; // the word beside the box without the value kept; none when taken
    Qt::Key end = Qt::Key_Return;
  } cases[] = {
      {"stdFactorSpin", "-1", "-1 lies outside 0.1 ... 10.0"},
      {"stdFactorSpin", "-2", "-2 lies outside 0.1 ... 10.0", Qt::Key_Tab},
      {"stdFactorSpin", "0", "0 lies outside 0.1 ... 10.0"},
      {"stdFactorSpin", "11", "11 lies outside 0.1 ... 10.0"},
      {"stdFactorSpin", "0.05", "0.05 lies outside 0.1 ... 10.0"},
      {"stdFactorSpin", "3.25", "3.25 has more decimals than the box takes (1)"},
      {"stdFactorSpin", "2.5", nullptr},
      {"stdExponentSpin", "-1", "-1 lies outside 0.001 ... 1.000"},
      {"stdExponentSpin", "0", "0 lies outside 0.001 ... 1.000"},
      {"stdExponentSpin", "1.5", "1.5 lies outside 0.001 ... 1.000"},
      {"stdExponentSpin", "0.0004", "0.0004 lies outside 0.001 ... 1.000"},
      {"stdExponentSpin", "0.2505", "0.2505 has more decimals than the box takes (3)"},
      {"stdExponentSpin", "2", "2 lies outside 0.001 ... 1.000", Qt::Key_Tab},
      {"stdExponentSpin", "0.5", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " typed " + c.typed);
    auto* spin = d.findChild<QDoubleSpinBox*>(QLatin1String(c.box));
    ASSERT_NE(spin, nullptr);
    const QString shown = spin->text();
    const double value = spin->value();
    const std::pair<double, double> applied{d.stdExponent, d.stdFactor};
    const qint64 map = d.dispEditAEMLabelAbsolute->pixmap().cacheKey();
    const double threshold = d.AbsoluteTabLabel->threshold();
    QToolTip::hideText();
    typeInto(spin, QLatin1String(c.typed), c.end);
    if (c.why) {
      EXPECT_EQ(spin->text(), shown);
      EXPECT_EQ(spin->value(), value);
      EXPECT_EQ(std::make_pair(d.stdExponent, d.stdFactor), applied);
      EXPECT_EQ(d.dispEditAEMLabelAbsolute->pixmap().cacheKey(), map) << "recomputed";
      EXPECT_EQ(d.AbsoluteTabLabel->threshold(), threshold) << "recomputed";
      EXPECT_TRUE(QToolTip::isVisible());
      EXPECT_EQ(QToolTip::text().toStdString(),
                std::string(c.why) + ": " + shown.toStdString() + " is kept.");
    } else {
      EXPECT_EQ(spin->value(), QLocale::c().toDouble(QLatin1String(c.typed)));
      EXPECT_EQ(spin == d.stdFactorSpin ? d.stdFactor : d.stdExponent, spin->value());
      EXPECT_NE(d.dispEditAEMLabelAbsolute->pixmap().cacheKey(), map) << "not recomputed";
      EXPECT_FALSE(QToolTip::text().startsWith(QLatin1String(c.typed) + QLatin1Char(' ')));
    }
  }
  QToolTip::hideText();
  d.close();
}

// The rows and columns the shown maps of the checked criteria paint wholly in their colours: a
// rejected channel is painted on the map of a criterion that rejects it, a rejected trial on
// every map.
struct MapCounts {
  int rows = 0, columns = 0;
};
MapCounts countsOfTheMaps(QVornaEditAEMDialog& d) {
  const int n = d.channelCount;
  const int m = d.trialCount;
  std::vector<bool> rows(std::size_t(n), false);
  std::vector<bool> columns(std::size_t(m), true);
  bool any = false;
  for (int c = 0; c < QVornaEditAEMDialog::criterionCount; ++c) {
    const auto parts = d.criterion(c);
    if (!parts.check->isChecked())
      continue;
    any = true;
    const QImage shown = parts.map->pixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(m, n)) << QVornaEditAEMDialog::criterionKey(c);
    const QRgb colour = 0xFF000000u | parts.images->color;
    for (int y = 0; y < n && y < shown.height(); ++y) {
      bool whole = true;
      for (int x = 0; x < m && x < shown.width(); ++x)
        whole = whole && shown.pixel(x, y) == colour;
      rows[std::size_t(y)] = rows[std::size_t(y)] || whole;
    }
    for (int x = 0; x < m && x < shown.width(); ++x) {
      bool whole = true;
      for (int y = 0; y < n && y < shown.height(); ++y)
        whole = whole && shown.pixel(x, y) == colour;
      columns[std::size_t(x)] = columns[std::size_t(x)] && whole;
    }
  }
  MapCounts counts;
  counts.rows = int(std::count(rows.begin(), rows.end(), true));
  counts.columns = any ? int(std::count(columns.begin(), columns.end(), true)) : 0;
  return counts;
}

// The three counters against the maps shown beside them, through the toggles and settings that
// change the maps: the approximation on (with a trial threshold low enough to reject trials) and
// off, the electrode status, criteria ticked and unticked, a new Std.Factor, the approximation on
// and off again.
TEST_F(EditAemDialog, TheCountersCountWhatTheMapsShow) {
  std::vector<int16_t> status(9, 1);
  status[4] = 0; // one bad electrode
  // Every third trial an artefact on another channel: the trials keep different channels and so
  // get different approximation errors.
  const QString path =
      complete("counters.aem", 9, 24, status, [](int block, int channel, int trial) {
        const float v = vornaTest::aemFixtureValue(block, channel, trial);
        return block < 3 && trial % 3 == 0 && channel == (trial / 3) % 8 + (trial / 3 >= 1)
                   ? 6.0F * v
                   : v;
      });
  QVornaEditAEMDialog& d = *window->editAemDialog;
  ASSERT_EQ(d.startEditing(path, false, false).toStdString(), "");
  QApplication::setActiveWindow(&d);
  vornaTest::deliverUntilIdle(); // its activation, before anything is typed
  d.stdFactorSpin->setLocale(QLocale::c());
  ASSERT_TRUE(d.highlightsCheck->isChecked()); // the rejected rows and columns are painted
  const auto lowerTrialThreshold = [&d] {
    QSlider* slider = d.approxErrorThresholdSlider;
    const std::string before = d.badTrialsText->text().toStdString();
    for (int p = slider->value(); p >= slider->minimum(); p -= std::max(1, slider->singleStep())) {
      Q_EMIT slider->sliderMoved(p);
      if (d.badTrialsText->text().toStdString() != before)
        return;
    }
  };
  int approximatedBadTrials = 0;
  const struct {
    const char* what;
    std::function<void()> act;
  } steps[] = {
      {"as opened", [] {}},
      {"calc Approx. on",
       [&] {
         QTest::mouseClick(d.calcApproxButton, Qt::LeftButton);
         lowerTrialThreshold();
         approximatedBadTrials = countsOfTheMaps(d).columns;
       }},
      {"electrode status toggled",
       [&] { QTest::mouseClick(d.globalElectrodeStatusCheck, Qt::LeftButton); }},
      {"calc Approx. off", [&] { QTest::mouseClick(d.calcApproxButton, Qt::LeftButton); }},
      {"electrode status toggled back",
       [&] { QTest::mouseClick(d.globalElectrodeStatusCheck, Qt::LeftButton); }},
      {"gradient ticked", [&] { QTest::mouseClick(d.gradientCheck, Qt::LeftButton); }},
      {"absolute unticked", [&] { QTest::mouseClick(d.absoluteCheck, Qt::LeftButton); }},
      {"Std.Factor 0.5", [&] { typeInto(d.stdFactorSpin, QStringLiteral("0.5")); }},
      {"Std.Factor 3", [&] { typeInto(d.stdFactorSpin, QStringLiteral("3")); }},
      {"calc Approx. on again",
       [&] {
         QTest::mouseClick(d.calcApproxButton, Qt::LeftButton);
         lowerTrialThreshold();
       }},
      {"calc Approx. off again", [&] { QTest::mouseClick(d.calcApproxButton, Qt::LeftButton); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    const MapCounts maps = countsOfTheMaps(d);
    EXPECT_EQ(d.badChannelsText->text().toStdString(), "  " + std::to_string(maps.rows));
    EXPECT_EQ(d.badTrialsText->text().toStdString(), "  " + std::to_string(maps.columns) + "  ");
    EXPECT_EQ(d.goodTrialsText->text().toStdString(),
              "  " + std::to_string(d.trialCount - maps.columns) + "  ");
    if (!d.calcApproxButton->isChecked()) {
      EXPECT_EQ(maps.columns, 0) << "a rejected column without an approximation";
    }
  }
  // The fixture rejects channels and, with the approximation, some trials but not all: the counts
  // had something to count.
  EXPECT_GT(approximatedBadTrials, 0);
  EXPECT_LT(approximatedBadTrials, d.trialCount);
  d.close();
}

// The main window's rows reach the dialog: what the user does shows in the dialog.
TEST(EditAemDialogWiring, TheMainWindowsRowsReachTheDialog) {
  const auto window = vornaTest::mainWindow();
  QVornaEditAEMDialog* d = window->editAemDialog.data();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->parent(), window.get());
  fillEditAemFixture(*d);
  // A criterion check box shows its widgets.
  ASSERT_TRUE(d->FlatParamWidget->isHidden());
  d->flatCheck->setChecked(true);
  EXPECT_FALSE(d->FlatParamWidget->isHidden());
  // A dragged slider sets its label's threshold through the criterion's scale.
  d->maxStdState.sliderScale = 10.0;
  Q_EMIT d->maxStdThresholdSlider->sliderMoved(25);
  EXPECT_DOUBLE_EQ(d->MaxStdTabLabel->threshold(), 2.5);
  // Highlighting redraws the maps onto the labels.
  d->dispEditAEMLabelAbsolute->clear();
  d->highlightsCheck->toggle();
  EXPECT_FALSE(d->dispEditAEMLabelAbsolute->pixmap().isNull());
  // A changed spin value is applied when its editing ends.
  d->stdFactorSpin->setValue(4.5);
  Q_EMIT d->stdFactorSpin->editingFinished();
  EXPECT_EQ(d->stdFactor, 4.5);
  d->stdExponentSpin->setValue(0.5);
  d->applyStdExponentButton->click();
  EXPECT_EQ(d->stdExponent, 0.5);
  // "calc Approx." judges the trials.
  d->calcApproxButton->click();
  EXPECT_EQ(d->badTrialsText->text(), QStringLiteral("  1  "));
  // A moved trial threshold judges them again.
  d->approximationSliderScale = 10.0;
  Q_EMIT d->approxErrorThresholdSlider->sliderMoved(1);
  EXPECT_EQ(d->badTrialsText->text(), QStringLiteral("  3  "));
  // OK saves and only then accepts: not while the weights file cannot be written.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QSignalSpy accepted(d, &QDialog::accepted);
  d->weFilePath = QString::fromStdString(
      (vornaTest::scratchFile("editaemdialog", "wiring") / "no" / "s.WE").string());
  d->okButton->click();
  EXPECT_EQ(accepted.count(), 0);
  ASSERT_EQ(boxes.texts.size(), 1);
  d->weFilePath =
      QString::fromStdString(vornaTest::scratchFile("editaemdialog", "wiring.WE").string());
  d->okButton->click();
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_TRUE(QFile::exists(d->weFilePath));
}

} // namespace
