// The R-wave detection dialog run as its GUI task runs it, on a synthetic ECG.
#include "dialogs/qvornarwavedetectiondialog.h"

#include "ecgdocument.h"
#include "mainwindow/vornaresources.h"
#include "parameterdialogtest.h"
#include "plot/qvornaaxes.h"
#include "widgets/qvornawavedettrees.h"

#include <QtCore/QDir>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

namespace {

using QVornaDialogs::QVornaRWaveDetectionDialog;

enum { SignalGroup, SlopeGroup, RefractoryGroup, WindowGroup };

class RWaveDialog : public ::testing::Test {
protected:
  RWaveDialog() : data(vornaTest::regularBeats(1000.0, 31.0, 500.0)) {
    vornaTest::application();
    dialog = std::make_unique<QVornaRWaveDetectionDialog>();
    dialog->links.doc = data.doc.get();
  }
  // One opening answered by `script`, which must end the dialog.
  RWaveDetectionReply run(const std::function<void(QVornaRWaveDetectionDialog&)>& script) {
    vornaTest::ModalAnswerer answerer(dialog->objectName(), [&](QWidget&) { script(*dialog); });
    const RWaveDetectionReply reply = dialog->execForAnalysis();
    EXPECT_EQ(answerer.answered, 1);
    return reply;
  }
  double value(int group, int row) {
    return dialog->valueItem(group, row)->data(Qt::EditRole).toDouble();
  }
  vornaTest::EcgDocument data;
  std::unique_ptr<QVornaRWaveDetectionDialog> dialog;
};

TEST_F(RWaveDialog, FirstOpeningShowsTheStartingValuesAndNumbersEveryRWave) {
  const RWaveDetectionReply reply = run([&](QVornaRWaveDetectionDialog& d) {
    EXPECT_EQ(d.valueItem(SignalGroup, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(d.valueItem(SignalGroup, 1)->checkState(), Qt::Unchecked);
    EXPECT_DOUBLE_EQ(value(SlopeGroup, 0), 0.0375);
    EXPECT_DOUBLE_EQ(value(RefractoryGroup, 0), 0.35);
    const arma::vec window = data.ecg.samples.subvec(5000, 7999);
    EXPECT_NEAR(value(SlopeGroup, 1), (window.max() - arma::mean(window)) / 2.5, 1e-12);
    EXPECT_DOUBLE_EQ(value(WindowGroup, 0), 6.0);
    EXPECT_DOUBLE_EQ(value(WindowGroup, 1), 10.0);
    // The title's count is the number of grey numbered lines.
    const QVornaPlot::QVornaAxes& axes = *d.axes;
    const int count = static_cast<int>(d.preview.positions.size());
    EXPECT_GT(count, 0);
    EXPECT_EQ(axes.title, QString::number(count) + QStringLiteral(" R-waves found. Detection ok?"));
    EXPECT_EQ(axes.lines.size(), 5 + count);
    EXPECT_EQ(axes.texts.size(), count);
    EXPECT_EQ(axes.texts.back().content, QString::number(count));
    EXPECT_EQ(axes.lines.back().colour, QColor(150, 150, 150));
    EXPECT_EQ(axes.lines[0].x.n_elem, 3000u);
    // The slope width's editor shows three decimals and commits what it shows.
    QTreeView* view = d.rWaveDetPropView;
    const QModelIndex width = d.valueItem(SlopeGroup, 0)->index();
    view->scrollTo(width);
    view->edit(width);
    auto* spin = qobject_cast<QDoubleSpinBox*>(view->indexWidget(width));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->text(), QStringLiteral("0.038"));
    d.okButton->click();
  });
  EXPECT_FALSE(reply.canceled);
  EXPECT_FALSE(reply.invert);
  EXPECT_DOUBLE_EQ(reply.refractoryPeriod, 0.35);
  EXPECT_GT(reply.slopeHeight, 0.0);
}

TEST_F(RWaveDialog, WindowStartAndSizeAreClampedAtTheTraceEnd) {
  const double duration = data.ecg.samples.n_elem / 500.0;
  run([&](QVornaRWaveDetectionDialog& d) {
    d.valueItem(WindowGroup, 1)->setData(29.0, Qt::EditRole);
    EXPECT_DOUBLE_EQ(value(WindowGroup, 1), duration - 6.0);
    EXPECT_DOUBLE_EQ(d.settings.windowStart, duration - 6.0);
    d.valueItem(WindowGroup, 1)->setData(10.0, Qt::EditRole);
    d.valueItem(WindowGroup, 0)->setData(100.0, Qt::EditRole);
    EXPECT_DOUBLE_EQ(value(WindowGroup, 0), duration - 10.0);
    EXPECT_NEAR(d.preview.time(d.preview.time.n_elem - 1), duration - 1.0 / 500.0, 1e-9);
    d.cancelButton->click();
  });
}

TEST_F(RWaveDialog, InvertResetsTheDetectionValuesFromTheNegatedWindow) {
  run([&](QVornaRWaveDetectionDialog& d) {
    d.valueItem(RefractoryGroup, 0)->setData(0.5, Qt::EditRole);
    d.valueItem(SignalGroup, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(d.settings.invert);
    EXPECT_DOUBLE_EQ(value(RefractoryGroup, 0), 0.35);
    const arma::vec window = -data.ecg.samples.subvec(5000, 7999);
    EXPECT_NEAR(value(SlopeGroup, 1), (window.max() - arma::mean(window)) / 2.5, 1e-12);
    EXPECT_DOUBLE_EQ(d.axes->lines[0].y(0), window(0));
    d.okButton->click();
  });
}

TEST_F(RWaveDialog, SecondFileStartsAtTenSecondsWithTheFlagsKept) {
  run([&](QVornaRWaveDetectionDialog& d) {
    d.valueItem(SignalGroup, 1)->setCheckState(Qt::Checked);
    d.valueItem(RefractoryGroup, 0)->setData(0.5, Qt::EditRole);
    d.valueItem(WindowGroup, 1)->setData(20.0, Qt::EditRole);
    d.okButton->click();
  });
  const RWaveDetectionReply second = run([&](QVornaRWaveDetectionDialog& d) {
    EXPECT_EQ(d.valueItem(SignalGroup, 1)->checkState(), Qt::Checked);
    EXPECT_DOUBLE_EQ(value(RefractoryGroup, 0), 0.5);
    EXPECT_DOUBLE_EQ(value(WindowGroup, 1), 10.0);
    EXPECT_DOUBLE_EQ(value(WindowGroup, 0), 6.0);
    EXPECT_DOUBLE_EQ(d.preview.time(0), 10.0);
    d.okButton->click();
  });
  EXPECT_TRUE(second.differentiate);
  EXPECT_DOUBLE_EQ(second.refractoryPeriod, 0.5);
}

TEST_F(RWaveDialog, CancelAndEscapeAnswerCancelled) {
  for (const bool escape : {false, true}) {
    const RWaveDetectionReply reply = run([&](QVornaRWaveDetectionDialog& d) {
      d.valueItem(SignalGroup, 0)->setCheckState(Qt::Checked);
      if (escape)
        QTest::keyClick(&d, Qt::Key_Escape);
      else
        d.cancelButton->click();
    });
    EXPECT_TRUE(reply.canceled) << escape;
    EXPECT_FALSE(reply.invert);
    EXPECT_FALSE(reply.differentiate);
    EXPECT_EQ(reply.slopeWidth, -1.0);
    EXPECT_EQ(reply.slopeHeight, -1.0);
    EXPECT_EQ(reply.refractoryPeriod, -1.0);
  }
}

// The dialog as a user first sees it: the curve, numbered grey R lines and the red and green
// guides at the middle R wave.
TEST_F(RWaveDialog, Screenshot) {
  initVornaResources();
  QImage picture;
  run([&](QVornaRWaveDetectionDialog& d) {
    QTest::qWait(300); // the redraw timer renders once more after showing
    picture = d.grab().toImage();
    d.okButton->click();
  });
  QDir().mkpath(QStringLiteral(VORNA_TEST_OUTPUT_DIR "/screenshots"));
  ASSERT_TRUE(
      picture.save(QStringLiteral(VORNA_TEST_OUTPUT_DIR "/screenshots/rwavedetection.png")));
  int blue = 0, grey = 0, red = 0, green = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      blue += c == QColor(QStringLiteral("midnightblue"));
      grey += c == QColor(150, 150, 150);
      red += c == QColor(255, 0, 0);
      green += c == QColor(0, 150, 0);
    }
  EXPECT_GT(blue, 100);
  EXPECT_GT(grey, 100);
  EXPECT_GT(red, 10);
  EXPECT_GT(green, 10);
}

} // namespace
