// The P/Q/S/T-wave detection dialog run as its GUI task runs it, on synthetic beats.
#include "dialogs/qvornapqstwavedetectiondialog.h"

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

namespace {

using QVornaDialogs::QVornaPQSTWaveDetectionDialog;

// The values double as the group index handed to valueItem() and nameItem(), so their order has to
// match the order of the groups in the dialog's tree.
enum { QGroup, BaselineGroup, PGroup, TGroup, SampleGroup };

// Takes the options by value and hands the changed copy back, so it can be called inside the
// fixture's initialiser list, where data is built.
vornaTest::SyntheticEcgOptions withFirstBeatAt(vornaTest::SyntheticEcgOptions options, double s) {
  options.leadInS = s;
  return options;
}

// Holds one recording and one dialog per test. The dialog gets a plain pointer to the document, so
// data is declared before dialog: members are destroyed in reverse order, and the document
// outlives the dialog using it.
class PqstDialog : public ::testing::Test {
protected:
  explicit PqstDialog(double ibiMs = 800.0, double firstBeatS = 1.0)
      : data(withFirstBeatAt(vornaTest::regularBeats(ibiMs, 40.0, 500.0), firstBeatS)) {
    // A QWidget can't be created without a QApplication, so the dialog is made here in the body,
    // after this call, and not in the initialiser list.
    vornaTest::application();
    dialog = std::make_unique<QVornaPQSTWaveDetectionDialog>();
    dialog->links.doc = data.doc.get();
  }
  // Opens the dialog modally and plays the script while it is open. execForAnalysis() blocks until
  // the dialog closes, so the answerer has to be in place first and each script has to end by
  // clicking OK or Cancel. Calling run() again reopens the same dialog object.
  PQSTWaveDetectionReply run(const std::function<void(QVornaPQSTWaveDetectionDialog&)>& script) {
    vornaTest::ModalAnswerer answerer(dialog->objectName(), [&](QWidget&) { script(*dialog); });
    const PQSTWaveDetectionReply reply = dialog->execForAnalysis();
    EXPECT_EQ(answerer.answered, 1);
    return reply;
  }
  QStandardItem* item(int group, int row) { return dialog->valueItem(group, row); }
  double value(int group, int row) { return item(group, row)->data(Qt::EditRole).toDouble(); }
  // Holds for the default fixture only: the window size follows from the beat interval, 1.7 * 0.8
  // s = 1.36 s for 800 ms beats.
  void expectStartingValues() {
    EXPECT_EQ(item(QGroup, 0)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(item(QGroup, 1)->isEnabled());
    EXPECT_FALSE(dialog->nameItem(QGroup, 2)->isEnabled());
    EXPECT_EQ(item(QGroup, 1)->text(), QStringLiteral("Q-Min"));
    EXPECT_DOUBLE_EQ(value(QGroup, 2), -20.0);
    EXPECT_EQ(item(BaselineGroup, 0)->text(), QStringLiteral("P-Q-segment"));
    EXPECT_DOUBLE_EQ(value(BaselineGroup, 1), 0.0);
    EXPECT_EQ(item(PGroup, 0)->checkState(), Qt::Checked);
    EXPECT_TRUE(item(PGroup, 1)->isEnabled());
    EXPECT_DOUBLE_EQ(value(PGroup, 1), -40.0);
    EXPECT_EQ(item(TGroup, 0)->text(), QStringLiteral("Tangent x baseline"));
    EXPECT_NEAR(value(SampleGroup, 0), 1.7 * 0.8, 1e-9);
    EXPECT_EQ(item(SampleGroup, 1)->data(Qt::EditRole).toInt(), 21);
    EXPECT_EQ(item(SampleGroup, 2)->checkState(), Qt::Unchecked);
    // Labels are gathered from ecgAxes first and then diffAxes, and the list comparison also
    // checks their order.
    QStringList legend;
    for (const QVornaPlot::QVornaAxes* axes : {dialog->ecgAxes, dialog->diffAxes})
      for (const QVornaPlot::QVornaAxesLine& line : axes->lines)
        if (line.legend)
          legend << line.label;
    EXPECT_EQ(legend, (QStringList{"P", "Q", "R", "S", "T", "Baseline", "ecg'", "ecg''"}));
  }
  vornaTest::EcgDocument data;
  std::unique_ptr<QVornaPQSTWaveDetectionDialog> dialog;
};

TEST_F(PqstDialog, EveryOpeningStartsFromTheFixedValues) {
  const PQSTWaveDetectionReply first = run([&](QVornaPQSTWaveDetectionDialog& d) {
    expectStartingValues();
    EXPECT_TRUE(d.preview.detectionRan);
    // The tree counts beats from 1 and rPeak from 0, so the starting beat 21 is rPeak[20].
    EXPECT_DOUBLE_EQ(d.preview.rTime, data.ecg.rPeak[20]);
    item(QGroup, 0)->setCheckState(Qt::Checked);
    // The choice in this cell is set as an index under Qt::UserRole + 1, not as text; index 1
    // comes back as the T-P baseline in the reply.
    item(BaselineGroup, 0)->setData(1, Qt::UserRole + 1);
    item(BaselineGroup, 1)->setData(12.0, Qt::EditRole);
    item(SampleGroup, 1)->setData(30, Qt::EditRole);
    d.ui.okButton->click();
  });
  EXPECT_FALSE(first.cancelled);
  EXPECT_TRUE(first.useQFixed);
  EXPECT_TRUE(first.baselineReferenceTP);
  EXPECT_FALSE(first.baselineReferencePQ);
  EXPECT_DOUBLE_EQ(first.baselineShift, 12.0);
  // The P offset and the T method were not touched, so the reply must carry their starting values.
  EXPECT_DOUBLE_EQ(first.pFixedOffset, -40.0);
  EXPECT_TRUE(first.tWaveOffsetTypeTangent);
  // The first opening was accepted with changed values, so this one shows that nothing of them is
  // carried over into the next.
  const PQSTWaveDetectionReply second = run([&](QVornaPQSTWaveDetectionDialog& d) {
    expectStartingValues();
    d.ui.cancelButton->click();
  });
  EXPECT_TRUE(second.cancelled);
}

TEST_F(PqstDialog, FixedOffsetRowsFollowTheirCheckBoxes) {
  run([&](QVornaPQSTWaveDetectionDialog& d) {
    item(QGroup, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(item(QGroup, 1)->isEnabled());
    EXPECT_TRUE(d.nameItem(QGroup, 2)->isEnabled());
    item(QGroup, 0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(item(QGroup, 2)->isEnabled());
    item(PGroup, 0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(item(PGroup, 1)->isEnabled());
    EXPECT_FALSE(d.nameItem(PGroup, 1)->isEnabled());
    item(PGroup, 0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(item(PGroup, 1)->isEnabled());
    d.ui.okButton->click();
  });
}

TEST_F(PqstDialog, BeatsAndWindowsStayInsideTheTrace) {
  const double duration = data.ecg.samples.n_elem / 500.0;
  run([&](QVornaPQSTWaveDetectionDialog& d) {
    // The window size is set before the beat, since which beats fit depends on it: with 3 s, a
    // beat fits only if R + 2.6 s lies within the trace.
    item(SampleGroup, 0)->setData(3.0, Qt::EditRole);
    item(SampleGroup, 1)->setData(1000, Qt::EditRole);
    // Steps back from the second-last beat until 0.4 s before R plus 3 s fit.
    const int shown = item(SampleGroup, 1)->data(Qt::EditRole).toInt();
    const double r = data.ecg.rPeak[static_cast<std::size_t>(shown - 1)];
    EXPECT_LE(r - 0.4 + 3.0, duration);
    // As shown counts from 1, rPeak[shown] is the beat after the shown one. That it no longer fits
    // proves the dialog stepped back no further than needed.
    EXPECT_GT(data.ecg.rPeak[static_cast<std::size_t>(shown)] - 0.4 + 3.0, duration);
    EXPECT_EQ(d.beatIndex, shown - 1);
    // A size past the end is cut to the rest of the trace.
    item(SampleGroup, 0)->setData(10.0, Qt::EditRole);
    // The window starts 0.4 s before R, so what is left of the trace is measured from r - 0.4, not
    // from r. The beat itself stays where it was.
    EXPECT_NEAR(value(SampleGroup, 0), duration - (r - 0.4), 1e-9);
    d.ui.okButton->click();
  });
}

TEST_F(PqstDialog, AveragedBeatsStartAtBeatFiveAndStayInsideTheBeat) {
  run([&](QVornaPQSTWaveDetectionDialog& d) {
    // Ticking this row changes what the beat number means: it now picks an averaged beat, each
    // with its own interval, such as 700 ms for number 5 and 290 ms for number 1.
    item(SampleGroup, 2)->setCheckState(Qt::Checked);
    EXPECT_EQ(item(SampleGroup, 1)->data(Qt::EditRole).toInt(), 5);
    EXPECT_EQ(d.beatIndex, 4);
    EXPECT_DOUBLE_EQ(d.preview.ibi, 700.0);
    EXPECT_DOUBLE_EQ(d.preview.rTime, 1.0);
    item(SampleGroup, 1)->setData(20, Qt::EditRole);
    EXPECT_DOUBLE_EQ(d.preview.ibi, 1200.0);
    item(SampleGroup, 1)->setData(1, Qt::EditRole);
    EXPECT_DOUBLE_EQ(d.preview.ibi, 290.0);
    // A larger window is cut to the averaged beat's 3 s and one sample.
    ASSERT_NO_THROW(item(SampleGroup, 0)->setData(10.0, Qt::EditRole));
    // R lies at 1.0 s in the averaged beat, so the window starts at 0.6 s and 3.002 - 0.6 = 2.402
    // s remain. At 500 Hz the whole beat has 3 * 500 + 1 = 1501 samples, the bound checked next.
    EXPECT_NEAR(value(SampleGroup, 0), 3.0 + 1.0 / 500.0 - 0.6, 1e-9);
    EXPECT_LE(d.preview.x.n_elem, 1501u);
    d.ui.okButton->click();
  });
}

// Each number of the tree typed key by key into the editor one click opens, as in the R-wave
// dialog: the editor, the cell and the reply (or the preview) keep exactly what was typed.
TEST_F(PqstDialog, EveryNumberTypedKeyByKeyIsKeptAsTyped) {
  // No typed number equals the starting value of its cell, so an edit that is dropped can't pass
  // as kept. Each case opens the dialog anew.
  const struct {
    int group, row;
    const char* typed;
    double value;
  } cases[] = {
      {QGroup, 2, "-12.5", -12.5},    {QGroup, 2, "35", 35.0},
      {BaselineGroup, 1, "7.5", 7.5}, {BaselineGroup, 1, "-30", -30.0},
      {PGroup, 1, "-25.5", -25.5},    {PGroup, 1, "-8", -8.0},
      {SampleGroup, 0, "2.25", 2.25}, {SampleGroup, 0, "1.5", 1.5},
      {SampleGroup, 1, "15", 15.0},   {SampleGroup, 1, "30", 30.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " in row " + std::to_string(c.row) + " of group " +
                 std::to_string(c.group));
    // Declared outside the script so that the editor's text can still be compared after the dialog
    // has closed.
    QString shown;
    const PQSTWaveDetectionReply reply = run([&](QVornaPQSTWaveDetectionDialog& d) {
      item(QGroup, 0)->setCheckState(Qt::Checked); // enables the fixed Q offset
      const QModelIndex cell = item(c.group, c.row)->index();
      shown =
          vornaTest::typeIntoCell(*d.ui.pqstWaveDetPropView, cell, QString::fromLatin1(c.typed));
      EXPECT_FALSE(shown.isNull()) << "no editor opened";
      EXPECT_DOUBLE_EQ(value(c.group, c.row), c.value);
      if (c.group == SampleGroup) {
        // Window size and beat are checked on the dialog itself, the other groups in the reply
        // below; beatIndex counts from 0, hence the + 1.
        EXPECT_DOUBLE_EQ(c.row == 0 ? d.windowSize : d.beatIndex + 1.0, c.value);
      }
      d.ui.okButton->click();
    });
    EXPECT_EQ(shown.toStdString(), c.typed);
    if (c.group != SampleGroup) {
      EXPECT_DOUBLE_EQ(c.group == QGroup          ? reply.qFixedOffset
                       : c.group == BaselineGroup ? reply.baselineShift
                                                  : reply.pFixedOffset,
                       c.value);
    }
  }
}

// Beat 21 as a user first sees it, with the T-P baseline: coloured mark strokes, the orange
// baseline, the legends, and the differences below.
TEST_F(PqstDialog, Screenshot) {
  initVornaResources();
  QImage picture;
  run([&](QVornaPQSTWaveDetectionDialog& d) {
    item(BaselineGroup, 0)->setData(1, Qt::UserRole + 1);
    // Changing the baseline may leave a redraw pending on this timer; grabbing earlier could catch
    // the plot without the new baseline.
    EXPECT_TRUE(vornaTest::waitFor([&] { return !d.redrawTimer->isActive(); }, 30000));
    picture = d.grab().toImage();
    d.ui.okButton->click();
  });
  // QImage::save() doesn't create missing directories.
  QDir().mkpath(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots"));
  ASSERT_TRUE(
      picture.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots/pqstdetection.png")));
  // Only exact colour matches are counted. Pixels blended at the edge of a line don't count, so
  // the minimums below are kept small.
  int orange = 0, magenta = 0, firebrick = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QColor c = picture.pixelColor(x, y);
      orange += c == QColor(255, 180, 0);
      magenta += c == QColor(255, 0, 255);
      firebrick += c == QColor(QStringLiteral("firebrick"));
    }
  EXPECT_GT(orange, 10);
  EXPECT_GT(magenta, 10);
  EXPECT_GT(firebrick, 50);
}

// Beats 500 ms apart give a starting window of 1.7 * 0.5 s = 0.85 s, which is below one second.
class FastPqstDialog : public PqstDialog {
protected:
  FastPqstDialog() : PqstDialog(500.0) {}
};

TEST_F(FastPqstDialog, WindowBelowOneSecondShowsOneInItsEditor) {
  run([&](QVornaPQSTWaveDetectionDialog& d) {
    EXPECT_NEAR(value(SampleGroup, 0), 0.85, 1e-9);
    d.show();
    QTreeView* view = d.ui.pqstWaveDetPropView;
    const QModelIndex size = item(SampleGroup, 0)->index();
    view->scrollTo(size);
    // Opens the editor directly, without a click; indexWidget() then returns it, and the cast
    // gives null if none opened or it is of another type.
    view->edit(size);
    auto* spin = qobject_cast<QDoubleSpinBox*>(view->indexWidget(size));
    ASSERT_NE(spin, nullptr);
    // The cell holds 0.85 while its editor shows 1.000, so the two differ as long as the editor is
    // open.
    EXPECT_EQ(spin->text(), QStringLiteral("1.000"));
    d.ui.cancelButton->click();
  });
}

// The first R wave 0.2 s into the trace: the window of beat 1 would start before the trace, so the
// dialog takes beat 2 instead. A beat number whose first digit is 1 typed key by key is still the
// number typed: the step to a fitting beat waits for the end of the edit, so "15" is beat 15, not
// the "2" the first key was moved to with the "5" typed after it.
class EarlyBeatPqstDialog : public PqstDialog {
protected:
  // With R at 0.2 s, the window of beat 1 would start at 0.2 - 0.4 = -0.2 s.
  EarlyBeatPqstDialog() : PqstDialog(800.0, 0.2) {}
};

TEST_F(EarlyBeatPqstDialog, ABeatNumberTypedKeyByKeyIsMovedToAFittingBeatOnlyWhenTheEditEnds) {
  const struct {
    const char* typed;
    int beat; // the cell and the preview afterwards
  } cases[] = {{"15", 15}, {"1", 2}, {"30", 30}};
  // "1" is the case that has to move, to beat 2; "15" and "30" fit and must stay, although "15"
  // passes through "1" while being typed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    run([&](QVornaPQSTWaveDetectionDialog& d) {
      const QString shown = vornaTest::typeIntoCell(*d.ui.pqstWaveDetPropView,
                                                    item(SampleGroup, 1)->index(), c.typed);
      // The editor's text is what was typed even where the cell ends up different: for "1" it
      // reads "1" and the cell then holds 2.
      EXPECT_EQ(shown.toStdString(), c.typed);
      EXPECT_EQ(item(SampleGroup, 1)->data(Qt::EditRole).toInt(), c.beat);
      EXPECT_EQ(d.beatIndex, c.beat - 1);
      EXPECT_DOUBLE_EQ(d.preview.rTime, data.ecg.rPeak[static_cast<std::size_t>(c.beat - 1)]);
      d.ui.okButton->click();
    });
  }
}

} // namespace
