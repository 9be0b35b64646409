// The batch dock's recursive folder search over a generated tree (200 folders, 20,000 files,
// three name patterns, about two thirds of the files matching) and the refill of a 20,000-row
// table from a page. Aims: search under 0.5 s, refill under 0.2 s. Prints the figures.
#include "benchguiapp.h"
#include "docks/qvornabatchmanager.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 100;

// 200 folders in two levels (20 x 10), 100 files each with three kinds of suffix.
bool makeTree(const QString& root) {
  static const char* suffixes[] = {".bdf", ".edf", ".txt"};
  for (int f = 0; f < kFolders; ++f) {
    const QString folder = QStringLiteral("%1/group%2/subject%3").arg(root).arg(f / 10).arg(f % 10);
    if (!QDir().mkpath(folder))
      return false;
    for (int i = 0; i < kFilesPerFolder; ++i) {
      QFile file(QStringLiteral("%1/s%2_%3%4")
                     .arg(folder)
                     .arg(f)
                     .arg(i)
                     .arg(QLatin1String(suffixes[i % 3])));
      if (!file.open(QIODevice::WriteOnly))
        return false;
    }
  }
  return true;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  BenchGuiApp app(argc, argv);
  QTemporaryDir tree;
  if (!tree.isValid() || !makeTree(tree.path())) {
    std::fprintf(stderr, "the folder tree could not be made\n");
    return 1;
  }
  QVornaDockWidgets::QVornaBatchManager dock;
  dock.resize(385, 709);
  dock.show();
  dock.BatchStartPathEdit->setText(tree.path());
  dock.searchSubfoldersCheck->setChecked(true);
  dock.searchFilterCombo->setCurrentText(QStringLiteral("*.bdf"));
  dock.plusFilter1->setChecked(true);
  dock.searchFilterCombo_2->setCurrentText(QStringLiteral("*.edf"));
  dock.plusFilter2->setChecked(true);
  dock.searchFilterCombo_3->setCurrentText(QStringLiteral("s1*.txt"));

  std::vector<double> search;
  std::vector<double> refill;
  for (int run = 0; run < 7; ++run) {
    QElapsedTimer clock;
    clock.start();
    dock.OnCreateBatchFile();
    QCoreApplication::processEvents();
    search.push_back(double(clock.nsecsElapsed()) * 1e-6);
  }
  const qsizetype found = dock.batchList.size();

  // The refill of a full page: the page selector, wired as the main window wires it, switches
  // to a page of 20,000 paths.
  QObject::connect(dock.batchPageCombo, &QComboBox::currentTextChanged, &dock,
                   &QVornaDockWidgets::QVornaBatchManager::OnCurrentPageChanged);
  QStringList page;
  for (int i = 0; i < kFolders * kFilesPerFolder; ++i)
    page << QStringLiteral("%1/group%2/s%3.bdf").arg(tree.path()).arg(i / 1000).arg(i);
  dock.batchPages = {QStringList(), page};
  dock.rebuildPageCombo();
  for (int run = 0; run < 7; ++run) {
    dock.batchPageCombo->setCurrentIndex(0);
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    dock.batchPageCombo->setCurrentIndex(1);
    QCoreApplication::processEvents();
    refill.push_back(double(clock.nsecsElapsed()) * 1e-6);
  }
  std::printf("recursive search, %d folders, %d files, 3 patterns: %lld found, %.1f ms median "
              "(aim < 500 ms)\n",
              kFolders, kFolders * kFilesPerFolder, static_cast<long long>(found), median(search));
  std::printf("refill of a %lld-row table: %.1f ms median (aim < 200 ms)\n",
              static_cast<long long>(dock.batchTable->rowCount()), median(refill));
  return 0;
}
