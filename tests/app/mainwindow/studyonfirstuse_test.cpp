// The study configuration dialog is built when something first reaches it (at start, the 3D
// viewer's menus, which mirror its editors); what reached it through the window until then is
// handed to it when it is built: the window's actions run its slots once, the EEG view's panels
// read its values, the mapper's coefficient button shows its own action alone, and it shows the
// start's colour mode.
#include "vornamainwindowtest.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornamapper.h"
#include "shell/names.h"
#include "shell/pictograms.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewaxes.h"

#include <gtest/gtest.h>

#include <QtWidgets/QToolButton>

#include <memory>

namespace {

using QVornaDialogs::QVornaConfigureStudyDialog;
using QVornaMainWindow::QVornaMain;

class StudyOnFirstUse : public testing::Test {
protected:
  void SetUp() override { window = vornaTest::mainWindow(); }
  std::unique_ptr<QVornaMain> window;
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
  int told = 0;
  QVornaUi::setResponder(
      [&](QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons) {
        if (text.startsWith("Sensor configuration could not be applied"))
          ++told;
        return QMessageBox::Ok;
      });
  QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->links.glViewer, nullptr);
  dialog->links.glViewer->m_sensorPositions = {{0.0, -1.0, 0.0}, {-1.0, 0.0, 0.0}};
  dialog->modelXStretchSpin->setValue(1.1);
  window->actionApplyToSensorConfiguration->trigger();
  EXPECT_EQ(told, 1);
  window->actionApplyToSensorConfiguration->trigger();
  QVornaUi::setResponder({});
  EXPECT_EQ(told, 2);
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

} // namespace
