// The study dialog's filter blocks with the real design dialog: how a block presets the design,
// what an accepted design writes back (whole orders, the family the design dialog finds again,
// codes of their own for band stop and band pass), where its picture goes, what Cancel switches
// off, the startle page's visible controls and the ERP/ERF groups that open a first design. End
// to end: a design made here and saved with OK is what a run filters with, and a prompted run's
// filter dialog shows its picture.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "../study/memorycredentialstore.h"
#include "analysis/qvornaanalysisthread.h"
#include "dialogs/paramlabels.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "dialogs/qvornafiltdialog.h"
#include "dialogs/storedfilterdesign.h"
#include "eegsinedata.h"
#include "shell/conversions.h"
#include "study/qvornadeffieldtable.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornapixmaplabel.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QSpinBox>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

using QVornaDialogs::QVornaConfigureStudyDialog;
using QVornaDialogs::QVornaFiltConfigDialog;
using StudyDialog = QVornaConfigureStudyDialog;

// How the design dialog was preset, read as soon as it shows (before its first design).
struct FilterBlockSeen {
  double fPass = 0, fStop = 0, fPass2 = 0, fStop2 = 0;
  bool autoOrder = false;
  int order = 0;
  QString family;
  int answered = 0;
};

// Waits (bounded) until the design on screen may be handed over.
bool filterBlockDesignReady(QVornaFiltConfigDialog& design) {
  return vornaTest::waitFor([&] { return design.ui.okButton->isEnabled(); }, 30000);
}

// Runs start while answering the design dialog it opens: notes the preset, lets adjust set the
// controls once the first design is on screen, then presses OK (accept) or Cancel.
FilterBlockSeen
answerFilterBlockDesign(const std::function<void()>& start, bool accept = true,
                        const std::function<void(QVornaFiltConfigDialog&)>& adjust = {}) {
  FilterBlockSeen seen;
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaFilterConfig"), [&](QWidget& w) {
    auto& c = static_cast<QVornaFiltConfigDialog&>(w);
    seen.fPass = c.ui.FPassSpin->value();
    seen.fStop = c.ui.FStopSpin->value();
    seen.fPass2 = c.ui.FPassSpin2->value();
    seen.fStop2 = c.ui.FStopSpin2->value();
    seen.autoOrder = c.ui.autoOrderCheck->isChecked();
    seen.order = c.ui.OrderSpin->value();
    seen.family = c.ui.filterTypeCombo->currentText();
    if (accept) {
      // The first design comes a moment after the dialog shows; one the preset fails (edges
      // beyond the rate) leaves OK off until the adjustment.
      if (adjust) {
        vornaTest::waitFor([&] { return !c.updateTimer->isActive(); }, 30000);
        adjust(c);
      }
      EXPECT_TRUE(filterBlockDesignReady(c)) << "nothing designed";
      if (c.ui.okButton->isEnabled()) {
        QTest::mouseClick(c.ui.okButton, Qt::LeftButton);
        return;
      }
    }
    QTest::mouseClick(c.ui.cancelButton, Qt::LeftButton);
  });
  start();
  seen.answered = answer.answered;
  return seen;
}

// Each edge spin is limited by its neighbours: the edges are set upwards and downwards in turn
// until every one holds its value.
void setFilterBlockEdges(QVornaFiltConfigDialog& c, double fPass, double fStop, double fStop2 = 0,
                         double fPass2 = 0) {
  std::vector<std::pair<QDoubleSpinBox*, double>> edges{{c.ui.FPassSpin, fPass},
                                                        {c.ui.FStopSpin, fStop}};
  if (fPass2 > 0) {
    edges.emplace_back(c.ui.FStopSpin2, fStop2);
    edges.emplace_back(c.ui.FPassSpin2, fPass2);
  }
  std::sort(edges.begin(), edges.end(),
            [](const auto& x, const auto& y) { return x.second < y.second; });
  for (int pass = 0; pass < 4; ++pass) {
    for (const auto& [spin, value] : edges)
      spin->setValue(value);
    std::reverse(edges.begin(), edges.end());
  }
  for (const auto& [spin, value] : edges)
    EXPECT_DOUBLE_EQ(spin->value(), value) << spin->objectName().toStdString();
}

class StudyDialogFilterBlocks : public ::testing::Test {
protected:
  static void SetUpTestSuite() { vornaTest::application(); }
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    definition.filePath = QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));
    definition.ECG_AnalysisSampleRate = 500;
    definition.STARTLE_AnalysisSamplingRate = 500;
    // The stored filters are used, so their blocks take clicks.
    definition.ECG_FilterPromptForSettingsStatus = false;
    definition.ECG_FilterUseTheSettingsStatus = true;
    // A filled ECG low pass: its labels carry texts only.
    definition.ECG_FilterLowPassStatus = true;
    definition.ECG_FilterLowPassFPass = 40;
    definition.ECG_FilterLowPassFStop = 50;
    definition.ECG_FilterLowPassAutoOrderStatus = true;
    definition.ECG_FilterLowPassOrder = 4;
    definition.ECG_FilterLowPassType = QStringLiteral("butterworth (IIR)");
  }
  void open() { dialog.setDefinition(folder.path(), definition); }
  // As standard strings, so that a failure prints them.
  std::string text(const QByteArray& name) const {
    const QLabel* shown = dialog.findChild<QLabel*>(QString::fromLatin1(name));
    return shown ? shown->text().toStdString() : "<no label>";
  }
  std::string store(const QByteArray& name) const {
    const QLineEdit* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    return edit ? edit->text().toStdString() : "<no edit>";
  }

  vornaTest::ScopedMemoryStore secrets;
  QTemporaryDir folder;
  QVornaData::QVornaDef definition;
  // The study's sensor nets are not installed: selecting one says so in a box.
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  QVornaConfigureStudyDialog dialog{nullptr};
};

