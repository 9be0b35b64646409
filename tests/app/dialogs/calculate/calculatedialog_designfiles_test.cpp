// The calculate dialog's design files: save as from the controls (the committed file and what
// configparser read from it), opening back into the controls, defaults of missing keys, a missing
// file, a write that fails, the study definition's other groups, the recent-design list and its
// menu, recent calculations and the four file choosers.
#include "designfilekeys.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "shell/channelconfiglookup.h"
#include "study/qvornadef.h"
#include "vornamainwindowtest.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStatusBar>

#include <cstdlib>
#include <memory>
#include <string>

// Named, so that a unity build does not merge these helpers with another file's.
namespace calculateDialogDesignFilesTest {
namespace {

using QVornaDialogs::QVornaCalculateDialog;
using QVornaMainWindow::QVornaMain;

const QString kFilter = QStringLiteral("qvorna factorial design (*.vfd)\nall files (*.*)");

QString fixture(const char* name) {
  return vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/") + QLatin1String(name);
}

// Answers the save-file and the open-file (and folder) choosers while it lives, recording each
// question as "caption|folder|filter".
class ChooserAnswers {
public:
  ChooserAnswers() {
    previousSave = QVornaUi::setSaveFileResponder(
        [this](const QString& caption, const QString& folder, const QString& filter, QString*) {
          asked << caption + QLatin1Char('|') + folder + QLatin1Char('|') + filter;
          return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    previousOpen = QVornaUi::setFileResponder(
        [this](const QString& caption, const QString& folder, const QString& filter) {
          asked << caption + QLatin1Char('|') + folder + QLatin1Char('|') + filter;
          return answers.isEmpty() ? QString() : answers.takeFirst();
        });
  }
  ~ChooserAnswers() {
    QVornaUi::setSaveFileResponder(previousSave);
    QVornaUi::setFileResponder(previousOpen);
  }
  ChooserAnswers(const ChooserAnswers&) = delete;
  ChooserAnswers& operator=(const ChooserAnswers&) = delete;
  QStringList answers;
  QStringList asked;

private:
  QVornaUi::SaveFileResponder previousSave;
  QVornaUi::FileResponder previousOpen;
};

class CalculateDialogDesignFiles : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    dialog = window->calculateDialog;
    ASSERT_TRUE(dialog);
    folder = QString::fromStdString(
        vornaTest::scratchFile("calculatedialog_designfiles", "study").string());
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    window->studyFolder = folder;
  }
  void TearDown() override {
    dialog->hide();
    window.reset();
  }
  QString path(const char* name) const { return QDir(folder).filePath(QLatin1String(name)); }
  // Saves the controls as a new design file named `answer`; false when nothing was asked.
  bool saveAs(const QString& answer) {
    ChooserAnswers chooser;
    chooser.answers << answer;
    dialog->OnSaveFactorialDesignAs();
    return chooser.asked.size() == 1;
  }
  void open(const QString& file) {
    ChooserAnswers chooser;
    chooser.answers << file;
    dialog->OnOpenFactorialDesign();
  }
  QStringList recentTexts() const {
    QStringList texts;
    for (QAction* a : dialog->recentFactorialDesignActions)
      texts << a->text();
    return texts;
  }

