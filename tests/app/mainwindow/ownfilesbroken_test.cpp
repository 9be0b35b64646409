// The files the program writes and reads back (the study definition, a sensor configuration, the
// editing record, an average, epochs, a timing file, a batch list), each in its broken forms
// (empty, random bytes, cut in half, a field out of its range), read with nothing open and with
// a recording and a good file of the same kind open. Each is refused with words that name the
// file and the field, or read whole; a refusal leaves what was open as it was, and no reading
// writes the broken file back.
#include "analysis/erpavgfiles.h"
#include "dialogs/editaem/aemfiles.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornasensorconfigeditor.h"
#include "formats/drimsaverage.h"
#include "formats/egissessionfile.h"
#include "formats/timingfile.h"
#include "lcg64.h"
#include "logcapture.h"
#include "openrecording.h"
#include "study/qvornadeffieldtable.h"
#include "vornamainwindowtest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace ownFilesBroken {
namespace {

using QVornaMainWindow::QVornaMain;

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

QByteArray be16(int v) {
  const auto u = static_cast<quint16>(static_cast<int16_t>(v));
  return QByteArray(1, char(u >> 8)) + QByteArray(1, char(u & 0xff));
}

void put16(QByteArray& bytes, int at, int v) { bytes.replace(at, 2, be16(v)); }

QByteArray randomBytes(unsigned long long seed, int count) {
  vornaTest::Lcg64 lcg{seed};
  QByteArray bytes;
  for (int i = 0; i < count; ++i)
    bytes.append(char(int(lcg.next() * 256)));
  return bytes;
}

// What one reading gave: refused or taken, everything the user was told (boxes, log lines,
// the reader's message), and whether what was open is still as it was.
struct Reading {
  bool refused = false;
  QString told;
  bool kept = true;
};

// The world a reading happens in: a main window (with or without a recording open) and a folder
// for the files.
struct World {
  QVornaMain* window = nullptr;
  QString folder;
  bool open = false; // a recording and a good file of the kind are open
};

// A kind of file: its name on disk, a good file, its fields out of range, and its reading.
struct FieldForm {
  const char* field; // the words the refusal must hold
  std::function<QByteArray(QByteArray)> broken;
  bool mustRefuse = true; // false: it may be taken, but then the field is told
};
struct Kind {
  const char* name;
  const char* fileName;
  std::function<QByteArray(World&)> good;
  std::vector<FieldForm> fields;
  // Reads the file at path as the program does, into what the world holds open.
  std::function<Reading(World&, const QString& path)> read;
  bool emptyMayBeNothing = false; // an empty file is a list of nothing
  bool cutMayBeWhole = false;     // a file cut at a line end is a shorter list
};

// ---- the study definition: read as a study's opening reads it, the box answered Cancel.
QVariantList studyValues(const QVornaData::QVornaDef& def) {
  QVariantList values;
  for (const QVornaData::QVornaDefFieldEntry& entry : QVornaData::defFieldTable())
    values << entry.getter(&def);
  return values;
}

QByteArray replacedLine(QByteArray bytes, const QByteArray& key, const QByteArray& value) {
  const qsizetype at = bytes.indexOf("\n" + key + "=");
  if (at < 0)
    return "missing key " + key;
  const qsizetype end = bytes.indexOf('\n', at + 1);
  return bytes.replace(at + 1, end - at - 1, key + "=" + value);
}

Kind studyKind() {
  Kind kind{"study definition", "qvornadef.ini", nullptr, {}, nullptr};
  kind.good = [](World& world) {
    QVornaData::QVornaDef def;
    bool failed = false;
    const QString path = QDir(world.folder).filePath(QStringLiteral("good.ini"));
    def.saveAll(&failed, path);
    EXPECT_FALSE(failed);
    return readAll(path);
  };
  kind.fields = {
      {"ERPERF_GeneralSampleRate",
       [](QByteArray b) { return replacedLine(b, "ERPERF_GeneralSampleRate", "long"); }, false},
      {"ECG_FilterLowPassFPass",
       [](QByteArray b) { return replacedLine(b, "ECG_FilterLowPassFPass", "1e999"); }, false},
      {"ECG_FilterLowPassStatus",
       [](QByteArray b) { return replacedLine(b, "ECG_FilterLowPassStatus", "maybe"); }, false},
  };
  kind.read = [](World& world, const QString& path) {
    vornaTest::BoxAnswers boxes(QMessageBox::Cancel);
    vornaTest::LogCapture log;
    const QVariantList before = studyValues(world.window->doc->studyDefinition);
    const bool read = world.window->ReadDef(path, false, true);
    Reading r;
    r.refused = !read;
    r.told = boxes.texts.join(QLatin1Char('\n')) + QLatin1Char('\n') + log.lines.join('\n');
    r.kept = !r.refused || studyValues(world.window->doc->studyDefinition) == before;
    return r;
  };
  return kind;
}

// ---- a sensor configuration: opened in the sensor configuration editor.
const char* const kSensorRows = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n"
                                "EEG\tFp1\tYes\t0\tNone\t1.2\t0.3\t9\n"
                                "EEG\tFp2\tYes\t0\tNone\t1.2\t-0.3\t9\n"
                                "EEG\tCz\tYes\t0\tNone\t0\t0\t9\n"
                                "EEG\tOz\tNo\t0\tNone\t1.6\t3.1\t9\n";

QByteArray sensorRow(QByteArray bytes, const QByteArray& from, const QByteArray& to) {
  return bytes.replace(from, to);
}

Kind sensorKind() {
  Kind kind{"sensor configuration", "s01.qvcfg", nullptr, {}, nullptr};
  kind.good = [](World&) { return QByteArray(kSensorRows); };
  kind.fields = {
      {"InRawFile", [](QByteArray b) { return sensorRow(b, "Cz\tYes", "Cz\tMaybe"); }},
      {"Rho", [](QByteArray b) { return sensorRow(b, "0\t0\t9", "0\t0\t-9"); }},
      {"Theta", [](QByteArray b) { return sensorRow(b, "1.2\t-0.3", "x\t-0.3"); }},
      {"eight fields", [](QByteArray b) { return sensorRow(b, "\tNone\t0\t0\t9", ""); }},
  };
  kind.read = [](World& world, const QString& path) {
    QVornaDockWidgets::QVornaSensorConfigEditor& editor = *world.window->QVEConfigEd;
    const auto state = [&editor] {
      return std::make_pair(editor.currentFile(), editor.sensorNames());
    };
    const auto before = state();
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    QVornaUi::setFileResponder(
        [&](const QString&, const QString&, const QString&) { return path; });
    editor.OnOpenSensorSet();
    QVornaUi::setFileResponder({});
    Reading r;
    r.refused = !boxes.texts.isEmpty();
    r.told = boxes.texts.join(QLatin1Char('\n'));
    r.kept = !r.refused || state() == before;
    return r;
  };
  return kind;
}

// ---- the editing record: read by the editing dialog and by the averaging step.
QByteArray weFile(int channels, int trials) {
  QByteArray b = be16(channels) + be16(trials);
  for (int i = 0; i < channels * trials; ++i)
    b += be16(i % 5 ? 1 : 0); // weights: 1 keep, 0 reject
  for (int i = 0; i < channels * trials; ++i)
    b += be16(i % 5 ? 0 : 3); // edit codes
  for (int t = 0; t < trials; ++t)
    b += be16(t % 4 ? 1 : 0); // trial states
  return b;
}

Kind editingKind() {
  Kind kind{"editing record", "s01.SES.AR.WE", nullptr, {}, nullptr};
  kind.good = [](World&) { return weFile(3, 4); };
  kind.fields = {
      {"channel", [](QByteArray b) { return (put16(b, 0, -3), b); }},
      {"trial", [](QByteArray b) { return (put16(b, 2, 400), b); }},
  };
  // Both readers hold what they read before; a refusal keeps it.
  struct Held {
    QVornaDialogs::EditAem::WeContents dialog;
    QVornaDataProcessing::erpAverage::EditingFile average;
  };
  auto held = std::make_shared<Held>();
  kind.read = [held](World& world, const QString& path) {
    if (!world.open)
      *held = Held();
    const auto state = [&] {
      return std::make_tuple(held->dialog.channelCount, held->dialog.trialCount,
                             held->dialog.trialStatus, held->average.channels, held->average.trials,
                             held->average.flags, held->average.status);
    };
    const auto before = state();
    const QString dialog = QVornaDialogs::EditAem::readWeFile(path, &held->dialog);
    QString average;
    const bool averageRead = held->average.read(path, &average);
    Reading r;
    r.refused = !dialog.isEmpty() || !averageRead;
    EXPECT_EQ(dialog.isEmpty(), averageRead) << "the two readers differ on " << path.toStdString();
    r.told = dialog + QLatin1Char('\n') + average;
    r.kept = !r.refused || state() == before;
    return r;
  };
  return kind;
}

// ---- an average: its header as the program opens an average. No field row: the statistics'
// own maps hold sampling rates of 0 and NaN, so the header has no range the reader holds it to.
Kind averageKind() {
  Kind kind{"average", "s01.SES.at1.ar", nullptr, {}, nullptr};
  kind.good = [](World& world) {
    const QString path = QDir(world.folder).filePath(QStringLiteral("good.at1"));
    const arma::Mat<double> data{{1, 2, 3}, {-4, 5.5, 6}};
    const vornaIo::vornaString failure = vornaFileTypes::SaveDrimsAvgFile(
        vornaIo::vornaString(path), data, 2, 3, arma::Col<double>{10, 12},
        arma::Mat<double>{{0.5, 0.25}}, 500.0f, arma::Col<double>{99, 99}, arma::Col<double>{99}, 2,
        3, 1, 5, -1, -1, 0, {});
    EXPECT_EQ(failure.narrow, "");
    return readAll(path);
  };
  kind.read = [](World&, const QString& path) {
    bool error = false;
    vornaIo::vornaString message;
    vornaFileTypes::ReadDrimsHeader(&error, &message, vornaIo::vornaString(path));
    return Reading{error, message.toQString(), true};
  };
  return kind;
}

// ---- epochs: the session file the averaging step reads trial by trial.
constexpr int kEpochChannels = 2;
constexpr int kEpochBlock = 130 + 2 + 4 * kEpochChannels; // the category block's start

Kind epochKind() {
  Kind kind{"epochs", "s01.SES", nullptr, {}, nullptr};
  kind.good = [](World& world) {
    const QString path = QDir(world.folder).filePath(QStringLiteral("good.SES"));
    vornaFileTypes::vornaEgisHeader h;
    std::memcpy(h.fileTag, "TAG0", 4);
    h.version = -1;
    h.sessionFields[7] = 1;
    h.sessionFields[8] = kEpochChannels;
    h.sessionFields[10] = 16;
    h.categoryLengths = {static_cast<int16_t>(90 + 3 * 4)};
    h.channelZeros = {0, 0};
    h.channelGains = {1, 1};
    h.categoryCodes = {0};
    h.categoryNames.push_back(vornaIo::vornaString("cat"));
    h.categoryTrialCounts = {3};
    h.categoryPointCounts = {5};
    h.categorySamplingRates = {250};
    h.categorySpecLengths = {4};
    vornaFileTypes::WriteEgisHeader(vornaIo::vornaString(path), h);
    return readAll(path) + QByteArray(4 * 3 * 5 * kEpochChannels, '\0');
  };
  kind.fields = {
      {"sampling rate", [](QByteArray b) { return (put16(b, kEpochBlock + 86, 0), b); }},
      {"sampling rate", [](QByteArray b) { return (put16(b, kEpochBlock + 86, -250), b); }},
      {"channels", [](QByteArray b) { return (put16(b, 104 + 2 * 8, 0), b); }},
      {"trial count", [](QByteArray b) { return (put16(b, kEpochBlock + 82, 900), b); }},
  };
  kind.read = [](World&, const QString& path) {
    QVornaDataProcessing::erpAverage::EpochFile epochs;
    QString error;
    const bool opened = epochs.open(path, &error);
    return Reading{!opened, error, true};
  };
  return kind;
}

// ---- a timing file: its events as the analyses read them.
Kind timingKind() {
  Kind kind{"timing file", "s01.evt", nullptr, {}, nullptr};
  kind.good = [](World&) {
    return QByteArray("Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n"
                      "1\t1.5\n2\t3.25\n1\t7\n");
  };
  kind.fields = {
      {"Start", [](QByteArray b) { return b.replace("3.25", "3,25"); }},
      {"Start", [](QByteArray b) { return b.replace("3.25", "nan"); }},
      {"outside the calendar", [](QByteArray b) { return b.replace("3.25", "1e12"); }},
  };
  kind.read = [](World&, const QString& path) {
    int32_t events = 0, codes = 0;
    vornaIo::vornaStringList names;
    std::vector<int32_t> counts;
    vornaData::vornaDateTime start;
    start.setDate(2024, 3, 1);
    start.setTime(10, 0, 0, 0);
    Reading r;
    try {
      vornaFileTypes::ReadTimingFile(&events, &codes, &names, &counts, vornaIo::vornaString(path),
                                     start);
    } catch (const std::exception& e) {
      r.refused = true;
      r.told = QString::fromUtf8(e.what());
    }
    return r;
  };
  kind.emptyMayBeNothing = true;
  kind.cutMayBeWhole = true;
  return kind;
}

// ---- a batch list: opened in the batch dock, each question answered OK (stop).
Kind batchKind() {
  Kind kind{"batch list", "Batch.txt", nullptr, {}, nullptr};
  kind.good = [](World& world) {
    QStringList paths;
    for (const char* name : {"s01.bdf", "s02.bdf", "s03.bdf"}) {
      const QString path = QDir(world.folder).filePath(QLatin1String(name));
      writeAll(path, "x");
      paths << path;
    }
    return paths.join(QLatin1Char('\n')).toUtf8() + '\n';
  };
  kind.fields = {
      {"line 2", [](QByteArray b) { return b.replace("s02.bdf", "s02-gone.bdf"); }},
  };
  kind.read = [](World& world, const QString& path) {
    QVornaDockWidgets::QVornaBatchManager& dock = *world.window->QVornaBatchMan;
    const QStringList before = dock.batchList;
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    QVornaUi::setFileResponder(
        [&](const QString&, const QString&, const QString&) { return path; });
    dock.OnOpenBatchFile();
    QVornaUi::setFileResponder({});
    Reading r;
    r.refused = !boxes.texts.isEmpty();
    r.told = boxes.texts.join(QLatin1Char('\n'));
    r.kept = !r.refused || dock.batchList == before;
    return r;
  };
  return kind;
}

struct Form {
  QString name;
  QByteArray bytes;
  const char* field = nullptr;
  bool mustRefuse = true;
};

std::vector<Form> formsOf(const Kind& kind, const QByteArray& good, unsigned long long seed) {
  std::vector<Form> forms;
  forms.push_back({QStringLiteral("empty"), QByteArray(), nullptr, !kind.emptyMayBeNothing});
  forms.push_back({QStringLiteral("random bytes"), randomBytes(seed, 700), nullptr, true});
  // Cut past the middle: one byte into a line of a text file that ends there.
  forms.push_back({QStringLiteral("cut in half"), good.left(good.size() / 2 + 1), nullptr,
                   !kind.cutMayBeWhole});
  int n = 0;
  for (const FieldForm& field : kind.fields)
    forms.push_back(
        {QStringLiteral("%1 out of range (%2)").arg(QLatin1String(field.field)).arg(++n),
         field.broken(good), field.field, field.mustRefuse});
  return forms;
}

class OwnFilesBroken : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    window = vornaTest::mainWindow();
  }
  void TearDown() override {
    QVornaUi::setFileResponder({});
    window.reset();
  }
  QTemporaryDir folder;
  std::unique_ptr<QVornaMain> window;
};

