// Every form a recording comes in, down every road that takes one, with a new study's defaults
// and every prompt left as shown: the recordings of make_recording_forms.py (labels a
// configuration's own, a subset, a superset, another order, none; 8 to 256 channels; 256 to
// 2048 Hz; codes on the status channel, none, or on an analog channel) opened through the menus
// as a user opens them, and each road resumed to its end. A road either reaches its result, which
// holds each channel's data under that channel's own label as this test reads the file's bytes
// (or the generator's truth), or refuses before any stage has ended, naming what is missing, and
// leaves the study folder (the results database in it) byte for byte as it was.
#include "aemfixture.h"
#include "erproad.h"
#include "matfile.h"
#include "menuopening.h"

#include "dialogs/qvornaeditaemdialog.h"
#include "docks/qvornabatchmanager.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStatusBar>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace recordingForms {

namespace fs = std::filesystem;
using QVornaMainWindow::QVornaMain;

// What the generator says it wrote.
struct Form {
  int rate = 0;
  int samples = 0;
  QStringList labels; // as written, the status channel last
  QString codesAt;    // "status", "analog" or "none"
  std::vector<int> onsets, codes;
  std::vector<double> amplitudes; // the evoked wave of each EEG channel, by place
  std::vector<double> rPeaks;     // s
  double edaMean = 0.0;
};

std::vector<double> doubles(const QJsonValue& v) {
  std::vector<double> out;
  for (const QJsonValue& x : v.toArray())
    out.push_back(x.toDouble());
  return out;
}

Form readForm(const fs::path& json) {
  QFile f(erpTest::qpath(json));
  Form form;
  if (!f.open(QIODevice::ReadOnly))
    return form;
  const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
  form.rate = o["rate"].toInt();
  form.samples = o["samples"].toInt();
  for (const QJsonValue& x : o["labels"].toArray())
    form.labels << x.toString();
  form.codesAt = o["codesAt"].toString();
  form.onsets = erpRoad::ints(o["onsets"]);
  form.codes = erpRoad::ints(o["codes"]);
  form.amplitudes = doubles(o["amplitudes"]);
  form.rPeaks = doubles(o["rPeaks"]);
  form.edaMean = o["edaMean"].toDouble();
  return form;
}

// The file's own channels, read from its bytes: labels as stored (trimmed) and physical samples.
struct FileChannels {
  QStringList labels;
  std::vector<arma::vec> samples;
};

FileChannels readBdf(const fs::path& path) {
  const std::string b = vornaTest::readBytes(path);
  const auto text = [&b](std::size_t at, std::size_t width) {
    return QString::fromLatin1(b.substr(at, width).c_str()).trimmed();
  };
  FileChannels out;
  const int records = text(236, 8).toInt();
  const std::size_t ns = static_cast<std::size_t>(text(252, 4).toInt());
  const auto field = [&](std::size_t offset, std::size_t width, std::size_t channel) {
    return text(256 + ns * offset + channel * width, width);
  };
  std::vector<double> scale(ns), shift(ns);
  std::vector<std::size_t> perRecord(ns);
  for (std::size_t c = 0; c < ns; ++c) {
    out.labels << field(0, 16, c);
    const double pmin = field(104, 8, c).toDouble(), pmax = field(112, 8, c).toDouble();
    const double dmin = field(120, 8, c).toDouble(), dmax = field(128, 8, c).toDouble();
    scale[c] = (pmax - pmin) / (dmax - dmin);
    shift[c] = pmin - dmin * scale[c];
    perRecord[c] = static_cast<std::size_t>(field(216, 8, c).toInt());
    out.samples.emplace_back(perRecord[c] * static_cast<std::size_t>(records));
  }
  std::size_t at = 256 * (ns + 1);
  for (int r = 0; r < records; ++r)
    for (std::size_t c = 0; c < ns; ++c)
      for (std::size_t i = 0; i < perRecord[c]; ++i, at += 3) {
        int32_t v = static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8) |
                    (static_cast<uint8_t>(b[at + 2]) << 16);
        if (v & 0x800000)
          v -= 0x1000000;
        out.samples[c](static_cast<arma::uword>(r) * perRecord[c] + i) = v * scale[c] + shift[c];
      }
  return out;
}

