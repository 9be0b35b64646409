// The study configuration dialog is built when something first reaches it, not at start; the 3D
// viewer's menus, whose rows mirror its editors, are built with it (on their first show, which
// builds it, or when anything else does). What reached it through the window until then is
// handed to it when it is built: the window's actions run its slots once, the EEG view's panels
// read its values, the mapper's coefficient button shows its own action alone, and it shows the
// start's colour mode.
#include "vornamainwindowtest.h"

#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornamapper.h"
#include "docks/qvornanavigator.h"
#include "shell/names.h"
#include "shell/pictograms.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewaxes.h"
#include "widgets/qvornawidgetaction.h"

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

#include <functional>
#include <memory>

namespace {

using QVornaDialogs::QVornaConfigureStudyDialog;
using QVornaMainWindow::QVornaMain;

class StudyOnFirstUse : public testing::Test {
protected:
  void SetUp() override { window = vornaTest::mainWindow(); }
  std::unique_ptr<QVornaMain> window;
  // The times the transform to the sensor configuration said nothing was loaded.
  static int refusals(const vornaTest::BoxAnswers& boxes) {
    int n = 0;
    for (const QString& text : boxes.texts)
      n += text.startsWith("No data are loaded to apply the sensor configuration") ? 1 : 0;
    return n;
  }
};

// The EEG view's panels, set up before the dialog was built, read the dialog's own axes values,
// as do the panels set up afterwards.
TEST_F(StudyOnFirstUse, TheViewsPanelsReadTheDialogsAxesValues) {
  QVornaMainWindow::QVornaEEGViewAxes* panel = window->eegView->globalPowerAxes.get();
  ASSERT_NE(panel, nullptr);
  QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(panel->xTickLocation, &dialog->xTickLocation);
  EXPECT_EQ(panel->yTickLocation, &dialog->yTickLocation);
  EXPECT_EQ(panel->xArrowType, &dialog->xAxisArrowType);
  EXPECT_EQ(panel->yArrowType, &dialog->yAxisArrowType);
  window->eegView->bindAxesToNavigator();
  EXPECT_EQ(window->eegView->globalPowerAxes->xTickLocation, &dialog->xTickLocation);
}

// Switching the mapper mode and the baseline, as opening a recording does, builds neither
// dialog; each, built later, shows what the switches set (the study dialog) or the study holds
// (the calculate dialog's baseline).
TEST_F(StudyOnFirstUse, ModeAndBaselineSwitchesLeaveBothDialogsUnbuiltUntilReached) {
  QVornaDockWidgets::QVornaNavigator& nav = *window->navigator;
  nav.setMapperMode(true);
  nav.calcBaselineCheck->setChecked(true);
  nav.applyBaseline(Qt::Checked);
  EXPECT_EQ(window->configureStudyDialog.ifBuilt(), nullptr);
  EXPECT_EQ(window->calculateDialog.ifBuilt(), nullptr);

  QVornaConfigureStudyDialog* study = window->configureStudyDialog;
  ASSERT_NE(study, nullptr);
  const auto enabled = [study](const char* name) {
    auto* w = study->findChild<QWidget*>(QLatin1String(name));
    return w && w->isEnabled();
  };
  EXPECT_FALSE(enabled("modelYOffsetSpin"));
  EXPECT_FALSE(enabled("apploToSensorconfigButton"));
  EXPECT_TRUE(enabled("cutrealbotSpin"));
  nav.setMapperMode(false);
  EXPECT_TRUE(enabled("modelYOffsetSpin"));
  EXPECT_TRUE(enabled("apploToSensorconfigButton"));

  QVornaDialogs::QVornaCalculateDialog* calculate = window->calculateDialog;
  ASSERT_NE(calculate, nullptr);
  // The parameter line names the baseline of the page, the study's (unticked): the navigator's
  // switch is the view's baseline only.
  EXPECT_FALSE(calculate->baselineGroup->isChecked());
  EXPECT_FALSE(calculate->calculationLabel->text().contains(QStringLiteral(" baseline")))
      << calculate->calculationLabel->text().toStdString();
}

// Each colour-mode action sets the dialog's mode, through one connection of the program's own
// whatever reached it before; the dialog took the start's N colour mode.
TEST_F(StudyOnFirstUse, EachColourModeActionSetsTheDialogsMode) {
  QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->averageNColor);
  EXPECT_EQ(dialog->currentColorMode, QVorna::NColor);
  EXPECT_TRUE(dialog->ncolorEdit->isEnabled());
  struct Case {
    const char* name;
    QAction* action;
    int mode;
  };
  const Case cases[] = {
      {"by amplitude", window->actionColorByAmp, QVorna::ColorByAmp},
      {"p", window->actionPColor, QVorna::PColor},
      {"t", window->actionTColor, QVorna::TColor},
      {"F", window->actionFColor, QVorna::FColor},
      {"N colour", window->actionNColor, QVorna::NColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.action->trigger();
    EXPECT_EQ(dialog->currentColorMode, c.mode);
    EXPECT_EQ(dialog->ncolorEdit->isEnabled(), c.mode == QVorna::NColor);
  }
}

// The transform to the sensor configuration says once per trigger that nothing is loaded: no
// route through the window is left beside the dialog's own connection.
TEST_F(StudyOnFirstUse, AWindowActionRunsItsSlotOncePerTrigger) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->links.glViewer, nullptr);
  dialog->links.glViewer->m_sensorPositions = {{0.0, -1.0, 0.0}, {-1.0, 0.0, 0.0}};
  dialog->modelXStretchSpin->setValue(1.1);
  window->actionApplyToSensorConfiguration->trigger();
  EXPECT_EQ(refusals(boxes), 1);
  window->actionApplyToSensorConfiguration->trigger();
  EXPECT_EQ(refusals(boxes), 2);
}

