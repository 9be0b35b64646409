// The boxes over the EEG view: the legend's geometry and texts, the data-set names in their pen
// colours, clicks on the label box reaching the view, and the global-power box's double click.
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesview.h"
#include "document/qvornadoc.h"
#include "drawntexts.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"
#include "vornamainwindowtest.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "shell/names.h"
#include <QtCore/QBuffer>
#include <QtSvg/QSvgGenerator>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>

namespace {

// What a box draws, as the text of its SVG picture.
QString drawnText(QWidget& box) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(box.size());
  box.render(&svg);
  return QString::fromUtf8(buffer.data());
}

class EegViewBoxes : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    view = window->eegView;
    window->setDataFormat(QVorna::VPD, false);
    window->setAnalysisType(QVorna::VIEWRAW, false);
    window->actionSensorformatDefault->setChecked(true);
    for (const char* name : {"first.bdf", "second.bdf"}) {
      auto* ds = new vornaData::vornaDataSet;
      auto* trace = new vornaData::vornaDataTrace;
      trace->SampleRate = 100.0;
      trace->Data.zeros(100);
      trace->DataCalc = trace->Data;
      ds->dataTraces.push_back(trace);
      ds->updateAvgMat();
      ds->fileName = vornaIo::vornaString(QLatin1String(name));
      window->doc->dataSets.append(ds);
    }
    window->dataSetCount = 2;
    view->resize(600, 400);
    view->setupAfterAnalysis(0, QString(), false, true, false);
    view->setupAfterAnalysis(1, QString(), false, true, false);
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaMainWindow::QVornaEEGView* view = nullptr;
};

TEST_F(EegViewBoxes, LegendDrawsItsScaleSquareArrowsAndTexts) {
  QVornaMainWindow::QVornaEEGViewLegendBox& legend = *view->legendBox;
  const QString text = drawnText(legend);
  EXPECT_EQ(legend.scaleBox, (std::array<int, 4>{85, 85, 255, 255}));
  EXPECT_EQ(legend.upArrow,
            (std::array<QPointF, 3>{QPointF(79, 97), QPointF(91, 97), QPointF(85, 85)}));
  EXPECT_EQ(legend.rightArrow,
            (std::array<QPointF, 3>{QPointF(243, 249), QPointF(243, 261), QPointF(255, 255)}));
  EXPECT_TRUE(text.contains(QStringLiteral("first.bdf"))) << "the recording's name as title";
  // The time's unit is the one the view's time axis counts in: the stacked rows' time strip in
  // seconds, the panels of the other arrangements in milliseconds.
  const struct {
    const char* arrangement;
    const char* unit;
  } units[] = {{"AxesArrVertical", "time [s]"},
               {"AxesArrProjected", "time [ms]"},
               {"AxesArrTiled", "time [ms]"},
               {"AxesArrVertical", "time [s]"}};
  for (const auto& u : units) {
    window->setActionCheck(QLatin1String(u.arrangement), true, false);
    ASSERT_TRUE(window->isActionChecked(QLatin1String(u.arrangement)));
    const QString drawn = drawnText(legend);
    EXPECT_TRUE(drawn.contains(QLatin1String(u.unit))) << u.arrangement;
    EXPECT_EQ(drawn.count(QStringLiteral("time [")), 1) << u.arrangement;
  }
  // Not ready: nothing drawn beyond the plain background.
  view->hasData = false;
  legend.scaleBox = {};
  legend.grab();
  EXPECT_EQ(legend.scaleBox, (std::array<int, 4>{}));
}

// The scale's amplitude axis names the quantity and unit of the data type chosen, as the map's
// legend does: the averages are in microvolts, a magnetic field in femtotesla.
TEST_F(EegViewBoxes, LegendNamesTheUnitOfTheDataTypeShown) {
  QVornaMainWindow::QVornaEEGViewLegendBox& legend = *view->legendBox;
  const struct {
    const char* key;
    QString name;
  } cases[] = {
      {"DataTypeScalpPotential", QStringLiteral("Scalp potential [\u00b5V]")},
      {"DataTypeMagneticField", QStringLiteral("Magnetic field [fT]")},
      {"DataTypeLaplaction", QStringLiteral("Current source density []")},
      {"DataTypeSouceStrength", QStringLiteral("Dipole activity [pA/mm]")},
      {"DataTypeScalpPotential", QStringLiteral("Scalp potential [\u00b5V]")},
  };
  for (const auto& c : cases) {
    window->setActionCheck(QLatin1String(c.key), true, false);
    const QString text = drawnText(legend);
    EXPECT_TRUE(text.contains(c.name)) << c.key << ": " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("[mV]"))) << c.key;
  }
}

