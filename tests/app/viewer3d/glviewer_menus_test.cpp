// The 3D viewer's right-click menu on the program's main window: its entries and order, the
// actions it checks, enabling by colour mode and mapper state, and the editors' slots.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "mainwindow/qvornamain.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornawidgetaction.h"

#include <QtCore/QDir>
#include <QtGui/QActionGroup>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace {

using QVornaDockWidgets::QVornaGLViewer;

QStringList texts(const QMenu* menu) {
  QStringList out;
  for (const QAction* action : menu->actions())
    if (!action->isSeparator())
      out << action->text();
  return out;
}

class ViewerMenus : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    viewer = window->glViewer;
    ASSERT_NE(viewer, nullptr);
    viewer->m_popUpMenus = false;
    // The menus are made on their first show.
    viewer->prepareContextMenus();
  }
  QVornaWidgets::QVornaWidgetAction* row(int kind) { return viewer->m_widgetActions.value(kind); }
  template <class T> T* editor(int kind) {
    auto* action = row(kind);
    return action ? qobject_cast<T*>(action->editor()) : nullptr;
  }
  void rightClick() {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(110, 110), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewer, &press);
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaGLViewer* viewer = nullptr;
};

TEST_F(ViewerMenus, EntriesChecksAndOrder) {
  ASSERT_NE(viewer->m_contextMenu, nullptr);
  EXPECT_EQ(viewer->contextMenus.size(), 13);
  for (QAction* action : {window->actionAreasWithContour, window->actionHeadModelStandard,
                          window->actionNColor, window->actionColormapJet})
    EXPECT_TRUE(action->isChecked()) << action->objectName().toStdString();
  const QMenu* view = viewer->m_subMenus.value(QStringLiteral("View"));
  ASSERT_NE(view, nullptr);
  const QList<QAction*> order = view->actions();
  const QList<QAction*> expected = {window->actionFrontView, window->actionLeftView,
                                    window->actionRightView, window->actionBackView,
                                    window->actionTopView,   window->actionBottomView,
                                    window->actionPlanarView};
  EXPECT_EQ(order, expected);
  QStringList root = texts(viewer->m_contextMenu);
  EXPECT_EQ(root.mid(2), (QStringList{"Display", "View", "Camera", "Render type", "Render model",
                                      "Color map", "Color mode", "Sensors", "Cover", "Positioning",
                                      "Lights", "Plot arrays"}));
  EXPECT_EQ(texts(viewer->m_subMenus.value(QStringLiteral("Camera"))),
            (QStringList{"Theta ", "Phi   ", "Zoom  "}));
  // Every widget row found its dialog editor (the section labels have none).
  for (auto it = viewer->m_widgetActions.cbegin(); it != viewer->m_widgetActions.cend(); ++it)
    if (it.key() != 44 && it.key() != 45) {
      EXPECT_NE(it.value()->editor(), nullptr) << it.key();
    }
  // Building twice would duplicate every entry: a second call changes nothing.
  viewer->createContextMenus();
  EXPECT_EQ(viewer->contextMenus.size(), 13);
}

