// The EEG view's MEG geometry readers and the interactive import, answered by responders: the
// readers' logs, every way the import stops, the radius and centre rules, the filled MEG editor,
// sensor positions and viewer, the way in from the individual sensor format, and a picture of
// the MEG editor after a gradiometer import.
#include "docks/qvornamegsensorconfigeditor.h"
#include "docks/qvornasensorconfigeditor.h"
#include "document/qvornadoc.h"
#include "screenshotlook.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "vornamainwindowtest.h"

#include "data/dataset.h"
#include "data/sensorpositions.h"
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtTest/QTest>

#include <cmath>

namespace {

using QVornaMainWindow::QVornaEEGView;

// Answers the import's questions, boxes, file dialogs and number inputs while it lives, and
// records what was asked.
class Answers {
public:
  // Each setter returns the responder that was there before, which is kept for the destructor. The
  // lambdas write into this object through its pointer, so it has to stay at its address while
  // they are installed.
  Answers() {
    previousNamed = QVornaUi::setNamedButtonResponder(
        [this](QMessageBox::Icon, const QString&, const QString& text, const QStringList& buttons) {
          questions.append(text);
          offered.append(buttons);
          // Answers are used up from the front, in the order the questions come. When the list has
          // run out the reply is an empty string, which is the label of no button, and the
          // question is still recorded.
          return buttonAnswers.isEmpty() ? QString() : buttonAnswers.takeFirst();
        });
    previousBox = QVornaUi::setResponder([this](QMessageBox::Icon, const QString&,
                                                const QString& text, QMessageBox::StandardButtons) {
      // Plain boxes are all answered with OK. Their texts keep the order in which they appeared,
      // so an error box raised during reading comes before the summary.
      boxes.append(text);
      return QMessageBox::Ok;
    });
    previousFile =
        QVornaUi::setFileResponder([this](const QString& caption, const QString&, const QString&) {
          captions.append(caption);
          // One answer serves all file dialogs and is not used up. Left empty, as in these tests,
          // it stands for a cancelled dialog.
          return fileAnswer;
        });
    previousDouble = QVornaUi::setDoubleResponder(
        [this](const QString&, const QString& label, double) -> std::optional<double> {
          labels.append(label);
          // An empty optional is a cancelled number input, and so is a list that has run out.
          return numberAnswers.isEmpty() ? std::nullopt : numberAnswers.takeFirst();
        });
  }
  // Puts back what was installed before. Objects that overlap in time have to end in reverse
  // order, or a responder would be restored that points into a destroyed object. The loops below
  // make a fresh one per case for this and for empty records.
  ~Answers() {
    QVornaUi::setNamedButtonResponder(previousNamed);
    QVornaUi::setResponder(previousBox);
    QVornaUi::setFileResponder(previousFile);
    QVornaUi::setDoubleResponder(previousDouble);
  }
  // A copy would restore the same responders a second time, while the installed lambdas would go
  // on writing to the first object.
  Answers(const Answers&) = delete;
  Answers& operator=(const Answers&) = delete;