TEST_F(StudyDialogFilterBlocks, AFilledLowPassPresetsItsDesignAndAWholeOrderComesBack) {
  open();
  ASSERT_TRUE(dialog.ECG_LowPassConfigureButton->isEnabled());
  EXPECT_EQ(text("ECG_LowPassFPass"), "FPass: 40");
  EXPECT_EQ(text("ECG_LowPassAutoOrder"), "AutoOrder: yes");
  // Nothing designed yet: the order the automatic design computes for 40/50 Hz at 500 Hz (the
  // least that meets 3 dB at 40 Hz and 45 dB at 50 Hz), not the 4 stored beside it.
  EXPECT_EQ(text("ECG_LowPassOrder"), "Order: 23");
  const FilterBlockSeen first = answerFilterBlockDesign(
      [&] { dialog.ECG_LowPassConfigureButton->click(); }, true,
      [](QVornaFiltConfigDialog& c) {
        // Another family than the study's: the next run must find it again.
        c.ui.filterTypeCombo->setCurrentText(QStringLiteral("elliptic (IIR)"));
        c.ui.autoOrderCheck->setChecked(false);
        c.ui.OrderSpin->setValue(12);
      });
  ASSERT_EQ(first.answered, 1);
  EXPECT_DOUBLE_EQ(first.fPass, 40);
  EXPECT_DOUBLE_EQ(first.fStop, 50);
  EXPECT_TRUE(first.autoOrder);
  EXPECT_EQ(first.order, 23);
  EXPECT_EQ(first.family, "butterworth (IIR)");

  // Orders from 10 on keep every digit; the family is the design dialog's own item text.
  EXPECT_EQ(text("ECG_LowPassOrder"), "Order: 12");
  EXPECT_EQ(dialog.ECG_LowPassOrder->property("rawValue").toDouble(), 12.0);
  EXPECT_EQ(text("ECG_LowPassType"), "Type: elliptic (IIR)");
  EXPECT_EQ(dialog.ECG_LowPassType->property("rawKey").toString(), "elliptic (IIR)");
  EXPECT_EQ(text("ECG_LowPassAutoOrder"), "AutoOrder: no");
  EXPECT_EQ(text("ECG_LowPassFPass"), "FPass: 40");
  EXPECT_EQ(store("ECG_LowPassShortTypeStr"), "fl40");
  EXPECT_EQ(store("ECG_LowPassTypeStr"), "40hz 12th order elliptic (IIR) lowpass");
  EXPECT_EQ(store("ECG_LowPassNum"), vectorToString(dialog.filterDialog->numVec).toStdString());
  EXPECT_EQ(store("ECG_LowPassDen"), vectorToString(dialog.filterDialog->denVec).toStdString());
  EXPECT_EQ(store("ECG_LowPassWn"), vectorToString(dialog.filterDialog->wnVec).toStdString());
  for (const char* edit : {"ECG_LowPassNum", "ECG_LowPassDen", "ECG_LowPassWn",
                           "ECG_LowPassTypeStr", "ECG_LowPassShortTypeStr"})
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QLatin1String(edit))
                  ->property("rawValue")
                  .toString()
                  .toStdString(),
              store(edit))
        << edit;
  EXPECT_TRUE(dialog.buttonApply->isEnabled());
  EXPECT_TRUE(dialog.ECG_LowPassGroup->isChecked());

  ASSERT_TRUE(dialog.applyToDefinition());
  EXPECT_EQ(dialog.workingDefinition.ECG_FilterLowPassOrder, 12);
  EXPECT_EQ(dialog.workingDefinition.ECG_FilterLowPassType, "elliptic (IIR)");
  EXPECT_FALSE(dialog.workingDefinition.ECG_FilterLowPassAutoOrderStatus);

  // The next Configure starts from the design just made, and designs.
  const FilterBlockSeen second =
      answerFilterBlockDesign([&] { dialog.OnECGLowPassConfigure(); }, true);
  ASSERT_EQ(second.answered, 1);
  EXPECT_EQ(second.family, "elliptic (IIR)");
  EXPECT_GE(dialog.filterDialog->ui.filterTypeCombo->currentIndex(), 0);
  EXPECT_FALSE(second.autoOrder);
  EXPECT_EQ(second.order, 12);
  EXPECT_DOUBLE_EQ(second.fStop, 50);
  EXPECT_EQ(text("ECG_LowPassOrder"), "Order: 12");

  // The page as the user sees it: the design's picture in the low-pass block.
  dialog.resize(1100, 800);
  dialog.analysisList->setCurrentRow(0);
  dialog.ECGTabWidget->setCurrentIndex(dialog.ECGTabWidget->indexOf(dialog.ecgFilterTab));
  dialog.tabWidget_4->setCurrentIndex(dialog.tabWidget_4->indexOf(dialog.tab_8)); // low/high pass
  dialog.show();
  QCoreApplication::processEvents();
  const QImage page = dialog.grab().toImage();
  page.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/studydialog_ecg_filters.png"));
  const QImage graph = dialog.ECG_LowPassResponseGraph->grab().toImage();
  ASSERT_FALSE(graph.isNull());
  // The response picture: mostly white paper with the green attenuation lines; the placeholder
  // is light grey hatching with grey text.
  int white = 0, green = 0, all = 0;
  for (int y = 0; y < graph.height(); ++y)
    for (int x = 0; x < graph.width(); ++x, ++all) {
      const QColor c = graph.pixelColor(x, y);
      white += c.lightness() > 250;
      green += c.green() > c.red() + 60 && c.green() > c.blue() + 60;
    }
  EXPECT_GT(white, all / 3);
  EXPECT_GT(green, 0);
  dialog.hide();
}

struct FilterBandCase {
  const char* name;
  std::function<void(StudyDialog&)> configure;
  const char* stem;
  double pass1, pass2, stop1, stop2;
  const char* fPass;
  const char* fStop;
  const char* shortType;
  const char* typeEnd;
  // The next run's preset in increasing frequency.
  double preset[4];
};

