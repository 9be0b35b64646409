// The name lists of the program's vocabularies: sizes, indexes equal to enumeration values.
#include "mainwindow/vornaresources.h"
#include "shell/names.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

namespace {

TEST(Names, ListsHaveOneEntryPerEnumerationValue) {
  vornaTest::application(); // icons need the application
  const QStringList types = analysisTypeNames();
  const QStringList modes = guiModeNames();
  const QStringList markers = markerTypeNames();
  // The last enumerator gives the size. The literal numbers beside it fail when a value and its
  // name are added together, so a changed vocabulary has to be changed here too.
  ASSERT_EQ(types.size(), QVorna::UnknownAnalysis + 1);
  ASSERT_EQ(types.size(), 24);
  ASSERT_EQ(modes.size(), QVorna::InvalidGuiMode + 1);
  ASSERT_EQ(modes.size(), 28);
  ASSERT_EQ(markers.size(), QVorna::Diamond + 1);
  ASSERT_EQ(markers.size(), 7);
  ASSERT_EQ(markerTypeIcons().size(), 7);

  // The entries refer to the lists above instead of copying them. The size assertions before keep
  // the last values, such as 23 for UnknownAnalysis, within range for at().
  const struct {
    const QStringList& list;
    int value;
    const char* name;
  } cases[] = {
      {types, QVorna::ECG, "ECG"},
      {types, QVorna::VIEWRESULTS, "VIEWRESULTS"},
      {types, QVorna::TOOLS_REDUCEANDDECIMATE, "TOOLS_REDUCEANDDECIMATE"},
      {types, QVorna::UnknownAnalysis, "UnknownAnalysis"},
      {modes, QVorna::ECGMode, "ECGMode"},
      {modes, QVorna::VIEWSQLMode, "VIEWSQLMode"},
      {modes, QVorna::TEMPMode, "TEMPMode"},
      {modes, QVorna::VIEWAVERAGEMode_SensorGrouping, "VIEWAVERAGEMode_SensorGrouping"},
      {modes, QVorna::ERPERFMode_EditAEM, "ERPERFMode_EditAEM"},
      {modes, QVorna::InvalidGuiMode, "InvalidGuiMode"},
      {markers, QVorna::Dot, "Dot"},
      {markers, QVorna::Asterix, "Asterix"},
      {markers, QVorna::Diamond, "Diamond"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.list.at(c.value).toStdString(), c.name);
  // Modes 0 to 21 are the analysis types with "Mode", but for the results view.
  EXPECT_EQ(guiModeNames().at(QVorna::VIEWRESULTS), QStringLiteral("VIEWSQLMode"));
  // The lookup is case-sensitive: "Dot" is a name, "dot" is not.
  EXPECT_EQ(markerTypeNames().indexOf(QStringLiteral("dot")), -1);
}

// An icon made from a file that cannot be loaded reports nothing by itself; only asking for a
// pixmap shows it, as a null one. The resources are therefore set up before the icons are made.
TEST(Names, EveryMarkerIconLoads) {
  vornaTest::application();
  initVornaResources();
  for (const QIcon& icon : markerTypeIcons())
    EXPECT_FALSE(icon.pixmap(16, 16).isNull());
}

} // namespace
