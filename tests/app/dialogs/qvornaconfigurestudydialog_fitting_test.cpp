// The average view's sensor fitting, head and sensor models, planar projection and amplitude
// buttons against the program's own main window and 3D viewer: one value from either spin box
// refits once, an equal value costs nothing, Apply follows only what the study stores, models
// load (or stay) as installed, and without a viewer only the page's editors follow.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "mainwindow/qvornamain.h"
#include "scratchresources.h"
#include "shell/applicationsettings.h"
#include "viewer3d/headmodel.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornawidgetaction.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMetaObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using QVorna3dHelpers::Float3;
using QVorna3dHelpers::GeneratedModel;

// 32 sensors spread over the upper head, one row each: theta, phi.
arma::mat fittingTestCap() {
  arma::mat angles(32, 2);
  for (int k = 0; k < 32; ++k) {
    angles(k, 0) = std::acos(1.0 - (k + 0.5) / 32.0 * 0.9);
    angles(k, 1) = std::fmod(k * 2.399963229728653, 6.283185307179586);
  }
  return angles;
}

float fittingTestLength(const Float3& v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

class StudyDialogFitting : public ::testing::Test {
protected:
  void SetUp() override {
    savedHead = QVorna3dHelpers::headModel();
    savedSensorModel = QVorna3dHelpers::sensorModelVertices();
    // The program starts on the installed head.
    QVorna3dHelpers::headModel() = QVorna3dHelpers::generateHeadModel(GeneratedModel::Head);
    window = vornaTest::mainWindow();
    dialog = window->configureStudyDialog;
    viewer = window->glViewer;
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(viewer, nullptr);
    viewer->m_popUpMenus = false;
    // The resource folders in a temporary folder: the models and the coefficient caches.
    ASSERT_TRUE(resources.isValid());
    const QDir root(resources.path());
    vornaTest::placeResourceFolders(resourceRecord, root);
    for (const QString& folder : {resourceRecord.legCoeffFolder, resourceRecord.invCoeffFolder,
                                  resourceRecord.vCoeffFolder, resourceRecord.coeff40Folder})
      ASSERT_TRUE(root.mkpath(folder));
    window->applicationSettings = &resourceRecord;
    settings = &resourceRecord;
    viewer->setSensorConfiguration(fittingTestCap(), 32, 2, QStringLiteral("fitcap32.vcfg"));
    ASSERT_TRUE(viewer->scalpMaps.m_sensorsValid);
    dialog->setApplyEnabled(false);
    viewer->operations.clear();
  }
  void TearDown() override {
    if (window)
      window->applicationSettings = nullptr;
    window.reset();
    QVorna3dHelpers::headModel() = savedHead;
    QVorna3dHelpers::sensorModelVertices() = savedSensorModel;
  }
  // Installs a generated model under fileName in the "Models" folder of the 2D-utility folder.
  QString install(GeneratedModel model, const char* fileName) {
    const QString folder = QDir(settings->resourcePath).filePath(QStringLiteral("Models"));
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QLatin1String(fileName));
    EXPECT_TRUE(QVorna3dHelpers::writeHeadModel(path, QVorna3dHelpers::generateHeadModel(model)));
    return path;
  }
  QString modelPath(const char* fileName) const {
    return QDir(QDir(settings->resourcePath).filePath(QStringLiteral("Models")))
        .filePath(QLatin1String(fileName));
  }
  int operationCount(const QString& operation) const {
    return int(viewer->operations.count(operation));
  }
  QDoubleSpinBox* menuSpin(int kind) const {
    QVornaWidgets::QVornaWidgetAction* row = viewer->m_widgetActions.value(kind);
    return row ? qobject_cast<QDoubleSpinBox*>(row->editor()) : nullptr;
  }

  QVorna3dHelpers::HeadModelTables savedHead;
  std::vector<Float3> savedSensorModel;
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = nullptr;
  QVornaDockWidgets::QVornaGLViewer* viewer = nullptr;
  QTemporaryDir resources;
  ApplicationSettings resourceRecord;
  const ApplicationSettings* settings = nullptr;
};

