#pragma once
// What the ERP/ERF road tests share: the generated BioSemi-style recordings and their truth
// (make_erp_road_recording.py, run once per test run into the scratch folder), the filters as
// the filter dialogs design them, the shipped 64+8 channel sensor configuration, and readers of
// the files the stages leave (session epochs, condition and editing files, averages).
#include "erprunloop.h"
#include "generatedrecordings.h"

#include "data/sensorconfigfiles.h"
#include "dialogs/epochwindow.h"
#include "dialogs/filterkindstate.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "formats/conditionfile.h"
#include "formats/drimsaverage.h"
#include "study/qvornadef.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace erpRoad {

namespace fs = std::filesystem;
using erpTest::qpath;

// What the generator put into one recording.
struct Truth {
  int rate = 0;
  int samples = 0;
  QStringList labels;
  std::vector<int> onsets, codes; // per event, in time order
  std::vector<int> blinkTrials, spikedTrials;
  QString noisyChannel, spikeChannel;
  struct Component {
    QString name;
    double latency = 0.0, sigma = 0.0; // s
    std::map<int, double> amplitude;   // per condition code, uV
    std::map<QString, double> weights; // per channel
  };
  std::vector<Component> components;
};

inline std::vector<int> ints(const QJsonValue& v) {
  std::vector<int> out;
  for (const QJsonValue& x : v.toArray())
    out.push_back(x.toInt());
  return out;
}

inline Truth readTruth(const fs::path& json) {
  QFile f(qpath(json));
  Truth t;
  if (!f.open(QIODevice::ReadOnly))
    return t;
  const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
  t.rate = o["rate"].toInt();
  t.samples = o["samples"].toInt();
  for (const QJsonValue& x : o["labels"].toArray())
    t.labels << x.toString();
  t.onsets = ints(o["onsets"]);
  t.codes = ints(o["codes"]);
  t.blinkTrials = ints(o["blinkTrials"]);
  t.spikedTrials = ints(o["spikedTrials"]);
  t.noisyChannel = o["noisyChannel"].toString();
  t.spikeChannel = o["spikeChannel"].toString();
  for (const QJsonValue& cv : o["components"].toArray()) {
    const QJsonObject c = cv.toObject();
    Truth::Component k;
    k.name = c["name"].toString();
    k.latency = c["latency"].toDouble();
    k.sigma = c["sigma"].toDouble();
    const QJsonObject a = c["amplitude"].toObject();
    for (const QString& code : a.keys())
      k.amplitude[code.toInt()] = a[code].toDouble();
    const QJsonObject w = c["channels"].toObject();
    for (const QString& name : w.keys())
      k.weights[name] = w[name].toDouble();
    t.components.push_back(k);
  }
  return t;
}