TEST_F(OwnFilesBroken, EachFormIsRefusedNamingFileAndFieldOrReadWholeAndNothingIsStoredOn) {
  const std::vector<Kind> kinds = {studyKind(), sensorKind(), editingKind(), averageKind(),
                                   epochKind(), timingKind(), batchKind()};
  QStringList faults;
  unsigned long long seed = 183;
  for (const bool open : {false, true}) {
    World world{window.get(), folder.path(), open};
    if (open)
      vornaTest::openRecordingAt(*window->doc, 500);
    for (const Kind& kind : kinds) {
      const QByteArray good = kind.good(world);
      const QString path = QDir(folder.path()).filePath(QLatin1String(kind.fileName));
      // The good file is read whole; when something is open it stays open for the broken ones.
      writeAll(path, good);
      const Reading first = kind.read(world, path);
      if (first.refused)
        faults << QStringLiteral("%1: the good file is refused: %2")
                      .arg(QLatin1String(kind.name), first.told);
      for (const Form& form : formsOf(kind, good, ++seed)) {
        if (open) {
          writeAll(path, good);
          kind.read(world, path);
        } else {
          window = vornaTest::mainWindow();
          world.window = window.get();
        }
        writeAll(path, form.bytes);
        const Reading r = kind.read(world, path);
        const QString cell = QStringLiteral("%1, %2, %3: ")
                                 .arg(QLatin1String(kind.name), form.name,
                                      open ? QStringLiteral("open") : QStringLiteral("nothing"));
        const QString fileName = QLatin1String(kind.fileName);
        if (form.mustRefuse && !r.refused)
          faults << cell + QStringLiteral("taken") +
                        (r.told.trimmed().isEmpty() ? QString() : QStringLiteral(": ") + r.told);
        if (r.refused && !r.told.contains(fileName))
          faults << cell + QStringLiteral("refused without naming the file: ") + r.told;
        if (form.field && (r.refused || !form.mustRefuse) &&
            !r.told.contains(QLatin1String(form.field), Qt::CaseInsensitive))
          faults << cell + QStringLiteral("the field is not named: ") + r.told;
        if (!r.kept)
          faults << cell + QStringLiteral("refused, but what was open changed");
        if (readAll(path) != form.bytes)
          faults << cell + QStringLiteral("the broken file was written");
      }
    }
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace ownFilesBroken
