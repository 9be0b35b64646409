// A BioSemi recording meets a sensor configuration chosen with "browse" in the import dialog of
// an ERP/ERF analysis by its channel labels, whatever order and size the two have: the dialog
// counts the sensors that will be analysed, the log names the configured sensors the recording
// lacks, and stage 0's traces and stage 1's filtered file carry every channel's samples under
// its own label, each compared with the file's samples read here byte by byte. A recording
// without labels is taken in the configuration's order only where the counts agree, and refused
// with a way on where they do not.
#include "browsedimport.h"
#include "erproad.h"

#include "edffixture.h"

#include "data/datatrace.h"
#include "docks/qvornalogger.h"

#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

#include <cmath>
#include <map>
#include <ostream>
#include <string>

namespace {

using namespace erpRoad;

constexpr int kRate = 256;
constexpr int kSeconds = 8;

// A recording of the given channel labels and a status channel of three events: every channel
// its own sine and offset, so that no two are alike.
fs::path writeRecording(const fs::path& dir, const QStringList& labels) {
  edfFixture::File file;
  file.bdf = true;
  const int n = kRate * kSeconds;
  for (int c = 0; c < labels.size(); ++c) {
    edfFixture::Signal s;
    s.label = labels[c].toStdString();
    s.samplesPerRecord = kRate;
    s.physicalMin = "-262144";
    s.physicalMax = "262143";
    for (int i = 0; i < n; ++i)
      s.digital.push_back(static_cast<int32_t>(
          std::lround(40000.0 * std::sin(2.0 * M_PI * (1.5 + 0.7 * c) * i / kRate) +
                      8000.0 * (c + 1) * (c % 2 ? -1 : 1))));
    file.signals.push_back(s);
  }
  edfFixture::Signal status;
  status.label = "Status";
  status.samplesPerRecord = kRate;
  status.digital.assign(static_cast<std::size_t>(n), 0);
  for (int second : {2, 4, 6})
    for (int i = 0; i < 5; ++i)
      status.digital[static_cast<std::size_t>(second * kRate + i)] = 1;
  file.signals.push_back(status);
  const fs::path path = dir / "S01.bdf";
  vornaTest::writeBytes(path, edfFixture::image(file));
  return path;
}

fs::path shipped21() { return vornaTest::sourceDir() / "resources" / "sensorcfg" / "21.qvcfg"; }

const QStringList k21{"Fp1", "Fpz", "Fp2", "F7", "F3", "Fz", "F4", "F8", "T7", "C3", "Cz",
                      "C4",  "T8",  "P7",  "P3", "Pz", "P4", "P8", "O1", "Oz", "O2"};

QStringList reversed(QStringList l) {
  std::reverse(l.begin(), l.end());
  return l;
}

QStringList blanks(int n) { return QStringList(n, QString()); }

struct Form {
  const char* name;
  QStringList labels;   // the recording's channels before its status channel
  QStringList analysed; // the channels analysed, by the labels they are analysed under, in the
                        // recording's order (empty: the recording is refused)
  QString lacking;      // the log's list of configured sensors the recording lacks
};

void PrintTo(const Form& form, std::ostream* os) { *os << form.name; }

class ErpRecordingLabels : public erpRunLoop::RunLoop, public ::testing::WithParamInterface<Form> {
protected:
  void SetUp() override {
    RunLoop::SetUp();
    window = vornaTest::mainWindow(false);
  }
  // The selection handed to the document and the job, as the main window hands it.
  void handOver(const ImportSignalsSelection& s, const fs::path& bdf) {
    job.dataFormat = QVorna::BDF;
    auto* ds = new vornaData::vornaDataSet();
    ds->signalList = vornaFileTypes::GetHeaderSignalListERPERF(header);
    vornaFileTypes::vornaBiosemiHeader h = header;
    h.setEegChannelLabels(vornaIo::vornaStringList());
    ds->biosemiHeader = new vornaFileTypes::vornaBiosemiHeader(h);
    ds->fileFormat = ds->rawFileFormat = vornaFileTypes::vornaFormatEdfBdf;
    ds->filePath = vornaIo::vornaString(bdf.string());
    doc.clearDataSets();
    doc.dataSets.append(ds);
    doc.sensorConfig = s.sensorConfig;
    ImportSignalsSelection copy = s;
    copy.dataSetIndex = 0;
    doc.importSelections.append(new ImportSignalsSelection(copy));
    job.importSelection = copy;
    recording = bdf;
  }

