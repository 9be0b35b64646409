// Test main: every test process runs with home, settings, data and cache folders inside a
// fresh temporary folder, so no test reads or writes the user's own files, and renders text
// with the fonts scripts/setup.sh installs, whatever else the machine has. A process a test
// leaves running fails the run and is ended.
#include "leftoverprocesses.h"
#include "system/allocationpolicy.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

std::filesystem::path g_scratch;
std::filesystem::path g_fontConfig;

void isolateEnvironment() {
  namespace fs = std::filesystem;
  std::string templ = (fs::temp_directory_path() / "vorna-test-XXXXXX").string();
  if (!mkdtemp(templ.data()))
    std::abort();
  g_scratch = templ;
  for (const char* sub : {"home", "config", "data", "cache", "runtime"})
    fs::create_directories(g_scratch / sub);
  fs::permissions(g_scratch / "runtime", fs::perms::owner_all, fs::perm_options::replace);
  setenv("HOME", (g_scratch / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (g_scratch / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (g_scratch / "data").c_str(), 1);
  setenv("XDG_CACHE_HOME", (g_scratch / "cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (g_scratch / "runtime").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

// The files of fonts-dejavu-core (the font package scripts/setup.sh installs), one per family
// and weight; Qt slants them itself where a test asks for italics.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kFontFiles[] = {"DejaVuSans.ttf",     "DejaVuSans-Bold.ttf",
                                      "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
                                      "DejaVuSerif.ttf",    "DejaVuSerif-Bold.ttf"};

std::string xmlText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

// The rules of the pinned configuration: the old spellings of the generic names, the names the
// program and its forms ask for, every other family falling back to sans-serif, the pinned
// family of each generic name, and Debian's rendering defaults (grey antialiasing, slight
// hinting, and no hinting for these families below 7.5 pixels, where their hints distort the
// glyphs).
constexpr const char* kFontRules = R"(
  <match target="pattern">
    <test qual="any" name="family"><string>mono</string></test>
    <edit name="family" mode="assign" binding="same"><string>monospace</string></edit>
  </match>
  <match target="pattern">
    <test qual="any" name="family"><string>sans</string></test>
    <edit name="family" mode="assign" binding="same"><string>sans-serif</string></edit>
  </match>
  <match target="pattern">
    <test qual="any" name="family"><string>sans serif</string></test>
    <edit name="family" mode="assign" binding="same"><string>sans-serif</string></edit>
  </match>
  <alias><family>Courier</family><default><family>monospace</family></default></alias>
  <alias><family>Courier New</family><default><family>monospace</family></default></alias>
  <alias><family>Nimbus Mono PS</family><default><family>monospace</family></default></alias>
  <alias><family>Liberation Mono</family><default><family>monospace</family></default></alias>
  <alias><family>Consolas</family><default><family>monospace</family></default></alias>
  <alias><family>Times</family><default><family>serif</family></default></alias>
  <alias><family>Times New Roman</family><default><family>serif</family></default></alias>
  <alias><family>Nimbus Roman</family><default><family>serif</family></default></alias>
  <alias><family>Liberation Serif</family><default><family>serif</family></default></alias>
  <match target="pattern">
    <test qual="all" name="family" compare="not_eq"><string>sans-serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>monospace</string></test>
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <match target="pattern">
    <edit name="antialias" mode="append"><bool>true</bool></edit>
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
    <edit name="lcdfilter" mode="append"><const>lcddefault</const></edit>
  </match>
  <match target="font">
    <test name="family"><string>DejaVu Sans</string></test>
    <test name="pixelsize" compare="less"><double>7.5</double></test>
    <edit name="hinting"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="family"><string>DejaVu Sans Mono</string></test>
    <test name="pixelsize" compare="less"><double>7.5</double></test>
    <edit name="hinting"><bool>false</bool></edit>
  </match>
  <match target="font">
    <test name="family"><string>DejaVu Serif</string></test>
    <test name="pixelsize" compare="less"><double>7.5</double></test>
    <edit name="hinting"><bool>false</bool></edit>
  </match>
)";

// A fontconfig configuration of its own, set before any Qt object exists, so that what a test
// renders, measures or counts does not depend on the fonts the machine happens to have: other
// font packages (URW, Lato ...) would otherwise stand in for "Courier", "Helvetica" or "Sans".
// It sees only the pinned files and none of the system's or the user's rules. Child processes
// (the program started by the start-up tests) inherit it.
void pinFonts() {
  namespace fs = std::filesystem;
  const fs::path folder(kFontFolder);
  bool complete = true;
  for (const char* file : kFontFiles)
    complete = complete && fs::is_regular_file(folder / file);
  if (!complete) {
    std::fprintf(stderr,
                 "test fonts missing in %s (fonts-dejavu-core, installed by scripts/setup.sh): "
                 "text renders with the machine's fonts\n",
                 kFontFolder);
    return;
  }
  g_fontConfig = g_scratch / "fonts.conf";
  std::ofstream conf(g_fontConfig);
  conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
       << "<fontconfig>\n  <dir>" << xmlText(folder.string()) << "</dir>\n  <cachedir>"
       << xmlText((g_scratch / "cache" / "fontconfig").string()) << "</cachedir>\n"
       << "  <selectfont>\n    <rejectfont><glob>*</glob></rejectfont>\n    <acceptfont>\n";
  for (const char* file : kFontFiles)
    conf << "      <glob>" << xmlText((folder / file).string()) << "</glob>\n";
  conf << "    </acceptfont>\n  </selectfont>" << kFontRules << "</fontconfig>\n";
  conf.close();
  setenv("FONTCONFIG_FILE", g_fontConfig.c_str(), 1);
}

} // namespace

std::filesystem::path vornaTest::scratchDir() { return g_scratch; }

std::filesystem::path vornaTest::pinnedFontConfig() { return g_fontConfig; }

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy(); // as the program runs
  isolateEnvironment();
  pinFonts();
  testing::InitGoogleTest(&argc, argv);
  vornaTest::markChildProcesses();
  int rc = RUN_ALL_TESTS();
  if (!vornaTest::endLeftoverProcesses() && rc == 0)
    rc = 1;
  std::error_code ec;
  std::filesystem::remove_all(g_scratch, ec);
  // CTest runs a whole suite per process and counts it as skipped on this code: every test of
  // the run skipped, none failed.
  const testing::UnitTest& run = *testing::UnitTest::GetInstance();
  if (const char* code = std::getenv("VORNA_TEST_ALL_SKIPPED_EXIT");
      code && rc == 0 && run.skipped_test_count() > 0 && run.successful_test_count() == 0)
    return std::atoi(code);
  return rc;
}