  std::unique_ptr<QVornaMain> window;
  QVornaCalculateDialog* dialog = nullptr;
  QString folder;
};

// Every design control away from its default; the committed calculatedialog_design.vfd was
// saved from these controls.
void fillRichControls(QVornaCalculateDialog& d) {
  d.calculationType = 2;
  d.SelectedSensorsAndTimePointsRadio->setChecked(true);
  d.NSubjectsSpin->setValue(12);
  d.SensorGroupsNCellsSpin->setValue(3);
  d.SensorGroupsLabelsEdit->setText(QStringLiteral("frontal  central\tparietal"));
  d.IntevalsNCellsSpin->setValue(2);
  d.IntevalsLabelsEdit->setText(QStringLiteral("early late"));
  d.FirstCustomWithinCheck->setChecked(true);
  d.FirstCustomWithinNameEdit->setText(QStringLiteral("Condition, cued"));
  d.FirstCustomWithinNCellsSpin->setValue(2);
  d.FirstCustomWithinLabelsEdit->setText(QStringLiteral("cue nocue"));
  d.SecondCustomWithinCheck->setChecked(true);
  d.SecondCustomWithinNameEdit->setText(QString::fromUtf8("Belastung ü"));
  d.SecondCustomWithinNCellsSpin->setValue(3);
  d.SecondCustomWithinLabelsEdit->setText(QStringLiteral("low mid high"));
  d.FourthCustomWithinNameEdit->setText(QStringLiteral("Unused"));
  d.FourthCustomWithinNCellsSpin->setValue(1);
  d.FourthCustomWithinLabelsEdit->setText(QStringLiteral("z"));
  d.FirstBetweenCheck->setChecked(true);
  d.FirstBetweenNameEdit->setText(QStringLiteral("Age"));
  d.FirstBetweenNGroupsSpin->setValue(2);
  d.FirstBetweenGroupNamesEdit->setText(QStringLiteral("young old"));
  d.FirstBetweenGroupVecEdit->setText(QStringLiteral("1 1 1 1 1 1 2 2 2 2 2 2"));
  d.SecondBetweenCheck->setChecked(true);
  d.SecondBetweenNameEdit->setText(QStringLiteral("Sex"));
  d.SecondBetweenNGroupsSpin->setValue(2);
  d.SecondBetweenGroupNamesEdit->setText(QStringLiteral("f m"));
  d.SecondBetweenGroupVecEdit->setText(QStringLiteral("0x1 2 01 2 1 2 1 2 1 2 1 2"));
  d.rserveBackendRadio->setChecked(true);
  d.rPackageBaseRadio->setChecked(true);
  d.calcPermutationTestCheck->setChecked(true);
  d.NPermSpin->setValue(2000);
  d.PermStartIndexSpin->setValue(5);
  d.permuteOnlyConditionsCheck->setChecked(true);
  // No control holds the data file: a path the writer cleans.
  d.factorialDesign.DataFile = QStringLiteral("/a/./b/../c//d.txt");
}

// The design controls as "name=value" lines, for comparing two dialogs.
QStringList controlTexts(const QVornaCalculateDialog& d) {
  QStringList lines;
  for (const QObject* child : d.findChildren<QObject*>()) {
    const QString name = child->objectName();
    if (!name.contains(QLatin1String("CustomWithin")) && !name.contains(QLatin1String("Between")) &&
        !name.startsWith(QLatin1String("SensorGroups")) &&
        !name.startsWith(QLatin1String("Intevals")) && !name.startsWith(QLatin1String("NSubjects")))
      continue;
    if (const auto* edit = qobject_cast<const QLineEdit*>(child))
      lines << name + QLatin1Char('=') + edit->text();
    else if (const auto* spin = qobject_cast<const QSpinBox*>(child))
      lines << name + QLatin1Char('=') + QString::number(spin->value());
    else if (const auto* check = qobject_cast<const QCheckBox*>(child))
      lines << name + QLatin1Char('=') + (check->isChecked() ? "1" : "0");
  }
  const QAbstractButton* radios[] = {d.AllSensorsAndTimePointRadio,
                                     d.SelectedSensorsAndTimePointsRadio,
                                     d.rserveBackendRadio,
                                     d.vornaBackendRadio,
                                     d.rPackageBaseRadio,
                                     d.rPackageEzRadio,
                                     d.permuteSubjectsAndConditionsCheck,
                                     d.permuteOnlyConditionsCheck};
  for (const QAbstractButton* b : radios)
    lines << b->objectName() + QLatin1Char('=') + (b->isChecked() ? "1" : "0");
  lines << QStringLiteral("NPermSpin=") + QString::number(d.NPermSpin->value());
  lines << QStringLiteral("PermStartIndexSpin=") + QString::number(d.PermStartIndexSpin->value());
  lines.sort();
  return lines;
}

// The committed file was saved by this test's dialog; read_factorialdesign.py (configparser)
// read it into the committed JSON. VORNA_DIALOG_DESIGN_COPY=path keeps this run's file.
TEST_F(CalculateDialogDesignFiles, SaveAsWritesTheControlsAsConfigparserReadsThemAndOpensBack) {
  fillRichControls(*dialog);
  const QStringList written = controlTexts(*dialog);
  ChooserAnswers chooser;
  chooser.answers << path("anova");
  dialog->OnSaveFactorialDesignAs();
  const QString saved = path("anova.vfd");
  ASSERT_EQ(chooser.asked, QStringList{QStringLiteral("Name design file:|") +
                                       path("AnovaDesign.vfd") + QLatin1Char('|') + kFilter});
  ASSERT_TRUE(QFile::exists(saved));
  if (const char* keep = std::getenv("VORNA_DIALOG_DESIGN_COPY"))
    QFile::copy(saved, QString::fromLocal8Bit(keep));
  EXPECT_EQ(dialog->currentDesignFile, saved);
  EXPECT_EQ(dialog->CurrentFileEdit->text(), QStringLiteral("anova.vfd"));
  // The record's own file is the full path, as the writer and the statistics runs take it.
  EXPECT_EQ(dialog->factorialDesign.DesignFile, saved);
  EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Design file saved"));
  EXPECT_EQ(defPathSetting(1, QString()), folder + QLatin1Char('/'));

  // The file as it stands, and as another INI reader sees it.
  QMap<QString, QString> raw = vornaTest::rawGroup(saved, QStringLiteral("FactorialDesign"));
  QMap<QString, QString> committed =
      vornaTest::rawGroup(fixture("calculatedialog_design.vfd"), QStringLiteral("FactorialDesign"));
  EXPECT_EQ(raw.take(QStringLiteral("DesignFile")), saved);
  committed.remove(QStringLiteral("DesignFile"));
  EXPECT_EQ(raw, committed);
  EXPECT_EQ(raw.value(QStringLiteral("DataFile")), QStringLiteral("/a/c/d.txt"));
  const QJsonObject seen = vornaTest::jsonFile(fixture("calculatedialog_design_configparser.json"));
  ASSERT_EQ(seen.size(), 55);
  FactorialDesign read;
  ASSERT_TRUE(read.readDesignFile(saved));
  EXPECT_EQ(vornaTest::describe(read, false),
            vornaTest::describe(vornaTest::designFromJson(seen), false));
  EXPECT_EQ(read.SecondBetweenGroupVector.value(0), QStringLiteral("1"));
  EXPECT_EQ(read.SensorGroupLabels, QStringList({"frontal", "central", "parietal"}));
  EXPECT_TRUE(read.CalculatePermutationsStatus);

  // Opened in a fresh program, the file gives the same controls and the same record; opening
  // adds nothing to the recent list.
  window.reset();
  window = vornaTest::mainWindow();
  dialog = window->calculateDialog;
  window->studyFolder = folder;
  ChooserAnswers openChooser;
  openChooser.answers << saved;
  dialog->OnOpenFactorialDesign();
  EXPECT_EQ(openChooser.asked, QStringList{QStringLiteral("Select design file:|") + folder +
                                           QLatin1Char('|') + kFilter});
  // Labels come back joined by one blank, group vectors in decimal.
  QStringList shown = written;
  shown.replaceInStrings(QStringLiteral("frontal  central\tparietal"),
                         QStringLiteral("frontal central parietal"));
  shown.replaceInStrings(QStringLiteral("=0x1 2 01 2"), QStringLiteral("=1 2 1 2"));
  EXPECT_NE(shown, written);
  EXPECT_EQ(controlTexts(*dialog), shown);
  EXPECT_EQ(dialog->currentDesignFile, saved);
  EXPECT_EQ(dialog->CurrentFileEdit->text(), QStringLiteral("anova.vfd"));
  EXPECT_EQ(vornaTest::describe(dialog->factorialDesign), vornaTest::describe([&] {
              FactorialDesign expected = read;
              expected.DesignFile = saved;
              return expected;
            }()));
  EXPECT_EQ(dialog->factorialDesign.SecondBetweenGroupIndices.value(2), 1);
  EXPECT_EQ(dialog->recentFactorialDesigns, QStringList(5, QString()));
}

TEST_F(CalculateDialogDesignFiles, MissingKeysOpenAsTheirDefaults) {
  const QString file = path("partial.vfd");
  vornaTest::writeBytes(file.toStdString(), "[FactorialDesign]\nNSubjects=9\nNANOVAIntervals=4\n");
  dialog->rPackageEzRadio->setChecked(true);
  dialog->rserveBackendRadio->setChecked(true);
  dialog->IntevalsNCellsSpin->setValue(3);
  open(file);
  const FactorialDesign& d = dialog->factorialDesign;
  for (const QString* text :
       {&d.DataFile, &d.ResultFile, &d.SvgFile, &d.StatisticsBackend, &d.RPackage})
    EXPECT_EQ(*text, QStringLiteral("0"));
  EXPECT_EQ(d.NSubjects, 9);
  EXPECT_EQ(d.NIntervals, 0);
  EXPECT_FALSE(d.IntervalsStatus);
  EXPECT_EQ(dialog->NSubjectsSpin->value(), 9);
  EXPECT_EQ(dialog->IntevalsNCellsSpin->value(), dialog->IntevalsNCellsSpin->minimum());
  // The backend "0" is no R backend; the package "0" leaves the package radios.
  EXPECT_TRUE(dialog->vornaBackendRadio->isChecked());
  EXPECT_TRUE(dialog->rPackageEzRadio->isChecked());
}

TEST_F(CalculateDialogDesignFiles, AMissingFileIsReportedAndTheDesignStays) {
  fillRichControls(*dialog);
  ASSERT_TRUE(dialog->collectFactorialDesign(false));
  const std::string record = vornaTest::describe(dialog->factorialDesign, false);
  const QString gone = path("deleted.vfd");
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  open(gone);
  EXPECT_EQ(boxes.texts,
            QStringList{QStringLiteral("Design file does not exist at the given path:") + gone});
  // The controls show the record again.
  EXPECT_EQ(dialog->NSubjectsSpin->value(), 12);
  EXPECT_EQ(dialog->SensorGroupsLabelsEdit->text(), QStringLiteral("frontal central parietal"));
  EXPECT_EQ(dialog->SecondBetweenGroupVecEdit->text(), QStringLiteral("1 2 1 2 1 2 1 2 1 2 1 2"));
  EXPECT_TRUE(dialog->SecondCustomWithinCheck->isChecked());
  EXPECT_EQ(vornaTest::describe(dialog->factorialDesign, false), record);
  EXPECT_EQ(dialog->currentDesignFile, gone);
}

TEST_F(CalculateDialogDesignFiles, StoringIntoTheStudyDefinitionKeepsItsOtherGroups) {
  const QString definition = path("qvornadef.ini");
  vornaTest::writeBytes(definition.toStdString(),
                        "[CALCULATE]\nCALCULATE_NormalizeStatus=true\n[FactorialDesign]\n"
                        "NANOVAIntervals=4\nNSubjects=3\n");
  dialog->NSubjectsSpin->setValue(7);
  ASSERT_TRUE(dialog->collectFactorialDesign(false));
  dialog->storeFactorialDesign(definition);
  EXPECT_EQ(dialog->factorialDesign.DesignFile, definition);
  QSettings settings(definition, QSettings::IniFormat);
  EXPECT_EQ(settings.value(QStringLiteral("CALCULATE/CALCULATE_NormalizeStatus")).toString(),
            QStringLiteral("true"));
  EXPECT_EQ(settings.value(QStringLiteral("FactorialDesign/NANOVAIntervals")).toInt(), 4);
  EXPECT_EQ(settings.value(QStringLiteral("FactorialDesign/NSubjects")).toInt(), 7);
  EXPECT_EQ(settings.value(QStringLiteral("FactorialDesign/DesignFile")).toString(), definition);
}

// The study file holds the design in one group, which the study definition and the dialog both
// read: a new study, a file that kept the study definition's copy in a group of its own (files
// written before, read as they are) and one holding both groups (the live one counts) each open
// with their design, and after the opening and a store of the design one group is left.
TEST_F(CalculateDialogDesignFiles, TheStudyFileHoldsTheDesignInOneGroup) {
  enum class Layout { New, FormerGroupOnly, BothGroups };
  const struct {
    const char* name;
    Layout layout;
    int subjects;      // the design's subject count the opening shows
    const char* first; // its first custom within factor
  } cases[] = {{"new study", Layout::New, 0, ""},
               {"former group only", Layout::FormerGroupOnly, 5, "cond"},
               {"both groups", Layout::BothGroups, 8, "task"}};
  const QString former = QStringLiteral("FACTORIALDESIGN");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = path("qvornadef.ini");
    QFile::remove(file);
    {
      QVornaData::QVornaDef fresh;
      bool failed = true;
      fresh.resetToDefaults(&failed, file, false);
      ASSERT_FALSE(failed);
    }
    {
      // The layouts as earlier versions wrote them: the study definition's copy of the design
      // under prefixed keys in a group of its own, with or without the dialog's group beside it.
      QSettings s(file, QSettings::IniFormat);
      const QString prefix = former + QLatin1Char('/') + former + QLatin1Char('_');
      if (c.layout != Layout::New) {
        s.beginGroup(QStringLiteral("FactorialDesign"));
        const QStringList keys = s.childKeys();
        QVariantMap values;
        for (const QString& k : keys)
          values[k] = s.value(k);
        s.endGroup();
        s.remove(QStringLiteral("FactorialDesign"));
        for (auto v = values.cbegin(); v != values.cend(); ++v)
          s.setValue(prefix + v.key(), v.value());
        s.setValue(prefix + QStringLiteral("NSubjects"), 5);
        s.setValue(prefix + QStringLiteral("FirstCustomWithinStatus"), true);
        s.setValue(prefix + QStringLiteral("FirstCustomWithinName"), QStringLiteral("cond"));
      }
      if (c.layout == Layout::BothGroups) {
        s.setValue(QStringLiteral("FactorialDesign/NSubjects"), 8);
        s.setValue(QStringLiteral("FactorialDesign/FirstCustomWithinStatus"), true);
        s.setValue(QStringLiteral("FactorialDesign/FirstCustomWithinName"), QStringLiteral("task"));
      }
      s.sync();
    }
    // The study's opening checks the file strictly.
    QVornaData::QVornaDef def;
    bool incomplete = true;
    int count = 0;
    QString key, group;
    def.checkAndRepair(&incomplete, &count, &key, &group, file, true);
    ASSERT_FALSE(incomplete) << group.toStdString() << ' ' << key.toStdString();
    EXPECT_EQ(def.FACTORIALDESIGN_NSubjects, c.subjects);

    dialog->loadFactorialDesign(file);
    EXPECT_EQ(dialog->NSubjectsSpin->value(), c.subjects);
    EXPECT_EQ(dialog->FirstCustomWithinNameEdit->text(), QLatin1String(c.first));
    // No text the study definition holds for "no value" shows as a name.
    EXPECT_EQ(dialog->SensorGroupsLabelsEdit->text().contains(QLatin1String("INVALID")), false);
    EXPECT_TRUE(dialog->SecondCustomWithinNameEdit->text().isEmpty());

    // A store of the design: the dialog's group, then the study definition's save.
    dialog->NSubjectsSpin->setValue(c.subjects + 2);
    ASSERT_TRUE(dialog->collectFactorialDesign(false));
    dialog->storeFactorialDesign(file);
    bool failed = true;
    def.saveAll(&failed, file);
    EXPECT_FALSE(failed);

    QSettings s(file, QSettings::IniFormat);
    EXPECT_FALSE(s.childGroups().contains(former)) << s.childGroups().join(' ').toStdString();
    EXPECT_EQ(s.value(QStringLiteral("FactorialDesign/NSubjects")).toInt(), c.subjects + 2);
    // What the study definition reads is the design the dialog stored.
    QVornaData::QVornaDef reread;
    reread.loadFields(&failed, file, true);
    EXPECT_FALSE(failed);
    EXPECT_EQ(reread.FACTORIALDESIGN_NSubjects, c.subjects + 2);
    EXPECT_EQ(reread.FACTORIALDESIGN_FirstCustomWithinName, QLatin1String(c.first));
  }
}

TEST_F(CalculateDialogDesignFiles, AFailedWriteShowsTheBoxAndIsNotCalledSaved) {
  const std::string blocker = path("plainfile").toStdString();
  vornaTest::writeBytes(blocker, "not a folder");
  // Inside a plain file no folder can be made.
  const QString unwritable = QString::fromStdString(blocker) + QStringLiteral("/design.vfd");
  const QString box = QStringLiteral("Design file could not be written at the given path:");
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    vornaTest::CriticalLog log;
    ASSERT_TRUE(saveAs(unwritable));
    EXPECT_EQ(boxes.texts, QStringList{box + unwritable});
    EXPECT_EQ(vornaTest::CriticalLog::lines().size(), 1);
  }
  EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
  EXPECT_TRUE(dialog->currentDesignFile.isEmpty());
  EXPECT_EQ(dialog->recentFactorialDesigns, QStringList(5, QString()));