using FittingDialog = QVornaDialogs::QVornaConfigureStudyDialog;
struct FittingCase {
  void (FittingDialog::*slot)(double);
  int kind;
  const char* pageSpin;
  double value;
  double (*stored)(const QVorna3dHelpers::ScalpMapping&);
  bool enablesApply;
};
const FittingCase kFittingCases[] = {
    {&FittingDialog::OnVIEWAVERAGEYOffsetSpinValueChanged, 31, "modelYOffsetSpin", 0.012,
     [](const auto& m) { return double(m.m_modelYOffset); }, false},
    {&FittingDialog::OnVIEWAVERAGEZOffsetSpinValueChanged, 32, "modelZOffsetSpin", -0.034,
     [](const auto& m) { return double(m.m_modelZOffset); }, false},
    {&FittingDialog::OnVIEWAVERAGEXRotSpinValueChanged, 33, "modelXRotSpin", 17.0,
     [](const auto& m) { return m.m_modelXRot; }, false},
    {&FittingDialog::OnVIEWAVERAGEThetaScalingSpinValueChanged, 34, "modelThetaScalingSpin", 1.25,
     [](const auto& m) { return double(m.m_thetaScaling); }, true},
    {&FittingDialog::OnVIEWAVERAGEXStretchSpinValueChanged, 35, "modelXStretchSpin", 0.875,
     [](const auto& m) { return double(m.m_modelXStretch); }, true},
};

// A value typed into the viewer menu's spin box shows in the page's spin box, reaches the
// viewer at its precision and refits once (one coefficient deletion, one count); the sensors
// move with it. The same value again does nothing, and Apply follows only the scaling and the
// stretch.
TEST_F(StudyDialogFitting, AMenuEditorsValueMovesThePageSpinAndRefitsOnce) {
  for (const FittingCase& c : kFittingCases) {
    SCOPED_TRACE(c.pageSpin);
    QDoubleSpinBox* menu = menuSpin(c.kind);
    auto* page = dialog->menuEditor<QDoubleSpinBox>(c.pageSpin);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(page, nullptr);
    dialog->setApplyEnabled(false);
    viewer->operations.clear();
    const int changes = dialog->fittingChanges;
    const arma::mat placedBefore = viewer->scalpMaps.m_sensorPosDisplay;
    menu->setValue(c.value);
    EXPECT_DOUBLE_EQ(page->value(), c.value);
    EXPECT_DOUBLE_EQ(c.stored(viewer->scalpMaps), c.kind == 33 ? c.value : double(float(c.value)));
    EXPECT_EQ(dialog->fittingChanges, changes + 1);
    EXPECT_EQ(operationCount(QStringLiteral("deleteCoefficientFiles")), 1);
    EXPECT_FALSE(
        arma::approx_equal(viewer->scalpMaps.m_sensorPosDisplay, placedBefore, "absdiff", 1e-9));
    EXPECT_EQ(dialog->buttonApply->isEnabled(), c.enablesApply);
    // The same value by the slot (as a restored setting would bring it): nothing happens.
    dialog->setApplyEnabled(false);
    const int before = dialog->fittingChanges;
    (dialog->*c.slot)(c.value);
    menu->setValue(c.value);
    page->setValue(c.value);
    EXPECT_EQ(dialog->fittingChanges, before);
    EXPECT_EQ(operationCount(QStringLiteral("deleteCoefficientFiles")), 1);
    EXPECT_FALSE(dialog->buttonApply->isEnabled());
  }
}

// One step of the page's spin box: the menu shows it, the cached coefficient files go (the
// installed "Contents.m" stays) and the mesh files are written again for the new placement.
TEST_F(StudyDialogFitting, APageSpinStepDeletesTheCachesAndRefitsOnce) {
  ASSERT_TRUE(QDir().mkpath(settings->invCoeffFolder));
  QFile stale(QDir(settings->invCoeffFolder).filePath(QStringLiteral("Inv_fitcap32_32_9")));
  QFile kept(QDir(settings->invCoeffFolder).filePath(QStringLiteral("Contents.m")));
  for (QFile* file : {&stale, &kept}) {
    ASSERT_TRUE(file->open(QIODevice::WriteOnly));
    file->write("x");
    file->close();
  }
  const int changes = dialog->fittingChanges;
  dialog->modelYOffsetSpin->stepBy(1);
  EXPECT_DOUBLE_EQ(dialog->modelYOffsetSpin->value(), 0.001);
  EXPECT_DOUBLE_EQ(menuSpin(31)->value(), 0.001);
  EXPECT_FLOAT_EQ(viewer->scalpMaps.m_modelYOffset, 0.001f);
  EXPECT_EQ(dialog->fittingChanges, changes + 1);
  EXPECT_FALSE(stale.exists());
  EXPECT_TRUE(kept.exists());
  EXPECT_FALSE(dialog->buttonApply->isEnabled());
  // The dialog's own action (its coefficients button) deletes them too, and refits nothing.
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  viewer->operations.clear();
  dialog->actionDeleteCoefficients->trigger();
  EXPECT_FALSE(stale.exists());
  EXPECT_TRUE(kept.exists());
  EXPECT_EQ(operationCount(QStringLiteral("deleteCoefficientFiles")), 1);
  EXPECT_EQ(dialog->fittingChanges, changes + 1);
}

