// The study configuration dialog's form: setupUi on a fresh dialog, offscreen, with the
// program's resources, and the whole dialog's construction (form, item data, tabs, wiring). The
// first build pays for loading the pictures and fonts once; the figures are the best of five
// builds that follow. Then opening the dialog on the study defaults (target under 100 ms) and
// applying them to a study file in a temporary folder. Then the results page's connection test on
// a fresh SQLite study folder (open, session set-up, both registration tables; target under
// 50 ms; its peer is bench/resultstest_sqlite_timing.py) and, when scripts/db-servers.sh has
// started them (VORNA_PG_PORT, VORNA_MYSQL_PORT, VORNA_DB_PASSWORD), on a fresh database of the
// local PostgreSQL and MariaDB servers. Last, one fitting step: a step of
// modelYOffsetSpin in the program's window with 128 sensors on the 16002-vertex head (the cached
// coefficients deleted, the spherified mesh, the drawn vertices and the sensor vertices derived
// again, then the sensor remap; target under 100 ms), with its parts one by one;
// fittingstep_numpy_timing.py times the projection and the nearest-vertex search in numpy.

#include "benchguiapp.h"
#include "benchresultsdb.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornaoptionsform.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "viewer3d/headmodel.h"
#include "viewer3d/qvornaglviewer.h"

#include "scratchresources.h"

#include "analysis/splinecache.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QDialog>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Milliseconds of one setupUi on a fresh dialog (creating and destroying the dialog untimed).
double oneSetupMs(int& widgets) {
  auto dialog = std::make_unique<QDialog>();
  Ui::QVornaOptions ui;
  QElapsedTimer clock;
  clock.start();
  ui.setupUi(dialog.get());
  const double ms = clock.nsecsElapsed() / 1e6;
  widgets = static_cast<int>(dialog->findChildren<QWidget*>().size());
  return ms;
}

// Milliseconds of constructing the dialog without a main window (destroying it untimed).
double oneConstructionMs() {
  QElapsedTimer clock;
  clock.start();
  auto dialog = std::make_unique<QVornaDialogs::QVornaConfigureStudyDialog>(nullptr);
  return clock.nsecsElapsed() / 1e6;
}

// Milliseconds of opening the dialog on the study defaults and of applying them to a file.
struct FillApplyMs {
  double fill = 1e300;
  double apply = 1e300;
};
FillApplyMs fillAndApplyMs(int rounds) {
  FillApplyMs best;
  QTemporaryDir folder;
  QVornaDialogs::QVornaConfigureStudyDialog dialog(nullptr);
  const QVornaData::QVornaDef defaults(folder.filePath(QStringLiteral("qvornadef.ini")));
  for (int i = 0; i < rounds; ++i) {
    QElapsedTimer clock;
    clock.start();
    dialog.setDefinition(folder.path(), defaults);
    best.fill = std::min(best.fill, clock.nsecsElapsed() / 1e6);
    clock.restart();
    dialog.applyToDefinition();
    best.apply = std::min(best.apply, clock.nsecsElapsed() / 1e6);
  }
  return best;
}

// Milliseconds of the best of `rounds` connection tests, each on a new study folder (SQLite: the
// file does not exist yet) or a new, empty server database; negative when a round failed.
double resultsTestMs(const QString& driver, const QString& port, const QString& password,
                     int rounds) {
  QVornaDialogs::QVornaConfigureStudyDialog dialog(nullptr);
  double best = 1e300;
  for (int i = 0; i < rounds; ++i) {
    QTemporaryDir folder;
    QVornaData::QVornaDef def(folder.filePath(QStringLiteral("qvornadef.ini")));
    def.RESULTS_Sql_Driver = driver;
    const QString name =
        QStringLiteral("vbench%1x%2").arg(QCoreApplication::applicationPid()).arg(i);
    const bool server = driver != QLatin1String("QSQLITE");
    if (server) {
      def.RESULTS_Sql_FileInStudyFolderStatus = false;
      def.RESULTS_Sql_DataBaseNameStatus = true;
      def.RESULTS_Sql_DataBaseName = name;
      def.RESULTS_Sql_ServerPort = port;
      def.RESULTS_Sql_UserName = QStringLiteral("vorna");
      def.RESULTS_Sql_PassWord = password;
      if (!benchResultsDb::runOnServer(driver, port, password,
                                       QStringLiteral("CREATE DATABASE ") +
                                           benchResultsDb::quotedServerDatabase(driver, name)))
        return -1;
    }
    dialog.setDefinition(folder.path(), def);
    QString answered;
    QVornaUi::setResponder([&answered](QMessageBox::Icon, const QString&, const QString& text,
                                       QMessageBox::StandardButtons) {
      answered = text;
      return QMessageBox::Ok;
    });
    QElapsedTimer clock;
    clock.start();
    dialog.OnRESULTSSqlTestSQLConnection();
    const double ms = clock.nsecsElapsed() / 1e6;
    if (server)
      benchResultsDb::dropServerDatabase(driver, port, password, name);
    if (answered != QLatin1String("Connection successful: database found!"))
      return -1;
    best = std::min(best, ms);
  }
  return best;
}

// 128 sensors spread over the upper head (theta, phi), as a cap places them.
arma::mat fittingBenchCap(int n) {
  arma::mat a(n, 2);
  for (int k = 0; k < n; ++k) {
    a(k, 0) = std::acos(1.0 - (k + 0.5) / n * 0.9);
    a(k, 1) = std::fmod(k * 2.399963229728653, 6.283185307179586);
  }
  return a;
}

