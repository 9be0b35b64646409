// The import-signals dialog on signal lists built here: its form and section radios, the roles it
// assigns per analysis and format, the reactions of its channel table, and the selection it
// answers with, shown (answered by a QTest script) or unshown.
#include "clippedtexts.h"
#include "dialogs/qvornaimportsignalsdialog.h"
#include "edffixture.h"
#include "itemtextroom.h"
#include "mainwindow/openingrules.h"
#include "parameterdialogtest.h"
#include "shell/names.h"
#include "shell/userdialogs.h"
#include "study/qvornadef.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornaimportsignalstableview.h"

#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtCore/QSettings>
#include <QtGui/QStandardItemModel>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <QtGui/QFontMetrics>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionViewItem>

namespace {

using QVornaDialogs::QVornaImportSignalsDialog;
using vornaTest::click;
namespace fs = std::filesystem;

using vornaTest::textRoom;

// A dialog as the opening fills it: the file's channels (all at `rate` Hz), 60 s long.
class ImportDialog : public ::testing::Test {
protected:
  // Each test gets its own dialog. The application object comes first because Qt widgets can't be
  // built without one, and the settings are emptied before the dialog's constructor runs, so
  // nothing stored under these two names by an earlier run can reach it.
  void SetUp() override {
    vornaTest::application();
    QSettings geometry(QStringLiteral("VORNA"), QStringLiteral("VORNA (Qt version)"));
    geometry.clear();
    dialog = std::make_unique<QVornaImportSignalsDialog>();
  }

  // Hands the current dialog a recording, so a test may call it again to load another file into
  // the same dialog. `timing` goes in as it stands: fill or clear the segments before this call.
  // The path is a fixed name with no file written for it here; tests that need a real header call
  // setFileContext once more afterwards.
  void prepare(int format, int analysis, const QStringList& channels, double rate = 512.0) {
    vornaFileTypes::vornaSignalList list;
    for (const QString& name : channels) {
      list.SignalNames.emplace_back(name);
      list.SamplingRates.push_back(rate);
      // The count has to agree with the 60 s passed below: at 512 Hz a channel has 512 * 60 =
      // 30720 samples.
      list.SampleCounts.push_back(rate * 60.0);
    }
    dialog->setSignalList(list);
    dialog->storeTimingSet(60.0, timing);
    dialog->setFileContext(QStringLiteral("/data/s01.bdf"), analysis, format, QString());
  }

  // The roles the opening passes for the analysis, with these candidates.
  ImportSignalsSelection select(int analysis, QStringList candidates, bool interactive = false,
                                const vornaData::vornaSensorConfig& config = {}) {
    // The role labels and counts come from the opening's own rules instead of a copy kept here, so
    // a change in those rules shows up in these tests. `candidates` is taken by value, which
    // leaves the caller's list as written.
    QVornaData::QVornaDef definition;
    const QVornaOpening::SignalRoles roles =
        QVornaOpening::signalRolesFor(analysis, definition, false);
    // Reset before the call, so that a cancel from an earlier selection in the same test can't
    // pass for this one's.
    canceled = false;
    return dialog->selectSignals(&canceled, roles.roleLabels, roles.roleCounts, candidates, config,
                                 interactive);
  }

  QStandardItemModel& model() { return *dialog->model(); }
  QString usage(int row) { return model().item(row, 2)->text(); }
  bool checked(int row) { return model().item(row, 0)->checkState() == Qt::Checked; }
  QStringList usages() {
    // Reads the usage column from top to bottom without regard to the check boxes. The two can
    // differ for a while, as the keyboard test below shows.
    QStringList out;
    for (int row = 0; row < model().rowCount(); ++row)
      out << usage(row);
    return out;
  }