// The generated recordings, made once per test run; empty with `why` without python3 and numpy.
std::optional<fs::path> generated(std::string* why) {
  static std::string failure;
  static const std::optional<fs::path> made = vornaTest::generatedRecordings(
      "recordingforms", "make_recording_forms.py", {}, true, 120000, &failure);
  *why = failure;
  return made;
}

// Every regular file below `dir` with a digest of its bytes; but the program's log, which every
// run adds its lines to, refused or not.
std::map<std::string, std::size_t> snapshot(const fs::path& dir) {
  std::map<std::string, std::size_t> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename() != "qvornalog.html")
      out[fs::relative(e.path(), dir).string()] =
          std::hash<std::string>{}(vornaTest::readBytes(e.path()));
  return out;
}

std::string changes(const std::map<std::string, std::size_t>& before,
                    const std::map<std::string, std::size_t>& after) {
  std::string out;
  for (const auto& [name, digest] : after) {
    const auto was = before.find(name);
    if (was == before.end())
      out += "written " + name + "; ";
    else if (was->second != digest)
      out += "changed " + name + "; ";
  }
  for (const auto& [name, digest] : before)
    if (!after.count(name))
      out += "removed " + name + "; ";
  return out;
}

enum class Road { ViewRaw, Ecg, Spectral, Eda, Marker, MarkerThenStartle, Erp, ErpBatch };

const char* roadName(Road r) {
  switch (r) {
  case Road::ViewRaw:
    return "ViewRaw";
  case Road::Ecg:
    return "Ecg";
  case Road::Spectral:
    return "EcgThenSpectral";
  case Road::Eda:
    return "Eda";
  case Road::Marker:
    return "Marker";
  case Road::MarkerThenStartle:
    return "MarkerThenStartle";
  case Road::Erp:
    return "ErpErf";
  case Road::ErpBatch:
    return "ErpErfBatch";
  }
  return "";
}

// What a road does on a form: reaches its result, or refuses before any stage has ended.
enum class Ends { Result, Refusal };

// The study: a new one with every default; the same with its results in SQLite in the study
// folder (what the database roads ask of a new study before they start); or with every ERP/ERF
// prompt off and its settings used as they stand (what a batch asks), the filters designed as the
// filter dialogs design them and no ocular correction.
enum class Study { New, NewWithSqlite, NewWithoutPrompts };

struct Row {
  const char* form;
  Road road;
  Ends ends;
  Study study = Study::New;
  const char* named = "";  // what a refusal names
  const char* browse = ""; // the configuration chosen with "browse" in the import dialog
};

std::string rowName(const Row& r) {
  return std::string(r.form) + "_" + roadName(r.road) +
         (r.study == Study::NewWithSqlite       ? "_Sqlite"
          : r.study == Study::NewWithoutPrompts ? "_WithoutPrompts"
                                                : "") +
         (*r.browse ? "_Browsed" + std::to_string(std::atoi(r.browse)) : "");
}