// Without a viewer (a dialog of no main window) the page's editors still follow and the scaling
// still enables Apply; every other slot of the page passes quietly.
TEST(StudyDialogFittingWithoutViewer, OnlyThePagesEditorsFollow) {
  vornaTest::application();
  QVornaDialogs::QVornaConfigureStudyDialog dialog(nullptr);
  dialog.setApplyEnabled(false);
  dialog.OnVIEWAVERAGEYOffsetSpinValueChanged(0.05);
  EXPECT_DOUBLE_EQ(dialog.modelYOffsetSpin->value(), 0.05);
  EXPECT_FALSE(dialog.buttonApply->isEnabled());
  dialog.OnVIEWAVERAGEThetaScalingSpinValueChanged(1.5);
  EXPECT_DOUBLE_EQ(dialog.modelThetaScalingSpin->value(), 1.5);
  EXPECT_TRUE(dialog.buttonApply->isEnabled());
  EXPECT_EQ(dialog.fittingChanges, 0);
  dialog.OnVIEWAVERAGEChangeHeadModel(3);
  EXPECT_EQ(dialog.renderModelCombo->currentIndex(), 3);
  dialog.OnVIEWAVERAGERenderModelCombo(2);
  dialog.OnVIEWAVERAGESensorRenderModelComboActivated(1);
  dialog.OnVIEWAVERAGESensorRenderModelCombo(1);
  dialog.sensorRenderModelCheck->setChecked(true);
  dialog.OnVIEWAVERAGEPlanarProjectionSpinValueChanged(100);
  dialog.OnVIEWAVERAGEDeleteCoefficients();
  for (const char* slot : {"OnVIEWAVERAGEPAmpValueButton0P1", "OnVIEWAVERAGEPAmpValueButtonM1P1",
                           "OnVIEWAVERAGEPAmpValueButtonM10"})
    EXPECT_TRUE(QMetaObject::invokeMethod(&dialog, slot)) << slot;
}

// The head-model combo loads its model from the "Models" folder: the viewer takes the mesh,
// recolours it, and the sensor markers stand on the new surface. A model that is not installed
// leaves the head as it is; an entry outside the table makes the viewer try the folder and say
// that it cannot read it.
TEST_F(StudyDialogFitting, TheHeadModelComboLoadsTheInstalledModel) {
  const QString brain = install(GeneratedModel::Brain, "QVornaBrain.qmd");
  const QVorna3dHelpers::HeadModelTables expected =
      QVorna3dHelpers::generateHeadModel(GeneratedModel::Brain);
  viewer->m_headColorsDirty = false;
  dialog->renderModelCombo->activated(1);
  EXPECT_TRUE(viewer->operations.contains(QStringLiteral("loadHeadModel ") + brain));
  EXPECT_EQ(QVorna3dHelpers::headModel().HeadVertices, expected.HeadVertices);
  EXPECT_EQ(viewer->m_meshVertices, expected.HeadVertices);
  EXPECT_TRUE(viewer->m_headColorsDirty);
  // Each marker stands at the radius of its vertex on the brain, not on the head before.
  int placed = 0;
  for (const auto& record : viewer->scalpMaps.m_sensorVertexList)
    if (record.vertex >= 0) {
      EXPECT_FLOAT_EQ(record.radius,
                      fittingTestLength(expected.HeadVertices[size_t(record.vertex)]));
      ++placed;
    }
  EXPECT_EQ(placed, 32);

  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  viewer->operations.clear();
  dialog->OnVIEWAVERAGEChangeHeadModel(3);
  EXPECT_EQ(dialog->renderModelCombo->currentIndex(), 3);
  EXPECT_TRUE(viewer->operations.filter(QStringLiteral("loadHeadModel")).isEmpty());
  EXPECT_EQ(QVorna3dHelpers::headModel().HeadVertices, expected.HeadVertices);
  EXPECT_TRUE(boxes.texts.isEmpty());

  dialog->OnVIEWAVERAGERenderModelCombo(6);
  const QString folder = QDir(settings->resourcePath).filePath(QStringLiteral("Models"));
  EXPECT_TRUE(viewer->operations.contains(QStringLiteral("loadHeadModel ") + folder));
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.first().contains(folder));
  EXPECT_EQ(QVorna3dHelpers::headModel().HeadVertices, expected.HeadVertices);
}