TEST_F(ViewerMenus, OpeningEnablesTheEditorsOfTheCheckedColourMode) {
  struct Case {
    QAction* mode;
    QList<int> enabled;
  };
  const QList<Case> cases = {{window->actionPColor, {7, 8, 9, 10}},
                             {window->actionTColor, {11, 12, 13, 14}},
                             {window->actionFColor, {15, 16}},
                             {window->actionColorByAmp, {4}},
                             {window->actionNColor, {3}}};
  for (const Case& c : cases) {
    c.mode->setChecked(true);
    rightClick();
    for (int kind : {3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
      EXPECT_EQ(row(kind)->widgetEnabled(), c.enabled.contains(kind))
          << c.mode->objectName().toStdString() << " kind " << kind;
  }
  // None checked: the editors stay as they were.
  row(7)->setWidgetEnabled(true);
  window->mapColorModeGroup->setExclusive(false);
  for (QAction* action : window->mapColorModeGroup->actions())
    action->setChecked(false);
  rightClick();
  EXPECT_TRUE(row(3)->widgetEnabled());
  EXPECT_TRUE(row(7)->widgetEnabled());
}

TEST_F(ViewerMenus, TheMapperDisablesPositioning) {
  QMenu* positioning = viewer->m_subMenus.value(QStringLiteral("Positioning"));
  ASSERT_NE(positioning, nullptr);
  window->actionActivateMapper->setChecked(true);
  rightClick();
  EXPECT_FALSE(positioning->isEnabled());
  window->actionDeactivateMapper->setChecked(true);
  rightClick();
  EXPECT_TRUE(positioning->isEnabled());
}

TEST_F(ViewerMenus, EditorsReachTheViewerAndTheToolBar) {
  auto* specular = editor<QDoubleSpinBox>(38);
  ASSERT_NE(specular, nullptr);
  specular->setValue(0.4);
  EXPECT_FLOAT_EQ(viewer->m_specularLight, 0.4f);
  auto* zoom = editor<QDoubleSpinBox>(2);
  ASSERT_NE(zoom, nullptr);
  zoom->setValue(7.5);
  EXPECT_DOUBLE_EQ(window->cameraZoomSpin->value(), 7.5);
  // And the tool bar's spins show in the menu.
  window->cameraPhiSpin->setValue(-45);
  EXPECT_DOUBLE_EQ(editor<QDoubleSpinBox>(1)->value(), -45.0);
  // Theta: the menu's range is the tool bar's, so both show what the view uses.
  auto* theta = editor<QDoubleSpinBox>(0);
  theta->setValue(-30);
  EXPECT_DOUBLE_EQ(theta->value(), 0.0);
  EXPECT_DOUBLE_EQ(window->cameraThetaSpin->value(), 0.0);
  // Sensor settings land in the viewer and in the dialog's editor.
  editor<QDoubleSpinBox>(27)->setValue(0.1);
  EXPECT_FLOAT_EQ(viewer->m_sensorLift, 0.1f);
  EXPECT_DOUBLE_EQ(
      window->configureStudyDialog->menuEditor<QDoubleSpinBox>("sensorHeadDistanceSpin")->value(),
      0.1);
  editor<QDoubleSpinBox>(26)->setValue(1.5);
  EXPECT_FLOAT_EQ(viewer->m_sensorMarkerScale, 1.5f);
  window->configureStudyDialog->OnVIEWAVERAGESensorType(2);
  EXPECT_EQ(viewer->m_sensorType, 2);
  EXPECT_EQ(editor<QComboBox>(25)->currentIndex(), 2);
}

// The Cover menu's "cover color:" button runs the dialog's colour choice: the viewer takes the
// colour (the head's own and the statistics legends' neutral one), both swatches show it and
// the colours and the legend follow. A cancelled choice changes nothing.
TEST_F(ViewerMenus, TheCoverColourButtonReachesTheViewer) {
  QColor offered, answer(10, 120, 30);
  const QVornaUi::ColorResponder previous =
      QVornaUi::setColorResponder([&](const QColor& initial, const QString&) {
        offered = initial;
        return answer;
      });
  auto* button = editor<QToolButton>(19);
  ASSERT_NE(button, nullptr);
  const auto swatch = [](const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
  };
  viewer->m_headColorsDirty = false;
  viewer->operations.clear();
  button->click();
  EXPECT_EQ(offered, QColor(Qt::white));
  EXPECT_EQ(viewer->m_coverColor, answer);
  EXPECT_TRUE(viewer->m_headColorsDirty);
  EXPECT_TRUE(viewer->operations.contains(QStringLiteral("updateLegend")));
  auto* field = window->configureStudyDialog->findChild<QToolButton*>("coverColorField");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(swatch(field->icon()), answer);
  rightClick();
  EXPECT_EQ(swatch(button->icon()), answer);
  // The P legend's middle block is the cover colour.
  viewer->CorticalMapList = {arma::mat(16002, 1, arma::fill::zeros)};
  window->configureStudyDialog->OnVIEWAVERAGEPColor();
  viewer->m_legendEnabled = true;
  viewer->updateLegend();
  int neutral = 0;
  for (const auto& patch : viewer->m_legendPatches)
    neutral += patch.second == answer ? 1 : 0;
  EXPECT_GT(neutral, 0);

  answer = QColor();
  viewer->m_headColorsDirty = false;
  button->click();
  EXPECT_EQ(offered, QColor(10, 120, 30));
  EXPECT_EQ(viewer->m_coverColor, QColor(10, 120, 30));
  EXPECT_FALSE(viewer->m_headColorsDirty);
  QVornaUi::setColorResponder(previous);
}

// The wheel zooms through the tool bar's spin, and the Camera menu's "Zoom  " editor shows it,
// also where the spin stops at its maximum.
TEST_F(ViewerMenus, TheWheelKeepsTheZoomEditorInStep) {
  auto* zoom = editor<QDoubleSpinBox>(2);
  ASSERT_NE(zoom, nullptr);
  const auto wheel = [this](int delta) {
    QWheelEvent event(QPointF(10, 10), QPointF(110, 110), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewer, &event);
  };
  struct Case {
    double start;
    int delta;
    double expected;
  };
  for (const Case& c :
       {Case{10.0, 120, 10.0 / 1.1}, Case{10.0, -240, 12.1}, Case{19.0, -120, 20.0}}) {
    window->cameraZoomSpin->setValue(c.start);
    wheel(c.delta);
    EXPECT_NEAR(window->cameraZoomSpin->value(), c.expected, 0.006) << c.start << " " << c.delta;
    EXPECT_DOUBLE_EQ(zoom->value(), window->cameraZoomSpin->value()) << c.start << " " << c.delta;
  }
}

// The F limits are stored and redrawn like the T limits.
TEST_F(ViewerMenus, FLimitEditsAreStoredAndRedrawn) {
  QVornaDialogs::QVornaConfigureStudyDialog& dialog = *window->configureStudyDialog;
  for (int kind : {15, 16, 11}) {
    viewer->m_headColorsDirty = false;
    viewer->operations.clear();
    auto* spin = editor<QDoubleSpinBox>(kind);
    ASSERT_NE(spin, nullptr) << kind;
    spin->setValue(3.5);
    EXPECT_TRUE(viewer->m_headColorsDirty) << kind;
    EXPECT_TRUE(viewer->operations.contains(QStringLiteral("updateLegend"))) << kind;
  }
  EXPECT_DOUBLE_EQ(dialog.menuEditor<QDoubleSpinBox>("upperFSpin")->value(), 3.5);
  EXPECT_DOUBLE_EQ(dialog.menuEditor<QDoubleSpinBox>("lowerFSpin")->value(), 3.5);
  // And from the dialog's side the menu editor follows.
  dialog.OnVIEWAVERAGEUpperFSpin(12.0);
  EXPECT_DOUBLE_EQ(editor<QDoubleSpinBox>(15)->value(), 12.0);
}

TEST_F(ViewerMenus, PlotArrayChecksEnableTheirEditors) {
  EXPECT_FALSE(row(42)->widgetEnabled());
  editor<QCheckBox>(41)->setChecked(true);
  EXPECT_TRUE(row(42)->widgetEnabled());
  EXPECT_TRUE(row(43)->widgetEnabled());
  editor<QCheckBox>(50)->setChecked(true);
  EXPECT_TRUE(row(51)->widgetEnabled());
  editor<QRadioButton>(47)->setChecked(true);
  EXPECT_FALSE(editor<QRadioButton>(46)->isChecked());
}

} // namespace

namespace {

// The menu as a user sees it: the root menu and the Sensors and Color mode submenus.
TEST_F(ViewerMenus, ScreenshotOfTheContextMenu) {
  const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
  QDir().mkpath(folder);
  window->actionPColor->setChecked(true);
  rightClick();
  for (const auto& [name, menu] :
       {std::pair{QStringLiteral("root"), viewer->m_contextMenu},
        std::pair{QStringLiteral("sensors"), viewer->m_subMenus.value(QStringLiteral("Sensors"))},
        std::pair{QStringLiteral("colormode"),
                  viewer->m_subMenus.value(QStringLiteral("Color mode"))}}) {
    ASSERT_NE(menu, nullptr);
    menu->adjustSize();
    const QImage image = menu->grab().toImage();
    EXPECT_GT(image.height(), 100) << name.toStdString();
    EXPECT_TRUE(image.save(folder + QStringLiteral("/viewer_menu_%1.png").arg(name)));
  }
}

} // namespace