// A covering set, not the cross product: every form on VIEW RAW; the roads that take one
// peripheral channel on the forms that hold one; ERP/ERF on every label form, rate and count
// extreme; the marker roads on each form of codes.
const Row kRows[] = {
    {"own21at512", Road::ViewRaw, Ends::Result},
    {"subset8at256", Road::ViewRaw, Ends::Result},
    {"superset21at1024", Road::ViewRaw, Ends::Result},
    {"reordered21at2048", Road::ViewRaw, Ends::Result},
    {"unlabelled21at512", Road::ViewRaw, Ends::Result},
    {"cap256at256", Road::ViewRaw, Ends::Result},
    {"cap128at512", Road::ViewRaw, Ends::Result},
    {"nocodes21at512", Road::ViewRaw, Ends::Result},
    {"analog21at512", Road::ViewRaw, Ends::Result},
    {"superset21at1024", Road::Ecg, Ends::Result},
    {"analog21at512", Road::Ecg, Ends::Result},
    // The new study's source channel label names no channel: SPECTRAL refuses, naming it.
    {"superset21at1024", Road::Spectral, Ends::Refusal, Study::NewWithSqlite,
     "Source channel label"},
    {"superset21at1024", Road::Spectral, Ends::Refusal, Study::New, "results storage"},
    // A new study keeps its results in MAT files, which EDA cannot store into.
    {"superset21at1024", Road::Eda, Ends::Refusal, Study::New, "Result storage type"},
    {"superset21at1024", Road::Eda, Ends::Result, Study::NewWithSqlite},
    {"analog21at512", Road::Eda, Ends::Result, Study::NewWithSqlite},
    {"own21at512", Road::Marker, Ends::Result},
    {"reordered21at2048", Road::Marker, Ends::Result},
    {"cap256at256", Road::Marker, Ends::Result},
    {"nocodes21at512", Road::Marker, Ends::Refusal, Study::New, "Status"},
    {"analog21at512", Road::Marker, Ends::Refusal, Study::New, "Status"},
    {"superset21at1024", Road::MarkerThenStartle, Ends::Refusal, Study::New, "Result storage type"},
    {"superset21at1024", Road::MarkerThenStartle, Ends::Result, Study::NewWithSqlite},
    {"own21at512", Road::Erp, Ends::Result},
    // No configuration of the study holds 8 or 24 sensors: the import dialog says so and how to
    // choose one.
    {"subset8at256", Road::Erp, Ends::Refusal, Study::New, "browse"},
    {"superset21at1024", Road::Erp, Ends::Refusal, Study::New, "browse"},
    {"subset8at256", Road::Erp, Ends::Result, Study::New, "", "21.qvcfg"},
    {"superset21at1024", Road::Erp, Ends::Result, Study::New, "", "21.qvcfg"},
    {"reordered21at2048", Road::Erp, Ends::Result},
    {"unlabelled21at512", Road::Erp, Ends::Result},
    {"cap128at512", Road::Erp, Ends::Result},
    {"nocodes21at512", Road::Erp, Ends::Refusal, Study::New, "Status"},
    // A batch cannot prompt: with a new study's prompts it does not start, and says which.
    {"own21at512", Road::ErpBatch, Ends::Refusal, Study::New, "prompting for filter settings"},
    {"own21at512", Road::ErpBatch, Ends::Result, Study::NewWithoutPrompts},
    {"reordered21at2048", Road::ErpBatch, Ends::Result, Study::NewWithoutPrompts},
    {"cap128at512", Road::ErpBatch, Ends::Result, Study::NewWithoutPrompts},
    {"nocodes21at512", Road::ErpBatch, Ends::Refusal, Study::NewWithoutPrompts, "Status"},
};

// One road through the main window on one form, with a new study's defaults: the study folder
// holds the recording as ABC00101.bdf; the settings' resource and coefficient folders lie in the
// scratch folder, as on a new machine.
class RecordingForms : public ::testing::TestWithParam<Row> {
protected:
  void SetUp() override {
    std::string why;
    const auto dir = generated(&why);
    if (!dir)
      GTEST_SKIP() << why;
    folder = *dir;
  }

