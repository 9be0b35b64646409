// The R-wave detection dialog run as its GUI task runs it, on a synthetic ECG.
#include "dialogs/qvornarwavedetectiondialog.h"

#include "celltyping.h"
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

#include <cmath>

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
    QTreeView* view = d.ui.rWaveDetPropView;
    const QModelIndex width = d.valueItem(SlopeGroup, 0)->index();
    view->scrollTo(width);
    view->edit(width);
    auto* spin = qobject_cast<QDoubleSpinBox*>(view->indexWidget(width));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->text(), QStringLiteral("0.038"));
    d.ui.okButton->click();
  });
  EXPECT_FALSE(reply.canceled);
  EXPECT_FALSE(reply.invert);
  EXPECT_DOUBLE_EQ(reply.refractoryPeriod, 0.35);
  EXPECT_GT(reply.slopeHeight, 0.0);
}

// The curve handed to the plot is the window itself, sample for sample: each numbered line stands
// on a curve point holding the recording's own value there, full R height (1.2) where the R peak
// lies inside the window. (On screen a grey line covers its peak's pixel column.)
TEST_F(RWaveDialog, CurveKeepsEveryRPeakAtItsNumberedLine) {
  run([&](QVornaRWaveDetectionDialog& d) {
    const QVornaPlot::QVornaAxesLine& curve = d.axes->lines[0];
    ASSERT_EQ(curve.y.n_elem, 3000u);
    const arma::vec window = data.ecg.samples.subvec(5000, 7999);
    EXPECT_TRUE(arma::approx_equal(curve.y, window, "absdiff", 0.0));
    int inside = 0;
    for (qsizetype i = 5; i < d.axes->lines.size(); ++i) {
      const double t = d.axes->lines[i].x(0);
      const auto k = static_cast<arma::uword>(std::lround((t - 10.0) * 500.0));
      ASSERT_LT(k, curve.y.n_elem);
      EXPECT_NEAR(curve.x(k), t, 1e-9);
      if (std::round(t) < 16.0) { // the last one is the rise of the R just past the window
        EXPECT_NEAR(curve.y(k), 1.2, 2e-3) << t;
        EXPECT_DOUBLE_EQ(curve.y(k), window.subvec(k - 10, k + 10).max()) << t;
        ++inside;
      }
    }
    EXPECT_EQ(inside, 5); // R waves at 11 to 15 s
    d.ui.okButton->click();
  });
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
    d.ui.cancelButton->click();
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
    d.ui.okButton->click();
  });
}

TEST_F(RWaveDialog, SecondFileStartsAtTenSecondsWithTheFlagsKept) {
  run([&](QVornaRWaveDetectionDialog& d) {
    d.valueItem(SignalGroup, 1)->setCheckState(Qt::Checked);
    d.valueItem(RefractoryGroup, 0)->setData(0.5, Qt::EditRole);
    d.valueItem(WindowGroup, 1)->setData(20.0, Qt::EditRole);
    d.ui.okButton->click();
  });
  const RWaveDetectionReply second = run([&](QVornaRWaveDetectionDialog& d) {
    EXPECT_EQ(d.valueItem(SignalGroup, 1)->checkState(), Qt::Checked);
    EXPECT_DOUBLE_EQ(value(RefractoryGroup, 0), 0.5);
    EXPECT_DOUBLE_EQ(value(WindowGroup, 1), 10.0);
    EXPECT_DOUBLE_EQ(value(WindowGroup, 0), 6.0);
    EXPECT_DOUBLE_EQ(d.preview.time(0), 10.0);
    d.ui.okButton->click();
  });
  EXPECT_TRUE(second.differentiate);
  EXPECT_DOUBLE_EQ(second.refractoryPeriod, 0.5);
}

// Each number of the tree typed as a user types it: a click opens the cell's editor, the old
// text is selected and the new one typed key by key while the preview follows every key, then
// Return. The editor, the cell and the reply keep exactly the digits typed (a window past the
// trace's end is clamped to it once the edit ends).
TEST_F(RWaveDialog, EveryNumberTypedKeyByKeyIsKeptAsTyped) {
  const struct {
    int group, row;
    const char* typed;
    double value;
  } cases[] = {
      {SlopeGroup, 1, "0.25", 0.25},
      {SlopeGroup, 1, "0.3", 0.3},
      {SlopeGroup, 1, "0.19", 0.19},
      {SlopeGroup, 1, "0.24", 0.24},
      {SlopeGroup, 1, "0.5", 0.5},
      {SlopeGroup, 1, "1.125", 1.125},
      {SlopeGroup, 0, "0.04", 0.04},
      {SlopeGroup, 0, "0.025", 0.025},
      {RefractoryGroup, 0, "0.3", 0.3},
      {RefractoryGroup, 0, "0.45", 0.45},
      {WindowGroup, 0, "4.5", 4.5},
      {WindowGroup, 0, "10", 10.0},
      {WindowGroup, 1, "12.25", 12.25},
      {WindowGroup, 1, "20", 20.0},
      // Past the trace's end (31 s): kept as typed until Return, then clamped to it.
      {WindowGroup, 1, "26.5", 25.0},
      {WindowGroup, 0, "30", 21.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in row " + std::to_string(c.row) + " of group " +
                 std::to_string(c.group));
    QString shown;
    const RWaveDetectionReply reply = run([&](QVornaRWaveDetectionDialog& d) {
      const QModelIndex cell = d.valueItem(c.group, c.row)->index();
      shown = vornaTest::typeIntoCell(*d.ui.rWaveDetPropView, cell, QString::fromLatin1(c.typed));
      EXPECT_FALSE(shown.isNull()) << "no editor opened";
      EXPECT_EQ(d.ui.rWaveDetPropView->indexWidget(cell), nullptr);
      EXPECT_DOUBLE_EQ(value(c.group, c.row), c.value);
      if (c.group == WindowGroup) {
        EXPECT_DOUBLE_EQ(c.row == 0 ? d.settings.windowSize : d.settings.windowStart, c.value);
      }
      d.ui.okButton->click();
    });
    EXPECT_EQ(shown.toStdString(), c.typed);
    if (c.group == SlopeGroup) {
      EXPECT_DOUBLE_EQ(c.row == 0 ? reply.slopeWidth : reply.slopeHeight, c.value);
    }
    if (c.group == RefractoryGroup) {
      EXPECT_DOUBLE_EQ(reply.refractoryPeriod, c.value);
    }
  }
}

TEST_F(RWaveDialog, CancelAndEscapeAnswerCancelled) {
  for (const bool escape : {false, true}) {
    const RWaveDetectionReply reply = run([&](QVornaRWaveDetectionDialog& d) {
      d.valueItem(SignalGroup, 0)->setCheckState(Qt::Checked);
      if (escape)
        QTest::keyClick(&d, Qt::Key_Escape);
      else
        d.ui.cancelButton->click();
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
    // The redraw timer renders once more after showing.
    EXPECT_TRUE(vornaTest::waitFor([&] { return !d.redrawTimer->isActive(); }, 30000));
    picture = d.grab().toImage();
    d.ui.okButton->click();
  });
  QDir().mkpath(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots"));
  ASSERT_TRUE(
      picture.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots/rwavedetection.png")));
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