TEST_F(StudyDialogFilterBlocks, BandBlocksShowBothEdgesAndPresetThemInFrequencyOrder) {
  definition.ECG_FilterStopBandF1Pass = 40;
  definition.ECG_FilterStopBandF1Stop = 47;
  definition.ECG_FilterStopBandF2Stop = 53;
  definition.ECG_FilterStopBandF2Pass = 60;
  definition.ERPERF_FilterPassBandF1Stop = 30;
  definition.ERPERF_FilterPassBandF1Pass = 35;
  definition.ERPERF_FilterPassBandF2Pass = 65;
  definition.ERPERF_FilterPassBandF2Stop = 70;
  definition.ERPERF_FilterPassBandType = QStringLiteral("butterworth (IIR)");
  definition.ERPERF_FilterPassBandAutoOrderStatus = true;
  open();
  const FilterBandCase cases[] = {
      {"band stop",
       [](StudyDialog& d) { d.OnECGStopbandConfigure(); },
       "ECG_StopBand",
       45,
       55,
       48,
       52,
       "FPass: 45/55",
       "FStop: 48/52",
       "fsb45t55",
       " stopband",
       {45, 48, 52, 55}},
      // Its own code: filtered files of the two bands never collide.
      {"band pass",
       [](StudyDialog& d) { d.OnERPERFPassbandConfigure(); },
       "ERPERF_PassBand",
       45,
       55,
       40,
       60,
       "FPass: 45/55",
       "FStop: 40/60",
       "fpb45t55",
       " passband",
       {40, 45, 55, 60}},
  };
  for (const FilterBandCase& c : cases) {
    SCOPED_TRACE(c.name);
    const bool stopBand = QByteArray(c.stem).endsWith("StopBand");
    const FilterBlockSeen designed =
        answerFilterBlockDesign([&] { c.configure(dialog); }, true,
                                [&](QVornaFiltConfigDialog& design) {
                                  setFilterBlockEdges(design, c.pass1, c.stop1, c.stop2, c.pass2);
                                });
    ASSERT_EQ(designed.answered, 1);
    const QByteArray stem(c.stem);
    EXPECT_EQ(text(stem + "FPass"), c.fPass);
    EXPECT_EQ(text(stem + "FStop"), c.fStop);
    EXPECT_EQ(store(stem + "ShortTypeStr"), c.shortType);
    const QString typeStr = QString::fromStdString(store(stem + "TypeStr"));
    EXPECT_TRUE(typeStr.startsWith("45-55hz ")) << typeStr.toStdString();
    EXPECT_TRUE(typeStr.endsWith(QLatin1String(c.typeEnd))) << typeStr.toStdString();
    const FilterBlockSeen next = answerFilterBlockDesign([&] { c.configure(dialog); }, false);
    ASSERT_EQ(next.answered, 1);
    if (stopBand) {
      EXPECT_DOUBLE_EQ(next.fPass, c.preset[0]);
      EXPECT_DOUBLE_EQ(next.fStop, c.preset[1]);
      EXPECT_DOUBLE_EQ(next.fStop2, c.preset[2]);
      EXPECT_DOUBLE_EQ(next.fPass2, c.preset[3]);
    } else {
      EXPECT_DOUBLE_EQ(next.fStop, c.preset[0]);
      EXPECT_DOUBLE_EQ(next.fPass, c.preset[1]);
      EXPECT_DOUBLE_EQ(next.fPass2, c.preset[2]);
      EXPECT_DOUBLE_EQ(next.fStop2, c.preset[3]);
    }
  }
  ASSERT_TRUE(dialog.applyToDefinition());
  EXPECT_EQ(dialog.workingDefinition.ECG_FilterStopBandF2Pass, 55);
  EXPECT_EQ(dialog.workingDefinition.ERPERF_FilterPassBandShortTypeStr, "fpb45t55");
}

// Each kind of design dialog as a user opens it, by its configure button on the ECG page: it
// shows modally over the study dialog with its form drawn (not one colour, the response drawn),
// the edge boxes of its kind, the order box and the buttons shown and usable; a butterworth
// order of 200 is refused with the orders the design takes.
TEST_F(StudyDialogFilterBlocks, EachDesignDialogOpensOverTheStudyDialogWithItsFormDrawn) {
  definition.ECG_FilterHighPassStatus = true;
  definition.ECG_FilterStopBandStatus = true;
  definition.ECG_FilterPassBandStatus = true;
  open();
  dialog.resize(1100, 800);
  dialog.analysisList->setCurrentRow(0);
  dialog.ECGTabWidget->setCurrentIndex(dialog.ECGTabWidget->indexOf(dialog.ecgFilterTab));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const auto colours = [](const QImage& picture) {
    QSet<QRgb> seen;
    for (int y = 0; y < picture.height() && seen.size() < 3; y += 3)
      for (int x = 0; x < picture.width() && seen.size() < 3; x += 3)
        seen.insert(picture.pixel(x, y));
    return seen.size();
  };
  const struct {
    const char* kind;
    QPushButton* configure;
    QWidget* page; // the tab of the ECG filters holding the block
    bool band;
  } blocks[] = {{"LowPass", dialog.ECG_LowPassConfigureButton, dialog.tab_8, false},
                {"HighPass", dialog.ECG_HighPassConfigureButton, dialog.tab_8, false},
                {"StopBand", dialog.ECG_StopbandConfigureButton, dialog.tab_9, true},
                {"PassBand", dialog.ECG_PassBandConfigureButton, dialog.tab_9, true}};
  for (const auto& block : blocks) {
    SCOPED_TRACE(block.kind);
    QTabWidget& tabs = *dialog.tabWidget_4;
    tabs.setCurrentIndex(tabs.indexOf(block.page));
    ASSERT_TRUE(block.configure->isVisible());
    ASSERT_TRUE(block.configure->isEnabled());
    int answered = 0;
    vornaTest::ModalAnswerer answer(QStringLiteral("QVornaFilterConfig"), [&](QWidget& w) {
      ++answered;
      auto& design = static_cast<QVornaFiltConfigDialog&>(w);
      EXPECT_EQ(QApplication::activeModalWidget(), &design);
      EXPECT_EQ(design.window(), &design);
      EXPECT_EQ(design.ui.FiltTypeLabel->text(), QLatin1String(block.kind));
      EXPECT_TRUE(filterBlockDesignReady(design)) << "nothing designed";
      const auto usable = [&](QWidget* field) {
        EXPECT_TRUE(field->isVisible()) << field->objectName().toStdString();
        EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
        EXPECT_TRUE(design.rect().contains(QRect(field->mapTo(&design, QPoint()), field->size())))
            << field->objectName().toStdString();
      };
      for (QWidget* field : std::initializer_list<QWidget*>{
               design.ui.filterTypeCombo, design.ui.FPassSpin, design.ui.FStopSpin,
               design.ui.RPassSpin, design.ui.RStopSpin, design.ui.autoOrderCheck,
               design.ui.okButton, design.ui.cancelButton, design.ui.magPhasePlotArea})
        usable(field);
      for (QWidget* second : {static_cast<QWidget*>(design.ui.FPassSpin2),
                              static_cast<QWidget*>(design.ui.FStopSpin2)}) {
        if (block.band)
          usable(second);
        else
          EXPECT_FALSE(second->isVisible()) << second->objectName().toStdString();
      }
      EXPECT_EQ(design.ui.OrderSpin->isEnabled(), !design.ui.autoOrderCheck->isChecked());
      EXPECT_GE(colours(design.grab().toImage()), 3) << "the form is not drawn";
      EXPECT_GE(colours(design.ui.magPhasePlotArea->grab().toImage()), 3)
          << "the response is not drawn";
      if (QLatin1String(block.kind) == QLatin1String("StopBand")) {
        // The study's band stop is a butterworth design of fixed order.
        EXPECT_EQ(design.ui.filterTypeCombo->currentText(), "butterworth (IIR)");
        QSpinBox& order = *design.ui.OrderSpin;
        order.setFocus();
        order.selectAll();
        QTest::keyClicks(&order, QStringLiteral("200"));
        QTest::keyClick(&order, Qt::Key_Tab);
        EXPECT_EQ(order.value(), 200);
        EXPECT_TRUE(design.ui.FilterStatusLabel->text().contains(
            QStringLiteral("Order 200 not taken: the butterworth (IIR) design takes orders 1 "
                           "... 80.")))
            << design.ui.FilterStatusLabel->text().toStdString();
        EXPECT_FALSE(design.ui.okButton->isEnabled());
      }
      QTest::mouseClick(design.ui.cancelButton, Qt::LeftButton);
    });
    QTest::mouseClick(block.configure, Qt::LeftButton);
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(dialog.filterDialog->isVisible());
  }
  dialog.hide();
}