  // The road's window: the analysis and the data format chosen from their menus.
  void start(QAction* QVornaMain::*analysis) {
    form = readForm(folder / (std::string(GetParam().form) + ".json"));
    QVornaData::QVornaDef def; // a new study: every default
    if (GetParam().study == Study::NewWithSqlite) {
      def.RESULTS_StorageType = QStringLiteral("SQL");
      def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
      def.RESULTS_Sql_FileInStudyFolderStatus = true;
    }
    if (GetParam().study == Study::NewWithoutPrompts) {
      // The study's own points, as a new study holds them: the helper takes the epoch in a
      // recording's points and stores what gives it at the study's rate.
      const QVornaData::QVornaDef fresh;
      const EpochsReply at512 = epochWindow::studyEpochsAt(fresh, 512);
      erpRoad::predefineEveryStage(def, at512.ERPERF_EpochsPreTrig, at512.ERPERF_EpochsPostTrig,
                                   fs::path(), 512);
      def.ERPERF_EpochsPreTrig = fresh.ERPERF_EpochsPreTrig;
      def.ERPERF_EpochsPostTrig = fresh.ERPERF_EpochsPostTrig;
      def.ERPERF_OccularDoCorrectionStatus = false;
      def.ERPERF_OccularDoNotCorrect = true;
      def.ERPERF_OccularSensorCap.clear();
    }
    road = std::make_unique<vornaTest::MenuRoad>(analysis, &QVornaMain::actiOnDataFormatBDF, def);
    root = vornaTest::scratchDir() / "recordingforms" / rowName(GetParam());
    fs::remove_all(root);
    fs::create_directories(root);
    settings.installedFolder = vornaTest::buildPath("bin");
    settings.setUserResourceRoot(erpTest::qpath(root / "resources"));
    vornaTest::useScratchCoefficientFolders(settings, "recordingforms");
    road->window->applicationSettings = &settings;
    study = fs::path(road->path().toStdString());
    recording = study / "ABC00101.bdf";
    fs::copy_file(folder / (std::string(GetParam().form) + ".bdf"), recording);
    fs::permissions(recording, fs::perms::owner_write, fs::perm_options::add);
    file = readBdf(recording);
    // The prompts as shown: OK on each.
    for (const char* name :
         {"QVornaFiltDialog", "QVornaRWaveDetDialog", "QVornaPQSTWaveDetDialog",
          "QVornaDecompositionDialog", "QVornaOptimizationDialog", "QVornaEpochsDialog",
          "QVornaOccularDialog", "QVornaArtefactParametersDialog", "QVornaLowPassFiltDialog",
          "QVornaFilterConfig", "QVornaJobDoneDialog", "QVornaDontAskMeAgainDialog"})
      road->answer(QString::fromLatin1(name), [this](QWidget& w) { okAsShown(w); });
  }
  void TearDown() override {
    if (road) {
      vornaTest::waitUntilIdle(*road->window, 60000);
      road->window->applicationSettings = nullptr;
    }
    road.reset();
  }

  // OK on a dialog as it shows; a dialog whose OK is not enabled is refused (and said so).
  void okAsShown(QWidget& w) {
    QAbstractButton* ok = nullptr;
    for (const char* name : {"okButton", "buttonOk"})
      for (auto* b : w.findChildren<QAbstractButton*>(QLatin1String(name)))
        if (b->window() == &w && b->isEnabled())
          ok = b;
    if (auto* box = w.findChild<QDialogButtonBox*>(); !ok && box)
      ok = box->button(QDialogButtonBox::Ok);
    if (ok && ok->isEnabled())
      ok->click();
    QCoreApplication::processEvents();
    if (!w.isVisible())
      return;
    // Not taken as shown: what the dialog says, and the dialog closed.
    QStringList words;
    for (auto* label : w.findChildren<QLabel*>())
      if (label->isVisible() && label->objectName().contains(QLatin1String("otice")))
        words << label->text();
    refusedDialogs << w.objectName() + QStringLiteral(" (") + words.join(' ') + QStringLiteral(")");
    w.close();
  }