double fittingBenchMedian(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void fittingStep(int steps) {
  QVornaMainWindow::QVornaMain window(nullptr, Qt::WindowFlags(), nullptr);
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = window.configureStudyDialog;
  QVornaDockWidgets::QVornaGLViewer* viewer = window.glViewer;
  // The resource folders in a temporary folder (the throwaway home holds no program settings).
  QTemporaryDir resources;
  const QDir root(resources.path());
  ApplicationSettings settings;
  vornaTest::placeResourceFolders(settings, root);
  window.applicationSettings = &settings;
  if (!dialog || !viewer) {
    std::printf("fitting step: no study dialog or viewer\n");
    return;
  }
  const QStringList folders = {settings.legCoeffFolder, settings.invCoeffFolder,
                               settings.vCoeffFolder, settings.coeff40Folder};
  for (const QString& folder : folders)
    QDir().mkpath(folder);
  QVorna3dHelpers::headModel() =
      QVorna3dHelpers::generateHeadModel(QVorna3dHelpers::GeneratedModel::Head);
  viewer->setSensorConfiguration(fittingBenchCap(128), 128, 2, QStringLiteral("bench128.vcfg"));
  viewer->prepareMapping();
  std::vector<double> whole;
  for (int i = 0; i < steps; ++i) {
    QElapsedTimer clock;
    clock.start();
    dialog->modelYOffsetSpin->stepBy(i % 2 ? -1 : 1);
    whole.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::printf("study dialog fitting step, 128 sensors, median of %d: %.2f ms, best %.2f ms "
              "(target < 100 ms, %d refits)\n",
              steps, fittingBenchMedian(whole), *std::min_element(whole.begin(), whole.end()),
              dialog->fittingChanges);
  // Where the time goes: each part of one step alone.
  QVorna3dHelpers::ScalpMapping& maps = viewer->scalpMaps;
  const auto part = [&](const char* what, auto&& prepare, auto&& work) {
    std::vector<double> ms;
    for (int i = 0; i < steps; ++i) {
      maps.m_modelYOffset = (i % 2) ? 0.0f : 0.001f;
      prepare();
      QElapsedTimer clock;
      clock.start();
      work();
      ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("  %-44s median %.2f ms\n", what, fittingBenchMedian(ms));
  };
  const auto nothing = [] {};
  const auto deleteCaches = [&] { splineCache::deleteCoefficientFiles(folders); };
  part("cache deletion", nothing, deleteCaches);
  part("spherified mesh, its files written", deleteCaches, [&] { maps.calcSpherifiedHeadMesh(); });
  part(
      "spherified mesh, its files read", [&] { maps.calcSpherifiedHeadMesh(); },
      [&] { maps.calcSpherifiedHeadMesh(); });
  part("vertex reset", nothing, [&] { viewer->resetHeadVertices(); });
  part("sensor vertices", nothing, [&] { maps.findSensorVertices(); });
  window.applicationSettings = nullptr;
}

} // namespace

int main(int argc, char** argv) {
  BenchGuiApp app(argc, argv);
  int widgets = 0;
  const double first = oneSetupMs(widgets);
  double best = 1e300;
  for (int i = 0; i < 5; ++i)
    best = std::min(best, oneSetupMs(widgets));
  std::printf("study options form: %d widgets\n", widgets);
  std::printf("study options form, first setupUi: %.2f ms\n", first);
  std::printf("study options form setupUi, best of 5: %.2f ms (target < 150 ms)\n", best);
  // The main window's colour actions are absent here: their rows say so once per build.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  double construction = 1e300;
  for (int i = 0; i < 5; ++i)
    construction = std::min(construction, oneConstructionMs());
  std::printf("study dialog construction, best of 5: %.2f ms (target < 150 ms)\n", construction);
  const FillApplyMs visit = fillAndApplyMs(5);
  std::printf("study dialog setDefinition of the defaults, best of 5: %.2f ms (target < 100 ms)\n",
              visit.fill);
  std::printf("study dialog apply to the study file, best of 5: %.2f ms\n", visit.apply);
  std::printf("results test on SQLite, best of 5: %.2f ms (target < 50 ms)\n",
              resultsTestMs(QStringLiteral("QSQLITE"), QString(), QString(), 5));
  const QString password = QString::fromLocal8Bit(qgetenv("VORNA_DB_PASSWORD"));
  const std::pair<const char*, const char*> servers[] = {{"PostgreSQL", "VORNA_PG_PORT"},
                                                         {"MariaDB", "VORNA_MYSQL_PORT"}};
  for (const auto& [label, variable] : servers) {
    const QString port = QString::fromLocal8Bit(qgetenv(variable));
    if (port.isEmpty() || password.isEmpty()) {
      std::printf("results test on %s skipped: run through scripts/db-servers.sh\n", label);
      continue;
    }
    const QString driver = QLatin1String(label) == QLatin1String("PostgreSQL")
                               ? QStringLiteral("QPSQL")
                               : QStringLiteral("QMYSQL");
    std::printf("results test on %s, best of 5: %.2f ms\n", label,
                resultsTestMs(driver, port, password, 5));
  }
  fittingStep(20);
  return 0;
}