TEST_F(StudyDialogFilterBlocks, ThePictureGoesIntoTheStudyFolderOrTheBuiltInOneStandsIn) {
  // A file where the hidden folder should be: nothing can be stored (whoever runs the test).
  QTemporaryDir blocked;
  ASSERT_TRUE(blocked.isValid());
  QFile obstacle(QDir(blocked.path()).filePath(QStringLiteral(".qvornastudy")));
  ASSERT_TRUE(obstacle.open(QIODevice::WriteOnly));
  obstacle.close();
  const struct {
    const char* name;
    QString studyFolder;
    QString stored;
  } cases[] = {
      {"fresh study folder", folder.path(), QStringLiteral(".qvornastudy/filters/ECG_LowPass.png")},
      {"unwritable study folder", blocked.path(),
       QStringLiteral(":/Resource/LowPassResponseOk.jpg")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    definition.filePath = QDir(c.studyFolder).filePath(QStringLiteral("qvornadef.ini"));
    dialog.setDefinition(c.studyFolder, definition);
    dialog.ECG_LowPassShortTypeStr->clear();
    ASSERT_EQ(answerFilterBlockDesign([&] { dialog.OnECGLowPassConfigure(); }).answered, 1);
    EXPECT_EQ(dialog.previewImagePaths[StudyDialog::EcgLowPassPreview], c.stored);
    const QString shown = c.stored.startsWith(QLatin1Char(':'))
                              ? c.stored
                              : QDir::cleanPath(QDir(c.studyFolder).filePath(c.stored));
    EXPECT_EQ(dialog.ECG_LowPassResponseGraph->imagePath(), shown);
    // Both pictures exist: the stored one at the design's size, the built-in one as a resource.
    const QImage picture(shown);
    ASSERT_FALSE(picture.isNull());
    if (!c.stored.startsWith(QLatin1Char(':'))) {
      EXPECT_EQ(picture.size(), dialog.filterDialog->magPhasePixmap.size());
    }
    // The design is written back all the same.
    EXPECT_EQ(store("ECG_LowPassShortTypeStr"), "fl40");
    EXPECT_TRUE(dialog.buttonApply->isEnabled());
    ASSERT_TRUE(dialog.applyToDefinition());
    EXPECT_EQ(dialog.workingDefinition.ECG_FilterLowPassPixmap, c.stored);
  }
}

// An EDA low pass with an automatic order and nothing designed yet: its summary shows the order
// the design computes at the page's rate (1/2 Hz at 16 Hz: 8), not a 13 an older study stores
// beside.
TEST_F(StudyDialogFilterBlocks, AnUndesignedAutomaticOrderShowsTheOrderTheDesignComputes) {
  const QVornaData::QVornaDef defaults;
  definition.EDA_FilterLowPassOrder = 13;
  ASSERT_TRUE(defaults.EDA_FilterLowPassAutoOrderStatus);
  ASSERT_EQ(definition.EDA_FilterLowPassNum, defaults.EDA_FilterLowPassNum);
  open();
  EXPECT_EQ(text("EDA_LowPassOrder"), "Order: 8");
  const FilterBlockSeen seen = answerFilterBlockDesign([&] { dialog.OnEDALowPassConfigure(); });
  ASSERT_EQ(seen.answered, 1);
  EXPECT_TRUE(seen.autoOrder);
  EXPECT_EQ(text("EDA_LowPassOrder"), "Order: 8");
  EXPECT_EQ(dialog.EDA_LowPassOrder->property("rawValue").toDouble(), 8.0);
  EXPECT_TRUE(store("EDA_LowPassTypeStr").find("8th order") != std::string::npos)
      << store("EDA_LowPassTypeStr");
}

// The EDA low pass's summary is grey while the filter is off and reads normally once it is on.
TEST_F(StudyDialogFilterBlocks, TheEdaSummaryIsGreyOnlyWhileTheFilterIsOff) {
  definition.EDA_FilterPromptForSettingsStatus = false;
  definition.EDA_FilterUseTheSettingsStatus = true;
  definition.EDA_FilterLowPassStatus = false;
  open();
  ASSERT_TRUE(dialog.EDA_LowPassGroup->isEnabled());
  const QList<QLabel*> summary{dialog.EDA_LowPassType,     dialog.EDA_LowPassOrder,
                               dialog.EDA_LowPassFPass,    dialog.EDA_LowPassFStop,
                               dialog.EDA_LowPassRPass,    dialog.EDA_LowPassRStop,
                               dialog.EDA_LowPassAutoOrder};
  for (const bool on : {false, true, false}) {
    SCOPED_TRACE(on);
    dialog.EDA_LowPassGroup->setChecked(on);
    for (const QLabel* label : summary)
      EXPECT_EQ(label->isEnabled(), on) << label->objectName().toStdString();
  }
}

TEST_F(StudyDialogFilterBlocks, CancelSwitchesOffOnlyAKindNeverDesigned) {
  definition.EDA_FilterLowPassStatus = true;
  definition.STARTLE_FilterLowPassStatus = true;
  definition.SPECTRAL_FilterHighPassStatus = true;
  definition.ERPERF_FilterStopBandStatus = true;
  definition.ERPERF_FilterStopBandNum = QStringLiteral("1");
  definition.ERPERF_FilterStopBandDen = QStringLiteral("1");
  const struct {
    const char* name;
    std::function<void(StudyDialog&)> configure;
    QGroupBox* StudyDialog::*group;
    bool marked; // the design dialog's mark of the kind
    bool staysOn;
    bool applyAfter; // the group's own toggle slot enables Apply
  } cases[] = {
      {"ECG low pass, never designed", [](StudyDialog& d) { d.OnECGLowPassConfigure(); },
       &StudyDialog::ECG_LowPassGroup, false, false, true},
      {"ECG low pass, designed before", [](StudyDialog& d) { d.OnECGLowPassConfigure(); },
       &StudyDialog::ECG_LowPassGroup, true, true, false},
      {"EDA low pass", [](StudyDialog& d) { d.OnEDALowPassConfigure(); },
       &StudyDialog::EDA_LowPassGroup, false, true, false},
      {"startle low pass", [](StudyDialog& d) { d.OnSTARTLELowpass1DetailsButton(); },
       &StudyDialog::STARTLE_LowPassGroup, false, false, false},
      {"spectral high pass", [](StudyDialog& d) { d.OnSPECTRALHighPassConfigure(); },
       &StudyDialog::SPECTRAL_HighPassGroup, false, false, true},
      {"ERP/ERF band stop", [](StudyDialog& d) { d.OnERPERFStopbandConfigure(); },
       &StudyDialog::ERPERF_StopbandGroup, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    QVornaFiltConfigDialog& design = *dialog.filterDialog;
    design.lowPassConfigured = design.highPassConfigured = design.stopBandConfigured = c.marked;
    QGroupBox* group = dialog.*c.group;
    ASSERT_TRUE(group->isChecked());
    ASSERT_FALSE(dialog.buttonApply->isEnabled());
    const QString previewBefore = dialog.previewImagePaths[StudyDialog::EcgLowPassPreview];
    const std::string numBefore = store("ECG_LowPassNum");
    ASSERT_EQ(answerFilterBlockDesign([&] { c.configure(dialog); }, false).answered, 1);
    EXPECT_EQ(group->isChecked(), c.staysOn);
    EXPECT_EQ(dialog.buttonApply->isEnabled(), c.applyAfter);
    EXPECT_EQ(store("ECG_LowPassNum"), numBefore);
    EXPECT_EQ(dialog.previewImagePaths[StudyDialog::EcgLowPassPreview], previewBefore);
  }
}

TEST_F(StudyDialogFilterBlocks, TextBlocksReadTheirLabelsAsWrittenAndSummaryBlocksLeniently) {
  open();
  // The same unusual texts on a summary block and a text block.
  for (const char* stem : {"ECG_LowPass", "STARTLE_LowPass"}) {
    const QByteArray s(stem);
    // Texts without the values the fill keeps, as an older page left them.
    const auto set = [&](const char* role, const char* shown) {
      QLabel* label = dialog.findChild<QLabel*>(QString::fromLatin1(s + role));
      for (const char* name : {"kind", "rawValue", "rawKey", "rawPair"})
        label->setProperty(name, QVariant());
      label->setText(QLatin1String(shown));
    };
    set("AutoOrder", "AutoOrder: Yes");
    set("Order", "Order: 12.5");
    set("FPass", "FPass: 30");
    set("FStop", "FStop: 40");
    set("Type", "Type: elliptic (IIR)");
  }
  const FilterBlockSeen summary =
      answerFilterBlockDesign([&] { dialog.OnECGLowPassConfigure(); }, false);
  const FilterBlockSeen textual =
      answerFilterBlockDesign([&] { dialog.OnSTARTLELowpass1DetailsButton(); }, false);
  EXPECT_TRUE(summary.autoOrder);  // any "yes", in any letter case
  EXPECT_FALSE(textual.autoOrder); // exactly "yes"
  EXPECT_EQ(summary.order, 12);    // the number, truncated
  // No whole number: 0, which the order spin raises to its least.
  EXPECT_EQ(textual.order, std::max(0, dialog.filterDialog->ui.OrderSpin->minimum()));
  for (const FilterBlockSeen& seen : {summary, textual}) {
    EXPECT_DOUBLE_EQ(seen.fPass, 30);
    EXPECT_DOUBLE_EQ(seen.fStop, 40);
    EXPECT_EQ(seen.family, "elliptic (IIR)");
  }
}

TEST_F(StudyDialogFilterBlocks, AStartleDesignShowsItsEdgesAsTextsAndOnTheCutOffSpin) {
  open();
  ASSERT_EQ(dialog.STARTLEAnalysisSamplingRateSpin->value(), 500);
  ASSERT_EQ(answerFilterBlockDesign([&] { dialog.OnSTARTLELowpass1DetailsButton(); }, true,
                                    [](QVornaFiltConfigDialog& c) {
                                      c.ui.filterTypeCombo->setCurrentText("butterworth (IIR)");
                                      c.ui.autoOrderCheck->setChecked(false);
                                      c.ui.OrderSpin->setValue(4);
                                      setFilterBlockEdges(c, 30, 40);
                                    })
                .answered,
            1);
  EXPECT_EQ(text("STARTLE_LowPassFPass"), "FPass: 30");
  EXPECT_EQ(text("STARTLE_LowPassFStop"), "FStop: 40");
  EXPECT_DOUBLE_EQ(dialog.STARTLELowpass1CutoffSpin->value(), 30); // the edge the design passes
  EXPECT_EQ(text("STARTLE_LowPassType"), "Type: butterworth (IIR)");
  EXPECT_EQ(text("STARTLE_LowPassOrder"), "Order: 4");
  EXPECT_EQ(text("STARTLE_LowPassAutoOrder"), "AutoOrder: no");
  EXPECT_EQ(store("STARTLE_LowPassShortTypeStr"), "fl30");
  EXPECT_EQ(store("STARTLE_LowPassTypeStr"), "30hz 4th order butterworth (IIR) lowpass");
  // The edges are kept as values, as on every block: Apply reads those, never the shown text
  // (in the user's locale); the coefficient records are texts.
  EXPECT_EQ(dialog.STARTLE_LowPassFPass->property("rawValue"), QVariant(30.0));
  EXPECT_FALSE(dialog.STARTLE_LowPassNum->property("rawValue").isValid());
  EXPECT_EQ(dialog.previewImagePaths[StudyDialog::StartleLowPass1Preview],
            ".qvornastudy/filters/STARTLE_LowPass1.png");
  ASSERT_TRUE(dialog.applyToDefinition());
  EXPECT_EQ(dialog.workingDefinition.STARTLE_FilterLowPassFStop, 40);
  EXPECT_EQ(dialog.workingDefinition.STARTLE_FilterLowPassOrder, 4);
}

// The cut-off boxes show the edges of the designed filters, which nothing reads back: a typed
// value would light Apply and then be dropped without a word. They take no typing and no steps.
TEST_F(StudyDialogFilterBlocks, TheStartleCutOffBoxesOnlyShowTheirFilters) {
  open();
  for (QDoubleSpinBox* box : {dialog.STARTLELowpass1CutoffSpin, dialog.STARTLEHighpassCutoffSpin,
                              dialog.STARTLELowpass2CutoffSpin}) {
    SCOPED_TRACE(box->objectName().toStdString());
    dialog.setApplyEnabled(false);
    const double shown = box->value();
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->buttonSymbols(), QAbstractSpinBox::NoButtons);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, QStringLiteral("7"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_PageDown);
    EXPECT_DOUBLE_EQ(box->value(), shown);
    EXPECT_FALSE(dialog.buttonApply->isEnabled());
    // Nothing to type: no focus, and a word on where it is set.
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(box->toolTip().contains(QStringLiteral("\"configure details\"")));
  }
  // Each shows the edge its design passes, not the stop edge in the transition band.
  EXPECT_DOUBLE_EQ(dialog.STARTLEHighpassCutoffSpin->value(),
                   definition.STARTLE_FilterHighPassFPass);
  EXPECT_DOUBLE_EQ(dialog.STARTLELowpass2CutoffSpin->value(),
                   definition.STARTLE_FilterLowPass2FPass);
  EXPECT_NE(definition.STARTLE_FilterHighPassFPass, definition.STARTLE_FilterHighPassFStop);
}

// A startle filter with an automatic order and nothing designed yet shows the order the run
// designs it with from its settings at the page's rate, the smoothing low-pass as the others.
TEST_F(StudyDialogFilterBlocks, EachUndesignedStartleFilterShowsTheOrderItsRunDesigns) {
  definition.STARTLE_AnalysisSamplingRate = 2000; // the first low-pass's edges fit too
  definition.STARTLE_FilterLowPassFStop = 700.0;  // an order a Butterworth design takes
  const char* const kinds[] = {"LowPass", "HighPass", "StopBand", "LowPass2"};
  for (const char* kind : kinds) {
    const QString prefix = QStringLiteral("STARTLE_Filter") + QLatin1String(kind);
    const auto set = [&](const char* suffix, const QVariant& value) {
      const QVornaData::QVornaDefFieldEntry* entry =
          QVornaData::findFieldEntry(QStringLiteral("STARTLE"), prefix + QLatin1String(suffix));
      ASSERT_NE(entry, nullptr) << suffix;
      entry->setter(&definition, value);
    };
    set("AutoOrderStatus", true);
    set("Order", 1);
    set("Num", QStringLiteral("INVALID"));
    set("Den", QStringLiteral("INVALID"));
  }
  open();
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    const QVornaDialogs::AppliedFilter run = QVornaDialogs::undesignedFilter(
        QVornaDialogs::readStoredFilter(definition, QStringLiteral("STARTLE"), QLatin1String(kind)),
        QStringLiteral("STARTLE"), QLatin1String(kind), 2000.0);
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    ASSERT_GT(run.order, 1);
    EXPECT_EQ(text(QByteArray("STARTLE_") + kind + "Order"), "Order: " + std::to_string(run.order));
  }
}