  // The import dialog's offer taken as shown; an offer that cannot be taken (OK not enabled) is
  // kept with the dialog's words and the dialog closed.
  bool open() {
    before = snapshot(study);
    return road->open(recording, [this](QWidget& dialog) {
      if (*GetParam().browse && road->window->currentAnalysisType() == QVorna::ERPERF) {
        const QString cap =
            erpTest::qpath(root / "resources" / "vorna2dUtil" / "SensorCfg" / GetParam().browse);
        EXPECT_TRUE(QFile::exists(cap)) << "the first start copies the shipped configurations";
        const QVornaUi::FileResponder previous = QVornaUi::setFileResponder(
            [cap](const QString&, const QString&, const QString&) { return cap; });
        if (auto* browse =
                dialog.findChild<QAbstractButton*>(QStringLiteral("pushButtonSensorConfiguration")))
          browse->click();
        QVornaUi::setFileResponder(previous);
      }
      auto* ok = dialog.findChild<QAbstractButton*>(QStringLiteral("okButton"));
      if (ok && ok->isEnabled()) {
        ok->click();
        return;
      }
      QStringList words;
      for (auto* label : dialog.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty())
          words << label->text();
      importRefusal = words.join(QLatin1Char(' '));
      dialog.close();
    });
  }
  // Resume to the end; the editing dialog of ERP/ERF answered as its defaults stand (its
  // approximation calculated, then OK), as often as it comes.
  int resume() {
    int resumed = 0;
    for (; resumed < 10; ++resumed) {
      QCoreApplication::processEvents();
      answerEditing();
      if (!road->window->actionResumeAnalysis->isEnabled() || road->failed())
        break;
      road->window->actionResumeAnalysis->trigger();
      waitAnsweringEditing();
    }
    return resumed;
  }
  void waitAnsweringEditing() {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300000) {
      answerEditing();
      if (vornaTest::waitUntilIdle(*road->window, 50))
        return;
    }
    ADD_FAILURE() << "the stage did not end";
  }
  void answerEditing() {
    QVornaDialogs::QVornaEditAEMDialog* d = road->window->editAemDialog.data();
    if (!d || !d->isVisible())
      return;
    if (!d->okButton->isEnabled())
      d->calcApproxButton->click();
    if (d->okButton->isEnabled())
      d->okButton->click();
  }

  QString log() const { return road->log(); }
  std::string told() const {
    return "log:\n" + log().toStdString() +
           "\nboxes: " + road->boxes.texts.join(QStringLiteral(" | ")).toStdString() +
           (importRefusal.isEmpty() ? "" : "\nimport dialog: " + importRefusal.toStdString()) +
           (refusedDialogs.isEmpty()
                ? ""
                : "\nrefused dialogs: " + refusedDialogs.join(' ').toStdString());
  }

  // A refusal at the road's first stage: no stage ended with a resume, the log or a box names
  // `what`, and the study folder is as it was.
  void expectRefusedNaming(int resumed) {
    const QStringList what{QString::fromLatin1(GetParam().named)};
    EXPECT_EQ(resumed, 0) << "a stage ended before the refusal\n" << told();
    EXPECT_FALSE(road->window->actionResumeAnalysis->isEnabled()) << told();
    const QString all = log() + road->boxes.texts.join(QLatin1Char('\n')) + importRefusal;
    for (const QString& w : what)
      EXPECT_TRUE(all.contains(w)) << "the refusal does not name " << w.toStdString() << "\n"
                                   << told();
    EXPECT_EQ(changes(before, snapshot(study)), "") << "the refused run wrote\n" << told();
  }

  // The file's channel of `label` (by place where the file has no labels), or -1.
  int fileChannel(const QString& label) const {
    return static_cast<int>(file.labels.indexOf(label));
  }
  // The label a channel of the file goes under: its own, or for a file without labels the
  // configuration's at its place.
  QString labelOf(int channel) const {
    const QString own = file.labels[channel];
    if (!own.isEmpty())
      return own;
    static const QStringList cap21{"Fp1", "Fpz", "Fp2", "F7", "F3", "Fz", "F4",
                                   "F8",  "T7",  "C3",  "Cz", "C4", "T8", "P7",
                                   "P3",  "Pz",  "P4",  "P8", "O1", "Oz", "O2"};
    return cap21.value(channel);
  }

  // `column` of the rows the road stored in `table`, where the study keeps its results: its SQL
  // database, or (a new study's MATLAB storage) the variable of that name in the MAT files the
  // run wrote into the study folder.
  std::vector<double> stored(const QString& table, const QString& column) const {
    const QVornaData::QVornaDef& def = road->window->doc->studyDefinition;
    if (def.RESULTS_StorageType == QLatin1String("SQL"))
      return vornaTest::sqliteColumn(
          erpTest::qpath(study / def.RESULTS_Sql_FileInStudyFolder.toStdString()),
          QStringLiteral("SELECT %1 FROM %2 ORDER BY time_abs, millisecond").arg(column, table));
    std::vector<double> out;
    for (const auto& [name, digest] : snapshot(study)) {
      if (fs::path(name).extension() != ".mat")
        continue;
      for (const auto& [variable, values] : vornaTest::readMatDoubles(study / name))
        if (variable == column.toStdString())
          out.insert(out.end(), values.begin(), values.end());
    }
    return out;
  }
  std::string written() const { return changes(before, snapshot(study)); }

  void viewRaw();
  void ecg();
  void spectral();
  void eda();
  void marker(bool thenStartle);
  void erp(bool batch);
  void checkTimingFile();
  void checkAverages();

  fs::path folder, root, study, recording;
  Form form;
  FileChannels file;
  ApplicationSettings settings;
  std::unique_ptr<vornaTest::MenuRoad> road;
  std::map<std::string, std::size_t> before;
  QString importRefusal;
  QStringList refusedDialogs;
};

