// The program's lower floors include nothing of the floors built on them: the settings and the
// other shell services are used by the dialogs, so a dialog header in them closes a circle (the
// settings reaching up for the dialogs' memory while the dialogs read the settings' names).
#include "vornatest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct FloorRule {
  const char* folder;               // below app/
  std::vector<std::string> refused; // folders of app/ its files must not include from
};

// Every `#include "<folder>/..."` of the sources directly in app/<rule.folder> whose folder the
// rule refuses, as "file: line".
std::vector<std::string> refusedIncludes(const FloorRule& rule) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^/"]+)/[^"]*")");
  std::vector<std::string> found;
  const fs::path folder = vornaTest::sourceDir() / "app" / rule.folder;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp" && ext != ".inc")
      continue;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(in, line))
      if (std::regex_search(line, match, include))
        for (const std::string& refused : rule.refused)
          if (match[1] == refused)
            found.push_back(entry.path().filename().string() + ": " + line);
  }
  return found;
}

TEST(FloorIncludes, ShellIncludesNothingOfTheDialogs) {
  const std::vector<FloorRule> rules = {{"shell", {"dialogs"}}};
  for (const FloorRule& rule : rules) {
    ASSERT_TRUE(fs::is_directory(vornaTest::sourceDir() / "app" / rule.folder)) << rule.folder;
    const std::vector<std::string> found = refusedIncludes(rule);
    std::string listed;
    for (const std::string& line : found)
      listed += "\n  " + line;
    EXPECT_TRUE(found.empty()) << "app/" << rule.folder
                               << " includes from a floor above it:" << listed;
  }
}

} // namespace
