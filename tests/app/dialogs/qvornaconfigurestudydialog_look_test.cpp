// The study dialog's average-view look: page buttons, which edits mark Apply, the head material
// all viewers share, the spline lambda, snapshot folders and automatic naming, the fitted sensor
// positions taken into the sensor configuration editor, and the rows that wire them.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "data/sensorconfig.h"
#include "docks/qvornasensorconfigeditor.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

#include <functional>
#include <numbers>

namespace {

using QVornaDialogs::QVornaConfigureStudyDialog;
using QVornaDockWidgets::QVornaGLViewer;
using QVornaDockWidgets::QVornaSensorConfigEditor;
constexpr double kLookPi = std::numbers::pi;

// A dialog without a main window, with a viewer and a sensor editor of its own.
class AverageLook : public ::testing::Test {
protected:
  static void SetUpTestSuite() { vornaTest::application(); }
  void SetUp() override {
    vornaTest::clearSettingsStore();
    savedMaterial = QVornaGLViewer::headMaterial;
    dialog.links.glViewer = &viewer;
    dialog.links.sensorConfigEditor = &editor;
  }
  void TearDown() override {
    QVornaGLViewer::headMaterial = savedMaterial;
    QVornaUi::setResponder({});
    QVornaUi::setFileResponder({});
  }
  // Three sensors A, B, C on a sphere of radius 0.1 in the editor.
  void giveEditorThreeSensors() {
    vornaData::vornaSensorConfig config;
    config.SensorNames = vornaIo::vornaStringList(QStringList{"A", "B", "C"});
    config.SensorTypes = vornaIo::vornaStringList(QStringList{"EEG", "EEG", "EEG"});
    config.SensorInRawFile = vornaIo::vornaStringList(QStringList{"Yes", "Yes", "Yes"});
    config.SensorOccular = vornaIo::vornaStringList(QStringList{"-", "-", "-"});
    config.SensorRefWeight = {0.0, 0.0, 0.0};
    config.SensorPosSpher = {{0.3, 0.1, 0.1}, {0.4, 0.2, 0.1}, {0.5, 0.3, 0.1}};
    editor.setSensorConfiguration(config);
  }
  QVornaGLViewer viewer;
  QVornaSensorConfigEditor editor;
  QVornaConfigureStudyDialog dialog{nullptr};
  QVornaDockWidgets::LitMaterial savedMaterial{};
};

TEST_F(AverageLook, EachPageButtonShowsItsPageAndLeavesApplyAlone) {
  const std::pair<QToolButton*, int> rows[] = {
      {dialog.axes1StackButton, 0},         {dialog.axes2StackButton, 1},
      {dialog.color3dStackButton, 2},       {dialog.stats3dStackButton, 3},
      {dialog.modelStackButton, 4},         {dialog.positionStackButton, 5},
      {dialog.coverStackButton, 6},         {dialog.sensorsStackButton, 7},
      {dialog.lightsStackButton, 8},        {dialog.legendStackButton, 9},
      {dialog.coefficientsStackButton, 10}, {dialog.snapshotStackButton, 11},
      {dialog.printingStackButton, 12},     {dialog.plotarraysStackButton, 13}};
  // From the last page backwards, so that every click moves the stack.
  dialog.viewAverageOptionsStackedWidget->setCurrentIndex(13);
  dialog.setApplyEnabled(false);
  for (const auto& [button, page] : rows) {
    SCOPED_TRACE(button->objectName().toStdString());
    button->click();
    EXPECT_EQ(dialog.viewAverageOptionsStackedWidget->currentIndex(), page);
  }
  EXPECT_FALSE(dialog.buttonApply->isEnabled());
}

// Sensor, camera and plot-array values are stored by Apply, so changing one marks it; the cover,
// the lights, the material, the lambda and the sensor type act on the viewer only.
TEST_F(AverageLook, ApplyIsEnabledByTheStoredValuesOnly) {
  struct Case {
    const char* name;
    std::function<void()> change;
    bool enablesApply;
  };
  const auto stepDouble = [](QDoubleSpinBox* spin) {
    return [spin] {
      spin->setValue(spin->value() == spin->maximum() ? spin->minimum() : spin->maximum());
    };
  };
  const auto stepInt = [](QSpinBox* spin) {
    return [spin] {
      spin->setValue(spin->value() == spin->maximum() ? spin->minimum() : spin->maximum());
    };
  };
  const auto toggle = [](QAbstractButton* button) {
    return [button] { button->setChecked(!button->isChecked()); };
  };
  // Of two exclusive radios the unchecked one is switched on.
  const auto choose = [](QAbstractButton* one, QAbstractButton* other) {
    return [one, other] { (one->isChecked() ? other : one)->setChecked(true); };
  };
  const Case cases[] = {
      {"sensorHeadDistanceSpin", stepDouble(dialog.sensorHeadDistanceSpin), true},
      {"sensorHeadDistanceSpinMEG", stepDouble(dialog.sensorHeadDistanceSpinMEG), true},
      {"sensorSizeSpin", stepDouble(dialog.sensorSizeSpin), true},
      {"sensorHeightSpin", stepDouble(dialog.sensorHeightSpin), true},
      {"cameraFieldOfViewSpin", stepDouble(dialog.cameraFieldOfViewSpin), true},
      {"timing order", choose(dialog.rowMajorRadioTiming, dialog.columnMajorRadioTiming), true},
      {"data-set order", choose(dialog.rowMajorRadioDataSets, dialog.columnMajorRadioDataSets),
       true},
      {"manualSubPlotArrCheck", toggle(dialog.manualSubPlotArrCheck), true},
      {"allowBackgroundOverlapCheck", toggle(dialog.allowBackgroundOverlapCheck), true},
      {"rowsSubPlotSpin", stepInt(dialog.rowsSubPlotSpin), true},
      {"backgroundOverlapVerticalSpin", stepInt(dialog.backgroundOverlapVerticalSpin), true},
      {"sensorTypeCombo", [this] { dialog.OnVIEWAVERAGESensorType(2); }, false},
      {"cutrealbotSpin", stepDouble(dialog.cutrealbotSpin), false},
      {"LightAmbientSpin", stepDouble(dialog.LightAmbientSpin), false},
      {"MaterialSpecularSpin", stepDouble(dialog.MaterialSpecularSpin), false},
      {"MaterialSpecularExponentSpin", stepInt(dialog.MaterialSpecularExponentSpin), false},
      {"lambdaSpin", stepDouble(dialog.lambdaSpin), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.setApplyEnabled(false);
    c.change();
    EXPECT_EQ(dialog.buttonApply->isEnabled(), c.enablesApply);
  }
  // The stored values reached the viewer as well.
  EXPECT_FLOAT_EQ(viewer.m_sensorMarkerScale, float(dialog.sensorSizeSpin->value()));
  EXPECT_FLOAT_EQ(viewer.m_fieldOfView, float(dialog.cameraFieldOfViewSpin->value()));
}

TEST_F(AverageLook, TheMaterialSpinsChangeTheOneHeadMaterialOfEveryViewer) {
  QVornaGLViewer other;
  QVornaConfigureStudyDialog second(nullptr);
  second.links.glViewer = &other;
  viewer.m_headColorsDirty = false;
  dialog.MaterialSpecularSpin->setValue(0.8);
  dialog.MaterialSpecularExponentSpin->setValue(64);
  // The material the head is drawn with, seen from the other dialog's viewer as well.
  const QVornaDockWidgets::LitMaterial& drawn = other.headMaterial;
  for (float part : drawn.specular)
    EXPECT_FLOAT_EQ(part, 0.8f);
  EXPECT_FLOAT_EQ(drawn.shininess, 64.0f);
  EXPECT_TRUE(viewer.m_headColorsDirty);
  // The rest of the material stays.
  EXPECT_FLOAT_EQ(drawn.diffuse[0], savedMaterial.diffuse[0]);
  EXPECT_FLOAT_EQ(drawn.ambient[1], savedMaterial.ambient[1]);
  // A change in the other dialog is what this dialog's viewer draws with next.
  second.MaterialSpecularSpin->setValue(0.1);
  EXPECT_FLOAT_EQ(viewer.headMaterial.specular[2], 0.1f);
}

TEST_F(AverageLook, LambdaReachesTheSplineInterpolation) {
  dialog.lambdaSpin->setValue(0.5);
  EXPECT_DOUBLE_EQ(viewer.scalpMaps.m_splineLambda, 0.5);
  dialog.lambdaSpin->setValue(0.003);
  EXPECT_DOUBLE_EQ(viewer.scalpMaps.m_splineLambda, 0.003);
}

// Every part that needs the viewer or the editor is skipped without it; the rest still happens.
TEST_F(AverageLook, WithoutViewerAndEditorTheOtherPartsStillHappen) {
  QVornaConfigureStudyDialog alone(nullptr);
  alone.setApplyEnabled(false);
  alone.sensorHeightSpin->setValue(alone.sensorHeightSpin->maximum());
  EXPECT_TRUE(alone.buttonApply->isEnabled());
  alone.cameraFieldOfViewSpin->setValue(30.0);
  alone.lambdaSpin->setValue(0.7);
  alone.MaterialSpecularSpin->setValue(0.6);
  EXPECT_FLOAT_EQ(QVornaGLViewer::headMaterial.specular[0], 0.6f);
  alone.OnVIEWAVERAGEDeleteCoefficients();
  alone.modelThetaScalingSpin->setValue(1.2);
  alone.modelYOffsetSpin->setValue(0.01);
  int boxes = 0;
  QVornaUi::setResponder(
      [&](QMessageBox::Icon, const QString&, const QString&, QMessageBox::StandardButtons) {
        ++boxes;
        return QMessageBox::Ok;
      });
  alone.apploToSensorconfigButton->click();
  EXPECT_DOUBLE_EQ(alone.modelThetaScalingSpin->value(), 1.0);
  EXPECT_DOUBLE_EQ(alone.modelYOffsetSpin->value(), 0.0);
  EXPECT_EQ(boxes, 0);
}

// The fitted sensors go into the editor as angles; every sensor gets the editor's radius.
TEST_F(AverageLook, FittedSensorsBecomeTheEditorsAnglesOnItsRadius) {
  giveEditorThreeSensors();
  // Distances from the centre differ: only the direction counts.
  viewer.m_sensorPositions = {{0.0, 0.0, 2.0}, {0.0, -1.0, 0.0}, {-0.5, 0.0, 0.0}};
  QString message;
  QVornaUi::setResponder([&](QMessageBox::Icon, const QString& title, const QString& text,
                             QMessageBox::StandardButtons) {
    message = title + "|" + text;
    return QMessageBox::Ok;
  });
  dialog.apploToSensorconfigButton->click();
  const arma::mat& spherical = *editor.sphericalPositions();
  ASSERT_EQ(spherical.n_rows, 3u);
  const double expected[3][2] = {
      {0.0, 0.0}, {kLookPi / 2, 3 * kLookPi / 2}, {kLookPi / 2, kLookPi}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The table keeps six digits, and the applied set is read back from it.
    EXPECT_NEAR(spherical(i, 0), expected[i][0], 1e-5);
    EXPECT_NEAR(spherical(i, 1), expected[i][1], 1e-5);
    EXPECT_NEAR(spherical(i, 2), 0.1, 1e-7);
    EXPECT_EQ(editor.ui.econfigTable->item(i, 1)->text(), QString(QChar('A' + i)));
  }
  EXPECT_EQ(editor.sensorNames(), (QStringList{"A", "B", "C"}));
  EXPECT_FLOAT_EQ(editor.radius(), 0.1f);
  // No data is loaded here: the editor says so and keeps the set.
  EXPECT_EQ(message, "VORNA (Qt version)|No data are loaded to apply the sensor configuration "
                     "to. The editor keeps its 3 sensors; they can be saved.");
}

TEST_F(AverageLook, TheFittingSpinsGoBackToIdentityWhileTheMapIsHeld) {
  giveEditorThreeSensors();
  viewer.m_sensorPositions = {{0.0, 0.0, 1.0}, {0.0, 1.0, 0.0}, {1.0, 0.0, 0.0}};
  QVornaUi::setResponder([](QMessageBox::Icon, const QString&, const QString&,
                            QMessageBox::StandardButtons) { return QMessageBox::Ok; });
  dialog.modelThetaScalingSpin->setValue(1.3);
  dialog.modelXStretchSpin->setValue(1.2);
  dialog.modelYOffsetSpin->setValue(0.01);
  dialog.modelZOffsetSpin->setValue(-0.02);
  dialog.modelXRotSpin->setValue(5.0);
  viewer.mappingActive = true;
  QList<bool> mappingDuringReset;
  for (QDoubleSpinBox* spin :
       {dialog.modelThetaScalingSpin, dialog.modelXStretchSpin, dialog.modelYOffsetSpin,
        dialog.modelZOffsetSpin, dialog.modelXRotSpin})
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, &dialog,
                     [&] { mappingDuringReset << viewer.mappingActive; });
  // Through the main window's action as through the button.
  QAction action;
  QObject::connect(&action, &QAction::triggered, &dialog,
                   &QVornaConfigureStudyDialog::OnVIEWAVERAGEApploToSensorconfigButton);
  action.trigger();
  EXPECT_DOUBLE_EQ(dialog.modelThetaScalingSpin->value(), 1.0);
  EXPECT_DOUBLE_EQ(dialog.modelXStretchSpin->value(), 1.0);
  EXPECT_DOUBLE_EQ(dialog.modelYOffsetSpin->value(), 0.0);
  EXPECT_DOUBLE_EQ(dialog.modelZOffsetSpin->value(), 0.0);
  EXPECT_DOUBLE_EQ(dialog.modelXRotSpin->value(), 0.0);
  EXPECT_EQ(mappingDuringReset, (QList<bool>{false, false, false, false, false}));
  EXPECT_TRUE(viewer.mappingActive);
  // Already at the identity: no spin moves, the positions are taken over all the same.
  mappingDuringReset.clear();
  viewer.m_sensorPositions = {{0.0, 0.0, 1.0}, {0.0, 0.0, 1.0}, {0.0, 0.0, 1.0}};
  dialog.apploToSensorconfigButton->click();
  EXPECT_TRUE(mappingDuringReset.isEmpty());
  EXPECT_NEAR((*editor.sphericalPositions())(1, 0), 0.0, 1e-9);
}

// The table ends in the layout the user had, though the radius step checks the spherical mode
// and the two modes are exclusive in the program.
TEST_F(AverageLook, TheTableKeepsItsCoordinateLayout) {
  QActionGroup modes(nullptr);
  modes.addAction(editor.actionSphericalCoordinates);
  modes.addAction(editor.actionCartesianCoordinates);
  QVornaUi::setResponder([](QMessageBox::Icon, const QString&, const QString&,
                            QMessageBox::StandardButtons) { return QMessageBox::Ok; });
  for (const bool cartesian : {true, false}) {
    SCOPED_TRACE(cartesian);
    giveEditorThreeSensors();
    (cartesian ? editor.actionCartesianCoordinates : editor.actionSphericalCoordinates)
        ->setChecked(true);
    viewer.m_sensorPositions = {{0.0, 0.0, 1.0}, {0.0, -1.0, 0.0}, {-1.0, 0.0, 0.0}};
    dialog.apploToSensorconfigButton->click();
    EXPECT_EQ(editor.actionCartesianCoordinates->isChecked(), cartesian);
    EXPECT_EQ(editor.ui.econfigTable->horizontalHeaderItem(5)->text(), cartesian ? "X" : "Theta");
    // In either layout the second sensor lies on -y at the editor's radius.
    const arma::mat& spherical = *editor.sphericalPositions();
    ASSERT_EQ(spherical.n_rows, 3u);
    EXPECT_NEAR(spherical(1, 1), 3 * kLookPi / 2, 1e-4);
    EXPECT_NEAR(spherical(1, 2), 0.1, 1e-6);
  }
}

// A viewer without sensors has nothing to hand over: the editor keeps its set.
TEST_F(AverageLook, AViewerWithoutSensorsLeavesTheEditorsSet) {
  giveEditorThreeSensors();
  const arma::mat before = *editor.sphericalPositions();
  viewer.m_sensorPositions.reset();
  dialog.apploToSensorconfigButton->click();
  EXPECT_TRUE(arma::approx_equal(*editor.sphericalPositions(), before, "absdiff", 0.0));
  EXPECT_EQ(editor.ui.econfigTable->rowCount(), 3);
}

TEST(SensorEditorAngles, ReplaceKeepsOrSetsTheRadiusAndRefusesWrongShapes) {
  vornaTest::application();
  QVornaSensorConfigEditor editor;
  const arma::mat start = {{0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}};
  editor.setSphericalPositions(start, 5); // count differs from the rows: the whole matrix
  EXPECT_TRUE(arma::approx_equal(*editor.sphericalPositions(), start, "absdiff", 0.0));
  // Same count: theta and phi replaced, the radii kept.
  editor.setSphericalPositions(arma::mat{{1.0, 2.0}, {3.0, 4.0}}, 2);
  EXPECT_TRUE(arma::approx_equal(*editor.sphericalPositions(),
                                 arma::mat{{1.0, 2.0, 0.3}, {3.0, 4.0, 0.6}}, "absdiff", 0.0));
  // One column: theta only.
  editor.replaceSensorAngles(arma::mat(arma::colvec{7.0, 8.0}), 2);
  EXPECT_DOUBLE_EQ((*editor.sphericalPositions())(1, 0), 8.0);
  EXPECT_DOUBLE_EQ((*editor.sphericalPositions())(1, 1), 4.0);
  // Refused shapes leave the set as it was.
  const arma::mat kept = *editor.sphericalPositions();
  EXPECT_THROW(editor.replaceSensorAngles(arma::mat(2, 0), 2), std::logic_error);
  EXPECT_THROW(editor.replaceSensorAngles(arma::mat{{1.0, 2.0}}, 2), std::logic_error);
  EXPECT_TRUE(arma::approx_equal(*editor.sphericalPositions(), kept, "absdiff", 0.0));
  // Names and the radius go into the table as well.
  editor.OnSphericalCoordinates();
  editor.setSensorNames({"Fz", "Cz"});
  editor.setUniformRadius(0.0875f);
  EXPECT_EQ(editor.ui.econfigTable->item(1, 1)->text(), "Cz");
  EXPECT_EQ(editor.ui.econfigTable->item(0, 7)->text(), "0.0875");
  EXPECT_DOUBLE_EQ((*editor.sphericalPositions())(0, 2), double(0.0875f));
  EXPECT_TRUE(editor.actionSphericalCoordinates->isChecked());
}

// Snapshot folders, in a window whose settings record the test owns.
class SnapshotFolders : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->applicationSettings = &settings;
    dialog = window->configureStudyDialog;
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkdir(QStringLiteral("snaps"));
    snaps = QDir(root.path()).filePath(QStringLiteral("snaps"));
  }
  void TearDown() override {
    QVornaUi::setFileResponder({});
    if (window)
      window->applicationSettings = nullptr;
  }
  // Answers folder questions in turn ("" when they run out) and records them.
  void answer(QStringList answers) {
    QVornaUi::setFileResponder(
        [this, answers](const QString& caption, const QString& folder, const QString&) mutable {
          asked << caption + "|" + folder;
          return answers.isEmpty() ? QString() : answers.takeFirst();
        });
  }
  ApplicationSettings settings;
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaConfigureStudyDialog* dialog = nullptr;
  QTemporaryDir root;
  QString snaps;
  QStringList asked;
};