// VIEW RAW: every channel of the file drawn once under its label with the file's samples.
void RecordingForms::viewRaw() {
  start(&QVornaMain::actionAnalysisTypeVIEWRAW);
  ASSERT_TRUE(open()) << told();
  QMutexLocker lock(&road->window->doc->documentMutex);
  ASSERT_EQ(road->window->doc->dataSets.size(), 1);
  const vornaData::vornaDataSet& ds = *road->window->doc->dataSets.front();
  ASSERT_EQ(ds.dataTraces.size(), static_cast<std::size_t>(file.labels.size())) << told();
  for (int c = 0; c < file.labels.size(); ++c) {
    if (file.labels[c] == QLatin1String("Status"))
      continue;
    SCOPED_TRACE("channel " + std::to_string(c) + " " + file.labels[c].toStdString());
    // Labelled channels are found by their label; unlabelled ones by their place.
    const vornaData::vornaDataTrace* shown = nullptr;
    if (file.labels[c].isEmpty()) {
      shown = ds.dataTraces[static_cast<std::size_t>(c)];
    } else {
      int named = 0;
      for (const vornaData::vornaDataTrace* t : ds.dataTraces)
        if (t->Name.toQString() == file.labels[c]) {
          shown = t;
          ++named;
        }
      EXPECT_EQ(named, 1);
    }
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(shown->SampleRate, form.rate);
    // The view loads the recording's first seconds (at least one, at most all of them).
    const arma::uword n = shown->Data.n_elem;
    ASSERT_GE(n, static_cast<arma::uword>(form.rate));
    ASSERT_LE(n, file.samples[c].n_elem);
    const arma::vec own = file.samples[c].head(n);
    // The samples as single-precision floats hold them.
    const double tolerance = 1e-6 * std::max(1.0, arma::abs(own).max());
    EXPECT_TRUE(vornaTest::allClose(arma::vec(shown->Data), own, vornaTest::absTol(tolerance)));
  }
}

// ECG: each beat of the file's ECG channel stored under "ECG" at its time.
void RecordingForms::ecg() {
  start(&QVornaMain::actionAnalysisTypeECG);
  ASSERT_TRUE(open()) << told();
  resume();
  ASSERT_FALSE(road->failed()) << told();
  const std::vector<double> r = stored(QStringLiteral("ecg"), QStringLiteral("ECG_RMAXTIME"));
  ASSERT_EQ(r.size(), form.rPeaks.size()) << written() << "\n" << told();
  for (std::size_t i = 0; i < r.size(); ++i)
    EXPECT_NEAR(r[i], form.rPeaks[i], 0.005) << "beat " << i;
  const QVornaData::QVornaDef& def = road->window->doc->studyDefinition;
  if (def.RESULTS_StorageType == QLatin1String("SQL")) {
    EXPECT_EQ(vornaTest::sqliteColumn(
                  erpTest::qpath(study / def.RESULTS_Sql_FileInStudyFolder.toStdString()),
                  QStringLiteral("SELECT COUNT(*) FROM ecg WHERE sourcechannel_ecg = 'ECG'")),
              std::vector<double>{double(r.size())});
  }
}

// SPECTRAL after ECG on the same recording, the study's source channel label as a new study
// holds it: refused, naming the channel it looked for and where it is set; the results as the
// ECG run left them.
void RecordingForms::spectral() {
  ASSERT_NO_FATAL_FAILURE(ecg());
  road->boxes.texts.clear();
  road->window->actionAnalysisTypeSPECTRAL->trigger();
  open();
  const int resumed = resume();
  expectRefusedNaming(resumed);
}