// The generated recordings of subjects 1 to 3 (ERP00101.bdf ... ERP00103.bdf and their truth),
// made once per test run; empty with `why` when python3 or numpy are missing.
inline std::optional<fs::path> recordings(std::string* why) {
  static std::string failure;
  static const std::optional<fs::path> made = vornaTest::generatedRecordings(
      "erproad", "make_erp_road_recording.py",
      {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, true, 300000, &failure);
  if (why)
    *why = failure;
  return made;
}

// Subject 1's recording and truth generated at `rate` Hz instead of 512, made once per test run
// and rate; empty with `why` as recordings() says it.
inline std::optional<fs::path> recordingsAt(int rate, std::string* why) {
  static std::map<int, std::pair<std::optional<fs::path>, std::string>> made;
  auto it = made.find(rate);
  if (it == made.end()) {
    std::string failure;
    const std::string folder = "erproad" + std::to_string(rate);
    std::optional<fs::path> dir = vornaTest::generatedRecordings(
        folder.c_str(), "make_erp_road_recording.py",
        {QStringLiteral("--rate"), QString::number(rate), QStringLiteral("1")}, true, 300000,
        &failure);
    it = made.emplace(rate, std::make_pair(dir, failure)).first;
  }
  if (why)
    *why = it->second.second;
  return it->second.first;
}

inline fs::path shippedConfiguration() {
  return vornaTest::sourceDir() / "resources" / "sensorcfg" / "BiosemiSBNeu_73.qvcfg";
}

// As the opening of a recording for ERP/ERF reads it: without the Status line.
inline vornaData::vornaSensorConfig readShippedConfiguration() {
  bool error = true;
  vornaIo::vornaString message;
  vornaData::vornaSensorConfig c = vornaFileTypes::ReadQVConfig(
      &error, &message, vornaIo::vornaString(shippedConfiguration().string()), -1,
      vornaFileTypes::vornaFormatUnknown, true);
  EXPECT_FALSE(error) << message.narrow;
  return c;
}

// The low-pass and high-pass of the study definition as the filter dialog designs them at
// `rate` Hz: the dialog's kind state loaded from the definition, then the design dialog run
// with those values and accepted once its first design is on screen. Runs in the GUI thread.
struct DialogDesign {
  QVornaFilterSet set;
  QVornaDialogs::FilterKindState state;
};
inline std::vector<DialogDesign> designAsTheDialogDoes(const QVornaData::QVornaDef& def,
                                                       double rate) {
  std::vector<DialogDesign> out;
  QVornaDialogs::QVornaFiltConfigDialog dialog;
  QGroupBox group;
  group.setCheckable(true);
  QLabel graph, type, order, pass, stop;
  QPushButton configure;
  const QVornaDialogs::FilterKindWidgets widgets{&group, &graph, &configure, &type,
                                                 &order, &pass,  &stop};
  for (const char* kind : {"LowPass", "HighPass"}) {
    QVornaDialogs::FilterKindState state;
    state.kind = QString::fromLatin1(kind);
    QVornaDialogs::loadKind(def, QStringLiteral("ERPERF"),
                            QStringLiteral("ERPERF_Filter") + state.kind, dialog, state, widgets,
                            rate, QVorna::ERPERF);
    // The user ticks the group and presses OK once the design is on screen.
    QTimer ok;
    QObject::connect(&ok, &QTimer::timeout, &dialog, [&dialog] {
      if (dialog.isVisible() && dialog.ui.okButton->isEnabled())
        dialog.ui.okButton->click();
    });
    ok.start(50);
    const bool accepted =
        QVornaDialogs::configureKind(dialog, state, widgets, rate, QVorna::ERPERF);
    ok.stop();
    EXPECT_TRUE(accepted) << kind;
    EXPECT_FALSE(state.Sos.is_empty()) << kind << ": an IIR design comes with its sections";
    out.push_back({state.filterSet(), state});
  }
  return out;
}

// The definition's filter block as the study dialog stores a design made in it.
inline void storeDesign(QVornaData::QVornaDef& def, const QVornaDialogs::FilterKindState& s) {
  const auto text = [](const arma::Col<double>& v) {
    QStringList words;
    for (double x : v)
      words << QString::number(x, 'g', 17);
    return words.join(QLatin1Char(' '));
  };
  if (s.kind == QLatin1String("LowPass")) {
    def.ERPERF_FilterLowPassStatus = true;
    def.ERPERF_FilterLowPassNum = text(s.Num);
    def.ERPERF_FilterLowPassDen = text(s.Den);
    def.ERPERF_FilterLowPassWn = text(s.Wn);
    def.ERPERF_FilterLowPassOrder = s.Order;
    def.ERPERF_FilterLowPassTypeStr = s.TypeStr;
    def.ERPERF_FilterLowPassShortTypeStr = s.ShortTypeStr;
  } else {
    def.ERPERF_FilterHighPassStatus = true;
    def.ERPERF_FilterHighPassNum = text(s.Num);
    def.ERPERF_FilterHighPassDen = text(s.Den);
    def.ERPERF_FilterHighPassWn = text(s.Wn);
    def.ERPERF_FilterHighPassOrder = s.Order;
    def.ERPERF_FilterHighPassTypeStr = s.TypeStr;
    def.ERPERF_FilterHighPassShortTypeStr = s.ShortTypeStr;
  }
}

// A study whose every ERP/ERF dialog is predefined, as a batch needs it: the low- and high-pass
// designed at the study's rate as the filter dialogs design them, the epoch of `pre` and `post`
// points at recordings of `rate` Hz (held, as the study holds its points, at its data samplerate),
// the ocular regression on the cap's EOG channels EXG3-EXG8 of `cap`, and automatic artefact
// parameters and thresholds.
inline void predefineEveryStage(QVornaData::QVornaDef& def, int pre, int post, const fs::path& cap,
                                int rate = 512) {
  for (const DialogDesign& d : designAsTheDialogDoes(def, double(def.ERPERF_GeneralSampleRate)))
    storeDesign(def, d.state);
  def.ERPERF_FilterPromptForSettingsStatus = false;
  def.ERPERF_FilterUseTheSettingsStatus = true;
  def.ERPERF_EpochsPromptForSettingsStatus = false;
  def.ERPERF_EpochsUseTheSettingsStatus = true;
  const double held = double(def.ERPERF_GeneralSampleRate) / rate;
  def.ERPERF_EpochsPreTrig = static_cast<int>(std::lround(pre * held));
  def.ERPERF_EpochsPostTrig = static_cast<int>(std::lround(post * held));
  const EpochsReply cut = epochWindow::studyEpochsAt(def, rate);
  EXPECT_EQ(cut.ERPERF_EpochsPreTrig, pre) << "no study points give this epoch at " << rate;
  EXPECT_EQ(cut.ERPERF_EpochsPostTrig, post) << "no study points give this epoch at " << rate;
  def.ERPERF_OccularPromptForSettingsStatus = false;
  def.ERPERF_OccularUseTheSettingsStatus = true;
  def.ERPERF_OccularDoCorrectionStatus = true;
  def.ERPERF_OccularDoNotCorrect = false;
  def.ERPERF_OccularVEOGStatus = def.ERPERF_OccularLVEOGStatus = true;
  def.ERPERF_OccularRVEOGStatus = def.ERPERF_OccularHEOGStatus = true;
  def.ERPERF_OccularLVEOGTop = QStringLiteral("EXG5");
  def.ERPERF_OccularLVEOGBottom = QStringLiteral("EXG6");
  def.ERPERF_OccularRVEOGTop = QStringLiteral("EXG7");
  def.ERPERF_OccularRVEOGBottom = QStringLiteral("EXG8");
  def.ERPERF_OccularLHEOG = QStringLiteral("EXG3");
  def.ERPERF_OccularRHEOG = QStringLiteral("EXG4");
  def.ERPERF_OccularSensorCap = qpath(cap);
  def.ERPERF_ArtefactsPromptForSettingsStatus = false;
  def.ERPERF_ArtefactsUseTheSettingsStatus = true;
  def.ERPERF_ThresholdPromptForSettingsStatus = false;
  def.ERPERF_ThresholdUseTheSettingsStatus = true;
}

// An editing (".WE") file: per trial the channel flags (1 good) and the trial status.
struct Editing {
  int channels = 0, trials = 0;
  std::vector<std::vector<int16_t>> flags; // [trial][channel]
  std::vector<int16_t> status;             // [trial], 1 good
};
inline std::optional<Editing> readEditing(const fs::path& path) {
  const std::string b = vornaTest::readBytes(path);
  const auto at = [&b](std::size_t i) {
    return static_cast<int16_t>((static_cast<uint8_t>(b[2 * i]) << 8) |
                                static_cast<uint8_t>(b[2 * i + 1]));
  };
  if (b.size() < 4)
    return std::nullopt;
  Editing e;
  e.channels = at(0);
  e.trials = at(1);
  const std::size_t M = static_cast<std::size_t>(e.channels),
                    T = static_cast<std::size_t>(e.trials);
  if (b.size() < 2 * (2 + 2 * M * T + T))
    return std::nullopt;
  for (std::size_t t = 0; t < T; ++t) {
    std::vector<int16_t> row;
    for (std::size_t c = 0; c < M; ++c)
      row.push_back(at(2 + t * M + c));
    e.flags.push_back(row);
  }
  for (std::size_t t = 0; t < T; ++t)
    e.status.push_back(at(2 + 2 * M * T + t));
  return e;
}

// Every trial of a session (epoch) file, channels x points each.
inline std::vector<arma::Mat<double>> readEpochs(const fs::path& session) {
  bool error = false;
  vornaIo::vornaString message;
  auto header =
      vornaFileTypes::ReadEgisHeader(&error, &message, vornaIo::vornaString(session.string()));
  EXPECT_FALSE(error) << session << ": " << message.narrow;
  std::vector<arma::Mat<double>> out;
  if (error)
    return out;
  int trials = 0;
  for (int n : header.categoryTrialCounts)
    trials += n;
  for (int k = 1; k <= trials; ++k)
    out.push_back(vornaFileTypes::ReadEgisSessionTrial(header, k));
  return out;
}

// The condition name of each epoch, as stage 2 wrote it.
inline std::vector<QString> readConditions(const fs::path& conditions) {
  std::vector<vornaFileTypes::vornaTriggerBit> bits;
  std::vector<int32_t> values;
  int32_t distinct = 0;
  vornaIo::vornaStringList names;
  std::vector<QString> out;
  if (!vornaFileTypes::ReadConditionFile(&bits, &values, &distinct, &names,
                                         vornaIo::vornaString(conditions.string())))
    return out;
  for (const auto& b : bits)
    out.push_back(b.name.toQString());
  return out;
}

inline std::optional<vornaFileTypes::vornaDrimsHeader> readAverage(const fs::path& path) {
  bool error = false;
  vornaIo::vornaString message;
  auto h = vornaFileTypes::ReadDrimsHeader(&error, &message, vornaIo::vornaString(path.string()));
  EXPECT_FALSE(error) << path << ": " << message.narrow;
  if (error)
    return std::nullopt;
  h.AvgMat = vornaFileTypes::ReadDrimsAvgMat(&error, &message, h);
  EXPECT_FALSE(error) << path << ": " << message.narrow;
  if (error)
    return std::nullopt;
  return h;
}

// The files of `dir` whose names end in `suffix` (sorted).
inline std::vector<fs::path> filesEndingIn(const fs::path& dir, const std::string& suffix) {
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The names of a run's filtered sequential file, epoch file and corrected epoch file in `dir`
// (empty where there is none).
struct RunFileNames {
  std::string sequential, epochFile, corrected;
};
inline RunFileNames runFileNames(const fs::path& dir) {
  RunFileNames names;
  for (const fs::path& p : filesEndingIn(dir, ".TAW"))
    names.sequential = p.filename().string();
  for (const fs::path& p : filesEndingIn(dir, ".SES")) {
    const std::string name = p.filename().string();
    if (name.find(".APP") == std::string::npos)
      (name.find(".hv_") != std::string::npos ? names.corrected : names.epochFile) = name;
  }
  return names;
}

inline std::string listing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names)
    out += n + " ";
  return out;
}