  // Save to a current file that has become unwritable.
  dialog->currentDesignFile = unwritable;
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  dialog->OnSaveFactorialDesign();
  EXPECT_EQ(boxes.texts, QStringList{box + unwritable});
  EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
  EXPECT_EQ(dialog->recentFactorialDesigns, QStringList(5, QString()));
}

TEST_F(CalculateDialogDesignFiles, SavedDesignsFillTheRecentListNewestFirst) {
  EXPECT_EQ(recentTexts(), QStringList(5, QString()));
  // A free entry opens nothing.
  dialog->recentFactorialDesignActions[0]->trigger();
  EXPECT_TRUE(dialog->currentDesignFile.isEmpty());

  // Save with no current file asks as save as; names get their suffix.
  {
    ChooserAnswers chooser;
    chooser.answers << path("A");
    dialog->OnSaveFactorialDesign();
    EXPECT_EQ(chooser.asked.size(), 1);
  }
  ASSERT_TRUE(saveAs(path("B.vfd")));
  ASSERT_TRUE(saveAs(path("C.VFD")));
  const QStringList cba = {path("C.VFD.vfd"), path("B.vfd"), path("A.vfd"), QString(), QString()};
  EXPECT_EQ(dialog->recentFactorialDesigns, cba);
  EXPECT_EQ(recentTexts(), QStringList({"C.VFD.vfd", "B.vfd", "A.vfd", "", ""}));
  // Saving a listed design again moves nothing; a cancelled chooser changes nothing.
  dialog->currentDesignFile = path("A.vfd");
  dialog->OnSaveFactorialDesign();
  EXPECT_EQ(dialog->recentFactorialDesigns, cba);
  EXPECT_TRUE(saveAs(QString()));
  EXPECT_EQ(dialog->currentDesignFile, path("A.vfd"));
  EXPECT_EQ(dialog->recentFactorialDesigns, cba);
  // Letter case makes another entry; the sixth new design pushes out the oldest.
  ASSERT_TRUE(saveAs(path("a.vfd")));
  ASSERT_TRUE(saveAs(path("E.vfd")));
  ASSERT_TRUE(saveAs(path("F.vfd")));
  EXPECT_EQ(
      dialog->recentFactorialDesigns,
      QStringList({path("F.vfd"), path("E.vfd"), path("a.vfd"), path("C.VFD.vfd"), path("B.vfd")}));
  EXPECT_EQ(recentTexts(), QStringList({"F.vfd", "E.vfd", "a.vfd", "C.VFD.vfd", "B.vfd"}));

  // A workspace's longer list keeps its length; the menu shows its first five.
  const QStringList seven = {"/w/1.vfd", "/w/2.vfd", "/w/3.vfd", "/w/4.vfd",
                             "/w/5.vfd", "/w/6.vfd", "/w/7.vfd"};
  dialog->recentFactorialDesigns = seven;
  ASSERT_TRUE(saveAs(path("G.vfd")));
  EXPECT_EQ(dialog->recentFactorialDesigns.size(), 7);
  EXPECT_EQ(dialog->recentFactorialDesigns.first(), path("G.vfd"));
  EXPECT_EQ(dialog->recentFactorialDesigns.last(), QStringLiteral("/w/6.vfd"));
  EXPECT_EQ(recentTexts(), QStringList({"G.vfd", "1.vfd", "2.vfd", "3.vfd", "4.vfd"}));
}