// EDA: the stored skin conductance is the file's EDA channel (its mean level over the whole
// recording).
void RecordingForms::eda() {
  start(&QVornaMain::actionAnalysisTypeEDA);
  const bool opened = open();
  const int resumed = resume();
  if (GetParam().ends == Ends::Refusal) {
    expectRefusedNaming(resumed);
    return;
  }
  ASSERT_TRUE(opened) << told();
  ASSERT_FALSE(road->failed()) << told();
  const std::vector<double> scl = stored(QStringLiteral("eda"), QStringLiteral("EDA_SCL_R"));
  ASSERT_FALSE(scl.empty()) << written() << "\n" << told();
  const int c = fileChannel(QStringLiteral("EDA"));
  ASSERT_GE(c, 0);
  EXPECT_NEAR(arma::mean(arma::vec(scl)), arma::mean(file.samples[c]), 0.02);
  EXPECT_NEAR(arma::mean(file.samples[c]), form.edaMean, 1e-3);
}

// The timing file MARKER wrote: a segment per event of the file's status channel, at its sample.
void RecordingForms::checkTimingFile() {
  const fs::path timing = study / "ABC00101.t";
  ASSERT_TRUE(fs::exists(timing)) << told();
  std::vector<std::pair<int, double>> starts;
  const QStringList lines = QString::fromStdString(vornaTest::readBytes(timing)).split('\n');
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList cells = lines[i].split('\t');
    if (cells.size() >= 3 && cells[0].toInt() != 0)
      starts.emplace_back(cells[0].toInt(), cells[1].toDouble());
  }
  const arma::vec& status = file.samples.back();
  std::vector<std::pair<int, double>> want;
  for (arma::uword i = 0; i < status.n_elem; ++i) {
    const int code = static_cast<int>(std::lround(status(i))) & 0xFF;
    const int previous = i ? static_cast<int>(std::lround(status(i - 1))) & 0xFF : 0;
    if (code != 0 && code != previous)
      want.emplace_back(code, double(i) / form.rate);
  }
  ASSERT_EQ(want.size(), form.onsets.size());
  ASSERT_EQ(starts.size(), want.size()) << told();
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(starts[k].first, want[k].first) << "event " << k;
    EXPECT_NEAR(starts[k].second, want[k].second, 1e-6) << "event " << k;
  }
}

// MARKER, then (with `thenStartle`) STARTLE on the file's EMG channel at the probes MARKER
// found: a row per probe, the blinks' amplitudes alternating as the generator made them.
void RecordingForms::marker(bool thenStartle) {
  start(&QVornaMain::actionAnalysisTypeMARKER);
  const bool opened = open();
  int resumed = resume();
  if (GetParam().ends == Ends::Refusal && !thenStartle) {
    expectRefusedNaming(resumed);
    return;
  }
  ASSERT_TRUE(opened) << told();
  ASSERT_FALSE(road->failed()) << told();
  ASSERT_NO_FATAL_FAILURE(checkTimingFile());
  if (!thenStartle)
    return;
  road->boxes.texts.clear();
  road->window->actionAnalysisTypeStartle->trigger();
  const bool reopened = open();
  resumed = resume();
  if (GetParam().ends == Ends::Refusal) {
    expectRefusedNaming(resumed);
    return;
  }
  ASSERT_TRUE(reopened) << told();
  ASSERT_FALSE(road->failed()) << told();
  const std::vector<double> amplitude =
      stored(QStringLiteral("startle"), QStringLiteral("STARTLE_AMPLITUDE"));
  ASSERT_EQ(amplitude.size(), form.onsets.size()) << written() << "\n" << told();
  for (std::size_t k = 0; k + 1 < amplitude.size(); k += 2)
    EXPECT_GT(amplitude[k], 1.5 * amplitude[k + 1]) << "probes " << k << ", " << k + 1;
}

