// Workspace files with 20 DRIMS averages of 64 channels x 1000 points, written by the library:
// the read, from a reset window to the refreshed EEG view, and the write of the same session.
// Prints the median milliseconds of several runs of each.

#include "benchguiapp.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/workspacedocks.h"
#include "mainwindow/workspacefiles.h"
#include "views/qvornaeegview.h"

#include "document/qvornadoc.h"
#include "formats/drimsaverage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

// Builds a session file by hand from synthetic averages, then times reading it into a real main
// window, writing it back out, and writing and reading the display and calculator settings alone.
// The steps depend on each other: the last timed read leaves the window loaded, and the later
// measurements work on that session. The exit code tells whether every data set was loaded.
constexpr int kRuns = 7;
constexpr int kSets = 20;
constexpr int kChannels = 64;
constexpr int kPoints = 1000;

// Calls before ahead of each run with the clock stopped, so resets and deletions cost nothing in
// the result. With seven runs the sorted middle is times[3], which a single slow first run cannot
// shift far.
double medianMs(const std::function<void()>& before, const std::function<void()>& work) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    before();
    QElapsedTimer clock;
    clock.start();
    work();
    times.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  // The application object has to exist before any widget is made and must outlive the window,
  // hence its place at the top.
  const BenchGuiApp gui(argc, argv);
  QTemporaryDir dir;
  std::mt19937 random(11);
  std::normal_distribution<double> noise(0.0, 10.0);

  QStringList files;
  QStringList names;
  for (int c = 0; c < kChannels; ++c)
    names << QStringLiteral("E%1").arg(c + 1);
  for (int s = 0; s < kSets; ++s) {
    arma::Mat<double> d(kChannels, kPoints);
    d.imbue([&] { return noise(random); });
    const QString file = dir.filePath(QStringLiteral("s%1.E1.at1").arg(s + 1));
    // The writer returns a text, and an empty one means success; anything else stops the program
    // before a timing could rest on a missing file.
    if (!vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(file), d, kChannels, kPoints, {}, {},
                                          500.0F, {}, {}, 1, 0, 1, 0, -1, -1, 0, {})
             .narrow.empty()) {
      std::fprintf(stderr, "could not write %s\n", qPrintable(file));
      return 1;
    }
    files << file;
  }

  // The session as a user leaves it: the layout, averages, one load per data set.
  QVornaMainWindow::QVornaMain window(nullptr, Qt::WindowFlags(), nullptr);
  // The window is shown and its pending events handled first, so the state saved below belongs to
  // a window that has been laid out.
  window.resize(1600, 1000);
  window.show();
  QCoreApplication::processEvents();
  const QString session = dir.filePath(QStringLiteral("session.vws"));
  {
    // The block ends the life of the settings object, whose destructor writes pending keys to disk
    // before the file is read.
    QSettings s(session, QSettings::IniFormat);
    // Qt restores a saved state only when restoreState is given the same version number, here 2.
    s.setValue(QStringLiteral("VornaState"), window.saveState(2));
    s.setValue(QStringLiteral("AnalysisType"), int(QVorna::VIEWAVERAGE));
    s.setValue(QStringLiteral("DataFormat"), int(QVorna::DRIMS));
    s.beginGroup(QStringLiteral("DataFiles"));
    s.setValue(QStringLiteral("DataFiles"), files);
    s.setValue(QStringLiteral("SignalListSignalNames"), names);
    QStringList all;
    for (int c = 0; c < kChannels; ++c)
      all << QString::number(c);
    // Key numbers start at 1 but the stored index at 0: n = 1 names files[0] and stores index 0, n
    // = 20 stores 19.
    for (int n = 1; n <= kSets; ++n) {
      s.setValue(QStringLiteral("DataSet%1FilePath").arg(n), files[n - 1]);
      s.setValue(QStringLiteral("LoadInfo%1LoadVec").arg(n), all);
      s.setValue(QStringLiteral("LoadInfo%1DataSetIndex").arg(n), n - 1);
      // 1000 / 500.0 gives 2.0, using the same 500 that was passed when the averages were written.
      s.setValue(QStringLiteral("LoadInfo%1tEnd").arg(n), kPoints / 500.0);
    }
    s.endGroup();
  }

  // The reset comes before every read and is not timed; without it, later runs would start from
  // the session the previous one loaded.
  const double readMs = medianMs([&] { window.NewVorna(true); },
                                 [&] {
                                   // repaint draws at once, so the drawing falls inside the
                                   // timing, where update would only queue it.
                                   QVornaMainWindow::readVORNAworkspace(window, session);
                                   // Until the view has drawn what was read.
                                   window.eegView->repaint();
                                 });
  const int loaded = int(window.doc->dataSets.size());
  const QString out = dir.filePath(QStringLiteral("out.vws"));
  const double writeMs =
      medianMs([] {}, [&] { QVornaMainWindow::writeVORNAworkspace(window, out); });

  // The display and calculate-dialog groups alone (about 400 keys): written to a file of their
  // own, and read back from it, on the same session.
  const QString groups = dir.filePath(QStringLiteral("groups.vws"));
  namespace ws = QVornaMainWindow::Workspace;
  // QSettings merges into a file that exists, so it is removed first and each run writes every key
  // to a new one.
  const double groupsWriteMs = medianMs([&] { QFile::remove(groups); },
                                        [&] {
                                          QSettings s(groups, QSettings::IniFormat);
                                          ws::writeFormatGroups(window, s);
                                          ws::writeViewGroups(window, s);
                                          ws::writeCalculatorGroups(window, s);
                                          // Forces the keys out to disk as the last explicit step
                                          // of the timed work.
                                          s.sync();
                                        });
  int groupKeys = 0;
  {
    // The keys are counted from the file itself, so the printed number is what was really stored.
    QSettings s(groups, QSettings::IniFormat);
    groupKeys = int(s.allKeys().size());
  }
  const double groupsReadMs = medianMs([] {},
                                       [&] {
                                         QSettings s(groups, QSettings::IniFormat);
                                         ws::readFormatGroups(window, s);
                                         ws::readViewGroups(window, s);
                                         ws::readCalculatorGroups(window, s);
                                       });

  std::printf("workspace read, %d averages of %d x %d, to the refreshed EEG view: %.1f ms "
              "(target < 1000 ms)\n",
              loaded, kChannels, kPoints, readMs);
  std::printf("workspace write of the same session: %.1f ms (target < 100 ms)\n", writeMs);
  std::printf("workspace display and calculator groups, %d keys, write: %.1f ms (target < 20 ms)\n",
              groupKeys, groupsWriteMs);
  std::printf("workspace display and calculator groups, %d keys, read: %.1f ms (target < 20 ms)\n",
              groupKeys, groupsReadMs);
  return loaded == kSets ? 0 : 1;
}