TEST_F(CalculateDialogDesignFiles, RecentEntriesOpenTheirDesignOrShowTheirCalculation) {
  dialog->NSubjectsSpin->setValue(17);
  ASSERT_TRUE(saveAs(path("recent")));
  dialog->OnClearFactorialDesign();
  ASSERT_EQ(dialog->NSubjectsSpin->value(), 1);
  defPathSetting(2, QStringLiteral("/elsewhere/"));
  dialog->recentFactorialDesignActions[0]->trigger();
  EXPECT_EQ(dialog->NSubjectsSpin->value(), 17);
  EXPECT_EQ(dialog->currentDesignFile, path("recent.vfd"));
  EXPECT_EQ(dialog->CurrentFileEdit->text(), QStringLiteral("recent.vfd"));
  EXPECT_EQ(defPathSetting(1, QString()), folder + QLatin1Char('/'));

  // Calculation files are names only; a list shorter than five has empty entries.
  dialog->recentCalculations = {QStringLiteral("/calc/one.vcf"), QStringLiteral("/calc/two.vcf")};
  dialog->updateRecentCalculationActions();
  EXPECT_EQ(dialog->recentCalculationActions[1]->text(), QStringLiteral("two.vcf"));
  EXPECT_TRUE(dialog->recentCalculationActions[4]->text().isEmpty());
  dialog->recentCalculationActions[1]->trigger();
  EXPECT_EQ(dialog->CurrentFileEditCalculations->text(), QStringLiteral("two.vcf"));
  EXPECT_EQ(defPathSetting(1, QString()), QStringLiteral("/calc/"));
  dialog->recentCalculationActions[3]->trigger();
  EXPECT_EQ(dialog->CurrentFileEditCalculations->text(), QStringLiteral("two.vcf"));
}