// The averages: for each condition one file, whose channels (as the configuration written
// beside them names them) carry the evoked wave of the file's channel of that label: the waves'
// differences between channels at their peak follow the generator's amplitudes, whatever the
// reference and the filters did to all of them alike.
void RecordingForms::checkAverages() {
  SCOPED_TRACE("files: " + erpRoad::listing(study));
  for (int code : {1, 2}) {
    SCOPED_TRACE("condition " + std::to_string(code));
    const std::vector<fs::path> averages =
        erpRoad::filesEndingIn(study, ".SES.at" + std::to_string(code) + ".ar");
    ASSERT_EQ(averages.size(), 1u) << told();
    const auto average = erpRoad::readAverage(averages.front());
    ASSERT_TRUE(average);
    // The configuration beside the averages: its sensors in the raw file first, in order, then
    // those it brings back (the reference).
    std::string stem = averages.front().filename().string();
    stem = stem.substr(0, stem.find(".SES.at")) + ".SES";
    const fs::path cfg = study / (stem + ".qvcfg");
    ASSERT_TRUE(fs::exists(cfg)) << erpRoad::listing(study);
    QStringList inFile, brought;
    const QStringList lines = QString::fromStdString(vornaTest::readBytes(cfg)).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QStringList cells = lines[i].trimmed().split('\t');
      if (cells.size() > 2 && cells[0] != QLatin1String("Status"))
        (cells[2] == QLatin1String("Yes") ? inFile : brought) << cells[1];
    }
    const QStringList rows = inFile + brought;
    ASSERT_EQ(average->AvgMat.n_rows, static_cast<arma::uword>(rows.size()));
    const int peak = average->TrigPoint - 1 + static_cast<int>(std::lround(0.3 * form.rate));
    ASSERT_LT(peak, static_cast<int>(average->AvgMat.n_cols));
    std::vector<double> shown, made;
    for (int r = 0; r < rows.size(); ++r) {
      int c = -1;
      for (int k = 0; k + 1 < file.labels.size() && c < 0; ++k)
        if (labelOf(k) == rows[r])
          c = k;
      if (c < 0 || c >= static_cast<int>(form.amplitudes.size()))
        continue;
      shown.push_back(average->AvgMat(static_cast<arma::uword>(r), static_cast<arma::uword>(peak)));
      made.push_back(form.amplitudes[static_cast<std::size_t>(c)]);
    }
    ASSERT_GE(shown.size(), 5u) << rows.join(' ').toStdString();
    arma::vec y(shown), x(made);
    y -= arma::mean(y);
    x -= arma::mean(x);
    // The averages are of trials the editing approximated over the scalp: the field is followed
    // closely but not exactly (the batch's editing of 2048 Hz trials strays up to a fifth of the
    // field's range). A channel under another's label whose field differs by a quarter of the
    // field's range stands out; a swap of far channels breaks the correlation too.
    const double gain = arma::dot(x, y) / arma::dot(x, x);
    EXPECT_GT(arma::as_scalar(arma::cor(x, y)), 0.95)
        << "the evoked waves do not follow the channels' labels: " << rows.join(' ').toStdString();
    const double spread = x.max() - x.min();
    EXPECT_LT(arma::abs(y - gain * x).max(), 0.25 * gain * spread)
        << "a channel's wave is another's: " << rows.join(' ').toStdString();
  }
}

// ERP/ERF, stage after stage as Resume takes it (or as a batch of the one recording), to the
// averages.
void RecordingForms::erp(bool batch) {
  start(&QVornaMain::actionAnalysisTypeERPERF);
  int resumed = 0;
  if (batch) {
    before = snapshot(study);
    road->window->QVornaBatchMan->batchList = {erpTest::qpath(recording)};
    road->window->OnRunBatchProcessing(23);
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
          answerEditing();
          return !road->window->batchRunning && !road->window->analysisThread.isRunning();
        },
        600000));
  } else {
    open();
    resumed = resume();
  }
  if (GetParam().ends == Ends::Refusal) {
    expectRefusedNaming(resumed);
    return;
  }
  ASSERT_FALSE(road->failed()) << told();
  checkAverages();
}

TEST_P(RecordingForms, ReachesItsResultUnderTheChannelsOwnLabelsOrRefusesAtItsStart) {
  const Row& row = GetParam();
  const auto run = [this, &row] {
    switch (row.road) {
    case Road::ViewRaw:
      return viewRaw();
    case Road::Ecg:
      return ecg();
    case Road::Spectral:
      return spectral();
    case Road::Eda:
      return eda();
    case Road::Marker:
      return marker(false);
    case Road::MarkerThenStartle:
      return marker(true);
    case Road::Erp:
      return erp(false);
    case Road::ErpBatch:
      return erp(true);
    }
  };
  run();
}

INSTANTIATE_TEST_SUITE_P(Rows, RecordingForms, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& row) {
                           return rowName(row.param);
                         });

} // namespace recordingForms