  // Owned through a pointer so that a test can swap in a fresh dialog halfway, as the table of
  // roles does for each of its cases.
  std::unique_ptr<QVornaImportSignalsDialog> dialog;
  // Empty unless a test fills conditions["default"]. The dialog is given it in prepare, so a later
  // change counts only after another prepare.
  vornaFileTypes::vornaTimingSet timing;
  bool canceled = false;
};

// Builds a configuration of EEG sensors. The names, the types and NSensors have to stay in step,
// so the types get one entry per name and the count is taken from the same list.
vornaData::vornaSensorConfig sensors(const QStringList& names) {
  vornaData::vornaSensorConfig config;
  for (const QString& name : names) {
    config.SensorNames.emplace_back(name);
    config.SensorTypes.emplace_back(QStringLiteral("EEG"));
  }
  config.NSensors = static_cast<int32_t>(names.size());
  return config;
}

TEST_F(ImportDialog, FormStartsWithTheWholeFileAllChannelsAndSensorNamesFromTheFile) {
  QVornaImportSignalsDialog& d = *dialog;
  EXPECT_EQ(d.objectName(), QStringLiteral("QVornaImportSignalsDlg"));
  EXPECT_EQ(d.size(), QSize(520, 648)); // one row taller than the first form: the segment bounds
  EXPECT_EQ(d.windowTitle(), QStringLiteral("VORNA (Qt version) - data import"));
  EXPECT_TRUE(d.loadEntireFileRadio->isChecked());
  EXPECT_TRUE(d.loadAllChannelsRadio->isChecked());
  EXPECT_TRUE(d.displaySensorNamesFromDataFileRadio->isChecked());
  EXPECT_FALSE(d.displaySensorNamesFromConfiguration->isChecked());
  // These controls belong to choices not made at the start: a section in seconds, a predefined
  // segment, or selected channels. They stay disabled while the whole file and all channels are
  // chosen.
  for (QWidget* w : std::initializer_list<QWidget*>{
           d.loadSectionFromSecondtoSecondRadio, d.loadPredefinedSegmentRadio, d.loadFromSecEdit,
           d.loadToSecEdit, d.predefinedSegmentsCombo, d.loadFromSecEditPredefined,
           d.loadToSecEditPredefined, d.selectAllChannelsButton, d.deselectAllChannelsButton,
           d.channelView})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(d.okButton->isDefault());
}

TEST_F(ImportDialog, RadiosKeepOneChoiceEach) {
  QVornaImportSignalsDialog& d = *dialog;
  // The window is exposed before the clicks. The radios are driven by clicks and not by
  // setChecked, since a click on a radio that is already checked is one of the cases tested.
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  click(d.loadSelectedChannelsRadio);
  EXPECT_TRUE(d.loadSelectedChannelsRadio->isChecked());
  EXPECT_TRUE(d.channelView->isEnabled());
  EXPECT_TRUE(d.selectAllChannelsButton->isEnabled());
  EXPECT_TRUE(d.deselectAllChannelsButton->isEnabled());
  click(d.loadAllChannelsRadio);
  EXPECT_FALSE(d.loadSelectedChannelsRadio->isChecked());
  EXPECT_FALSE(d.channelView->isEnabled());
  EXPECT_FALSE(d.selectAllChannelsButton->isEnabled());

  // A click on the checked section radio leaves it checked; the section choice never empties.
  click(d.loadEntireFileRadio);
  EXPECT_TRUE(d.loadEntireFileRadio->isChecked());
  // Enabled by hand because no recording was prepared here, and the form starts with this radio
  // disabled.
  d.loadSectionFromSecondtoSecondRadio->setEnabled(true);
  click(d.loadSectionFromSecondtoSecondRadio);
  EXPECT_TRUE(d.loadSectionFromSecondtoSecondRadio->isChecked());
  EXPECT_FALSE(d.loadEntireFileRadio->isChecked());
  EXPECT_TRUE(d.loadFromSecEdit->isEnabled());
  click(d.loadSectionFromSecondtoSecondRadio);
  EXPECT_TRUE(d.loadSectionFromSecondtoSecondRadio->isChecked());

  // The sensor-name pair: exactly one checked after every click.
  click(d.displaySensorNamesFromConfiguration);
  EXPECT_TRUE(d.displaySensorNamesFromConfiguration->isChecked());
  EXPECT_FALSE(d.displaySensorNamesFromDataFileRadio->isChecked());
  // Unlike the section radio above, a checked radio of this pair goes off at a second click, and
  // its partner takes over, so the pair still holds one choice.
  click(d.displaySensorNamesFromConfiguration);
  EXPECT_FALSE(d.displaySensorNamesFromConfiguration->isChecked());
  EXPECT_TRUE(d.displaySensorNamesFromDataFileRadio->isChecked());
  d.hide();
}

TEST_F(ImportDialog, SplitsLabelsFromTheirReferences) {
  // The split is at the first "---": "A---B---C" keeps "A" and gives "B---C". A label without a
  // reference adds nothing to the result, so three candidates give two references and the two
  // lists can't be matched by index.
  QStringList candidates{QStringLiteral("EXG1---EXG2"), QStringLiteral("EKG"),
                         QStringLiteral("A---B---C")};
  // The list passed in is changed in place: the call returns the references and leaves the bare
  // labels in `candidates`.
  EXPECT_EQ(QVornaImportSignalsDialog::splitOffDashSuffixes(candidates),
            (QStringList{QStringLiteral("EXG2"), QStringLiteral("B---C")}));
  EXPECT_EQ(candidates,
            (QStringList{QStringLiteral("EXG1"), QStringLiteral("EKG"), QStringLiteral("A")}));
}

TEST_F(ImportDialog, BdfEcgWithReferenceGivesAnAnalysisChannelAndItsReference) {
  prepare(QVorna::BDF, QVorna::ECG,
          {QStringLiteral("Fz"), QStringLiteral("EXG1"), QStringLiteral("EXG2")});
  // One candidate names both channels. "EXG1" before the dashes finds row 1 and "EXG2" after them
  // finds row 2, while "Fz" matches neither and is ignored.
  const ImportSignalsSelection s = select(QVorna::ECG, {QStringLiteral("EXG1---EXG2")});
  EXPECT_EQ(usages(), (QStringList{"ignore", "ecg", "ecg-ref"}));
  EXPECT_FALSE(checked(0));
  EXPECT_TRUE(checked(1));
  EXPECT_TRUE(checked(2));
  EXPECT_TRUE(dialog->okButton->isEnabled());
  ASSERT_FALSE(s.failed);
  ASSERT_EQ(s.channels.size(), 2);
  // `roles` runs parallel to `channels`: 0 is the role of the channel to analyse and 3 that of its
  // reference in this analysis.
  EXPECT_EQ(s.roles, (QList<int>{0, 3}));
  // Channel numbers are zero-based places in the file, not places in the answer. The reference
  // turns up twice: as referenceChannel of the ECG channel and as an entry of its own, marked
  // isReference.
  EXPECT_EQ(s.channels[0].channel, 1);
  EXPECT_TRUE(s.channels[0].hasReference);
  EXPECT_EQ(s.channels[0].referenceChannel, 2);
  EXPECT_EQ(s.channels[1].channel, 2);
  EXPECT_TRUE(s.channels[1].isReference);
  EXPECT_FALSE(s.allChannels);
  EXPECT_EQ(s.startSeconds, 0.0);
  EXPECT_EQ(s.endSeconds, 60.0);
  // The menu's reference list is the list as the study holds it.
  EXPECT_EQ(dialog->channelLabels, QStringList{QStringLiteral("EXG1---EXG2")});
}

// Two channels of one label are rows the user must tell apart: the dialog numbers them as the
// views number their traces ("EEG F1-Ref (1)" / "(3)"), while the roles and the channels loaded
// go by the label itself, as for any other row.
TEST_F(ImportDialog, ChannelsOfOneLabelAreNumberedAsTheViewsNumberThem) {
  struct Case {
    int format;
    int analysis;
    QStringList channels;
    QStringList candidates;
    QStringList shown;
    QStringList usages;
    QList<int> loaded; // the channels of the answer
  };
  // The number in brackets is the channel's one-based place in the file, not a running count of
  // its label, so the second "EEG F1-Ref" is (3). In the ECG case the bare label "ECG" matches
  // rows 1 and 2, but one candidate fills one role: the first match becomes "ecg", the other is
  // ignored, and channel 1 alone is loaded.
  const Case cases[] = {
      {QVorna::BDF,
       QVorna::VIEWRAW,
       {"EEG F1-Ref", "Fz", "EEG F1-Ref"},
       {},
       {"EEG F1-Ref (1)", "Fz", "EEG F1-Ref (3)"},
       {"display", "display", "display"},
       {0, 1, 2}},
      {QVorna::ACQ,
       QVorna::ECG,
       {"Resp", "ECG", "ECG"},
       {"ECG"},
       {"Resp", "ECG (2)", "ECG (3)"},
       {"ignore", "ecg", "ignore"},
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channels.join(u',').toStdString());
    prepare(c.format, c.analysis, c.channels);
    const ImportSignalsSelection s = select(c.analysis, c.candidates);
    QStringList shown;
    for (int row = 0; row < model().rowCount(); ++row)
      shown << model().item(row, 0)->text();
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(usages(), c.usages);
    // The answer is compared by place in the file, since two channels of one label couldn't be
    // told apart by name.
    QList<int> loaded;
    for (const ImportSignalsChannel& channel : s.channels)
      loaded << channel.channel;
    EXPECT_EQ(loaded, c.loaded);
  }
}

TEST_F(ImportDialog, RolesAndOkPerAnalysisAndFormat) {
  // `preset` goes into loadAllChannels, `usages` is the usage column expected after the selection,
  // and `ok` says whether the Ok button is enabled then.
  struct Case {
    const char* name;
    int format, analysis;
    QStringList channels, candidates;
    bool preset;
    int configSensors; // -1: no configuration
    QStringList usages;
    bool ok;
  };
  const QStringList eeg{"Fz", "Cz", "Pz"};
  // Ok follows what the analysis needs, not how many rows are marked. RESP has one of its two
  // channels, so Ok is off; VIEWEPOCH ignores all three rows and Ok is still on. DRIMS compares
  // counts: 4 sensors against 3 rows turns Ok off, 3 against 3 turns it on. For ERPERF the
  // configuration decides over the candidates: its two sensors are Fz and Cz, so EXG1 is ignored.
  const Case cases[] = {
      {"RESP marks the first candidate only",
       QVorna::BDF,
       QVorna::RESP,
       {"Thorax", "Abdomen", "EKG"},
       {"Thorax", "Abdomen"},
       false,
       -1,
       {"resp", "ignore", "ignore"},
       false},
      {"ECG in an EDF recording",
       QVorna::BDF,
       QVorna::ECG,
       {"GSR", "EKG"},
       {"EKG"},
       false,
       -1,
       {"ignore", "ecg"},
       true},
      {"BDF VIEWEPOCH ignores every row",
       QVorna::BDF,
       QVorna::VIEWEPOCH,
       eeg,
       eeg,
       false,
       -1,
       {"ignore", "ignore", "ignore"},
       true},
      {"BDF VIEWEPOCH with the preset displays them",
       QVorna::BDF,
       QVorna::VIEWEPOCH,
       eeg,
       eeg,
       true,
       -1,
       {"display", "display", "display"},
       true},
      {"DRIMS with more sensors than rows",
       QVorna::DRIMS,
       QVorna::VIEWAVERAGE,
       eeg,
       {},
       false,
       4,
       {"display", "display", "display"},
       false},
      {"DRIMS with as many sensors as rows",
       QVorna::DRIMS,
       QVorna::VIEWAVERAGE,
       eeg,
       {},
       false,
       3,
       {"display", "display", "display"},
       true},
      {"BDF ERPERF analyses the configuration's EEG sensors",
       QVorna::BDF,
       QVorna::ERPERF,
       {"Fz", "Cz", "EXG1"},
       eeg,
       false,
       2,
       {"eeg", "eeg", "ignore"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh dialog per case keeps the preset and the configuration of one case out of the next.
    dialog = std::make_unique<QVornaImportSignalsDialog>();
    prepare(c.format, c.analysis, c.channels);
    // Set before the selection, which assigns the roles according to it: with the same channels
    // and candidates, VIEWEPOCH gives "ignore" without the preset and "display" with it.
    dialog->loadAllChannels = c.preset;
    vornaData::vornaSensorConfig config;
    // With -1 the configuration stays empty. Otherwise the first n of four names are used, so 4
    // gives one sensor more than the three rows and 2 leaves out "Pz".
    if (c.configSensors >= 0) {
      QStringList names = {"Fz", "Cz", "Pz", "Oz"};
      config = sensors(names.mid(0, c.configSensors));
    }
    select(c.analysis, c.candidates, false, config);
    EXPECT_EQ(usages(), c.usages);
    EXPECT_EQ(dialog->okButton->isEnabled(), c.ok);
  }
}

TEST_F(ImportDialog, SecondRespChannelIsTheUsersChoiceAndOkWaitsForIt) {
  prepare(QVorna::EGI, QVorna::RESP, {"Thorax", "Abdomen", "EKG"});
  // Both candidates are in the file, yet the first alone gets the role. One of the two required
  // channels is still open, which keeps Ok disabled.
  select(QVorna::RESP, {"Thorax", "Abdomen"});
  EXPECT_FALSE(dialog->okButton->isEnabled());
  // The user checks the second channel: it gets the missing analysis role at once.
  model().item(1, 0)->setCheckState(Qt::Checked);
  EXPECT_EQ(usage(1), QStringLiteral("resp"));
  EXPECT_TRUE(dialog->okButton->isEnabled());
}

TEST_F(ImportDialog, ChoosingIgnoreUnchecksAndKeyboardUncheckingWaitsForTheNextClick) {
  prepare(QVorna::EGI, QVorna::ECG, {"EKG", "GSR", "Resp"});
  select(QVorna::ECG, {"EKG"});
  QVornaImportSignalsDialog& d = *dialog;
  d.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
  // A usage chosen in the role box.
  model().item(1, 0)->setCheckState(Qt::Checked);
  // The slot is called directly with an index in the usage column, in place of a mouse click. Row
  // 0 already holds the one "ecg" role, so the newly checked row gets "display"; in the RESP test
  // above a role was still missing and the checked row got that instead.
  d.OnChannelTableCellClicked(model().index(1, 2));
  EXPECT_EQ(usage(1), QStringLiteral("display"));
  // Writes the text as a choice in the role box would. From usage to check box the change takes
  // effect at once; the other way round, below, it waits for a click.
  model().item(1, 2)->setText(QStringLiteral("ignore"));
  EXPECT_FALSE(checked(1));

  // Unchecked from the keyboard: the text stays until the next click in the table.
  model().item(0, 0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(usage(0), QStringLiteral("ecg"));
  EXPECT_TRUE(d.okButton->isEnabled()); // the usage column alone counts
  // The click lands on row 2, but it is row 0 that must change: the handler has to bring other
  // rows into line too, not just the clicked one. With "ecg" gone no channel is left to analyse,
  // so Ok goes off here and not at the unchecking.
  d.OnChannelTableCellClicked(model().index(2, 0));
  EXPECT_EQ(usage(0), QStringLiteral("ignore"));
  EXPECT_FALSE(model().item(0, 2)->isEnabled());
  EXPECT_FALSE(d.okButton->isEnabled());
  d.hide();
}

TEST_F(ImportDialog, SignalCountLabelFollowsTheRequiredChannels) {
  prepare(QVorna::EGI, QVorna::ECG, {"EKG"});
  select(QVorna::ECG, {"EKG"});
  EXPECT_EQ(dialog->selectSignalsLabel->text(),
            QStringLiteral("Select signals and signal usage: (min. 1 signal to analyze)"));
  // The same dialog takes a second recording and the label is worded anew, from "1 signal" to "2
  // signals". This file has a single channel, so the minimum comes from the analysis and not from
  // the file.
  prepare(QVorna::EGI, QVorna::RESP, {"Thorax"});
  select(QVorna::RESP, {"Thorax"});
  EXPECT_EQ(dialog->selectSignalsLabel->text(),
            QStringLiteral("Select signals and signal usage: (min. 2 signals to analyze)"));
  EXPECT_EQ(dialog->dataFormatLabel->text(), QStringLiteral("<b>Dataformat:</b>&nbsp;    EGI"));
  EXPECT_EQ(dialog->analysisTypeLabel->text(), QStringLiteral("<b>Analysis:</b>&nbsp;    RESP"));
  // The end of the section starts at the length of the recording, 60 s, written with two decimals.
  EXPECT_EQ(dialog->loadToSecEdit->text(), QStringLiteral("60.00"));
}

TEST_F(ImportDialog, BdfMarkersComeUnshownFromTheStatusChannel) {
  prepare(QVorna::BDF, QVorna::MARKER, {"Fz", "Status", "Cz"});
  int shown = 0;
  // Stands by for a dialog that should not appear. If one did, it would be closed and counted, so
  // the test would fail on the count instead of waiting for a user.
  vornaTest::ModalAnswerer answerer([&](QWidget& w) {
    ++shown;
    w.close();
  });
  answerer.start();
  // The call is interactive, and still the dialog must stay hidden: the channel is settled by its
  // label alone, leaving nothing to ask.
  const ImportSignalsSelection s = select(QVorna::MARKER, {"Status"}, true);
  EXPECT_EQ(shown, 0);
  ASSERT_FALSE(s.failed);
  ASSERT_EQ(s.channels.size(), 1);
  EXPECT_EQ(s.channels[0].channel, 1);
  EXPECT_EQ(s.roles, QList<int>{0});

  prepare(QVorna::BDF, QVorna::MARKER, {"Fz", "Cz"});
  // Without "Status" the answer is marked failed, holds no channels and names the missing label in
  // its messages, so a caller has to look at `failed` before using the channels.
  const ImportSignalsSelection none = select(QVorna::MARKER, {"Status"}, true);
  EXPECT_TRUE(none.failed);
  EXPECT_TRUE(none.channels.isEmpty());
  EXPECT_TRUE(none.messages.join('\n').contains(QStringLiteral("Status")));
}

// Markers need the channel "Status": the refusal names the format of the file it looked in.
TEST_F(ImportDialog, AMarkerRecordingWithoutStatusIsRefusedInItsOwnFormatsName) {
  const fs::path folder = vornaTest::scratchDir() / "importstatus";
  fs::create_directories(folder);
  // Both passes use the data format BDF and the same labels. The file on disk is what differs, so
  // the name in the message can come only from there.
  for (const bool bdf : {false, true}) {
    SCOPED_TRACE(bdf ? "BDF" : "EDF");
    edfFixture::File f;
    f.bdf = bdf;
    // The digital limits follow the sample size of the format: 16 bits in EDF (-32768 to 32767)
    // and 24 bits in BDF (-8388608 to 8388607).
    for (const char* label : {"Fz", "Cz"})
      f.signals.push_back({label,
                           1,
                           "-100",
                           "100",
                           bdf ? "-8388608" : "-32768",
                           bdf ? "8388607" : "32767",
                           {0, 1}});
    const fs::path path = folder / (bdf ? "s01.bdf" : "s01.edf");
    vornaTest::writeBytes(path, edfFixture::image(f));
    prepare(QVorna::BDF, QVorna::MARKER, {"Fz", "Cz"});
    // Has to follow prepare, which sets the fixed path: the last context given is the one in
    // force, and this one points at the file just written.
    dialog->setFileContext(QString::fromStdString(path.string()), QVorna::MARKER, QVorna::BDF,
                           QString());
    const ImportSignalsSelection s = select(QVorna::MARKER, {"Status"});
    ASSERT_TRUE(s.failed);
    // Fatal, because first() on an empty list is not allowed.
    ASSERT_FALSE(s.messages.isEmpty());
    EXPECT_EQ(s.messages.first(),
              QStringLiteral("The %1 recording has no channel labelled \"Status\" to read the "
                             "markers from.")
                  .arg(bdf ? QStringLiteral("BDF") : QStringLiteral("EDF")));
  }
}

// A configuration chosen with "browse" for a view is counted in the words of its count.
TEST_F(ImportDialog, AConfigurationChosenForAViewCountsItsSignalsInWords) {
  const fs::path folder = vornaTest::scratchDir() / "importcount";
  fs::create_directories(folder);
  const struct {
    QStringList names;
    const char* shown;
  } cases[] = {
      {{"Fz"}, "Select signals and signal usage: (1 signal to display)"},
      {{"Fz", "Cz", "Pz"}, "Select signals and signal usage: (3 signals to display)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    // Named by the number of sensors, so the two cases write view1.qvcfg and view3.qvcfg and don't
    // share a file.
    const fs::path config = folder / ("view" + std::to_string(c.names.size()) + ".qvcfg");
    std::ofstream out(config);
    // The columns are separated by tabs: one header line, then one line per sensor with the same
    // eight fields.
    out << "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
    for (const QString& name : c.names)
      out << "EEG\t" << name.toStdString() << "\tYes\t1\t0\t10\t45\t1\n";
    // Closed before the dialog reads the file; until then the text may still sit in the stream's
    // buffer.
    out.close();
    prepare(QVorna::BDF, QVorna::VIEWRAW, {"Fz", "Cz", "Pz", "Status"});
    // The selection comes first, so that the browse below works on a filled table. It is given no
    // configuration, so the count in the label has to come from the chosen file.
    select(QVorna::VIEWRAW, {});
    const QString path = QString::fromStdString(config.string());
    // Stands in for the file dialog and answers with the path. It holds a reference to the local
    // `path`, so it is taken out again before that variable goes out of scope.
    QVornaUi::setFileResponder(
        [&](const QString&, const QString&, const QString&) { return path; });
    dialog->OnBrowseSensorConfiguration();
    QVornaUi::setFileResponder({});
    EXPECT_EQ(dialog->lineEditSensorConfiguration->text(), path);
    EXPECT_EQ(dialog->selectSignalsLabel->text(), QLatin1String(c.shown));
  }
}

TEST_F(ImportDialog, SilentFailureListsCandidatesAndTheFilesChannels) {
  prepare(QVorna::EGI, QVorna::ECG, {"GSR", "Resp"});
  // Neither candidate is in the file. The messages have one entry per line of text, the candidates
  // first and then the file's channels, with an empty entry between the two groups.
  const ImportSignalsSelection s = select(QVorna::ECG, {"EKG", "ECG"});
  EXPECT_TRUE(s.failed);
  EXPECT_EQ(s.messages, (QStringList{"required channels could not be found.",
                                     "candidate channel names are:", "EKG", "ECG", "",
                                     "available channels in data file: ", "GSR", "Resp"}));
}

TEST_F(ImportDialog, PresetLoadsEveryChannelForDisplay) {
  prepare(QVorna::EGI, QVorna::VIEWRAW, {"Fz", "Cz", "Pz"});
  // Set before the selection, like the preset in the table of cases. No candidates are needed: the
  // three channels are loaded in the file's order, with 1 as the role for display, and allChannels
  // is reported.
  dialog->loadAllChannels = true;
  const ImportSignalsSelection s = select(QVorna::VIEWRAW, {});
  EXPECT_TRUE(s.allChannels);
  EXPECT_EQ(s.roles, (QList<int>{1, 1, 1}));
  EXPECT_EQ(s.channels[2].channel, 2);
}

TEST_F(ImportDialog, CancelGivesNoChannelsAndNanBounds) {
  prepare(QVorna::EGI, QVorna::ECG, {"EKG", "GSR"});
  // Has to exist before the selection, which doesn't return until the shown dialog is closed. The
  // script runs while that call waits and finds the dialog by its object name.
  vornaTest::ModalAnswerer answerer(QStringLiteral("QVornaImportSignalsDlg"), [this](QWidget&) {
    EXPECT_TRUE(dialog->okButton->isEnabled());
    click(dialog->cancelButton);
  });
  // A filled configuration goes in, so that the empty one in the answer shows that cancelling
  // hands nothing back.
  const ImportSignalsSelection s = select(QVorna::ECG, {"EKG"}, true, sensors({"EKG"}));
  // Makes sure the script ran: if the dialog had not been shown, the expectation inside the script
  // would have been skipped without a word.
  EXPECT_EQ(answerer.answered, 1);
  EXPECT_TRUE(canceled);
  EXPECT_TRUE(s.channels.isEmpty());
  // Tested with isnan because NaN is not equal to itself, so a comparison with EXPECT_EQ would
  // fail for the right value. Callers need the same care with the bounds of a cancelled import.
  EXPECT_TRUE(std::isnan(s.startSeconds));
  EXPECT_TRUE(std::isnan(s.endSeconds));
  EXPECT_EQ(s.segmentIndex, -1);
  EXPECT_TRUE(s.sensorConfig.isEmpty());
}

TEST_F(ImportDialog, PredefinedSegmentsOfDefaultFillTheCombo) {
  // The combo is filled from the condition named "default". The segments are set before prepare,
  // which passes them to the dialog.
  auto& segments = timing.conditions["default"];
  segments.resize(2);
  segments[0].setStart(1.5);
  segments[0].setEnd(2.25);
  segments[1].setStart(10.0);
  segments[1].setEnd(12.125);
  prepare(QVorna::EGI, QVorna::ECG, {"EKG"});
  select(QVorna::ECG, {"EKG"});
  EXPECT_EQ(dialog->predefinedSegmentsCombo->count(), 2);
  EXPECT_EQ(dialog->loadFromSecEditPredefined->text(), QStringLiteral("1.50"));
  EXPECT_EQ(dialog->loadToSecEditPredefined->text(), QStringLiteral("2.25"));
  // Index 1 is the second segment. 12.125 is exact in binary and lies halfway between two
  // hundredths, so the text "12.13" pins such a tie as rounded up; the first segment's 1.5 and
  // 2.25 need no rounding.
  dialog->OnPredefinedSegmentChanged(1);
  EXPECT_EQ(dialog->loadToSecEditPredefined->text(), QStringLiteral("12.13"));

  // `segments` refers into what is removed here and must not be used from now on. The radio is
  // then enabled and checked by hand, so that the next recording, which has no segments, has a
  // choice to take back. Otherwise the answer could ask for a segment that isn't there.
  timing.conditions.clear();
  dialog->loadPredefinedSegmentRadio->setEnabled(true);
  dialog->loadPredefinedSegmentRadio->setChecked(true);
  prepare(QVorna::EGI, QVorna::ECG, {"EKG"});
  const ImportSignalsSelection s = select(QVorna::ECG, {"EKG"});
  EXPECT_FALSE(dialog->loadPredefinedSegmentRadio->isEnabled());
  EXPECT_FALSE(dialog->loadPredefinedSegmentRadio->isChecked());
  EXPECT_EQ(dialog->predefinedSegmentsCombo->count(), 0);
  EXPECT_FALSE(s.predefinedSegment);
}

// The rates in the table and the section's seconds show in the locale of the number boxes; the
// seconds shown come back as the same numbers.
TEST_F(ImportDialog, RatesAndSecondsShowInTheBoxesLocale) {
  // A default-constructed QLocale is a copy of the current default, kept to be put back at the
  // end. The checks in between are non-fatal, so a failed one doesn't skip that step and leave a
  // German default to later tests.
  const QLocale previous;
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
    SCOPED_TRACE(locale.name().toStdString());
    // Changed before prepare and select, so that the texts the dialog writes for this pass are
    // written under the new locale.
    QLocale::setDefault(locale);
    const bool german = locale.language() == QLocale::German;
    // 3.90625 has five decimals and must show whole, unlike the seconds, which are written with
    // two.
    prepare(QVorna::EGI, QVorna::ECG, {"EKG"}, 3.90625);
    dialog->loadSectionFromSecondtoSecondRadio->setEnabled(true);
    dialog->loadSectionFromSecondtoSecondRadio->setChecked(true);
    vornaTest::ModalAnswerer answerer(QStringLiteral("QVornaImportSignalsDlg"), [&](QWidget&) {
      EXPECT_EQ(model().item(0, 1)->text(), german ? "3,90625" : "3.90625");
      EXPECT_EQ(dialog->loadToSecEdit->text(), german ? "60,00" : "60.00");
      EXPECT_EQ(dialog->loadFromSecEdit->text(), german ? "0,00" : "0.00");
      EXPECT_TRUE(dialog->selectDataSectionLabel->text().contains(german ? "60,00" : "60.00"));
      click(dialog->okButton);
    });
    const ImportSignalsSelection s = select(QVorna::ECG, {"EKG"}, true);
    EXPECT_EQ(s.startSeconds, 0.0);
    // The way back from text to number: "60,00" under the German locale has to be read as 60, not
    // as 6000 with the comma dropped.
    EXPECT_EQ(s.endSeconds, 60.0);
  }
  QLocale::setDefault(previous);
}

// Either separator is the decimal one, as in the number boxes, on every machine.
TEST_F(ImportDialog, SectionBoundsReadEitherSeparatorAsTheDecimalOne) {
  prepare(QVorna::EGI, QVorna::ECG, {"EKG"});
  dialog->loadSectionFromSecondtoSecondRadio->setEnabled(true);
  // The bounds are typed for a section, so the section radio must be the one checked; its partner
  // stands for the whole file.
  dialog->loadSectionFromSecondtoSecondRadio->setChecked(true);
  vornaTest::ModalAnswerer answerer(QStringLiteral("QVornaImportSignalsDlg"), [this](QWidget&) {
    // One bound has a point and the other a comma. Read as a group separator, the comma would turn
    // "2,5" into 25, and the end expected below is 2.5.
    dialog->loadFromSecEdit->setText(QStringLiteral("1.5"));
    dialog->loadToSecEdit->setText(QStringLiteral("2,5"));
    click(dialog->okButton);
  });
  const ImportSignalsSelection s = select(QVorna::ECG, {"EKG"}, true);
  EXPECT_EQ(s.startSeconds, 1.5);
  EXPECT_EQ(s.endSeconds, 2.5);
  EXPECT_EQ(s.channels.size(), 1);
}

TEST_F(ImportDialog, ConfigurationOrderedRowsLoadTheRecordingsChannels) {
  prepare(QVorna::BDF, QVorna::ERPERF, {"EXG1", "Cz", "Fz"});
  // Checked before the selection, so that the rows are laid out by the configuration. Its order
  // Fz, Cz, Oz differs from the file's EXG1, Cz, Fz, which makes a row number and a channel number
  // tell different things.
  dialog->displaySensorNamesFromConfiguration->setChecked(true);
  vornaTest::ModalAnswerer answerer(QStringLiteral("QVornaImportSignalsDlg"), [this](QWidget&) {
    // Nothing is assigned in configuration order: the user selects every row.
    EXPECT_FALSE(dialog->okButton->isEnabled());
    click(dialog->selectAllChannelsButton);
    click(dialog->okButton);
  });
  const ImportSignalsSelection s = select(QVorna::ERPERF, {}, true, sensors({"Fz", "Cz", "Oz"}));
  // Fatal, because item() returns null for a row that doesn't exist and the next lines use row 2.
  ASSERT_EQ(model().rowCount(), 3);
  // Oz is in the configuration but not in the recording: its row stays visible with -1 as its
  // rate, and its usage can't be edited.
  EXPECT_EQ(model().item(2, 1)->text(), QStringLiteral("-1"));
  EXPECT_FALSE(model().item(2, 2)->isEditable());
  // Fz and Cz at their places in the file; Oz, not recorded, cannot be loaded.
  ASSERT_EQ(s.channels.size(), 2);
  // Row 0 is Fz, channel 2 of the file, and row 1 is Cz, channel 1. Using the row number as the
  // channel number would load EXG1 in place of Fz.
  EXPECT_EQ(s.channels[0].channel, 2);
  EXPECT_EQ(s.channels[1].channel, 1);
  EXPECT_EQ(s.roles, (QList<int>{0, 1}));
  dialog->displaySensorNamesFromDataFileRadio->setChecked(true);
}

TEST_F(ImportDialog, UnreadableConfigurationIsReportedAndTheCurrentOneKept) {
  const fs::path folder = vornaTest::scratchDir() / "importdialog";
  fs::create_directories(folder);
  const fs::path bad = folder / "bad.qvcfg";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the dialog opens it.
  std::ofstream(bad) << "not a sensor configuration\n";
  prepare(QVorna::BDF, QVorna::ERPERF, {"Fz", "Cz"});
  // Puts a good configuration of two sensors in place, the one that must outlast the failed
  // browse.
  select(QVorna::ERPERF, {}, false, sensors({"Fz", "Cz"}));
  // Set by hand as a marker: a browse that wrote the new path before reading the file would
  // overwrite it.
  dialog->lineEditSensorConfiguration->setText(QStringLiteral("kept.qvcfg"));
  // Answers the message box with Ok and keeps its text. It has to exist before the browse, which
  // would otherwise wait for a user at the box.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QVornaUi::setFileResponder([&](const QString& caption, const QString&, const QString&) {
    EXPECT_EQ(caption, QStringLiteral("Choose a file to import"));
    return QString::fromStdString(bad.string());
  });
  dialog->OnBrowseSensorConfiguration();
  QVornaUi::setFileResponder({});
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("bad.qvcfg")));
  // The sensor count, the table and the file name are checked apart, since a half-done change
  // could leave one of them on the new file and the others on the old.
  EXPECT_EQ(dialog->currentConfig.NSensors, 2);
  EXPECT_EQ(model().item(1, 0)->text(), QStringLiteral("Cz"));
  EXPECT_EQ(dialog->lineEditSensorConfiguration->text(), QStringLiteral("kept.qvcfg"));
}