// The regular files of `dir` that `belongs` picks, by name, each by its size and a digest of
// its bytes (a failure then prints a line, not megabytes).
using Contents = std::map<std::string, std::pair<std::size_t, std::size_t>>;
inline Contents contents(const fs::path& dir,
                         const std::function<bool(const std::string&)>& belongs) {
  Contents out;
  for (const auto& e : fs::directory_iterator(dir))
    if (belongs(e.path().filename().string()) && fs::is_regular_file(e.path())) {
      const std::string bytes = vornaTest::readBytes(e.path());
      out[e.path().filename().string()] = {bytes.size(), std::hash<std::string>{}(bytes)};
    }
  return out;
}

inline std::string listed(const Contents& files) {
  std::string out;
  for (const auto& entry : files)
    out += entry.first + " (" + std::to_string(entry.second.first) + " bytes) ";
  return out.empty() ? "(none)" : out;
}

// Whether `name` is one of the files the editing and averaging of the corrected epochs
// `corrected` make together: the editing record and its trial list, the trial validity matrix,
// the averages, the approximations and the configuration beside them.
inline bool inAveragingGroup(const std::string& corrected, const std::string& name) {
  const auto startsWith = [&](const std::string& start) { return name.rfind(start, 0) == 0; };
  return startsWith(corrected + ".at") || startsWith(corrected + ".APP") ||
         name == corrected + ".qvcfg" || startsWith(corrected + ".AR.WE") ||
         name == corrected + ".TVM.AR";
}

// The points of an epoch of `pre` points before the event from the one nearest to startMs to the
// one nearest to endMs (halves away from the event), 0-based.
inline std::pair<arma::uword, arma::uword> baselinePoints(int pre, int rate, double startMs,
                                                          double endMs) {
  const auto first = static_cast<arma::uword>(pre + std::lround(startMs * rate / 1000.0));
  const auto last = static_cast<arma::uword>(pre + std::lround(endMs * rate / 1000.0));
  return {first, last};
}

} // namespace erpRoad
