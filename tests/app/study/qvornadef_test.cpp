// The study definition record: defaults, construction from a path, copying and assignment.
#include "studydef_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

using namespace QVornaData;
using vornaTest::awkwardRecord;
using vornaTest::sameFields;

namespace {

// These values are also what a reset writes and what a repair puts into a gap, so changing a
// default changes both. The sample covers numbers, flags, texts, lists, maps and colours.
TEST(StudyDef, DefaultConstructedHoldsTheDefaults) {
  const QVornaDef def;
  EXPECT_TRUE(def.filePath.isEmpty());
  EXPECT_EQ(def.mainWindow, nullptr);
  EXPECT_EQ(def.VornaVersion, 2.0);
  EXPECT_EQ(def.ECG_ChannelName, QStringLiteral("Ecg Lead II"));
  EXPECT_TRUE(def.ECG_FilterLowPassStatus);
  EXPECT_TRUE(def.ECG_FilterHighPassStatus);
  EXPECT_FALSE(def.ECG_FilterStopBandStatus);
  EXPECT_FALSE(def.EDA_FilterLowPassStatus);
  EXPECT_EQ(def.EDA_FilterLowPassFPass, 1);
  EXPECT_EQ(def.EDA_CalibrateSlope, 0.001);
  EXPECT_EQ(def.EDA_OptimizationAutomaticStartTau1ListSDeco.first(), QStringLiteral("1.0"));
  // The mains notch is a band-stop: pass edges outside its stop edges.
  EXPECT_EQ(def.STARTLE_FilterStopBandF2Pass, 51.0);
  EXPECT_EQ(def.STARTLE_FilterStopBandF2Stop, 50.5);
  EXPECT_EQ(def.STARTLE_FilterLowPass2RStop, 5);
  // Infinity stands for no upper limit, and the sign is checked because isinf accepts both.
  EXPECT_TRUE(std::isinf(def.MARKER_MaxLength) && def.MARKER_MaxLength > 0);
  EXPECT_EQ(def.MARKER_ModificationConditionCommands.size(), 6);
  EXPECT_FALSE(def.MARKER_ModificationConditionCommands.contains(QStringLiteral("6")));
  // The same text is held twice, so a container that merges duplicates would lose an entry.
  EXPECT_EQ(def.MARKER_ModificationLineCommands.count(QStringLiteral("collapse")), 2);
  // Text fields do not share one default: some are empty, others hold the marker "INVALID", as the
  // next line shows.
  EXPECT_EQ(def.MARKER_SegmentsTag, QStringLiteral(""));
  EXPECT_EQ(def.STARTLE_MarkerTag, QStringLiteral("INVALID"));
  EXPECT_EQ(def.ERPERF_BaselineEnd, 0);
  EXPECT_EQ(def.ERPERF_FilterPassBandF2Stop, 47.0);
  EXPECT_EQ(def.CROSSSPECTRAL_Signal1SamplingRate, 4);
  EXPECT_TRUE(def.viewRawPlaceholder.isEmpty() && def.viewResultsPlaceholder.isEmpty());
  EXPECT_EQ(def.VIEWAVERAGE_3dCover_coverColor,
            QColor(255, 255, 255, 255)); // as the 3D view starts
  EXPECT_EQ(def.VIEWAVERAGE_3dColor_fvalueLower, 1.725);
  EXPECT_EQ(def.VIEWAVERAGE_3dCover_CutRealBotXRot, -20);
  EXPECT_EQ(def.RESULTS_Sql_Driver, QStringLiteral("QSQLITE"));
  EXPECT_EQ(def.RESULTS_Sql_PassWord, QStringLiteral("INVALID"));
  EXPECT_EQ(def.CHANNELNAMING_EEGMEGSensorLabels.size(), 64);
  EXPECT_EQ(def.OPTIONALCHANNELS_ChannelLabels, QStringList{QStringLiteral("EMPTY")});
  EXPECT_EQ(def.SENSORCONFIGURATIONS_ConfigurationFileNames.size(), 16);
  // The three flags differ although they once shared a key, so each needs a default of its own.
  EXPECT_TRUE(def.CALCULATE_AverageByFactorialDesignStatus);
  EXPECT_FALSE(def.CALCULATE_AverageByFactorialDesignStatus2);
  EXPECT_FALSE(def.CALCULATE_AverageByFactorialDesignStatus3);
  EXPECT_EQ(def.CALCULATE_FilterLowPassPixmap, QStringLiteral("INVALID"));
  EXPECT_EQ(def.CALCULATE_DataOutSelectedValuesSaveToFactorialDesignCustomLocation,
            QStringLiteral(""));
  EXPECT_EQ(def.FACTORIALDESIGN_FirstBetweenGroupVector,
            (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
  EXPECT_FALSE(def.CLUSTER_negativeStatsStatus2);
  EXPECT_TRUE(def.CLUSTER_positiveStatsStatus2);
  EXPECT_EQ(def.RAWTOOLS_ReduceDecimate_SampleRateDivider, 1);
}

TEST(StudyDef, PathConstructorSetsOnlyThePath) {
  const QVornaDef def(QStringLiteral("/study/qvornadef.ini"));
  EXPECT_EQ(def.filePath, QStringLiteral("/study/qvornadef.ini"));
  EXPECT_EQ(def.mainWindow, nullptr);
  // Equal although the paths differ, so sameFields does not compare filePath. That is why the
  // tests here check the path separately.
  EXPECT_TRUE(sameFields(def, QVornaDef()));
}

TEST(StudyDef, CopiesAreIndependentValues) {
  QVornaDef source = awkwardRecord(1);
  source.filePath = QStringLiteral("/a/qvornadef.ini");
  // A made-up address, which is only compared and never followed. The copy must take over the
  // pointer itself, as the record does not own the window.
  source.mainWindow = reinterpret_cast<QVornaMainWindow::QVornaMain*>(0x10);
  QVornaDef copy(source);
  EXPECT_TRUE(sameFields(copy, source));
  EXPECT_EQ(copy.filePath, source.filePath);
  EXPECT_EQ(copy.mainWindow, source.mainWindow);

  // Qt strings and containers share their data until one side is changed. Changing a text, a list
  // and a map in the copy shows that the source keeps its own.
  copy.ECG_ChannelName += QStringLiteral("x");
  copy.CHANNELNAMING_EcgLabels.append(QStringLiteral("new"));
  copy.MARKER_ModificationConditionCommands.insert(QStringLiteral("7"), QStringLiteral("drop"));
  EXPECT_NE(copy.ECG_ChannelName, source.ECG_ChannelName);
  EXPECT_NE(copy.CHANNELNAMING_EcgLabels, source.CHANNELNAMING_EcgLabels);
  EXPECT_FALSE(source.MARKER_ModificationConditionCommands.contains(QStringLiteral("7")));
}

TEST(StudyDef, AssignmentReplacesEveryMember) {
  // Built in a lambda so that the source can be const and still be given a path.
  const QVornaDef source = [] {
    QVornaDef d = awkwardRecord(2);
    d.filePath = QStringLiteral("/b/qvornadef.ini");
    return d;
  }();
  QVornaDef target;
  target = source;
  EXPECT_TRUE(sameFields(target, source));
  EXPECT_EQ(target.filePath, source.filePath);

  // Assigning through a reference hides the self-assignment from the compiler, which might warn
  // about it. The record must come through unchanged.
  QVornaDef& alias = target;
  target = alias;
  EXPECT_TRUE(sameFields(target, source));

  QVornaDef moved;
  moved = QVornaDef();
  EXPECT_TRUE(sameFields(moved, QVornaDef()));
  // The target still holds record 2 and its path, so this move has to replace each field and also
  // empty the path.
  target = std::move(moved);
  EXPECT_TRUE(sameFields(target, QVornaDef()));
  EXPECT_TRUE(target.filePath.isEmpty());
}

} // namespace