TEST_F(StudyDialogFilterBlocks, TheStartleStopBandPicksTheMainsFrequencyOfItsPassEdges) {
  definition.STARTLE_FilterStopBandF1Pass = 30;
  definition.STARTLE_FilterStopBandF1Stop = 40;
  definition.STARTLE_FilterStopBandF2Stop = 70;
  definition.STARTLE_FilterStopBandF2Pass = 80;
  definition.STARTLE_FilterStopBandType = QStringLiteral("butterworth (IIR)");
  definition.STARTLE_FilterStopBandAutoOrderStatus = true;
  open();
  const struct {
    double pass1, stop1, stop2, pass2;
    const char* fPass;
    const char* centre;
  } cases[] = {
      {45, 48, 52, 55, "FPass: 45/55", "50"},
      {52, 55, 59, 62, "FPass: 52/62", "60"},
      {50, 53, 57, 60, "FPass: 50/60", "60"}, // a tie at 55 Hz
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fPass);
    // Start from the other choice, so that every case has to set it.
    dialog.STARTLEStopbandCenterCombo->setCurrentText(QLatin1String(c.centre) == "50" ? "60"
                                                                                      : "50");
    ASSERT_EQ(answerFilterBlockDesign([&] { dialog.OnSTARTLEStopbandDetailsButton(); }, true,
                                      [&](QVornaFiltConfigDialog& d) {
                                        setFilterBlockEdges(d, c.pass1, c.stop1, c.stop2, c.pass2);
                                      })
                  .answered,
              1);
    EXPECT_EQ(text("STARTLE_StopBandFPass"), c.fPass);
    EXPECT_EQ(dialog.STARTLEStopbandCenterCombo->currentText().toStdString(), c.centre);
  }
  EXPECT_EQ(store("STARTLE_StopBandShortTypeStr"), "fsb50t60");
}