// The mapper's button shows the dialog's action alone, with its picture and name; the stand-in it
// showed before the dialog existed is gone.
TEST_F(StudyOnFirstUse, TheMappersCoefficientButtonShowsTheDialogsActionAlone) {
  QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  ASSERT_NE(dialog, nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QToolButton* recalc = window->pMap->ui.leadFieldRecalcButton;
  EXPECT_EQ(recalc->defaultAction(), dialog->actionDeleteCoefficients);
  EXPECT_EQ(recalc->actions().size(), 1);
  EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("deleteCoefficientsStandIn")), nullptr);
  const QImage crossedOut =
      QVornaIcons::icon(QStringLiteral("DeleteCoefficients_32.png")).pixmap(32).toImage();
  ASSERT_FALSE(crossedOut.isNull());
  EXPECT_EQ(recalc->icon().pixmap(32).toImage(), crossedOut);
  int triggered = 0;
  QObject::connect(dialog->actionDeleteCoefficients, &QAction::triggered,
                   [&triggered] { ++triggered; });
  recalc->click();
  EXPECT_EQ(triggered, 1);
}

// Whatever first needs the viewer's menus or the dialog builds both, the dialog once: the rows
// then mirror the dialog's editors (range, value, check), every one of them found.
TEST(StudyOnFirstUseMenus, WhateverComesFirstBuildsTheDialogAndTheMenusWithIt) {
  struct Case {
    const char* name;
    std::function<void(QVornaMain&)> firstNeed;
  };
  const Case cases[] = {
      {"the menus' first show",
       [](QVornaMain& w) {
         w.glViewer->m_popUpMenus = false;
         QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(110, 110),
                           Qt::RightButton, Qt::RightButton, Qt::NoModifier);
         QCoreApplication::sendEvent(w.glViewer, &press);
       }},
      {"the menus made ready", [](QVornaMain& w) { w.glViewer->prepareContextMenus(); }},
      {"the dialog reached", [](QVornaMain& w) { w.configureStudyDialog.get(); }},
      {"a window action routed to it", [](QVornaMain& w) { w.actionTColor->trigger(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = vornaTest::mainWindow();
    QVornaDockWidgets::QVornaGLViewer* viewer = window->glViewer;
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(window->configureStudyDialog.ifBuilt(), nullptr);
    EXPECT_EQ(viewer->m_contextMenu, nullptr);
    EXPECT_TRUE(viewer->contextMenus.isEmpty());
    EXPECT_TRUE(viewer->m_widgetActions.isEmpty());
    c.firstNeed(*window);
    QVornaConfigureStudyDialog* dialog = window->configureStudyDialog.ifBuilt();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(viewer->m_contextMenu, nullptr);
    EXPECT_EQ(viewer->contextMenus.size(), 13);
    EXPECT_EQ(viewer->m_widgetActions.size(), 50);
    for (auto it = viewer->m_widgetActions.cbegin(); it != viewer->m_widgetActions.cend(); ++it) {
      const int kind = it.key();
      QWidget* editor = it.value()->editor();
      // The section captions have no editor.
      if (kind == 44 || kind == 45) {
        EXPECT_EQ(editor, nullptr) << kind;
        continue;
      }
      ASSERT_NE(editor, nullptr) << kind;
      const char* mirrored = QVornaWidgets::QVornaWidgetAction::kindInfo(kind)->dialogEditor;
      QObject* source = *mirrored ? dialog->findChild<QObject*>(QLatin1String(mirrored)) : nullptr;
      if (auto* real = qobject_cast<QDoubleSpinBox*>(source)) {
        auto* spin = qobject_cast<QDoubleSpinBox*>(editor);
        ASSERT_NE(spin, nullptr) << kind;
        EXPECT_EQ(spin->value(), real->value()) << kind;
        EXPECT_EQ(spin->minimum(), real->minimum()) << kind;
        EXPECT_EQ(spin->maximum(), real->maximum()) << kind;
      } else if (auto* whole = qobject_cast<QSpinBox*>(source)) {
        auto* spin = qobject_cast<QSpinBox*>(editor);
        ASSERT_NE(spin, nullptr) << kind;
        EXPECT_EQ(spin->value(), whole->value()) << kind;
        EXPECT_EQ(spin->maximum(), whole->maximum()) << kind;
      } else if (auto* button = qobject_cast<QAbstractButton*>(source)) {
        auto* check = qobject_cast<QAbstractButton*>(editor);
        ASSERT_NE(check, nullptr) << kind;
        EXPECT_EQ(check->isChecked(), button->isChecked()) << kind;
      }
    }
    // Built once: reaching either again builds nothing more.
    viewer->prepareContextMenus();
    EXPECT_EQ(window->configureStudyDialog.get(), dialog);
    EXPECT_EQ(viewer->contextMenus.size(), 13);
    EXPECT_EQ(viewer->m_widgetActions.size(), 50);
  }
}

// The menus built after the start keep what happened before: the window's checks set at start
// stay where the user changed them, and the camera editors show the tool bar's spins.
TEST(StudyOnFirstUseMenus, MenusBuiltLateShowTheWindowsStateNotTheStartsDefaults) {
  auto window = vornaTest::mainWindow();
  QVornaDockWidgets::QVornaGLViewer* viewer = window->glViewer;
  ASSERT_NE(viewer, nullptr);
  for (QAction* action : {window->actionAreasWithContour, window->actionHeadModelStandard,
                          window->actionNColor, window->actionColormapJet})
    EXPECT_TRUE(action->isChecked()) << action->objectName().toStdString();
  window->actionWireframe->setChecked(true);
  window->actionHeadModelBrain->setChecked(true);
  window->actionColormapHot->setChecked(true);
  window->cameraThetaSpin->setValue(35);
  window->cameraPhiSpin->setValue(-60);
  window->cameraZoomSpin->setValue(8);
  viewer->prepareContextMenus();
  ASSERT_NE(viewer->m_contextMenu, nullptr);
  EXPECT_TRUE(window->actionWireframe->isChecked());
  EXPECT_TRUE(window->actionHeadModelBrain->isChecked());
  EXPECT_TRUE(window->actionColormapHot->isChecked());
  EXPECT_FALSE(window->actionColormapJet->isChecked());
  const auto camera = [viewer](int kind) {
    QVornaWidgets::QVornaWidgetAction* action = viewer->m_widgetActions.value(kind);
    auto* spin = action ? qobject_cast<QDoubleSpinBox*>(action->editor()) : nullptr;
    return spin ? spin->value() : -1000.0;
  };
  EXPECT_DOUBLE_EQ(camera(0), 35.0);
  EXPECT_DOUBLE_EQ(camera(1), -60.0);
  EXPECT_DOUBLE_EQ(camera(2), 8.0);
  // And they follow the spins from now on.
  window->cameraPhiSpin->setValue(45);
  EXPECT_DOUBLE_EQ(camera(1), 45.0);
}

// Before the dialog exists the window's actions reach it through the window: the first one builds
// it, and each runs its slot once per trigger, before and after, through one connection.
TEST_F(StudyOnFirstUse, AWindowActionBuildsItAndRunsItsSlotOnceBeforeAndAfter) {
  ASSERT_EQ(window->configureStudyDialog.ifBuilt(), nullptr);
  EXPECT_EQ(vornaTest::programTriggeredConnections(window->actionPColor), 1);
  EXPECT_EQ(vornaTest::programTriggeredConnections(window->actionApplyToSensorConfiguration), 1);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->glViewer->m_sensorPositions = {{0.0, -1.0, 0.0}, {-1.0, 0.0, 0.0}};
  window->actionApplyToSensorConfiguration->trigger();
  QVornaConfigureStudyDialog* dialog = window->configureStudyDialog.ifBuilt();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(refusals(boxes), 1);
  EXPECT_EQ(dialog->modelXStretchSpin->value(), 1.0);
  dialog->modelXStretchSpin->setValue(1.1);
  window->actionApplyToSensorConfiguration->trigger();
  EXPECT_EQ(refusals(boxes), 2);
  EXPECT_EQ(dialog->modelXStretchSpin->value(), 1.0);
  EXPECT_EQ(vornaTest::programTriggeredConnections(window->actionApplyToSensorConfiguration), 1);
  window->actionPColor->trigger();
  EXPECT_EQ(dialog->currentColorMode, QVorna::PColor);
  EXPECT_EQ(vornaTest::programTriggeredConnections(window->actionPColor), 1);
  EXPECT_EQ(window->configureStudyDialog.ifBuilt(), dialog);
}

// Before the dialog exists the mapper's coefficient button builds it and runs its action once.
TEST_F(StudyOnFirstUse, TheMappersCoefficientButtonBuildsItAndRunsItsActionOnce) {
  ASSERT_EQ(window->configureStudyDialog.ifBuilt(), nullptr);
  QToolButton* recalc = window->pMap->ui.leadFieldRecalcButton;
  ASSERT_NE(recalc, nullptr);
  EXPECT_EQ(recalc->text(), QStringLiteral("Delete the cached coefficient files"));
  int triggered = 0;
  window->configureStudyDialog.whenBuilt([&triggered](QVornaConfigureStudyDialog* built) {
    QObject::connect(built->actionDeleteCoefficients, &QAction::triggered,
                     [&triggered] { ++triggered; });
  });
  recalc->click();
  QVornaConfigureStudyDialog* dialog = window->configureStudyDialog.ifBuilt();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(triggered, 1);
  EXPECT_EQ(recalc->defaultAction(), dialog->actionDeleteCoefficients);
  recalc->click();
  EXPECT_EQ(triggered, 2);
}

} // namespace