// The signal list shows every channel's name and rate whole, at the size the dialog opens with.
TEST_F(ImportDialog, ChannelNamesAndRatesShowWhole) {
  // Long labels and a rate of five decimals make both columns need room; short names such as "Fz"
  // would fit in nearly any layout.
  prepare(QVorna::ACQ, QVorna::VIEWRAW,
          {QStringLiteral("EDA filtered, baseline-corrected"), QStringLiteral("EKG - ERS100C"),
           QStringLiteral("RESP - RSP100C")},
          3.90625);
  select(QVorna::VIEWRAW, {});
  dialog->show();
  // Lets the pending layout and resize events run, so that the column widths measured below are
  // the ones on screen.
  QApplication::processEvents();
  const QTableView& view = *dialog->channelView;
  const QFontMetrics metrics(view.font());
  for (int row = 0; row < model().rowCount(); ++row)
    for (int column : {0, 1}) {
      const QModelIndex index = model().index(row, column);
      SCOPED_TRACE(index.data().toString().toStdString());
      // The room the view has for the cell's text is held against the width of that text in the
      // view's own font, for the name column and the rate column.
      EXPECT_GE(textRoom(view, index).width(), metrics.horizontalAdvance(index.data().toString()));
    }
  dialog->hide();
}

} // namespace