// The legend's title names the recording shown: whole where it fits the box, else cut with an
// ellipsis, never cut off by the box's edge in mid-name.
TEST_F(EegViewBoxes, LegendTitleIsTheWholeNameOrEndsWithAnEllipsis) {
  QVornaMainWindow::QVornaEEGViewLegendBox& legend = *view->legendBox;
  legend.resize(140, 140);
  for (const QString& name :
       {QStringLiteral("first.bdf"), QStringLiteral("ERP00101_r.fl40.fh1.hv_at.SES.at1.ar")}) {
    SCOPED_TRACE(name.toStdString());
    window->doc->dataSets.first()->fileName = vornaIo::vornaString(name);
    vornaTest::TextRecordingDevice device(legend.width(), legend.height());
    legend.render(&device);
    const vornaTest::DrawnText* title = nullptr;
    for (const vornaTest::DrawnText& text : device.texts())
      if (text.text == name || text.text.endsWith(QChar(0x2026)) ||
          name.startsWith(text.text.left(4)))
        title = &text;
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->text == name ||
                (title->text.endsWith(QChar(0x2026)) && name.startsWith(title->text.chopped(1))))
        << title->text.toStdString();
    EXPECT_LE(title->box.right(), legend.width() + 0.5) << title->text.toStdString();
    EXPECT_GE(title->box.left(), -0.5);
  }
}

TEST_F(EegViewBoxes, LabelRowsInThePenColoursAndTheActiveSignalCurrent) {
  QVornaMainWindow::QVornaEEGViewLabelBox& box = *view->labelBox;
  // As after an analysis: the label box meets the properties view and its signal box.
  box.links.propertiesView = window->QVornaPropertiesWnd->propertiesView;
  box.links.propertiesView->activeSignalCombo = window->QVornaPropertiesWnd->activeSignalCombo;
  ASSERT_TRUE(box.links.propertiesView);
  QComboBox* signal = box.links.propertiesView->activeSignalCombo;
  ASSERT_TRUE(signal);
  signal->addItems({QStringLiteral("a"), QStringLiteral("b")});
  signal->setCurrentIndex(1);
  box.fillLabels();
  ASSERT_EQ(box.list->count(), 2);
  EXPECT_EQ(box.list->item(0)->text(), QStringLiteral("first.bdf"));
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(box.list->item(i)->foreground().color(), window->navigator->dataSetPens[i]->color());
  EXPECT_EQ(box.list->currentRow(), 1);
  EXPECT_LE(box.list->maximumWidth(), 400);
  // A pen changes colour: the rows follow.
  window->navigator->dataSetPens[0]->setColor(QColor(1, 2, 3));
  box.updateLabelColours();
  EXPECT_EQ(box.list->item(0)->foreground().color(), QColor(1, 2, 3));
  // Choosing a row chooses that signal.
  box.list->setCurrentRow(0);
  EXPECT_EQ(signal->currentIndex(), 0);
  // No data sets: an empty, narrow list.
  qDeleteAll(window->doc->dataSets);
  window->doc->dataSets.clear();
  box.fillLabels();
  EXPECT_EQ(box.list->count(), 0);
  EXPECT_EQ(box.list->maximumWidth(), 30);
}

TEST_F(EegViewBoxes, DoubleClicksOnTheBoxesReachTheView) {
  view->hasData = true;
  view->globalPowerEnlarged = true;
  QTest::mouseDClick(view->labelBox, Qt::LeftButton, {}, QPoint(5, 5));
  QCoreApplication::processEvents();
  EXPECT_FALSE(view->globalPowerEnlarged) << "the view's double click restores the normal view";
  QTest::mouseDClick(view->globalPowerBox, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(view->globalPowerEnlarged);
  QTest::mouseDClick(view->globalPowerBox, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(view->globalPowerEnlarged);
}

TEST_F(EegViewBoxes, GlobalPowerBoxIsBoundToItsOwnCanvas) {
  const QVornaMainWindow::QVornaEEGViewAxes& axes = view->globalPowerBox->gpAxes;
  ASSERT_TRUE(axes.configured) << "bound once by the main window";
  EXPECT_EQ(axes.canvasWidth, &view->globalPowerBox->axesWindow[0]);
  EXPECT_EQ(axes.panelWidth, &view->globalPowerBox->axesCentreSize[0]);
  EXPECT_EQ(axes.amplitudeMin, &window->navigator->MinAmpGP);
  ASSERT_EQ(view->globalPowerBox->gpNames.size(), 1u);
  EXPECT_EQ(view->globalPowerBox->gpNames[0].toQString(), QStringLiteral("Global Power"));
  // Painted while ready, from its panel's geometry.
  view->hasData = true;
  window->navigator->AdjustAmpBoth(1);
  view->globalPowerBox->grab();
  EXPECT_TRUE(view->globalPowerBox->ready);
}

} // namespace