TEST_F(CalculateDialogDesignFiles, ChoosersFillTheirEditsWithAcceptedAnswers) {
  const QString existing = path("results");
  QDir().mkpath(existing);
  const QString missing = path("nowhere");
  struct Case {
    const char* name;
    void (QVornaCalculateDialog::*slot)();
    QLineEdit* edit;
    const char* caption;
    const char* filter;
    QString answer;
    bool accepted;
  };
  const Case cases[] = {
      {"result file", &QVornaCalculateDialog::OnTextFileOutBrowseButton,
       dialog->DATAOUT_SelectedValueExportTextFileEdit,
       "Name result file:", "text file (*.txt)\nall files (*.*)", path("values.txt"), true},
      {"source folder", &QVornaCalculateDialog::OnFilesInFolderBrowse,
       dialog->DATAIN_filesInFolderEdit, "Select source folder:", "", existing, true},
      {"source folder that does not exist", &QVornaCalculateDialog::OnFilesInFolderBrowse,
       dialog->DATAIN_filesInFolderEdit, "Select source folder:", "", missing, false},
      {"result folder", &QVornaCalculateDialog::OnSaveToDifferentFolderBrowse,
       dialog->DATAOUT_SelectedValueExportStoreAtEdit, "Select result folder:", "", existing, true},
      {"result folder that does not exist", &QVornaCalculateDialog::OnSaveToDifferentFolderBrowse,
       dialog->DATAOUT_SelectedValueExportStoreAtEdit, "Select result folder:", "", missing, false},
      {"cluster file that does not exist", &QVornaCalculateDialog::OnSelectClusterFile,
       dialog->clusterFileEdit, "Select F- or t-value file:",
       "F-values (*-F*)\nt-values (*.t*)\nall files (*.*)", path("x-F.txt"), true},
      {"cancelled", &QVornaCalculateDialog::OnSelectClusterFile, dialog->clusterFileEdit,
       "Select F- or t-value file:", "F-values (*-F*)\nt-values (*.t*)\nall files (*.*)", QString(),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.edit->setText(QStringLiteral("/start/here"));
    ChooserAnswers chooser;
    chooser.answers << c.answer;
    (dialog->*c.slot)();
    EXPECT_EQ(chooser.asked,
              QStringList{QLatin1String(c.caption) + QStringLiteral("|/start/here|") +
                          QLatin1String(c.filter)});
    EXPECT_EQ(c.edit->text(), c.accepted ? c.answer : QStringLiteral("/start/here"));
  }
}

} // namespace
} // namespace calculateDialogDesignFilesTest