// Choosing a sensor model first resets the coefficients on the current geometry, then reads only
// that model's vertices into the sensor model's table (the head stays) and resets once more. A
// model that is not installed keeps the table; the check box loads the chosen model when it is
// checked and does nothing when it is unchecked.
TEST_F(StudyDialogFitting, TheSensorModelSlotsReadOnlyTheSensorModel) {
  const QString smooth = install(GeneratedModel::BrainSmooth, "QVornaBrainSmooth.qmd");
  const std::vector<Float3> headBefore = QVorna3dHelpers::headModel().HeadVertices;
  const std::vector<Float3> expected =
      QVorna3dHelpers::generateHeadModel(GeneratedModel::BrainSmooth).HeadVertices;
  ASSERT_NE(expected, headBefore);
  dialog->sensorRenderModelCombo->setCurrentIndex(2);
  dialog->sensorRenderModelCombo->activated(2);
  const QString read = QStringLiteral("readHeadModelVertices ") + smooth;
  const QString reset = QStringLiteral("deleteCoefficientFiles");
  const QStringList steps = viewer->operations.filter(QRegularExpression("^(readHead|delete)"));
  EXPECT_EQ(steps, (QStringList{reset, read, reset}));
  EXPECT_EQ(QVorna3dHelpers::sensorModelVertices(), expected);
  EXPECT_EQ(QVorna3dHelpers::headModel().HeadVertices, headBefore);
  EXPECT_TRUE(viewer->m_headColorsDirty);

  // Not installed: the table stays, no box.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QVorna3dHelpers::sensorModelVertices() = headBefore;
  viewer->operations.clear();
  dialog->OnVIEWAVERAGESensorRenderModelCombo(0);
  EXPECT_TRUE(viewer->operations.filter(QStringLiteral("readHeadModelVertices")).isEmpty());
  EXPECT_EQ(QVorna3dHelpers::sensorModelVertices(), headBefore);
  EXPECT_TRUE(boxes.texts.isEmpty());
  // Outside the three sensor models: the viewer tries the folder and says so.
  dialog->OnVIEWAVERAGESensorRenderModelCombo(3);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.first().startsWith(QStringLiteral("Failed to read the file:")));
  EXPECT_EQ(QVorna3dHelpers::sensorModelVertices(), headBefore);

  viewer->operations.clear();
  dialog->sensorRenderModelCheck->setChecked(true);
  EXPECT_EQ(viewer->operations.filter(QRegularExpression("^(readHead|delete)")),
            (QStringList{read, reset, reset}));
  EXPECT_EQ(QVorna3dHelpers::sensorModelVertices(), expected);
  viewer->operations.clear();
  dialog->sensorRenderModelCheck->setChecked(false);
  EXPECT_TRUE(viewer->operations.isEmpty());
}

// The planar projection takes value / 100 of the way to the flat map: at 100 the drawn head lies
// flat and every sensor marker faces straight up from it (found on the flat tables, not on the
// head before); at 0 the model's own tables come back.
TEST_F(StudyDialogFitting, ThePlanarProjectionFlattensTheHeadAndItsMarkers) {
  dialog->OnVIEWAVERAGEPlanarProjectionSpinValueChanged(50);
  EXPECT_FLOAT_EQ(viewer->m_planarProjection, 0.5f);
  dialog->OnVIEWAVERAGEPlanarProjectionSpinValueChanged(100);
  EXPECT_FLOAT_EQ(viewer->m_planarProjection, 1.0f);
  for (const Float3& v : viewer->m_meshVertices)
    ASSERT_FLOAT_EQ(v[2], 0.0f);
  ASSERT_EQ(viewer->scalpMaps.m_sensorVertexList.size(), 32u);
  for (const auto& record : viewer->scalpMaps.m_sensorVertexList) {
    ASSERT_GE(record.vertex, 0);
    EXPECT_FLOAT_EQ(record.elevation, 90.0f);
  }
  EXPECT_TRUE(viewer->m_headColorsDirty);
  dialog->OnVIEWAVERAGEPlanarProjectionSpinValueChanged(0);
  EXPECT_EQ(viewer->m_planarProjection, 0.0f);
  EXPECT_EQ(viewer->m_meshVertices, QVorna3dHelpers::headModel().HeadVertices);
  EXPECT_EQ(viewer->m_meshNormals, QVorna3dHelpers::headModel().HeadNormals);
}

// The amplitude buttons (reached by name only) bring the legend and the head colours up to date
// and change no setting.
TEST_F(StudyDialogFitting, TheAmplitudeButtonsRefreshTheLegendOnly) {
  const int mode = dialog->currentColorMode;
  const double step = dialog->colorbyampEdit->value();
  for (const char* slot : {"OnVIEWAVERAGEPAmpValueButton0P1", "OnVIEWAVERAGEPAmpValueButtonM1P1",
                           "OnVIEWAVERAGEPAmpValueButtonM10"}) {
    viewer->operations.clear();
    viewer->m_headColorsDirty = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, slot)) << slot;
    EXPECT_EQ(viewer->operations, QStringList{QStringLiteral("updateLegend")}) << slot;
    EXPECT_TRUE(viewer->m_headColorsDirty) << slot;
    EXPECT_EQ(dialog->currentColorMode, mode) << slot;
    EXPECT_DOUBLE_EQ(dialog->colorbyampEdit->value(), step) << slot;
  }
}

} // namespace
