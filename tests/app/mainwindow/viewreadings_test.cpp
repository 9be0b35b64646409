// What the views say they show, as a user reads it: the EEG view's time axes give latencies from
// the trigger in every layout, its scroll bar and the time tool bar reach every window of a
// zoomed average, and the graphics view's readout is of the panel it is shown over.
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesview.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "importsignalsanswer.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsview.h"
#include "vornamainwindowtest.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <array>
#include <vector>

namespace {

// Opens a file through File > Open datafile, taking what the import dialog offers.
class ViewReadings : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
  }
  void TearDown() override { QVornaUi::setResponder({}); }
  bool openThroughMenu(const std::filesystem::path& path) {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    const auto answerer = vornaTest::answerImportSignalsWithOk();
    const QString chosen = QString::fromStdString(path.string());
    QVornaUi::setFileResponder([chosen](const QString&, const QString&, const QString&) {
      return chosen;
    });
    window->OnOpenDataFile();
    const bool idle = vornaTest::waitUntilIdle(*window, 20000);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    return idle && !window->doc->dataSets.isEmpty();
  }
  void showWindow() {
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
};

// The pointer moved to `at` without a button, straight to the widget (no window system between).
void hover(QWidget* widget, const QPoint& at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &move);
}

// Three 100 Hz EDF signals, each its own ramp (physical value = digital / 327.67 µV), labelled
// as given.
std::filesystem::path threeSignalEdf(const char* name, const std::array<const char*, 3>& labels) {
  edfFixture::File file;
  file.bdf = false;
  const int32_t firsts[] = {-3000, 2000, 7000};
  for (int c = 0; c < 3; ++c) {
    edfFixture::Signal signal;
    signal.label = labels[size_t(c)];
    signal.samplesPerRecord = 100;
    signal.physicalMin = "-100";
    signal.physicalMax = "100";
    signal.digitalMin = "-32767";
    signal.digitalMax = "32767";
    signal.digital = edfFixture::ramp(1000, firsts[c], 3 + c);
    file.signals.push_back(signal);
  }
  const auto path = vornaTest::scratchFile("viewreadings", name);
  vornaTest::writeBytes(path, edfFixture::image(file));
  return path;
}

// The pointer over each panel of a three-signal recording, with two equal labels and with three
// labels of their own, reads that panel's signal at the time it reads, whichever trace is the
// current one; and the frame that shows the current trace follows every change of it, by a press
// on a panel or by the properties' signal box.
TEST_F(ViewReadings, TheReadoutIsOfThePanelUnderThePointerAndTheFrameFollowsTheCurrentTrace) {
  struct Case {
    const char* file;
    std::array<const char*, 3> labels;
  };
  const Case cases[] = {{"duplicate_labels.edf", {"EEG F1-Ref", "EEG F2-Ref", "EEG F1-Ref"}},
                        {"own_labels.edf", {"EEG F1-Ref", "EEG F2-Ref", "EEG F3-Ref"}}};
  window->setDataFormat(QVorna::BDF, false);
  window->setAnalysisType(QVorna::VIEWRAW, false);
  showWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(openThroughMenu(threeSignalEdf(c.file, c.labels)));
    QCoreApplication::processEvents();
    QVornaMainWindow::QVornaGraphicsView& view = *window->graphicsView;
    const auto& traces = window->doc->dataSets.front()->dataTraces;
    const auto& settings = window->doc->graphicsAxesSettings;
    ASSERT_EQ(traces.size(), 3u);
    ASSERT_EQ(settings.size(), 3);
    ASSERT_EQ(view.axesList.size(), 3u);
    const QVornaPlot::QVornaGraphicsScales& scales = *window->doc->graphicsScales;
    const auto framed = [&] {
      std::vector<int> on;
      for (size_t i = 0; i < view.axesList.size(); ++i)
        if (view.axesList[i]->isSelected())
          on.push_back(int(i));
      return on;
    };
    EXPECT_EQ(framed(), std::vector<int>{0});
    QComboBox* box = window->QVornaPropertiesWnd->propertiesView->activeSignalCombo;
    ASSERT_TRUE(box);
    for (const int current : {2, 0, 1}) {
      SCOPED_TRACE(current);
      // The signal box names the current trace, a press on a panel too.
      box->setCurrentIndex(box->findData(current));
      EXPECT_EQ(view.currentSignalIndex, current);
      EXPECT_EQ(framed(), std::vector<int>{current});
      for (const int panel : {0, 1, 2}) {
        SCOPED_TRACE(panel);
        const QRectF plot = settings[panel]->plotRect;
        const QPointF scene(plot.left() + 0.37 * plot.width(), plot.center().y());
        hover(view.viewport(), view.mapFromScene(scene));
        const QPointF at = view.mapToScene(view.mapFromScene(scene));
        const double t =
            (at.x() - settings.front()->plotRect.left()) * scales.timePerUnit + scales.tMin;
        const vornaData::vornaDataTrace& trace = *traces[size_t(panel)];
        const int i = trace.findNearestIndex(t);
        ASSERT_GE(i, 0);
        EXPECT_EQ(view.valueMonitor->text().toStdString(),
                  QString::number(trace.Data(arma::uword(i)), 'f', 2).toStdString());
        EXPECT_EQ(view.timeMonitor->text().toStdString(), QString::number(t, 'f', 2).toStdString());
      }
      const QPoint press = view.mapFromScene(settings[(current + 1) % 3]->plotRect.center());
      QTest::mousePress(view.viewport(), Qt::LeftButton, {}, press);
      QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, press);
      EXPECT_EQ(view.currentSignalIndex, (current + 1) % 3);
      EXPECT_EQ(framed(), std::vector<int>{(current + 1) % 3});
    }
  }
}

} // namespace