// Choosing the other mains frequency moves the notch there: its edges keep their distances to the
// centre, it is designed anew at the page's rate (as its configure button would with those
// edges), and Apply stores what the page shows; choosing back returns the edges.
TEST_F(StudyDialogFilterBlocks, TheStartleCentreChosenMovesTheNotchAndIsStored) {
  open();
  ASSERT_EQ(dialog.STARTLEStopbandCenterCombo->currentText(), QStringLiteral("50"));
  ASSERT_EQ(text("STARTLE_StopBandFStop"), "FStop: 49.5/50.5");
  dialog.setApplyEnabled(false);
  dialog.STARTLEStopbandCenterCombo->setCurrentText(QStringLiteral("60"));
  EXPECT_TRUE(dialog.buttonApply->isEnabled());
  EXPECT_EQ(text("STARTLE_StopBandFPass"), "FPass: 59/61");
  EXPECT_EQ(text("STARTLE_StopBandFStop"), "FStop: 59.5/60.5");
  QVornaDialogs::StoredFilter moved = QVornaDialogs::readStoredFilter(
      definition, QStringLiteral("STARTLE"), QStringLiteral("StopBand"));
  moved.pass = Vector_d{59.0, 61.0};
  moved.stop = Vector_d{59.5, 60.5};
  const QVornaDialogs::AppliedFilter expected = QVornaDialogs::settingsDesign(moved, 0.0);
  ASSERT_TRUE(expected.error.isEmpty()) << expected.error.toStdString();
  EXPECT_EQ(store("STARTLE_StopBandNum"), vectorToString(expected.design.b).toStdString());
  EXPECT_EQ(store("STARTLE_StopBandDen"), vectorToString(expected.design.a).toStdString());
  EXPECT_EQ(store("STARTLE_StopBandShortTypeStr"), "fsb59t61");

  QVornaData::QVornaDef applied = definition;
  dialog.applyControlsTo(applied, false);
  EXPECT_DOUBLE_EQ(applied.STARTLE_FilterStopBandF1Pass, 59.0);
  EXPECT_DOUBLE_EQ(applied.STARTLE_FilterStopBandF1Stop, 59.5);
  EXPECT_DOUBLE_EQ(applied.STARTLE_FilterStopBandF2Stop, 60.5);
  EXPECT_DOUBLE_EQ(applied.STARTLE_FilterStopBandF2Pass, 61.0);
  EXPECT_EQ(applied.STARTLE_FilterStopBandNum, vectorToString(expected.design.b));
  EXPECT_TRUE(QVornaDialogs::storedFilterComplete(QVornaDialogs::readStoredFilter(
      applied, QStringLiteral("STARTLE"), QStringLiteral("StopBand"))));

  dialog.STARTLEStopbandCenterCombo->setCurrentText(QStringLiteral("50"));
  EXPECT_EQ(text("STARTLE_StopBandFPass"), "FPass: 49/51");
  EXPECT_EQ(text("STARTLE_StopBandFStop"), "FStop: 49.5/50.5");
}