namespace {

TEST_F(ImportDialog, RecordingLabelsOtherThanTheConfigurationsAreKeptAndTheLogNamesTheMissing) {
  // The log is part of the main window, so the dialog is linked to one. It is emptied first, so
  // that what is read at the end comes from this selection.
  auto window = vornaTest::mainWindow();
  dialog->links.mainWindow = window.get();
  window->QVLog->clear();
  // The recording names two EXG inputs its own way and has no sixth input.
  prepare(QVorna::BDF, QVorna::ERPERF, {"Fz", "EXG1", "REOG", "LEOG", "EXG4"});
  // Sensors and channels are paired by place: EXG2 at place 2 meets REOG, EXG3 at place 3 meets
  // LEOG, and EXG5 at place 5 meets nothing, as the file has five channels. HEOG_L_Index 3 marks
  // the sensor called EXG3 here.
  vornaData::vornaSensorConfig config = sensors({"Fz", "EXG1", "EXG2", "EXG3", "EXG4", "EXG5"});
  config.HEOG_L_Index = 3;
  const ImportSignalsSelection s = select(QVorna::ERPERF, {}, false, config);
  // The lacking sensors include those whose place another channel takes: three are lacking, two of
  // them are adopted, and EXG5 alone has no channel.
  EXPECT_EQ(dialog->lackingSensors, (QStringList{"EXG2", "EXG3", "EXG5"}));
  EXPECT_EQ(dialog->adoptedLabels, (QStringList{"EXG2 -> REOG", "EXG3 -> LEOG"}));
  // The recording's own labels stand in the configuration the analysis keeps: its channels (EOG
  // ones too) are not dropped, and the marking stays with its input.
  const QStringList names = s.sensorConfig.SensorNames.toQStringList();
  EXPECT_EQ(names, (QStringList{"Fz", "EXG1", "REOG", "LEOG", "EXG4", "EXG5"}));
  // The mark is an index and not a name. It stays 3 while the name at that place changes from EXG3
  // to LEOG, so names may be replaced in place but not moved.
  EXPECT_EQ(names.value(s.sensorConfig.HEOG_L_Index), QStringLiteral("LEOG"));
  const QString log = window->QVLog->logEdit->toPlainText();
  EXPECT_TRUE(log.contains("the recording lacks the configured sensors: EXG2, EXG3, EXG5"))
      << log.toStdString();
  EXPECT_TRUE(
      log.contains("its own channels at their places take them: EXG2 -> REOG, EXG3 -> LEOG"))
      << log.toStdString();
  // The window is a local of this test and is destroyed before the fixture's dialog, so the link
  // is cut to keep the dialog from holding a pointer to a dead window.
  dialog->links.mainWindow = nullptr;
}

} // namespace