TEST_F(SnapshotFolders, AutomaticNamingAsksOnlyWhileTheFolderIsMissing) {
  struct Case {
    const char* name;
    QString folderShown;
    QStringList answers;
    int questions;
    bool stored;
  };
  const QString missing = QDir(root.path()).filePath(QStringLiteral("gone"));
  const Case cases[] = {
      {"existing folder", snaps, {}, 0, true},
      {"empty folder", QString(), {snaps}, 1, true},
      {"missing, then a missing answer, then one that exists", missing, {missing, snaps}, 2, true},
      {"missing and cancelled", missing, {}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    defPathSetting(2, QStringLiteral("/start/here/"));
    settings.snapshotFolder = QStringLiteral("before");
    asked.clear();
    answer(c.answers);
    dialog->automaticSnapShotNamingCheck->setChecked(false);
    dialog->snapShotFolderEdit->setText(c.folderShown);
    dialog->automaticSnapShotNamingCheck->setChecked(true);
    ASSERT_EQ(asked.size(), c.questions);
    for (const QString& question : asked)
      EXPECT_EQ(question, "Select your snapshot directory:|/start/here/");
    EXPECT_TRUE(dialog->automaticSnapShotNamingCheck->isChecked());
    if (c.stored) {
      EXPECT_EQ(dialog->snapShotFolderEdit->text(), snaps);
      EXPECT_EQ(settings.snapshotFolder, snaps);
      EXPECT_EQ(defPathSetting(1, QString()), root.path() + "/");
    } else {
      EXPECT_EQ(dialog->snapShotFolderEdit->text(), c.folderShown);
      EXPECT_EQ(settings.snapshotFolder, "before");
      EXPECT_EQ(defPathSetting(1, QString()), "/start/here/");
    }
  }
  // Switched off, it only takes the 3D view's automatic snapshots with it.
  dialog->automaticSnapShots3dView->setChecked(true);
  asked.clear();
  dialog->automaticSnapShotNamingCheck->setChecked(false);
  EXPECT_FALSE(dialog->automaticSnapShots3dView->isChecked());
  EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SnapshotFolders, BrowsingStartsAtTheRememberedFolderAndACancelKeepsIt) {
  // The browse button is offered with numbered names only.
  dialog->snapShotFolderEdit->setText(snaps);
  dialog->automaticSnapShotNamingCheck->setChecked(true);
  ASSERT_TRUE(dialog->snapShotFolderBrowseButton->isEnabled());
  settings.snapshotFolder = root.path();
  dialog->snapShotFolderEdit->setText(QStringLiteral("shown"));
  answer({});
  dialog->snapShotFolderBrowseButton->click();
  EXPECT_EQ(asked, QStringList{"Select snapshot directory:|" + root.path()});
  EXPECT_EQ(settings.snapshotFolder, root.path());
  EXPECT_EQ(dialog->snapShotFolderEdit->text(), "shown");
  asked.clear();
  answer({snaps});
  dialog->snapShotFolderBrowseButton->click();
  EXPECT_EQ(asked.size(), 1);
  EXPECT_EQ(settings.snapshotFolder, snaps);
  EXPECT_EQ(dialog->snapShotFolderEdit->text(), snaps);
}

// The window's eight actions reach their slots, each through exactly one connection; so do the
// dialog's own controls of these slots.
TEST(AverageLookWiring, EachRowConnectsItsSenderToItsSlotOnce) {
  const auto window = vornaTest::mainWindow();
  QVornaConfigureStudyDialog* d = window->configureStudyDialog;
  ASSERT_NE(d, nullptr);
  using D = QVornaConfigureStudyDialog;
  using W = QVornaMainWindow::QVornaMain;
  struct Row {
    const char* name;
    const QObject* sender;
    const char* signal;
    std::function<bool()> disconnect;
  };
  const auto triggered = [d](QAction* action, auto slot) {
    return [d, action, slot] { return QObject::disconnect(action, &QAction::triggered, d, slot); };
  };
  const auto clicked = [d](QAbstractButton* button, auto slot) {
    return [d, button, slot] {
      return QObject::disconnect(button, &QAbstractButton::clicked, d, slot);
    };
  };
  const Row rows[] = {
      {"actionFlipColorMap", window->actionFlipColorMap, SIGNAL(triggered(bool)),
       triggered(window->actionFlipColorMap, &D::OnVIEWAVERAGEFlipColorMap)},
      {"actionNColor", window->actionNColor, SIGNAL(triggered(bool)),
       triggered(window->actionNColor, &D::OnVIEWAVERAGENColor)},
      {"actionPColor", window->actionPColor, SIGNAL(triggered(bool)),
       triggered(window->actionPColor, &D::OnVIEWAVERAGEPColor)},
      {"actionTColor", window->actionTColor, SIGNAL(triggered(bool)),
       triggered(window->actionTColor, &D::OnVIEWAVERAGETColor)},
      {"actionFColor", window->actionFColor, SIGNAL(triggered(bool)),
       triggered(window->actionFColor, &D::OnVIEWAVERAGEFColor)},
      {"actionColorByAmp", window->actionColorByAmp, SIGNAL(triggered(bool)),
       triggered(window->actionColorByAmp, &D::OnVIEWAVERAGEColorByAmp)},
      {"actionApplyToSensorConfiguration", window->actionApplyToSensorConfiguration,
       SIGNAL(triggered(bool)),
       triggered(window->actionApplyToSensorConfiguration,
                 &D::OnVIEWAVERAGEApploToSensorconfigButton)},
      {"actionShowSensors", window->actionShowSensors, SIGNAL(toggled(bool)),
       [&window] {
         return QObject::disconnect(window->actionShowSensors, &QAction::toggled, window.get(),
                                    &W::OnShowSensors);
       }},
      {"apploToSensorconfigButton", d->apploToSensorconfigButton, SIGNAL(clicked(bool)),
       clicked(d->apploToSensorconfigButton, &D::OnVIEWAVERAGEApploToSensorconfigButton)},
      {"plotarraysStackButton", d->plotarraysStackButton, SIGNAL(clicked(bool)),
       clicked(d->plotarraysStackButton, &D::OnVIEWAVERAGEPlotarraysStackButton)},
      {"snapShotFolderBrowseButton", d->snapShotFolderBrowseButton, SIGNAL(clicked(bool)),
       clicked(d->snapShotFolderBrowseButton, &D::OnVIEWAVERAGESnapShotFolderBrowse)},
      {"automaticSnapShotNamingCheck", d->automaticSnapShotNamingCheck, SIGNAL(toggled(bool)),
       [d] {
         return QObject::disconnect(d->automaticSnapShotNamingCheck, &QAbstractButton::toggled, d,
                                    &D::OnVIEWAVERAGEAutomaticSnapShotNaming);
       }},
      {"lambdaSpin", d->lambdaSpin, SIGNAL(valueChanged(double)),
       [d] {
         return QObject::disconnect(d->lambdaSpin, &QDoubleSpinBox::valueChanged, d,
                                    &D::OnVIEWAVERAGELambdaSpin);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.sender, nullptr);
    const int before = vornaTest::receiverCount(row.sender, row.signal);
    EXPECT_TRUE(row.disconnect());
    EXPECT_EQ(before - vornaTest::receiverCount(row.sender, row.signal), 1);
  }
}

// In the program the window's viewer and sensor editor take part: the action of the window's
// form runs the transform on the window's editor.
TEST(AverageLookWiring, TheWindowsActionTakesTheViewersSensorsIntoItsEditor) {
  const auto window = vornaTest::mainWindow();
  QVornaConfigureStudyDialog* d = window->configureStudyDialog;
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->links.glViewer, nullptr);
  ASSERT_NE(d->links.sensorConfigEditor, nullptr);
  d->links.glViewer->m_sensorPositions = {{0.0, -1.0, 0.0}, {-1.0, 0.0, 0.0}};
  d->modelXStretchSpin->setValue(1.1);
  QString message;
  QVornaUi::setResponder(
      [&](QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons) {
        message = text;
        return QMessageBox::Ok;
      });
  window->actionApplyToSensorConfiguration->trigger();
  QVornaUi::setResponder({});
  EXPECT_DOUBLE_EQ(d->modelXStretchSpin->value(), 1.0);
  const arma::mat& spherical = *d->links.sensorConfigEditor->sphericalPositions();
  ASSERT_EQ(spherical.n_rows, 2u);
  EXPECT_NEAR(spherical(0, 1), 3 * kLookPi / 2, 1e-4);
  EXPECT_NEAR(spherical(1, 1), kLookPi, 1e-4);
  // Nothing is loaded: the editor's own message.
  EXPECT_TRUE(message.startsWith("No data are loaded to apply the sensor configuration"));
}

} // namespace