TEST_F(StudyDialogFilterBlocks, ErperfGroupsOpenADesignOnlyForAKindNeverDesigned) {
  // No coefficients stored: no low pass counts as designed.
  definition.ERPERF_FilterLowPassNum = QString();
  definition.ERPERF_FilterLowPassStatus = false;
  open();
  ASSERT_FALSE(dialog.filterDialog->lowPassConfigured);

  // Switching off never opens anything; the summaries stay grey.
  dialog.filterDialog->stopBandConfigured = false;
  EXPECT_EQ(answerFilterBlockDesign([&] { dialog.OnERPERFStopbandGroup(false); }, false).answered,
            0);
  for (QLabel* grey : {dialog.ERPERF_StopBandType, dialog.ERPERF_StopBandOrder,
                       dialog.ERPERF_StopBandFPass, dialog.ERPERF_StopBandFStop})
    EXPECT_FALSE(grey->isEnabled());
  EXPECT_TRUE(dialog.buttonApply->isEnabled());

  // The first check opens the design; Cancel switches the filter off again.
  dialog.setApplyEnabled(false);
  EXPECT_EQ(answerFilterBlockDesign([&] { dialog.ERPERF_LowPassGroup->setChecked(true); }, false)
                .answered,
            1);
  EXPECT_FALSE(dialog.ERPERF_LowPassGroup->isChecked());
  EXPECT_TRUE(dialog.buttonApply->isEnabled());
  // Accepted this time, the filter stays on.
  EXPECT_EQ(answerFilterBlockDesign([&] { dialog.ERPERF_LowPassGroup->setChecked(true); }).answered,
            1);
  EXPECT_TRUE(dialog.ERPERF_LowPassGroup->isChecked());
  EXPECT_EQ(store("ERPERF_LowPassShortTypeStr"), "fl40");
  // Now a low pass is designed: switching it on again opens nothing.
  dialog.ERPERF_LowPassGroup->setChecked(false);
  EXPECT_EQ(answerFilterBlockDesign([&] { dialog.ERPERF_LowPassGroup->setChecked(true); }).answered,
            0);
  EXPECT_TRUE(dialog.ERPERF_LowPassGroup->isChecked());
  EXPECT_FALSE(dialog.ERPERF_LowPassType->isEnabled());
}

// Every block of every page on a new study's settings: Configure (or "configure details"), then
// OK without touching anything, leaves what the block shows and what Apply stores as it was. A
// design the settings cannot give at the page's rate leaves OK off, and Cancel changes nothing.
TEST_F(StudyDialogFilterBlocks, OkWithoutAnEditKeepsWhatEveryBlockShowsAndStores) {
  const QString filePath = definition.filePath;
  definition = QVornaData::QVornaDef();
  definition.filePath = filePath;
  open();
  ASSERT_TRUE(dialog.applyToDefinition());
  const QVornaData::QVornaDef before = dialog.workingDefinition;
  const struct {
    void (StudyDialog::*configure)();
    const char* stem;    // the block's widgets
    const char* section; // its settings "<section>_Filter<filter>..."
    const char* filter;
    bool band;
    bool designable; // at the page's rate
  } blocks[] = {
      {&StudyDialog::OnECGLowPassConfigure, "ECG_LowPass", "ECG", "LowPass", false, true},
      {&StudyDialog::OnECGHighPassConfigure, "ECG_HighPass", "ECG", "HighPass", false, true},
      {&StudyDialog::OnECGStopbandConfigure, "ECG_StopBand", "ECG", "StopBand", true, true},
      {&StudyDialog::OnECGPassbandConfigure, "ECG_PassBand", "ECG", "PassBand", true, true},
      {&StudyDialog::OnEDALowPassConfigure, "EDA_LowPass", "EDA", "LowPass", false, true},
      {&StudyDialog::OnERPERFLowPassConfigure, "ERPERF_LowPass", "ERPERF", "LowPass", false, true},
      {&StudyDialog::OnERPERFHighPassConfigure, "ERPERF_HighPass", "ERPERF", "HighPass", false,
       true},
      {&StudyDialog::OnERPERFStopbandConfigure, "ERPERF_StopBand", "ERPERF", "StopBand", true,
       true},
      {&StudyDialog::OnERPERFPassbandConfigure, "ERPERF_PassBand", "ERPERF", "PassBand", true,
       true},
      // 500/520 Hz at 1000 Hz: the stop edge lies beyond the Nyquist frequency.
      {&StudyDialog::OnSTARTLELowpass1DetailsButton, "STARTLE_LowPass", "STARTLE", "LowPass", false,
       false},
      {&StudyDialog::OnSTARTLEHighpassDetailsButton, "STARTLE_HighPass", "STARTLE", "HighPass",
       false, true},
      // The mains notch: pass edges 49/51 Hz around stop edges 49.5/50.5 Hz.
      {&StudyDialog::OnSTARTLEStopbandDetailsButton, "STARTLE_StopBand", "STARTLE", "StopBand",
       true, true},
      {&StudyDialog::OnSTARTLELowpass2DetailsButton, "STARTLE_LowPass2", "STARTLE", "LowPass2",
       false, true},
      {&StudyDialog::OnSPECTRALHighPassConfigure, "SPECTRAL_HighPass", "SPECTRAL", "HighPass",
       false, true},
  };
  const QStringList visible{QStringLiteral("STARTLELowpass1CutoffSpin"),
                            QStringLiteral("STARTLEHighpassCutoffSpin"),
                            QStringLiteral("STARTLELowpass2CutoffSpin")};
  const auto shown = [&](const QByteArray& stem) {
    QStringList texts;
    for (const char* role : {"Type", "Order", "FPass", "FStop", "RPass", "RStop", "AutoOrder"}) {
      const QLabel* label = dialog.findChild<QLabel*>(QString::fromLatin1(stem + role));
      texts << (label ? label->text() : QStringLiteral("<none>"));
    }
    for (const QString& name : visible)
      texts << QString::number(dialog.findChild<QDoubleSpinBox*>(name)->value(), 'g', 17);
    texts << dialog.STARTLEStopbandCenterCombo->currentText();
    return texts;
  };
  for (const auto& b : blocks) {
    SCOPED_TRACE(b.stem);
    const QStringList was = shown(b.stem);
    bool okOffered = false;
    vornaTest::ModalAnswerer answer(QStringLiteral("QVornaFilterConfig"), [&](QWidget& w) {
      auto& c = static_cast<QVornaFiltConfigDialog&>(w);
      vornaTest::waitFor([&] { return !c.updateTimer->isActive(); }, 30000);
      okOffered = b.designable ? filterBlockDesignReady(c) : c.ui.okButton->isEnabled();
      QTest::mouseClick(okOffered ? c.ui.okButton : c.ui.cancelButton, Qt::LeftButton);
    });
    (dialog.*b.configure)();
    ASSERT_EQ(answer.answered, 1);
    EXPECT_EQ(okOffered, b.designable);
    EXPECT_EQ(shown(b.stem).join('\n').toStdString(), was.join('\n').toStdString());
  }

  ASSERT_TRUE(dialog.applyToDefinition());
  const QVornaData::QVornaDef& after = dialog.workingDefinition;
  for (const auto& b : blocks) {
    SCOPED_TRACE(b.stem);
    const QString group = QLatin1String(b.section);
    const QString prefix = group + QStringLiteral("_Filter") + QLatin1String(b.filter);
    for (const char* suffix : {"Type", "Order", "AutoOrderStatus", "RPass", "RStop", "FPass",
                               "FStop", "F1Pass", "F1Stop", "F2Pass", "F2Stop"}) {
      const QVornaData::QVornaDefFieldEntry* entry =
          QVornaData::findFieldEntry(group, prefix + QLatin1String(suffix));
      if (!entry)
        continue;
      EXPECT_EQ(entry->getter(&after).toString().toStdString(),
                entry->getter(&before).toString().toStdString())
          << suffix;
    }
  }
  // The notch the startle run logs lies midway between the stop edges shown: the 50 Hz the page
  // names.
  EXPECT_EQ(0.5 * (after.STARTLE_FilterStopBandF1Stop + after.STARTLE_FilterStopBandF2Stop), 50.0);
  EXPECT_EQ(dialog.STARTLEStopbandCenterCombo->currentText().toStdString(), "50");
}