namespace {

// The section and segment rows at the size the dialog opens with: every radio text whole, no
// two controls of a row over each other.
TEST_F(ImportDialog, SectionRowsShowWholeAtTheOpeningSize) {
  // Bounds in the thousands give texts such as "1000.50", wider than those of a short recording,
  // so the boxes are tried with more than their shortest contents.
  auto& segments = timing.conditions["default"];
  segments.resize(1);
  segments[0].setStart(1000.5);
  segments[0].setEnd(1002.25);
  prepare(QVorna::EGI, QVorna::ECG, {"EKG"});
  select(QVorna::ECG, {"EKG"});
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  EXPECT_EQ(dialog->size(), QSize(520, 648));
  EXPECT_TRUE(dialog->grab().save(
      vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/importsignals-sections.png")));
  // The two header labels are rich text: the helper would measure their markup.
  QStringList clipped = vornaTest::clippedTexts(dialog.get());
  for (QLabel* rich : {dialog->dataFormatLabel, dialog->analysisTypeLabel}) {
    // Takes out the entries that begin with the label's object name; in exchange the label is
    // measured by its own size hint on the next line.
    clipped.removeIf([rich](const QString& line) { return line.startsWith(rich->objectName()); });
    EXPECT_GE(rich->width(), rich->sizeHint().width()) << rich->objectName().toStdString();
  }
  EXPECT_TRUE(clipped.isEmpty()) << clipped.join('\n').toStdString();
  const QList<QWidget*> rows = {dialog->loadEntireFileRadio,
                                dialog->loadSectionFromSecondtoSecondRadio,
                                dialog->loadFromSecEdit,
                                dialog->label_7,
                                dialog->loadToSecEdit,
                                dialog->loadPredefinedSegmentRadio,
                                dialog->predefinedSegmentsCombo,
                                dialog->label_9,
                                dialog->loadFromSecEditPredefined,
                                dialog->label_8,
                                dialog->loadToSecEditPredefined,
                                dialog->label_10};
  for (QWidget* a : rows) {
    // Positions are mapped to the dialog because widgets may have different parents, and
    // rectangles relative to different parents can't be compared.
    const QRect ra(a->mapTo(dialog.get(), QPoint()), a->size());
    EXPECT_TRUE(dialog->rect().contains(ra)) << a->objectName().toStdString();
    // The full list is run against itself, so a pair is looked at in both orders. A control does
    // intersect itself, which is why equal pointers are left out.
    for (QWidget* b : rows) {
      const QRect rb(b->mapTo(dialog.get(), QPoint()), b->size());
      if (a != b) {
        EXPECT_FALSE(ra.intersects(rb))
            << a->objectName().toStdString() << " over " << b->objectName().toStdString();
      }
    }
  }
  // The radio's text needs its whole width: the segment radio's is the longest of the rows.
  const QRadioButton* radio = dialog->loadPredefinedSegmentRadio;
  EXPECT_GE(radio->width(), radio->sizeHint().width());
  dialog->hide();
}

// A file without segments shows none of the last file's: no number, no bounds.
TEST_F(ImportDialog, AFileWithoutSegmentsShowsNoneOfTheLastFiles) {
  auto& segments = timing.conditions["default"];
  segments.resize(1);
  // 0.29 is stored slightly below its decimal value, so cutting after two decimals instead of
  // rounding would show "0.28".
  segments[0].setStart(0.29);
  segments[0].setEnd(0.3);
  prepare(QVorna::EGI, QVorna::ECG, {"EKG"});
  select(QVorna::ECG, {"EKG"});
  // Fatal, because empty boxes at the end prove something only if they were filled before.
  ASSERT_EQ(dialog->loadFromSecEditPredefined->text(), QStringLiteral("0.29"));
  // Replaces the whole timing set, so `segments` must not be used after this. The dialog learns of
  // it in the prepare that follows.
  timing = {};
  prepare(QVorna::EGI, QVorna::ECG, {"EKG"});
  select(QVorna::ECG, {"EKG"});
  EXPECT_EQ(dialog->predefinedSegmentsCombo->count(), 0);
  EXPECT_EQ(dialog->loadFromSecEditPredefined->text(), QString());
  EXPECT_EQ(dialog->loadToSecEditPredefined->text(), QString());
}

// The header names the format the file is, where one data format opens EDF and BDF alike.
TEST_F(ImportDialog, DataFormatNamesTheFilesOwnFormat) {
  const fs::path folder = vornaTest::scratchDir() / "importformat";
  fs::create_directories(folder);
  // Writes a file with one channel and returns its path. It is called inside the table of cases
  // below, so the files are on disk before the loop starts.
  const auto write = [&](const std::string& name, bool bdf) {
    edfFixture::File f;
    f.bdf = bdf;
    f.signals.push_back(
        {"Fz", 1, "-100", "100", bdf ? "-8388608" : "-32768", bdf ? "8388607" : "32767", {0, 1}});
    vornaTest::writeBytes(folder / name, edfFixture::image(f));
    return QString::fromStdString((folder / name).string());
  };
  // The missing file has no header to read, so the name falls back on the data format: "BDF", in
  // spite of its .edf suffix. The last case holds EDF contents but is opened as EGI and shows
  // "EGI": the header counts just where the format BDF stands for both kinds.
  const struct {
    QString path;
    int format;
    const char* shown;
  } cases[] = {
      {write("a.edf", false), QVorna::BDF, "EDF"},
      {write("b.bdf", true), QVorna::BDF, "BDF"},
      // The suffix does not decide: the header does.
      {write("c.bdf", false), QVorna::BDF, "EDF"},
      {QString::fromStdString((folder / "missing.edf").string()), QVorna::BDF, "BDF"},
      {write("d.raw", false), QVorna::EGI, "EGI"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    prepare(c.format, QVorna::VIEWRAW, {"Fz"});
    // Repeated after prepare to replace its fixed path with the file of this case.
    dialog->setFileContext(c.path, QVorna::VIEWRAW, c.format, QString());
    select(QVorna::VIEWRAW, {});
    EXPECT_EQ(dialog->dataFormatLabel->text(),
              QStringLiteral("<b>Dataformat:</b>&nbsp;    ") + QLatin1String(c.shown));
  }
}

} // namespace

namespace {

// A recording no configuration fits: after the refusal the dialog opens on an empty table, and
// the configuration chosen with "browse" is the way on, in either order of the rows: its
// sensors counted in the label, Ok once the channels are taken, and the answer loading them with
// that configuration.
TEST_F(ImportDialog, AConfigurationChosenAfterNoneFitsLeadsOn) {
  const fs::path config = vornaTest::scratchDir() / "importdialog" / "chosen.qvcfg";
  // The folder is made here as well as in the test of the unreadable configuration, so that either
  // test can run alone.
  fs::create_directories(config.parent_path());
  std::ofstream(config) << "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n"
                           "EEG\tFz\tYes\t1\t0\t10\t45\t1\nEEG\tCz\tYes\t1\t0\t20\t45\t1\n"
                           "EEG\tPz\tYes\t1\t0\t30\t45\t1\n";
  const QString path = QString::fromStdString(config.string());
  const struct {
    bool configurationOrder;
    const char* what;
  } cases[] = {{false, "rows in the file's order"}, {true, "rows in the configuration's order"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prepare(QVorna::BDF, QVorna::ERPERF, {"Fz", "Cz", "Pz", "Status"});
    // Set in both passes, since the two cases share one dialog.
    dialog->displaySensorNamesFromConfiguration->setChecked(c.configurationOrder);
    // Made anew in each pass, so that its list holds the boxes of that pass alone and one refusal
    // per pass can be asserted.
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    QVornaUi::setFileResponder(
        [&](const QString&, const QString&, const QString&) { return path; });
    // Starts as true, the value that fails: if the script never ran, the check for a disabled Ok
    // would not pass by accident.
    bool okBefore = true;
    vornaTest::ModalAnswerer answerer(QStringLiteral("QVornaImportSignalsDlg"), [&](QWidget&) {
      okBefore = dialog->okButton->isEnabled();
      // The click runs the whole browse, with the responder giving the path, before it returns.
      // The lines after it already see the rows and roles of the chosen configuration.
      click(dialog->pushButtonSensorConfiguration);
      // Nothing is assigned in the configuration's order: the user takes every row.
      if (c.configurationOrder)
        click(dialog->selectAllChannelsButton);
      // If Ok is still off, the script cancels. That ends the waiting call, and the test fails on
      // `canceled` instead of hanging.
      if (dialog->okButton->isEnabled())
        click(dialog->okButton);
      else
        click(dialog->cancelButton);
    });
    // No configuration is passed, so the default empty one goes in; that is what brings up the
    // refusal before the dialog opens.
    const ImportSignalsSelection s = select(QVorna::ERPERF, {}, true);
    // Taken out before the fatal check below: an early return there would leave a responder that
    // refers to a `path` no longer alive.
    QVornaUi::setFileResponder({});
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("No appropriate sensor configuration")));
    // The refusal names the way on.
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("\"browse\"")))
        << boxes.texts[0].toStdString();
    EXPECT_FALSE(okBefore);
    EXPECT_EQ(dialog->selectSignalsLabel->text(),
              QStringLiteral("Select signals and signal usage: (3 signals to analyze)"));
    EXPECT_EQ(dialog->lineEditSensorConfiguration->text(), path);
    EXPECT_FALSE(canceled);
    EXPECT_EQ(s.sensorConfig.NSensors, 3);
    QList<int> loaded;
    for (const ImportSignalsChannel& channel : s.channels)
      loaded << channel.channel;
    // Fz, Cz and Pz at their places in the file. "Status" at place 3 is not in the configuration,
    // so it isn't loaded even when the user selects every row.
    EXPECT_EQ(loaded, (QList<int>{0, 1, 2}));
  }
  dialog->displaySensorNamesFromDataFileRadio->setChecked(true);
}

} // namespace