  QStringList buttonAnswers;
  QList<std::optional<double>> numberAnswers;
  QString fileAnswer;
  QStringList questions;
  // Runs parallel to questions: the entry at an index holds the button labels offered with the
  // question at that index.
  QList<QStringList> offered;
  QStringList boxes;
  QStringList captions;
  QStringList labels;

private:
  QVornaUi::NamedButtonResponder previousNamed;
  QVornaUi::Responder previousBox;
  QVornaUi::FileResponder previousFile;
  QVornaUi::DoubleResponder previousDouble;
};

// Three magnetometers on the axes, 0.1 m out.
const char* const kMagnetometers = "A1 0.1 0 0 1 0 0\n"
                                   "A2 0 0.1 0 0 1 0\n"
                                   "A3 0 0 0.1 0 0 1\n";

class MegImport : public testing::Test {
protected:
  void SetUp() override {
    // Every test gets a main window of its own. The view belongs to it, and so does the state that
    // an import leaves behind in the view's geometry, editor and viewer.
    window = vornaTest::mainWindow();
    view = window->eegView;
    // The folder is named after the running test, so two tests that write S01.pmg do not see each
    // other's files.
    folder = QString::fromStdString(
        vornaTest::scratchFile(testing::UnitTest::GetInstance()->current_test_info()->name(), "x")
            .parent_path()
            .string());
    // Every test starts from its own folder: files of a previous run would be found.
    QDir(folder).removeRecursively();
    // Made again straight after the removal, because the files are written into it without any
    // further check that it exists.
    QDir().mkpath(folder);
  }
  QString file(const char* name) const { return folder + QLatin1Char('/') + QLatin1String(name); }
  void write(const char* name, const std::string& text) const {
    vornaTest::writeBytes(file(name).toStdString(), text);
  }
  // Runs the import on S01.pmg in the test's folder, with the view's own positions and flags as
  // the outputs. The companion files are looked up beside it under the same base name, so a test
  // picks its case by the files it writes. The result is the number of sensors, or 0 for an import
  // that stopped.
  int runImport() {
    // Both are outputs of the import. Resetting them keeps a value from an earlier run in the same
    // test from passing for a new result.
    radius = 0.0F;
    cancelled = false;
    return view->importMegSensorGeometry(radius, view->sensorPositions, view->megSensorFlags,
                                         cancelled, file("S01.pmg"));
  }
  // The viewer records the operations it was asked for, and an import that went through leaves
  // both of these. The record grows over several imports, so a test that expects no rebuild has to
  // clear it first.
  bool buffersRebuilt() const {
    return window->glViewer->operations.contains(QStringLiteral("createSubjectFiducialBuffers")) &&
           window->glViewer->operations.contains(QStringLiteral("createSurfacePointBuffers"));
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaEEGView* view = nullptr;
  QString folder;
  float radius = 0.0F;
  bool cancelled = false;
};

TEST_F(MegImport, ReadersLogWhatTheyRead) {
  Answers answers;
  write("c.cot", "0.0012 -0.0051 0.0423 hc 0.0915\n");
  QString word;
  float cotRadius = 0.0F;
  // The log starts with some text to show that the reader appends to it. The import relies on this
  // to collect one summary from several readers.
  QString log = QStringLiteral("before");
  QString path = file("c.cot");
  const arma::vec centre = view->readCotFile(view, word, cotRadius, log, path);
  ASSERT_EQ(centre.n_elem, 3u);
  EXPECT_EQ(word, QStringLiteral("hc"));
  // Files hold metres and the log shows millimetres: 0.0012 is printed as 1.2 and the radius
  // 0.0915 as 91.5.
  EXPECT_EQ(log, QStringLiteral("before\nRead center of sphere from file:\n") + file("c.cot") +
                     QStringLiteral("\nUse: 1.2 -5.1 42.3 mm\nas center of spherical head model !"
                                    "\nCenter of sphere given in head coordinates."
                                    "\nHead model radius: 91.5 mm"));

  // The comma layout keeps the word and the radius the caller had.
  write("d.cot", "0.01,0.02,0.03");
  log.clear();
  path = file("d.cot");
  view->readCotFile(view, word, cotRadius, log, path);
  EXPECT_EQ(word, QStringLiteral("hc"));
  EXPECT_TRUE(log.contains(QStringLiteral("\nNo valid info about head or device coordinates."
                                          "\nHead model radius: 91.5 mm")))
      << log.toStdString();

  // A missing file asks; cancelling leaves the log alone.
  log = QStringLiteral("kept");
  // The path is passed by reference, since the reader replaces it with the answer of the file
  // dialog. The cancelled dialog here leaves it empty, which is how the caller learns that there
  // is no file.
  path = file("missing.cot");
  EXPECT_EQ(view->readCotFile(view, word, cotRadius, log, path).n_elem, 0u);
  EXPECT_EQ(log, QStringLiteral("kept"));
  EXPECT_TRUE(path.isEmpty());
  EXPECT_EQ(answers.captions, (QStringList{"Please choose a *.cot file:"}));

  struct RadCase {
    const char* text;
    float radius;
    const char* tail;
  };
  // The first number after the exact text counts, so the 0.05 on the second line is not used. A
  // radius of zero and a heading in other capitals both give 0 and the message that no valid
  // radius was found.
  for (const RadCase& c :
       {RadCase{"head radius = 0.09\n0.05\n", 0.09F, "Head model radius: 90 mm"},
        RadCase{"head radius = 0", 0.0F, "No valid radius given in rad file."},
        RadCase{"Head Radius = 0.09", 0.0F, "No valid radius given in rad file."}}) {
    write("r.rad", c.text);
    log.clear();
    path = file("r.rad");
    EXPECT_EQ(view->readRadFile(view, log, path), c.radius) << c.text;
    EXPECT_EQ(log, QStringLiteral("\nRead radius from rad file:\n") + file("r.rad") +
                       QLatin1String(c.tail));
  }

  // An empty file and one with arbitrary lines give the same empty matrix and the same log, so the
  // reader's result does not depend on the content.
  for (const char* text : {"", "anything\n1 2 3\n"}) {
    write("s.sfh", text);
    log.clear();
    path = file("s.sfh");
    EXPECT_TRUE(view->readSfhFile(view, log, path).is_empty());
    EXPECT_EQ(log, QStringLiteral("\nRead Talairach normalized fiducials and AC-PC from file:\n") +
                       file("s.sfh"));
  }
}

TEST_F(MegImport, SfpLogListsFiducialsAndTenSurfaceNames) {
  Answers answers;
  // These fiducials are in centimetres and the log gives metres, so 9.1 becomes 0.091. P2 has two
  // numbers in place of three and still counts as a surface point, while the blank line does not.
  write("w.sfp", "FidNz 0 9.1 -2.4\nFidT9 -6.7 0 -3.3\nFidT10 6.7 0 -3.3\nP1 1 2 3\nP2 4 5\n\n");
  QStringList names, fiducialNames;
  arma::mat fiducials;
  QString log;
  QString path = file("w.sfp");
  const arma::mat points =
      view->readSfpFile(view, names, fiducials, fiducialNames, log, path, true);
  EXPECT_EQ(points.n_rows, 2u);
  EXPECT_EQ(fiducialNames.size(), 3);
  EXPECT_EQ(log, QStringLiteral("\nRead fids and surface points from file:\n") + file("w.sfp") +
                     QStringLiteral("\nFidNz  0 0.091 -0.024\nFidT9  -0.067 0 -0.033"
                                    "\nFidT10  0.067 0 -0.033\nRead 2 surface points:\nP1 P2 "));

  // Ten names is the longest list printed in full. With eleven the list still ends at S10 and dots
  // follow, so the two counts lie on either side of the limit.
  for (int n : {10, 11}) {
    std::string text = "FidNasionLong 0.09 0 0\n";
    for (int i = 1; i <= n; ++i)
      text += QStringLiteral("S%1 0 0 0.09\n").arg(i).toStdString();
    write("n.sfp", text);
    // Emptied between the two files so that the names and the log compared below come from this
    // reading alone.
    names.clear();
    fiducialNames.clear();
    log.clear();
    path = file("n.sfp");
    view->readSfpFile(view, names, fiducials, fiducialNames, log, path, true);
    QString listing = QStringLiteral("S1 S2 S3 S4 S5 S6 S7 S8 S9 S10 ");
    if (n == 11)
      listing += QStringLiteral(" ...");
    EXPECT_TRUE(log.endsWith(QStringLiteral(" surface points:\n") + listing)) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\nFidNasi  0.09 0 0"))) << "cut to seven characters";
    // The cut to seven characters belongs to the log. The returned list keeps the full name.
    EXPECT_EQ(fiducialNames, (QStringList{"FidNasionLong"}));
  }
}

TEST_F(MegImport, FdpAndPmgReaders) {
  Answers answers;
  // A folder cannot be opened as a file: the angle stays as the caller set it.
  QDir().mkpath(file("d.fdp"));
  // An unusual start value makes it visible that the failed reading did not write the angle; a
  // start of 0 could not be told from a reset.
  float angle = 12.5F;
  QString report;
  QString path = file("d.fdp");
  EXPECT_TRUE(view->readFdpFile(view, angle, report, path).is_empty());
  EXPECT_EQ(angle, 12.5F);
  EXPECT_TRUE(report.startsWith(QStringLiteral("\nCan not read fdp values from file:\n")))
      << report.toStdString();
  ASSERT_EQ(answers.boxes.size(), 1);
  EXPECT_TRUE(answers.boxes.at(0).startsWith(QStringLiteral("Cannot open fdp-file for reading")));

  // The nasion lies on the positive y axis, at x = 0 and y = 10, which is a quarter turn from the
  // x axis and gives the angle of 90. The file has no newline at its end, on purpose.
  write("f.fdp", "Nasion: 0 10 0\nLeftPreauricular: -7 0 0\nRightPreauricular: 7 0 0");
  report.clear();
  path = file("f.fdp");
  const arma::mat fiducials = view->readFdpFile(view, angle, report, path);
  EXPECT_EQ(angle, 90.0F);
  EXPECT_EQ(fiducials(2, 0), 7.0) << "the last line is read";
  EXPECT_TRUE(report.endsWith(QStringLiteral("\nNasion:    0 10 0\nLeft ear:  -7 0 0"
                                             "\nRight ear: 7 0 0\n\nFdpXGrad (grad): 90")))
      << report.toStdString();

  // Six and twelve numbers set the editor's system action and its table layout.
  QVornaDockWidgets::QVornaMEGSensorConfigEditor* editor = view->megSensorConfigEditor;
  ASSERT_NE(editor, nullptr);
  struct PmgCase {
    const char* text;
    bool gradiometer;
    int columns;
    const char* summary;
  };
  // The count of numbers after the name decides the system: twelve make a gradiometer, six a
  // magnetometer. The table has one more column for the name, hence 13 and 7. The magnetometer
  // comes last because the check after the loop builds on it.
  for (const PmgCase& c :
       {PmgCase{"A1 1 2 3 4 5 6 7 8 9 10 11 12\n", true, 13,
                "\nGradiometer system with 1 sensors."},
        PmgCase{kMagnetometers, false, 7, "\nMagnetometer system with 3 sensors."}}) {
    write("p.pmg", c.text);
    QStringList names;
    QString summary;
    int count = -1;
    // Starts as the opposite of what is expected, so the check passes only if the reader has
    // written the flag.
    bool gradiometer = !c.gradiometer;
    path = file("p.pmg");
    view->readPmgFile(view, names, summary, count, gradiometer, path);
    EXPECT_EQ(gradiometer, c.gradiometer);
    EXPECT_EQ(summary, QLatin1String(c.summary));
    EXPECT_EQ(editor->actionGradioMeter->isChecked(), c.gradiometer);
    EXPECT_EQ(editor->actionMagnetoMeter->isChecked(), !c.gradiometer);
    EXPECT_EQ(editor->ui.megSConfigTable->columnCount(), c.columns);
  }
  // A number that is no number gives no sensors and sets no system: the editor keeps the last.
  write("p.pmg", "A1 1 2 3 4 5 6\nA2 1 2 3 4 5 six\n");
  QStringList names;
  QString summary;
  int count = -1;
  // The flag starts as true while the editor still shows the magnetometer of the last good file.
  // That both stay as they are shows that the bad file changed neither of them.
  bool gradiometer = true;
  path = file("p.pmg");
  EXPECT_TRUE(view->readPmgFile(view, names, summary, count, gradiometer, path).is_empty());
  EXPECT_EQ(summary, QStringLiteral("\nBad number in pmg file: line 2 (2), number 6 \"six\" is "
                                    "not a number."));
  EXPECT_TRUE(gradiometer);
  EXPECT_TRUE(editor->actionMagnetoMeter->isChecked());
  EXPECT_EQ(editor->ui.megSConfigTable->columnCount(), 7);
}

TEST_F(MegImport, WithoutCompanionFilesAsksForTheCentreAndUsesDefaults) {
  write("S01.pmg", kMagnetometers);
  Answers answers;
  // The replies follow the order of the questions: sphere centre, z rotation, x rotation. With the
  // centre at the origin and no rotation, the sensors have to come out where the file put them.
  answers.buttonAnswers = {"0 0 0 mm", "No rotation", "No rotation"};
  EXPECT_EQ(runImport(), 3);
  EXPECT_FALSE(cancelled);
  ASSERT_EQ(answers.questions.size(), 3) << "centre, z and x questions only";
  EXPECT_TRUE(answers.questions.at(0).endsWith(
      QStringLiteral("does not exist! Use the following setting instead ?")));
  EXPECT_EQ(answers.offered.at(0),
            (QStringList{"17.5 0 45 mm (z-rot)", "0 17.5 45 mm (no z-rot)", "0 0 0 mm", "Cancel"}));
  // With no fdp file to supply an angle, the first x choice is a fixed 5 degrees. The test with
  // all companion files gets another first choice here.
  EXPECT_EQ(answers.offered.at(2).value(0), QStringLiteral("Rotation (5 deg)"));
  ASSERT_EQ(answers.boxes.size(), 2) << "the summary and the alignment report";
  const QString& summary = answers.boxes.at(0);
  // The pieces are looked for one by one, so file paths and other lines between them do not
  // matter. The default fiducials lie on the axes at the default radius of 92 mm.
  for (const char* part :
       {"\nMagnetometer system with 3 sensors.\n==========================================",
        "\nUse [0 0 0 mm] as center of sphere.\nNo rad file found ...",
        "\nUse radius: 92 mm.\n Take default FiduMat [mm]:\n0.092 0 0\n0 0.092 0\n0 -0.092 0"
        "\nNo surface points given.'",
        "\nYou might rotate the sensor positions 0 degrees around x axis."})
    EXPECT_TRUE(summary.contains(QLatin1String(part))) << part << "\n" << summary.toStdString();
  EXPECT_FLOAT_EQ(radius, 0.092F);

  const QVornaMainWindow::MegGeometryState& g = view->megGeometry;
  // The mode is not the button's position. The first button, 17.5 0 45, gives 1, the second, 0
  // 17.5 45, gives 0, the third gives 2, and a centre read from a file gives 3.
  EXPECT_EQ(g.sphereCenterMode, 2);
  EXPECT_EQ(g.zRotationMode, 2);
  EXPECT_EQ(g.xRotationMode, 3);
  EXPECT_FALSE(g.cotFileFound || g.radFileFound || g.sfpFileFound || g.fdpFileFound ||
               g.sfhFileFound);
  EXPECT_EQ(g.fiducialNames, (QStringList{"FidNas", "FidLPA", "FidRPA"}));
  // Columns 0 to 2 are the position and 3 to 5 the direction, unchanged from the file because
  // nothing was shifted or turned.
  const arma::mat sensors = {{0.1, 0, 0, 1, 0, 0}, {0, 0.1, 0, 0, 1, 0}, {0, 0, 0.1, 0, 0, 1}};
  EXPECT_TRUE(vornaTest::allClose(g.megSensorMat, sensors, vornaTest::absTol(1e-7)));
  EXPECT_TRUE(vornaTest::allClose(g.megSensorOrientations, arma::mat(sensors.cols(3, 5)),
                                  vornaTest::absTol(1e-9)));
  // The view's sensor positions: spherical (theta, phi, rho) of the sensor positions.
  const arma::mat spherical = {{M_PI / 2, 0, 0.1}, {M_PI / 2, M_PI / 2, 0.1}, {0, 0, 0.1}};
  // Theta is measured from the z axis and phi from the x axis. A1 on x is (90, 0) degrees, A2 on y
  // is (90, 90), and A3 on z has theta 0. Rho is 0.1 m for all three.
  EXPECT_TRUE(vornaTest::allClose(view->sensorPositions, spherical, vornaTest::absTol(1e-7)))
      << view->sensorPositions;
  // Three names of six characters, padded with blanks, are stored column by column: first the
  // opening characters 1, 2 and 3, then five columns of three blanks. That makes the 15 blanks
  // after the digits.
  EXPECT_EQ(view->megSensorFlags, QByteArray("123") + QByteArray(15, ' '));

  QVornaDockWidgets::QVornaMEGSensorConfigEditor* editor = view->megSensorConfigEditor;
  EXPECT_EQ(editor->ui.megSConfigTable->rowCount(), 3);
  EXPECT_EQ(editor->megSensorNames.value(2), QStringLiteral("3     "));
  EXPECT_EQ(editor->sfpNames, (QStringList{"FidNas", "FidLPA", "FidRPA"}));
  EXPECT_TRUE(buffersRebuilt());
}

TEST_F(MegImport, RadiusFromTheSubjectsFiducials) {
  struct Case {
    const char* sfp;
    float radius;
    const char* line;
  };
  // The centre is the origin, so the radius is a fiducial's distance from it: 0.08 for both ears,
  // and for the nasion the root of 0.0081 + 0.0004, which is 0.0922. The log cuts 92.195 mm to
  // 92.1, while the returned radius keeps its digits.
  for (const Case& c : {Case{"FidLPA 0 0.08 0\nFidRPA 0 -0.08 0\nP1 0.05 0.05 0.05\n", 0.08F,
                             "\nRadius based on Left Ear: 80\nRadius based in Right Ear: 80"
                             "\nRadius based on given fids: 80"},
                        Case{"FidNas 0.09 0 0.02\nP1 0.05 0.05 0.05\n", 0.0921954F,
                             "\nRadius based on Nasion: 92.1\nRadius based on given fids: 92.1"}}) {
    // Both files are written anew for each case, and no .cot file is there, so the centre question
    // still comes first.
    write("S01.pmg", kMagnetometers);
    write("S01.sfp", c.sfp);
    Answers answers;
    answers.buttonAnswers = {"0 0 0 mm", "No rotation", "No rotation"};
    EXPECT_EQ(runImport(), 3);
    EXPECT_NEAR(radius, c.radius, 1e-6);
    ASSERT_FALSE(answers.boxes.isEmpty());
    EXPECT_TRUE(answers.boxes.at(0).contains(QLatin1String(c.line)))
        << answers.boxes.at(0).toStdString();
    EXPECT_TRUE(view->megGeometry.sfpFileFound);
    // The surface point stands last because the editor lists the fiducials before the surface
    // points.
    EXPECT_EQ(view->megSensorConfigEditor->sfpNames.last(), QStringLiteral("P1"));
  }
}

TEST_F(MegImport, EveryCancelStopsTheImportAndSaysSo) {
  struct Case {
    const char* what;
    const char* pmg; // nullptr: no system file
    QStringList buttons;
    QList<std::optional<double>> numbers;
    int questions;
  };
  // The last column is how many button questions came before the stop. Number inputs do not count,
  // so a cancelled z angle stops at 2, just as the cancelled z box does. Seven numbers after a
  // name fit neither system and stop the import before any question.
  const Case cases[] = {
      {"system file dialog", nullptr, {}, {}, 0},
      {"empty system file", "", {}, {}, 0},
      {"bad size", "A1 1 2 3 4 5 6 7\n", {}, {}, 0},
      {"centre", kMagnetometers, {"Cancel"}, {}, 1},
      {"z box", kMagnetometers, {"0 0 0 mm", "Cancel"}, {}, 2},
      {"z angle", kMagnetometers, {"0 0 0 mm", "Other rotation"}, {std::nullopt}, 2},
      {"x box", kMagnetometers, {"0 0 0 mm", "No rotation", "Cancel"}, {}, 3},
      {"x angle", kMagnetometers, {"0 0 0 mm", "No rotation", "Other rotation"}, {std::nullopt}, 3},
  };
  for (const Case& c : cases) {
    // Takes away the system file of the case before, so that a case without one does not find it.
    QFile::remove(file("S01.pmg"));
    if (c.pmg)
      write("S01.pmg", c.pmg);
    // Clears what earlier work left in the viewer's record; otherwise buffersRebuilt could report
    // a rebuild that this import did not cause.
    window->glViewer->operations.clear();
    Answers answers;
    answers.buttonAnswers = c.buttons;
    answers.numberAnswers = c.numbers;
    EXPECT_EQ(runImport(), 0) << c.what;
    // The returned 0 and the cancelled flag have to agree, also for unusable files where the user
    // did not cancel anything.
    EXPECT_TRUE(cancelled) << c.what;
    EXPECT_EQ(answers.questions.size(), c.questions) << c.what;
    EXPECT_FALSE(buffersRebuilt()) << c.what;
    if (!c.pmg) {
      // The cancelled file dialog empties the name that was asked for, and the geometry takes over
      // that empty name.
      EXPECT_TRUE(view->megGeometry.pmgFileName.isEmpty());
    }
  }

  // Typed angles are taken and kept.
  write("S01.pmg", kMagnetometers);
  Answers answers;
  answers.buttonAnswers = {"17.5 0 45 mm (z-rot)", "Other rotation", "Other rotation"};
  // The z angle is asked for before the x angle, so 45 goes to z and -3.5 to x.
  answers.numberAnswers = {45.0, -3.5};
  EXPECT_EQ(runImport(), 3);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(answers.labels,
            (QStringList{"Enter the z rotation in degress:", "Enter the x rotation in degress:"}));
  EXPECT_EQ(view->megGeometry.zRotationDeg, 45.0);
  EXPECT_EQ(view->megGeometry.xRotationDeg, -3.5);
  EXPECT_EQ(view->megGeometry.sphereCenterMode, 1);
}

TEST_F(MegImport, UnreadableCentreFileIsAskedForLikeAMissingOne) {
  write("S01.pmg", kMagnetometers);
  // A folder with the name of the centre file exists but cannot be opened for reading. It is
  // therefore noted as found, and yet the centre has to be asked for.
  QDir().mkpath(file("S01.cot"));
  Answers answers;
  answers.buttonAnswers = {"0 17.5 45 mm (no z-rot)", "No rotation", "No rotation"};
  EXPECT_EQ(runImport(), 3);
  EXPECT_TRUE(view->megGeometry.cotFileFound);
  EXPECT_EQ(view->megGeometry.sphereCenterMode, 0);
  ASSERT_FALSE(answers.boxes.isEmpty());
  // The reader reports the failure before the summary is shown, so its box is the first one.
  EXPECT_TRUE(answers.boxes.at(0).startsWith(QStringLiteral("Cannot open cot-file for reading")));
  // The chosen 17.5 mm is kept in metres and lies on y, as the button's label says.
  EXPECT_NEAR(view->megGeometry.sphereCenter(1), 0.0175, 1e-9);
}

// The six files of one subject beside a data set of the individual sensor format.
void writeSubject(const std::function<void(const char*, const std::string&)>& write) {
  // Twelve sensors on a circle of 0.1 m, 0.5 rad apart. The last is at 5.5 rad, short of a full
  // turn, so no two coincide. The two halves of a row differ in height, 0.03 and 0.08 m, and
  // twelve numbers make it a gradiometer.
  std::string pmg;
  for (int i = 0; i < 12; ++i) {
    const double a = i * 0.5;
    char line[256];
    std::snprintf(line, sizeof line,
                  "MEG A%04d %.4f %.4f 0.03 %.4f %.4f 0.4 %.4f %.4f 0.08 %.4f %.4f 0.4\n", 113 + i,
                  0.1 * std::cos(a), 0.1 * std::sin(a), std::cos(a), std::sin(a), 0.1 * std::cos(a),
                  0.1 * std::sin(a), std::cos(a), std::sin(a));
    pmg += line;
  }
  write("S01.pmg", pmg);
  write("S01.cot", "0.0012 -0.0051 0.0423 hc 0.0915\n");
  write("S01.rad", "head radius = 0.09\n");
  // Fiducials and points are in centimetres here, while the other files use metres, so the import
  // has to bring them to one unit.
  write("S01.sfp", "FidNz 0 9.1 -2.4\nFidT9 -6.7 0 -3.3\nFidT10 6.7 0 -3.3\nP1 1 2 8\nP2 4 5 7\n");
  write("S01.fdp", "Nasion: 0.1 -0.005 -0.02\nLeftPreauricular: 0 0.07 -0.04\n"
                   "RightPreauricular: 0 -0.07 -0.04\n");
  write("S01.sfh", "any content\n");
}

TEST_F(MegImport, ADataFileNamedWithoutAnAverageSuffixIsRefusedUnderTheSensorsName) {
  auto* ds = new vornaData::vornaDataSet;
  // The name lacks the ending that S01.at.avg has in the next test, so no subject name can be
  // taken from it and the import does not start. One box and a return of 0 are the whole outcome.
  ds->filePath = vornaIo::vornaString(file("S01.bdf"));
  window->doc->dataSets.append(ds);
  window->setActionCheck(QStringLiteral("SensorformatIndividual"), true, false);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  EXPECT_EQ(view->deduceSensorConfigName(), 0);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Check correct file naming!")));
  EXPECT_EQ(boxes.titles[0], QStringLiteral("Individual sensor configuration"));
}

TEST_F(MegImport, IndividualSensorFormatImportsTheFilesBesideTheData) {
  writeSubject([this](const char* name, const std::string& text) { write(name, text); });
  auto* ds = new vornaData::vornaDataSet;
  // The base name S01 and the folder come from this path, and the six companion files are found
  // from those two.
  ds->filePath = vornaIo::vornaString(file("S01.at.avg"));
  window->doc->dataSets.append(ds);
  window->setActionCheck(QStringLiteral("SensorformatIndividual"), true, false);
  // An old configuration name in the other editor shows that a successful import clears it.
  view->sensorConfigEditor->ui.CurrentFileEdit->setText(QStringLiteral("old.qvcfg"));
  Answers answers;
  // The .cot file settles the centre, so the first reply already answers the z question and the
  // second the x question.
  answers.buttonAnswers = {"CTF/4D => Vorna/Besa (90 deg)", "BaseXGrad rotation"};
  view->deduceSensorConfigName();
  ASSERT_EQ(answers.questions.size(), 2) << "the centre comes from the .cot file";
  EXPECT_EQ(answers.offered.at(1).value(0), QStringLiteral("BaseXGrad rotation"));
  EXPECT_TRUE(view->sensorConfigEditor->ui.CurrentFileEdit->text().isEmpty());
  EXPECT_EQ(view->megSensorConfigEditor->ui.CurrentMEGFileEdit->text(), QStringLiteral("S01.pmg"));
  const QVornaMainWindow::MegGeometryState& g = view->megGeometry;
  EXPECT_TRUE(g.cotFileFound && g.radFileFound && g.sfpFileFound && g.fdpFileFound &&
              g.sfhFileFound);
  EXPECT_TRUE(g.isGradiometer);
  EXPECT_EQ(g.sphereCenterMode, 3);
  EXPECT_EQ(g.xRotationMode, 0);
  EXPECT_EQ(view->sensorPositions.n_rows, 12u);
  // The stored name keeps the four digits of MEG A0113 and is padded with blanks to six
  // characters.
  EXPECT_EQ(view->megSensorConfigEditor->megSensorNames.value(0), QStringLiteral("0113  "));
  // Surface points in centimetres beside centimetre fiducials are scaled with them.
  ASSERT_EQ(g.surfacePointMat.n_rows, 2u);
  // The point was written with z = 8 cm, which is 0.08 m once scaled. Unscaled it would be near 8,
  // far over the bound, and 0.2 leaves room for the shift and the rotation.
  EXPECT_LT(std::abs(g.surfacePointMat(0, 2)), 0.2);
  const QString& summary = answers.boxes.at(0);
  // The radius in the .cot file comes before the one in the .rad file, so 0.0915 wins over 0.09
  // and the summary says so.
  EXPECT_TRUE(summary.contains(QStringLiteral("\nIgnore radius given in rad file.")))
      << summary.toStdString();
  EXPECT_TRUE(summary.contains(QStringLiteral("\nRead Talairach normalized fiducials and AC-PC")));
  EXPECT_TRUE(buffersRebuilt());
}

TEST_F(MegImport, ScreenshotOfTheMegEditorAfterAGradiometerImport) {
  writeSubject([this](const char* name, const std::string& text) { write(name, text); });
  QVornaDockWidgets::QVornaMEGSensorConfigEditor editor;
  editor.resize(409, 523);
  // The import fills whichever editor the view points to. A local one of fixed size gives a
  // picture that does not depend on the main window's layout.
  view->megSensorConfigEditor = &editor;
  Answers answers;
  answers.buttonAnswers = {"CTF/4D => Vorna/Besa (90 deg)", "BaseXGrad rotation"};
  ASSERT_EQ(runImport(), 12);
  // Set by hand because the import is called directly here; the way in through
  // deduceSensorConfigName fills in this name itself.
  editor.ui.CurrentMEGFileEdit->setText(QStringLiteral("S01.pmg"));
  editor.show();
  // The picture is taken after the window is on screen, so that its layout and the tables have
  // their final sizes.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  const QImage picture = editor.grab().toImage();
  // Beside the test program, as the other pictures of the views.
  const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
  QDir().mkpath(dir);
  ASSERT_TRUE(picture.save(dir + QStringLiteral("/megsensorconfigeditor_import.png")));
  const vornaTest::PictureLook seen = vornaTest::pictureLook(picture);
  EXPECT_GT(seen.dark, 1500) << "no text";
  EXPECT_EQ(editor.ui.megSConfigTable->rowCount(), 12);
  EXPECT_EQ(editor.ui.megSConfigTable->columnCount(), 13);
  // Three fiducials and two surface points share this table.
  EXPECT_EQ(editor.ui.sfpTable->rowCount(), 5);
  // The local editor is destroyed at the end of the test, before the window and its view. The view
  // must not be left with a pointer to it.
  view->megSensorConfigEditor = nullptr;
}

} // namespace