// --- End to end, in the main window ------------------------------------------------------------

TEST(StudyDialogFilterBlocksInTheWindow, ADesignSavedWithOkIsWhatRunsFilterWithAndShow) {
  vornaTest::ScopedMemoryStore secrets;
  auto window = vornaTest::mainWindow();
  vornaTest::appendSineData(*window, 1, 1.0, 0.05); // 128 Hz
  QVornaData::QVornaDef& def = window->doc->studyDefinition;
  def.ERPERF_FilterPromptForSettingsStatus = false;
  def.ERPERF_FilterUseTheSettingsStatus = true;
  def.ERPERF_FilterLowPassStatus = false;
  def.ERPERF_FilterHighPassStatus = def.ERPERF_FilterStopBandStatus =
      def.ERPERF_FilterPassBandStatus = false;
  def.ERPERF_GeneralSampleRate = 128;
  def.ERPERF_FilterLowPassFPass = 20;
  def.ERPERF_FilterLowPassFStop = 30;
  vornaTest::TemporaryStudy study(*window);
  QVornaConfigureStudyDialog& dialog = *window->configureStudyDialog;
  window->OnConfigureStudy();
  ASSERT_TRUE(dialog.isVisible());
  // Switched on, the filter takes the button's click (stored coefficients count as designed).
  dialog.ERPERF_LowPassGroup->setChecked(true);
  ASSERT_TRUE(dialog.ERPERF_LowPassConfigureButton->isEnabled());
  ASSERT_EQ(
      answerFilterBlockDesign([&] { dialog.ERPERF_LowPassConfigureButton->click(); }).answered, 1);
  const Vector_d b = dialog.filterDialog->numVec;
  const Vector_d a = dialog.filterDialog->denVec;
  ASSERT_GT(b.n_elem, 1u);
  QTest::mouseClick(dialog.buttonOk, Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());

  // A run that does not ask reads the study file and filters with exactly that design.
  QVornaData::QVornaDef saved(study.definitionPath());
  bool failed = true;
  saved.loadFields(&failed, study.definitionPath(), true);
  ASSERT_FALSE(failed);
  EXPECT_EQ(saved.ERPERF_FilterLowPassPixmap, ".qvornastudy/filters/ERPERF_LowPass.png");
  auto& t = window->analysisThread;
  if (!t.taskMutex)
    t.setJob(*window->jobDispatcher->newJob());
  t.studyDefinition = saved;
  QVornaDataProcessing::QVornaAnalysisThread::FilterSetup setup;
  setup.group = QStringLiteral("ERPERF");
  setup.kinds = QStringList{QStringLiteral("LowPass")};
  setup.dialogTask = QStringLiteral("ERPERF_ConfigureFilter");
  setup.dialogCanceled = &t.erpFilterCanceled;
  ASSERT_EQ(t.setUpFilters(setup, 128), QString());
  ASSERT_EQ(t.filterDesigns.size(), 1);
  EXPECT_TRUE(arma::approx_equal(t.filterDesigns[0].b, b, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(t.filterDesigns[0].a, a, "absdiff", 0.0));
  EXPECT_EQ(t.filterDesigns[0].shortTypeStr, "fl20");

  // A run that asks shows the stored picture in its filter dialog.
  const QImage stored(QDir(study.path()).filePath(saved.ERPERF_FilterLowPassPixmap));
  ASSERT_FALSE(stored.isNull());
  QSize shown;
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaFiltDialog"), [&](QWidget&) {
    shown = window->filtDialog->ui.lowPassResponseGraph->pixmap().size();
    QTest::mouseClick(window->filtDialog->ui.buttonOk, Qt::LeftButton);
  });
  EXPECT_EQ(vornaTest::postTaskFromWorker(*window, QStringLiteral("ERPERF_ConfigureFilter")), 1);
  EXPECT_EQ(answer.answered, 1);
  EXPECT_EQ(shown, stored.size());
}

} // namespace