  QString log() const { return window->QVLog->logEdit->toPlainText(); }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  vornaFileTypes::vornaBiosemiHeader header;
};

TEST_P(ErpRecordingLabels, EveryChannelIsAnalysedUnderItsOwnLabel) {
  const Form& form = GetParam();
  const fs::path dir = folder(std::string("labels_") + form.name);
  const fs::path bdf = writeRecording(dir, form.labels);
  const browsedImport::HandRead file = browsedImport::readByHand(bdf);
  const auto fileRow = [&](int c) { return arma::vec(file.values[std::size_t(c)]); };
  // The file's channel that a label names: its own, or for a recording without labels the
  // configured sensor's place.
  const auto fileChannelOf = [&](const QString& label) {
    const bool unlabelled = form.labels.count(QString()) == form.labels.size();
    const qsizetype at = unlabelled ? k21.indexOf(label) : form.labels.indexOf(label);
    return static_cast<int>(at);
  };

  window->QVLog->clear();
  const browsedImport::Answer answer =
      browsedImport::importWithBrowse(*window, bdf, shipped21(), job.studyDefinition, kSeconds);
  header = answer.header;
  const bool accepted = answer.accepted;
  const QString countText = answer.countText;
  const ImportSignalsSelection& s = answer.selection;
  const std::string shown = countText.toStdString();
  if (form.analysed.isEmpty()) {
    // Refused, saying what to do; nothing is analysed.
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(countText.contains("(0 signals to analyze)")) << shown;
    EXPECT_TRUE(log().contains("carry no labels")) << log().toStdString();
    EXPECT_TRUE(log().contains("Choose a configuration of 10 sensors with \"browse\""))
        << log().toStdString();
    return;
  }
  ASSERT_TRUE(accepted) << shown << "\n" << log().toStdString();
  EXPECT_TRUE(
      countText.contains(QStringLiteral("(%1 signals to analyze)").arg(form.analysed.size())))
      << shown;
  if (form.lacking.isEmpty())
    EXPECT_FALSE(log().contains("the recording lacks the configured sensors"))
        << log().toStdString();
  else
    EXPECT_TRUE(log().contains("the recording lacks the configured sensors: " + form.lacking))
        << log().toStdString();
  EXPECT_FALSE(log().contains("its own channels at their places take them")) << log().toStdString();

  // Stage 0: the traces the view draws under the configuration's names.
  handOver(s, bdf);
  const QStringList lines0 = runStage(0);
  expectDone(lines0, 0);
  {
    ASSERT_EQ(doc.dataSets.size(), 1);
    const vornaData::vornaDataSet& ds = *doc.dataSets.front();
    const QStringList names = doc.sensorConfig.SensorNames.toQStringList();
    ASSERT_EQ(names.join(' ').toStdString(), form.analysed.join(' ').toStdString());
    ASSERT_EQ(ds.dataTraces.size(), std::size_t(names.size()));
    for (int i = 0; i < names.size(); ++i) {
      SCOPED_TRACE("stage 0 trace " + names[i].toStdString());
      const int c = fileChannelOf(names[i]);
      ASSERT_GE(c, 0);
      const arma::vec& got = ds.dataTraces[std::size_t(i)]->Data;
      const arma::vec want = fileRow(c).head(std::min<arma::uword>(got.n_elem, fileRow(c).n_elem));
      ASSERT_GT(got.n_elem, 0u);
      EXPECT_LE(arma::abs(got.head(want.n_elem) - want).max(), 1e-6);
    }
  }

  // Stage 1: the filtered file's rows, named by the configuration saved beside it, each the
  // file's channel of its label less the reference Cz, filtered.
  const QStringList lines1 = runStage(1);
  expectDone(lines1, 1);
  const QString filtered = thread.workingFilePath;
  QString cfgPath = filtered;
  cfgPath.replace(QStringLiteral(".TAW"), QStringLiteral(".qvcfg"));
  bool error = true;
  vornaIo::vornaString message;
  const vornaData::vornaSensorConfig saved =
      vornaFileTypes::ReadQVConfig(&error, &message, vornaIo::vornaString(cfgPath), -1,
                                   vornaFileTypes::vornaFormatUnknown, false);
  ASSERT_FALSE(error) << cfgPath.toStdString() << ": " << message.narrow;
  QStringList rows = form.analysed;
  rows.removeAll(QStringLiteral("Cz"));
  ASSERT_EQ(saved.SensorNames.toQStringList().join(' ').toStdString(),
            rows.join(' ').toStdString());
  auto taw = vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(filtered));
  ASSERT_FALSE(error) << message.narrow;
  const arma::mat data = vornaFileTypes::ReadTawEgisData(&error, &message, taw, 0.0, kSeconds);
  ASSERT_FALSE(error) << message.narrow;
  ASSERT_EQ(data.n_rows, arma::uword(rows.size()));
  const arma::vec cz = fileRow(fileChannelOf(QStringLiteral("Cz")));
  for (int r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE("filtered row " + rows[r].toStdString());
    const arma::vec want = erpRunLoop::filtered(arma::conv_to<arma::vec>::from(
        arma::conv_to<arma::fvec>::from(fileRow(fileChannelOf(rows[r])) - cz)));
    const arma::vec got = data.row(arma::uword(r)).t();
    ASSERT_EQ(got.n_elem, want.n_elem);
    EXPECT_LE(arma::abs(got - want).max(), 1e-3 * arma::abs(want).max());
  }
}

QStringList with(QStringList l, const QStringList& more) {
  l << more;
  return l;
}

const QStringList kIssueLabels{"Fp1", "Fz", "Cz", "Pz", "O1", "O2", "C3", "C4", "EXG1", "EXG2"};

INSTANTIATE_TEST_SUITE_P(
    RecordingForms, ErpRecordingLabels,
    ::testing::Values(Form{"own", k21, k21, ""},
                      Form{"subset",
                           kIssueLabels,
                           {"Fp1", "Fz", "Cz", "Pz", "O1", "O2", "C3", "C4"},
                           "Fpz, Fp2, F7, F3, F4, F8, T7, T8, P7, P3, P4, P8, Oz"},
                      Form{"superset", with(k21, {"EXG1", "EXG2"}), k21, ""},
                      Form{"otherorder", reversed(k21), reversed(k21), ""},
                      Form{"unlabelledsamecount", blanks(21), k21, ""},
                      Form{"unlabelledothercount", blanks(10), {}, ""}),
    [](const ::testing::TestParamInfo<Form>& run) { return std::string(run.param.name); });

} // namespace
