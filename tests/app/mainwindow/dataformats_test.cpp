// The data-format choice: menu action and drop-down twin both check the format and put its twin
// on the format button, each through one connection.
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

namespace {

TEST(DataFormats, MenuActionOrTwinChoosesTheFormat) {
  auto window = vornaTest::mainWindow();
  struct Format {
    const char* action;
    const char* dropDown;
  };
  const Format formats[] = {{"actiOnDataFormatDRIMS", "actiOnDataFormatDRIMSDropDown"},
                            {"actiOnDataFormatACQ", "actiOnDataFormatACQDropDown"},
                            {"actiOnDataFormatBDF", "actiOnDataFormatBDFDropDown"},
                            {"actiOnDataFormatTXT", "actiOnDataFormatTXTDropDown"},
                            {"actiOnDataFormatVPD", "actiOnDataFormatVPDDropDown"},
                            {"actiOnDataFormatEGI", "actiOnDataFormatEGIDropDown"},
                            {"actiOnDataFormatCNT", "actiOnDataFormatCNTDropDown"},
                            {"actiOnDataFormatVIV", "actiOnDataFormatVIVDropDown"},
                            {"actionDataformatGTEC", "actionDataFormatGTECDropDown"}};
  const auto find = [&window](const char* name) {
    auto* found = window->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  };
  for (const Format& format : formats) {
    QAction* action = find(format.action);
    QAction* dropDown = find(format.dropDown);
    EXPECT_EQ(vornaTest::programTriggeredConnections(action), 1) << format.action;
    EXPECT_EQ(vornaTest::programTriggeredConnections(dropDown), 1) << format.dropDown;
    // Twice in a row through either entry: the format stays chosen.
    for (QAction* entry : {dropDown, dropDown, action, action}) {
      entry->trigger();
      EXPECT_TRUE(action->isChecked()) << format.action;
      EXPECT_EQ(window->dataFormatToolButton->defaultAction(), dropDown) << format.action;
    }
  }
}

} // namespace
